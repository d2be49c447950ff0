// The table of paths.
#pragma once

#include "../Support/Support_Table.h"
#include "Path_Class.h"

constexpr int32_t kPathSectionVersion = 420;
extern TResourceTable<CPath> Paths;
