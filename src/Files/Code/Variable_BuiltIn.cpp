// The built-in variable table, and the handlers of the variables whose
// state belongs to the script language itself.
#include "Variable_BuiltIn.h"

#include <ctime>
#include <unordered_map>
#include <vector>

#include "../Platform/Platform_File.h"
#include "../Platform/Platform_Time.h"
#include "../Support/Support_Error.h"
#include "../Support/Support_File.h"
#include "../Values/Variable_Main.h"
#include "../World/DataFile_Main.h"
#include "../World/Game_State.h"
#include "../World/Instance_Class.h"

namespace {
// Rows sit in id order, so a variable's id is its position in rows; ids maps each name back to
// that position for lookups by name.
struct TTable {
  std::vector<TBuiltinVariable> rows;
  std::unordered_map<std::string, int32_t> ids;

  // Once kBuiltinVariableMax rows exist, the name is dropped with no row and no id. A repeated
  // name still adds a row, but emplace keeps the first id, so lookups by name reach only the
  // earlier row. The getter and setter start null until something binds them.
  void Add(const std::string& name, bool settable, const std::string& description) {
    if (static_cast<int32_t>(rows.size()) >= kBuiltinVariableMax) return;
    ids.emplace(name, static_cast<int32_t>(rows.size()));
    rows.push_back({name, nullptr, nullptr, settable, description});
  }
  // Accepts any iterable of rows with name, settable and description fields, such as the constexpr
  // arrays below, and adds them in order, so their ids follow one another.
  template <class Rows>
  void AddRows(const Rows& table) {
    for (const auto& row : table) Add(row.name, row.settable, row.description);
  }

  TTable();
};

// ---- handlers of the language's own variables ----

bool GetId(CInstance* i, int32_t, RValue& out) {
  // Reads the instance passed as self and ignores the element index, as every scalar getter here
  // does; the row is read-only, so it has no setter.
  out.SetReal(i->id);
  return true;
}
// Like id, a plain read of self with no setter, so writes stop at the settable check in
// BuiltinVar_Write.
bool GetObjectIndex(CInstance* i, int32_t, RValue& out) {
  out.SetReal(i->objectIndex);
  return true;
}

// Reads the global flag rather than the instance, giving 1 for true and 0 for false.
bool GetArgumentRelative(CInstance*, int32_t, RValue& out) {
  out.SetReal(ArgumentRelative ? 1 : 0);
  return true;
}

// Maps any index outside 0 to kScriptArgumentCount - 1 onto slot 0, so both argument[-1] and
// argument[kScriptArgumentCount] read and write argument[0], the same rule Variable_Element
// applies to alarms.
int32_t ArgumentSlot(int32_t index) { return index >= 0 && index < kScriptArgumentCount ? index : 0; }
// Copies the whole stored value, so a string argument reads back as a string and a real as a real;
// the value comes from Variable_Arguments, not from the instance.
bool GetArgument(CInstance*, int32_t index, RValue& out) {
  out = Variable_Arguments()[ArgumentSlot(index)];
  return true;
}
// Replaces both the slot's value and its kind; argument[2] = "a" also makes argument2 read "a",
// since both handlers index the same Variable_Arguments slot 2.
bool SetArgument(CInstance*, int32_t index, const RValue& v) {
  Variable_Arguments()[ArgumentSlot(index)] = v;
  return true;
}
// N is fixed at compile time, and BindArguments instantiates it only for 0 to kScriptArgumentCount
// - 1, so no range check is needed.
template <int N>
bool GetArgumentN(CInstance*, int32_t, RValue& out) {
  out = Variable_Arguments()[N];
  return true;
}
template <int N>
bool SetArgumentN(CInstance*, int32_t, const RValue& v) {
  Variable_Arguments()[N] = v;
  return true;
}

// The four event getters read the global EventContext at the moment of the read, whatever instance
// is passed; none of them has a setter.
bool GetEventType(CInstance*, int32_t, RValue& out) {
  out.SetReal(EventContext.eventType);
  return true;
}
bool GetEventNumber(CInstance*, int32_t, RValue& out) {
  out.SetReal(EventContext.eventNumber);
  return true;
}
bool GetEventObject(CInstance*, int32_t, RValue& out) {
  out.SetReal(EventContext.objectIndex);
  return true;
}
bool GetEventAction(CInstance*, int32_t, RValue& out) {
  out.SetReal(EventContext.actionNumber);
  return true;
}

bool GetErrorOccurred(CInstance*, int32_t, RValue& out) {
  // Reports the global ErrorState flag as 1 or 0.
  out.SetReal(ErrorState.occurred ? 1 : 0);
  return true;
}
bool SetErrorOccurred(CInstance*, int32_t, const RValue& v) {
  // Any value of 0.5 or more sets the flag, so 0.5 is true here, while boolean instance variables
  // going through Variable_AsBool treat 0.5 as false; 0.4 and negative values clear it.
  ErrorState.occurred = v.real >= 0.5;
  return true;
}
bool GetErrorLast(CInstance*, int32_t, RValue& out) {
  out.SetString(ErrorState.last);
  return true;
}
bool SetErrorLast(CInstance*, int32_t, const RValue& v) {
  // Copies v.str whatever the value's kind; no number is turned into text here.
  ErrorState.last = v.str;
  return true;
}

bool GetSecureMode(CInstance*, int32_t, RValue& out) {
  // Read-only: the global SecureMode flag as 1 or 0.
  out.SetReal(SecureMode ? 1 : 0);
  return true;
}
bool GetGameId(CInstance*, int32_t, RValue& out) {
  // Read-only: the id held in the global game state.
  out.SetReal(Game.gameId);
  return true;
}
bool GetWorkingDirectory(CInstance*, int32_t, RValue& out) {
  // Asked of File_WorkingDirectory on every read rather than stored in the table.
  out.SetString(File_WorkingDirectory());
  return true;
}
bool GetTempDirectory(CInstance*, int32_t, RValue& out) {
  // Like the working directory, taken from TempDir_Path on every read.
  out.SetString(TempDir_Path());
  return true;
}

bool GetCurrentTime(CInstance*, int32_t, RValue& out) {
  // The millisecond count becomes a real; a double keeps whole counts exact up to 2^53.
  out.SetReal(static_cast<double>(Time_Milliseconds()));
  return true;
}

// Each date and time getter calls this separately, so reading several fields takes several
// snapshots, and reads that straddle a second or minute boundary may not describe the same moment.
std::tm LocalNow() { return Time_LocalNow(); }
bool GetYear(CInstance*, int32_t, RValue& out) {
  // std::tm counts years from 1900, so 1900 is added back to give the full year.
  out.SetReal(LocalNow().tm_year + 1900);
  return true;
}
bool GetMonth(CInstance*, int32_t, RValue& out) {
  // tm_mon runs from 0 to 11, so January (0) reads as 1 and December (11) as 12.
  out.SetReal(LocalNow().tm_mon + 1);
  return true;
}
bool GetDay(CInstance*, int32_t, RValue& out) {
  // tm_mday already starts at 1, and the hour, minute and second fields start at 0 as the row
  // descriptions give them, so these pass through unchanged.
  out.SetReal(LocalNow().tm_mday);
  return true;
}
bool GetWeekday(CInstance*, int32_t, RValue& out) {
  // tm_wday runs from 0 to 6, so the + 1 gives 1 to 7 and Saturday (6) reads as 7.
  out.SetReal(LocalNow().tm_wday + 1);  // 1 = Sunday
  return true;
}
bool GetHour(CInstance*, int32_t, RValue& out) {
  out.SetReal(LocalNow().tm_hour);
  return true;
}
bool GetMinute(CInstance*, int32_t, RValue& out) {
  out.SetReal(LocalNow().tm_min);
  return true;
}
bool GetSecond(CInstance*, int32_t, RValue& out) {
  out.SetReal(LocalNow().tm_sec);
  return true;
}

// Two fold expressions expand over the pack N; for a count of 3 they bind argument0, argument1 and
// argument2 to GetArgumentN<0> to <2> and SetArgumentN<0> to <2>. ids.at needs every argumentN row
// to exist already, which the constructor ensures by adding them before it calls this.
template <int... N>
void BindArguments(TTable& t, std::integer_sequence<int, N...>) {
  ((t.rows[t.ids.at("argument" + std::to_string(N))].getter = GetArgumentN<N>), ...);
  ((t.rows[t.ids.at("argument" + std::to_string(N))].setter = SetArgumentN<N>), ...);
}

// One row of the table: the name, whether game code may assign it, and what
// it holds in one short line (as `tessaly functions` shows it).
struct TVariableRow {
  const char* name;
  // BuiltinVar_Write checks this first, so a false here refuses a write before any setter is
  // looked at.
  bool settable;
  const char* description;
};
// Named flags, so each table row reads as settable or read-only rather than as a bare true or
// false.
constexpr bool kSettable = true;
constexpr bool kReadOnly = false;

// The instance variables, in their fixed order (ids 0 to 42).
constexpr TVariableRow kInstanceRows[] = {
    {"x", kSettable, "the instance's x position in the room (setting it moves the instance)"},
    {"y", kSettable, "the instance's y position in the room (setting it moves the instance)"},
    {"xprevious", kSettable, "the x position before the last step"},
    {"yprevious", kSettable, "the y position before the last step"},
    {"xstart", kSettable, "the x position the instance was created at"},
    {"ystart", kSettable, "the y position the instance was created at"},
    {"hspeed", kSettable, "the horizontal speed in pixels per step"},
    {"vspeed", kSettable, "the vertical speed in pixels per step"},
    {"direction", kSettable, "the direction of motion in degrees, counter-clockwise from the right"},
    {"speed", kSettable, "the speed of motion in pixels per step"},
    {"friction", kSettable, "how much the speed drops every step"},
    {"gravity", kSettable, "how much gravity adds to the motion every step"},
    {"gravity_direction", kSettable, "the direction of gravity in degrees (270: down)"},
    {"object_index", kReadOnly, "the object of the instance"},
    {"id", kReadOnly, "the instance's own id"},
    {"alarm", kSettable, "the alarm clocks alarm[0] to alarm[7], in steps until they go off (-1: off)"},
    {"solid", kSettable, "whether the instance is solid"},
    {"visible", kSettable, "whether the instance is drawn"},
    {"persistent", kSettable, "whether the instance goes along into the next room"},
    {"depth", kSettable, "the drawing depth: instances of lower depth are drawn in front"},
    {"bbox_left", kReadOnly, "the left of the instance's bounding box in the room"},
    {"bbox_right", kReadOnly, "the right of the instance's bounding box in the room"},
    {"bbox_top", kReadOnly, "the top of the instance's bounding box in the room"},
    {"bbox_bottom", kReadOnly, "the bottom of the instance's bounding box in the room"},
    {"sprite_index", kSettable, "the instance's sprite (-1: none)"},
    {"image_index", kSettable, "the image of the sprite shown, from 0"},
    {"image_single", kSettable, "the one image of the sprite to show (-1: animate)"},
    {"image_number", kReadOnly, "the number of images of the instance's sprite"},
    {"sprite_width", kReadOnly, "the width of the instance's sprite, scaled"},
    {"sprite_height", kReadOnly, "the height of the instance's sprite, scaled"},
    {"sprite_xoffset", kReadOnly, "the x of the sprite's origin, scaled"},
    {"sprite_yoffset", kReadOnly, "the y of the sprite's origin, scaled"},
    {"image_scale", kSettable, "the scale the instance is drawn at"},
    {"image_alpha", kSettable, "the instance's alpha, from 0 (invisible) to 1 (opaque)"},
    {"image_speed", kSettable, "how many images the animation moves on every step"},
    {"mask_index", kSettable, "the sprite whose mask the instance collides with (-1: its own sprite)"},
    {"path_index", kSettable, "the path the instance follows (-1: none)"},
    {"path_position", kSettable, "the position on the path, from 0 (start) to 1 (end)"},
    {"path_scale", kSettable, "the scale of the path"},
    {"path_orientation", kSettable, "the angle in degrees the path is turned by"},
    {"timeline_index", kSettable, "the time line the instance runs (-1: none)"},
    {"timeline_position", kSettable, "the position in the time line, in moments"},
    {"timeline_speed", kSettable, "how many moments the time line moves on every step"},
};

// The event context and the game's surroundings (after the script arguments).
constexpr TVariableRow kContextRows[] = {
    {"event_type", kReadOnly, "the type of the event running (an ev_ constant)"},
    {"event_number", kReadOnly, "the number of the event running within its type"},
    {"event_object", kReadOnly, "the object whose event is running"},
    {"event_action", kReadOnly, "the number of the action running in its event, from 0"},
    {"error_occurred", kSettable, "whether an error has occurred"},
    {"error_last", kSettable, "the message of the last error"},
    {"secure_mode", kReadOnly, "whether the game runs in secure mode, kept to its own folder"},
    {"game_id", kReadOnly, "the game's id"},
    {"working_directory", kReadOnly, "the folder the game runs in"},
    {"temp_directory", kReadOnly, "the game's folder for temporary files"},
};

// Room, views and backgrounds; the layer and view variables are arrays of 8.
constexpr TVariableRow kRoomRows[] = {
    {"room", kSettable, "the current room (setting it goes to that room)"},
    {"room_first", kReadOnly, "the first room of the room order"},
    {"room_last", kReadOnly, "the last room of the room order"},
    {"transition_kind", kSettable, "the transition shown at the next room change (0: none)"},
    {"transition_time", kSettable, "how long the next transition takes, in milliseconds"},
    {"transition_steps", kSettable, "how many pictures the next transition shows"},
    {"room_width", kReadOnly, "the width of the current room in pixels"},
    {"room_height", kReadOnly, "the height of the current room in pixels"},
    {"room_caption", kSettable, "the caption of the current room"},
    {"room_speed", kSettable, "the number of steps per second"},
    {"room_persistent", kSettable, "whether the current room keeps its state when left"},
    {"background_color", kSettable, "the colour the room is cleared to"},
    {"background_showcolor", kSettable, "whether the room is cleared to the background colour"},
    {"background_visible", kSettable, "whether background layers 0 to 7 are shown"},
    {"background_foreground", kSettable, "whether each background layer is drawn in front of the instances"},
    {"background_htiled", kSettable, "whether each background layer repeats across the room"},
    {"background_vtiled", kSettable, "whether each background layer repeats down the room"},
    {"background_index", kSettable, "the background each layer shows (-1: none)"},
    {"background_x", kSettable, "the x position of each background layer"},
    {"background_y", kSettable, "the y position of each background layer"},
    {"background_hspeed", kSettable, "how far each background layer scrolls across every step"},
    {"background_vspeed", kSettable, "how far each background layer scrolls down every step"},
    {"background_alpha", kSettable, "the alpha of each background layer, from 0 (invisible) to 1 (opaque)"},
    {"background_width", kReadOnly, "the width of each background layer's background"},
    {"background_height", kReadOnly, "the height of each background layer's background"},
    {"view_enabled", kSettable, "whether the room is drawn through views"},
    {"view_current", kReadOnly, "the view being drawn (0 to 7)"},
    {"view_visible", kSettable, "whether views 0 to 7 are shown"},
    {"view_left", kSettable, "the left of the part of the room each view shows"},
    {"view_top", kSettable, "the top of the part of the room each view shows"},
    {"view_width", kSettable, "the width of the part of the room each view shows"},
    {"view_height", kSettable, "the height of the part of the room each view shows"},
    {"view_x", kSettable, "the x position of each view in the window"},
    {"view_y", kSettable, "the y position of each view in the window"},
    {"view_hborder", kSettable,
     "how close to each view's left and right edges the followed instance may come"},
    {"view_vborder", kSettable,
     "how close to each view's top and bottom edges the followed instance may come"},
    {"view_hspeed", kSettable, "how far each view may move across every step to follow (-1: no limit)"},
    {"view_vspeed", kSettable, "how far each view may move down every step to follow (-1: no limit)"},
    {"view_object", kSettable, "the object or instance each view follows (-1: none)"},
    {"instance_count", kReadOnly, "the number of instances in the room"},
    {"instance_id", kReadOnly,
     "the ids of the room's instances, instance_id[0] to instance_id[instance_count - 1]"},
};

// Score, input and display, and the clock.
constexpr TVariableRow kGameRows[] = {
    {"score", kSettable, "the score"},
    {"lives", kSettable, "the number of lives (going to 0 or below runs the no-more-lives event)"},
    {"health", kSettable, "the health, usually 0 to 100 (going to 0 or below runs the no-more-health event)"},
    {"show_score", kSettable, "whether the window caption shows the score"},
    {"show_lives", kSettable, "whether the window caption shows the lives"},
    {"show_health", kSettable, "whether the window caption shows the health"},
    {"caption_score", kSettable, "the text before the score in the window caption"},
    {"caption_lives", kSettable, "the text before the lives in the window caption"},
    {"caption_health", kSettable, "the text before the health in the window caption"},
    {"mouse_x", kReadOnly, "the x position of the mouse in the room"},
    {"mouse_y", kReadOnly, "the y position of the mouse in the room"},
    {"mouse_button", kSettable, "the mouse button held (an mb_ constant; mb_none when none)"},
    {"keyboard_key", kSettable, "the key held (0: none)"},
    {"keyboard_lastkey", kSettable, "the key pressed last"},
    {"keyboard_lastchar", kSettable, "the character typed last"},
    {"keyboard_string", kSettable, "the text typed (its last 80 characters)"},
    {"keyboard_continuous", kSettable, "whether keyboard events come every step while a key is held"},
    {"mouse_continuous", kSettable, "whether mouse events come every step while a button is held"},
    {"full_screen", kSettable, "whether the game is shown full screen"},
    {"scale_screen", kSettable, "whether the picture in full screen is as large as fits the screen"},
    {"scale_window", kSettable, "the scale of the picture in a window, in percent"},
    {"scale_full", kSettable, "the scale of the picture in full screen, in percent (0: as large as fits)"},
    {"show_cursor", kSettable, "whether the mouse cursor is shown"},
    {"screen_width", kSettable, "the width of the drawing area in pixels"},
    {"screen_height", kSettable, "the height of the drawing area in pixels"},
    {"monitor_width", kReadOnly, "the width of the screen in pixels"},
    {"monitor_height", kReadOnly, "the height of the screen in pixels"},
    {"fps", kReadOnly, "the number of frames drawn per second"},
    {"current_time", kReadOnly, "the number of milliseconds since the system started"},
    {"current_year", kReadOnly, "the year of today's date"},
    {"current_month", kReadOnly, "the month of today's date (1 to 12)"},
    {"current_day", kReadOnly, "the day of the month of today's date"},
    {"current_weekday", kReadOnly, "the day of the week (1 Sunday to 7 Saturday)"},
    {"current_hour", kReadOnly, "the hour of the time of day (0 to 23)"},
    {"current_minute", kReadOnly, "the minute of the time of day"},
    {"current_second", kReadOnly, "the second of the time of day"},
};

// The drawing settings of the drawing functions.
constexpr TVariableRow kDrawingRows[] = {
    {"brush_color", kSettable, "the colour shapes are filled with"},
    {"pen_color", kSettable, "the colour of lines and outlines"},
    {"font_color", kSettable, "the colour of text"},
    {"brush_style", kSettable, "how shapes are filled (a bs_ constant)"},
    {"pen_size", kSettable, "the width of lines and outlines in pixels"},
    {"font_size", kSettable, "the size of the drawing font in points"},
    {"font_style", kSettable,
     "the style of the drawing font: the sum of fs_bold, fs_italic, fs_underline, fs_strikeout"},
    {"font_angle", kSettable, "the angle text is drawn at, in degrees"},
    {"font_name", kSettable, "the name of the drawing font"},
    {"font_align", kSettable, "how text lines up with its position: fa_left, fa_center or fa_right"},
};

// The order of the calls fixes the ids: the 43 instance rows take 0 to 42, argument_relative takes
// 43, argument 44 and argument0 45, so event_type lands at 45 + kScriptArgumentCount. Adding,
// removing or moving a row here shifts every later id.
TTable::TTable() {
  AddRows(kInstanceRows);
  // Script and event context.
  Add("argument_relative", kReadOnly, "whether the running action is relative");
  // The array form argument[i] comes first, then one row for each fixed name from argument0 on;
  // the handlers bound below make both forms reach the same storage.
  Add("argument", kSettable, "the script's arguments argument[0] to argument[15]");
  for (int i = 0; i < kScriptArgumentCount; ++i)
    Add("argument" + std::to_string(i), kSettable, "the script's argument " + std::to_string(i));
  // The remaining tables follow in this order. Room, drawing and most game rows get no handler in
  // this constructor, so until something binds them, reads report them unavailable and give 0, and
  // writes to the settable ones report them unavailable.
  AddRows(kContextRows);
  AddRows(kRoomRows);
  AddRows(kGameRows);
  AddRows(kDrawingRows);

  // Sets both handlers of a row found by name; ids.at requires the name to have been added above,
  // and a null setter leaves the row with no write handler.
  auto bind = [this](const char* name, TVariableGetter g, TVariableSetter s) {
    auto& row = rows[ids.at(name)];
    row.getter = g;
    row.setter = s;
  };
  // id and object_index are bound here, apart from the other instance rows, whose handlers
  // InstanceVariables_Register sets; both rows are read-only, so BuiltinVar_Write never reaches
  // their null setter.
  bind("id", GetId, nullptr);
  bind("object_index", GetObjectIndex, nullptr);
  bind("argument_relative", GetArgumentRelative, nullptr);
  // The array form takes its slot from the element index through ArgumentSlot, unlike argument0
  // onward, whose slot is fixed by the template parameter.
  bind("argument", GetArgument, SetArgument);
  BindArguments(*this, std::make_integer_sequence<int, kScriptArgumentCount>());
  // Read-only rows get only a getter; their kReadOnly flag already refuses writes.
  bind("event_type", GetEventType, nullptr);
  bind("event_number", GetEventNumber, nullptr);
  bind("event_object", GetEventObject, nullptr);
  bind("event_action", GetEventAction, nullptr);
  // Within the context rows, error_occurred and error_last are the only ones marked kSettable, and
  // they are the only ones given setters.
  bind("error_occurred", GetErrorOccurred, SetErrorOccurred);
  bind("error_last", GetErrorLast, SetErrorLast);
  bind("secure_mode", GetSecureMode, nullptr);
  bind("game_id", GetGameId, nullptr);
  bind("working_directory", GetWorkingDirectory, nullptr);
  bind("temp_directory", GetTempDirectory, nullptr);
  // The clock rows get getters only, matching their kReadOnly flags in kGameRows; the other game
  // rows are left unbound here.
  bind("current_time", GetCurrentTime, nullptr);
  bind("current_year", GetYear, nullptr);
  bind("current_month", GetMonth, nullptr);
  bind("current_day", GetDay, nullptr);
  bind("current_weekday", GetWeekday, nullptr);
  bind("current_hour", GetHour, nullptr);
  bind("current_minute", GetMinute, nullptr);
  bind("current_second", GetSecond, nullptr);
}

// The built-in variables, bound once at start (per process).
TTable& Table() {
  // A function-local static is built on the first call, so the first use of any BuiltinVar_
  // function, or of Variable_Id through BuiltinVar_Find, builds and binds the whole table; C++
  // runs that construction once, even across threads.
  static TTable table;
  return table;
}

// Used when a row exists but has no handler for the access, so game code naming such a variable
// gets a reported error rather than failing as an unknown name.
void ReportUnavailable(const TBuiltinVariable& v) {
  Error_ReportWithContext("Variable " + v.name + " is not available in this version of the runner.", false);
}
}  // namespace

// Counts rows, so it includes any rows added for repeated names and leaves out names dropped past
// kBuiltinVariableMax.
int32_t BuiltinVar_Count() { return static_cast<int32_t>(Table().rows.size()); }
// No range check is made: the caller must pass an id from 0 to BuiltinVar_Count() - 1.
const TBuiltinVariable& BuiltinVar_Get(int32_t id) { return Table().rows[id]; }

// Gives -1 for a name not in the table; Variable_Id takes any result of 0 or more as a built-in id
// and otherwise numbers the name as a user variable.
int32_t BuiltinVar_Find(const std::string& name) {
  auto& ids = Table().ids;
  auto it = ids.find(name);
  return it == ids.end() ? -1 : it->second;
}

// Any id outside the rows, including user ids from kFirstUserVariable up, gives the placeholder;
// Variable_Name sends only ids below kBuiltinVariableLimit here.
std::string BuiltinVar_Name(int32_t id) {
  return id >= 0 && id < BuiltinVar_Count() ? Table().rows[id].name : "<unknown built-in variable>";
}

// Replaces both handlers at once, so passing a null setter removes an earlier one, while the
// settable flag stays as the table set it. An unknown name returns false and changes nothing.
bool BuiltinVar_SetHandlers(const char* name, TVariableGetter getter, TVariableSetter setter) {
  int32_t id = BuiltinVar_Find(name);
  if (id < 0) return false;
  Table().rows[id].getter = getter;
  Table().rows[id].setter = setter;
  return true;
}

// Returns false only for an id outside the table. A row with no getter reports an error, yields
// real 0 and still returns true, so the caller carries on with 0; otherwise the getter's own
// result is returned, with index passed through for array elements such as alarm[3].
bool BuiltinVar_Read(CInstance* instance, int32_t id, int32_t index, RValue& out) {
  if (id < 0 || id >= BuiltinVar_Count()) return false;
  const auto& v = Table().rows[id];
  if (!v.getter) {
    ReportUnavailable(v);
    out.SetReal(0);
    return true;
  }
  return v.getter(instance, index, out);
}

// The checks run in order: an id outside the table or a read-only row returns false with no
// report; a settable row with no setter reports an error and returns true, dropping the value;
// only then does the setter run. Writing bbox_left therefore fails without a report, while a
// settable row with no bound setter is reported.
bool BuiltinVar_Write(CInstance* instance, int32_t id, int32_t index, const RValue& value) {
  if (id < 0 || id >= BuiltinVar_Count()) return false;
  const auto& v = Table().rows[id];
  if (!v.settable) return false;
  if (!v.setter) {
    ReportUnavailable(v);
    return true;
  }
  return v.setter(instance, index, value);
}
