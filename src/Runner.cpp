// The runner: plays the game carried by its own program file, or "game.dat".
#include "Files/Code/Code_Function.h"
#include "Files/Functions/Function_Math.h"
#include "Files/Platform/Platform_Process.h"
#include "Files/Support/Support_File.h"
#include "Runner_Form.h"
#include "Runner_Play.h"

int main(int argc, char** argv) {
  Process_SetCommandLine(argc, argv);
  Functions_RegisterAll();
  Random_Randomize();
  Process_InstallStopSignals();
  TempDir_Create();
  int status = Runner_Start(Runner_GameFilePath());
  if (status == 0) status = Runner_Play();
  Runner_EndRun();
  TempDir_Remove();
  return status;
}
