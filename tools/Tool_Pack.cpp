// tessaly pack: one program that plays a game, the runner with the game's
// data carried at its end.
#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "Files/Code/Code_Lexer.h"
#include "Files/Platform/Platform_File.h"
#include "Files/Platform/Platform_Process.h"
#include "Files/Support/Support_Stream.h"
#include "Runner_Form.h"
#include "Tool_Commands.h"
#include "Tool_Project.h"

namespace {
// Printed on stdout for -h and --help, and after the message of each usage error on stderr.
const char* const kUsage =
    "usage: tessaly pack GAME -o NAME [--runner PATH] [--quiet]\n"
    "\n"
    "Writes one program that plays the game file GAME: the runner with the game\n"
    "carried at its end. It plays from any folder, with no game file beside it.\n"
    "What the game reads from beside it while it runs is not packed: pack warns\n"
    "about the libraries it defines with external_define and the files it opens\n"
    "by name that its code shows; ship those beside the program.\n"
    "\n"
    "options:\n"
    "  -o, --output NAME  the program to write (replaced when it exists)\n"
    "  --runner PATH      the runner to carry the game (default: 'runner' beside\n"
    "                     this tool)\n"
    "  -q, --quiet        print nothing but errors and warnings\n"
    "  -h, --help         show this help\n";

// Reports a wrong command line on stderr, followed by the whole usage text, and gives exit status
// 2, which sets these errors apart from the status 1 of failures while packing.
int UsageError(const std::string& message) {
  std::fprintf(stderr, "tessaly pack: %s\n\n%s", message.c_str(), kUsage);
  return 2;
}

// The functions that read a file the game names, and which argument names it.
// The kind of an action argument that is taken as a string, never as code.
constexpr int32_t kStringArgument = 1;

// One reader: the function's name as the game's code writes it, and the zero-based index of the
// argument that holds the file name.
struct TFileReader {
  const char* function;
  int argument;
};
// Every library definer takes the name as its first argument; a match here files the name under
// libraries, not files.
const TFileReader kLibraryDefiners[] = {
    {"external_define", 0},  {"external_define0", 0}, {"external_define1", 0}, {"external_define2", 0},
    {"external_define3", 0}, {"external_define4", 0}, {"external_define5", 0}, {"external_define6", 0},
    {"external_define7", 0}, {"external_define8", 0},
};
// The replace functions take the name as their second argument (index 1); the other openers take
// it as their first.
const TFileReader kFileOpeners[] = {
    {"file_open_read", 0},     {"sprite_add", 0}, {"sprite_replace", 1}, {"background_add", 0},
    {"background_replace", 1}, {"sound_add", 0},  {"sound_replace", 1},  {"show_image", 0},
    {"show_video", 0},         {"show_text", 0},  {"load_info", 0},
};

// What the game reads from beside it, by the names its code writes out.
struct TNeeds {
  // Sets, so that a name used in many places gives one warning, and the warnings come out in
  // sorted order.
  std::set<std::string> libraries;
  std::set<std::string> files;
};

// Linear search of both tables; the comma expressions set library and return the entry in one
// step. On no match it gives null and leaves library as it was.
const TFileReader* FindReader(const std::string& name, bool& library) {
  for (const auto& r : kLibraryDefiners)
    if (name == r.function) return library = true, &r;
  for (const auto& r : kFileOpeners)
    if (name == r.function) return library = false, &r;
  return nullptr;
}

// Finds the calls of the readers in a piece of code whose file-name argument
// is a string written out.
void ScanCode(const std::string& code, TNeeds& needs) {
  // Fills the token list and the error position; only the tokens are used here.
  RTokenList1 tokens;
  int32_t errorPosition = 0;
  // A piece that does not lex still gives the tokens before the fault.
  Code_Lex(code, tokens, errorPosition);
  // Stops one short of the end, because a reader's name counts only when an opening bracket
  // follows it.
  for (size_t i = 0; i + 1 < tokens.size(); ++i) {
    bool library = false;
    const TFileReader* reader = tokens[i].kind == kTokName ? FindReader(tokens[i].text, library) : nullptr;
    if (!reader || tokens[i + 1].kind != kTokOpen) continue;
    // The argument's tokens at the call's own depth.
    int depth = 0, argument = 0;
    std::vector<const RToken1*> wanted;
    // Walks the call's argument list until its closing bracket, the end of the tokens or an error
    // token, whichever comes first.
    for (size_t j = i + 2; j < tokens.size() && tokens[j].kind != kTokEnd && tokens[j].kind != kTokError;
         ++j) {
      int32_t kind = tokens[j].kind;
      if (kind == kTokOpen || kind == kTokOpenSquare) ++depth;
      // The post-decrement tests the depth before lowering it, so only a closer at the call's own
      // level ends the call; the closers of nested brackets just step back out.
      if ((kind == kTokClose || kind == kTokCloseSquare) && depth-- == 0) break;
      // A comma at depth 0 moves to the next argument. Once the wanted argument is passed, the
      // rest of the call does not matter. Trace for sprite_replace(spr, "a.png", 1): spr is
      // argument 0 and is skipped, the comma moves to 1, "a.png" is kept, the next comma reaches 2
      // and breaks.
      if (kind == kTokComma && depth == 0) {
        if (++argument > reader->argument) break;
        continue;
      }
      if (argument == reader->argument) wanted.push_back(&tokens[j]);
    }
    // Only an argument that is exactly one non-empty string token counts. A variable, or "dir/" +
    // "a.png", gives other tokens or more than one, and is skipped because its value cannot be
    // known here.
    if (wanted.size() != 1 || wanted[0]->kind != kTokString || wanted[0]->text.empty()) continue;
    (library ? needs.libraries : needs.files).insert(Text_ToUtf8(wanted[0]->text));
  }
}

// Scans an event's actions three ways: the action's code, each argument's text as code, and the
// action itself when it calls a reader directly.
void ScanEvent(const CEvent& event, TNeeds& needs) {
  for (const CAction& a : event.actions) {
    ScanCode(a.code, needs);
    // Clamped to the size of the argument arrays, so a larger count from the data never reads past
    // them.
    for (int32_t i = 0; i < std::min<int32_t>(a.argumentCount, kMaxActionArguments); ++i)
      ScanCode(a.argumentTexts[i], needs);
    // An action that calls a reader itself, with the name as a string argument.
    bool library = false;
    // Only a normal action that runs a function is a call by name; code actions were already
    // scanned as text above.
    const TFileReader* reader = a.kind == kActionNormal && a.executionType == kExecuteFunction
                                    ? FindReader(a.functionName, library)
                                    : nullptr;
    // The argument must exist, be of the string kind (taken literally, not as code) and be
    // non-empty; otherwise the name is not known here.
    if (reader && reader->argument < a.argumentCount &&
        a.argumentKinds[reader->argument] == kStringArgument && !a.argumentTexts[reader->argument].empty())
      (library ? needs.libraries : needs.files).insert(Text_ToUtf8(a.argumentTexts[reader->argument]));
  }
}

// Collects the names from every place that holds code: scripts, object events, time line moments,
// room creation code, instance creation code and library init code. Empty slots in the tables are
// skipped.
TNeeds FindNeeds(const TGameData& g) {
  TNeeds needs;
  for (const auto& script : g.scripts.items)
    if (script) ScanCode(script->text, needs);
  for (const auto& object : g.objects.items)
    if (object)
      for (const auto& events : object->events)
        for (const auto& [sub, event] : events) ScanEvent(event, needs);
  for (const auto& line : g.timeLines.items)
    if (line)
      for (const auto& moment : line->moments) ScanEvent(moment.event, needs);
  for (const auto& room : g.rooms.items) {
    if (!room) continue;
    ScanCode(room->creationCode, needs);
    for (const auto& instance : room->instances) ScanCode(instance.code, needs);
  }
  for (const auto& code : g.libraryInit) ScanCode(code, needs);
  return needs;
}

// The folder of a '/'-separated path: "/usr/bin/tessaly" gives "/usr/bin"; "/tessaly" gives "/"
// (the slash is kept when it is the first character); a bare "tessaly" gives ".".
std::string Folder(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : path.substr(0, slash + (slash == 0));
}
}  // namespace

// Checks the arguments, loads the game to prove that it is one, joins the runner's bytes, the
// game's bytes and a trailer into the output file, then warns about what the game reads from
// beside it. Status 0 on success, 1 on failure, 2 on a usage error.
int Tool_Pack(int argc, char** argv) {
  std::string game, output, runner;
  bool quiet = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "-h" || a == "--help") {
      std::fputs(kUsage, stdout);
      return 0;
    } else if (a == "-o" || a == "--output") {
      if (++i >= argc) return UsageError("missing file name after " + a);
      output = argv[i];
    } else if (a == "--runner") {
      if (++i >= argc) return UsageError("missing file name after --runner");
      runner = argv[i];
    } else if (a == "-q" || a == "--quiet") {
      quiet = true;
    } else if (!a.empty() && a[0] == '-') {
      return UsageError("unknown option " + a);
    } else if (game.empty()) {
      game = a;
    } else {
      return UsageError("more than one game file given");
    }
  }
  if (game.empty()) return UsageError("missing game file");
  if (output.empty()) return UsageError("missing output file (-o NAME)");
  // By default the runner is searched for in the folder of the running tool, not in the current
  // folder.
  if (runner.empty()) runner = Folder(Process_ExecutablePath()) + "/runner";

  // Both files are checked before the slow load, so that a bad path gets a reason that names it.
  if (TReadCheck check = File_CheckReadable(game); check.problem != TReadProblem::None) {
    std::fprintf(stderr, "tessaly pack: cannot read the game file '%s': %s\n", game.c_str(),
                 check.reason.c_str());
    return 1;
  }
  if (TReadCheck check = File_CheckReadable(runner); check.problem != TReadProblem::None) {
    std::fprintf(stderr, "tessaly pack: cannot read the runner '%s': %s (name one with --runner PATH)\n",
                 runner.c_str(), check.reason.c_str());
    return 1;
  }
  // Only a game that loads is packed; the loader has said why one does not.
  TGameData loaded;
  // The loaded tables are kept only for the scan for names at the end; the bytes that get packed
  // are read again below.
  if (!Tool_LoadGameData(game, loaded)) {
    std::fprintf(stderr, "tessaly pack: '%s' does not load as a game, so it is not packed\n", game.c_str());
    return 1;
  }
  CStream file;
  std::vector<uint8_t> program;
  // Only the bytes from kGameDataOffset on are carried, so a file no longer than that offset has
  // nothing to pack.
  if (!Runner_ReadGameFile(game, file) || file.Size() <= kGameDataOffset) {
    std::fprintf(stderr, "tessaly pack: cannot read the game file '%s'\n", game.c_str());
    return 1;
  }
  if (!File_ReadAll(runner, program)) {
    std::fprintf(stderr, "tessaly pack: cannot read the runner '%s'\n", runner.c_str());
    return 1;
  }
  // A runner that carries a game already gives only its own part.
  if (TCarriedGame carried; Runner_FindCarriedGame(runner, carried)) program.resize(carried.start);
  // The size of the runner's part alone, kept for the summary line.
  const size_t runnerSize = program.size();
  const std::vector<uint8_t>& bytes = file.Bytes();
  program.insert(program.end(), bytes.begin() + kGameDataOffset, bytes.end());
  // The trailer is built from the length of the carried game data and goes after it, at the very
  // end of the program.
  std::vector<uint8_t> trailer = Runner_CarriedGameTrailer(bytes.size() - kGameDataOffset);
  program.insert(program.end(), trailer.begin(), trailer.end());
  // The program is written only once it is whole; the warnings come after, and they never change
  // the exit status.
  if (!File_WriteReplacingProgram(output, program.data(), program.size())) {
    std::fprintf(stderr, "tessaly pack: cannot write '%s'\n", output.c_str());
    return 1;
  }

  // The warnings are printed even with --quiet, which only suppresses the summary line.
  TNeeds needs = FindNeeds(loaded);
  for (const auto& name : needs.libraries)
    std::fprintf(stderr,
                 "tessaly pack: warning: the game uses the library '%s' (external_define); it is not packed, "
                 "ship it beside the program\n",
                 name.c_str());
  for (const auto& name : needs.files)
    std::fprintf(
        stderr,
        "tessaly pack: warning: the game opens the file '%s' by name; it is not packed, ship it beside "
        "the program\n",
        name.c_str());
  if (!quiet)
    std::fprintf(stderr, "packed %s into %s (runner %zu bytes, game %zu bytes)\n", game.c_str(),
                 output.c_str(), runnerSize, bytes.size() - kGameDataOffset);
  return 0;
}
