// The test game: every resource kind, every settings field, written with the
// game file writer.
#include "TestGame.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "Files/Code/Script_Main.h"
#include "Files/Platform/Platform_Window.h"
#include "Files/Sound/Sound_Main.h"
#include "Files/Support/Support_Error.h"
#include "Files/Windows/Help_Main.h"
#include "Files/World/Background_Main.h"
#include "Files/World/DataFile_Main.h"
#include "Files/World/Game_State.h"
#include "Files/World/Object_Main.h"
#include "Files/World/Option_Main.h"
#include "Files/World/Path_Main.h"
#include "Files/World/Room_Main.h"
#include "Files/World/Sprite_Main.h"
#include "Files/World/TimeLine_Main.h"
#include "Runner_Form.h"
#include "Runner_Reset.h"
#include "Tool_Image.h"

namespace {
// Writes v as two bytes, low byte first; Put32 below does the same for four bytes, so 0x12345678
// becomes 78 56 34 12.
void Put16(std::vector<uint8_t>& b, uint16_t v) {
  b.push_back(uint8_t(v));
  b.push_back(uint8_t(v >> 8));
}
void Put32(std::vector<uint8_t>& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
}
// A linear congruential step that wraps modulo 2^32 through uint32_t overflow. It returns the top
// 24 bits because the low bits of such a generator repeat quickly. The same seed always gives the
// same sequence, so every generated image and wave is reproducible.
uint32_t Next(uint32_t& state) {
  state = state * 1664525u + 1013904223u;
  return state >> 8;
}

std::unique_ptr<CStream> StreamOf(const std::vector<uint8_t>& bytes) {
  return std::make_unique<CStream>(bytes);
}
// Builds the stream from the string's full size rather than stopping at a NUL, so literals that
// contain '\0' bytes keep them, as long as the string was built with an explicit length.
std::unique_ptr<CStream> StreamOf(const std::string& text) {
  return std::make_unique<CStream>(std::vector<uint8_t>(text.begin(), text.end()));
}

// A code action: its code and its single text argument hold the same string.
CAction CodeAction(const std::string& code) {
  CAction a;
  a.libraryId = 1;
  a.actionId = 603;
  a.kind = kActionCode;
  a.executionType = kExecuteCode;
  a.code = code;
  a.argumentCount = 1;
  a.argumentKinds[0] = 1;
  a.argumentTexts[0] = code;
  return a;
}

// Sets every flag the action record can carry, so a round trip checks each one. The loop fills all
// kMaxActionArguments slots, including those past argumentCount.
CAction FunctionAction() {
  CAction a;
  a.libraryId = 1;
  a.actionId = 101;
  a.kind = kActionNormal;
  a.mayBeRelative = true;
  a.isQuestion = true;
  a.usesAppliesTo = true;
  a.executionType = kExecuteFunction;
  a.functionName = "action_move";
  a.argumentCount = 8;
  for (int i = 0; i < kMaxActionArguments; ++i) {
    a.argumentKinds[i] = i == 0 ? 2 : (i == 1 ? 15 : 0);
    a.argumentTexts[i] = "arg" + std::to_string(i);
  }
  a.appliesTo = -2;
  a.relative = true;
  a.notFlag = true;
  return a;
}

CEvent EventOf(std::vector<CAction> actions) {
  CEvent e;
  e.actions = std::move(actions);
  return e;
}

// Grows the table only when index lies past its end, so filling index 2 after index 0 leaves slot
// 1 at whatever Resize gives it. That is how the sound table gets its gap.
template <class T>
void Put(TResourceTable<T>& table, int index, const std::string& name, std::unique_ptr<T> item) {
  if (table.Count() <= index) table.Resize(index + 1);
  table.names[index] = name;
  table.items[index] = std::move(item);
}

void FillOptions() {
  // Resets the settings first, so every field not set below keeps its default value.
  Options_Reset();
  TOptions& o = Options;
  o.fullScreen = true;
  o.noBorder = true;
  o.showCursor = false;
  o.scaleWindow = 150;
  o.scaleFull = 0;
  o.onlyScaleWithHardware = false;
  o.setResolution = true;
  o.exclusive = true;
  o.colorDepth = 5;
  o.resolution = 2;
  o.frequency = 3;
  o.waitVSync = true;
  o.showCaptionInFull = false;
  o.noButtons = true;
  o.f4SwitchesFullScreen = false;
  o.f1ShowsInfo = false;
  o.escEndsGame = false;
  o.f5SavesF6Loads = false;
  o.keyboardContinuous = false;
  o.mouseContinuous = false;
  o.freezeWhenInactive = true;
  o.progressBar = 2;
  o.backImage = StreamOf(TestGame_Bitmap(20, 4, 11));
  o.frontImage = StreamOf(TestGame_Bitmap(20, 4, 12));
  o.showOwnLoadingImage = true;
  o.loadingImage = StreamOf(TestGame_Bitmap(33, 9, 13));
  // The explicit length of 14 keeps the leading NUL bytes; without it, the std::string constructor
  // would stop at the first '\0' and produce an empty string.
  o.icon = StreamOf(std::string("\0\0\1\0icon-bytes", 14));
  o.displayErrors = false;
  o.writeErrors = true;
  o.abortOnError = true;
  o.treatUninitializedAs0 = true;
  o.author = "The Author";
  o.versionNumber = 321;
  o.lastChanged = 45000.5;
  o.information = "About this game";
}

void FillSounds() {
  auto wave = std::make_unique<CSound>();
  wave->kind = 0;
  wave->fileType = ".wav";
  wave->data = StreamOf(TestGame_Wave(300, 1));
  wave->effects = true;
  wave->buffers = 4;
  wave->loadOnUse = true;
  Put(Sounds, 0, "snd_wave", std::move(wave));
  // Slot 1 stays empty: a deleted sound keeps its number.
  auto none = std::make_unique<CSound>();
  // A sound with kind -1, zero buffers and no data stream, so writers and readers must handle a
  // sound that has nothing to store.
  none->kind = -1;
  none->fileType = ".wav";
  none->buffers = 0;
  Put(Sounds, 2, "snd_none", std::move(none));
  auto music = std::make_unique<CSound>();
  music->kind = 1;
  music->fileType = ".mid";
  // The length of 18 is given explicitly for the same reason as the icon: the literal has embedded
  // NUL bytes.
  music->data = StreamOf(std::string("MThd\0\0\0\6\0\0\0\1\0\x60MTrk", 18));
  Put(Sounds, 3, "snd_music", std::move(music));
}

void FillSprites() {
  auto s = std::make_unique<CSprite>();
  s->width = 7;
  s->height = 5;
  s->bboxLeft = 1;
  s->bboxRight = 5;
  s->bboxBottom = 4;
  s->bboxTop = 2;
  s->transparent = false;
  s->bboxMode = 2;
  s->precise = false;
  s->videoMemory = false;
  s->loadOnUse = true;
  s->xOrigin = 3;
  s->yOrigin = -2;
  s->images.push_back(StreamOf(TestGame_Bitmap(7, 5, 21)));
  s->images.push_back(StreamOf(TestGame_Bitmap(7, 5, 22)));
  s->images.push_back(StreamOf(TestGame_Bitmap(7, 5, 23)));
  Put(Sprites, 0, "spr_player", std::move(s));
  // A default sprite with no images, to cover a sprite whose image list is empty.
  auto empty = std::make_unique<CSprite>();
  Put(Sprites, 1, "spr_empty", std::move(empty));
}

void FillBackgrounds() {
  auto b = std::make_unique<CBackground>();
  b->width = 16;
  b->height = 8;
  b->transparent = true;
  b->videoMemory = true;
  b->loadOnUse = true;
  b->hasImage = true;
  b->image = StreamOf(TestGame_Bitmap(16, 8, 31));
  Put(Backgrounds, 0, "bg_sky", std::move(b));
  // A size but no image: hasImage stays at its default and no image stream is set.
  auto none = std::make_unique<CBackground>();
  none->width = 4;
  none->height = 3;
  Put(Backgrounds, 1, "bg_none", std::move(none));
}

void FillPaths() {
  auto p = std::make_unique<CPath>();
  p->smooth = 1;
  p->endKind = 2;
  p->precision = 6;
  p->points = {{10, 20, 100}, {30.5, 40.25, 50}, {-5, 7, 200}};
  Put(Paths, 0, "path_loop", std::move(p));
  Put(Paths, 1, "path_empty", std::make_unique<CPath>());
}

void FillScripts() {
  auto s = std::make_unique<CScript>();
  s->text = "return argument0 + 1;";
  Put(Scripts, 0, "scr_inc", std::move(s));
  auto t = std::make_unique<CScript>();
  // Uses a CRLF line break, so text with carriage returns must survive unchanged.
  t->text = "global.counter += 1;\r\nreturn global.counter;";
  Put(Scripts, 1, "scr_count", std::move(t));
}

void FillDataFiles() {
  auto d = std::make_unique<CDataFile>();
  d->fileName = "levels.txt";
  d->data = StreamOf(std::string("level 1\r\nlevel 2\r\n"));
  d->exportMode = 0;
  d->overwrite = true;
  d->freeData = false;
  d->removeAtEnd = false;
  Put(DataFiles, 0, "df_levels", std::move(d));
  auto none = std::make_unique<CDataFile>();
  none->fileName = "missing.dat";
  none->exportMode = 2;
  // A data file with no data stream attached.
  Put(DataFiles, 1, "df_nodata", std::move(none));
}

void FillTimeLines() {
  auto t = std::make_unique<CTimeLine>();
  // Moments stay in file order, even out of step order.
  t->moments.push_back({30, EventOf({CodeAction("x += 1;")})});
  t->moments.push_back({5, EventOf({FunctionAction(), CodeAction("y = 2;")})});
  Put(TimeLines, 0, "tl_intro", std::move(t));
}

void FillObjects() {
  auto o = std::make_unique<CObject>();
  o->sprite = 0;
  o->solid = true;
  o->visible = false;
  o->depth = -10;
  o->persistent = true;
  // The parent is obj_parent, which sits at index 1 further down. Sprite 0 is spr_player.
  o->parent = 1;
  o->mask = 0;
  // Uses several event groups and sub-indices, some of them high ones, so that sparse event tables
  // get written and read back.
  o->events[0][0] = EventOf({CodeAction("hp = 3;")});
  o->events[2][0] = EventOf({CodeAction("alarm[5] = 10;")});
  o->events[2][5] = EventOf({FunctionAction()});
  o->events[3][1] = EventOf({CodeAction("x += 1;"), CodeAction("y += 1;")});
  o->events[4][1] = EventOf({CodeAction("instance_destroy();")});
  o->events[5][39] = EventOf({CodeAction("hspeed = 4;")});
  o->events[6][4] = EventOf({CodeAction("click = 1;")});
  o->events[7][10] = EventOf({CodeAction("user = 0;")});
  o->events[8][0] = EventOf({CodeAction("draw_self();")});
  o->events[9][32] = EventOf({CodeAction("jump = 1;")});
  o->events[10][32] = EventOf({CodeAction("jump = 0;")});
  Put(Objects, 0, "obj_player", std::move(o));
  auto parent = std::make_unique<CObject>();
  Put(Objects, 1, "obj_parent", std::move(parent));
}

void FillRooms() {
  auto r = std::make_unique<CRoom>();
  r->caption = "First room";
  r->width = 800;
  r->height = 600;
  r->gridY = 8;
  r->gridX = 24;
  r->speed = 60;
  r->persistent = true;
  r->backgroundColor = 0x00112233;
  r->showBackgroundColor = false;
  r->creationCode = "global.level = 1;";
  // Varies each layer field with i so that no two layers are equal. Only even layers are visible,
  // only layer 3 is a foreground, and layers 0 and 1 use backgrounds 0 and 1 while the rest use
  // -1. This way a field swapped between layers shows up in a comparison.
  for (int i = 0; i < kRoomLayers; ++i) {
    auto& b = r->backgrounds[i];
    b.visible = i % 2 == 0;
    b.foreground = i == 3;
    b.background = i < 2 ? i : -1;
    b.x = 10 * i;
    b.y = -i;
    b.tileH = i != 1;
    b.tileV = i != 2;
    b.hspeed = i - 4;
    b.vspeed = 4 - i;
  }
  r->viewsEnabled = true;
  // Only view 0 is visible and only view 0 follows object 0; the other fields grow with i, so each
  // view differs from the others.
  for (int i = 0; i < kRoomViews; ++i) {
    auto& v = r->views[i];
    v.visible = i == 0;
    v.left = i;
    v.top = 2 * i;
    v.width = 320 + i;
    v.height = 240 + i;
    v.portX = 3 * i;
    v.portY = 4 * i;
    v.hborder = 16 + i;
    v.vborder = 17 + i;
    v.hspeed = i - 1;
    v.vspeed = i - 2;
    v.follow = i == 0 ? 0 : -1;
  }
  r->instances.push_back({32, 48, 0, 100001, "speed = 2;"});
  r->instances.push_back({-16, 64, 1, 100002, ""});
  TRoomTile t;
  t.x = 64;
  t.y = 96;
  t.background = 0;
  t.left = 2;
  t.top = 3;
  t.width = 8;
  t.height = 4;
  t.depth = 1000;
  t.id = 10000001;
  r->tiles.push_back(t);
  Put(Rooms, 0, "room_first", std::move(r));
  auto plain = std::make_unique<CRoom>();
  plain->caption = "Second";
  Put(Rooms, 1, "room_second", std::move(plain));
  // Set to the highest instance id and tile id placed above, 100002 and 10000001.
  LastInstanceId = 100002;
  LastTileId = 10000001;
}
}  // namespace

// The pixel data starts after the 54-byte file and info headers of a BMP. Each row advances by the
// padded stride, not by w*3. The first two bytes of each pixel take their high part from x*16 and
// y*16, which wraps in uint8_t for x >= 16. The third byte comes from seed*40, so seed 31 gives
// 1240 mod 256 = 216, plus up to 7 random units in each byte.
std::vector<uint8_t> TestGame_Bitmap(int w, int h, uint32_t seed) {
  const size_t stride = Tool_Bitmap24Stride(w);
  std::vector<uint8_t> b = Tool_Bitmap24File(w, h);
  size_t at = 54;
  uint32_t state = seed;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      uint32_t r = Next(state);
      b[at + x * 3] = uint8_t(x * 16 + (r & 7));
      b[at + x * 3 + 1] = uint8_t(y * 16 + ((r >> 3) & 7));
      b[at + x * 3 + 2] = uint8_t(seed * 40 + ((r >> 6) & 7));
    }
    at += stride;
  }
  return b;
}

// A mono PCM wave at 22050 Hz and 16 bits: the byte rate is 44100 and the block align is 2. The
// RIFF size is 36 plus the data size, so 300 samples give 600 data bytes and a RIFF size of 636.
// Each sample is a ramp of step 600 that restarts every 50 samples, plus noise of up to 255. The
// peak, 49*600+255 = 29655, stays inside the signed 16-bit range.
std::vector<uint8_t> TestGame_Wave(int samples, uint32_t seed) {
  std::vector<uint8_t> b;
  auto tag = [&](const char* t) {
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(t[i]));
  };
  tag("RIFF");
  Put32(b, 36 + samples * 2);
  tag("WAVE");
  tag("fmt ");
  Put32(b, 16);
  Put16(b, 1);
  Put16(b, 1);
  Put32(b, 22050);
  Put32(b, 44100);
  Put16(b, 2);
  Put16(b, 16);
  tag("data");
  Put32(b, samples * 2);
  uint32_t state = seed;
  for (int i = 0; i < samples; ++i) Put16(b, uint16_t((i % 50) * 600 + (Next(state) & 255)));
  return b;
}

void TestGame_Fill() {
  // Clears the tables and the game state first, so calling this twice leaves the same game rather
  // than adding to it.
  Runtime_ClearResources();
  Game_Reset();
  FillOptions();
  FillSounds();
  FillSprites();
  FillBackgrounds();
  FillPaths();
  FillScripts();
  FillDataFiles();
  FillTimeLines();
  FillObjects();
  FillRooms();
  GameInfo.backgroundColor = 0x00AABBCC;
  GameInfo.showOverGame = true;
  GameInfo.richText = "{\\rtf1\\ansi A test game\\par}";
  LibraryInitCode = {"global.__lib_a = 1;", "global.__lib_b = 2;"};
  // Room 1 plays before room 0, so the room order cannot pass a test simply by matching the table
  // order.
  RoomOrder = {1, 0};
}

TGameFileHeader TestGame_Header(int32_t seed) {
  TGameFileHeader h;
  h.seed = seed;
  h.debug = false;
  h.gameId = 424242;
  // Bytes 0xA0 to 0xAF, each one different, so a reversed or shifted id is caught.
  for (int i = 0; i < 16; ++i) h.multiplayerId[i] = uint8_t(0xA0 + i);
  return h;
}

std::vector<uint8_t> TestGame_Bytes(int32_t seed) {
  TestGame_Fill();
  CStream out;
  // The header's seed is passed to the writer, which scrambles the file with it; TestGame_Edit
  // needs the same seed to unscramble it.
  Tool_WriteGameFile(out, TestGame_Header(seed));
  return std::move(out.Bytes());
}

bool TestGame_WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  CStream s(bytes);
  return s.SaveToFile(path);
}

bool TestGame_Save(const std::string& path, int32_t seed) {
  return TestGame_WriteFile(path, TestGame_Bytes(seed));
}

// Expects the tables as TestGame_Fill leaves them. Each part is written again into a throwaway
// stream, and its size moves the running offset, so the order of the calls below must match the
// order in which the game file writer writes the parts.
TTestGameLayout TestGame_Layout() {
  TTestGameLayout l;
  // Magic, seed and the two empty strings the writer puts first.
  l.magic2 = kGameDataOffset + 16;
  l.version = l.magic2 + 4;
  l.debugFlag = l.version + 4;
  // Skips the 4-byte debug flag, then 4 more bytes and 16 more, to reach the settings.
  l.options = l.debugFlag + 4 + 4 + 16;
  size_t at = l.options;
  auto advance = [&](const std::function<void(CStream&)>& write) {
    CStream part;
    write(part);
    at += part.Size();
  };
  advance([](CStream& s) { Options_Write(s, Options); });
  auto resource = [&](TTestSection sec, auto& table, int32_t version) {
    l.sections[sec] = at;
    // Four 32-bit values and the characters of resource 0's name come before that record's
    // version. For sounds, "snd_wave" gives at + 16 + 8. Every table needs an entry at index 0.
    l.firstRecord[sec] = at + 4 + 4 + 4 + 4 + table.names[0].size();
    advance([&](CStream& s) { WriteResourceSection(s, table, version); });
  };
  resource(kSecSounds, Sounds, kSoundSectionVersion);
  resource(kSecSprites, Sprites, kSpriteSectionVersion);
  resource(kSecBackgrounds, Backgrounds, kBackgroundSectionVersion);
  resource(kSecPaths, Paths, kPathSectionVersion);
  resource(kSecScripts, Scripts, kScriptSectionVersion);
  resource(kSecDataFiles, DataFiles, kDataFileSectionVersion);
  resource(kSecTimeLines, TimeLines, kTimeLineSectionVersion);
  resource(kSecObjects, Objects, kObjectSectionVersion);
  // Rooms are handled here by hand because Rooms_Write takes no table argument, which the resource
  // lambda needs.
  l.sections[kSecRooms] = at;
  l.firstRecord[kSecRooms] = at + 4 + 4 + 4 + 4 + Rooms.names[0].size();
  advance([](CStream& s) { Rooms_Write(s); });
  l.sections[kSecGameInfo] = at;
  advance([](CStream& s) { GameInfo_Write(s, GameInfo); });
  l.sections[kSecLibraries] = at;
  advance([](CStream& s) { LibraryInit_Write(s, LibraryInitCode); });
  l.sections[kSecRoomOrder] = at;
  advance([](CStream& s) { RoomOrder_Write(s, RoomOrder); });
  l.end = at;
  return l;
}

void TestGame_Edit(std::vector<uint8_t>& file, int32_t seed,
                   const std::function<void(std::vector<uint8_t>&)>& edit) {
  // Both DecodeFrom and EncodeFrom must use the same seed and starting offset. The file is moved
  // into the stream, so the edit works on s.Bytes(); offsets from TestGame_Layout apply to that
  // buffer.
  const int64_t from = kGameDataOffset + 9;
  CStream s(std::move(file));
  DecodeFrom(s, seed, from, 0);
  edit(s.Bytes());
  EncodeFrom(s, seed, from, 0);
  file = std::move(s.Bytes());
}

// Stores v low byte first; -1 becomes FF FF FF FF. bytes.at throws std::out_of_range if the four
// bytes would run past the end.
void TestGame_PutInt(std::vector<uint8_t>& bytes, size_t at, int32_t v) {
  uint32_t u = static_cast<uint32_t>(v);
  for (int i = 0; i < 4; ++i) bytes.at(at + i) = uint8_t(u >> (8 * i));
}

int32_t TestGame_GetInt(const std::vector<uint8_t>& bytes, size_t at) {
  uint32_t u = 0;
  for (int i = 0; i < 4; ++i) u |= uint32_t(bytes.at(at + i)) << (8 * i);
  return static_cast<int32_t>(u);
}

namespace {
// Shared by every TMessageCapture, since the sinks are captureless lambdas. The constructor clears
// them, so only the most recent capture's messages remain.
std::vector<std::string> g_messages;
std::vector<std::string> g_errors;

void ResetWorld() { Runtime_Reset(); }
}  // namespace

TMessageCapture::TMessageCapture() {
  g_messages.clear();
  g_errors.clear();
  ResetWorld();
  // The sinks go in after the reset, so messages produced while resetting are not collected.
  Platform_SetMessageSink([](const std::string& text) { g_messages.push_back(text); });
  Error_SetEcho([](const std::string& text, bool) { g_errors.push_back(text); });
}

TMessageCapture::~TMessageCapture() {
  // The sinks are removed before the reset, so the reset's own output is not pushed into vectors
  // that no longer belong to a live capture.
  Platform_SetMessageSink(nullptr);
  Error_SetEcho(nullptr);
  ResetWorld();
}

const std::vector<std::string>& TMessageCapture::Messages() const { return g_messages; }
const std::vector<std::string>& TMessageCapture::Errors() const { return g_errors; }
void TMessageCapture::Clear() {
  g_messages.clear();
  g_errors.clear();
}

TScratchDir::TScratchDir() {
  std::string base = std::filesystem::temp_directory_path().string() + "/tessaly_test_XXXXXX";
  // mkdtemp replaces the trailing XXXXXX in place, so it needs a writable, NUL-terminated buffer,
  // which std::string::data() on a const string does not give. If it fails, path_ stays empty.
  std::vector<char> name(base.begin(), base.end());
  name.push_back('\0');
  if (mkdtemp(name.data())) path_ = name.data();
}

TScratchDir::~TScratchDir() {
  // With no directory there is nothing to remove. The error_code overload of remove_all does not
  // throw, so cleanup failures are ignored.
  if (path_.empty()) return;
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

std::string TScratchDir::Write(const std::string& name, const std::vector<uint8_t>& bytes) const {
  std::string path = *this / name;
  // The write result is not checked; the path is returned even if the write failed.
  TestGame_WriteFile(path, bytes);
  return path;
}

bool TestGame_LimitAddressSpace(size_t extraBytes) {
  long pages = 0;
  // The first field of /proc/self/statm is the total program size in pages. If it cannot be read
  // or is not positive, the limit is left as it is and false is returned.
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld", &pages) != 1) pages = 0;
    std::fclose(f);
  }
  if (pages <= 0) return false;
  rlimit lim{};
  // Sets the soft and hard limits to the same value. An unprivileged process cannot raise a
  // lowered hard limit again. Example: 50000 pages of 4096 bytes is 204800000 bytes, plus
  // extraBytes.
  lim.rlim_cur = lim.rlim_max =
      static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + extraBytes;
  return setrlimit(RLIMIT_AS, &lim) == 0;
}

TCommandRun TestGame_RunCommand(const std::string& commandLine) {
  TCommandRun r;
  // A pipe opened in read mode carries only the command's standard output. If popen fails, the
  // result keeps status -1 and empty output.
  FILE* p = popen(commandLine.c_str(), "r");
  if (!p) return r;
  std::array<char, 4096> buf;
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.output.append(buf.data(), n);
  int raw = pclose(p);
  // pclose returns the wait status; a command ended by a signal gets -1 rather than a fake exit
  // code.
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return r;
}

// Only the unit tests know where the tool is; the fuzz seeds build uses the
// test game without it.
#ifdef TESSALY_TOOL
TCommandRun TestGame_RunTool(const std::string& args) {
  // Appending 2>&1 makes the shell send standard error into the pipe as well.
  return TestGame_RunCommand(std::string(TESSALY_TOOL) + " " + args + " 2>&1");
}
#endif
