// The table of backgrounds.
#include "Background_Main.h"

TResourceTable<CBackground> Backgrounds;
