// The runner's temporary directory and the files it makes there.
#pragma once

#include <string>

// Creates the run's own temporary directory (owner-only, never reusing an
// existing name). Shows the failure message when no place works.
void TempDir_Create();
// Removes the directory with everything in it.
void TempDir_Remove();
// The full path of the directory; empty when it could not be created.
const std::string& TempDir_Path();
// A fresh file name in the temporary directory: "a" + number + extension,
// drawn again while such a file exists.
std::string TempDir_NewFileName(const std::string& extension);

// The base under which the directory is made: TEMP, then TMP, then the
// system's temporary directory.
std::string TempDir_Base();

// Replaces the random draw of the numbers in directory and file names
// (null: the random generator); returns a number in 0..n-1. Lets tests
// know the names beforehand.
using TTempNameDraw = int (*)(int n);
void TempDir_SetNameDraw(TTempNameDraw draw);
