// Motion: friction and gravity, the motion stage with paths and their
// end-of-path event, and the motion functions of game code.
#include <gtest/gtest.h>

#include "Files/Run/Run_Handle_Others.h"
#include "Files/World/Motion_Main.h"
#include "Files/World/Path_Main.h"
#include "Function_Fixture.h"
#include "World_Fixture.h"

namespace world_test {
namespace {
using function_test::Call;

class MotionStage : public WorldTest {};

TEST_F(MotionStage, FrictionSlowsTowardsAStopAndNeverTurnsRound) {
  struct TCase {
    double speed, friction, after;
  } cases[] = {
      {0.3, 0.5, 0}, {3, 0.5, 2.5}, {-2, 0.5, -1.5}, {-0.2, 0.5, 0},
      {0, 0.5, 0},   {2, -1, 3},    {0, -1, 0},      {4, 0, 4},
  };
  for (const auto& c : cases) {
    CInstance i;
    i.SetMotion(0, c.speed);
    i.friction = c.friction;
    Motion_ApplyFrictionAndGravity(i);
    EXPECT_EQ(i.speed, c.after) << c.speed << " - " << c.friction;
    EXPECT_EQ(i.hspeed, c.after) << c.speed << " - " << c.friction;
  }
}

TEST_F(MotionStage, GravityAddsItsPullAfterFriction) {
  CInstance i;
  i.SetMotion(0, 4);
  i.friction = 1;
  i.gravity = 2;  // gravity direction 270: down
  Motion_ApplyFrictionAndGravity(i);
  // Adding a vector snaps nothing: cos 270 leaves a trace in hspeed.
  EXPECT_NEAR(i.hspeed, 3, 1e-12);
  EXPECT_EQ(i.vspeed, 2);
  EXPECT_NEAR(i.speed, std::sqrt(13.0), 1e-12);
  i.SetMotion(0, 0);
  i.friction = 0;
  i.gravityDirection = 90;
  i.gravity = 0.5;
  Motion_ApplyFrictionAndGravity(i);
  Motion_ApplyFrictionAndGravity(i);
  EXPECT_EQ(i.vspeed, -1);
  EXPECT_EQ(i.direction, 90);
}

TEST_F(MotionStage, MovesEveryInstanceAndRunsTheEndOfPathEvent) {
  Paths.Resize(1);
  Paths.items[0] = std::make_unique<CPath>();
  Paths.items[0]->points = {{0, 0, 100}, {64, 0, 100}};
  Paths.items[0]->endKind = kPathEndStop;
  Paths.items[0]->ComputePoints();
  int32_t o = AddObject("o");
  SetEvent(o, kEventOther, kOtherEndOfPath, EventOf({Code("show_debug_message('end ' + string(x));")}));
  CInstance* follower = Instance_Add(o, 10, 10);
  follower->pathIndex = 0;
  follower->SetSpeed(16);
  CInstance* faller = Instance_Add(o, 0, 0);
  faller->gravity = 1;
  std::string log;
  for (int step = 1; step <= 5; ++step) {
    Trace().clear();
    Run_HandleMotion();
    log += "[" + Trace() + "]";
  }
  // The event runs before the move of the step in which the position
  // reaches 1; at the stop end the instance then stands still.
  EXPECT_EQ(log, "[][][][end 58][]");
  EXPECT_EQ(follower->x, 74);
  EXPECT_EQ(follower->y, 10);
  EXPECT_EQ(follower->speed, 16);
  EXPECT_EQ(faller->y, 1 + 2 + 3 + 4 + 5);
}

TEST_F(MotionStage, ScriptFunctionsSetAddAndHeadForPoints) {
  CInstance* i = Instance_Add(AddObject("o"), 10, 20);
  Call("motion_set", {90.0, 3.0}, i);
  EXPECT_EQ(i->hspeed, 0);
  EXPECT_EQ(i->vspeed, -3);
  Call("motion_add", {0.0, 4.0}, i);
  EXPECT_EQ(i->speed, 5);
  Call("move_towards_point", {40.0, 60.0, 10.0}, i);
  EXPECT_EQ(i->hspeed, 6);
  EXPECT_EQ(i->vspeed, 8);
  // At the point itself the direction is 0.
  Call("move_towards_point", {10.0, 20.0, 2.0}, i);
  EXPECT_EQ(i->direction, 0);
  EXPECT_EQ(i->hspeed, 2);
}

TEST_F(MotionStage, SnappingRoundsHalvesToEvenAndAlignmentAllowsAThousandth) {
  CInstance* i = Instance_Add(AddObject("o"), 12, 4);
  Call("move_snap", {8.0, 0.0}, i);  // 12 / 8 = 1.5 goes to 2; y has no grid
  EXPECT_EQ(i->x, 16);
  EXPECT_EQ(i->y, 4);
  i->SetPosition(4, 4);
  Call("move_snap", {8.0, 8.0}, i);  // 0.5 goes to 0
  EXPECT_EQ(i->x, 0);
  EXPECT_EQ(i->y, 0);
  struct TCase {
    double x, y, h, v;
    double snapped;
  } cases[] = {
      {0, 0, 0, 0, 1},    {31.9995, 16, 16, 8, 1}, {31.998, 16, 16, 8, 0},
      {32, 17, 16, 8, 0}, {32, 17, 16, 0, 1},      {-48.0004, 5, 16, -1, 1},
  };
  for (const auto& c : cases) {
    i->SetPosition(c.x, c.y);
    EXPECT_EQ(Call("place_snapped", {c.h, c.v}, i).real, c.snapped) << c.x << "," << c.y;
    EXPECT_EQ(Call("action_if_aligned", {c.h, c.v}, i).real, c.snapped) << c.x << "," << c.y;
  }
}

}  // namespace
}  // namespace world_test
