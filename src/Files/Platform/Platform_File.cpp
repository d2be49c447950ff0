// Files on this system.
#include "Platform_File.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {
bool PathExists(const std::string& p) {
  struct stat st;
  return stat(p.c_str(), &st) == 0;
}

// Finds an entry of dir whose name equals part ignoring case.
bool FindInsensitive(const std::string& dir, const std::string& part, std::string& found) {
  // An empty dir stands for the working directory, which is what File_NativePath passes while no
  // part of a relative name has been found yet.
  DIR* d = opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return false;
  bool ok = false;
  // The first entry readdir gives that matches wins, so when two names differ only in case, which
  // one is found follows the directory's own order.
  while (dirent* e = readdir(d)) {
    if (strcasecmp(e->d_name, part.c_str()) == 0) {
      found = e->d_name;
      ok = true;
      break;
    }
  }
  closedir(d);
  return ok;
}

bool WriteAll(int fd, const void* data, size_t size) {
  const char* p = static_cast<const char*>(data);
  for (size_t done = 0; done < size;) {
    ssize_t n = write(fd, p + done, size - done);
    // A write cut short by a signal is tried again; a write of zero bytes counts as failure so the
    // loop cannot spin forever.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}
}  // namespace

std::string File_NativePath(const std::string& name) {
  std::string path = name;
  std::replace(path.begin(), path.end(), '\\', '/');
  // An exact match costs a single stat and skips the part-by-part search; an empty name comes back
  // empty.
  if (path.empty() || PathExists(path)) return path;
  std::string built = path[0] == '/' ? "/" : "";
  size_t i = path[0] == '/' ? 1 : 0;
  // Runs while i <= size so that the last part, which has no slash after it, is looked at too.
  // Example: "Data\Save.DAT" with "data/save.dat" on disk gives "Data/Save.DAT", then "data/"
  // after the first part, then "data/save.dat"; after that i = size + 1 and the loop ends.
  while (i <= path.size()) {
    size_t j = path.find('/', i);
    if (j == std::string::npos) j = path.size();
    std::string part = path.substr(i, j - i);
    // Empty parts from repeated slashes are skipped, so "a//b" is looked up as "a/b".
    if (!part.empty()) {
      std::string candidate = built + part;
      std::string found;
      if (!PathExists(candidate)) {
        // The rest does not exist: keep it as written under the parts found.
        if (!FindInsensitive(built, part, found)) return built + path.substr(i);
        candidate = built + found;
      }
      built = candidate;
      // A slash is added only when the name goes on, so a trailing slash in the name stays in the
      // result.
      if (j < path.size()) built += '/';
    }
    i = j + 1;
  }
  return built;
}

bool File_Exists(const std::string& name) { return PathExists(File_NativePath(name)); }

TFileInfo File_Info(const std::string& path) {
  TFileInfo info;
  struct stat st {};
  // When stat fails, kind stays None and every other field stays zero.
  if (stat(path.c_str(), &st) != 0) return info;
  info.kind = S_ISREG(st.st_mode)   ? TFileKind::Regular
              : S_ISDIR(st.st_mode) ? TFileKind::Directory
                                    : TFileKind::Other;
  info.size = info.kind == TFileKind::Regular ? static_cast<uint64_t>(st.st_size) : 0;
  info.modified = static_cast<int64_t>(st.st_mtime);
  // access tests with the process's real user and group IDs, not its effective ones.
  info.writable = access(path.c_str(), W_OK) == 0;
  info.permissions = static_cast<uint32_t>(st.st_mode & 07777);
  return info;
}

bool File_IsDirectory(const std::string& path) { return File_Info(path).kind == TFileKind::Directory; }
bool File_IsRegular(const std::string& path) { return File_Info(path).kind == TFileKind::Regular; }

bool File_PathTaken(const std::string& path) {
  struct stat st {};
  // lstat does not follow a final link, so a link whose target is gone still counts as taken.
  return lstat(path.c_str(), &st) == 0;
}

bool File_ListDirectory(const std::string& dir, std::vector<std::string>& names) {
  names.clear();
  DIR* d = opendir(dir.c_str());
  if (!d) return false;
  while (dirent* e = readdir(d)) {
    std::string name = e->d_name;
    if (name != "." && name != "..") names.push_back(std::move(name));
  }
  closedir(d);
  return true;
}

bool File_ReadAll(const std::string& path, std::vector<uint8_t>& out) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  // Only a regular file has a size to trust; a directory or a device would
  // report anything, or nothing.
  struct stat st {};
  // fstat checks the descriptor that is read, so the kind tested and the file read cannot differ.
  bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  std::vector<uint8_t> buf;
  if (ok) {
    // One read into a buffer of the file's exact size; a short read only
    // happens for signals or files that change under us.
    buf.resize(static_cast<size_t>(st.st_size));
    size_t got = 0;
    // Reads until the recorded size is filled; an end of file before then (the file shrank) fails
    // the whole read.
    while (ok && got < buf.size()) {
      ssize_t r = read(fd, buf.data() + got, buf.size() - got);
      if (r < 0 && errno == EINTR) continue;
      if (r <= 0)
        ok = false;
      else
        got += static_cast<size_t>(r);
    }
  }
  close(fd);
  if (ok) out = std::move(buf);
  return ok;
}

namespace {
// mode 0: as open makes it (0666 less the umask).
bool WriteReplacing(const std::string& path, const void* data, size_t size, mode_t mode) {
  std::string temp;
  int fd = -1;
  // The pid and attempt number make up the temporary name, and O_EXCL never opens an entry that
  // already exists. Up to 100 names are tried, and any error other than EEXIST stops at once.
  for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
    temp = path + ".tmp" + std::to_string(getpid()) + "_" + std::to_string(attempt);
    fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) return false;
  }
  if (fd < 0) return false;
  bool ok = WriteAll(fd, data, size);
  // Exactly the mode asked for, whatever the umask.
  ok = ok && (mode == 0 || fchmod(fd, mode) == 0);
  // The data must be on disk before the rename makes it the file.
  ok = ok && fsync(fd) == 0;
  // close runs even after an earlier failure, and an error it reports also fails the write.
  ok = (close(fd) == 0) && ok;
  // The temporary file sits in the target's directory, so the rename stays within one file system
  // and replaces the target in a single step.
  ok = ok && std::rename(temp.c_str(), path.c_str()) == 0;
  if (!ok) {
    // On any failure only the temporary file is removed; the target keeps its old content.
    std::remove(temp.c_str());
    return false;
  }
  // The new name lives in the directory: sync it too, so the replacement
  // survives a power loss. The file itself is safe already, so a directory
  // that cannot be synced does not fail the write.
  size_t slash = path.find_last_of('/');
  // Examples: "save.dat" gives ".", "/x" gives "/", "a/b/c" gives "a/b".
  std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  int dirFd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    fsync(dirFd);
    close(dirFd);
  }
  return true;
}
}  // namespace

bool File_WriteReplacing(const std::string& path, const void* data, size_t size) {
  return WriteReplacing(path, data, size, 0);
}

bool File_WriteReplacingProgram(const std::string& path, const void* data, size_t size) {
  return WriteReplacing(path, data, size, 0755);
}

TReadCheck File_CheckReadable(const std::string& path) {
  TReadCheck check;
  // Non-blocking, so that a pipe with no writer does not hold the check up.
  int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  // errno is taken straight away, before fstat or close can change it.
  int error = fd < 0 ? errno : 0;
  struct stat st {};
  if (fd >= 0 && fstat(fd, &st) != 0) error = errno;
  if (fd >= 0) close(fd);
  // ENOTDIR means a part of the path before the last one is not a folder, so it is reported as
  // missing.
  if (error == ENOENT || error == ENOTDIR) {
    check = {TReadProblem::Missing, "there is no such file"};
  } else if (error == EACCES || error == EPERM) {
    check = {TReadProblem::NoPermission, "permission to read it is denied"};
  } else if (error == EISDIR || (!error && S_ISDIR(st.st_mode))) {
    check = {TReadProblem::Folder, "it is a folder, not a file"};
  } else if (error) {
    check = {TReadProblem::Other, std::strerror(error)};
  } else if (!S_ISREG(st.st_mode)) {
    check = {TReadProblem::Other, "it is not a regular file"};
  }
  return check;
}

TMakeDir File_MakePrivateDirectory(const std::string& path) {
  // Permissions are 0700 before the umask, which can only remove bits from them. mkdir does not
  // follow a final link, so a dangling link also gives EEXIST.
  if (mkdir(path.c_str(), 0700) == 0) return TMakeDir::Made;
  return errno == EEXIST ? TMakeDir::Exists : TMakeDir::Failed;
}

std::string File_WorkingDirectory() {
  std::vector<char> buf(4096);
  while (!getcwd(buf.data(), buf.size())) {
    // The buffer doubles from 4096 bytes while the name does not fit, up to 1 MiB; any other error
    // ends the search at once.
    if (errno != ERANGE || buf.size() >= (1u << 20)) return std::string();
    buf.resize(buf.size() * 2);
  }
  return buf.data();
}

namespace {
enum class TReadEnd { Whole, Failed, TooLarge };

// Reads what the descriptor gives until its end, or until more than limit
// bytes have come.
TReadEnd ReadUntilEnd(int fd, size_t limit, std::string& all) {
  char buf[65536];
  for (;;) {
    ssize_t r = read(fd, buf, sizeof buf);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) return TReadEnd::Failed;
    if (r == 0) return TReadEnd::Whole;
    // The size is checked before appending, so all never goes past limit. Example: with a limit of
    // 4 MiB, a file of exactly 4 MiB comes back Whole.
    if (all.size() + static_cast<size_t>(r) > limit) return TReadEnd::TooLarge;
    all.append(buf, static_cast<size_t>(r));
  }
}
}  // namespace

bool File_ReadToEnd(const std::string& path, std::string& out) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  std::string all;
  // max_size as the limit means only available memory bounds the read.
  bool ok = ReadUntilEnd(fd, all.max_size(), all) == TReadEnd::Whole;
  close(fd);
  if (ok) out = std::move(all);
  return ok;
}

bool File_ReadScript(const std::string& path, size_t limit, std::string& out, std::string& problem) {
  // Without O_NONBLOCK, opening a pipe waits until it has a writer.
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    problem = "cannot be read";
    return false;
  }
  struct stat st {};
  bool ok = fstat(fd, &st) == 0;
  if (!ok) {
    problem = "cannot be read";
  } else if (S_ISDIR(st.st_mode)) {
    problem = "is a folder";
    ok = false;
  } else if (!S_ISREG(st.st_mode) && !S_ISFIFO(st.st_mode)) {
    problem = "is not a file or a pipe";
    ok = false;
  }
  std::string all;
  if (ok) {
    TReadEnd end = ReadUntilEnd(fd, limit, all);
    if (end == TReadEnd::Failed) problem = "cannot be read";
    if (end == TReadEnd::TooLarge) problem = "is larger than " + std::to_string(limit) + " bytes";
    ok = end == TReadEnd::Whole;
  }
  close(fd);
  if (ok) out = std::move(all);
  return ok;
}

bool File_WriteAll(const std::string& path, const void* data, size_t size) {
  // O_TRUNC empties an existing file before writing, so a failed write leaves it short or empty.
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  bool ok = WriteAll(fd, data, size);
  ok = (close(fd) == 0) && ok;
  return ok;
}

std::FILE* File_OpenStream(const std::string& path, const char* mode) {
  // "e": close on exec, so that started programs do not inherit the file.
  std::string m = mode;
  // The "e" flag is a glibc extension that opens the file with O_CLOEXEC.
  m += 'e';
  return std::fopen(path.c_str(), m.c_str());
}

bool File_Remove(const std::string& path) {
  std::error_code ec;
  // fs::remove also returns false when nothing had the name.
  return fs::remove(path, ec);
}

bool File_RemoveTree(const std::string& path) {
  std::error_code ec;
  // Only ec is checked, so a path where nothing existed counts as success.
  fs::remove_all(path, ec);
  return !ec;
}

bool File_Rename(const std::string& from, const std::string& to) {
  std::error_code ec;
  fs::rename(from, to, ec);
  return !ec;
}

bool File_Copy(const std::string& from, const std::string& to) {
  std::error_code ec;
  fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
  return !ec;
}

bool File_MakeDirectories(const std::string& path) {
  std::error_code ec;
  fs::create_directories(path, ec);
  // create_directories returns false for a directory that already exists, so its result is not
  // used; the final check also turns away an existing file with that name.
  return !ec && File_IsDirectory(path);
}

bool File_IsLink(const std::string& path) {
  std::error_code ec;
  // When an error occurs, symlink_status gives a status that is not a link, so the answer is
  // false.
  return fs::is_symlink(fs::symlink_status(path, ec));
}

std::string File_ResolvedPath(const std::string& path) {
  std::error_code ec;
  fs::path absolute = fs::absolute(path, ec);
  if (ec) return std::string();
  // weakly_canonical resolves the part of the path that exists and adds the rest as written,
  // tidied.
  fs::path resolved = fs::weakly_canonical(absolute, ec);
  return ec ? std::string() : resolved.string();
}

std::string File_NormalPath(const std::string& path) { return fs::path(path).lexically_normal().string(); }

std::string File_SystemTempDirectory() {
  std::error_code ec;
  fs::path p = fs::temp_directory_path(ec);
  // When the system cannot name a temporary directory, /tmp is used.
  return ec ? std::string("/tmp") : p.string();
}
