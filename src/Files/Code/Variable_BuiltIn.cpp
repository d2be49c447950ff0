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
struct TTable {
  std::vector<TBuiltinVariable> rows;
  std::unordered_map<std::string, int32_t> ids;

  void Add(const std::string& name, bool settable) {
    if (static_cast<int32_t>(rows.size()) >= kBuiltinVariableMax) return;
    ids.emplace(name, static_cast<int32_t>(rows.size()));
    rows.push_back({name, nullptr, nullptr, settable});
  }
  void AddAll(std::initializer_list<const char*> names, bool settable) {
    for (const char* n : names) Add(n, settable);
  }

  TTable();
};

// ---- handlers of the language's own variables ----

bool GetId(CInstance* i, int32_t, RValue& out) {
  out.SetReal(i->id);
  return true;
}
bool GetObjectIndex(CInstance* i, int32_t, RValue& out) {
  out.SetReal(i->objectIndex);
  return true;
}

bool GetArgumentRelative(CInstance*, int32_t, RValue& out) {
  out.SetReal(ArgumentRelative ? 1 : 0);
  return true;
}

int32_t ArgumentSlot(int32_t index) { return index >= 0 && index < kScriptArgumentCount ? index : 0; }
bool GetArgument(CInstance*, int32_t index, RValue& out) {
  out = Variable_Arguments()[ArgumentSlot(index)];
  return true;
}
bool SetArgument(CInstance*, int32_t index, const RValue& v) {
  Variable_Arguments()[ArgumentSlot(index)] = v;
  return true;
}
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
  out.SetReal(ErrorState.occurred ? 1 : 0);
  return true;
}
bool SetErrorOccurred(CInstance*, int32_t, const RValue& v) {
  ErrorState.occurred = v.real >= 0.5;
  return true;
}
bool GetErrorLast(CInstance*, int32_t, RValue& out) {
  out.SetString(ErrorState.last);
  return true;
}
bool SetErrorLast(CInstance*, int32_t, const RValue& v) {
  ErrorState.last = v.str;
  return true;
}

bool GetSecureMode(CInstance*, int32_t, RValue& out) {
  out.SetReal(SecureMode ? 1 : 0);
  return true;
}
bool GetGameId(CInstance*, int32_t, RValue& out) {
  out.SetReal(Game.gameId);
  return true;
}
bool GetWorkingDirectory(CInstance*, int32_t, RValue& out) {
  out.SetString(File_WorkingDirectory());
  return true;
}
bool GetTempDirectory(CInstance*, int32_t, RValue& out) {
  out.SetString(TempDir_Path());
  return true;
}

bool GetCurrentTime(CInstance*, int32_t, RValue& out) {
  out.SetReal(static_cast<double>(Time_Milliseconds()));
  return true;
}

std::tm LocalNow() { return Time_LocalNow(); }
bool GetYear(CInstance*, int32_t, RValue& out) {
  out.SetReal(LocalNow().tm_year + 1900);
  return true;
}
bool GetMonth(CInstance*, int32_t, RValue& out) {
  out.SetReal(LocalNow().tm_mon + 1);
  return true;
}
bool GetDay(CInstance*, int32_t, RValue& out) {
  out.SetReal(LocalNow().tm_mday);
  return true;
}
bool GetWeekday(CInstance*, int32_t, RValue& out) {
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

template <int... N>
void BindArguments(TTable& t, std::integer_sequence<int, N...>) {
  ((t.rows[t.ids.at("argument" + std::to_string(N))].getter = GetArgumentN<N>), ...);
  ((t.rows[t.ids.at("argument" + std::to_string(N))].setter = SetArgumentN<N>), ...);
}

TTable::TTable() {
  // The instance variables, in their fixed order (ids 0 to 42).
  AddAll({"x", "y", "xprevious", "yprevious", "xstart", "ystart", "hspeed", "vspeed", "direction", "speed",
          "friction", "gravity", "gravity_direction"},
         true);
  AddAll({"object_index", "id"}, false);
  AddAll({"alarm", "solid", "visible", "persistent", "depth"}, true);
  AddAll({"bbox_left", "bbox_right", "bbox_top", "bbox_bottom"}, false);
  AddAll({"sprite_index", "image_index", "image_single"}, true);
  AddAll({"image_number", "sprite_width", "sprite_height", "sprite_xoffset", "sprite_yoffset"}, false);
  AddAll({"image_scale", "image_alpha", "image_speed", "mask_index", "path_index", "path_position",
          "path_scale", "path_orientation", "timeline_index", "timeline_position", "timeline_speed"},
         true);

  // Script and event context.
  Add("argument_relative", false);
  Add("argument", true);
  for (int i = 0; i < kScriptArgumentCount; ++i) Add("argument" + std::to_string(i), true);
  AddAll({"event_type", "event_number", "event_object", "event_action"}, false);
  AddAll({"error_occurred", "error_last"}, true);
  AddAll({"secure_mode", "game_id", "working_directory", "temp_directory"}, false);

  // Room, views and backgrounds.
  Add("room", true);
  AddAll({"room_first", "room_last"}, false);
  AddAll({"transition_kind", "transition_time", "transition_steps"}, true);
  AddAll({"room_width", "room_height"}, false);
  AddAll({"room_caption", "room_speed", "room_persistent", "background_color", "background_showcolor",
          "background_visible", "background_foreground", "background_htiled", "background_vtiled",
          "background_index", "background_x", "background_y", "background_hspeed", "background_vspeed",
          "background_alpha"},
         true);
  AddAll({"background_width", "background_height"}, false);
  Add("view_enabled", true);
  Add("view_current", false);
  AddAll({"view_visible", "view_left", "view_top", "view_width", "view_height", "view_x", "view_y",
          "view_hborder", "view_vborder", "view_hspeed", "view_vspeed", "view_object"},
         true);
  AddAll({"instance_count", "instance_id"}, false);

  // Score, input and display.
  AddAll({"score", "lives", "health", "show_score", "show_lives", "show_health", "caption_score",
          "caption_lives", "caption_health"},
         true);
  AddAll({"mouse_x", "mouse_y"}, false);
  AddAll({"mouse_button", "keyboard_key", "keyboard_lastkey", "keyboard_lastchar", "keyboard_string",
          "keyboard_continuous", "mouse_continuous", "full_screen", "scale_screen", "scale_window",
          "scale_full", "show_cursor", "screen_width", "screen_height"},
         true);
  AddAll({"monitor_width", "monitor_height", "fps", "current_time", "current_year", "current_month",
          "current_day", "current_weekday", "current_hour", "current_minute", "current_second"},
         false);

  // Drawing settings.
  AddAll({"brush_color", "pen_color", "font_color", "brush_style", "pen_size", "font_size", "font_style",
          "font_angle", "font_name", "font_align"},
         true);

  auto bind = [this](const char* name, TVariableGetter g, TVariableSetter s) {
    auto& row = rows[ids.at(name)];
    row.getter = g;
    row.setter = s;
  };
  bind("id", GetId, nullptr);
  bind("object_index", GetObjectIndex, nullptr);
  bind("argument_relative", GetArgumentRelative, nullptr);
  bind("argument", GetArgument, SetArgument);
  BindArguments(*this, std::make_integer_sequence<int, kScriptArgumentCount>());
  bind("event_type", GetEventType, nullptr);
  bind("event_number", GetEventNumber, nullptr);
  bind("event_object", GetEventObject, nullptr);
  bind("event_action", GetEventAction, nullptr);
  bind("error_occurred", GetErrorOccurred, SetErrorOccurred);
  bind("error_last", GetErrorLast, SetErrorLast);
  bind("secure_mode", GetSecureMode, nullptr);
  bind("game_id", GetGameId, nullptr);
  bind("working_directory", GetWorkingDirectory, nullptr);
  bind("temp_directory", GetTempDirectory, nullptr);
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
  static TTable table;
  return table;
}

void ReportUnavailable(const TBuiltinVariable& v) {
  Error_ReportWithContext("Variable " + v.name + " is not available in this version of the runner.", false);
}
}  // namespace

int32_t BuiltinVar_Count() { return static_cast<int32_t>(Table().rows.size()); }
const TBuiltinVariable& BuiltinVar_Get(int32_t id) { return Table().rows[id]; }

int32_t BuiltinVar_Find(const std::string& name) {
  auto& ids = Table().ids;
  auto it = ids.find(name);
  return it == ids.end() ? -1 : it->second;
}

std::string BuiltinVar_Name(int32_t id) {
  return id >= 0 && id < BuiltinVar_Count() ? Table().rows[id].name : "<unknown built-in variable>";
}

bool BuiltinVar_SetHandlers(const char* name, TVariableGetter getter, TVariableSetter setter) {
  int32_t id = BuiltinVar_Find(name);
  if (id < 0) return false;
  Table().rows[id].getter = getter;
  Table().rows[id].setter = setter;
  return true;
}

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
