// The table of time lines.
#pragma once

#include "../Support/Support_Table.h"
#include "TimeLine_Class.h"
#include "World_Resources.h"

constexpr int32_t kTimeLineSectionVersion = 500;
