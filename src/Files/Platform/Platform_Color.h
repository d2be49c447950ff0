// Colours as games see them (0x00BBGGRR, red in the low byte) and as our
// surfaces hold them (0x00RRGGBB, the layout the window takes directly).
#pragma once

#include <cstdint>

inline uint32_t Color_Make(uint32_t r, uint32_t g, uint32_t b) {
  return (r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16);
}
inline uint32_t Color_Red(uint32_t c) { return c & 0xFF; }
inline uint32_t Color_Green(uint32_t c) { return (c >> 8) & 0xFF; }
inline uint32_t Color_Blue(uint32_t c) { return (c >> 16) & 0xFF; }

// A game colour as a surface pixel and back. The swap is its own inverse;
// the top byte is dropped both ways.
inline uint32_t Color_ToPixel(uint32_t c) { return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF); }
inline uint32_t Color_FromPixel(uint32_t p) { return Color_ToPixel(p); }

// Round-to-nearest with ties to even of n / 256 for n >= 0: the exact value
// of the blend formula, computed in integers.
inline uint32_t Color_Div256Even(uint32_t n) {
  uint32_t q = n >> 8, r = n & 0xFF;
  return q + ((r > 128 || (r == 128 && (q & 1))) ? 1 : 0);
}

// One channel of the blend: round((1 - a/256) * dst + a/256 * src), a in 0..256.
inline uint32_t Color_BlendChannel(uint32_t dst, uint32_t src, uint32_t a) {
  return Color_Div256Even((256 - a) * dst + a * src);
}

// The blend of two colours of the same layout, channel by channel.
inline uint32_t Color_Blend(uint32_t dst, uint32_t src, uint32_t a) {
  return Color_BlendChannel(dst & 0xFF, src & 0xFF, a) |
         (Color_BlendChannel((dst >> 8) & 0xFF, (src >> 8) & 0xFF, a) << 8) |
         (Color_BlendChannel((dst >> 16) & 0xFF, (src >> 16) & 0xFF, a) << 16);
}
