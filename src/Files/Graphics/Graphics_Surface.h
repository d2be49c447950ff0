// DDSurface: our own software surface. Every image and the back buffer is
// one: 32-bit pixels 0x00RRGGBB in plain memory, a clip rectangle, and a
// colour key for the blits that read from it.
#pragma once

#include <cstdint>
#include <vector>

#include "../Support/Support_Bitmap24.h"

class DDSurface {
 public:
  DDSurface() = default;
  DDSurface(const DDSurface&) = delete;
  DDSurface& operator=(const DDSurface&) = delete;
  DDSurface(DDSurface&&) = default;
  DDSurface& operator=(DDSurface&&) = default;

  // Makes a surface of that size; a size below 1 or beyond the largest
  // surface makes none and keeps the surface as it was (false). When
  // transparent, the surface is filled with the key colour and blits from
  // it leave that colour out. videoMemory is kept for the record only.
  bool Create(int32_t width, int32_t height, bool videoMemory, uint32_t colorKey, bool transparent);
  // The same as Create and PutBitmap of the whole picture, keyed as the
  // transparency says, but the picture's own memory becomes the surface's:
  // a large picture is never held twice. The picture is left empty; false
  // (and the picture as it was) for a size that cannot be made.
  bool Adopt(CBitmap24&& picture, uint32_t colorKey, bool transparent);
  void Free();
  bool Exists() const { return !pixels_.empty(); }
  // Memory cannot be lost: true whenever the surface exists.
  bool Restore() const { return Exists(); }

  int32_t Width() const { return width_; }
  int32_t Height() const { return height_; }
  bool Transparent() const { return transparent_; }
  // The key as a pixel value.
  uint32_t KeyPixel() const { return key_; }
  const TRect& Clip() const { return clip_; }
  // Clipped to the surface itself.
  void SetClip(const TRect& r);
  void ResetClip() { clip_ = TRect{0, 0, width_, height_}; }

  uint32_t* Row(int32_t y) { return &pixels_[static_cast<size_t>(y) * width_]; }
  const uint32_t* Row(int32_t y) const { return &pixels_[static_cast<size_t>(y) * width_]; }
  const uint32_t* Pixels() const { return pixels_.data(); }
  // Game colours (0x00BBGGRR) at a point; 0 outside.
  uint32_t ColorAt(int32_t x, int32_t y) const;

  // Fills the whole surface with a game colour (no clipping). False only
  // when the surface was lost, which memory never is.
  bool Fill(uint32_t color);
  // Fills a rectangle (right and bottom exclusive) within the clip rectangle.
  void FillRect(const TRect& r, uint32_t color);
  // Fills with the colour and makes it the source key.
  void SetColorKey(uint32_t color);

  // Blits the whole source, or a part of it, with its top-left at (x, y),
  // stretched by the scales (nearest pixel). With clip the clip rectangle
  // limits the destination; the source's key is left out when the source is
  // transparent. A missing surface or a scale <= 0 draws nothing. The
  // result is false only for a lost surface.
  bool Draw(int32_t x, int32_t y, const DDSurface& src, bool clip, double xscale, double yscale);
  bool DrawRect(int32_t x, int32_t y, const TRect& srcRect, const DDSurface& src, bool clip, double xscale,
                double yscale);

  // What the device context did for images: the 24-bit bitmap drawn at (x,
  // y), within the clip rectangle, leaving out its own bottom-left colour
  // when transparent; and a rectangle copied out (parts outside read black).
  void PutBitmap(const CBitmap24& bm, int32_t x, int32_t y, bool transparent);
  CBitmap24 GetBitmap(const TRect& r) const;

 private:
  int32_t width_ = 0, height_ = 0;
  bool transparent_ = false;
  uint32_t key_ = 0;
  TRect clip_;
  std::vector<uint32_t> pixels_;
};
