// Text benchmark: drawing a 40-character line of hard-edged text from the
// glyph cache, against memcpy of the same rectangle of pixels (the least any
// drawing of that area can cost), side by side in one run; and a text-heavy
// frame of 200 lines in three fonts and sizes, as frames per second.
//
//   text_bench [ROUNDS]    default: 20000 lines, timed in batches of 200
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Files/Graphics/Graphics_Text.h"
#include "Runner_Install.h"

namespace {
using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double>(b - a).count();
}

constexpr int kW = 640, kH = 480;
const std::string kLine = "The quick brown fox jumps over a lazy do";  // 40 characters

}  // namespace

int main(int argc, char** argv) {
  Runner_Install();
  int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20000;
  std::vector<uint32_t> frame(static_cast<size_t>(kW) * kH, 0xFFFFFF), source(frame.size(), 0x123456);
  TPixelView view = Font_View(frame.data(), kW, kH);
  TFontDesc desc;
  desc.name = "Arial";
  desc.size = 12;
  TFont* font = Font_Get(desc);
  int width = Font_TextWidth(font, kLine), height = Font_Metrics(font).height;
  Font_DrawText(font, view, 0, 0, kLine, 0, 0);  // fills the cache
  int64_t before = Font_Stats().rasterised;

  // Short batches, alternating, each kind keeping its best batch: on a
  // shared machine a long run is interrupted, a short batch mostly not.
  volatile uint32_t sink = 0;
  constexpr int kBatch = 200;
  double text = 1e30, copy = 1e30;
  for (int done = 0; done < rounds; done += kBatch) {
    auto t0 = Clock::now();
    for (int i = done; i < done + kBatch; ++i)
      Font_DrawText(font, view, i % 64, (i * 7) % (kH - height), kLine, 0, i & 0xFFFFFF);
    auto t1 = Clock::now();
    for (int i = done; i < done + kBatch; ++i) {
      int x = i % 64, y = (i * 7) % (kH - height);
      for (int row = 0; row < height; ++row)
        std::memcpy(&frame[static_cast<size_t>(y + row) * kW + x],
                    &source[static_cast<size_t>(y + row) * kW + x],
                    static_cast<size_t>(width) * sizeof(uint32_t));
    }
    auto t2 = Clock::now();
    text = std::min(text, Seconds(t0, t1) / kBatch);
    copy = std::min(copy, Seconds(t1, t2) / kBatch);
    sink = sink + frame[kW + 1];
  }
  if (Font_Stats().rasterised != before) {
    std::fprintf(stderr, "text_bench: glyphs were rasterised again on the cached path\n");
    return 1;
  }

  // A text-heavy frame: 200 lines in three fonts, through the drawing rules
  // ("#" handling, layout, alignment), some of them centred.
  TFontDesc fonts[3];
  fonts[0].name = "Arial", fonts[0].size = 10;
  fonts[1].name = "Times New Roman", fonts[1].size = 14, fonts[1].bold = true;
  fonts[2].name = "Courier New", fonts[2].size = 12;
  int frames = std::max(1, rounds / 200);
  double frameTime = 1e30;
  for (int f = 0; f < frames; ++f) {
    auto t0 = Clock::now();
    std::fill(frame.begin(), frame.end(), 0xFFFFFF);
    for (int i = 0; i < 200; ++i) {
      TTextPlacement at;
      at.x = 10 + (i % 4) * 150;
      at.y = (i * 12) % (kH - 20);
      at.align = i % 3;
      at.pixel = static_cast<uint32_t>(i * 0x010203);
      Text_Draw(Font_Get(fonts[i % 3]), view, Text_Prepare("Score: " + Text_FormatReal(i * 1.5)), at);
    }
    frameTime = std::min(frameTime, Seconds(t0, Clock::now()));
    sink = sink + frame[kW + 1];
  }

  std::printf("line of 40 characters, %d x %d pixels, best batch of %d lines out of %d\n", width, height,
              kBatch, rounds);
  std::printf("  text from the cache  %8.3f us a line\n", text * 1e6);
  std::printf("  memcpy of the area   %8.3f us a line\n", copy * 1e6);
  std::printf("  text / memcpy        %8.2f\n", text / copy);
  std::printf("frame of 200 lines in three fonts (best of %d): %.3f ms, %.0f frames per second\n", frames,
              frameTime * 1e3, 1 / frameTime);
  return 0;
}
