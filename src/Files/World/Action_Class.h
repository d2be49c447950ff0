// One action of an event: a function call, a piece of code, or a control step.
#pragma once

#include <array>
#include <string>

#include "../Support/Support_Stream.h"

constexpr int kMaxActionArguments = 8;

enum TActionKind : int32_t {
  kActionNormal = 0,
  kActionBeginBlock = 1,
  kActionEndBlock = 2,
  kActionElse = 3,
  kActionExit = 4,
  kActionRepeat = 5,
  kActionVariable = 6,
  kActionCode = 7,
};

enum TExecutionType : int32_t { kExecuteNothing = 0, kExecuteFunction = 1, kExecuteCode = 2 };

// How an action's function name becomes the number of a built-in function
// when the action is read: the function registry of game code, handed in at start.
using TFunctionFinder = int32_t (*)(const std::string& name);
void Action_SetFunctionFinder(TFunctionFinder find);

class CAction {
 public:
  static constexpr int32_t kVersion = 440;
  int32_t libraryId = 0;
  int32_t actionId = 0;
  int32_t kind = kActionNormal;
  bool mayBeRelative = false;
  bool isQuestion = false;
  bool usesAppliesTo = false;
  int32_t executionType = kExecuteNothing;
  std::string functionName;  // as stored in the file
  int32_t functionIndex = -1;
  std::string code;
  int32_t argumentCount = 0;
  std::array<int32_t, kMaxActionArguments> argumentKinds{};
  int32_t appliesTo = -1;
  bool relative = false;
  std::array<std::string, kMaxActionArguments> argumentTexts;
  bool notFlag = false;

  // Returns false when the record's version is not the current one; the
  // action is then left empty and the caller moves on to the next action.
  bool Read(CStream& s);
  void Write(CStream& s) const;
};
