// tessaly unpack: a project folder from a game file.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "Tool_Commands.h"
#include "Tool_Project.h"

namespace fs = std::filesystem;

namespace {
const char* const kUsage =
    "usage: tessaly unpack FILE -o DIR [--force] [--no-verify] [--quiet]\n"
    "\n"
    "Turns a game file (or a program file that carries a game) into a project\n"
    "folder that 'tessaly build' turns back into the same game.\n"
    "\n"
    "options:\n"
    "  -o, --output DIR  the folder to write; it must be new or empty\n"
    "  --force           write into a folder that is not empty (files of the same\n"
    "                    name are replaced, others are left alone)\n"
    "  --no-verify       skip rebuilding the project in memory to check that it\n"
    "                    gives back the same game\n"
    "  -q, --quiet       print nothing but errors\n"
    "  -h, --help        show this help\n";

// Every argument error exits with 2, after the message and the usage text.
int UsageError(const std::string& message) {
  std::fprintf(stderr, "tessaly unpack: %s\n\n%s", message.c_str(), kUsage);
  return 2;
}

// Stops at the first file that cannot be opened or written; files already written stay. Errors
// from create_directories are ignored here, because the open that follows fails instead.
bool WriteFiles(const fs::path& dir, const TProjectFiles& files) {
  for (const auto& [rel, bytes] : files) {
    fs::path p = dir / fs::u8path(rel);
    std::error_code ec;
    fs::create_directories(p.parent_path(), ec);
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    if (out)
      out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
      std::fprintf(stderr, "tessaly unpack: cannot write %s\n", p.string().c_str());
      return false;
    }
  }
  return true;
}
}  // namespace

int Tool_Unpack(int argc, char** argv) {
  std::string file, output;
  bool force = false, verify = true, quiet = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "-h" || a == "--help") {
      std::fputs(kUsage, stdout);
      return 0;
    } else if (a == "-o" || a == "--output") {
      // The folder name is the next argument, even if it starts with '-'.
      if (++i >= argc) return UsageError("missing folder name after " + a);
      output = argv[i];
    } else if (a == "--force") {
      force = true;
    } else if (a == "--no-verify") {
      verify = false;
    } else if (a == "-q" || a == "--quiet") {
      quiet = true;
    } else if (!a.empty() && a[0] == '-') {
      return UsageError("unknown option " + a);
    } else if (file.empty()) {
      file = a;
    } else {
      return UsageError("more than one game file given");
    }
  }
  if (file.empty()) return UsageError("missing game file");
  if (output.empty()) return UsageError("missing output folder (-o DIR)");
  std::error_code ec;
  // An output folder that does not exist yet is fine: WriteFiles creates it along with each file's
  // parent folder.
  if (fs::exists(output, ec)) {
    if (!fs::is_directory(output, ec)) {
      std::fprintf(stderr, "tessaly unpack: %s exists and is not a folder\n", output.c_str());
      return 1;
    }
    // With --force, a non-empty folder is accepted, and the files are written over whatever is
    // there.
    if (!force && !fs::is_empty(output, ec)) {
      std::fprintf(stderr, "tessaly unpack: %s is not empty (use --force to write into it)\n",
                   output.c_str());
      return 1;
    }
  }

  TGameData game;
  if (!Tool_LoadGameData(file, game, nullptr, !quiet)) {
    std::fprintf(stderr, "tessaly unpack: cannot load %s\n", file.c_str());
    return 1;
  }
  if (!quiet) std::fprintf(stderr, "writing the project\n");
  TProjectFiles files;
  std::vector<std::string> warnings;
  Tool_WriteProject(game, files, warnings);
  for (const auto& w : warnings) std::fprintf(stderr, "warning: %s\n", w.c_str());

  bool same = true;
  if (verify) {
    if (!quiet) std::fprintf(stderr, "checking that the project builds the same game\n");
    TGameData again;
    std::string error;
    std::vector<std::string> rebuildWarnings;
    // The rebuild reads the project straight from the in-memory file map, with an empty folder
    // name.
    if (!Tool_ReadProject(TProjectSource{"", &files}, again, error, rebuildWarnings)) {
      std::fprintf(stderr, "tessaly unpack: the unpacked project does not build: %s\n", error.c_str());
      same = false;
    } else {
      std::vector<std::string> diffs = Tool_CompareGames(game, again);
      for (const auto& d : diffs) std::fprintf(stderr, "  differs: %s\n", d.c_str());
      if (!diffs.empty()) {
        std::fprintf(stderr, "tessaly unpack: the unpacked project would not build the same game\n");
        same = false;
      }
    }
  }
  // The project is written even when the check failed, and the exit code is then 1.
  if (!WriteFiles(output, files)) return 1;
  if (!quiet)
    std::fprintf(stderr, "unpacked %s into %s (%zu files)\n", file.c_str(), output.c_str(), files.size());
  return same ? 0 : 1;
}
