// The game window's handle and the clipboard, through the platform.
#include "Function_Misc.h"

#include "../Platform/Platform_Window.h"

namespace {
void F_window_handle(BUILTIN_ARGS) { result.SetReal(static_cast<double>(Window_Handle())); }
void F_clipboard_has_text(BUILTIN_ARGS) { result.SetReal(Platform().ClipboardHasText() ? 1 : 0); }
void F_clipboard_get_text(BUILTIN_ARGS) { result.SetString(Platform().ClipboardText()); }
// A real argument is put on the clipboard as its text form would be; games
// pass strings.
void F_clipboard_set_text(BUILTIN_ARGS) {
  Platform().SetClipboardText(args[0].IsString() ? args[0].str : std::string());
}

constexpr TFunctionBinding kFunctions[] = {
    {"window_handle", F_window_handle, "the game window's handle, as a number"},
    {"clipboard_has_text", F_clipboard_has_text, "whether the clipboard holds text"},
    {"clipboard_get_text", F_clipboard_get_text, "the text on the clipboard; empty when none"},
    {"clipboard_set_text", F_clipboard_set_text, "puts the text str on the clipboard"},
};
}  // namespace

TFunctionBindings Function_Misc_Bindings() { return kFunctions; }
