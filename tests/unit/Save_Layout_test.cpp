// The saved-game file: its byte layout field by field, reading it back, and
// every way a broken or hostile file is turned away.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "Files/Run/Run_Command.h"
#include "TestGame.h"

namespace {

// Builds the expected bytes by hand, independently of the stream writer,
// remembering which field each byte belongs to so that a mismatch names it.
class TExpected {
 public:
  // Four bytes, low byte first: for example 420 = 0x1A4 becomes A4 01 00 00.
  void Int(const std::string& field, int32_t v) {
    uint32_t u = static_cast<uint32_t>(v);
    Put(field, {uint8_t(u), uint8_t(u >> 8), uint8_t(u >> 16), uint8_t(u >> 24)});
  }
  // A flag takes a full four-byte integer, 1 or 0.
  void Bool(const std::string& field, bool v) { Int(field, v ? 1 : 0); }
  // The eight bytes of the double as they lie in memory.
  void Real(const std::string& field, double v) {
    uint8_t b[8];
    std::memcpy(b, &v, 8);
    Put(field, std::vector<uint8_t>(b, b + 8));
  }
  // A four-byte length followed by the characters with no terminator: "Level" takes 4 + 5 = 9
  // bytes, a size the offsets below use.
  void Str(const std::string& field, const std::string& v) {
    Int(field + " length", static_cast<int32_t>(v.size()));
    Put(field, std::vector<uint8_t>(v.begin(), v.end()));
  }
  // Kind, real and string in that order: a real value with an empty string is 4 + 8 + 4 = 16
  // bytes, "hello" is 21.
  void Value(const std::string& field, const RValue& v) {
    Int(field + " kind", v.kind);
    Real(field + " real", v.real);
    Str(field + " string", v.str);
  }
  const std::vector<uint8_t>& Bytes() const { return bytes_; }
  // The field that wrote byte i, for naming a mismatch.
  const std::string& FieldAt(size_t i) const { return fields_[i]; }

 private:
  // Records one copy of the field name per byte, keeping fields_ the same length as bytes_ so
  // FieldAt can index either.
  void Put(const std::string& field, const std::vector<uint8_t>& b) {
    bytes_.insert(bytes_.end(), b.begin(), b.end());
    fields_.insert(fields_.end(), b.size(), field);
  }
  std::vector<uint8_t> bytes_;
  std::vector<std::string> fields_;
};

// Stops at the first differing byte so one shifted field does not flood the output; the length is
// compared only when the common part matches.
void ExpectSameBytes(const TExpected& expected, const std::vector<uint8_t>& got) {
  const auto& want = expected.Bytes();
  size_t n = std::min(want.size(), got.size());
  for (size_t i = 0; i < n; ++i) {
    if (want[i] != got[i]) {
      ADD_FAILURE() << "byte " << i << " (" << expected.FieldAt(i) << "): expected " << int(want[i])
                    << ", got " << int(got[i]);
      return;
    }
  }
  EXPECT_EQ(want.size(), got.size()) << "the file has the wrong length";
}

// Written into the header and passed back to the reader, which compares it.
constexpr int32_t kGameId = 31337;

// A room state whose every field differs from its default.
std::unique_ptr<CRoomState> SmallRoom() {
  // Index 1 matches the slot it is given in SmallSave's room list.
  auto r = std::make_unique<CRoomState>();
  r->index = 1;
  r->caption = "Level";
  r->width = 320;
  r->height = 240;
  // gridY is set to 8 and written before gridX, as "grid value 2" then "grid value 1".
  r->gridY = 8;
  r->gridX = 12;
  r->speed = 45;
  r->persistent = true;
  r->backgroundColor = 0x112233;
  r->showBackgroundColor = false;
  r->creationCode = "x = 1";
  // Only layer 2 and view 1 differ from their defaults, so the loops in the layout test can tell
  // them from the rest.
  r->backgrounds[2].visible = true;
  r->backgrounds[2].background = 3;
  r->backgrounds[2].x = 1.5;
  r->backgrounds[2].hspeed = -0.25;
  r->backgrounds[2].alpha = 0.5;
  r->backgrounds[2].tileV = false;
  r->viewsEnabled = true;
  r->views[1].visible = true;
  r->views[1].left = 7;
  r->views[1].follow = 100005;
  r->views[1].vspeed = 3;

  auto in = std::make_unique<CInstance>();
  in->id = 100005;
  in->spriteIndex = 2;
  in->imageIndex = 1;
  in->imageSingle = 0;
  in->imageSpeed = 0.5;
  in->imageScale = 2;
  in->imageAlpha = 0.75;
  in->maskIndex = 1;
  in->depth = -10;
  in->precise = true;
  in->x = 10.5;
  in->y = 20.25;
  in->xstart = 1;
  in->ystart = 2;
  in->xprevious = 9;
  in->yprevious = 19;
  in->direction = 90;
  in->speed = 3;
  in->friction = 0.1;
  in->gravityDirection = 180;
  in->gravity = 0.2;
  in->hspeed = 0;
  in->vspeed = -3;
  in->bboxLeft = 4;
  in->bboxRight = 40;
  in->bboxTop = 5;
  in->bboxBottom = 50;
  in->visible = false;
  in->solid = true;
  in->persistent = true;
  in->objectIndex = 3;
  // Alarms run -1, 9, 19 up to 69 for alarm 7, the value ReadsBackWhatWasWritten checks.
  for (int i = 0; i < kAlarmCount; ++i) in->alarm[i] = i * 10 - 1;
  in->marked = false;
  in->pathIndex = 1;
  in->pathPosition = 0.5;
  in->pathScale = 2;
  in->pathOrientation = 45;
  in->timelineIndex = 0;
  in->timelinePosition = 12;
  in->timelineSpeed = 2;
  in->creationCode = "hp = 3";
  // The element at index 32001 is written as row 1, column 1 of a two-row array, with row 0 empty.
  in->variables.Set(100001, 0, RValue(7.0));
  in->variables.Set(100002, 32001, RValue("b"));
  r->instances.push_back(std::move(in));

  TRoomTile t;
  t.x = 16;
  t.y = 32.5;
  t.background = 1;
  t.left = 2;
  t.top = 3;
  t.width = 16;
  t.height = 8;
  t.depth = 1000;
  t.id = 10000007;
  t.xscale = 2;
  t.yscale = 0.5;
  t.alpha = 0.25;
  t.visible = false;
  r->tiles.push_back(t);
  return r;
}

// room = 1 names the one room with a stored state; naming another makes the read corrupt, as the
// cases further down show.
TSavedValues SmallValues() {
  TSavedValues v;
  v.room = 1;
  v.transitionKind = 3;
  v.transitionTime = 250;
  v.transitionSteps = 40;
  v.score = 1200;
  v.lives = 2;
  v.health = 87.5;
  return v;
}

// Index 2 makes row 0 three elements long, the first two written as 0.0.
CVariableList SmallGlobals() {
  CVariableList g;
  g.Set(100000, 0, RValue("hello"));
  g.Set(100000, 2, RValue(4.0));
  return g;
}

// Three rooms with only the middle one stored; null entries are written as a false "has state"
// flag.
std::vector<uint8_t> SmallSave() {
  auto room = SmallRoom();
  CVariableList globals = SmallGlobals();
  CStream s;
  SaveGame_Write(s, kGameId, SmallValues(), globals, {nullptr, room.get(), nullptr});
  return s.Bytes();
}

TEST(SaveLayout, SmallGameMatchesTheLayoutFieldByField) {
  TExpected e;
  e.Int("version", 420);
  e.Int("game id", kGameId);
  e.Int("current room", 1);
  e.Int("transition kind", 3);
  e.Int("transition time", 250);
  e.Int("transition steps", 40);
  e.Int("score", 1200);
  e.Int("lives", 2);
  e.Real("health", 87.5);
  // globals: one variable with a plain value and row 0 of three elements
  e.Int("globals version", 440);
  e.Int("globals count", 1);
  e.Int("global id", 100000);
  e.Value("global value", RValue("hello"));
  e.Int("global rows", 1);
  e.Int("global row 0 length", 3);
  e.Value("global [0,0]", RValue(0.0));
  e.Value("global [0,1]", RValue(0.0));
  e.Value("global [0,2]", RValue(4.0));
  e.Bool("room 0 has state", false);
  e.Bool("room 1 has state", true);
  e.Int("room version", 420);
  e.Str("caption", "Level");
  e.Int("width", 320);
  e.Int("height", 240);
  // The grid values are written gridY (8) first, then gridX (12).
  e.Int("grid value 2", 8);
  e.Int("grid value 1", 12);
  e.Int("speed", 45);
  e.Bool("persistent", true);
  e.Int("background colour", 0x112233);
  e.Bool("show colour", false);
  e.Str("creation code", "x = 1");
  // Unset layers write background -1, both tiling flags true and alpha 1.
  e.Int("layer count", 8);
  for (int i = 0; i < 8; ++i) {
    std::string f = "layer " + std::to_string(i) + " ";
    bool two = i == 2;
    e.Bool(f + "visible", two);
    e.Bool(f + "foreground", false);
    e.Int(f + "background", two ? 3 : -1);
    e.Real(f + "x", two ? 1.5 : 0);
    e.Real(f + "y", 0);
    e.Bool(f + "tile h", true);
    e.Bool(f + "tile v", !two);
    e.Real(f + "hspeed", two ? -0.25 : 0);
    e.Real(f + "vspeed", 0);
    e.Real(f + "alpha", two ? 0.5 : 1);
  }
  e.Bool("views enabled", true);
  // Unset views write 640 by 480, borders of 32, speeds of -1 and no followed instance (-1).
  e.Int("view count", 8);
  for (int i = 0; i < 8; ++i) {
    std::string f = "view " + std::to_string(i) + " ";
    bool one = i == 1;
    e.Bool(f + "visible", one);
    e.Int(f + "left", one ? 7 : 0);
    e.Int(f + "top", 0);
    e.Int(f + "width", 640);
    e.Int(f + "height", 480);
    e.Int(f + "port x", 0);
    e.Int(f + "port y", 0);
    e.Int(f + "hborder", 32);
    e.Int(f + "vborder", 32);
    e.Int(f + "hspeed", -1);
    e.Int(f + "vspeed", one ? 3 : -1);
    e.Int(f + "follow", one ? 100005 : -1);
  }
  e.Int("instance count", 1);
  e.Int("id", 100005);
  e.Int("sprite index", 2);
  e.Real("image index", 1);
  e.Real("image single", 0);
  e.Real("image speed", 0.5);
  e.Real("image scale", 2);
  e.Real("image alpha", 0.75);
  e.Int("mask index", 1);
  e.Real("depth", -10);
  e.Bool("precise", true);
  for (auto [name, v] : std::vector<std::pair<const char*, double>>{{"x", 10.5},
                                                                    {"y", 20.25},
                                                                    {"xstart", 1},
                                                                    {"ystart", 2},
                                                                    {"xprevious", 9},
                                                                    {"yprevious", 19},
                                                                    {"direction", 90},
                                                                    {"speed", 3},
                                                                    {"friction", 0.1},
                                                                    {"gravity direction", 180},
                                                                    {"gravity", 0.2},
                                                                    {"hspeed", 0},
                                                                    {"vspeed", -3}})
    e.Real(name, v);
  e.Int("bbox left", 4);
  e.Int("bbox right", 40);
  e.Int("bbox top", 5);
  e.Int("bbox bottom", 50);
  e.Bool("visible", false);
  e.Bool("solid", true);
  e.Bool("instance persistent", true);
  e.Int("object index", 3);
  for (int i = 0; i < 8; ++i) e.Int("alarm " + std::to_string(i), i * 10 - 1);
  // The instance's marked field is the "removed" flag in the file.
  e.Bool("removed", false);
  e.Int("path index", 1);
  e.Real("path position", 0.5);
  e.Real("path scale", 2);
  e.Real("path orientation", 45);
  e.Int("time line index", 0);
  e.Real("time line position", 12);
  e.Real("time line speed", 2);
  e.Str("instance creation code", "hp = 3");
  e.Int("locals version", 440);
  e.Int("locals count", 2);
  e.Int("local 1 id", 100001);
  e.Value("local 1 value", RValue(7.0));
  e.Int("local 1 rows", 0);
  e.Int("local 2 id", 100002);
  // The local's plain value stays 0.0 because only an array element was set.
  e.Value("local 2 value", RValue(0.0));
  e.Int("local 2 rows", 2);
  e.Int("local 2 row 0 length", 0);
  e.Int("local 2 row 1 length", 2);
  e.Value("local 2 [1,0]", RValue(0.0));
  e.Value("local 2 [1,1]", RValue("b"));
  e.Int("tile count", 1);
  e.Real("tile x", 16);
  e.Real("tile y", 32.5);
  e.Int("tile background", 1);
  e.Int("tile left", 2);
  e.Int("tile top", 3);
  e.Int("tile width", 16);
  e.Int("tile height", 8);
  e.Real("tile depth", 1000);
  e.Int("tile id", 10000007);
  e.Real("tile xscale", 2);
  e.Real("tile yscale", 0.5);
  e.Real("tile alpha", 0.25);
  e.Bool("tile visible", false);
  // The last room's flag ends the file; anything after it is an error, as the "a byte too many"
  // case in the command test shows.
  e.Bool("room 2 has state", false);

  ExpectSameBytes(e, SmallSave());
}

TEST(SaveLayout, ReadsBackWhatWasWritten) {
  std::vector<uint8_t> bytes = SmallSave();
  CStream in(bytes);
  TSavedGame game;
  // 3 is the room count of the reading game, equal to the number of entries written.
  ASSERT_EQ(SaveGame_Read(in, kGameId, 3, game), TSaveReadResult::kOk);

  TSavedValues v = SmallValues();
  EXPECT_EQ(game.values.room, v.room);
  EXPECT_EQ(game.values.transitionKind, v.transitionKind);
  EXPECT_EQ(game.values.transitionTime, v.transitionTime);
  EXPECT_EQ(game.values.transitionSteps, v.transitionSteps);
  EXPECT_EQ(game.values.score, v.score);
  EXPECT_EQ(game.values.lives, v.lives);
  EXPECT_EQ(game.values.health, v.health);
  RValue g;
  ASSERT_TRUE(game.globals.Get(100000, 0, g));
  EXPECT_EQ(g.str, "hello");
  ASSERT_TRUE(game.globals.Get(100000, 2, g));
  EXPECT_EQ(g.real, 4.0);

  ASSERT_EQ(game.rooms.size(), 3u);
  EXPECT_EQ(game.rooms[0], nullptr);
  EXPECT_EQ(game.rooms[2], nullptr);
  ASSERT_NE(game.rooms[1], nullptr);
  const CRoomState& r = *game.rooms[1];
  EXPECT_EQ(r.index, 1);
  EXPECT_EQ(r.caption, "Level");
  EXPECT_EQ(r.backgrounds[2].alpha, 0.5);
  EXPECT_EQ(r.views[1].follow, 100005);
  ASSERT_EQ(r.instances.size(), 1u);
  const CInstance& in1 = *r.instances[0];
  EXPECT_EQ(in1.id, 100005);
  EXPECT_EQ(in1.y, 20.25);
  EXPECT_EQ(in1.gravityDirection, 180);
  EXPECT_EQ(in1.bboxRight, 40);
  // Alarm 7 is 7 * 10 - 1 = 69.
  EXPECT_EQ(in1.alarm[7], 69);
  EXPECT_EQ(in1.timelineSpeed, 2);
  EXPECT_EQ(in1.creationCode, "hp = 3");
  ASSERT_TRUE(in1.variables.Get(100002, 32001, g));
  EXPECT_EQ(g.str, "b");
  ASSERT_EQ(r.tiles.size(), 1u);
  EXPECT_EQ(r.tiles[0].id, 10000007);
  EXPECT_FALSE(r.tiles[0].visible);

  // Writing what was read gives the very same file.
  CStream again;
  // Writing what was read must give the same bytes, so nothing is lost or reordered in a round
  // trip.
  SaveGame_Write(again, kGameId, game.values, game.globals,
                 {game.rooms[0].get(), game.rooms[1].get(), game.rooms[2].get()});
  EXPECT_EQ(again.Bytes(), bytes);
}

// Every cut of a good file is a broken file: the reader says so and never
// reads past the end.
TEST(SaveLayout, EveryTruncationIsCorrupt) {
  std::vector<uint8_t> bytes = SmallSave();
  // Every prefix from the empty file up to one byte short must be reported as corrupt.
  for (size_t n = 0; n < bytes.size(); ++n) {
    CStream in(std::vector<uint8_t>(bytes.begin(), bytes.begin() + n));
    TSavedGame game;
    ASSERT_EQ(SaveGame_Read(in, kGameId, 3, game), TSaveReadResult::kCorrupt) << "cut at " << n;
  }
}

// One edit of a good file, and what reading it must then say.
struct TCase {
  const char* name;
  std::function<void(std::vector<uint8_t>&)> edit;
  // The reading game's room count, which must match the entries in the file.
  int32_t roomCount;
  TSaveReadResult expected;
};

// The same low-byte-first integer write as TExpected::Int, applied in place.
void PutInt(std::vector<uint8_t>& b, size_t at, int32_t v) {
  uint32_t u = static_cast<uint32_t>(v);
  for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(u >> (8 * i));
}

// Where things are in SmallSave(): eight integers and a real of header,
// then the globals at 40, then the room entries.
constexpr size_t kRoomField = 8;
// Eight four-byte integers and an eight-byte real: 32 + 8 = 40.
constexpr size_t kGlobalsAt = 40;
// 40 + 8 + 4 + 21 + 4 + 4 + 48 = 129.
size_t RoomEntriesAt() {
  // version, count, id, value (4 + 8 + 4 + 5), rows, row length, three values
  return kGlobalsAt + 8 + 4 + 21 + 4 + 4 + 3 * 16;
}
// 129 + 8 = 137, past the two four-byte flags.
size_t RoomStateAt() { return RoomEntriesAt() + 8; }  // after "room 0: no", "room 1: yes"
size_t InstanceCountAt() {
  // After the version (4), caption (9), five integers (20), three flags and colour (12), creation
  // code "x = 1" (9), layer count (4), 8 layers of 60, two view fields (8) and 8 views of 12
  // integers (384): 137 + 930 = 1067.
  return RoomStateAt() + 4 + 9 + 4 * 5 + 4 + 4 + 4 + 9 + 4 + 8 * 60 + 4 + 4 + 8 * 48;
}
// Count, id, sprite, five image reals, mask, depth real, precise, thirteen motion reals, four bbox
// integers and three flags: 1067 + 200 = 1267.
size_t ObjectIndexAt() { return InstanceCountAt() + 4 + 4 + 4 + 40 + 4 + 8 + 4 + 104 + 16 + 12; }
// Eight alarms (32), removed, path index, three path reals, time line index, two time line reals
// and "hp = 3" (10): 1267 + 98 = 1365.
size_t LocalsAt() { return ObjectIndexAt() + 4 + 32 + 4 + 4 + 24 + 4 + 16 + 10; }
// The layer count follows the creation code: 137 + 54 = 191.
size_t LayerCountAt() { return RoomStateAt() + 4 + 9 + 4 * 5 + 4 + 4 + 4 + 9; }
// The locals: version, count, a plain variable (24 bytes), an array of two
// rows whose last element is the string "b" (65 bytes).
size_t TileCountAt() { return LocalsAt() + 8 + 24 + 65; }

// Checks each computed offset against the value SmallSave put there, so a layout change fails here
// before the edit cases below test the wrong field.
TEST(SaveLayout, TheOffsetsUsedBelowNameTheirFields) {
  std::vector<uint8_t> b = SmallSave();
  auto at = [&](size_t i) {
    CStream s(b);
    s.Seek(i);
    return ReadInteger(s);
  };
  EXPECT_EQ(at(kRoomField), 1);
  EXPECT_EQ(at(kGlobalsAt), 440);
  EXPECT_EQ(at(RoomEntriesAt()), 0);
  EXPECT_EQ(at(RoomEntriesAt() + 4), 1);
  EXPECT_EQ(at(RoomStateAt()), 420);
  EXPECT_EQ(at(InstanceCountAt()), 1);
  EXPECT_EQ(at(InstanceCountAt() + 4), 100005);
  EXPECT_EQ(at(ObjectIndexAt()), 3);
  EXPECT_EQ(at(LocalsAt()), 440);
  EXPECT_EQ(at(LayerCountAt()), 8);
  EXPECT_EQ(at(TileCountAt()), 1);
  // The tile id follows the count (4), x and y (16), five integers (20) and the depth real (8).
  EXPECT_EQ(at(TileCountAt() + 4 + 16 + 20 + 8), 10000007);
}

// Besides edited bytes, a room count of 4 or 1 for the reading game is refused; with 1, current
// room 1 is beyond the table.
TEST(SaveLayout, BrokenAndForeignFilesAreTurnedAway) {
  using R = TSaveReadResult;
  const std::vector<TCase> cases = {
      {"another version", [](auto& b) { PutInt(b, 0, 421); }, 3, R::kOtherVersion},
      {"another game", [](auto& b) { PutInt(b, 4, kGameId + 1); }, 3, R::kOtherGame},
      {"stored room without a state", [](auto& b) { PutInt(b, kRoomField, 0); }, 3, R::kCorrupt},
      {"stored room beyond the table", [](auto& b) { PutInt(b, kRoomField, 3); }, 3, R::kCorrupt},
      {"negative stored room", [](auto& b) { PutInt(b, kRoomField, -1); }, 3, R::kCorrupt},
      {"globals of another version", [](auto& b) { PutInt(b, kGlobalsAt, 441); }, 3, R::kCorrupt},
      {"huge global count", [](auto& b) { PutInt(b, kGlobalsAt + 4, 0x7fffffff); }, 3, R::kCorrupt},
      {"room state of another version", [](auto& b) { PutInt(b, RoomStateAt(), 500); }, 3, R::kCorrupt},
      {"huge instance count", [](auto& b) { PutInt(b, InstanceCountAt(), 0x7fffffff); }, 3, R::kCorrupt},
      {"negative instance count", [](auto& b) { PutInt(b, InstanceCountAt(), -1); }, 3, R::kCorrupt},
      {"locals of another version", [](auto& b) { PutInt(b, LocalsAt(), 7); }, 3, R::kCorrupt},
      {"huge local count", [](auto& b) { PutInt(b, LocalsAt() + 4, 100000000); }, 3, R::kCorrupt},
      {"more rooms in this game than stored", [](auto&) {}, 4, R::kCorrupt},
      {"fewer rooms in this game: the stored room is gone", [](auto&) {}, 1, R::kCorrupt},
      {"untouched", [](auto&) {}, 3, R::kOk},
  };
  // Each case edits a fresh copy so edits never stack.
  for (const auto& c : cases) {
    std::vector<uint8_t> b = SmallSave();
    c.edit(b);
    CStream in(b);
    TSavedGame game;
    EXPECT_EQ(SaveGame_Read(in, kGameId, c.roomCount, game), c.expected) << c.name;
  }
}

// A count near the top of the range must be turned away before anything
// is allocated for it: under a cap of 256 MB above what the test uses, the
// reader still answers instead of running out of memory.
TEST(SaveLayout, HugeCountsAllocateNothing) {
  // Each count is set to 0x7ffffff0, one at a time, in an otherwise good file.
  const std::vector<std::pair<const char*, size_t>> fields = {
      {"globals", kGlobalsAt + 4}, {"layers", LayerCountAt()}, {"instances", InstanceCountAt()},
      {"locals", LocalsAt() + 4},  {"tiles", TileCountAt()},
  };
  for (const auto& [name, at] : fields) {
    std::vector<uint8_t> b = SmallSave();
    PutInt(b, at, 0x7ffffff0);
    // Runs in a child process under a 256 MB address-space cap. Exit 0 means the read answered
    // corrupt; 3 means the cap could not be set, 1 an exception, 2 another result, and any of
    // these or a crash fails the check.
    EXPECT_EXIT(
        {
          CStream in(b);
          TSavedGame game;
          if (!TestGame_LimitAddressSpace(size_t(256) << 20)) std::_Exit(3);
          TSaveReadResult r;
          try {
            // An allocation that fails under the cap would throw and end up as exit code 1.
            r = SaveGame_Read(in, kGameId, 3, game);
          } catch (...) {
            std::_Exit(1);
          }
          std::_Exit(r == TSaveReadResult::kCorrupt ? 0 : 2);
        },
        ::testing::ExitedWithCode(0), "")
        << name;
  }
}

}  // namespace
