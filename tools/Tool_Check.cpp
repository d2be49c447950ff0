// Compiling a project's code at build time with the runner's compiler, and
// pointing each error at its file, line and column.
#include "Tool_Check.h"

#include <algorithm>
#include <limits>

#include "Files/Code/Code_Function.h"
#include "Files/Code/Code_Main.h"
#include "Files/Platform/Platform_Text.h"
#include "Files/Support/Support_Error.h"

namespace {
// A number at the start of s (from pos), moved past; false when none.
bool ReadNumber(const std::string& s, size_t& pos, int64_t& value) {
  size_t start = pos;
  value = 0;
  while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9' && pos - start < 18)
    value = value * 10 + (s[pos++] - '0');
  return pos > start;
}

bool Follows(const std::string& s, size_t& pos, const std::string& word) {
  if (s.compare(pos, word.size(), word) != 0) return false;
  pos += word.size();
  return true;
}

// The offsets at which the lines of text start, as the compiler counts them
// (a line ends at each CR).
std::vector<size_t> CompilerLineStarts(const std::string& text) {
  std::vector<size_t> starts = {0};
  for (size_t i = 0; i < text.size(); ++i)
    if (text[i] == '\r') starts.push_back(i + 1);
  return starts;
}

std::string OneLine(std::string s) {
  std::replace(s.begin(), s.end(), '\r', ' ');
  std::replace(s.begin(), s.end(), '\n', ' ');
  return s;
}

// Where a compile error of text points: the 0-based offset of the character
// in text, and the compiler's own message, found from the message the
// compiler composed (which words the place by line and position). False
// when the message is not one of a compile error of that text.
bool CompileErrorPlace(const std::string& text, bool expression, const std::string& composed, size_t& offset,
                       std::string& message) {
  // "Error in code at line N:\r   TEXT\r\rat position C: MESSAGE", or for an
  // expression "Error in expression:TEXT\r position C: MESSAGE"; C counts
  // from the start of the line.
  size_t pos = 0;
  int64_t line = 0, column = 0;
  if (expression) {
    if (!Follows(composed, pos, "Error in expression:" + text + "\r position ")) return false;
  } else {
    if (!Follows(composed, pos, "Error in code at line ") || !ReadNumber(composed, pos, line) ||
        !Follows(composed, pos, ":\r"))
      return false;
    pos = composed.find("\r\rat position ", pos);
    if (pos == std::string::npos) return false;
    pos += 14;
  }
  if (!ReadNumber(composed, pos, column) || !Follows(composed, pos, ": ")) return false;
  message = composed.substr(pos);
  // The position the compiler gave is the one that composes this very text.
  CCode code(text, expression);
  std::vector<size_t> starts = CompilerLineStarts(text);
  for (size_t k = 0; k < starts.size(); ++k) {
    if (!expression && static_cast<int64_t>(k + 1) != line) continue;
    int64_t p = static_cast<int64_t>(starts[k]) + column;
    if (p < 0 || p > std::numeric_limits<int32_t>::max() ||
        code.ComposeError(static_cast<int32_t>(p), message) != composed)
      continue;
    // p counts from 1; the first character of the text is 1.
    offset = static_cast<size_t>(std::clamp<int64_t>(p - 1, 0, static_cast<int64_t>(text.size())));
    return true;
  }
  return false;
}

// The line and column (both from 1) of an offset in text written with LF,
// CR LF or CR line ends, as an editor counts them.
void LineAndColumn(const std::string& text, size_t offset, int64_t& line, int64_t& column) {
  offset = std::min(offset, text.size());
  line = 1;
  size_t start = 0;
  for (size_t i = 0; i < offset; ++i) {
    bool end = text[i] == '\n' || (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n'));
    if (end) {
      ++line;
      start = i + 1;
    }
  }
  column = static_cast<int64_t>(offset - start) + 1;
}
}  // namespace

std::vector<std::string> Tool_CheckCode(const std::vector<TCodePiece>& pieces) {
  // The handlers are not needed to compile, but the built-in variables are
  // bound as they are when a game plays.
  Functions_RegisterAll();
  std::vector<std::string> errors;
  bool groupFailed = false;
  for (size_t i = 0; i < pieces.size(); ++i) {
    const TCodePiece& piece = pieces[i];
    if (i > 0 && piece.group != pieces[i - 1].group) groupFailed = false;
    // The runner stops preparing an action at its first error.
    if (groupFailed) continue;
    CCode code(piece.text, piece.expression);
    if (code.Compile()) continue;
    groupFailed = true;
    std::string composed = ErrorState.message;
    size_t offset = 0;
    std::string message;
    if (!CompileErrorPlace(piece.text, piece.expression, composed, offset, message)) message = composed;
    // The text as it is written in the project: without the CR that the
    // line-end rule put before each LF.
    std::string written = piece.text;
    if (piece.addedCr) {
      offset -= static_cast<size_t>(std::count(piece.text.begin(), piece.text.begin() + offset, '\r'));
      written.erase(std::remove(written.begin(), written.end(), '\r'), written.end());
    }
    int64_t line = 1, column = 1;
    LineAndColumn(written, offset, line, column);
    std::string where = piece.path.empty() ? piece.file : piece.file + ": " + piece.path;
    errors.push_back(where + ":" + std::to_string(line) + ":" + std::to_string(column) + ": " +
                     Text_ToUtf8(OneLine(message)));
  }
  Error_ClearFlag();
  return errors;
}
