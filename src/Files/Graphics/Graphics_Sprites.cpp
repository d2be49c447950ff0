// Surface images of sprites and backgrounds, drawing them, and sprites and
// backgrounds added from picture files while the game runs.
#include "Graphics_Sprites.h"

#include <algorithm>
#include <cctype>

#include "../Platform/Platform_Color.h"
#include "../Platform/Platform_File.h"
#include "../Support/Support_Error.h"
#include "../Support/Support_File.h"
#include "../Support/Support_Picture.h"
#include "../Values/Value_RValue.h"
#include "../World/Background_Main.h"
#include "../World/Sprite_Main.h"
#include "Graphics_Main.h"

namespace {
// Handed in once at start (true per process).
TSpriteChanged g_spriteChanged = nullptr;

// Strips wider than this hold several rows of cells.
constexpr int32_t kStripWidth = 640;

// What a build takes from a sprite or a background.
struct TImageSource {
  // Build copies this into the image, and Lookup and StripFromResource compare it with the
  // resource's current serial to tell whether the image still matches the resource.
  uint64_t serial = 0;
  int32_t width = 0, height = 0, count = 0, xOrigin = 0, yOrigin = 0;
  bool transparent = false, videoMemory = false, loadOnUse = false;
  // Borrowed pointers to the resource's stored picture streams, so a source is only usable while
  // the resource it came from is unchanged.
  std::vector<const CStream*> images;
};

// Each stored sub-image of the sprite gives one stream pointer, in order, so stream i is the
// picture for cell i.
TImageSource SourceOf(const CSprite& s) {
  TImageSource src{s.serial,  s.width,       s.height,      s.Count(),   s.xOrigin,
                   s.yOrigin, s.transparent, s.videoMemory, s.loadOnUse, {}};
  for (const auto& im : s.images) src.images.push_back(im.get());
  return src;
}

TImageSource SourceOf(const CBackground& b) {
  // A background always has exactly one cell and its origin at 0, 0.
  TImageSource src{b.serial, b.width, b.height, 1, 0, 0, b.transparent, b.videoMemory, b.loadOnUse, {}};
  src.images.push_back(b.image.get());
  return src;
}

void DeleteTempFile(TSurfaceImage& img) {
  // Images that keep their strip in a temporary file delete that file here; an empty name means
  // there is none.
  if (!img.tempFile.empty()) File_Remove(img.tempFile);
  img.tempFile.clear();
}

void FreeImage(TSurfaceImage& img) {
  DeleteTempFile(img);
  // Resetting the whole image also zeroes its serial, so the next Lookup for this index builds it
  // again.
  img = TSurfaceImage();
}

void Build(TSurfaceImage& img, const TImageSource& src) {
  // The temporary file name outlives the reset, so rebuilding a load-on-use image overwrites the
  // same file instead of leaving the old one behind.
  std::string tempFile = std::move(img.tempFile);
  img = TSurfaceImage();
  img.tempFile = std::move(tempFile);
  img.serial = src.serial;
  img.loadOnUse = src.loadOnUse;
  img.videoMemory = src.videoMemory;
  img.transparent = src.transparent;
  img.count = src.count;
  img.cellWidth = src.width;
  img.cellHeight = src.height;
  img.xOrigin = src.xOrigin;
  img.yOrigin = src.yOrigin;
  // Any zero size or zero count leaves the image marked as not existing, and every lookup and draw
  // of it then returns early.
  img.exists = src.width > 0 && src.height > 0 && src.count > 0;
  if (!img.exists) return;
  // Cells go side by side in rows at most kStripWidth wide: 100-pixel cells, 10 of them, give 6
  // per row and (10 + 5) / 6 = 2 rows, a 600 x 200 strip; a cell wider than kStripWidth gets one
  // per row.
  img.cellsPerRow = std::max(1, std::min(kStripWidth / src.width, src.count));
  int64_t rows = (int64_t(src.count) + img.cellsPerRow - 1) / img.cellsPerRow;
  int64_t stripW = int64_t(img.cellsPerRow) * src.width, stripH = rows * src.height;
  // The products are taken in 64 bits, and the height must also fit the int32_t the strip is made
  // with below.
  if (stripW * stripH > kBitmapMaxPixels || stripH > INT32_MAX) {
    // A size no image can have: the resource stays undrawable.
    img.exists = false;
    return;
  }
  auto decode = [&](int32_t i) {
    // An index with no stored stream passes null; whatever comes back empty is skipped by the loop
    // below.
    return Bitmap24_Decode(i < int32_t(src.images.size()) ? src.images[i] : nullptr);
  };
  std::unique_ptr<CBitmap24> first = decode(0);
  std::unique_ptr<CBitmap24> strip;
  // The shortcut needs an exact size match; anything else is copied into a new strip cell by cell.
  if (src.count == 1 && first && first->Width() == stripW && first->Height() == stripH) {
    // One picture that fills its cell is the strip itself: keyed or not,
    // every pixel stays as it is.
    strip = std::move(first);
  } else {
    strip = std::make_unique<CBitmap24>(int32_t(stripW), int32_t(stripH), 0);
    // For transparent images the blank strip starts out in the first picture's transparent colour,
    // so the parts of a cell that no picture covers read as transparent instead of as colour 0.
    if (src.transparent && first) strip->Fill(Bitmap24_TransparentColor(first.get()));
    // One sub-image at a time, so that no more than one is held beside the strip.
    for (int32_t i = 0; i < src.count; ++i) {
      // Sub-image 0 was already decoded for the checks above and is reused here, not decoded a
      // second time.
      std::unique_ptr<CBitmap24> sub = i == 0 ? std::move(first) : decode(i);
      if (!sub) continue;
      int32_t cx = (i % img.cellsPerRow) * src.width, cy = (i / img.cellsPerRow) * src.height;
      // A sub-image larger than its cell keeps to the cell; its own key is
      // judged by its own bottom-left pixel.
      int32_t w = std::min(src.width, sub->Width()), h = std::min(src.height, sub->Height());
      if (src.transparent) {
        // The key is the sub-image's own bottom-left pixel, and its pixels of that colour are not
        // copied, so the strip keeps its fill colour there.
        uint32_t key = sub->Pixel(0, sub->Height() - 1);
        for (int32_t y = 0; y < h; ++y)
          for (int32_t x = 0; x < w; ++x)
            if (sub->Pixel(x, y) != key) strip->SetPixel(cx + x, cy + y, sub->Pixel(x, y));
      } else {
        // Opaque images are copied as a block, cropped to the cell.
        strip->DrawPart(*sub, 0, 0, w, h, cx, cy, false);
      }
    }
  }
  img.strip = std::move(strip);
  // Load-on-use images keep no strip in memory: it is written to the temporary file as two
  // integers followed by the encoded bitmap. Restore skips an 8-byte header before decoding, so
  // both layouts must stay in step.
  if (img.loadOnUse) {
    if (img.tempFile.empty()) img.tempFile = TempDir_NewFileName("");
    CStream out;
    WriteInteger(out, img.strip->Width());
    WriteInteger(out, img.strip->Height());
    std::vector<uint8_t> file = Bitmap24_Encode(*img.strip);
    out.WriteBytes(file.data(), file.size());
    out.SaveToFile(img.tempFile);
    img.strip.reset();
    return;
  }
}

// The strip of an image that keeps none, made again from its resource
// (null when the resource is no longer the one the image was made from).
std::unique_ptr<CBitmap24> StripFromResource(const TSurfaceImage& img) {
  // The rebuild goes into a separate image, so the caller's image, its serial and its temporary
  // file are left untouched.
  TSurfaceImage again;
  if (img.background) {
    const CBackground* b = Backgrounds.Get(img.index);
    // A missing resource or a changed serial gives null, and the image then cannot be restored
    // until Lookup rebuilds it.
    if (!b || b->serial != img.serial) return nullptr;
    Build(again, SourceOf(*b));
  } else {
    const CSprite* s = Sprites.Get(img.index);
    if (!s || s->serial != img.serial) return nullptr;
    Build(again, SourceOf(*s));
  }
  return std::move(again.strip);
}

// The strip comes from one of three places: the one Build just left in the image, a new build from
// the resource for images that keep nothing, or the temporary file for load-on-use ones. A false
// result leaves ready unset.
bool Restore(TSurfaceImage& img) {
  if (!img.exists) return false;
  std::unique_ptr<CBitmap24> read;
  if (!img.strip && !img.loadOnUse) {
    read = StripFromResource(img);
    if (!read) return false;
  } else if (!img.strip) {
    CStream in;
    // Files of 8 bytes or fewer hold no bitmap after the header and count as failed reads.
    if (!img.tempFile.empty() && in.LoadFromFile(img.tempFile) && in.Size() > 8)
      read = Bitmap24_Decode(in.Memory() + 8, in.Size() - 8);
    if (!read) {
      Error_Report("Failed to restore sprite from file " + img.tempFile, false);
      return false;
    }
  }
  // The strip's own memory becomes the surface's.
  std::unique_ptr<CBitmap24> owned = img.strip ? std::move(img.strip) : std::move(read);
  // The surface's colour key is the strip's bottom-left pixel, which lies in the first cell of the
  // last row.
  uint32_t key = owned->Pixel(0, owned->Height() - 1);
  auto surface = std::make_unique<DDSurface>();
  // The strip is moved into the surface, so after the first successful Restore the image holds no
  // strip and later restores must rebuild it or read it again.
  if (!surface->Adopt(std::move(*owned), key, img.transparent)) return false;
  img.surface = std::move(surface);
  img.ready = true;
  return true;
}

template <class Table>
TSurfaceImage* Lookup(std::vector<TSurfaceImage>& list, const Table& table, int32_t n, bool background) {
  // Nothing is built before the display is initialised, so images requested earlier are built on
  // the first lookup after it.
  if (!Display.initialised || !table.Exists(n)) return nullptr;
  // Growing the list adds empty images with serial 0, which the check below then builds on first
  // use.
  if (int32_t(list.size()) <= n) list.resize(n + 1);
  TSurfaceImage& img = list[n];
  const auto* res = table.Get(n);
  if (img.serial != res->serial) {
    Build(img, SourceOf(*res));
    img.index = n;
    img.background = background;
    // Images that are not load-on-use get their surface at once; load-on-use images wait until
    // MakeReady is called at draw time.
    if (!img.loadOnUse && img.exists) Restore(img);
  }
  return img.exists ? &img : nullptr;
}

// Makes the image drawable (restoring a discarded or load-on-use one).
bool MakeReady(TSurfaceImage* img) {
  if (!img || !img->exists) return false;
  // An image already marked ready is used as it is; otherwise one Restore attempt decides.
  return img->ready || Restore(*img);
}

TRect CellRect(const TSurfaceImage& img, int32_t k) {
  // Cells are counted row by row: with 6 cells per row and 100 x 100 cells, k = 8 gives column 2,
  // row 1, the rectangle 200, 100 to 300, 200.
  int32_t col = k % img.cellsPerRow, row = k / img.cellsPerRow;
  return TRect{col * img.cellWidth, row * img.cellHeight, (col + 1) * img.cellWidth,
               (row + 1) * img.cellHeight};
}

// Alpha other than 1: the stretched cell is blended over what the target
// holds, channel by channel.
void DrawBlended(DDSurface& target, const TSurfaceImage& img, const TRect& src, int32_t dx, int32_t dy,
                 double xscale, double yscale, double alpha) {
  int32_t sw = src.right - src.left, sh = src.bottom - src.top;
  // The source rectangle is scaled to the size it will have on the target, rounded to whole
  // pixels.
  int64_t tw = Value_RoundToInt64(sw * xscale), th = Value_RoundToInt64(sh * yscale);
  if (tw <= 0 || th <= 0 || sw <= 0 || sh <= 0) return;
  const TRect& clip = target.Clip();
  // Only the part of the stretched cell inside the target's clip rectangle is visited; positions
  // are taken in 64 bits because dx + tw may exceed int32_t.
  int64_t x0 = std::max<int64_t>(dx, clip.left), y0 = std::max<int64_t>(dy, clip.top);
  int64_t x1 = std::min<int64_t>(int64_t(dx) + tw, clip.right),
          y1 = std::min<int64_t>(int64_t(dy) + th, clip.bottom);
  if (x0 >= x1 || y0 >= y1) return;
  const DDSurface& s = *img.surface;
  // Each target column samples the source at its pixel centre: with sw = 10 and tw = 20, columns 0
  // and 1 read source column 0 and column 2 reads column 1.
  auto sourceX = [&](int64_t i) { return int32_t(src.left + (2 * i + 1) * sw / (2 * tw)); };
  auto sourceY = [&](int64_t j) { return int32_t(src.top + (2 * j + 1) * sh / (2 * th)); };
  auto sourceAt = [&](int64_t i, int64_t j) -> uint32_t {
    int32_t x = sourceX(i), y = sourceY(j);
    // Points outside the source surface read as 0 rather than out of bounds.
    return x >= 0 && y >= 0 && x < s.Width() && y < s.Height() ? s.Row(y)[x] : 0;
  };
  // The key is the stretched copy's bottom-left pixel.
  uint32_t key = sourceAt(0, th - 1);
  // Alpha is clamped to 0..1 and turned into a weight out of 256, so 0.5 becomes 128.
  uint32_t a = uint32_t(Value_Round(std::clamp(alpha, 0.0, 1.0) * 256));
  for (int64_t y = y0; y < y1; ++y) {
    uint32_t* d = target.Row(int32_t(y));
    for (int64_t x = x0; x < x1; ++x) {
      uint32_t p = sourceAt(x - dx, y - dy);
      // Transparent images skip every pixel equal to the key, whatever the alpha.
      if (img.transparent && p == key) continue;
      d[x] = Color_Blend(d[x], p, a);
    }
  }
}

void DrawCell(TSurfaceImage* img, const TRect& src, int32_t x, int32_t y, int32_t xOrigin, int32_t yOrigin,
              double xscale, double yscale, double alpha) {
  DDSurface* target = Display_Target();
  // The image is made drawable first, which may load it from its file or rebuild it.
  if (!target || !MakeReady(img) || !img->surface) return;
  // Written as a negation so that NaN scales are rejected along with zero and negative ones.
  if (!(xscale > 0) || !(yscale > 0)) return;
  // The origin is scaled with the image, so the origin pixel lands on x, y; the display offset
  // moves everything into target coordinates.
  int64_t dx = int64_t(x) - Value_RoundToInt64(xOrigin * xscale) - Display.offsetX;
  int64_t dy = int64_t(y) - Value_RoundToInt64(yOrigin * yscale) - Display.offsetY;
  // Clamping to half the int32_t range keeps later additions of sizes from overflowing while
  // staying far off any target.
  dx = std::clamp<int64_t>(dx, INT32_MIN / 2, INT32_MAX / 2);
  dy = std::clamp<int64_t>(dy, INT32_MIN / 2, INT32_MAX / 2);
  if (alpha == 1) {
    // A failed draw marks the image not ready, so the next draw tries to restore it first.
    if (!target->DrawRect(int32_t(dx), int32_t(dy), src, *img->surface, true, xscale, yscale))
      img->ready = false;
    return;
  }
  DrawBlended(*target, *img, src, int32_t(dx), int32_t(dy), xscale, yscale, alpha);
}

int32_t Wrap(int32_t k, int32_t count) {
  // Sub-image numbers wrap around in both directions: with 3 cells, k = -1 gives 2 and k = 4 gives
  // 1. Count is at least 1 for any existing image.
  int32_t r = k % count;
  return r < 0 ? r + count : r;
}

// Columns (or rows) of a tiling: the start and the positions drawn.
template <class F>
void EachTile(int64_t pos, int64_t size, int64_t from, int64_t to, bool repeat, F draw) {
  // Without repeating, the single tile is drawn unless it starts past the end of the area;
  // clipping does the rest.
  if (!repeat) {
    if (pos < to) draw(pos);
    return;
  }
  // The start is moved back to the last tile position at or before 0, then forward past tiles that
  // end before the area: pos 130, size 50, area 0..200 gives tiles at -20, 30, 80, 130 and 180.
  pos %= size;
  if (pos > 0) pos -= size;
  while (pos + size < from) pos += size;
  for (; pos < to; pos += size) draw(pos);
}

void DrawTiled(TSurfaceImage* img, int32_t k, int32_t x, int32_t y, const TRect& area, bool htiled,
               bool vtiled, double scale, double alpha) {
  if (!img || !img->exists || !(scale > 0)) return;
  // Tile steps are the scaled cell size, so scales that round a cell to zero pixels draw nothing.
  int64_t tw = Value_RoundToInt64(img->cellWidth * scale), th = Value_RoundToInt64(img->cellHeight * scale);
  if (tw <= 0 || th <= 0) return;
  TRect cell = CellRect(*img, Wrap(k, img->count));
  // Rows nest inside columns, so every column gets its full run of rows.
  EachTile(x, tw, area.left, area.right, htiled, [&](int64_t cx) {
    EachTile(y, th, area.top, area.bottom, vtiled, [&](int64_t cy) {
      DrawCell(img, cell, int32_t(cx), int32_t(cy), img->xOrigin, img->yOrigin, scale, scale, alpha);
    });
  });
}

std::string LowerExtension(const std::string& file) {
  size_t dot = file.find_last_of('.');
  size_t slash = file.find_last_of("/\\");
  // A dot before the last slash belongs to a directory name, so the file has no extension:
  // "dir.x/file" gives an empty string.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return std::string();
  std::string ext = file.substr(dot);
  // The extension is kept with its dot and lower-cased, so ".GIF" compares equal to ".gif".
  for (char& c : ext) c = char(std::tolower(static_cast<unsigned char>(c)));
  return ext;
}

bool ReadPicture(const std::string& file, std::vector<CBitmap24>& frames) {
  std::vector<uint8_t> bytes;
  if (!File_ReadAll(File_NativePath(file), bytes)) return false;
  std::string error;
  // Any decode error text is dropped; a picture with no frames fails like an unreadable one.
  return Picture_Decode(bytes, frames, error) && !frames.empty();
}

bool LoadSprite(CSprite& sprite, const std::string& file, int32_t count, bool precise, bool transparent,
                bool videoMemory, bool loadOnUse, int32_t xOrigin, int32_t yOrigin) {
  std::vector<CBitmap24> frames;
  if (!ReadPicture(file, frames)) return false;
  // The pictures are moved, not copied, wherever they can be: a large one
  // is held at most twice (cut into a strip, or as picture and stored file).
  std::vector<CBitmap24> subs;
  // GIF frames, or any picture loaded as a single image, become the sub-images as they are;
  // otherwise the first frame is cut into count strips of equal width.
  if (LowerExtension(file) == ".gif" || count <= 1) {
    subs = std::move(frames);
  } else {
    const CBitmap24& pic = frames[0];
    // The width is rounded down, so spare columns on the right are dropped: 100 pixels in 3 parts
    // gives widths of 33 at 0, 33 and 66. A count larger than the width gives no sub-images at
    // all.
    int32_t w = pic.Width() / count;
    for (int32_t i = 0; i < count && w > 0; ++i) subs.push_back(pic.Crop(i * w, 0, w, pic.Height()));
  }
  frames.clear();
  sprite = CSprite();
  sprite.bboxMode = 0;
  sprite.transparent = transparent;
  sprite.precise = precise;
  sprite.videoMemory = videoMemory;
  sprite.loadOnUse = loadOnUse;
  sprite.xOrigin = xOrigin;
  sprite.yOrigin = yOrigin;
  // Every sub-image is taken to have the first one's size; Build crops larger ones to that cell.
  if (!subs.empty()) {
    sprite.width = subs[0].Width();
    sprite.height = subs[0].Height();
  }
  // The automatic bounding box.
  if (!transparent) {
    sprite.bboxLeft = 0, sprite.bboxTop = 0, sprite.bboxRight = sprite.width - 1;
    sprite.bboxBottom = sprite.height - 1;
  } else if (!subs.empty()) {
    // The box starts inverted (left and top at their largest, right and bottom at 0) so the first
    // sub-image's box replaces it, and the result is the union over all sub-images.
    TRect box{sprite.width - 1, sprite.height - 1, 0, 0};
    for (const CBitmap24& s : subs) {
      TRect b = Bitmap24_BoundingBox(&s);
      box.left = std::min(box.left, b.left);
      box.top = std::min(box.top, b.top);
      box.right = std::max(box.right, b.right);
      box.bottom = std::max(box.bottom, b.bottom);
    }
    sprite.bboxLeft = box.left, sprite.bboxTop = box.top, sprite.bboxRight = box.right;
    sprite.bboxBottom = box.bottom;
  }
  // Each picture goes as soon as it is stored.
  for (CBitmap24& s : subs) {
    // Each picture is encoded into the sprite and its bitmap released at once, so the decoded
    // pictures are not all held alongside their encoded copies.
    sprite.images.push_back(Bitmap24_EncodeStream(s));
    s = CBitmap24();
  }
  return true;
}

bool LoadBackground(CBackground& bg, const std::string& file, bool transparent, bool videoMemory,
                    bool loadOnUse) {
  std::vector<CBitmap24> frames;
  if (!ReadPicture(file, frames)) return false;
  bg = CBackground();
  // Only the first frame of a multi-frame picture is used for a background.
  bg.width = frames[0].Width();
  bg.height = frames[0].Height();
  bg.transparent = transparent;
  bg.videoMemory = videoMemory;
  bg.loadOnUse = loadOnUse;
  bg.hasImage = true;
  bg.image = Bitmap24_EncodeStream(frames[0]);
  return true;
}

void SpriteChanged(int32_t n) {
  // The image is built before the hook runs, so a hook that draws or copies the sprite finds it
  // already made.
  SpriteImage(n);  // builds the new image when the display runs
  if (g_spriteChanged) g_spriteChanged(n);
}
}  // namespace

// ---- building and freeing ----

void Sprites_BuildAllSurfaces() {
  // Each resource is rebuilt even when its serial still matches; before the display is initialised
  // the lookups do nothing.
  for (int32_t i = 0; i < Sprites.Count(); ++i) SpriteImage_Build(i);
  for (int32_t i = 0; i < Backgrounds.Count(); ++i) BackgroundImage_Build(i);
}

void Sprites_FreeAllSurfaces() {
  // Temporary files are deleted before the lists are emptied, since clearing the lists alone would
  // leave them on disk.
  for (TSurfaceImage& img : SpriteImages) FreeImage(img);
  for (TSurfaceImage& img : BackgroundImages) FreeImage(img);
  SpriteImages.clear();
  BackgroundImages.clear();
}

void SpriteImage_Build(int32_t n) {
  if (n < 0 || n >= Sprites.Count()) return;
  if (int32_t(SpriteImages.size()) <= n) SpriteImages.resize(n + 1);
  // Clearing the serial makes the lookup that follows see a mismatch, so the image is built again
  // from the resource.
  SpriteImages[n].serial = 0;
  SpriteImage(n);
}

void BackgroundImage_Build(int32_t n) {
  if (n < 0 || n >= Backgrounds.Count()) return;
  if (int32_t(BackgroundImages.size()) <= n) BackgroundImages.resize(n + 1);
  BackgroundImages[n].serial = 0;
  BackgroundImage(n);
}

TSurfaceImage* SpriteImage(int32_t n) { return Lookup(SpriteImages, Sprites, n, false); }
TSurfaceImage* BackgroundImage(int32_t n) { return Lookup(BackgroundImages, Backgrounds, n, true); }

namespace {
void Discard(TSurfaceImage* img) {
  if (!img) return;
  // Only the surface goes; the temporary file and the serial stay, so MakeReady can bring the
  // image back from the file or the resource.
  img->surface.reset();
  img->ready = false;
}
}  // namespace

// The lookup may build the image before discarding it, and discards nothing for resources that do
// not exist.
void SpriteImage_Discard(int32_t n) { Discard(SpriteImage(n)); }
void BackgroundImage_Discard(int32_t n) { Discard(BackgroundImage(n)); }
bool SpriteImage_Restore(int32_t n) {
  TSurfaceImage* img = SpriteImage(n);
  return img && Restore(*img);
}
bool BackgroundImage_Restore(int32_t n) {
  TSurfaceImage* img = BackgroundImage(n);
  return img && Restore(*img);
}

void Images_DiscardLoadOnUse() {
  // Load-on-use images are dropped to their temporary files and are read back on their next draw.
  for (TSurfaceImage& img : SpriteImages)
    if (img.loadOnUse) Discard(&img);
  for (TSurfaceImage& img : BackgroundImages)
    if (img.loadOnUse) Discard(&img);
}

void SpriteImage_Free(int32_t n) {
  // The bounds are those of the image list, which can be shorter than the resource table.
  if (n >= 0 && n < int32_t(SpriteImages.size())) FreeImage(SpriteImages[n]);
}
void BackgroundImage_Free(int32_t n) {
  if (n >= 0 && n < int32_t(BackgroundImages.size())) FreeImage(BackgroundImages[n]);
}

// ---- drawing ----

void Draw_Sprite(int32_t n, int32_t k, int32_t x, int32_t y, double scale, double alpha) {
  Draw_SpriteScaled(n, k, x, y, scale, scale, alpha);
}

void Draw_SpriteScaled(int32_t n, int32_t k, int32_t x, int32_t y, double xscale, double yscale,
                       double alpha) {
  TSurfaceImage* img = SpriteImage(n);
  if (!img) return;
  // Sub-image numbers out of range wrap; the sprite's origin is scaled with the image.
  DrawCell(img, CellRect(*img, Wrap(k, img->count)), x, y, img->xOrigin, img->yOrigin, xscale, yscale, alpha);
}

void Draw_SpriteStretched(int32_t n, int32_t k, int32_t x, int32_t y, int32_t w, int32_t h, double alpha) {
  TSurfaceImage* img = SpriteImage(n);
  if (!img || w <= 0 || h <= 0) return;
  // The scale is the wanted size over the cell size: a 64-pixel-wide cell drawn 32 wide uses 0.5.
  Draw_SpriteScaled(n, k, x, y, double(w) / img->cellWidth, double(h) / img->cellHeight, alpha);
}

void Draw_SpriteTiled(int32_t n, int32_t k, int32_t x, int32_t y, const TRect& area, bool htiled, bool vtiled,
                      double scale, double alpha) {
  DrawTiled(SpriteImage(n), k, x, y, area, htiled, vtiled, scale, alpha);
}

void Draw_Background(int32_t n, int32_t x, int32_t y, double scale, double alpha) {
  TSurfaceImage* img = BackgroundImage(n);
  if (!img) return;
  // Backgrounds are always placed by their top-left corner.
  DrawCell(img, CellRect(*img, 0), x, y, 0, 0, scale, scale, alpha);
}

void Draw_BackgroundStretched(int32_t n, int32_t x, int32_t y, int32_t w, int32_t h, double alpha) {
  TSurfaceImage* img = BackgroundImage(n);
  if (!img || w <= 0 || h <= 0) return;
  DrawCell(img, CellRect(*img, 0), x, y, 0, 0, double(w) / img->cellWidth, double(h) / img->cellHeight,
           alpha);
}

void Draw_BackgroundTiled(int32_t n, int32_t x, int32_t y, const TRect& area, bool htiled, bool vtiled,
                          double scale, double alpha) {
  DrawTiled(BackgroundImage(n), 0, x, y, area, htiled, vtiled, scale, alpha);
}

void Draw_BackgroundPart(int32_t n, int32_t left, int32_t top, int32_t width, int32_t height, int32_t x,
                         int32_t y, double xscale, double yscale, double alpha) {
  TSurfaceImage* img = BackgroundImage(n);
  if (!img || width <= 0 || height <= 0) return;
  // The right and bottom edges are clamped in 64 bits so that left + width cannot overflow
  // int32_t.
  TRect src{left, top, int32_t(std::min<int64_t>(int64_t(left) + width, INT32_MAX)),
            int32_t(std::min<int64_t>(int64_t(top) + height, INT32_MAX))};
  DrawCell(img, src, x, y, 0, 0, xscale, yscale, alpha);
}

CBitmap24 SpriteImage_Copy(int32_t n, int32_t k) {
  TSurfaceImage* img = SpriteImage(n);
  // An empty bitmap is returned when the sprite does not exist or cannot be made drawable.
  if (!MakeReady(img) || !img->surface) return CBitmap24();
  // The cell comes from the surface, so it holds the strip's pixels, including any transparent
  // fill.
  return img->surface->GetBitmap(CellRect(*img, Wrap(k, img->count)));
}

CBitmap24 BackgroundImage_Copy(int32_t n) {
  TSurfaceImage* img = BackgroundImage(n);
  if (!MakeReady(img) || !img->surface) return CBitmap24();
  return img->surface->GetBitmap(CellRect(*img, 0));
}

// ---- adding, replacing, deleting ----

int32_t Sprites_AddFromFile(const std::string& file, int32_t count, bool precise, bool transparent,
                            bool videoMemory, bool loadOnUse, int32_t xOrigin, int32_t yOrigin) {
  // The sprite is loaded into a separate object first, so a failed load leaves the table unchanged
  // and returns -1.
  auto sprite = std::make_unique<CSprite>();
  if (!LoadSprite(*sprite, file, count, precise, transparent, videoMemory, loadOnUse, xOrigin, yOrigin))
    return -1;
  int32_t n = Sprites.Count();
  Sprites.Resize(n + 1);
  Sprites.items[n] = std::move(sprite);
  // New sprites are appended at the end and named after their index.
  Sprites.names[n] = "__newsprite" + std::to_string(n);
  SpriteChanged(n);
  return n;
}

bool Sprites_ReplaceFromFile(int32_t n, const std::string& file, int32_t count, bool precise,
                             bool transparent, bool videoMemory, bool loadOnUse, int32_t xOrigin,
                             int32_t yOrigin) {
  if (n < 0 || n >= Sprites.Count()) return false;
  auto sprite = std::make_unique<CSprite>();
  if (!LoadSprite(*sprite, file, count, precise, transparent, videoMemory, loadOnUse, xOrigin, yOrigin))
    return false;
  // The old sprite is replaced only once the new one has loaded; its image is rebuilt through
  // SpriteChanged.
  Sprites.items[n] = std::move(sprite);
  SpriteChanged(n);
  return true;
}

bool Sprites_Delete(int32_t n) {
  if (!Sprites.Exists(n)) return false;
  // The image and its temporary file are freed before the slot is emptied; the index stays in the
  // table and the hook is still told of the change.
  SpriteImage_Free(n);
  Sprites.items[n].reset();
  if (g_spriteChanged) g_spriteChanged(n);
  return true;
}

int32_t Backgrounds_AddFromFile(const std::string& file, bool transparent, bool videoMemory, bool loadOnUse) {
  auto bg = std::make_unique<CBackground>();
  if (!LoadBackground(*bg, file, transparent, videoMemory, loadOnUse)) return -1;
  int32_t n = Backgrounds.Count();
  Backgrounds.Resize(n + 1);
  Backgrounds.items[n] = std::move(bg);
  Backgrounds.names[n] = "__newbackground" + std::to_string(n);
  // Backgrounds get their image built at once, but unlike sprites no hook is called.
  BackgroundImage(n);
  return n;
}

bool Backgrounds_ReplaceFromFile(int32_t n, const std::string& file, bool transparent, bool videoMemory,
                                 bool loadOnUse) {
  if (n < 0 || n >= Backgrounds.Count()) return false;
  auto bg = std::make_unique<CBackground>();
  if (!LoadBackground(*bg, file, transparent, videoMemory, loadOnUse)) return false;
  Backgrounds.items[n] = std::move(bg);
  BackgroundImage(n);
  return true;
}

bool Backgrounds_Delete(int32_t n) {
  if (!Backgrounds.Exists(n)) return false;
  BackgroundImage_Free(n);
  // The slot is emptied but the table keeps its size, so later backgrounds keep their numbers.
  Backgrounds.items[n].reset();
  return true;
}

// Null turns the hook off; SpriteChanged and Sprites_Delete check for it before each call.
void Sprites_SetChangedHook(TSpriteChanged hook) { g_spriteChanged = hook; }
