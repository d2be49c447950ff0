// The state this floor keeps for the running game: the text file that game
// code has open, the registry root and directory search of the file
// functions, and the external functions the game defined. The runtime
// replaces it whole to start afresh.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "../Platform/Platform_Library.h"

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

// One function of a library that game code defined; its id is its place in
// the table. Libraries stay loaded for the whole run.
struct RFunction {
  std::string libraryName;  // as the game wrote it
  TLibrary* library = nullptr;
  std::string functionName;
  std::shared_ptr<const TLibraryFunction> entry;  // resolved and prepared
  int32_t convention = 0;                         // 0 cdecl, 1 stdcall: both the system's C convention here
  int32_t argumentCount = 0;
  int32_t argumentKinds[kLibraryMaxArguments] = {};  // 1 string, else real
  int32_t resultKind = 0;                            // 1 string, else real
};

struct TFunctionsState {
  TTextFileState textFile;
  TFileFunctionState files;
  std::vector<RFunction> externals;  // grows, never shrinks
};

extern TFunctionsState FunctionsState;

inline TTextFileState& TextFile = FunctionsState.textFile;
inline TFileFunctionState& FileFunctions = FunctionsState.files;
inline std::vector<RFunction>& ExternalFunctions = FunctionsState.externals;
