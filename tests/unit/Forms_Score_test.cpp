// The highscore window: its look (default and one skinned style, golden
// pictures under tests/unit/golden/windows/), name entry by keys, the table's
// edge cases when shown, scripted answers through highscore_show, the
// exclusive mode, the style functions and draw_highscore.
#include "Files/Windows/Forms_Score.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Code_Fixture.h"
#include "Files/Functions/Function_Score.h"
#include "Files/Graphics/Graphics_Main.h"
#include "Files/Run/Run_Score.h"
#include "Files/Run/Run_Variables.h"
#include "Files/Windows/Forms_Answer.h"
#include "Files/World/Background_Main.h"
#include "Forms_Fixture.h"
#include "Golden_Image.h"
#include "Registry_Fixture.h"
#include "Score_Fixture.h"

namespace {

using namespace forms_test;
using namespace score_test;

// Fixture for the score window tests. Each test starts with all built-in functions registered, the
// score style at its defaults and the fixture's Sink receiving every window shown, so a test
// reacts to a window through Handler instead of a screen.
class ScoreWindow : public CodeTest {
 protected:
  void SetUp() override {
    CodeTest::SetUp();
    ASSERT_EQ(Functions_RegisterAll(), "");
    Game.gameId = 4242;
    ScoreStyle_Reset();
    // Shown counts the windows the sink received and Handler is the test's reaction to each one;
    // both are reset so a count or a callback from an earlier test cannot carry over.
    Shown() = 0;
    Handler() = nullptr;
    Form_SetSink(Sink);
  }
  void TearDown() override {
    // The sink is removed before the base tear-down, so later tests that show windows without this
    // fixture take the headless path.
    Form_SetSink(nullptr);
    Handler() = nullptr;
    Answers_Reset();
    ScoreStyle_Reset();
    CodeTest::TearDown();
  }
  static void Paint(TScoreForm& form, DDSurface& surface) {
    ASSERT_TRUE(surface.Create(form.setup.clientWidth, form.setup.clientHeight, false, 0, false));
    form.Paint(surface);
  }
  // Appends a background built from bm (its size, the image flag and the encoded picture) under
  // the name "back" and returns its index, which a test stores in ScoreStyle.background. The list
  // takes ownership of the new entry.
  static int32_t AddBackground(const CBitmap24& bm) {
    auto b = std::make_unique<CBackground>();
    b->width = bm.Width();
    b->height = bm.Height();
    b->hasImage = true;
    b->image = Bitmap24_EncodeStream(bm);
    // The new entry's index is the old count, for example 0 when no backgrounds exist yet.
    int32_t n = Backgrounds.Count();
    Backgrounds.Resize(n + 1);
    Backgrounds.items[n] = std::move(b);
    Backgrounds.names[n] = "back";
    return n;
  }
  TPrivateStore store_;
};

TEST_F(ScoreWindow, DefaultLookWithANewEntryAndATypedName) {
  FillTen();
  // Adding 85 with an empty name puts it third in FillTen's table, so Load(3) below marks that row
  // as the new entry.
  Score_Add("", 85);
  TScoreForm form;
  form.Load(3);
  EXPECT_EQ(form.setup.clientWidth, 360);
  EXPECT_EQ(form.setup.clientHeight, 400);
  EXPECT_TRUE(form.setup.border);
  EXPECT_EQ(form.setup.caption, "Top Ten Players");
  EXPECT_EQ(form.NameShown(3), "|") << "the caret alone before anything is typed";
  // Each CharEvent appends its character to the name, and the caret stays after the last one.
  for (char c : std::string("Ann")) form.Dispatch(CharEvent(c));
  EXPECT_EQ(form.NameShown(3), "Ann|");
  // Place 4 now holds the old third entry, which the insertion pushed down.
  EXPECT_EQ(form.NameShown(4), "P3");
  DDSurface surface;
  Paint(form, surface);
  golden::ExpectMatches(surface, "windows/score_default");
  // The new entry's row is red, the others black, on the face colour.
  EXPECT_EQ(surface.ColorAt(350, 10), kFormFace) << "no background: the plain face colour";
}

TEST_F(ScoreWindow, SkinnedLook) {
  FillTen();
  CBitmap24 back(40, 50);
  // A 40 x 50 checkerboard of 10-pixel squares: where x / 10 + y / 10 is even the square is
  // 0x00603018, otherwise 0x00402010.
  for (int32_t y = 0; y < back.Height(); ++y)
    for (int32_t x = 0; x < back.Width(); ++x)
      back.SetPixel(x, y, ((x / 10 + y / 10) % 2) ? 0x00402010 : 0x00603018);
  ScoreStyle.background = AddBackground(back);
  ScoreStyle.border = false;
  ScoreStyle.newColor = 0x0000FFFF;    // yellow
  ScoreStyle.otherColor = 0x00C0FFC0;  // pale green
  ScoreStyle.fontName = "Arial";
  ScoreStyle.fontSize = 14;
  ScoreStyle.fontStyle = 1 | 2;  // bold italic
  TScoreForm form;
  // Row 5 is marked as new, so the typed 'Z' shows in the new-entry colour.
  form.Load(5);
  EXPECT_FALSE(form.setup.border);
  form.Dispatch(CharEvent('Z'));
  DDSurface surface;
  Paint(form, surface);
  golden::ExpectMatches(surface, "windows/score_skinned");
  // The window is 360 x 400 and the picture 40 x 50, so each picture pixel covers 9 x 8 window
  // pixels. Window pixel (0, 0) maps to square (0, 0), whose sum is even.
  EXPECT_EQ(surface.ColorAt(0, 0), 0x00603018u) << "the background is stretched over the window";
  // Window pixel (359, 399) maps to picture pixel (39, 49). Its square sum is 3 + 4 = 7, which is
  // odd, so it takes the darker colour.
  EXPECT_EQ(surface.ColorAt(359, 399), 0x00402010u) << "the last checker square";
}

TEST_F(ScoreWindow, NameEntryKeys) {
  // Each case gives the new place (-1 for none), the events in order, and the typed name and
  // closed state expected afterwards.
  struct TCase {
    const char* what;
    std::vector<TPlatformEvent> events;
    int32_t newPlace;
    std::string typed;
    bool closed;
  };
  // A CharEvent of 8 deletes the last character and does nothing on an empty name. Characters 9
  // and 1 are dropped, while 0xE9 and 0xFF are kept as single bytes. A KeyEvent acts only on 13
  // and 27, so KeyEvent(8) and KeyEvent('A') change nothing.
  const TCase cases[] = {
      {"letters and a space",
       {CharEvent('J'), CharEvent('o'), CharEvent(' '), CharEvent('Q')},
       2,
       "Jo Q",
       false},
      {"backspace removes the last", {CharEvent('a'), CharEvent('b'), CharEvent(8)}, 2, "a", false},
      {"backspace on nothing", {CharEvent(8), CharEvent(8)}, 2, "", false},
      {"high characters", {CharEvent(0xE9), CharEvent(0xFF)}, 2, "\xE9\xFF", false},
      {"control characters are not typed", {CharEvent(9), CharEvent(1), CharEvent('x')}, 2, "x", false},
      {"Enter closes", {CharEvent('a'), KeyEvent(13)}, 2, "a", true},
      {"Escape closes", {KeyEvent(27)}, 2, "", true},
      {"Escape as a character closes", {CharEvent(27)}, 2, "", true},
      {"Enter as a character closes", {CharEvent(13)}, 2, "", true},
      {"other keys do nothing", {KeyEvent(37), KeyEvent(8), KeyEvent('A')}, 2, "", false},
      {"without a new entry nothing is typed", {CharEvent('a')}, -1, "", false},
      {"without a new entry Escape closes", {KeyEvent(27)}, -1, "", true},
  };
  for (const TCase& c : cases) {
    TScoreForm form;
    // Each case gets a fresh form, loaded and reopened before its events, so no case inherits
    // another's name or closed state.
    form.Load(c.newPlace);
    form.Reopen();
    for (const TPlatformEvent& e : c.events) form.Dispatch(e);
    EXPECT_EQ(form.Typed(), c.typed) << c.what;
    EXPECT_EQ(form.Closed(), c.closed) << c.what;
    // Only a marked row shows the name with its caret, so cases without a new entry skip this
    // check.
    if (c.newPlace > 0) {
      EXPECT_EQ(form.NameShown(c.newPlace), c.typed + "|") << c.what;
    }
  }
}

TEST_F(ScoreWindow, ShowEntersTypesAndStores) {
  FillTen();
  // A score entering at place 3 moves old places 3..9 down; the window shows
  // it marked and the typed name is stored after closing.
  int32_t seenPlace = 0;
  std::string seenName;
  // Runs while the window is up. It records the marked place and the name stored there, then types
  // Eve and presses Enter.
  Handler() = [&](CForm& f) {
    auto& form = static_cast<TScoreForm&>(f);
    seenPlace = form.NewPlace();
    seenName = Score_Name(3);
    for (char c : std::string("Eve")) form.Dispatch(CharEvent(c));
    form.Dispatch(KeyEvent(13));
  };
  // Score_Show returns the place the score entered: 85 lands third, between 90 and 80.
  EXPECT_EQ(Score_Show(85), 3);
  EXPECT_EQ(seenPlace, 3);
  EXPECT_EQ(seenName, "") << "the new entry has an empty name while the window is up";
  EXPECT_EQ(Names(), (std::vector<std::string>{"P1", "P2", "Eve", "P3", "P4", "P5", "P6", "P7", "P8", "P9"}));
  EXPECT_EQ(Values(), (std::vector<int32_t>{100, 90, 85, 80, 70, 60, 50, 40, 30, 20}));

  // Equal to the last place: not entered, nothing marked, nothing stored.
  int32_t lastBefore = Score_Value(10);
  Handler() = [&](CForm& f) { seenPlace = static_cast<TScoreForm&>(f).NewPlace(); };
  // A score equal to the last place does not enter, so Score_Show returns -1, yet the window is
  // still shown.
  EXPECT_EQ(Score_Show(lastBefore), -1);
  EXPECT_EQ(seenPlace, -1);
  EXPECT_EQ(Score_Name(10), "P9");

  // Closed without typing: the new entry keeps an empty name.
  Handler() = [](CForm& f) { f.Dispatch(KeyEvent(27)); };
  // 1000 beats every entry and takes place 1. Escape closes the window before any name is typed.
  EXPECT_EQ(Score_Show(1000), 1);
  EXPECT_EQ(Score_Name(1), "");
  EXPECT_EQ(Score_Value(1), 1000);
  // Three Score_Show calls show three windows, including the one for the score that did not enter.
  EXPECT_EQ(Shown(), 3) << "the window shows even when the score does not enter";
}

TEST_F(ScoreWindow, ScriptedAnswersThroughHighscoreShow) {
  // Without the sink the window takes the headless path, which consumes the scripted answers and
  // prints the table to stderr.
  Form_SetSink(nullptr);
  FillTen();
  std::string error;
  // There are four answers for five calls, so the last call finds the script used up.
  ASSERT_TRUE(Answers_Parse("text Zoe\ncancel\nbutton 1\nbutton 2\n", error)) << error;
  struct TCase {
    int32_t score;
    int32_t place;
    std::string name;
  };
  // Each score enters on top of the earlier cases. 85 goes third, giving 100, 90, 85. Then 95 and
  // 99 each go second, giving 100, 99, 95, 90. Then 91 and 92 each go fourth.
  const TCase cases[] = {
      {85, 3, "Zoe"},  // typed, then closed
      {95, 2, ""},     // cancel: closed without typing
      {99, 2, ""},     // button 1 likewise
      {91, 4, ""},     // button 2 does not fit: the default closes at once
      {92, 4, ""},     // the script has run out: the default
  };
  for (const TCase& c : cases) {
    testing::internal::CaptureStderr();
    ASSERT_TRUE(Run("highscore_show(" + std::to_string(c.score) + ")").ok);
    std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_EQ(Score_Name(c.place), c.name) << c.score;
    EXPECT_EQ(Score_Value(c.place), c.score);
    EXPECT_NE(printed.find("Top Ten Players"), std::string::npos) << "headless, the table goes to stderr";
  }
}

TEST_F(ScoreWindow, InputIsClearedAfterwards) {
  // Enter is set as both the last and the current key before the window appears.
  InputState.keyboardLastKey = 13;
  InputState.keyboardKey = 13;
  Handler() = [](CForm& f) { f.Dispatch(KeyEvent(13)); };
  // The handler closes the window with Enter, the same key already left in InputState.
  ASSERT_TRUE(Run("action_highscore()").ok);
  EXPECT_EQ(Shown(), 1);
  // After the window closes both key fields are zeroed, including the Enter that was set before it
  // opened.
  EXPECT_EQ(InputState.keyboardLastKey, 0);
  EXPECT_EQ(InputState.keyboardKey, 0);
}

TEST_F(ScoreWindow, ExclusiveModeShowsNothing) {
  // With exclusive mode on, each of the four score calls does nothing: no window, no output, no
  // entry and no style change.
  Options.exclusive = true;
  testing::internal::CaptureStderr();
  ASSERT_TRUE(Run("highscore_show(50); highscore_show_ext(60, 0, 0, c_blue, c_white, 'Arial', 20);"
                  "action_highscore(); action_highscore_show(-1, 0, 0, 0, 'Arial\n10\n0\n1\n0\n0\n0')")
                  .ok);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(Shown(), 0);
  EXPECT_EQ(Score_Value(1), 0) << "nothing entered";
  // highscore_show_ext would otherwise have set Arial, so the reset default must still be in
  // place.
  EXPECT_EQ(ScoreStyle.fontName, "Times New Roman") << "nothing changed";
  Options.exclusive = false;
}

TEST_F(ScoreWindow, StyleFunctions) {
  TScoreForm seen;
  // Copies the set-up of the shown window, so the border the window actually got can be compared
  // with the style.
  Handler() = [&](CForm& f) { seen.setup = f.setup; };
  // Arguments: score 10, background 3, border 1.4, new and other colours, font name and size. 1.4
  // rounds to 1, so the border is on; 16.5 rounds half to even, giving 16.
  ASSERT_TRUE(Run("highscore_show_ext(10, 3, 1.4, 65535, 255, 'Courier New', 16.5)").ok);
  EXPECT_EQ(ScoreStyle.background, 3);
  EXPECT_TRUE(ScoreStyle.border) << "border when the rounded value is 1";
  EXPECT_EQ(ScoreStyle.newColor, 65535u);
  EXPECT_EQ(ScoreStyle.otherColor, 255u);
  EXPECT_EQ(ScoreStyle.fontName, "Courier New");
  EXPECT_EQ(ScoreStyle.fontSize, 16) << "halves to even";
  EXPECT_EQ(ScoreStyle.fontStyle, 0) << "the style stays";
  EXPECT_TRUE(seen.setup.border);
  EXPECT_EQ(Score_Value(1), 10);

  ASSERT_TRUE(
      Run("score = 77; action_highscore_show(-1, 1.4, 0, 8421504, 'Verdana\n9\n255\n1\n1\n0\n0')").ok);
  EXPECT_FALSE(ScoreStyle.border) << "the action wants exactly 1";
  EXPECT_FALSE(seen.setup.border);
  EXPECT_EQ(ScoreStyle.otherColor, 8421504u);
  EXPECT_EQ(ScoreStyle.fontName, "Verdana");
  EXPECT_EQ(ScoreStyle.fontSize, 9);
  EXPECT_EQ(ScoreStyle.fontStyle, 3) << "bold and italic from the font text";
  // score = 77 sets the current score, which the action enters; 77 beats 10 and takes place 1.
  EXPECT_EQ(Score_Value(1), 77) << "the current score enters";

  // A text that is no font description leaves the font as it was.
  ASSERT_TRUE(Run("action_highscore_show(-1, 1, 0, 0, 'nonsense')").ok);
  EXPECT_EQ(ScoreStyle.fontName, "Verdana");
  EXPECT_TRUE(ScoreStyle.border);
}

// Draws the table straight into the display buffer rather than a window. The buffer is 200 x 220
// with one region over all of it, cleared to white so any drawn pixel differs from 0x00FFFFFF.
class DrawHighscore : public ScoreWindow {
 protected:
  void SetUp() override {
    ScoreWindow::SetUp();
    ASSERT_TRUE(Display_Initialise());
    Display_SetBufferSize(200, 220);
    Display_ResetRegions();
    Display_SetRegion(kRegionFirst, 0, 0, 200, 220, 0, 0);
    Display_SelectRegion(kRegionFirst);
    Display_Clear(0x00FFFFFF);
    DrawSettings_Reset();
  }
  void TearDown() override {
    // The display is shut down before the base tear-down resets the rest.
    Display_Shutdown();
    ScoreWindow::TearDown();
  }
};

TEST_F(DrawHighscore, NamesLeftScoresRight) {
  FillTen();
  // font_align = fa_center is set so the test can show that draw_highscore ignores it. The box
  // runs from x 10.4 to 190 and y 5 to 215, and 10.4 lands at column 10.
  ASSERT_TRUE(Run("font_name = 'Arial'; font_size = 10; font_color = c_navy; font_align = fa_center;"
                  "draw_highscore(10.4, 5, 190, 215)")
                  .ok);
  golden::ExpectMatches(Display.back, "windows/score_draw");
  // The alignment of the drawing settings does not move the names: the
  // first name starts at x = 10.
  bool inkLeftOf10 = false, inkAt10 = false;
  // Rows 5 to 25 cover the first line of text: columns 0 to 9 must stay blank and columns 10 to 13
  // must hold some ink.
  for (int32_t y = 5; y < 26; ++y) {
    for (int32_t x = 0; x < 10; ++x) inkLeftOf10 |= Display.back.ColorAt(x, y) != 0x00FFFFFF;
    for (int32_t x = 10; x < 14; ++x) inkAt10 |= Display.back.ColorAt(x, y) != 0x00FFFFFF;
  }
  EXPECT_FALSE(inkLeftOf10);
  EXPECT_TRUE(inkAt10);
  // Nothing to the right of the scores' end.
  for (int32_t y = 0; y < 220; ++y)
    for (int32_t x = 191; x < 200; ++x) ASSERT_EQ(Display.back.ColorAt(x, y), 0x00FFFFFFu) << x << "," << y;
}

}  // namespace
