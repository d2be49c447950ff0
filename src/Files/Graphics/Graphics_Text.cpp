// Text layout and measuring for the drawing functions.
#include "Graphics_Text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "../Support/Support_Number.h"
#include "../Values/Value_RValue.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// Carriage return and line feed each count as a break on their own.
bool IsBreak(char c) { return c == '\r' || c == '\n'; }

// A whole decimal number with optional blanks around it and a sign.
bool ParseWhole(const std::string& s, int64_t& out) {
  // Only blanks and tabs at the two ends are trimmed, and the number must use up everything
  // between them, so " +42 " gives 42 while "4 2", an empty or all-blank text, or a value past 64
  // bits gives false.
  size_t b = s.find_first_not_of(" \t"), e = s.find_last_not_of(" \t");
  if (b == std::string::npos) return false;
  const char* first = s.data() + b;
  const char* last = s.data() + e + 1;
  // A leading '+' is stepped over here because from_chars accepts only '-'.
  if (*first == '+') ++first;
  auto [end, ec] = std::from_chars(first, last, out);
  return ec == std::errc() && end == last;
}

int RoundToInt(double v) { return Value_Round(v); }

}  // namespace

std::string Text_Prepare(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    // A backslash takes part only right before '#', so "a#b\#c" becomes "a", a line break, then
    // "b#c".
    if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == '#') {
      out += '#';
      ++i;
    } else if (text[i] == '#') {
      out += '\n';
    } else {
      out += text[i];
    }
  }
  return out;
}

std::string Text_FormatReal(double value) {
  // A finite value that equals itself rounded is whole. The 400-byte buffer holds the largest
  // double written out in full.
  if (std::isfinite(value) && value == Value_RoundHalfEven(value)) {
    if (value == 0) return "0";  // also for -0
    char buf[400];
    std::snprintf(buf, sizeof buf, "%.0f", value);
    return buf;
  }
  return Math_FormatFixed(value, 10, 2);
}

std::vector<std::string> Text_SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  // Each break ends the line before it, so "a\r\nb" gives "a", "" and "b". The text after the last
  // break becomes one more line only when it is not empty.
  for (size_t i = 0; i < text.size(); ++i) {
    if (IsBreak(text[i])) {
      lines.emplace_back(text, start, i - start);
      start = i + 1;
    }
  }
  if (start < text.size()) lines.emplace_back(text, start, std::string::npos);
  return lines;
}

std::vector<std::string> Text_Words(const std::string& line) {
  std::vector<std::string> words;
  size_t start = 0;
  for (size_t i = 0; i < line.size(); ++i) {
    // The space or hyphen stays on the end of its word, so the words joined give the line back.
    // "well-known x" gives "well-", "known " and "x", and a trailing space counts in a word's
    // width.
    if (line[i] == ' ' || line[i] == '-') {
      words.emplace_back(line, start, i + 1 - start);
      start = i + 1;
    }
  }
  if (start < line.size()) words.emplace_back(line, start, std::string::npos);
  return words;
}

std::vector<std::string> Text_Lines(TFont* font, const std::string& text, double w) {
  std::vector<std::string> lines = Text_SplitLines(text);
  // Without a font, or with a negative width, the lines come back as split, unwrapped.
  if (w < 0 || !font) return lines;
  std::vector<std::string> wrapped;
  wrapped.reserve(lines.size());
  for (const std::string& line : lines) {
    std::vector<std::string> words = Text_Words(line);
    // An empty line stays as an empty entry so that it still counts toward the height.
    if (words.empty()) {
      wrapped.emplace_back();
      continue;
    }
    std::string current = words[0];
    int width = Font_TextWidth(font, current);
    for (size_t i = 1; i < words.size(); ++i) {
      int wordWidth = Font_TextWidth(font, words[i]);
      // A word joins the line only while the line is narrower than w and
      // still fits with it; otherwise it starts the next line, even alone
      // and wider than w.
      if (width < w && width + wordWidth <= w) {
        current += words[i];
        width += wordWidth;
      } else {
        wrapped.push_back(std::move(current));
        current = words[i];
        width = wordWidth;
      }
    }
    wrapped.push_back(std::move(current));
  }
  return wrapped;
}

int Text_LineHeight(TFont* font) { return font ? Font_Metrics(font).height : 1; }

int Text_Width(TFont* font, const std::string& text, double w) {
  if (!font) return 1;
  int widest = 1;
  for (const std::string& line : Text_Lines(font, text, w))
    widest = std::max(widest, Font_TextWidth(font, line));
  return widest;
}

double Text_Height(TFont* font, const std::string& text, double sep, double w) {
  if (!font) return 1;
  size_t count = Text_Lines(font, text, w).size();
  // For example, a line height of 12 and three lines with sep -1 give 12 + 2 * 12 = 36.
  if (count == 0) return 1;
  int m = Text_LineHeight(font);
  if (sep < 0) sep = m;
  return m + static_cast<double>(count - 1) * sep;
}

int Text_AlignOffset(int width, int align) {
  // Integer division truncates, so a width of 7 centred shifts by -3.
  if (align == 1) return -(width / 2);
  if (align == 2) return -width;
  return 0;
}

void Text_Draw(TFont* font, const TPixelView& view, const std::string& text, const TTextPlacement& at) {
  if (!font || !view.pixels) return;
  double sep = at.sep < 0 ? Text_LineHeight(font) : at.sep;
  double a = at.angle * kPi / 180.0;
  double cs = std::cos(a), sn = std::sin(a);
  std::vector<std::string> lines = Text_Lines(font, text, at.w);
  // Line i moves i * sep across the text direction. At angle 0 that is straight down.
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    // An empty line draws nothing, but i still advances, so the lines after it keep their places.
    if (line.empty()) continue;
    double lx = at.x + static_cast<double>(i) * sep * sn;
    double ly = at.y + static_cast<double>(i) * sep * cs;
    int shift = Text_AlignOffset(Font_TextWidth(font, line), at.align);
    // The alignment shift runs along the text direction, subtracted in y because y grows downward.
    // The view offset is taken away after rounding.
    int ox = RoundToInt(lx + cs * shift) - at.offsetX;
    int oy = RoundToInt(ly - sn * shift) - at.offsetY;
    Font_DrawText(font, view, ox, oy, line, at.angle, at.pixel);
  }
}

bool Text_ParseFontDescription(const std::string& text, TFontDesc& desc, int32_t& colour) {
  // Lines end at CR LF, LF or CR.
  std::vector<std::string> lines;
  size_t start = 0;
  // Running to i == size takes in a last line without a break. A final break adds no empty line,
  // and CR LF counts as one break.
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || IsBreak(text[i])) {
      if (i == text.size() && start == i) break;
      lines.emplace_back(text, start, i - start);
      if (i + 1 < text.size() && text[i] == '\r' && text[i + 1] == '\n') ++i;
      start = i + 1;
    }
  }
  int64_t size = 0, col = 0;
  // Lines after the seventh are ignored, and the name is kept exactly, blanks included.
  if (lines.size() < 7 || !ParseWhole(lines[1], size) || !ParseWhole(lines[2], col)) return false;
  desc.name = lines[0];
  desc.size = static_cast<int>(std::clamp<int64_t>(size, INT32_MIN, INT32_MAX));
  desc.bold = lines[3] == "1";
  desc.italic = lines[4] == "1";
  desc.underline = lines[5] == "1";
  desc.strikeOut = lines[6] == "1";
  // Only the low 32 bits of the parsed colour are kept.
  colour = static_cast<int32_t>(static_cast<uint32_t>(col));
  return true;
}

void Text_SetStyle(TFontDesc& desc, int32_t style) {
  // Only the four low bits are read, so style 5 sets bold and underline. Text_Style gives back a
  // value from 0 to 15.
  desc.bold = (style & 1) != 0;
  desc.italic = (style & 2) != 0;
  desc.underline = (style & 4) != 0;
  desc.strikeOut = (style & 8) != 0;
}

int32_t Text_Style(const TFontDesc& desc) {
  return (desc.bold ? 1 : 0) | (desc.italic ? 2 : 0) | (desc.underline ? 4 : 0) | (desc.strikeOut ? 8 : 0);
}
