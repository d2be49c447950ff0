// Fuzz target for the rich-text reader: the input is a whole document (as
// load_info or a text splash would read it from a file). Whatever it holds,
// reading, laying out and drawing it into a small surface ends without a
// fault and touches no pixel outside the surface.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "Files/Platform/Platform_Font.h"
#include "Files/Support/Support_RichText.h"
#include "Files/Windows/Forms_RichText.h"
#include "Runner_Install.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool installed = (Runner_Install(), true);
  (void)installed;
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  RRichText text = RichText_Parse(bytes);
  // The first byte picks the width, so narrow columns get their share.
  int width = size > 0 ? 1 + data[0] * 2 : 200;
  RRichLayout layout = RichText_Layout(text, width, size % 2 == 0);
  // A guard band around the drawn area catches writes past the view.
  constexpr int kW = 160, kH = 120, kGuard = 8;
  std::vector<uint32_t> pixels(static_cast<size_t>(kW + 2 * kGuard) * (kH + 2 * kGuard), 0xA5A5A5);
  TPixelView view;
  view.pixels = pixels.data() + kGuard * (kW + 2 * kGuard) + kGuard;
  view.width = kW;
  view.height = kH;
  view.pitch = kW + 2 * kGuard;
  view.clipRight = kW;
  view.clipBottom = kH;
  RichText_Draw(layout, view, 0, 0);
  RichText_Draw(layout, view, 3, -layout.height / 2);
  for (int y = 0; y < kH + 2 * kGuard; ++y)
    for (int x = 0; x < kW + 2 * kGuard; ++x) {
      bool inside = x >= kGuard && x < kGuard + kW && y >= kGuard && y < kGuard + kH;
      if (!inside && pixels[static_cast<size_t>(y) * (kW + 2 * kGuard) + x] != 0xA5A5A5) std::abort();
    }
  if (layout.height < 0) std::abort();
  return 0;
}
