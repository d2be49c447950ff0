// The game's message box: its layout, looks, keys and clicks, its style, and
// the game functions that open it (scripted answers, defaults, exclusive
// mode, clearing the input afterwards).
#include "Files/Windows/Forms_Message.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Code_Fixture.h"
#include "Files/Platform/Platform_Color.h"
#include "Files/Run/Run_Handle_Interaction.h"
#include "Files/Run/Run_Score.h"
#include "Files/Run/Run_Variables.h"
#include "Files/Windows/Forms_Answer.h"
#include "Golden_Image.h"
#include "Registry_Fixture.h"

namespace {

// The form painted at its own size.
void PaintForm(TMessageForm& form, DDSurface& surface) {
  // Sizes the surface to the form's client size before painting, so golden pictures match the box
  // exactly.
  ASSERT_TRUE(surface.Create(form.ClientWidth(), form.ClientHeight(), false, 0, false));
  form.Paint(surface);
}

// Presses and releases the left button at the middle of a button.
void Click(TMessageForm& form, int32_t number) {
  // Moves over the button first so its mouseOver is set, then presses and releases at the same
  // centre point. A release away from the button is not a click (see MouseOverAndPressedFlags).
  TRect r = form.Button(number).Bounds();
  int32_t x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
  form.MouseMove(x, y);
  form.MouseDown(1, x, y);
  form.MouseUp(1, x, y);
}

// A picture of stripes and a frame, for the skinned looks.
CBitmap24 Pattern(int32_t w, int32_t h, uint32_t a, uint32_t b) {
  CBitmap24 bm(w, h, a);
  // Diagonal stripes 6 pixels wide: a pixel gets colour b when (x + y) / 6 is even.
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x)
      if ((x + y) / 6 % 2 == 0) bm.SetPixel(x, y, b);
  // The top and bottom rows get two fixed colours, so a wrong vertical stretch shows in the golden
  // picture.
  for (int32_t x = 0; x < w; ++x) bm.SetPixel(x, 0, 0x00FFFFFF), bm.SetPixel(x, h - 1, 0);
  return bm;
}

// A button picture whose corners are in the key colour (its bottom-left).
CBitmap24 Pill(int32_t w, int32_t h, uint32_t face) {
  constexpr uint32_t key = 0x00FF00FF;
  CBitmap24 bm(w, h, face);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      // dx and dy measure the distance from the centre of a radius-6 corner circle. At (0, 0), dx
      // = dy = 6 and 72 > 36 gives the key colour. At (3, 3), 9 + 9 = 18 keeps the face colour,
      // and points on straight edges stay face.
      int32_t dx = x < 6 ? 6 - x : x >= w - 6 ? x - (w - 7) : 0;
      int32_t dy = y < 6 ? 6 - y : y >= h - 6 ? y - (h - 7) : 0;
      if (dx * dx + dy * dy > 36) bm.SetPixel(x, y, key);
    }
  return bm;
}

TEST(Forms_Message, DefaultLooks) {
  Message_ResetStyle();
  TMessageForm& form = Message_Form();
  form.PrepareMessage("Do you want to play another round?\nYour score was 1250, the best so far.", "&Yes", "",
                      "&No");
  EXPECT_EQ(form.ClientWidth(), 348) << "as wide as the default background";
  DDSurface surface;
  PaintForm(form, surface);
  golden::ExpectMatches(surface, "windows/message_default");
}

TEST(Forms_Message, InputLooks) {
  Message_ResetStyle();
  TMessageForm& form = Message_Form();
  form.PrepareAsk("You reached a place in the highscore table.\nPlease provide your name.", "player");
  DDSurface surface;
  PaintForm(form, surface);
  golden::ExpectMatches(surface, "windows/message_input");
  EXPECT_EQ(surface.ColorAt(form.FieldRect().right - 2, form.FieldRect().bottom - 2), 3947580u)
      << "the field's dark grey";
}

TEST(Forms_Message, SkinnedLooks) {
  Message_ResetStyle();
  TMessageForm& form = Message_Form();
  const CBitmap24 back = Pattern(300, 40, Color_Make(30, 90, 40), Color_Make(40, 110, 50));
  form.SetBackground(back);
  form.SetButtonPictures(Pill(64, 22, Color_Make(230, 200, 80)), Pill(64, 22, Color_Make(250, 230, 140)),
                         Pill(64, 22, Color_Make(170, 130, 30)), true);
  form.SetTextFont("Times New Roman", 12, Color_Make(255, 255, 160), 2);
  form.SetButtonFont("Courier New", 9, 0, 1);
  form.SetMouseColor(Color_Make(200, 0, 0));
  form.PrepareMessage("A skinned box: its own background, button pictures, fonts and colours.", "&Retry",
                      "Skip", "&Quit");
  // The box takes the background's width, 300, and the buttons take the pictures' 64 x 22 size.
  EXPECT_EQ(form.ClientWidth(), 300);
  EXPECT_EQ(form.Button(1).width, 64);
  EXPECT_EQ(form.Button(1).height, 22);
  form.MouseMove(form.Button(3).left + 5, form.Button(3).top + 5);  // over: picture 1 and the mouse colour
  form.Button(2).pressed = form.Button(2).mouseOver = true;         // pressed: picture 2
  DDSurface surface;
  PaintForm(form, surface);
  golden::ExpectMatches(surface, "windows/message_skinned");
  // The corner of a picture is in its key colour: the stretched background shows there.
  const int32_t cx = form.Button(1).left, cy = form.Button(1).top;
  // The background is stretched only vertically, since its width equals the client width: row cy
  // maps to cy * 40 / ClientHeight, and the column stays cx.
  EXPECT_EQ(surface.ColorAt(cx, cy), back.Pixel(cx, cy * back.Height() / form.ClientHeight()))
      << "the pictures' key colour lets the background through";

  form.SetInputFont("Courier New", 11, Color_Make(255, 255, 0), 1);
  form.SetInputColor(Color_Make(0, 0, 96));
  form.PrepareAsk("Your name?", "Robin");
  PaintForm(form, surface);
  golden::ExpectMatches(surface, "windows/message_skinned_input");
}

TEST(Forms_Message, Layout) {
  Message_ResetStyle();
  TMessageForm& form = Message_Form();
  form.PrepareMessage("Short.", "A", "B", "C");
  const int32_t w = form.ClientWidth(), h = form.ClientHeight();
  const TRect label = form.LabelRect();
  // Layout rules: 24-pixel side margins, and 16 pixels each above the label, between the label and
  // the 25-high buttons, and below the buttons. That gives the 48 in the height.
  EXPECT_EQ(label.left, 24);
  EXPECT_EQ(label.top, 16);
  EXPECT_EQ(label.right - label.left, w - 48);
  EXPECT_EQ(h, (label.bottom - label.top) + 25 + 48);
  for (int32_t n = 1; n <= 3; ++n) EXPECT_EQ(form.Button(n).top, h - 25 - 16);
  EXPECT_EQ(form.Button(1).left, 24);
  // Buttons are 80 wide. Button 2 is centred at (348 - 80) / 2 = 134, and button 3 ends 24 from
  // the right at 244.
  EXPECT_EQ(form.Button(2).left, (348 - 80) / 2);
  EXPECT_EQ(form.Button(3).left, 348 - 80 - 24);
  EXPECT_EQ(form.setup.clientWidth, w);
  EXPECT_EQ(form.setup.x, -1) << "centred";
  EXPECT_FALSE(form.setup.border);

  form.PrepareAsk("Short.", "x");
  const TRect field = form.FieldRect();
  // Asking adds the field's height plus 16. The field spans the text margins and sits 16 above the
  // buttons.
  EXPECT_EQ(form.ClientHeight(), h + (field.bottom - field.top) + 16);
  EXPECT_EQ(field.left, 24);
  EXPECT_EQ(field.right, w - 24);
  EXPECT_EQ(field.bottom, form.Button(1).top - 16);

  // A 400 wide background makes a 400 wide box whatever the text; long texts wrap.
  form.SetBackground(CBitmap24(400, 50, 0));
  form.PrepareMessage("x", "", "OK", "");
  EXPECT_EQ(form.ClientWidth(), 400);
  int32_t oneLine = form.LabelRect().bottom - form.LabelRect().top;
  std::string longText;
  for (int i = 0; i < 60; ++i) longText += "word ";
  form.PrepareMessage(longText, "", "OK", "");
  EXPECT_EQ(form.ClientWidth(), 400);
  // 300 characters in a 352-pixel label wrap to at least four lines.
  EXPECT_GE(form.LabelRect().bottom - form.LabelRect().top, 4 * oneLine);

  // Custom sizes; below 1 goes back to automatic. Position and caption.
  form.SetSize(500, 200);
  form.SetPosition(10, 20);
  form.SetCaption(true, "Question");
  form.PrepareMessage("x", "", "OK", "");
  EXPECT_EQ(form.ClientWidth(), 500);
  EXPECT_EQ(form.ClientHeight(), 200);
  // The buttons stay 16 above the bottom: 200 - 25 - 16 = 159.
  EXPECT_EQ(form.Button(2).top, 200 - 25 - 16);
  EXPECT_EQ(form.setup.x, 10);
  EXPECT_EQ(form.setup.y, 20);
  EXPECT_TRUE(form.setup.border);
  EXPECT_EQ(form.setup.caption, "Question");
  form.SetSize(0, -5);
  form.PrepareMessage("x", "", "OK", "");
  EXPECT_EQ(form.ClientWidth(), 400);
  // Back to automatic: width from the background, 400, and height one line + 25 + 48.
  EXPECT_EQ(form.ClientHeight(), oneLine + 25 + 48);
}

TEST(Forms_Message, ButtonShortcuts) {
  struct {
    const char* caption;
    char shortcut;
  } cases[] = {{"&Retry", 'R'}, {"Re&try", 't'}, {"&a&b", 'b'}, {"End&", 0}, {"Plain", 0}, {"", 0}};
  for (const auto& c : cases) {
    TMyButton b;
    b.SetText(c.caption);
    EXPECT_EQ(b.shortcut, c.shortcut) << c.caption;
    EXPECT_EQ(b.Text(), c.caption) << "stored as given";
  }
}

// One row: how the box is opened, what happens, and how it ends.
struct TKeyCase {
  const char* what;
  bool ask;
  const char* c1;
  const char* c2;
  const char* c3;
  std::function<void(TMessageForm&)> act;
  bool closed;
  int32_t result;
  // c1 to c3 are the three buttons' captions, where an empty caption hides the button. The result
  // is checked only when closed is true, and the field only for ask rows.
  const char* field;  // the field's text afterwards (ask only)
};

TEST(Forms_Message, KeysAndClicks) {
  // Each helper returns an action to be run later on the form under test.
  auto key = [](int32_t k, uint8_t mods = 0) { return [=](TMessageForm& f) { f.KeyDown(k, mods); }; };
  auto ch = [](int32_t c) { return [=](TMessageForm& f) { f.Char(c); }; };
  auto click = [](int32_t n) { return [=](TMessageForm& f) { Click(f, n); }; };
  // Enter gives 1 and Escape gives 0 even when button 1 is hidden. A click gives the clicked
  // button's number. In the ask rows the typed character replaces the whole default "player"
  // rather than being added to it.
  const TKeyCase cases[] = {
      {"message: Enter", false, "", "OK", "", key(13), true, 1, ""},
      {"message: Space although button 1 is hidden", false, "", "OK", "", ch(' '), true, 1, ""},
      {"message: Escape", false, "", "OK", "", key(27), true, 0, ""},
      {"message: click OK", false, "", "OK", "", click(2), true, 2, ""},
      {"message: click where a hidden button is", false, "", "OK", "", click(1), false, 0, ""},
      {"question: Enter is yes", false, "Yes", "", "No", key(13), true, 1, ""},
      {"question: Space is yes", false, "Yes", "", "No", ch(' '), true, 1, ""},
      {"question: Escape", false, "Yes", "", "No", key(27), true, 0, ""},
      {"question: click No", false, "Yes", "", "No", click(3), true, 3, ""},
      {"question: click Yes", false, "Yes", "", "No", click(1), true, 1, ""},
      {"shortcut r for &Retry", false, "&Retry", "", "&Cancel", ch('r'), true, 1, ""},
      {"shortcut C", false, "&Retry", "", "&Cancel", ch('C'), true, 3, ""},
      {"Ctrl+R", false, "&Retry", "", "&Cancel", key('R', kModCtrl), true, 1, ""},
      {"no such shortcut", false, "&Retry", "", "&Cancel", ch('x'), false, 0, ""},
      {"the first match wins", false, "&One", "&Other", "", ch('o'), true, 1, ""},
      {"ask: Space types", true, "", "", "", ch(' '), false, 0, " "},
      {"ask: letters type", true, "", "", "", ch('r'), false, 0, "r"},
      {"ask: Enter keeps the text", true, "", "", "", key(13), true, 1, "player"},
      {"ask: Escape still gives the field", true, "", "", "", key(27), true, 0, "player"},
      {"ask: click OK", true, "", "", "", click(2), true, 2, "player"},
      {"ask: Ctrl+A selects, no button", true, "", "", "", key('A', kModCtrl), false, 0, "player"},
      {"ask: Ctrl+shortcut works with the field", true, "", "", "",
       [](TMessageForm& f) {
         // The caption gets its shortcut only after PrepareAsk. With the field focused, Ctrl+O
         // presses the button, while a plain 'o' goes into the field.
         f.Button(2).SetText("&OK");
         f.KeyDown('O', kModCtrl);
       },
       true, 2, "player"},
      {"ask: the same letter without Ctrl types", true, "", "", "",
       [](TMessageForm& f) {
         f.Button(2).SetText("&OK");
         f.Char('o');
       },
       false, 0, "o"},
  };
  // The style is reset once. Message_Form gives the same form on every pass: Prepare lays it out
  // again, and Reopen clears the previous case's closed state.
  Message_ResetStyle();
  for (const TKeyCase& c : cases) {
    TMessageForm& form = Message_Form();
    if (c.ask)
      form.PrepareAsk("Name?", "player");
    else
      form.PrepareMessage("Text", c.c1, c.c2, c.c3);
    form.Reopen();
    c.act(form);
    EXPECT_EQ(form.Closed(), c.closed) << c.what;
    if (c.closed) {
      EXPECT_EQ(form.Result(), c.result) << c.what;
    }
    if (c.ask) {
      EXPECT_EQ(form.FieldText(), c.field) << c.what;
    }
  }
}

TEST(Forms_Message, MouseOverAndPressedFlags) {
  Message_ResetStyle();
  TMessageForm& form = Message_Form();
  form.PrepareMessage("Text", "A", "B", "C");
  form.Reopen();
  TRect b3 = form.Button(3).Bounds();
  // mouseOver follows the pointer. pressed is set on MouseDown and cleared on any MouseUp; only a
  // release over the button would close the box.
  form.MouseMove(b3.left + 1, b3.top + 1);
  EXPECT_TRUE(form.Button(3).mouseOver);
  EXPECT_FALSE(form.Button(1).mouseOver);
  form.MouseDown(1, b3.left + 1, b3.top + 1);
  EXPECT_TRUE(form.Button(3).pressed);
  form.MouseMove(1, 1);
  EXPECT_FALSE(form.Button(3).mouseOver);
  form.MouseUp(1, 1, 1);  // released away from it: no click
  EXPECT_FALSE(form.Button(3).pressed);
  EXPECT_FALSE(form.Closed());
  form.CloseCommand();
  EXPECT_TRUE(form.Closed());
  EXPECT_EQ(form.Result(), 0) << "the close button counts as Escape";
}

TEST(Forms_Message, ScriptedAnswersToTheBox) {
  struct {
    const char* answer;
    bool ask;
    const char* c1;
    const char* c3;
    bool fits;
    int32_t result;
    const char* field;
  } cases[] = {
      {"button 2", false, "", "", true, 2, ""},        // show_message's OK
      {"button 1", false, "", "", true, 2, ""},        // "the first shown button"
      {"button 3", false, "", "", false, 1, ""},       // hidden: the default (Enter)
      {"button 1", false, "Yes", "No", true, 1, ""},   // a question's yes
      {"button 3", false, "Yes", "No", true, 3, ""},   // and no
      {"button 2", false, "Yes", "No", false, 1, ""},  // its middle one is hidden
      {"cancel", false, "Yes", "No", true, 0, ""},
      {"text hi", false, "Yes", "No", false, 1, ""},
      {"text Robin Hood", true, "", "", true, 1, "Robin Hood"},
      {"number 42", true, "", "", true, 1, "42"},
      {"cancel", true, "", "", true, 0, "player"},
      {"button 1", true, "", "", true, 2, "player"},
  };
  // Headless boxes take their answer from the parsed script. Stderr is captured because an answer
  // that names a hidden button prints "does not fit", and then the default is used.
  Platform_SetHeadless(true);
  Message_ResetStyle();
  for (const auto& c : cases) {
    std::string error;
    ASSERT_TRUE(Answers_Parse(std::string(c.answer) + "\n", error)) << error;
    TMessageForm& form = Message_Form();
    testing::internal::CaptureStderr();
    if (c.ask) {
      EXPECT_EQ(form.Ask("Name?", "player"), c.field) << c.answer;
    } else {
      // With a first caption it is a question with the middle button hidden. Otherwise it is a
      // show_message layout with only OK in the middle, so "button 1" maps to it.
      EXPECT_EQ(form.ShowMessage("Text", c.c1, c.c1[0] ? "" : "OK", c.c3), c.result) << c.answer;
    }
    std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_EQ(printed.find("does not fit") == std::string::npos, c.fits) << c.answer << ": " << printed;
  }
  // Clears any remaining answers, so later tests are not answered from this script.
  Answers_Reset();
}

// ---- the game functions ----------------------------------------------------

class FormsMessageFunctions : public CodeTest {
 protected:
  // Registers the game functions and resets the shared box style and answer script, so each test
  // starts from the default box.
  void SetUp() override {
    CodeTest::SetUp();
    ASSERT_EQ(Functions_RegisterAll(), "");
    Game.gameId = 4711;
    Message_ResetStyle();
    Answers_Reset();
  }
  void TearDown() override {
    Answers_Reset();
    // Removes any sink a test installed, so later boxes do not go to a stale lambda.
    Form_SetSink(nullptr);
    CodeTest::TearDown();
  }
  void Script(const std::string& lines) {
    std::string error;
    ASSERT_TRUE(Answers_Parse(lines, error)) << error;
  }
  // The value with standard error kept aside.
  RValue Quiet(const std::string& expression) {
    testing::internal::CaptureStderr();
    RValue v = Value(expression);
    printed = testing::internal::GetCapturedStderr();
    return v;
  }
  std::string printed;
  TPrivateStore store_;
};

TEST_F(FormsMessageFunctions, ScriptedAnswers) {
  // Answers are used in order, one per box. show_message takes "button 1". The questions get 0 for
  // button 3 and 1 for button 1. "abc" falls back to the default 7.5, " -5 " is trimmed to -5, and
  // the message_ext box gets 3 and then 0 for cancel.
  Script(
      "button 1\nbutton 3\nbutton 1\ntext Robin\ntext 17\ntext abc\ntext  -5 \nnumber 8\nbutton 3\ncancel\n");
  EXPECT_EQ(Quiet("show_message('Hello#world')").real, 0) << "show_message gives nothing back";
  EXPECT_NE(printed.find("Hello\nworld"), std::string::npos) << "# is a line break: " << printed;
  EXPECT_EQ(Quiet("show_question('Sure?')").real, 0) << "button 3 is No";
  EXPECT_EQ(Quiet("show_question('Sure?')").real, 1);
  EXPECT_EQ(Quiet("get_string('Name?', 'player')").str, "Robin");
  EXPECT_EQ(Quiet("get_integer('Age?', 7)").real, 17);
  EXPECT_EQ(Quiet("get_integer('Age?', 7.5)").real, 7.5) << "abc is not a whole number: the default";
  // The 7.5 default is printed rounded as [8], although 7.5 is what is returned.
  EXPECT_NE(printed.find("[8]"), std::string::npos) << "the default is shown as an integer: " << printed;
  EXPECT_EQ(Quiet("get_integer('Age?', 7)").real, -5);
  EXPECT_EQ(Quiet("get_integer('Age?', 7)").real, 8);
  EXPECT_EQ(Quiet("show_message_ext('Pick', '&Red', 'Green', 'Blue')").real, 3);
  EXPECT_EQ(Quiet("show_message_ext('Pick', '&Red', 'Green', 'Blue')").real, 0) << "cancel is Escape";
  // The script has run out: the defaults.
  EXPECT_EQ(Quiet("show_question('Sure?')").real, 1) << "Enter: yes";
  EXPECT_EQ(Quiet("show_message_ext('Pick', 'A', 'B', '')").real, 1);
  EXPECT_EQ(Quiet("get_string('Name?', 'player')").str, "player");
  EXPECT_EQ(Quiet("get_integer('Age?', 3)").real, 3);
  EXPECT_NE(printed.find("Age?"), std::string::npos) << "headless boxes say what they ask";
}

TEST_F(FormsMessageFunctions, ExclusiveModeOpensNothing) {
  Options.exclusive = true;
  // The sink lambda captures nothing, so it counts through a static pointer to the local counter.
  int shown = 0;
  static int* counter = nullptr;
  counter = &shown;
  Form_SetSink([](CForm& form) {
    ++*counter;
    form.AnswerDefault();
  });
  EXPECT_EQ(Value("show_question('Sure?')").real, 1) << "a question answers yes";
  EXPECT_EQ(Value("show_message_ext('Pick', 'A', 'B', '')").real, 1);
  EXPECT_EQ(Value("get_string('Name?', 'player')").str, "player");
  EXPECT_EQ(Value("get_integer('Age?', 7)").real, 7);
  Value("show_message('Hi')");
  GameValues.score = 1000;
  // highscore_add_current with a score of 1000 also opens no box in exclusive mode, so the count
  // stays 0.
  Value("highscore_add_current()");
  EXPECT_EQ(shown, 0);
  Options.exclusive = false;
  Value("show_message('Hi')");
  EXPECT_EQ(shown, 1);
}

TEST_F(FormsMessageFunctions, KeysTheBoxTookDoNotReachTheGame) {
  // The sink types 'x' and presses Enter inside each box.
  Form_SetSink([](CForm& form) {
    form.Char('x');
    form.KeyDown(13, 0);
  });
  const char* calls[] = {"show_message('Hi')", "show_question('Sure?')", "get_string('Name', '')",
                         "get_integer('Age', 1)", "show_message_ext('A', 'B', '', '')"};
  for (const char* call : calls) {
    // Enter and 'q' are pressed before each call. Afterwards the key state, last key and keyboard
    // string must all be empty, so neither the earlier keys nor the box's keys reach the game.
    Input_KeyDown(13);
    Input_Char('q');
    ASSERT_NE(Input_KeyState(13), 0) << call;
    Value(call);
    EXPECT_EQ(Input_KeyState(13), 0) << call;
    EXPECT_EQ(InputState.keyboardLastKey, 0) << call;
    EXPECT_EQ(InputState.keyboardString, "") << call;
  }
}

TEST_F(FormsMessageFunctions, TheStyleFunctions) {
  Form_SetSink([](CForm& form) { form.AnswerDefault(); });
  Value("message_size(420, 150)");
  Value("message_position(5, 6)");
  Value("message_caption(1, 'Quiz')");
  Value("message_input_color(255)");
  Value("message_mouse_color(65280)");
  Value("message_text_font('Courier New', 14, 255, 3)");
  Value("message_text_font('', -1, -1, 7)");  // keeps everything
  Value("show_message('Hi')");
  TMessageForm& form = Message_Form();
  EXPECT_EQ(form.ClientWidth(), 420);
  EXPECT_EQ(form.ClientHeight(), 150);
  EXPECT_EQ(form.setup.x, 5);
  EXPECT_EQ(form.setup.caption, "Quiz");
  EXPECT_TRUE(form.setup.border);
  EXPECT_EQ(form.Button(1).mouseColor, 65280u);
  DDSurface surface;
  // PrepareAsk keeps the style set above, including the 420 x 150 size, so the field is painted
  // with the input colour.
  form.PrepareAsk("Hi", "");
  PaintForm(form, surface);
  EXPECT_EQ(surface.ColorAt(form.FieldRect().left + 1, form.FieldRect().bottom - 1), 255u) << "input colour";

  // Missing resources are named.
  Value("message_background(99)");
  Value("message_button(99)");
  ASSERT_EQ(Reported().size(), 2u);
  EXPECT_NE(Reported()[0].message.find("Trying to set a non-existing message background"), std::string::npos);
  EXPECT_NE(Reported()[1].message.find("Trying to set a non-existing message button"), std::string::npos);
  EXPECT_FALSE(Reported()[0].fatal);
}

TEST_F(FormsMessageFunctions, HighscoreAddCurrentAsksForTheName) {
  Platform_SetHeadless(true);
  // After these adds, the tenth place holds 100, so only a score above that qualifies for the
  // table.
  Score_Clear();
  Score_Add("ten", 100);
  for (int i = 0; i < 9; ++i) Score_Add("x", 500);
  ASSERT_EQ(Score_Value(10), 100);
  Script("text Alice\ntext Bob\n");
  // The score of 99 leaves "Alice" unused, so the next box receives it.
  GameValues.score = 99;  // below the last place: no question
  Quiet("highscore_add_current()");
  EXPECT_EQ(printed, "");
  GameValues.score = 200;
  Quiet("highscore_add_current()");
  EXPECT_NE(printed.find("You reached a place in the highscore table.\nPlease provide your name.\n[player]"),
            std::string::npos)
      << printed;
  // 200 beats the old tenth place of 100, so Alice takes tenth place and "ten" drops out of the
  // table.
  EXPECT_EQ(Score_Name(10), "Alice");
  EXPECT_EQ(Score_Value(10), 200);
}

}  // namespace
