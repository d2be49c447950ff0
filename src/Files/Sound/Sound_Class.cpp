// Reading and writing sound records.
#include "Sound_Class.h"

bool CSound::Read(CStream& s) {
  *this = CSound();
  if (ReadInteger(s) != kVersion) return false;
  kind = ReadInteger(s);
  fileType = ReadString(s);
  if (kind != -1) data = ReadCompressedBlock(s);
  effects = ReadBoolean(s);
  buffers = ReadInteger(s);
  loadOnUse = ReadBoolean(s);
  return true;
}

void CSound::Write(CStream& s) const {
  WriteInteger(s, kVersion);
  WriteInteger(s, kind);
  WriteString(s, fileType);
  if (kind != -1) {
    if (data)
      WriteCompressedBlock(s, data->Memory(), data->Size());
    else
      WriteCompressedBlock(s, nullptr, 0);
  }
  WriteBoolean(s, effects);
  WriteInteger(s, buffers);
  WriteBoolean(s, loadOnUse);
}
