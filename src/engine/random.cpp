#include "engine/random.h"

#include <chrono>
#include <random>

namespace pellow {
namespace {

// Process-wide on purpose: one sequence for the whole run, seeded once, like
// the toolkit generator the program was written for. Every draw of the run
// (sizes, speeds, places, rates, first frames) comes from it, so two sprites
// made in the same second still get draws of their own.
std::mt19937& Generator() {
  static std::mt19937 gen(static_cast<uint32_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count()));
  return gen;
}

}  // namespace

float Rnd() {
  // 24 random bits: every value a float in [0, 1) can hold with an even step.
  return static_cast<float>(Generator()() >> 8) * (1.0f / 16777216.0f);
}

void Randomize(uint32_t seed) { Generator().seed(seed); }

}  // namespace pellow
