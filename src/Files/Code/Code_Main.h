// CCode: one compiled piece of game code, and the syntax tree it holds.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "../Values/Value_RValue.h"

// Node kinds of the syntax tree. Operators keep their token code in `index`.
enum TNodeKind : int32_t {
  kNodeEmptyProgram = -2,
  kNodeEmpty = -1,  // a lone ';' where a statement belongs
  kNodeConstant = 5,
  kNodeCall = 6,
  kNodeVariable = 7,       // owner expression, then 0 to 2 index expressions
  kNodeFixedVariable = 8,  // owner fixed at compile time, no index
  kNodeIf = 13,
  kNodeWhile = 16,
  kNodeDo = 17,
  kNodeFor = 18,
  kNodeRepeat = 20,
  kNodeExit = 21,
  kNodeBreak = 22,
  kNodeContinue = 23,
  kNodeWith = 24,
  kNodeReturn = 25,
  kNodeSwitch = 26,
  kNodeCase = 27,
  kNodeDefault = 28,
  kNodeVar = 29,
  kNodeAssign = 101,
  kNodeBlock = 1000,
  kNodeUnary = 1010,
  kNodeBinary = 1011,
};

// Owner codes: whose variable a name means.
enum TOwnerCode : int32_t {
  kOwnerSelf = -1,
  kOwnerOther = -2,
  kOwnerAll = -3,
  kOwnerNoone = -4,
  kOwnerGlobal = -5,
  kOwnerUnqualified = -6,
  kOwnerLocal = -7,
};

// Function indices at or above this name scripts (index - 100000).
constexpr int32_t kScriptFunctionBase = 100000;
constexpr int32_t kMaxCallArguments = 16;

struct RToken;
struct TCodeRunState;
// The executor's handlers of a node, chosen once after compiling: a pure
// attempt to compute the node as a real (false: evaluate it the ordinary
// way), and the node run as a statement.
using TNodeNumber = bool (*)(TCodeRunState& run, const RToken& node, double& value);
using TNodeStatement = int (*)(TCodeRunState& run, const RToken& node);

struct RToken {
  int32_t kind = kNodeEmpty;
  int32_t index = 0;     // function index, variable id or operator code
  int32_t owner = 0;     // the fixed owner of a kind-8 node
  int32_t position = 0;  // text position for messages
  RValue value;          // the value of a constant node
  std::vector<RToken> children;
  // Where the variable was found in its list last time (see CVariableList::Find).
  mutable int32_t hint = -1;
  // The fixed slot of a declared local in its run (CCode::localIds), -1 for
  // every other node.
  int32_t slot = -1;
  // How the executor may take a shortcut for this node (set after compiling).
  uint8_t fast = 0;
  TNodeNumber number = nullptr;
  TNodeStatement statement = nullptr;
  // The height of the subtree, kept while parsing to refuse trees that the
  // recursive passes could not walk safely.
  int32_t height = 1;
};

class CCode {
 public:
  enum TMode : int32_t { kModeProgram = 1, kModeExpression = 2, kModeConstant = 3 };

  CCode(std::string text, bool expression)
      : text(std::move(text)), mode(expression ? kModeExpression : kModeProgram) {}
  CCode(const CCode&) = delete;
  CCode& operator=(const CCode&) = delete;

  // Lexes, resolves, parses and finishes the tree. On failure the error
  // flag holds the composed message.
  bool Compile();

  // Records a compile or run error of this code at a text position, worded
  // with the line and column, unless an error is already recorded.
  void Error(int32_t position, const std::string& message) const;
  // The composed text of such an error.
  std::string ComposeError(int32_t position, const std::string& message) const;

  std::string text;
  bool compiled = false;
  int32_t mode;
  RToken root;
  RValue constant;
  // The user variables that the code names as declared locals, in slot
  // order: a run keeps them in an array of that size, found by position
  // rather than looked up by id.
  std::vector<int32_t> localIds;
};
