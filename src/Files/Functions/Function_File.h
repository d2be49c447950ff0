// The text file that game code reads or writes, the file and directory
// functions, the registry and other programs.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "../Code/Code_Function.h"
#include "../Support/Support_Mask.h"

// The one text file that game code has open at a time.
struct TTextFileState {
  struct Closer {
    void operator()(std::FILE* f) const { std::fclose(f); }
  };
  enum : int32_t { kNone = 0, kReading = 1, kWriting = 2 };
  int32_t state = kNone;
  std::unique_ptr<std::FILE, Closer> file;
};

extern TTextFileState TextFile;

// The rest of what the file functions keep for the game: the root of the
// registry_*_ext functions and the one directory search.
struct TFileFunctionState {
  int32_t registryRoot = 0;  // as registry_set_root was given it
  bool searching = false;
  std::vector<std::string> found;  // the names the search still has to give
  size_t next = 0;
};
extern TFileFunctionState FileFunctions;

// Closes the open file, ends the search and sets the registry root back to
// the current user: what the game's end and the tests start with.
void TextFile_Reset();

// The registry key of the running game: "\Software\Tessaly\" and its id.
std::string Registry_GameKey();

// The attribute bits a file has here, as the fa_ constants name them:
// read-only when this user may not write it, hidden for a name starting with
// a dot, directory, archive for every regular file (as a new file has it),
// system file for anything that is neither file nor directory (devices,
// pipes, sockets). -1 when nothing has the name.
int32_t File_AttributesOf(const std::string& nativePath);
// The text file_write_real writes: scientific form with a sign place and a
// four-digit exponent (" 1.50000000000000E+0001"), with as many digits as
// needed to read back the very same number.
std::string File_RealText(double value);

// The text file, file and directory, and command line functions.
TFunctionBindings Function_File_Bindings();
