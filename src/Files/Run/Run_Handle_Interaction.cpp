// Input events. The key and button states arrive with input handling; until
// then the stages keep their places in the step and raise nothing.
#include "Run_Handle_Interaction.h"

void Run_HandleKeyboard() {}

void Run_HandleJoystick() {}

void Run_HandleMouse() {}

void Run_EndStepInput() {}

void Run_ClearKeyStates() {}
