// tessaly functions: everything game code can call, read from the runner's
// own tables (the function libraries' binding rows, the built-in variable
// table and the constants), so that the list cannot drift from the runner.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>
#include <unordered_map>
#include <vector>

#include "Files/Code/Code_Constant.h"
#include "Files/Code/Code_Function.h"
#include "Files/Code/Variable_BuiltIn.h"
#include "Tool_Commands.h"

namespace {
const char* const kUsage =
    "usage: tessaly functions [--markdown] [PATTERN]\n"
    "\n"
    "Lists what game code can call, one line each: every built-in function as\n"
    "'name(N)  what it does' (N its number of arguments, ... for any number from\n"
    "0 to 16), every built-in variable as 'name  what it holds' (with read-only\n"
    "between the two when code cannot assign it), and every constant as\n"
    "'name = value'; functions first, then variables, then constants, each\n"
    "sorted by name. A function marked (not provided yet) is known to the\n"
    "language, but this runner does not provide it yet: a call reports that.\n"
    "\n"
    "PATTERN keeps only the names it matches as a whole: * matches any text,\n"
    "? any one character, [abc] or [a-z] one of those characters, [!abc] any\n"
    "other one, and \\ takes the next character as it is. Quote it for the\n"
    "shell: tessaly functions 'draw_sprite*'\n"
    "\n"
    "options:\n"
    "  --markdown   write the list as a Markdown document (docs/FUNCTIONS.md)\n"
    "  -h, --help   show this help\n"
    "\n"
    "Exits with 0, or 1 when PATTERN matches nothing.\n";

int UsageError(const std::string& message) {
  std::fprintf(stderr, "tessaly functions: %s\n\n%s", message.c_str(), kUsage);
  return 2;
}

// The end of the set that opens at pattern[open] ('['), just after its ']';
// npos when it is not closed (the '[' is then an ordinary character). A ']'
// right after the '[' (or after its '!' or '^') belongs to the set.
size_t SetEnd(const std::string& pattern, size_t open) {
  size_t i = open + 1;
  if (i < pattern.size() && (pattern[i] == '!' || pattern[i] == '^')) ++i;
  if (i < pattern.size() && pattern[i] == ']') ++i;
  while (i < pattern.size() && pattern[i] != ']') ++i;
  return i < pattern.size() ? i + 1 : std::string::npos;
}

// Whether c is in the set pattern[open, end).
bool InSet(const std::string& pattern, size_t open, size_t end, char c) {
  size_t i = open + 1;
  const size_t close = end - 1;
  bool negated = false;
  if (pattern[i] == '!' || pattern[i] == '^') {
    negated = true;
    ++i;
  }
  bool found = false;
  while (i < close) {
    const unsigned char low = pattern[i];
    if (i + 2 < close && pattern[i + 1] == '-') {
      const unsigned char high = pattern[i + 2];
      found = found || (static_cast<unsigned char>(c) >= low && static_cast<unsigned char>(c) <= high);
      i += 3;
    } else {
      found = found || static_cast<unsigned char>(c) == low;
      ++i;
    }
  }
  return found != negated;
}

struct TEntry {
  std::string name;
  std::string line;
};

// Case-insensitive, with numbers in their order (argument2 before
// argument10), then byte order: MCI_command sits among the m's.
bool ByName(const TEntry& a, const TEntry& b) {
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  auto digit = [](char c) { return c >= '0' && c <= '9'; };
  const std::string &x = a.name, &y = b.name;
  size_t i = 0, j = 0;
  while (i < x.size() && j < y.size()) {
    if (digit(x[i]) && digit(y[j])) {
      size_t ei = i, ej = j;
      while (ei < x.size() && digit(x[ei])) ++ei;
      while (ej < y.size() && digit(y[ej])) ++ej;
      // Without leading zeros, the longer run is the larger number.
      size_t si = i, sj = j;
      while (si + 1 < ei && x[si] == '0') ++si;
      while (sj + 1 < ej && y[sj] == '0') ++sj;
      if (ei - si != ej - sj) return ei - si < ej - sj;
      const int order = x.compare(si, ei - si, y, sj, ej - sj);
      if (order != 0) return order < 0;
      i = ei;
      j = ej;
      continue;
    }
    if (lower(x[i]) != lower(y[j])) return lower(x[i]) < lower(y[j]);
    ++i;
    ++j;
  }
  if (i < x.size() || j < y.size()) return j < y.size();
  return x < y;
}

// A constant's value as game code would write it: whole numbers without a
// fraction, others with the shortest digits that read back exactly.
std::string ValueText(double v) {
  if (v == std::floor(v) && std::fabs(v) < 1e15) return std::to_string(static_cast<long long>(v));
  char buf[64];
  auto end = std::to_chars(buf, buf + sizeof buf, v).ptr;
  return std::string(buf, end);
}

struct TReference {
  std::vector<TEntry> functions, variables, constants;
  size_t Count() const { return functions.size() + variables.size() + constants.size(); }
};

TReference Collect(const std::string& pattern) {
  auto wanted = [&](const std::string& name) { return pattern.empty() || Tool_WildcardMatch(pattern, name); };
  TReference r;

  // A function's description sits beside its binding, or in the table of
  // the functions not provided yet.
  std::unordered_map<std::string, const char*> described;
  for (const TFunctionLibrary& library : Functions_Libraries())
    for (const TFunctionBinding& b : library.bindings) described.emplace(b.name, b.description);
  for (const TFunctionNote& note : Functions_NotProvided()) described.emplace(note.name, note.description);
  for (const TFunctionRecord& f : Function_Table()) {
    if (!wanted(f.name)) continue;
    auto it = described.find(f.name);
    std::string what = it != described.end() && it->second ? it->second : "";
    if (!f.handler) what += what.empty() ? "(not provided yet)" : " (not provided yet)";
    const std::string count = f.argumentCount < 0 ? "..." : std::to_string(f.argumentCount);
    r.functions.push_back({f.name, f.name + "(" + count + ")  " + what});
  }

  for (int32_t id = 0; id < BuiltinVar_Count(); ++id) {
    const TBuiltinVariable& v = BuiltinVar_Get(id);
    if (!wanted(v.name)) continue;
    r.variables.push_back({v.name, v.name + (v.settable ? "  " : "  read-only  ") + v.description});
  }

  for (const auto& [name, value] : Constant_Table())
    if (wanted(name)) r.constants.push_back({name, name + " = " + ValueText(value)});

  std::stable_sort(r.functions.begin(), r.functions.end(), ByName);
  std::stable_sort(r.variables.begin(), r.variables.end(), ByName);
  std::stable_sort(r.constants.begin(), r.constants.end(), ByName);
  return r;
}

void AppendLines(std::string& out, const std::vector<TEntry>& entries) {
  for (const TEntry& e : entries) out += e.line + "\n";
}

void AppendSection(std::string& out, const char* title, const std::vector<TEntry>& entries) {
  if (entries.empty()) return;
  out += "\n## " + std::string(title) + " (" + std::to_string(entries.size()) + ")\n\n```text\n";
  AppendLines(out, entries);
  out += "```\n";
}

std::string Markdown(const TReference& r, const std::string& pattern) {
  std::string command = "tessaly functions --markdown";
  if (!pattern.empty()) command += " '" + pattern + "'";
  std::string out =
      "# What game code can call\n"
      "\n"
      "Generated by `" +
      command +
      "` from the runner's own tables; do not edit it by hand. The build writes it to "
      "`build/docs/FUNCTIONS.md`; after a change to the tables, "
      "`build/tessaly functions --markdown > docs/FUNCTIONS.md` refreshes this copy (a unit test "
      "checks that it is current).\n"
      "\n"
      "- Functions: `name(N)  what it does`, N the number of arguments (`...`: any number from 0 to 16). "
      "One marked (not provided yet) is known to the language, but this runner does not provide it yet: a "
      "call reports that.\n"
      "- Variables: `name  what it holds`; `read-only` ones cannot be assigned. Instance variables "
      "belong to the instance running the code.\n"
      "- Constants: `name = value`. The name of a resource (a sprite, an object, a room, ...) is a "
      "constant too, and is taken before a built-in one of the same name.\n"
      "\n"
      "`tessaly functions PATTERN` lists the names that match a wildcard, such as `'draw_sprite*'`.\n";
  AppendSection(out, "Functions", r.functions);
  AppendSection(out, "Variables", r.variables);
  AppendSection(out, "Constants", r.constants);
  return out;
}
}  // namespace

bool Tool_WildcardMatch(const std::string& pattern, const std::string& text) {
  size_t p = 0, t = 0;
  size_t starP = std::string::npos, starT = 0;  // where to go on after the last '*'
  while (t < text.size()) {
    if (p < pattern.size()) {
      const char pc = pattern[p];
      if (pc == '*') {
        starP = ++p;
        starT = t;
        continue;
      }
      bool ok;
      size_t next = p + 1;
      size_t setEnd = pc == '[' ? SetEnd(pattern, p) : std::string::npos;
      if (pc == '?') {
        ok = true;
      } else if (setEnd != std::string::npos) {
        ok = InSet(pattern, p, setEnd, text[t]);
        next = setEnd;
      } else if (pc == '\\' && p + 1 < pattern.size()) {
        ok = pattern[p + 1] == text[t];
        next = p + 2;
      } else {
        ok = pc == text[t];
      }
      if (ok) {
        p = next;
        ++t;
        continue;
      }
    }
    if (starP == std::string::npos) return false;
    p = starP;
    t = ++starT;
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

std::string Tool_FunctionReference(const std::string& pattern, bool markdown) {
  TReference r = Collect(pattern);
  if (r.Count() == 0) return std::string();
  if (markdown) return Markdown(r, pattern);
  std::string out;
  AppendLines(out, r.functions);
  AppendLines(out, r.variables);
  AppendLines(out, r.constants);
  return out;
}

int Tool_Functions(int argc, char** argv) {
  std::string pattern;
  bool havePattern = false, markdown = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "-h" || a == "--help") {
      std::fputs(kUsage, stdout);
      return 0;
    } else if (a == "--markdown") {
      markdown = true;
    } else if (a.size() > 1 && a[0] == '-') {
      return UsageError("unknown option " + a);
    } else if (havePattern) {
      return UsageError("more than one pattern given");
    } else {
      pattern = a;
      havePattern = true;
    }
  }
  if (havePattern && pattern.empty()) return UsageError("empty pattern (leave it out to list everything)");
  if (std::string problems = Functions_RegisterAll(); !problems.empty()) {
    std::fprintf(stderr, "tessaly functions: %s\n", problems.c_str());
    return 1;
  }
  const std::string text = Tool_FunctionReference(pattern, markdown);
  if (text.empty()) {
    std::fprintf(stderr, "tessaly functions: no function, variable or constant matches '%s'\n",
                 pattern.c_str());
    return 1;
  }
  std::fputs(text.c_str(), stdout);
  return std::fflush(stdout) == 0 ? 0 : 1;
}
