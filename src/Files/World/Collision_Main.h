// Collisions: the per-pixel masks of sprites, whether a point lies on an
// instance and whether two instances meet, the place tests and the movement
// helpers built on them (move to contact, move outside, bounce), and the
// distance queries.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "World_State.h"

class CInstance;

// ---- masks ---------------------------------------------------------------

// Builds the masks of every sprite (when the game is loaded).
void Collision_BuildAll();
// Builds (or rebuilds) the mask of one sprite from its sub-images (after it
// was added or replaced).
void Collision_BuildOne(int32_t sprite);
void Collision_FreeOne(int32_t sprite);
// The mask of a sprite; a sprite whose mask was never asked for is built on
// first use. Null when there is no such sprite.
const TCollisionMask* Collision_Mask(int32_t sprite);
// The mask test in sub-image pixel space: true without a built mask; else
// false outside the image and the mask bit at (floor(mx), floor(my)).
bool Collision_MaskPoint(int32_t sprite, int32_t image, double mx, double my);

// ---- instances -------------------------------------------------------------

// Whether the room point lies on the instance (its box, then its mask when
// it is precise). Removed instances hold no point.
bool Collision_PointOnInstance(const CInstance& instance, double x, double y);
// Whether two different, live instances overlap.
bool Collision_InstancesMeet(const CInstance& a, const CInstance& b);

// The instance tried at (x, y), then put back: no solid instance meets it
// (place free) or none at all (place empty).
bool Collision_PlaceFree(CInstance& instance, double x, double y);
bool Collision_PlaceEmpty(CInstance& instance, double x, double y);
// The first instance of the set (-3 all in room order, an id, or an
// object's family) that the instance would meet at (x, y); null when none.
CInstance* Collision_InstancePlace(CInstance& instance, double x, double y, int32_t what);

// Moves in steps of one pixel in direction d until the next step would not
// be free (solid instances, or all of them), at most limit steps (1000 when
// the limit is 0 or less). Does not move when the place is not free.
void Collision_MoveContact(CInstance& instance, double direction, double limit, bool all);
// Moves in direction d while the place is not free, at most limit steps
// (1000 when 0 or less); whether the instance ends in a free place.
bool Collision_MoveOutside(CInstance& instance, double direction, double limit, bool all);
// Move to contact from a free place, else move outside (solid, no limit).
void Collision_MoveContactOrOutside(CInstance& instance, double direction);
// Bounces against solid instances or all of them, precisely or by the two
// axes.
void Collision_Bounce(CInstance& instance, bool precise, bool all);

// The distance from the instance's box to the point (0 inside).
double Collision_DistanceToPoint(const CInstance& instance, double x, double y);
// The smallest box-to-box distance to a live instance other than self that
// matches obj (-3 all, -2 the other instance, an object or an id; -1 none);
// 1000000 when there is none.
double Collision_DistanceToObject(const CInstance& self, const CInstance* other, int32_t obj);
// Whether the point lies on the instance: its box, then the mask of a
// precise instance, as for collisions.
bool Instance_ContainsPoint(const CInstance& instance, double x, double y);
// The first instance of the set that contains the point, or null.
CInstance* Instance_AtPosition(int32_t what, double x, double y);
