// Pictures read at run time: bitmap files whose colours are packed by masks,
// hostile masks included.
#include "Files/Support/Support_Picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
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

// A GIF of a 1 x 1 screen holding one frame that declares 65535 x 65535
// pixels, with data for its first row only, all colour 1: the decoder must
// look at the frame's size before decoding, decode the one row that falls
// on the screen and pass over the rest, never allocating for the declared
// size.
std::vector<uint8_t> HugeFrameGif() {
  std::vector<uint8_t> g = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x81, 0, 0};
  const uint8_t colors[4][3] = {{0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
  for (const auto& c : colors) g.insert(g.end(), c, c + 3);
  g.insert(g.end(), {0x2C, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 2});  // the frame, then code size 2
  // Codes as the decoder reads them: a clear code (4) before every three
  // literals keeps the table from growing, so literals stay 3 bits wide and
  // each clear after the first is read at 4 bits.
  std::vector<uint8_t> data;
  uint32_t acc = 0;
  int bits = 0;
  auto put = [&](uint32_t code, int width) {
    acc |= code << bits;
    bits += width;
    for (; bits >= 8; bits -= 8, acc >>= 8) data.push_back(uint8_t(acc));
  };
  for (int pixel = 0; pixel < 65535; pixel += 3) {
    put(4, pixel == 0 ? 3 : 4);
    for (int k = 0; k < 3; ++k) put(1, 3);
  }
  put(0, 7);  // flushes the last bits
  for (size_t at = 0; at < data.size(); at += 255) {
    size_t n = std::min<size_t>(255, data.size() - at);
    g.push_back(uint8_t(n));
    g.insert(g.end(), data.begin() + at, data.begin() + at + n);
  }
  g.push_back(0);     // the end of the frame's data
  g.push_back(0x3B);  // the end of the file
  return g;
}

TEST(SupportPicture, AGifFrameIsDecodedOnlyWhereItFallsOnTheScreen) {
  std::vector<CBitmap24> frames;
  std::string error;
  ASSERT_TRUE(Picture_Decode(HugeFrameGif(), frames, error)) << error;
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0].Width(), 1);
  EXPECT_EQ(frames[0].Height(), 1);
  EXPECT_EQ(frames[0].Pixel(0, 0), Color_Make(255, 0, 0));
}

// A GIF whose data the library refuses with an error it has no words for
// (found by the picture fuzz target, kept with its seeds) is refused with
// the decoder's own words.
TEST(SupportPicture, GifErrorsWithoutWordsAreStillExplained) {
  std::ifstream in(std::string(TESSALY_SOURCE_DIR) + "/fuzz/seeds/picture/gif_error_without_words",
                   std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_FALSE(bytes.empty());
  std::vector<CBitmap24> frames;
  std::string error;
  EXPECT_FALSE(Picture_Decode(bytes, frames, error));
  EXPECT_EQ(error.rfind("cannot read the GIF file: ", 0), 0u) << error;
}
}  // namespace
