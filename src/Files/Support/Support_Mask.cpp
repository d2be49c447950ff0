// File name masks as games write them for searches and choosers.
#include "Support_Mask.h"

#include <cctype>

namespace {
bool Matches(const char* m, const char* n) {
  for (; *m; ++m) {
    if (*m == '*') {
      while (m[1] == '*') ++m;
      for (const char* rest = n;; ++rest) {
        if (Matches(m + 1, rest)) return true;
        if (!*rest) return false;
      }
    }
    if (!*n) return false;
    if (*m != '?' &&
        std::toupper(static_cast<unsigned char>(*m)) != std::toupper(static_cast<unsigned char>(*n)))
      return false;
    ++n;
  }
  return !*n;
}
}  // namespace

bool File_MaskMatches(const std::string& mask, const std::string& name) {
  if (Matches(mask.c_str(), name.c_str())) return true;
  // "*.*" finds every file, "name.*" finds "name" too, and "*." the names without an extension.
  if (mask.size() >= 2 && mask.compare(mask.size() - 2, 2, ".*") == 0)
    return Matches(mask.substr(0, mask.size() - 2).c_str(), name.c_str());
  if (!mask.empty() && mask.back() == '.')
    return name.find('.') == std::string::npos &&
           Matches(mask.substr(0, mask.size() - 1).c_str(), name.c_str());
  return false;
}
