// The headless backend, and the input scripts that feed it.
#include "Platform_Headless.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "Platform_Keys.h"
#include "Platform_Time.h"
#include "Platform_Window.h"

namespace {
// Accepts only a word that is wholly a base-10 number: "12x" stops strtoll at 'x' and fails, while
// "-3" parses and is left to the caller's own range check. An empty word is refused before strtoll
// is reached.
bool ParseWhole(const std::string& word, int64_t& out) {
  if (word.empty()) return false;
  char* end = nullptr;
  long long v = std::strtoll(word.c_str(), &end, 10);
  if (*end != 0 || v < INT32_MIN || v > INT64_MAX / 2) return false;
  out = v;
  return true;
}

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Prints the text with a newline and flushes standard error at once, so the message appears in
// order with other output even if the run ends soon after.
void PrintToTerminal(const std::string& text) {
  std::fprintf(stderr, "%s\n", Platform_TerminalText(text).c_str());
  std::fflush(stderr);
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

// Reads one line word by word; a '#' outside a quoted text ends it.
class CLineReader {
 public:
  // Keeps a reference to the line, so the reader must not outlive the string it was given.
  explicit CLineReader(const std::string& line) : line_(line) {}
  // The next word, or empty at the end of the line.
  std::string Word() {
    SkipBlanks();
    size_t start = pos_;
    while (pos_ < line_.size() && !IsBlank(line_[pos_]) && line_[pos_] != '#') ++pos_;
    return line_.substr(start, pos_ - start);
  }
  bool AtEnd() {
    SkipBlanks();
    return pos_ >= line_.size() || line_[pos_] == '#';
  }
  // The text of a char line: a quoted text with escapes, or the rest of the
  // line up to a comment without its surrounding blanks. False (with the
  // reason) when the quotes are not closed or an escape is unknown.
  bool Text(std::string& out, std::string& problem) {
    SkipBlanks();
    out.clear();
    if (pos_ < line_.size() && line_[pos_] == '"') {
      for (++pos_; pos_ < line_.size(); ++pos_) {
        char c = line_[pos_];
        if (c == '"') {
          ++pos_;
          return true;
        }
        // A backslash that is the line's last character is not an escape; it is kept as it is, and
        // the loop then ends with the missing-quote problem.
        if (c == '\\' && pos_ + 1 < line_.size()) {
          char e = line_[++pos_];
          if (e == 'b')
            c = 8;
          else if (e == '"' || e == '\\')
            c = e;
          else {
            problem = std::string("unknown escape '\\") + e + "' (\\\" \\\\ and \\b are known)";
            return false;
          }
        }
        out += c;
      }
      problem = "the text's closing quote is missing";
      return false;
    }
    // Unquoted text keeps inner blanks and '#' ends it. Leading blanks were already skipped and
    // trailing ones are trimmed below, so "3 char  hi there  # x" gives "hi there".
    size_t end = line_.find('#', pos_);
    if (end == std::string::npos) end = line_.size();
    out = line_.substr(pos_, end - pos_);
    while (!out.empty() && IsBlank(out.back())) out.pop_back();
    pos_ = end;
    return true;
  }

 private:
  void SkipBlanks() {
    while (pos_ < line_.size() && IsBlank(line_[pos_])) ++pos_;
  }
  const std::string& line_;
  size_t pos_ = 0;
};

// Returns 0 for any word that is not a button, which callers treat as the error case. "2" and
// "RIGHT" both give 2.
int32_t ButtonOfName(const std::string& word) {
  const std::string w = Lower(word);
  if (w == "left" || w == "1") return 1;
  if (w == "right" || w == "2") return 2;
  if (w == "middle" || w == "3") return 3;
  return 0;
}

// One line of a script into its events; false with the problem otherwise.
bool ParseLine(const std::string& line, std::vector<TScriptedEvent>& out, std::string& problem, bool& empty) {
  CLineReader r(line);
  empty = r.AtEnd();
  if (empty) return true;
  std::string stepWord = r.Word();
  TScriptedEvent e;
  int64_t step = 0;
  if (!ParseWhole(stepWord, step) || step < 1) {
    problem = "expected a step number (1 or more) first, not '" + stepWord + "'";
    return false;
  }
  // Internally a step counts the steps done before it.
  e.step = step - 1;
  if (r.AtEnd()) {
    problem = "an event must follow the step";
    return false;
  }
  std::string what = r.Word();
  std::string kind = Lower(what);
  // Makes each event refuse trailing words, so "1 close now" fails rather than quietly dropping
  // "now".
  auto done = [&]() {
    if (r.AtEnd()) return true;
    problem = "unexpected '" + r.Word() + "' after '" + kind + "'";
    return false;
  };
  if (kind == "close") {
    e.event.kind = TPlatformEventKind::Quit;
    if (!done()) return false;
    out.push_back(e);
    return true;
  }
  if (kind == "char") {
    std::string text;
    if (!r.Text(text, problem) || !done()) return false;
    if (text.empty()) {
      problem = "'char' needs the text typed";
      return false;
    }
    e.event.kind = TPlatformEventKind::Char;
    // Each byte of the text becomes its own Char event with the same step. The stable sort later
    // keeps them in typed order.
    for (char c : text) {
      e.event.code = static_cast<unsigned char>(c);
      out.push_back(e);
    }
    return true;
  }
  // Read for every remaining kind. It is empty when the line ends here, and that empty word then
  // fails each kind's check with a quoted empty name.
  std::string action = Lower(r.Word());
  if (kind == "key") {
    if (action != "down" && action != "up") {
      problem = "'key' takes down or up, not '" + action + "'";
      return false;
    }
    std::string name = r.Word();
    int64_t code = -1;
    if (name.empty()) {
      problem = "'key " + action + "' needs a key name or code";
      return false;
    }
    // Only names of two or more characters starting with a digit are read as codes: "65" gives
    // code 65, while "5" goes to the name lookup and gives the digit's character code, 53.
    if (std::isdigit(static_cast<unsigned char>(name[0])) && name.size() > 1) {
      if (!ParseWhole(name, code) || code > 255) {
        problem = "key codes are whole numbers from 0 to 255, not '" + name + "'";
        return false;
      }
    } else {
      code = Platform_KeyCodeOfName(name);
      if (code < 0) {
        problem = "unknown key '" + name + "'";
        return false;
      }
    }
    e.event.kind = action == "down" ? TPlatformEventKind::KeyDown : TPlatformEventKind::KeyUp;
    e.event.code = static_cast<int32_t>(code);
    if (!done()) return false;
    out.push_back(e);
    return true;
  }
  if (kind == "mouse") {
    if (action == "move") {
      int64_t v[2] = {0, 0};
      for (int64_t& value : v) {
        std::string word = r.Word();
        // Negative coordinates down to INT32_MIN pass, and the check here caps them at INT32_MAX
        // so the casts below keep the value.
        if (!ParseWhole(word, value) || value > INT32_MAX) {
          problem = "'mouse move' takes x and y as whole numbers, not '" + word + "'";
          return false;
        }
      }
      e.event.kind = TPlatformEventKind::MouseMove;
      e.event.x = static_cast<int32_t>(v[0]);
      e.event.y = static_cast<int32_t>(v[1]);
    } else if (action == "down" || action == "up") {
      std::string word = r.Word();
      e.event.code = ButtonOfName(word);
      if (e.event.code == 0) {
        problem = "'mouse " + action + "' takes left, right or middle, not '" + word + "'";
        return false;
      }
      e.event.kind = action == "down" ? TPlatformEventKind::MouseDown : TPlatformEventKind::MouseUp;
    } else {
      problem = "'mouse' takes move, down or up, not '" + action + "'";
      return false;
    }
    if (!done()) return false;
    out.push_back(e);
    return true;
  }
  if (kind == "focus") {
    if (action != "lost" && action != "gained") {
      problem = "'focus' takes lost or gained, not '" + action + "'";
      return false;
    }
    e.event.kind = action == "lost" ? TPlatformEventKind::FocusLost : TPlatformEventKind::FocusGained;
    if (!done()) return false;
    out.push_back(e);
    return true;
  }
  problem = "unknown event '" + what + "' (key, char, mouse, close or focus)";
  return false;
}
}  // namespace

int32_t Platform_KeyCodeOfName(const std::string& name) {
  // A single letter maps to its upper-case character code ("a" gives 65), and a single digit maps
  // to its own character code. Longer names are compared, lower-cased, against the name or alias
  // of each constant entry, and the first match wins.
  if (name.size() == 1) {
    unsigned char c = static_cast<unsigned char>(name[0]);
    if (std::isalpha(c)) return std::toupper(c);
    if (std::isdigit(c)) return c;
  }
  std::string lower = Lower(name);
  for (const TNamedCode& k : Keys_Names()) {
    if (!k.constant) continue;
    if (lower == k.name || (k.alias && lower == k.alias)) return k.value;
  }
  return -1;
}

bool Platform_ParseInputScript(const std::string& text, std::vector<TScriptedEvent>& out,
                               std::string& error) {
  out.clear();
  std::istringstream in(text);
  std::string line;
  // Lines are counted from 1 so the error names the line as seen in a text editor.
  for (int lineNo = 1; std::getline(in, line); ++lineNo) {
    std::string problem;
    bool empty = false;
    if (!ParseLine(line, out, problem, empty)) {
      error = "line " + std::to_string(lineNo) + ": " + problem;
      // A bad line empties out, so the caller never gets a partial script.
      out.clear();
      return false;
    }
  }
  // The sort is stable, so events of the same step keep their file order. PumpEvents relies on
  // this ordering when it stops at the first later step.
  std::stable_sort(out.begin(), out.end(),
                   [](const TScriptedEvent& a, const TScriptedEvent& b) { return a.step < b.step; });
  return true;
}

void CPlatformHeadless::MessageBox(const std::string& text) { PrintToTerminal(text); }

bool CPlatformHeadless::OpenWindow(int32_t width, int32_t height, const std::string& caption) {
  if (width <= 0 || height <= 0) return false;
  windowOpen_ = true;
  caption_ = caption;
  return true;
}

void CPlatformHeadless::PresentFrame(const uint32_t* pixels, int32_t width, int32_t height, int32_t pitch) {
  // Nothing is kept or counted when the window is closed or the arguments are bad. pitch must be
  // at least width because each row is read pitch pixels apart.
  if (!windowOpen_ || !pixels || width <= 0 || height <= 0 || pitch < width) return;
  lastFrame_.width = width;
  lastFrame_.height = height;
  lastFrame_.pixels.resize(static_cast<size_t>(width) * height);
  // Row by row, the copy drops the padding between pitch and width, so the kept frame is packed.
  // For example, width 3 and pitch 4 read source pixels 0–2, then 4–6, and so on.
  for (int32_t y = 0; y < height; ++y)
    std::copy_n(pixels + static_cast<size_t>(y) * pitch, width,
                lastFrame_.pixels.begin() + static_cast<size_t>(y) * width);
  ++frameCount_;
}

void CPlatformHeadless::Deliver(const TPlatformEvent& event) {
  // The key table is updated before the event is queued, so a KeyDown query answers for the event
  // as soon as it is in the queue. Codes outside 0–255 are queued but not tracked.
  bool down = event.kind == TPlatformEventKind::KeyDown;
  if ((down || event.kind == TPlatformEventKind::KeyUp) && event.code >= 0 && event.code < 256)
    keysDown_[event.code] = down;
  PushEvent(event);
}

void CPlatformHeadless::PumpEvents(int64_t step) {
  while (nextInput_ < input_.size() && input_[nextInput_].step <= step) Deliver(input_[nextInput_++].event);
}

// Delivers events until the first key press and returns true with it, ignoring their steps. It
// returns false once the script is used up.
bool CPlatformHeadless::PumpWaiting() {
  while (nextInput_ < input_.size()) {
    const TPlatformEvent& e = input_[nextInput_++].event;
    Deliver(e);
    if (e.kind == TPlatformEventKind::KeyDown) return true;
  }
  return false;
}

void CPlatformHeadless::SetFast(bool fast) { Time_SetStepped(fast); }

// Starts the script again from its first event. The events are expected in step order, as
// Platform_ParseInputScript returns them.
void CPlatformHeadless::SetInput(std::vector<TScriptedEvent> events) {
  input_ = std::move(events);
  nextInput_ = 0;
}

// Each open clears the samples kept from any earlier opening.
bool CPlatformHeadless::OpenAudio(const TAudioFormat& format) {
  if (format.frequency <= 0 || format.channels <= 0) return false;
  audioFormat_ = format;
  audio_.clear();
  audioOpen_ = true;
  return true;
}

// With the device closed, the samples are refused and false is returned. A zero count succeeds
// without copying anything.
bool CPlatformHeadless::QueueAudio(const int16_t* samples, size_t count) {
  if (!audioOpen_) return false;
  if (count) audio_.insert(audio_.end(), samples, samples + count);
  return true;
}

std::unique_ptr<CPlatform> Platform_MakeHeadless() { return std::make_unique<CPlatformHeadless>(); }
