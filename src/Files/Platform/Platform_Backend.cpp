// Choosing, starting and reaching the platform backend.
#include <cstdlib>
#include <cstring>

#include "Platform_Headless.h"
#include "Platform_Main.h"
#include "Platform_Time.h"

namespace {
struct TBackend {
  std::unique_ptr<CPlatform> platform;
  TPlatformKind kind = TPlatformKind::Headless;
};
// Never destroyed: sound players let go of their voices and music tracks
// during the program's exit, in an order nobody controls.
TBackend& g_backend = *new TBackend;

bool EnvSet(const char* name) {
  const char* v = std::getenv(name);
  return v && *v;
}
}  // namespace

TPlatformKind Platform_Choose(bool forceHeadless) {
  if (forceHeadless) return TPlatformKind::Headless;
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  bool dummy = driver && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0);
  if (dummy || (!EnvSet("DISPLAY") && !EnvSet("WAYLAND_DISPLAY"))) return TPlatformKind::Headless;
  return TPlatformKind::Sdl;
}

void Platform_Start(TPlatformKind kind) {
  if (g_backend.platform) {
    g_backend.platform->CloseWindow();
    g_backend.platform->CloseAudio();
  }
  // The old backend goes first: both may hold the same system resources.
  g_backend.platform.reset();
  Time_SetStepped(false);
  g_backend.kind = kind;
  g_backend.platform = kind == TPlatformKind::Sdl ? Platform_MakeSdl() : Platform_MakeHeadless();
}

CPlatform& Platform() {
  if (!g_backend.platform) Platform_Start(Platform_Choose(false));
  return *g_backend.platform;
}

TPlatformKind Platform_Kind() {
  Platform();
  return g_backend.kind;
}

void Platform_Stop() {
  if (!g_backend.platform) return;
  g_backend.platform->CloseWindow();
  g_backend.platform->CloseAudio();
  g_backend.platform->ClearEvents();
}

CPlatformHeadless* Platform_Headless() { return dynamic_cast<CPlatformHeadless*>(&Platform()); }
