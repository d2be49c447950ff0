// The game-wide built-in variables: room, views and backgrounds, score,
// lives and health, the caption, input, display and drawing settings.
#include <ctime>

#include "Files/Run/Event_Action.h"
#include "Files/Run/Event_Main.h"
#include "Variables_Fixture.h"

namespace {

// An empty subclass that gives the shared fixture its own suite name, so every test below starts
// from VariablesTest::SetUp: two rooms, room 0 current and the instance self in it.
class VariablesGame : public VariablesTest {};

// A plain TEST with no fixture, so it registers the table itself before reading it.
TEST(VariablesTable, EveryRowIsBoundAndOnlySettableOnesHaveSetters) {
  Variables_Register();
  // The row count is pinned; adding or removing a built-in variable means changing this number
  // too.
  ASSERT_EQ(BuiltinVar_Count(), 158);
  for (int32_t id = 0; id < BuiltinVar_Count(); ++id) {
    const TBuiltinVariable& v = BuiltinVar_Get(id);
    EXPECT_NE(v.getter, nullptr) << v.name;
    // A row may have a setter exactly when it is marked settable, so a read-only row with a
    // setter, or a settable row without one, fails here.
    EXPECT_EQ(v.setter != nullptr, v.settable) << v.name;
  }
}

// The values come from the current room's state, which Room_BuildState made from a fresh CRoom:
// 640 by 480 and colour 0xC0C0C0 are what that gives, with the caption and speed set in the
// fixture.
TEST_F(VariablesGame, RoomValuesComeFromTheCurrentRoom) {
  EXPECT_EQ(Num("room"), 0);
  EXPECT_EQ(Num("room_first"), 0);
  EXPECT_EQ(Num("room_last"), 1);
  EXPECT_EQ(Num("room_width"), 640);
  EXPECT_EQ(Num("room_height"), 480);
  EXPECT_EQ(Num("room_speed"), 30);
  EXPECT_TRUE(SameValue(Value("room_caption"), Str("First")));
  EXPECT_EQ(Num("background_color"), 0xC0C0C0);

  // Integer setters round half to even, so 59.5 becomes 60, 255.4 becomes 255, and the boolean 0.5
  // rounds to 0 and so is false while 0.6 rounds to 1 and is true.
  ASSERT_TRUE(
      Run("room_caption = 'Level'; room_speed = 59.5; room_persistent = 0.6; background_color = 255.4; "
          "background_showcolor = 0.5; view_enabled = 1")
          .ok);
  EXPECT_EQ(room->caption, "Level");
  EXPECT_EQ(room->speed, 60);
  EXPECT_TRUE(room->persistent);
  EXPECT_EQ(room->backgroundColor, 255);
  EXPECT_FALSE(room->showBackgroundColor);
  EXPECT_TRUE(room->viewsEnabled);
  // The resource itself is never changed.
  EXPECT_EQ(Rooms.items[0]->caption, "First");
  EXPECT_EQ(Rooms.items[0]->speed, 30);
  // A string setter takes the string part, whatever the value's kind.
  ASSERT_TRUE(Run("room_caption = 5").ok);
  // A real has an empty string part, so assigning 5 to a string variable leaves an empty caption.
  EXPECT_EQ(room->caption, "");
}

// The speed is rounded before the check, so 0.4 and 0.5 (half to even) both give 0 and are refused
// like -5 and 0: the run fails, one non-fatal report is made and the speed stays 30.
TEST_F(VariablesGame, RoomSpeedRefusesZeroAndBelow) {
  for (const char* value : {"-5", "0", "0.4", "0.5"}) {
    // Cleared on every pass so that the size check counts only this value's report.
    Reported().clear();
    std::string error = RunError(std::string("room_speed = ") + value);
    EXPECT_NE(error.find("Cannot assign to the variable"), std::string::npos) << value;
    ASSERT_EQ(Reported().size(), 1u) << value;
    EXPECT_EQ(Reported()[0].message, "Trying to set the room speed to a value <= 0.");
    EXPECT_FALSE(Reported()[0].fatal);
    EXPECT_EQ(room->speed, 30) << value;
  }
  Reported().clear();
  // 0.6 rounds to 1, the smallest speed accepted, with nothing reported.
  ASSERT_TRUE(Run("room_speed = 0.6").ok);
  EXPECT_EQ(room->speed, 1);
  EXPECT_TRUE(Reported().empty());
}

// Assigning room does not switch rooms at once; it only stores the target in Game.request.
TEST_F(VariablesGame, AssigningRoomRequestsTheChange) {
  ASSERT_TRUE(Run("room = 1").ok);
  EXPECT_EQ(Game.request, 1);
  // Going nowhere stops the game.
  Game.request = kRequestNone;
  Run("room = 7");
  ASSERT_FALSE(Reported().empty());
  EXPECT_NE(Reported().back().message.find("Unexisting room number: 7"), std::string::npos);
  EXPECT_TRUE(Reported().back().fatal);
  EXPECT_EQ(Game.request, kRequestErrorStop);
}

// One background exists, index 0, of 64 by 32; layer sizes are read through it.
TEST_F(VariablesGame, BackgroundLayersAreArraysOfEight) {
  Backgrounds.Resize(1);
  Backgrounds.items[0] = std::make_unique<CBackground>();
  Backgrounds.items[0]->width = 64;
  Backgrounds.items[0]->height = 32;
  // Positions, speeds and alpha keep their fractions, while indexes round and flags follow the
  // boolean rule. The last write uses layer 12, outside 0..7, so it lands in layer 0, and 5.5
  // rounds half to even to 6.
  ASSERT_TRUE(Run("background_index[2] = 0; background_x[3] = 1.5; background_y[3] = -2.25; "
                  "background_visible[2] = 0.6; background_foreground[2] = 0.5; background_htiled[4] = 0; "
                  "background_vtiled[4] = 0.4; background_hspeed[5] = 0.5; background_vspeed[5] = 3; "
                  "background_alpha[6] = 0.25; background_index[12] = 5.5")
                  .ok);
  const auto& b = room->backgrounds;
  EXPECT_EQ(b[2].background, 0);
  EXPECT_EQ(b[3].x, 1.5);
  EXPECT_EQ(b[3].y, -2.25);
  EXPECT_TRUE(b[2].visible);
  EXPECT_FALSE(b[2].foreground);
  EXPECT_FALSE(b[4].tileH);
  EXPECT_FALSE(b[4].tileV);
  // Layer 5's horizontal tiling was never written here, so this checks the value it starts with.
  EXPECT_TRUE(b[5].tileH);
  EXPECT_EQ(b[5].hspeed, 0.5);
  EXPECT_EQ(b[5].vspeed, 3);
  EXPECT_EQ(b[6].alpha, 0.25);
  // Outside 0..7 the first layer stands in.
  EXPECT_EQ(b[0].background, 6);
  EXPECT_EQ(Num("background_index[9]"), 6);
  EXPECT_EQ(Num("background_width[2]"), 64);
  EXPECT_EQ(Num("background_height[2]"), 32);
  // A layer without an existing background has no size.
  EXPECT_EQ(Num("background_width[0]"), 0);
  EXPECT_EQ(Num("background_height[1]"), 0);
  EXPECT_EQ(Num("background_visible[2]"), 1);
  EXPECT_EQ(Num("background_x[3]"), 1.5);
}

// Each case pairs a variable name with the TRoomView field it must write, through a pointer to
// member, so one loop checks eleven arrays.
TEST_F(VariablesGame, ViewsAreArraysOfEight) {
  struct TCase {
    const char* name;
    int32_t TRoomView::*field;
  };
  const TCase cases[] = {
      {"view_left", &TRoomView::left},       {"view_top", &TRoomView::top},
      {"view_width", &TRoomView::width},     {"view_height", &TRoomView::height},
      {"view_x", &TRoomView::portX},         {"view_y", &TRoomView::portY},
      {"view_hborder", &TRoomView::hborder}, {"view_vborder", &TRoomView::vborder},
      {"view_hspeed", &TRoomView::hspeed},   {"view_vspeed", &TRoomView::vspeed},
      {"view_object", &TRoomView::follow},
  };
  int view = 0;
  for (const auto& c : cases) {
    // Stepping by 3 makes the cases hit views 3, 6, 1, 4, 7, 2, 5, 0, 3, 6, 1 when there are eight
    // views, so every view is written at least once.
    view = (view + 3) % kRoomViews;
    std::string target = std::string(c.name) + "[" + std::to_string(view) + "]";
    // 10.5 rounds half to even to 10 for every one of these integer fields.
    ASSERT_TRUE(Run(target + " = 10.5").ok) << target;
    EXPECT_EQ(room->views[view].*c.field, 10) << target;
    EXPECT_EQ(Num(target), 10) << target;
  }
  // Index 8 is out of range, so view_object[8] writes view 0's follow field.
  ASSERT_TRUE(Run("view_object[8] = 100001; view_visible[7] = 0.6; view_visible[3] = 0.5").ok);
  EXPECT_EQ(room->views[0].follow, 100001);
  EXPECT_TRUE(room->views[7].visible);
  EXPECT_FALSE(room->views[3].visible);
  EXPECT_EQ(Num("view_current"), 0);
  // view_current is read from the drawing state, not from the room.
  DrawRoomValues.viewCurrent = 3;
  EXPECT_EQ(Num("view_current"), 3);
}

// self came from the fixture and two more are made here; instance_id lists them in creation order.
TEST_F(VariablesGame, InstanceIdListsTheRoomsInstances) {
  CInstance* second = Instance_Create(0);
  CInstance* third = Instance_Create(0);
  EXPECT_EQ(Num("instance_count"), 3);
  EXPECT_EQ(Num("instance_id[0]"), self->id);
  EXPECT_EQ(Num("instance_id[1]"), second->id);
  EXPECT_EQ(Num("instance_id[2]"), third->id);
  // Reading past the last instance, or with a non-zero first index, gives -4 rather than an error.
  EXPECT_EQ(Num("instance_id[instance_count]"), -4);
  EXPECT_EQ(Num("instance_id[1, 0]"), -4);
}

// Every name here must refuse assignment with the same message, including the clock, event and
// directory values.
TEST_F(VariablesGame, ReadOnlyVariablesCannotBeAssigned) {
  for (const char* name : {"room_first",        "room_last",
                           "room_width",        "room_height",
                           "background_width",  "background_height",
                           "view_current",      "instance_count",
                           "instance_id",       "mouse_x",
                           "mouse_y",           "monitor_width",
                           "monitor_height",    "fps",
                           "current_time",      "current_year",
                           "current_month",     "current_day",
                           "current_weekday",   "current_hour",
                           "current_minute",    "current_second",
                           "argument_relative", "event_type",
                           "event_number",      "event_object",
                           "event_action",      "secure_mode",
                           "game_id",           "working_directory",
                           "temp_directory"}) {
    std::string n = name;
    EXPECT_NE(RunError(n + " = 3").find("Cannot assign to the variable"), std::string::npos) << n;
  }
  // The failed assignments leave the underlying values as they were.
  EXPECT_EQ(room->width, 640);
  EXPECT_EQ(Num("room_first"), 0);
  EXPECT_EQ(Num("instance_count"), 1);
}

// Each pair is written and read back; halves round to even, so 10.5 gives 10 but 11.5 gives 12,
// and -0.5 gives 0. std::to_string writes six decimals, such as 10.500000.
TEST_F(VariablesGame, IntegerValuesAreRounded) {
  struct TCase {
    const char* name;
    double written;
    double read;
  };
  const TCase cases[] = {
      {"score", 10.5, 10},           {"score", 11.5, 12},
      {"transition_kind", 2.5, 2},   {"transition_time", 99.6, 100},
      {"transition_steps", -0.5, 0}, {"mouse_button", 2.4, 2},
      {"keyboard_key", 37.5, 38},    {"keyboard_lastkey", 65.2, 65},
      {"brush_color", 255.5, 256},   {"pen_color", 1.5, 2},
      {"font_color", 0.5, 0},        {"pen_size", 3.5, 4},
      {"font_size", 10.5, 10},       {"font_align", 1.4, 1},
      {"screen_width", 320.5, 320},  {"screen_height", 241.5, 242},
  };
  for (const auto& c : cases) {
    std::string name = c.name;
    ASSERT_TRUE(Run(name + " = " + std::to_string(c.written)).ok) << name;
    EXPECT_EQ(Num(name), c.read) << name << " = " << c.written;
  }
  // Names written twice keep the last value: score was last set to 11.5, so 12.
  EXPECT_EQ(GameValues.score, 12);
  EXPECT_EQ(GameValues.transitionTime, 100);
  EXPECT_EQ(InputState.keyboardKey, 38);
  EXPECT_EQ(DrawSettings.penSize, 4);
  EXPECT_EQ(DisplayState.screenWidth, 320);
  EXPECT_EQ(DisplayState.screenHeight, 242);
}

// A flag is rounded half to even first and is true only when the result is at least 1: 0.5 rounds
// to 0 and is false, 1.5 rounds to 2 and is true, and -2 is false.
TEST_F(VariablesGame, GameWideBooleansNeedAtLeastOneAfterRounding) {
  struct TCase {
    double written;
    double read;
  };
  const TCase cases[] = {{0.5, 0}, {0.6, 1}, {1.5, 1}, {-2, 0}, {7, 1}};
  for (const char* name : {"room_persistent", "background_showcolor", "view_enabled", "show_score",
                           "show_lives", "show_health", "keyboard_continuous", "mouse_continuous",
                           "show_cursor", "full_screen", "background_visible[4]", "view_visible[4]"}) {
    for (const auto& c : cases) {
      ASSERT_TRUE(Run(std::string(name) + " = " + std::to_string(c.written)).ok) << name;
      EXPECT_EQ(Num(name), c.read) << name << " = " << c.written;
    }
  }
  // These three flags are stored in Options, not in the room or display state.
  ASSERT_TRUE(Run("keyboard_continuous = 0.5; mouse_continuous = 0.6; show_cursor = 0").ok);
  EXPECT_FALSE(Options.keyboardContinuous);
  EXPECT_TRUE(Options.mouseContinuous);
  EXPECT_FALSE(Options.showCursor);
}

// The start values are lives -1, health 100 and 40 transition steps.
TEST_F(VariablesGame, GameStartResetsScoreLivesAndTransitionButNotHealth) {
  EXPECT_EQ(Num("lives"), -1);
  EXPECT_EQ(Num("health"), 100);
  EXPECT_EQ(Num("transition_steps"), 40);
  ASSERT_TRUE(Run("score = 5; lives = 3; health = 42.5; transition_kind = 4; transition_time = 300; "
                  "transition_steps = 12")
                  .ok);
  // Health keeps its fraction, unlike score and lives, which round.
  EXPECT_EQ(Num("health"), 42.5);
  // The reset restores score, lives and the transition values but leaves health at 42.5.
  GameValues_Reset();
  EXPECT_EQ(Num("score"), 0);
  EXPECT_EQ(Num("lives"), -1);
  EXPECT_EQ(Num("health"), 42.5);
  EXPECT_EQ(Num("transition_kind"), 0);
  EXPECT_EQ(Num("transition_time"), 0);
  EXPECT_EQ(Num("transition_steps"), 40);
}

// A code action, as the editor stores one.
CAction CodeAction(const std::string& code) {
  CAction a;
  a.kind = kActionCode;
  a.executionType = kExecuteCode;
  a.argumentCount = 1;
  a.argumentKinds[0] = 1;
  a.argumentTexts[0] = code;
  return a;
}

// An object whose no-more-lives and no-more-health events count how often
// they run, with two instances of it in the room.
class VariablesEvents : public VariablesGame {
 protected:
  // The base SetUp already made self as an instance of object 0, and the counter object added here
  // is object 0, so with the instance made below two instances run each event. Prepared actions
  // and event caches are cleared around the new events, and cleared again in TearDown.
  void SetUp() override {
    VariablesGame::SetUp();
    Action_ClearPrepared();
    AddObject("counter");
    CObject* o = Objects.items[0].get();
    o->events[kEventOther][kOtherNoMoreLives].actions.push_back(
        CodeAction("global.lost += 1; global.seen = lives"));
    o->events[kEventOther][kOtherNoMoreHealth].actions.push_back(
        CodeAction("global.drained += 1; global.seen = health"));
    Event_ResetCaches();
    Instance_Create(0);
    // seen starts as a string, so a numeric value read later proves an event wrote it.
    ASSERT_TRUE(Run("global.lost = 0; global.drained = 0; global.seen = 'none'").ok);
  }
  void TearDown() override {
    Action_ClearPrepared();
    Event_ResetCaches();
    VariablesGame::TearDown();
  }
};

TEST_F(VariablesEvents, LivesRunOutOnceWhenTheyDropToZero) {
  struct TCase {
    const char* code;
    double lostAfter;
  };
  const TCase steps[] = {
      {"lives = 2", 0}, {"lives = 1", 0},  {"lives = 0", 2},   {"lives = -1", 2},
      {"lives = 3", 2}, {"lives = -4", 4}, {"lives = 0.6", 4}, {"lives = 0.5", 6},
  };
  for (const auto& s : steps) {
    ASSERT_TRUE(Run(s.code).ok) << s.code;
    // Both instances got the event, each time it fired.
    EXPECT_EQ(Num("global.lost"), s.lostAfter) << s.code;
  }
  // The event saw the value already stored.
  EXPECT_EQ(Num("global.seen"), 0);
}

// Health is not rounded, so 0.01 is still above zero. 0 fires (2), -5 does not because health is
// already at or below zero, 1 then -0.5 fires (4), and the event sees -0.5.
TEST_F(VariablesEvents, HealthRunsOutOnceWhenItDropsToZero) {
  struct TCase {
    const char* code;
    double drainedAfter;
  };
  const TCase steps[] = {
      {"health = 50", 0}, {"health = 0.01", 0}, {"health = 0", 2},
      {"health = -5", 2}, {"health = 1", 2},    {"health = -0.5", 4},
  };
  for (const auto& s : steps) {
    ASSERT_TRUE(Run(s.code).ok) << s.code;
    EXPECT_EQ(Num("global.drained"), s.drainedAfter) << s.code;
  }
  EXPECT_EQ(Num("global.seen"), -0.5);
  // Health running out never runs the no-more-lives event.
  EXPECT_EQ(Num("global.lost"), 0);
}

// The caption texts and the show flags start as read here; show_score starts on and the other two
// off.
TEST_F(VariablesGame, CaptionValues) {
  EXPECT_TRUE(SameValue(Value("caption_score"), Str("Score: ")));
  EXPECT_TRUE(SameValue(Value("caption_lives"), Str("Lives: ")));
  EXPECT_TRUE(SameValue(Value("caption_health"), Str("Health: ")));
  EXPECT_EQ(Num("show_score"), 1);
  EXPECT_EQ(Num("show_lives"), 0);
  EXPECT_EQ(Num("show_health"), 0);
  EXPECT_FALSE(CaptionValues.showScoreAssigned);
  // Changing another caption value does not set the show_score flag.
  ASSERT_TRUE(Run("caption_lives = 'Ships: '; show_lives = 1").ok);
  EXPECT_EQ(CaptionValues.captionLives, "Ships: ");
  EXPECT_FALSE(CaptionValues.showScoreAssigned);
  // Any assignment of show_score counts, even of the value it had.
  ASSERT_TRUE(Run("show_score = 1").ok);
  EXPECT_TRUE(CaptionValues.showScoreAssigned);
  EXPECT_TRUE(CaptionValues.showScore);
}

TEST_F(VariablesGame, InputValues) {
  InputState.mouseX = 12;
  InputState.mouseY = 34;
  EXPECT_EQ(Num("mouse_x"), 12);
  EXPECT_EQ(Num("mouse_y"), 34);
  ASSERT_TRUE(Run("keyboard_string = 'hello'; keyboard_lastchar = 'o'; keyboard_lastkey = 79; "
                  "mouse_button = 1; keyboard_key = 79")
                  .ok);
  EXPECT_EQ(InputState.keyboardString, "hello");
  EXPECT_TRUE(SameValue(Value("keyboard_lastchar"), Str("o")));
  // Clearing input resets keys, button and typed text but not the mouse position.
  InputState_Clear();
  EXPECT_EQ(Num("keyboard_lastkey"), 0);
  EXPECT_EQ(Num("keyboard_key"), 0);
  EXPECT_EQ(Num("mouse_button"), 0);
  EXPECT_TRUE(SameValue(Value("keyboard_string"), Str("")));
  EXPECT_TRUE(SameValue(Value("keyboard_lastchar"), Str("")));
  // The mouse has not moved.
  EXPECT_EQ(Num("mouse_x"), 12);
  EXPECT_EQ(Num("mouse_y"), 34);
}

// DisplayState_Reset reads Options: a window scale of 0 reads as 100, and a full-screen scale of 0
// reads as scale_screen 1.
TEST_F(VariablesGame, DisplayStartsFromTheSettings) {
  Options.fullScreen = true;
  Options.scaleWindow = 0;  // means 100
  Options.scaleFull = 0;    // as large as fits
  DisplayState_Reset();
  EXPECT_EQ(Num("full_screen"), 1);
  EXPECT_EQ(Num("scale_window"), 100);
  EXPECT_EQ(Num("scale_full"), 0);
  EXPECT_EQ(Num("scale_screen"), 1);
  Options.fullScreen = false;
  Options.scaleWindow = 200;
  Options.scaleFull = 150;
  DisplayState_Reset();
  EXPECT_EQ(Num("full_screen"), 0);
  // Scales are stored as fractions, so 200 percent becomes 2; a full-screen scale of 150 is not 0,
  // so scale_screen reads 0.
  EXPECT_EQ(DisplayState.windowScale, 2);
  EXPECT_EQ(Num("scale_full"), 150);
  EXPECT_EQ(Num("scale_screen"), 0);
  EXPECT_EQ(Num("screen_width"), 640);
  EXPECT_EQ(Num("screen_height"), 480);
}

// Scales are written in percent and stored divided by 100 without rounding; 150.5 becomes 1.505,
// which is not exact in binary, hence the near-equality check.
TEST_F(VariablesGame, DisplayScalesAreWrittenAsPercentages) {
  ASSERT_TRUE(Run("scale_window = 150.5; scale_full = 50").ok);
  EXPECT_DOUBLE_EQ(DisplayState.windowScale, 1.505);
  EXPECT_EQ(DisplayState.fullScale, 0.5);
  EXPECT_DOUBLE_EQ(Num("scale_window"), 150.5);
  EXPECT_EQ(Num("scale_screen"), 0);
  // scale_screen follows the boolean rule: 0.6 rounds to 1 and stores a full scale of 0, while 0.5
  // rounds to 0 and stores 1, which reads as 100.
  ASSERT_TRUE(Run("scale_screen = 0.6").ok);
  EXPECT_EQ(DisplayState.fullScale, 0);
  EXPECT_EQ(Num("scale_full"), 0);
  ASSERT_TRUE(Run("scale_screen = 0.5").ok);
  EXPECT_EQ(DisplayState.fullScale, 1);
  EXPECT_EQ(Num("scale_full"), 100);
  ASSERT_TRUE(Run("full_screen = 1").ok);
  EXPECT_TRUE(DisplayState.full);
}

// With both settings on, the reset starts full screen and later writes of 0 are ignored.
TEST_F(VariablesGame, ExclusiveModeKeepsTheScreenFull) {
  Options.setResolution = true;
  Options.exclusive = true;
  DisplayState_Reset();
  EXPECT_EQ(Num("full_screen"), 1);
  ASSERT_TRUE(Run("full_screen = 0").ok);
  EXPECT_EQ(Num("full_screen"), 1);
  // Exclusive mode needs both settings.
  Options.setResolution = false;
  DisplayState_Reset();
  ASSERT_TRUE(Run("full_screen = 1").ok);
  EXPECT_EQ(Num("full_screen"), 1);
  ASSERT_TRUE(Run("full_screen = 0").ok);
  EXPECT_EQ(Num("full_screen"), 0);
}

// The value is rounded half to even, and one outside 0..7 leaves the style as it was: 8 and -1
// keep 7, and 7.5 rounds to 8 and keeps the previous 2.
TEST_F(VariablesGame, BrushStyleTakesOnlyKnownStyles) {
  struct TCase {
    double written;
    double read;
  };
  const TCase cases[] = {{0, 0}, {7, 7}, {8, 7}, {-1, 7}, {2.5, 2}, {7.5, 2}, {6.6, 7}, {3, 3}};
  for (const auto& c : cases) {
    ASSERT_TRUE(Run("brush_style = " + std::to_string(c.written)).ok);
    EXPECT_EQ(Num("brush_style"), c.read) << c.written;
  }
}

TEST_F(VariablesGame, FontStyleTakesTheFourBits) {
  struct TCase {
    double written;
    double read;
  };
  // The rounded value keeps its low four bits, so 21 gives 5 and 16 gives 0; -1 reads 0, not 15.
  const TCase cases[] = {{5, 5}, {15, 15}, {21, 5}, {16, 0}, {2.5, 2}, {3.5, 4}, {-1, 0}, {-0.4, 0}};
  for (const auto& c : cases) {
    // Set to 9 before each write, so a write that left the old value would read 9.
    DrawSettings.fontStyle = 9;
    ASSERT_TRUE(Run("font_style = " + std::to_string(c.written)).ok);
    EXPECT_EQ(Num("font_style"), c.read) << c.written;
  }
}

// DrawSettings_Reset sets the angle back to 0 and changes the font name, and the brush colour read
// afterwards matches the reset state.
TEST_F(VariablesGame, DrawingSettingsKeepTheirValues) {
  EXPECT_EQ(Num("font_align"), 0);
  EXPECT_EQ(Num("font_angle"), 0);
  ASSERT_TRUE(Run("font_name = 'Courier New'; font_angle = 12.75; brush_color = 65280").ok);
  EXPECT_EQ(DrawSettings.fontName, "Courier New");
  EXPECT_TRUE(SameValue(Value("font_name"), Str("Courier New")));
  EXPECT_EQ(Num("font_angle"), 12.75);
  EXPECT_EQ(DrawSettings.brushColor, 65280);
  DrawSettings_Reset();
  EXPECT_EQ(Num("font_angle"), 0);
  EXPECT_EQ(Num("brush_color"), DrawSettings.brushColor);
  EXPECT_NE(DrawSettings.fontName, "Courier New");
}

// fps is whatever Game.fps holds; it starts at 0.
TEST_F(VariablesGame, FpsIsWhatTheLoopMeasured) {
  EXPECT_EQ(Num("fps"), 0);
  Game.fps = 31;
  EXPECT_EQ(Num("fps"), 31);
}

// 1 is Sunday and 7 Saturday. The day is read around the call, and only a
// run that did not cross midnight is compared.
TEST_F(VariablesGame, WeekdayCountsFromSunday) {
  // tm_wday counts Sunday as 0, so adding 1 gives the 1 to 7 range the variable uses.
  auto weekday = [] {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    return tm.tm_wday + 1;
  };
  int before = weekday();
  double read = Num("current_weekday");
  int after = weekday();
  EXPECT_GE(read, 1);
  EXPECT_LE(read, 7);
  // If midnight passed during the read, the two days differ and only the range is checked.
  if (before == after) {
    EXPECT_EQ(read, before);
  }
}

}  // namespace
