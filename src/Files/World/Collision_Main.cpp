// Collision masks, the overlap tests, the place tests and moves built on
// them, and the collision stage of the step.
#include "Collision_Main.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "../Support/Support_Bitmap24.h"
#include "../Support/Support_Error.h"
#include "../Values/Value_RValue.h"
#include "Game_State.h"
#include "Instance_Class.h"
#include "Instance_Main.h"
#include "Object_Main.h"
#include "Room_State.h"
#include "Sprite_Main.h"

namespace {
constexpr double kDegToRad = std::numbers::pi / 180.0;
// Moves without a limit stop after this many one-pixel steps.
constexpr int32_t kMaxMoveSteps = 1000;
// Returned when no instance matches.
constexpr double kNoObjectDistance = 1000000;

// ---- masks ----

void BuildMask(const CSprite* s, TCollisionMask& m) {
  // The mask is cleared first, so every early return leaves it unbuilt; callers then count every
  // point of the box as set. Only precise, transparent sprites with images and an area within
  // kBitmapMaxPixels get masks.
  m = TCollisionMask();
  if (!s || !s->precise || !s->transparent || s->Count() == 0) return;
  if (s->width <= 0 || s->height <= 0 || int64_t(s->width) * s->height > kBitmapMaxPixels) return;
  TCollisionMask built;
  built.width = s->width;
  built.height = s->height;
  built.count = s->Count();
  built.masks.resize(built.count);
  for (int32_t k = 0; k < built.count; ++k) {
    std::unique_ptr<CBitmap24> bm = Bitmap24_Decode(s->images[k].get());
    if (!bm) {
      // built is copied into m only at the end, so a failed decode leaves m empty.
      Error_Report("Internal error in creating collision masks.", false);
      return;
    }
    // The bottom-left pixel is the key colour. A point is set when it lies inside the bitmap and
    // differs from that colour. Bits are stored row by row: with width 32, point (3, 2) is at
    // index 2*32+3 = 67.
    const uint32_t key = bm->Pixel(0, bm->Height() - 1);
    std::vector<uint8_t>& bits = built.masks[k];
    bits.assign(static_cast<size_t>(built.width) * built.height, 0);
    for (int32_t y = 0; y < built.height; ++y)
      for (int32_t x = 0; x < built.width; ++x)
        bits[static_cast<size_t>(y) * built.width + x] = bm->Inside(x, y) && bm->Pixel(x, y) != key ? 1 : 0;
  }
  built.built = true;
  m = std::move(built);
}

// Grows the table to the sprite count when the index lies past its end; returns null for a sprite
// that does not exist.
TMaskEntry* Entry(int32_t sprite) {
  if (!Sprites.Exists(sprite)) return nullptr;
  if (static_cast<size_t>(sprite) >= WorldState.masks.size()) WorldState.masks.resize(Sprites.Count());
  return &WorldState.masks[sprite];
}

// The sub-image an instance collides with: image single when set, else
// image index, rounded and wrapped into the sprite's images.
int32_t ImageOf(const CInstance& inst, int32_t count) {
  if (count <= 0) return 0;
  double v = inst.imageSingle >= 0 ? inst.imageSingle : inst.imageIndex;
  // Example: imageIndex -1.4 with 4 images rounds to -1; -1 % 4 is -1, which wraps to 3.
  int64_t k = Value_RoundToInt64(v) % count;
  return static_cast<int32_t>(k < 0 ? k + count : k);
}

// What the mask test of one instance needs, worked out once per test.
struct TShape {
  int32_t x = 0, y = 0;    // the position, rounded
  int32_t xo = 0, yo = 0;  // the collision sprite's origin
  double scale = 1;
  const uint8_t* bits = nullptr;  // null: every point is set
  int32_t width = 0, height = 0;

  // A room point is mapped into mask coordinates by its offset from the rounded position, divided
  // by scale, plus the origin. Example: unscaled, position x 100, origin 16 and px 90 give mx 6.
  // Points outside the mask are not set, and one scale serves both axes.
  bool Set(int32_t px, int32_t py) const {
    if (!bits) return true;
    if (scale == 1) {
      int64_t mx = int64_t(px) - x + xo, my = int64_t(py) - y + yo;
      if (mx < 0 || my < 0 || mx >= width || my >= height) return false;
      return bits[my * width + mx] != 0;
    }
    double mx = (double(px) - x) / scale + xo, my = (double(py) - y) / scale + yo;
    if (!(mx >= 0 && mx < width && my >= 0 && my < height)) return false;
    return bits[static_cast<int64_t>(std::floor(my)) * width + static_cast<int64_t>(std::floor(mx))] != 0;
  }
};

// False when the collision sprite is missing or has no images.
bool ShapeOf(const CInstance& inst, TShape& shape) {
  // A non-precise instance, or a precise one with no built mask, keeps bits null, so its whole box
  // counts.
  int32_t sprite = inst.CollisionSprite();
  const CSprite* s = Sprites.Get(sprite);
  if (!s || s->Count() == 0) return false;
  shape.x = Value_Round(inst.x);
  shape.y = Value_Round(inst.y);
  shape.xo = s->xOrigin;
  shape.yo = s->yOrigin;
  shape.scale = inst.imageScale;
  shape.bits = nullptr;
  if (!inst.precise) return true;
  const TCollisionMask* m = Collision_Mask(sprite);
  if (m && m->built && m->count > 0) {
    shape.bits = m->masks[ImageOf(inst, m->count)].data();
    shape.width = m->width;
    shape.height = m->height;
  }
  return true;
}

// Edges are inclusive, so a box ending at 10 and one starting at 10 overlap.
bool BoxesOverlap(const CInstance& a, const CInstance& b) {
  return a.bboxRight >= b.bboxLeft && b.bboxRight >= a.bboxLeft && a.bboxBottom >= b.bboxTop &&
         b.bboxBottom >= a.bboxTop;
}

// Only the intersection of the two boxes is scanned, and the first point set in both shapes is a
// hit. If either instance has no usable collision sprite, the result is false even though the
// boxes overlap.
bool PixelsMeet(const CInstance& a, const CInstance& b) {
  TShape sa, sb;
  if (!ShapeOf(a, sa) || !ShapeOf(b, sb)) return false;
  const int32_t left = std::max(a.bboxLeft, b.bboxLeft), right = std::min(a.bboxRight, b.bboxRight);
  const int32_t top = std::max(a.bboxTop, b.bboxTop), bottom = std::min(a.bboxBottom, b.bboxBottom);
  for (int64_t x = left; x <= right; ++x)
    for (int64_t y = top; y <= bottom; ++y)
      if (sa.Set(static_cast<int32_t>(x), static_cast<int32_t>(y)) &&
          sb.Set(static_cast<int32_t>(x), static_cast<int32_t>(y)))
        return true;
  return false;
}

// ---- places ----

// Tries the instance at (x, y) and puts it back: whether no instance (or no
// solid one) meets it there.
bool FreeAt(CInstance& inst, double x, double y, bool all) {
  // Each instance is tested against inst at the trial place; inst itself never counts, since
  // InstancesMeet excludes self. Its position is put back before returning.
  const double oldX = inst.x, oldY = inst.y;
  inst.SetPosition(x, y);
  bool free = true;
  const int32_t count = Instance_Count();
  for (int32_t i = 0; i < count && free; ++i) {
    const CInstance* other = Instance_At(i);
    if (other && (all || other->solid) && Collision_InstancesMeet(inst, *other)) free = false;
  }
  inst.SetPosition(oldX, oldY);
  return free;
}

// Signed gap between two ranges, 0 when they overlap. Example: aHigh 10 and bLow 15 give 5; bHigh
// 3 and aLow 8 give -5. The sign disappears when the gap is squared.
double BoxGap(int32_t aLow, int32_t aHigh, int32_t bLow, int32_t bHigh) {
  if (aHigh < bLow) return double(bLow) - aHigh;
  if (bHigh < aLow) return double(bHigh) - aLow;
  return 0;
}
}  // namespace

// ---- masks ------------------------------------------------------------------

void Collision_BuildAll() {
  // Every entry is reset before the sprites are built one by one, so entries of removed sprites do
  // not survive.
  WorldState.masks.assign(Sprites.Count(), TMaskEntry());
  for (int32_t n = 0; n < Sprites.Count(); ++n) Collision_BuildOne(n);
}

void Collision_BuildOne(int32_t sprite) {
  TMaskEntry* e = Entry(sprite);
  if (!e) return;
  const CSprite* s = Sprites.Get(sprite);
  // The sprite's serial and the tried flag are recorded, so Collision_Mask rebuilds only when the
  // sprite has been replaced by another object.
  e->source = s->serial;
  e->tried = true;
  BuildMask(s, e->mask);
}

void Collision_FreeOne(int32_t sprite) {
  // An out-of-range index does nothing. A reset entry is untried, so the next Collision_Mask
  // builds it again.
  if (sprite >= 0 && static_cast<size_t>(sprite) < WorldState.masks.size())
    WorldState.masks[sprite] = TMaskEntry();
}

const TCollisionMask* Collision_Mask(int32_t sprite) {
  TMaskEntry* e = Entry(sprite);
  if (!e) return nullptr;
  if (!e->tried || e->source != Sprites.Get(sprite)->serial) Collision_BuildOne(sprite);
  return &e->mask;
}

bool Collision_MaskPoint(int32_t sprite, int32_t image, double mx, double my) {
  const TCollisionMask* m = Collision_Mask(sprite);
  // With no built mask, every point counts, as for a non-precise sprite. The image index is
  // wrapped like ImageOf: -1 with 4 images is 3.
  if (!m || !m->built || m->count <= 0) return true;
  if (!(mx >= 0 && mx < m->width && my >= 0 && my < m->height)) return false;
  int32_t k = image % m->count;
  if (k < 0) k += m->count;
  return m->masks[k][static_cast<int64_t>(std::floor(my)) * m->width +
                     static_cast<int64_t>(std::floor(mx))] != 0;
}

// ---- instances ----------------------------------------------------------------

bool Collision_PointOnInstance(const CInstance& inst, double x, double y) {
  // Marked instances are never hit. The point must lie in the inclusive box, then, for a precise
  // instance, on the mask at the rounded point.
  if (inst.marked) return false;
  if (!(inst.bboxLeft <= x && x <= inst.bboxRight && inst.bboxTop <= y && y <= inst.bboxBottom)) return false;
  if (!inst.precise) return true;
  TShape shape;
  if (!ShapeOf(inst, shape)) return true;
  return shape.Set(Value_Round(x), Value_Round(y));
}

bool Collision_InstancesMeet(const CInstance& a, const CInstance& b) {
  // Instances never meet themselves or marked ones. When neither is precise the boxes decide;
  // otherwise the pixel test runs, with a non-precise side counting its whole box.
  if (&a == &b || a.marked || b.marked) return false;
  if (!BoxesOverlap(a, b)) return false;
  if (!a.precise && !b.precise) return true;
  return PixelsMeet(a, b);
}

bool Collision_PlaceFree(CInstance& inst, double x, double y) { return FreeAt(inst, x, y, false); }

bool Collision_PlaceEmpty(CInstance& inst, double x, double y) { return FreeAt(inst, x, y, true); }

// Only kSelectAll or a non-negative selection is searched. The first instance that meets inst at
// the trial place is returned, since returning false stops Instance_ForEach. The position is put
// back either way.
CInstance* Collision_InstancePlace(CInstance& inst, double x, double y, int32_t what) {
  const double oldX = inst.x, oldY = inst.y;
  inst.SetPosition(x, y);
  CInstance* found = nullptr;
  if (what == kSelectAll || what >= 0)
    Instance_ForEach(what, [&](CInstance* other) {
      if (!Collision_InstancesMeet(inst, *other)) return true;
      found = other;
      return false;
    });
  inst.SetPosition(oldX, oldY);
  return found;
}

// An instance that is already blocked does not move. Otherwise it moves one pixel at a time along
// the direction, with y pointing down, so 90 moves up, and stops before the first blocked step or
// after the rounded limit, 1000 when the limit is 0 or less.
void Collision_MoveContact(CInstance& inst, double direction, double limit, bool all) {
  if (!FreeAt(inst, inst.x, inst.y, all)) return;
  const double dx = std::cos(direction * kDegToRad), dy = -std::sin(direction * kDegToRad);
  const int32_t steps = limit > 0 ? Value_Round(limit) : kMaxMoveSteps;
  for (int32_t i = 0; i < steps; ++i) {
    const double nx = inst.x + dx, ny = inst.y + dy;
    if (!FreeAt(inst, nx, ny, all)) return;
    inst.SetPosition(nx, ny);
  }
}

// Steps out until free. The limit is not rounded here: 2.5 allows three steps. Returns whether the
// instance ended up free.
bool Collision_MoveOutside(CInstance& inst, double direction, double limit, bool all) {
  const double dx = std::cos(direction * kDegToRad), dy = -std::sin(direction * kDegToRad);
  const double steps = limit > 0 ? limit : kMaxMoveSteps;
  bool free = FreeAt(inst, inst.x, inst.y, all);
  for (int32_t made = 0; !free && made < steps; ++made) {
    inst.SetPosition(inst.x + dx, inst.y + dy);
    free = FreeAt(inst, inst.x, inst.y, all);
  }
  return free;
}

// Both moves test solid instances only and use the default 1000-step limit.
void Collision_MoveContactOrOutside(CInstance& inst, double direction) {
  if (FreeAt(inst, inst.x, inst.y, false))
    Collision_MoveContact(inst, direction, -1, false);
  else
    Collision_MoveOutside(inst, direction, -1, false);
}

// A blocked instance first goes back to its previous position.
void Collision_Bounce(CInstance& inst, bool precise, bool all) {
  if (!FreeAt(inst, inst.x, inst.y, all)) inst.SetPosition(inst.xprevious, inst.yprevious);
  if (precise) {
    constexpr int32_t kTries = 35;
    // The direction is snapped to a multiple of 10, rounding halves to even: 45 gives 40.
    inst.SetDirection(Value_RoundHalfEven(inst.direction / 10) * 10);
    const double d = inst.direction, sp = inst.speed;
    auto freeTowards = [&](double a) {
      return FreeAt(inst, inst.x + sp * std::cos(a * kDegToRad), inst.y - sp * std::sin(a * kDegToRad), all);
    };
    double a = d, b = d;
    for (int32_t t = 1; t <= kTries; ++t) {
      a = d - 10.0 * t;
      if (freeTowards(a)) break;
    }
    for (int32_t t = 1; t <= kTries; ++t) {
      b = d + 10.0 * t;
      if (freeTowards(b)) break;
    }
    // The first free directions found on each side, or d-350 and d+350 when none is found, decide
    // the bounce. Example: d 0 with a -30 and b 30 gives 180, straight back.
    inst.SetDirection(a + b + 180 - d);
    return;
  }
  // Each axis is tested on its own. A blocked axis has its speed reversed. When both are free,
  // meaning only the diagonal was blocked, both are reversed too.
  const bool h = FreeAt(inst, inst.x + inst.hspeed, inst.y, all);
  const bool v = FreeAt(inst, inst.x, inst.y + inst.vspeed, all);
  if (h && v) {
    inst.SetHspeed(-inst.hspeed);
    inst.SetVspeed(-inst.vspeed);
    return;
  }
  if (!h) inst.SetHspeed(-inst.hspeed);
  if (!v) inst.SetVspeed(-inst.vspeed);
}

// Distance from the point to the nearest part of the box, 0 inside it. Example: box 0..10 on both
// axes and point (13, 14) give dx 3, dy 4, so the distance is 5.
double Collision_DistanceToPoint(const CInstance& inst, double x, double y) {
  double dx = x > inst.bboxRight ? x - inst.bboxRight : x < inst.bboxLeft ? x - inst.bboxLeft : 0;
  double dy = y > inst.bboxBottom ? y - inst.bboxBottom : y < inst.bboxTop ? y - inst.bboxTop : 0;
  return std::sqrt(dx * dx + dy * dy);
}

// An instance matches under kSelectAll, under kSelectOther when it is other, or when obj equals
// its object index or its id. The nearest match by box gap wins. With no match, kNoObjectDistance
// is returned.
double Collision_DistanceToObject(const CInstance& self, const CInstance* other, int32_t obj) {
  double best = kNoObjectDistance;
  bool found = false;
  const int32_t count = Instance_Count();
  for (int32_t i = 0; i < count; ++i) {
    const CInstance* inst = Instance_At(i);
    if (!inst || inst->marked || inst == &self) continue;
    bool match = obj == kSelectAll || (obj == kSelectOther && inst == other) ||
                 (obj >= 0 && (inst->objectIndex == obj || inst->id == obj));
    if (!match) continue;
    double dx = BoxGap(self.bboxLeft, self.bboxRight, inst->bboxLeft, inst->bboxRight);
    double dy = BoxGap(self.bboxTop, self.bboxBottom, inst->bboxTop, inst->bboxBottom);
    double d = std::sqrt(dx * dx + dy * dy);
    if (!found || d < best) best = d;
    found = true;
  }
  return best;
}

// ---- the collision stage ------------------------------------------------------

// The box, then the mask of a precise instance, as for collisions.
bool Instance_ContainsPoint(const CInstance& instance, double x, double y) {
  return Collision_PointOnInstance(instance, x, y);
}

// Returns the first instance, in Instance_ForEach order, whose box (and mask, when precise)
// contains the point; null for a negative selection other than kSelectAll.
CInstance* Instance_AtPosition(int32_t what, double x, double y) {
  if (what != kSelectAll && what < 0) return nullptr;
  CInstance* found = nullptr;
  Instance_ForEach(what, [&](CInstance* inst) {
    if (!Instance_ContainsPoint(*inst, x, y)) return true;
    found = inst;
    return false;
  });
  return found;
}
