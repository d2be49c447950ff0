// tessaly info: what a game file holds.
#include <cstdio>
#include <string>
#include <vector>

#include "Files/Code/Code_Function.h"
#include "Files/Code/Variable_BuiltIn.h"
#include "Tool_Commands.h"
#include "Tool_Common.h"
#include "Tool_Project.h"

namespace {
const char* const kUsage =
    "usage: tessaly info FILE\n"
    "       tessaly info --functions\n"
    "\n"
    "Shows the header, every setting and the resources of a game file (or of a\n"
    "program file that carries a game).\n"
    "\n"
    "options:\n"
    "  --functions  list the built-in functions and variables this runner does not\n"
    "               provide yet (no game file needed)\n"
    "  -h, --help   show this help\n";

// What game code can name but this runner cannot do yet.
int ListMissing() {
  // Registration has to happen before the tables are queried, and a non-empty result is a list of
  // problems that ends the command with status 1.
  if (std::string problems = Functions_RegisterAll(); !problems.empty()) {
    std::fprintf(stderr, "tessaly info: %s\n", problems.c_str());
    return 1;
  }
  std::vector<std::string> functions = Function_Missing();
  std::vector<std::string> variables;
  for (int32_t id = 0; id < BuiltinVar_Count(); ++id)
    if (!BuiltinVar_Get(id).getter) variables.push_back(BuiltinVar_Get(id).name);
  std::printf("%zu of %zu built-in functions are not provided yet:\n", functions.size(),
              Function_Table().size());
  for (const auto& f : functions) std::printf("  %s\n", f.c_str());
  std::printf("%zu of %d built-in variables are not provided yet:\n", variables.size(), BuiltinVar_Count());
  for (const auto& v : variables) std::printf("  %s\n", v.c_str());
  return 0;
}

// Usage mistakes exit with 2, load failures with 1 and success with 0, and the message is followed
// by the full usage text.
int UsageError(const std::string& message) {
  std::fprintf(stderr, "tessaly info: %s\n\n%s", message.c_str(), kUsage);
  return 2;
}

std::string Yes(bool b) { return b ? "true" : "false"; }
// Stored text is converted with Text_ToUtf8 before printing and wrapped in double quotes.
std::string Quoted(const std::string& s) { return "\"" + Text_ToUtf8(s) + "\""; }
// A value with a name in the table prints as "1 (name)"; a value the table lacks prints as the
// bare number.
std::string Named(std::span<const TNamedValue> t, int32_t v) {
  std::string n = Tool_NameOf(t, v);
  return n.empty() ? std::to_string(v) : std::to_string(v) + " (" + n + ")";
}
// A null stream prints as "none"; otherwise its size in bytes is shown.
std::string Bytes(const CStream* s) { return s ? std::to_string(s->Size()) + " bytes" : "none"; }

// The name is left-aligned in 26 columns so the values line up.
void Row(const char* name, const std::string& value) { std::printf("  %-26s %s\n", name, value.c_str()); }

template <class T>
std::string RefName(const TResourceTable<T>& t, int32_t i) {
  // A negative index prints as the bare number with no name; an index the table does not have
  // prints as "<undefined>".
  if (i < 0) return std::to_string(i);
  return std::to_string(i) + " " + (t.Exists(i) ? Text_ToUtf8(t.names[i]) : "<undefined>");
}

template <class T, class F>
void Section(const char* title, const TResourceTable<T>& t, F facts) {
  int n = 0;
  // Only existing entries are counted: a Count of 5 with 3 entries prints "3 (numbers 0 to 4, 2
  // deleted)".
  for (int i = 0; i < t.Count(); ++i) n += t.Exists(i);
  std::printf("\n%s: %d", title, n);
  if (n != t.Count()) std::printf(" (numbers 0 to %d, %d deleted)", t.Count() - 1, t.Count() - n);
  std::printf("\n");
  for (int i = 0; i < t.Count(); ++i)
    if (t.Exists(i))
      std::printf("  %4d  %-24s %s\n", i, Text_ToUtf8(t.names[i]).c_str(), facts(*t.items[i]).c_str());
}

// Every setting on a row of its own, in the record's order.
void PrintSettings(const TOptions& o) {
  std::printf("\nSettings\n");
  for (const auto& f : Options_Fields()) {
    // Dispatch goes on the kind of member: references and colours print as raw numbers, and reals
    // use %.17g so that the printed value reads back to the same double.
    std::string value =
        std::visit(TOverloaded{
                       [&](bool TOptions::*m) { return Yes(o.*m); },
                       [&](int32_t TOptions::*m) { return std::to_string(o.*m); },
                       [&](double TOptions::*m) {
                         char real[64];
                         std::snprintf(real, sizeof real, "%.17g", o.*m);
                         return std::string(real);
                       },
                       [&](std::string TOptions::*m) { return Quoted(o.*m); },
                       [&](const TNamedField<TOptions>& e) { return Named(e.names, o.*e.member); },
                       [&](const TRefField<TOptions>& e) { return std::to_string(o.*e.member); },
                       [&](const TColorField<TOptions>& e) { return std::to_string(o.*e.member); },
                       [&](const TCodeField<TOptions>& e) { return Quoted(o.*e.member); },
                       [&](std::unique_ptr<CStream> TOptions::*m) { return Bytes((o.*m).get()); },
                   },
                   f.member);
    // colorDepth is the one plain integer field with an extra note: nonzero reads as 32 bits, zero
    // as 16.
    auto number = std::get_if<int32_t TOptions::*>(&f.member);
    if (number && *number == &TOptions::colorDepth) value += o.colorDepth ? " (32 bits)" : " (16 bits)";
    Row(f.name, value);
  }
}

// Each sub-event in each event list counts as one event; the action total is returned and the
// event count comes back through events.
size_t ActionCount(const CObject& o, int& events) {
  size_t n = 0;
  events = 0;
  for (const auto& list : o.events)
    for (const auto& [sub, ev] : list) {
      ++events;
      n += ev.actions.size();
    }
  return n;
}
}  // namespace

// Arguments are read in order: --help and --functions act at once and ignore the rest, any other
// dash word is an error, and only one file name is allowed.
int Tool_Info(int argc, char** argv) {
  std::string file;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "-h" || a == "--help") {
      std::fputs(kUsage, stdout);
      return 0;
    } else if (a == "--functions") {
      return ListMissing();
    } else if (!a.empty() && a[0] == '-') {
      return UsageError("unknown option " + a);
    } else if (file.empty()) {
      file = a;
    } else {
      return UsageError("more than one game file given");
    }
  }
  if (file.empty()) return UsageError("missing game file");
  TGameData g;
  int32_t seed = 0;
  // The game data and the seed are read separately, and a failure in either one stops the command.
  if (!Tool_LoadGameData(file, g) || !Tool_ReadGameSeed(file, seed)) {
    std::fprintf(stderr, "tessaly info: cannot load %s\n", file.c_str());
    return 1;
  }
  std::printf("Game file %s\n\nHeader\n", file.c_str());
  Row("game_id", std::to_string(g.gameId));
  Row("debug", Yes(g.debug));
  std::string mp;
  char hex[3];
  // The multiplayer id prints as 32 lowercase hex digits, two for each byte.
  for (uint8_t b : g.multiplayerId) std::snprintf(hex, sizeof hex, "%02x", b), mp += hex;
  Row("multiplayer_id", mp);
  // A seed of 0 or below is marked as not scrambled.
  Row("seed", std::to_string(seed) + (seed > 0 ? "" : " (not scrambled)"));
  PrintSettings(g.options);

  Section("Sounds", g.sounds, [](const CSound& s) {
    return Named(Tool_SoundKindNames(), s.kind) + ", " + Quoted(s.fileType) + ", " + Bytes(s.data.get()) +
           ", buffers " + std::to_string(s.buffers) + (s.effects ? ", effects" : "") +
           (s.loadOnUse ? ", load on use" : "");
  });
  Section("Sprites", g.sprites, [](const CSprite& s) {
    return std::to_string(s.width) + "x" + std::to_string(s.height) + ", " + std::to_string(s.Count()) +
           (s.Count() == 1 ? " frame" : " frames") + ", origin (" + std::to_string(s.xOrigin) + "," +
           std::to_string(s.yOrigin) + "), box (" + std::to_string(s.bboxLeft) + "," +
           std::to_string(s.bboxTop) + ")-(" + std::to_string(s.bboxRight) + "," +
           std::to_string(s.bboxBottom) + ")" + (s.transparent ? ", transparent" : "") +
           (s.precise ? ", precise" : "");
  });
  Section("Backgrounds", g.backgrounds, [](const CBackground& b) {
    return std::to_string(b.width) + "x" + std::to_string(b.height) + (b.hasImage ? "" : ", no image") +
           (b.transparent ? ", transparent" : "");
  });
  Section("Paths", g.paths, [](const CPath& p) {
    return std::to_string(p.points.size()) + " points, " + (p.smooth ? "smooth" : "straight") + ", end " +
           Named(Tool_PathEndNames(), p.endKind) + ", precision " + std::to_string(p.precision);
  });
  Section("Scripts", g.scripts,
          [](const CScript& s) { return std::to_string(s.text.size()) + " bytes of code"; });
  Section("Data files", g.dataFiles, [](const CDataFile& d) {
    return Quoted(d.fileName) + ", " + Bytes(d.data.get()) + ", export " +
           Named(Tool_ExportModeNames(), d.exportMode);
  });
  Section("Time lines", g.timeLines, [](const CTimeLine& t) {
    size_t actions = 0;
    for (const auto& m : t.moments) actions += m.event.actions.size();
    return std::to_string(t.moments.size()) + " moments, " + std::to_string(actions) + " actions";
  });
  // g is captured so that sprite and parent numbers can be shown with their names.
  Section("Objects", g.objects, [&g](const CObject& o) {
    int events = 0;
    size_t actions = ActionCount(o, events);
    std::string s = "sprite " + RefName(g.sprites, o.sprite) + ", depth " + std::to_string(o.depth) + ", " +
                    std::to_string(events) + " events, " + std::to_string(actions) + " actions";
    // A negative parent means there is none, so nothing is printed for it.
    if (o.parent >= 0) s += ", parent " + RefName(g.objects, o.parent);
    if (o.solid) s += ", solid";
    if (!o.visible) s += ", invisible";
    if (o.persistent) s += ", persistent";
    return s;
  });
  Section("Rooms", g.rooms, [](const CRoom& r) {
    return std::to_string(r.width) + "x" + std::to_string(r.height) + ", speed " + std::to_string(r.speed) +
           ", " + std::to_string(r.instances.size()) + " instances, " + std::to_string(r.tiles.size()) +
           " tiles" + (r.viewsEnabled ? ", views" : "") + (r.persistent ? ", persistent" : "") +
           (r.caption.empty() ? "" : ", caption " + Quoted(r.caption));
  });

  std::printf("\nRoom order:");
  // Each entry goes through RefName, so a room number that no longer exists shows as undefined.
  for (int32_t r : g.roomOrder) std::printf(" %s", RefName(g.rooms, r).c_str());
  std::printf("\n");
  Row("last_instance_id", std::to_string(g.lastInstanceId));
  Row("last_tile_id", std::to_string(g.lastTileId));
  std::printf("Game information: %zu bytes, background %s%s\n", g.gameInfo.richText.size(),
              Tool_ColorText(g.gameInfo.backgroundColor).c_str(),
              g.gameInfo.showOverGame ? ", shown over the game" : "");
  std::printf("Library initialisation code: %zu pieces\n", g.libraryInit.size());
  return 0;
}
