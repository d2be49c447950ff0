// The collision stage of the step.
#pragma once

// Collision events between instances, with solid handling (with collision
// masks).
void Run_HandleCollisions();
