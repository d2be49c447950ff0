// The text file that game code reads or writes, and the file and directory
// functions.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "../Code/Code_Function.h"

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

// Closes the open file; also what the game's end and the tests start with.
void TextFile_Reset();

// The text file_write_real writes: scientific form with a sign place and a
// four-digit exponent (" 1.50000000000000E+0001"), with as many digits as
// needed to read back the very same number.
std::string File_RealText(double value);

// The text file, file and directory, and command line functions.
TFunctionBindings Function_File_Bindings();
