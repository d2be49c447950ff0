// The stages of the step that move and animate instances and watch the
// room's edges.
#pragma once

class CInstance;

// Friction, gravity, path, then the move by hspeed and vspeed, for every
// instance of the room list (the count taken first).
void Run_HandleMotion();
// Advances the instance along its path; true when its position crossed a
// whole number (the end-of-path event is then due).
bool Run_FollowPath(CInstance& instance);
// Outside-room and intersect-boundary events.
void Run_HandleBoundary();
// Image index advances by image speed; animation end events.
void Run_HandleAnimation();
