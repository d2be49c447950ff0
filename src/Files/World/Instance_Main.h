// The instances of the current room: the walks and lookups that owners and
// the with statement use, and the instance commands and queries that the
// script functions and actions call.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Instance_Class.h"
#include "World_State.h"

class CRoomState;

// Instance selectors and the "no instance" result.
constexpr int32_t kSelectSelf = -1;
constexpr int32_t kSelectOther = -2;
constexpr int32_t kSelectAll = -3;
constexpr int32_t kNoone = -4;

// ---- The room the instances live in ------------------------------------

// Makes the state's instances the current ones (null: an empty scratch
// room, used when no game runs, as by the exec tool and the tests).
void Instance_SetRoom(CRoomState* state);
CRoomState* Instance_Room();

// ---- Walks and lookups --------------------------------------------------

// Room order. Walks take the count when they start, so instances created
// during a walk are not visited by it.
int32_t Instance_Count();
CInstance* Instance_At(int32_t i);
// The instance with that id, marked or not; null when there is none.
CInstance* Instance_Find(int32_t id);
// The instance with that id when it is not destroyed; null otherwise.
CInstance* Instance_FindLive(int32_t id);
// Whether the instance belongs to the object: its own object or a
// descendant of it.
bool Instance_IsOf(const CInstance& instance, int32_t objectIndex);
// The first instance not marked among all (-3) or those of an object.
CInstance* Instance_First(int32_t what);

// ---- Creating and freeing -----------------------------------------------

// Adds a new instance of the object at (x, y) with the next id to the room
// list and the per-object lists; no event runs. The object need not exist.
CInstance* Instance_Add(int32_t objectIndex, double x, double y);
// Instance_Add at (0, 0) (the exec tool and the language tests use this).
CInstance* Instance_Create(int32_t objectIndex);
// The removal pass over the current room.
void Instance_RemoveMarked();
// Empties the scratch room, makes it current and sets the id counter to the
// given last id.
void Instance_ClearAll(int32_t lastId = kFirstInstanceId);
// The game-wide id counter: the last id handed out.
int32_t Instance_LastId();
void Instance_SetLastId(int32_t lastId);

// ---- Commands ------------------------------------------------------------

// Reports "Setting instance to non-existing sprite: " for a missing sprite.
void Instance_SetSpriteChecked(CInstance* instance, int32_t sprite);

// ---- Queries (destroyed instances never count) ---------------------------

// -3 all; an id: 0 or 1; an object: its instances and its descendants'.
int32_t Instance_Number(int32_t what);
// The id of the n-th (from 0) instance of the set, or -4.
int32_t Instance_FindNth(int32_t what, int32_t n);
// -3: any; an id: that one; an object: any of it or its descendants.
// (Self and other are the callers' business.)
bool Instance_Exists(int32_t what);
// The nearest / furthest of all (-3) or of an object's family by the squared
// distance of its position; null for an id or when there is none (nearest
// only looks closer than 100000 pixels).
CInstance* Instance_Nearest(int32_t what, double x, double y);
CInstance* Instance_Furthest(int32_t what, double x, double y);

// Calls f for every live instance of the set given by what (-3 all, an id,
// or an object and its descendants), in list order, with the count taken at
// the start. Stops early when f returns false.
template <class F>
void Instance_ForEach(int32_t what, F f);

// ---- implementation of the template --------------------------------------

const std::vector<CInstance*>* Instance_FamilyList(int32_t object);

template <class F>
void Instance_ForEach(int32_t what, F f) {
  if (what == kSelectAll) {
    int32_t count = Instance_Count();
    for (int32_t i = 0; i < count; ++i) {
      CInstance* inst = Instance_At(i);
      if (inst && !inst->marked && !f(inst)) return;
    }
    return;
  }
  if (what >= kFirstInstanceId) {
    CInstance* inst = Instance_FindLive(what);
    if (inst) f(inst);
    return;
  }
  const std::vector<CInstance*>* list = Instance_FamilyList(what);
  if (!list) return;
  // Indexing, and the list fetched again each time: the body may append to
  // this very list.
  size_t count = list->size();
  for (size_t i = 0; i < count; ++i) {
    list = Instance_FamilyList(what);
    if (!list || i >= list->size()) return;
    CInstance* inst = (*list)[i];
    if (!inst->marked && !f(inst)) return;
  }
}
