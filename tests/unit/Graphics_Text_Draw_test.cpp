// Text drawn into the back buffer by the drawing functions: ink where the
// text goes, none outside the region's clip, moved by the view, measured as
// the script functions report it.
#include <gtest/gtest.h>

#include "Code_Fixture.h"
#include "Files/Functions/Function_Graphics.h"
#include "Files/Graphics/Graphics_Draw.h"
#include "Files/Graphics/Graphics_Main.h"
#include "Files/Graphics/Graphics_Text.h"
#include "Files/Run/Run_Variables.h"

namespace {
// The buffer is cleared to white paper, and InkIn counts only exact matches of kInk, so paper
// never adds to the box.
constexpr uint32_t kPaper = 0xFFFFFF;
constexpr uint32_t kInk = 0x0000FF;  // red

// The box of the ink-coloured pixels of the back buffer.
struct TInk {
  // These start values let the first ink pixel set every side through min and max; with a count of
  // 0 the box stays inverted (left above right).
  int count = 0;
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
};
// Scans every pixel of the surface row by row; blended edge pixels of any other colour are not
// counted as ink.
TInk InkIn(const DDSurface& s) {
  TInk ink;
  for (int y = 0; y < s.Height(); ++y)
    for (int x = 0; x < s.Width(); ++x)
      if (s.ColorAt(x, y) == kInk) {
        ++ink.count;
        ink.left = std::min(ink.left, x);
        ink.top = std::min(ink.top, y);
        ink.right = std::max(ink.right, x);
        ink.bottom = std::max(ink.bottom, y);
      }
  return ink;
}

// Binds the graphics functions and variables so scripts can call draw_text and the measuring
// functions, and makes the first region cover the whole 120 x 60 buffer with no view offset, so
// script coordinates equal buffer pixels.
class GraphicsTextDraw : public CodeTest {
 protected:
  void SetUp() override {
    CodeTest::SetUp();
    Function_Bind(Function_Graphics_Bindings());
    Variables_Register();
    ASSERT_TRUE(Display_Initialise());
    Display_SetBufferSize(120, 60);
    Display_ResetRegions();
    Display_SetRegion(kRegionFirst, 0, 0, 120, 60, 0, 0);
    Display_SelectRegion(kRegionFirst);
    Display_Clear(kPaper);
    // Settings are reset before the ink colour is set, so the reset cannot undo it.
    DrawSettings_Reset();
    DrawSettings.fontColor = kInk;
  }
  void TearDown() override {
    Display_Shutdown();
    CodeTest::TearDown();
  }
  TInk Ink() { return InkIn(Display.back); }
  double Real(const std::string& expression) { return Value(expression).real; }
};

TEST_F(GraphicsTextDraw, InkLiesInTheMeasuredBoxAtThePosition) {
  ASSERT_TRUE(Run("draw_text(10, 5, 'HH')").ok);
  TInk ink = Ink();
  ASSERT_GT(ink.count, 0);
  int w = static_cast<int>(Real("string_width('HH')"));
  int h = static_cast<int>(Real("string_height('HH')"));
  EXPECT_GE(ink.left, 10);
  EXPECT_GE(ink.top, 5);
  // The box's right and bottom are inclusive pixel indices, hence strictly less than the position
  // plus the measured size.
  EXPECT_LT(ink.right, 10 + w);
  EXPECT_LT(ink.bottom, 5 + h);
}

TEST_F(GraphicsTextDraw, NothingOutsideTheClip) {
  // Region 0 is only 30 wide, so six H's from x = 20 would reach past 30 if they were not clipped.
  Display_SetRegion(0, 0, 0, 30, 60, 0, 0);
  Display_SelectRegion(0);
  ASSERT_TRUE(Run("draw_text(20, 5, 'HHHHHH')").ok);
  TInk ink = Ink();
  ASSERT_GT(ink.count, 0);
  EXPECT_GE(ink.left, 20);
  EXPECT_LT(ink.right, 30);
}

TEST_F(GraphicsTextDraw, TheViewMovesTheText) {
  ASSERT_TRUE(Run("draw_text(10, 5, 'HH')").ok);
  TInk plain = Ink();
  Display_Clear(kPaper);
  // A port at (40, 20) showing the room from (100, 200).
  Display_SetRegion(0, 40, 20, 80, 40, 100, 200);
  Display_SelectRegion(0);
  ASSERT_TRUE(Run("draw_text(110, 205, 'HH')").ok);
  TInk viewed = Ink();
  EXPECT_EQ(viewed.count, plain.count);
  EXPECT_EQ(viewed.left, plain.left + 40);
  EXPECT_EQ(viewed.top, plain.top + 20);
}

TEST_F(GraphicsTextDraw, HashBreaksLinesAndEscapedHashDoesNot) {
  double one = Real("string_height('A')");
  // In script text '#' starts a new line; the C++ "\\#" becomes a backslash before the hash, which
  // keeps it as a visible character on one line.
  EXPECT_EQ(Real("string_height('A#B')"), 2 * one);
  EXPECT_EQ(Real("string_height('A\\#B')"), one);
  EXPECT_GT(Real("string_width('A\\#B')"), Real("string_width('AB')"));
  // With a separation of 30, each of the two breaks adds 30 and the last line adds its own height:
  // one + 60.
  EXPECT_EQ(Real("string_height_ext('A#B#C', 30, -1)"), one + 60);
}

TEST_F(GraphicsTextDraw, RealsAreWrittenOut) {
  // A real is written with two decimals, so 3.14159 measures as '3.14', while a whole number is
  // written without decimals.
  EXPECT_EQ(Real("string_width(3.14159)"), Real("string_width('3.14')"));
  EXPECT_EQ(Real("string_width(2)"), Real("string_width('2')"));
}

TEST_F(GraphicsTextDraw, EmptyTextMeasuresOne) {
  EXPECT_EQ(Real("string_width('')"), 1);
  EXPECT_EQ(Real("string_height('')"), 1);
}

TEST_F(GraphicsTextDraw, WidthZeroPutsEveryWordOnItsOwnLine) {
  double one = Real("string_height('A')");
  // A width of 0 puts each of the three words on its own line; the widest line, 'ab ', keeps its
  // trailing space.
  EXPECT_EQ(Real("string_height_ext('ab cd ef', -1, 0)"), 3 * one);
  EXPECT_EQ(Real("string_width_ext('ab cd ef', -1, 0)"), Real("string_width('ab ')"));
  ASSERT_TRUE(Run("draw_text_ext(2, 2, 'H H', -1, 0)").ok);
  TInk ink = Ink();
  EXPECT_GE(ink.bottom - ink.top + 1, static_cast<int>(one));
}

TEST_F(GraphicsTextDraw, CentredAlignmentShiftsByHalfTheWidth) {
  int w = static_cast<int>(Real("string_width('HHH')"));
  ASSERT_TRUE(Run("draw_text(60, 5, 'HHH')").ok);
  TInk left = Ink();
  ASSERT_GT(left.count, 0);
  Display_Clear(kPaper);
  ASSERT_TRUE(Run("font_align = 1; draw_text(60, 5, 'HHH')").ok);
  TInk centred = Ink();
  // Alignment 1 shifts left by half the width (integer division) and alignment 2 by the whole
  // width.
  EXPECT_EQ(centred.left, left.left - w / 2);
  Display_Clear(kPaper);
  ASSERT_TRUE(Run("font_align = 2; draw_text(60, 5, 'HHH')").ok);
  EXPECT_EQ(Ink().left, left.left - w);
}

TEST_F(GraphicsTextDraw, FontDescriptionReplacesTheFont) {
  EXPECT_TRUE(Canvas_SetFontDescription("Courier New\n20\n255\n1\n0\n1\n0\n"));
  EXPECT_EQ(DrawSettings.fontName, "Courier New");
  EXPECT_EQ(DrawSettings.fontSize, 20);
  EXPECT_EQ(DrawSettings.fontColor, 255);
  EXPECT_EQ(DrawSettings.fontStyle, kFontBold | kFontUnderline);
  // A description with too few lines is refused and leaves the font as it was.
  EXPECT_FALSE(Canvas_SetFontDescription("Arial\n12\n"));
  EXPECT_EQ(DrawSettings.fontName, "Courier New");
}

TEST_F(GraphicsTextDraw, CaptionPaintsBlackOnWhiteInTheCorner) {
  Display_Clear(kInk);
  // The caption goes in the top-left corner as black text on white, so that corner is mostly white
  // while the far corner keeps the ink colour.
  Canvas_PaintCaption(Display.back, "Hi");
  int black = 0, white = 0;
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 30; ++x) {
      uint32_t c = Display.back.ColorAt(x, y);
      black += c == 0;
      white += c == kPaper;
    }
  EXPECT_GT(black, 0);
  EXPECT_GT(white, black);
  EXPECT_EQ(Display.back.ColorAt(119, 59), kInk);
}
TEST_F(GraphicsTextDraw, MakeColorPacksRoundedChannels) {
  EXPECT_EQ(Real("make_color(255, 0, 0)"), 255);
  EXPECT_EQ(Real("make_color(0, 0, 255)"), 16711680);
  // Channels are rounded half to even (0.4 to 0, 1.6 to 2, 2.5 to 2), with red in the low byte and
  // blue at 65536.
  EXPECT_EQ(Real("make_color(0.4, 1.6, 2.5)"), 0 + 2 * 256 + 2 * 65536);
}
}  // namespace
