// The table of backgrounds.
#pragma once

#include "../Support/Support_Table.h"
#include "Background_Class.h"
#include "World_Resources.h"

constexpr int32_t kBackgroundSectionVersion = 400;
