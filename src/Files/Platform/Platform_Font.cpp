// Fonts through fontconfig (names) and FreeType (glyphs), with one glyph cache
// per font and angle.
#include "Platform_Font.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_SIZES_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "Platform_Color.h"
#include "Platform_Text.h"

// fontconfig keeps a few small blocks per new font name it matches (once per
// name, as we resolve each name once) where the leak checker cannot see
// them. Every program that draws text links this unit, so the exception for
// that library's own blocks lives here; nothing of ours is let pass. The
// sanitizer runtime looks this name up; other builds never call it.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace {

constexpr double kPi = 3.14159265358979323846;
// The largest em we rasterise: bigger sizes are drawn at this size. Games
// never need more, and it bounds what one glyph can cost.
constexpr int kMaxEmPixels = 1000;
// Glyph images above this size are drawn from a scratch image and not kept.
constexpr size_t kMaxKeptGlyphBytes = 256 * 1024;
// When the kept images pass this total, they are all dropped (advances stay).
constexpr int64_t kMaxCachedBytes = 64 * 1024 * 1024;
// Turned glyph sets kept per font; a game that spins its text through many
// angles reuses the oldest slot.
constexpr size_t kMaxTurnedSets = 8;

// The names games use for the fonts of their platform, and the installed
// fonts that take their measures (the Liberation fonts are made to the same
// widths; DejaVu Sans is close to Verdana and its condensed form to Tahoma).
struct TAlias {
  const char* name;
  const char* family;
};
constexpr TAlias kAliases[] = {
    {"arial", "Liberation Sans"},
    {"helvetica", "Liberation Sans"},
    {"ms sans serif", "Liberation Sans"},
    {"microsoft sans serif", "Liberation Sans"},
    {"ms shell dlg", "Liberation Sans"},
    {"ms shell dlg 2", "Liberation Sans"},
    {"system", "Liberation Sans"},
    {"small fonts", "Liberation Sans"},
    {"arial narrow", "Liberation Sans Narrow"},
    {"times new roman", "Liberation Serif"},
    {"times", "Liberation Serif"},
    {"ms serif", "Liberation Serif"},
    {"georgia", "Liberation Serif"},
    {"courier new", "Liberation Mono"},
    {"courier", "Liberation Mono"},
    {"lucida console", "Liberation Mono"},
    {"fixedsys", "Liberation Mono"},
    {"terminal", "Liberation Mono"},
    {"consolas", "Liberation Mono"},
    {"verdana", "DejaVu Sans"},
    {"tahoma", "DejaVu Sans Condensed"},
};
// Tried in this order when a name finds nothing usable.
constexpr const char* kFallbackFamilies[] = {"Liberation Sans", "DejaVu Sans", "sans-serif"};
constexpr const char* kFallbackFiles[] = {
    "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
};

struct TResolved {
  std::string file;
  int index = 0;
  std::string family;
};

struct TGlyph {
  int advance = 0;
  bool rendered = false;
  bool kept = false;      // the image below is valid (false: draw from scratch)
  int left = 0, top = 0;  // image offset from the pen: right, and up from the baseline
  int width = 0, height = 0;
  std::vector<uint8_t> coverage;
  // Hard-edged images also as runs of set pixels (row, first, end), so that
  // drawing costs what the ink covers.
  struct TSpan {
    int16_t row, x0, x1;
  };
  std::vector<TSpan> spans;
};

struct TGlyphSet {
  int angleTenths = 0;
  std::array<TGlyph*, 256> latin{};
  std::unordered_map<char32_t, TGlyph> all;
};

}  // namespace

struct TFont {
  TFontDesc desc;
  TResolved resolved;
  FT_Face face = nullptr;
  FT_Size size = nullptr;
  TFontMetrics metrics;
  bool synthBold = false;
  bool synthItalic = false;
  int boldStrength = 0;  // 26.6 pixels added to outlines and advances
  TGlyphSet upright;
  std::vector<std::unique_ptr<TGlyphSet>> turned;
  size_t nextTurned = 0;
};

namespace {

struct TFontState {
  FT_Library library = nullptr;
  bool libraryFailed = false;
  FcConfig* config = nullptr;
  std::map<std::string, TResolved> names;
  std::map<std::pair<std::string, int>, FT_Face> faces;
  std::vector<std::unique_ptr<TFont>> fonts;
  std::unordered_map<std::string, TFont*> byDesc;
  TFontStats stats;
  std::vector<uint8_t> scratch;
  std::array<char32_t, 256> byteChars{};
  bool byteCharsReady = false;
};
TFontState& State() {
  static TFontState state;
  return state;
}

std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

FT_Library Library() {
  TFontState& st = State();
  if (!st.library && !st.libraryFailed && FT_Init_FreeType(&st.library) != 0) {
    st.library = nullptr;
    st.libraryFailed = true;
  }
  return st.library;
}

FcConfig* Config() {
  TFontState& st = State();
  if (!st.config) st.config = FcInitLoadConfigAndFonts();
  return st.config;
}

// What fontconfig offers for a family and style; false when it offers nothing
// we can scale.
bool MatchFamily(const std::string& family, bool bold, bool italic, TResolved& out) {
  FcConfig* config = Config();
  if (!config) return false;
  FcPattern* pattern = FcPatternCreate();
  if (!pattern) return false;
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(config, pattern, &result);
  FcPatternDestroy(pattern);
  if (!match) return false;
  bool ok = false;
  FcChar8* file = nullptr;
  FcBool scalable = FcFalse;
  if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file &&
      FcPatternGetBool(match, FC_SCALABLE, 0, &scalable) == FcResultMatch && scalable) {
    out.file = reinterpret_cast<const char*>(file);
    int index = 0;
    FcPatternGetInteger(match, FC_INDEX, 0, &index);
    FcChar8* matched = nullptr;
    out.family = FcPatternGetString(match, FC_FAMILY, 0, &matched) == FcResultMatch && matched
                     ? reinterpret_cast<const char*>(matched)
                     : family;
    out.index = index;
    ok = true;
  }
  FcPatternDestroy(match);
  return ok;
}

// Resolves a name once per name and style.
const TResolved& Resolve(const std::string& name, bool bold, bool italic) {
  TFontState& st = State();
  std::string lower = Lower(name);
  std::string key = lower + (bold ? "|b" : "|-") + (italic ? "i" : "-");
  auto found = st.names.find(key);
  if (found != st.names.end()) return found->second;
  // Game strings are Windows-1252; fontconfig reads UTF-8.
  std::string family = Text_ToUtf8(name);
  for (const TAlias& alias : kAliases)
    if (lower == alias.name) family = alias.family;
  TResolved resolved;
  bool ok = !family.empty() && MatchFamily(family, bold, italic, resolved);
  for (const char* fallback : kFallbackFamilies) {
    if (ok) break;
    ok = MatchFamily(fallback, bold, italic, resolved);
  }
  if (!ok) {
    // Without a working fontconfig: the fonts our set-up installs.
    for (const char* file : kFallbackFiles) {
      if (FILE* f = std::fopen(file, "rb")) {
        std::fclose(f);
        resolved = TResolved{file, 0, ""};
        break;
      }
    }
  }
  return st.names.emplace(key, resolved).first->second;
}

FT_Face OpenFace(const TResolved& r) {
  TFontState& st = State();
  if (r.file.empty() || !Library()) return nullptr;
  auto key = std::make_pair(r.file, r.index);
  auto found = st.faces.find(key);
  if (found != st.faces.end()) return found->second;
  FT_Face face = nullptr;
  if (FT_New_Face(st.library, r.file.c_str(), r.index, &face) != 0 || !FT_IS_SCALABLE(face)) {
    if (face) FT_Done_Face(face);
    face = nullptr;
  }
  if (face) FT_Select_Charmap(face, FT_ENCODING_UNICODE);
  st.faces.emplace(key, face);
  return face;
}

// Positions far outside any surface are kept far outside, without overflow.
int Clamp30(int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, -(1 << 30), 1 << 30)); }
int RoundInt(double v) {
  double r = std::floor(v + 0.5);
  return r == r ? Clamp30(static_cast<int64_t>(std::clamp(r, -1e12, 1e12))) : 0;
}

// Em size in pixels: points at 96 dots per inch, rounded as the original
// platform's font heights were (a multiply-and-divide that rounds).
int EmPixels(const TFontDesc& desc, FT_Face face) {
  int size = desc.size;
  if (size == 0) size = 12;
  long long points = std::min<long long>(std::llabs(static_cast<long long>(size)), 100000);
  int pixels = static_cast<int>((points * 96 + 36) / 72);
  if (size < 0 && face) {
    // A cell height: the em is that part of it the font's design gives.
    TT_OS2* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    double cell = os2 && os2->usWinAscent + os2->usWinDescent > 0 ? os2->usWinAscent + os2->usWinDescent
                                                                  : face->ascender - face->descender;
    if (cell > 0) pixels = RoundInt(pixels * static_cast<double>(face->units_per_EM) / cell);
  }
  return std::clamp(pixels, 1, kMaxEmPixels);
}

void MakeMetrics(TFont& f, int em) {
  TFontMetrics& m = f.metrics;
  m.emPixels = em;
  FT_Face face = f.face;
  if (!face) {
    m.ascent = RoundInt(em * 0.905);
    m.descent = RoundInt(em * 0.212);
    m.height = m.ascent + m.descent;
    m.underlineTop = m.ascent + std::max(1, em / 10);
    m.underlineThickness = std::max(1, em / 14);
    m.strikeTop = m.ascent - RoundInt(em * 0.26);
    m.strikeThickness = m.underlineThickness;
    return;
  }
  double scale = static_cast<double>(em) / face->units_per_EM;
  TT_OS2* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  // The cell comes from the font's Windows ascent and descent, each rounded on
  // its own, as the original platform measured its cells.
  double ascent = face->ascender, descent = -face->descender;
  if (os2 && os2->usWinAscent + os2->usWinDescent > 0) {
    ascent = os2->usWinAscent;
    descent = os2->usWinDescent;
  }
  m.ascent = RoundInt(ascent * scale);
  m.descent = RoundInt(descent * scale);
  m.height = m.ascent + m.descent;
  m.underlineThickness = std::max(1, RoundInt(face->underline_thickness * scale));
  m.underlineTop =
      m.ascent + std::max(1, RoundInt(-face->underline_position * scale)) - m.underlineThickness / 2;
  if (os2 && os2->yStrikeoutSize > 0) {
    m.strikeThickness = std::max(1, RoundInt(os2->yStrikeoutSize * scale));
    m.strikeTop = m.ascent - RoundInt(os2->yStrikeoutPosition * scale);
  } else {
    m.strikeThickness = m.underlineThickness;
    m.strikeTop = m.ascent - RoundInt(em * 0.26);
  }
}

void BuildByteChars() {
  TFontState& st = State();
  if (st.byteCharsReady) return;
  for (int b = 0; b < 256; ++b) {
    std::string u = Text_ToUtf8(std::string(1, static_cast<char>(b)));
    const auto* p = reinterpret_cast<const unsigned char*>(u.data());
    char32_t c = p[0];
    if (u.size() == 2) c = ((p[0] & 0x1Fu) << 6) | (p[1] & 0x3Fu);
    if (u.size() == 3) c = ((p[0] & 0x0Fu) << 12) | ((p[1] & 0x3Fu) << 6) | (p[2] & 0x3Fu);
    st.byteChars[b] = c;
  }
  st.byteCharsReady = true;
}

// Loads the outline of c at the font's size, hinted for hard edges (the
// advances are those of hard-edged text whether or not we smooth, so that
// smoothing never moves a line break), with the synthesised style applied.
bool LoadOutline(TFont& f, char32_t c) {
  if (!f.face || FT_Activate_Size(f.size) != 0) return false;
  FT_UInt index = FT_Get_Char_Index(f.face, c);
  if (FT_Load_Glyph(f.face, index, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_MONO) != 0) return false;
  FT_GlyphSlot slot = f.face->glyph;
  if (slot->format != FT_GLYPH_FORMAT_OUTLINE) return false;
  if (f.synthBold) FT_Outline_EmboldenXY(&slot->outline, f.boldStrength, 0);
  if (f.synthItalic) {
    // The usual slant of a synthesised italic, about the baseline.
    FT_Matrix shear{0x10000, 0x0366A, 0, 0x10000};
    FT_Outline_Transform(&slot->outline, &shear);
  }
  return true;
}

void FillAdvance(TFont& f, char32_t c, TGlyph& g) {
  if (!f.face) {
    g.advance = std::max(1, f.metrics.emPixels / 2);
    return;
  }
  if (!LoadOutline(f, c)) return;
  g.advance =
      static_cast<int>((f.face->glyph->advance.x + 32) >> 6) + (f.synthBold ? f.boldStrength / 64 : 0);
}

// Rasterises a glyph, turned by the set's angle, into g (kept) or into the
// scratch image.
void Render(TFont& f, const TGlyphSet& set, char32_t c, TGlyph& g) {
  TFontState& st = State();
  g.rendered = true;
  g.kept = false;
  g.width = g.height = 0;
  if (!f.face || !LoadOutline(f, c)) return;
  ++st.stats.rasterised;
  FT_GlyphSlot slot = f.face->glyph;
  if (set.angleTenths != 0) {
    double a = set.angleTenths / 10.0 * kPi / 180.0;
    FT_Fixed cs = static_cast<FT_Fixed>(std::lround(std::cos(a) * 65536.0));
    FT_Fixed sn = static_cast<FT_Fixed>(std::lround(std::sin(a) * 65536.0));
    FT_Matrix turn{cs, -sn, sn, cs};
    FT_Outline_Transform(&slot->outline, &turn);
  }
  if (FT_Render_Glyph(slot, f.desc.smooth ? FT_RENDER_MODE_NORMAL : FT_RENDER_MODE_MONO) != 0) return;
  const FT_Bitmap& bm = slot->bitmap;
  g.left = slot->bitmap_left;
  g.top = slot->bitmap_top;
  g.width = static_cast<int>(bm.width);
  g.height = static_cast<int>(bm.rows);
  size_t bytes = static_cast<size_t>(g.width) * g.height;
  g.kept = bytes <= kMaxKeptGlyphBytes;
  std::vector<uint8_t>& out = g.kept ? g.coverage : st.scratch;
  out.assign(bytes, 0);
  // A glyph may have rows but no width (or no buffer): nothing to copy then.
  for (int row = 0; bytes > 0 && bm.buffer && row < g.height; ++row) {
    const unsigned char* src = bm.buffer + static_cast<ptrdiff_t>(row) * bm.pitch;
    uint8_t* dst = out.data() + static_cast<size_t>(row) * g.width;
    if (bm.pixel_mode == FT_PIXEL_MODE_MONO) {
      for (int col = 0; col < g.width; ++col) dst[col] = (src[col >> 3] & (0x80 >> (col & 7))) ? 255 : 0;
    } else if (bm.pixel_mode == FT_PIXEL_MODE_GRAY) {
      std::memcpy(dst, src, static_cast<size_t>(g.width));
    }
  }
  g.spans.clear();
  if (g.kept && !f.desc.smooth && g.width < 32768 && g.height < 32768) {
    for (int row = 0; row < g.height; ++row) {
      const uint8_t* line = out.data() + static_cast<size_t>(row) * g.width;
      for (int col = 0; col < g.width;) {
        if (!line[col]) {
          ++col;
          continue;
        }
        int end = col;
        while (end < g.width && line[end]) ++end;
        g.spans.push_back(
            TGlyph::TSpan{static_cast<int16_t>(row), static_cast<int16_t>(col), static_cast<int16_t>(end)});
        col = end;
      }
    }
  }
  if (g.kept) st.stats.cachedBytes += static_cast<int64_t>(bytes + g.spans.size() * sizeof(TGlyph::TSpan));
}

TGlyph& Lookup(TFont& f, TGlyphSet& set, char32_t c) {
  ++State().stats.lookups;
  if (c < 256 && set.latin[c]) return *set.latin[c];
  auto [it, added] = set.all.try_emplace(c);
  TGlyph& g = it->second;
  if (added) {
    if (set.angleTenths == 0) {
      FillAdvance(f, c, g);
    } else {
      g.advance = Lookup(f, f.upright, c).advance;
      --State().stats.lookups;
    }
  }
  if (c < 256) set.latin[c] = &g;
  return g;
}

TGlyphSet& SetFor(TFont& f, int tenths) {
  if (tenths == 0) return f.upright;
  for (auto& s : f.turned)
    if (s->angleTenths == tenths) return *s;
  auto fresh = std::make_unique<TGlyphSet>();
  fresh->angleTenths = tenths;
  if (f.turned.size() < kMaxTurnedSets) {
    f.turned.push_back(std::move(fresh));
    return *f.turned.back();
  }
  TFontState& st = State();
  for (auto& [c, g] : f.turned[f.nextTurned]->all)
    st.stats.cachedBytes -= static_cast<int64_t>(g.coverage.size());
  f.turned[f.nextTurned] = std::move(fresh);
  TGlyphSet& s = *f.turned[f.nextTurned];
  f.nextTurned = (f.nextTurned + 1) % kMaxTurnedSets;
  return s;
}

void DropImages(TGlyphSet& set) {
  for (auto& [c, g] : set.all) {
    g.rendered = g.kept = false;
    std::vector<uint8_t>().swap(g.coverage);
    std::vector<TGlyph::TSpan>().swap(g.spans);
  }
}

// Keeps the kept images within their budget; called between draws, never
// while a glyph of the current line is in use.
void TrimCache() {
  TFontState& st = State();
  if (st.stats.cachedBytes <= kMaxCachedBytes) return;
  for (auto& f : st.fonts) {
    DropImages(f->upright);
    for (auto& s : f->turned) DropImages(*s);
  }
  st.stats.cachedBytes = 0;
}

void Plot(const TPixelView& v, int x, int y, uint32_t colour, uint8_t cov, bool smooth) {
  if (x < v.clipLeft || x >= v.clipRight || y < v.clipTop || y >= v.clipBottom || cov == 0) return;
  uint32_t& p = v.pixels[static_cast<ptrdiff_t>(y) * v.pitch + x];
  if (!smooth || cov == 255)
    p = colour;
  else
    p = Color_Blend(p, colour, cov + (cov >> 7));
}

void BlitGlyph(const TPixelView& v, const TGlyph& g, const uint8_t* image, int px, int py, uint32_t colour,
               bool smooth) {
  int x0 = px + g.left, y0 = py - g.top;
  int cx0 = std::max(x0, v.clipLeft), cx1 = std::min(x0 + g.width, v.clipRight);
  int cy0 = std::max(y0, v.clipTop), cy1 = std::min(y0 + g.height, v.clipBottom);
  if (!smooth && !g.spans.empty() && image == g.coverage.data()) {
    for (const TGlyph::TSpan& span : g.spans) {
      int y = y0 + span.row;
      if (y < cy0 || y >= cy1) continue;
      int a = std::max(x0 + span.x0, cx0), b = std::min(x0 + span.x1, cx1);
      uint32_t* dst = v.pixels + static_cast<ptrdiff_t>(y) * v.pitch;
      for (int x = a; x < b; ++x) dst[x] = colour;
    }
    return;
  }
  for (int y = cy0; y < cy1; ++y) {
    const uint8_t* src = image + static_cast<size_t>(y - y0) * g.width + (cx0 - x0);
    uint32_t* dst = v.pixels + static_cast<ptrdiff_t>(y) * v.pitch;
    if (!smooth) {
      for (int x = cx0; x < cx1; ++x, ++src)
        if (*src) dst[x] = colour;
    } else {
      for (int x = cx0; x < cx1; ++x, ++src)
        if (*src) dst[x] = *src == 255 ? colour : Color_Blend(dst[x], colour, *src + (*src >> 7));
    }
  }
}

// A bar along the line (underline or strike-out): `top` and `thick` across the
// line from the cell's top, `length` along it, turned with the text.
void DrawBar(const TPixelView& v, int x, int y, int length, int top, int thick, double a, uint32_t colour) {
  if (length <= 0 || thick <= 0) return;
  if (a == 0) {
    int64_t r0 = std::max<int64_t>(static_cast<int64_t>(y) + top, v.clipTop);
    int64_t r1 = std::min<int64_t>(static_cast<int64_t>(y) + top + thick, v.clipBottom);
    int64_t c0 = std::max<int64_t>(x, v.clipLeft),
            c1 = std::min<int64_t>(static_cast<int64_t>(x) + length, v.clipRight);
    for (int64_t row = r0; row < r1; ++row)
      for (int64_t col = c0; col < c1; ++col) v.pixels[row * v.pitch + col] = colour;
    return;
  }
  double cs = std::cos(a), sn = std::sin(a);
  // Corners in the picture, for the box of pixels to test.
  double us[2] = {0.0, static_cast<double>(length)},
         vs[2] = {static_cast<double>(top), static_cast<double>(top + thick)};
  double minX = 1e18, maxX = -1e18, minY = 1e18, maxY = -1e18;
  for (double u : us)
    for (double w : vs) {
      double sx = x + u * cs + w * sn, sy = y - u * sn + w * cs;
      minX = std::min(minX, sx), maxX = std::max(maxX, sx), minY = std::min(minY, sy),
      maxY = std::max(maxY, sy);
    }
  int bx0 = static_cast<int>(std::max(std::floor(minX), static_cast<double>(v.clipLeft)));
  int bx1 = static_cast<int>(std::min(std::ceil(maxX) + 1, static_cast<double>(v.clipRight)));
  int by0 = static_cast<int>(std::max(std::floor(minY), static_cast<double>(v.clipTop)));
  int by1 = static_cast<int>(std::min(std::ceil(maxY) + 1, static_cast<double>(v.clipBottom)));
  for (int py = by0; py < by1; ++py)
    for (int px = bx0; px < bx1; ++px) {
      double dx = px + 0.5 - x, dy = py + 0.5 - y;
      double u = dx * cs - dy * sn, w = dx * sn + dy * cs;
      if (u >= 0 && u < length && w >= top && w < top + thick) Plot(v, px, py, colour, 255, false);
    }
}

template <typename Chars, typename ToChar>
int WidthOf(TFont* font, const Chars& text, ToChar toChar) {
  if (!font) return 0;
  int width = 0;
  for (auto ch : text) width += Lookup(*font, font->upright, toChar(ch)).advance;
  return width;
}

template <typename Chars, typename ToChar>
void DrawLine(TFont* font, const TPixelView& view, int x, int y, const Chars& text, double angle,
              uint32_t colour, ToChar toChar) {
  if (!font || !view.pixels || text.empty()) return;
  TPixelView v = view;
  Font_ClampClip(v);
  if (v.clipLeft >= v.clipRight || v.clipTop >= v.clipBottom) return;
  TrimCache();
  TFontState& st = State();
  TFont& f = *font;
  const TFontMetrics& m = f.metrics;
  // The font is turned in whole tenths of a degree, as fonts were asked for.
  double clamped = std::isfinite(angle) ? std::fmod(angle, 360.0) : 0.0;
  int tenths = static_cast<int>(std::lround(clamped * 10.0)) % 3600;
  if (tenths < 0) tenths += 3600;
  TGlyphSet& set = SetFor(f, tenths);
  double a = tenths / 10.0 * kPi / 180.0;
  double cs = tenths ? std::cos(a) : 1.0, sn = tenths ? std::sin(a) : 0.0;
  // The baseline starts an ascent below the cell's top, across the line.
  double bx = x + m.ascent * sn, by = y + m.ascent * cs;
  bool smooth = f.desc.smooth;
  // Glyphs that cannot reach the clip rectangle are not made at all: an
  // outline stays within an em (and a synthesised slant) of its pen.
  int reach = 2 * m.emPixels + m.height;
  if (tenths == 0 &&
      (static_cast<int64_t>(y) - reach >= v.clipBottom || static_cast<int64_t>(y) + reach < v.clipTop))
    return;
  int64_t pen = 0;
  for (auto ch : text) {
    char32_t c = toChar(ch);
    TGlyph& g = Lookup(f, set, c);
    int px = tenths ? RoundInt(bx + pen * cs) : Clamp30(static_cast<int64_t>(x) + pen);
    int py = tenths ? RoundInt(by - pen * sn) : Clamp30(static_cast<int64_t>(y) + m.ascent);
    bool near = px + reach >= v.clipLeft && px - reach < v.clipRight && py + reach >= v.clipTop &&
                py - reach < v.clipBottom;
    if (!near) {
      pen += g.advance;
      continue;
    }
    if (!g.rendered) Render(f, set, c, g);
    if (g.width > 0) BlitGlyph(v, g, g.kept ? g.coverage.data() : st.scratch.data(), px, py, colour, smooth);
    // An image too big to keep is made again next time.
    if (!g.kept) g.rendered = false;
    pen += g.advance;
  }
  int length = static_cast<int>(std::min<int64_t>(pen, 1 << 30));
  if (f.desc.underline)
    DrawBar(v, x, y, length, m.underlineTop, m.underlineThickness, tenths ? a : 0, colour);
  if (f.desc.strikeOut) DrawBar(v, x, y, length, m.strikeTop, m.strikeThickness, tenths ? a : 0, colour);
}

}  // namespace

void Font_ClampClip(TPixelView& v) {
  v.clipLeft = std::clamp(v.clipLeft, 0, std::max(v.width, 0));
  v.clipTop = std::clamp(v.clipTop, 0, std::max(v.height, 0));
  v.clipRight = std::clamp(v.clipRight, v.clipLeft, std::max(v.width, 0));
  v.clipBottom = std::clamp(v.clipBottom, v.clipTop, std::max(v.height, 0));
}

TPixelView Font_View(uint32_t* pixels, int width, int height) {
  TPixelView v;
  v.pixels = pixels;
  v.width = width;
  v.height = height;
  v.pitch = width;
  v.clipRight = width;
  v.clipBottom = height;
  return v;
}

namespace {

std::string DescKey(const TFontDesc& d) {
  std::string key = d.name;
  key += '\0';
  key += std::to_string(d.size);
  key += static_cast<char>('0' + (d.bold ? 1 : 0) + (d.italic ? 2 : 0) + (d.underline ? 4 : 0) +
                           (d.strikeOut ? 8 : 0) + (d.smooth ? 16 : 0));
  return key;
}

}  // namespace

TFont* Font_Get(const TFontDesc& desc) {
  TFontState& st = State();
  std::string key = DescKey(desc);
  auto found = st.byDesc.find(key);
  if (found != st.byDesc.end()) return found->second;
  auto font = std::make_unique<TFont>();
  TFont& f = *font;
  f.desc = desc;
  f.resolved = Resolve(desc.name, desc.bold, desc.italic);
  f.face = OpenFace(f.resolved);
  int em = EmPixels(desc, f.face);
  if (f.face && (FT_New_Size(f.face, &f.size) != 0 || FT_Activate_Size(f.size) != 0 ||
                 FT_Set_Pixel_Sizes(f.face, 0, static_cast<FT_UInt>(em)) != 0)) {
    f.face = nullptr;  // the face stays with the other fonts that use it
  }
  // A style the face lacks is made from the plain one.
  // (fontconfig reports a style it would synthesise as if the face had it, so
  // the face itself is asked.)
  bool faceBold = false, faceItalic = false;
  if (f.face) {
    TT_OS2* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(f.face, FT_SFNT_OS2));
    faceBold = (f.face->style_flags & FT_STYLE_FLAG_BOLD) != 0 || (os2 && os2->usWeightClass >= 600);
    faceItalic = (f.face->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
  }
  f.synthBold = f.face && desc.bold && !faceBold;
  f.synthItalic = f.face && desc.italic && !faceItalic;
  f.boldStrength = em < 48 ? 64 : em * 64 / 48;
  MakeMetrics(f, em);
  st.byDesc.emplace(std::move(key), &f);
  st.fonts.push_back(std::move(font));
  st.stats.fonts = static_cast<int>(st.fonts.size());
  return &f;
}

const TFontDesc& Font_Desc(const TFont* font) { return font->desc; }
const TFontMetrics& Font_Metrics(const TFont* font) { return font->metrics; }
std::string Font_Family(const TFont* font) { return font->face ? font->resolved.family : std::string(); }
std::string Font_File(const TFont* font) { return font->face ? font->resolved.file : std::string(); }

char32_t Font_ByteToChar(unsigned char b) {
  BuildByteChars();
  return State().byteChars[b];
}

int Font_TextWidth(TFont* font, std::string_view text) {
  BuildByteChars();
  const auto& table = State().byteChars;
  return WidthOf(font, text, [&](char ch) { return table[static_cast<unsigned char>(ch)]; });
}

int Font_TextWidthU(TFont* font, std::u32string_view text) {
  return WidthOf(font, text, [](char32_t ch) { return ch; });
}

int Font_CharWidth(TFont* font, char32_t c) { return font ? Lookup(*font, font->upright, c).advance : 0; }

void Font_DrawText(TFont* font, const TPixelView& view, int x, int y, std::string_view text, double angle,
                   uint32_t colour) {
  BuildByteChars();
  const auto& table = State().byteChars;
  DrawLine(font, view, x, y, text, angle, colour,
           [&](char ch) { return table[static_cast<unsigned char>(ch)]; });
}

void Font_DrawTextU(TFont* font, const TPixelView& view, int x, int y, std::u32string_view text, double angle,
                    uint32_t colour) {
  DrawLine(font, view, x, y, text, angle, colour, [](char32_t ch) { return ch; });
}

TFontStats Font_Stats() { return State().stats; }

void Font_Reset() {
  TFontState& st = State();
  st.byDesc.clear();
  st.fonts.clear();  // sizes go with their faces
  for (auto& [key, face] : st.faces)
    if (face) FT_Done_Face(face);
  st.faces.clear();
  st.names.clear();
  st.stats = TFontStats{};
  st.scratch.clear();
}
