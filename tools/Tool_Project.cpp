// The game as the tool holds it, moved to and from the runner's tables, and
// the names that the project format uses for numbers.
#include "Tool_Project.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "Files/Code/Script_Main.h"
#include "Files/Platform/Platform_Text.h"
#include "Files/Platform/Platform_Window.h"
#include "Files/Sound/Sound_Main.h"
#include "Files/World/Background_Main.h"
#include "Files/World/DataFile_Main.h"
#include "Files/World/Game_State.h"
#include "Files/World/Object_Main.h"
#include "Files/World/Path_Main.h"
#include "Files/World/Room_Main.h"
#include "Files/World/Sprite_Main.h"
#include "Files/World/TimeLine_Main.h"
#include "Runner_Form.h"
#include "Runner_Reset.h"
#include "Tool_Common.h"

// Opens the file first so that a bad path gets the system's reason, reads the seed if asked for,
// then runs the runner's loader headless and moves the result into game. The global tables are
// cleared whether or not the load succeeds.
bool Tool_LoadGameData(const std::string& path, TGameData& game, int32_t* seed, bool progress) {
  // Checked here first: the loader would otherwise try a copy of a file it
  // cannot open, which makes no sense for a tool.
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) {
    std::fprintf(stderr, "%s: %s\n", path.c_str(), std::strerror(errno));
    return false;
  }
  uint8_t word[4] = {};
  // The seed is the little-endian 32-bit word four bytes after kGameDataOffset; bytes 01 00 00 00
  // give 1. If the seek or read fails, *seed is left as it was.
  if (seed && std::fseek(f, static_cast<long>(kGameDataOffset) + 4, SEEK_SET) == 0 &&
      std::fread(word, 1, 4, f) == 4)
    *seed = static_cast<int32_t>(word[0] | (word[1] << 8) | (word[2] << 16) | (uint32_t(word[3]) << 24));
  std::fclose(f);
  Platform_SetHeadless(true);
  Platform_SetProgressEcho(progress ? Tool_EchoProgress : nullptr);
  bool ok = false;
  // An exception from the loader is not passed on: a generic message is shown instead and false
  // comes back.
  try {
    ok = Runner_LoadGame(path);
  } catch (const std::exception&) {
    Platform_MessageBox(kUnexpectedErrorMessage);
  }
  // The progress echo is reset after the load, so later loads do not echo unless asked.
  Platform_SetProgressEcho(nullptr);
  if (ok) Tool_TakeLoadedGame(game);
  Runtime_ClearResources();
  return ok;
}

// Moves each global table into g, then resets Options and clears the runtime resources, so that
// nothing of the game stays behind in the globals.
void Tool_TakeLoadedGame(TGameData& g) {
  g.debug = Game.debugMode;
  g.gameId = Game.gameId;
  std::memcpy(g.multiplayerId, Game.multiplayerId, 16);
  g.options = std::move(Options);
  g.sounds = std::move(Sounds);
  g.sprites = std::move(Sprites);
  g.backgrounds = std::move(Backgrounds);
  g.paths = std::move(Paths);
  g.scripts = std::move(Scripts);
  g.dataFiles = std::move(DataFiles);
  g.timeLines = std::move(TimeLines);
  g.objects = std::move(Objects);
  g.rooms = std::move(Rooms);
  g.lastInstanceId = LastInstanceId;
  g.lastTileId = LastTileId;
  g.gameInfo = std::move(GameInfo);
  g.libraryInit = std::move(LibraryInitCode);
  g.roomOrder = std::move(RoomOrder);
  Options = TOptions();
  Runtime_ClearResources();
}

// The reverse of Tool_TakeLoadedGame: g's tables are moved into the globals and are left
// moved-from. Globals that g has no field for are not touched.
void Tool_InstallGame(TGameData& g) {
  Game.debugMode = g.debug;
  Game.gameId = g.gameId;
  std::memcpy(Game.multiplayerId, g.multiplayerId, 16);
  Options = std::move(g.options);
  Sounds = std::move(g.sounds);
  Sprites = std::move(g.sprites);
  Backgrounds = std::move(g.backgrounds);
  Paths = std::move(g.paths);
  Scripts = std::move(g.scripts);
  DataFiles = std::move(g.dataFiles);
  TimeLines = std::move(g.timeLines);
  Objects = std::move(g.objects);
  Rooms = std::move(g.rooms);
  LastInstanceId = g.lastInstanceId;
  LastTileId = g.lastTileId;
  GameInfo = std::move(g.gameInfo);
  LibraryInitCode = std::move(g.libraryInit);
  RoomOrder = std::move(g.roomOrder);
}

// ---- names ----

namespace {
// Copies the event table's names for one kind of sub-number into a name table.
TNameTable NamesOf(TEventSubKind kind) {
  TNameTable t;
  for (const auto& e : EventTable_Names(kind)) t.push_back({e.name, e.value});
  return t;
}
}  // namespace

// Each name table below is built once, on its first call, and the same table is returned after
// that.
const TNameTable& Tool_EventTypeNames() {
  static const TNameTable t = [] {
    TNameTable names;
    for (const auto& e : EventTable_Types()) names.push_back({e.name, e.type});
    return names;
  }();
  return t;
}

const TNameTable& Tool_StepEventNames() {
  static const TNameTable t = NamesOf(TEventSubKind::kStep);
  return t;
}

const TNameTable& Tool_MouseEventNames() {
  static const TNameTable t = NamesOf(TEventSubKind::kMouse);
  return t;
}

const TNameTable& Tool_OtherEventNames() {
  static const TNameTable t = NamesOf(TEventSubKind::kOther);
  return t;
}

const TNameTable& Tool_KeyNames() {
  static const TNameTable t = NamesOf(TEventSubKind::kKey);
  return t;
}

// Null for every kind that has no name table of its own, such as object and plain number
// sub-numbers.
const TNameTable* Tool_SubNames(TEventSubKind kind) {
  switch (kind) {
    case TEventSubKind::kStep:
      return &Tool_StepEventNames();
    case TEventSubKind::kKey:
      return &Tool_KeyNames();
    case TEventSubKind::kMouse:
      return &Tool_MouseEventNames();
    case TEventSubKind::kOther:
      return &Tool_OtherEventNames();
    default:
      return nullptr;
  }
}

// The action kinds by number, 0 to 7.
const TNameTable& Tool_ActionKindNames() {
  static const TNameTable t = {{"normal", 0}, {"begin_block", 1}, {"end_block", 2},    {"else", 3},
                               {"exit", 4},   {"repeat", 5},      {"set_variable", 6}, {"code", 7}};
  return t;
}

const TNameTable& Tool_ExecutionNames() {
  static const TNameTable t = {{"none", 0}, {"function", 1}, {"code", 2}};
  return t;
}

const TNameTable& Tool_SoundKindNames() {
  static const TNameTable t(Sound_KindNames().begin(), Sound_KindNames().end());
  return t;
}

const TNameTable& Tool_ExportModeNames() {
  static const TNameTable t(DataFile_ExportNames().begin(), DataFile_ExportNames().end());
  return t;
}

const TNameTable& Tool_PathEndNames() {
  static const TNameTable t(Path_EndNames().begin(), Path_EndNames().end());
  return t;
}

const TNameTable& Tool_ProgressBarNames() {
  static const TNameTable t(Options_ProgressBarNames().begin(), Options_ProgressBarNames().end());
  return t;
}

// The first entry with this value wins; empty when no entry has it.
std::string Tool_NameOf(std::span<const TNamedValue> table, int32_t value) {
  for (const auto& e : table)
    if (e.value == value) return e.name;
  return std::string();
}

// A case-sensitive match against each name in turn; on no match, value is left as it was.
bool Tool_ValueOf(std::span<const TNamedValue> table, const std::string& name, int32_t& value) {
  for (const auto& e : table)
    if (name == e.name) {
      value = e.value;
      return true;
    }
  return false;
}

// An unknown type is named by its number and treated as having number sub-numbers. Sub 0 of a kind
// with no sub-numbers, or of step, gives just the type name. An object sub uses objectName, and a
// sub with no name falls back to its digits, so an empty objectName gives "collision:5".
std::string Tool_EventKey(int32_t type, int32_t sub, const std::string& objectName) {
  const TEventTypeEntry* t = EventTable_Type(type);
  std::string typeName = t ? t->name : std::to_string(type);
  TEventSubKind kind = t ? t->sub : TEventSubKind::kNumber;
  // Events without a sub-number, and the normal step, go by the type alone.
  if ((kind == TEventSubKind::kNone || kind == TEventSubKind::kStep) && sub == 0) return typeName;
  std::string subName;
  if (kind == TEventSubKind::kObject)
    subName = objectName;
  else if (const TNameTable* names = Tool_SubNames(kind))
    subName = Tool_NameOf(*names, sub);
  if (subName.empty()) subName = std::to_string(sub);
  return typeName + ":" + subName;
}

// ---- text ----

bool Tool_FromUtf8(const std::string& text, std::string& bytes, uint32_t* bad) {
  bytes.clear();
  bytes.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    unsigned char b = text[i];
    uint32_t c;
    int extra;
    if (b < 0x80)
      c = b, extra = 0;
    else if ((b & 0xE0) == 0xC0)
      c = b & 0x1F, extra = 1;
    else if ((b & 0xF0) == 0xE0)
      c = b & 0x0F, extra = 2;
    else if ((b & 0xF8) == 0xF0)
      c = b & 0x07, extra = 3;
    else
      c = b, extra = 0;  // not UTF-8 at all: keep the byte
    // A sequence cut short by the end of the text keeps its lead byte as a raw byte instead of
    // reading past the end.
    if (extra && i + extra >= text.size()) c = b, extra = 0;
    for (int k = 1; k <= extra; ++k) c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    i += 1 + extra;
    if (c < 0x80 || (c >= 0x80 && c <= 0xFF)) {
      bytes += static_cast<char>(c);
      continue;
    }
    int byte = Text_HighControlByte(c);
    // A code point that has no byte stops the conversion: bad gets it, and bytes holds what was
    // converted up to that point.
    if (byte < 0) {
      if (bad) *bad = c;
      return false;
    }
    bytes += static_cast<char>(byte);
  }
  return true;
}

// The low byte is red: 0x00332211 gives "#112233".
std::string Tool_ColorText(int32_t color) {
  uint32_t c = static_cast<uint32_t>(color);
  char buf[16];
  std::snprintf(buf, sizeof buf, "#%02X%02X%02X", c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
  return buf;
}

// Takes exactly '#' and six hex digits in either case. "#112233" reads as 0x112233, and the red
// and blue bytes are swapped to give 0x00332211.
bool Tool_ParseColor(const std::string& text, int32_t& color) {
  if (text.size() != 7 || text[0] != '#') return false;
  uint32_t rgb = 0;
  for (size_t i = 1; i < 7; ++i) {
    char ch = text[i];
    int d = ch >= '0' && ch <= '9'   ? ch - '0'
            : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10
            : ch >= 'A' && ch <= 'F' ? ch - 'A' + 10
                                     : -1;
    if (d < 0) return false;
    rgb = rgb * 16 + d;
  }
  color = static_cast<int32_t>(((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16));
  return true;
}

// ---- line ends of code ----

std::string Tool_GameLineEnds(const std::string& text) {
  // Text with any CR, or with no LF, comes back unchanged; otherwise "a\nb" becomes "a\r\nb".
  if (text.find('\r') != std::string::npos || text.find('\n') == std::string::npos) return text;
  std::string out;
  out.reserve(text.size() + text.size() / 16);
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

// Line ends are counted as all CR LF only when each CR has an LF right after it and each LF has a
// CR right before it. "a\r\nb" is written as "a\nb" and gives false; "a\nb" is kept and gives
// true; "ab" is kept and gives false.
bool Tool_ProjectLineEnds(const std::string& stored, std::string& written) {
  bool lineEnds = false, allCrLf = true;
  for (size_t i = 0; i < stored.size(); ++i) {
    if (stored[i] == '\r') {
      lineEnds = true;
      if (i + 1 >= stored.size() || stored[i + 1] != '\n') allCrLf = false;
    } else if (stored[i] == '\n') {
      lineEnds = true;
      if (i == 0 || stored[i - 1] != '\r') allCrLf = false;
    }
  }
  if (!lineEnds || !allCrLf) {
    written = stored;
    return lineEnds;
  }
  written.clear();
  written.reserve(stored.size());
  for (char c : stored)
    if (c != '\r') written += c;
  return false;
}
