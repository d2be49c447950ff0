// Reading and writing data file records.
#include "DataFile_Class.h"

bool CDataFile::Read(CStream& s) {
  *this = CDataFile();
  if (ReadInteger(s) != kVersion) return false;
  fileName = ReadString(s);
  if (ReadBoolean(s)) data = ReadCompressedBlock(s, kMaxInflatedBlock);
  exportMode = ReadInteger(s);
  overwrite = ReadBoolean(s);
  freeData = ReadBoolean(s);
  removeAtEnd = ReadBoolean(s);
  return true;
}

void CDataFile::Write(CStream& s) const {
  WriteInteger(s, kVersion);
  WriteString(s, fileName);
  WriteBoolean(s, data != nullptr);
  if (data) WriteCompressedBlock(s, data->Memory(), data->Size());
  WriteInteger(s, exportMode);
  WriteBoolean(s, overwrite);
  WriteBoolean(s, freeData);
  WriteBoolean(s, removeAtEnd);
}
