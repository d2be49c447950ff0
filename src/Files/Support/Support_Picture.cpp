// Pictures of every format we read (bitmap files of any depth, PNG through
// libpng, GIF through giflib with every frame, JPEG through libjpeg),
// converted to 24-bit images over the fill colour.
#include "Support_Picture.h"

#include <gif_lib.h>
#include <png.h>

#include <algorithm>
#include <bit>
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

bool SizeAllowed(int64_t w, int64_t h, std::string& error) {
  if (w <= 0 || h <= 0) {
    error = "the picture has no pixels";
    return false;
  }
  if (w * h > kBitmapMaxPixels) {
    error = "the picture is too large (" + std::to_string(w) + " x " + std::to_string(h) + ")";
    return false;
  }
  return true;
}

void SetPixel(CBitmap24& im, int32_t x, int32_t y, uint8_t r, uint8_t g, uint8_t b) {
  im.SetPixel(x, y, uint32_t(r) | (uint32_t(g) << 8) | (uint32_t(b) << 16));
}

// ---- bitmap files ----

// Whether the set bits of a colour mask stand together (or there are none).
bool MaskIsOneRun(uint32_t mask) {
  if (!mask) return true;
  uint32_t m = mask >> std::countr_zero(mask);
  return (m & (m + 1)) == 0;  // all ones up to the top bit (0xFFFFFFFF wraps to 0)
}

// One colour channel of a packed pixel, scaled to 8 bits; the mask is one
// run of up to 32 bits.
uint8_t MaskedChannel(uint32_t v, uint32_t mask) {
  if (!mask) return 0;
  int shift = std::countr_zero(mask);
  int bits = std::countr_one(mask >> shift);
  uint32_t c = (v & mask) >> shift;
  uint32_t max = bits >= 32 ? 0xFFFFFFFFu : ((1u << bits) - 1);
  return static_cast<uint8_t>(bits == 8 ? c : (uint64_t(c) * 255 + max / 2) / max);
}

bool DecodeBmp(const std::vector<uint8_t>& b, CBitmap24& out, std::string& error) {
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
    for (int i = 0; i < 3; ++i) {
      masks[i] = U32(&b[54 + 4 * i]);
      if (!MaskIsOneRun(masks[i])) {
        error = "bitmap files whose colour masks are not one run of bits are not supported";
        return false;
      }
    }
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
  out = CBitmap24(static_cast<int32_t>(w), static_cast<int32_t>(h), kBitmapFillColor);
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

bool DecodePng(const std::vector<uint8_t>& b, CBitmap24& out, std::string& error) {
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
  // Decoded straight into the picture: a pixel of 4 bytes R, G, B, A in
  // memory is the picture's 0xAABBGGRR, and the alpha is then blended away.
  static_assert(std::endian::native == std::endian::little, "pixels are read as little-endian words");
  out = CBitmap24(static_cast<int32_t>(png.width), static_cast<int32_t>(png.height), kBitmapFillColor);
  png.format = PNG_FORMAT_RGBA;
  if (!png_image_finish_read(&png, nullptr, out.Row(0), 0, nullptr)) {
    error = std::string("cannot read the PNG file: ") + png.message;
    out = CBitmap24();
    return false;
  }
  // Drawn over the fill colour: partly transparent pixels are blended with it.
  const uint32_t fill[3] = {kBitmapFillColor & 0xFF, (kBitmapFillColor >> 8) & 0xFF,
                            (kBitmapFillColor >> 16) & 0xFF};
  for (int32_t y = 0; y < out.Height(); ++y) {
    uint32_t* row = out.Row(y);
    for (int32_t x = 0; x < out.Width(); ++x) {
      uint32_t p = row[x], a = p >> 24, c = 0;
      if (a == 255) {
        row[x] = p & 0xFFFFFF;
        continue;
      }
      for (int k = 0; k < 3; ++k)
        c |= ((((p >> (8 * k)) & 0xFF) * a + fill[k] * (255 - a) + 127) / 255) << (8 * k);
      row[x] = c;
    }
  }
  return true;
}

// ---- GIF ----

struct TGifSource {
  const uint8_t* data;
  size_t size;
  size_t pos;
};

// The library's words for an error; it has none for some codes.
std::string GifProblem(int code) {
  const char* text = GifErrorString(code);
  return std::string("cannot read the GIF file: ") + (text ? text : "its data is damaged");
}

int ReadGifBytes(GifFileType* gif, GifByteType* into, int n) {
  auto* src = static_cast<TGifSource*>(gif->UserData);
  size_t take = std::min<size_t>(static_cast<size_t>(n), src->size - src->pos);
  std::memcpy(into, src->data + src->pos, take);
  src->pos += take;
  return static_cast<int>(take);
}

// The rows of a frame in the order they are stored: top to bottom, or the
// four passes of an interlaced frame.
std::vector<int32_t> StoredRowOrder(int32_t height, bool interlaced) {
  std::vector<int32_t> order;
  order.reserve(static_cast<size_t>(height));
  if (!interlaced) {
    for (int32_t y = 0; y < height; ++y) order.push_back(y);
    return order;
  }
  const int32_t start[] = {0, 4, 2, 1}, step[] = {8, 8, 4, 2};
  for (int pass = 0; pass < 4; ++pass)
    for (int32_t y = start[pass]; y < height; y += step[pass]) order.push_back(y);
  return order;
}

// Read record by record: each frame is looked at before its pixels are
// decoded, only its rows that fall on the screen are decoded (the rest of
// its data is passed over), and nothing is allocated for a frame's declared
// size. The pixels decoded in all add up to at most the picture limit.
bool DecodeGif(const std::vector<uint8_t>& b, std::vector<CBitmap24>& frames, std::string& error) {
  TGifSource src{b.data(), b.size(), 0};
  int code = 0;
  GifFileType* gif = DGifOpen(&src, ReadGifBytes, &code);
  if (!gif) {
    error = GifProblem(code);
    return false;
  }
  auto fail = [&](const std::string& message) {
    error = message;
    int ignored;
    DGifCloseFile(gif, &ignored);
    return false;
  };
  auto unreadable = [&] { return fail(GifProblem(gif->Error)); };
  if (!SizeAllowed(gif->SWidth, gif->SHeight, error)) return fail(error);
  const int32_t sw = gif->SWidth, sh = gif->SHeight;
  CBitmap24 work(sw, sh, kBitmapFillColor);
  GraphicsControlBlock gcb{};
  bool hasControl = false;
  int64_t decoded = 0;
  std::vector<GifPixelType> line;
  for (;;) {
    GifRecordType type;
    if (DGifGetRecordType(gif, &type) != GIF_OK) return unreadable();
    if (type == TERMINATE_RECORD_TYPE) break;
    if (type == EXTENSION_RECORD_TYPE) {
      int kind = 0;
      GifByteType* data = nullptr;
      if (DGifGetExtension(gif, &kind, &data) != GIF_OK) return unreadable();
      // The control block applies to the frame that follows it.
      if (kind == GRAPHICS_EXT_FUNC_CODE && data)
        hasControl = DGifExtensionToGCB(data[0], data + 1, &gcb) == GIF_OK;
      while (data)
        if (DGifGetExtensionNext(gif, &data) != GIF_OK) return unreadable();
      continue;
    }
    if (type != IMAGE_DESC_RECORD_TYPE) continue;
    if (DGifGetImageDesc(gif) != GIF_OK) return unreadable();
    if (int64_t(sw) * sh * (int64_t(frames.size()) + 1) > kBitmapMaxPixels)
      return fail("the GIF file is too large");
    const GifImageDesc& d = gif->Image;
    const ColorMapObject* map = d.ColorMap ? d.ColorMap : gif->SColorMap;
    const int transparent = hasControl ? gcb.TransparentColor : NO_TRANSPARENT_COLOR;
    // The stored rows that land on the screen; decoding stops after the last.
    int32_t wanted = 0;
    if (map && d.Width > 0 && d.Height > 0)
      wanted = std::max(0, std::min<int32_t>(d.Height, sh - d.Top) - std::max<int32_t>(0, -d.Top));
    size_t taken = 0;
    if (wanted > 0) {
      line.resize(static_cast<size_t>(d.Width));
      for (int32_t y : StoredRowOrder(d.Height, d.Interlace)) {
        decoded += d.Width;
        if (decoded > kBitmapMaxPixels) return fail("the GIF file is too large");
        if (DGifGetLine(gif, line.data(), d.Width) != GIF_OK) return unreadable();
        ++taken;
        const int32_t ty = d.Top + y;
        if (ty < 0 || ty >= sh) continue;
        for (int32_t x = std::max<int32_t>(0, -d.Left); x < d.Width && d.Left + x < sw; ++x) {
          int idx = line[static_cast<size_t>(x)];
          if (idx == transparent || idx >= map->ColorCount) continue;
          const GifColorType& c = map->Colors[idx];
          SetPixel(work, d.Left + x, ty, c.Red, c.Green, c.Blue);
        }
        if (--wanted == 0) break;
      }
    }
    // The rest of the frame's data is passed over without decoding it (when
    // every row was decoded, the library has done so already).
    if (!(d.Width > 0 && d.Height > 0 && taken == static_cast<size_t>(d.Height))) {
      GifByteType* block = nullptr;
      do {
        if (DGifGetCodeNext(gif, &block) != GIF_OK) return unreadable();
      } while (block);
    }
    frames.push_back(work);
    // Only "do not dispose" lets the next frame build on this one.
    if (!hasControl || gcb.DisposalMode != DISPOSE_DO_NOT) work = CBitmap24(sw, sh, kBitmapFillColor);
    hasControl = false;
  }
  int ignored;
  DGifCloseFile(gif, &ignored);
  if (frames.empty()) {
    error = "the GIF file has no frames";
    return false;
  }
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
// own locals (in out and line) or was set before the jump point: a local
// made after it would never be destroyed when the decoder jumps back.
bool DecodeJpegInto(const std::vector<uint8_t>& b, CBitmap24& out, std::vector<uint8_t>& line,
                    std::string& error) {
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
  if (int64_t(info.image_width) * info.image_height > kBitmapMaxPixels || info.image_width == 0 ||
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
  out = CBitmap24(static_cast<int32_t>(info.output_width), static_cast<int32_t>(info.output_height),
                  kBitmapFillColor);
  line.assign(static_cast<size_t>(out.Width()) * 3, 0);
  while (info.output_scanline < info.output_height) {
    int32_t y = static_cast<int32_t>(info.output_scanline);
    JSAMPROW row = line.data();
    jpeg_read_scanlines(&info, &row, 1);
    uint32_t* d = out.Row(y);
    for (int32_t x = 0; x < out.Width(); ++x)
      d[x] = uint32_t(line[x * 3]) | (uint32_t(line[x * 3 + 1]) << 8) | (uint32_t(line[x * 3 + 2]) << 16);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return true;
}

bool DecodeJpeg(const std::vector<uint8_t>& b, CBitmap24& out, std::string& error) {
  std::vector<uint8_t> line;
  return DecodeJpegInto(b, out, line, error);
}
}  // namespace

bool Picture_Decode(const std::vector<uint8_t>& bytes, std::vector<CBitmap24>& frames, std::string& error) {
  frames.clear();
  auto starts = [&](const char* magic, size_t n) {
    return bytes.size() >= n && !std::memcmp(bytes.data(), magic, n);
  };
  if (starts("GIF8", 4)) return DecodeGif(bytes, frames, error);
  if (starts("\x89PNG", 4) || starts("\xFF\xD8", 2) || starts("BM", 2)) {
    CBitmap24 im;
    bool ok = starts("BM", 2)         ? DecodeBmp(bytes, im, error)
              : starts("\xFF\xD8", 2) ? DecodeJpeg(bytes, im, error)
                                      : DecodePng(bytes, im, error);
    if (ok) frames.push_back(std::move(im));
    return ok;
  }
  error = "not a picture that can be read (PNG, BMP, GIF or JPEG)";
  return false;
}

std::vector<uint8_t> Picture_EncodePng(const CBitmap24& bm) {
  if (bm.Empty()) return {};
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(bm.Width());
  png.height = static_cast<png_uint_32>(bm.Height());
  png.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> rgb(static_cast<size_t>(bm.Width()) * bm.Height() * 3);
  for (int32_t y = 0; y < bm.Height(); ++y) {
    const uint32_t* row = bm.Row(y);
    uint8_t* d = &rgb[static_cast<size_t>(y) * bm.Width() * 3];
    for (int32_t x = 0; x < bm.Width(); ++x) {
      d[x * 3] = uint8_t(row[x]);
      d[x * 3 + 1] = uint8_t(row[x] >> 8);
      d[x * 3 + 2] = uint8_t(row[x] >> 16);
    }
  }
  png_alloc_size_t size = 0;
  if (!png_image_write_to_memory(&png, nullptr, &size, 0, rgb.data(), 0, nullptr)) return {};
  std::vector<uint8_t> out(size);
  if (!png_image_write_to_memory(&png, out.data(), &size, 0, rgb.data(), 0, nullptr)) return {};
  out.resize(size);
  return out;
}
