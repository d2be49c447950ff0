// Images in 24-bit form: decoding bitmap files (hostile ones too), the
// transparent colour, the bounding box and the blend.
#include "Files/Support/Support_Bitmap24.h"

#include <gtest/gtest.h>

#include <cstring>

#include "Code_Fixture.h"
#include "Files/Platform/Platform_Color.h"

namespace {
void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (8 * i));
}

// A 3 x 2 picture: top row red, green, blue; bottom row white, black, grey.
CBitmap24 Sample() {
  CBitmap24 bm(3, 2);
  bm.SetPixel(0, 0, 0x0000FF);
  bm.SetPixel(1, 0, 0x00FF00);
  bm.SetPixel(2, 0, 0xFF0000);
  bm.SetPixel(0, 1, 0xFFFFFF);
  bm.SetPixel(1, 1, 0x000000);
  bm.SetPixel(2, 1, 0x808080);
  return bm;
}

void ExpectSame(const CBitmap24& a, const CBitmap24& b) {
  ASSERT_EQ(a.Width(), b.Width());
  ASSERT_EQ(a.Height(), b.Height());
  for (int32_t y = 0; y < a.Height(); ++y)
    for (int32_t x = 0; x < a.Width(); ++x) EXPECT_EQ(a.Pixel(x, y), b.Pixel(x, y)) << x << "," << y;
}

using Bitmap24Test = CodeTest;
}  // namespace

TEST(Bitmap24, BlankSizesBelowOneBecomeOne) {
  CBitmap24 bm(0, -5, 0x123456);
  EXPECT_EQ(bm.Width(), 1);
  EXPECT_EQ(bm.Height(), 1);
  EXPECT_EQ(bm.Pixel(0, 0), 0x123456u);
  EXPECT_EQ(bm.Pixel(1, 0), 0u);  // outside reads 0
  EXPECT_TRUE(CBitmap24().Empty());
}

TEST(Bitmap24, EncodedFileHasBottomUpPaddedRowsInBlueGreenRed) {
  std::vector<uint8_t> file = Bitmap24_Encode(Sample());
  ASSERT_EQ(file.size(), 54u + 2 * 12);  // 3 pixels = 9 bytes, padded to 12
  EXPECT_EQ(file[0], 'B');
  EXPECT_EQ(file[28], 24);
  // The first stored row is the bottom one: white, black, grey.
  const uint8_t bottom[9] = {0xFF, 0xFF, 0xFF, 0, 0, 0, 0x80, 0x80, 0x80};
  EXPECT_EQ(std::memcmp(&file[54], bottom, 9), 0);
  // Then the top row: red (stored b, g, r = 0, 0, FF), green, blue.
  const uint8_t top[9] = {0, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0, 0};
  EXPECT_EQ(std::memcmp(&file[54 + 12], top, 9), 0);
  auto back = Bitmap24_Decode(file.data(), file.size());
  ASSERT_TRUE(back);
  ExpectSame(*back, Sample());
}

TEST(Bitmap24, TopDownFilesAreReadTopRowFirst) {
  std::vector<uint8_t> file = Bitmap24_Encode(Sample());
  // Negative height: the same bytes now list the rows top-down.
  Put32(file, 22, static_cast<uint32_t>(-2));
  auto bm = Bitmap24_Decode(file.data(), file.size());
  ASSERT_TRUE(bm);
  EXPECT_EQ(bm->Pixel(0, 0), 0xFFFFFFu);
  EXPECT_EQ(bm->Pixel(0, 1), 0x0000FFu);
}

TEST(Bitmap24, HostileHeadersAreRejected) {
  const std::vector<uint8_t> good = Bitmap24_Encode(Sample());
  struct Case {
    const char* what;
    size_t at;
    uint32_t value;
    size_t truncateTo;  // 0 = keep the length
  };
  const Case cases[] = {
      {"pixels cut short", 0, 0, good.size() - 1},
      {"header only", 0, 0, 54},
      {"shorter than a header", 0, 0, 20},
      {"width beyond the data", 18, 1000, 0},
      {"height beyond the data", 22, 1000, 0},
      {"huge width", 18, 0x7FFFFFFF, 0},
      {"huge negative height", 22, 0x80000000, 0},
      {"zero width", 18, 0, 0},
      {"pixel offset past the end", 10, 0xFFFFFFF0, 0},
      {"8 bits per pixel", 28, 8, 0},
      {"compressed", 30, 1, 0},
      {"info header larger than the file", 14, 0x10000, 0},
      {"old small info header", 14, 12, 0},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> b = good;
    if (c.truncateTo) b.resize(c.truncateTo);
    if (c.at == 28)
      b[28] = uint8_t(c.value);
    else if (c.at)
      Put32(b, c.at, c.value);
    EXPECT_EQ(Bitmap24_Decode(b.data(), b.size()), nullptr) << c.what;
  }
  const uint8_t notBitmap[60] = {'P', 'N'};
  EXPECT_EQ(Bitmap24_Decode(notBitmap, sizeof notBitmap), nullptr);
  EXPECT_EQ(Bitmap24_Decode(static_cast<const CStream*>(nullptr)), nullptr);
}

TEST_F(Bitmap24Test, TransparentColorIsTheBottomLeftPixel) {
  CBitmap24 bm = Sample();
  EXPECT_EQ(Bitmap24_TransparentColor(&bm), 0xFFFFFFu);
  EXPECT_TRUE(Reported().empty());
  EXPECT_EQ(Bitmap24_TransparentColor(nullptr), 0u);
  CBitmap24 empty;
  EXPECT_EQ(Bitmap24_TransparentColor(&empty), 0u);
  ASSERT_EQ(Reported().size(), 2u);
  EXPECT_EQ(Reported()[0].message,
            "ERROR in handling bitmap:\r\nInternal error in Bitmap24_TransparentColor.");
  EXPECT_FALSE(Reported()[0].fatal);
}

TEST_F(Bitmap24Test, BoundingBoxCoversPixelsThatDifferFromTheBottomLeft) {
  CBitmap24 bm(8, 6, 0x00FF00);
  bm.SetPixel(2, 1, 0x0000FF);
  bm.SetPixel(5, 3, 0x000001);  // differs by one bit: still opaque
  EXPECT_EQ(Bitmap24_BoundingBox(&bm), (TRect{2, 1, 5, 3}));
  // Every pixel transparent: the start values stay (left > right).
  CBitmap24 clear(8, 6, 0x00FF00);
  EXPECT_EQ(Bitmap24_BoundingBox(&clear), (TRect{7, 5, 0, 0}));
  EXPECT_TRUE(Reported().empty());
  EXPECT_EQ(Bitmap24_BoundingBox(nullptr), (TRect{0, 0, 0, 0}));
  ASSERT_EQ(Reported().size(), 1u);
  EXPECT_EQ(Reported()[0].message, "ERROR in handling bitmap:\r\nInternal error in Bitmap24_BoundingBox.");
}

TEST(Bitmap24, BlendRoundsHalvesToEvenAndSkipsTheKey) {
  // (256 - 128) * 1 + 128 * 2 = 384 = 1.5 * 256 -> 2; (128 * 2 + 128 * 3) / 256 = 2.5 -> 2
  EXPECT_EQ(Color_BlendChannel(1, 2, 128), 2u);
  EXPECT_EQ(Color_BlendChannel(2, 3, 128), 2u);
  EXPECT_EQ(Color_BlendChannel(0, 255, 256), 255u);
  EXPECT_EQ(Color_BlendChannel(200, 0, 0), 200u);
  EXPECT_EQ(Color_BlendChannel(100, 200, 64), 125u);  // 0.75 * 100 + 0.25 * 200

  CBitmap24 dst(3, 1, Color_Make(100, 0, 255));
  CBitmap24 src(2, 2, Color_Make(200, 40, 0));
  src.SetPixel(1, 0, 0x000000);             // differs from the bottom-left
  src.SetPixel(0, 1, Color_Make(9, 9, 9));  // the key
  src.SetPixel(1, 1, Color_Make(9, 9, 9));
  src.SetPixel(0, 0, Color_Make(9, 9, 9));  // the key again at the top row
  Bitmap24_Blend(dst, src, 64, true);
  EXPECT_EQ(dst.Pixel(0, 0), Color_Make(100, 0, 255));  // key skipped
  EXPECT_EQ(dst.Pixel(1, 0), Color_Make(75, 0, 191));   // 0.75 * 255 = 191.25
  EXPECT_EQ(dst.Pixel(2, 0), Color_Make(100, 0, 255));  // outside the source
  Bitmap24_Blend(dst, src, 999, false);                 // clamped to 256: a copy
  EXPECT_EQ(dst.Pixel(0, 0), Color_Make(9, 9, 9));
}

TEST(Bitmap24, DrawClipsAndMasksTheSourceKey) {
  CBitmap24 dst(4, 3, 0x111111);
  CBitmap24 src(2, 2, 0x222222);
  src.SetPixel(1, 0, 0x333333);  // the only pixel not equal to the key (bottom-left)
  dst.Draw(src, 3, -1, true);    // only (0, 1) and (1, 1) of the source could land, then clip
  dst.Draw(src, 1, 1, true);
  EXPECT_EQ(dst.Pixel(1, 1), 0x111111u);
  EXPECT_EQ(dst.Pixel(2, 1), 0x333333u);
  EXPECT_EQ(dst.Pixel(2, 2), 0x111111u);
  dst.Draw(src, -1, 1, false);
  EXPECT_EQ(dst.Pixel(0, 1), 0x333333u);
  EXPECT_EQ(dst.Pixel(0, 2), 0x222222u);
  CBitmap24 crop = dst.Crop(3, 2, 2, 2, 0xABCDEF);
  EXPECT_EQ(crop.Pixel(0, 0), dst.Pixel(3, 2));
  EXPECT_EQ(crop.Pixel(1, 0), 0xABCDEFu);
  EXPECT_EQ(crop.Pixel(0, 1), 0xABCDEFu);
}

TEST(Bitmap24, ColorsSwapToSurfacePixels) {
  EXPECT_EQ(Color_ToPixel(Color_Make(1, 2, 3)), 0x010203u);
  EXPECT_EQ(Color_FromPixel(0xFF010203u), Color_Make(1, 2, 3));
}
