// File names from games written on Windows: either separator, and letter
// case that may not match the disk.
#pragma once

#include <string>

// Turns a game's file name into one for this system: backslashes become
// slashes and, when the name does not exist as written, each part is
// looked up case-insensitively. The parts that match nothing come back as
// written under the ones that do (right for creating a new file in an
// existing folder).
std::string File_NativePath(const std::string& name);
bool File_Exists(const std::string& name);
