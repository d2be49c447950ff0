// Images in 24-bit form: the bitmap files that sprites and backgrounds carry,
// decoded into plain pixels, and the helpers that derive the transparent
// colour and the bounding box from them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Support_Stream.h"

constexpr int32_t kImageNone = -1;
constexpr int32_t kImageZlibBitmap = 10;

// Reads the image encoding; returns the bitmap file bytes, or null for "no
// image". An unknown tag is reported and yields null. The bitmap may inflate
// to maxBytes at most (see ImageBlockLimit).
std::unique_ptr<CStream> ReadImage(CStream& s, size_t maxBytes = kMaxInflatedBlock);
// Writes tag 10 and the compressed bitmap, or tag -1 for null.
void WriteImage(CStream& s, const CStream* bitmap);

// A converted picture starts as this colour (red 64, green 128, blue 0), so
// whatever the picture leaves uncovered ends up in it.
constexpr uint32_t kBitmapFillColor = 0x008040;

// The largest image we hold, so that a hostile header cannot ask for a huge
// allocation (a bitmap file's pixels must be present in full anyway).
constexpr int64_t kBitmapMaxPixels = int64_t(1) << 26;

// One image in memory: width x height colours 0x00BBGGRR, top row first.
// Always at least 1 x 1 once made.
class CBitmap24 {
 public:
  CBitmap24() = default;
  // A blank image; a size <= 0 is taken as 1.
  CBitmap24(int32_t width, int32_t height, uint32_t color = 0);

  int32_t Width() const { return width_; }
  int32_t Height() const { return height_; }
  bool Empty() const { return pixels_.empty(); }

  // Out-of-range positions read 0 and ignore writes.
  uint32_t Pixel(int32_t x, int32_t y) const {
    return Inside(x, y) ? pixels_[static_cast<size_t>(y) * width_ + x] : 0;
  }
  void SetPixel(int32_t x, int32_t y, uint32_t color) {
    if (Inside(x, y)) pixels_[static_cast<size_t>(y) * width_ + x] = color & 0xFFFFFF;
  }
  bool Inside(int32_t x, int32_t y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
  const uint32_t* Row(int32_t y) const { return &pixels_[static_cast<size_t>(y) * width_]; }
  uint32_t* Row(int32_t y) { return &pixels_[static_cast<size_t>(y) * width_]; }
  // Hands the pixels over (rows top to bottom) and leaves the picture empty.
  std::vector<uint32_t> TakePixels() {
    width_ = height_ = 0;
    return std::move(pixels_);
  }

  void Fill(uint32_t color);
  // Copies the source rectangle (sx, sy, w, h) to (dx, dy), clipped to both
  // images. With transparent on, source pixels equal to the source's
  // bottom-left colour are left out.
  void Draw(const CBitmap24& src, int32_t dx, int32_t dy, bool transparent);
  void DrawPart(const CBitmap24& src, int32_t sx, int32_t sy, int32_t w, int32_t h, int32_t dx, int32_t dy,
                bool transparent);
  // The rectangle (x, y, w, h) as a new image; parts outside get `outside`.
  CBitmap24 Crop(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t outside = kBitmapFillColor) const;

 private:
  int32_t width_ = 0, height_ = 0;
  std::vector<uint32_t> pixels_;
};

// Decodes a bitmap file (uncompressed, 24 bits per pixel, rows bottom-up or
// top-down). Null when the bytes are not such a file or its header does not
// fit the data; nothing is reported, the caller names its own failure.
std::unique_ptr<CBitmap24> Bitmap24_Decode(const uint8_t* bytes, size_t size);
std::unique_ptr<CBitmap24> Bitmap24_Decode(const CStream* stream);
// A complete bitmap file of the image: 54-byte header, bottom-up rows padded
// to 4 bytes.
std::vector<uint8_t> Bitmap24_Encode(const CBitmap24& bitmap);
std::unique_ptr<CStream> Bitmap24_EncodeStream(const CBitmap24& bitmap);

// The colour of the bottom-left pixel. A null or empty bitmap reports
// "Internal error in Bitmap24_TransparentColor." and yields 0.
uint32_t Bitmap24_TransparentColor(const CBitmap24* bitmap);

struct TRect {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
  bool operator==(const TRect&) const = default;
};
// The box around the pixels that differ from the bottom-left colour; with
// no such pixel the start values stay (left = width-1, top = height-1,
// right = 0, bottom = 0). A null or empty bitmap reports "Internal error in
// Bitmap24_BoundingBox." and yields (0, 0, 0, 0).
TRect Bitmap24_BoundingBox(const CBitmap24* bitmap);

// Blends source into destination at the top-left corner over their overlap:
// each channel becomes round((1 - alpha/256) * destination + alpha/256 *
// source) (ties to even); alpha is clamped to 0..256. With skipTransparent,
// source pixels equal to the source's bottom-left colour are left out.
void Bitmap24_Blend(CBitmap24& destination, const CBitmap24& source, int32_t alpha, bool skipTransparent);

// A number never handed out before in this process: images made from a
// resource remember it to know the resource they were made from.
inline uint64_t Resource_NextSerial() {
  static uint64_t last = 0;
  return ++last;
}

// Reports a problem of this unit through the error reporter (non-fatal),
// prefixed "ERROR in handling bitmap:" and a line break.
void Bitmap24_Report(const std::string& message);
