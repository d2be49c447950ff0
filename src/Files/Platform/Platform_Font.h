// Fonts and glyphs: a font name is found once, each glyph is rasterised once
// per font and angle and kept, and lines of text are measured and drawn into
// plain 32-bit pixels. The rest of the runner sees only these calls and never
// the font libraries themselves.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// A rectangle of 32-bit pixels to draw into: rows `pitch` pixels apart, and
// only the pixels inside the clip rectangle (right and bottom excluded) are
// ever written. A surface hands one of these to the text drawing.
struct TPixelView {
  uint32_t* pixels = nullptr;
  int width = 0;
  int height = 0;
  int pitch = 0;  // in pixels
  int clipLeft = 0, clipTop = 0, clipRight = 0, clipBottom = 0;
};

// The clip rectangle of a view made to lie inside the view.
void Font_ClampClip(TPixelView& view);
// A view of a whole buffer of width x height pixels, clipped to all of it.
TPixelView Font_View(uint32_t* pixels, int width, int height);

// What makes a font: the name a game gives, the size in points (at 96 dots
// per inch; a negative size asks for that many points of cell height, as
// the original platform's font heights do), the style, and whether edges are
// smoothed. Game drawing keeps them hard (smooth false): the surfaces games
// drew on got plain, unsmoothed text, and hard edges keep the colour a text
// was drawn in exact, which games rely on when they read pixels back.
struct TFontDesc {
  std::string name = "Arial";
  int size = 12;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strikeOut = false;
  bool smooth = false;
  bool operator==(const TFontDesc&) const = default;
};

// Vertical measures of a font in pixels: the cell is ascent + descent high;
// the underline and strike-out bars start that many pixels below the cell's top.
struct TFontMetrics {
  int ascent = 0;
  int descent = 0;
  int height = 0;
  int emPixels = 0;
  int underlineTop = 0, underlineThickness = 1;
  int strikeTop = 0, strikeThickness = 1;
};

// A font kept by the font cache; valid until Font_Reset.
struct TFont;

// The font for a description, made on first use and kept. Never null: a name
// no font answers to falls back to a sans-serif font, and with no font file
// at all the font measures by estimate and draws nothing.
TFont* Font_Get(const TFontDesc& desc);
const TFontDesc& Font_Desc(const TFont* font);
const TFontMetrics& Font_Metrics(const TFont* font);
// The family and file the name was resolved to (for tests and the tool).
std::string Font_Family(const TFont* font);
std::string Font_File(const TFont* font);

// Widths of a line in pixels (the sum of the characters' advances). Game
// strings are 8-bit Windows-1252; the U forms take Unicode code points.
int Font_TextWidth(TFont* font, std::string_view text);
int Font_TextWidthU(TFont* font, std::u32string_view text);
// The advance of one code point in pixels.
int Font_CharWidth(TFont* font, char32_t c);

// Draws one line with the cell's top-left corner at (x, y), turned by angle
// degrees counter-clockwise about that corner, in the pixel value colour;
// the background is left as it was.
void Font_DrawText(TFont* font, const TPixelView& view, int x, int y, std::string_view text, double angle,
                   uint32_t colour);
void Font_DrawTextU(TFont* font, const TPixelView& view, int x, int y, std::u32string_view text, double angle,
                    uint32_t colour);

// A Windows-1252 byte as a Unicode code point.
char32_t Font_ByteToChar(unsigned char b);

// Counters of the glyph cache, for tests and benchmarks: glyph outlines
// rasterised and glyphs looked up since the last reset.
struct TFontStats {
  int64_t rasterised = 0;
  int64_t lookups = 0;
  int64_t cachedBytes = 0;
  int fonts = 0;
};
TFontStats Font_Stats();

// Frees every font and glyph (handles become invalid) and forgets resolved names.
void Font_Reset();
