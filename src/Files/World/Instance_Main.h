// The instances of the current room, in room order, and the lookups that
// owners and the with statement use.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Instance_Class.h"

// The first id that can name an instance; below it values are object indices.
constexpr int32_t kFirstInstanceId = 100000;

// Room order. Walks take the count when they start, so instances created
// during a walk are not visited by it.
int32_t Instance_Count();
CInstance* Instance_At(int32_t i);
// The instance with that id, marked or not; null when there is none.
CInstance* Instance_Find(int32_t id);
// Whether the instance belongs to the object: its own object or a
// descendant of it.
bool Instance_IsOf(const CInstance& instance, int32_t objectIndex);
// The first instance not marked among all (-3) or those of an object.
CInstance* Instance_First(int32_t what);
// Appends a new instance of the object with the next id.
CInstance* Instance_Create(int32_t objectIndex);
// Frees the marked instances.
void Instance_RemoveMarked();
// Frees every instance and sets the id counter to the given last id.
void Instance_ClearAll(int32_t lastId = kFirstInstanceId);
