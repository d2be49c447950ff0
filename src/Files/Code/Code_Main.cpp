// Compiling a piece of code, and wording its errors.
#include "Code_Main.h"

#include <algorithm>

#include "Code_Error.h"
#include "Code_Exec.h"
#include "Code_FinalPass.h"
#include "Code_Lexer.h"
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

std::string CCode::ComposeError(int32_t position, const std::string& message) const {
  int64_t length = static_cast<int64_t>(text.size());
  int64_t p = std::min<int64_t>(std::max<int64_t>(position, 1), length);
  int64_t line = 1;
  int64_t lineStart = 0;  // index of the first character of the error's line
  for (int64_t i = 0; i < p; ++i) {
    if (text[i] == '\r') {
      ++line;
      lineStart = i + 1;
    }
  }
  int64_t column = p - lineStart;
  if (mode != kModeProgram)
    return "Error in expression:" + text + "\r position " + std::to_string(column) + ": " + message;
  size_t lineEnd = text.find('\r', lineStart);
  if (lineEnd == std::string::npos) lineEnd = text.size();
  std::string lineText = text.substr(lineStart, lineEnd - lineStart);
  return "Error in code at line " + std::to_string(line) + ":\r   " + lineText + "\r\rat position " +
         std::to_string(column) + ": " + message;
}

void CCode::Error(int32_t position, const std::string& message) const {
  if (ErrorState.flag) return;
  Error_SetFlag(ComposeError(position, message));
}
