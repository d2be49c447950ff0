// tessaly build: a game file from a project folder.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "Tool_Check.h"
#include "Tool_Commands.h"
#include "Tool_GameFile.h"
#include "Tool_Project.h"

namespace {
// Printed on standard output for --help, and on standard error after every usage error.
const char* const kUsage =
    "usage: tessaly build DIR -o FILE [--seed N] [--no-check] [--quiet]\n"
    "\n"
    "Builds a game file from the project folder DIR: DIR/game.json and the\n"
    "files it names (see examples/README.md for the format). Every piece of\n"
    "code is compiled first, as the runner compiles it; each one that does not\n"
    "compile is shown as FILE:LINE:COLUMN: message, and nothing is written.\n"
    "\n"
    "options:\n"
    "  -o, --output FILE  the game file to write\n"
    "  --seed N           scramble the data with seed N (1 to 214748; 0 leaves it\n"
    "                     unscrambled) instead of a random one\n"
    "  --no-check         write the game even when its code does not compile (for\n"
    "                     a game that defines what it uses while it runs)\n"
    "  -q, --quiet        print nothing but errors\n"
    "  -h, --help         show this help\n";

// Returns 2 so that a bad command line exits differently from a failed build, which returns 1.
int UsageError(const std::string& message) {
  std::fprintf(stderr, "tessaly build: %s\n\n%s", message.c_str(), kUsage);
  return 2;
}

// 0 (unscrambled) or 1 to kToolMaxSeed.
bool ParseSeed(const char* text, int32_t& seed) {
  // strtoll sets errno only on failure, so it is cleared first; a stale value would reject a good
  // seed.
  char* end = nullptr;
  errno = 0;
  long long v = std::strtoll(text, &end, 10);
  // Rejects empty text, trailing characters ("12x" stops at 'x'), negative values and anything
  // above kToolMaxSeed. Because of that range check, the cast below cannot truncate.
  if (errno || !*text || *end || v < 0 || v > kToolMaxSeed) return false;
  seed = static_cast<int32_t>(v);
  return true;
}

// Counts only the slots for which Exists is true, since Count covers every index of the table,
// filled or not.
template <class T>
int Existing(const TResourceTable<T>& t) {
  int n = 0;
  for (int i = 0; i < t.Count(); ++i) n += t.Exists(i);
  return n;
}
}  // namespace

int Tool_Build(int argc, char** argv) {
  std::string dir, output;
  // -1 means no --seed was given; 0 is a real choice (unscrambled), so it cannot serve as the
  // marker.
  int32_t seed = -1;
  bool quiet = false, check = true;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "-h" || a == "--help") {
      std::fputs(kUsage, stdout);
      return 0;
    } else if (a == "-o" || a == "--output") {
      // The value is taken from the next argument, and ++i skips it in the loop.
      if (++i >= argc) return UsageError("missing file name after " + a);
      output = argv[i];
    } else if (a == "--seed") {
      if (++i >= argc) return UsageError("missing number after --seed");
      if (!ParseSeed(argv[i], seed))
        return UsageError(std::string("bad seed '") + argv[i] + "' (a number from 1 to " +
                          std::to_string(kToolMaxSeed) + ", or 0 to leave the data unscrambled)");
    } else if (a == "--no-check") {
      check = false;
    } else if (a == "-q" || a == "--quiet") {
      quiet = true;
    } else if (!a.empty() && a[0] == '-') {
      return UsageError("unknown option " + a);
    } else if (dir.empty()) {
      dir = a;
    } else {
      return UsageError("more than one project folder given");
    }
  }
  if (dir.empty()) return UsageError("missing project folder");
  if (output.empty()) return UsageError("missing output file (-o FILE)");

  std::error_code ec;
  // Passing ec makes a filesystem error count as "not a folder" instead of throwing.
  if (!std::filesystem::is_directory(dir, ec)) {
    std::fprintf(stderr, "tessaly build: %s is not a folder\n", dir.c_str());
    return 1;
  }
  if (!std::filesystem::is_regular_file(std::filesystem::path(dir) / "game.json", ec)) {
    std::fprintf(stderr, "tessaly build: %s has no game.json\n", dir.c_str());
    return 1;
  }
  if (!quiet) std::fprintf(stderr, "reading %s\n", dir.c_str());
  TGameData game;
  std::string error;
  std::vector<std::string> warnings;
  std::vector<TCodePiece> code;
  // The code pieces are collected here for the check at 114.
  bool ok = Tool_ReadProject(TProjectSource{dir, nullptr}, game, error, warnings, &code);
  // Warnings are printed even when reading fails, before the error.
  for (const auto& w : warnings) std::fprintf(stderr, "warning: %s\n", w.c_str());
  if (!ok) {
    std::fprintf(stderr, "tessaly build: error: %s\n", error.c_str());
    return 1;
  }
  // A random seed is drawn only once the project has been read.
  if (seed < 0) seed = Tool_RandomSeed();
  std::string summary =
      std::to_string(Existing(game.sprites)) + " sprites, " + std::to_string(Existing(game.sounds)) +
      " sounds, " + std::to_string(Existing(game.backgrounds)) + " backgrounds, " +
      std::to_string(Existing(game.objects)) + " objects, " + std::to_string(Existing(game.rooms)) + " rooms";
  // Installed even with --no-check. The save at 131 receives only the path and header, not game.
  Tool_InstallGame(game);
  if (check) {
    // With the game in the runner's tables, its scripts and resource names
    // resolve as they do when it plays.
    std::vector<std::string> errors = Tool_CheckCode(code);
    // Named from the working folder, so that an editor finds the files.
    std::string prefix = dir == "." || dir == "./" ? "" : (std::filesystem::path(dir) / "").generic_string();
    // A message that starts with '/' gets no prefix. Otherwise the folder is put in front: with
    // dir "proj", "game.json: ..." becomes "proj/game.json: ...".
    for (const auto& e : errors) std::fprintf(stderr, "%s%s\n", e[0] == '/' ? "" : prefix.c_str(), e.c_str());
    if (!errors.empty()) {
      // The count picks the wording: 1 gives "1 piece of code does not compile", 3 gives "3 pieces
      // of code do not compile".
      std::fprintf(stderr,
                   "tessaly build: error: %zu piece%s of code do%s not compile; nothing written (--no-check "
                   "builds anyway)\n",
                   errors.size(), errors.size() == 1 ? "" : "s", errors.size() == 1 ? "es" : "");
      return 1;
    }
  }
  if (!quiet) std::fprintf(stderr, "writing %s\n", output.c_str());
  try {
    // A save can fail by returning false, reported with errno's text, or by throwing, caught
    // below. Both exit with 1.
    if (!Tool_SaveGameFile(output, Tool_LoadedHeader(seed))) {
      std::fprintf(stderr, "tessaly build: cannot write %s: %s\n", output.c_str(), std::strerror(errno));
      return 1;
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "tessaly build: cannot write %s: %s\n", output.c_str(), e.what());
    return 1;
  }
  // Seed 0 is printed as such, meaning the data was left unscrambled.
  if (!quiet) std::fprintf(stderr, "built %s (%s; seed %d)\n", output.c_str(), summary.c_str(), seed);
  return 0;
}
