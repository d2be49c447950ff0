// Pictures for the project builder: PNG, BMP, GIF and JPEG decoded into plain
// pixels, and the 24-bit bitmap files that sprites and backgrounds carry.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A converted picture starts as this colour (0x00BBGGRR: red 64, green 128,
// blue 0), so whatever the picture leaves uncovered ends up in it.
constexpr uint32_t kImageFillColor = 0x008040;

// The largest picture the decoders accept, so that a broken or hostile file
// cannot ask for a huge allocation.
constexpr int64_t kImageMaxPixels = int64_t(1) << 26;

struct TImagePixels {
  int32_t width = 0, height = 0;
  std::vector<uint8_t> rgb;  // top-down rows, 3 bytes per pixel: red, green, blue

  // The colour at (x, y) as 0x00BBGGRR.
  uint32_t Pixel(int32_t x, int32_t y) const {
    const uint8_t* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
    return p[0] | (p[1] << 8) | (uint32_t(p[2]) << 16);
  }
};

// A blank picture filled with one colour (0x00BBGGRR).
TImagePixels Tool_BlankImage(int32_t width, int32_t height, uint32_t color = kImageFillColor);

// Decodes a picture by its content (PNG, BMP, GIF or JPEG). A GIF yields
// every frame, composed over the fill colour with the frames' transparency
// and disposal; every other format yields one frame. False with a message
// when the bytes are not a picture that can be read.
bool Tool_DecodeImage(const std::vector<uint8_t>& bytes, std::vector<TImagePixels>& frames,
                      std::string& error);

// True for a bitmap file with 24 bits per pixel and no compression: such a
// file is stored exactly as it is. Its size comes back in width and height.
bool Tool_IsBitmap24(const std::vector<uint8_t>& bytes, int32_t* width = nullptr, int32_t* height = nullptr);

// A complete 24-bit bitmap file: file header, info header, bottom-up rows
// in blue-green-red order padded to 4 bytes.
std::vector<uint8_t> Tool_EncodeBitmap24(const TImagePixels& image);
// The 54-byte file and info header of an uncompressed 24-bit bitmap of that
// size, followed by room for its rows (bottom-up, padded to 4 bytes, zeroed).
std::vector<uint8_t> Tool_Bitmap24File(int32_t width, int32_t height);
// The bytes of one padded row of a 24-bit bitmap of that width.
size_t Tool_Bitmap24Stride(int32_t width);

// The part of a picture from (x, y) of the given size; parts outside the
// picture get the fill colour.
TImagePixels Tool_CropImage(const TImagePixels& image, int32_t x, int32_t y, int32_t width, int32_t height);

// The box around the pixels that differ from the bottom-left one. A picture
// with no such pixel keeps the start values (left = width-1, top =
// height-1, right = 0, bottom = 0).
void Tool_ImageBoundingBox(const TImagePixels& image, int32_t& left, int32_t& top, int32_t& right,
                           int32_t& bottom);
