// The text file of game code (read with CR LF or LF, written with CR LF) and
// the file and directory functions, with the secure-mode refusals.
#include "Function_File.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "../Code/Code_Error.h"
#include "../Code/Code_Function.h"
#include "../Code/Code_Value.h"
#include "../Platform/Platform_File.h"
#include "../Platform/Platform_Process.h"
#include "../World/DataFile_Main.h"
#include "Function_Math.h"

namespace fs = std::filesystem;

TTextFileState TextFile;

void TextFile_Reset() { TextFile = TTextFileState(); }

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

bool IsFile(const std::string& native) {
  std::error_code ec;
  auto st = fs::status(native, ec);
  return !ec && fs::exists(st) && !fs::is_directory(st);
}
bool IsDirectory(const std::string& native) {
  std::error_code ec;
  return fs::is_directory(native, ec);
}

void OpenText(const std::string& native, const char* mode, int32_t state) {
  std::FILE* f = std::fopen(native.c_str(), mode);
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

void F_file_open_read(BUILTIN_ARGS) {
  TextFile_Reset();
  const std::string& name = args[0].str;
  std::string native = File_NativePath(name);
  if (IsFile(native)) OpenText(native, "rb", TTextFileState::kReading);
}
void F_file_open_write(BUILTIN_ARGS) {
  TextFile_Reset();
  const std::string& name = args[0].str;
  if (RefusedInSecureMode(name))
    ReportError("In secure mode you cannot write file " + name);
  else
    OpenText(File_NativePath(name), "wb", TTextFileState::kWriting);
}
void F_file_open_append(BUILTIN_ARGS) {
  TextFile_Reset();
  const std::string& name = args[0].str;
  if (RefusedInSecureMode(name))
    ReportError("In secure mode you cannot append to file " + name);
  else
    OpenText(File_NativePath(name), "ab", TTextFileState::kWriting);
}
void F_file_close(BUILTIN_ARGS) { TextFile_Reset(); }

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
  std::error_code ec;
  if (IsFile(native)) fs::remove(native, ec);
}
void F_file_rename(BUILTIN_ARGS) {
  const std::string &from = args[0].str, &to = args[1].str;
  if (RefusedInSecureMode(from) || RefusedInSecureMode(to)) {
    ReportError("In Secure mode you cannot rename file " + from + " into " + to);
    return;
  }
  std::string source = File_NativePath(from), target = File_NativePath(to);
  std::error_code ec;
  // Renaming never replaces a file that is already there.
  if (!fs::exists(source, ec) || fs::exists(target, ec)) return;
  fs::rename(source, target, ec);
}
void F_file_copy(BUILTIN_ARGS) {
  const std::string &from = args[0].str, &to = args[1].str;
  if (RefusedInSecureMode(from) || RefusedInSecureMode(to)) {
    ReportError("In Secure mode you cannot copy file " + from + " to " + to);
    return;
  }
  std::string source = File_NativePath(from);
  if (!IsFile(source)) return;
  std::error_code ec;
  fs::copy_file(source, File_NativePath(to), fs::copy_options::overwrite_existing, ec);
}
void F_directory_create(BUILTIN_ARGS) {
  const std::string& name = args[0].str;
  if (RefusedInSecureMode(name)) {
    ReportError("In Secure mode you cannot create directory " + name);
    return;
  }
  std::error_code ec;
  fs::create_directories(File_NativePath(name), ec);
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

TFunctionBindings Function_File_Bindings() {
  static constexpr TFunctionBinding kFunctions[] = {
      {"file_open_read", F_file_open_read},
      {"file_open_write", F_file_open_write},
      {"file_open_append", F_file_open_append},
      {"file_close", F_file_close},
      {"file_read_string", F_file_read_string},
      {"file_read_real", F_file_read_real},
      {"file_readln", F_file_readln},
      {"file_eof", F_file_eof},
      {"file_write_string", F_file_write_string},
      {"file_write_real", F_file_write_real},
      {"file_writeln", F_file_writeln},
      {"file_exists", F_file_exists},
      {"file_delete", F_file_delete},
      {"file_rename", F_file_rename},
      {"file_copy", F_file_copy},
      {"directory_exists", F_directory_exists},
      {"directory_create", F_directory_create},
      {"parameter_count", F_parameter_count},
      {"parameter_string", F_parameter_string},
  };
  return kFunctions;
}
