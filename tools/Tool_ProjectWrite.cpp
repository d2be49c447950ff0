// Writing a game as a project folder: game.json, one JSON file per object,
// room and time line, code as text files (LF line ends where the build gives
// the game's CR LF back), pictures as PNG where that gives the same bitmap
// back, sounds and data files exactly as the game file carried them.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <nlohmann/json.hpp>
#include <set>

#include "Files/Code/Code_Function.h"
#include "Files/Support/Support_Picture.h"
#include "Tool_Image.h"
#include "Tool_Project.h"

using json = nlohmann::json;

namespace {
// Code up to this length, on one line and in plain characters that JSON
// writes as they are, stays in the JSON; anything else goes to its own file.
constexpr size_t kInlineCodeLength = 100;

// Copies each char of the string as one byte. Used for JSON text and rich text before they go into
// the file map.
std::vector<uint8_t> ToBytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

// A file name made of the plain characters of a game name.
std::string SafeName(const std::string& name) {
  // Each byte is kept only if it is an ASCII letter, digit, '_' or '-', or a '.' that is not the
  // first character; every other byte becomes '_'. So "my room" gives "my_room", ".hidden" gives
  // "_hidden", and a two-byte UTF-8 letter gives "__".
  std::string s;
  for (unsigned char c : name) {
    bool plain = std::isalnum(c) || c == '_' || c == '-' || (c == '.' && !s.empty());
    // The c < 0x80 test stops a locale-dependent isalnum from letting high bytes through.
    s += plain && c < 0x80 ? static_cast<char>(c) : '_';
  }
  // The name is cut to 60 characters before the trailing dots are removed, so a cut can never
  // leave a name that ends in '.'.
  if (s.size() > 60) s.resize(60);
  while (!s.empty() && (s.back() == '.' || s.back() == ' ')) s.pop_back();
  // Every non-empty input leaves at least one character (even "..." becomes "_"), so "unnamed"
  // comes only from an empty name.
  return s.empty() ? "unnamed" : s;
}

// Inline code must be at most 100 bytes, each in 0x20..0x7E, with no quote or backslash. It
// therefore has no line break and is dumped without escapes. Empty code passes and stays inline as
// "".
bool InlineCode(const std::string& code) {
  if (code.size() > kInlineCodeLength) return false;
  for (unsigned char c : code)
    if (c < 0x20 || c >= 0x7F || c == '"' || c == '\\') return false;
  return true;
}

// Code whose bytes the line-end rule would not give back as they are.
bool KeepsLineEnds(const std::string& code) {
  std::string written;
  // Only the yes/no answer is used here; the converted text is thrown away.
  return Tool_ProjectLineEnds(code, written);
}

// A 24-bit bitmap as a PNG file, when the builder turns that file back into
// exactly these bytes; empty otherwise (an odd header, say).
std::vector<uint8_t> PngOf(const std::vector<uint8_t>& bitmap) {
  // Three round trips must agree, or the result is empty and the caller falls back to .bmp. First,
  // the bitmap must decode to exactly one frame of positive size. Second, re-encoding that frame
  // as a 24-bit bitmap must give the same bytes, so no header detail is lost. Third, the PNG made
  // from the pixels must decode and re-encode to those same bytes.
  std::vector<TImagePixels> frames;
  std::string error;
  if (!Tool_DecodeImage(bitmap, frames, error) || frames.size() != 1) return {};
  const TImagePixels& im = frames[0];
  if (im.width <= 0 || im.height <= 0 || Tool_EncodeBitmap24(im) != bitmap) return {};
  CBitmap24 picture(im.width, im.height);
  for (int32_t y = 0; y < im.height; ++y)
    for (int32_t x = 0; x < im.width; ++x) picture.SetPixel(x, y, im.Pixel(x, y));
  std::vector<uint8_t> png = Picture_EncodePng(picture);
  std::vector<TImagePixels> back;
  if (png.empty() || !Tool_DecodeImage(png, back, error) || back.size() != 1 ||
      Tool_EncodeBitmap24(back[0]) != bitmap)
    return {};
  return png;
}

// JSON numbers cannot hold NaN or infinities, so these are written as the strings "nan", "inf" and
// "-inf". Finite values stay numbers.
json Real(double v) {
  if (std::isnan(v)) return "nan";
  if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
  return v;
}

// Game text goes through Text_ToUtf8 before it enters the JSON, because nlohmann's dump() needs
// valid UTF-8 strings.
json Text(const std::string& bytes) { return Text_ToUtf8(bytes); }

json Enum(std::span<const TNamedValue> t, int32_t v) {
  std::string n = Tool_NameOf(t, v);
  // A value the table has no name for stays a number, so unknown values survive.
  return n.empty() ? json(v) : json(n);
}

// A reference as a plain number.
struct TNumberRef {
  // Default reference writer: every reference is its table index, whichever table it points into.
  json operator()(TFieldRef, int32_t i) const { return i; }
};

// Only values in 0..0xFFFFFF become colour text. Negative or larger values stay plain numbers so
// their bits are kept.
json Color(int32_t c) { return c >= 0 && c <= 0xFFFFFF ? json(Tool_ColorText(c)) : json(c); }

// The fields of a record into j, apart from its content fields; ref(to,
// number) gives what a reference becomes, and ref(field, text) what code
// becomes. Code left empty is left out.
template <class R, class F = TNumberRef>
void PutFields(json& j, const R& r, TFields<R> fields, F ref = {}) {
  // Each field's member pointer is dispatched on its variant kind. The generic auto lambda comes
  // last and catches the plain members the other lambdas do not match. Content fields write
  // nothing here, because the callers store them as separate files.
  for (const auto& f : fields) {
    std::visit(TOverloaded{
                   [&](const TRefField<R>& e) { j[f.name] = ref(e.to, r.*e.member); },
                   [&](const TColorField<R>& e) { j[f.name] = Color(r.*e.member); },
                   [&](const TCodeField<R>& e) {
                     if ((r.*e.member).empty()) return;
                     // Checked at compile time: only a ref callable as (code field, text) handles
                     // code, as Room's does. TNumberRef callers get the code as plain text
                     // instead.
                     if constexpr (std::is_invocable_v<F&, const TCodeField<R>&, const std::string&>)
                       j[f.name] = ref(e, r.*e.member);
                     else
                       j[f.name] = Text(r.*e.member);
                   },
                   [&](double R::*m) { j[f.name] = Real(r.*m); },
                   [&](std::string R::*m) { j[f.name] = Text(r.*m); },
                   [&](const TNamedField<R>& e) { j[f.name] = Enum(e.names, r.*e.member); },
                   [&](typename TField<R>::TContent) {},
                   [&](auto m) { j[f.name] = r.*m; },
               },
               f.member);
  }
}

// TWriter fills the caller's file map (relative path to bytes) and warning list from one game.
// Every path is handed out through NewPath, so no two resources share a file.
class TWriter {
 public:
  TWriter(const TGameData& g, TProjectFiles& files, std::vector<std::string>& warnings)
      : g_(g), files_(files), warnings_(warnings) {
    // Maps each existing object's name to its index, for parsing trial actions back. With
    // duplicate names, emplace keeps the lowest index.
    for (int32_t i = 0; i < g.objects.Count(); ++i)
      if (g.objects.Exists(i)) objectNames_.emplace(g.objects.names[i], i);
  }

  void Write();

 private:
  const TGameData& g_;
  TProjectFiles& files_;
  std::vector<std::string>& warnings_;
  // Paths are stored in lower case, so two paths that differ only in case are never both handed
  // out.
  std::set<std::string> used_;  // paths taken, in lower case
  std::map<std::string, int32_t> objectNames_;

  // A path not used yet: dir/base + ext, or with _2, _3 ... added.
  std::string NewPath(const std::string& dir, const std::string& base, const std::string& ext) {
    std::string prefix = dir.empty() ? "" : dir + "/";
    for (int k = 1;; ++k) {
      std::string p = prefix + base + (k > 1 ? "_" + std::to_string(k) : "") + ext;
      std::string lower = p;
      std::transform(lower.begin(), lower.end(), lower.begin(),
                     [](unsigned char c) { return std::tolower(c); });
      if (used_.insert(lower).second) return p;
    }
  }
  // Put returns the path so callers can store it straight into the JSON.
  std::string Put(const std::string& path, std::vector<uint8_t> bytes) {
    files_[path] = std::move(bytes);
    return path;
  }
  void PutJson(const std::string& path, const json& j) {
    // Indent of two spaces, plus a final newline.
    std::string text = j.dump(2) + "\n";
    Put(path, ToBytes(text));
  }

  // A code file with LF line ends where the line-end rule gives the game's
  // CR LF back; any other code is written as it is and marked to be kept.
  std::string CodeFile(const std::string& code, const std::string& path, bool& keep) {
    std::string written;
    // When keep is true, written holds the code for a file that must keep its bytes; either way,
    // whatever Tool_ProjectLineEnds put in written is what the file gets.
    keep = Tool_ProjectLineEnds(code, written);
    return Put(path, ToBytes(written));
  }
  json Code(const std::string& code, const std::string& dir, const std::string& base) {
    // The result is either the code itself as a JSON string, or {"file": path} with "line_ends":
    // "keep" when needed.
    if (InlineCode(code)) return code;
    bool keep = false;
    // Only base is made safe here; dir comes from callers that already built it from safe names.
    json j = {{"file", CodeFile(code, NewPath(dir, SafeName(base), ".code"), keep)}};
    if (keep) j["line_ends"] = "keep";
    return j;
  }

  // A picture: PNG when building it again gives exactly the stored bitmap,
  // else .bmp for a 24-bit bitmap and .raw for any other bytes, which the
  // builder keeps untouched as well.
  std::string Picture(const CStream& image, const std::string& dir, const std::string& base) {
    // Callers pass bases that are already safe. Bytes that are not a 24-bit bitmap bring a warning
    // and go to .raw. A 24-bit bitmap goes to .png when PngOf succeeds, and otherwise to .bmp
    // unchanged.
    bool bmp = Tool_IsBitmap24(image.Bytes());
    if (!bmp)
      warnings_.push_back(dir + "/" + base +
                          ": the image is not a 24-bit bitmap; kept as it is in a .raw file");
    if (bmp) {
      std::vector<uint8_t> png = PngOf(image.Bytes());
      if (!png.empty()) return Put(NewPath(dir, base, ".png"), std::move(png));
    }
    return Put(NewPath(dir, base, bmp ? ".bmp" : ".raw"), image.Bytes());
  }

  template <class T>
  json Ref(const TResourceTable<T>& t, int32_t i) {
    // A name is written only when it is non-empty and Find maps it back to this same index. For
    // example, if two sprites are both named "ball" at 3 and 5 and Find gives 3, then sprite 5 is
    // written as the number 5.
    if (t.Exists(i) && !t.names[i].empty() && t.Find(t.names[i]) == i) return Text(t.names[i]);
    return i;
  }
  json ObjectRef(int32_t i) { return Ref(g_.objects, i); }
  // -1 and -2 are the self and other keywords. An object actually named "self" or "other" is
  // written by number, so it is not read back as the keyword.
  json AppliesTo(int32_t i) {
    if (i == -1) return "self";
    if (i == -2) return "other";
    json r = ObjectRef(i);
    return r == "self" || r == "other" ? json(i) : r;
  }

  template <class T, class F>
  json List(const TResourceTable<T>& table, F entry) {
    json list = json::array();
    int32_t next = 0;
    for (int32_t i = 0; i < table.Count(); ++i) {
      if (!table.Exists(i)) continue;
      list.push_back(entry(i, *table.items[i], table.names[i], i != next));
      next = i + 1;
    }
    // Deleted numbers at the end still count.
    if (next < table.Count()) list.push_back(json{{"index", table.Count() - 1}, {"deleted", true}});
    return list;
  }

  json Settings();
  json Action(const CAction& a, const std::string& dir, const std::string& base);
  json Event(const CEvent& ev, const std::string& dir, const std::string& base);
  json Sound(int32_t i, const CSound& s, const std::string& name, bool index);
  json Sprite(int32_t i, const CSprite& s, const std::string& name, bool index);
  json Background(int32_t i, const CBackground& b, const std::string& name, bool index);
  json Path(int32_t i, const CPath& p, const std::string& name, bool index);
  json Script(int32_t i, const CScript& s, const std::string& name, bool index);
  json DataFile(int32_t i, const CDataFile& d, const std::string& name, bool index);
  json TimeLine(int32_t i, const CTimeLine& t, const std::string& name, bool index);
  json Object(int32_t i, const CObject& o, const std::string& name, bool index);
  json Room(int32_t i, const CRoom& r, const std::string& name, bool index);
};

// PutFields writes the plain options; the pictures and icon are content fields and are written as
// files here.
json TWriter::Settings() {
  const TOptions& o = g_.options;
  json s = json::object();
  PutFields(s, o, Options_Fields());  // the files below
  // Only the pictures in use are written.
  if (o.progressBar == 2) {
    if (o.backImage) s["progress_back_image"] = Picture(*o.backImage, "settings", "progress_back");
    if (o.frontImage) s["progress_front_image"] = Picture(*o.frontImage, "settings", "progress_front");
  }
  if (o.showOwnLoadingImage && o.loadingImage)
    s["loading_image"] = Picture(*o.loadingImage, "settings", "loading");
  // An empty icon stream writes no file and no "icon" key.
  if (o.icon && o.icon->Size()) s["icon"] = Put(NewPath("settings", "icon", ".ico"), o.icon->Bytes());
  return s;
}

// ---- actions ----

json ArgumentJson(int32_t kind, const std::string& text) {
  // Kind 0 is a bare string, kinds 1 and 2 are wrapped under "string" and "both", and any other
  // kind keeps its number next to the text.
  switch (kind) {
    case 0:
      return Text(text);
    case 1:
      return json{{"string", Text(text)}};
    case 2:
      return json{{"both", Text(text)}};
    default:
      return json{{"text", Text(text)}, {"kind", kind}};
  }
}

json TWriter::Action(const CAction& a, const std::string& dir, const std::string& base) {
  // The arguments in use, and any text or kind the record keeps past them.
  int32_t used = std::clamp(a.argumentCount, 0, kMaxActionArguments);
  for (int i = 0; i < kMaxActionArguments; ++i)
    if (!a.argumentTexts[i].empty() || a.argumentKinds[i] != 0) used = std::max(used, i + 1);
  json args = json::array();
  for (int i = 0; i < used; ++i) args.push_back(ArgumentJson(a.argumentKinds[i], a.argumentTexts[i]));

  json common = {{"library_id", a.libraryId},
                 {"action_id", a.actionId},
                 {"may_be_relative", a.mayBeRelative},
                 {"question", a.isQuestion},
                 {"uses_applies_to", a.usesAppliesTo},
                 {"applies_to", AppliesTo(a.appliesTo)},
                 {"relative", a.relative},
                 {"not", a.notFlag},
                 {"arg_count", a.argumentCount},
                 {"execution", Enum(Tool_ExecutionNames(), a.executionType)},
                 {"kind", Enum(Tool_ActionKindNames(), a.kind)}};
  // The record's own program is kept under record_code until a form that says it differently is
  // chosen.
  if (!a.code.empty()) common["record_code"] = Text(a.code);
  // While the forms are tried the code is written in them as text, so its
  // bytes must be kept; the code finally goes where Code() puts it.
  if (KeepsLineEnds(a.code) || (a.kind == kActionCode && KeepsLineEnds(a.argumentTexts[0])))
    common["line_ends"] = "keep";
  if (!a.functionName.empty()) {
    // The name goes under "function" when Function_Find knows it, and under "function_name"
    // otherwise.
    if (Function_Find(a.functionName) >= 0)
      common["function"] = Text(a.functionName);
    else
      common["function_name"] = Text(a.functionName);
  }

  // Candidate forms, shortest first; the first that reads back as the same
  // action is then stripped of every field the reader would fill in anyway.
  std::vector<json> forms;
  // Each form is a copy of common with the extra keys written over it.
  auto with = [&](json extra) {
    json f = common;
    for (auto it = extra.begin(); it != extra.end(); ++it) f[it.key()] = it.value();
    return f;
  };
  if (a.kind == kActionCode) forms.push_back(with({{"code", Text(a.argumentTexts[0])}}));
  if (a.kind == kActionVariable)
    forms.push_back(with({{"variable", Text(a.argumentTexts[0])}, {"value", Text(a.argumentTexts[1])}}));
  if (a.kind == kActionRepeat) forms.push_back(with({{"times", Text(a.argumentTexts[0])}}));
  if (a.kind != kActionCode && !a.code.empty()) {
    // The action's own program, written as "code" like a code action's.
    json f = with({{"args", args}, {"code", Text(a.code)}});
    f.erase("record_code");
    forms.push_back(f);
  }
  // The args form is last because it is the most general, and the fallback when nothing reads back
  // the same.
  forms.push_back(with({{"args", args}}));

  // A form counts only if Tool_ParseAction accepts it, with the object names, and Tool_SameAction
  // finds the result equal to the original.
  auto same = [&](const json& j) {
    CAction back;
    std::string error;
    return Tool_ParseAction(j, objectNames_, back, error) && Tool_SameAction(a, back);
  };
  json chosen;
  bool found = false;
  for (auto& f : forms)
    if (same(f)) {
      chosen = f;
      found = true;
      break;
    }
  if (!found) {
    warnings_.push_back(dir + "/" + base + ": an action could not be written faithfully");
    // With no faithful form, the args form is written anyway and a warning reports it.
    chosen = forms.back();
  } else {
    // Keys are tried one at a time in this order, each on the already stripped form. A key stays
    // out only if the action still reads back the same without it.
    for (const char* key :
         {"execution", "kind", "arg_count", "args", "library_id", "action_id", "may_be_relative", "question",
          "uses_applies_to", "applies_to", "relative", "not"}) {
      if (!chosen.contains(key)) continue;
      json trial = chosen;
      trial.erase(key);
      if (same(trial)) chosen = std::move(trial);
    }
  }
  // line_ends was needed only while the code sat inline as text during the trials. Code() adds its
  // own marker when it writes a file.
  chosen.erase("line_ends");
  // The shortest code action of all is just its code.
  if (chosen.size() == 1 && chosen.contains("code") && chosen["code"].is_string()) {
    // When nothing but the code is left, the whole action becomes Code()'s result: a bare string
    // or a {"file": ...} object.
    json code = Code(a.argumentTexts[0], dir, base);
    return code;
  }
  if (chosen.contains("code") && chosen["code"].is_string())
    chosen["code"] = Code(a.kind == kActionCode ? a.argumentTexts[0] : a.code, dir, base);
  // The record's program gets its own file base with "_record", so it never takes the action's
  // code file name.
  if (chosen.contains("record_code")) chosen["record_code"] = Code(a.code, dir, base + "_record");
  return chosen;
}

json TWriter::Event(const CEvent& ev, const std::string& dir, const std::string& base) {
  json list = json::array();
  // A lone action uses base as its file base; otherwise each action gets base_0, base_1 and so on.
  for (size_t i = 0; i < ev.actions.size(); ++i)
    list.push_back(
        Action(ev.actions[i], dir, ev.actions.size() == 1 ? base : base + "_" + std::to_string(i)));
  return list;
}

// ---- resources ----

json TWriter::Sound(int32_t i, const CSound& s, const std::string& name, bool index) {
  json j = {{"name", Text(name)}};
  PutFields(j, s, CSound::Fields());
  if (index) j["index"] = i;
  // A file is written only when kind is not -1 and there is data. fileType is used as the
  // extension when it is '.' plus 1 to 7 ASCII letters or digits, such as ".wav"; anything else
  // gives ".bin".
  if (s.kind != -1 && s.data && s.data->Size()) {
    std::string ext = s.fileType;
    bool plain =
        ext.size() >= 2 && ext.size() <= 8 && ext[0] == '.' &&
        std::all_of(ext.begin() + 1, ext.end(), [](unsigned char c) { return std::isalnum(c) && c < 0x80; });
    j["file"] = Put(NewPath("sounds", SafeName(name), plain ? ext : ".bin"), s.data->Bytes());
  }
  return j;
}

json TWriter::Sprite(int32_t i, const CSprite& s, const std::string& name, bool index) {
  json j = {{"name", Text(name)}};
  PutFields(j, s, CSprite::Fields());
  if (index) j["index"] = i;
  std::string base = SafeName(name);
  // A single present frame goes under "image". Otherwise "frames" holds one file per frame, named
  // base_k, with null for a missing frame; no frames gives an empty array.
  if (s.Count() == 1 && s.images[0]) {
    j["image"] = Picture(*s.images[0], "sprites", base);
  } else {
    json frames = json::array();
    for (int32_t k = 0; k < s.Count(); ++k)
      frames.push_back(s.images[k] ? json(Picture(*s.images[k], "sprites", base + "_" + std::to_string(k)))
                                   : json());
    j["frames"] = frames;
  }
  return j;
}

json TWriter::Background(int32_t i, const CBackground& b, const std::string& name, bool index) {
  json j = {{"name", Text(name)}};
  PutFields(j, b, CBackground::Fields());
  if (index) j["index"] = i;
  if (b.hasImage && b.image) j["image"] = Picture(*b.image, "backgrounds", SafeName(name));
  return j;
}

json TWriter::Path(int32_t i, const CPath& p, const std::string& name, bool index) {
  json points = json::array();
  // Each point is an [x, y, speed] triple, sent through Real so non-finite values survive.
  for (const auto& q : p.points) points.push_back(json::array({Real(q.x), Real(q.y), Real(q.speed)}));
  json j = {{"name", Text(name)}, {"points", points}};
  PutFields(j, p, CPath::Fields());
  if (index) j["index"] = i;
  return j;
}

json TWriter::Script(int32_t i, const CScript& s, const std::string& name, bool index) {
  std::string base = SafeName(name);
  bool keep = false;
  // A script's text is always written to its own file.
  std::string path = CodeFile(s.text, NewPath("scripts", base, ".code"), keep);
  // A plain file name is enough when the name can be read back from it.
  if (!index && !keep && path == "scripts/" + name + ".code") return path;
  json j = {{"name", Text(name)}, {"file", path}};
  if (keep) j["line_ends"] = "keep";
  if (index) j["index"] = i;
  return j;
}

json TWriter::DataFile(int32_t i, const CDataFile& d, const std::string& name, bool index) {
  json j = {{"name", Text(name)}};
  PutFields(j, d, CDataFile::Fields());
  if (index) j["index"] = i;
  if (d.data) {
    // Keeps the part after the last '/' or '\'; with neither, npos + 1 is 0 and the whole name is
    // kept. "C:\\data\\level.txt" gives stem "level" and extension ".txt".
    std::string file = d.fileName.substr(d.fileName.find_last_of("/\\") + 1);
    std::string safe = SafeName(file.empty() ? name : file);
    size_t dot = safe.rfind('.');
    std::string stem = dot == std::string::npos || dot == 0 ? safe : safe.substr(0, dot);
    std::string ext = dot == std::string::npos || dot == 0 ? "" : safe.substr(dot);
    j["file"] = Put(NewPath("datafiles", stem, ext), d.data->Bytes());
  }
  return j;
}

json TWriter::TimeLine(int32_t i, const CTimeLine& t, const std::string& name, bool index) {
  // The JSON path is reserved first, and its code files go in the folder named like it without
  // ".json". So "time_lines/tl_2.json" puts code under "time_lines/tl_2".
  std::string path = NewPath("time_lines", SafeName(name), ".json");
  std::string dir = path.substr(0, path.size() - 5);
  json moments = json::array();
  for (size_t k = 0; k < t.moments.size(); ++k) {
    const TMoment& m = t.moments[k];
    moments.push_back(
        {{"step", m.step},
         {"actions", Event(m.event, dir, "step" + std::to_string(m.step) + "_" + std::to_string(k))}});
  }
  json j = {{"name", Text(name)}, {"moments", moments}};
  if (index) j["index"] = i;
  PutJson(path, j);
  return path;
}

json TWriter::Object(int32_t i, const CObject& o, const std::string& name, bool index) {
  std::string path = NewPath("objects", SafeName(name), ".json");
  std::string dir = path.substr(0, path.size() - 5);
  json events = json::object();
  for (int32_t type = 0; type < kEventTypeCount; ++type) {
    for (const auto& [sub, ev] : o.events[type]) {
      std::string other;
      // For a collision, the sub number is the other object. Its name goes into the key only when
      // it is a name rather than a number. An all-digit name is dropped too, since it would read
      // back as an index.
      if (type == kEventCollision) {
        json r = ObjectRef(sub);
        if (r.is_string()) other = r.get<std::string>();
        bool digits = !other.empty() && other.find_first_not_of("0123456789") == std::string::npos;
        if (digits) other.clear();
      }
      std::string key = Tool_EventKey(type, sub, other);
      events[key] = Event(ev, dir, SafeName(key));
    }
  }
  json j = {{"name", Text(name)}, {"events", events}};
  // Sprite references resolve against the sprites table, and every other reference against
  // objects.
  PutFields(j, o, CObject::Fields(), [&](TFieldRef to, int32_t k) {
    return to == TFieldRef::kSprite ? Ref(g_.sprites, k) : ObjectRef(k);
  });
  if (index) j["index"] = i;
  PutJson(path, j);
  return path;
}

json TWriter::Room(int32_t i, const CRoom& r, const std::string& name, bool index) {
  std::string path = NewPath("rooms", SafeName(name), ".json");
  std::string dir = path.substr(0, path.size() - 5);
  json j = {{"name", Text(name)}, {"views_enabled", r.viewsEnabled}};
  // Room code fields go to files in the room's folder, named by each field's file entry;
  // references stay numbers.
  PutFields(j, r, CRoom::ProjectFields(),
            TOverloaded{TNumberRef{}, [&](const TCodeField<CRoom>& c, const std::string& code) {
                          return Code(code, dir, c.file);
                        }});
  if (index) j["index"] = i;

  // Layers and views: the list stops after the last one that is not as new.
  json layers = json::array();
  // Layers are compared with a default-constructed TRoomBackground. Unchanged layers become null,
  // and keep marks the position after the last changed one. If only layer 2 of 8 changed, the list
  // is [null, null, {...}].
  const TRoomBackground none;
  size_t keep = 0;
  for (size_t k = 0; k < r.backgrounds.size(); ++k) {
    const auto& b = r.backgrounds[k];
    bool plain = b.visible == none.visible && b.foreground == none.foreground &&
                 b.background == none.background && b.x == 0 && b.y == 0 && b.tileH == none.tileH &&
                 b.tileV == none.tileV && b.hspeed == 0 && b.vspeed == 0;
    json l = {{"visible", b.visible}};
    if (b.foreground) l["foreground"] = true;
    if (b.background != -1) l["background"] = Ref(g_.backgrounds, b.background);
    if (b.x != 0) l["x"] = static_cast<int32_t>(b.x);
    if (b.y != 0) l["y"] = static_cast<int32_t>(b.y);
    if (b.tileH != none.tileH) l["htiled"] = b.tileH;
    if (b.tileV != none.tileV) l["vtiled"] = b.tileV;
    if (b.hspeed != 0) l["hspeed"] = static_cast<int32_t>(b.hspeed);
    if (b.vspeed != 0) l["vspeed"] = static_cast<int32_t>(b.vspeed);
    layers.push_back(plain ? json() : l);
    if (!plain) keep = k + 1;
  }
  layers.erase(layers.begin() + keep, layers.end());
  if (!layers.empty()) j["backgrounds"] = layers;

  json views = json::array();
  // Only fields that differ from a default TRoomView are written, with object fields as object
  // references. A view is plain when nothing but visible is left and visible is also the default.
  const TRoomView fresh;
  keep = 0;
  for (size_t k = 0; k < r.views.size(); ++k) {
    const auto& v = r.views[k];
    json w = {{"visible", v.visible}};
    for (const auto& f : kRoomViewFields)
      if (v.*f.member != fresh.*f.member) w[f.name] = f.object ? ObjectRef(v.*f.member) : json(v.*f.member);
    bool plain = w.size() == 1 && v.visible == fresh.visible;
    views.push_back(plain ? json() : w);
    if (!plain) keep = k + 1;
  }
  views.erase(views.begin() + keep, views.end());
  if (!views.empty()) j["views"] = views;

  json instances = json::array();
  for (const auto& in : r.instances) {
    json e = {{"object", ObjectRef(in.object)}, {"x", in.x}, {"y", in.y}, {"id", in.id}};
    // Instance code files are named by instance id, so each instance gets its own file.
    if (!in.code.empty()) e["code"] = Code(in.code, dir, "instance_" + std::to_string(in.id));
    instances.push_back(e);
  }
  if (!instances.empty()) j["instances"] = instances;
  json tiles = json::array();
  for (const auto& t : r.tiles)
    tiles.push_back({{"background", Ref(g_.backgrounds, t.background)},
                     {"x", static_cast<int32_t>(t.x)},
                     {"y", static_cast<int32_t>(t.y)},
                     {"left", t.left},
                     {"top", t.top},
                     {"width", t.width},
                     {"height", t.height},
                     {"depth", static_cast<int32_t>(t.depth)},
                     {"id", t.id}});
  if (!tiles.empty()) j["tiles"] = tiles;
  PutJson(path, j);
  return path;
}

void TWriter::Write() {
  // "game.json" is reserved first, so no resource file can be given that name.
  used_.insert("game.json");
  json root;
  root["game_id"] = g_.gameId;
  root["debug"] = g_.debug;
  static const char* hex = "0123456789abcdef";
  std::string mp;
  // Two lower-case hex digits per byte: bytes 0x0A and 0xFF give "0aff".
  for (uint8_t b : g_.multiplayerId) mp += std::string{hex[b >> 4], hex[b & 15]};
  root["multiplayer_id"] = mp;
  root["settings"] = Settings();
  // Turns a member function pointer into the entry callable that List expects.
  auto member = [this](auto fn) {
    return [this, fn](int32_t i, const auto& item, const std::string& name, bool index) {
      return (this->*fn)(i, item, name, index);
    };
  };
  root["sounds"] = List(g_.sounds, member(&TWriter::Sound));
  root["sprites"] = List(g_.sprites, member(&TWriter::Sprite));
  root["backgrounds"] = List(g_.backgrounds, member(&TWriter::Background));
  root["paths"] = List(g_.paths, member(&TWriter::Path));
  root["scripts"] = List(g_.scripts, member(&TWriter::Script));
  root["data_files"] = List(g_.dataFiles, member(&TWriter::DataFile));
  root["time_lines"] = List(g_.timeLines, member(&TWriter::TimeLine));
  root["objects"] = List(g_.objects, member(&TWriter::Object));
  root["rooms"] = List(g_.rooms, member(&TWriter::Room));
  root["last_instance_id"] = g_.lastInstanceId;
  root["last_tile_id"] = g_.lastTileId;
  json info = {{"background_color", Color(g_.gameInfo.backgroundColor)},
               {"show_over_game", g_.gameInfo.showOverGame}};
  if (!g_.gameInfo.richText.empty())
    info["file"] = Put(NewPath("", "info", ".rtf"), ToBytes(g_.gameInfo.richText));
  root["game_info"] = info;
  json init = json::array();
  for (size_t k = 0; k < g_.libraryInit.size(); ++k)
    init.push_back(Code(g_.libraryInit[k], "library", "init_" + std::to_string(k)));
  root["library_init"] = init;
  json order = json::array();
  for (int32_t r : g_.roomOrder) order.push_back(Ref(g_.rooms, r));
  root["room_order"] = order;
  PutJson("game.json", root);
}
}  // namespace

// Fills files with relative paths and their bytes and appends warnings; nothing is written to disk
// here.
void Tool_WriteProject(const TGameData& game, TProjectFiles& files, std::vector<std::string>& warnings) {
  TWriter writer(game, files, warnings);
  writer.Write();
}
