// The headless backend: input scripts, kept frames, audio and clipboard, and
// the stepped clock that the main loop advances by each frame's budget.
#include "Files/Platform/Platform_Headless.h"

#include <gtest/gtest.h>

#include "Files/Platform/Platform_Time.h"
#include "Files/Run/Run_Main.h"
#include "Files/World/Room_Class.h"
#include "World_Fixture.h"

namespace {

using K = TPlatformEventKind;
using namespace world_test;

struct TParsedCase {
  const char* script;
  std::vector<TScriptedEvent> events;
};

bool SameEvents(const std::vector<TScriptedEvent>& a, const std::vector<TScriptedEvent>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const auto &x = a[i], &y = b[i];
    if (x.step != y.step || x.event.kind != y.event.kind || x.event.code != y.event.code ||
        x.event.x != y.event.x || x.event.y != y.event.y)
      return false;
  }
  return true;
}

TScriptedEvent Ev(int64_t step, K kind, int32_t code = 0, int32_t x = 0, int32_t y = 0) {
  TScriptedEvent e;
  e.step = step;
  e.event.kind = kind;
  e.event.code = code;
  e.event.x = x;
  e.event.y = y;
  return e;
}

TEST(PlatformInputScript, ReadsEveryEventLeniently) {
  const TParsedCase cases[] = {
      {"", {}},
      {"# only a comment\n\n   \n", {}},
      {"0 key_down 37\n", {Ev(0, K::KeyDown, 37)}},
      {"  3\tKEY_UP   65  # letter a\r\n", {Ev(3, K::KeyUp, 65)}},
      {"1 mouse_move 100 -5\n2 mouse_down 1\n2 mouse_up 1",
       {Ev(1, K::MouseMove, 0, 100, -5), Ev(2, K::MouseDown, 1), Ev(2, K::MouseUp, 1)}},
      {"4 quit\n4 focus_lost\n4 Focus_Gained\n",
       {Ev(4, K::Quit), Ev(4, K::FocusLost), Ev(4, K::FocusGained)}},
      // Ordered by step; lines of one step keep their order.
      {"9 key_down 1\n2 key_down 2\n9 key_up 1\n2 key_up 2\n",
       {Ev(2, K::KeyDown, 2), Ev(2, K::KeyUp, 2), Ev(9, K::KeyDown, 1), Ev(9, K::KeyUp, 1)}},
  };
  for (const auto& c : cases) {
    std::vector<TScriptedEvent> got;
    std::string error;
    EXPECT_TRUE(Platform_ParseInputScript(c.script, got, error)) << c.script << ": " << error;
    EXPECT_TRUE(SameEvents(got, c.events)) << c.script;
  }
}

TEST(PlatformInputScript, BadLinesAreNamedWithTheirNumber) {
  const std::pair<const char*, const char*> cases[] = {
      {"key_down 37\n", "line 1: expected a step number (0 or more) first, not 'key_down'"},
      {"0 key_down 1\n-1 quit\n", "line 2: expected a step number (0 or more) first, not '-1'"},
      {"\n\n5\n", "line 3: an event name must follow the step"},
      {"5 jump\n", "line 1: unknown event 'jump'"},
      {"5 key_down\n", "line 1: 'key_down' takes a key code, given 0 value(s)"},
      {"5 quit now\n", "line 1: 'quit' takes nothing, given 1 value(s)"},
      {"5 mouse_move 1\n", "line 1: 'mouse_move' takes x and y, given 1 value(s)"},
      {"5 key_up A\n", "line 1: 'key_up' needs whole numbers, not 'A'"},
      {"5 key_up 99999999999\n", "line 1: 'key_up' needs whole numbers, not '99999999999'"},
      {"1.5 quit\n", "line 1: expected a step number (0 or more) first, not '1.5'"},
  };
  for (const auto& [script, message] : cases) {
    std::vector<TScriptedEvent> got = {Ev(0, K::Quit)};
    std::string error;
    EXPECT_FALSE(Platform_ParseInputScript(script, got, error)) << script;
    EXPECT_EQ(error, message) << script;
    EXPECT_TRUE(got.empty()) << "nothing of a bad script is kept: " << script;
  }
}

class PlatformHeadless : public ::testing::Test {
 protected:
  void SetUp() override {
    Platform_Start(TPlatformKind::Headless);
    headless_ = Platform_Headless();
    ASSERT_NE(headless_, nullptr);
  }
  void TearDown() override { Platform_Start(TPlatformKind::Headless); }
  CPlatformHeadless* headless_ = nullptr;
};

TEST_F(PlatformHeadless, StartingAKindGivesThatBackend) {
  EXPECT_EQ(Platform_Kind(), TPlatformKind::Headless);
  EXPECT_FALSE(Platform().HasDisplay());
  EXPECT_EQ(Platform_Choose(true), TPlatformKind::Headless);
}

TEST_F(PlatformHeadless, KeepsTheLastFrameOnlyWhileAWindowIsOpen) {
  const uint32_t first[] = {1, 2, 3};
  Platform().PresentFrame(first, 3, 1, 3);
  EXPECT_EQ(headless_->FrameCount(), 0) << "no window, no frame";
  EXPECT_EQ(Window_Handle(), 0);

  EXPECT_FALSE(Platform().OpenWindow(0, 10, "x"));
  ASSERT_TRUE(Platform().OpenWindow(2, 2, "Game"));
  EXPECT_NE(Window_Handle(), 0);
  EXPECT_EQ(headless_->WindowCaption(), "Game");
  // Rows three pixels apart; the kept frame packs them.
  const uint32_t rows[] = {0x112233, 0x445566, 0xDEAD, 0x778899, 0xAABBCC, 0xBEEF};
  Platform().PresentFrame(rows, 2, 2, 3);
  Platform().PresentFrame(rows, 2, 2, 1);  // a pitch below the width is no frame
  EXPECT_EQ(headless_->FrameCount(), 1);
  const TKeptFrame& f = headless_->LastFrame();
  EXPECT_EQ(f.width, 2);
  EXPECT_EQ(f.height, 2);
  EXPECT_EQ(f.pixels, (std::vector<uint32_t>{0x112233, 0x445566, 0x778899, 0xAABBCC}));

  Platform().CloseWindow();
  Platform().PresentFrame(first, 3, 1, 3);
  EXPECT_EQ(headless_->FrameCount(), 1);
  EXPECT_EQ(headless_->LastFrame().width, 2);
}

TEST_F(PlatformHeadless, ClipboardAndAudioKeepWhatTheyAreGiven) {
  EXPECT_FALSE(Clipboard_HasText());
  Clipboard_SetText("caf\xE9\r\nline");
  EXPECT_TRUE(Clipboard_HasText());
  EXPECT_EQ(Clipboard_GetText(), "caf\xE9\r\nline");
  Clipboard_SetText("");
  EXPECT_FALSE(Clipboard_HasText());

  EXPECT_FALSE(Platform().HasAudioDevice());
  const int16_t samples[] = {1, -2, 3, -4};
  EXPECT_FALSE(Platform().QueueAudio(samples, 4)) << "nothing is kept before the device opens";
  EXPECT_FALSE(Platform().OpenAudio(TAudioFormat{0, 2}));
  ASSERT_TRUE(Platform().OpenAudio(TAudioFormat{22050, 1}));
  EXPECT_TRUE(Platform().AudioOpen());
  EXPECT_TRUE(Platform().QueueAudio(samples, 4));
  EXPECT_TRUE(Platform().QueueAudio(samples, 2));
  EXPECT_EQ(headless_->KeptAudio(), (std::vector<int16_t>{1, -2, 3, -4, 1, -2}));
  EXPECT_EQ(headless_->AudioFormat().frequency, 22050);
  Platform_Stop();
  EXPECT_FALSE(Platform().AudioOpen());
}

TEST_F(PlatformHeadless, ScriptedEventsArriveWhenTheirStepComes) {
  std::vector<TScriptedEvent> events;
  std::string error;
  ASSERT_TRUE(Platform_ParseInputScript("0 key_down 10\n2 key_up 10\n2 quit\n", events, error));
  headless_->SetInput(events);
  TPlatformEvent e;
  Platform().PumpEvents(0);
  ASSERT_TRUE(Platform().PollEvent(e));
  EXPECT_EQ(e.kind, K::KeyDown);
  EXPECT_FALSE(Platform().PollEvent(e));
  Platform().PumpEvents(1);
  EXPECT_FALSE(Platform().PollEvent(e));
  Platform().PumpEvents(5);
  ASSERT_TRUE(Platform().PollEvent(e));
  EXPECT_EQ(e.kind, K::KeyUp);
  ASSERT_TRUE(Platform().PollEvent(e));
  EXPECT_EQ(e.kind, K::Quit);
  EXPECT_FALSE(Platform().PollEvent(e));
}

TEST_F(PlatformHeadless, FastSteppsTheClockInsteadOfSleeping) {
  EXPECT_FALSE(Time_Stepped());
  EXPECT_FALSE(Time_WaitFrame(5000, true)) << "a real clock is not waited for under fast";
  Platform().SetFast(true);
  ASSERT_TRUE(Time_Stepped());
  Time_Set(7000000);
  EXPECT_EQ(Time_Milliseconds(), 7000);
  EXPECT_EQ(Time_Microseconds(), 7000000);
  Time_Sleep(250);
  EXPECT_EQ(Time_Milliseconds(), 7250);
  EXPECT_TRUE(Time_WaitFrame(50, true));
  EXPECT_EQ(Time_Milliseconds(), 7300);
  EXPECT_FALSE(Time_WaitFrame(0, true));
  EXPECT_FALSE(Time_WaitFrame(-3, false));
  Time_Advance(999);
  EXPECT_EQ(Time_Microseconds(), 7300999);
  Platform().SetFast(false);
  EXPECT_FALSE(Time_Stepped());
  Time_Set(5);
  EXPECT_NE(Time_Microseconds(), 5) << "the real clock cannot be set";
}

// The loop with the headless backend: game time and scripted input.
class PlatformLoop : public world_test::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    Platform_Start(TPlatformKind::Headless);
  }
  void TearDown() override {
    Run_SetLoopOptions(TLoopOptions());
    Platform_Start(TPlatformKind::Headless);
    WorldTest::TearDown();
  }
  void PlayFast(int64_t steps) {
    TLoopOptions options;
    options.fast = true;
    options.maxSteps = steps;
    Run_SetLoopOptions(options);
    Run_Run();
  }
};

TEST_F(PlatformLoop, UnderFastGameTimeAdvancesByTheFrameBudget) {
  const std::pair<int32_t, int64_t> cases[] = {{20, 50}, {30, 33}, {1000, 1}};
  for (const auto& [speed, budget] : cases) {
    ClearTables();
    Trace().clear();
    int32_t o = AddObject("o");
    SetEvent(o, kEventStep, 0, EventOf({Code("show_debug_message(string(current_time) + ';');")}));
    int32_t r = AddRoom("r", {{0, 0, o, 100001, ""}});
    Rooms.items[r]->speed = speed;
    Platform().SetFast(true);
    Time_Set(1000000 * 1000);
    PlayFast(3);
    std::string expected;
    for (int i = 0; i < 3; ++i) expected += std::to_string(1000000 + i * budget) + ";";
    EXPECT_EQ(Trace(), expected) << "speed " << speed;
    EXPECT_EQ(Time_Milliseconds(), 1000000 + 3 * budget) << "speed " << speed;
  }
}

TEST_F(PlatformLoop, AScriptedEscapeEndsTheGameBeforeItsStep) {
  int32_t o = AddObject("o");
  SetEvent(o, kEventStep, 0, EventOf({Code("show_debug_message('s' + string(keyboard_key) + ';');")}));
  AddRoom("r", {{0, 0, o, 100001, ""}});
  Options.escEndsGame = true;
  std::vector<TScriptedEvent> events;
  std::string error;
  ASSERT_TRUE(Platform_ParseInputScript("1 key_down 65\n2 key_up 65\n2 key_down 27\n", events, error));
  Platform_Headless()->SetInput(events);
  PlayFast(10);
  EXPECT_EQ(Trace(), "s0;s65;") << "the key goes down after one step, Escape after two";
  EXPECT_FALSE(Game.running);
}

TEST_F(PlatformLoop, AQuitEventEndsTheGame) {
  int32_t o = AddObject("o");
  SetEvent(o, kEventStep, 0, EventOf({Say("s;")}));
  AddRoom("r", {{0, 0, o, 100001, ""}});
  Platform().PushEvent(TPlatformEvent{K::Quit, 0, 0, 0});
  PlayFast(10);
  EXPECT_EQ(Trace(), "") << "the quit arrives before the first step";
  EXPECT_FALSE(Game.running);
}

}  // namespace
