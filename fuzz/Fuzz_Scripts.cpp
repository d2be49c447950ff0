// Fuzz target for the scripts a player hands to the play tool: the input is
// read both as an input script (--input) and as an answer file (--answer).
// Whatever it holds, each reader accepts it or says why, without a fault.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "Files/Platform/Platform_Headless.h"
#include "Files/Windows/Forms_Answer.h"
#include "Runner_Install.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool installed = (Runner_Install(), true);
  (void)installed;
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<TScriptedEvent> events;
  std::string error;
  if (!Platform_ParseInputScript(text, events, error) && error.empty()) std::abort();
  error.clear();
  if (!Answers_Parse(text, error) && error.empty()) std::abort();
  // Taking every answer ends.
  TAnswer answer;
  for (size_t n = 0; Answers_Next(answer); ++n)
    if (n > size) std::abort();
  Answers_Reset();
  return 0;
}
