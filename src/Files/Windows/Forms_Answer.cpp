// Scripted answers, read once and handed out in order.
#include "Forms_Answer.h"

#include <cmath>
#include <cstdlib>
#include <deque>
#include <sstream>

#include "../Platform/Platform_File.h"

namespace {
// The scripted answers of this run (tessaly play --answer): per process.
std::deque<TAnswer> g_answers;
// Set only by a parse that succeeds, and kept after the deque runs dry, so that windows can tell a
// script that has run out from no script at all; only Answers_Reset clears it.
bool g_given = false;

// The whole string must be one base-10 integer: "12x" fails because strtol stops at 'x'. The empty
// case is turned away before the call. The range check keeps the value within int32_t even where
// long is 64 bits wide.
bool ParseInt(const std::string& s, int32_t& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  long v = std::strtol(s.c_str(), &end, 10);
  if (*end != 0 || v < INT32_MIN || v > INT32_MAX) return false;
  out = static_cast<int32_t>(v);
  return true;
}

// The text up to the first space picks the kind. For "text" and "file", everything after that one
// space is kept verbatim, inner spaces included. The other kinds split the rest into words, and
// any word too many lands in `extra` and rejects the line, so "button 2 3" fails.
bool ParseLine(const std::string& line, TAnswer& out) {
  size_t space = line.find(' ');
  std::string word = line.substr(0, space);
  std::string rest = space == std::string::npos ? std::string() : line.substr(space + 1);
  std::istringstream in(rest);
  std::string a, b, c, extra;
  if (word == "cancel") {
    out.kind = TAnswerKind::Cancel;
    // Only a bare "cancel" is accepted; a single trailing space still leaves `rest` empty.
    return rest.empty();
  }
  if (word == "text" || word == "file") {
    out.kind = word == "text" ? TAnswerKind::Text : TAnswerKind::File;
    out.text = rest;
    // An empty text answer is allowed, but a file answer needs a path.
    return word == "text" || !rest.empty();
  }
  if (word == "button" || word == "menu") {
    out.kind = word == "button" ? TAnswerKind::Button : TAnswerKind::Menu;
    in >> a >> extra;
    // Button numbers start at 1 and menu items at 0, so "button 0" fails while "menu 0" passes.
    return extra.empty() && ParseInt(a, out.number) && (word == "menu" ? out.number >= 0 : out.number >= 1);
  }
  if (word == "number") {
    out.kind = TAnswerKind::Number;
    in >> a >> extra;
    if (a.empty() || !extra.empty()) return false;
    char* end = nullptr;
    out.value = std::strtod(a.c_str(), &end);
    // strtod must consume the whole word, and inf or nan are refused, so "1e999" fails.
    return *end == 0 && std::isfinite(out.value);
  }
  if (word == "color") {
    out.kind = TAnswerKind::Color;
    int32_t r = 0, g = 0, bl = 0;
    in >> a >> b >> c >> extra;
    if (!extra.empty() || !ParseInt(a, r) || !ParseInt(b, g) || !ParseInt(c, bl)) return false;
    if (r < 0 || r > 255 || g < 0 || g > 255 || bl < 0 || bl > 255) return false;
    // Packed as 0x00BBGGRR, so "color 255 0 10" gives 0x0A00FF.
    out.color = r | (g << 8) | (bl << 16);
    return true;
  }
  return false;
}
}  // namespace

// Parses into a local deque and replaces the global one only on success, so a failed parse leaves
// the earlier script untouched. Lines are counted before blank and '#' lines are skipped, which
// makes the error number match the file, and a trailing '\r' is dropped for CRLF files.
bool Answers_Parse(const std::string& script, std::string& error) {
  std::deque<TAnswer> answers;
  std::istringstream in(script);
  std::string line;
  int32_t number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    TAnswer answer;
    answer.line = number;
    if (!ParseLine(line, answer)) {
      error = "line " + std::to_string(number) + ": not an answer: '" + line +
              "' (button N, text STRING, number X, color R G B, file PATH, menu N or cancel)";
      return false;
    }
    answers.push_back(std::move(answer));
  }
  g_answers = std::move(answers);
  g_given = true;
  return true;
}

bool Answers_Load(const std::string& path, std::string& error) {
  std::string all, problem;
  if (!File_ReadScript(path, kScriptFileLimit, all, problem)) {
    error = "the answer file '" + path + "' " + problem;
    return false;
  }
  std::string detail;
  if (!Answers_Parse(all, detail)) {
    error = path + ": " + detail;
    return false;
  }
  return true;
}

bool Answers_Given() { return g_given; }

// Answers come out first in, first out, each one only once.
bool Answers_Next(TAnswer& out) {
  if (g_answers.empty()) return false;
  out = std::move(g_answers.front());
  g_answers.pop_front();
  return true;
}

void Answers_Reset() {
  g_answers.clear();
  g_given = false;
}

// Writes the line that ParseLine would read back. Cancel, and any kind the switch does not list,
// falls through to "cancel".
std::string Answer_Text(const TAnswer& a) {
  switch (a.kind) {
    case TAnswerKind::Button:
      return "button " + std::to_string(a.number);
    case TAnswerKind::Menu:
      return "menu " + std::to_string(a.number);
    case TAnswerKind::Text:
      return "text " + a.text;
    case TAnswerKind::File:
      return "file " + a.text;
    case TAnswerKind::Number: {
      std::ostringstream s;
      s << "number " << a.value;
      return s.str();
    }
    case TAnswerKind::Color:
      return "color " + std::to_string(a.color & 255) + " " + std::to_string((a.color >> 8) & 255) + " " +
             std::to_string((a.color >> 16) & 255);
    case TAnswerKind::Cancel:
      break;
  }
  return "cancel";
}
