// Reading and writing script records.
#include "Script_Class.h"

// Only text is listed in the table, so reading and writing never touch the compiled code.
TFields<CScript> CScript::Fields() {
  static const TField<CScript> kFields[] = {{"text", &CScript::text}};
  return kFields;
}

bool CScript::Read(CStream& s) {
  *this = CScript();
  // Reset first, so a wrong version returns false with empty text and no code.
  if (ReadInteger(s) != kVersion) return false;
  Fields_Read(s, *this, Fields(), TNoContent());
  return true;
}

void CScript::Write(CStream& s) const {
  WriteInteger(s, kVersion);
  Fields_Write(s, *this, Fields(), TNoContent());
}
