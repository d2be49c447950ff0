// The layout of rich text (as the reader gives it) to a width, drawn with our
// fonts: what the game information and the text splash show. Whatever the
// text holds, laying it out and drawing it never crashes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "../Platform/Platform_Font.h"
#include "../Support/Support_RichText.h"

// A piece of one line, placed: its top-left corner relative to the layout's.
struct RRichPiece {
  TFont* font = nullptr;
  std::u32string text;
  int x = 0, y = 0;
  uint32_t pixel = 0;  // the colour as a surface pixel
};

struct RRichLayout {
  std::vector<RRichPiece> pieces;
  int width = 0;
  int height = 0;  // of everything, for scrolling
};

// Lays the text out in lines no wider than width pixels (words too long for
// a line are broken between letters). smooth picks smoothed glyph edges.
RRichLayout RichText_Layout(const RRichText& text, int width, bool smooth = true);
// Draws a layout with its top-left corner at (x, y); scrolling is a smaller y.
void RichText_Draw(const RRichLayout& layout, const TPixelView& view, int x, int y);
