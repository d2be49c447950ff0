// Picture decoding for the builder (libpng, giflib, libjpeg and our own
// bitmap reader) and the 24-bit bitmap writer.
#include "Tool_Image.h"

#include <gif_lib.h>
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>

// jpeglib.h needs FILE and size_t declared before it.
#include <jpeglib.h>

namespace {
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t U32(const uint8_t* p) {
  return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
int32_t I32(const uint8_t* p) { return static_cast<int32_t>(U32(p)); }
void Put16(std::vector<uint8_t>& b, size_t at, uint16_t v) {
  b[at] = uint8_t(v);
  b[at + 1] = uint8_t(v >> 8);
}
void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (8 * i));
}

bool SizeAllowed(int64_t w, int64_t h, std::string& error) {
  if (w <= 0 || h <= 0) {
    error = "the picture has no pixels";
    return false;
  }
  if (w * h > kImageMaxPixels) {
    error = "the picture is too large (" + std::to_string(w) + " x " + std::to_string(h) + ")";
    return false;
  }
  return true;
}

void SetPixel(TImagePixels& im, int32_t x, int32_t y, uint8_t r, uint8_t g, uint8_t b) {
  uint8_t* p = &im.rgb[(static_cast<size_t>(y) * im.width + x) * 3];
  p[0] = r;
  p[1] = g;
  p[2] = b;
}

// ---- bitmap files ----

// One colour channel of a packed pixel, scaled to 8 bits.
uint8_t MaskedChannel(uint32_t v, uint32_t mask) {
  if (!mask) return 0;
  int shift = 0;
  while (!((mask >> shift) & 1)) ++shift;
  uint32_t m = mask >> shift;
  int bits = 0;
  while ((m >> bits) & 1) ++bits;
  uint32_t c = (v & mask) >> shift;
  uint32_t max = bits >= 32 ? 0xFFFFFFFFu : ((1u << bits) - 1);
  return static_cast<uint8_t>(bits == 8 ? c : (uint64_t(c) * 255 + max / 2) / max);
}

bool DecodeBmp(const std::vector<uint8_t>& b, TImagePixels& out, std::string& error) {
  if (b.size() < 26) {
    error = "the bitmap file is truncated";
    return false;
  }
  uint32_t offBits = U32(&b[10]);
  uint32_t headerSize = U32(&b[14]);
  int64_t w, h;
  int bpp;
  uint32_t compression = 0, colorsUsed = 0;
  size_t paletteEntry = 4;
  if (headerSize == 12) {
    w = U16(&b[18]);
    h = static_cast<int16_t>(U16(&b[20]));
    bpp = U16(&b[24]);
    paletteEntry = 3;
  } else if (headerSize >= 40 && 14 + uint64_t(headerSize) <= b.size()) {
    w = I32(&b[18]);
    h = I32(&b[22]);
    bpp = U16(&b[28]);
    compression = U32(&b[30]);
    colorsUsed = U32(&b[46]);
  } else {
    error = "the bitmap file has an unknown header";
    return false;
  }
  bool topDown = h < 0;
  if (topDown) h = -h;
  if (!SizeAllowed(w, h, error)) return false;
  uint32_t masks[3] = {0, 0, 0};
  bool bitfields = compression == 3 || compression == 6;
  if (bitfields && (bpp == 16 || bpp == 32)) {
    if (b.size() < 14 + 40 + 12) {
      error = "the bitmap file is truncated";
      return false;
    }
    for (int i = 0; i < 3; ++i) masks[i] = U32(&b[54 + 4 * i]);
  } else if (compression != 0) {
    error = "compressed bitmap files are not supported (compression " + std::to_string(compression) + ")";
    return false;
  } else if (bpp == 16) {
    masks[0] = 0x7C00, masks[1] = 0x03E0, masks[2] = 0x001F;
  } else if (bpp == 32) {
    masks[0] = 0xFF0000, masks[1] = 0xFF00, masks[2] = 0xFF;
  }
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) {
    error = "bitmap files with " + std::to_string(bpp) + " bits per pixel are not supported";
    return false;
  }
  std::vector<uint8_t> palette;  // r, g, b per entry
  if (bpp <= 8) {
    size_t count = colorsUsed ? colorsUsed : (size_t(1) << bpp);
    if (count > 256) count = 256;
    size_t at = 14 + headerSize;
    if (at + count * paletteEntry > b.size()) {
      error = "the bitmap file's colour table is truncated";
      return false;
    }
    palette.resize(256 * 3, 0);
    for (size_t i = 0; i < count; ++i) {
      const uint8_t* e = &b[at + i * paletteEntry];
      palette[i * 3] = e[2];
      palette[i * 3 + 1] = e[1];
      palette[i * 3 + 2] = e[0];
    }
  }
  uint64_t stride = ((uint64_t(w) * bpp + 31) / 32) * 4;
  if (offBits > b.size() || stride * uint64_t(h) > b.size() - offBits) {
    error = "the bitmap file's pixels are truncated";
    return false;
  }
  out = Tool_BlankImage(static_cast<int32_t>(w), static_cast<int32_t>(h));
  for (int64_t row = 0; row < h; ++row) {
    const uint8_t* src = &b[offBits + stride * row];
    int32_t y = static_cast<int32_t>(topDown ? row : h - 1 - row);
    for (int32_t x = 0; x < w; ++x) {
      if (bpp <= 8) {
        int perByte = 8 / bpp;
        int shift = 8 - bpp * (x % perByte + 1);
        int idx = (src[x / perByte] >> shift) & ((1 << bpp) - 1);
        SetPixel(out, x, y, palette[idx * 3], palette[idx * 3 + 1], palette[idx * 3 + 2]);
      } else if (bpp == 24) {
        const uint8_t* p = src + x * 3;
        SetPixel(out, x, y, p[2], p[1], p[0]);
      } else {
        uint32_t v = bpp == 16 ? U16(src + x * 2) : U32(src + x * 4);
        SetPixel(out, x, y, MaskedChannel(v, masks[0]), MaskedChannel(v, masks[1]),
                 MaskedChannel(v, masks[2]));
      }
    }
  }
  return true;
}

// ---- PNG ----

bool DecodePng(const std::vector<uint8_t>& b, TImagePixels& out, std::string& error) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&png, b.data(), b.size())) {
    error = std::string("cannot read the PNG file: ") + png.message;
    return false;
  }
  if (!SizeAllowed(png.width, png.height, error)) {
    png_image_free(&png);
    return false;
  }
  png.format = PNG_FORMAT_RGBA;
  std::vector<uint8_t> rgba(PNG_IMAGE_SIZE(png));
  if (!png_image_finish_read(&png, nullptr, rgba.data(), 0, nullptr)) {
    error = std::string("cannot read the PNG file: ") + png.message;
    return false;
  }
  out = Tool_BlankImage(static_cast<int32_t>(png.width), static_cast<int32_t>(png.height));
  // Drawn over the fill colour: partly transparent pixels are blended with it.
  const int fill[3] = {kImageFillColor & 0xFF, (kImageFillColor >> 8) & 0xFF, (kImageFillColor >> 16) & 0xFF};
  for (size_t i = 0, n = size_t(out.width) * out.height; i < n; ++i) {
    const uint8_t* s = &rgba[i * 4];
    int a = s[3];
    for (int c = 0; c < 3; ++c)
      out.rgb[i * 3 + c] = static_cast<uint8_t>((s[c] * a + fill[c] * (255 - a) + 127) / 255);
  }
  return true;
}

// ---- GIF ----

struct TGifSource {
  const uint8_t* data;
  size_t size;
  size_t pos;
};

int ReadGifBytes(GifFileType* gif, GifByteType* into, int n) {
  auto* src = static_cast<TGifSource*>(gif->UserData);
  size_t take = std::min<size_t>(static_cast<size_t>(n), src->size - src->pos);
  std::memcpy(into, src->data + src->pos, take);
  src->pos += take;
  return static_cast<int>(take);
}

bool DecodeGif(const std::vector<uint8_t>& b, std::vector<TImagePixels>& frames, std::string& error) {
  TGifSource src{b.data(), b.size(), 0};
  int code = 0;
  GifFileType* gif = DGifOpen(&src, ReadGifBytes, &code);
  if (!gif) {
    error = std::string("cannot read the GIF file: ") + GifErrorString(code);
    return false;
  }
  auto fail = [&](const std::string& message) {
    error = message;
    int ignored;
    DGifCloseFile(gif, &ignored);
    return false;
  };
  if (DGifSlurp(gif) != GIF_OK)
    return fail(std::string("cannot read the GIF file: ") + GifErrorString(gif->Error));
  if (!SizeAllowed(gif->SWidth, gif->SHeight, error)) return fail(error);
  if (gif->ImageCount < 1) return fail("the GIF file has no frames");
  if (int64_t(gif->SWidth) * gif->SHeight * gif->ImageCount > kImageMaxPixels)
    return fail("the GIF file is too large");
  TImagePixels work = Tool_BlankImage(gif->SWidth, gif->SHeight);
  for (int i = 0; i < gif->ImageCount; ++i) {
    const SavedImage& frame = gif->SavedImages[i];
    const GifImageDesc& d = frame.ImageDesc;
    const ColorMapObject* map = d.ColorMap ? d.ColorMap : gif->SColorMap;
    GraphicsControlBlock gcb{};
    bool hasControl = DGifSavedExtensionToGCB(gif, i, &gcb) == GIF_OK;
    int transparent = hasControl ? gcb.TransparentColor : NO_TRANSPARENT_COLOR;
    if (map && frame.RasterBits) {
      for (int y = 0; y < d.Height; ++y) {
        for (int x = 0; x < d.Width; ++x) {
          int idx = frame.RasterBits[static_cast<size_t>(y) * d.Width + x];
          int tx = d.Left + x, ty = d.Top + y;
          if (idx == transparent || idx >= map->ColorCount) continue;
          if (tx < 0 || ty < 0 || tx >= work.width || ty >= work.height) continue;
          const GifColorType& c = map->Colors[idx];
          SetPixel(work, tx, ty, c.Red, c.Green, c.Blue);
        }
      }
    }
    frames.push_back(work);
    // Only "do not dispose" lets the next frame build on this one.
    if (!hasControl || gcb.DisposalMode != DISPOSE_DO_NOT) work = Tool_BlankImage(gif->SWidth, gif->SHeight);
  }
  int ignored;
  DGifCloseFile(gif, &ignored);
  return true;
}

// ---- JPEG ----

struct TJpegError {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

void JpegErrorExit(j_common_ptr info) {
  auto* e = reinterpret_cast<TJpegError*>(info->err);
  (*info->err->format_message)(info, e->message);
  std::longjmp(e->jump, 1);
}

void JpegQuiet(j_common_ptr, int) {}

// Everything that must survive a long jump lives outside this function's
// own locals (in out) or was set before the jump point.
bool DecodeJpeg(const std::vector<uint8_t>& b, TImagePixels& out, std::string& error) {
  jpeg_decompress_struct info;
  TJpegError jerr;
  info.err = jpeg_std_error(&jerr.manager);
  jerr.manager.error_exit = JpegErrorExit;
  jerr.manager.emit_message = JpegQuiet;
  jerr.message[0] = 0;
  if (setjmp(jerr.jump)) {
    jpeg_destroy_decompress(&info);
    error = std::string("cannot read the JPEG file: ") + jerr.message;
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, b.data(), static_cast<unsigned long>(b.size()));
  jpeg_read_header(&info, TRUE);
  info.out_color_space = JCS_RGB;
  if (int64_t(info.image_width) * info.image_height > kImageMaxPixels || info.image_width == 0 ||
      info.image_height == 0) {
    jpeg_destroy_decompress(&info);
    error = "the JPEG picture is too large or empty";
    return false;
  }
  jpeg_start_decompress(&info);
  if (info.output_components != 3) {
    jpeg_destroy_decompress(&info);
    error = "the JPEG file's colours cannot be converted to RGB";
    return false;
  }
  out = Tool_BlankImage(static_cast<int32_t>(info.output_width), static_cast<int32_t>(info.output_height));
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = &out.rgb[static_cast<size_t>(info.output_scanline) * out.width * 3];
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return true;
}
}  // namespace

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

bool Tool_DecodeImage(const std::vector<uint8_t>& bytes, std::vector<TImagePixels>& frames,
                      std::string& error) {
  frames.clear();
  auto starts = [&](const char* magic, size_t n) {
    return bytes.size() >= n && !std::memcmp(bytes.data(), magic, n);
  };
  if (starts("\x89PNG", 4) || starts("GIF8", 4) || starts("\xFF\xD8", 2) || starts("BM", 2)) {
    if (starts("GIF8", 4)) return DecodeGif(bytes, frames, error);
    TImagePixels im;
    bool ok = starts("BM", 2)         ? DecodeBmp(bytes, im, error)
              : starts("\xFF\xD8", 2) ? DecodeJpeg(bytes, im, error)
                                      : DecodePng(bytes, im, error);
    if (ok) frames.push_back(std::move(im));
    return ok;
  }
  error = "not a picture that can be read (PNG, BMP, GIF or JPEG)";
  return false;
}

bool Tool_IsBitmap24(const std::vector<uint8_t>& b, int32_t* width, int32_t* height) {
  if (b.size() < 54 || b[0] != 'B' || b[1] != 'M') return false;
  uint32_t offBits = U32(&b[10]);
  uint32_t headerSize = U32(&b[14]);
  if (headerSize < 40 || 14 + uint64_t(headerSize) > b.size() || offBits < 14 + uint64_t(headerSize))
    return false;
  int64_t w = I32(&b[18]), h = I32(&b[22]);
  if (h < 0) h = -h;
  if (w <= 0 || h <= 0 || U16(&b[26]) != 1 || U16(&b[28]) != 24 || U32(&b[30]) != 0) return false;
  uint64_t stride = ((uint64_t(w) * 24 + 31) / 32) * 4;
  if (offBits > b.size() || stride * uint64_t(h) > b.size() - offBits) return false;
  if (width) *width = static_cast<int32_t>(w);
  if (height) *height = static_cast<int32_t>(h);
  return true;
}

size_t Tool_Bitmap24Stride(int32_t width) { return (static_cast<size_t>(width) * 3 + 3) & ~size_t(3); }

std::vector<uint8_t> Tool_Bitmap24File(int32_t width, int32_t height) {
  size_t pixels = Tool_Bitmap24Stride(width) * height;
  std::vector<uint8_t> b(54 + pixels, 0);
  b[0] = 'B';
  b[1] = 'M';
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
    uint8_t* row = &b[54 + stride * (im.height - 1 - y)];
    const uint8_t* src = &im.rgb[static_cast<size_t>(y) * im.width * 3];
    for (int32_t x = 0; x < im.width; ++x) {
      row[x * 3] = src[x * 3 + 2];
      row[x * 3 + 1] = src[x * 3 + 1];
      row[x * 3 + 2] = src[x * 3];
    }
  }
  return b;
}

TImagePixels Tool_CropImage(const TImagePixels& im, int32_t x0, int32_t y0, int32_t width, int32_t height) {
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
