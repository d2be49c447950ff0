// Reading and writing action records.
#include "Action_Class.h"

#include "../Platform/Platform_Window.h"
#include "../Support/Support_Table.h"

// Reads count entries with the given reader, keeping the first eight.
template <class T, class F>
static void ReadUpToEight(CStream& s, std::array<T, kMaxActionArguments>& into, F read) {
  // A negative count is read as zero, and a count PlausibleCount rejects throws. Every entry is
  // read so the stream stays in step, but entries past the eighth are dropped. With fewer than
  // eight, the remaining slots keep what they held.
  int32_t n = ReadInteger(s);
  if (n < 0) n = 0;
  if (!PlausibleCount(s, n)) throw EStreamReadError("Stream read error");
  for (int32_t i = 0; i < n; ++i) {
    T v = read(s);
    if (i < kMaxActionArguments) into[i] = std::move(v);
  }
}

namespace {
// Set once at start (true per process).
TFunctionFinder g_findFunction = nullptr;
}  // namespace

// With no finder set, every action read keeps functionIndex -1.
void Action_SetFunctionFinder(TFunctionFinder find) { g_findFunction = find; }

// The action is reset first, so a version mismatch returns an empty action. The function name is
// turned into an index here, at read time, through the finder.
bool CAction::Read(CStream& s) {
  *this = CAction();
  if (ReadInteger(s) != kVersion) return false;
  libraryId = ReadInteger(s);
  actionId = ReadInteger(s);
  kind = ReadInteger(s);
  mayBeRelative = ReadBoolean(s);
  isQuestion = ReadBoolean(s);
  usesAppliesTo = ReadBoolean(s);
  executionType = ReadInteger(s);
  functionName = ReadString(s);
  functionIndex = g_findFunction ? g_findFunction(functionName) : -1;
  // An unknown function is only reported; the read goes on and the action keeps index -1.
  if (executionType == kExecuteFunction && functionIndex < 0)
    Platform_MessageBox("Failed to locate action function " + functionName);
  code = ReadString(s);
  argumentCount = ReadInteger(s);
  ReadUpToEight(s, argumentKinds, ReadInteger);
  appliesTo = ReadInteger(s);
  relative = ReadBoolean(s);
  ReadUpToEight(s, argumentTexts, ReadString);
  notFlag = ReadBoolean(s);
  return true;
}

void CAction::Write(CStream& s) const {
  WriteInteger(s, kVersion);
  WriteInteger(s, libraryId);
  WriteInteger(s, actionId);
  WriteInteger(s, kind);
  WriteBoolean(s, mayBeRelative);
  WriteBoolean(s, isQuestion);
  WriteBoolean(s, usesAppliesTo);
  WriteInteger(s, executionType);
  WriteString(s, functionName);
  WriteString(s, code);
  WriteInteger(s, argumentCount);
  // Both lists are always written as a count of eight followed by eight entries, whatever
  // argumentCount says; the reader takes these back in the same form.
  WriteInteger(s, kMaxActionArguments);
  for (int32_t k : argumentKinds) WriteInteger(s, k);
  WriteInteger(s, appliesTo);
  WriteBoolean(s, relative);
  WriteInteger(s, kMaxActionArguments);
  for (const auto& t : argumentTexts) WriteString(s, t);
  WriteBoolean(s, notFlag);
}
