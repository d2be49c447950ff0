// Reading and writing event records.
#include "Event_Class.h"

#include "../Support/Support_Table.h"

bool CEvent::Read(CStream& s) {
  actions.clear();
  if (ReadInteger(s) != kVersion) return false;
  int32_t n = ReadInteger(s);
  if (n < 0) n = 0;
  if (!PlausibleCount(s, n)) throw EStreamReadError("Stream read error");
  actions.resize(n);
  // An action of another version stays empty; the list goes on after it.
  for (auto& a : actions) a.Read(s);
  return true;
}

void CEvent::Write(CStream& s) const {
  WriteInteger(s, kVersion);
  WriteInteger(s, static_cast<int32_t>(actions.size()));
  for (const auto& a : actions) a.Write(s);
}
