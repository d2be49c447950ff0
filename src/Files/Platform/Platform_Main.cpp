// What every backend shares: the event queue and the client size.
#include "Platform_Main.h"

bool CPlatform::PollEvent(TPlatformEvent& out) {
  if (events_.empty()) return false;
  out = events_.front();
  events_.pop_front();
  return true;
}

void CPlatform::ClientSize(int32_t& width, int32_t& height) const {
  if (windowSetup_.full) {
    ScreenSize(width, height);
    return;
  }
  width = windowSetup_.clientWidth;
  height = windowSetup_.clientHeight;
}
