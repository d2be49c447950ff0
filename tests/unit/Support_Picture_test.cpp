// Pictures read at run time: bitmap files whose colours are packed by masks,
// hostile masks included.
#include "Files/Support/Support_Picture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Files/Platform/Platform_Color.h"

namespace {
void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (8 * i));
}

// A 4 x 4 bitmap file of 32 bits a pixel with colour masks (compression 3),
// every pixel the same packed value.
std::vector<uint8_t> MaskedBmp(uint32_t red, uint32_t green, uint32_t blue, uint32_t pixel) {
  const int side = 4;
  std::vector<uint8_t> b(54 + 12 + side * side * 4, 0);
  b[0] = 'B', b[1] = 'M';
  Put32(b, 2, static_cast<uint32_t>(b.size()));
  Put32(b, 10, 54 + 12);
  Put32(b, 14, 40);
  Put32(b, 18, side);
  Put32(b, 22, side);
  b[26] = 1;
  b[28] = 32;
  Put32(b, 30, 3);
  Put32(b, 54, red);
  Put32(b, 58, green);
  Put32(b, 62, blue);
  for (int i = 0; i < side * side; ++i) Put32(b, 66 + 4 * i, pixel);
  return b;
}

struct TMaskCase {
  const char* name;
  uint32_t red, green, blue, pixel;
  bool read;
  uint32_t color;  // 0x00BBGGRR of every pixel when read
};

TEST(SupportPicture, BitmapColourMasksOfEveryWidthAreReadOrRefused) {
  const TMaskCase cases[] = {
      {"the usual 8 bits each", 0xFF0000, 0xFF00, 0xFF, 0x00102030, true, Color_Make(0x10, 0x20, 0x30)},
      {"red takes all 32 bits", 0xFFFFFFFF, 0xFF00, 0xFF, 0xFFFFFFFF, true, Color_Make(0xFF, 0xFF, 0xFF)},
      {"all 32 bits, half way", 0xFFFFFFFF, 0, 0, 0x80000000, true, Color_Make(0x80, 0, 0)},
      {"no mask reads as 0", 0, 0xFF00, 0, 0xFFFF, true, Color_Make(0, 0xFF, 0)},
      {"one bit", 0x80000000, 0x1, 0x2, 0x80000001, true, Color_Make(0xFF, 0xFF, 0)},
      {"5 6 5 in the low half", 0xF800, 0x07E0, 0x001F, 0xF800, true, Color_Make(0xFF, 0, 0)},
      {"a mask with a gap", 0xFF00FF, 0xFF00, 0xFF, 0, false, 0},
      {"every other bit", 0xAAAAAAAA, 0, 0, 0, false, 0},
  };
  for (const TMaskCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<CBitmap24> frames;
    std::string error;
    bool read = Picture_Decode(MaskedBmp(c.red, c.green, c.blue, c.pixel), frames, error);
    ASSERT_EQ(read, c.read) << error;
    if (!c.read) {
      EXPECT_NE(error.find("colour masks"), std::string::npos) << error;
      continue;
    }
    ASSERT_EQ(frames.size(), 1u);
    ASSERT_EQ(frames[0].Width(), 4);
    EXPECT_EQ(frames[0].Pixel(0, 0), c.color);
    EXPECT_EQ(frames[0].Pixel(3, 3), c.color);
  }
}
}  // namespace
