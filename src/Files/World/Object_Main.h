// The table of objects.
#pragma once

#include "../Support/Support_Table.h"
#include "Object_Class.h"

constexpr int32_t kObjectSectionVersion = 400;
extern TResourceTable<CObject> Objects;
