// The text rules of the drawing functions: "#" line breaks, cutting into
// lines, wrapping by words, line distance, alignment, measuring, writing reals,
// and drawing a text of several lines at an angle. Everything works over a
// font handle, so measuring needs no surface.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "../Platform/Platform_Font.h"

// The text as the drawing functions take it: every "#" becomes a line break
// and "\#" a plain "#".
std::string Text_Prepare(const std::string& text);
// A real as the drawing functions write it: whole numbers without decimals,
// other values with two (at most 10 significant digits).
std::string Text_FormatReal(double value);

// Cuts a text into lines at every carriage return and at every line feed
// (each one character is a break, so CR LF leaves an empty line between).
// A break at the very end starts no further line; the empty text has none.
std::vector<std::string> Text_SplitLines(const std::string& text);
// The words of one line: each ends after a space or a hyphen, which belongs to it.
std::vector<std::string> Text_Words(const std::string& line);
// The lines of a prepared text, wrapped to width w in pixels (w < 0: not wrapped).
std::vector<std::string> Text_Lines(TFont* font, const std::string& text, double w);

// The pixel height of "M": the height of one line of the font.
int Text_LineHeight(TFont* font);
// Width of the widest line (at least 1); 1 without a font or without lines.
int Text_Width(TFont* font, const std::string& text, double w = -1);
// Height of "M" plus (lines - 1) line distances (sep < 0: the height of
// "M"); 1 without a font or without lines.
double Text_Height(TFont* font, const std::string& text, double sep = -1, double w = -1);
// How far a line of this width moves for the alignment (0 left, 1 centred,
// 2 right): 0, -(width div 2), -width.
int Text_AlignOffset(int width, int align);

// Where and how a text is drawn. Positions are in the target's coordinates
// before the offset is taken away (room coordinates for a view).
struct TTextPlacement {
  double x = 0, y = 0;
  double sep = -1;     // line distance; < 0: the height of "M"
  double w = -1;       // wrapping width; < 0: none
  double angle = 0;    // degrees, counter-clockwise
  int align = 0;       // 0 left, 1 centred, 2 right
  uint32_t pixel = 0;  // the colour as a surface pixel
  int offsetX = 0, offsetY = 0;
};
// Draws a prepared text line by line with a transparent background.
void Text_Draw(TFont* font, const TPixelView& view, const std::string& text, const TTextPlacement& at);

// The font of a font description text: at least seven lines (name, size,
// colour, then bold, italic, underline and strike-out, each on exactly when
// its line is "1"). False, with desc and colour untouched, when the text has
// fewer lines or the size or colour is not a whole number.
bool Text_ParseFontDescription(const std::string& text, TFontDesc& desc, int32_t& colour);
// Sets the four style flags from a style value (1 bold, 2 italic, 4
// underline, 8 strike-out).
void Text_SetStyle(TFontDesc& desc, int32_t style);
int32_t Text_Style(const TFontDesc& desc);
