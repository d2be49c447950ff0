// The runtime: the game's state, one object per floor, and starting it afresh.
#include "Runner_Reset.h"

#include "Files/Code/Code_State.h"
#include "Files/Functions/Functions_State.h"
#include "Files/Graphics/Graphics_Main.h"
#include "Files/Graphics/Graphics_State.h"
#include "Files/Platform/Platform_Library.h"
#include "Files/Run/Run_State.h"
#include "Files/Sound/Sound_Mixer.h"
#include "Files/Sound/Sound_State.h"
#include "Files/Support/Support_State.h"
#include "Files/Values/Values_State.h"
#include "Files/Windows/Forms_Message.h"
#include "Files/Windows/Windows_State.h"
#include "Files/World/World_Resources.h"
#include "Files/World/World_State.h"

void Runtime_ClearResources() {
  // The resources of a game file live on three floors: the sounds, the
  // world's tables and settings, the scripts and library code, and the
  // game information page.
  State_Replace(SoundState);
  State_Replace(WorldResources);
  CodeState.scripts = {};
  CodeState.libraryInitCode = {};
  WindowsState.gameInfo = {};
}

void Runtime_Reset() {
  // The window and the sound device go first: the display's images were
  // made from the resources, and the mixer's voices play the sounds.
  Display_Shutdown();
  Mixer_Reset();
  // From the top floor down, so that nothing is left pointing into a floor
  // already replaced.
  State_Replace(FunctionsState);
  // The external functions are gone with the floor; their libraries go too.
  Library_UnloadAll();
  State_Replace(WindowsState);
  State_Replace(RunState);
  State_Replace(GraphicsState);
  State_Replace(CodeState);
  State_Replace(WorldState);
  State_Replace(WorldResources);
  State_Replace(SoundState);
  State_Replace(ValuesState);
  State_Replace(SupportState);
}
