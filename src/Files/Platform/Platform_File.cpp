// Game file names on this system.
#include "Platform_File.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

#include <algorithm>

namespace {
bool PathExists(const std::string& p) {
  struct stat st;
  return stat(p.c_str(), &st) == 0;
}

// Finds an entry of dir whose name equals part ignoring case.
bool FindInsensitive(const std::string& dir, const std::string& part, std::string& found) {
  DIR* d = opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return false;
  bool ok = false;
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
}  // namespace

std::string File_NativePath(const std::string& name) {
  std::string path = name;
  std::replace(path.begin(), path.end(), '\\', '/');
  if (path.empty() || PathExists(path)) return path;
  std::string built = path[0] == '/' ? "/" : "";
  size_t i = path[0] == '/' ? 1 : 0;
  while (i <= path.size()) {
    size_t j = path.find('/', i);
    if (j == std::string::npos) j = path.size();
    std::string part = path.substr(i, j - i);
    if (!part.empty()) {
      std::string candidate = built + part;
      std::string found;
      if (!PathExists(candidate)) {
        // The rest does not exist: keep it as written under the parts found.
        if (!FindInsensitive(built, part, found)) return built + path.substr(i);
        candidate = built + found;
      }
      built = candidate;
      if (j < path.size()) built += '/';
    }
    i = j + 1;
  }
  return built;
}

bool File_Exists(const std::string& name) { return PathExists(File_NativePath(name)); }
