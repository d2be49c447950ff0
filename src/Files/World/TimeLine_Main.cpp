// The table of time lines.
#include "TimeLine_Main.h"
