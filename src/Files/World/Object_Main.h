// The table of objects, and event lookup through the parent chain.
#pragma once

#include "../Support/Support_Table.h"
#include "Object_Class.h"
#include "World_Resources.h"

constexpr int32_t kObjectSectionVersion = 400;

// The event with inheritance: the object's own non-empty event, else its
// parent's (recursively), else for a collision event the one found for the
// other object's parent (starting again from this object). Null when none.
const CEvent* Object_FindEvent(int32_t object, int32_t type, int32_t sub);
// Whether the object or an ancestor has a non-empty event of the type.
bool Object_HasEvents(int32_t object, int32_t type);
// The parent of an existing object whose parent exists, else -1.
int32_t Object_ExistingParent(int32_t object);
