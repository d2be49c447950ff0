// Field-by-field comparison of two games: what "unpack then build gives the
// same game" means, checked by the unpacker and the tests.
#include <cmath>
#include <cstring>
#include <sstream>

#include "Tool_Project.h"

namespace {
// Shows a text value in a difference line: at most its first 40 bytes, converted with Text_ToUtf8
// and quoted, then the full byte count. A 50-byte name prints as its first 40 bytes, "..." and
// "(50 bytes)", so two long texts that differ late still show their sizes.
std::string Show(const std::string& s) {
  std::string t = s.size() > 40 ? s.substr(0, 40) + "..." : s;
  return "\"" + Text_ToUtf8(t) + "\" (" + std::to_string(s.size()) + " bytes)";
}
template <class T>
std::string Show(const T& v) {
  std::ostringstream o;
  o.precision(17);
  o << v;
  return o.str();
}

// Collects the difference lines of one comparison, each "place: first value / second value", and
// keeps at most max_ of them. Later differences are dropped without notice, so the list is a
// prefix of all differences in comparison order.
class TDiff {
 public:
  explicit TDiff(size_t max) : max_(max) {}
  std::vector<std::string> lines;

  // CompareTable checks Full to stop walking a table early; other comparisons still run, but their
  // Add calls keep nothing.
  bool Full() const { return lines.size() >= max_; }
  void Add(const std::string& line) {
    if (!Full()) lines.push_back(line);
  }
  template <class T>
  void Eq(const std::string& at, const T& a, const T& b) {
    if (!(a == b)) Add(at + ": " + Show(a) + " / " + Show(b));
  }
  void Real(const std::string& at, double a, double b) {
    // Doubles are equal only when their bits match. So 0.0 and -0.0 count as different, while any
    // NaN matches any other NaN, which == would never report.
    bool same = std::isnan(a) ? std::isnan(b) : std::memcmp(&a, &b, sizeof a) == 0;
    if (!same) Add(at + ": " + Show(a) + " / " + Show(b));
  }
  void Bytes(const std::string& at, const CStream* a, const CStream* b) {
    // A missing stream on both sides is a match; a missing stream on one side is reported as
    // "none" against "data".
    if (!a || !b) {
      if (a != b) Add(at + std::string(": ") + (a ? "data" : "none") + " / " + (b ? "data" : "none"));
      return;
    }
    // Streams of different sizes are reported by size only, without looking for the first
    // differing byte.
    if (a->Size() != b->Size()) {
      Add(at + ": " + std::to_string(a->Size()) + " bytes / " + std::to_string(b->Size()) + " bytes");
      return;
    }
    if (a->Size() && std::memcmp(a->Memory(), b->Memory(), a->Size()) != 0) {
      // memcmp has already found a difference within Size bytes, so the scan below stops inside
      // the buffer; k ends as the offset of the first differing byte.
      size_t k = 0;
      while (a->Memory()[k] == b->Memory()[k]) ++k;
      Add(at + ": contents differ from byte " + std::to_string(k));
    }
  }

 private:
  size_t max_;
};

// Field by field, in the record's order, each named with the prefix p.
template <class R>
void CompareFields(TDiff& d, const std::string& p, const R& a, const R& b, TFields<R> fields) {
  // Each field descriptor holds one kind of member pointer in a variant. Doubles go to Real,
  // stored content goes to Bytes, and named, reference, colour and code fields go to Eq, as does
  // every other member type. The generic lambda only takes types that no other overload matches,
  // because a non-template overload wins on an exact match.
  for (const auto& f : fields) {
    std::visit(TOverloaded{
                   [&](double R::*m) { d.Real(p + f.name, a.*m, b.*m); },
                   [&](const TNamedField<R>& e) { d.Eq(p + f.name, a.*e.member, b.*e.member); },
                   [&](const TRefField<R>& e) { d.Eq(p + f.name, a.*e.member, b.*e.member); },
                   [&](const TColorField<R>& e) { d.Eq(p + f.name, a.*e.member, b.*e.member); },
                   [&](const TCodeField<R>& e) { d.Eq(p + f.name, a.*e.member, b.*e.member); },
                   [&](typename TField<R>::TContent m) { d.Bytes(p + f.name, (a.*m).get(), (b.*m).get()); },
                   [&](auto m) { d.Eq(p + f.name, a.*m, b.*m); },
               },
               f.member);
  }
}

void CompareOptions(TDiff& d, const TOptions& a, const TOptions& b) {
  CompareFields(d, "settings.", a, b, Options_Fields());
}

void Compare(TDiff& d, const std::string& p, const CSound& a, const CSound& b) {
  CompareFields(d, p, a, b, CSound::Fields());
}

void Compare(TDiff& d, const std::string& p, const CSprite& a, const CSprite& b) {
  CompareFields(d, p, a, b, CSprite::Fields());
  // The frame counts are compared, then only the frames present in both; frames past the shorter
  // list show up only in the count line.
  d.Eq(p + "frame count", a.Count(), b.Count());
  for (int32_t i = 0; i < std::min(a.Count(), b.Count()); ++i)
    d.Bytes(p + "frames[" + std::to_string(i) + "]", a.images[i].get(), b.images[i].get());
}

void Compare(TDiff& d, const std::string& p, const CBackground& a, const CBackground& b) {
  CompareFields(d, p, a, b, CBackground::Fields());
}

void Compare(TDiff& d, const std::string& p, const CPath& a, const CPath& b) {
  CompareFields(d, p, a, b, CPath::Fields());
  // Points are matched by position; extra points on one side appear only in the count line.
  d.Eq(p + "point count", a.points.size(), b.points.size());
  for (size_t i = 0; i < std::min(a.points.size(), b.points.size()); ++i) {
    std::string q = p + "points[" + std::to_string(i) + "].";
    d.Real(q + "x", a.points[i].x, b.points[i].x);
    d.Real(q + "y", a.points[i].y, b.points[i].y);
    d.Real(q + "speed", a.points[i].speed, b.points[i].speed);
  }
}

void Compare(TDiff& d, const std::string& p, const CScript& a, const CScript& b) {
  // A script is compared by its text alone.
  d.Eq(p + "code", a.text, b.text);
}

void Compare(TDiff& d, const std::string& p, const CDataFile& a, const CDataFile& b) {
  CompareFields(d, p, a, b, CDataFile::Fields());
}

// Every fixed argument slot is compared, including slots past arg_count, so leftover text in an
// unused slot counts as a difference.
void Compare(TDiff& d, const std::string& p, const CAction& a, const CAction& b) {
  d.Eq(p + "library_id", a.libraryId, b.libraryId);
  d.Eq(p + "action_id", a.actionId, b.actionId);
  d.Eq(p + "kind", a.kind, b.kind);
  d.Eq(p + "may_be_relative", a.mayBeRelative, b.mayBeRelative);
  d.Eq(p + "question", a.isQuestion, b.isQuestion);
  d.Eq(p + "uses_applies_to", a.usesAppliesTo, b.usesAppliesTo);
  d.Eq(p + "execution", a.executionType, b.executionType);
  d.Eq(p + "function", a.functionName, b.functionName);
  d.Eq(p + "function index", a.functionIndex, b.functionIndex);
  d.Eq(p + "code", a.code, b.code);
  d.Eq(p + "arg_count", a.argumentCount, b.argumentCount);
  for (int i = 0; i < kMaxActionArguments; ++i) {
    d.Eq(p + "arg_kinds[" + std::to_string(i) + "]", a.argumentKinds[i], b.argumentKinds[i]);
    d.Eq(p + "args[" + std::to_string(i) + "]", a.argumentTexts[i], b.argumentTexts[i]);
  }
  d.Eq(p + "applies_to", a.appliesTo, b.appliesTo);
  d.Eq(p + "relative", a.relative, b.relative);
  d.Eq(p + "not", a.notFlag, b.notFlag);
}

void Compare(TDiff& d, const std::string& p, const CEvent& a, const CEvent& b) {
  // Actions are matched by position, so an action inserted early shifts and reports every later
  // one.
  d.Eq(p + "action count", a.actions.size(), b.actions.size());
  for (size_t i = 0; i < std::min(a.actions.size(), b.actions.size()); ++i)
    Compare(d, p + "[" + std::to_string(i) + "].", a.actions[i], b.actions[i]);
}

void Compare(TDiff& d, const std::string& p, const CTimeLine& a, const CTimeLine& b) {
  d.Eq(p + "moment count", a.moments.size(), b.moments.size());
  for (size_t i = 0; i < std::min(a.moments.size(), b.moments.size()); ++i) {
    std::string q = p + "moments[" + std::to_string(i) + "].";
    d.Eq(q + "step", a.moments[i].step, b.moments[i].step);
    Compare(d, q + "actions", a.moments[i].event, b.moments[i].event);
  }
}

void Compare(TDiff& d, const std::string& p, const CObject& a, const CObject& b) {
  CompareFields(d, p, a, b, CObject::Fields());
  for (int t = 0; t < kEventTypeCount; ++t) {
    // Each event type maps subtypes to events. This pass compares the events of a and reports
    // those that b lacks; the pass below reports those only b has. Each missing event therefore
    // gives exactly one line.
    for (const auto& [sub, ev] : a.events[t]) {
      // The key names the event as Tool_EventKey writes it, with the subtype number as the
      // fallback text.
      std::string q = p + "events." + Tool_EventKey(t, sub, std::to_string(sub));
      auto it = b.events[t].find(sub);
      if (it == b.events[t].end())
        d.Add(q + ": present / missing");
      else
        Compare(d, q, ev, it->second);
    }
    for (const auto& [sub, ev] : b.events[t])
      if (!a.events[t].count(sub))
        d.Add(p + "events." + Tool_EventKey(t, sub, std::to_string(sub)) + ": missing / present");
  }
}

void Compare(TDiff& d, const std::string& p, const CRoom& a, const CRoom& b) {
  CompareFields(d, p, a, b, CRoom::ProjectFields());
  // All kRoomLayers layers and all kRoomViews views are compared, whether or not the room uses
  // them.
  for (int i = 0; i < kRoomLayers; ++i) {
    const auto &x = a.backgrounds[i], &y = b.backgrounds[i];
    std::string q = p + "backgrounds[" + std::to_string(i) + "].";
    d.Eq(q + "visible", x.visible, y.visible);
    d.Eq(q + "foreground", x.foreground, y.foreground);
    d.Eq(q + "background", x.background, y.background);
    d.Real(q + "x", x.x, y.x);
    d.Real(q + "y", x.y, y.y);
    d.Eq(q + "htiled", x.tileH, y.tileH);
    d.Eq(q + "vtiled", x.tileV, y.tileV);
    d.Real(q + "hspeed", x.hspeed, y.hspeed);
    d.Real(q + "vspeed", x.vspeed, y.vspeed);
    d.Real(q + "alpha", x.alpha, y.alpha);
  }
  d.Eq(p + "views_enabled", a.viewsEnabled, b.viewsEnabled);
  for (int i = 0; i < kRoomViews; ++i) {
    const auto &x = a.views[i], &y = b.views[i];
    std::string q = p + "views[" + std::to_string(i) + "].";
    d.Eq(q + "visible", x.visible, y.visible);
    // The view fields come from kRoomViewFields, the same table the project reader walks.
    for (const auto& f : kRoomViewFields) d.Eq(q + f.name, x.*f.member, y.*f.member);
  }
  // Instances and tiles are matched by their position in the room's lists.
  d.Eq(p + "instance count", a.instances.size(), b.instances.size());
  for (size_t i = 0; i < std::min(a.instances.size(), b.instances.size()); ++i) {
    const auto &x = a.instances[i], &y = b.instances[i];
    std::string q = p + "instances[" + std::to_string(i) + "].";
    d.Eq(q + "x", x.x, y.x);
    d.Eq(q + "y", x.y, y.y);
    d.Eq(q + "object", x.object, y.object);
    d.Eq(q + "id", x.id, y.id);
    d.Eq(q + "code", x.code, y.code);
  }
  d.Eq(p + "tile count", a.tiles.size(), b.tiles.size());
  for (size_t i = 0; i < std::min(a.tiles.size(), b.tiles.size()); ++i) {
    const auto &x = a.tiles[i], &y = b.tiles[i];
    std::string q = p + "tiles[" + std::to_string(i) + "].";
    d.Real(q + "x", x.x, y.x);
    d.Real(q + "y", x.y, y.y);
    d.Eq(q + "background", x.background, y.background);
    d.Eq(q + "left", x.left, y.left);
    d.Eq(q + "top", x.top, y.top);
    d.Eq(q + "width", x.width, y.width);
    d.Eq(q + "height", x.height, y.height);
    d.Real(q + "depth", x.depth, y.depth);
    d.Eq(q + "id", x.id, y.id);
    d.Real(q + "xscale", x.xscale, y.xscale);
    d.Real(q + "yscale", x.yscale, y.yscale);
    d.Real(q + "alpha", x.alpha, y.alpha);
    d.Eq(q + "visible", x.visible, y.visible);
  }
}

template <class T>
void CompareTable(TDiff& d, const char* kind, const TResourceTable<T>& a, const TResourceTable<T>& b) {
  // Tables are compared slot by slot up to the shorter count, stopping once the diff is full. A
  // slot deleted on one side and present on the other gets one line and no field comparison.
  d.Eq(std::string(kind) + " count", a.Count(), b.Count());
  for (int i = 0; i < std::min(a.Count(), b.Count()) && !d.Full(); ++i) {
    std::string p = std::string(kind) + "[" + std::to_string(i) + "]";
    if (a.Exists(i) != b.Exists(i)) {
      d.Add(p + std::string(": ") + (a.Exists(i) ? "exists" : "deleted") + " / " +
            (b.Exists(i) ? "exists" : "deleted"));
      continue;
    }
    if (!a.Exists(i)) continue;
    d.Eq(p + " name", a.names[i], b.names[i]);
    // The prefix carries a's name; when the names differ, the line above has already reported
    // both.
    Compare(d, p + " '" + Text_ToUtf8(a.names[i]) + "': ", *a.items[i], *b.items[i]);
  }
}
}  // namespace

// With a limit of one line, only the first difference is kept, and an empty list means the two
// actions match in every compared field.
bool Tool_SameAction(const CAction& a, const CAction& b) {
  TDiff d(1);
  Compare(d, "", a, b);
  return d.lines.empty();
}

// Compares two whole games in a fixed order: header, settings, the resource tables, ids, game
// information, library code and room order. It returns at most max lines; with max 0 nothing is
// kept, so the result is empty whether or not the games differ.
std::vector<std::string> Tool_CompareGames(const TGameData& a, const TGameData& b, size_t max) {
  TDiff d(max);
  d.Eq("debug", a.debug, b.debug);
  d.Eq("game_id", a.gameId, b.gameId);
  // The multiplayer id is 16 raw bytes, compared as one block and reported without its values.
  if (std::memcmp(a.multiplayerId, b.multiplayerId, 16) != 0) d.Add("multiplayer_id differs");
  CompareOptions(d, a.options, b.options);
  CompareTable(d, "sounds", a.sounds, b.sounds);
  CompareTable(d, "sprites", a.sprites, b.sprites);
  CompareTable(d, "backgrounds", a.backgrounds, b.backgrounds);
  CompareTable(d, "paths", a.paths, b.paths);
  CompareTable(d, "scripts", a.scripts, b.scripts);
  CompareTable(d, "data_files", a.dataFiles, b.dataFiles);
  CompareTable(d, "time_lines", a.timeLines, b.timeLines);
  CompareTable(d, "objects", a.objects, b.objects);
  CompareTable(d, "rooms", a.rooms, b.rooms);
  d.Eq("last_instance_id", a.lastInstanceId, b.lastInstanceId);
  d.Eq("last_tile_id", a.lastTileId, b.lastTileId);
  d.Eq("game_info.background_color", a.gameInfo.backgroundColor, b.gameInfo.backgroundColor);
  d.Eq("game_info.show_over_game", a.gameInfo.showOverGame, b.gameInfo.showOverGame);
  d.Eq("game_info.text", a.gameInfo.richText, b.gameInfo.richText);
  // Library init code and the room order are compared by count, then by position.
  d.Eq("library_init count", a.libraryInit.size(), b.libraryInit.size());
  for (size_t i = 0; i < std::min(a.libraryInit.size(), b.libraryInit.size()); ++i)
    d.Eq("library_init[" + std::to_string(i) + "]", a.libraryInit[i], b.libraryInit[i]);
  d.Eq("room_order count", a.roomOrder.size(), b.roomOrder.size());
  for (size_t i = 0; i < std::min(a.roomOrder.size(), b.roomOrder.size()); ++i)
    d.Eq("room_order[" + std::to_string(i) + "]", a.roomOrder[i], b.roomOrder[i]);
  return d.lines;
}
