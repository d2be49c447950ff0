// The text file of game code (read with CR LF or LF, written with CR LF), the
// file and directory functions, the registry and other programs, with the
// secure-mode refusals.
#include "Function_File.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "../Code/Code_Function.h"
#include "../Platform/Platform_File.h"
#include "../Platform/Platform_Main.h"
#include "../Platform/Platform_Process.h"
#include "../Platform/Platform_Registry.h"
#include "../Support/Support_Error.h"
#include "../Values/Value_RValue.h"
#include "../World/DataFile_Main.h"
#include "../World/Game_State.h"
#include "Function_Math.h"

void TextFile_Reset() {
  TextFile = TTextFileState();
  FileFunctions = TFileFunctionState();
}

std::string File_RealText(double value) {
  if (!std::isfinite(value)) return std::isnan(value) ? " NAN" : value > 0 ? " INF" : "-INF";
  // The shortest digits that read back exactly, padded to at least 15.
  char buf[64];
  auto end = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific).ptr;
  std::string text(buf, end);
  size_t e = text.find('e');
  std::string mantissa = text.substr(0, e);
  int exponent = std::atoi(text.c_str() + e + 1);
  if (mantissa.size() == 1) mantissa += '.';
  if (mantissa.size() < 16) mantissa.resize(16, '0');
  char exp[16];
  std::snprintf(exp, sizeof exp, "E%c%04d", exponent < 0 ? '-' : '+', std::abs(exponent));
  return (std::signbit(value) ? "-" : " ") + mantissa + exp;
}

namespace {

// A number token longer than this is no number; reading goes on without keeping it.
constexpr size_t kMaxNumberToken = 1024;

// Failures are reported non-fatally, naming the running action.
void ReportError(const std::string& message) { Error_ReportWithContext(message, false); }

// Secure mode keeps writes inside the game's folder.
bool RefusedInSecureMode(const std::string& name) { return SecureMode_Refuses(name); }

// Anything that is not a directory counts as a file (devices and pipes too).
bool IsFile(const std::string& native) {
  TFileKind kind = File_Info(native).kind;
  return kind != TFileKind::None && kind != TFileKind::Directory;
}
bool IsDirectory(const std::string& native) { return File_IsDirectory(native); }

void OpenText(const std::string& native, const char* mode, int32_t state) {
  std::FILE* f = File_OpenStream(native, mode);
  if (!f) return;
  TextFile.file.reset(f);
  TextFile.state = state;
}

bool Reading() { return TextFile.state == TTextFileState::kReading && TextFile.file; }
bool Writing() { return TextFile.state == TTextFileState::kWriting && TextFile.file; }

int Peek(std::FILE* f) {
  int c = std::getc(f);
  if (c != EOF) std::ungetc(c, f);
  return c;
}

// ---- the text file ----

// Opening a file closes the open one; the search and the registry root stay.
void CloseText() { TextFile = TTextFileState(); }

void F_file_open_read(BUILTIN_ARGS) {
  CloseText();
  const std::string& name = args[0].str;
  std::string native = File_NativePath(name);
  if (IsFile(native)) OpenText(native, "rb", TTextFileState::kReading);
}
void F_file_open_write(BUILTIN_ARGS) {
  CloseText();
  const std::string& name = args[0].str;
  if (RefusedInSecureMode(name))
    ReportError("In secure mode you cannot write file " + name);
  else
    OpenText(File_NativePath(name), "wb", TTextFileState::kWriting);
}
void F_file_open_append(BUILTIN_ARGS) {
  CloseText();
  const std::string& name = args[0].str;
  if (RefusedInSecureMode(name))
    ReportError("In secure mode you cannot append to file " + name);
  else
    OpenText(File_NativePath(name), "ab", TTextFileState::kWriting);
}
void F_file_close(BUILTIN_ARGS) { CloseText(); }

// A string even when it fails: the empty one, so that game code joining the
// result to other text goes on.
void F_file_read_string(BUILTIN_ARGS) {
  result.SetString(std::string());
  if (!Reading()) {
    ReportError("File not opened for reading.");
    return;
  }
  std::FILE* f = TextFile.file.get();
  std::string line;
  int c;
  // The line end stays for file_readln to consume.
  while ((c = std::getc(f)) != EOF && c != '\r' && c != '\n') line += static_cast<char>(c);
  if (c != EOF) std::ungetc(c, f);
  if (std::ferror(f)) {
    ReportError("Error reading string.");
    return;
  }
  result.SetString(std::move(line));
}
void F_file_read_real(BUILTIN_ARGS) {
  if (!Reading()) {
    ReportError("File not opened for reading.");
    return;
  }
  std::FILE* f = TextFile.file.get();
  int c;
  while ((c = std::getc(f)) != EOF && c <= ' ') {
  }
  // At the end of the file there is no number to read: 0, as for an empty line.
  std::string token;
  bool tooLong = false;
  for (; c != EOF && c > ' '; c = std::getc(f)) {
    if (token.size() < kMaxNumberToken)
      token += static_cast<char>(c);
    else
      tooLong = true;
  }
  if (c != EOF) std::ungetc(c, f);
  double v = 0;
  if (std::ferror(f) || tooLong || !Math_ParseReal(token, v)) {
    ReportError("Error reading read.");
    return;
  }
  result = RValue(v);
}
void F_file_readln(BUILTIN_ARGS) {
  if (!Reading()) {
    ReportError("File not opened for reading.");
    return;
  }
  std::FILE* f = TextFile.file.get();
  int c;
  while ((c = std::getc(f)) != EOF && c != '\r' && c != '\n') {
  }
  if (c == '\r' && Peek(f) == '\n') std::getc(f);
  if (std::ferror(f)) ReportError("Error reading line.");
}
void F_file_eof(BUILTIN_ARGS) {
  if (!Reading()) {
    ReportError("File is not opened for reading.");
    return;
  }
  result = RValue(Peek(TextFile.file.get()) == EOF ? 1.0 : 0.0);
}

void WriteText(const std::string& text) {
  if (!Writing()) {
    ReportError("File not opened for writing.");
    return;
  }
  std::FILE* f = TextFile.file.get();
  std::fwrite(text.data(), 1, text.size(), f);
  std::fflush(f);
}
void F_file_write_string(BUILTIN_ARGS) { WriteText(args[0].str); }
void F_file_write_real(BUILTIN_ARGS) { WriteText(File_RealText(args[0].real)); }
void F_file_writeln(BUILTIN_ARGS) { WriteText("\r\n"); }

// ---- files and directories (failures of the system are silent) ----

void F_file_exists(BUILTIN_ARGS) { result = RValue(IsFile(File_NativePath(args[0].str)) ? 1.0 : 0.0); }
void F_directory_exists(BUILTIN_ARGS) {
  result = RValue(IsDirectory(File_NativePath(args[0].str)) ? 1.0 : 0.0);
}
void F_file_delete(BUILTIN_ARGS) {
  const std::string& name = args[0].str;
  if (RefusedInSecureMode(name)) {
    ReportError("In Secure mode you cannot delete file " + name);
    return;
  }
  std::string native = File_NativePath(name);
  if (IsFile(native)) File_Remove(native);
}
void F_file_rename(BUILTIN_ARGS) {
  const std::string &from = args[0].str, &to = args[1].str;
  if (RefusedInSecureMode(from) || RefusedInSecureMode(to)) {
    ReportError("In Secure mode you cannot rename file " + from + " into " + to);
    return;
  }
  std::string source = File_NativePath(from), target = File_NativePath(to);
  // Renaming never replaces a file that is already there.
  if (File_Info(source).kind == TFileKind::None || File_Info(target).kind != TFileKind::None) return;
  File_Rename(source, target);
}
void F_file_copy(BUILTIN_ARGS) {
  const std::string &from = args[0].str, &to = args[1].str;
  if (RefusedInSecureMode(from) || RefusedInSecureMode(to)) {
    ReportError("In Secure mode you cannot copy file " + from + " to " + to);
    return;
  }
  std::string source = File_NativePath(from);
  if (!IsFile(source)) return;
  File_Copy(source, File_NativePath(to));
}
void F_directory_create(BUILTIN_ARGS) {
  const std::string& name = args[0].str;
  if (RefusedInSecureMode(name)) {
    ReportError("In Secure mode you cannot create directory " + name);
    return;
  }
  File_MakeDirectories(File_NativePath(name));
}

// ---- directory search and attributes ----------------------------------------

// The attributes that keep a file out of a search unless the search asks for
// them (hidden, system, volume id, directory); read-only and archive files are
// always found.
constexpr int32_t kSpecialAttributes = 2 | 4 | 8 | 16;

bool LessIgnoringCase(const std::string& a, const std::string& b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::toupper(static_cast<unsigned char>(x)) < std::toupper(static_cast<unsigned char>(y));
  });
}

void EndSearch() {
  FileFunctions.searching = false;
  FileFunctions.found.clear();
  FileFunctions.next = 0;
}

// The names of the directory that match the mask and the attributes, "." and
// ".." first as a Windows folder lists them, then the rest by name.
std::vector<std::string> Search(const std::string& mask, int32_t attr) {
  std::vector<std::string> found;
  size_t cut = mask.find_last_of("\\/");
  std::string pattern = cut == std::string::npos ? mask : mask.substr(cut + 1);
  std::string dir = cut == std::string::npos ? "." : cut == 0 ? "/" : File_NativePath(mask.substr(0, cut));
  if (pattern.empty() || !IsDirectory(dir)) return found;
  std::vector<std::string> names;
  if (!File_ListDirectory(dir, names)) return found;
  std::sort(names.begin(), names.end(), LessIgnoringCase);
  if (File_NormalPath(dir) != "/") names.insert(names.begin(), {".", ".."});
  for (const std::string& name : names) {
    if (!File_MaskMatches(pattern, name)) continue;
    int32_t has = File_AttributesOf(dir + "/" + name);
    if (has < 0 || (has & ~attr & kSpecialAttributes) != 0) continue;
    found.push_back(name);
  }
  return found;
}

std::string NextFound() {
  if (!FileFunctions.searching || FileFunctions.next >= FileFunctions.found.size()) return std::string();
  return FileFunctions.found[FileFunctions.next++];
}

void F_file_find_first(BUILTIN_ARGS) {
  EndSearch();
  FileFunctions.found = Search(args[0].str, Value_Round(args[1].real));
  FileFunctions.searching = true;
  result.SetString(NextFound());
}
void F_file_find_next(BUILTIN_ARGS) { result.SetString(NextFound()); }
void F_file_find_close(BUILTIN_ARGS) { EndSearch(); }

void F_file_attributes(BUILTIN_ARGS) {
  int32_t has = File_AttributesOf(File_NativePath(args[0].str));
  result.SetReal(has < 0 ? -1 : (has & Value_Round(args[1].real)) != 0 ? 1 : 0);
}

// ---- the registry -----------------------------------------------------------

TRegistryRoot ExtRoot() { return Registry_RootFromNumber(FileFunctions.registryRoot); }

// A string read gives the empty string, a real read 0, for a value of the other kind.
void ReadRegistryString(TRegistryRoot root, const std::string& key, const std::string& name, RValue& result) {
  TRegistryValue v = Registry_Read(root, key, name);
  result.SetString(v.kind == TRegistryValue::Kind::String ? v.text : std::string());
}
void ReadRegistryReal(TRegistryRoot root, const std::string& key, const std::string& name, RValue& result) {
  TRegistryValue v = Registry_Read(root, key, name);
  result.SetReal(v.kind == TRegistryValue::Kind::Real ? v.real : 0);
}
// Whether the value exists. A missing key would be made here; a key without
// values shows nowhere, so the store is left as it is.
void RegistryExists(TRegistryRoot root, const std::string& key, const std::string& name, RValue& result) {
  result.SetReal(Registry_Read(root, key, name).kind != TRegistryValue::Kind::Missing ? 1 : 0);
}

void F_registry_write_string(BUILTIN_ARGS) {
  Registry_WriteString(TRegistryRoot::CurrentUser, Registry_GameKey(), args[0].str, args[1].str);
}
void F_registry_write_real(BUILTIN_ARGS) {
  Registry_WriteReal(TRegistryRoot::CurrentUser, Registry_GameKey(), args[0].str, args[1].real);
}
void F_registry_read_string(BUILTIN_ARGS) {
  ReadRegistryString(TRegistryRoot::CurrentUser, Registry_GameKey(), args[0].str, result);
}
void F_registry_read_real(BUILTIN_ARGS) {
  ReadRegistryReal(TRegistryRoot::CurrentUser, Registry_GameKey(), args[0].str, result);
}
void F_registry_exists(BUILTIN_ARGS) {
  RegistryExists(TRegistryRoot::CurrentUser, Registry_GameKey(), args[0].str, result);
}
void F_registry_set_root(BUILTIN_ARGS) { FileFunctions.registryRoot = Value_Round(args[0].real); }

// In secure mode a game writes only its own values, through the plain functions.
bool RefusedRegistryWrite(const std::string& key) {
  if (!SecureMode) return false;
  ReportError("In Secure mode you cannot write registry entries in " + key);
  return true;
}
void F_registry_write_string_ext(BUILTIN_ARGS) {
  if (!RefusedRegistryWrite(args[0].str))
    Registry_WriteString(ExtRoot(), args[0].str, args[1].str, args[2].str);
}
void F_registry_write_real_ext(BUILTIN_ARGS) {
  if (!RefusedRegistryWrite(args[0].str))
    Registry_WriteReal(ExtRoot(), args[0].str, args[1].str, args[2].real);
}
void F_registry_read_string_ext(BUILTIN_ARGS) {
  ReadRegistryString(ExtRoot(), args[0].str, args[1].str, result);
}
void F_registry_read_real_ext(BUILTIN_ARGS) { ReadRegistryReal(ExtRoot(), args[0].str, args[1].str, result); }
void F_registry_exists_ext(BUILTIN_ARGS) { RegistryExists(ExtRoot(), args[0].str, args[1].str, result); }

// ---- other programs ---------------------------------------------------------

bool RefusedProgram(const std::string& prog) {
  if (!SecureMode) return false;
  ReportError("In Secure mode you cannot execute program " + prog);
  return true;
}

// The game waits, keeping its window answering, until the program ends or
// the player asks the runner itself to stop.
void WaitForProgram(int64_t handle) {
  constexpr int64_t kCheckMs = 50;
  while (!Process_WaitFor(handle, kCheckMs)) {
    Platform().PumpEvents(Game.stepCount);
    if (Process_StopRequested()) return;
  }
}

void F_execute_program(BUILTIN_ARGS) {
  const std::string& prog = args[0].str;
  if (RefusedProgram(prog)) return;
  int64_t handle = Process_Start(prog, Process_SplitArguments(args[1].str));
  if (handle == 0) {
    ReportError("Cannot execute " + prog);
    return;
  }
  if (args[2].real >= 0.5) WaitForProgram(handle);
}

// "http://...", "mailto:...": an address, not a file (a drive letter is no scheme).
bool IsAddress(const std::string& s) {
  size_t colon = s.find(':');
  if (colon == std::string::npos || colon < 2 || !std::isalpha(static_cast<unsigned char>(s[0])))
    return false;
  for (size_t i = 1; i < colon; ++i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return false;
  }
  return true;
}

// A program runs with the arguments; a document or an address goes to the
// desktop's opener, which takes no arguments of ours.
void F_execute_shell(BUILTIN_ARGS) {
  const std::string& prog = args[0].str;
  if (RefusedProgram(prog)) return;
  bool started;
  if (Process_IsProgram(prog))
    started = Process_Start(prog, Process_SplitArguments(args[1].str)) != 0;
  else if (IsAddress(prog))
    started = Process_OpenWithDesktop(prog);
  else
    started = File_Exists(prog) && Process_OpenWithDesktop(File_NativePath(prog));
  if (!started) ReportError("Cannot execute " + prog);
}

// ---- the command line -------------------------------------------------------

// The parameters after the program's own path.
void F_parameter_count(BUILTIN_ARGS) {
  size_t n = Process_CommandLine().size();
  result.SetReal(n > 0 ? static_cast<double>(n - 1) : 0);
}

// Parameter n; 0 is the program's own path. Outside the list: the empty string.
void F_parameter_string(BUILTIN_ARGS) {
  const auto& line = Process_CommandLine();
  int32_t n = Value_Round(args[0].real);
  result.SetString(n >= 0 && n < static_cast<int32_t>(line.size()) ? line[n] : std::string());
}

}  // namespace

std::string Registry_GameKey() { return "\\Software\\Tessaly\\" + std::to_string(Game.gameId); }

int32_t File_AttributesOf(const std::string& nativePath) {
  TFileInfo info = File_Info(nativePath);
  if (info.kind == TFileKind::None) return -1;
  int32_t attr = 0;
  constexpr uint32_t kOwnerWrite = 0200;
  if ((info.permissions & kOwnerWrite) == 0) attr |= 1;
  std::string normal = File_NormalPath(nativePath);
  std::string base = normal.substr(normal.find_last_of('/') + 1);
  if (base.size() > 1 && base[0] == '.' && base != "..") attr |= 2;
  if (info.kind == TFileKind::Directory)
    attr |= 16;
  else if (info.kind == TFileKind::Regular)
    attr |= 32;
  else
    attr |= 4;
  return attr;
}

TFunctionBindings Function_File_Bindings() {
  static constexpr TFunctionBinding kFunctions[] = {
      {"file_open_read", F_file_open_read, "opens the text file fname for reading (closing the open one)"},
      {"file_open_write", F_file_open_write,
       "creates or empties the text file fname and opens it for writing"},
      {"file_open_append", F_file_open_append,
       "opens the text file fname for writing at its end, creating it when missing"},
      {"file_close", F_file_close, "closes the open text file"},
      {"file_read_string", F_file_read_string, "the rest of the current line of the open file"},
      {"file_read_real", F_file_read_real, "the next number of the open file"},
      {"file_readln", F_file_readln, "skips to the start of the next line of the open file"},
      {"file_eof", F_file_eof, "whether the open file has been read to its end"},
      {"file_write_string", F_file_write_string, "writes str to the open file"},
      {"file_write_real", F_file_write_real, "writes the number x to the open file"},
      {"file_writeln", F_file_writeln, "writes a line end to the open file"},
      {"file_exists", F_file_exists, "whether the file fname exists"},
      {"file_delete", F_file_delete, "deletes the file fname"},
      {"file_rename", F_file_rename, "renames the file oldname to newname"},
      {"file_copy", F_file_copy, "copies the file fname to newname, replacing it"},
      {"directory_exists", F_directory_exists, "whether the directory dname exists"},
      {"directory_create", F_directory_create, "creates the directory dname with any missing parents"},
      {"file_find_first", F_file_find_first,
       "the first file name matching mask with any of the attributes attr (fa_ constants); empty when none"},
      {"file_find_next", F_file_find_next,
       "the next file name of the search file_find_first began; empty when none is left"},
      {"file_find_close", F_file_find_close, "ends the search file_find_first began"},
      {"file_attributes", F_file_attributes,
       "whether the file fname has any of the attributes attr (fa_ constants); -1 when it does not exist"},
      {"registry_write_string", F_registry_write_string,
       "stores the text str under name in this game's registry (kept between runs)"},
      {"registry_write_real", F_registry_write_real,
       "stores the number x under name in this game's registry (kept between runs)"},
      {"registry_read_string", F_registry_read_string,
       "the text stored under name in this game's registry; empty when none"},
      {"registry_read_real", F_registry_read_real,
       "the number stored under name in this game's registry; 0 when none"},
      {"registry_exists", F_registry_exists, "whether a value is stored under name in this game's registry"},
      {"registry_write_string_ext", F_registry_write_string_ext,
       "stores the text str under name in key of the chosen registry root"},
      {"registry_write_real_ext", F_registry_write_real_ext,
       "stores the number x under name in key of the chosen registry root"},
      {"registry_read_string_ext", F_registry_read_string_ext,
       "the text stored under name in key of the chosen registry root; empty when none"},
      {"registry_read_real_ext", F_registry_read_real_ext,
       "the number stored under name in key of the chosen registry root; 0 when none"},
      {"registry_exists_ext", F_registry_exists_ext,
       "whether a value is stored under name in key of the chosen registry root"},
      {"registry_set_root", F_registry_set_root,
       "chooses the registry root of the _ext functions: 0 current user, 1 local machine, 2 classes root, 3 "
       "users"},
      {"execute_program", F_execute_program,
       "starts the program prog with the arguments args, waiting for it to end when wait is set"},
      {"execute_shell", F_execute_shell,
       "opens prog (a program, a document or an address) with the arguments args, without waiting"},
      {"parameter_count", F_parameter_count, "the number of command-line parameters of the game"},
      {"parameter_string", F_parameter_string, "command-line parameter n (0: the program itself)"},
  };
  return kFunctions;
}
