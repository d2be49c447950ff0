// The collision stage of the step.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

// For every pair of the pair table, every instance of the first object
// against every instance of the second: solid instances go back to their
// previous places, both collision events run, and solid ones are moved on
// by their speeds unless they would meet again.
void Run_HandleCollisions();
// The stage finds the instances that may meet through a grid of cells; off,
// it tries every pair. Both give the same events in the same order (tests
// compare them).
void Run_SetCollisionBroadPhase(bool on);
// The (object a, object b) pairs for which a has a collision event with b
// (through parents and b's ancestors), ordered by a and then b.
std::vector<std::pair<int32_t, int32_t>> Collision_PairTable();
