// The clock: the system's boot-time clock, or a stepped one.
#include "Platform_Time.h"

#include <time.h>

#include <chrono>

namespace {
// Holds the stepped clock; now only means something while stepped is true, and Time_SetStepped
// seeds it on the switch to stepped. g_clock is the one copy every call here shares.
struct TClockState {
  bool stepped = false;
  int64_t now = 0;  // microseconds, while stepped
};
TClockState g_clock;

int64_t RealMicroseconds() {
  timespec ts{};
  clock_gettime(CLOCK_BOOTTIME, &ts);
  // The nanoseconds are truncated to whole microseconds: 2 s and 1,500,999 ns give 2,001,500 µs.
  return int64_t(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
}

void RealSleep(int64_t milliseconds) {
  if (milliseconds <= 0) return;
  // Splits the milliseconds so tv_nsec stays below one second, as nanosleep needs: 1500 ms gives
  // {1, 500000000}.
  timespec left{static_cast<time_t>(milliseconds / 1000), static_cast<long>(milliseconds % 1000) * 1000000};
  // Signals interrupt the sleep; the rest is slept after them.
  while (nanosleep(&left, &left) != 0) {
  }
}
}  // namespace

int64_t Time_Microseconds() { return g_clock.stepped ? g_clock.now : RealMicroseconds(); }

int64_t Time_Milliseconds() { return Time_Microseconds() / 1000; }

void Time_Sleep(int64_t milliseconds) {
  if (milliseconds <= 0) return;
  // A stepped clock only moves forward by the sleep's length, so a 5 ms sleep adds 5000 µs and
  // returns at once.
  if (g_clock.stepped)
    g_clock.now += milliseconds * 1000;
  else
    RealSleep(milliseconds);
}

bool Time_WaitFrame(int64_t milliseconds, bool fast) {
  if (milliseconds <= 0) return false;
  // Returns false without waiting, so the caller knows the budget has not passed on the real
  // clock.
  if (fast && !g_clock.stepped) return false;
  Time_Sleep(milliseconds);
  return true;
}

void Time_SetStepped(bool stepped) {
  // Seeding happens only on the switch from real to stepped, so switching it on again does not
  // move a running stepped clock. Switching it off makes reads go back to the real clock.
  if (stepped && !g_clock.stepped) g_clock.now = RealMicroseconds();
  g_clock.stepped = stepped;
}

bool Time_Stepped() { return g_clock.stepped; }

void Time_Set(int64_t microseconds) {
  if (g_clock.stepped) g_clock.now = microseconds;
}

void Time_Advance(int64_t microseconds) {
  // Zero and negative steps are ignored, so Advance never moves the clock back; only Time_Set can.
  if (g_clock.stepped && microseconds > 0) g_clock.now += microseconds;
}

int64_t Time_WallMicroseconds() {
  auto ticks = std::chrono::system_clock::now().time_since_epoch();
  return std::chrono::duration_cast<std::chrono::microseconds>(ticks).count();
}

int64_t Time_WallSeconds() { return static_cast<int64_t>(std::time(nullptr)); }

std::tm Time_LocalNow() {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  return tm;
}

long Time_LocalOffset(std::time_t t) {
  std::tm tm{};
  localtime_r(&t, &tm);
  return tm.tm_gmtoff;
}
