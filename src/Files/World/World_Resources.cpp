// The resources and settings of the running game.
#include "World_Resources.h"

TWorldResources WorldResources;
