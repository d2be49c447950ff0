// Connects the floors when a program starts.
#include "Runner_Install.h"

#include "Files/Code/Code_ExecString.h"
#include "Files/Code/Code_Function.h"
#include "Files/Graphics/Graphics_Draw.h"
#include "Files/Graphics/Graphics_Main.h"
#include "Files/Graphics/Graphics_Sprites.h"
#include "Files/Graphics/Room_Draw.h"
#include "Files/Run/Event_Main.h"
#include "Files/Run/Run_Main.h"
#include "Files/Support/Support_Error.h"
#include "Files/Values/Variable_Class.h"
#include "Files/Windows/Forms_ErrorBox.h"
#include "Files/Windows/Forms_Help.h"
#include "Files/World/Action_Class.h"
#include "Files/World/Game_Errors.h"
#include "Files/World/Option_Main.h"

namespace {
bool MissingReadsZero() { return Options.treatUninitializedAs0; }
void DrawEvent(CInstance* instance) { Event_Perform(instance, instance, kEventDraw, 0); }
}  // namespace

void Runner_Install() {
  // The language's own functions are there from the start; a wrong name
  // among them shows when all libraries are registered.
  Function_Bind(Code_ExecuteBindings());
  Error_SetHooks(GameErrors_Hooks());
  Error_SetSink(ErrorBox_Show);
  Variables_SetMissingReadsZero(MissingReadsZero);
  Action_SetFunctionFinder(Function_Find);
  Room_SetDrawEventRunner(DrawEvent);
  Display_SetCaptionPainter(Canvas_PaintCaption);
  TDisplaySurfaces surfaces;
  surfaces.build = Sprites_BuildAllSurfaces;
  surfaces.free = Sprites_FreeAllSurfaces;
  Display_SetSurfaces(surfaces);
  Run_SetInfoWindow(HelpForm_Show);
}
