// The headless backend: input scripts, kept frames, audio and clipboard, and
// the stepped clock that the main loop advances by each frame's budget.
#include "Files/Platform/Platform_Headless.h"

#include <gtest/gtest.h>

#include "Files/Platform/Platform_Time.h"
#include "Files/Run/Run_Main.h"
#include "Files/World/Room_Class.h"
#include "Sound_Wave.h"
#include "TestGame.h"
#include "World_Fixture.h"

namespace {

using K = TPlatformEventKind;
using namespace world_test;

// Pairs a script with the events the parser is expected to produce from it.
struct TParsedCase {
  const char* script;
  std::vector<TScriptedEvent> events;
};

// Compares step, kind, code and position pair by pair, in order. Any other fields of an event are
// ignored.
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

// Builds an expected event; the code and the position default to zero.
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
  // Steps count from 1 in the file and from 0 (steps done before) inside.
  const TParsedCase cases[] = {
      {"", {}},
      {"# only a comment\n\n   \n", {}},
      {"1 key down 37\n", {Ev(0, K::KeyDown, 37)}},
      {"  4\tKEY Up   a  # letter a\r\n", {Ev(3, K::KeyUp, 65)}},
      {"3 key down left\n3 key down Space\n3 key up f1\n3 key down return\n3 key down 7\n3 key down 07\n",
       {Ev(2, K::KeyDown, 37), Ev(2, K::KeyDown, 32), Ev(2, K::KeyUp, 112), Ev(2, K::KeyDown, 13),
        Ev(2, K::KeyDown, '7'), Ev(2, K::KeyDown, 7)}},
      {"2 mouse move 100 -5\n3 mouse down left\n3 mouse up MIDDLE\n3 mouse down right",
       {Ev(1, K::MouseMove, 0, 100, -5), Ev(2, K::MouseDown, 1), Ev(2, K::MouseUp, 3),
        Ev(2, K::MouseDown, 2)}},
      {"5 close\n5 focus lost\n5 Focus Gained\n",
       {Ev(4, K::Quit), Ev(4, K::FocusLost), Ev(4, K::FocusGained)}},
      {"1 char Hi there  # a comment\n",
       {Ev(0, K::Char, 'H'), Ev(0, K::Char, 'i'), Ev(0, K::Char, ' '), Ev(0, K::Char, 't'),
        Ev(0, K::Char, 'h'), Ev(0, K::Char, 'e'), Ev(0, K::Char, 'r'), Ev(0, K::Char, 'e')}},
      {"1 char \" #\\\"\\\\\\b\"\n",
       {Ev(0, K::Char, ' '), Ev(0, K::Char, '#'), Ev(0, K::Char, '"'), Ev(0, K::Char, '\\'),
        Ev(0, K::Char, 8)}},
      // Ordered by step; lines of one step keep their order.
      {"9 key down 10\n2 key down 20\n9 key up 10\n2 key up 20\n",
       {Ev(1, K::KeyDown, 20), Ev(1, K::KeyUp, 20), Ev(8, K::KeyDown, 10), Ev(8, K::KeyUp, 10)}},
  };
  // The last case shows events are sorted by step, while lines sharing a step keep the order they
  // had in the file.
  for (const auto& c : cases) {
    std::vector<TScriptedEvent> got;
    std::string error;
    EXPECT_TRUE(Platform_ParseInputScript(c.script, got, error)) << c.script << ": " << error;
    EXPECT_TRUE(SameEvents(got, c.events)) << c.script;
  }
}

TEST(PlatformInputScript, BadLinesAreNamedWithTheirNumber) {
  // A step of 0 is rejected even after a valid line, and the whole script fails. Numbers are
  // counted over every line, so empty lines count too.
  const std::pair<const char*, const char*> cases[] = {
      {"key down 37\n", "line 1: expected a step number (1 or more) first, not 'key'"},
      {"1 key down 1\n0 close\n", "line 2: expected a step number (1 or more) first, not '0'"},
      {"\n\n5\n", "line 3: an event must follow the step"},
      {"5 jump\n", "line 1: unknown event 'jump' (key, char, mouse, close or focus)"},
      {"5 key\n", "line 1: 'key' takes down or up, not ''"},
      {"5 key press a\n", "line 1: 'key' takes down or up, not 'press'"},
      {"5 key down\n", "line 1: 'key down' needs a key name or code"},
      {"5 key up blah\n", "line 1: unknown key 'blah'"},
      {"5 key up 256\n", "line 1: key codes are whole numbers from 0 to 255, not '256'"},
      {"5 key up 9x\n", "line 1: key codes are whole numbers from 0 to 255, not '9x'"},
      {"5 key up a b\n", "line 1: unexpected 'b' after 'key'"},
      {"5 close now\n", "line 1: unexpected 'now' after 'close'"},
      {"5 mouse move 1\n", "line 1: 'mouse move' takes x and y as whole numbers, not ''"},
      {"5 mouse move 1 y\n", "line 1: 'mouse move' takes x and y as whole numbers, not 'y'"},
      {"5 mouse down 4\n", "line 1: 'mouse down' takes left, right or middle, not '4'"},
      {"5 mouse wheel\n", "line 1: 'mouse' takes move, down or up, not 'wheel'"},
      {"5 focus away\n", "line 1: 'focus' takes lost or gained, not 'away'"},
      {"5 char\n", "line 1: 'char' needs the text typed"},
      {"5 char \"abc\n", "line 1: the text's closing quote is missing"},
      {"5 char \"a\\tb\"\n", "line 1: unknown escape '\\t' (\\\" \\\\ and \\b are known)"},
      {"5 char \"a\" b\n", "line 1: unexpected 'b' after 'char'"},
      {"1.5 close\n", "line 1: expected a step number (1 or more) first, not '1.5'"},
  };
  for (const auto& [script, message] : cases) {
    // The output is seeded with an event. It must be empty after every failed parse, which shows a
    // bad script clears the output instead of leaving a partial result.
    std::vector<TScriptedEvent> got = {Ev(0, K::Quit)};
    std::string error;
    EXPECT_FALSE(Platform_ParseInputScript(script, got, error)) << script;
    EXPECT_EQ(error, message) << script;
    EXPECT_TRUE(got.empty()) << "nothing of a bad script is kept: " << script;
  }
}

TEST(PlatformInputScript, KeyNamesAreTheKeyConstantsLettersAndDigits) {
  const std::pair<const char*, int32_t> cases[] = {
      {"left", 37},    {"RIGHT", 39},   {"escape", 27}, {"enter", 13}, {"return", 13}, {"f12", 123},
      {"numpad0", 96}, {"shift", 16},   {"z", 'Z'},     {"Q", 'Q'},    {"0", '0'},     {"nokey", 0},
      {"anykey", -1},  {"vk_left", -1}, {"", -1},       {"ab", -1},
  };
  // A single letter maps to its upper-case code. "nokey" is 0 while "anykey" is not accepted, and
  // a "vk_" prefix, an empty name or two letters all give -1, the value for an unknown name.
  for (const auto& [name, code] : cases) EXPECT_EQ(Platform_KeyCodeOfName(name), code) << name;
}

// Each test restarts the headless backend and keeps a pointer to its concrete object, so the
// frames, audio and caption it kept can be inspected. TearDown restarts it again so nothing is
// carried into the next test.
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
  // Platform_Choose(true) yields the headless kind here.
  EXPECT_EQ(Platform_Choose(true), TPlatformKind::Headless);
}

TEST_F(PlatformHeadless, KeepsTheLastFrameOnlyWhileAWindowIsOpen) {
  const uint32_t first[] = {1, 2, 3};
  // A frame presented while no window is open is dropped and not counted.
  Platform().PresentFrame(first, 3, 1, 3);
  EXPECT_EQ(headless_->FrameCount(), 0) << "no window, no frame";
  EXPECT_EQ(Window_Handle(), 0);

  // A window with zero width is refused.
  EXPECT_FALSE(Platform().OpenWindow(0, 10, "x"));
  ASSERT_TRUE(Platform().OpenWindow(2, 2, "Game"));
  EXPECT_NE(Window_Handle(), 0);
  EXPECT_EQ(headless_->WindowCaption(), "Game");
  // Rows three pixels apart; the kept frame packs them.
  const uint32_t rows[] = {0x112233, 0x445566, 0xDEAD, 0x778899, 0xAABBCC, 0xBEEF};
  // With width 2, height 2 and pitch 3, the pixels at indices 0, 1, 3 and 4 are kept; indices 2
  // and 5 are the padding between rows and are skipped.
  Platform().PresentFrame(rows, 2, 2, 3);
  // This call is rejected, so the count stays at 1 and the last kept frame is still the one
  // presented just before.
  Platform().PresentFrame(rows, 2, 2, 1);  // a pitch below the width is no frame
  EXPECT_EQ(headless_->FrameCount(), 1);
  const TKeptFrame& f = headless_->LastFrame();
  EXPECT_EQ(f.width, 2);
  EXPECT_EQ(f.height, 2);
  EXPECT_EQ(f.pixels, (std::vector<uint32_t>{0x112233, 0x445566, 0x778899, 0xAABBCC}));

  // After the window closes, new frames are dropped, and the last kept frame, width 2, is still
  // available.
  Platform().CloseWindow();
  Platform().PresentFrame(first, 3, 1, 3);
  EXPECT_EQ(headless_->FrameCount(), 1);
  EXPECT_EQ(headless_->LastFrame().width, 2);
}

TEST_F(PlatformHeadless, ClipboardAndAudioKeepWhatTheyAreGiven) {
  EXPECT_FALSE(Platform().ClipboardHasText());
  Platform().SetClipboardText("caf\xE9\r\nline");
  EXPECT_TRUE(Platform().ClipboardHasText());
  EXPECT_EQ(Platform().ClipboardText(), "caf\xE9\r\nline");
  // Setting empty text counts as having no text on the clipboard.
  Platform().SetClipboardText("");
  EXPECT_FALSE(Platform().ClipboardHasText());

  EXPECT_FALSE(Platform().HasAudioDevice());
  const int16_t samples[] = {1, -2, 3, -4};
  // QueueAudio keeps nothing until OpenAudio has succeeded.
  EXPECT_FALSE(Platform().QueueAudio(samples, 4)) << "nothing is kept before the device opens";
  // A frequency of 0 is refused.
  EXPECT_FALSE(Platform().OpenAudio(TAudioFormat{0, 2}));
  ASSERT_TRUE(Platform().OpenAudio(TAudioFormat{22050, 1}));
  EXPECT_TRUE(Platform().AudioOpen());
  EXPECT_TRUE(Platform().QueueAudio(samples, 4));
  // Queued samples are appended: 4 and then 2 give six samples in the order they were queued.
  EXPECT_TRUE(Platform().QueueAudio(samples, 2));
  EXPECT_EQ(headless_->KeptAudio(), (std::vector<int16_t>{1, -2, 3, -4, 1, -2}));
  EXPECT_EQ(headless_->AudioFormat().frequency, 22050);
  // Platform_Stop closes the audio that was opened.
  Platform_Stop();
  EXPECT_FALSE(Platform().AudioOpen());
}

// A mixer callback that adds nothing to the buffer.
void NoMix(int16_t*, int32_t) {}

TEST_F(PlatformHeadless, MusicIsTimedOnTheGameClockWithoutADevice) {
  EXPECT_FALSE(Platform().StartSound(NoMix)) << "no device pulls the mixer";
  EXPECT_FALSE(Platform().SoundOnDevice());
  { TAudioLock hold; }
  TScratchDir dir;
  std::string tune = dir.Write("tune.mid", SoundTest_Midi(960, 0));  // one second
  // A track number of 0 means the open failed; a successful open never returns it.
  EXPECT_EQ(Platform().MusicOpen(dir / "missing.mid"), 0);
  int32_t track = Platform().MusicOpen(tune);
  ASSERT_NE(track, 0);
  int32_t other = Platform().MusicOpen(tune);
  EXPECT_NE(other, track) << "every open gives a new number";
  EXPECT_EQ(Platform().MusicLength(track), 1000);
  // An unknown track number reports length 0.
  EXPECT_EQ(Platform().MusicLength(track + 100), 0);
  // The stepped clock makes Time_Advance the only thing that moves time, so playback is timed
  // exactly.
  Time_SetStepped(true);
  EXPECT_FALSE(Platform().MusicPlaying(track));
  Platform().MusicPlay(track);
  // 900000 microseconds is 900 ms, which is less than the 1000 ms length, so the track still
  // plays. The next 100000 brings the total to 1000 ms, and the track is done.
  Time_Advance(900000);
  EXPECT_TRUE(Platform().MusicPlaying(track));
  Time_Advance(100000);
  EXPECT_FALSE(Platform().MusicPlaying(track)) << "done after its length";
  // Playing a finished track starts it again.
  Platform().MusicPlay(track);
  EXPECT_TRUE(Platform().MusicPlaying(track));
  Platform().MusicStop(track);
  EXPECT_FALSE(Platform().MusicPlaying(track));
  Platform().MusicPlay(other);
  // Closing a track that is playing stops it and makes its number unknown, so its length becomes
  // 0.
  Platform().MusicClose(other);
  EXPECT_FALSE(Platform().MusicPlaying(other));
  EXPECT_EQ(Platform().MusicLength(other), 0);
  Platform().StopSound();
  EXPECT_EQ(Platform().MusicLength(track), 0) << "stopping the sound closes every track";
  // The real clock is restored so later tests do not run on stepped time.
  Time_SetStepped(false);
}

TEST_F(PlatformHeadless, ScriptedEventsArriveWhenTheirStepComes) {
  std::vector<TScriptedEvent> events;
  std::string error;
  ASSERT_TRUE(Platform_ParseInputScript("1 key down 10\n3 key up 10\n3 close\n", events, error));
  headless_->SetInput(events);
  TPlatformEvent e;
  // A script step n is stored as n-1 steps done, so the "1 key down" line arrives on
  // PumpEvents(0), and the two step-3 events wait for a count of 2.
  Platform().PumpEvents(0);
  ASSERT_TRUE(Platform().PollEvent(e));
  EXPECT_EQ(e.kind, K::KeyDown);
  EXPECT_FALSE(Platform().PollEvent(e));
  Platform().PumpEvents(1);
  EXPECT_FALSE(Platform().PollEvent(e));
  // A count past the events' step delivers them too, in script order, so events are not lost when
  // steps are skipped.
  Platform().PumpEvents(5);
  ASSERT_TRUE(Platform().PollEvent(e));
  EXPECT_EQ(e.kind, K::KeyUp);
  ASSERT_TRUE(Platform().PollEvent(e));
  EXPECT_EQ(e.kind, K::Quit);
  EXPECT_FALSE(Platform().PollEvent(e));
}

// Under SetFast the clock is stepped. Time_Set takes microseconds, Time_Sleep advances by
// milliseconds, and Time_WaitFrame advances by the budget it is given and returns true. A budget
// of zero or below returns false and leaves the clock where it was.
TEST_F(PlatformHeadless, FastSteppsTheClockInsteadOfSleeping) {
  EXPECT_FALSE(Time_Stepped());
  EXPECT_FALSE(Time_WaitFrame(5000, true)) << "a real clock is not waited for under fast";
  Platform().SetFast(true);
  ASSERT_TRUE(Time_Stepped());
  // 7000000 microseconds reads as 7000 ms.
  Time_Set(7000000);
  EXPECT_EQ(Time_Milliseconds(), 7000);
  EXPECT_EQ(Time_Microseconds(), 7000000);
  Time_Sleep(250);
  EXPECT_EQ(Time_Milliseconds(), 7250);
  EXPECT_TRUE(Time_WaitFrame(50, true));
  // 7250 plus the 50 ms budget gives 7300.
  EXPECT_EQ(Time_Milliseconds(), 7300);
  EXPECT_FALSE(Time_WaitFrame(0, true));
  EXPECT_FALSE(Time_WaitFrame(-3, false));
  Time_Advance(999);
  // 999 microseconds are added to 7300000, giving 7300999.
  EXPECT_EQ(Time_Microseconds(), 7300999);
  Platform().SetFast(false);
  EXPECT_FALSE(Time_Stepped());
  Time_Set(5);
  EXPECT_NE(Time_Microseconds(), 5) << "the real clock cannot be set";
}

// The loop with the headless backend: game time and scripted input.
class PlatformLoop : public world_test::WorldTest {
 protected:
  // The headless backend is started after the world is set up, so each test runs the loop without
  // a display.
  void SetUp() override {
    WorldTest::SetUp();
    Platform_Start(TPlatformKind::Headless);
  }
  // The loop options go back to their defaults and the backend is restarted before the world is
  // torn down.
  void TearDown() override {
    Run_SetLoopOptions(TLoopOptions());
    Platform_Start(TPlatformKind::Headless);
    WorldTest::TearDown();
  }
  // Runs the main loop with the fast clock, stopping after at most the given number of steps.
  void PlayFast(int64_t steps) {
    TLoopOptions options;
    options.fast = true;
    options.maxSteps = steps;
    Run_SetLoopOptions(options);
    Run_Run();
  }
};

TEST_F(PlatformLoop, UnderFastGameTimeAdvancesByTheFrameBudget) {
  // The budget is 1000 ms divided by the room speed, rounded down: 1000 / 20 = 50, 1000 / 30 = 33
  // and 1000 / 1000 = 1.
  const std::pair<int32_t, int64_t> cases[] = {{20, 50}, {30, 33}, {1000, 1}};
  for (const auto& [speed, budget] : cases) {
    ClearTables();
    Trace().clear();
    int32_t o = AddObject("o");
    SetEvent(o, kEventStep, 0, EventOf({Code("show_debug_message(string(current_time) + ';');")}));
    int32_t r = AddRoom("r", {{0, 0, o, 100001, ""}});
    Rooms.items[r]->speed = speed;
    Platform().SetFast(true);
    // 1000000 * 1000 microseconds is 1000000 ms. With a budget of 50, the three steps print
    // 1000000, 1000050 and 1000100, and the clock ends at 1000150, because each step advances the
    // clock after it has run.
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
  // The key goes down before the second step and is seen there, giving s65. Escape goes down
  // before the third step, and the game ends before that step runs.
  ASSERT_TRUE(Platform_ParseInputScript("2 key down 65\n3 key up 65\n3 key down 27\n", events, error));
  Platform_Headless()->SetInput(events);
  PlayFast(10);
  EXPECT_EQ(Trace(), "s0;s65;") << "the key goes down after one step, Escape after two";
  EXPECT_FALSE(Game.running);
}

TEST_F(PlatformLoop, ClosingTheWindowIsPressingEscape) {
  int32_t o = AddObject("o");
  SetEvent(o, kEventStep, 0, EventOf({Code("show_debug_message('s' + string(keyboard_lastkey) + ';');")}));
  AddRoom("r", {{0, 0, o, 100001, ""}});
  // A Quit pushed before the loop starts is read before the first step. The empty trace and
  // Game.running being false show that it ended the game the way Escape does.
  Platform().PushEvent(TPlatformEvent{K::Quit, 0, 0, 0});
  PlayFast(10);
  EXPECT_EQ(Trace(), "") << "the close arrives before the first step, and Escape ends the game";
  EXPECT_FALSE(Game.running);

  // Without the Escape setting the game goes on and sees the key.
  ClearTables();
  Trace().clear();
  o = AddObject("o");
  SetEvent(o, kEventStep, 0, EventOf({Code("show_debug_message('s' + string(keyboard_lastkey) + ';');")}));
  AddRoom("r", {{0, 0, o, 100001, ""}});
  Options.escEndsGame = false;
  Platform().PushEvent(TPlatformEvent{K::Quit, 0, 0, 0});
  PlayFast(2);
  // Both steps see keyboard_lastkey 27, so the close is delivered as the Escape key.
  EXPECT_EQ(Trace(), "s27;s27;");
}

}  // namespace
