// The table of scripts and the library initialisation code.
#include "Script_Main.h"

bool LibraryInit_Read(CStream& s) {
  // Cleared first, so any failure leaves no code from an earlier read.
  LibraryInitCode.clear();
  if (ReadInteger(s) != kLibraryInitVersion) return false;
  int32_t n = ReadInteger(s);
  if (n < 0) return false;
  // A negative count returns false, while a count that PlausibleCount rejects throws before
  // reserve can allocate for it.
  if (!PlausibleCount(s, n)) throw EStreamReadError("Stream read error");
  LibraryInitCode.reserve(n);
  for (int32_t i = 0; i < n; ++i) LibraryInitCode.push_back(ReadString(s));
  return true;
}

void LibraryInit_Write(CStream& s, const std::vector<std::string>& code) {
  WriteInteger(s, kLibraryInitVersion);
  WriteInteger(s, static_cast<int32_t>(code.size()));
  for (const auto& c : code) WriteString(s, c);
}
