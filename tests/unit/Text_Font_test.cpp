// Fonts: names found, sizes, measures, the glyph cache and drawing one line
// into plain pixels, with the fonts the set-up installs.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "Files/Platform/Platform_Font.h"

namespace {

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kInk = 0x123456;

TFontDesc Desc(const std::string& name, int size, bool bold = false, bool italic = false) {
  TFontDesc d;
  d.name = name;
  d.size = size;
  d.bold = bold;
  d.italic = italic;
  return d;
}

// A white canvas and the box of what got painted on it.
struct Canvas {
  int w, h;
  std::vector<uint32_t> px;
  Canvas(int width, int height) : w(width), h(height), px(static_cast<size_t>(width) * height, kWhite) {}
  TPixelView View() { return Font_View(px.data(), w, h); }
  int minX = 0, minY = 0, maxX = -1, maxY = -1, count = 0;
  void Box() {
    minX = w, minY = h, maxX = -1, maxY = -1, count = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (px[y * w + x] != kWhite) {
          minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y),
          maxY = std::max(maxY, y);
          ++count;
        }
  }
};

class TextFont : public ::testing::Test {
 protected:
  void SetUp() override { Font_Reset(); }
  void TearDown() override { Font_Reset(); }
};

TEST_F(TextFont, GameFontNamesFindMetricCompatibleFonts) {
  struct Case {
    const char* name;
    const char* family;
  } cases[] = {
      {"Arial", "Liberation Sans"},
      {"arial", "Liberation Sans"},
      {"Times New Roman", "Liberation Serif"},
      {"Courier New", "Liberation Mono"},
      {"MS Sans Serif", "Liberation Sans"},
      {"Tahoma", "DejaVu Sans"},
  };
  for (const Case& c : cases) {
    TFont* f = Font_Get(Desc(c.name, 12));
    EXPECT_EQ(Font_Family(f).rfind(c.family, 0), 0u) << c.name << " -> " << Font_Family(f);
  }
}

TEST_F(TextFont, UnknownAndOddRequestsStillGiveAUsableFont) {
  for (const TFontDesc& d : {Desc("No Such Font At All", 12), Desc("", 12), Desc("Arial", 0),
                             Desc("Arial", -12), Desc("Arial", 100000), Desc("Arial", -2147483647 - 1)}) {
    TFont* f = Font_Get(d);
    ASSERT_NE(f, nullptr);
    EXPECT_FALSE(Font_File(f).empty()) << d.name << " " << d.size;
    EXPECT_GT(Font_Metrics(f).height, 0);
    EXPECT_GT(Font_TextWidth(f, "Hello"), 0);
  }
  // An unknown name falls back to a sans-serif font.
  std::string family = Font_Family(Font_Get(Desc("No Such Font At All", 12)));
  EXPECT_TRUE(family.find("Sans") != std::string::npos) << family;
  EXPECT_EQ(Font_Metrics(Font_Get(Desc("Arial", 100000))).emPixels, 1000);
}

TEST_F(TextFont, PointsAreTakenAt96DotsPerInch) {
  struct Case {
    int points, em;
  } cases[] = {{12, 16}, {10, 13}, {8, 11}, {9, 12}, {24, 32}, {72, 96}, {1, 1}};
  for (const Case& c : cases) {
    const TFontMetrics& m = Font_Metrics(Font_Get(Desc("Arial", c.points)));
    EXPECT_EQ(m.emPixels, c.em) << c.points;
    EXPECT_EQ(m.height, m.ascent + m.descent);
    // The cell of these fonts is a little taller than the em.
    if (c.points >= 8) {
      EXPECT_GT(m.height, c.em) << c.points;
      EXPECT_LT(m.height, c.em * 3 / 2) << c.points;
    }
  }
  // A negative size asks for a cell of that height.
  EXPECT_NEAR(Font_Metrics(Font_Get(Desc("Arial", -12))).height, 16, 1);
}

TEST_F(TextFont, WidthsAreSumsOfAdvances) {
  TFont* f = Font_Get(Desc("Arial", 12));
  EXPECT_EQ(Font_TextWidth(f, ""), 0);
  EXPECT_EQ(Font_TextWidth(f, "AVAV"), 2 * Font_TextWidth(f, "AV"));  // no kerning
  EXPECT_EQ(Font_TextWidth(f, "Hello"), Font_TextWidth(f, "He") + Font_TextWidth(f, "llo"));
  EXPECT_GT(Font_TextWidth(f, "W"), Font_TextWidth(f, "i"));
  // A larger size is wider.
  EXPECT_GT(Font_TextWidth(Font_Get(Desc("Arial", 24)), "Hello"), Font_TextWidth(f, "Hello"));
  // A fixed-pitch font gives every character the same advance.
  TFont* mono = Font_Get(Desc("Courier New", 12));
  int one = Font_TextWidth(mono, "i");
  EXPECT_GT(one, 0);
  EXPECT_EQ(Font_TextWidth(mono, "iWm.@"), 5 * one);
}

TEST_F(TextFont, GameBytesAreWindows1252) {
  EXPECT_EQ(Font_ByteToChar('A'), U'A');
  EXPECT_EQ(Font_ByteToChar(0x80), U'\u20AC');
  EXPECT_EQ(Font_ByteToChar(0x93), U'\u201C');
  EXPECT_EQ(Font_ByteToChar(0xE9), U'\u00E9');
  TFont* f = Font_Get(Desc("Arial", 12));
  EXPECT_EQ(Font_TextWidth(f, "\x80"), Font_CharWidth(f, U'\u20AC'));
  EXPECT_EQ(Font_TextWidth(f, "caf\xE9"), Font_TextWidthU(f, U"caf\u00E9"));
}

TEST_F(TextFont, SynthesisedBoldWhenTheFamilyHasNone) {
  // This family comes in one weight only, so bold is made from the plain face.
  TFont* plain = Font_Get(Desc("DejaVu Math TeX Gyre", 12));
  TFont* bold = Font_Get(Desc("DejaVu Math TeX Gyre", 12, true));
  if (Font_Family(plain).find("DejaVu Math") == std::string::npos) GTEST_SKIP() << "font not installed";
  EXPECT_EQ(Font_File(plain), Font_File(bold));
  EXPECT_EQ(Font_TextWidth(bold, "abc"), Font_TextWidth(plain, "abc") + 3);
  // A family with a real bold face uses it.
  EXPECT_NE(Font_File(Font_Get(Desc("Arial", 12))), Font_File(Font_Get(Desc("Arial", 12, true))));
}

TEST_F(TextFont, HardEdgedTextUsesOnlyTheTextColourInsideItsCell) {
  TFont* f = Font_Get(Desc("Arial", 12));
  Canvas c(200, 60);
  Font_DrawText(f, c.View(), 10, 20, "Hello, World", 0, kInk);
  c.Box();
  ASSERT_GT(c.count, 20);
  std::set<uint32_t> colours(c.px.begin(), c.px.end());
  EXPECT_EQ(colours, (std::set<uint32_t>{kWhite, kInk}));
  const TFontMetrics& m = Font_Metrics(f);
  EXPECT_GE(c.minX, 10);
  EXPECT_LT(c.maxX, 10 + Font_TextWidth(f, "Hello, World"));
  EXPECT_GE(c.minY, 20);
  EXPECT_LT(c.maxY, 20 + m.height);
  // The capitals stand on the baseline: the lowest row of "H" is just above it.
  Canvas h(40, 40);
  Font_DrawText(f, h.View(), 0, 0, "H", 0, kInk);
  h.Box();
  EXPECT_EQ(h.maxY, m.ascent - 1);
}

TEST_F(TextFont, SmoothTextBlendsItsEdges) {
  TFontDesc d = Desc("Arial", 12);
  d.smooth = true;
  Canvas c(200, 60);
  Font_DrawText(Font_Get(d), c.View(), 10, 20, "Hello, World", 0, 0x000000);
  std::set<uint32_t> colours(c.px.begin(), c.px.end());
  EXPECT_GT(colours.size(), 3u);
  // Hard and smooth text break lines at the same places.
  EXPECT_EQ(Font_TextWidth(Font_Get(d), "Hello, World"),
            Font_TextWidth(Font_Get(Desc("Arial", 12)), "Hello, World"));
}

TEST_F(TextFont, DrawingStaysInsideTheClipRectangle) {
  TFont* f = Font_Get(Desc("Arial", 20));
  Canvas c(100, 60);
  TPixelView v = c.View();
  v.clipLeft = 20, v.clipTop = 10, v.clipRight = 50, v.clipBottom = 30;
  for (double angle : {0.0, 30.0, 90.0, 180.0, 270.0}) Font_DrawText(f, v, 5, 5, "WWWWWWWW", angle, kInk);
  Font_DrawText(f, v, -1000, -1000, "far away", 0, kInk);
  c.Box();
  EXPECT_GT(c.count, 0);
  EXPECT_GE(c.minX, 20);
  EXPECT_LT(c.maxX, 50);
  EXPECT_GE(c.minY, 10);
  EXPECT_LT(c.maxY, 30);
  // A clip rectangle beyond the view and a missing buffer are harmless.
  v.clipLeft = -50, v.clipTop = -50, v.clipRight = 5000, v.clipBottom = 5000;
  Font_DrawText(f, v, -3, -3, "edge", 45, kInk);
  Font_DrawText(f, TPixelView{}, 0, 0, "none", 0, kInk);
}

TEST_F(TextFont, TurnedTextRunsAlongItsAngle) {
  TFont* f = Font_Get(Desc("Arial", 16));
  int width = Font_TextWidth(f, "MMMMMMMM");
  int height = Font_Metrics(f).height;
  struct Case {
    double angle;
    int minX, maxX, minY, maxY;  // the box the text must lie in, around (200, 200)
  } cases[] = {
      {90, 200 - 1, 200 + height + 1, 200 - width - 1, 200 + 1},   // upwards, cell to the right
      {180, 200 - width - 1, 200 + 1, 200 - height - 1, 200 + 1},  // upside down, to the left
      {270, 200 - height - 1, 200 + 1, 200 - 1, 200 + width + 1},  // downwards
  };
  for (const Case& k : cases) {
    Canvas c(400, 400);
    Font_DrawText(f, c.View(), 200, 200, "MMMMMMMM", k.angle, kInk);
    c.Box();
    ASSERT_GT(c.count, 0) << k.angle;
    EXPECT_GE(c.minX, k.minX) << k.angle;
    EXPECT_LE(c.maxX, k.maxX) << k.angle;
    EXPECT_GE(c.minY, k.minY) << k.angle;
    EXPECT_LE(c.maxY, k.maxY) << k.angle;
    // It reaches along most of its length.
    int along = k.angle == 180 ? c.maxX - c.minX : c.maxY - c.minY;
    EXPECT_GT(along, width * 3 / 4) << k.angle;
  }
  // 45 degrees: up and to the right.
  Canvas c(400, 400);
  Font_DrawText(f, c.View(), 20, 380, "MMMMMMMM", 45, kInk);
  c.Box();
  EXPECT_GT(c.maxX - 20, width / 2);
  EXPECT_GT(380 - c.minY, width / 2);
}

TEST_F(TextFont, UnderlineAndStrikeOutAreBarsAcrossTheLine) {
  for (int style = 0; style < 2; ++style) {
    TFontDesc d = Desc("Arial", 12);
    (style == 0 ? d.underline : d.strikeOut) = true;
    TFont* f = Font_Get(d);
    const TFontMetrics& m = Font_Metrics(f);
    Canvas c(100, 40);
    Font_DrawText(f, c.View(), 5, 5, "    ", 0, kInk);  // spaces: only the bar shows
    c.Box();
    int top = style == 0 ? m.underlineTop : m.strikeTop;
    int thick = style == 0 ? m.underlineThickness : m.strikeThickness;
    EXPECT_EQ(c.minX, 5);
    EXPECT_EQ(c.maxX, 5 + Font_TextWidth(f, "    ") - 1);
    EXPECT_EQ(c.minY, 5 + top);
    EXPECT_EQ(c.maxY, 5 + top + thick - 1);
    EXPECT_EQ(c.count, (c.maxX - c.minX + 1) * thick);
  }
  TFontDesc d = Desc("Arial", 12);
  d.underline = true;
  const TFontMetrics& m = Font_Metrics(Font_Get(d));
  EXPECT_GT(m.underlineTop, m.ascent - 1);  // below the baseline
  EXPECT_LT(m.strikeTop, m.ascent);         // above it
}

TEST_F(TextFont, GlyphsAreRasterisedOncePerFontAndAngle) {
  TFont* f = Font_Get(Desc("Arial", 12));
  Canvas c(300, 60);
  Font_DrawText(f, c.View(), 0, 0, "abcabc", 0, kInk);
  TFontStats first = Font_Stats();
  EXPECT_EQ(first.rasterised, 3);
  for (int i = 0; i < 10; ++i) Font_DrawText(f, c.View(), i, 10, "cab", 0, kInk);
  EXPECT_EQ(Font_Stats().rasterised, 3);
  EXPECT_GT(Font_Stats().lookups, first.lookups);
  Font_DrawText(f, c.View(), 100, 50, "ab", 30, kInk);
  EXPECT_EQ(Font_Stats().rasterised, 5);
  Font_DrawText(f, c.View(), 100, 50, "ba", 30, kInk);
  EXPECT_EQ(Font_Stats().rasterised, 5);
  // The same description is the same font.
  EXPECT_EQ(Font_Get(Desc("Arial", 12)), f);
  EXPECT_NE(Font_Get(Desc("Arial", 13)), f);
}

}  // namespace
