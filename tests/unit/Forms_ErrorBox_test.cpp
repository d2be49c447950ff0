// The error box: its looks, keys and clicks, and the error reports that go
// through it (Abort makes an error fatal, Ignore lets the game go on, and
// without a screen it prints exactly the message as before).
#include "Files/Windows/Forms_ErrorBox.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Code_Fixture.h"
#include "Files/Windows/Forms_Answer.h"
#include "Golden_Image.h"

namespace {

// A full runtime report with CRLF breaks and blank lines. It is what the golden pictures are drawn
// from.
const char* const kMessage =
    "ERROR in\r\naction number 1\r\nof  Step Event\r\nfor object obj_player:\r\n\r\nError in code at line "
    "3:\r\n   x = y + 1;\r\n\r\nat position 8: Unknown variable y";

// Press and release both land 3 pixels inside the button's top-left corner, so they hit the same
// button and count as a click.
void Click(TErrorForm& form, int32_t index) {
  TRect r = form.ButtonRect(index);
  form.MouseDown(1, r.left + 3, r.top + 3);
  form.MouseUp(1, r.left + 3, r.top + 3);
}

// Each variant is painted on a surface the size of its client area and compared with its stored
// picture.
TEST(Forms_ErrorBox, Looks) {
  for (bool fatal : {false, true}) {
    TErrorForm form(kMessage, fatal);
    EXPECT_EQ(form.setup.caption, "Error");
    EXPECT_TRUE(form.setup.border);
    DDSurface surface;
    ASSERT_TRUE(surface.Create(form.setup.clientWidth, form.setup.clientHeight, false, 0, false));
    form.Paint(surface);
    golden::ExpectMatches(surface, fatal ? "windows/message_error_fatal" : "windows/message_error");
  }
}

// A fatal box has one button, Abort at index 0. Otherwise Ignore is at index 1. Focus starts on
// Abort, so Enter aborts, and Tab moves it to Ignore before Space presses it. Escape and the close
// button ignore, except that Escape on a fatal box aborts. On a fatal box, 'i' does nothing: the
// box stays open and Choice still reads Abort.
TEST(Forms_ErrorBox, KeysAndClicks) {
  using TChoice = TErrorChoice;
  struct {
    const char* what;
    bool fatal;
    std::function<void(TErrorForm&)> act;
    bool closed;
    TChoice choice;
  } cases[] = {
      {"Enter: Abort has the focus", false, [](TErrorForm& f) { f.KeyDown(13, 0); }, true, TChoice::Abort},
      {"Escape ignores", false, [](TErrorForm& f) { f.KeyDown(27, 0); }, true, TChoice::Ignore},
      {"Escape on a fatal error", true, [](TErrorForm& f) { f.KeyDown(27, 0); }, true, TChoice::Abort},
      {"Tab, then Space", false,
       [](TErrorForm& f) {
         f.KeyDown(9, 0);
         f.Char(' ');
       },
       true, TChoice::Ignore},
      {"i", false, [](TErrorForm& f) { f.Char('i'); }, true, TChoice::Ignore},
      {"i without Ignore", true, [](TErrorForm& f) { f.Char('i'); }, false, TChoice::Abort},
      {"a", false, [](TErrorForm& f) { f.Char('a'); }, true, TChoice::Abort},
      {"click Ignore", false, [](TErrorForm& f) { Click(f, 1); }, true, TChoice::Ignore},
      {"click Abort", false, [](TErrorForm& f) { Click(f, 0); }, true, TChoice::Abort},
      {"the close button", false, [](TErrorForm& f) { f.CloseCommand(); }, true, TChoice::Ignore},
  };
  for (const auto& c : cases) {
    TErrorForm form("Something went wrong", c.fatal);
    EXPECT_EQ(form.ButtonCount(), c.fatal ? 1 : 2);
    // Reopen before acting so that Closed shows only the action's effect.
    form.Reopen();
    c.act(form);
    EXPECT_EQ(form.Closed(), c.closed) << c.what;
    EXPECT_EQ(form.Choice(), c.choice) << c.what;
  }
}

// Error display is switched on so reports reach the box. The answers are cleared on both ends and
// the sink removed afterwards, so one test's script or handler cannot answer another test's boxes.
class FormsErrorBoxReports : public CodeTest {
 protected:
  void SetUp() override {
    CodeTest::SetUp();
    ASSERT_EQ(Functions_RegisterAll(), "");
    Options.displayErrors = true;
    Answers_Reset();
  }
  void TearDown() override {
    Form_SetSink(nullptr);
    Answers_Reset();
    CodeTest::TearDown();
  }
};

// What the next box answers, and what it was asked.
struct TBoxLog {
  // Counts the boxes the sink was handed. A fatal report that is already stopping the game adds
  // none.
  int shown = 0;
  bool fatal = false;
  std::string text;
  // The 1-based button the next box is answered with: 1 is Abort, 2 is Ignore.
  int32_t button = 1;
};
TBoxLog g_box;

// Runs once for each box shown. A single button marks the box as fatal. The answer must be
// accepted; a refused button would fail the test here.
void AnswerBox(CForm& form) {
  ++g_box.shown;
  auto* box = dynamic_cast<TErrorForm*>(&form);
  ASSERT_NE(box, nullptr);
  g_box.fatal = box->ButtonCount() == 1;
  g_box.text = box->TerminalText();
  TAnswer a;
  a.kind = TAnswerKind::Button;
  a.number = g_box.button;
  EXPECT_TRUE(box->Answer(a));
}

// Ignore lets the game go on. Abort on a later report turns it into an error stop. After that, a
// further report shows no box.
TEST_F(FormsErrorBoxReports, AbortMakesTheErrorFatal) {
  g_box = TBoxLog();
  Form_SetSink(AnswerBox);
  g_box.button = 2;  // Ignore
  Run("show_error('first', false)");
  EXPECT_EQ(g_box.shown, 1);
  EXPECT_FALSE(g_box.fatal);
  EXPECT_EQ(g_box.text, "first");
  EXPECT_FALSE(ErrorState.stopping) << "ignored: the game goes on";
  EXPECT_NE(Game.request, kRequestErrorStop);
  // Reported still logs the report although the box was ignored.
  ASSERT_EQ(Reported().size(), 1u) << "the echo still hears every report";

  g_box.button = 1;  // Abort
  Run("show_error('second', 0.2)");
  EXPECT_EQ(g_box.shown, 2);
  EXPECT_TRUE(ErrorState.stopping) << "Abort makes it fatal";
  EXPECT_EQ(Game.request, kRequestErrorStop);
  EXPECT_EQ(ErrorState.last, "second");

  Run("show_error('third', true)");
  EXPECT_EQ(g_box.shown, 2) << "after a fatal error nothing more is shown";
}

// A fatal argument of 0.5 is taken as fatal, so the box offers only Abort and the game stops.
TEST_F(FormsErrorBoxReports, AFatalErrorOffersOnlyAbort) {
  g_box = TBoxLog();
  Form_SetSink(AnswerBox);
  Run("show_error('bad', 0.5)");
  EXPECT_EQ(g_box.shown, 1);
  EXPECT_TRUE(g_box.fatal);
  EXPECT_TRUE(ErrorState.stopping);
}

// In exclusive mode with the game running, no box opens. The message is still kept as the last
// error and the game is not stopped.
TEST_F(FormsErrorBoxReports, ExclusiveModeKeepsTheBoxAwayWhileTheGameRuns) {
  g_box = TBoxLog();
  Form_SetSink(AnswerBox);
  Options.exclusive = true;
  ErrorState.gameUnderWay = true;
  Run("show_error('quiet', false)");
  EXPECT_EQ(g_box.shown, 0);
  EXPECT_EQ(ErrorState.last, "quiet");
  EXPECT_FALSE(ErrorState.stopping);
}

// With no screen and no script, CRLF breaks are printed as plain newlines and a final newline is
// added.
TEST_F(FormsErrorBoxReports, ScriptedAnswersAndTheTerminal) {
  // No screen and no script: exactly the message on standard error, and the
  // default (Ignore for an error that is not fatal).
  testing::internal::CaptureStderr();
  Error_Report("line one\r\nline two", false);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "line one\nline two\n");
  EXPECT_FALSE(ErrorState.stopping);

  std::string error;
  // The first report takes button 2 (Ignore) and the second takes button 1 (Abort). The terminal
  // notes the scripted answer.
  ASSERT_TRUE(Answers_Parse("button 2\nbutton 1\n", error)) << error;
  testing::internal::CaptureStderr();
  Error_Report("ignored", false);
  EXPECT_FALSE(ErrorState.stopping);
  Error_Report("aborted", false);
  std::string printed = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(ErrorState.stopping);
  EXPECT_EQ(Game.request, kRequestErrorStop);
  EXPECT_NE(printed.find("[answered: button 1]"), std::string::npos) << printed;
}

// A fatal box has no button 2. The answer is refused with "does not fit", and the fatal default of
// Abort stops the game.
TEST_F(FormsErrorBoxReports, IgnoreDoesNotFitAFatalError) {
  std::string error;
  ASSERT_TRUE(Answers_Parse("button 2\n", error)) << error;
  testing::internal::CaptureStderr();
  Error_Report("fatal one", true);
  std::string printed = testing::internal::GetCapturedStderr();
  EXPECT_NE(printed.find("does not fit"), std::string::npos) << printed;
  EXPECT_TRUE(ErrorState.stopping);
}

}  // namespace
