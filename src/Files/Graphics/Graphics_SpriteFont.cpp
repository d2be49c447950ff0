// Sprite-font text: laying out the lines and drawing each character as a
// sub-image.
#include "Graphics_SpriteFont.h"

#include <algorithm>
#include <cmath>

#include "../Values/Value_RValue.h"
#include "../World/Sprite_Main.h"
#include "Graphics_Sprites.h"

std::vector<std::string> SpriteFont_Lines(const std::string& text, int64_t perLine) {
  std::vector<std::string> lines(1);
  // Where the current line may be cut: just after its last space (0: nowhere).
  size_t cut = 0;
  auto newLine = [&](std::string start) {
    if (lines.size() >= kSpriteFontMaxLines) return false;
    lines.push_back(std::move(start));
    cut = 0;
    return true;
  };
  for (char c : text) {
    if (c == '\r' || c == '\n') {
      if (!newLine(std::string())) break;
      continue;
    }
    std::string& line = lines.back();
    line += c;
    if (c == ' ') cut = line.size();
    if (int64_t(line.size()) > perLine && cut > 0) {
      std::string rest = line.substr(cut);
      line.resize(cut);
      if (!newLine(std::move(rest))) break;
    }
  }
  return lines;
}

namespace {
// Far enough off any target, yet safe to add a sprite's origin to.
int32_t Clamp(int64_t v) { return int32_t(std::clamp<int64_t>(v, INT32_MIN / 2, INT32_MAX / 2)); }
}  // namespace

void SpriteFont_Draw(const std::string& text, const TSpriteFontText& how) {
  const CSprite* sprite = Sprites.Get(how.sprite);
  if (!sprite) return;
  const int64_t cw = Value_RoundToInt64(sprite->width * how.scale);
  const int64_t lineHeight =
      how.sep >= 0 ? Value_RoundToInt64(how.sep) : Value_RoundToInt64(sprite->height * how.scale);
  // A width too small for one character wraps at every space; a character
  // width of 0 or less leaves nothing to divide by, so such text never wraps.
  int64_t perLine = 1000000;
  if (how.width >= 0 && cw > 0) perLine = int64_t(std::min(std::floor(how.width / double(cw)), 1e6));
  const int32_t count = sprite->Count();
  int64_t y = how.y;
  for (const std::string& line : SpriteFont_Lines(text, perLine)) {
    const int64_t length = int64_t(line.size());
    int64_t x = how.x;
    if (how.align == 1) x -= Value_RoundToInt64(double(length) * double(cw) / 2);
    if (how.align == 2) x -= length * cw;
    for (char ch : line) {
      int32_t k = int32_t(static_cast<unsigned char>(ch)) - how.firstChar;
      if (k >= 0 && k < count) Draw_Sprite(how.sprite, k, Clamp(x), Clamp(y), how.scale, 1);
      x += cw;
    }
    y += lineHeight;
  }
}
