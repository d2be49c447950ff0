// Reading and writing object records.
#include "Object_Class.h"

const CEvent* CObject::GetEvent(int32_t type, int32_t sub) const {
  // The type is checked first because it indexes the fixed events array.
  if (type < 0 || type >= kEventTypeCount) return nullptr;
  auto it = events[type].find(sub);
  // An event that is present but has no actions counts as absent, both here and for inheritance.
  if (it == events[type].end() || it->second.actions.empty()) return nullptr;
  return &it->second;
}

TFields<CObject> CObject::Fields() {
  using O = CObject;
  // The array's order is the file order, and it is built once on first use.
  static const TField<O> kFields[] = {
      {"sprite", TRefField<O>{&O::sprite, TFieldRef::kSprite}},
      {"solid", &O::solid},
      {"visible", &O::visible},
      {"depth", &O::depth},
      {"persistent", &O::persistent},
      {"parent", TRefField<O>{&O::parent, TFieldRef::kObject}},
      {"mask", TRefField<O>{&O::mask, TFieldRef::kSprite}},
  };
  return kFields;
}

bool CObject::Read(CStream& s) {
  *this = CObject();
  int32_t version = ReadInteger(s);
  // Only the two known versions are accepted; any other gives false.
  if (version != kVersion && version != kOldVersion) return false;
  Fields_Read(s, *this, Fields(), TNoContent());
  // The old version stores no last type and always carries types 0 through 8.
  int32_t lastType = version == kVersion ? ReadInteger(s) : 8;
  for (int32_t type = 0; type <= lastType; ++type) {
    // Types past the last known one are read and dropped: nothing raises them.
    std::map<int32_t, CEvent> dropped;
    auto& list = type < kEventTypeCount ? events[type] : dropped;
    for (;;) {
      int32_t sub = ReadInteger(s);
      // -1 ends one type's list, and any other negative number fails the read. A repeated
      // sub-number reads again into the entry already there.
      if (sub == -1) break;
      if (sub < 0) return false;
      if (!list[sub].Read(s)) return false;
    }
  }
  return true;
}

void CObject::Write(CStream& s) const {
  WriteInteger(s, kVersion);
  Fields_Write(s, *this, Fields(), TNoContent());
  // The current version and all types are always written, including events without actions, which
  // GetEvent hides.
  WriteInteger(s, kEventTypeCount - 1);
  for (const auto& list : events) {
    for (const auto& [sub, ev] : list) {
      WriteInteger(s, sub);
      ev.Write(s);
    }
    WriteInteger(s, -1);
  }
}
