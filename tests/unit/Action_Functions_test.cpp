// The action functions: motion with and without the relative flag, the
// 3 x 3 move, timing, questions and the game values.
#include <gtest/gtest.h>

#include <set>

#include "Files/Functions/Function_Action.h"
#include "Files/Functions/Function_Math.h"
#include "Function_Fixture.h"
#include "World_Fixture.h"

namespace world_test {
namespace {
using function_test::Call;

// Each test gets one object "o" and one instance of it at (100, 50). That instance is the self of
// every call.
class ActionFunctions : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    object_ = AddObject("o");
    self_ = Instance_Add(object_, 100, 50);
  }
  int32_t object_ = 0;
  CInstance* self_ = nullptr;
};

// A grid with a single "1" at the cell.
std::string Cell(int k) {
  // Nine '0' characters with a '1' at index k. Cell(4) gives "000010000", the middle cell.
  std::string g(9, '0');
  g[k] = '1';
  return g;
}

TEST_F(ActionFunctions, MoveReadsTheGridFromTheBottomLeft) {
  // Index 0 gives 225 and index 8 gives 45, so indices 0 to 2 are the bottom row read left to
  // right, 3 to 5 the middle row and 6 to 8 the top row. The -1 marks the middle cell. Each pass
  // first sets motion 30/2, so a cell that left the motion alone would fail.
  const double expected[9] = {225, 270, 315, 180, -1, 0, 135, 90, 45};
  for (int k = 0; k < 9; ++k) {
    self_->SetMotion(30, 2);
    Call("action_move", {Cell(k), 5.0}, self_);
    if (expected[k] < 0) {
      EXPECT_EQ(self_->speed, 0) << k;  // the middle stops
      EXPECT_EQ(self_->direction, 0) << k;
    } else {
      EXPECT_EQ(self_->direction, expected[k]) << k;
      EXPECT_EQ(self_->speed, 5) << k;
    }
  }
  // Relative: the speed adds to the current one.
  self_->SetMotion(0, 2);
  // Cell 5 is direction 0; relative, its 3 is added to the speed 2 set just before, giving 5.
  Call("action_move", {Cell(5), 3.0}, self_, true);
  EXPECT_EQ(self_->speed, 5);
}

TEST_F(ActionFunctions, MoveChoosesAmongTheMarkedCellsOnlyAndChecksTheText) {
  std::set<double> seen;
  for (int n = 0; n < 200; ++n) {
    // Every cell but the middle is marked. Across 200 draws all eight directions are expected to
    // appear, and the speed is always the argument, never a stop.
    Call("action_move", {std::string("111101111"), 4.0}, self_);
    EXPECT_EQ(self_->speed, 4);
    seen.insert(self_->direction);
  }
  EXPECT_EQ(seen, (std::set<double>{0, 45, 90, 135, 180, 225, 270, 315}));
  // No "1": nothing changes, not even the speed.
  self_->SetMotion(90, 1);
  Call("action_move", {std::string("000000000"), 9.0}, self_);
  EXPECT_EQ(self_->speed, 1);
  EXPECT_TRUE(Reports().empty());
  // Only eight characters: one non-fatal report is expected, and the motion set before stays as it
  // was.
  Call("action_move", {std::string("00001000"), 9.0}, self_);
  ASSERT_EQ(Reports().size(), 1u);
  EXPECT_NE(Reports()[0].message.find("Wrong argument to action_move()."), std::string::npos);
  EXPECT_FALSE(Reports()[0].fatal);
  EXPECT_EQ(self_->speed, 1);
}

TEST_F(ActionFunctions, MotionActionsAbsoluteAndRelative) {
  self_->SetMotion(0, 0);
  Call("action_set_vspeed", {3.0}, self_);
  // The absolute 3 plus the relative 2 gives vspeed 5. Moving down gives direction 270, so y grows
  // downward.
  Call("action_set_vspeed", {2.0}, self_, true);
  EXPECT_EQ(self_->vspeed, 5);
  EXPECT_EQ(self_->direction, 270);
  Call("action_set_hspeed", {-5.0}, self_);
  // hspeed -5 reversed gives 5, and vspeed 5 reversed gives -5.
  Call("action_reverse_xdir", {}, self_);
  Call("action_reverse_ydir", {}, self_);
  EXPECT_EQ(self_->hspeed, 5);
  EXPECT_EQ(self_->vspeed, -5);
  Call("action_set_motion", {180.0, 2.0}, self_);
  EXPECT_EQ(self_->hspeed, -2);
  // The relative vector (0, -2) for speed 2 at 90 is added to (-2, 0), giving (-2, -2), whose
  // direction is 135.
  Call("action_set_motion", {90.0, 2.0}, self_, true);  // adds a vector
  EXPECT_EQ(self_->vspeed, -2);
  EXPECT_EQ(self_->direction, 135);
  Call("action_set_gravity", {270.0, 0.5}, self_);
  // Relative gravity adds to both parts: the direction 270 + 10 = 280 and the amount 0.5 + 0.25 =
  // 0.75.
  Call("action_set_gravity", {10.0, 0.25}, self_, true);
  EXPECT_EQ(self_->gravityDirection, 280);
  EXPECT_EQ(self_->gravity, 0.75);
  Call("action_set_friction", {0.5}, self_);
  Call("action_set_friction", {0.5}, self_, true);
  EXPECT_EQ(self_->friction, 1);
}

TEST_F(ActionFunctions, PositionActionsCountFromSelfWhenRelative) {
  self_->xstart = 7;
  self_->ystart = 8;
  // Relative, the target counts from the current position: (100 + 10, 50 - 5).
  Call("action_move_to", {10.0, -5.0}, self_, true);
  EXPECT_EQ(self_->x, 110);
  EXPECT_EQ(self_->y, 45);
  Call("action_move_start", {}, self_);
  EXPECT_EQ(self_->x, 7);
  EXPECT_EQ(self_->y, 8);
  // The target (10, 12) lies 3 and 4 from (7, 8), a 3-4-5 triangle, so speed 10 splits into hspeed
  // 6 and vspeed 8.
  Call("action_move_point", {3.0, 4.0, 10.0}, self_, true);  // (10, 12) from (7, 8)
  EXPECT_EQ(self_->hspeed, 6);
  EXPECT_EQ(self_->vspeed, 8);
  // On a 5 by 5 grid from (7, 8), 7 goes down to 5 and 8 goes up to 10, the nearest grid lines.
  Call("action_snap", {5.0, 5.0}, self_);
  EXPECT_EQ(self_->x, 5);
  EXPECT_EQ(self_->y, 10);
}

TEST_F(ActionFunctions, PathAndTimeLineActionsRoundTheirPositions) {
  Call("action_path", {2.0, 6.0, 0.5}, self_);
  EXPECT_EQ(self_->pathIndex, 2);
  EXPECT_EQ(self_->speed, 6);
  EXPECT_EQ(self_->pathPosition, 0);  // halves to even
  Call("action_path", {1.0, 6.0, 1.5}, self_);
  EXPECT_EQ(self_->pathPosition, 2);
  Call("action_set_timeline", {3.0, 2.5}, self_);
  EXPECT_EQ(self_->timelineIndex, 3);
  // 2.5 becomes 2, rounded to even as with the path position.
  EXPECT_EQ(self_->timelinePosition, 2);
  self_->timelinePosition = 0.25;
  Call("action_set_timeline_position", {4.4}, self_, true);
  // The argument is rounded before it is added: 0.25 + round(4.4) = 4.25, not 4.65. The absolute
  // 4.6 becomes 5.
  EXPECT_EQ(self_->timelinePosition, 4.25);
  Call("action_set_timeline_position", {4.6}, self_);
  EXPECT_EQ(self_->timelinePosition, 5);
}

TEST_F(ActionFunctions, RelativeAlarmOnAStoppedAlarmSetsIt) {
  // Alarm 1 starts stopped. A relative 10 sets it to 10 rather than adding to the stopped value,
  // the next relative 5 adds up to 15, and the absolute 3 replaces it.
  Call("action_set_alarm", {10.0, 1.0}, self_, true);
  EXPECT_EQ(self_->alarm[1], 10);
  Call("action_set_alarm", {5.0, 1.0}, self_, true);
  EXPECT_EQ(self_->alarm[1], 15);
  Call("action_set_alarm", {3.0, 1.0}, self_);
  EXPECT_EQ(self_->alarm[1], 3);
}

TEST_F(ActionFunctions, ComparisonsByOperation) {
  struct TCase {
    double a, b;
    // Going by the first six rows, operations 0, 1 and 2 ask whether a is equal to, smaller than
    // or larger than b.
    int op;
    double yes;
  } cases[] = {
      {1, 1, 0, 1}, {1, 2, 0, 0}, {1, 2, 1, 1}, {2, 1, 1, 0},
      {2, 1, 2, 1}, {1, 1, 2, 0}, {3, 3, 7, 1}, {3, 4, -1, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Call("action_if_variable", {c.a, c.b, double(c.op)}, self_).real, c.yes) << c.a << c.op << c.b;
    // The same row is checked again against score, lives and health, each set to a, so all four
    // questions must give the same answer.
    GameValues.score = static_cast<int32_t>(c.a);
    GameValues.lives = static_cast<int32_t>(c.a);
    GameValues.health = c.a;
    EXPECT_EQ(Call("action_if_score", {c.b, double(c.op)}, self_).real, c.yes);
    EXPECT_EQ(Call("action_if_life", {c.b, double(c.op)}, self_).real, c.yes);
    EXPECT_EQ(Call("action_if_health", {c.b, double(c.op)}, self_).real, c.yes);
  }
  Instance_Add(object_, 0, 0);
  // Two instances: fewer than 3, not fewer than 2.
  EXPECT_EQ(Call("action_if_number", {double(object_), 3.0, 1.0}, self_).real, 1);
  EXPECT_EQ(Call("action_if_number", {double(object_), 2.0, 1.0}, self_).real, 0);
  EXPECT_EQ(Call("action_if_number", {double(object_), 2.0, 0.0}, self_).real, 1);
  // action_if hands its argument back unrounded, 0.7 and not 1.
  EXPECT_EQ(Call("action_if", {0.7}, self_).real, 0.7);
}

TEST_F(ActionFunctions, DiceWithOneSideAlwaysAnswersYes) {
  Random_SetSeed(5);
  int yes = 0;
  for (int n = 0; n < 4000; ++n) {
    // A one-sided die must say yes on every draw. The two-sided draws are counted and must fall
    // between 1800 and 2200 of the 4000.
    EXPECT_EQ(Call("action_if_dice", {1.0}, self_).real, 1);
    yes += Call("action_if_dice", {2.0}, self_).real == 1;
  }
  // 1001 of 2000 draws answer yes.
  EXPECT_GT(yes, 1800);
  EXPECT_LT(yes, 2200);
  int rare = 0;
  // A thousand-sided die may say yes fewer than 20 times in 4000 draws.
  for (int n = 0; n < 4000; ++n) rare += Call("action_if_dice", {1000.0}, self_).real == 1;
  EXPECT_LT(rare, 20);
}

TEST_F(ActionFunctions, GameValuesGoThroughTheirVariables) {
  // The watcher's events write to the trace, so each test below sees whether the no-more-lives and
  // no-more-health events ran, and how often.
  int32_t watcher = AddObject("watcher");
  SetEvent(watcher, kEventOther, kOtherNoMoreLives, EventOf({Say("no lives;")}));
  SetEvent(watcher, kEventOther, kOtherNoMoreHealth, EventOf({Say("no health;")}));
  Instance_Add(watcher, 0, 0);
  Call("action_set_score", {10.0}, self_);
  Call("action_set_score", {2.5}, self_, true);  // 12.5 rounds to 12
  EXPECT_EQ(GameValues.score, 12);
  Call("action_set_life", {2.0}, self_);
  Call("action_set_life", {-1.0}, self_, true);
  // Lives went from 2 to 1, so no event has run yet. The next relative -1 reaches 0 and runs the
  // no-more-lives event once.
  EXPECT_EQ(Trace(), "");
  Call("action_set_life", {-1.0}, self_, true);
  EXPECT_EQ(GameValues.lives, 0);
  EXPECT_EQ(Trace(), "no lives;");
  Call("action_set_health", {50.0}, self_);
  Call("action_set_health", {-60.0}, self_, true);
  // Health 50 - 60 gives -10 and runs the no-more-health event; the lives text from before stays
  // in the trace.
  EXPECT_EQ(GameValues.health, -10);
  EXPECT_EQ(Trace(), "no lives;no health;");
}

TEST_F(ActionFunctions, CaptionShowsOnlyForExactlyOne) {
  // Only exactly 1 shows a value: 0.9 is not rounded up. A 0 still records that showScore was
  // assigned.
  Call("action_set_caption", {0.0, std::string("S:"), 1.0, std::string("L:"), 0.9, std::string("H:")}, self_);
  EXPECT_FALSE(CaptionValues.showScore);
  EXPECT_TRUE(CaptionValues.showScoreAssigned);
  EXPECT_TRUE(CaptionValues.showLives);
  EXPECT_FALSE(CaptionValues.showHealth);
  EXPECT_EQ(CaptionValues.captionScore, "S:");
  EXPECT_EQ(CaptionValues.captionLives, "L:");
  EXPECT_EQ(CaptionValues.captionHealth, "H:");
}

TEST_F(ActionFunctions, FullScreenByModeOrSwitched) {
  DisplayState.full = false;
  // Going by these checks, 2 sets full screen, 1 sets a window, 0 switches from the window to full
  // screen, and 3 leaves full screen in this order of calls.
  Call("action_fullscreen", {2.0}, self_);
  EXPECT_TRUE(DisplayState.full);
  Call("action_fullscreen", {1.0}, self_);
  EXPECT_FALSE(DisplayState.full);
  Call("action_fullscreen", {0.0}, self_);
  EXPECT_TRUE(DisplayState.full);
  Call("action_fullscreen", {3.0}, self_);
  EXPECT_FALSE(DisplayState.full);
}

TEST_F(ActionFunctions, WithoutAnInstanceNothingBreaks) {
  // Each action is called with a null self and three arguments; no report is expected, and the
  // calls must return normally.
  for (const char* name : {"action_move_to", "action_set_hspeed", "action_path", "action_set_alarm",
                           "action_set_timeline", "action_snap", "action_if_aligned", "action_reverse_xdir"})
    Call(name, {1.0, 2.0, 3.0}, nullptr);
  EXPECT_TRUE(Reports().empty());
}

}  // namespace
}  // namespace world_test
