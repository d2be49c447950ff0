// The table of backgrounds.
#pragma once

#include "../Support/Support_Table.h"
#include "Background_Class.h"

constexpr int32_t kBackgroundSectionVersion = 400;
extern TResourceTable<CBackground> Backgrounds;
