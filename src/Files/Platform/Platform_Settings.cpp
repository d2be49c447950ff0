// The per-user settings store. The file holds one "key=value" a line;
// backslash, '=', CR, LF and NUL are escaped so that any 8-bit text survives.
#include "Platform_Settings.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

#include "Platform_File.h"

namespace {
// The settings path and all loaded values. pathSet is kept apart from the path because an empty
// path is a real outcome of Settings_DefaultPath, and the flag stops it being worked out again on
// every call.
struct TSettingsState {
  bool pathSet = false;
  std::string path;
  std::map<std::string, std::string> values;
};
TSettingsState g_settings;

// Keys and values are both escaped, so the first unescaped '=' on a line always splits key from
// value. For example, a key "a=b" is written as "a\=b".
std::string Escape(const std::string& s) {
  std::string out;
  for (char c : s) {
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '=':
        out += "\\=";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\0':
        out += "\\0";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// Undoes Escape; a backslash before any other character stands for that character.
std::string Unescape(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    // A lone backslash at the very end of a line is kept as a literal backslash.
    if (s[i] != '\\' || i + 1 == s.size()) {
      out += s[i];
      continue;
    }
    char c = s[++i];
    // Only n, r and 0 are translated; "\\" gives a backslash, "\=" gives '=', and "\q" gives 'q'.
    out += c == 'n' ? '\n' : c == 'r' ? '\r' : c == '0' ? '\0' : c;
  }
  return out;
}

// The first '=' that no backslash escapes.
size_t Separator(const std::string& line) {
  for (size_t i = 0; i < line.size(); ++i) {
    // The character after a backslash is skipped. In "a\=b=c" the separator is therefore at index
    // 4, which yields key "a=b" and value "c".
    if (line[i] == '\\')
      ++i;
    else if (line[i] == '=')
      return i;
  }
  return std::string::npos;
}
}  // namespace

std::string Settings_DefaultPath() {
  const char* data = std::getenv("XDG_DATA_HOME");
  // Only an absolute XDG_DATA_HOME counts; a relative one is to be ignored.
  if (data && data[0] == '/') return std::string(data) + "/tessaly/settings.txt";
  const char* home = std::getenv("HOME");
  if (home && *home) return std::string(home) + "/.local/share/tessaly/settings.txt";
  // With neither variable set, the path is empty, and both Load and Save report that as an error.
  return std::string();
}

void Settings_SetPath(const std::string& path) {
  g_settings.path = path;
  g_settings.pathSet = true;
}

const std::string& Settings_Path() {
  // The first call fixes the path; later changes to the environment have no effect unless
  // Settings_SetPath is called.
  if (!g_settings.pathSet) Settings_SetPath(Settings_DefaultPath());
  return g_settings.path;
}

bool Settings_Load(std::string& error, std::vector<std::string>* damaged) {
  g_settings.values.clear();
  const std::string& path = Settings_Path();
  if (path.empty()) {
    error = "No place for the settings: neither XDG_DATA_HOME nor HOME is set.";
    return false;
  }
  // A missing file is not an error: the store stays empty and the load succeeds.
  if (!File_PathTaken(path)) return true;
  std::vector<uint8_t> bytes;
  if (!File_ReadAll(path, bytes)) {
    error = "Cannot read the settings file " + path + ".";
    return false;
  }
  std::string text(bytes.begin(), bytes.end());
  size_t lineNo = 0;
  bool whole = true;
  // A last line without a newline is still read, and a trailing newline adds no empty line.
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    start = end + 1;
    ++lineNo;
    // This accepts CRLF files; a CR inside a value was written as "\r", so only the line ending is
    // stripped here.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    size_t eq = Separator(line);
    if (eq == std::string::npos) {
      // Only the first bad line is named in the error. Good lines are still loaded, but the call
      // returns false.
      if (whole) error = "The settings file " + path + " is damaged at line " + std::to_string(lineNo) + ".";
      whole = false;
      if (damaged) damaged->push_back(Unescape(line));
      continue;
    }
    // When a key appears twice, the later line wins.
    g_settings.values[Unescape(line.substr(0, eq))] = Unescape(line.substr(eq + 1));
  }
  return whole;
}

bool Settings_Save(std::string& error) {
  const std::string& path = Settings_Path();
  if (path.empty()) {
    error = "No place for the settings: neither XDG_DATA_HOME nor HOME is set.";
    return false;
  }
  std::error_code ec;
  // The error code is not checked; only the write's result decides success.
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
  std::string text;
  // The map is ordered, so lines come out sorted by key.
  for (const auto& [key, value] : g_settings.values) text += Escape(key) + "=" + Escape(value) + "\n";
  if (!File_WriteReplacing(path, text.data(), text.size())) {
    error = "Cannot write the settings file " + path + ".";
    return false;
  }
  return true;
}

bool Settings_Has(const std::string& key) { return g_settings.values.count(key) != 0; }

std::string Settings_Get(const std::string& key, const std::string& fallback) {
  auto it = g_settings.values.find(key);
  return it == g_settings.values.end() ? fallback : it->second;
}

// These calls change only memory; nothing reaches the file until Settings_Save.
void Settings_Set(const std::string& key, const std::string& value) { g_settings.values[key] = value; }
void Settings_Remove(const std::string& key) { g_settings.values.erase(key); }
void Settings_Clear() { g_settings.values.clear(); }
const std::map<std::string, std::string>& Settings_All() { return g_settings.values; }
