// The game information window: its look (golden pictures under
// tests/unit/golden/windows/), scrolling, closing, placement over the game,
// show_info with scripted answers and in the exclusive mode, load_info.
#include "Files/Windows/Forms_Help.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>

#include "Code_Fixture.h"
#include "Files/Run/Run_Handle_Interaction.h"
#include "Files/Run/Run_Main.h"
#include "Files/Run/Run_Variables.h"
#include "Files/Windows/Forms_Answer.h"
#include "Forms_Fixture.h"
#include "Golden_Image.h"
#include "TestGame.h"

namespace {

using namespace forms_test;

// A short page: a bold, coloured heading and two paragraphs.
const char* const kShortPage =
    "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}{\\f1 Times New Roman;}}"
    "{\\colortbl;\\red200\\green0\\blue0;\\red0\\green100\\blue0;}"
    "\\f0\\fs32\\b\\cf1 Fruit Catcher\\b0\\cf0\\par"
    "\\fs20 Catch the \\cf2\\b falling fruit\\b0\\cf0  and dodge the rocks.\\par"
    "\\f1\\i Press F1 again to read this.\\i0\\par}";

// A page longer than the window: numbered lines.
std::string LongPage() {
  // Sixty bold-numbered lines make the page far taller than the 329-pixel client area, so it must
  // scroll.
  std::string page = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 ";
  for (int i = 1; i <= 60; ++i)
    page += "\\b Line " + std::to_string(i) + ":\\b0  the quick brown fox jumps over the lazy dog.\\par ";
  return page + "}";
}

// Every shown window goes through Sink, which counts it. The null handler leaves each window
// untouched and open.
class InfoWindow : public CodeTest {
 protected:
  void SetUp() override {
    CodeTest::SetUp();
    ASSERT_EQ(Functions_RegisterAll(), "");
    Shown() = 0;
    Handler() = nullptr;
    Form_SetSink(Sink);
  }
  void TearDown() override {
    Form_SetSink(nullptr);
    Handler() = nullptr;
    Answers_Reset();
    CodeTest::TearDown();
  }
  // The surface takes the client size the form chose when it loaded.
  static void Paint(THelpForm& form, DDSurface& surface) {
    ASSERT_TRUE(surface.Create(form.setup.clientWidth, form.setup.clientHeight, false, 0, false));
    form.Paint(surface);
  }
};

// The short page fits the 571 by 329 client area, so there is no bar and MaxScroll is 0. The
// bottom-right pixel keeps the page's background colour. TerminalText drops all formatting and
// joins the paragraphs with newlines.
TEST_F(InfoWindow, ShortPageLook) {
  TGameInfo info;
  info.backgroundColor = 0x00E1FFFF;  // pale yellow
  info.richText = kShortPage;
  THelpForm form;
  form.Load(info);
  EXPECT_EQ(form.setup.caption, "Game Information");
  EXPECT_TRUE(form.setup.border);
  EXPECT_FALSE(form.setup.overGame);
  EXPECT_EQ(form.setup.clientWidth, 571);
  EXPECT_EQ(form.setup.clientHeight, 329);
  DDSurface surface;
  Paint(form, surface);
  EXPECT_FALSE(form.HasBar()) << "a short page needs no scroll bar";
  EXPECT_EQ(form.MaxScroll(), 0);
  golden::ExpectMatches(surface, "windows/info_short");
  EXPECT_EQ(surface.ColorAt(570, 328), 0x00E1FFFFu) << "the page's own background colour";
  EXPECT_EQ(form.TerminalText(),
            "Fruit Catcher\nCatch the falling fruit and dodge the rocks.\nPress F1 again to read this.");
}

TEST_F(InfoWindow, LongPageScrolls) {
  TGameInfo info;
  info.richText = LongPage();
  THelpForm form;
  form.Load(info);
  form.Reopen();
  DDSurface surface;
  Paint(form, surface);
  ASSERT_TRUE(form.HasBar());
  int32_t max = form.MaxScroll();
  ASSERT_GT(max, 329);
  golden::ExpectMatches(surface, "windows/info_long_top");

  struct TStep {
    int32_t key;
    int32_t scroll;
  };
  // A page step is the client height less one line step, so paging keeps one line of overlap. Down
  // then Page Down gives kLineStep + page.
  const int32_t page = 329 - THelpForm::kLineStep;
  // Key 38 is Up, 40 Down, 34 Page Down, 33 Page Up, 35 End and 36 Home. Scrolling stops at 0 and
  // at max.
  const TStep steps[] = {
      {38, 0},                            // up at the top stays
      {40, THelpForm::kLineStep},         // down one line
      {34, THelpForm::kLineStep + page},  // page down
      {33, THelpForm::kLineStep},         // page up
      {35, max},                          // end
      {40, max},                          // down at the end stays
      {36, 0},                            // home
  };
  for (const TStep& s : steps) {
    form.Dispatch(KeyEvent(s.key));
    EXPECT_EQ(form.Scroll(), s.scroll) << "key " << s.key;
  }
  form.Dispatch(KeyEvent(34));
  Paint(form, surface);
  golden::ExpectMatches(surface, "windows/info_long_scrolled");

  // The scroll bar: the down arrow and the track below the thumb.
  form.ScrollTo(0);
  // A click at (563, 325) sits in the bar's bottom corner and moves down one line. At y 300 it
  // falls on the track below the thumb and pages down. At x 100 it is on the text and changes
  // nothing.
  TPlatformEvent click;
  click.kind = TPlatformEventKind::MouseDown;
  click.code = 1;
  click.x = 571 - 8;
  click.y = 329 - 4;
  form.Dispatch(click);
  EXPECT_EQ(form.Scroll(), THelpForm::kLineStep);
  click.y = 300;
  form.Dispatch(click);
  EXPECT_EQ(form.Scroll(), THelpForm::kLineStep + page);
  click.x = 100;  // on the text: nothing
  form.Dispatch(click);
  EXPECT_EQ(form.Scroll(), THelpForm::kLineStep + page);
  EXPECT_FALSE(form.Closed());
  form.Dispatch(KeyEvent(27));
  EXPECT_TRUE(form.Closed()) << "Escape closes";
  form.Reopen();
  // A default-built event acts as the close button.
  form.Dispatch(TPlatformEvent{});  // the close button
  EXPECT_TRUE(form.Closed());
}

// A window over the game has no border. After Resized(320, 240) the long page is laid out at that
// width and needs a bar.
TEST_F(InfoWindow, OverTheGameWithoutBorder) {
  TGameInfo info;
  info.showOverGame = true;
  info.richText = LongPage();
  THelpForm form;
  form.Load(info);
  EXPECT_TRUE(form.setup.overGame);
  EXPECT_FALSE(form.setup.border);
  form.Resized(320, 240);
  DDSurface surface;
  ASSERT_TRUE(surface.Create(320, 240, false, 0, false));
  form.Paint(surface);
  EXPECT_TRUE(form.HasBar()) << "the page is laid out at the game window's width";
}

// With the sink removed, each show is answered from the script and printed to standard error. The
// runs alternate show_info and action_show_info. The third run meets "text no", which does not
// fit, and the fourth finds the script empty. Key 112 is set as the last key before each run and
// must read 0 after it.
TEST_F(InfoWindow, ShowInfoAnswersAndClearsInput) {
  Form_SetSink(nullptr);
  GameInfo.richText = kShortPage;
  std::string error;
  ASSERT_TRUE(Answers_Parse("cancel\nbutton 1\ntext no\n", error)) << error;
  for (int i = 0; i < 4; ++i) {
    InputState.keyboardLastKey = 112;
    testing::internal::CaptureStderr();
    ASSERT_TRUE(Run(i % 2 ? "action_show_info()" : "show_info()").ok);
    std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_NE(printed.find("Catch the falling fruit"), std::string::npos) << printed;
    EXPECT_EQ(InputState.keyboardLastKey, 0) << "the input is cleared afterwards";
    if (i == 2) {
      EXPECT_NE(printed.find("does not fit"), std::string::npos) << printed;
    }
  }
}

// In exclusive mode neither call prints, counts a window or touches the last key.
TEST_F(InfoWindow, ExclusiveModeShowsNothing) {
  Options.exclusive = true;
  InputState.keyboardLastKey = 65;
  testing::internal::CaptureStderr();
  ASSERT_TRUE(Run("show_info(); action_show_info()").ok);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(Shown(), 0);
  EXPECT_EQ(InputState.keyboardLastKey, 65) << "no window, nothing to clear";
}

// Key 112 opens the window only when F1 is allowed and exclusive mode is off. Escape ending the
// game is switched off so that option plays no part. When F1 is allowed, the last key is cleared
// even if exclusive mode kept the window shut.
TEST_F(InfoWindow, F1OpensItWhenAllowed) {
  struct TCase {
    bool allowed, exclusive;
    int shown;
  };
  const TCase cases[] = {{true, false, 1}, {false, false, 0}, {true, true, 0}};
  for (const TCase& c : cases) {
    Shown() = 0;
    Options.f1ShowsInfo = c.allowed;
    Options.exclusive = c.exclusive;
    Options.escEndsGame = false;
    InputState.keyboardLastKey = 112;
    Run_HandleSpecialKeys();
    EXPECT_EQ(Shown(), c.shown) << c.allowed << c.exclusive;
    if (c.allowed) {
      EXPECT_EQ(InputState.keyboardLastKey, 0);
    }
  }
}

// load_info returns 0 and keeps the old text for a missing file or a directory. It returns 1 for
// an RTF file and also for plain text, which the window then shows word for word.
TEST_F(InfoWindow, LoadInfo) {
  TScratchDir dir;
  GameInfo.richText = "old";
  std::string missing = (dir / "missing.rtf");
  EXPECT_EQ(Value("load_info('" + missing + "')").real, 0);
  EXPECT_EQ(GameInfo.richText, "old") << "a missing file keeps the old text";
  EXPECT_EQ(Value("load_info('" + dir.Path() + "')").real, 0) << "a directory is not a page";
  EXPECT_EQ(GameInfo.richText, "old");
  std::string file = (dir / "info.rtf");
  std::ofstream(file, std::ios::binary) << kShortPage;
  EXPECT_EQ(Value("load_info('" + file + "')").real, 1);
  EXPECT_EQ(GameInfo.richText, kShortPage);
  std::string plain = (dir / "info.txt");
  std::ofstream(plain, std::ios::binary) << "Just words.";
  EXPECT_EQ(Value("load_info('" + plain + "')").real, 1) << "plain text is read as such";
  THelpForm form;
  form.Load(GameInfo);
  EXPECT_EQ(form.TerminalText(), "Just words.");
}

}  // namespace
