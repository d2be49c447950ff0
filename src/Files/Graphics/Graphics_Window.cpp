// The game window through the platform layer.
#include "Graphics_Window.h"

#include "../Platform/Platform_Main.h"
#include "../World/Game_Values.h"
#include "../World/Option_Main.h"

namespace {
// The whole last requested setup. Each call changes part of it and then sends all of it again.
TWindowSetup g_setup;

// Border, buttons and stay-on-top are read again on every call, so a change to the options takes
// effect on the next set-up.
void Apply() {
  g_setup.border = !Options.noBorder;
  g_setup.buttons = !Options.noButtons;
  g_setup.stayOnTop = DisplayState_Exclusive();
  Platform().SetupWindow(g_setup);
}
}  // namespace

void Window_SetUp(bool full, int32_t clientWidth, int32_t clientHeight) {
  g_setup.full = full;
  g_setup.clientWidth = clientWidth;
  g_setup.clientHeight = clientHeight;
  Apply();
  CPlatform& platform = Platform();
  // The window is opened only once; later calls only reapply the setup.
  if (!platform.WindowOpen()) platform.OpenWindow(clientWidth, clientHeight, platform.Caption());
}

void Window_SetFull(bool full) {
  g_setup.full = full;
  Apply();
}

void Window_SetClientSize(int32_t width, int32_t height) {
  g_setup.clientWidth = width;
  g_setup.clientHeight = height;
  // While the window is full, the size is only stored. A later Window_SetFull(false) sends it
  // through Apply.
  if (!g_setup.full) Apply();
}

void Window_Show() {
  CPlatform& platform = Platform();
  if (!platform.WindowOpen())
    platform.OpenWindow(g_setup.clientWidth, g_setup.clientHeight, platform.Caption());
}

void Window_SetCaption(const std::string& caption) { Platform().SetCaption(caption); }

void Window_SetCursor(int32_t shape) { Platform().SetCursorShape(shape); }

void Window_Release() {
  Platform().CloseWindow();
  // Cleared so that no setting outlives the window.
  g_setup = TWindowSetup();
}
