// The software surface: fills, clipped, keyed and stretched blits.
#include "Files/Graphics/Graphics_Surface.h"

#include <gtest/gtest.h>

#include "Files/Platform/Platform_Color.h"

namespace {
// A w x h surface whose pixel (x, y) has the game colour x + 16 * y + 1.
void MakeNumbered(DDSurface& s, int32_t w, int32_t h) {
  ASSERT_TRUE(s.Create(w, h, true, 0, false));
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) s.Row(y)[x] = Color_ToPixel(uint32_t(x + 16 * y + 1));
}

// The target as rows of numbers (0 where untouched).
std::vector<std::vector<uint32_t>> Grid(const DDSurface& s) {
  std::vector<std::vector<uint32_t>> g(s.Height(), std::vector<uint32_t>(s.Width()));
  for (int32_t y = 0; y < s.Height(); ++y)
    for (int32_t x = 0; x < s.Width(); ++x) g[y][x] = s.ColorAt(x, y);
  return g;
}
}  // namespace

TEST(GraphicsSurface, FillsAndKeysUseTheSurfacePixelLayout) {
  DDSurface s;
  EXPECT_FALSE(s.Create(0, 5, true, 0, false));
  EXPECT_FALSE(s.Exists());
  ASSERT_TRUE(s.Create(3, 2, true, Color_Make(10, 20, 30), true));
  // A transparent surface starts filled with its key.
  EXPECT_EQ(s.Row(0)[0], 0x0A141Eu);
  EXPECT_EQ(s.KeyPixel(), 0x0A141Eu);
  EXPECT_TRUE(s.Fill(Color_Make(1, 2, 3)));
  EXPECT_EQ(s.ColorAt(2, 1), Color_Make(1, 2, 3));
  s.SetClip(TRect{1, 0, 9, 1});
  EXPECT_EQ(s.Clip(), (TRect{1, 0, 3, 1}));
  s.FillRect(TRect{-5, -5, 50, 50}, 0xFF);
  EXPECT_EQ(s.ColorAt(0, 0), Color_Make(1, 2, 3));
  EXPECT_EQ(s.ColorAt(1, 0), 0xFFu);
  EXPECT_EQ(s.ColorAt(1, 1), Color_Make(1, 2, 3));
}

TEST(GraphicsSurface, BlitClipsEachEdgeAndMovesTheSource) {
  DDSurface src, dst;
  MakeNumbered(src, 4, 3);
  ASSERT_TRUE(dst.Create(5, 4, true, 0, false));
  dst.SetClip(TRect{1, 1, 4, 3});
  EXPECT_TRUE(dst.Draw(-1, 0, src, true, 1, 1));
  // Source (2..4, 1..3) lands at (1..3, 1..2).
  auto g = Grid(dst);
  // Columns: dest x = 1 shows source x = 2, 2 shows 3; x = 3 is past the source.
  EXPECT_EQ(g[1][1], 16u + 2 + 1);
  EXPECT_EQ(g[1][2], 16u + 3 + 1);
  EXPECT_EQ(g[1][3], 0u);
  EXPECT_EQ(g[2][1], 32u + 2 + 1);
  EXPECT_EQ(g[0][1], 0u);
  EXPECT_EQ(g[3][1], 0u);
  EXPECT_EQ(g[1][0], 0u);
  // Wholly outside: nothing, and still no failure.
  DDSurface empty;
  EXPECT_TRUE(dst.Draw(100, 100, src, true, 1, 1));
  EXPECT_TRUE(dst.Draw(0, 0, empty, true, 1, 1));
  EXPECT_TRUE(dst.Draw(0, 0, src, true, 0, 1));
  EXPECT_EQ(Grid(dst), g);
}

TEST(GraphicsSurface, ColorKeyLeavesTheTargetShowing) {
  DDSurface src, dst;
  ASSERT_TRUE(src.Create(2, 2, true, Color_Make(0, 255, 0), true));
  src.Row(0)[1] = Color_ToPixel(0x0000FF);
  ASSERT_TRUE(dst.Create(2, 2, true, 0, false));
  dst.Fill(0x123456);
  dst.Draw(0, 0, src, true, 1, 1);
  EXPECT_EQ(dst.ColorAt(0, 0), 0x123456u);
  EXPECT_EQ(dst.ColorAt(1, 0), 0x0000FFu);
  EXPECT_EQ(dst.ColorAt(1, 1), 0x123456u);
}

TEST(GraphicsSurface, StretchTakesThePixelUnderEachCentre) {
  DDSurface src, dst;
  MakeNumbered(src, 2, 1);
  ASSERT_TRUE(dst.Create(6, 2, true, 0, false));
  dst.Draw(0, 0, src, true, 2.5, 2);  // 2 x 1 becomes round(5) x 2
  std::vector<uint32_t> row0, row1;
  for (int32_t x = 0; x < 6; ++x) row0.push_back(dst.ColorAt(x, 0)), row1.push_back(dst.ColorAt(x, 1));
  // Centres at 0.5, 1.5 .. 4.5 of 5 map to 0.2, 0.6, 1.0, 1.4, 1.8 of 2.
  EXPECT_EQ(row0, (std::vector<uint32_t>{1, 1, 2, 2, 2, 0}));
  EXPECT_EQ(row1, row0);
  // Halving keeps every other pixel.
  DDSurface big, small;
  MakeNumbered(big, 4, 4);
  ASSERT_TRUE(small.Create(2, 2, true, 0, false));
  small.Draw(0, 0, big, true, 0.5, 0.5);
  EXPECT_EQ(small.ColorAt(0, 0), 1u + 1 + 16);  // source (1, 1)
  EXPECT_EQ(small.ColorAt(1, 1), 3u + 1 + 48);  // source (3, 3)
}

TEST(GraphicsSurface, SourceRectanglesPastTheSourceDrawWhatIsThere) {
  DDSurface src, dst;
  MakeNumbered(src, 3, 3);
  ASSERT_TRUE(dst.Create(4, 4, true, 0, false));
  dst.DrawRect(0, 0, TRect{-1, 2, 5, 9}, src, true, 1, 1);
  // Only row 2 of the source exists; it lands one to the right.
  EXPECT_EQ(dst.ColorAt(0, 0), 0u);
  EXPECT_EQ(dst.ColorAt(1, 0), 33u);
  EXPECT_EQ(dst.ColorAt(3, 0), 35u);
  EXPECT_EQ(dst.ColorAt(1, 1), 0u);
}

TEST(GraphicsSurface, DrawingOntoItselfMovesOverlappingPartsWhole) {
  DDSurface s;
  MakeNumbered(s, 4, 1);
  s.DrawRect(1, 0, TRect{0, 0, 3, 1}, s, true, 1, 1);
  std::vector<uint32_t> row;
  for (int32_t x = 0; x < 4; ++x) row.push_back(s.ColorAt(x, 0));
  EXPECT_EQ(row, (std::vector<uint32_t>{1, 1, 2, 3}));
}

TEST(GraphicsSurface, BitmapsGoInAndOutThroughTheClip) {
  DDSurface s;
  ASSERT_TRUE(s.Create(3, 3, true, 0, false));
  CBitmap24 bm(2, 2, 0x00FF00);
  bm.SetPixel(1, 0, 0x0000FF);
  s.SetClip(TRect{0, 0, 3, 2});
  s.PutBitmap(bm, 1, 0, true);  // the key (bottom-left, green) is left out
  EXPECT_EQ(s.ColorAt(1, 0), 0u);
  EXPECT_EQ(s.ColorAt(2, 0), 0x0000FFu);
  s.PutBitmap(bm, 0, 1, false);
  EXPECT_EQ(s.ColorAt(0, 1), 0x00FF00u);
  EXPECT_EQ(s.ColorAt(0, 2), 0u);  // outside the clip
  CBitmap24 out = s.GetBitmap(TRect{2, 0, 4, 1});
  EXPECT_EQ(out.Width(), 2);
  EXPECT_EQ(out.Pixel(0, 0), 0x0000FFu);
  EXPECT_EQ(out.Pixel(1, 0), 0u);
  // Rectangles from game numbers: far outside, spanning more than an int,
  // inverted, or larger than any picture.
  CBitmap24 far = s.GetBitmap(TRect{INT32_MAX - 1, INT32_MAX - 1, INT32_MAX, INT32_MAX});
  ASSERT_EQ(far.Width(), 1);
  EXPECT_EQ(far.Pixel(0, 0), 0u);
  CBitmap24 wrapped = s.GetBitmap(TRect{INT32_MAX - 1, 0, INT32_MAX, 1});
  ASSERT_EQ(wrapped.Width(), 1);
  EXPECT_EQ(wrapped.Pixel(0, 0), 0u);
  EXPECT_EQ(s.GetBitmap(TRect{INT32_MIN, 0, INT32_MAX, 1}).Width(), 0) << "wider than any picture";
  EXPECT_EQ(s.GetBitmap(TRect{2, 2, 1, 1}).Width(), 0) << "inverted";
}
