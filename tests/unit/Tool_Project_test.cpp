// The project format: building a folder into a game, unpacking a game into a
// folder, and getting the same game back either way.
#include "Tool_Project.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>

#include "Files/Code/Code_Function.h"
#include "Files/Support/Support_Picture.h"
#include "TestGame.h"
#include "Tool_GameFile.h"
#include "Tool_Image.h"

namespace fs = std::filesystem;

namespace {
// Paths are built from the configured source folder, so the tests find the checked-in fixtures
// whatever the working directory is.
std::string Fixture(const std::string& name) {
  return std::string(TESSALY_SOURCE_DIR) + "/tests/fixtures/" + name;
}

// Reads the whole file as raw bytes; a file that cannot be opened gives an empty vector rather
// than an error, so a wrong fixture path shows up as a failed comparison.
std::vector<uint8_t> ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Parent folders are created first so nested names such as "objects/o.json" can be written; binary
// mode keeps every byte, with no line-end translation.
void WriteAll(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// A failed read is recorded as a non-fatal expectation that carries the reader's error text, and
// whatever was filled in so far is still returned, so the calling test keeps running and reports
// its own mismatches.
TGameData Build(const std::string& dir) {
  TGameData g;
  std::string error;
  std::vector<std::string> warnings;
  EXPECT_TRUE(Tool_ReadProject(TProjectSource{dir, nullptr}, g, error, warnings)) << error;
  return g;
}

// Writes the game into a game file and loads it back as the runner does.
TGameData ThroughFile(TGameData& g, const TScratchDir& tmp, int32_t seed = 4242) {
  // The same file name is reused inside the scratch folder, so a second call with the same folder
  // overwrites the first game file.
  std::string path = tmp / "game.dat";
  // The save call is given only a path and a header, not the game, so the game has to be installed
  // before saving.
  Tool_InstallGame(g);
  EXPECT_TRUE(Tool_SaveGameFile(path, Tool_LoadedHeader(seed)));
  TGameData loaded;
  EXPECT_TRUE(Tool_LoadGameData(path, loaded));
  return loaded;
}

// Unpacks the game into a folder on disk and builds that folder again.
TGameData UnpackAndBuild(const TGameData& g, const TScratchDir& tmp) {
  // The project is first produced in memory as relative path to bytes; the warnings are collected
  // but not checked here.
  TProjectFiles files;
  std::vector<std::string> warnings;
  Tool_WriteProject(g, files, warnings);
  fs::path dir = tmp / "project";
  // Each entry is written under "project" so the folder is laid out exactly as the map names it,
  // then read back through the normal project reader.
  for (const auto& [rel, bytes] : files) WriteAll(dir / rel, std::string(bytes.begin(), bytes.end()));
  return Build(dir.string());
}

// Every difference is reported as its own failure, so one broken round trip shows all of its
// mismatches at once.
void ExpectSame(const TGameData& a, const TGameData& b) {
  std::vector<std::string> diffs = Tool_CompareGames(a, b);
  EXPECT_TRUE(diffs.empty());
  for (const auto& d : diffs) ADD_FAILURE() << d;
}

// Both sides of the comparison have been through a game file, so only what the file format keeps
// is compared: built game to file, unpacked to a folder and rebuilt, then to a file again with
// another seed (99 instead of 4242), so a match cannot rest on both files sharing one seed.
void ExpectRoundTrip(TGameData built) {
  TScratchDir tmp;
  TGameData first = ThroughFile(built, tmp);
  TGameData rebuilt = UnpackAndBuild(first, tmp);
  TGameData second = ThroughFile(rebuilt, tmp, 99);
  ExpectSame(first, second);
}

// A null stream gives an empty vector, which lets tests compare absent data without dereferencing
// it.
std::vector<uint8_t> Bytes(const CStream* s) { return s ? s->Bytes() : std::vector<uint8_t>(); }

// Only the first decoded frame is returned; a null stream or a failed decode records a failure and
// yields a default-constructed image, so later pixel checks fail instead of crashing.
TImagePixels Pixels(const CStream* s) {
  std::vector<TImagePixels> frames;
  std::string error;
  EXPECT_TRUE(s && Tool_DecodeImage(s->Bytes(), frames, error)) << error;
  return frames.empty() ? TImagePixels() : frames[0];
}

// Red goes in the low byte and blue in bits 16 to 23, so Rgb(255, 0, 0) is 0x0000FF and Rgb(0, 0,
// 255) is 0xFF0000, the same order Tool_ParseColor produces.
uint32_t Rgb(uint8_t r, uint8_t g, uint8_t b) { return r | (g << 8) | (uint32_t(b) << 16); }
}  // namespace

// The fixture is passed through a game file before checking, so each expectation covers both the
// project reader and what saving and loading keep.
TEST(ToolProject, FullFixtureBuildsEveryField) {
  TScratchDir tmp;
  TGameData built = Build(Fixture("full"));
  TGameData g = ThroughFile(built, tmp);

  EXPECT_TRUE(g.debug);
  EXPECT_EQ(g.gameId, 123456);
  // Expects the bytes 0x00, 0x11, 0x22 up to 0xFF.
  for (int i = 0; i < 16; ++i) EXPECT_EQ(g.multiplayerId[i], i * 0x11);

  const TOptions& o = g.options;
  EXPECT_TRUE(o.fullScreen);
  EXPECT_TRUE(o.noBorder);
  EXPECT_FALSE(o.showCursor);
  EXPECT_EQ(o.scaleWindow, 150);
  EXPECT_EQ(o.scaleFull, 0);
  EXPECT_FALSE(o.onlyScaleWithHardware);
  EXPECT_TRUE(o.setResolution);
  EXPECT_TRUE(o.exclusive);
  EXPECT_EQ(o.colorDepth, 1);
  EXPECT_EQ(o.resolution, 2);
  EXPECT_EQ(o.frequency, 3);
  EXPECT_TRUE(o.waitVSync);
  EXPECT_FALSE(o.showCaptionInFull);
  EXPECT_TRUE(o.noButtons);
  EXPECT_FALSE(o.f4SwitchesFullScreen);
  EXPECT_FALSE(o.f1ShowsInfo);
  EXPECT_FALSE(o.escEndsGame);
  EXPECT_FALSE(o.f5SavesF6Loads);
  EXPECT_FALSE(o.keyboardContinuous);
  EXPECT_FALSE(o.mouseContinuous);
  EXPECT_TRUE(o.freezeWhenInactive);
  EXPECT_EQ(o.progressBar, 2);
  // The back image must match the fixture bitmap byte for byte, while the front and loading images
  // are only checked through their decoded size.
  EXPECT_EQ(Bytes(o.backImage.get()), ReadAll(Fixture("full/images/frame24.bmp")));
  EXPECT_EQ(Pixels(o.frontImage.get()).width, 8);
  EXPECT_TRUE(o.showOwnLoadingImage);
  EXPECT_EQ(Pixels(o.loadingImage.get()).height, 8);
  EXPECT_EQ(Bytes(o.icon.get()), ReadAll(Fixture("full/icon.ico")));
  EXPECT_FALSE(o.displayErrors);
  EXPECT_TRUE(o.writeErrors);
  EXPECT_TRUE(o.abortOnError);
  EXPECT_TRUE(o.treatUninitializedAs0);
  EXPECT_EQ(o.author, "Zo\xEB Tester");  // one Windows-1252 byte for the UTF-8 letter
  EXPECT_EQ(o.versionNumber, 321);
  // Exact equality on a double is fine here because 40000.5 is exactly representable.
  EXPECT_EQ(o.lastChanged, 40000.5);
  EXPECT_EQ(o.information, "Every setting differs from its default.");

  // Sounds: a plain file name, a described one, a deleted number, and no data.
  ASSERT_EQ(g.sounds.Count(), 4);
  // The sound's name comes through as "beep", matching the fixture file beep.wav.
  EXPECT_EQ(g.sounds.names[0], "beep");
  EXPECT_EQ(g.sounds.items[0]->kind, 0);
  EXPECT_EQ(g.sounds.items[0]->fileType, ".wav");
  EXPECT_EQ(Bytes(g.sounds.items[0]->data.get()), ReadAll(Fixture("full/sounds/beep.wav")));
  const CSound& music = *g.sounds.items[1];
  EXPECT_EQ(music.kind, 1);
  EXPECT_TRUE(music.effects);
  EXPECT_EQ(music.buffers, 4);
  EXPECT_TRUE(music.loadOnUse);
  // Number 2 is a gap: Count still says 4, so numbers after a deleted one keep their places.
  EXPECT_FALSE(g.sounds.Exists(2));
  // Unlike the gap, number 3 exists but has kind -1 and no data stream at all.
  EXPECT_EQ(g.sounds.items[3]->kind, -1);
  EXPECT_EQ(g.sounds.items[3]->data, nullptr);

  // Sprites.
  ASSERT_EQ(g.sprites.Count(), 6);
  // One fixture picture cut into two 4 x 4 frames.
  const CSprite& strip = *g.sprites.items[0];
  ASSERT_EQ(strip.Count(), 2);
  EXPECT_EQ(strip.width, 4);
  EXPECT_EQ(strip.height, 4);
  EXPECT_EQ(strip.xOrigin, 2);
  EXPECT_EQ(strip.yOrigin, 3);
  TImagePixels left = Pixels(strip.images[0].get()), right = Pixels(strip.images[1].get());
  EXPECT_EQ(left.Pixel(0, 0), kImageFillColor);  // see-through pixels take the fill colour
  EXPECT_EQ(left.Pixel(1, 1), Rgb(255, 0, 0));
  EXPECT_EQ(right.Pixel(1, 1), Rgb(0, 0, 255));
  // Automatic box: the union over both frames (each judged by its own bottom-left pixel).
  EXPECT_EQ(strip.bboxLeft, 0);
  EXPECT_EQ(strip.bboxTop, 0);
  // The box bounds are inclusive: a right edge of 3 on a 4-pixel-wide frame covers every column.
  EXPECT_EQ(strip.bboxRight, 3);
  EXPECT_EQ(strip.bboxBottom, 3);
  const CSprite& frames = *g.sprites.items[1];
  ASSERT_EQ(frames.Count(), 3);
  EXPECT_EQ(Bytes(frames.images[0].get()), ReadAll(Fixture("full/images/frame24.bmp")));  // kept as it is
  EXPECT_EQ(Pixels(frames.images[1].get()).Pixel(1, 0), Rgb(255, 0, 0));                  // palette index 1
  // A frame with no picture stays in the list as a null stream; it is not dropped, so the count
  // stays 3.
  EXPECT_EQ(frames.images[2], nullptr);
  EXPECT_FALSE(frames.transparent);
  EXPECT_FALSE(frames.precise);
  EXPECT_FALSE(frames.videoMemory);
  EXPECT_TRUE(frames.loadOnUse);
  EXPECT_EQ(frames.bboxRight, 3);  // not transparent: the full picture
  const CSprite& anim = *g.sprites.items[2];
  ASSERT_EQ(anim.Count(), 3);
  EXPECT_EQ(anim.bboxMode, 1);
  EXPECT_EQ(Pixels(anim.images[1].get()).Pixel(2, 2), Rgb(0, 255, 0));
  EXPECT_EQ(Pixels(anim.images[1].get()).Pixel(1, 1), Rgb(255, 0, 0));
  EXPECT_EQ(Pixels(anim.images[2].get()).Pixel(3, 3), kImageFillColor);
  // Numbers 3 and 4 are gaps, which puts the next sprite at number 5 and makes Count 6.
  EXPECT_FALSE(g.sprites.Exists(3));
  EXPECT_FALSE(g.sprites.Exists(4));
  const CSprite& box = *g.sprites.items[5];
  EXPECT_EQ(box.width, 5);
  EXPECT_EQ(box.height, 6);
  // With a given box the four edges come back as written, all inside the 5 x 6 frame.
  EXPECT_EQ(box.bboxMode, 2);
  EXPECT_EQ(box.bboxLeft, 1);
  EXPECT_EQ(box.bboxTop, 0);
  EXPECT_EQ(box.bboxRight, 2);
  EXPECT_EQ(box.bboxBottom, 3);

  // Backgrounds.
  ASSERT_EQ(g.backgrounds.Count(), 4);
  EXPECT_EQ(g.backgrounds.names[0], "sky");
  EXPECT_EQ(g.backgrounds.items[0]->width, 8);
  EXPECT_EQ(Pixels(g.backgrounds.items[0]->image.get()).Pixel(1, 0), Rgb(0, 0, 200));
  EXPECT_TRUE(g.backgrounds.items[1]->transparent);
  EXPECT_TRUE(g.backgrounds.items[1]->videoMemory);
  EXPECT_TRUE(g.backgrounds.items[1]->loadOnUse);
  // A background without an image still keeps its own height.
  EXPECT_FALSE(g.backgrounds.items[2]->hasImage);
  EXPECT_EQ(g.backgrounds.items[2]->height, 20);
  // Number 3 claims an image yet holds no stream; that state is kept apart from having no image at
  // all.
  EXPECT_TRUE(g.backgrounds.items[3]->hasImage);
  EXPECT_EQ(g.backgrounds.items[3]->image, nullptr);

  // Paths.
  const CPath& square = *g.paths.items[0];
  EXPECT_EQ(square.smooth, 1);
  EXPECT_EQ(square.endKind, 2);
  EXPECT_EQ(square.precision, 6);
  ASSERT_EQ(square.points.size(), 4u);
  EXPECT_EQ(square.points[0].speed, 100);
  EXPECT_EQ(square.points[1].speed, 50);
  // Fractional point speeds survive exactly.
  EXPECT_EQ(square.points[2].speed, 75.5);
  EXPECT_EQ(square.points[3].y, 10);
  // A path may have no points.
  EXPECT_TRUE(g.paths.items[1]->points.empty());

  // Scripts and data files.
  // The script file has LF line ends; the game has CR LF.
  std::vector<uint8_t> hello = ReadAll(Fixture("full/scripts/scr_hello.code"));
  // Makes sure the fixture itself has no CR, so the comparison really exercises the line-end
  // conversion.
  ASSERT_EQ(std::count(hello.begin(), hello.end(), '\r'), 0);
  EXPECT_EQ(g.scripts.items[0]->text, Tool_GameLineEnds(std::string(hello.begin(), hello.end())));
  // "// Says hello." is 14 characters, so the fifteenth must be the CR that the conversion put
  // before the LF.
  EXPECT_EQ(g.scripts.items[0]->text.substr(0, 15), "// Says hello.\r");
  EXPECT_EQ(g.scripts.names[1], "scr_inline");
  // Inline code with no line end comes back unchanged, with nothing appended.
  EXPECT_EQ(g.scripts.items[1]->text, "return argument0 * 2;");
  const CDataFile& level = *g.dataFiles.items[0];
  EXPECT_EQ(level.fileName, "level.txt");
  EXPECT_EQ(Bytes(level.data.get()), ReadAll(Fixture("full/datafiles/level.txt")));
  EXPECT_EQ(level.exportMode, 2);
  EXPECT_TRUE(level.overwrite);
  EXPECT_FALSE(level.freeData);
  EXPECT_FALSE(level.removeAtEnd);
  // A data file without data still keeps its file name and export mode.
  EXPECT_EQ(g.dataFiles.items[1]->data, nullptr);
  EXPECT_EQ(g.dataFiles.items[1]->fileName, "later.dat");
  EXPECT_EQ(g.dataFiles.items[1]->exportMode, 0);

  // A time line keeps its moments in the order written.
  const CTimeLine& tl = *g.timeLines.items[0];
  // Steps 30 and then 10 show that moments are not sorted by step.
  ASSERT_EQ(tl.moments.size(), 3u);
  EXPECT_EQ(tl.moments[1].step, 30);
  EXPECT_EQ(tl.moments[1].event.actions[0].functionName, "action_end_game");
  EXPECT_EQ(tl.moments[2].step, 10);

  // Objects, their events and actions.
  const CObject& parent = *g.objects.items[0];
  EXPECT_EQ(parent.sprite, 0);
  EXPECT_TRUE(parent.solid);
  EXPECT_FALSE(parent.visible);
  EXPECT_EQ(parent.depth, 10);
  EXPECT_TRUE(parent.persistent);
  EXPECT_EQ(parent.mask, 2);
  const CObject& child = *g.objects.items[1];
  // The parent is stored as the number of the first object.
  EXPECT_EQ(child.parent, 0);
  EXPECT_EQ(child.sprite, 1);
  // GetEvent returns null for a missing event, so it is asserted non-null before the actions are
  // read.
  const CEvent* create = child.GetEvent(0, 0);
  ASSERT_NE(create, nullptr);
  ASSERT_EQ(create->actions.size(), 3u);
  // A code action carries its text as a single argument of kind 1.
  const CAction& code = create->actions[0];
  EXPECT_EQ(code.kind, kActionCode);
  EXPECT_EQ(code.executionType, kExecuteCode);
  EXPECT_EQ(code.argumentCount, 1);
  EXPECT_EQ(code.argumentKinds[0], 1);
  EXPECT_EQ(code.argumentTexts[0], "hp = 3;");
  EXPECT_EQ(create->actions[1].appliesTo, -2);
  // Multi-line code comes back with CR LF after every line.
  EXPECT_EQ(create->actions[2].argumentTexts[0], "x += 1;\r\ny += 2;\r\n");
  const CAction& make = child.GetEvent(1, 0)->actions[0];
  EXPECT_EQ(make.executionType, kExecuteFunction);
  EXPECT_EQ(make.functionName, "action_create_object");
  // The build resolves the function name to its index through Function_Find.
  EXPECT_EQ(make.functionIndex, Function_Find("action_create_object"));
  EXPECT_EQ(make.argumentCount, 3);
  // Arguments stay text, so an object argument holds the name "obj_parent" and not a number.
  EXPECT_EQ(make.argumentTexts[0], "obj_parent");
  EXPECT_EQ(make.argumentTexts[2], "0");
  EXPECT_TRUE(make.relative);
  EXPECT_TRUE(make.mayBeRelative);
  const CAction& setVar = child.GetEvent(2, 3)->actions[0];
  EXPECT_EQ(setVar.kind, kActionVariable);
  EXPECT_EQ(setVar.argumentTexts[0], "hp");
  EXPECT_EQ(setVar.argumentTexts[1], "1");
  EXPECT_TRUE(setVar.relative);
  // Type 3 with sub 1 is the "step:begin" event in the key table below.
  const CEvent* begin = child.GetEvent(3, 1);
  ASSERT_NE(begin, nullptr);
  ASSERT_EQ(begin->actions.size(), 7u);
  EXPECT_TRUE(begin->actions[0].isQuestion);
  EXPECT_TRUE(begin->actions[0].notFlag);
  EXPECT_EQ(begin->actions[1].kind, kActionBeginBlock);
  EXPECT_EQ(begin->actions[2].kind, kActionExit);
  EXPECT_EQ(begin->actions[3].kind, kActionEndBlock);
  EXPECT_EQ(begin->actions[4].kind, kActionElse);
  EXPECT_EQ(begin->actions[5].kind, kActionRepeat);
  EXPECT_EQ(begin->actions[5].argumentTexts[0], "2");
  EXPECT_TRUE(child.events[3].count(2));  // the empty end-step event is kept
  // GetEvent also returns null for an event that exists but has no actions, as the count check
  // just above shows.
  EXPECT_EQ(child.GetEvent(3, 2), nullptr);
  EXPECT_EQ(child.GetEvent(4, 0)->actions[0].argumentKinds[0], 1);  // {"string": ...}
  EXPECT_NE(child.GetEvent(5, 37), nullptr);                        // keyboard:left
  EXPECT_NE(child.GetEvent(9, 'A'), nullptr);                       // keypress:a
  EXPECT_NE(child.GetEvent(10, '1'), nullptr);                      // keyrelease:digit1
  EXPECT_NE(child.GetEvent(6, 12), nullptr);                        // mouse:global_press
  EXPECT_NE(child.GetEvent(7, 12), nullptr);                        // other:user2
  // This action runs code yet keeps its library and action numbers, and the argument slot past its
  // zero count still holds a kind and a text, so unused slots are carried through.
  const CAction& draw = child.GetEvent(8, 0)->actions[0];
  EXPECT_EQ(draw.kind, kActionNormal);
  EXPECT_EQ(draw.executionType, kExecuteCode);
  EXPECT_EQ(draw.code, "draw_sprite(sprite_index, 0, x, y);");
  EXPECT_EQ(draw.libraryId, 1);
  EXPECT_EQ(draw.actionId, 603);
  EXPECT_EQ(draw.argumentCount, 0);
  EXPECT_EQ(draw.argumentKinds[0], 5);
  EXPECT_EQ(draw.argumentTexts[0], "a");
  EXPECT_EQ(draw.appliesTo, 0);

  // Rooms, with ids handed out around the ones given.
  ASSERT_EQ(g.rooms.Count(), 4);
  const CRoom& r = *g.rooms.items[0];
  EXPECT_EQ(r.caption, "First");
  EXPECT_EQ(r.width, 200);
  EXPECT_EQ(r.height, 100);
  EXPECT_EQ(r.gridX, 8);
  EXPECT_EQ(r.gridY, 4);
  EXPECT_EQ(r.speed, 60);
  EXPECT_TRUE(r.persistent);
  EXPECT_EQ(r.backgroundColor, 0x302010);
  EXPECT_FALSE(r.showBackgroundColor);
  EXPECT_EQ(r.creationCode, "global.level = 1;");
  EXPECT_FALSE(r.backgrounds[0].visible);
  const TRoomBackground& layer = r.backgrounds[1];
  EXPECT_TRUE(layer.visible);
  EXPECT_TRUE(layer.foreground);
  EXPECT_EQ(layer.background, 0);
  EXPECT_EQ(layer.x, 5);
  EXPECT_EQ(layer.y, -6);
  EXPECT_FALSE(layer.tileH);
  EXPECT_TRUE(layer.tileV);
  EXPECT_EQ(layer.hspeed, 2);
  EXPECT_EQ(layer.vspeed, -1);
  EXPECT_TRUE(r.viewsEnabled);
  const TRoomView& v = r.views[0];
  EXPECT_TRUE(v.visible);
  EXPECT_EQ(v.left, 10);
  EXPECT_EQ(v.top, 20);
  EXPECT_EQ(v.width, 100);
  EXPECT_EQ(v.height, 50);
  EXPECT_EQ(v.portX, 1);
  EXPECT_EQ(v.portY, 2);
  EXPECT_EQ(v.hborder, 8);
  EXPECT_EQ(v.vborder, 9);
  EXPECT_EQ(v.hspeed, 3);
  EXPECT_EQ(v.vspeed, 4);
  EXPECT_EQ(v.follow, 1);
  EXPECT_FALSE(r.views[1].visible);
  ASSERT_EQ(r.instances.size(), 3u);
  // Instances without a given id get 100001 and 100002 counting up from the base of 100000; the
  // third keeps its given 100500.
  EXPECT_EQ(r.instances[0].id, 100001);
  EXPECT_EQ(r.instances[0].object, 1);
  EXPECT_EQ(r.instances[1].id, 100002);
  EXPECT_EQ(r.instances[1].code, "speed = 2;");
  EXPECT_EQ(r.instances[2].id, 100500);
  EXPECT_EQ(r.instances[2].x, 7);
  ASSERT_EQ(r.tiles.size(), 2u);
  EXPECT_EQ(r.tiles[0].id, 10000001);
  EXPECT_EQ(r.tiles[0].width, 6);  // the rest of the 8x8 background from (2, 2)
  EXPECT_EQ(r.tiles[0].height, 6);
  EXPECT_EQ(r.tiles[0].depth, 1000);
  EXPECT_EQ(r.tiles[1].id, 10000300);
  EXPECT_EQ(r.tiles[1].background, 1);
  EXPECT_FALSE(g.rooms.Exists(1));
  EXPECT_EQ(g.rooms.names[3], "rm_second");
  // The next room's instance gets 100003, continuing the automatic count rather than following the
  // given 100500.
  EXPECT_EQ(g.rooms.items[3]->instances[0].id, 100003);
  // The last ids are the highest ones in use, given or automatic.
  EXPECT_EQ(g.lastInstanceId, 100500);
  EXPECT_EQ(g.lastTileId, 10000300);
  // Room order lists rooms by number and may differ from the order they are listed in.
  EXPECT_EQ(g.roomOrder, (std::vector<int32_t>{3, 0}));

  EXPECT_EQ(g.gameInfo.richText, "{\\rtf1\\ansi Test game\\par}");
  EXPECT_EQ(g.gameInfo.backgroundColor, 0xDDEEFF);
  EXPECT_TRUE(g.gameInfo.showOverGame);
  ASSERT_EQ(g.libraryInit.size(), 2u);
  EXPECT_EQ(g.libraryInit[0], "global.lib_ready = true;");
  // Code files written with bare LF line ends get the CR LF of game code.
  EXPECT_EQ(g.libraryInit[1], "global.lib_loaded = 2;\r\n");
}

// Builds the full fixture and requires it to survive file, unpack, rebuild and file again with no
// difference.
TEST(ToolProject, FullFixtureRoundTrip) { ExpectRoundTrip(Build(Fixture("full"))); }

// The lower bounds only make sure the example project is not empty before its round trip.
TEST(ToolProject, ExampleRoundTrip) {
  TGameData g = Build(std::string(TESSALY_SOURCE_DIR) + "/examples/catch");
  EXPECT_GE(g.objects.Count(), 3);
  EXPECT_GE(g.rooms.Count(), 1);
  ExpectRoundTrip(std::move(g));
}

namespace {
// Wraps arbitrary bytes, picture or not, as a stream.
std::unique_ptr<CStream> Stream(const std::string& bytes) {
  return std::make_unique<CStream>(std::vector<uint8_t>(bytes.begin(), bytes.end()));
}
// A 24-bit bitmap of one solid colour, so its pixels are known exactly.
std::unique_ptr<CStream> Bitmap(int w, int h, uint32_t color) {
  return std::make_unique<CStream>(Tool_EncodeBitmap24(Tool_BlankImage(w, h, color)));
}
// Builds a code action shaped like the fixture's: code kind and execution, one argument of kind 1
// holding the code.
CAction CodeAction(const std::string& code) {
  CAction a;
  a.kind = kActionCode;
  a.executionType = kExecuteCode;
  a.usesAppliesTo = true;
  a.argumentCount = 1;
  a.argumentKinds[0] = 1;
  a.argumentTexts[0] = code;
  return a;
}

// A game with everything a project could get wrong: gaps, odd names,
// dangling numbers, bytes that are not text, records unlike any editor's.
TGameData OddGame() {
  // Each field below departs from what an editor or the project reader would normally produce.
  TGameData g;
  g.gameId = -7;
  // The bytes go 3, 20, 37 and so on; for i = 15 the value 258 wraps to 2 in the cast.
  for (int i = 0; i < 16; ++i) g.multiplayerId[i] = static_cast<uint8_t>(i * 17 + 3);
  // Three bytes that are not an icon.
  g.options.icon = Stream("\x01\x02\x03");
  g.options.progressBar = 2;
  // A back image whose bytes are no bitmap.
  g.options.backImage = Stream("not a bitmap at all");
  g.options.showOwnLoadingImage = true;
  g.options.loadingImage = Bitmap(2, 2, 0x123456);
  // The explicit length of 14 keeps the embedded NUL and the three characters after it, which the
  // C-string constructor would cut off.
  g.options.author = std::string("caf\xE9 \x80\x81\x8D \0 end", 14);
  // JSON has no number for NaN or the infinities used in the path below, so these values test how
  // the project writes such numbers.
  g.options.lastChanged = std::numeric_limits<double>::quiet_NaN();
  // A long line followed by a CR LF and more text.
  g.options.information = std::string(300, 'i') + "\r\nmore";

  // Resize leaves number 0 empty, so the list starts with a gap.
  g.sounds.Resize(3);
  g.sounds.items[1] = std::make_unique<CSound>();
  g.sounds.names[1] = "snd odd";
  // An unusual kind, a file type containing a slash, and data that is not a real wave file; the
  // unpack test expects it at sounds/snd_odd.bin.
  g.sounds.items[1]->kind = 10;
  g.sounds.items[1]->fileType = "weird/ext";
  g.sounds.items[1]->data = Stream("RIFF....");
  g.sounds.items[2] = std::make_unique<CSound>();
  g.sounds.names[2] = "snd_empty";
  g.sounds.items[2]->kind = 0;
  g.sounds.items[2]->fileType = ".wav";
  // An empty stream, distinct from having no stream.
  g.sounds.items[2]->data = Stream("");

  g.sprites.Resize(3);
  for (int i = 0; i < 2; ++i) {
    auto s = std::make_unique<CSprite>();
    // Box mode 7 and edges outside the 3 x 2 frame, with the left edge past the right and the top
    // past the bottom.
    s->bboxMode = 7;
    s->width = 3;
    s->height = 2;
    s->bboxLeft = -4, s->bboxTop = 9, s->bboxRight = 100, s->bboxBottom = -1;
    // Frames are a real bitmap, a missing frame, and three bytes that are no picture; the unpack
    // test expects the first as a .png and the third as a .raw.
    s->images.push_back(Bitmap(3, 2, 0xFF));
    s->images.push_back(nullptr);
    s->images.push_back(Stream("xyz"));
    g.sprites.items[i] = std::move(s);
    g.sprites.names[i] = "a/b:c";  // the second one can only be reached by number
  }

  g.backgrounds.Resize(2);
  g.backgrounds.items[0] = std::make_unique<CBackground>();
  g.backgrounds.names[0] = "bg";
  // Claims an image but has no stream.
  g.backgrounds.items[0]->hasImage = true;
  g.backgrounds.items[1] = std::make_unique<CBackground>();
  g.backgrounds.names[1] = "bg2";
  g.backgrounds.items[1]->width = 5;
  g.backgrounds.items[1]->image = nullptr;

  g.paths.Resize(1);
  g.paths.items[0] = std::make_unique<CPath>();
  g.paths.names[0] = "pth";
  // Smoothing, end kind and precision outside any usual range.
  g.paths.items[0]->smooth = 5;
  g.paths.items[0]->endKind = 9;
  g.paths.items[0]->precision = -1;
  // Infinities, negative zero, a huge value and a NaN in the point coordinates.
  g.paths.items[0]->points = {{std::numeric_limits<double>::infinity(), -0.0, 0.1},
                              {-std::numeric_limits<double>::infinity(), 1e300, std::nan("")}};

  g.scripts.Resize(2);
  g.scripts.items[0] = std::make_unique<CScript>();
  // An empty script name and code holding bytes above 127; the second script has no text at all.
  g.scripts.names[0] = "";
  g.scripts.items[0]->text = "a = \"\xE9\xFF\";\r\nb = 2;";
  g.scripts.items[1] = std::make_unique<CScript>();
  g.scripts.names[1] = "Scr";

  g.dataFiles.Resize(2);
  g.dataFiles.items[0] = std::make_unique<CDataFile>();
  g.dataFiles.names[0] = "df";
  // Backslash-separated folders in the file name; the unpack test finds the data under
  // datafiles/file.dat, the last part only.
  g.dataFiles.items[0]->fileName = "dir\\sub\\file.dat";
  // Three bytes including a NUL, so the data cannot be treated as text.
  g.dataFiles.items[0]->data = Stream(std::string("\0\1\2", 3));
  g.dataFiles.items[1] = std::make_unique<CDataFile>();
  g.dataFiles.names[1] = "df2";
  // An export mode but no data.
  g.dataFiles.items[1]->exportMode = 3;

  g.timeLines.Resize(1);
  g.timeLines.items[0] = std::make_unique<CTimeLine>();
  g.timeLines.names[0] = "tl";
  g.timeLines.items[0]->moments.resize(2);
  // A negative step placed before a positive one.
  g.timeLines.items[0]->moments[0].step = -5;
  g.timeLines.items[0]->moments[1].step = 5;
  // One long line of code ending in CR LF.
  g.timeLines.items[0]->moments[1].event.actions.push_back(CodeAction(std::string(500, 'x') + "\r\n"));

  g.objects.Resize(2);
  auto o = std::make_unique<CObject>();
  // Sprite 1 is the second "a/b:c", the one reachable only by number; parent 99 names no object.
  o->sprite = 1;
  o->parent = 99;
  o->depth = -100;
  o->events[2][0].actions.push_back(CodeAction("a = 1;"));
  o->events[2][5].actions.push_back(CodeAction(""));
  o->events[4][7] = CEvent();  // collision with a missing object, no actions
  // Collision with object 1, whose name "123" looks like a number.
  o->events[4][1].actions.push_back(CodeAction("b = 1;"));
  // Events with subs outside the usual keys and values, all without actions.
  o->events[5][200] = CEvent();
  o->events[6][99] = CEvent();
  o->events[7][50] = CEvent();
  o->events[3][7] = CEvent();
  o->events[8][0] = CEvent();
  o->events[9][48] = CEvent();
  o->events[10][0] = CEvent();
  auto& acts = o->events[0][0].actions;
  // An unknown function with nine arguments, one more than the project reader accepts from text.
  CAction unknown;
  unknown.executionType = kExecuteFunction;
  unknown.functionName = "no_such_function";
  unknown.argumentCount = 9;
  acts.push_back(unknown);
  // An unknown kind, and an argument slot past the argument count that is filled in.
  CAction silent;
  silent.functionName = "also_missing";
  silent.kind = 42;
  silent.argumentCount = 3;
  silent.argumentKinds[6] = 15;
  silent.argumentTexts[6] = "junk";
  silent.appliesTo = 0;  // the object called "self"
  acts.push_back(silent);
  // A code action that also carries a code record and a different argument kind.
  CAction other = CodeAction("with (other) x = 1;");
  other.appliesTo = -2;
  other.code = "record";
  other.argumentKinds[0] = 15;
  acts.push_back(other);
  // A variable action applied to object 5000, which does not exist.
  CAction var;
  var.kind = kActionVariable;
  var.executionType = kExecuteCode;
  var.argumentCount = 2;
  var.argumentTexts[0] = "v";
  var.argumentTexts[1] = "3";
  var.appliesTo = 5000;
  acts.push_back(var);
  // A repeat whose count is not a number and which carries code it does not use.
  CAction repeat;
  repeat.kind = kActionRepeat;
  repeat.argumentCount = 1;
  repeat.argumentTexts[0] = "n";
  repeat.code = "odd";
  acts.push_back(repeat);
  // A function that is a question, stored with the question flag cleared and the not flag set.
  CAction question;
  question.executionType = kExecuteFunction;
  question.functionName = "action_if_dice";
  question.functionIndex = Function_Find(question.functionName);
  question.argumentCount = 1;
  question.argumentKinds[0] = 2;
  question.argumentTexts[0] = "'6'";
  question.notFlag = true;
  question.isQuestion = false;
  acts.push_back(question);
  g.objects.items[0] = std::move(o);
  // Object names that read as a keyword and as a number.
  g.objects.names[0] = "self";
  g.objects.items[1] = std::make_unique<CObject>();
  g.objects.names[1] = "123";

  g.rooms.Resize(2);
  auto r = std::make_unique<CRoom>();
  r->caption = "\xC0 caption";
  // A negative background colour.
  r->backgroundColor = -1;
  r->creationCode = "// first line\r\nx = 1;";
  // Layers alternate visible and hidden; layer 0 points at background -1 and layers from number 3
  // on point past the two backgrounds.
  for (int i = 0; i < kRoomLayers; ++i) {
    r->backgrounds[i].visible = i % 2 == 0;
    r->backgrounds[i].background = i - 1;
    r->backgrounds[i].x = -5 * i;
    r->backgrounds[i].tileH = false;
  }
  for (int i = 0; i < kRoomViews; ++i) {
    r->views[i].visible = true;
    r->views[i].follow = 1;
    r->views[i].hspeed = i;
  }
  r->instances = {{1, 2, 0, 0, ""}, {3, 4, 1, 100001, "line1\r\nline2"}, {5, 6, 77, 100001, ""}};
  r->tiles = {{1, 2, 0, 0, 0, 3, 4, 5, 0}, {0, 0, 9, 1, 1, 1, 1, -3, 7}};
  g.rooms.items[0] = std::move(r);
  g.rooms.names[0] = "room";
  // The last ids are lower than ids in use (5) or negative (-1).
  g.lastInstanceId = 5;
  g.lastTileId = -1;
  g.gameInfo.backgroundColor = -5;
  g.gameInfo.showOverGame = true;
  // An empty entry, one ending in CR LF, and one long line.
  g.libraryInit = {"", "x = 1;\r\n", std::string(200, 'y')};
  // The order names room 7 and room -1, which do not exist.
  g.roomOrder = {0, 7, -1};
  return g;
}
}  // namespace

// The odd game must come back unchanged after file, unpack, rebuild and file.
TEST(ToolProject, OddGameRoundTrip) { ExpectRoundTrip(OddGame()); }

TEST(ToolProject, UnpackedProjectKeepsImagesAndSoundsAsTheyWere) {
  TScratchDir tmp;
  TGameData built = OddGame();
  // The unpacked files are made from the loaded game, the same state the round trip starts from.
  TGameData g = ThroughFile(built, tmp);
  TProjectFiles files;
  std::vector<std::string> warnings;
  Tool_WriteProject(g, files, warnings);
  ASSERT_TRUE(files.count("game.json"));
  // The bitmap is a PNG of the same pixels, the bytes that are no bitmap a
  // .raw, untouched.
  ASSERT_TRUE(files.count("sprites/a_b_c_0.png"));
  std::vector<TImagePixels> png;
  std::string error;
  ASSERT_TRUE(Tool_DecodeImage(files["sprites/a_b_c_0.png"], png, error)) << error;
  ASSERT_EQ(png.size(), 1u);
  // Re-encoding the PNG's pixels as a 24-bit bitmap matches the stored bytes only because that
  // frame was made with Tool_EncodeBitmap24 in the first place.
  EXPECT_EQ(Tool_EncodeBitmap24(png[0]), g.sprites.items[0]->images[0]->Bytes());
  ASSERT_TRUE(files.count("sprites/a_b_c_2.raw"));
  EXPECT_EQ(files["sprites/a_b_c_2.raw"], g.sprites.items[0]->images[2]->Bytes());
  // A space in the name becomes an underscore, and the unusual file type gives the .bin extension.
  ASSERT_TRUE(files.count("sounds/snd_odd.bin"));
  EXPECT_EQ(files["sounds/snd_odd.bin"], Bytes(g.sounds.items[1]->data.get()));
  ASSERT_TRUE(files.count("datafiles/file.dat"));
  EXPECT_FALSE(warnings.empty());  // the .raw pictures are mentioned
}

// Checks both directions: the key written for each event, then a project using those keys that
// must read back to the same type and sub.
TEST(ToolProject, EventKeysReadBackToTheSameEvent) {
  struct TCase {
    int32_t type, sub;
    const char* key;
  };
  const TCase cases[] = {
      {0, 0, "create"},
      {1, 0, "destroy"},
      {2, 0, "alarm:0"},
      {2, 7, "alarm:7"},
      {3, 0, "step"},
      {3, 1, "step:begin"},
      {3, 2, "step:end"},
      {3, 5, "step:5"},
      {4, 0, "collision:obj_a"},
      {5, 37, "keyboard:left"},
      {5, 1, "keyboard:anykey"},
      {5, 65, "keyboard:A"},
      {5, 48, "keyboard:digit0"},
      {5, 112, "keyboard:f1"},
      {5, 3, "keyboard:3"},
      {6, 0, "mouse:left_button"},
      {6, 12, "mouse:global_press"},
      {6, 43, "mouse:joystick2_button8"},
      {7, 0, "other:outside"},
      {7, 17, "other:user7"},
      {8, 0, "draw"},
      {9, 32, "keypress:space"},
      {10, 0, "keyrelease:nokey"},
  };
  nlohmann::json events = nlohmann::json::object();
  for (const auto& c : cases) {
    // Only a collision key needs an object name; here it is "obj_a", the object being built, which
    // is object 0, matching sub 0.
    EXPECT_EQ(Tool_EventKey(c.type, c.sub, c.type == 4 ? "obj_a" : ""), c.key);
    // Each event gets an action, since GetEvent returns null for an event with none.
    events[c.key] = nlohmann::json::array({"x = 1;"});
  }
  TScratchDir tmp;
  nlohmann::json object = {{"name", "obj_a"}, {"events", events}};
  nlohmann::json root = {{"objects", nlohmann::json::array({object})}};
  // A project can be just a game.json at the top of the folder.
  WriteAll(tmp / "game.json", root.dump());
  TGameData g = Build(tmp.Path());
  ASSERT_EQ(g.objects.Count(), 1);
  for (const auto& c : cases) EXPECT_NE(g.objects.items[0]->GetEvent(c.type, c.sub), nullptr) << c.key;
  // Other spellings of the same events.
  WriteAll(tmp / "game.json",
           R"({"objects": [{"name": "o", "events": {"keypress:vk_left": [], "mouse:ev_mouse_enter": [],
               "5:38": [], "keyrelease:z": []}}]})");
  // Other spellings: a vk_ name after keypress, an ev_ name after mouse, plain numbers as
  // type:sub, and a lower-case letter that reads back as the capital 'Z'.
  g = Build(tmp.Path());
  ASSERT_EQ(g.objects.Count(), 1);
  EXPECT_TRUE(g.objects.items[0]->events[9].count(37));
  EXPECT_TRUE(g.objects.items[0]->events[6].count(10));
  EXPECT_TRUE(g.objects.items[0]->events[5].count(38));
  EXPECT_TRUE(g.objects.items[0]->events[10].count('Z'));
}

// Every byte value from 0 to 255 must convert to UTF-8 and back unchanged.
TEST(ToolProject, TextKeepsEveryByte) {
  std::string all;
  for (int i = 0; i < 256; ++i) all += static_cast<char>(i);
  std::string utf8 = Text_ToUtf8(all);
  // nlohmann's dump throws on invalid UTF-8, so not throwing shows the conversion produced valid
  // UTF-8.
  EXPECT_NO_THROW(nlohmann::json(utf8).dump());  // valid UTF-8 throughout
  std::string back;
  ASSERT_TRUE(Tool_FromUtf8(utf8, back));
  EXPECT_EQ(back, all);
  EXPECT_EQ(Text_ToUtf8("\x80"), "\xE2\x82\xAC");  // the euro sign
  uint32_t bad = 0;
  // A character with no single-byte form makes the conversion fail and reports its code point
  // through the optional out parameter.
  EXPECT_FALSE(Tool_FromUtf8("\xE2\x98\x83", back, &bad));  // a snowman has no byte
  EXPECT_EQ(bad, 0x2603u);
  int32_t c = 0;
  // "#RRGGBB" text is stored with red in the low byte, so "#FF8000" becomes 0x0080FF, and writing
  // it gives back the same upper-case text.
  EXPECT_TRUE(Tool_ParseColor("#FF8000", c));
  EXPECT_EQ(c, 0x0080FF);
  EXPECT_EQ(Tool_ColorText(c), "#FF8000");
  // Four digits or no leading '#' are both rejected.
  EXPECT_FALSE(Tool_ParseColor("#FF80", c));
  EXPECT_FALSE(Tool_ParseColor("FF8000", c));
}

// A minimal project gets the same values as freshly constructed records and options.
TEST(ToolProject, DefaultsMakeASmallGameSmall) {
  TScratchDir tmp;
  WriteAll(tmp / "game.json", R"({"objects": [{"name": "o"}], "rooms": [{"name": "r"}, {"name": "s"}]})");
  TGameData g = Build(tmp.Path());
  // Without an explicit order, rooms run in the order they are listed.
  EXPECT_EQ(g.roomOrder, (std::vector<int32_t>{0, 1}));
  const CObject fresh;
  EXPECT_EQ(g.objects.items[0]->visible, fresh.visible);
  // No sprite is stored as -1.
  EXPECT_EQ(g.objects.items[0]->sprite, -1);
  const CRoom room;
  EXPECT_EQ(g.rooms.items[0]->speed, room.speed);
  EXPECT_EQ(g.rooms.items[0]->width, room.width);
  // With nothing placed the last ids stay at their base values.
  EXPECT_EQ(g.lastInstanceId, 100000);
  EXPECT_EQ(g.lastTileId, 10000000);
  // The icon is an empty stream, not a missing one.
  ASSERT_NE(g.options.icon, nullptr);
  EXPECT_EQ(g.options.icon->Size(), 0u);
  EXPECT_EQ(g.options.scaleWindow, TOptions().scaleWindow);
}

// Each case writes a few files, expects the build to fail, and requires each fragment in the
// error, which names the file and the JSON path of the field.
TEST(ToolProject, BrokenProjectsAreReportedByFileAndField) {
  struct TCase {
    const char* name;
    std::map<std::string, std::string> files;
    std::vector<const char*> fragments;
  };
  // A real picture, so the strip case fails only on its strip count.
  const std::string png = [] {
    std::vector<uint8_t> b = ReadAll(Fixture("full/images/sky.png"));
    return std::string(b.begin(), b.end());
  }();
  // A picture too large to fit in a 2 x 2 image's block, header allowance included.
  const std::string big = [] {
    // A 64 x 64 PNG used as the oversized frame and background picture.
    std::vector<uint8_t> b = Picture_EncodePng(CBitmap24(64, 64, 0x00FF00));
    return std::string(b.begin(), b.end());
  }();
  const std::vector<TCase> cases = {
      {"no game.json", {{"other.json", "{}"}}, {"game.json", "not found"}},
      {"bad json", {{"game.json", "{\"sprites\": [}"}}, {"game.json: ", "parse error", "line 1"}},
      {"unknown field", {{"game.json", R"({"colour": 1})"}}, {"game.json: colour: unknown field"}},
      {"missing image",
       {{"game.json", R"({"sprites": [{"name": "s", "image": "nope.png"}]})"}},
       {"game.json: sprites[0].image", "\"nope.png\" not found"}},
      {"not a picture",
       {{"game.json", R"({"sprites": ["s.png"]})"}, {"s.png", "plain text"}},
       {"sprites[0].image", "not a picture"}},
      {"wrong type",
       {{"game.json", R"({"sprites": [{"name": "s", "width": "ten"}]})"}},
       {"sprites[0].width", "expected an integer"}},
      {"fraction",
       {{"game.json", R"({"rooms": [{"name": "r", "width": 1.5}]})"}},
       {"rooms[0].width", "whole number"}},
      {"unknown sprite",
       {{"game.json", R"({"objects": ["objects/o.json"]})"},
        {"objects/o.json", R"({"sprite": "spr_missing"})"}},
       {"objects/o.json: sprite", "unknown sprite \"spr_missing\""}},
      {"missing object file",
       {{"game.json", R"({"objects": ["objects/x.json"]})"}},
       {"objects[0]", "objects/x.json", "not found"}},
      {"unknown instance object",
       {{"game.json", R"({"rooms": [{"name": "r", "instances": [{"object": "ghost"}]}]})"}},
       {"rooms[0].instances[0].object", "unknown object \"ghost\""}},
      {"instance without object",
       {{"game.json", R"({"rooms": [{"name": "r", "instances": [{"x": 1}]}]})"}},
       {"rooms[0].instances[0]", "missing field \"object\""}},
      {"unknown event",
       {{"game.json", R"({"objects": [{"name": "o", "events": {"stepp": []}}]})"}},
       {"objects[0].events.stepp", "unknown event \"stepp\""}},
      {"unknown key",
       {{"game.json", R"({"objects": [{"name": "o", "events": {"keyboard:leftt": []}}]})"}},
       {"unknown key \"leftt\""}},
      {"collision without object",
       {{"game.json", R"({"objects": [{"name": "o", "events": {"collision:obj_nope": []}}]})"}},
       {"unknown object \"obj_nope\""}},
      {"unknown function",
       {{"game.json", R"({"objects": [{"name": "o", "events": {"create": [{"function": "action_mov"}]}}]})"}},
       {"events.create[0].function", "unknown function \"action_mov\""}},
      {"too many arguments",
       {{"game.json", R"({"objects": [{"name": "o", "events": {"draw": [{"function": "draw_text",
           "args": [1,2,3,4,5,6,7,8,9]}]}}]})"}},
       {"events.draw[0].args", "at most 8 arguments"}},
      {"unknown action field",
       {{"game.json", R"({"objects": [{"name": "o", "events": {"create": [{"functon": "x"}]}}]})"}},
       {"events.create[0].functon: unknown field"}},
      {"numbers must grow",
       {{"game.json", R"({"paths": [{"name": "a", "index": 4}, {"name": "b", "index": 2}]})"}},
       {"paths[1].index", "already taken"}},
      {"bad colour",
       {{"game.json", R"({"rooms": [{"name": "r", "background_color": "red"}]})"}},
       {"rooms[0].background_color", "expected a colour"}},
      {"unknown enum",
       {{"game.json", R"({"sounds": [{"name": "s", "kind": "loud"}]})"}},
       {"sounds[0].kind", "unknown value \"loud\"", "wave"}},
      {"character without a byte",
       {{"game.json", "{\"scripts\": [{\"name\": \"\xE2\x98\x83\", \"code\": \"\"}]}"}},
       {"scripts[0].name", "U+2603"}},
      {"missing code file",
       {{"game.json", R"({"library_init": [{"file": "init.code"}]})"}},
       {"library_init[0].file", "\"init.code\" not found"}},
      {"frame larger than its sprite",
       {{"game.json", R"({"sprites": [{"name": "s", "image": "a.png", "width": 2, "height": 2}]})"},
        {"a.png", big}},
       {"sprites[0]", "frame 0 is larger than the sprite (2 x 2)"}},
      {"picture larger than its background",
       {{"game.json", R"({"backgrounds": [{"name": "b", "image": "a.png", "width": 2, "height": 2}]})"},
        {"a.png", big}},
       {"backgrounds[0]", "larger than the background (2 x 2)"}},
      {"strip of no frames",
       {{"game.json", R"({"sprites": [{"name": "s", "image": "a.png", "strip": 0}]})"}, {"a.png", png}},
       {"sprites[0].strip", "at least 1"}},
      {"bad multiplayer id",
       {{"game.json", R"({"multiplayer_id": "12"})"}},
       {"game.json: multiplayer_id", "32 hexadecimal digits"}},
      {"both code and file",
       {{"game.json", R"({"scripts": [{"name": "s", "code": "a", "file": "b"}]})"}},
       {"scripts[0]", "not both"}},
      {"too many layers",
       {{"game.json", R"({"rooms": [{"name": "r", "backgrounds": [{},{},{},{},{},{},{},{},{}]}]})"}},
       {"rooms[0].backgrounds", "at most 8"}},
  };
  // A fresh scratch folder per case keeps one case's files out of the next.
  for (const auto& c : cases) {
    TScratchDir tmp;
    for (const auto& [rel, text] : c.files) WriteAll(tmp / rel, text);
    TGameData g;
    std::string error;
    std::vector<std::string> warnings;
    EXPECT_FALSE(Tool_ReadProject(TProjectSource{tmp.Path(), nullptr}, g, error, warnings)) << c.name;
    // Fragments are searched separately, so their order in the error is not checked.
    for (const char* f : c.fragments) EXPECT_NE(error.find(f), std::string::npos) << c.name << ": " << error;
  }
}
