// The setters of an instance that keep its derived state consistent.
#include "Instance_Class.h"

#include <cmath>
#include <numbers>

#include "../Values/Value_RValue.h"
#include "Object_Main.h"
#include "Sprite_Main.h"

namespace {
constexpr double kDegToRad = std::numbers::pi / 180.0;
// Values this close to an integer are taken as that integer, so that
// cos(90) * speed gives 0 and not 6e-17.
constexpr double kSnap = 1e-7;

// Rounds to the nearest integer and keeps that integer only when v lies within kSnap of it.
// Example: 6.1e-17 becomes 0, and 2.5 stays 2.5.
double Snap(double v) {
  double r = std::round(v);
  return std::fabs(v - r) < kSnap ? r : v;
}

// Brings any angle into [0, 360) using floor, which also handles negative and large angles.
// Examples: -90 becomes -90 + 360 = 270, 360 becomes 0, and 725 becomes 5.
double WrapDegrees(double d) { return d - 360.0 * std::floor(d / 360.0); }
}  // namespace

// An unchanged position returns early, so neither the box recomputation nor the boxChanged hook
// runs.
void CInstance::SetPosition(double newX, double newY) {
  if (newX == x && newY == y) return;
  x = newX;
  y = newY;
  ComputeBoundingBox();
}

void CInstance::SetSprite(int32_t sprite) {
  spriteIndex = sprite;
  const CSprite* s = Sprites.Get(sprite);
  int32_t count = s ? s->Count() : 0;
  // The image index is rounded before the compare. With 4 images, an index of 3.6 rounds to 4 and
  // is reset to 0. A missing sprite gives a count of 0, so any index that rounds to 0 or above is
  // reset.
  if (Value_Round(imageIndex) >= count) imageIndex = 0;
  ComputeBoundingBox();
}

void CInstance::SetMask(int32_t mask) {
  maskIndex = mask;
  ComputeBoundingBox();
}

void CInstance::SetImageScale(double scale) {
  if (scale != imageScale) imageScale = scale;
  ComputeBoundingBox();
}

void CInstance::SetObject(int32_t object) {
  objectIndex = object;
  const CObject* o = Objects.Get(object);
  // For a missing object, only objectIndex changes; sprite, mask and the flags keep their old
  // values.
  if (!o) return;
  SetSprite(o->sprite);
  maskIndex = o->mask;
  depth = o->depth;
  solid = o->solid;
  visible = o->visible;
  persistent = o->persistent;
  // SetSprite already recomputed the box, but maskIndex was assigned after it, so this second pass
  // is what makes a new mask count.
  ComputeBoundingBox();
}

void CInstance::ComputeBoundingBox() {
  // The hook runs before the new box is stored, so it still sees the old bounds.
  if (boxChanged) boxChanged(this);
  const CSprite* s = Sprites.Get(CollisionSprite());
  if (!s) {
    bboxLeft = bboxTop = bboxRight = bboxBottom = kNoBox;
    precise = false;
    return;
  }
  double sc = imageScale;
  // The box is the collision sprite's box measured from its origin, scaled, then shifted to the
  // position. Example: bboxLeft 0, xOrigin 16, scale 2 and x 100 give (0 - 16) * 2 + 100 = 68.
  bboxLeft = Value_Round((s->bboxLeft - s->xOrigin) * sc + x);
  bboxRight = Value_Round(x + sc * (s->bboxRight - s->xOrigin));
  bboxTop = Value_Round(sc * (s->bboxTop - s->yOrigin) + y);
  bboxBottom = Value_Round(y + sc * (s->bboxBottom - s->yOrigin));
  precise = s->precise;
}

void CInstance::DeriveComponents() {
  // y grows downward, so vspeed takes the negated sine. Example: direction 90 and speed 5 give
  // hspeed 3e-16, snapped to 0, and vspeed -5.
  hspeed = Snap(std::cos(direction * kDegToRad) * speed);
  vspeed = Snap(-std::sin(direction * kDegToRad) * speed);
}

void CInstance::DeriveDirectionAndSpeed() {
  double d;
  if (hspeed != 0) {
    // Example: hspeed 3 and vspeed -4 give a = -53.13, so d = 53.13 and speed = 5. With vspeed 4
    // instead, a = 53.13 and d = 306.87.
    double a = std::atan2(vspeed, hspeed) / kDegToRad;
    d = a > 0 ? 360.0 - a : -a;
  } else {
    d = vspeed > 0 ? 270 : vspeed < 0 ? 90 : 0;
  }
  direction = WrapDegrees(Snap(d));
  // The speed rebuilt here is never negative, so a negative speed from SetSpeed turns positive
  // once a component is set.
  speed = Snap(std::sqrt(hspeed * hspeed + vspeed * vspeed));
}

void CInstance::SetDirection(double d) {
  if (d != direction) direction = WrapDegrees(d);
  DeriveComponents();
}

void CInstance::SetSpeed(double s) {
  if (s != speed) speed = s;
  DeriveComponents();
}

void CInstance::SetHspeed(double h) {
  if (h != hspeed) hspeed = h;
  DeriveDirectionAndSpeed();
}

void CInstance::SetVspeed(double v) {
  if (v != vspeed) vspeed = v;
  DeriveDirectionAndSpeed();
}

void CInstance::AddMotion(double d, double s) {
  // Example: gravity direction 270 with strength 0.5 has sine -1, so vspeed grows by 0.5, which is
  // downward.
  hspeed += s * std::cos(d * kDegToRad);
  vspeed -= s * std::sin(d * kDegToRad);
  DeriveDirectionAndSpeed();
}

void CInstance::SetMotion(double d, double s) {
  // Each call re-derives the components, so after the second one hspeed and vspeed reflect both
  // new values.
  SetDirection(d);
  SetSpeed(s);
}
