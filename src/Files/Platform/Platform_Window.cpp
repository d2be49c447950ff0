// Window services: message boxes and the loading window, with a headless form.
#include "Platform_Window.h"

#include <SDL2/SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
struct WindowState {
  int headless = -1;  // -1: not decided yet
  bool loadingVisible = false;
  bool showCaption = false;
  int percent = 0;
  std::string caption;
  TProgressEcho echo = nullptr;
  TMessageSink messageSink = nullptr;
};
WindowState g_window;

bool EnvSet(const char* name) {
  const char* v = std::getenv(name);
  return v && *v;
}
}  // namespace

bool Platform_HasDisplay() {
  if (g_window.headless < 0) {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    bool dummy = driver && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0);
    g_window.headless = (dummy || (!EnvSet("DISPLAY") && !EnvSet("WAYLAND_DISPLAY"))) ? 1 : 0;
  }
  return g_window.headless == 0;
}

void Platform_SetHeadless(bool headless) { g_window.headless = headless ? 1 : 0; }

std::string Platform_TerminalText(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      out += '\n';
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

void Platform_SetMessageSink(TMessageSink sink) { g_window.messageSink = sink; }

void Platform_MessageBox(const std::string& text) {
  if (g_window.messageSink) {
    g_window.messageSink(text);
    return;
  }
  if (Platform_HasDisplay() &&
      SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, "", Platform_TerminalText(text).c_str(),
                               nullptr) == 0)
    return;
  std::fprintf(stderr, "%s\n", Platform_TerminalText(text).c_str());
  std::fflush(stderr);
}

TErrorChoice Platform_ErrorBox(const std::string& text, bool fatal) {
  if (Platform_HasDisplay()) {
    SDL_MessageBoxButtonData buttons[2] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 0, "Abort"},
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 1, "Ignore"},
    };
    std::string body = Platform_TerminalText(text);
    SDL_MessageBoxData data{SDL_MESSAGEBOX_ERROR, nullptr, "Error", body.c_str(), fatal ? 1 : 2,
                            buttons, nullptr};
    int hit = -1;
    if (SDL_ShowMessageBox(&data, &hit) == 0) return hit == 1 && !fatal ? TErrorChoice::Ignore : TErrorChoice::Abort;
  }
  std::fprintf(stderr, "%s\n", Platform_TerminalText(text).c_str());
  std::fflush(stderr);
  return fatal ? TErrorChoice::Abort : TErrorChoice::Ignore;
}

void Platform_ShowLoading(bool showCaption) {
  g_window.loadingVisible = true;
  g_window.showCaption = showCaption;
  Platform_Progress(0, "Loading");
}

void Platform_Progress(int percent, const std::string& caption) {
  g_window.percent = percent;
  g_window.caption = caption;
  if (g_window.echo) g_window.echo(percent, caption);
}

void Platform_HideLoading() { g_window.loadingVisible = false; }
int Platform_LoadingPercent() { return g_window.percent; }
const std::string& Platform_LoadingCaption() { return g_window.caption; }
void Platform_SetProgressEcho(TProgressEcho echo) { g_window.echo = echo; }
