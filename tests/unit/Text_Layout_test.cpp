// The text rules of the drawing functions: "#", lines, wrapping, measuring,
// alignment, reals, font descriptions, and drawing several lines, with the
// fonts the set-up installs.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Files/Graphics/Graphics_Text.h"

namespace {

using Lines = std::vector<std::string>;

// Sets only the name and size; every other field of the font description keeps its default, so the
// two fonts differ only by name.
TFontDesc Desc(const std::string& name, int size) {
  TFontDesc d;
  d.name = name;
  d.size = size;
  return d;
}

// A white (0xFFFFFF) pixel buffer of w by h; Painted counts pixels that are no longer white, so a
// test can prove something was drawn before it compares two whole buffers.
struct Canvas {
  int w, h;
  std::vector<uint32_t> px;
  // Width is widened to size_t before the multiply so the pixel count is not computed in int.
  Canvas(int width, int height) : w(width), h(height), px(static_cast<size_t>(width) * height, 0xFFFFFF) {}
  TPixelView View() { return Font_View(px.data(), w, h); }
  int Painted() const {
    int n = 0;
    for (uint32_t p : px) n += p != 0xFFFFFF;
    return n;
  }
};

// A black-ink placement at (x, y); angle, align, sep, w and the view offsets stay at their
// defaults, which the tests treat as left-aligned, unrotated and unwrapped.
TTextPlacement At(double x, double y) {
  TTextPlacement p;
  p.x = x;
  p.y = y;
  p.pixel = 0x000000;
  return p;
}

class TextLayout : public ::testing::Test {
 protected:
  // The font cache is reset before fetching so every test starts from the same installed fonts;
  // cw, the width of one fixed-pitch character, lets widths be given in characters, and the assert
  // stops a test whose widths would all be zero.
  void SetUp() override {
    Font_Reset();
    mono = Font_Get(Desc("Courier New", 12));
    sans = Font_Get(Desc("Arial", 12));
    cw = Font_TextWidth(mono, "x");
    ASSERT_GT(cw, 0);
  }
  // Resetting again keeps fonts fetched here from reaching other tests.
  void TearDown() override { Font_Reset(); }
  TFont* mono = nullptr;
  TFont* sans = nullptr;
  int cw = 0;
};

// A backslash escapes only a following "#": in "x\\#" the first backslash is kept and the second
// turns the "#" into a plain character, a lone trailing backslash stays, and "\n" typed as two
// characters is not a line break.
TEST(TextRules, HashIsALineBreakUnlessEscaped) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"ab#cd", "ab\ncd"}, {"ab\\#cd", "ab#cd"}, {"#", "\n"},       {"##", "\n\n"},
      {"x\\\\#", "x\\#"},  {"end\\", "end\\"},   {"\\n#", "\\n\n"}, {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Text_Prepare(c.in), c.out) << c.in;
}

// Whole values print with no decimals and others are rounded to two places, so 123456.789 gives
// "123456.79"; negative zero prints "0", and 1e15 is written out in full.
TEST(TextRules, RealsAreWrittenWholeOrWithTwoDecimals) {
  struct Case {
    double value;
    const char* text;
  } cases[] = {
      {3.14159, "3.14"}, {2, "2"},        {-0.0, "0"},
      {0.5, "0.50"},     {-2.5, "-2.50"}, {1e15, "1000000000000000"},
      {1.0 / 3, "0.33"}, {-7, "-7"},      {123456.789, "123456.79"},
  };
  for (const Case& c : cases) EXPECT_EQ(Text_FormatReal(c.value), c.text) << c.value;
}

// CR and LF each end a line, so "a\r\nb" yields an empty line between a and b; a final line end
// adds no empty line, and empty text has no lines.
TEST(TextRules, LinesBreakAtEveryCarriageReturnAndLineFeed) {
  struct Case {
    std::string text;
    Lines lines;
  } cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\n", {"a"}},
      {"\n", {""}},
      {"a\r\nb", {"a", "", "b"}},
      {"a\n\nb", {"a", "", "b"}},
      {"\rx", {"", "x"}},
      {"one\rtwo\nthree", {"one", "two", "three"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Text_SplitLines(c.text), c.lines) << c.text;
}

// A word keeps its trailing space or hyphen, so of two spaces the second becomes a word of its
// own.
TEST(TextRules, WordsEndAfterSpacesAndHyphens) {
  EXPECT_EQ(Text_Words("hello big-world  x"), (Lines{"hello ", "big-", "world ", " ", "x"}));
  EXPECT_EQ(Text_Words("-"), (Lines{"-"}));
  EXPECT_EQ(Text_Words(""), (Lines{}));
  EXPECT_EQ(Text_Words("word"), (Lines{"word"}));
}

// Trailing spaces count towards the width: "one two " is 8 characters and fits in 8 but not in 7;
// a word wider than the limit still gets its own line, and width 0 puts each word on a line.
TEST_F(TextLayout, WrappingTable) {
  // Widths in characters of the fixed-pitch font.
  struct Case {
    std::string text;
    double chars;
    Lines lines;
  } cases[] = {
      {"one two three", 0, {"one ", "two ", "three"}},
      {"one two three", 8, {"one two ", "three"}},
      {"one two three", 7, {"one ", "two ", "three"}},
      {"one two three", 100, {"one two three"}},
      {"one two three", -1, {"one two three"}},
      {"abcdefghij k", 3, {"abcdefghij ", "k"}},
      {"well-known fact", 5, {"well-", "known ", "fact"}},
      {"well-known fact", 11, {"well-known ", "fact"}},
      {"a b\nc", 0, {"a ", "b", "c"}},
      {"a\n\nb", 0, {"a", "", "b"}},
      {"x y", 2, {"x ", "y"}},  // a full line takes no more words
      {"", 5, {}},
  };
  for (const Case& c : cases) {
    // A negative width is passed as -1, the value meaning no wrapping, instead of being scaled by
    // cw.
    double w = c.chars < 0 ? -1 : c.chars * cw;
    EXPECT_EQ(Text_Lines(mono, c.text, w), c.lines) << c.text << " in " << c.chars;
  }
  // A width between whole characters: the line stays below it.
  EXPECT_EQ(Text_Lines(mono, "ab cd", 4.5 * cw), (Lines{"ab ", "cd"}));
}

TEST_F(TextLayout, HashBetweenLettersMakesTwoLinesAndEscapedHashOne) {
  EXPECT_EQ(Text_Lines(sans, Text_Prepare("ab#cd"), -1), (Lines{"ab", "cd"}));
  EXPECT_EQ(Text_Lines(sans, Text_Prepare("ab\\#cd"), -1), (Lines{"ab#cd"}));
  EXPECT_EQ(Text_Lines(sans, Text_Prepare(Text_FormatReal(3.14159)), -1), (Lines{"3.14"}));
}

// Empty text and a null font both measure 1, never 0; height is the first line's height plus sep
// for each further line, so three lines at sep 30 give m + 60 and at 2.5 give m + 5; a negative
// sep uses the line height.
TEST_F(TextLayout, Measuring) {
  int m = Text_LineHeight(sans);
  EXPECT_EQ(m, Font_Metrics(sans).height);
  EXPECT_EQ(Text_Width(sans, ""), 1);
  EXPECT_EQ(Text_Height(sans, ""), 1);
  EXPECT_EQ(Text_Width(nullptr, "abc"), 1);
  EXPECT_EQ(Text_Height(nullptr, "abc"), 1);
  EXPECT_EQ(Text_Width(sans, "a\nbbbb\ncc"), Font_TextWidth(sans, "bbbb"));
  EXPECT_EQ(Text_Height(sans, "a"), m);
  EXPECT_EQ(Text_Height(sans, "a\nb"), 2 * m);
  EXPECT_EQ(Text_Height(sans, "a\nb\nc", 30), m + 60);
  EXPECT_EQ(Text_Height(sans, "a\nb\nc", 2.5), m + 5.0);
  EXPECT_EQ(Text_Height(sans, "a\nb", -1), 2 * m);
  // The wrapped forms measure the wrapped lines.
  EXPECT_EQ(Text_Width(mono, "aaa bb", 0), 4 * cw);
  // Three wrapped lines, "aaa ", "bb " and "c", at sep 20 measure the line height plus 40.
  EXPECT_EQ(Text_Height(mono, "aaa bb c", 20, 0), Text_LineHeight(mono) + 40);
  EXPECT_EQ(Text_Width(mono, "aaa bb", -1), 6 * cw);
}

// The offset is 0 for align 0, -(width / 2) with integer division for align 1 (51 and 50 both give
// -25, 1 gives 0) and -width for align 2; any other align gives 0.
TEST(TextRules, AlignmentOffsets) {
  struct Case {
    int width, align, offset;
  } cases[] = {{51, 0, 0}, {51, 1, -25}, {51, 2, -51}, {50, 1, -25}, {0, 1, 0}, {51, 5, 0}, {1, 1, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(Text_AlignOffset(c.width, c.align), c.offset) << c.width << " " << c.align;
}

// Each line is shifted by its own width, not the widest, and the shift follows the rotated
// baseline at each angle tried.
TEST_F(TextLayout, AlignmentShiftsEachLineByItsOwnWidth) {
  const std::string text = "Centre me\nand me too";
  for (double angle : {0.0, 90.0, 30.0}) {
    Canvas left(300, 300), centred(300, 300), right(300, 300);
    // Drawing each line left-aligned where the aligned line would start must
    // give the same pixels.
    TTextPlacement a = At(150, 150);
    a.angle = angle;
    a.align = 1;
    Text_Draw(sans, centred.View(), text, a);
    a.align = 2;
    Text_Draw(sans, right.View(), text, a);
    Canvas centredByHand(300, 300), rightByHand(300, 300);
    double rad = angle * 3.14159265358979323846 / 180;
    Lines lines = Text_Lines(sans, text, -1);
    for (size_t i = 0; i < lines.size(); ++i) {
      int width = Font_TextWidth(sans, lines[i]);
      // Line i starts i line heights down the rotated text, along (sin, cos) of the angle in a
      // y-down view.
      double lx = 150 + i * Text_LineHeight(sans) * std::sin(rad),
             ly = 150 + i * Text_LineHeight(sans) * std::cos(rad);
      for (int k = 0; k < 2; ++k) {
        // These shifts repeat what Text_AlignOffset gives for centre and right alignment.
        int shift = k == 0 ? -(width / 2) : -width;
        // The shift runs along the text direction (cos, -sin), with y growing downwards.
        TTextPlacement p = At(lx + std::cos(rad) * shift, ly - std::sin(rad) * shift);
        p.angle = angle;
        Text_Draw(sans, (k == 0 ? centredByHand : rightByHand).View(), lines[i], p);
      }
    }
    EXPECT_GT(centred.Painted(), 0);
    EXPECT_EQ(centred.px, centredByHand.px) << angle;
    EXPECT_EQ(right.px, rightByHand.px) << angle;
  }
}

// Centring 51 pixels moves the start by -25, so a centre at 100 must match a left edge at 75.
TEST_F(TextLayout, FiftyOnePixelsCentredMoveTwentyFiveLeft) {
  // A text exactly 51 pixels wide from two kinds of letters.
  std::string text;
  for (char a : std::string("ilmnoW")) {
    for (char b : std::string(" .aeMx")) {
      int wa = Font_TextWidth(sans, std::string(1, a)), wb = Font_TextWidth(sans, std::string(1, b));
      // For a letter pair it tries n copies of a and fills the rest with b when the remainder
      // divides evenly; the text.empty() test keeps the first string found.
      for (int n = 0; n * wa <= 51 && text.empty(); ++n)
        if ((51 - n * wa) % wb == 0) text = std::string(n, a) + std::string((51 - n * wa) / wb, b);
    }
  }
  ASSERT_EQ(Font_TextWidth(sans, text), 51) << text;
  Canvas leftCanvas(200, 40), centred(200, 40);
  Text_Draw(sans, leftCanvas.View(), text, At(75, 5));
  TTextPlacement c = At(100, 5);
  c.align = 1;
  Text_Draw(sans, centred.View(), text, c);
  EXPECT_GT(centred.Painted(), 0);
  EXPECT_EQ(leftCanvas.px, centred.px);
}

// Lines are spaced by sep along the rotated direction, and a negative sep means the font's line
// height, the rule repeated on the sep line below.
TEST_F(TextLayout, LinesFollowTheLineDistanceAndAngle) {
  struct Case {
    double sep, angle;
  } cases[] = {{-1, 0}, {30, 0}, {30, 90}, {25, 180}, {-1, 45}};
  for (const Case& k : cases) {
    Canvas together(300, 300), apart(300, 300);
    TTextPlacement p = At(150, 150);
    p.sep = k.sep;
    p.angle = k.angle;
    Text_Draw(sans, together.View(), "first\nsecond\nthird", p);
    double sep = k.sep < 0 ? Text_LineHeight(sans) : k.sep;
    double rad = k.angle * 3.14159265358979323846 / 180;
    const char* lines[] = {"first", "second", "third"};
    for (int i = 0; i < 3; ++i) {
      TTextPlacement q = At(150 + i * sep * std::sin(rad), 150 + i * sep * std::cos(rad));
      q.angle = k.angle;
      Text_Draw(sans, apart.View(), lines[i], q);
    }
    EXPECT_GT(together.Painted(), 0);
    EXPECT_EQ(together.px, apart.px) << k.sep << " " << k.angle;
  }
}

TEST_F(TextLayout, WrappedDrawingAndTheOffset) {
  Canvas wrapped(300, 200), byHand(300, 200), offset(300, 200);
  TTextPlacement p = At(10, 10);
  // Width 0 wraps each word onto its own line, which the two hand-placed lines repeat.
  p.w = 0;
  Text_Draw(mono, wrapped.View(), "one two", p);
  Text_Draw(mono, byHand.View(), "one ", At(10, 10));
  Text_Draw(mono, byHand.View(), "two", At(10, 10 + Text_LineHeight(mono)));
  EXPECT_EQ(wrapped.px, byHand.px);
  // The offset of the view being drawn is taken away from the position.
  TTextPlacement o = At(110, 60);
  o.w = 0;
  o.offsetX = 100;
  o.offsetY = 50;
  Text_Draw(mono, offset.View(), "one two", o);
  EXPECT_EQ(offset.px, wrapped.px);
  // Nothing to draw into, or no font: nothing happens.
  Text_Draw(mono, TPixelView{}, "x", At(0, 0));
  Text_Draw(nullptr, wrapped.View(), "x", At(0, 0));
  EXPECT_EQ(offset.px, wrapped.px);
}

// The lines are name, size, colour, bold, italic, underline and strike-out, split on LF or CR LF,
// with extra lines ignored; style bits are bold 1, italic 2, underline 4 and strike-out 8, so bold
// with underline is 5.
TEST(TextRules, FontDescriptions) {
  TFontDesc d;
  int32_t colour = -1;
  ASSERT_TRUE(Text_ParseFontDescription("Times New Roman\r\n14\r\n255\r\n1\r\n0\r\n1\r\n0", d, colour));
  EXPECT_EQ(d.name, "Times New Roman");
  EXPECT_EQ(d.size, 14);
  EXPECT_EQ(colour, 255);
  EXPECT_TRUE(d.bold);
  EXPECT_FALSE(d.italic);
  EXPECT_TRUE(d.underline);
  EXPECT_FALSE(d.strikeOut);
  EXPECT_EQ(Text_Style(d), 5);
  ASSERT_TRUE(Text_ParseFontDescription("Arial\n10\n16711680\n0\n1\n0\n1\nextra\n", d, colour));
  EXPECT_EQ(d.name, "Arial");
  EXPECT_EQ(colour, 16711680);
  EXPECT_EQ(Text_Style(d), 10);
  // Only "1" switches a style on.
  ASSERT_TRUE(Text_ParseFontDescription("Arial\n10\n0\n2\ntrue\n 1\n1", d, colour));
  EXPECT_EQ(Text_Style(d), 8);
  // Too few lines, or a size or colour that is no whole number: unchanged.
  TFontDesc before = d;
  for (const char* bad :
       {"Arial\n10\n0\n0\n0\n0", "Arial\n1.5\n0\n0\n0\n0\n0", "Arial\n10\nred\n0\n0\n0\n0", ""}) {
    colour = 77;
    EXPECT_FALSE(Text_ParseFontDescription(bad, d, colour)) << bad;
    EXPECT_EQ(d, before);
    EXPECT_EQ(colour, 77);
  }
  TFontDesc s;
  // 15 sets all four bits; 6, italic with underline, reads back unchanged.
  Text_SetStyle(s, 15);
  EXPECT_TRUE(s.bold && s.italic && s.underline && s.strikeOut);
  Text_SetStyle(s, 6);
  EXPECT_EQ(Text_Style(s), 6);
}

}  // namespace
