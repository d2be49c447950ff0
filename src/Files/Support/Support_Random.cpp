// The game-wide random generator.
#include "Support_Random.h"

#include "../Platform/Platform_Time.h"

void Random_Reset() { RandomState = TRandomState(); }

void Random_SetSeed(uint32_t seed) { RandomState.seed = seed; }

void Random_FixSeed(uint32_t seed) {
  RandomState.fixed = true;
  RandomState.fixedSeed = seed;
  RandomState.seed = seed;
}

void Random_Randomize() {
  // A fixed seed overrides the clock, so each Randomize restarts the same sequence.
  if (RandomState.fixed) {
    RandomState.seed = RandomState.fixedSeed;
    return;
  }
  RandomState.seed = static_cast<uint32_t>(Time_WallMicroseconds());
}

double Random_Next() {
  // The seed wraps modulo 2^32, and dividing by 2^32 gives a value in [0, 1).
  RandomState.seed = RandomState.seed * 134775813u + 1u;
  return RandomState.seed / 4294967296.0;
}

int32_t Random_Below(int32_t n) {
  if (n <= 0) {
    // Still advances the seed one step, so later draws match those after a positive n.
    Random_Next();
    return 0;
  }
  // floor(n * value), computed exactly on the integers.
  RandomState.seed = RandomState.seed * 134775813u + 1u;
  // Example: seed 0x80000000 and n 10 give (2^31 * 10) >> 32 = 5.
  return static_cast<int32_t>((static_cast<uint64_t>(RandomState.seed) * static_cast<uint32_t>(n)) >> 32);
}
