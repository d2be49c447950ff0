// Reading and writing path records.
#include "Path_Class.h"

#include "../Support/Support_Table.h"

bool CPath::Read(CStream& s) {
  *this = CPath();
  if (ReadInteger(s) != kVersion) return false;
  smooth = ReadInteger(s);
  endKind = ReadInteger(s);
  precision = ReadInteger(s);
  int32_t n = ReadInteger(s);
  if (n < 0) return false;
  if (!PlausibleCount(s, n, 24)) throw EStreamReadError("Stream read error");
  points.resize(n);
  for (auto& p : points) {
    p.x = ReadReal(s);
    p.y = ReadReal(s);
    p.speed = ReadReal(s);
  }
  return true;
}

void CPath::Write(CStream& s) const {
  WriteInteger(s, kVersion);
  WriteInteger(s, smooth);
  WriteInteger(s, endKind);
  WriteInteger(s, precision);
  WriteInteger(s, static_cast<int32_t>(points.size()));
  for (const auto& p : points) {
    WriteReal(s, p.x);
    WriteReal(s, p.y);
    WriteReal(s, p.speed);
  }
}
