// A whole game as the tool handles it, apart from the runner's global
// tables: what a project folder builds into and what an unpacked game file
// is written from, with the names the project format gives to numbers.
#pragma once

#include <cstdint>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "Files/Code/Script_Class.h"
#include "Files/Platform/Platform_Text.h"
#include "Files/Sound/Sound_Class.h"
#include "Files/Support/Support_Table.h"
#include "Files/Windows/Help_Main.h"
#include "Files/World/Background_Class.h"
#include "Files/World/DataFile_Class.h"
#include "Files/World/Event_Table.h"
#include "Files/World/Object_Class.h"
#include "Files/World/Option_Main.h"
#include "Files/World/Path_Class.h"
#include "Files/World/Room_Class.h"
#include "Files/World/Sprite_Class.h"
#include "Files/World/TimeLine_Class.h"

struct TGameData {
  bool debug = false;
  int32_t gameId = 0;
  uint8_t multiplayerId[16] = {};
  TOptions options;
  TResourceTable<CSound> sounds;
  TResourceTable<CSprite> sprites;
  TResourceTable<CBackground> backgrounds;
  TResourceTable<CPath> paths;
  TResourceTable<CScript> scripts;
  TResourceTable<CDataFile> dataFiles;
  TResourceTable<CTimeLine> timeLines;
  TResourceTable<CObject> objects;
  TResourceTable<CRoom> rooms;
  int32_t lastInstanceId = 100000;
  int32_t lastTileId = 10000000;
  TGameInfo gameInfo;
  std::vector<std::string> libraryInit;
  std::vector<int32_t> roomOrder;
};

// Loads a game file (or a program file carrying one) with the runner's own
// loader, headless, and moves it out of the global tables. The loader's
// message goes to stderr; false when the file cannot be loaded. The seed
// comes back from the header when asked for.
bool Tool_LoadGameData(const std::string& path, TGameData& game, int32_t* seed = nullptr,
                       bool progress = false);

// Moves the game that Runner_LoadGame loaded out of the global tables.
void Tool_TakeLoadedGame(TGameData& game);
// Moves a game into the global tables, where the game file writer reads it.
void Tool_InstallGame(TGameData& game);

// Every difference between two games, field by field and byte by byte, as
// readable lines ("objects[2] 'obj_ball': depth: 0 / 5"); at most max lines.
std::vector<std::string> Tool_CompareGames(const TGameData& a, const TGameData& b, size_t max = 50);

// ---- the project format ----

// The files of a project: a folder on disk, or files held in memory (paths
// relative to the root, with '/').
using TProjectFiles = std::map<std::string, std::vector<uint8_t>>;
struct TProjectSource {
  std::string root;
  const TProjectFiles* memory = nullptr;  // when set, files are read from here only
};

// A piece of code that the runner compiles, with the place in the project
// it was written: kept while a project is read so that the build can compile
// every piece and point at the faulty ones.
struct TCodePiece {
  std::string text;         // what the runner compiles
  bool expression = false;  // an action argument, compiled as an expression
  std::string file;         // the project file it is written in: a code file or a JSON file
  std::string path;         // the way to it inside that JSON file; empty for a code file
  bool addedCr = false;     // each LF written became CR LF in text
  // The pieces of one action (its program, then its arguments) share a
  // group: the runner prepares them in turn and stops at the first error.
  int32_t group = 0;
};

// Builds a game from a project. False with a message naming the file and
// the field when the project is broken; warnings are collected on the way.
// When code is given, every piece of code the runner compiles is listed there.
bool Tool_ReadProject(const TProjectSource& source, TGameData& game, std::string& error,
                      std::vector<std::string>& warnings, std::vector<TCodePiece>* code = nullptr);

// Game code ends its lines with CR LF (the runner counts lines by CR). Code
// that a project gives with no CR anywhere has every LF turned into CR LF;
// code with a CR anywhere is taken byte for byte.
std::string Tool_GameLineEnds(const std::string& text);
// The text to write into a project for code as a game stores it: code whose
// line ends are all CR LF is written with LF alone (the rule above gives the
// CR back) and false comes back; any other code with line ends (LF without
// CR, lone CR, or a mix) is written as it is, and true says that the project
// must mark it "line_ends": "keep" so that the build keeps its bytes.
bool Tool_ProjectLineEnds(const std::string& stored, std::string& written);
// Turns a game into project files (game.json and the files it refers to).
void Tool_WriteProject(const TGameData& game, TProjectFiles& files, std::vector<std::string>& warnings);

// One action as the project writes it, read back on its own (objects are
// named through objectNames); used to pick the shortest faithful form.
bool Tool_ParseAction(const nlohmann::json& j, const std::map<std::string, int32_t>& objectNames,
                      CAction& action, std::string& error);
bool Tool_SameAction(const CAction& a, const CAction& b);

// ---- names for numbers ----
// (The event and key names come from the event table.)

// (TNamedValue comes with the record fields.)
using TNameTable = std::vector<TNamedValue>;

const TNameTable& Tool_EventTypeNames();   // create, destroy, alarm, step, ...
const TNameTable& Tool_StepEventNames();   // normal, begin, end
const TNameTable& Tool_MouseEventNames();  // left_button, ..., joystick2_button8
const TNameTable& Tool_OtherEventNames();  // outside, ..., user7
const TNameTable& Tool_KeyNames();         // left, space, enter, f1, A..Z, digit0..digit9
// The names of one kind of event sub-number (one of the four above); null
// for the kinds that have no names.
const TNameTable* Tool_SubNames(TEventSubKind kind);
const TNameTable& Tool_ActionKindNames();   // normal, begin_block, ..., code
const TNameTable& Tool_ExecutionNames();    // none, function, code
const TNameTable& Tool_SoundKindNames();    // none, wave, music, mp3, other
const TNameTable& Tool_ExportModeNames();   // none, temporary, working_directory, font
const TNameTable& Tool_PathEndNames();      // stop, restart, closed, reverse, continue
const TNameTable& Tool_ProgressBarNames();  // none, default, own

// The name of a value in a table, or empty when it has none.
std::string Tool_NameOf(std::span<const TNamedValue> table, int32_t value);
// The value of a name (exact match); false when the table has no such name.
bool Tool_ValueOf(std::span<const TNamedValue> table, const std::string& name, int32_t& value);

// ---- the fields of a record ----
// A record that lists its fields (Options_Fields() and the like) is read,
// written, compared and shown field by field in that order; the content
// fields are files, which each use places itself.

// Visitors from lambdas: std::visit(TOverloaded{[](bool) {...}, [](int) {...}}, v).
template <class... F>
struct TOverloaded : F... {
  using F::operator()...;
};
// Spelt out for compilers without deduction for aggregates (clang 14).
template <class... F>
TOverloaded(F...) -> TOverloaded<F...>;

// The key of an event in a project ("create", "alarm:3", "keyboard:left",
// "collision:obj_wall"); objectName gives the name to use for an object
// number, or empty when the number must stay a number.
std::string Tool_EventKey(int32_t type, int32_t sub, const std::string& objectName);

// Game strings are 8-bit (Windows-1252); project text is UTF-8. Every byte
// maps to one character and back (Text_ToUtf8), so nothing is lost either
// way. False (with the offending character in bad) when the text holds a
// character that has no byte.
bool Tool_FromUtf8(const std::string& text, std::string& bytes, uint32_t* bad = nullptr);

// 0x00BBGGRR as "#RRGGBB", and back.
std::string Tool_ColorText(int32_t color);
bool Tool_ParseColor(const std::string& text, int32_t& color);
