// Reading and writing script records.
#include "Script_Class.h"

bool CScript::Read(CStream& s) {
  *this = CScript();
  if (ReadInteger(s) != kVersion) return false;
  text = ReadString(s);
  return true;
}

void CScript::Write(CStream& s) const {
  WriteInteger(s, kVersion);
  WriteString(s, text);
}
