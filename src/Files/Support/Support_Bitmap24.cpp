// Images in 24-bit form and the image encoding of the game file.
#include "Support_Bitmap24.h"

#include <algorithm>
#include <cstring>

#include "../Platform/Platform_Color.h"
#include "Support_Error.h"

std::unique_ptr<CStream> ReadImage(CStream& s, size_t maxBytes) {
  // Tag -1 yields null without a report. Only tag 10 reads a compressed block, limited to maxBytes
  // once inflated.
  int32_t tag = ReadInteger(s);
  if (tag == kImageNone) return nullptr;
  if (tag != kImageZlibBitmap) {
    Error_Report("Internal error: Unknown image compression scheme.", false);
    return nullptr;
  }
  return ReadCompressedBlock(s, maxBytes);
}

void WriteImage(CStream& s, const CStream* bitmap) {
  if (!bitmap) {
    WriteInteger(s, kImageNone);
    return;
  }
  WriteInteger(s, kImageZlibBitmap);
  WriteCompressedBlock(s, bitmap->Memory(), bitmap->Size());
}

void Bitmap24_Report(const std::string& message) {
  Error_Report("ERROR in handling bitmap:\r\n" + message, false);
}

// ---- the image ----

CBitmap24::CBitmap24(int32_t width, int32_t height, uint32_t color)
    : width_(width < 1 ? 1 : width), height_(height < 1 ? 1 : height) {
  // Pixels are held as 24 bits, so the top byte of the colour is dropped here and in Fill.
  pixels_.assign(static_cast<size_t>(width_) * height_, color & 0xFFFFFF);
}

void CBitmap24::Fill(uint32_t color) { std::fill(pixels_.begin(), pixels_.end(), color & 0xFFFFFF); }

void CBitmap24::Draw(const CBitmap24& src, int32_t dx, int32_t dy, bool transparent) {
  DrawPart(src, 0, 0, src.width_, src.height_, dx, dy, transparent);
}

void CBitmap24::DrawPart(const CBitmap24& src, int32_t sx, int32_t sy, int32_t w, int32_t h, int32_t dx,
                         int32_t dy, bool transparent) {
  // A default-made image on either side draws nothing.
  if (src.Empty() || Empty()) return;
  // Clip against the source, then against this image, in 64 bits so that
  // no hostile coordinate overflows.
  int64_t x0 = sx, y0 = sy, x1 = int64_t(sx) + w, y1 = int64_t(sy) + h;
  // Offsets rather than positions: a source column x lands on x + ox, so clipping against both
  // images is done in source coordinates.
  int64_t ox = int64_t(dx) - sx, oy = int64_t(dy) - sy;  // destination = source + offset
  x0 = std::max<int64_t>({x0, 0, -ox});
  y0 = std::max<int64_t>({y0, 0, -oy});
  // Example: a 10-wide source, an 8-wide destination, sx 0, w 10, dx 5. Then ox is 5, x0 stays 0
  // and x1 = min(10, 10, 3) = 3, so three columns land at 5..7.
  x1 = std::min<int64_t>({x1, src.width_, width_ - ox});
  y1 = std::min<int64_t>({y1, src.height_, height_ - oy});
  if (x0 >= x1 || y0 >= y1) return;
  // The key is the source's bottom-left pixel, whatever rectangle is drawn.
  uint32_t key = src.Pixel(0, src.height_ - 1);
  size_t n = static_cast<size_t>(x1 - x0);
  for (int64_t y = y0; y < y1; ++y) {
    const uint32_t* s = src.Row(static_cast<int32_t>(y)) + x0;
    uint32_t* d = Row(static_cast<int32_t>(y + oy)) + (x0 + ox);
    if (!transparent) {
      // Opaque rows are copied whole, since rows are contiguous in both images.
      std::memcpy(d, s, n * sizeof(uint32_t));
      continue;
    }
    for (size_t i = 0; i < n; ++i)
      if (s[i] != key) d[i] = s[i];
  }
}

CBitmap24 CBitmap24::Crop(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t outside) const {
  // A width or height of 0 or less gives a 1 x 1 image of `outside`, because the empty range draws
  // nothing.
  CBitmap24 out(w, h, outside);
  out.DrawPart(*this, x, y, w, h, 0, 0, false);
  return out;
}

// ---- bitmap files ----

namespace {
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t U32(const uint8_t* p) {
  return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
void Put16(uint8_t* p, uint16_t v) {
  p[0] = uint8_t(v);
  p[1] = uint8_t(v >> 8);
}
void Put32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}
// Rows are padded to a multiple of 4 bytes: width 5 takes 15 bytes and a stride of 16.
size_t Stride(int64_t width) { return static_cast<size_t>((width * 3 + 3) & ~int64_t(3)); }
}  // namespace

std::unique_ptr<CBitmap24> Bitmap24_Decode(const uint8_t* b, size_t size) {
  // 54 bytes cover the 14-byte file header and the 40-byte info header.
  if (!b || size < 54 || b[0] != 'B' || b[1] != 'M') return nullptr;
  uint32_t offBits = U32(b + 10);
  uint32_t headerSize = U32(b + 14);
  if (headerSize < 40 || 14 + uint64_t(headerSize) > size) return nullptr;
  // These fields are read as signed 32-bit. A negative height marks rows stored top row first.
  int64_t w = static_cast<int32_t>(U32(b + 18));
  int64_t h = static_cast<int32_t>(U32(b + 22));
  bool topDown = h < 0;
  if (topDown) h = -h;
  // The pixel cap is checked in 64 bits before anything is allocated.
  if (w <= 0 || h <= 0 || w * h > kBitmapMaxPixels) return nullptr;
  if (U16(b + 28) != 24 || U32(b + 30) != 0) return nullptr;
  uint64_t stride = Stride(w);
  // offBits is checked first so that size - offBits cannot wrap around.
  if (offBits > size || stride * uint64_t(h) > size - offBits) return nullptr;
  auto out = std::make_unique<CBitmap24>(static_cast<int32_t>(w), static_cast<int32_t>(h));
  for (int64_t row = 0; row < h; ++row) {
    const uint8_t* p = b + offBits + stride * row;
    // Bottom-up files hold the image's last row first.
    uint32_t* d = out->Row(static_cast<int32_t>(topDown ? row : h - 1 - row));
    // Stored blue, green, red: exactly the bytes of 0x00BBGGRR read big-end first.
    for (int64_t x = 0; x < w; ++x, p += 3)
      d[x] = uint32_t(p[2]) | (uint32_t(p[1]) << 8) | (uint32_t(p[0]) << 16);
  }
  return out;
}

std::unique_ptr<CBitmap24> Bitmap24_Decode(const CStream* stream) {
  if (!stream) return nullptr;
  return Bitmap24_Decode(stream->Memory(), stream->Size());
}

std::vector<uint8_t> Bitmap24_Encode(const CBitmap24& bm) {
  // An empty image is written as a valid 1 x 1 file whose pixel bytes stay 0.
  int32_t w = bm.Empty() ? 1 : bm.Width(), h = bm.Empty() ? 1 : bm.Height();
  size_t stride = Stride(w);
  size_t pixels = stride * h;
  std::vector<uint8_t> b(54 + pixels, 0);
  b[0] = 'B';
  b[1] = 'M';
  Put32(&b[2], static_cast<uint32_t>(b.size()));
  Put32(&b[10], 54);
  Put32(&b[14], 40);
  Put32(&b[18], static_cast<uint32_t>(w));
  Put32(&b[22], static_cast<uint32_t>(h));
  Put16(&b[26], 1);
  Put16(&b[28], 24);
  // The image size field. Compression at offset 30 stays 0 from the zeroed buffer.
  Put32(&b[34], static_cast<uint32_t>(pixels));
  if (bm.Empty()) return b;
  for (int32_t y = 0; y < h; ++y) {
    uint8_t* row = &b[54 + stride * (h - 1 - y)];
    const uint32_t* s = bm.Row(y);
    for (int32_t x = 0; x < w; ++x) {
      // Bits 16..23 go first, matching the byte order the decoder reads.
      row[x * 3] = uint8_t(s[x] >> 16);
      row[x * 3 + 1] = uint8_t(s[x] >> 8);
      row[x * 3 + 2] = uint8_t(s[x]);
    }
  }
  return b;
}

std::unique_ptr<CStream> Bitmap24_EncodeStream(const CBitmap24& bitmap) {
  return std::make_unique<CStream>(Bitmap24_Encode(bitmap));
}

// ---- derived values ----

uint32_t Bitmap24_TransparentColor(const CBitmap24* bm) {
  if (!bm || bm->Empty()) {
    Bitmap24_Report("Internal error in Bitmap24_TransparentColor.");
    return 0;
  }
  return bm->Pixel(0, bm->Height() - 1);
}

TRect Bitmap24_BoundingBox(const CBitmap24* bm) {
  if (!bm || bm->Empty()) {
    Bitmap24_Report("Internal error in Bitmap24_BoundingBox.");
    return TRect{};
  }
  // Each pixel unlike the key widens the box through min and max. On a 3 x 3 image with one such
  // pixel at (1, 2), left becomes min(2, 1) = 1, giving (1, 2, 1, 2).
  TRect r{bm->Width() - 1, bm->Height() - 1, 0, 0};
  uint32_t key = bm->Pixel(0, bm->Height() - 1);
  for (int32_t y = 0; y < bm->Height(); ++y) {
    const uint32_t* row = bm->Row(y);
    for (int32_t x = 0; x < bm->Width(); ++x) {
      if (row[x] == key) continue;
      r.left = std::min(r.left, x);
      r.top = std::min(r.top, y);
      r.right = std::max(r.right, x);
      r.bottom = std::max(r.bottom, y);
    }
  }
  return r;
}

void Bitmap24_Blend(CBitmap24& dst, const CBitmap24& src, int32_t alpha, bool skipTransparent) {
  if (dst.Empty() || src.Empty()) return;
  // Alpha outside 0..256 is pinned, so 300 acts as 256.
  uint32_t a = static_cast<uint32_t>(std::clamp(alpha, 0, 256));
  uint32_t key = src.Pixel(0, src.Height() - 1);
  // Only the overlap from the top-left corner is blended; the rest of the destination is
  // untouched.
  int32_t w = std::min(dst.Width(), src.Width()), h = std::min(dst.Height(), src.Height());
  for (int32_t y = 0; y < h; ++y) {
    const uint32_t* s = src.Row(y);
    uint32_t* d = dst.Row(y);
    for (int32_t x = 0; x < w; ++x) {
      if (skipTransparent && s[x] == key) continue;
      d[x] = Color_Blend(d[x], s[x], a);
    }
  }
}
