// The collision stage. It comes with the instance shapes and masks; until
// then it keeps its place in the step and raises nothing.
#include "Run_Handle_Collision.h"

void Run_HandleCollisions() {}
