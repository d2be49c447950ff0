// Reading and writing time line records.
#include "TimeLine_Class.h"

#include "../Support/Support_Table.h"

bool CTimeLine::Read(CStream& s) {
  moments.clear();
  if (ReadInteger(s) != kVersion) return false;
  int32_t n = ReadInteger(s);
  // A negative count is read as no moments rather than rejected.
  if (n < 0) n = 0;
  if (!PlausibleCount(s, n, 12)) throw EStreamReadError("Stream read error");
  moments.resize(n);
  for (auto& m : moments) {
    m.step = ReadInteger(s);
    // A failing event ends the read with false; the moments after it keep their default step and
    // event.
    if (!m.event.Read(s)) return false;
  }
  return true;
}

void CTimeLine::Write(CStream& s) const {
  WriteInteger(s, kVersion);
  WriteInteger(s, static_cast<int32_t>(moments.size()));
  for (const auto& m : moments) {
    WriteInteger(s, m.step);
    m.event.Write(s);
  }
}
