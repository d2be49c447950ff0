// Compiling a piece of code: the lexer, the resolver, the parser and the final
// pass in turn, then the executor's annotations of the finished tree.
#include <algorithm>

#include "../Support/Support_Error.h"
#include "Code_Exec.h"
#include "Code_FinalPass.h"
#include "Code_Lexer.h"
#include "Code_Main.h"
#include "Code_Parser.h"
#include "Code_Resolver.h"

bool CCode::Compile() {
  if (compiled) {
    Error(1, "Internal Error: Recompiling compiled code.");
    return false;
  }
  Error_ClearFlag();
  RTokenList1 lexed;
  int32_t position = 0;
  std::string message;
  if (!Code_Lex(text, lexed, position)) {
    Error(position, "Unexpected symbol.");
    return false;
  }
  Error_ClearFlag();
  RTokenList2 resolved;
  if (!Code_Resolve(lexed, resolved, position, message)) {
    Error(position, message);
    return false;
  }
  lexed.clear();
  Error_ClearFlag();
  if (!Code_Parse(resolved, mode == kModeExpression, root, position, message)) {
    Error(position, message);
    return false;
  }
  Error_ClearFlag();
  if (!Code_Finish(root, position, message)) {
    Error(position, message);
    return false;
  }
  Code_Annotate(*this);
  if (mode == kModeExpression && root.kind == kNodeConstant) {
    constant = root.value;
    mode = kModeConstant;
  }
  compiled = true;
  return true;
}
