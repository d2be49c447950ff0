// The live state of a room: its instance list, per-object lists and id map.
#include "Room_State.h"

#include <algorithm>

#include "Object_Main.h"

void CRoomState::AddToLists(CInstance* instance) {
  int32_t object = instance->objectIndex;
  if (object < 0 || object >= Objects.Count()) return;
  if (exact.size() < static_cast<size_t>(Objects.Count())) {
    exact.resize(Objects.Count());
    family.resize(Objects.Count());
  }
  exact[object].push_back(instance);
  // Up the parent chain while the objects exist; the bound keeps a broken
  // file's cycle from looping forever.
  for (int guard = 0; guard < Objects.Count() && Objects.Exists(object); ++guard) {
    family[object].push_back(instance);
    object = Objects.Get(object)->parent;
  }
}

CInstance* CRoomState::Add(std::unique_ptr<CInstance> instance) {
  CInstance* raw = instance.get();
  instances.push_back(std::move(instance));
  byId[raw->id] = raw;
  AddToLists(raw);
  return raw;
}

CInstance* CRoomState::Find(int32_t id) const {
  auto it = byId.find(id);
  return it == byId.end() ? nullptr : it->second;
}

void CRoomState::RebuildPerObjectLists() {
  orderChanged = false;
  // Emptied rather than replaced: the lists keep their room from step to
  // step, so the removal pass allocates nothing in the common case.
  exact.resize(Objects.Count());
  family.resize(Objects.Count());
  for (auto& list : exact) list.clear();
  for (auto& list : family) list.clear();
  for (auto& p : instances) AddToLists(p.get());
}

void CRoomState::RebuildLists() {
  byId.clear();
  for (auto& p : instances) {
    // A later instance with the same id is the live one; a marked one only
    // keeps the name while nothing newer has it.
    auto it = byId.find(p->id);
    if (it == byId.end() || !p->marked || it->second->marked) byId[p->id] = p.get();
  }
  RebuildPerObjectLists();
}

void CRoomState::RemoveMarked() {
  bool any = false;
  for (auto& p : instances) {
    if (!p->marked) continue;
    any = true;
    auto it = byId.find(p->id);
    if (it != byId.end() && it->second == p.get()) byId.erase(it);
  }
  if (any)
    instances.erase(
        std::remove_if(instances.begin(), instances.end(), [](const auto& p) { return p->marked; }),
        instances.end());
  // Also rebuilt when nothing was removed but the drawing re-sorted the room
  // list, so that the lists follow the room list's order.
  if (any || orderChanged) RebuildPerObjectLists();
}

const std::vector<CInstance*>* CRoomState::Exact(int32_t object) const {
  return object >= 0 && static_cast<size_t>(object) < exact.size() ? &exact[object] : nullptr;
}

const std::vector<CInstance*>* CRoomState::Family(int32_t object) const {
  return object >= 0 && static_cast<size_t>(object) < family.size() ? &family[object] : nullptr;
}

TRoomTile* CRoomState::FindTile(int32_t id) {
  if (lastFoundTile >= 0 && static_cast<size_t>(lastFoundTile) < tiles.size() &&
      tiles[lastFoundTile].id == id)
    return &tiles[lastFoundTile];
  for (size_t i = 0; i < tiles.size(); ++i)
    if (tiles[i].id == id) {
      lastFoundTile = static_cast<int32_t>(i);
      return &tiles[i];
    }
  return nullptr;
}

void RoomState_CopyFrom(CRoomState& state, const CRoom& room, int32_t index) {
  state.index = index;
  static_cast<TRoomSettings&>(state) = room;
  state.tiles = room.tiles;
  state.lastFoundTile = -1;
  state.instances.clear();
  state.instances.reserve(room.instances.size());
  for (const TRoomInstance& ri : room.instances) {
    auto inst = std::make_unique<CInstance>();
    inst->id = ri.id;
    inst->SetObject(ri.object);
    inst->x = inst->xstart = inst->xprevious = ri.x;
    inst->y = inst->ystart = inst->yprevious = ri.y;
    inst->ComputeBoundingBox();
    inst->creationCode = ri.code;
    state.instances.push_back(std::move(inst));
  }
  state.RebuildLists();
}
