// Shape benchmark, headless: a 640 x 480 frame of 2,000 filled shapes
// (1,000 ellipses and 1,000 rectangles of 8 to 64 pixels a side, pen width
// 1, solid brush) drawn through the same entry points game code uses, as
// frames per second; and beside it, in alternating rounds of the same run,
// plain FillRect of the same 2,000 boxes as the reference. Also one round
// each of hatched brushes and of pen width 3.
//
//   shapes_bench [FRAMES]    default 200
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "Files/Graphics/Graphics_Draw.h"
#include "Files/Graphics/Graphics_Main.h"
#include "Files/Platform/Platform_Window.h"
#include "Files/Run/Run_Variables.h"
#include "Runner_Install.h"

namespace {
using Clock = std::chrono::steady_clock;
double Seconds(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double>(b - a).count();
}

struct TBox {
  int x1, y1, x2, y2;
  uint32_t color;
};

// One frame of the shapes, ellipses and rectangles alternating.
void DrawShapes(const std::vector<TBox>& boxes) {
  for (size_t i = 0; i < boxes.size(); ++i) {
    const TBox& b = boxes[i];
    DrawSettings.brushColor = int32_t(b.color);
    if (i % 2)
      Canvas_DrawRectangle(b.x1, b.y1, b.x2, b.y2);
    else
      Canvas_DrawEllipse(b.x1, b.y1, b.x2, b.y2);
  }
}

void FillBoxes(const std::vector<TBox>& boxes) {
  for (const TBox& b : boxes) Display.back.FillRect(TRect{b.x1, b.y1, b.x2, b.y2}, b.color);
}

// Best time of a frame over rounds of n frames each.
template <typename F>
double Best(int rounds, int n, F frame) {
  double best = 1e30;
  for (int r = 0; r < rounds; ++r) {
    auto a = Clock::now();
    for (int i = 0; i < n; ++i) frame();
    best = std::min(best, Seconds(a, Clock::now()) / n);
  }
  return best;
}
}  // namespace

int main(int argc, char** argv) {
  Runner_Install();
  int frames = argc > 1 ? std::max(10, std::atoi(argv[1])) : 200;
  Platform_SetHeadless(true);
  if (!Display_Initialise()) return 1;
  Display_SetBufferSize(640, 480);
  Display_ResetRegions();
  Display_SetRegion(kRegionFirst, 0, 0, 640, 480, 0, 0);
  Display_SelectRegion(kRegionFirst);
  uint32_t seed = 12345;
  auto next = [&](int n) { return int((seed = seed * 1103515245u + 12345u) >> 8) % n; };
  std::vector<TBox> boxes;
  int64_t area = 0;
  for (int i = 0; i < 2000; ++i) {
    int w = 8 + next(57), h = 8 + next(57), x = next(640 - w), y = next(480 - h);
    boxes.push_back({x, y, x + w, y + h, uint32_t(next(1 << 24))});
    area += int64_t(w) * h;
  }
  DrawSettings_Reset();
  DrawSettings.penColor = 0;

  // Alternating rounds, each keeping its best frame.
  const int rounds = 10, n = std::max(1, frames / rounds);
  double shapes = 1e30, fill = 1e30;
  for (int r = 0; r < rounds; ++r) {
    shapes = std::min(shapes, Best(1, n, [&] {
                        Display_Clear(0xFFFFFF);
                        DrawShapes(boxes);
                      }));
    fill = std::min(fill, Best(1, n, [&] {
                      Display_Clear(0xFFFFFF);
                      FillBoxes(boxes);
                    }));
  }
  DrawSettings.brushStyle = 5;  // diagonal cross hatch
  double hatched = Best(rounds, n, [&] {
    Display_Clear(0xFFFFFF);
    DrawShapes(boxes);
  });
  DrawSettings.brushStyle = 1;
  DrawSettings.penSize = 3;
  double wide = Best(rounds, n, [&] {
    Display_Clear(0xFFFFFF);
    DrawShapes(boxes);
  });

  std::printf(
      "frame 640 x 480, 1000 filled ellipses + 1000 filled rectangles, 8..64 px a side (%.1f Mpixel),\n",
      double(area) / 1e6);
  std::printf("best of %d rounds of %d frames:\n", rounds, n);
  std::printf("  shapes, pen 1, solid brush      %8.3f ms  %7.1f frames per second\n", shapes * 1e3,
              1 / shapes);
  std::printf("  FillRect of the same boxes      %8.3f ms  %7.1f frames per second\n", fill * 1e3, 1 / fill);
  std::printf("  shapes / FillRect               %8.2f\n", shapes / fill);
  std::printf("  shapes, diagonal cross hatch    %8.3f ms  %7.1f frames per second\n", hatched * 1e3,
              1 / hatched);
  std::printf("  shapes, pen 3, solid brush      %8.3f ms  %7.1f frames per second\n", wide * 1e3, 1 / wide);
  Display_Shutdown();
  return 0;
}
