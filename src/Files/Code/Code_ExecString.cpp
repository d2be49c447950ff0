// execute_string, execute_file, library initialisation code, debug messages.
#include "Code_ExecString.h"

#include <cstdio>

#include "../Platform/Platform_File.h"
#include "../Platform/Platform_Window.h"
#include "../Support/Support_Error.h"
#include "../World/Instance_Class.h"
#include "Code_Exec.h"
#include "Code_Main.h"
#include "Script_Main.h"

namespace {
void PrintToStdout(const std::string& text) {
  // The newline is added after the platform conversion. Flushing at once keeps debug messages in
  // order with the program's other output.
  std::string out = Platform_TerminalText(text);
  out += '\n';
  std::fwrite(out.data(), 1, out.size(), stdout);
  std::fflush(stdout);
}

// Where debug messages go: chosen by the program that runs games (per process).
TDebugMessageSink g_debugSink = PrintToStdout;
}  // namespace

bool Code_ExecuteText(const std::string& text, const std::string& heading, CInstance* self, CInstance* other,
                      RValue& result) {
  CCode code(text, false);
  if (!code.Compile()) {
    // The heading is joined directly to the message; both callers end their headings with "\r".
    Error_Report(heading + ErrorState.message, false);
    // The failure is reported here; the calling code goes on with a clean flag.
    Error_ClearFlag();
    result.SetReal(0);
    return false;
  }
  return Code_RunAndReport(self, other, code, result);
}

// For example, "a\r\nb\nc" becomes "a\rb\rc\r". A trailing line ending adds no empty line, since
// "a\n" gives "a\r". An empty file gives empty text.
bool Code_ReadCodeFile(const std::string& path, std::string& text) {
  std::string raw;
  if (!File_ReadToEnd(path, raw)) return false;
  text.clear();
  // The extra byte is room for the CR added to a last line that has no line ending.
  text.reserve(raw.size() + 1);
  // Lines end with CR LF, LF or CR; each becomes the line plus one CR.
  size_t i = 0;
  while (i < raw.size()) {
    size_t end = raw.find_first_of("\r\n", i);
    if (end == std::string::npos) {
      text.append(raw, i, std::string::npos);
      text += '\r';
      break;
    }
    text.append(raw, i, end - i);
    text += '\r';
    i = end + 1;
    // A CR directly followed by LF is consumed as one line ending; an LF alone or a CR alone each
    // ends a line on its own.
    if (raw[end] == '\r' && i < raw.size() && raw[i] == '\n') ++i;
  }
  return true;
}

bool LibraryInit_Run() {
  for (const std::string& text : LibraryInitCode) {
    if (text.empty()) continue;
    CCode code(text, false);
    // A compile error is fatal and ends the loop, so later texts do not run. Run errors are only
    // reported, and the loop goes on.
    if (!code.Compile()) {
      Error_Report("COMPILATION ERROR in library initialization code\r" + ErrorState.message, true);
      return false;
    }
    // A temporary instance outside the room: id 0, object 0.
    CInstance temporary;
    RValue result;
    Code_RunAndReport(&temporary, &temporary, code, result);
  }
  return true;
}

// Passing null restores the standard-output sink.
void Code_SetDebugMessageSink(TDebugMessageSink sink) { g_debugSink = sink ? sink : PrintToStdout; }

namespace {

void F_execute_string(BUILTIN_ARGS) {
  Code_ExecuteText(args[0].str, "COMPILATION ERROR in string to be executed\r", self, other, result);
}

void F_execute_file(BUILTIN_ARGS) {
  std::string text;
  std::string path = File_NativePath(args[0].str);
  // Existence is checked with the game's path, but the file is read through its native form.
  if (!File_Exists(args[0].str) || !Code_ReadCodeFile(path, text)) {
    Error_ReportWithContext("Trying to execute non-existing file.", false);
    return;
  }
  Code_ExecuteText(text, "COMPILATION ERROR in file to be executed\r", self, other, result);
}

void F_show_debug_message(BUILTIN_ARGS) { g_debugSink(args[0].str); }

constexpr TFunctionBinding kFunctions[] = {
    {"execute_string", F_execute_string, "compiles and runs str as game code; its result"},
    {"execute_file", F_execute_file, "compiles and runs the game code in the file fname; its result"},
    {"show_debug_message", F_show_debug_message, "writes str to the debug output"},
};

}  // namespace

TFunctionBindings Code_ExecuteBindings() { return kFunctions; }
