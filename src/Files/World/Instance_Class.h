// An instance: one live copy of an object in the current room.
#pragma once

#include <cstdint>
#include <string>

#include "../Values/Variable_Class.h"

constexpr int kAlarmCount = 8;
// The bounding box of an instance without a usable sprite.
constexpr int32_t kNoBox = -100000;

class CInstance {
 public:
  int32_t id = 0;
  int32_t spriteIndex = -1;
  double imageIndex = 0;
  double imageSingle = -1;
  double imageSpeed = 1;
  double imageScale = 1;
  double imageAlpha = 1;
  int32_t maskIndex = -1;
  double depth = 0;
  bool precise = false;
  double x = 0, y = 0;
  double xstart = 0, ystart = 0;
  double xprevious = 0, yprevious = 0;
  double direction = 0;
  double speed = 0;
  double friction = 0;
  double gravityDirection = 270;
  double gravity = 0;
  double hspeed = 0, vspeed = 0;
  int32_t bboxLeft = kNoBox, bboxTop = kNoBox, bboxRight = kNoBox, bboxBottom = kNoBox;
  bool visible = true;
  bool solid = false;
  bool persistent = false;
  int32_t objectIndex = 0;
  int32_t alarm[kAlarmCount] = {-1, -1, -1, -1, -1, -1, -1, -1};
  // Destroyed: skipped by every walk and query, freed by the removal pass.
  bool marked = false;
  int32_t pathIndex = -1;
  double pathPosition = 0;
  double pathScale = 1;
  double pathOrientation = 0;
  int32_t timelineIndex = -1;
  double timelinePosition = 0;
  double timelineSpeed = 1;
  std::string creationCode;
  CVariableList variables;

  // Setters that keep the derived state right: the bounding box follows
  // position, sprite, mask, scale and object; the four motion values stay
  // consistent with each other. Script variables and actions go through these.
  void SetPosition(double newX, double newY);
  // Resets the image index when the new sprite has too few images.
  void SetSprite(int32_t sprite);
  void SetMask(int32_t mask);
  void SetImageScale(double scale);
  // Takes the object's sprite, mask, depth, solid, visible and persistent
  // when the object exists; the index is stored either way.
  void SetObject(int32_t object);
  void ComputeBoundingBox();
  // Called with the instance on every box recomputation while set (the
  // collision stage uses it to re-file only the instances that moved).
  static inline void (*boxChanged)(CInstance*) = nullptr;

  // direction is kept in [0, 360); hspeed and vspeed follow.
  void SetDirection(double d);
  // May store a negative speed; hspeed and vspeed follow.
  void SetSpeed(double s);
  // Direction and speed follow.
  void SetHspeed(double h);
  void SetVspeed(double v);
  // Adds a vector of length s in direction d (degrees) to the motion.
  void AddMotion(double d, double s);
  // Direction, then speed.
  void SetMotion(double d, double s);

  // The sprite that decides collisions: the mask when set, else the sprite.
  int32_t CollisionSprite() const { return maskIndex >= 0 ? maskIndex : spriteIndex; }

 private:
  void DeriveComponents();
  void DeriveDirectionAndSpeed();
};
