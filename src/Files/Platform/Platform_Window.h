// The game window and the runner's own small windows, in one place so that the
// rest of the runner never talks to the windowing system directly.
#pragma once

#include <string>

// True when a display is reachable and windows may be opened.
bool Platform_HasDisplay();
// Forces headless operation (no window, no boxes) whatever the environment says.
void Platform_SetHeadless(bool headless);

// A plain message box with one OK button. Headless: the text goes to stderr.
void Platform_MessageBox(const std::string& text);
// Where plain message boxes go instead of the screen or stderr (null: the
// usual way). Tests read the exact texts through it.
using TMessageSink = void (*)(const std::string& text);
void Platform_SetMessageSink(TMessageSink sink);

enum class TErrorChoice { Abort, Ignore };
// The error box: only Abort for a fatal error, Abort and Ignore otherwise.
// Headless it prints the text and answers Abort when fatal, Ignore when not.
TErrorChoice Platform_ErrorBox(const std::string& text, bool fatal);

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

// Converts the game's CR / CR LF line breaks for a terminal.
std::string Platform_TerminalText(const std::string& text);
