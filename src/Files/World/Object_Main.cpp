// The table of objects, and event lookup through the parent chain.
#include "Object_Main.h"

#include <unordered_map>

int32_t Object_ExistingParent(int32_t object) {
  const CObject* o = Objects.Get(object);
  return o && Objects.Exists(o->parent) ? o->parent : -1;
}

namespace {
// One lookup remembers every (object, sub) it has answered, so that the two
// ways up (this object's parents, the other object's parents) are each
// explored once, and a cycle in a broken file's parent links ends.
class CEventSearch {
 public:
  explicit CEventSearch(int32_t type) : type_(type) {}

  const CEvent* Find(int32_t object, int32_t sub) {
    const CObject* o = Objects.Get(object);
    if (!o) return nullptr;
    int64_t key = (static_cast<int64_t>(object) << 32) | static_cast<uint32_t>(sub);
    auto [it, fresh] = seen_.try_emplace(key, nullptr);
    if (!fresh) return it->second;  // answered, or in progress (a cycle): nothing
    const CEvent* found = o->GetEvent(type_, sub);
    if (!found && Objects.Exists(o->parent)) found = Find(o->parent, sub);
    if (!found && type_ == 4) {
      int32_t q = Object_ExistingParent(sub);
      if (q >= 0) found = Find(object, q);
    }
    seen_[key] = found;
    return found;
  }

 private:
  int32_t type_;
  std::unordered_map<int64_t, const CEvent*> seen_;
};
}  // namespace

const CEvent* Object_FindEvent(int32_t object, int32_t type, int32_t sub) {
  if (type < 0 || type >= kEventTypeCount) return nullptr;
  const CObject* o = Objects.Get(object);
  if (!o) return nullptr;
  // The common case needs no search state at all.
  if (const CEvent* own = o->GetEvent(type, sub)) return own;
  if (!Objects.Exists(o->parent) && type != 4) return nullptr;
  return CEventSearch(type).Find(object, sub);
}

bool Object_HasEvents(int32_t object, int32_t type) {
  if (type < 0 || type >= kEventTypeCount) return false;
  for (int guard = 0; guard <= Objects.Count(); ++guard) {
    const CObject* o = Objects.Get(object);
    if (!o) return false;
    for (const auto& [sub, event] : o->events[type])
      if (!event.actions.empty()) return true;
    object = o->parent;
  }
  return false;
}
