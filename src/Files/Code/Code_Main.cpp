// Wording the errors of a piece of code.
#include "Code_Main.h"

#include <algorithm>

#include "../Support/Support_Error.h"

std::string CCode::ComposeError(int32_t position, const std::string& message) const {
  int64_t length = static_cast<int64_t>(text.size());
  // The position is clamped into 1..length. Only CR counts as a line break here; LF does not start
  // a new line.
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
  // Only the first error is kept; later ones are dropped.
  if (ErrorState.flag) return;
  Error_SetFlag(ComposeError(position, message));
}
