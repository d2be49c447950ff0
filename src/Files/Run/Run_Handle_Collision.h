// The collision stage of the step.
#pragma once

// For every pair of the pair table, every instance of the first object
// against every instance of the second: solid instances go back to their
// previous places, both collision events run, and solid ones are moved on
// by their speeds unless they would meet again.
void Run_HandleCollisions();
// The stage finds the instances that may meet through a grid of cells; off,
// it tries every pair. Both give the same events in the same order (tests
// compare them).
void Run_SetCollisionBroadPhase(bool on);
