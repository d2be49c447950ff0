// The current room's instances: walks, lookups, commands and queries.
#include "Instance_Main.h"

#include <algorithm>

#include "../Support/Support_Error.h"
#include "Object_Main.h"
#include "Room_State.h"
#include "Sprite_Main.h"

namespace {
TInstanceState& State() { return WorldState.instances; }

// Instance_SetRoom and Instance_ClearAll never store null in room, so this dereference relies on
// every assignment going through them.
CRoomState& Room() { return *State().room; }

// The n-th live instance of the set, or null.
CInstance* NthOf(int32_t what, int32_t n) {
  // A negative n matches nothing.
  if (n < 0) return nullptr;
  CInstance* found = nullptr;
  Instance_ForEach(what, [&](CInstance* inst) {
    // Counts down through the live instances. Example: n = 2 skips two and returns the third, and
    // returning false ends the walk there.
    if (n-- > 0) return true;
    found = inst;
    return false;
  });
  return found;
}

// Walks the set by squared distance; `better` decides whether a candidate
// beats the best so far (strictly, so ties keep the earlier instance).
template <class Better>
CInstance* Extreme(int32_t what, double x, double y, double start, Better better) {
  // A single id has no nearest or furthest, so ids give null.
  if (what >= kFirstInstanceId) return nullptr;
  CInstance* best = nullptr;
  // The start value seeds the comparison. Nearest starts at 1e10, which is 100000 squared, so only
  // closer instances qualify. Furthest starts at -1, so even an instance at distance 0 wins.
  double bestDistance = start;
  Instance_ForEach(what, [&](CInstance* inst) {
    double dx = inst->x - x, dy = inst->y - y;
    // Comparing squared distances ranks the same as comparing distances, so the square root is
    // skipped.
    double d = dx * dx + dy * dy;
    if (better(d, bestDistance)) {
      bestDistance = d;
      best = inst;
    }
    return true;
  });
  return best;
}
}  // namespace

// Null maps to the scratch room so that Room() always has something to dereference.
void Instance_SetRoom(CRoomState* state) { State().room = state ? state : &State().scratch; }

CRoomState* Instance_Room() { return State().room; }

int32_t Instance_Count() { return static_cast<int32_t>(Room().instances.size()); }

CInstance* Instance_At(int32_t i) {
  auto& list = Room().instances;
  // Out-of-range indexes give null. Marked instances are returned too, so callers filter them.
  return i >= 0 && i < static_cast<int32_t>(list.size()) ? list[i].get() : nullptr;
}

CInstance* Instance_Find(int32_t id) { return Room().Find(id); }

CInstance* Instance_FindLive(int32_t id) {
  CInstance* inst = Room().Find(id);
  return inst && !inst->marked ? inst : nullptr;
}

bool Instance_IsOf(const CInstance& instance, int32_t objectIndex) {
  int32_t o = instance.objectIndex;
  // The parent chain of a well-formed game is short and acyclic; the bound
  // keeps a broken file's loop from hanging us.
  for (int depth = 0; depth <= Objects.Count() && o >= 0; ++depth) {
    // The chain is walked upward from the instance's own object. Example: an instance of object 5
    // whose parent is 2 matches objectIndex 2 on the second step.
    if (o == objectIndex) return true;
    const CObject* obj = Objects.Get(o);
    // A missing object anywhere in the chain ends the search with false.
    if (!obj) return false;
    o = obj->parent;
  }
  return false;
}

const std::vector<CInstance*>* Instance_FamilyList(int32_t object) { return Room().Family(object); }

CInstance* Instance_First(int32_t what) {
  // For all instances, the first unmarked entry of the room list is returned directly.
  if (what == kSelectAll) {
    for (auto& p : Room().instances)
      if (!p->marked) return p.get();
    return nullptr;
  }
  // Self, other and noone are not resolved here and give null.
  if (what < 0) return nullptr;
  return NthOf(what, 0);
}

CInstance* Instance_Add(int32_t objectIndex, double x, double y) {
  auto inst = std::make_unique<CInstance>();
  // lastId holds the last id handed out, so pre-increment gives the new instance the next one.
  inst->id = ++State().lastId;
  // The start and previous positions begin equal to the spawn point.
  inst->x = inst->xstart = inst->xprevious = x;
  inst->y = inst->ystart = inst->yprevious = y;
  inst->SetObject(objectIndex);
  // SetObject returns before computing the box when the object does not exist; this call covers
  // that case.
  inst->ComputeBoundingBox();
  return Room().Add(std::move(inst));
}

CInstance* Instance_Create(int32_t objectIndex) { return Instance_Add(objectIndex, 0, 0); }

void Instance_RemoveMarked() { Room().RemoveMarked(); }

void Instance_ClearAll(int32_t lastId) {
  auto& s = State();
  // A fresh scratch room replaces the old one, and any room that was current stops being current.
  s.scratch = CRoomState();
  s.room = &s.scratch;
  // The counter is clamped up to kFirstInstanceId, so the first id handed out afterwards is always
  // above it.
  s.lastId = std::max(lastId, kFirstInstanceId);
}

int32_t Instance_LastId() { return State().lastId; }

void Instance_SetLastId(int32_t lastId) { State().lastId = lastId; }

void Instance_SetSpriteChecked(CInstance* instance, int32_t sprite) {
  // A missing sprite is reported and the instance is left unchanged. With an existing sprite and a
  // null instance, nothing happens.
  if (!Sprites.Exists(sprite)) {
    Error_ReportWithContext("Setting instance to non-existing sprite: " + std::to_string(sprite), false);
    return;
  }
  if (instance) instance->SetSprite(sprite);
}

int32_t Instance_Number(int32_t what) {
  // Self, other and noone count 0 here.
  if (what != kSelectAll && what < 0) return 0;
  int32_t n = 0;
  Instance_ForEach(what, [&](CInstance*) {
    ++n;
    return true;
  });
  return n;
}

int32_t Instance_FindNth(int32_t what, int32_t n) {
  if (what != kSelectAll && what < 0) return kNoone;
  CInstance* inst = NthOf(what, n);
  return inst ? inst->id : kNoone;
}

bool Instance_Exists(int32_t what) {
  if (what != kSelectAll && what < 0) return false;
  return NthOf(what, 0) != nullptr;
}

CInstance* Instance_Nearest(int32_t what, double x, double y) {
  if (what != kSelectAll && what < 0) return nullptr;
  // A strict less-than, so on equal distances the earlier instance in list order stays the best.
  return Extreme(what, x, y, 1e10, [](double d, double best) { return d < best; });
}

CInstance* Instance_Furthest(int32_t what, double x, double y) {
  if (what != kSelectAll && what < 0) return nullptr;
  // A strict greater-than, so on equal distances the earlier instance stays.
  return Extreme(what, x, y, -1, [](double d, double best) { return d > best; });
}
