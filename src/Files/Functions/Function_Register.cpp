// Binds the handlers of every function library to the registry.
#include "../Code/Code_Function.h"

// One line per function library; each binds its own functions.
void Functions_RegisterAll() {}
