// Files on this system: game file names written on Windows (either
// separator, letter case that may not match the disk), reading a whole
// file, replacing one safely, directories and their listings.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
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
  uint64_t size = 0;         // bytes, for a regular file
  int64_t modified = 0;      // seconds since 1970
  bool writable = false;     // by this process
  uint32_t permissions = 0;  // the permission bits (0777 and below)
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
// Reads whatever the file gives until its end: a regular file, a pipe or a
// device alike (answers given as "<(...)" or /dev/stdin). False (out
// untouched) when it cannot be opened or a read fails (a directory).
bool File_ReadToEnd(const std::string& path, std::string& out);
// Reads a script the user hands in (input events, answers): a regular file
// or a pipe ("<(...)"), of at most limit bytes. False (out untouched) with
// why in problem: "cannot be read", "is a folder", "is not a file or a
// pipe", "is larger than LIMIT bytes".
bool File_ReadScript(const std::string& path, size_t limit, std::string& out, std::string& problem);
// The size a script may have: far beyond any that is written by hand.
constexpr size_t kScriptFileLimit = size_t(4) << 20;

// Writes the bytes as the whole content of the file, made when missing and
// emptied first when not (in place, not atomically: see File_WriteReplacing).
bool File_WriteAll(const std::string& path, const void* data, size_t size);

// Opens a file as a C stream with an fopen mode ("rb", "wb", "ab", ...); the
// caller closes it with std::fclose. Null when it cannot be opened. Programs
// that the run starts do not inherit it.
std::FILE* File_OpenStream(const std::string& path, const char* mode);

// Writes the bytes under a fresh name beside the target, flushes them to
// disk, then renames them over the target: whatever goes wrong on the way,
// the target holds either its old content or the new, never half of one.
bool File_WriteReplacing(const std::string& path, const void* data, size_t size);
inline bool File_WriteReplacing(const std::string& path, const std::vector<uint8_t>& bytes) {
  return File_WriteReplacing(path, bytes.data(), bytes.size());
}
// The same for a program: the new file has the mode 0755 (anyone may run it).
bool File_WriteReplacingProgram(const std::string& path, const void* data, size_t size);

// Why a path cannot be opened and read as a file.
enum class TReadProblem { None, Missing, Folder, NoPermission, Other };
struct TReadCheck {
  TReadProblem problem = TReadProblem::None;
  // In words for a message: "there is no such file", "it is a folder, not a
  // file", "permission to read it is denied", or the system's own reason.
  std::string reason;
};
// Opens the path for reading (without waiting on a pipe) and tells what is
// in the way, if anything: nothing there (or a part of the path that is not
// a folder), a folder, no permission, or another reason (a device, a pipe, an
// error of the system).
TReadCheck File_CheckReadable(const std::string& path);

// Removes a file, a link (not what it leads to) or an empty directory.
bool File_Remove(const std::string& path);
// Removes a file or a whole directory with everything in it; links inside
// are removed, never followed. True when nothing is left (or nothing was).
bool File_RemoveTree(const std::string& path);
// Renames within a file system; an existing target is replaced.
bool File_Rename(const std::string& from, const std::string& to);
// Copies a regular file's content, replacing the target's when there is one.
bool File_Copy(const std::string& from, const std::string& to);
// Makes the directory and any missing parents. True when it is a directory
// afterwards (made now or there before).
bool File_MakeDirectories(const std::string& path);

// Whether path itself is a symbolic link (dangling or not).
bool File_IsLink(const std::string& path);
// The absolute form of path with links followed and "." and ".." resolved as
// far as the path exists; the part that does not exist is added as written,
// tidied. Empty when it cannot be told.
std::string File_ResolvedPath(const std::string& path);
// The path tidied without looking at the disk: repeated separators, "." and
// "dir/.." taken out ("a//./b/../c" -> "a/c", "/x/.." -> "/"); a trailing
// separator stays.
std::string File_NormalPath(const std::string& path);

// The system's directory for temporary files (TMPDIR and the like, else
// /tmp).
std::string File_SystemTempDirectory();

enum class TMakeDir { Made, Exists, Failed };
// Makes a directory only this user can enter. Never reuses a name: any
// existing entry (file, directory or link, even a dangling one) answers Exists.
TMakeDir File_MakePrivateDirectory(const std::string& path);

// The working directory; empty when it cannot be told.
std::string File_WorkingDirectory();
