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
#include "Functions_State.h"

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
