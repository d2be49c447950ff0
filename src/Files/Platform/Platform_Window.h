// The game window and the runner's own small windows, in one place so that the
// rest of the runner never talks to the windowing system directly. These
// calls go to the running backend (Platform_Main.h).
#pragma once

#include <cstdint>
#include <string>

#include "Platform_Main.h"

// True when a display is reachable and windows may be opened.
bool Platform_HasDisplay();
// Forces headless operation (no window, no boxes) whatever the environment
// says; false goes back to the backend the environment chooses.
void Platform_SetHeadless(bool headless);

// A plain message box with one OK button. Headless: the text goes to stderr.
void Platform_MessageBox(const std::string& text);
// Where plain message boxes go instead of the screen or stderr (null: the
// usual way). Tests read the exact texts through it.
using TMessageSink = void (*)(const std::string& text);
void Platform_SetMessageSink(TMessageSink sink);

// The loading window. Without a display the calls only record the state.
void Platform_ShowLoading(bool showCaption);
void Platform_Progress(int percent, const std::string& caption);
void Platform_HideLoading();
int Platform_LoadingPercent();
const std::string& Platform_LoadingCaption();

// Where progress of the loading window is echoed when there is no display
// (null: nowhere). Tools use it to show progress on the terminal.
using TProgressEcho = void (*)(int percent, const std::string& caption);
void Platform_SetProgressEcho(TProgressEcho echo);

// The window that shows the loading state, drawn by the runner's forms; set
// once from their side so that this layer never depends on them. Each call
// comes after the state above has been recorded.
struct TLoadingHooks {
  void (*show)(bool showCaption) = nullptr;
  void (*progress)(int percent, const std::string& caption) = nullptr;
  void (*hide)() = nullptr;
};
void Platform_SetLoadingHooks(const TLoadingHooks& hooks);
bool Platform_LoadingVisible();

// The game's text as a terminal shows it: CR / CR LF line breaks become LF,
// and the game's Windows-1252 bytes become UTF-8.
std::string Platform_TerminalText(const std::string& text);

// The number that names the game window (window_handle); 0 without one.
int64_t Window_Handle();

// Windows-1252 bytes to UTF-8 and back; characters that have no byte become '?'.
std::string Platform_TextToUtf8(const std::string& bytes);
std::string Platform_TextFromUtf8(const std::string& utf8);
