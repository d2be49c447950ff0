// The table of paths.
#include "Path_Main.h"

TResourceTable<CPath> Paths;
