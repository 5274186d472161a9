// The program's one uniform random generator, [0, 1) in single precision.
// It is seeded once per run (from the clock), so every run differs and every
// draw is a fresh one.
#pragma once
#include <cstdint>

namespace pellow {

float Rnd();

// Seeds the generator (called once at the first draw with the clock; tests
// call it to make draws repeatable).
void Randomize(uint32_t seed);

}  // namespace pellow
