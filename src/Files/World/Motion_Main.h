// Motion beyond the four motion values of an instance: friction and gravity
// of the motion stage, heading for a point, and the grid.
#pragma once

class CInstance;

// Friction slows the instance towards a stop (never past it), then gravity
// adds its pull: the first half of the motion stage.
void Motion_ApplyFrictionAndGravity(CInstance& instance);
// Heads for the point at speed s: the components become the distance to the
// point, then the speed is set, so the direction points there.
void Motion_MoveTowardsPoint(CInstance& instance, double x, double y, double s);
// Moves the instance to the nearest grid point (halves to even) along each
// axis whose snap is above 0.
void Motion_MoveSnap(CInstance& instance, double hsnap, double vsnap);
// Whether the position lies within 0.001 of the grid along each axis whose
// snap is above 0.
bool Motion_Snapped(const CInstance& instance, double hsnap, double vsnap);
