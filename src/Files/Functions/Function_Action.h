// The functions behind the editor's actions: motion, instances, rooms,
// timing, the game values and questions. Actions that test places draw, open
// windows or play sounds live with their own areas.
#pragma once

#include <string>

#include "../Code/Code_Function.h"

// The direction that a cell of action_move's 3 x 3 grid stands for (read
// from the bottom-left, row by row upwards); -1 for the middle cell, which
// stops the instance.
double Action_MoveDirection(int32_t cell);
// Compares two reals by an action's operation: 1 smaller than, 2 larger
// than, anything else equal.
bool Action_Compare(double a, double b, int32_t operation);

TFunctionBindings Function_Action_Bindings();
