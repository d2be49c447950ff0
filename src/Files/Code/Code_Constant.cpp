// Built-in constants and the constant lookup.
#include "Code_Constant.h"

#include <unordered_map>

#include "../Sound/Sound_Main.h"
#include "../World/Background_Main.h"
#include "../World/DataFile_Main.h"
#include "../World/Event_Table.h"
#include "../World/Object_Main.h"
#include "../World/Path_Main.h"
#include "../World/Room_Main.h"
#include "../World/Sprite_Main.h"
#include "../World/TimeLine_Main.h"
#include "Script_Main.h"

namespace {
// Each constant is kept twice: the vector holds registration order for Constant_Table, and the
// hash map serves lookups by exact name. Add writes both together.
struct TConstants {
  std::vector<std::pair<std::string, double>> table;
  std::unordered_map<std::string, double> byName;

  // The table gets every pair. emplace does not overwrite, so if a name came twice the map would
  // keep the first value while the table held both pairs.
  void Add(const std::string& name, double value) {
    table.emplace_back(name, value);
    byName.emplace(name, value);
  }

  // Owners and booleans come first, then colours, drawing, mouse, key and event names, types, file
  // attributes and cursors. This order is the order Constant_Table reports.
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
    // Brushes are numbered by position in the array, from bs_hollow 0 to bs_vertical 7. The loop
    // bound 8 is the array's length.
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

    // Keys and events: vk_*, then ev_*.
    for (const auto& [name, value] : EventTable_Constants()) Add(name, value);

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

// A function-local static is built on the first call, and C++ makes that construction happen once
// even across threads. Every later call returns the same object.
const TConstants& Constants() {
  static const TConstants constants;
  return constants;
}

template <class T>
bool FindIn(const TResourceTable<T>& table, const std::string& name, RValue& value) {
  // A negative index means the table has no resource of that name, and value is left untouched.
  // Otherwise the resource's index becomes a real: a match at index 3 gives 3.0.
  int i = table.Find(name);
  if (i < 0) return false;
  value = RValue(static_cast<double>(i));
  return true;
}
}  // namespace

// The reference points into the static object, so it stays valid for the rest of the program.
const std::vector<std::pair<std::string, double>>& Constant_Table() { return Constants().table; }

// The lookup is exact and case-sensitive. On a miss, value is not written.
bool Constant_FindBuiltin(const std::string& name, double& value) {
  const auto& m = Constants().byName;
  auto it = m.find(name);
  if (it == m.end()) return false;
  value = it->second;
  return true;
}

bool Constant_Find(const std::string& name, RValue& value) {
  // The || chain stops at the first table that matches, so a resource shadows any built-in
  // constant of the same name, and objects shadow all other resource kinds.
  if (FindIn(Objects, name, value) || FindIn(Sprites, name, value) || FindIn(Sounds, name, value) ||
      FindIn(Backgrounds, name, value) || FindIn(Paths, name, value) || FindIn(DataFiles, name, value) ||
      FindIn(TimeLines, name, value) || FindIn(Scripts, name, value) || FindIn(Rooms, name, value))
    return true;
  double d;
  // Only when no resource matches does the built-in table answer, with its double wrapped as a
  // real.
  if (!Constant_FindBuiltin(name, d)) return false;
  value = RValue(d);
  return true;
}
