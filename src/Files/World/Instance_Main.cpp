// The current room's instances.
#include "Instance_Main.h"

#include <algorithm>
#include <unordered_map>

#include "Object_Main.h"

namespace {
struct TInstanceState {
  std::vector<std::unique_ptr<CInstance>> list;
  std::unordered_map<int32_t, CInstance*> byId;
  int32_t lastId = kFirstInstanceId;
};

TInstanceState& State() {
  static TInstanceState state;
  return state;
}
}  // namespace

int32_t Instance_Count() { return static_cast<int32_t>(State().list.size()); }

CInstance* Instance_At(int32_t i) {
  auto& list = State().list;
  return i >= 0 && i < static_cast<int32_t>(list.size()) ? list[i].get() : nullptr;
}

CInstance* Instance_Find(int32_t id) {
  auto& byId = State().byId;
  auto it = byId.find(id);
  return it == byId.end() ? nullptr : it->second;
}

bool Instance_IsOf(const CInstance& instance, int32_t objectIndex) {
  int32_t o = instance.objectIndex;
  // The parent chain of a well-formed game is short and acyclic; the bound
  // keeps a broken file's loop from hanging us.
  for (int depth = 0; depth <= Objects.Count() && o >= 0; ++depth) {
    if (o == objectIndex) return true;
    const CObject* obj = Objects.Get(o);
    if (!obj) return false;
    o = obj->parent;
  }
  return false;
}

CInstance* Instance_First(int32_t what) {
  for (auto& p : State().list) {
    if (p->marked) continue;
    if (what == -3 || Instance_IsOf(*p, what)) return p.get();
  }
  return nullptr;
}

CInstance* Instance_Create(int32_t objectIndex) {
  auto& s = State();
  auto inst = std::make_unique<CInstance>();
  inst->id = ++s.lastId;
  inst->objectIndex = objectIndex;
  CInstance* raw = inst.get();
  s.byId[raw->id] = raw;
  s.list.push_back(std::move(inst));
  return raw;
}

void Instance_RemoveMarked() {
  auto& s = State();
  for (auto& p : s.list)
    if (p->marked) s.byId.erase(p->id);
  s.list.erase(std::remove_if(s.list.begin(), s.list.end(), [](const auto& p) { return p->marked; }),
               s.list.end());
}

void Instance_ClearAll(int32_t lastId) {
  auto& s = State();
  s.list.clear();
  s.byId.clear();
  s.lastId = std::max(lastId, kFirstInstanceId);
}
