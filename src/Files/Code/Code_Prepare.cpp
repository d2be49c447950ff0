// Compiling the game's code before it starts. Scripts are compiled here;
// the actions of time lines and objects are prepared by the world.
#include "Code_Prepare.h"

#include <memory>

#include "Code_Error.h"
#include "Script_Main.h"

bool TimeLines_Compile() { return true; }

bool Scripts_Compile() {
  for (int i = 0; i < Scripts.Count(); ++i) {
    CScript* script = Scripts.Get(i);
    if (!script || script->code) continue;
    auto code = std::make_unique<CCode>(script->text, false);
    if (!code->Compile()) {
      Error_Report("COMPILATION ERROR in Script: " + Scripts.Name(i) + "\r" + ErrorState.message, true);
      return false;
    }
    script->code = std::move(code);
  }
  return true;
}

bool Objects_Compile() { return true; }
