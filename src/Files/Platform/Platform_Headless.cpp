// The headless backend, and the input scripts that feed it.
#include "Platform_Headless.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "Platform_Time.h"
#include "Platform_Window.h"

namespace {
struct TEventWord {
  const char* name;
  TPlatformEventKind kind;
  int values;  // how many numbers follow the name
  const char* meaning;
};

const TEventWord kEventWords[] = {
    {"key_down", TPlatformEventKind::KeyDown, 1, "a key code"},
    {"key_up", TPlatformEventKind::KeyUp, 1, "a key code"},
    {"mouse_move", TPlatformEventKind::MouseMove, 2, "x and y"},
    {"mouse_down", TPlatformEventKind::MouseDown, 1, "a button (1 left, 2 right, 3 middle)"},
    {"mouse_up", TPlatformEventKind::MouseUp, 1, "a button (1 left, 2 right, 3 middle)"},
    {"focus_gained", TPlatformEventKind::FocusGained, 0, "nothing"},
    {"focus_lost", TPlatformEventKind::FocusLost, 0, "nothing"},
    {"quit", TPlatformEventKind::Quit, 0, "nothing"},
};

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

void PrintToTerminal(const std::string& text) {
  std::fprintf(stderr, "%s\n", Platform_TerminalText(text).c_str());
  std::fflush(stderr);
}
}  // namespace

bool Platform_ParseInputScript(const std::string& text, std::vector<TScriptedEvent>& out,
                               std::string& error) {
  out.clear();
  std::istringstream in(text);
  std::string line;
  for (int lineNo = 1; std::getline(in, line); ++lineNo) {
    line = line.substr(0, line.find('#'));
    std::istringstream words(line);
    std::vector<std::string> w;
    for (std::string word; words >> word;) w.push_back(word);
    if (w.empty()) continue;
    auto fail = [&](const std::string& what) {
      error = "line " + std::to_string(lineNo) + ": " + what;
      out.clear();
      return false;
    };
    TScriptedEvent e;
    if (!ParseWhole(w[0], e.step) || e.step < 0)
      return fail("expected a step number (0 or more) first, not '" + w[0] + "'");
    if (w.size() < 2) return fail("an event name must follow the step");
    std::string name = Lower(w[1]);
    const TEventWord* word = nullptr;
    for (const auto& candidate : kEventWords)
      if (name == candidate.name) word = &candidate;
    if (!word) return fail("unknown event '" + w[1] + "'");
    if (static_cast<int>(w.size()) - 2 != word->values)
      return fail("'" + name + "' takes " + word->meaning + ", given " + std::to_string(w.size() - 2) +
                  " value(s)");
    int64_t v[2] = {0, 0};
    for (int i = 0; i < word->values; ++i)
      if (!ParseWhole(w[2 + i], v[i]) || v[i] > INT32_MAX)
        return fail("'" + name + "' needs whole numbers, not '" + w[2 + i] + "'");
    e.event.kind = word->kind;
    if (word->values == 1) e.event.code = static_cast<int32_t>(v[0]);
    if (word->values == 2) {
      e.event.x = static_cast<int32_t>(v[0]);
      e.event.y = static_cast<int32_t>(v[1]);
    }
    out.push_back(e);
  }
  std::stable_sort(out.begin(), out.end(),
                   [](const TScriptedEvent& a, const TScriptedEvent& b) { return a.step < b.step; });
  return true;
}

void CPlatformHeadless::MessageBox(const std::string& text) { PrintToTerminal(text); }

TErrorChoice CPlatformHeadless::ErrorBox(const std::string& text, bool fatal) {
  PrintToTerminal(text);
  return fatal ? TErrorChoice::Abort : TErrorChoice::Ignore;
}

bool CPlatformHeadless::OpenWindow(int32_t width, int32_t height, const std::string& caption) {
  if (width <= 0 || height <= 0) return false;
  windowOpen_ = true;
  caption_ = caption;
  return true;
}

void CPlatformHeadless::PresentFrame(const uint32_t* pixels, int32_t width, int32_t height, int32_t pitch) {
  if (!windowOpen_ || !pixels || width <= 0 || height <= 0 || pitch < width) return;
  lastFrame_.width = width;
  lastFrame_.height = height;
  lastFrame_.pixels.resize(static_cast<size_t>(width) * height);
  for (int32_t y = 0; y < height; ++y)
    std::copy_n(pixels + static_cast<size_t>(y) * pitch, width,
                lastFrame_.pixels.begin() + static_cast<size_t>(y) * width);
  ++frameCount_;
}

void CPlatformHeadless::PumpEvents(int64_t step) {
  while (nextInput_ < input_.size() && input_[nextInput_].step <= step) PushEvent(input_[nextInput_++].event);
}

void CPlatformHeadless::SetFast(bool fast) { Time_SetStepped(fast); }

void CPlatformHeadless::SetInput(std::vector<TScriptedEvent> events) {
  input_ = std::move(events);
  nextInput_ = 0;
}

bool CPlatformHeadless::OpenAudio(const TAudioFormat& format) {
  if (format.frequency <= 0 || format.channels <= 0) return false;
  audioFormat_ = format;
  audio_.clear();
  audioOpen_ = true;
  return true;
}

bool CPlatformHeadless::QueueAudio(const int16_t* samples, size_t count) {
  if (!audioOpen_) return false;
  if (count) audio_.insert(audio_.end(), samples, samples + count);
  return true;
}

std::unique_ptr<CPlatform> Platform_MakeHeadless() { return std::make_unique<CPlatformHeadless>(); }

CPlatformHeadless* Platform_Headless() { return dynamic_cast<CPlatformHeadless*>(&Platform()); }
