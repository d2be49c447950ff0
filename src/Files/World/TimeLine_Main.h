// The table of time lines.
#pragma once

#include "../Support/Support_Table.h"
#include "TimeLine_Class.h"

constexpr int32_t kTimeLineSectionVersion = 500;
extern TResourceTable<CTimeLine> TimeLines;
