// Reading and writing object records.
#include "Object_Class.h"

const CEvent* CObject::GetEvent(int32_t type, int32_t sub) const {
  if (type < 0 || type >= kEventTypeCount) return nullptr;
  auto it = events[type].find(sub);
  if (it == events[type].end() || it->second.actions.empty()) return nullptr;
  return &it->second;
}

bool CObject::Read(CStream& s) {
  *this = CObject();
  int32_t version = ReadInteger(s);
  if (version != kVersion && version != kOldVersion) return false;
  sprite = ReadInteger(s);
  solid = ReadBoolean(s);
  visible = ReadBoolean(s);
  depth = ReadInteger(s);
  persistent = ReadBoolean(s);
  parent = ReadInteger(s);
  mask = ReadInteger(s);
  int32_t lastType = version == kVersion ? ReadInteger(s) : 8;
  for (int32_t type = 0; type <= lastType; ++type) {
    // Types past the last known one are read and dropped: nothing raises them.
    std::map<int32_t, CEvent> dropped;
    auto& list = type < kEventTypeCount ? events[type] : dropped;
    for (;;) {
      int32_t sub = ReadInteger(s);
      if (sub == -1) break;
      if (sub < 0) return false;
      if (!list[sub].Read(s)) return false;
    }
  }
  return true;
}

void CObject::Write(CStream& s) const {
  WriteInteger(s, kVersion);
  WriteInteger(s, sprite);
  WriteBoolean(s, solid);
  WriteBoolean(s, visible);
  WriteInteger(s, depth);
  WriteBoolean(s, persistent);
  WriteInteger(s, parent);
  WriteInteger(s, mask);
  WriteInteger(s, kEventTypeCount - 1);
  for (const auto& list : events) {
    for (const auto& [sub, ev] : list) {
      WriteInteger(s, sub);
      ev.Write(s);
    }
    WriteInteger(s, -1);
  }
}
