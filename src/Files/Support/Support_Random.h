// The 32-bit linear congruential generator shared by the whole game.
#pragma once

#include <cstdint>

#include "Support_State.h"

void Random_Reset();
void Random_SetSeed(uint32_t seed);
// From now on Random_Randomize seeds with this value instead of the clock,
// so a whole run repeats; also seeds at once.
void Random_FixSeed(uint32_t seed);
// Seeds from the clock (or from the fixed seed); called at program and game start.
void Random_Randomize();
// The next value in [0, 1).
double Random_Next();
// A whole number from 0 to n - 1 (0 when n <= 0), drawn from the next value.
int32_t Random_Below(int32_t n);
