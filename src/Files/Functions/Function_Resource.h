// The script functions that read the names, existence and properties of
// resources of every kind.
#pragma once

#include "../Code/Code_Function.h"

// 1 when ind2 is found among the ancestors of object ind1 (from its parent
// upwards, up to the first parent that does not exist), else 0; -1 when
// ind1 does not exist.
int32_t Resource_ObjectIsAncestor(int32_t ind1, int32_t ind2);

TFunctionBindings Function_Resource_Bindings();
