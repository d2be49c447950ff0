// The runner's windows: scripted answers, who answers a window, and the
// one-line text field.
#include "Files/Windows/Forms_Dialog.h"

#include <gtest/gtest.h>

#include "Files/Platform/Platform_Window.h"
#include "Files/Windows/Forms_Answer.h"

namespace {

// The script mixes a comment, a blank line, a CRLF ending and a text line with nothing after its
// space. Skipped lines still count, so the expected line numbers run from 3 to 10. The last entry
// shows that an empty text is a valid answer.
TEST(Forms_Answers, EachLineKind) {
  std::string error;
  ASSERT_TRUE(
      Answers_Parse("# comment\n\nbutton 2\ntext hello world\nnumber -3.5\ncolor 255 128 0\nfile /tmp/a "
                    "b.txt\nmenu 0\r\ncancel\n"
                    "text \n",
                    error))
      << error;
  // The color answer packs its three numbers with the first one in the lowest byte: "color 255 128
  // 0" gives 0xFF | 0x80 << 8 | 0 << 16 = 0x0080FF.
  struct {
    TAnswerKind kind;
    int32_t number;
    double value;
    std::string text;
    int32_t color;
    int32_t line;
  } expected[] = {
      {TAnswerKind::Button, 2, 0, "", 0, 3},           {TAnswerKind::Text, 0, 0, "hello world", 0, 4},
      {TAnswerKind::Number, 0, -3.5, "", 0, 5},        {TAnswerKind::Color, 0, 0, "", 0x0080FF, 6},
      {TAnswerKind::File, 0, 0, "/tmp/a b.txt", 0, 7}, {TAnswerKind::Menu, 0, 0, "", 0, 8},
      {TAnswerKind::Cancel, 0, 0, "", 0, 9},           {TAnswerKind::Text, 0, 0, "", 0, 10},
  };
  // Answers_Next hands the parsed answers out in script order, one per call. It fails the first
  // time after the last one has been taken.
  for (const auto& e : expected) {
    TAnswer a;
    ASSERT_TRUE(Answers_Next(a)) << "line " << e.line;
    EXPECT_EQ(a.kind, e.kind) << "line " << e.line;
    EXPECT_EQ(a.number, e.number) << "line " << e.line;
    EXPECT_EQ(a.value, e.value) << "line " << e.line;
    EXPECT_EQ(a.text, e.text) << "line " << e.line;
    EXPECT_EQ(a.color, e.color) << "line " << e.line;
    EXPECT_EQ(a.line, e.line);
  }
  // Taking every answer does not clear Answers_Given. Only Answers_Reset does.
  TAnswer none;
  EXPECT_FALSE(Answers_Next(none));
  EXPECT_TRUE(Answers_Given());
  Answers_Reset();
  EXPECT_FALSE(Answers_Given());
}

TEST(Forms_Answers, BadLinesAreNamed) {
  const char* bad[] = {"button 0",      "button x", "button 1 2", "number",     "number 1e999", "color 1 2",
                       "color 1 2 256", "menu -1",  "file",       "cancel now", "press 1"};
  for (const char* line : bad) {
    std::string error;
    EXPECT_FALSE(Answers_Parse(std::string("button 1\n") + line + "\n", error)) << line;
    EXPECT_NE(error.find("line 2"), std::string::npos) << error;
    EXPECT_FALSE(Answers_Given()) << "nothing is kept from a bad script";
  }
}

// A window with two buttons whose default is button 2.
class CTwoButtons : public CForm {
 public:
  // Stays -1 until an answer, the default or Enter sets it.
  int32_t result = -1;
  void Paint(DDSurface& surface) override { surface.Fill(kFormFace); }
  std::string TerminalText() const override { return "Two buttons"; }
  // Refusing an answer (wrong kind, or a button above 2) makes Form_Show fall back to
  // AnswerDefault, as the next test expects.
  bool Answer(const TAnswer& a) override {
    if (a.kind != TAnswerKind::Button || a.number > 2) return false;
    result = a.number;
    return true;
  }
  void AnswerDefault() override { result = 2; }
  // Enter picks button 1 and closes the window itself.
  void KeyDown(int32_t key, uint8_t) override {
    if (key == 13) {
      result = 1;
      Close();
    }
  }
};

// Four shows run against a three-line script. The first answer fits, the next two are refused, and
// the fourth finds the script empty. Only the first reports Script; the others take the default
// button 2.
TEST(Forms_Show, ScriptThenDefaultsWithoutAScreen) {
  Platform_SetHeadless(true);
  std::string error;
  ASSERT_TRUE(Answers_Parse("button 1\nbutton 3\ntext no\n", error));
  struct {
    int32_t result;
    TFormOutcome outcome;
  } expected[] = {
      {1, TFormOutcome::Script},   // answered
      {2, TFormOutcome::Default},  // button 3 does not exist here
      {2, TFormOutcome::Default},  // a text does not fit
      {2, TFormOutcome::Default},  // the script has run out
  };
  for (const auto& e : expected) {
    CTwoButtons form;
    // Without a screen, each show prints the window's TerminalText to standard error, so every
    // round captures it.
    testing::internal::CaptureStderr();
    EXPECT_EQ(Form_Show(form), e.outcome);
    std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_EQ(form.result, e.result);
    EXPECT_NE(printed.find("Two buttons"), std::string::npos) << "headless windows say what they show";
  }
  // The leftover state is cleared here because it would otherwise answer or silence windows in
  // later tests.
  Answers_Reset();
  Platform_SetHeadless(false);
}

// Reopen comes first so that Closed reports only what the dispatched event did.
TEST(Forms_Show, EventsReachTheHandlers) {
  CTwoButtons form;
  form.Reopen();
  TPlatformEvent key;
  key.kind = TPlatformEventKind::KeyDown;
  key.code = 13;
  form.Dispatch(key);
  EXPECT_TRUE(form.Closed());
  EXPECT_EQ(form.result, 1);
  form.Reopen();
  // A default-built event is taken as the window's close button. CTwoButtons does not handle it,
  // yet the window still closes.
  TPlatformEvent quit;
  form.Dispatch(quit);
  EXPECT_TRUE(form.Closed()) << "the close button closes by default";
}

// Set with true selects the default text, so the first character replaces all of it. Keys 36, 35,
// 37 and 46 are Home, End, Left and Delete, and Char(8) is Backspace. From ">Jo" with the caret at
// the end, Backspace leaves ">J". Left then puts the caret before J, and Delete removes it,
// leaving ">".
TEST(Forms_Edit, Editing) {
  TFormEdit edit;
  edit.Set("player", true);
  edit.Char('J');  // replaces the selected default
  edit.Char('o');
  EXPECT_EQ(edit.text, "Jo");
  edit.KeyDown(36, 0);  // home
  edit.Char('>');
  EXPECT_EQ(edit.text, ">Jo");
  edit.KeyDown(35, 0);  // end
  edit.Char(8);
  EXPECT_EQ(edit.text, ">J");
  edit.KeyDown(37, 0);  // left
  edit.KeyDown(46, 0);  // delete
  EXPECT_EQ(edit.text, ">");
  // Char returns false for Enter so the window can act on it.
  EXPECT_FALSE(edit.Char(13)) << "Enter belongs to the window";
  // Ctrl+A selects everything, so the Backspace that follows empties the field.
  edit.KeyDown('A', kModCtrl);
  edit.Char(8);
  EXPECT_EQ(edit.text, "");
}

}  // namespace
