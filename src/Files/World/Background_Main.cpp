// The table of backgrounds.
#include "Background_Main.h"
