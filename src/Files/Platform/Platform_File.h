// Files on this system: game file names written on Windows (either
// separator, letter case that may not match the disk), reading a whole
// file, replacing one safely, directories and their listings.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Turns a game's file name into one for this system: backslashes become
// slashes and, when the name does not exist as written, each part is
// looked up case-insensitively. The parts that match nothing come back as
// written under the ones that do (right for creating a new file in an
// existing folder).
std::string File_NativePath(const std::string& name);
bool File_Exists(const std::string& name);

enum class TFileKind { None, Regular, Directory, Other };
struct TFileInfo {
  TFileKind kind = TFileKind::None;
  uint64_t size = 0;      // bytes, for a regular file
  int64_t modified = 0;   // seconds since 1970
  bool writable = false;  // by this process
};
// What is at path (links followed); kind None when nothing is.
TFileInfo File_Info(const std::string& path);
bool File_IsDirectory(const std::string& path);
bool File_IsRegular(const std::string& path);
// True when anything at all has the name, a dangling link included.
bool File_PathTaken(const std::string& path);

// The names in a directory, without "." and "..", in no particular order.
// False when it cannot be read.
bool File_ListDirectory(const std::string& dir, std::vector<std::string>& names);

// Reads a whole regular file. False (out untouched) for anything else or on
// a read error.
bool File_ReadAll(const std::string& path, std::vector<uint8_t>& out);

// Writes the bytes under a fresh name beside the target, flushes them to
// disk, then renames them over the target: whatever goes wrong on the way,
// the target holds either its old content or the new, never half of one.
bool File_WriteReplacing(const std::string& path, const void* data, size_t size);
inline bool File_WriteReplacing(const std::string& path, const std::vector<uint8_t>& bytes) {
  return File_WriteReplacing(path, bytes.data(), bytes.size());
}

enum class TMakeDir { Made, Exists, Failed };
// Makes a directory only this user can enter. Never reuses a name: any
// existing entry (file, directory or link, even a dangling one) answers Exists.
TMakeDir File_MakePrivateDirectory(const std::string& path);

// The working directory; empty when it cannot be told.
std::string File_WorkingDirectory();
