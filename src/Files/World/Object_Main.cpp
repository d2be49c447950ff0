// The table of objects.
#include "Object_Main.h"

TResourceTable<CObject> Objects;
