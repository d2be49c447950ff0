// Error reporting: the context heading, the settings for showing, logging
// and aborting, error_occurred / error_last, and what a fatal error does.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <vector>

#include "Code_Fixture.h"
#include "Files/World/TimeLine_Main.h"
#include "TestGame.h"

namespace {
// Each test gets the object obj_ball and one time line named tl_intro at index 0. TearDown clears
// the time lines again, so later tests do not see them.
class CodeError : public CodeTest {
 protected:
  void SetUp() override {
    CodeTest::SetUp();
    AddObject("obj_ball");
    TimeLines.Clear();
    TimeLines.Resize(1);
    TimeLines.items[0] = std::make_unique<CTimeLine>();
    TimeLines.names[0] = "tl_intro";
  }
  void TearDown() override {
    TimeLines.Clear();
    CodeTest::TearDown();
  }
};

// The headings are joined by "\r\n". The action number is the context's last field plus one (1
// gives 2, 0 gives 1, 2 gives 3). A fatal error adds "FATAL " in front. An object or time line
// index with nothing behind it (7, 4) is worded <undefined>. A time line context names the time
// step instead of an event.
TEST_F(CodeError, ContextHeadings) {
  const struct {
    TEventContext context;
    bool fatal;
    const char* want;
  } cases[] = {
      {{true, 0, 3, 0, 1},
       false,
       "ERROR in\r\naction number 2\r\nof  Step Event\r\nfor object obj_ball:\r\n\r\nmsg"},
      {{true, 0, 4, 0, 0},
       true,
       "FATAL ERROR in\r\naction number 1\r\nof Collision Event with object obj_ball\r\nfor object "
       "obj_ball:\r\n\r\nmsg"},
      {{true, 7, 5, 39, 0},
       false,
       "ERROR in\r\naction number 1\r\nof Keyboard Event for <Right> Key\r\nfor object "
       "<undefined>:\r\n\r\nmsg"},
      {{true, 0, kEventTypeTimeLine, 30, 2},
       false,
       "ERROR in\r\naction number 3\r\nat time step 30\r\nof time line tl_intro:\r\n\r\nmsg"},
      {{true, 4, kEventTypeTimeLine, 1, 0},
       false,
       "ERROR in\r\naction number 1\r\nat time step 1\r\nof time line <undefined>:\r\n\r\nmsg"},
  };
  for (const auto& c : cases) EXPECT_EQ(Error_ComposeWithContext("msg", c.fatal, c.context), c.want);
}

TEST_F(CodeError, RunErrorOfACodeActionNamesTheActionEventAndObject) {
  EventContext = {true, 0, 0, 0, 2};
  CCode code("a = 1\r\nb = 2\r\nc = missing", false);
  ASSERT_TRUE(code.Compile());
  RValue r;
  EXPECT_FALSE(Code_RunAndReport(self, self, code, r));
  ASSERT_EQ(Reported().size(), 1u);
  EXPECT_EQ(Reported()[0].message,
            "ERROR in\r\naction number 3\r\nof Create Event\r\nfor object obj_ball:\r\n\r\n"
            "Error in code at line 3:\r   \nc = missing\r\rat position 6: Unknown variable missing");
  EXPECT_FALSE(Reported()[0].fatal);
  EXPECT_TRUE(ErrorState.occurred);
  EXPECT_EQ(ErrorState.last, Reported()[0].message);
  // A non-fatal error with abortOnError off requests no stop.
  EXPECT_EQ(Game.request, kRequestNone);
}

TEST_F(CodeError, AbortOnErrorMakesEveryErrorFatalAndNothingIsReportedAfterwards) {
  Options.abortOnError = true;
  // With abortOnError the first report becomes fatal, sets stopping and requests an error stop.
  // The second is not reported at all, so error_last stays "first".
  Error_Report("first", false);
  Error_Report("second", false);
  ASSERT_EQ(Reported().size(), 1u);
  EXPECT_TRUE(Reported()[0].fatal);
  EXPECT_TRUE(ErrorState.stopping);
  EXPECT_EQ(Game.request, kRequestErrorStop);
  EXPECT_EQ(ErrorState.last, "first");
}

// Reporting opens no window itself: the registered sink shows the error and
// its answer decides, as the error box's buttons do. The display setting
// (and an exclusive screen while the game runs) decides whether it is asked.
TEST_F(CodeError, TheRegisteredSinkShowsErrorsAndItsAnswerDecides) {
  // Statics, so that the lambda captures nothing, converts to the TErrorSink function pointer, and
  // can still record what it was shown and return the chosen answer.
  static std::vector<std::string> shown;
  static TErrorChoice answer = TErrorChoice::Ignore;
  TErrorSink previous = Error_Sink();
  Error_SetSink([](const std::string& message, bool fatal) {
    shown.push_back(message + (fatal ? " (fatal)" : ""));
    return answer;
  });
  const struct {
    bool display, exclusive, underWay, fatal;
    TErrorChoice answer;
    const char* wantShown;  // null: the sink is not asked
    bool wantStop;
  } cases[] = {
      {true, false, false, false, TErrorChoice::Ignore, "oops", false},
      {true, false, false, false, TErrorChoice::Abort, "oops", true},
      {true, false, false, true, TErrorChoice::Abort, "oops (fatal)", true},
      {false, false, false, false, TErrorChoice::Abort, nullptr, false},
      {true, true, true, false, TErrorChoice::Abort, nullptr, false},
      {true, true, false, false, TErrorChoice::Ignore, "oops", false},
  };
  // Each row starts from a reset error state and no request, so one row's stop or stopping flag
  // cannot decide the next. The display-off row and the exclusive-screen-while-under-way row
  // expect the sink not to be asked and no stop even with Abort. An exclusive screen before the
  // game is under way is still asked.
  for (const auto& c : cases) {
    Error_Reset();
    Game.request = kRequestNone;
    shown.clear();
    answer = c.answer;
    Options.displayErrors = c.display;
    Options.exclusive = c.exclusive;
    ErrorState.gameUnderWay = c.underWay;
    Error_Report("oops", c.fatal);
    if (c.wantShown) {
      EXPECT_EQ(shown, std::vector<std::string>{c.wantShown});
    } else {
      EXPECT_TRUE(shown.empty());
    }
    EXPECT_EQ(Game.request, c.wantStop ? kRequestErrorStop : kRequestNone);
    EXPECT_EQ(ErrorState.last, "oops");
  }
  // Restores the earlier sink and the display options, so the tests after this one report as
  // before.
  Error_SetSink(previous);
  Options.displayErrors = false;
  Options.exclusive = false;
  Error_Reset();
}

TEST_F(CodeError, DisplayAndLogOffOnlySetTheVariables) {
  ASSERT_TRUE(Run("error_occurred = 0").ok);
  // The compile error inside execute_string is caught by that call, so the outer run still
  // succeeds. It only sets error_occurred and error_last; with display and log off nothing else
  // happens.
  ASSERT_TRUE(Run("execute_string('x = ')").ok);
  TOutcome o = Run("r = error_occurred; q = error_last");
  ASSERT_TRUE(o.ok);
  EXPECT_NE(o.result.str.find("COMPILATION ERROR in string to be executed"), std::string::npos);
  EXPECT_TRUE(SameValue(Value("error_occurred"), Real(1)));
  EXPECT_EQ(Game.request, kRequestNone);
}

TEST_F(CodeError, TheLogIsEmptiedByTheFirstWriteAndAppendedAfterwards) {
  // The test switches to a scratch directory so that game_errors.log is written there, and returns
  // to the old directory at the end.
  TScratchDir dir;
  ASSERT_FALSE(dir.Path().empty());
  char old[4096];
  ASSERT_NE(getcwd(old, sizeof old), nullptr);
  ASSERT_EQ(chdir(dir.Path().c_str()), 0);
  {
    // Text from an earlier run, which the first write of this run must replace.
    std::ofstream stale("game_errors.log", std::ios::binary);
    stale << "from an earlier run";
  }
  Options.writeErrors = true;
  Error_Report("one", false);
  Error_Report("two\r\nlines", false);
  std::ifstream in("game_errors.log", std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  // Each entry is followed by three "\r\n": "one" is written as "one\r\n\r\n\r\n", and a message
  // with its own line break keeps it.
  EXPECT_EQ(text.str(), "one\r\n\r\n\r\ntwo\r\nlines\r\n\r\n\r\n");
  // After a fatal error nothing more is written.
  Error_Report("fatal", true);
  // After the fatal error, the log keeps the fatal entry but never receives the later one.
  Error_Report("dropped", false);
  std::ifstream again("game_errors.log", std::ios::binary);
  std::stringstream all;
  all << again.rdbuf();
  EXPECT_EQ(all.str().find("dropped"), std::string::npos);
  EXPECT_NE(all.str().find("fatal"), std::string::npos);
  ASSERT_EQ(chdir(old), 0);
}

TEST_F(CodeError, OnlyTheFirstErrorOfAStepIsKept) {
  CCode code("x = 1", false);
  ASSERT_TRUE(code.Compile());
  Error_ClearFlag();
  // Error_ClearFlag starts a fresh step. Only the first message stays until the flag is cleared
  // again, so "second" is dropped.
  code.Error(1, "first");
  code.Error(1, "second");
  EXPECT_TRUE(ErrorState.flag);
  EXPECT_NE(ErrorState.message.find("first"), std::string::npos);
  EXPECT_EQ(ErrorState.message.find("second"), std::string::npos);
}
}  // namespace
