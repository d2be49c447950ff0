// Built-in constants and the constant lookup.
#include "Code_Constant.h"

#include <unordered_map>

#include "../Graphics/Background_Main.h"
#include "../Graphics/Sprite_Main.h"
#include "../Sound/Sound_Main.h"
#include "../World/DataFile_Main.h"
#include "../World/Object_Main.h"
#include "../World/Path_Main.h"
#include "../World/Room_Main.h"
#include "../World/TimeLine_Main.h"
#include "Script_Main.h"

namespace {
struct TConstants {
  std::vector<std::pair<std::string, double>> table;
  std::unordered_map<std::string, double> byName;

  void Add(const std::string& name, double value) {
    table.emplace_back(name, value);
    byName.emplace(name, value);
  }

  TConstants() {
    Add("self", -1);
    Add("other", -2);
    Add("all", -3);
    Add("noone", -4);
    Add("global", -5);
    Add("local", -7);
    Add("true", 1);
    Add("false", 0);
    Add("pi", 3.141592653589793);

    Add("c_aqua", 16776960);
    Add("c_black", 0);
    Add("c_blue", 16711680);
    Add("c_dkgray", 8421504);
    Add("c_fuchsia", 16711935);
    Add("c_gray", 8421504);
    Add("c_green", 32768);
    Add("c_lime", 65280);
    Add("c_ltgray", 12632256);
    Add("c_maroon", 128);
    Add("c_navy", 8388608);
    Add("c_olive", 32896);
    Add("c_purple", 8388736);
    Add("c_red", 255);
    Add("c_silver", 12632256);
    Add("c_teal", 8421376);
    Add("c_white", 16777215);
    Add("c_yellow", 65535);

    const char* brushes[] = {"bs_hollow", "bs_solid",     "bs_bdiagonal",  "bs_fdiagonal",
                             "bs_cross",  "bs_diagcross", "bs_horizontal", "bs_vertical"};
    for (int i = 0; i < 8; ++i) Add(brushes[i], i);

    Add("fs_normal", 0);
    Add("fs_bold", 1);
    Add("fs_italic", 2);
    Add("fs_bolditalic", 3);
    Add("fs_underline", 4);
    Add("fs_strikeout", 8);
    Add("fa_left", 0);
    Add("fa_center", 1);
    Add("fa_right", 2);

    Add("mb_any", -1);
    Add("mb_none", 0);
    Add("mb_left", 1);
    Add("mb_right", 2);
    Add("mb_middle", 3);

    Add("vk_nokey", 0);
    Add("vk_anykey", -1);
    Add("vk_enter", 13);
    Add("vk_return", 13);
    Add("vk_shift", 16);
    Add("vk_control", 17);
    Add("vk_alt", 18);
    Add("vk_escape", 27);
    Add("vk_space", 32);
    Add("vk_backspace", 8);
    Add("vk_tab", 9);
    Add("vk_pause", 19);
    Add("vk_printscreen", 44);
    Add("vk_left", 37);
    Add("vk_right", 39);
    Add("vk_up", 38);
    Add("vk_down", 40);
    Add("vk_home", 36);
    Add("vk_end", 35);
    Add("vk_delete", 46);
    Add("vk_insert", 45);
    Add("vk_pageup", 33);
    Add("vk_pagedown", 34);
    for (int i = 1; i <= 12; ++i) Add("vk_f" + std::to_string(i), 111 + i);
    for (int i = 0; i <= 9; ++i) Add("vk_numpad" + std::to_string(i), 96 + i);
    Add("vk_divide", 111);
    Add("vk_multiply", 106);
    Add("vk_subtract", 109);
    Add("vk_add", 107);
    Add("vk_decimal", 110);
    Add("vk_lshift", 160);
    Add("vk_lcontrol", 162);
    Add("vk_lalt", 164);
    Add("vk_rshift", 161);
    Add("vk_rcontrol", 163);
    Add("vk_ralt", 165);

    const char* events[] = {"ev_create",    "ev_destroy",  "ev_alarm",     "ev_step",
                            "ev_collision", "ev_keyboard", "ev_mouse",     "ev_other",
                            "ev_draw",      "ev_keypress", "ev_keyrelease"};
    for (int i = 0; i < 11; ++i) Add(events[i], i);

    const char* mouse[] = {"ev_left_button",   "ev_right_button",   "ev_middle_button", "ev_no_button",
                           "ev_left_press",    "ev_right_press",    "ev_middle_press",  "ev_left_release",
                           "ev_right_release", "ev_middle_release", "ev_mouse_enter",   "ev_mouse_leave"};
    for (int i = 0; i < 12; ++i) Add(mouse[i], i);
    for (int stick = 1; stick <= 2; ++stick) {
      int base = stick == 1 ? 16 : 31;
      std::string prefix = "ev_joystick" + std::to_string(stick) + "_";
      Add(prefix + "left", base);
      Add(prefix + "right", base + 1);
      Add(prefix + "up", base + 2);
      Add(prefix + "down", base + 3);
      for (int b = 1; b <= 8; ++b) Add(prefix + "button" + std::to_string(b), base + 4 + b);
    }

    const char* others[] = {"ev_outside",     "ev_boundary",      "ev_game_start",    "ev_game_end",
                            "ev_room_start",  "ev_room_end",      "ev_no_more_lives", "ev_animation_end",
                            "ev_end_of_path", "ev_no_more_health"};
    for (int i = 0; i < 10; ++i) Add(others[i], i);
    for (int i = 0; i <= 7; ++i) Add("ev_user" + std::to_string(i), 10 + i);
    Add("ev_step_normal", 0);
    Add("ev_step_begin", 1);
    Add("ev_step_end", 2);

    Add("ty_real", 0);
    Add("ty_string", 1);
    Add("dll_cdecl", 0);
    Add("dll_stdcall", 1);

    Add("fa_readonly", 1);
    Add("fa_hidden", 2);
    Add("fa_sysfile", 4);
    Add("fa_volumeid", 8);
    Add("fa_directory", 16);
    Add("fa_archive", 32);

    Add("cr_default", 0);
    Add("cr_none", -1);
    Add("cr_arrrow", -2);
    Add("cr_cross", -3);
    Add("cr_beam", -4);
    Add("cr_size_nesw", -6);
    Add("cr_size_ns", -7);
    Add("cr_size_nwse", -8);
    Add("cr_size_we", -9);
    Add("cr_uparrow", -10);
    Add("cr_hourglass", -11);
    Add("cr_drag", -12);
    Add("cr_nodrop", -13);
    Add("cr_hsplit", -14);
    Add("cr_vsplit", -15);
    Add("cr_multidrag", -16);
    Add("cr_sqlwait", -17);
    Add("cr_no", -18);
    Add("cr_appstart", -19);
    Add("cr_help", -20);
    Add("cr_handpoint", -21);
    Add("cr_size_all", -22);
  }
};

const TConstants& Constants() {
  static const TConstants constants;
  return constants;
}

template <class T>
bool FindIn(const TResourceTable<T>& table, const std::string& name, RValue& value) {
  int i = table.Find(name);
  if (i < 0) return false;
  value = RValue(static_cast<double>(i));
  return true;
}
}  // namespace

const std::vector<std::pair<std::string, double>>& Constant_Table() { return Constants().table; }

bool Constant_FindBuiltin(const std::string& name, double& value) {
  const auto& m = Constants().byName;
  auto it = m.find(name);
  if (it == m.end()) return false;
  value = it->second;
  return true;
}

bool Constant_Find(const std::string& name, RValue& value) {
  if (FindIn(Objects, name, value) || FindIn(Sprites, name, value) || FindIn(Sounds, name, value) ||
      FindIn(Backgrounds, name, value) || FindIn(Paths, name, value) || FindIn(DataFiles, name, value) ||
      FindIn(TimeLines, name, value) || FindIn(Scripts, name, value) || FindIn(Rooms, name, value))
    return true;
  double d;
  if (!Constant_FindBuiltin(name, d)) return false;
  value = RValue(d);
  return true;
}
