// The physics of a tick, natively: 30 sprites of 52 x 52 on a 1920 x 1080 area
// moving and colliding as the saver moves them.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "engine/motion.h"
#include "engine/strips.h"
#include "engine/trig.h"

namespace pellow {
namespace {

std::vector<SpriteBody> Flock(uint32_t seed) {
  std::mt19937 gen(seed);
  std::uniform_int_distribution<int32_t> speed(1, 31), x(1, 1920 - 42), y(1, 1080 - 42);
  std::vector<SpriteBody> bodies(30);
  for (int32_t i = 0; i < 30; ++i) {
    SpriteBody& b = bodies[i];
    b.Index = i;
    b.uWidth = b.uHeight = 52;
    b.BdrX = 1920 - 42;
    b.BdrY = 1080 - 42;
    b.X = x(gen);
    b.Y = y(gen);
    b.Dx = speed(gen);
    b.Dy = speed(gen);
    b.Mass = 225;
  }
  return bodies;
}

// Collisions, then motion for each sprite that collided with none.
void BM_PhysicsTick(benchmark::State& state) {
  std::vector<SpriteBody> bodies = Flock(7);
  int64_t collisions = 0;
  for (auto _ : state) {
    for (SpriteBody& b : bodies) {
      if (ResolveCollision(bodies, b)) {
        ++collisions;
      } else {
        UpdatePosition(b);
      }
    }
    benchmark::DoNotOptimize(bodies.data());
  }
  state.counters["collisions/tick"] =
      benchmark::Counter(static_cast<double>(collisions), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PhysicsTick);

void BM_CollisionResponse(benchmark::State& state) {
  int32_t dx = 30;
  for (auto _ : state) {
    CollisionVelocities v = CollisionResponse(dx, 17, 6, -3, 100, -4, 5, 56);
    benchmark::DoNotOptimize(v);
    dx = dx == 30 ? 29 : 30;
  }
}
BENCHMARK(BM_CollisionResponse);

// The angle of one slope between centres, with its cosine and sine: what a
// collision asks of the trigonometry.
void BM_SlopeTrigonometry(benchmark::State& state) {
  int32_t dy = -73;
  for (auto _ : state) {
    double a = 0;
    SlopeAngle(dy, 41, a);
    benchmark::DoNotOptimize(Cos(a));
    benchmark::DoNotOptimize(Sin(a));
    dy = dy == 73 ? -73 : dy + 1;
  }
}
BENCHMARK(BM_SlopeTrigonometry);

void BM_ComputeStrips(benchmark::State& state) {
  int32_t x = 100;
  for (auto _ : state) {
    UncoveredStrips s = ComputeStrips(x, 200, x + 3, 198, 52, 52);
    benchmark::DoNotOptimize(s);
    x ^= 1;
  }
}
BENCHMARK(BM_ComputeStrips);

}  // namespace
}  // namespace pellow
