// Building a game from a project folder: game.json, the JSON files it lists
// and the pictures, sounds, code and data files they name.
#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>

#include "Files/Code/Code_Function.h"
#include "Tool_Image.h"
#include "Tool_Json.h"
#include "Tool_Project.h"

namespace fs = std::filesystem;
using json = nlohmann::json;

namespace {
using ToolJson::AsBool;
using ToolJson::AsEnum;
using ToolJson::AsInt;
using ToolJson::AsList;
using ToolJson::AsReal;
using ToolJson::AsString;
using ToolJson::Bool;
using ToolJson::Child;
using ToolJson::Color;
using ToolJson::Enum;
using ToolJson::Fail;
using ToolJson::Has;
using ToolJson::Int;
using ToolJson::Keys;
using ToolJson::NameList;
using ToolJson::Real;
using ToolJson::Str;
using ToolJson::TAt;
using ToolJson::TNode;
using ToolJson::TProjectError;
using ToolJson::TypeName;

// Resource numbers above this are taken as a mistake rather than a gap.
constexpr int32_t kMaxResourceIndex = 1000000;
// Files larger than this are not read into a game.
constexpr uintmax_t kMaxProjectFile = uintmax_t(1) << 30;

std::string LowerExtension(const std::string& path) {
  std::string e = fs::path(path).extension().string();
  // Returns the extension with its dot, lowercased byte by byte. "Boom.WAV" gives ".wav", and a
  // name without an extension gives an empty string.
  for (auto& c : e) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return e;
}

// The kinds follow the order game.json lists them, the order Build collects them and the order it
// builds their tables. Backgrounds come before rooms, which read background sizes for their tile
// defaults.
enum TKind {
  kSounds,
  kSprites,
  kBackgrounds,
  kPaths,
  kScripts,
  kDataFiles,
  kTimeLines,
  kObjects,
  kRooms,
  kKindCount
};
// Keys of the resource lists in game.json, indexed by TKind.
const char* const kKindKeys[kKindCount] = {"sounds",     "sprites",    "backgrounds", "paths", "scripts",
                                           "data_files", "time_lines", "objects",     "rooms"};
// Words used in messages, indexed by TKind.
const char* const kKindWords[kKindCount] = {"sound",     "sprite",    "background", "path", "script",
                                            "data file", "time line", "object",     "room"};
// The field that a plain file name in a resource list stands for.
const char* const kShorthandField[kKindCount] = {"file", "image", "image", nullptr, "file",
                                                 "file", nullptr, nullptr, nullptr};

// One resource found in a list: the number it takes in its table, its game name and the JSON that
// describes it.
struct TEntry {
  int32_t index;
  std::string name;
  TNode node;
};

// One picture file turned into stored frames: the bitmap file bytes as the
// game file keeps them, and the pixels when they could be read.
struct TFrame {
  // The bytes the game stores for this frame.
  std::vector<uint8_t> stored;
  // Empty when the picture could not be decoded.
  std::optional<TImagePixels> pixels;
  bool absent = false;  // no image at all in this place
};

// Builds one TGameData from a project. Collect first gives every listed resource a number and a
// name; each table is then built from those entries, so a name can refer to a resource listed
// later. docs_ is a deque, so TNodes pointing into earlier documents stay valid as more are added.
// Warnings go to the caller's vector, and errors are reported through Fail.
class TBuilder {
 public:
  TBuilder(const TProjectSource& source, std::vector<std::string>& warnings,
           std::vector<TCodePiece>* pieces = nullptr)
      : source_(source), warnings_(warnings), pieces_(pieces) {}

  void Build(TGameData& g);
  // Builds a lone action, with the given object names standing in for those Collect would gather.
  CAction ParseAction(const json& j, const std::map<std::string, int32_t>& objectNames) {
    names_[kObjects] = objectNames;
    return BuildAction(TNode{&j, TAt{"action", ""}});
  }

 private:
  const TProjectSource& source_;
  std::vector<std::string>& warnings_;
  // Null when the caller wants no code pieces; Piece and ActionPieces then do nothing.
  std::vector<TCodePiece>* pieces_;
  // The next free piece group number.
  int32_t groups_ = 0;
  std::deque<json> docs_;
  std::vector<TEntry> entries_[kKindCount];
  // Maps each name to its table index, per kind; the first resource with a name keeps it.
  std::map<std::string, int32_t> names_[kKindCount];
  // Size of each table: one past the highest number used in its list.
  int32_t counts_[kKindCount] = {};
  // The game being built, set by Build; BuildRoom reads background sizes through it.
  TGameData* g_ = nullptr;
  // Instances and tiles whose ids are handed out once all rooms are read.
  std::vector<int32_t*> autoInstanceIds_, autoTileIds_;
  // Ids given explicitly in the project, which automatic ids must skip.
  std::set<int32_t> usedInstanceIds_, usedTileIds_;

  void Warn(const TAt& at, const std::string& message) { warnings_.push_back(at.Text() + ": " + message); }

  // ---- files ----
  bool FileExists(const std::string& rel) const {
    // With a memory source only its map is consulted; otherwise the path is taken relative to the
    // root.
    if (source_.memory) return source_.memory->count(rel) > 0;
    std::error_code ec;
    return fs::is_regular_file(fs::path(source_.root) / rel, ec);
  }

  // Reads a project file whole. An empty name, a missing file, a non-file, a size that cannot be
  // read or one over kMaxProjectFile, and a failed read are each reported through Fail at the
  // place that named the file.
  std::vector<uint8_t> ReadFile(const std::string& rel, const TAt& at) const {
    if (rel.empty()) Fail(at, "empty file name");
    if (source_.memory) {
      auto it = source_.memory->find(rel);
      if (it == source_.memory->end()) Fail(at, "file \"" + rel + "\" not found");
      return it->second;
    }
    fs::path p = fs::path(source_.root) / rel;
    std::error_code ec;
    if (!fs::exists(p, ec)) Fail(at, "file \"" + rel + "\" not found");
    if (!fs::is_regular_file(p, ec)) Fail(at, "\"" + rel + "\" is not a file");
    uintmax_t size = fs::file_size(p, ec);
    if (ec || size > kMaxProjectFile) Fail(at, "file \"" + rel + "\" is too large");
    std::ifstream in(p, std::ios::binary);
    // An empty file gives an empty vector without calling read.
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    if (!in || (size && !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size))))
      Fail(at, "cannot read file \"" + rel + "\": " + std::strerror(errno));
    return bytes;
  }

  // File names are project paths relative to the root, kept in UTF-8.
  std::string PathOf(const TNode& n) {
    // Only strings are file names. Backslashes become slashes, so sprites\ball.png becomes
    // sprites/ball.png on every platform.
    if (!n->is_string()) Fail(n.at, "expected a file name, found " + TypeName(*n));
    std::string p = n->get<std::string>();
    std::replace(p.begin(), p.end(), '\\', '/');
    return p;
  }

  // Parses with exceptions on and comments allowed (nlohmann's ignore_comments flag). The document
  // is kept in docs_, so the returned reference stays valid for the whole build.
  const json& LoadJson(const std::string& rel, const TAt& at) {
    std::vector<uint8_t> bytes = ReadFile(rel, at);
    try {
      docs_.push_back(json::parse(bytes.begin(), bytes.end(), nullptr, true, true));
    } catch (const json::exception& e) {
      std::string m = e.what();
      // The library's messages start with a bracketed id ending in "] "; that part is cut off and
      // the project file name is put in front.
      size_t close = m.find("] ");
      throw TProjectError{rel + ": " + (close == std::string::npos ? m : m.substr(close + 2))};
    }
    return docs_.back();
  }

  // ---- code ----
  // Code is text in the JSON or {"file": "..."} naming a code file. Every
  // piece goes through one line-end rule (Tool_GameLineEnds) unless it is
  // marked "line_ends": "keep", which keeps its bytes as they are.

  // Where a piece of code was written.
  struct TOrigin {
    // The project file, and the JSON path within it, where the code was written; for a code file
    // the path is empty.
    std::string file, path;
    // Set when the line-end rule changed the text's length.
    bool addedCr = false;
  };
  static TOrigin At(const TAt& at) { return {at.file, at.path, false}; }

  // A missing field means convert; "keep" and "crlf" are the only accepted values.
  static bool KeepLineEnds(const TNode& n) {
    auto c = Child(n, "line_ends");
    if (!c) return false;
    if (c->j->is_string() && *c->j == "keep") return true;
    if (c->j->is_string() && *c->j == "crlf") return false;
    Fail(c->at,
         "expected \"keep\" (the code's bytes as they are) or \"crlf\" (the default: LF becomes CR LF "
         "in code without CR)");
  }
  // addedCr compares lengths only. "a\nb" turned into "a\r\nb" grows by one byte and sets it,
  // while text the rule leaves alone, such as code that already has CR, leaves it clear.
  static std::string LineEnds(const std::string& written, bool keep, TOrigin& origin) {
    std::string text = keep ? written : Tool_GameLineEnds(written);
    origin.addedCr = text.size() != written.size();
    return text;
  }
  // The origin points at the JSON string itself.
  std::string CodeText(const TNode& n, bool keep, TOrigin& origin) {
    origin = At(n.at);
    return LineEnds(AsString(n), keep, origin);
  }
  // Code read from a file takes that file as its origin, with no JSON path.
  std::string CodeFile(const TNode& f, bool keep, TOrigin& origin) {
    std::string rel = PathOf(f);
    std::vector<uint8_t> b = ReadFile(rel, f.at);
    origin = {rel, "", false};
    return LineEnds(std::string(b.begin(), b.end()), keep, origin);
  }
  // A plain string always gets the default line-end rule here; only a {"file": ...} object reads
  // its own "line_ends".
  std::string Code(const TNode& n, TOrigin& origin) {
    if (n->is_string()) return CodeText(n, false, origin);
    if (n->is_object() && n->contains("file")) {
      Keys(n, {"file", "line_ends"});
      auto f = Child(n, "file");
      if (!f) Fail(n.at.Key("file"), "expected a file name, found null");
      return CodeFile(*f, KeepLineEnds(n), origin);
    }
    Fail(n.at, "expected code text or {\"file\": \"...\"}, found " + TypeName(*n));
  }
  // Code of a field, or "" when it is missing; keep applies to code text.
  std::string Code(const TNode& n, const char* k, TOrigin& origin, bool keep = false) {
    // A missing field gives empty code, with its origin at the place the key would be. A string
    // value uses the caller's keep, and an object goes through the form above.
    auto c = Child(n, k);
    if (!c) {
      origin = At(n.at.Key(k));
      return std::string();
    }
    return c->j->is_string() ? CodeText(*c, keep, origin) : Code(*c, origin);
  }

  // A piece the runner compiles; pieces of one group (an action's program
  // and arguments) are prepared together, and the first that fails stops it.
  void Piece(const std::string& text, bool expression, const TOrigin& o, int32_t group = -1) {
    // Group -1 opens a new group of its own; ActionPieces passes one shared group for all pieces
    // of an action.
    if (!pieces_) return;
    TCodePiece p;
    p.text = text;
    p.expression = expression;
    p.file = o.file;
    p.path = o.path;
    p.addedCr = o.addedCr;
    p.group = group < 0 ? groups_++ : group;
    pieces_->push_back(std::move(p));
  }
  // The pieces of an action, as the runner prepares it at load: its program
  // when it runs code, then every argument that is not a string.
  void ActionPieces(const CAction& a, const TNode& n, const TOrigin& program,
                    const std::array<TOrigin, kMaxActionArguments>& args);

  // ---- names and numbers ----
  void Collect(const TNode& root, TKind kind);
  // Null means no resource (-1). A string is looked up among the names Collect gathered. Any other
  // value must be an integer, and it is used as the number without checking the table.
  int32_t Ref(const TNode& n, TKind kind) {
    if (n->is_null()) return -1;
    if (n->is_string()) {
      std::string name = AsString(n);
      auto it = names_[kind].find(name);
      if (it == names_[kind].end())
        Fail(n.at, std::string("unknown ") + kKindWords[kind] + " \"" + n->get<std::string>() + "\"");
      return it->second;
    }
    return AsInt(n);
  }
  // Reads field k as a reference, or returns def when n is not an object or lacks the field.
  int32_t Ref(const TNode& n, const char* k, TKind kind, int32_t def) {
    if (!n->is_object() || !n->contains(k)) return def;
    return Ref(TNode{&(*n)[k], n.at.Key(k)}, kind);
  }
  // Reference fields point at sprites, or at objects for every other target.
  static TKind RefKind(TFieldRef to) { return to == TFieldRef::kSprite ? kSprites : kObjects; }
  // "self" and "other" are the special targets -1 and -2; anything else is read as an object
  // reference.
  int32_t AppliesTo(const TNode& n) {
    if (n->is_string() && *n == "self") return -1;
    if (n->is_string() && *n == "other") return -2;
    return Ref(n, kObjects);
  }

  // ---- pictures ----
  std::vector<TFrame> LoadPicture(const TNode& pathNode, bool allFrames);
  std::unique_ptr<CStream> OptionalPicture(const TNode& n, const char* k);

  // ---- resources ----
  void BuildSettings(const TNode& n, TOptions& o);
  std::unique_ptr<CStream> SettingFile(const TNode& n, const char* k, const TOptions& o);
  std::unique_ptr<CSound> BuildSound(const TNode& n);
  std::unique_ptr<CSprite> BuildSprite(const TNode& n);
  std::unique_ptr<CBackground> BuildBackground(const TNode& n);
  std::unique_ptr<CPath> BuildPath(const TNode& n);
  std::unique_ptr<CScript> BuildScript(const TNode& n);
  std::unique_ptr<CDataFile> BuildDataFile(const TNode& n);
  std::unique_ptr<CTimeLine> BuildTimeLine(const TNode& n);
  std::unique_ptr<CObject> BuildObject(const TNode& n);
  std::unique_ptr<CRoom> BuildRoom(const TNode& n);
  CEvent BuildEvent(const TNode& n);
  CAction BuildAction(const TNode& n);
  void BuildArguments(const TNode& list, CAction& a);
  void ParseEventKey(const TNode& n, const std::string& key, int32_t& type, int32_t& sub);

  // The table gets counts_[kind] slots, and only listed, non-deleted entries are filled, so gaps
  // and deleted numbers stay empty slots. build is a member function pointer such as
  // &TBuilder::BuildSound.
  template <class T, class F>
  void BuildTable(TKind kind, TResourceTable<T>& table, F build) {
    table.Resize(counts_[kind]);
    for (const auto& e : entries_[kind]) {
      table.items[e.index] = (this->*build)(e.node);
      table.names[e.index] = e.name;
    }
  }
  void AssignIds();
};

// ---- resource lists ----

void TBuilder::Collect(const TNode& root, TKind kind) {
  // A null item only uses up a number. A string naming a .json file loads it as the description,
  // located in that file; any other file name becomes {field: name} for kinds with a shorthand
  // field. Numbers run on from the previous item unless "index" gives a larger one. For [a, null,
  // {"index": 5, ...}, b], a is 0, 1 is skipped, the third is 5, b is 6 and the table has 7 slots.
  auto list = Child(root, kKindKeys[kind]);
  if (!list) return;
  AsList(*list);
  int32_t next = 0;
  for (size_t i = 0; i < (*list)->size(); ++i) {
    TNode item{&(**list)[i], list->at.Index(i)};
    if (item->is_null()) {
      ++next;
      continue;
    }
    std::string stem;
    TNode node = item;
    if (item->is_string()) {
      std::string path = PathOf(item);
      // The file's stem is the default name, so sprites/ball.png names the sprite "ball".
      stem = fs::path(path).stem().string();
      if (LowerExtension(path) == ".json") {
        node = TNode{&LoadJson(path, item.at), TAt{path, ""}};
      } else if (kShorthandField[kind]) {
        docs_.push_back(json{{kShorthandField[kind], item->get<std::string>()}});
        node = TNode{&docs_.back(), item.at};
      } else {
        Fail(item.at, std::string("expected an object or the name of a .json file describing the ") +
                          kKindWords[kind]);
      }
    } else if (!item->is_object()) {
      Fail(item.at, "expected an object, a file name or null, found " + TypeName(*item));
    }
    int32_t index = next;
    if (auto ix = Child(node, "index")) {
      // Numbers must strictly increase, so repeating an earlier number is refused as taken.
      index = AsInt(*ix);
      if (index < next)
        Fail(ix->at,
             "number " + std::to_string(index) + " is already taken: numbers must increase along the list");
      if (index > kMaxResourceIndex) Fail(ix->at, "number " + std::to_string(index) + " is too large");
    }
    next = index + 1;
    // A deleted entry takes its number but gets no name or entry, and it may only carry "index"
    // and "deleted".
    if (Bool(node, "deleted", false)) {
      Keys(node, {"index", "deleted"});
      continue;
    }
    std::string name;
    if (auto nm = Child(node, "name")) {
      name = AsString(*nm);
    } else if (!stem.empty()) {
      // The stem is converted from UTF-8 to game text; a stem that cannot be converted needs an
      // explicit "name".
      if (!Tool_FromUtf8(stem, name))
        Fail(item.at, "the file name cannot be a game name (Windows-1252 text only); give a \"name\"");
    } else {
      Fail(node.at, "missing field \"name\"");
    }
    // emplace keeps the first index for a repeated name, so later resources with that name are
    // reached only by number.
    if (!names_[kind].emplace(name, index).second)
      Warn(node.at, std::string("another ") + kKindWords[kind] + " is already called \"" + Text_ToUtf8(name) +
                        "\"; the name refers to the first one");
    entries_[kind].push_back({index, name, node});
  }
  counts_[kind] = next;
}

// ---- pictures ----

std::vector<TFrame> TBuilder::LoadPicture(const TNode& pathNode, bool allFrames) {
  // Decoding is tried on every file. A .raw file or a 24-bit bitmap becomes one frame holding the
  // file's bytes unchanged, with pixels only if decoding worked. Any other picture must decode,
  // and each decoded image is stored re-encoded as a 24-bit bitmap. With allFrames false, only the
  // first decoded image is kept.
  std::string path = PathOf(pathNode);
  std::vector<uint8_t> bytes = ReadFile(path, pathNode.at);
  std::vector<TFrame> out;
  std::vector<TImagePixels> decoded;
  std::string error;
  bool ok = Tool_DecodeImage(bytes, decoded, error);
  // A 24-bit bitmap is kept byte for byte, and so is anything named .raw
  // (an image that an unpacked game file carried in another form).
  if (LowerExtension(path) == ".raw" || Tool_IsBitmap24(bytes)) {
    TFrame f;
    f.stored = std::move(bytes);
    if (ok && !decoded.empty()) f.pixels = std::move(decoded[0]);
    out.push_back(std::move(f));
    return out;
  }
  if (!ok) Fail(pathNode.at, "\"" + path + "\": " + error);
  for (auto& im : decoded) {
    TFrame f;
    f.stored = Tool_EncodeBitmap24(im);
    f.pixels = std::move(im);
    out.push_back(std::move(f));
    if (!allFrames) break;
  }
  return out;
}

std::unique_ptr<CStream> TBuilder::OptionalPicture(const TNode& n, const char* k) {
  auto c = Child(n, k);
  if (!c) return nullptr;
  std::vector<TFrame> frames = LoadPicture(*c, false);
  // An optional picture stores only its first frame.
  return std::make_unique<CStream>(std::move(frames[0].stored));
}

// ---- settings ----

void TBuilder::BuildSettings(const TNode& n, TOptions& o) {
  // The accepted keys are exactly the names in Options_Fields, gathered once.
  static const std::vector<const char*> kKeys = [] {
    std::vector<const char*> k;
    for (const auto& f : Options_Fields()) k.push_back(f.name);
    return k;
  }();
  Keys(n, kKeys);
  // Fields reads the plain settings, and the callback fills each file field through SettingFile.
  ToolJson::Fields(n, o, Options_Fields(), [&](const char* k, std::unique_ptr<CStream> TOptions::*m) {
    o.*m = SettingFile(n, k, o);
  });
}

// The files of the settings: the pictures of an own progress bar, the
// loading picture when it is shown, and the icon.
std::unique_ptr<CStream> TBuilder::SettingFile(const TNode& n, const char* k, const TOptions& o) {
  std::string key = k;
  // The icon is read whatever the other settings say.
  if (key == "icon") {
    // The loader always gives the icon a stream, empty when the file has none.
    auto c = Child(n, k);
    return c ? std::make_unique<CStream>(ReadFile(PathOf(*c), c->at)) : std::make_unique<CStream>();
  }
  bool loading = key == "loading_image";
  // Decides from o as Fields has filled it so far. A loading picture is read only when
  // showOwnLoadingImage is set, and progress bar pictures only when progressBar is 2. Otherwise a
  // given file is ignored with a warning.
  if (loading ? o.showOwnLoadingImage : o.progressBar == 2) return OptionalPicture(n, k);
  if (auto c = Child(n, k))
    Warn(c->at, loading ? "ignored: \"show_loading_image\" is off"
                        : "ignored: only an own progress bar (\"progress_bar\": \"own\") has images");
  return nullptr;
}

// ---- resources ----

std::unique_ptr<CSound> TBuilder::BuildSound(const TNode& n) {
  // Builds a sound. The file, if any, is read first, and the keys are computed once.
  static const auto kKeys = ToolJson::FieldKeys({"name", "index", "file"}, CSound::Fields());
  Keys(n, kKeys);
  auto s = std::make_unique<CSound>();
  std::string path;
  std::vector<uint8_t> data;
  if (auto f = Child(n, "file")) {
    path = PathOf(*f);
    data = ReadFile(path, f->at);
  }
  std::string ext = LowerExtension(path);
  // The kind follows the extension: no file gives -1, ".wav" 0, ".mid" 1, ".mp3" 2 and any other
  // 10. Fields may then replace it from the JSON.
  int32_t kind = path.empty() ? -1 : ext == ".wav" ? 0 : ext == ".mid" ? 1 : ext == ".mp3" ? 2 : 10;
  s->kind = kind;
  // fileType keeps the extension as written, with its dot and its case, such as ".WAV".
  Tool_FromUtf8(fs::path(path).extension().string(), s->fileType);
  // The callback fills the data from the file read above, checking s->kind as it stands when
  // called; with -1, a given file is dropped with a warning.
  ToolJson::Fields(n, *s, CSound::Fields(), [&](const char*, auto) {
    if (s->kind != -1)
      s->data = std::make_unique<CStream>(std::move(data));
    else if (!path.empty())
      Warn(n.at.Key("file"), "ignored: a sound of kind \"none\" carries no data");
  });
  return s;
}

std::unique_ptr<CSprite> TBuilder::BuildSprite(const TNode& n) {
  static const auto kKeys =
      ToolJson::FieldKeys({"name", "index", "image", "frames", "strip"}, CSprite::Fields());
  Keys(n, kKeys);
  auto s = std::make_unique<CSprite>();
  std::vector<TFrame> frames;
  auto image = Child(n, "image");
  auto list = Child(n, "frames");
  if (image && list) Fail(n.at, "give either \"image\" or \"frames\", not both");
  if (image) {
    frames = LoadPicture(*image, true);
    // A strip cuts one decodable picture into count frames of equal width and drops leftover
    // columns. A 100-pixel-wide picture with strip 3 gives frames at x 0, 33 and 66, each 33 wide,
    // with column 99 unused. With strip 1, the picture's own stored bytes are kept.
    if (auto strip = Child(n, "strip")) {
      int32_t count = AsInt(*strip);
      if (count < 1) Fail(strip->at, "the frame count must be at least 1");
      if (frames.size() != 1) Fail(strip->at, "an animated GIF cannot also be cut into a strip");
      if (!frames[0].pixels) Fail(image->at, "the picture cannot be read, so it cannot be cut into a strip");
      const TImagePixels& whole = *frames[0].pixels;
      int32_t w = whole.width / count;
      if (w < 1) Fail(strip->at, "the picture is narrower than " + std::to_string(count) + " pixels");
      if (count > 1) {
        std::vector<TFrame> cut;
        for (int32_t i = 0; i < count; ++i) {
          TFrame f;
          f.pixels = Tool_CropImage(whole, i * w, 0, w, whole.height);
          f.stored = Tool_EncodeBitmap24(*f.pixels);
          cut.push_back(std::move(f));
        }
        frames = std::move(cut);
      }
    }
  } else if (list) {
    AsList(*list);
    if (Has(n, "strip")) Fail(n.at.Key("strip"), "\"strip\" goes with \"image\", not with \"frames\"");
    for (size_t i = 0; i < (*list)->size(); ++i) {
      TNode item{&(**list)[i], list->at.Index(i)};
      // A null in the frame list is a frame without an image, stored later as a null stream.
      if (item->is_null()) {
        TFrame f;
        f.absent = true;
        frames.push_back(std::move(f));
        continue;
      }
      // One file can add several frames, such as an animated GIF.
      for (auto& f : LoadPicture(item, true)) frames.push_back(std::move(f));
    }
  } else if (Has(n, "strip")) {
    Fail(n.at.Key("strip"), "\"strip\" goes with \"image\"");
  }
  // The sprite's size comes from the first present frame: from its pixels, or else from the header
  // of an undecodable 24-bit bitmap. Failing both, "width" and "height" must be in the JSON, and
  // Fields below lets them override in any case.
  const TFrame* first = nullptr;
  for (const auto& f : frames)
    if (!f.absent) {
      first = &f;
      break;
    }
  int32_t w = s->width, h = s->height;
  if (first) {
    if (first->pixels) {
      w = first->pixels->width;
      h = first->pixels->height;
    } else if (!Tool_IsBitmap24(first->stored, &w, &h) && !(Has(n, "width") && Has(n, "height"))) {
      Fail(n.at, "the first frame cannot be read, so \"width\" and \"height\" must be given");
    }
  }
  s->width = w;
  s->height = h;
  ToolJson::Fields(n, *s, CSprite::Fields(), [](const char*, auto) {});  // the frames below
  // A box side that is not given comes from the pictures.
  bool boxGiven = Has(n, "bbox_left") && Has(n, "bbox_top") && Has(n, "bbox_right") && Has(n, "bbox_bottom");
  int32_t l = 0, t = 0, r = 0, b = 0;
  if (!boxGiven) {
    // The automatic box: the full picture, or the union of the frames' boxes.
    if (!s->transparent || s->bboxMode == 1) {
      l = 0, t = 0, r = s->width - 1, b = s->height - 1;
    } else if (!frames.empty()) {
      l = s->width - 1, t = s->height - 1, r = 0, b = 0;
      for (size_t i = 0; i < frames.size(); ++i) {
        if (frames[i].absent) continue;
        if (!frames[i].pixels)
          Fail(n.at, "frame " + std::to_string(i) + " cannot be read, so the bounding box must be given");
        int32_t fl, ft, fr, fb;
        Tool_ImageBoundingBox(*frames[i].pixels, fl, ft, fr, fb);
        l = std::min(l, fl), t = std::min(t, ft), r = std::max(r, fr), b = std::max(b, fb);
      }
    }
  }
  if (!Has(n, "bbox_left")) s->bboxLeft = l;
  if (!Has(n, "bbox_top")) s->bboxTop = t;
  if (!Has(n, "bbox_right")) s->bboxRight = r;
  if (!Has(n, "bbox_bottom")) s->bboxBottom = b;
  for (size_t i = 0; i < frames.size(); ++i) {
    if (frames[i].absent) {
      s->images.push_back(nullptr);
      continue;
    }
    // The runner reads each picture with the sprite's size as its limit, so
    // a frame that needs more than that would make the game unloadable.
    if (frames[i].stored.size() > ImageBlockLimit(s->width, s->height))
      Fail(n.at, "frame " + std::to_string(i) + " is larger than the sprite (" + std::to_string(s->width) +
                     " x " + std::to_string(s->height) + "); give the sprite the size of its largest frame");
    // A frame of another size is accepted, with a warning.
    if (frames[i].pixels && (frames[i].pixels->width != s->width || frames[i].pixels->height != s->height))
      Warn(n.at, "frame " + std::to_string(i) + " is " + std::to_string(frames[i].pixels->width) + " x " +
                     std::to_string(frames[i].pixels->height) + ", the sprite " + std::to_string(s->width) +
                     " x " + std::to_string(s->height));
    s->images.push_back(std::make_unique<CStream>(std::move(frames[i].stored)));
  }
  return s;
}

// Only the first image is used. hasImage defaults to whether an image was given, and Fields may
// override it: a false "has_image" drops the picture with a warning, while a true one without a
// picture leaves image null.
std::unique_ptr<CBackground> TBuilder::BuildBackground(const TNode& n) {
  static const auto kKeys = ToolJson::FieldKeys({"name", "index", "image"}, CBackground::Fields());
  Keys(n, kKeys);
  auto bg = std::make_unique<CBackground>();
  int32_t w = 0, h = 0;
  std::vector<TFrame> frames;
  if (auto image = Child(n, "image")) {
    frames = LoadPicture(*image, false);
    if (frames[0].pixels) {
      w = frames[0].pixels->width;
      h = frames[0].pixels->height;
    } else if (!Tool_IsBitmap24(frames[0].stored, &w, &h) && !(Has(n, "width") && Has(n, "height"))) {
      Fail(image->at, "the picture cannot be read, so \"width\" and \"height\" must be given");
    }
  }
  bg->width = w;
  bg->height = h;
  bg->hasImage = !frames.empty();
  ToolJson::Fields(n, *bg, CBackground::Fields(), [](const char*, auto) {});  // the image below
  // As for sprites: the runner reads the picture with the background's size as its limit.
  if (bg->hasImage && !frames.empty() && frames[0].stored.size() > ImageBlockLimit(bg->width, bg->height))
    Fail(n.at, "the picture is larger than the background (" + std::to_string(bg->width) + " x " +
                   std::to_string(bg->height) + "); give the background the picture's size");
  if (bg->hasImage && !frames.empty()) bg->image = std::make_unique<CStream>(std::move(frames[0].stored));
  if (!bg->hasImage && !frames.empty()) Warn(n.at.Key("image"), "ignored: \"has_image\" is false");
  return bg;
}

std::unique_ptr<CPath> TBuilder::BuildPath(const TNode& n) {
  Keys(n, {"name", "index", "smooth", "end_kind", "precision", "points"});
  auto p = std::make_unique<CPath>();
  // smooth takes true or false as 1 or 0, or a plain number.
  if (auto s = Child(n, "smooth")) p->smooth = s->j->is_boolean() ? (AsBool(*s) ? 1 : 0) : AsInt(*s);
  p->endKind = Enum(n, "end_kind", Tool_PathEndNames(), p->endKind);
  p->precision = Int(n, "precision", p->precision);
  if (auto list = Child(n, "points")) {
    AsList(*list);
    for (size_t i = 0; i < (*list)->size(); ++i) {
      TNode pt{&(**list)[i], list->at.Index(i)};
      TPathPoint q;
      // A point is [x, y], [x, y, speed] or an object; a missing speed keeps TPathPoint's default.
      if (pt->is_array()) {
        if (pt->size() < 2 || pt->size() > 3) Fail(pt.at, "a point is [x, y] or [x, y, speed]");
        q.x = AsReal(TNode{&(*pt)[0], pt.at.Index(0)});
        q.y = AsReal(TNode{&(*pt)[1], pt.at.Index(1)});
        if (pt->size() == 3) q.speed = AsReal(TNode{&(*pt)[2], pt.at.Index(2)});
      } else {
        Keys(pt, {"x", "y", "speed"});
        q.x = Real(pt, "x", 0);
        q.y = Real(pt, "y", 0);
        q.speed = Real(pt, "speed", q.speed);
      }
      p->points.push_back(q);
    }
  }
  return p;
}

// A script has either a file or code, and "line_ends" applies to both. Its text becomes one piece
// in a group of its own.
std::unique_ptr<CScript> TBuilder::BuildScript(const TNode& n) {
  Keys(n, {"name", "index", "file", "code", "line_ends"});
  auto s = std::make_unique<CScript>();
  auto file = Child(n, "file");
  if (file && Has(n, "code")) Fail(n.at, "give either \"file\" or \"code\", not both");
  bool keep = KeepLineEnds(n);
  TOrigin origin;
  s->text = file ? CodeFile(*file, keep, origin) : Code(n, "code", origin, keep);
  Piece(s->text, false, origin);
  return s;
}

std::unique_ptr<CDataFile> TBuilder::BuildDataFile(const TNode& n) {
  static const auto kKeys = ToolJson::FieldKeys({"name", "index", "file"}, CDataFile::Fields());
  Keys(n, kKeys);
  auto d = std::make_unique<CDataFile>();
  std::string exportName;
  if (auto f = Child(n, "file")) {
    std::string path = PathOf(*f);
    d->data = std::make_unique<CStream>(ReadFile(path, f->at));
    // The export name is the file's name with its extension, converted to game text. Without a
    // file, it is the node's "name" field, which is empty when the name came from a file stem.
    Tool_FromUtf8(fs::path(path).filename().string(), exportName);
  } else {
    exportName = Str(n, "name", "");
  }
  d->fileName = exportName;
  ToolJson::Fields(n, *d, CDataFile::Fields(), [](const char*, auto) {});  // the data above
  return d;
}

// Moments keep their written order and are not sorted. Each needs a "step", and a missing
// "actions" leaves an empty event.
std::unique_ptr<CTimeLine> TBuilder::BuildTimeLine(const TNode& n) {
  Keys(n, {"name", "index", "moments"});
  auto t = std::make_unique<CTimeLine>();
  if (auto list = Child(n, "moments")) {
    AsList(*list);
    for (size_t i = 0; i < (*list)->size(); ++i) {
      TNode m{&(**list)[i], list->at.Index(i)};
      Keys(m, {"step", "actions"});
      TMoment moment;
      auto step = Child(m, "step");
      if (!step) Fail(m.at, "missing field \"step\"");
      moment.step = AsInt(*step);
      if (auto actions = Child(m, "actions")) moment.event = BuildEvent(*actions);
      t->moments.push_back(std::move(moment));
    }
  }
  return t;
}

void TBuilder::ParseEventKey(const TNode& n, const std::string& key, int32_t& type, int32_t& sub) {
  // A number here has at most 10 digits and fits int32_t, so stoi cannot throw. "2147483648" is
  // therefore not a number and is looked up as a name instead.
  auto isNumber = [](const std::string& s) {
    return !s.empty() && s.size() <= 10 &&
           std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; }) &&
           std::stoll(s) <= std::numeric_limits<int32_t>::max();
  };
  // A key is "type" or "type:sub", split at the first colon.
  size_t colon = key.find(':');
  std::string typeText = key.substr(0, colon);
  std::string subText = colon == std::string::npos ? std::string() : key.substr(colon + 1);
  if (isNumber(typeText))
    type = std::stoi(typeText);
  else if (!Tool_ValueOf(Tool_EventTypeNames(), typeText, type))
    Fail(n.at,
         "unknown event \"" + typeText + "\" (expected one of: " + NameList(Tool_EventTypeNames()) + ")");
  if (type < 0 || type >= kEventTypeCount)
    Fail(n.at, "event type " + typeText + " is out of range 0 to " + std::to_string(kEventTypeCount - 1));
  TEventSubKind kind = EventTable_Type(type)->sub;
  sub = 0;
  // Without a subtype the subtype is 0, except for object and key events, which must name one.
  if (colon == std::string::npos) {
    if (kind == TEventSubKind::kObject || kind == TEventSubKind::kKey)
      Fail(n.at, "this event needs a " + std::string(kind == TEventSubKind::kObject ? "object" : "key") +
                     ": \"" + typeText + (kind == TEventSubKind::kObject ? ":obj_name\"" : ":left\""));
    return;
  }
  if (isNumber(subText)) {
    sub = std::stoi(subText);
    return;
  }
  auto strip = [&](const char* prefix) {
    std::string p = prefix;
    return subText.compare(0, p.size(), p) == 0 ? subText.substr(p.size()) : subText;
  };
  // Object names are matched, after UTF-8 conversion, against every listed object, including
  // objects listed later.
  if (kind == TEventSubKind::kObject) {
    std::string name;
    Tool_FromUtf8(subText, name);
    auto it = names_[kObjects].find(name);
    if (it == names_[kObjects].end()) Fail(n.at, "unknown object \"" + subText + "\"");
    sub = it->second;
    return;
  }
  if (kind == TEventSubKind::kKey) {
    // A single letter gives its uppercase character code, so "a" and "A" both give 65.
    if (subText.size() == 1 && std::isalpha(static_cast<unsigned char>(subText[0]))) {
      sub = std::toupper(static_cast<unsigned char>(subText[0]));
      return;
    }
    // Key names may carry a "vk_" prefix, and other subtype names an "ev_" prefix; the prefix is
    // stripped before the lookup.
    if (!Tool_ValueOf(Tool_KeyNames(), strip("vk_"), sub))
      Fail(n.at, "unknown key \"" + subText +
                     "\" (a letter, a key code, or one of: " + NameList(Tool_KeyNames()) + ")");
    return;
  }
  const TNameTable* table = Tool_SubNames(kind);
  if (table && Tool_ValueOf(*table, strip("ev_"), sub)) return;
  Fail(n.at,
       "unknown " + typeText + " event \"" + subText + "\"" +
           (table ? " (expected a number or one of: " + NameList(*table) + ")" : " (expected a number)"));
}

// An event is a list of actions, kept in written order.
CEvent TBuilder::BuildEvent(const TNode& n) {
  AsList(n);
  CEvent ev;
  for (size_t i = 0; i < n->size(); ++i) ev.actions.push_back(BuildAction(TNode{&(*n)[i], n.at.Index(i)}));
  return ev;
}

void TBuilder::BuildArguments(const TNode& list, CAction& a) {
  AsList(list);
  if (list->size() > static_cast<size_t>(kMaxActionArguments))
    Fail(list.at, "an action has at most " + std::to_string(kMaxActionArguments) + " arguments");
  // All slots are cleared first, so slots past the list are empty with kind 0.
  a.argumentKinds.fill(0);
  a.argumentTexts.fill(std::string());
  for (size_t i = 0; i < list->size(); ++i) {
    TNode arg{&(*list)[i], list.at.Index(i)};
    int32_t kind = 0;
    std::string text;
    // A string is an expression (kind 0). true and false become "1" and "0", and a number is
    // written as JSON prints it, so 3 gives "3" and 2.5 gives "2.5".
    if (arg->is_string()) {
      text = AsString(arg);
    } else if (arg->is_boolean()) {
      text = arg->get<bool>() ? "1" : "0";
    } else if (arg->is_number()) {
      text = arg->dump();
    } else if (arg->is_object()) {
      // {"expression": t}, {"string": t} and {"both": t} give kinds 0, 1 and 2. Keys allows only
      // the matched key, so an object with two of them is refused; any other object gives "text"
      // and "kind" directly.
      static const std::pair<const char*, int32_t> forms[] = {{"expression", 0}, {"string", 1}, {"both", 2}};
      bool done = false;
      for (const auto& [key, k] : forms)
        if (arg->contains(key)) {
          Keys(arg, {key});
          text = AsString(*Child(arg, key));
          kind = k;
          done = true;
        }
      if (!done) {
        Keys(arg, {"text", "kind"});
        text = Str(arg, "text", "");
        kind = Int(arg, "kind", 0);
      }
    } else {
      Fail(arg.at, "expected an argument (text, a number, or {\"string\": ...}), found " + TypeName(*arg));
    }
    a.argumentKinds[i] = kind;
    a.argumentTexts[i] = text;
  }
  // The count is the list length unless the action's "arg_count" replaces it later.
  a.argumentCount = static_cast<int32_t>(list->size());
}

CAction TBuilder::BuildAction(const TNode& n) {
  CAction a;
  // Where the action's program, its own code and its arguments were written.
  TOrigin program = At(n.at), record = At(n.at.Key("record_code"));
  std::array<TOrigin, kMaxActionArguments> args;
  // A bare string is a code action with that text. Otherwise the kind is the given "kind", or it
  // is inferred: a function means normal, code or a file means code, "variable" means set variable
  // and "times" means repeat. Each kind then sets its defaults, and the explicit fields read
  // afterwards override them.
  if (n->is_string()) {
    a.kind = kActionCode;
    a.executionType = kExecuteCode;
    a.usesAppliesTo = true;
    a.argumentCount = 1;
    a.argumentKinds[0] = 1;
    a.argumentTexts[0] = CodeText(n, false, program);
    a.functionIndex = Function_Find(a.functionName);
    args[0] = program;
    ActionPieces(a, n, program, args);
    return a;
  }
  Keys(n, {"kind",     "execution",       "function",   "function_name", "code",
           "file",     "record_code",     "library_id", "action_id",     "may_be_relative",
           "question", "uses_applies_to", "applies_to", "relative",      "not",
           "args",     "arg_count",       "variable",   "value",         "times",
           "line_ends"});
  // "line_ends" goes with the action's code file and its code written as text.
  bool keep = KeepLineEnds(n);
  bool hasProgram = Has(n, "code") || Has(n, "file");
  if (Has(n, "code") && Has(n, "file")) Fail(n.at, "give either \"code\" or \"file\", not both");
  bool hasFunction = Has(n, "function") || Has(n, "function_name");
  if (Has(n, "function") && Has(n, "function_name"))
    Fail(n.at, "give either \"function\" or \"function_name\", not both");
  int32_t kind = kActionNormal;
  if (auto k = Child(n, "kind"))
    kind = AsEnum(*k, Tool_ActionKindNames());
  else if (hasFunction)
    kind = kActionNormal;
  else if (hasProgram)
    kind = kActionCode;
  else if (Has(n, "variable"))
    kind = kActionVariable;
  else if (Has(n, "times"))
    kind = kActionRepeat;
  a.kind = kind;
  auto readProgram = [&]() {
    if (auto f = Child(n, "file")) return CodeFile(*f, keep, program);
    return Code(n, "code", program, keep);
  };
  bool ownCode = false;  // a.code holds the program rather than record_code
  if (Has(n, "variable") && kind != kActionVariable)
    Fail(n.at.Key("variable"), "only a set_variable action has a variable");
  if (Has(n, "value") && kind != kActionVariable)
    Fail(n.at.Key("value"), "only a set_variable action has a value");
  if (Has(n, "times") && kind != kActionRepeat) Fail(n.at.Key("times"), "only a repeat action has \"times\"");
  switch (kind) {
    case kActionCode:
      a.executionType = kExecuteCode;
      a.usesAppliesTo = true;
      a.argumentCount = 1;
      a.argumentKinds[0] = 1;
      a.argumentTexts[0] = readProgram();
      args[0] = program;
      break;
    case kActionVariable:
      a.executionType = kExecuteCode;
      a.usesAppliesTo = true;
      a.mayBeRelative = true;
      a.argumentCount = 2;
      a.argumentKinds[0] = 1;
      a.argumentTexts[0] = Str(n, "variable", "");
      // A number value is written as JSON prints it; any other value must be text.
      a.argumentTexts[1] =
          Child(n, "value") && (*n)["value"].is_number() ? (*n)["value"].dump() : Str(n, "value", "");
      args[0] = At(n.at.Key("variable"));
      args[1] = At(n.at.Key("value"));
      break;
    case kActionRepeat:
      a.argumentCount = 1;
      a.argumentTexts[0] =
          Child(n, "times") && (*n)["times"].is_number() ? (*n)["times"].dump() : Str(n, "times", "");
      args[0] = At(n.at.Key("times"));
      break;
    case kActionNormal:
      if (hasFunction) {
        a.executionType = kExecuteFunction;
        a.usesAppliesTo = true;
        a.mayBeRelative = true;
      } else if (hasProgram) {
        a.executionType = kExecuteCode;
        a.usesAppliesTo = true;
      }
      // For a normal action, the program goes into code, and code pieces are credited to it.
      if (hasProgram) a.code = readProgram(), ownCode = true;
      break;
    default:
      if (hasProgram) a.code = readProgram(), ownCode = true;
      break;
  }
  if (auto f = Child(n, "function")) {
    a.functionName = AsString(*f);
    // "function" must name a known function; "function_name" is taken without that check.
    if (Function_Find(a.functionName) < 0)
      Fail(f->at, "unknown function \"" + f->j->get<std::string>() + "\"");
  }
  if (auto f = Child(n, "function_name")) a.functionName = AsString(*f);
  // A function whose name starts with "action_if" makes a question, unless "question" below says
  // otherwise.
  if (hasFunction && a.functionName.compare(0, 9, "action_if") == 0) a.isQuestion = true;
  // record_code replaces any program held in code, and the origin used for code pieces moves to
  // it.
  if (Has(n, "record_code")) a.code = Code(n, "record_code", record, keep), ownCode = false;
  a.executionType = Enum(n, "execution", Tool_ExecutionNames(), a.executionType);
  if (auto list = Child(n, "args")) {
    BuildArguments(*list, a);
    // Once a list is given, the argument origins follow its positions.
    for (size_t i = 0; i < args.size(); ++i) args[i] = At(list->at.Index(i));
  }
  a.argumentCount = Int(n, "arg_count", a.argumentCount);
  a.libraryId = Int(n, "library_id", a.libraryId);
  a.actionId = Int(n, "action_id", a.actionId);
  a.mayBeRelative = Bool(n, "may_be_relative", a.mayBeRelative);
  a.isQuestion = Bool(n, "question", a.isQuestion);
  a.usesAppliesTo = Bool(n, "uses_applies_to", a.usesAppliesTo);
  if (auto t = Child(n, "applies_to")) a.appliesTo = AppliesTo(*t);
  a.relative = Bool(n, "relative", a.relative);
  a.notFlag = Bool(n, "not", a.notFlag);
  if (a.executionType == kExecuteFunction && a.functionName.empty())
    Fail(n.at, "the action calls a function but names none");
  a.functionIndex = Function_Find(a.functionName);
  ActionPieces(a, n, ownCode ? program : record, args);
  return a;
}

// All pieces of one action share one new group. Code execution first adds the program: for set
// variable, "name = value", or "name += value" when relative, so "x" and "5" give "x += 5"; for a
// code action, its argument; otherwise code. Arguments up to arg_count, clamped to the slots, then
// become expressions, and one without a file origin is credited to the action.
void TBuilder::ActionPieces(const CAction& a, const TNode& n, const TOrigin& program,
                            const std::array<TOrigin, kMaxActionArguments>& args) {
  if (!pieces_) return;
  int32_t group = groups_++;
  if (a.executionType == kExecuteCode) {
    if (a.kind == kActionVariable)
      Piece(a.argumentTexts[0] + (a.relative ? " += " : " = ") + a.argumentTexts[1], false, At(n.at), group);
    else if (a.kind == kActionCode)
      Piece(a.argumentTexts[0], false, args[0], group);
    else
      Piece(a.code, false, program, group);
  }
  int32_t count = std::clamp<int32_t>(a.argumentCount, 0, kMaxActionArguments);
  for (int32_t i = 0; i < count; ++i) {
    const std::string& text = a.argumentTexts[i];
    int32_t kind = a.argumentKinds[i];
    // Kind 2 is a string unless it is written as a quoted one.
    if (kind == 2) kind = text.empty() || (text[0] != '\'' && text[0] != '"') ? 1 : 0;
    // After the kind-2 rule, "'hi'" is compiled as an expression while "hi" is skipped as a
    // string, as are kinds 1 and 15.
    if (kind == 1 || kind == 15) continue;
    Piece(text, true, args[i].file.empty() ? At(n.at) : args[i], group);
  }
}

std::unique_ptr<CObject> TBuilder::BuildObject(const TNode& n) {
  static const auto kKeys = ToolJson::FieldKeys({"name", "index"}, CObject::Fields(), {"events"});
  Keys(n, kKeys);
  auto o = std::make_unique<CObject>();
  // Reference fields are resolved by name or number to sprites or objects; Fields reads the
  // others.
  ToolJson::Fields(n, *o, CObject::Fields(), [&](const char* k, const TRefField<CObject>& e) {
    o.get()->*e.member = Ref(n, k, RefKind(e.to), o.get()->*e.member);
  });
  if (auto events = Child(n, "events")) {
    if (!events->j->is_object())
      Fail(events->at, "expected an object of events, found " + TypeName(**events));
    for (auto it = (*events)->begin(); it != (*events)->end(); ++it) {
      TNode ev{&*it, events->at.Key(it.key())};
      int32_t type, sub;
      ParseEventKey(ev, it.key(), type, sub);
      // Two keys that resolve to the same type and subtype, such as a name and its number, are
      // refused.
      if (o->events[type].count(sub)) Fail(ev.at, "this event is given twice");
      o->events[type][sub] = BuildEvent(ev);
    }
  }
  return o;
}

std::unique_ptr<CRoom> TBuilder::BuildRoom(const TNode& n) {
  static const auto kKeys =
      ToolJson::FieldKeys({"name", "index"}, CRoom::ProjectFields(),
                          {"backgrounds", "views_enabled", "views", "instances", "tiles"});
  Keys(n, kKeys);
  auto r = std::make_unique<CRoom>();
  // Room code fields are read as code, and non-empty ones become pieces.
  ToolJson::Fields(n, *r, CRoom::ProjectFields(), [&](const char* k, const TCodeField<CRoom>& c) {
    TOrigin origin;
    (*r).*c.member = Code(n, k, origin);
    if (!((*r).*c.member).empty()) Piece((*r).*c.member, false, origin);
  });
  if (auto list = Child(n, "backgrounds")) {
    AsList(*list);
    if ((*list)->size() > static_cast<size_t>(kRoomLayers))
      Fail(list->at, "a room has at most " + std::to_string(kRoomLayers) + " background layers");
    for (size_t i = 0; i < (*list)->size(); ++i) {
      TNode l{&(**list)[i], list->at.Index(i)};
      // A null layer keeps its defaults.
      if (l->is_null()) continue;
      Keys(l, {"visible", "foreground", "background", "x", "y", "htiled", "vtiled", "hspeed", "vspeed"});
      TRoomBackground& b = r->backgrounds[i];
      b.background = Ref(l, "background", kBackgrounds, b.background);
      // A layer that names a background is meant to be seen unless it says otherwise.
      b.visible = Bool(l, "visible", b.background >= 0);
      b.foreground = Bool(l, "foreground", b.foreground);
      // Offsets and speeds default to 0, not to the layer's current values.
      b.x = Int(l, "x", 0);
      b.y = Int(l, "y", 0);
      b.tileH = Bool(l, "htiled", b.tileH);
      b.tileV = Bool(l, "vtiled", b.tileV);
      b.hspeed = Int(l, "hspeed", 0);
      b.vspeed = Int(l, "vspeed", 0);
    }
  }
  r->viewsEnabled = Bool(n, "views_enabled", r->viewsEnabled);
  if (auto list = Child(n, "views")) {
    AsList(*list);
    if ((*list)->size() > static_cast<size_t>(kRoomViews))
      Fail(list->at, "a room has at most " + std::to_string(kRoomViews) + " views");
    for (size_t i = 0; i < (*list)->size(); ++i) {
      TNode v{&(**list)[i], list->at.Index(i)};
      if (v->is_null()) continue;
      static const std::vector<const char*> kKeys = [] {
        std::vector<const char*> k = {"visible"};
        for (const auto& f : kRoomViewFields) k.push_back(f.name);
        return k;
      }();
      Keys(v, kKeys);
      TRoomView& w = r->views[i];
      // A listed view is visible unless it says otherwise. View fields marked object are
      // references, and the others are integers.
      w.visible = Bool(v, "visible", true);
      for (const auto& f : kRoomViewFields)
        w.*f.member = f.object ? Ref(v, f.name, kObjects, w.*f.member) : Int(v, f.name, w.*f.member);
    }
  }
  if (auto list = Child(n, "instances")) {
    AsList(*list);
    // The list is resized before the loop and never again, so the id pointers kept in
    // autoInstanceIds_ stay valid. The room lives on the heap, so moving its unique_ptr into the
    // table does not move them.
    r->instances.resize((*list)->size());
    for (size_t i = 0; i < (*list)->size(); ++i) {
      TNode in{&(**list)[i], list->at.Index(i)};
      Keys(in, {"object", "x", "y", "id", "code"});
      TRoomInstance& inst = r->instances[i];
      if (!in->contains("object")) Fail(in.at, "missing field \"object\"");
      inst.object = Ref(in, "object", kObjects, -1);
      inst.x = Int(in, "x", 0);
      inst.y = Int(in, "y", 0);
      TOrigin origin;
      inst.code = Code(in, "code", origin);
      if (!inst.code.empty()) Piece(inst.code, false, origin);
      if (auto id = Child(in, "id")) {
        inst.id = AsInt(*id);
        // A repeated explicit id is kept, with a warning.
        if (!usedInstanceIds_.insert(inst.id).second)
          Warn(id->at, "instance id " + std::to_string(inst.id) + " is used twice");
      } else {
        autoInstanceIds_.push_back(&inst.id);
      }
    }
  }
  if (auto list = Child(n, "tiles")) {
    AsList(*list);
    r->tiles.resize((*list)->size());
    for (size_t i = 0; i < (*list)->size(); ++i) {
      TNode tn{&(**list)[i], list->at.Index(i)};
      Keys(tn, {"background", "x", "y", "left", "top", "width", "height", "depth", "id"});
      TRoomTile& t = r->tiles[i];
      t.background = Ref(tn, "background", kBackgrounds, -1);
      t.x = Int(tn, "x", 0);
      t.y = Int(tn, "y", 0);
      t.left = Int(tn, "left", 0);
      t.top = Int(tn, "top", 0);
      // By default a tile shows the whole background from (left, top) on.
      int32_t bw = 0, bh = 0;
      // By default a 64 x 48 background with left 16 and top 8 gives a 48 x 40 tile; an unknown or
      // absent background gives 0 x 0. Backgrounds are built before rooms, so every background is
      // available here.
      if (g_->backgrounds.Exists(t.background)) {
        bw = g_->backgrounds.Get(t.background)->width - t.left;
        bh = g_->backgrounds.Get(t.background)->height - t.top;
      }
      t.width = Int(tn, "width", bw);
      t.height = Int(tn, "height", bh);
      t.depth = Int(tn, "depth", 0);
      if (auto id = Child(tn, "id")) {
        t.id = AsInt(*id);
        if (!usedTileIds_.insert(t.id).second)
          Warn(id->at, "tile id " + std::to_string(t.id) + " is used twice");
      } else {
        autoTileIds_.push_back(&t.id);
      }
    }
  }
  return r;
}

// Ids that the project leaves out are handed out after all rooms are read,
// in room and list order, so that they never collide with ids it gives.
void TBuilder::AssignIds() {
  // Each automatic id is the next number above the last one handed out that no explicit id uses.
  // Starting from 100000 with ids 100001 and 100003 given, two automatic ids get 100002 and
  // 100004. The result is the larger of the last id handed out and the largest given id, or the
  // start when there are none.
  auto assign = [](std::vector<int32_t*>& ids, const std::set<int32_t>& used, int32_t next) {
    for (int32_t* id : ids) {
      do ++next;
      while (used.count(next));
      *id = next;
    }
    if (!used.empty()) next = std::max(next, *used.rbegin());
    return next;
  };
  g_->lastInstanceId = assign(autoInstanceIds_, usedInstanceIds_, 100000);
  g_->lastTileId = assign(autoTileIds_, usedTileIds_, 10000000);
}

// Reads in a fixed order: game.json, header, settings, all resource lists, the tables, ids, game
// information, library code and room order.
void TBuilder::Build(TGameData& g) {
  g_ = &g;
  const json& doc = LoadJson("game.json", TAt{"game.json", ""});
  TNode root{&doc, TAt{"game.json", ""}};
  Keys(root, {"game_id", "debug", "multiplayer_id", "settings", "sounds", "sprites", "backgrounds", "paths",
              "scripts", "data_files", "time_lines", "objects", "rooms", "game_info", "library_init",
              "room_order", "last_instance_id", "last_tile_id"});
  g.gameId = Int(root, "game_id", 0);
  g.debug = Bool(root, "debug", false);
  if (auto mp = Child(root, "multiplayer_id")) {
    std::string hex;
    // Dashes and braces are dropped, then 32 hex digits become 16 bytes, two digits per byte, in
    // order.
    for (char c : AsString(*mp))
      if (c != '-' && c != '{' && c != '}') hex += c;
    if (hex.size() != 32 || hex.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
      Fail(mp->at, "expected 32 hexadecimal digits");
    for (int i = 0; i < 16; ++i)
      g.multiplayerId[i] = static_cast<uint8_t>(std::stoi(hex.substr(i * 2, 2), nullptr, 16));
  }
  // Without settings, the only file added is an empty icon stream, as the loader gives.
  g.options = TOptions();
  if (auto s = Child(root, "settings"))
    BuildSettings(*s, g.options);
  else
    g.options.icon = std::make_unique<CStream>();

  // All lists are collected before any table is built, so names resolve across kinds and forward
  // in the lists.
  for (int k = 0; k < kKindCount; ++k) Collect(root, static_cast<TKind>(k));
  BuildTable(kSounds, g.sounds, &TBuilder::BuildSound);
  BuildTable(kSprites, g.sprites, &TBuilder::BuildSprite);
  BuildTable(kBackgrounds, g.backgrounds, &TBuilder::BuildBackground);
  BuildTable(kPaths, g.paths, &TBuilder::BuildPath);
  BuildTable(kScripts, g.scripts, &TBuilder::BuildScript);
  BuildTable(kDataFiles, g.dataFiles, &TBuilder::BuildDataFile);
  BuildTable(kTimeLines, g.timeLines, &TBuilder::BuildTimeLine);
  BuildTable(kObjects, g.objects, &TBuilder::BuildObject);
  BuildTable(kRooms, g.rooms, &TBuilder::BuildRoom);
  AssignIds();
  // Explicit last ids replace the computed ones, even when they are lower.
  g.lastInstanceId = Int(root, "last_instance_id", g.lastInstanceId);
  g.lastTileId = Int(root, "last_tile_id", g.lastTileId);

  g.gameInfo = TGameInfo();
  std::optional<TNode> info = Child(root, "game_info");
  if (info) {
    Keys(*info, {"file", "text", "background_color", "show_over_game"});
    if (Has(*info, "file") && Has(*info, "text"))
      Fail(info->at, "give either \"file\" or \"text\", not both");
    if (auto f = Child(*info, "file")) {
      std::vector<uint8_t> b = ReadFile(PathOf(*f), f->at);
      g.gameInfo.richText.assign(b.begin(), b.end());
    }
    // "text" and "file" exclude each other, so when only "file" is given, this keeps the file's
    // text.
    g.gameInfo.richText = Str(*info, "text", g.gameInfo.richText);
    g.gameInfo.backgroundColor = Color(*info, "background_color", g.gameInfo.backgroundColor);
    g.gameInfo.showOverGame = Bool(*info, "show_over_game", g.gameInfo.showOverGame);
  } else if (FileExists("info.rtf")) {
    // Without game_info, an info.rtf at the root supplies the text.
    std::vector<uint8_t> b = ReadFile("info.rtf", root.at);
    g.gameInfo.richText.assign(b.begin(), b.end());
  }

  g.libraryInit.clear();
  if (auto list = Child(root, "library_init")) {
    AsList(*list);
    for (size_t i = 0; i < (*list)->size(); ++i) {
      TOrigin origin;
      // Each entry is code, and non-empty entries become pieces.
      g.libraryInit.push_back(Code(TNode{&(**list)[i], list->at.Index(i)}, origin));
      if (!g.libraryInit.back().empty()) Piece(g.libraryInit.back(), false, origin);
    }
  }

  g.roomOrder.clear();
  if (auto list = Child(root, "room_order")) {
    AsList(*list);
    for (size_t i = 0; i < (*list)->size(); ++i)
      g.roomOrder.push_back(Ref(TNode{&(**list)[i], list->at.Index(i)}, kRooms));
  } else {
    // Without room_order, every existing room is used, in number order.
    for (int32_t i = 0; i < g.rooms.Count(); ++i)
      if (g.rooms.Exists(i)) g.roomOrder.push_back(i);
  }
  if (g.roomOrder.empty()) Warn(root.at, "the game has no rooms in its room order, so it cannot start");
}
}  // namespace

// Builds a single action against an empty in-memory file set, so any code file it names is not
// found. No pieces are gathered, warnings are dropped, and a failure returns false with its
// message.
bool Tool_ParseAction(const json& j, const std::map<std::string, int32_t>& objectNames, CAction& action,
                      std::string& error) {
  static const TProjectFiles kEmpty;
  TProjectSource source{"", &kEmpty};
  std::vector<std::string> warnings;
  try {
    TBuilder builder(source, warnings);
    action = builder.ParseAction(j, objectNames);
    return true;
  } catch (const TProjectError& e) {
    error = e.message;
  } catch (const std::exception& e) {
    error = e.what();
  }
  return false;
}

// Clears code first and reports any failure in error, with the message of other exceptions
// prefixed. Build writes into game as it goes, so after a failure game may be partly filled.
bool Tool_ReadProject(const TProjectSource& source, TGameData& game, std::string& error,
                      std::vector<std::string>& warnings, std::vector<TCodePiece>* code) {
  if (code) code->clear();
  try {
    TBuilder builder(source, warnings, code);
    builder.Build(game);
    return true;
  } catch (const TProjectError& e) {
    error = e.message;
  } catch (const std::exception& e) {
    error = std::string("cannot build the project: ") + e.what();
  }
  return false;
}
