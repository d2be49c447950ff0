// The built-in variables of an instance, written and read by game code.
#include <cmath>

#include "Variables_Fixture.h"

namespace {

// Adds nothing to VariablesTest, so these cases share its fixture under a suite name of their own.
class VariablesInstance : public VariablesTest {};

// Plain reals keep exactly what was written, in their own field.
TEST_F(VariablesInstance, RealsAreStoredUnchanged) {
  // Each case pairs the script name with a pointer to the CInstance field behind it, so one loop
  // can check both the stored field and the value read back by name.
  struct TCase {
    const char* name;
    double CInstance::*field;
  };
  const TCase cases[] = {
      {"xprevious", &CInstance::xprevious},
      {"yprevious", &CInstance::yprevious},
      {"xstart", &CInstance::xstart},
      {"ystart", &CInstance::ystart},
      {"friction", &CInstance::friction},
      {"gravity", &CInstance::gravity},
      {"gravity_direction", &CInstance::gravityDirection},
      {"depth", &CInstance::depth},
      {"image_alpha", &CInstance::imageAlpha},
      {"image_speed", &CInstance::imageSpeed},
      {"path_position", &CInstance::pathPosition},
      {"path_scale", &CInstance::pathScale},
      {"path_orientation", &CInstance::pathOrientation},
      {"timeline_position", &CInstance::timelinePosition},
      {"timeline_speed", &CInstance::timelineSpeed},
  };
  // The value grows by 1.125 before each write (-1.625, -0.5, 0.625, … up to 14.125), so every
  // name gets a different value and a write landing in the wrong field would show. These are
  // multiples of 1/8, so std::to_string prints them exactly and EXPECT_EQ on doubles can hold.
  double value = -2.75;
  for (const auto& c : cases) {
    value += 1.125;
    std::string name = c.name;
    ASSERT_TRUE(Run(name + " = " + std::to_string(value)).ok) << name;
    EXPECT_EQ(self->*c.field, value) << name;
    // Num reads through the script's name lookup, which must agree with the field checked just
    // above.
    EXPECT_EQ(Num(name), value) << name;
  }
}

// Integer state takes the value rounded to the nearest, halves to even.
TEST_F(VariablesInstance, IntegersAreRoundedHalfToEven) {
  struct TCase {
    const char* name;
    double written;
    double read;
  };
  // Exact halves go to the even neighbour (2.5→2, 3.5→4, -1.5→-2, 0.5→0, 6.5→6), and anything off
  // the half goes to the nearest (2.51→3, 1.6→2, -0.6→-1).
  const TCase cases[] = {
      {"path_index", 2.5, 2},     {"path_index", 3.5, 4},     {"path_index", -1.5, -2},
      {"timeline_index", 0.5, 0}, {"timeline_index", 1.6, 2}, {"image_index", 2.5, 2},
      {"image_index", 2.51, 3},   {"image_single", 1.5, 2},   {"image_single", -0.6, -1},
      {"alarm[3]", 6.5, 6},       {"alarm[3]", 7.5, 8},
  };
  for (const auto& c : cases) {
    std::string name = c.name;
    ASSERT_TRUE(Run(name + " = " + std::to_string(c.written)).ok) << name;
    EXPECT_EQ(Num(name), c.read) << name << " = " << c.written;
  }
  // After the loop each field holds the last case written to it, for example path_index from -1.5
  // and alarm[3] from 7.5.
  EXPECT_EQ(self->pathIndex, -2);
  EXPECT_EQ(self->timelineIndex, 2);
  EXPECT_EQ(self->imageIndex, 3);
  EXPECT_EQ(self->imageSingle, -1);
  EXPECT_EQ(self->alarm[3], 8);
}

TEST_F(VariablesInstance, BooleansNeedAtLeastOneAfterRounding) {
  struct TCase {
    double written;
    double read;
  };
  // The value is rounded half to even first and must then be at least 1: 0.5→0 gives false, 0.6→1
  // and 1.5→2 give true, and -3 gives false.
  const TCase cases[] = {{0.5, 0}, {0.6, 1}, {1.5, 1}, {2, 1}, {-3, 0}, {0.4, 0}, {1, 1}, {0, 0}};
  for (const char* name : {"solid", "visible", "persistent"}) {
    for (const auto& c : cases) {
      ASSERT_TRUE(Run(std::string(name) + " = " + std::to_string(c.written)).ok);
      EXPECT_EQ(Num(name), c.read) << name << " = " << c.written;
    }
  }
  // Both writes in one run: 0.5 rounds down to 0, so visible ends false, while 0.6 rounds up, so
  // solid ends true.
  ASSERT_TRUE(Run("visible = 0.5; solid = 0.6").ok);
  EXPECT_FALSE(self->visible);
  EXPECT_TRUE(self->solid);
}

TEST_F(VariablesInstance, AlarmsAreAnArrayOfEight) {
  // An index past the eight alarms writes to alarm 0, as the next check shows.
  ASSERT_TRUE(Run("alarm[9] = 5").ok);
  EXPECT_EQ(self->alarm[0], 5);
  // With a first index of 0, the two-index form uses the second index, so alarm[0, 2] is alarm 2.
  ASSERT_TRUE(Run("alarm[7] = 3; alarm[0, 2] = 4").ok);
  EXPECT_EQ(self->alarm[7], 3);
  EXPECT_EQ(self->alarm[2], 4);
  // Out of range an alarm reads as not set, whatever alarm 0 holds.
  EXPECT_EQ(Num("alarm[9]"), -1);
  // A first index other than 0 is out of range for reading, even with a second index of 0.
  EXPECT_EQ(Num("alarm[1, 0]"), -1);
  // The bare name reads alarm 0, which holds the 5 written through alarm[9].
  EXPECT_EQ(Num("alarm"), 5);
  EXPECT_EQ(Num("alarm[1]"), -1);
  // A negative index is an error, not a write to alarm 0.
  EXPECT_NE(RunError("alarm[-1] = 2").find("Negative array index"), std::string::npos);
}

TEST_F(VariablesInstance, NonArraysIgnoreTheIndex) {
  // Both the one-index and the two-index forms write straight to the plain field.
  ASSERT_TRUE(Run("x[5] = 3; y[2, 7] = 4; speed[3] = 2").ok);
  EXPECT_EQ(self->x, 3);
  EXPECT_EQ(self->y, 4);
  EXPECT_EQ(self->speed, 2);
  EXPECT_EQ(Num("x[9]"), 3);
}

TEST_F(VariablesInstance, SettersDoNotCheckTheKind) {
  // Starting from 7 shows that the string write really stored 0 and was not simply dropped.
  self->x = 7;
  ASSERT_TRUE(Run("x = 'text'; depth = 'deep'").ok);
  EXPECT_EQ(self->x, 0);
  EXPECT_EQ(self->depth, 0);
}

TEST_F(VariablesInstance, MotionValuesFollowEachOther) {
  // The y axis points down, so a negative vspeed with no hspeed is straight up, at 90 degrees, and
  // the speed is the length, 3.
  ASSERT_TRUE(Run("hspeed = 0; vspeed = -3").ok);
  EXPECT_EQ(Num("direction"), 90);
  EXPECT_EQ(Num("speed"), 3);

  struct TCase {
    double written;
    double stored;
  };
  // A written direction is wrapped into 0 up to but not including 360: -90→270, 725→5, 360→0.
  const TCase directions[] = {{-90, 270}, {725, 5}, {360, 0}, {180, 180}};
  for (const auto& c : directions) {
    ASSERT_TRUE(Run("direction = " + std::to_string(c.written)).ok);
    EXPECT_EQ(self->direction, c.stored) << c.written;
  }

  ASSERT_TRUE(Run("direction = 180; speed = 4").ok);
  EXPECT_EQ(Num("hspeed"), -4);
  EXPECT_EQ(Num("vspeed"), 0);
  // A negative speed is kept and moves backwards along the direction.
  ASSERT_TRUE(Run("speed = -2").ok);
  EXPECT_EQ(self->speed, -2);
  // A speed of -2 at 180 degrees gives hspeed = -2·cos 180 = 2.
  EXPECT_EQ(self->hspeed, 2);
  ASSERT_TRUE(Run("hspeed = 3; vspeed = 3").ok);
  // Right and down (y grows downward) is 315 degrees, and the speed is √(3²+3²); the inexact
  // square root needs EXPECT_DOUBLE_EQ.
  EXPECT_EQ(self->direction, 315);
  EXPECT_DOUBLE_EQ(self->speed, std::sqrt(18.0));
}

// Writing the value a motion variable already holds does not touch the
// others, even when they no longer agree (as after following a path).
TEST_F(VariablesInstance, WritingTheSameMotionValueChangesNothing) {
  // Set directly, these disagree: hspeed 3 with vspeed 0 would mean direction 0 and speed 3.
  self->hspeed = 3;
  self->vspeed = 0;
  self->direction = 45;
  self->speed = 1;
  ASSERT_TRUE(Run("hspeed = 3; direction = 45; speed = 1").ok);
  EXPECT_EQ(self->hspeed, 3);
  EXPECT_EQ(self->vspeed, 0);
  EXPECT_EQ(self->direction, 45);
  EXPECT_EQ(self->speed, 1);
  // A new value recomputes direction and speed from hspeed 3 and vspeed -4: atan2(4, 3) is about
  // 53.13 degrees, and the speed is 5, a 3-4-5 triangle.
  ASSERT_TRUE(Run("vspeed = -4").ok);
  EXPECT_DOUBLE_EQ(self->direction, std::atan2(4.0, 3.0) * 180 / std::acos(-1.0));
  EXPECT_EQ(self->speed, 5);
}

TEST_F(VariablesInstance, PositionAndScaleMoveTheBoundingBox) {
  int32_t spr = AddSprite(
      {.blankImages = 3, .width = 10, .height = 6, .xOrigin = 2, .yOrigin = 1, .box = {0, 0, 9, 5}});
  ASSERT_TRUE(Run("sprite_index = " + std::to_string(spr) + "; x = 100; y = 50").ok);
  // Each edge is the position minus the origin plus the box edge: 100-2+0=98, 100-2+9=107,
  // 50-1+0=49 and 50-1+5=54.
  EXPECT_EQ(Num("bbox_left"), 98);
  EXPECT_EQ(Num("bbox_right"), 107);
  EXPECT_EQ(Num("bbox_top"), 49);
  EXPECT_EQ(Num("bbox_bottom"), 54);
  ASSERT_TRUE(Run("image_scale = 2").ok);
  // The scale multiplies the offsets from the origin: 100-2·2=96 and 100+(9-2)·2=114. Sizes and
  // offsets double, while the image count stays 3.
  EXPECT_EQ(Num("bbox_left"), 96);
  EXPECT_EQ(Num("bbox_right"), 114);
  EXPECT_EQ(Num("sprite_width"), 20);
  EXPECT_EQ(Num("sprite_height"), 12);
  EXPECT_EQ(Num("sprite_xoffset"), 4);
  EXPECT_EQ(Num("sprite_yoffset"), 2);
  EXPECT_EQ(Num("image_number"), 3);
  // Without a sprite the box is the far-away one and the sizes are 0.
  ASSERT_TRUE(Run("sprite_index = -1").ok);
  // kNoBox is the fixture's value for the box of an instance with nothing to collide with.
  EXPECT_EQ(Num("bbox_left"), kNoBox);
  EXPECT_EQ(Num("bbox_bottom"), kNoBox);
  EXPECT_EQ(Num("sprite_width"), 0);
  EXPECT_EQ(Num("image_number"), 0);
}

TEST_F(VariablesInstance, MaskDecidesTheBox) {
  int32_t spr = AddSprite({.blankImages = 1, .width = 10, .height = 10, .box = {0, 0, 9, 9}});
  int32_t mask = AddSprite({.blankImages = 1, .width = 4, .height = 4, .box = {0, 0, 3, 3}});
  ASSERT_TRUE(Run("sprite_index = " + std::to_string(spr) + "; mask_index = " + std::to_string(mask)).ok);
  EXPECT_EQ(self->maskIndex, mask);
  // The 4×4 mask's box edge of 3 is used instead of the sprite's 9, and dropping the mask brings
  // the sprite's box back.
  EXPECT_EQ(Num("bbox_right"), 3);
  ASSERT_TRUE(Run("mask_index = -1").ok);
  EXPECT_EQ(Num("bbox_right"), 9);
}

TEST_F(VariablesInstance, ASpriteWithFewerImagesResetsTheImageIndex) {
  int32_t many = AddSprite({.blankImages = 5, .width = 8, .height = 8, .box = {0, 0, 7, 7}});
  int32_t few = AddSprite({.blankImages = 2, .width = 8, .height = 8, .box = {0, 0, 7, 7}});
  ASSERT_TRUE(Run("sprite_index = " + std::to_string(many) + "; image_index = 3.4").ok);
  // 3.4 rounds to 3, which is valid for five images.
  EXPECT_EQ(self->imageIndex, 3);
  // Index 3 does not exist among two images, so it is reset to 0.
  ASSERT_TRUE(Run("sprite_index = " + std::to_string(few)).ok);
  EXPECT_EQ(Num("image_index"), 0);
  EXPECT_EQ(Num("sprite_index"), few);
}

// Every read-only name refuses assignment, and keeps its value.
TEST_F(VariablesInstance, ReadOnlyVariablesCannotBeAssigned) {
  for (const char* name :
       {"object_index", "id", "bbox_left", "bbox_right", "bbox_top", "bbox_bottom", "image_number",
        "sprite_width", "sprite_height", "sprite_xoffset", "sprite_yoffset"}) {
    std::string n = name;
    // Read before the failed write so that the value can be shown to be unchanged afterwards.
    double before = Num(n);
    EXPECT_NE(RunError(n + " = 12345").find("Cannot assign to the variable"), std::string::npos) << n;
    EXPECT_EQ(Num(n), before) << n;
  }
  EXPECT_EQ(Num("id"), self->id);
}

// other. and an instance id reach the same handlers with that instance.
TEST_F(VariablesInstance, OwnersReachOtherInstances) {
  // A second instance whose fields are reached through its id in parentheses, used as the owner
  // before the dot.
  CInstance* second = Instance_Create(0);
  std::string owner = "(" + std::to_string(second->id) + ")";
  TOutcome o = Run(owner + ".x = 12; " + owner + ".alarm[2] = 9");
  ASSERT_TRUE(o.ok) << o.error;
  EXPECT_EQ(second->x, 12);
  EXPECT_EQ(second->alarm[2], 9);
  // The writes went to the second instance only.
  EXPECT_EQ(self->x, 0);
  EXPECT_EQ(Num(owner + ".x"), 12);
}

}  // namespace
