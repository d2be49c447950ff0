// The software surface: fills and blits over rows of 32-bit pixels.
#include "Graphics_Surface.h"

#include <algorithm>
#include <cstring>

#include "../Platform/Platform_Color.h"
#include "../Values/Value_RValue.h"

namespace {
// A surface larger than this is refused, so that a hostile room or view
// size cannot take all memory.
constexpr int64_t kMaxSurfacePixels = int64_t(1) << 26;

struct TRect64 {
  int64_t left, top, right, bottom;
};

// One row of a keyed copy, without branches so that the compiler can
// vectorise it: a mask of all ones where the source is not the key.
void KeyedRow(uint32_t* __restrict d, const uint32_t* __restrict s, int32_t n, uint32_t key) {
  for (int32_t i = 0; i < n; ++i) {
    uint32_t m = 0u - uint32_t(s[i] != key);
    d[i] = (s[i] & m) | (d[i] & ~m);
  }
}

// Rounds a real to a 64-bit integer, halves to even, saturating.
int64_t Round64(double v) { return Value_RoundToInt64(v); }
}  // namespace

bool DDSurface::Create(int32_t width, int32_t height, bool, uint32_t colorKey, bool transparent) {
  // A size that cannot be made leaves the surface as it was.
  if (width < 1 || height < 1 || int64_t(width) * height > kMaxSurfacePixels) return false;
  Free();
  width_ = width;
  height_ = height;
  pixels_.assign(static_cast<size_t>(width) * height, 0);
  ResetClip();
  transparent_ = transparent;
  if (transparent) SetColorKey(colorKey);
  return true;
}

bool DDSurface::Adopt(CBitmap24&& picture, uint32_t colorKey, bool transparent) {
  const int32_t width = picture.Width(), height = picture.Height();
  if (width < 1 || height < 1 || int64_t(width) * height > kMaxSurfacePixels) return false;
  Free();
  width_ = width;
  height_ = height;
  pixels_ = picture.TakePixels();
  // A keyed pixel would be left out over a fill of the key: it ends up the
  // key all the same, so every pixel simply takes the surface's form.
  for (uint32_t& p : pixels_) p = Color_ToPixel(p);
  ResetClip();
  transparent_ = transparent;
  if (transparent) key_ = Color_ToPixel(colorKey);
  return true;
}

void DDSurface::Free() {
  pixels_.clear();
  pixels_.shrink_to_fit();
  width_ = height_ = 0;
  transparent_ = false;
  key_ = 0;
  clip_ = TRect{};
}

void DDSurface::SetClip(const TRect& r) {
  clip_.left = std::clamp(r.left, 0, width_);
  clip_.top = std::clamp(r.top, 0, height_);
  clip_.right = std::clamp(r.right, clip_.left, width_);
  clip_.bottom = std::clamp(r.bottom, clip_.top, height_);
}

uint32_t DDSurface::ColorAt(int32_t x, int32_t y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  return Color_FromPixel(Row(y)[x]);
}

bool DDSurface::Fill(uint32_t color) {
  std::fill(pixels_.begin(), pixels_.end(), Color_ToPixel(color));
  return true;
}

void DDSurface::FillRect(const TRect& r, uint32_t color) {
  int32_t l = std::max(r.left, clip_.left), t = std::max(r.top, clip_.top);
  int32_t rr = std::min(r.right, clip_.right), b = std::min(r.bottom, clip_.bottom);
  if (l >= rr || t >= b) return;
  uint32_t p = Color_ToPixel(color);
  for (int32_t y = t; y < b; ++y) std::fill(Row(y) + l, Row(y) + rr, p);
}

void DDSurface::SetColorKey(uint32_t color) {
  Fill(color);
  key_ = Color_ToPixel(color);
  transparent_ = true;
}

bool DDSurface::Draw(int32_t x, int32_t y, const DDSurface& src, bool clip, double xscale, double yscale) {
  return DrawRect(x, y, TRect{0, 0, src.width_, src.height_}, src, clip, xscale, yscale);
}

bool DDSurface::DrawRect(int32_t x, int32_t y, const TRect& srcRect, const DDSurface& src, bool clip,
                         double xscale, double yscale) {
  if (!Exists() || !src.Exists() || !(xscale > 0) || !(yscale > 0)) return true;
  if (&src == this) {
    // A surface drawn onto itself reads from a copy, so that overlapping
    // parts move whole.
    DDSurface copy;
    copy.width_ = width_;
    copy.height_ = height_;
    copy.pixels_ = pixels_;
    copy.transparent_ = transparent_;
    copy.key_ = key_;
    return DrawRect(x, y, srcRect, copy, clip, xscale, yscale);
  }
  TRect64 s{srcRect.left, srcRect.top, srcRect.right, srcRect.bottom};
  if (s.right <= s.left || s.bottom <= s.top) return true;
  TRect64 d{x, y, x + Round64(xscale * double(s.right - s.left)),
            y + Round64(yscale * double(s.bottom - s.top))};
  // Whatever lies outside the clip rectangle (or the surface, when not
  // clipping) is cut away, and the source loses the same part at its scale.
  TRect c = clip ? clip_ : TRect{0, 0, width_, height_};
  if (d.right <= c.left || d.left >= c.right || d.bottom <= c.top || d.top >= c.bottom) return true;
  if (d.left < c.left) s.left += Round64(double(c.left - d.left) / xscale), d.left = c.left;
  if (d.top < c.top) s.top += Round64(double(c.top - d.top) / yscale), d.top = c.top;
  if (d.right > c.right) s.right -= Round64(double(d.right - c.right) / xscale), d.right = c.right;
  if (d.bottom > c.bottom) s.bottom -= Round64(double(d.bottom - c.bottom) / yscale), d.bottom = c.bottom;
  // A source rectangle reaching past its surface draws only what is there.
  if (s.left < 0) d.left += Round64(double(-s.left) * xscale), s.left = 0;
  if (s.top < 0) d.top += Round64(double(-s.top) * yscale), s.top = 0;
  if (s.right > src.width_) d.right -= Round64(double(s.right - src.width_) * xscale), s.right = src.width_;
  if (s.bottom > src.height_)
    d.bottom -= Round64(double(s.bottom - src.height_) * yscale), s.bottom = src.height_;
  if (s.right <= s.left || s.bottom <= s.top || d.right <= d.left || d.bottom <= d.top) return true;
  int32_t sw = int32_t(s.right - s.left), sh = int32_t(s.bottom - s.top);
  int32_t dw = int32_t(d.right - d.left), dh = int32_t(d.bottom - d.top);
  const bool keyed = src.transparent_;
  const uint32_t key = src.key_;
  if (sw == dw && sh == dh) {
    for (int32_t row = 0; row < dh; ++row) {
      const uint32_t* sp = src.Row(int32_t(s.top) + row) + s.left;
      uint32_t* dp = Row(int32_t(d.top) + row) + d.left;
      if (!keyed) {
        std::memcpy(dp, sp, size_t(dw) * sizeof(uint32_t));
      } else {
        KeyedRow(dp, sp, dw, key);
      }
    }
    return true;
  }
  // Stretching: every destination pixel takes the source pixel under its
  // centre.
  // Scratch of one blit, kept to save allocations (per thread).
  static thread_local std::vector<int32_t> xmap;
  xmap.resize(size_t(dw));
  for (int32_t i = 0; i < dw; ++i) xmap[i] = int32_t(s.left + (int64_t(2 * i + 1) * sw) / (2 * int64_t(dw)));
  for (int32_t row = 0; row < dh; ++row) {
    int32_t sy = int32_t(s.top + (int64_t(2 * row + 1) * sh) / (2 * int64_t(dh)));
    const uint32_t* sp = src.Row(sy);
    uint32_t* dp = Row(int32_t(d.top) + row) + d.left;
    if (!keyed) {
      for (int32_t i = 0; i < dw; ++i) dp[i] = sp[xmap[i]];
    } else {
      for (int32_t i = 0; i < dw; ++i) {
        uint32_t p = sp[xmap[i]];
        dp[i] = p != key ? p : dp[i];
      }
    }
  }
  return true;
}

void DDSurface::PutBitmap(const CBitmap24& bm, int32_t x, int32_t y, bool transparent) {
  if (!Exists() || bm.Empty()) return;
  uint32_t key = bm.Pixel(0, bm.Height() - 1);
  int64_t x0 = std::max<int64_t>(clip_.left, x), y0 = std::max<int64_t>(clip_.top, y);
  int64_t x1 = std::min<int64_t>(clip_.right, int64_t(x) + bm.Width());
  int64_t y1 = std::min<int64_t>(clip_.bottom, int64_t(y) + bm.Height());
  for (int64_t py = y0; py < y1; ++py) {
    const uint32_t* sp = bm.Row(int32_t(py - y));
    uint32_t* dp = Row(int32_t(py));
    for (int64_t px = x0; px < x1; ++px) {
      uint32_t c = sp[px - x];
      if (transparent && c == key) continue;
      dp[px] = Color_ToPixel(c);
    }
  }
}

CBitmap24 DDSurface::GetBitmap(const TRect& r) const {
  // Measured in 64 bits: a rectangle from game numbers may span more than
  // an int holds. Empty, inverted and larger-than-any-picture rectangles
  // give no picture.
  const int64_t w = int64_t(r.right) - r.left, h = int64_t(r.bottom) - r.top;
  if (w <= 0 || h <= 0 || w * h > kBitmapMaxPixels) return CBitmap24();
  CBitmap24 out(static_cast<int32_t>(w), static_cast<int32_t>(h), 0);
  for (int32_t y = 0; y < out.Height(); ++y) {
    const int64_t sy = r.top + int64_t(y);
    for (int32_t x = 0; x < out.Width(); ++x) {
      const int64_t sx = r.left + int64_t(x);
      bool inside = sx >= 0 && sy >= 0 && sx < width_ && sy < height_;
      out.SetPixel(x, y, inside ? ColorAt(static_cast<int32_t>(sx), static_cast<int32_t>(sy)) : 0);
    }
  }
  return out;
}
