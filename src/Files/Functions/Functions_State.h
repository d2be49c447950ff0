// The state this floor keeps for the running game: the text file that game
// code has open, and the registry root and directory search of the file
// functions. The runtime replaces it whole to start afresh.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

// The one text file that game code has open at a time.
struct TTextFileState {
  struct Closer {
    void operator()(std::FILE* f) const { std::fclose(f); }
  };
  enum : int32_t { kNone = 0, kReading = 1, kWriting = 2 };
  int32_t state = kNone;
  std::unique_ptr<std::FILE, Closer> file;
};

// The rest of what the file functions keep for the game: the root of the
// registry_*_ext functions and the one directory search.
struct TFileFunctionState {
  int32_t registryRoot = 0;  // as registry_set_root was given it
  bool searching = false;
  std::vector<std::string> found;  // the names the search still has to give
  size_t next = 0;
};

struct TFunctionsState {
  TTextFileState textFile;
  TFileFunctionState files;
};

extern TFunctionsState FunctionsState;

inline TTextFileState& TextFile = FunctionsState.textFile;
inline TFileFunctionState& FileFunctions = FunctionsState.files;
