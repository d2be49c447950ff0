// Picture import for the builder: every format comes out as the right 24-bit pixels.
#include "Tool_Image.h"

#include <gif_lib.h>
#include <gtest/gtest.h>
#include <jpeglib.h>
#include <png.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {
// kFill is the colour that fully transparent pixels become, as the PNG and GIF tests below expect.
constexpr uint32_t kFill = kImageFillColor;

// Red goes in the low byte, green in the next and blue in bits 16 to 23, so Rgb(1, 2, 3) is
// 0x030201; the decoded pixels are compared in this packing.
uint32_t Rgb(uint8_t r, uint8_t g, uint8_t b) { return r | (g << 8) | (uint32_t(b) << 16); }

// The simplified libpng writer is called twice: first with no buffer to learn the size, then into
// a vector of that size; a row stride of 0 means tightly packed rows.
std::vector<uint8_t> EncodePng(int w, int h, const std::vector<uint8_t>& pixels, bool alpha) {
  png_image img{};
  img.version = PNG_IMAGE_VERSION;
  img.width = w;
  img.height = h;
  img.format = alpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
  png_alloc_size_t size = 0;
  EXPECT_TRUE(png_image_write_to_memory(&img, nullptr, &size, 0, pixels.data(), 0, nullptr));
  std::vector<uint8_t> out(size);
  EXPECT_TRUE(png_image_write_to_memory(&img, out.data(), &size, 0, pixels.data(), 0, nullptr));
  // The second call sets size to the bytes actually written, which trims any spare room left from
  // the first call's estimate.
  out.resize(size);
  return out;
}

// A frame's place and size within the screen, with one palette index per pixel, given row by row.
struct TGifFrame {
  int left, top, w, h;
  std::vector<GifByteType> indices;
  int transparent;  // -1 none
  int disposal;     // -1: no control block
};

// The output function for EGifOpen appends each block to the vector passed as user data and
// returns n, so every byte counts as written.
int WriteToVector(GifFileType* gif, const GifByteType* data, int n) {
  auto* out = static_cast<std::vector<uint8_t>*>(gif->UserData);
  out->insert(out->end(), data, data + n);
  return n;
}

// Written with the step-by-step encoder, which leaves every allocation to us.
std::vector<uint8_t> EncodeGif(int w, int h, const std::vector<TGifFrame>& frames) {
  std::vector<uint8_t> out;
  int error = 0;
  // The vector is passed as user data so that WriteToVector collects the whole file in it.
  GifFileType* gif = EGifOpen(&out, WriteToVector, &error);
  EXPECT_NE(gif, nullptr);
  if (!gif) return out;
  // Passing true asks for the GIF89 version, which the graphics control blocks written below
  // belong to.
  EGifSetGifVersion(gif, true);
  // Frames refer to this global palette by index: 0 black, 1 red, 2 green, 3 blue.
  GifColorType colors[4] = {{0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
  ColorMapObject* map = GifMakeMapObject(4, colors);
  // The screen is w by h pixels, with colour resolution 8, background index 0, and the four-colour
  // map as its global palette.
  EXPECT_EQ(EGifPutScreenDesc(gif, w, h, 8, 0, map), GIF_OK);
  GifFreeMapObject(map);  // the encoder keeps its own copy
  for (const auto& f : frames) {
    if (f.disposal >= 0) {
      // The block holds the disposal, no user input, no delay, and the transparent index; a frame
      // with disposal below 0 gets no block and so declares neither.
      GraphicsControlBlock gcb{f.disposal, false, 0,
                               f.transparent < 0 ? NO_TRANSPARENT_COLOR : f.transparent};
      GifByteType ext[4];
      EGifGCBToExtension(&gcb, ext);
      EXPECT_EQ(EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, ext), GIF_OK);
    }
    // No local palette is given and the frame is not interlaced, so its indices refer to the
    // global colours.
    EXPECT_EQ(EGifPutImageDesc(gif, f.left, f.top, f.w, f.h, false, nullptr), GIF_OK);
    std::vector<GifByteType> pixels = f.indices;
    // One call carries every index of the frame, w times h of them.
    EXPECT_EQ(EGifPutLine(gif, pixels.data(), static_cast<int>(pixels.size())), GIF_OK);
  }
  // Closing writes the end of the file through WriteToVector and frees the encoder.
  EXPECT_EQ(EGifCloseFile(gif, &error), GIF_OK);
  return out;
}

// libjpeg compresses into memory at quality 100, which keeps a flat colour close to its input.
std::vector<uint8_t> EncodeJpeg(int w, int h, int components, const std::vector<uint8_t>& pixels) {
  jpeg_compress_struct info;
  jpeg_error_mgr err;
  info.err = jpeg_std_error(&err);
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  // jpeg_mem_dest allocates the buffer and sets its size; the buffer outlives
  // jpeg_destroy_compress and is released with free.
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = w;
  info.image_height = h;
  info.input_components = components;
  // Three components are read as RGB and any other count as greyscale.
  info.in_color_space = components == 3 ? JCS_RGB : JCS_GRAYSCALE;
  // jpeg_set_defaults reads in_color_space, so it has to come after the colour space is set.
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 100, TRUE);
  jpeg_start_compress(&info, TRUE);
  for (int y = 0; y < h; ++y) {
    // libjpeg takes a non-const row pointer; the row is only read.
    JSAMPROW row = const_cast<JSAMPROW>(&pixels[static_cast<size_t>(y) * w * components]);
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  std::vector<uint8_t> out(buffer, buffer + size);
  jpeg_destroy_compress(&info);
  free(buffer);
  return out;
}

// A bitmap file with a palette: 4 bits or 8 bits per pixel, rows given top-down.
std::vector<uint8_t> PaletteBmp(int w, int h, int bits, const std::vector<std::vector<int>>& rows,
                                const std::vector<uint32_t>& palette) {
  // Rows are padded to a multiple of 4 bytes: 5 pixels at 4 bits make 20 bits, giving 4 bytes, and
  // at 8 bits 40 bits, giving 8 bytes.
  size_t stride = ((w * bits + 31) / 32) * 4;
  // A 14-byte file header and a 40-byte info header make 54 bytes, then 4 bytes per palette entry,
  // then the rows; the vector starts zeroed, so unset header fields and padding are 0.
  std::vector<uint8_t> b(54 + palette.size() * 4 + stride * h, 0);
  // Writes v in little-endian order, as bitmap headers store their numbers.
  auto put32 = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (8 * i));
  };
  b[0] = 'B', b[1] = 'M';
  // The fields are the total size at 2, the pixel offset at 10, the header size at 14, width and
  // height at 18 and 22, one plane at 26, bits per pixel at 28 and the colour count at 46.
  put32(2, static_cast<uint32_t>(b.size()));
  put32(10, static_cast<uint32_t>(54 + palette.size() * 4));
  put32(14, 40);
  put32(18, w);
  put32(22, h);
  b[26] = 1;
  b[28] = static_cast<uint8_t>(bits);
  put32(46, static_cast<uint32_t>(palette.size()));
  for (size_t i = 0; i < palette.size(); ++i) {
    uint32_t c = palette[i];  // 0x00BBGGRR
    // Entries are stored blue, green, red, with the fourth byte left at 0.
    b[54 + i * 4] = uint8_t(c >> 16);
    b[54 + i * 4 + 1] = uint8_t(c >> 8);
    b[54 + i * 4 + 2] = uint8_t(c);
  }
  size_t pixels = 54 + palette.size() * 4;
  for (int y = 0; y < h; ++y) {
    // A positive height means rows are stored bottom-up, so the top row y = 0 goes last.
    uint8_t* row = &b[pixels + stride * (h - 1 - y)];
    for (int x = 0; x < w; ++x) {
      int v = rows[y][x];
      if (bits == 8)
        row[x] = static_cast<uint8_t>(v);
      else
        row[x / 2] |= static_cast<uint8_t>(x % 2 ? v : v << 4);
    }
  }
  return b;
}

// Exactly one frame is expected; an empty image is returned when none came back, and the first
// when more did.
TImagePixels DecodeOne(const std::vector<uint8_t>& bytes) {
  std::vector<TImagePixels> frames;
  std::string error;
  EXPECT_TRUE(Tool_DecodeImage(bytes, frames, error)) << error;
  EXPECT_EQ(frames.size(), 1u);
  return frames.empty() ? TImagePixels() : frames[0];
}
}  // namespace

TEST(ToolImage, PngWithoutAlphaKeepsEveryPixel) {
  // Two rows of three pixels: red, green, blue on top, then (10, 20, 30), (40, 50, 60) and white.
  std::vector<uint8_t> rgb = {255, 0, 0, 0, 255, 0, 0, 0, 255, 10, 20, 30, 40, 50, 60, 255, 255, 255};
  TImagePixels im = DecodeOne(EncodePng(3, 2, rgb, false));
  ASSERT_EQ(im.width, 3);
  ASSERT_EQ(im.height, 2);
  EXPECT_EQ(im.Pixel(0, 0), Rgb(255, 0, 0));
  EXPECT_EQ(im.Pixel(1, 0), Rgb(0, 255, 0));
  EXPECT_EQ(im.Pixel(2, 0), Rgb(0, 0, 255));
  EXPECT_EQ(im.Pixel(0, 1), Rgb(10, 20, 30));
  EXPECT_EQ(im.Pixel(2, 1), Rgb(255, 255, 255));
}

TEST(ToolImage, PngAlphaIsDrawnOverTheFillColour) {
  // Opaque, fully transparent and half transparent white.
  std::vector<uint8_t> rgba = {200, 100, 50, 255, 255, 255, 255, 0, 255, 255, 255, 128};
  TImagePixels im = DecodeOne(EncodePng(3, 1, rgba, true));
  EXPECT_EQ(im.Pixel(0, 0), Rgb(200, 100, 50));
  // A fully transparent pixel becomes exactly the fill colour.
  EXPECT_EQ(im.Pixel(1, 0), kFill);
  // Alpha 128 of 255 weighs source and fill, with 127 added to round: blend(255, 0x40) is (32640 +
  // 8128 + 127) / 255, which is 160.
  auto blend = [](int s, int f) { return (s * 128 + f * 127 + 127) / 255; };
  EXPECT_EQ(im.Pixel(2, 0), Rgb(blend(255, 0x40), blend(255, 0x80), blend(255, 0)));
}

TEST(ToolImage, PaletteBitmapsAreConverted) {
  // Rgb packs colours as 0x00BBGGRR, the layout PaletteBmp reads, and index 3 holds three
  // different channel values.
  std::vector<uint32_t> palette = {Rgb(0, 0, 0), Rgb(255, 0, 0), Rgb(0, 255, 0), Rgb(1, 2, 3)};
  std::vector<std::vector<int>> rows = {{0, 1, 2, 3, 1}, {3, 2, 1, 0, 2}};
  // The same rows are written at 8 and at 4 bits; 5 pixels wide, a 4-bit row ends in half a byte
  // and then padding.
  for (int bits : {8, 4}) {
    std::vector<uint8_t> file = PaletteBmp(5, 2, bits, rows, palette);
    // A palette bitmap is not taken for a 24-bit one.
    EXPECT_FALSE(Tool_IsBitmap24(file));
    TImagePixels im = DecodeOne(file);
    ASSERT_EQ(im.width, 5);
    ASSERT_EQ(im.height, 2);
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 5; ++x)
        EXPECT_EQ(im.Pixel(x, y), palette[rows[y][x]]) << bits << " bits at " << x << "," << y;
  }
}

TEST(ToolImage, Bitmap24IsRecognisedAndWrittenBottomUpWithPadding) {
  TImagePixels im = Tool_BlankImage(3, 2, Rgb(1, 2, 3));
  // rgb holds three bytes per pixel, red first, row by row from the top-left, so index 0 is the
  // red of (0, 0).
  im.rgb[0] = 9;  // red of (0, 0), the top-left pixel
  std::vector<uint8_t> file = Tool_EncodeBitmap24(im);
  // Three pixels make 9 bytes a row, padded to 12, after the 54-byte header.
  ASSERT_EQ(file.size(), 54u + 12u * 2);  // rows of 9 bytes padded to 12
  int32_t w = 0, h = 0;
  EXPECT_TRUE(Tool_IsBitmap24(file, &w, &h));
  EXPECT_EQ(w, 3);
  EXPECT_EQ(h, 2);
  // The top row is stored last, in blue-green-red order.
  EXPECT_EQ(file[54 + 12 + 0], 3);
  EXPECT_EQ(file[54 + 12 + 2], 9);
  // Reading the file back gives the same bytes as before it was written.
  TImagePixels back = DecodeOne(file);
  EXPECT_EQ(back.rgb, im.rgb);
}

TEST(ToolImage, GifFramesFollowTransparencyAndDisposal) {
  std::vector<TGifFrame> frames = {
      {0, 0, 4, 4, std::vector<GifByteType>(16, 1), -1, DISPOSE_DO_NOT},  // red, kept
      {1, 1, 2, 2, {0, 2, 2, 2}, 0, DISPOSE_BACKGROUND},  // green square, first pixel see-through
      {0, 0, 1, 1, {3}, -1, -1},                          // one blue pixel, no control block
  };
  std::vector<TImagePixels> out;
  std::string error;
  ASSERT_TRUE(Tool_DecodeImage(EncodeGif(4, 4, frames), out, error)) << error;
  // Each frame comes back as one whole picture.
  ASSERT_EQ(out.size(), 3u);
  const uint32_t red = Rgb(255, 0, 0), green = Rgb(0, 255, 0), blue = Rgb(0, 0, 255);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) {
      EXPECT_EQ(out[0].Pixel(x, y), red);
      // The green square at (1, 1) is drawn over frame 0; its first pixel has index 0, the
      // transparent one, so (1, 1) stays red.
      bool square = x >= 1 && x <= 2 && y >= 1 && y <= 2 && !(x == 1 && y == 1);
      EXPECT_EQ(out[1].Pixel(x, y), square ? green : red) << x << "," << y;
      // After the background-disposed frame the next picture starts from the fill colour
      // everywhere, the red of frame 0 included, and only its one blue pixel is drawn.
      EXPECT_EQ(out[2].Pixel(x, y), x == 0 && y == 0 ? blue : kFill) << x << "," << y;
    }
}

TEST(ToolImage, JpegColourAndGreyscale) {
  std::vector<uint8_t> rgb(16 * 16 * 3);
  // Every pixel is (200, 40, 90).
  for (size_t i = 0; i < rgb.size(); i += 3) rgb[i] = 200, rgb[i + 1] = 40, rgb[i + 2] = 90;
  TImagePixels im = DecodeOne(EncodeJpeg(16, 16, 3, rgb));
  ASSERT_EQ(im.width, 16);
  ASSERT_EQ(im.height, 16);
  // A lossy format: a flat colour comes back within a few steps.
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(im.rgb[(8 * 16 + 8) * 3 + c], rgb[c], 3);
  std::vector<uint8_t> grey(8 * 8, 77);
  TImagePixels g = DecodeOne(EncodeJpeg(8, 8, 1, grey));
  EXPECT_NEAR(g.rgb[0], 77, 2);
  // A greyscale picture comes back with three equal channels.
  EXPECT_EQ(g.rgb[0], g.rgb[1]);
  EXPECT_EQ(g.rgb[1], g.rgb[2]);
}

TEST(ToolImage, BrokenInputIsRefusedWithAMessage) {
  std::vector<TImagePixels> out;
  std::string error;
  // An empty input, bytes of no known format, and the start of each format cut short.
  const std::vector<std::vector<uint8_t>> cases = {
      {},
      {'h', 'e', 'l', 'l', 'o'},
      {'B', 'M', 0, 0},
      {0x89, 'P', 'N', 'G', 1, 2, 3},
      {'G', 'I', 'F', '8', '9', 'a', 1},
      {0xFF, 0xD8, 0xFF, 0x00},
  };
  for (const auto& c : cases) {
    // error is cleared each time, so a non-empty one shows that this call set it.
    error.clear();
    EXPECT_FALSE(Tool_DecodeImage(c, out, error));
    EXPECT_FALSE(error.empty());
  }
  // A header that asks for a huge picture is refused before any allocation.
  std::vector<uint8_t> huge = PaletteBmp(2, 2, 8, {{0, 0}, {0, 0}}, {0});
  // The width field at 18 becomes 0x0FFFFFFF, little-endian, which is 268435455 pixels.
  huge[18] = 0xFF, huge[19] = 0xFF, huge[20] = 0xFF, huge[21] = 0x0F;
  EXPECT_FALSE(Tool_DecodeImage(huge, out, error));
  // And a cut-off pixel area is noticed.
  std::vector<uint8_t> cut =
      PaletteBmp(4, 4, 8, std::vector<std::vector<int>>(4, std::vector<int>(4, 0)), {0});
  // Four rows of 4 bytes give 16 pixel bytes; removing 3 leaves the last stored row short.
  cut.resize(cut.size() - 3);
  EXPECT_FALSE(Tool_DecodeImage(cut, out, error));
  EXPECT_NE(error.find("truncated"), std::string::npos);
}

TEST(ToolImage, BoundingBoxOfTheNonTransparentPixels) {
  // With every pixel the same colour no pixel counts, and the box comes back inverted: left is the
  // width minus 1, top the height minus 1, right and bottom 0.
  TImagePixels im = Tool_BlankImage(5, 4, Rgb(9, 9, 9));
  int32_t l, t, r, b;
  Tool_ImageBoundingBox(im, l, t, r, b);
  EXPECT_EQ(l, 4);
  EXPECT_EQ(t, 3);
  EXPECT_EQ(r, 0);
  EXPECT_EQ(b, 0);
  // The red byte of pixel (x, y) lies at (y * width + x) * 3.
  im.rgb[(1 * 5 + 2) * 3] = 100;  // (2, 1)
  im.rgb[(2 * 5 + 3) * 3] = 100;  // (3, 2)
  Tool_ImageBoundingBox(im, l, t, r, b);
  // The box now just spans the two changed pixels, (2, 1) and (3, 2).
  EXPECT_EQ(l, 2);
  EXPECT_EQ(t, 1);
  EXPECT_EQ(r, 3);
  EXPECT_EQ(b, 2);
}
