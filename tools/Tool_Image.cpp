// Picture decoding for the builder (the runner's own picture reader) and
// the 24-bit bitmap writer.
#include "Tool_Image.h"

#include <cstring>

#include "Files/Support/Support_Picture.h"

namespace {
// Little-endian readers: byte 0 is least significant, so the bytes 36 00 00 00 read as 54.
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t U32(const uint8_t* p) {
  return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
// The signed view is needed for the height field, where a negative value marks top-down rows.
int32_t I32(const uint8_t* p) { return static_cast<int32_t>(U32(p)); }
// Put16 and Put32 overwrite bytes of an already sized vector at a given offset, in little-endian
// order.
void Put16(std::vector<uint8_t>& b, size_t at, uint16_t v) {
  b[at] = uint8_t(v);
  b[at + 1] = uint8_t(v >> 8);
}
void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (8 * i));
}

}  // namespace

// Sizes below 1 become 1, so the result always has at least one pixel; the low byte of color goes
// to red, the next to green, the third to blue.
TImagePixels Tool_BlankImage(int32_t width, int32_t height, uint32_t color) {
  TImagePixels im;
  im.width = width < 1 ? 1 : width;
  im.height = height < 1 ? 1 : height;
  im.rgb.resize(static_cast<size_t>(im.width) * im.height * 3);
  for (size_t i = 0; i < im.rgb.size(); i += 3) {
    im.rgb[i] = uint8_t(color);
    im.rgb[i + 1] = uint8_t(color >> 8);
    im.rgb[i + 2] = uint8_t(color >> 16);
  }
  return im;
}

// frames is cleared first, so it is empty when decoding fails; each decoded bitmap is copied pixel
// by pixel into the red-green-blue layout.
bool Tool_DecodeImage(const std::vector<uint8_t>& bytes, std::vector<TImagePixels>& frames,
                      std::string& error) {
  frames.clear();
  std::vector<CBitmap24> decoded;
  if (!Picture_Decode(bytes, decoded, error)) return false;
  for (const CBitmap24& bm : decoded) {
    TImagePixels im;
    im.width = bm.Width();
    im.height = bm.Height();
    im.rgb.resize(static_cast<size_t>(im.width) * im.height * 3);
    for (int32_t y = 0; y < im.height; ++y)
      for (int32_t x = 0; x < im.width; ++x) {
        uint32_t c = bm.Pixel(x, y);
        uint8_t* p = &im.rgb[(static_cast<size_t>(y) * im.width + x) * 3];
        p[0] = uint8_t(c);
        p[1] = uint8_t(c >> 8);
        p[2] = uint8_t(c >> 16);
      }
    frames.push_back(std::move(im));
  }
  return true;
}

bool Tool_IsBitmap24(const std::vector<uint8_t>& b, int32_t* width, int32_t* height) {
  // 54 bytes is the 14-byte file header plus the smallest accepted 40-byte info header.
  if (b.size() < 54 || b[0] != 'B' || b[1] != 'M') return false;
  uint32_t offBits = U32(&b[10]);
  uint32_t headerSize = U32(&b[14]);
  // The sums are done in 64 bits so that a huge header size cannot wrap past the checks.
  if (headerSize < 40 || 14 + uint64_t(headerSize) > b.size() || offBits < 14 + uint64_t(headerSize))
    return false;
  int64_t w = I32(&b[18]), h = I32(&b[22]);
  // A negative height (top-down rows) is accepted; only its size matters here.
  if (h < 0) h = -h;
  // Only 1 plane, 24 bits per pixel and compression 0 pass.
  if (w <= 0 || h <= 0 || U16(&b[26]) != 1 || U16(&b[28]) != 24 || U32(&b[30]) != 0) return false;
  // Rows are padded to 32 bits: width 3 gives ((72 + 31) / 32) * 4 = 12 bytes.
  uint64_t stride = ((uint64_t(w) * 24 + 31) / 32) * 4;
  // offBits is checked against the size first so that the subtraction cannot wrap.
  if (offBits > b.size() || stride * uint64_t(h) > b.size() - offBits) return false;
  if (width) *width = static_cast<int32_t>(w);
  if (height) *height = static_cast<int32_t>(h);
  return true;
}

// Rounds 3 bytes per pixel up to a multiple of 4: width 1 gives 6 & ~3 = 4, width 3 gives 12.
size_t Tool_Bitmap24Stride(int32_t width) { return (static_cast<size_t>(width) * 3 + 3) & ~size_t(3); }

std::vector<uint8_t> Tool_Bitmap24File(int32_t width, int32_t height) {
  // The pixel count is rows times padded stride; the 54 header bytes are added below.
  size_t pixels = Tool_Bitmap24Stride(width) * height;
  std::vector<uint8_t> b(54 + pixels, 0);
  b[0] = 'B';
  b[1] = 'M';
  // Header fields at fixed offsets: file size at 2, pixel offset 54 at 10, info size 40 at 14,
  // width, height (positive, so bottom-up), planes, bits, and the image size at 34; compression
  // and the other fields stay zero.
  Put32(b, 2, static_cast<uint32_t>(b.size()));
  Put32(b, 10, 54);
  Put32(b, 14, 40);
  Put32(b, 18, static_cast<uint32_t>(width));
  Put32(b, 22, static_cast<uint32_t>(height));
  Put16(b, 26, 1);
  Put16(b, 28, 24);
  Put32(b, 34, static_cast<uint32_t>(pixels));
  return b;
}

std::vector<uint8_t> Tool_EncodeBitmap24(const TImagePixels& im) {
  size_t stride = Tool_Bitmap24Stride(im.width);
  std::vector<uint8_t> b = Tool_Bitmap24File(im.width, im.height);
  for (int32_t y = 0; y < im.height; ++y) {
    // Source row y goes to file row height-1-y because the file stores the bottom row first.
    uint8_t* row = &b[54 + stride * (im.height - 1 - y)];
    const uint8_t* src = &im.rgb[static_cast<size_t>(y) * im.width * 3];
    for (int32_t x = 0; x < im.width; ++x) {
      // Red and blue swap places: the file wants blue, green, red.
      row[x * 3] = src[x * 3 + 2];
      row[x * 3 + 1] = src[x * 3 + 1];
      row[x * 3 + 2] = src[x * 3];
    }
  }
  return b;
}

TImagePixels Tool_CropImage(const TImagePixels& im, int32_t x0, int32_t y0, int32_t width, int32_t height) {
  // Pixels that fall outside the source keep the blank fill; a width or height below 1 still gives
  // one pixel.
  TImagePixels out = Tool_BlankImage(width, height);
  for (int32_t y = 0; y < out.height; ++y) {
    int32_t sy = y0 + y;
    if (sy < 0 || sy >= im.height) continue;
    for (int32_t x = 0; x < out.width; ++x) {
      int32_t sx = x0 + x;
      if (sx < 0 || sx >= im.width) continue;
      std::memcpy(&out.rgb[(static_cast<size_t>(y) * out.width + x) * 3],
                  &im.rgb[(static_cast<size_t>(sy) * im.width + sx) * 3], 3);
    }
  }
  return out;
}

void Tool_ImageBoundingBox(const TImagePixels& im, int32_t& left, int32_t& top, int32_t& right,
                           int32_t& bottom) {
  left = im.width - 1;
  top = im.height - 1;
  right = 0;
  bottom = 0;
  if (im.width <= 0 || im.height <= 0) return;
  // The bottom-left pixel is the background key; every pixel equal to it is ignored.
  uint32_t key = im.Pixel(0, im.height - 1);
  for (int32_t y = 0; y < im.height; ++y)
    for (int32_t x = 0; x < im.width; ++x) {
      if (im.Pixel(x, y) == key) continue;
      if (x < left) left = x;
      if (y < top) top = y;
      if (x > right) right = x;
      if (y > bottom) bottom = y;
    }
}
