// tessaly exec: compiles a file of game code as a program and runs it with a
// temporary instance, with the scripts of a project (or single script
// files) callable by name.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "Files/Code/Code_Exec.h"
#include "Files/Code/Code_ExecString.h"
#include "Files/Code/Code_Function.h"
#include "Files/Code/Script_Main.h"
#include "Files/Platform/Platform_File.h"
#include "Files/Platform/Platform_Main.h"
#include "Files/Platform/Platform_Window.h"
#include "Files/Run/Run_Prepare.h"
#include "Files/Support/Support_Error.h"
#include "Files/Values/Variable_Main.h"
#include "Files/World/Game_State.h"
#include "Files/World/Instance_Main.h"
#include "Files/World/Option_Main.h"
#include "Files/World/Room_Main.h"
#include "Tool_Commands.h"
#include "Tool_Project.h"

namespace {
const char* kExecHelp =
    "usage: tessaly exec FILE [options]\n"
    "\n"
    "Compiles FILE as a program of game code and runs it once with a temporary\n"
    "instance. show_debug_message prints on standard output; errors go to\n"
    "standard error. The exit status is 0 when the code ran to its end without\n"
    "an error that stopped it, 1 otherwise.\n"
    "\n"
    "options:\n"
    "  --project DIR        load the project folder DIR first: its scripts can be\n"
    "                       called and its resource names are constants. A folder\n"
    "                       without game.json is read as a folder of NAME.code\n"
    "                       script files (also its scripts/ subfolder)\n"
    "  --script NAME=FILE   add FILE as a script called NAME (may be repeated)\n"
    "  -h, --help           show this help\n";

// Converts each runner message for the terminal and puts a blank line after it. Flushing makes it
// appear at once, even when the run stops afterwards.
void EchoError(const std::string& message, bool fatal) {
  std::string text = Platform_TerminalText(message);
  std::fprintf(stderr, "%s\n\n", text.c_str());
  std::fflush(stderr);
}

// Script files as the game carries them: CR LF line ends, so that line
// numbers in messages come out right.
bool ReadScriptFile(const std::string& path, std::string& text) {
  // An LF is added after each CR, so "a\rb" becomes "a\r\nb".
  std::string lines;
  if (!Code_ReadCodeFile(path, lines)) return false;
  text.clear();
  for (char c : lines) {
    text += c;
    if (c == '\r') text += '\n';
  }
  return true;
}

// The NAME.code files of a folder, by name.
void ListCodeFiles(const std::string& dir, std::vector<std::pair<std::string, std::string>>& out) {
  std::vector<std::string> names;
  // A folder that cannot be listed adds nothing and gives no error.
  if (!File_ListDirectory(dir, names)) return;
  for (const std::string& name : names) {
    const std::string ext = ".code";
    // A name must be longer than ".code", so a file named just ".code" is skipped. "hero.code"
    // becomes the script hero.
    if (name.size() <= ext.size() || name.compare(name.size() - ext.size(), ext.size(), ext) != 0) continue;
    std::string path = dir + "/" + name;
    if (File_IsRegular(path)) out.emplace_back(name.substr(0, name.size() - ext.size()), path);
  }
  // Sorts all of out, including pairs from an earlier call, by name and then path. For a name
  // found in both folders, the pair sorted last is added last, and its text replaces the other's.
  std::sort(out.begin(), out.end());
}

bool AddScript(const std::string& name, const std::string& path) {
  std::string text;
  if (!ReadScriptFile(path, text)) {
    std::fprintf(stderr, "tessaly exec: cannot read script file '%s'\n", path.c_str());
    return false;
  }
  // An existing name keeps its slot and only gets new text. A new name grows the table by one
  // slot.
  int i = Scripts.Find(name);
  if (i < 0) {
    i = Scripts.Count();
    Scripts.Resize(i + 1);
    Scripts.items[i] = std::make_unique<CScript>();
    Scripts.names[i] = name;
  }
  Scripts.items[i]->text = std::move(text);
  // Drops any code compiled from the previous text, so that the old code is not kept with the new
  // text.
  Scripts.items[i]->code.reset();
  return true;
}

bool LoadProject(const std::string& dir) {
  if (!File_IsDirectory(dir)) {
    std::fprintf(stderr, "tessaly exec: '%s' is not a folder\n", dir.c_str());
    return false;
  }
  if (File_IsRegular(dir + "/game.json")) {
    TGameData game;
    std::string error;
    std::vector<std::string> warnings;
    // No code pieces are asked for, since exec does not check the project's code.
    if (!Tool_ReadProject({dir, nullptr}, game, error, warnings)) {
      std::fprintf(stderr, "tessaly exec: %s\n", error.c_str());
      return false;
    }
    for (const auto& w : warnings) std::fprintf(stderr, "tessaly exec: warning: %s\n", w.c_str());
    Tool_InstallGame(game);
    return true;
  }
  std::vector<std::pair<std::string, std::string>> files;
  ListCodeFiles(dir, files);
  ListCodeFiles(dir + "/scripts", files);
  // The first script file that cannot be read stops the whole load.
  for (const auto& [name, path] : files)
    if (!AddScript(name, path)) return false;
  return true;
}
}  // namespace

int Tool_Exec(int argc, char** argv) {
  std::string file;
  std::vector<std::string> projects;
  std::vector<std::pair<std::string, std::string>> scripts;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "-h" || a == "--help") {
      std::fputs(kExecHelp, stdout);
      return 0;
    }
    // Both options need a value and may be repeated; the value is consumed with ++i.
    if (a == "--project" || a == "--script") {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "tessaly exec: %s needs a value\n\n%s", a.c_str(), kExecHelp);
        return 2;
      }
      std::string v = argv[++i];
      if (a == "--project") {
        projects.push_back(v);
        continue;
      }
      size_t eq = v.find('=');
      // Splits at the first '='. "hero=a.code" gives name hero and file a.code; "=a", "hero=" and
      // "hero" are rejected.
      if (eq == std::string::npos || eq == 0 || eq + 1 == v.size()) {
        std::fprintf(stderr, "tessaly exec: --script wants NAME=FILE, not '%s'\n", v.c_str());
        return 2;
      }
      scripts.emplace_back(v.substr(0, eq), v.substr(eq + 1));
      continue;
    }
    // Any other argument starting with '-', a lone "-" included, is an unknown option.
    if (!a.empty() && a[0] == '-') {
      std::fprintf(stderr, "tessaly exec: unknown option '%s'\n\n%s", a.c_str(), kExecHelp);
      return 2;
    }
    if (!file.empty()) {
      std::fprintf(stderr, "tessaly exec: only one FILE can be run\n");
      return 2;
    }
    file = a;
  }
  // Without FILE, the help goes to standard error and the exit status is 2.
  if (file.empty()) {
    std::fprintf(stderr, "%s", kExecHelp);
    return 2;
  }

  // The backend is chosen once: code run by exec never opens a window.
  Platform_Start(TPlatformKind::Headless);
  // Registration comes before any project is loaded. A non-empty string lists what went wrong.
  if (std::string problems = Functions_RegisterAll(); !problems.empty()) {
    std::fprintf(stderr, "tessaly exec: %s\n", problems.c_str());
    return 1;
  }
  // Projects load in the order given, then the --script entries. A --script therefore replaces a
  // script of the same name already in Scripts.
  for (const auto& dir : projects)
    if (!LoadProject(dir)) return 1;
  for (const auto& [name, path] : scripts)
    if (!AddScript(name, path)) return 1;
  // Errors are printed here, not shown in boxes or written to a log.
  Options.displayErrors = false;
  Options.writeErrors = false;
  // The error state is reset and the echo is set after loading, so runner errors during the run
  // are printed by EchoError.
  Error_Reset();
  Error_SetEcho(EchoError);
  Game_Reset();
  Variables_Reset();

  // Every script is compiled before FILE is even read; a failure exits with 1.
  if (!Scripts_Compile()) return 1;

  std::string text;
  if (!Code_ReadCodeFile(file, text)) {
    std::fprintf(stderr, "tessaly exec: cannot read '%s'\n", file.c_str());
    return 1;
  }
  // false compiles the text as a program, not as an expression.
  CCode code(text, false);
  if (!code.Compile()) {
    Error_Report("COMPILATION ERROR in file to be executed\r" + ErrorState.message, true);
    return 1;
  }

  // The one fresh instance goes in both of Code_Run's first two arguments.
  Instance_ClearAll(LastInstanceId);
  CInstance* self = Instance_Create(0);
  RValue result;
  bool ok = Code_Run(self, self, code, result);
  if (!ok) Error_Report(ErrorState.message, true);
  // Exits with 1 when Code_Run fails, or when it returns but the game was asked to stop for an
  // error.
  return ok && Game.request != kRequestErrorStop ? 0 : 1;
}
