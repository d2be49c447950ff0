// Reading and writing event records.
#include "Event_Class.h"

#include <algorithm>

#include "../Support/Support_Table.h"

bool CEvent::Read(CStream& s) {
  actions.clear();
  if (ReadInteger(s) != kVersion) return false;
  int32_t n = ReadInteger(s);
  if (n < 0) n = 0;
  if (!PlausibleCount(s, n)) throw EStreamReadError("Stream read error");
  // An action in memory is a hundred times larger than the four bytes the
  // count is checked against, so the list grows only with actions really read.
  actions.reserve(std::min<int32_t>(n, 64));
  for (int32_t i = 0; i < n; ++i) {
    // An action of another version stays empty; the list goes on after it.
    actions.emplace_back();
    actions.back().Read(s);
  }
  return true;
}

void CEvent::Write(CStream& s) const {
  WriteInteger(s, kVersion);
  WriteInteger(s, static_cast<int32_t>(actions.size()));
  for (const auto& a : actions) a.Write(s);
}
