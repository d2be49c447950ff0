// The seventeen transition kinds, each a few blits per step.
#include "Graphics_Transition.h"

#include "../Platform/Platform_Time.h"
#include "../Values/Value_RValue.h"

namespace {
int32_t R(double v) { return Value_Round(v); }

// The frame, or a part of it, at (x, y) scaled, clipped to the output.
void Put(DDSurface& screen, const DDSurface& frame, int32_t x, int32_t y, const TRect& part, double scale) {
  screen.DrawRect(x, y, part, frame, true, scale, scale);
}

// The old picture moved within the output rectangle, unscaled.
void Shift(DDSurface& screen, const TRect& from, int32_t toX, int32_t toY) {
  screen.DrawRect(toX, toY, from, screen, true, 1, 1);
}
}  // namespace

// Kinds outside 1..17 or steps below 1 give 0, so Transition_Run returns before drawing anything.
// Kinds 14 to 17 draw one stripe per step and take twice the steps: 5 steps become 10, one half
// for the odd stripes and one for the even.
int32_t Transition_StepCount(int32_t kind, int32_t steps) {
  if (kind < 1 || kind > kTransitionKinds || steps < 1) return 0;
  return kind >= 14 ? steps * 2 : steps;
}

void Transition_Step(DDSurface& screen, const DDSurface& frame, int32_t X, int32_t Y, double scale,
                     int32_t kind, int32_t i, int32_t n) {
  const int32_t w = frame.Width(), h = frame.Height();
  const int32_t W = R(scale * w), H = R(scale * h);
  // The fraction of the transition done: i runs from 1 to n, so it is above 0 at the first step
  // and exactly 1 at the last, where the whole frame is drawn.
  const double f = double(i) / n;
  const TRect whole{0, 0, w, h};
  switch (kind) {
    case 1:
      // A wipe from the left that shows a growing left part of the frame: w = 200, i = 1 and n = 4
      // draw columns 0..50.
      Put(screen, frame, X, Y, TRect{0, 0, R(w * f), h}, scale);
      break;
    case 2:
      // The right-hand part of the frame, placed so that its right edge meets the output's right
      // edge.
      Put(screen, frame, X + W - R(W * f), Y, TRect{w - R(w * f), 0, w, h}, scale);
      break;
    case 3:
      Put(screen, frame, X, Y, TRect{0, 0, w, R(h * f)}, scale);
      break;
    case 4:
      Put(screen, frame, X, Y + H - R(H * f), TRect{0, h - R(h * f), w, h}, scale);
      break;
    case 5:
      // A centred rectangle that grows: w = 200 and f = 0.5 draw columns 50..150 at X + W / 4.
      Put(screen, frame, X + R((W - W * f) / 2), Y + R((H - H * f) / 2),
          TRect{R((w - w * f) / 2), R((h - h * f) / 2), R((w + w * f) / 2), R((h + h * f) / 2)}, scale);
      break;
    case 6:
      // Kinds 6 to 9 slide the whole frame in from one side; the offset shrinks to 0 at i = n.
      Put(screen, frame, X - W + R(W * f), Y, whole, scale);
      break;
    case 7:
      Put(screen, frame, X + W - R(W * f), Y, whole, scale);
      break;
    case 8:
      Put(screen, frame, X, Y - H + R(H * f), whole, scale);
      break;
    case 9:
      Put(screen, frame, X, Y + H - R(H * f), whole, scale);
      break;
    case 10:
      // Kinds 10 to 13 first move the old picture one step's distance, W / n, then slide the new
      // frame in behind it. With W = 400 and n = 4 the old picture moves 100 pixels each step.
      Shift(screen, TRect{X, Y, X + W, Y + H}, X + R(double(W) / n), Y);
      Put(screen, frame, X - W + R(W * f), Y, whole, scale);
      break;
    case 11:
      Shift(screen, TRect{X + R(double(W) / n), Y, X + W, Y + H}, X, Y);
      Put(screen, frame, X + W - R(W * f), Y, whole, scale);
      break;
    case 12:
      Shift(screen, TRect{X, Y, X + W, Y + H}, X, Y + R(double(H) / n));
      Put(screen, frame, X, Y - H + R(H * f), whole, scale);
      break;
    case 13:
      Shift(screen, TRect{X, Y + R(double(H) / n), X + W, Y + H}, X, Y);
      Put(screen, frame, X, Y + H - R(H * f), whole, scale);
      break;
    case 14:
    case 15:
    case 16:
    case 17: {
      const bool vertical = kind <= 15;
      const int32_t size = vertical ? w : h;
      // The stripe width is rounded up by one so that the stripes cover the whole size even when
      // size / n truncates: w = 100 and n = 10 give s = 11.
      const int32_t s = size / n + 1;
      const int32_t half = n / 2;
      int32_t u;
      // For kinds 14 and 16 the first half draws the odd stripes and the second half the even
      // ones. With s = 11 and half = 5, i = 1..5 give u = 11..99 and i = 6..10 give u = 0..88.
      if (kind == 14 || kind == 16)
        u = i <= half ? (2 * i - 1) * s : (2 * i - 2 * half - 2) * s;
      else
        u = i <= half ? size - 2 * i * s : size - (2 * i - 2 * half - 1) * s;
      if (vertical)
        Put(screen, frame, R(X + scale * u), Y, TRect{u, 0, u + s, h}, scale);
      else
        Put(screen, frame, X, R(Y + scale * u), TRect{0, u, w, u + s}, scale);
      break;
    }
    default:
      break;
  }
}

void Transition_Run(DDSurface& screen, const DDSurface& frame, int32_t x, int32_t y, int32_t steps,
                    int32_t time, int32_t kind, double scale, TTransitionShow show) {
  int32_t n = Transition_StepCount(kind, steps);
  if (n == 0) return;
  // Integer division, so a time shorter than n steps gives no sleep at all. For example, 1000 ms
  // over 10 steps sleeps 100 ms after each step.
  int32_t delay = time / n;
  for (int32_t i = 1; i <= n; ++i) {
    Transition_Step(screen, frame, x, y, scale, kind, i, n);
    // Showing waits for the screen's refresh when the window syncs to it.
    if (show) show();
    if (delay > 0) Time_Sleep(delay);
  }
}
