// Drawing benchmark, headless: a 640 x 480 frame of 8 tiled background
// layers, 500 tiles and 2,000 instances of 32 x 32 transparent sprites, as
// frames per second with the time split into clear, sprites (layers, tiles
// and sprites) and present; and a keyed 32 x 32 blit against memcpy of the
// same pixels, side by side in one run.
//
//   draw_bench [FRAMES]    default 300
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "Files/Graphics/Graphics_Main.h"
#include "Files/Graphics/Graphics_Sprites.h"
#include "Files/Platform/Platform_Window.h"
#include "Files/World/Background_Main.h"
#include "Files/World/Sprite_Main.h"
#include "Runner_Install.h"

namespace {
using Clock = std::chrono::steady_clock;
double Seconds(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double>(b - a).count();
}

// A ball on a key colour: about a fifth of the cell is transparent.
CBitmap24 Ball(uint32_t color) {
  CBitmap24 bm(32, 32, 0x00FF00);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x)
      if ((x - 15.5) * (x - 15.5) + (y - 15.5) * (y - 15.5) < 16 * 16) bm.SetPixel(x, y, color + x + y * 256);
  return bm;
}

CBitmap24 Checker(uint32_t a, uint32_t b) {
  CBitmap24 bm(64, 64, a);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x)
      if ((x / 8 + y / 8) % 2) bm.SetPixel(x, y, b);
  return bm;
}
}  // namespace

int main(int argc, char** argv) {
  Runner_Install();
  int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 300;
  Platform_SetHeadless(true);
  for (int i = 0; i < 4; ++i) {
    auto s = std::make_unique<CSprite>();
    s->width = s->height = 32;
    s->images.push_back(Bitmap24_EncodeStream(Ball(0x200000u * (i + 1))));
    Sprites.Resize(i + 1);
    Sprites.items[i] = std::move(s);
  }
  for (int i = 0; i < 8; ++i) {
    auto b = std::make_unique<CBackground>();
    b->width = b->height = 64;
    b->transparent = i > 0;  // the first layer is opaque, the others show through
    b->image = Bitmap24_EncodeStream(i > 0 ? Checker(0x00FF00, 0x101010u * i) : Checker(0x808080, 0x404040));
    Backgrounds.Resize(i + 1);
    Backgrounds.items[i] = std::move(b);
  }
  if (!Display_Initialise()) return 1;
  Display_SetBufferSize(640, 480);
  struct TPos {
    int x, y, k;
  };
  std::vector<TPos> instances, tiles;
  uint32_t seed = 12345;
  auto next = [&](int n) { return int((seed = seed * 1103515245u + 12345u) >> 8) % n; };
  for (int i = 0; i < 2000; ++i) instances.push_back({next(640), next(480), next(4)});
  for (int i = 0; i < 500; ++i) tiles.push_back({next(640), next(480), next(8)});
  const TRect room{0, 0, 640, 480};

  double clear = 0, draw = 0, present = 0;
  auto start = Clock::now();
  for (int f = 0; f < frames; ++f) {
    auto t0 = Clock::now();
    Display_Clear(0x202020);
    auto t1 = Clock::now();
    for (int l = 0; l < 8; ++l) Draw_BackgroundTiled(l, f % 64, l * 8, room, true, true, 1, 1);
    for (const TPos& t : tiles) Draw_BackgroundPart(t.k, 0, 0, 16, 16, t.x, t.y, 1, 1, 1);
    for (const TPos& p : instances) Draw_Sprite(p.k, 0, p.x, p.y, 1, 1);
    auto t2 = Clock::now();
    Display_Present(0, 0, 0);
    auto t3 = Clock::now();
    clear += Seconds(t0, t1);
    draw += Seconds(t1, t2);
    present += Seconds(t2, t3);
  }
  double total = Seconds(start, Clock::now());
  std::printf("frame 640 x 480, 8 layers, 500 tiles, 2000 sprites of 32 x 32: %d frames\n", frames);
  std::printf(
      "  %.1f frames per second; per frame: clear %.3f ms, layers+tiles+sprites %.3f ms, present %.3f ms\n",
      frames / total, clear / frames * 1e3, draw / frames * 1e3, present / frames * 1e3);

  // The inner loop alone: a keyed 32 x 32 blit against memcpy of its rows,
  // in alternating batches, each keeping its best.
  DDSurface src, dst;
  src.Create(32, 32, true, 0x00FF00, true);
  src.PutBitmap(Ball(0x400000), 0, 0, true);
  dst.Create(640, 480, true, 0, false);
  std::vector<uint32_t> from(640 * 480, 0x123456), to(640 * 480, 0);
  constexpr int kBatch = 2000;
  double blit = 1e30, copy = 1e30;
  for (int round = 0; round < 50; ++round) {
    auto a = Clock::now();
    for (int i = 0; i < kBatch; ++i) dst.Draw((i * 37) % 600, (i * 11) % 440, src, true, 1, 1);
    auto b = Clock::now();
    for (int i = 0; i < kBatch; ++i) {
      int x = (i * 37) % 600, y = (i * 11) % 440;
      for (int row = 0; row < 32; ++row)
        std::memcpy(&to[size_t(y + row) * 640 + x], &from[size_t(y + row) * 640 + x], 32 * sizeof(uint32_t));
    }
    auto c = Clock::now();
    blit = std::min(blit, Seconds(a, b) / kBatch);
    copy = std::min(copy, Seconds(b, c) / kBatch);
  }
  volatile uint32_t sink = dst.Row(10)[10] + to[10];
  (void)sink;
  std::printf("keyed blit of 32 x 32: %.1f ns, memcpy of the same rows: %.1f ns, ratio %.2f\n", blit * 1e9,
              copy * 1e9, blit / copy);
  Display_Shutdown();
  return 0;
}
