// Text drawn with a sprite font: every character is a sub-image of one
// sprite, all of the same width, laid out in lines that wrap after their
// last space.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// No text is laid out in more lines than this; what would need more is left out.
constexpr size_t kSpriteFontMaxLines = 1000;

// Cuts a text into lines at every carriage return and line feed, and moves
// the part after a line's last space to a new line as soon as the line has
// more than perLine characters (a line without a space just grows on).
std::vector<std::string> SpriteFont_Lines(const std::string& text, int64_t perLine);

// Where a sprite-font text goes and how it looks.
struct TSpriteFontText {
  int32_t x = 0, y = 0;
  double sep = -1;        // line distance; < 0: the sprite's height times the scale
  double width = -1;      // wrapping width in pixels; < 0: none
  int32_t sprite = -1;    // must exist
  int32_t firstChar = 0;  // the character that sub-image 0 shows
  double scale = 1;
  int32_t align = 0;  // 0 left, 1 centred, 2 right
};

// Draws a prepared text (line breaks already made) through the drawing
// target: character c is sub-image c - firstChar when there is one, and every
// character, drawn or not, moves the pen one character width on.
void SpriteFont_Draw(const std::string& text, const TSpriteFontText& how);
