// Window services: message boxes, the loading window, and the text conversion
// the desktop needs.
#include "Platform_Window.h"

#include <cstdio>

#include "Platform_Text.h"

namespace {
// The recorded loading-window state plus the hooks, echo and message sink; g_window is the single
// copy that every call in this file reads and writes.
struct TLoadingState {
  bool visible = false;
  bool showCaption = false;
  int percent = 0;
  std::string caption;
  TProgressEcho echo = nullptr;
  TMessageSink messageSink = nullptr;
  TLoadingHooks hooks;
};
TLoadingState g_window;

char ByteOf(uint32_t c) {
  // Below 0x80 and from 0xA0 to 0xFF, the code point and the Windows-1252 byte have the same
  // value, so the byte is the code point itself.
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
  int byte = Text_HighControlByte(c);
  // Any other character gets its byte from the shared table; one the table does not cover becomes
  // '?'.
  return byte < 0 ? '?' : static_cast<char>(byte);
}
}  // namespace

bool Platform_HasDisplay() { return Platform().HasDisplay(); }

void Platform_SetHeadless(bool headless) {
  TPlatformKind kind = Platform_Choose(headless);
  // Restarts the backend only when the chosen kind differs, so repeating the same setting leaves
  // the running backend alone.
  if (Platform_Kind() != kind) Platform_Start(kind);
}

std::string Platform_TerminalText(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      out += '\n';
      // A CR LF pair becomes a single LF because the LF after the CR is stepped over: "a\r\nb\rc"
      // becomes "a\nb\nc".
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      out += text[i];
    }
  }
  return Text_ToUtf8(out);
}

void Platform_SetMessageSink(TMessageSink sink) { g_window.messageSink = sink; }

void Platform_MessageBox(const std::string& text) {
  // A sink takes every message, and the loading window is not touched.
  if (g_window.messageSink) {
    g_window.messageSink(text);
    return;
  }
  // The loading window stays on top of everything; a message that stops the
  // loading must not end up hidden behind it.
  if (g_window.visible) Platform_HideLoading();
  Platform().MessageBox(text);
}

void Platform_ShowLoading(bool showCaption) {
  g_window.visible = true;
  g_window.showCaption = showCaption;
  if (g_window.hooks.show) g_window.hooks.show(showCaption);
  // Going through Platform_Progress resets the state to 0 and "Loading", so the echo and the
  // progress hook both see the fresh start.
  Platform_Progress(0, "Loading");
}

void Platform_Progress(int percent, const std::string& caption) {
  g_window.percent = percent;
  g_window.caption = caption;
  // The echo gets every update whether the window is visible or not; the progress hook gets
  // updates only while it is visible.
  if (g_window.echo) g_window.echo(percent, caption);
  if (g_window.visible && g_window.hooks.progress) g_window.hooks.progress(percent, caption);
}

void Platform_HideLoading() {
  bool was = g_window.visible;
  g_window.visible = false;
  // The hide hook fires only on a change from visible to hidden, so hiding twice calls it once.
  if (was && g_window.hooks.hide) g_window.hooks.hide();
}
void Platform_SetLoadingHooks(const TLoadingHooks& hooks) { g_window.hooks = hooks; }
bool Platform_LoadingVisible() { return g_window.visible; }
int Platform_LoadingPercent() { return g_window.percent; }
const std::string& Platform_LoadingCaption() { return g_window.caption; }
void Platform_SetProgressEcho(TProgressEcho echo) { g_window.echo = echo; }

int64_t Window_Handle() { return Platform().WindowHandle(); }

std::string Platform_TextToUtf8(const std::string& bytes) { return Text_ToUtf8(bytes); }

std::string Platform_TextFromUtf8(const std::string& utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();) {
    unsigned char b = static_cast<unsigned char>(utf8[i]);
    // The high bits of the lead byte give the number of continuation bytes; a lone continuation
    // byte or a byte from 0xF8 up gives -1.
    int extra = b < 0x80 ? 0 : (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : (b & 0xF8) == 0xF0 ? 3 : -1;
    uint32_t c = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
    // A single byte always passes. A longer sequence passes only when all its continuation bytes
    // lie inside the string: a lone "\xC3" at the end gives 0 + 1 < 1, which is false, so it
    // becomes '?'.
    bool ok = extra >= 0 && i + extra < utf8.size() + (extra ? 0 : 1);
    for (int k = 1; ok && k <= extra; ++k) {
      unsigned char cont = static_cast<unsigned char>(utf8[i + k]);
      if ((cont & 0xC0) != 0x80) ok = false;
      // Each continuation byte adds 6 bits: C3 A9 gives (0x03 << 6) | 0x29 = 0xE9.
      c = (c << 6) | (cont & 0x3F);
    }
    if (!ok) {
      // A broken sequence stands for one unknown character.
      out += '?';
      // Only the bad lead byte is skipped, so the bytes after it are read again as a new sequence.
      ++i;
      continue;
    }
    out += ByteOf(c);
    i += 1 + extra;
  }
  return out;
}
