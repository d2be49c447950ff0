// Resource records and the settings record: defaults, field order and the
// edge cases of each layout.
#include <gtest/gtest.h>

#include <filesystem>

#include "Files/Code/Code_Function.h"
#include "Files/Code/Script_Class.h"
#include "Files/Sound/Sound_Class.h"
#include "Files/Sound/Sound_Main.h"
#include "Files/Support/Support_Bitmap24.h"
#include "Files/World/Action_Class.h"
#include "Files/World/Background_Class.h"
#include "Files/World/DataFile_Class.h"
#include "Files/World/DataFile_Main.h"
#include "Files/World/Event_Class.h"
#include "Files/World/Object_Class.h"
#include "Files/World/Option_Main.h"
#include "Files/World/Path_Class.h"
#include "Files/World/Room_Class.h"
#include "Files/World/Room_Main.h"
#include "Files/World/Sprite_Class.h"
#include "Files/World/Sprite_Main.h"
#include "Files/World/TimeLine_Class.h"
#include "TestGame.h"

namespace {
// Writes record bytes field by field, the way the files lay them out.
class TRecord {
 public:
  // Every builder writes into the one growing stream s_ and returns *this, so a record chain reads
  // left to right in file order.
  TRecord& I(int32_t v) {
    WriteInteger(s_, v);
    return *this;
  }
  // A boolean is stored as a full integer, 1 or 0, so every flag takes the same four bytes as a
  // number.
  TRecord& B(bool v) { return I(v ? 1 : 0); }
  TRecord& R(double v) {
    WriteReal(s_, v);
    return *this;
  }
  TRecord& S(const std::string& v) {
    WriteString(s_, v);
    return *this;
  }
  // Readers must give back the uncompressed payload, which the tests compare with these bytes.
  TRecord& Z(const std::vector<uint8_t>& payload) {
    WriteCompressedBlock(s_, payload.data(), payload.size());
    return *this;
  }
  // No length is written in front. The settings icon uses I(3) first to supply its length by hand.
  TRecord& Raw(const std::string& bytes) {
    s_.WriteBytes(bytes.data(), bytes.size());
    return *this;
  }
  // An image present in the file is its tag followed by a compressed block; a bare I(tag) with no
  // block is how absent or unknown images are written here.
  TRecord& Image(const std::vector<uint8_t>& bitmap) { return I(kImageZlibBitmap).Z(bitmap); }
  // A complete action record of the current version.
  TRecord& Action(int32_t execution, const std::string& function, int32_t kind = kActionNormal) {
    // Version 440 first. After the function name and the code come the argument count 2 and a list
    // of eight argument kinds holding 1 to 8.
    I(440).I(1).I(101).I(kind).B(true).B(false).B(true).I(execution).S(function).S("code();").I(2).I(8);
    for (int i = 0; i < 8; ++i) I(i + 1);
    // Applies-to -2, the relative flag, then eight argument texts t0 to t7; the last flag after
    // them becomes notFlag.
    I(-2).B(true).I(8);
    for (int i = 0; i < 8; ++i) S("t" + std::to_string(i));
    return B(true);
  }
  // An event record is version 400 and its action count; the caller must append that many actions.
  TRecord& Event(int32_t actions) { return I(400).I(actions); }
  // Marks the end of the record: reading must stop exactly before it.
  CStream Done() {
    // The marker is written last, so a reader that stops exactly at the record's end leaves four
    // bytes, which ExpectAtMarker checks.
    I(kMarker);
    CStream out(std::move(s_.Bytes()));
    return out;
  }

  static constexpr int32_t kMarker = 0x5EA1ED;

 private:
  CStream s_;
};

// Remaining() of 4 means the reader consumed the record exactly. The ASSERT stops this helper
// before it reads the marker from a wrong position, though the calling test goes on.
void ExpectAtMarker(CStream& s) {
  ASSERT_EQ(s.Remaining(), 4u) << "the record read too much or too little";
  EXPECT_EQ(ReadInteger(s), TRecord::kMarker);
}

// A null stream compares as an empty vector, so a missing image or sound fails the equality
// instead of dereferencing null.
std::vector<uint8_t> Bytes(const std::unique_ptr<CStream>& s) {
  return s ? s->Bytes() : std::vector<uint8_t>();
}
}  // namespace

TEST(LoaderRecords, FreshRecordsHoldTheirDefaults) {
  CSound sound;
  EXPECT_EQ(sound.kind, -1);
  EXPECT_EQ(sound.data, nullptr);
  EXPECT_FALSE(sound.effects);
  EXPECT_EQ(sound.buffers, 1);
  EXPECT_FALSE(sound.loadOnUse);

  CDataFile file;
  EXPECT_EQ(file.data, nullptr);
  EXPECT_EQ(file.exportMode, 1);
  EXPECT_FALSE(file.overwrite);
  EXPECT_TRUE(file.freeData);
  EXPECT_TRUE(file.removeAtEnd);

  CPath path;
  EXPECT_EQ(path.precision, 4);
  EXPECT_TRUE(path.points.empty());

  CSprite sprite;
  EXPECT_EQ(sprite.Count(), 0);
  CBackground background;
  EXPECT_FALSE(background.hasImage);
  EXPECT_EQ(background.image, nullptr);
  CObject object;
  // -1 in sprite, parent and mask means no resource is referenced.
  EXPECT_EQ(object.sprite, -1);
  EXPECT_EQ(object.parent, -1);
  EXPECT_EQ(object.mask, -1);
  for (int t = 0; t < kEventTypeCount; ++t) EXPECT_TRUE(object.events[t].empty());
  CAction action;
  EXPECT_EQ(action.kind, kActionNormal);
  EXPECT_EQ(action.executionType, kExecuteNothing);
  EXPECT_EQ(action.functionIndex, -1);
  CTimeLine timeline;
  EXPECT_TRUE(timeline.moments.empty());
  CRoom room;
  EXPECT_TRUE(room.instances.empty());
  EXPECT_TRUE(room.tiles.empty());
}

TEST(LoaderRecords, SettingsDefaults) {
  TMessageCapture capture;
  // before and after bracket Options_Reset, so lastChanged must be a clock reading taken during
  // the reset.
  double before = Options_Now();
  Options_Reset();
  double after = Options_Now();
  const TOptions& o = Options;
  // Each entry is an expression that is true when the default holds, negated where the default is
  // false, so one loop checks them all and names any failing flag.
  const std::pair<const char*, bool> flags[] = {
      {"full screen", !o.fullScreen},
      {"no border", !o.noBorder},
      {"show cursor", o.showCursor},
      {"only scale with hardware", o.onlyScaleWithHardware},
      {"set resolution", !o.setResolution},
      {"exclusive", !o.exclusive},
      {"wait vsync", !o.waitVSync},
      {"caption in full screen", o.showCaptionInFull},
      {"no buttons", !o.noButtons},
      {"F4", o.f4SwitchesFullScreen},
      {"F1", o.f1ShowsInfo},
      {"Escape", o.escEndsGame},
      {"F5 F6", o.f5SavesF6Loads},
      {"keyboard continuous", o.keyboardContinuous},
      {"mouse continuous", o.mouseContinuous},
      {"freeze", !o.freezeWhenInactive},
      {"own loading image", !o.showOwnLoadingImage},
      {"display errors", o.displayErrors},
      {"write errors", !o.writeErrors},
      {"abort on error", !o.abortOnError},
      {"uninitialised as 0", !o.treatUninitializedAs0},
  };
  for (auto [name, ok] : flags) EXPECT_TRUE(ok) << name;
  EXPECT_EQ(o.scaleWindow, 100);
  EXPECT_EQ(o.scaleFull, 100);
  EXPECT_EQ(o.colorDepth, 0);
  EXPECT_EQ(o.resolution, 1);
  EXPECT_EQ(o.frequency, 1);
  EXPECT_EQ(o.progressBar, 1);
  EXPECT_EQ(o.backImage, nullptr);
  EXPECT_EQ(o.frontImage, nullptr);
  EXPECT_EQ(o.loadingImage, nullptr);
  EXPECT_EQ(o.author, "");
  EXPECT_EQ(o.versionNumber, 100);
  EXPECT_EQ(o.information, "");
  // The date of reading, in days since 30 December 1899.
  EXPECT_GE(o.lastChanged, before);
  EXPECT_LE(o.lastChanged, after);
  // The lower bound rules out Options_Now itself returning zero or a small value, which the
  // bracketing alone would accept.
  EXPECT_GT(o.lastChanged, 40000.0);
}

TEST(LoaderRecords, ReadingStartsFromTheDefaults) {
  CSound sound;
  // Each field is set to something a read must overwrite or clear; a record with kind -1 must then
  // drop the old data instead of keeping it.
  sound.kind = 0;
  sound.data = std::make_unique<CStream>(std::vector<uint8_t>{1, 2});
  sound.buffers = 9;
  CStream s = TRecord().I(440).I(-1).S(".wav").B(false).I(3).B(false).Done();
  ASSERT_TRUE(sound.Read(s));
  EXPECT_EQ(sound.data, nullptr);
  EXPECT_EQ(sound.buffers, 3);

  CDataFile file;
  file.data = std::make_unique<CStream>(std::vector<uint8_t>{1});
  // After the version: file name, no data, export mode 2, then the overwrite, free-data and
  // remove-at-end flags. Without data no block follows.
  CStream d = TRecord().I(440).S("a.txt").B(false).I(2).B(true).B(false).B(false).Done();
  ASSERT_TRUE(file.Read(d));
  EXPECT_EQ(file.data, nullptr);
  EXPECT_EQ(file.exportMode, 2);

  CObject object;
  // An event list present before the read must be gone after it, even though this record declares
  // no event types.
  object.events[3][0].actions.resize(2);
  // The 430 layout: sprite, solid, visible, depth, persistent, parent, mask, then the last event
  // type; -1 means no event lists follow.
  CStream o = TRecord().I(430).I(-1).B(false).B(true).I(0).B(false).I(-1).I(-1).I(-1).Done();
  ASSERT_TRUE(object.Read(o));
  EXPECT_TRUE(object.events[3].empty());
}

TEST(LoaderRecords, WrongRecordVersionsAreRefused) {
  struct Case {
    const char* name;
    bool (*read)(CStream&);
  };
  // The lambdas capture nothing, so they convert to the plain function pointer in Case.
  const Case cases[] = {
      {"sound", [](CStream& s) { return CSound().Read(s); }},
      {"sprite", [](CStream& s) { return CSprite().Read(s); }},
      {"background", [](CStream& s) { return CBackground().Read(s); }},
      {"path", [](CStream& s) { return CPath().Read(s); }},
      {"script", [](CStream& s) { return CScript().Read(s); }},
      {"data file", [](CStream& s) { return CDataFile().Read(s); }},
      {"event", [](CStream& s) { return CEvent().Read(s); }},
      {"time line", [](CStream& s) { return CTimeLine().Read(s); }},
      {"object", [](CStream& s) { return CObject().Read(s); }},
      {"room", [](CStream& s) { return CRoom().Read(s); }},
      {"action", [](CStream& s) { return CAction().Read(s); }},
  };
  for (const auto& c : cases) {
    // None of these equals a version accepted anywhere in these tests (400, 420, 430, 440, 500),
    // so every reader must refuse each one.
    for (int32_t version : {0, 399, 401, 410, 441, 499, 501, -400}) {
      // Two zero words follow the version, so a reader that ignored it would have data to read and
      // move past position 4.
      CStream s = TRecord().I(version).I(0).I(0).Done();
      EXPECT_FALSE(c.read(s)) << c.name << " " << version;
      // A refusal consumes only the version word; the event test with a lone 439 relies on this to
      // find the next action.
      EXPECT_EQ(s.Position(), 4u) << c.name << ": only the version word is consumed";
    }
  }
}

TEST(LoaderRecords, SoundWithoutDataHasNoBlock) {
  CSound sound;
  // With kind -1 the record goes from the file type straight to the effects flag, buffers and
  // load-on-use, with no block between.
  CStream s = TRecord().I(440).I(-1).S(".mp3").B(true).I(5).B(true).Done();
  ASSERT_TRUE(sound.Read(s));
  ExpectAtMarker(s);
  EXPECT_EQ(sound.kind, -1);
  EXPECT_EQ(sound.fileType, ".mp3");
  EXPECT_EQ(sound.data, nullptr);
  EXPECT_TRUE(sound.effects);
  EXPECT_EQ(sound.buffers, 5);
  EXPECT_TRUE(sound.loadOnUse);

  auto wave = TestGame_Wave(40, 3);
  // Every other kind tried, values above 2 included, is followed by a block. The same CSound is
  // reused, so each read also replaces the previous data.
  for (int32_t kind : {0, 1, 2, 10, 7}) {
    CStream w = TRecord().I(440).I(kind).S(".wav").Z(wave).B(false).I(1).B(false).Done();
    ASSERT_TRUE(sound.Read(w)) << kind;
    ExpectAtMarker(w);
    EXPECT_EQ(Bytes(sound.data), wave) << kind;
  }
}

TEST(LoaderRecords, SpriteBoxIsLeftRightBottomTop) {
  auto a = TestGame_Bitmap(3, 2, 1), b = TestGame_Bitmap(3, 2, 2);
  CSprite sprite;
  // After version 400: width, height, the box as left, right, bottom, top, then transparent, box
  // mode, precise, video memory, load on use, origin x and y, and the image count.
  CStream s = TRecord()
                  .I(400)
                  .I(3)
                  .I(2)
                  .I(10)
                  .I(20)
                  .I(30)
                  .I(40)
                  .B(false)
                  .I(1)
                  .B(false)
                  .B(false)
                  .B(true)
                  .I(-4)
                  .I(6)
                  .I(2)
                  .Image(a)
                  .Image(b)
                  .Done();
  ASSERT_TRUE(sprite.Read(s));
  ExpectAtMarker(s);
  EXPECT_EQ(sprite.width, 3);
  EXPECT_EQ(sprite.height, 2);
  EXPECT_EQ(sprite.bboxLeft, 10);
  EXPECT_EQ(sprite.bboxRight, 20);
  EXPECT_EQ(sprite.bboxBottom, 30);
  EXPECT_EQ(sprite.bboxTop, 40);
  EXPECT_FALSE(sprite.transparent);
  EXPECT_EQ(sprite.bboxMode, 1);
  EXPECT_FALSE(sprite.precise);
  EXPECT_FALSE(sprite.videoMemory);
  EXPECT_TRUE(sprite.loadOnUse);
  EXPECT_EQ(sprite.xOrigin, -4);
  EXPECT_EQ(sprite.yOrigin, 6);
  ASSERT_EQ(sprite.Count(), 2);
  EXPECT_EQ(Bytes(sprite.images[0]), a);
  EXPECT_EQ(Bytes(sprite.images[1]), b);
}

TEST(LoaderRecords, BackgroundWithoutImageHasNoImageField) {
  CBackground bg;
  // With the has-image flag false the record ends right after it; no tag is written.
  CStream s = TRecord().I(400).I(64).I(32).B(true).B(false).B(true).B(false).Done();
  ASSERT_TRUE(bg.Read(s));
  ExpectAtMarker(s);
  EXPECT_EQ(bg.width, 64);
  EXPECT_EQ(bg.height, 32);
  EXPECT_TRUE(bg.transparent);
  EXPECT_FALSE(bg.videoMemory);
  EXPECT_TRUE(bg.loadOnUse);
  EXPECT_FALSE(bg.hasImage);
  EXPECT_EQ(bg.image, nullptr);

  auto bitmap = TestGame_Bitmap(4, 4, 9);
  CStream with = TRecord().I(400).I(4).I(4).B(false).B(false).B(false).B(true).Image(bitmap).Done();
  ASSERT_TRUE(bg.Read(with));
  ExpectAtMarker(with);
  EXPECT_TRUE(bg.hasImage);
  EXPECT_EQ(Bytes(bg.image), bitmap);
}

TEST(LoaderRecords, UnknownImageTagIsReportedAndTheImageIsAbsent) {
  const char* const kMessage = "Internal error: Unknown image compression scheme.";
  auto bitmap = TestGame_Bitmap(2, 2, 5);
  for (int32_t tag : {0, 7, 11, -2}) {
    SCOPED_TRACE(tag);
    TMessageCapture capture;
    CSprite sprite;
    // The three images carry the tag under test, kImageNone and a real image. The third still
    // reads correctly, so an unknown tag consumes only its own integer and no block.
    CStream s = TRecord()
                    .I(400)
                    .I(2)
                    .I(2)
                    .I(0)
                    .I(1)
                    .I(1)
                    .I(0)
                    .B(true)
                    .I(0)
                    .B(true)
                    .B(true)
                    .B(false)
                    .I(0)
                    .I(0)
                    .I(3)
                    .I(tag)
                    .I(kImageNone)
                    .Image(bitmap)
                    .Done();
    ASSERT_TRUE(sprite.Read(s));
    ExpectAtMarker(s);
    ASSERT_EQ(sprite.Count(), 3);
    EXPECT_EQ(sprite.images[0], nullptr);
    EXPECT_EQ(sprite.images[1], nullptr);
    EXPECT_EQ(Bytes(sprite.images[2]), bitmap);
    // One error for the whole sprite: kImageNone leaves its slot null without a report.
    EXPECT_EQ(capture.Errors(), std::vector<std::string>{kMessage});

    capture.Clear();
    CBackground bg;
    CStream b = TRecord().I(400).I(2).I(2).B(false).B(false).B(false).B(true).I(tag).Done();
    ASSERT_TRUE(bg.Read(b));
    ExpectAtMarker(b);
    EXPECT_EQ(bg.image, nullptr);
    EXPECT_EQ(capture.Errors(), std::vector<std::string>{kMessage});
    // The unknown tag goes to the error channel only, and the read still succeeds.
    EXPECT_TRUE(capture.Messages().empty());
  }
}

TEST(LoaderRecords, PathPointsAndTheEmptyPath) {
  CPath path;
  // Version 420, smooth, end kind, precision, and a point count of 0 with nothing after it.
  CStream empty = TRecord().I(420).I(1).I(2).I(7).I(0).Done();
  ASSERT_TRUE(path.Read(empty));
  ExpectAtMarker(empty);
  EXPECT_EQ(path.smooth, 1);
  EXPECT_EQ(path.endKind, 2);
  EXPECT_EQ(path.precision, 7);
  EXPECT_TRUE(path.points.empty());

  // Each point is three reals: x, y and speed.
  CStream two = TRecord().I(420).I(0).I(0).I(4).I(2).R(1.5).R(-2).R(100).R(3).R(4.25).R(50).Done();
  ASSERT_TRUE(path.Read(two));
  ExpectAtMarker(two);
  ASSERT_EQ(path.points.size(), 2u);
  EXPECT_EQ(path.points[0].x, 1.5);
  EXPECT_EQ(path.points[0].y, -2);
  EXPECT_EQ(path.points[0].speed, 100);
  EXPECT_EQ(path.points[1].y, 4.25);
  EXPECT_EQ(path.points[1].speed, 50);
}

TEST(LoaderRecords, DataFileWithoutDataIsNeverExported) {
  TScratchDir dir;
  TMessageCapture capture;
  // For each export mode, a record without data leaves data null, and exporting writes no file and
  // leaves exported false.
  for (int32_t mode : {1, 2, 3}) {
    std::string name = dir / ("nodata" + std::to_string(mode) + ".txt");
    CStream s = TRecord().I(440).S(name).B(false).I(mode).B(true).B(false).B(true).Done();
    auto file = std::make_unique<CDataFile>();
    ASSERT_TRUE(file->Read(s));
    ExpectAtMarker(s);
    EXPECT_EQ(file->fileName, name);
    EXPECT_EQ(file->data, nullptr);
    EXPECT_EQ(file->exportMode, mode);
    EXPECT_TRUE(file->overwrite);
    EXPECT_FALSE(file->freeData);
    EXPECT_TRUE(file->removeAtEnd);
    // DataFiles is global, so each mode replaces its single slot before DataFiles_ExportAll runs.
    DataFiles.Resize(1);
    DataFiles.items[0] = std::move(file);
    DataFiles_ExportAll();
    EXPECT_FALSE(std::filesystem::exists(name)) << mode;
    EXPECT_FALSE(DataFiles.Get(0)->exported);
  }
}

TEST(LoaderRecords, VersionFourHundredObjectHasNoLastTypeAndNoKeyPressEvents) {
  TRecord r;
  // Version 400 has no last-event-type word: mask is followed directly by a fixed number of event
  // lists.
  r.I(400).I(3).B(true).B(false).I(-7).B(true).I(2).I(4);
  // Types 0..8, each list closed by -1; create has one event.
  r.I(0).Event(1).Action(kExecuteCode, "").I(-1);
  // Types 1 to 8 are empty lists, nine lists in all, so types 9 and 10 are never read.
  for (int type = 1; type <= 8; ++type) r.I(-1);
  CStream s = r.Done();
  CObject o;
  ASSERT_TRUE(o.Read(s));
  ExpectAtMarker(s);
  EXPECT_EQ(o.sprite, 3);
  EXPECT_TRUE(o.solid);
  EXPECT_FALSE(o.visible);
  EXPECT_EQ(o.depth, -7);
  EXPECT_TRUE(o.persistent);
  EXPECT_EQ(o.parent, 2);
  EXPECT_EQ(o.mask, 4);
  ASSERT_NE(o.GetEvent(0, 0), nullptr);
  EXPECT_EQ(o.GetEvent(0, 0)->actions.size(), 1u);
  EXPECT_TRUE(o.events[9].empty());
  EXPECT_TRUE(o.events[10].empty());
}

TEST(LoaderRecords, ObjectLastEventType) {
  struct Case {
    int32_t lastType;
    int lists;
  };
  // Negative: no lists at all; beyond the known types: read and dropped.
  for (const Case& c : {Case{-1, 0}, Case{-5, 0}, Case{0, 1}, Case{3, 4}, Case{10, 11}, Case{12, 13}}) {
    TRecord r;
    r.I(430).I(-1).B(false).B(true).I(0).B(false).I(-1).I(-1).I(c.lastType);
    for (int type = 0; type < c.lists; ++type) r.I(1).Event(1).Action(kExecuteCode, "").I(-1);
    CStream s = r.Done();
    CObject o;
    ASSERT_TRUE(o.Read(s)) << c.lastType;
    ExpectAtMarker(s);
    // Types at or past kEventTypeCount were read, as the marker position shows, but are not
    // stored.
    for (int type = 0; type < kEventTypeCount; ++type)
      EXPECT_EQ(o.GetEvent(type, 1) != nullptr, type < c.lists) << c.lastType << " type " << type;
  }
}

TEST(LoaderRecords, SparseEventNumbersLeaveTheGapsEmpty) {
  TRecord r;
  // lastType 10 gives eleven lists, types 0 to 10.
  r.I(430).I(-1).B(false).B(true).I(0).B(false).I(-1).I(-1).I(10);
  r.I(-1).I(-1);  // create, destroy
  // In type 2, event 0 has one action and event 5 has two; the numbers jump from 0 to 5.
  r.I(0).Event(1).Action(kExecuteCode, "").I(5).Event(2).Action(kExecuteCode, "").Action(kExecuteCode, "");
  r.I(-1);  // alarms 0 and 5
  for (int type = 3; type <= 10; ++type) r.I(-1);
  CStream s = r.Done();
  CObject o;
  ASSERT_TRUE(o.Read(s));
  ExpectAtMarker(s);
  ASSERT_NE(o.GetEvent(2, 0), nullptr);
  ASSERT_NE(o.GetEvent(2, 5), nullptr);
  EXPECT_EQ(o.GetEvent(2, 5)->actions.size(), 2u);
  for (int sub = 1; sub < 5; ++sub) EXPECT_EQ(o.GetEvent(2, sub), nullptr) << sub;
  EXPECT_EQ(o.GetEvent(2, 6), nullptr);
}

// Event number -2 in the first list is not the -1 that ends a list, so the object read returns
// false.
TEST(LoaderRecords, NegativeEventNumberOtherThanTheEndFailsTheObject) {
  CStream s = TRecord().I(430).I(-1).B(false).B(true).I(0).B(false).I(-1).I(-1).I(0).I(-2).Done();
  EXPECT_FALSE(CObject().Read(s));
}

TEST(LoaderRecords, OnlyFunctionActionsComplainAboutUnknownFunctions) {
  // Precondition: one name resolves and the other does not, or the cases below would test nothing.
  ASSERT_GE(Function_Find("action_move"), 0);
  ASSERT_LT(Function_Find("no_such_action_fn"), 0);
  struct Case {
    int32_t execution;
    const char* function;
    bool complains;
  };
  // An empty name with function execution complains too; code and nothing execution never report
  // the name.
  const Case cases[] = {
      {kExecuteFunction, "no_such_action_fn", true},
      {kExecuteNothing, "no_such_action_fn", false},
      {kExecuteCode, "no_such_action_fn", false},
      {kExecuteFunction, "action_move", false},
      {kExecuteFunction, "", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.execution) + " " + c.function);
    TMessageCapture capture;
    CStream s = TRecord().Action(c.execution, c.function).Done();
    CAction a;
    ASSERT_TRUE(a.Read(s));
    ExpectAtMarker(s);
    std::vector<std::string> want;
    // The message is fixed text with the name appended, so the empty-name case gets the bare
    // prefix.
    if (c.complains) want.push_back(std::string("Failed to locate action function ") + c.function);
    EXPECT_EQ(capture.Messages(), want);
    EXPECT_EQ(a.functionName, c.function);
    // functionIndex stores whatever Function_Find returns, negative included, in every case.
    EXPECT_EQ(a.functionIndex, Function_Find(c.function));
    // Reading went on past the name.
    EXPECT_EQ(a.code, "code();");
    EXPECT_EQ(a.argumentCount, 2);
    EXPECT_EQ(a.argumentKinds[7], 8);
    EXPECT_EQ(a.appliesTo, -2);
    EXPECT_TRUE(a.relative);
    EXPECT_EQ(a.argumentTexts[7], "t7");
    EXPECT_TRUE(a.notFlag);
  }
}

TEST(LoaderRecords, ActionOfAnotherVersionIsLeftEmptyAndTheEventGoesOn) {
  TMessageCapture capture;
  // The stream holds a full action, a lone 439, then a full action. The second action is refused
  // after its version word, the third starts right after it, and the event still ends with three
  // actions.
  CStream s = TRecord()
                  .Event(3)
                  .Action(kExecuteCode, "", kActionCode)
                  .I(439)
                  .Action(kExecuteFunction, "action_move")
                  .Done();
  CEvent e;
  ASSERT_TRUE(e.Read(s));
  ExpectAtMarker(s);
  ASSERT_EQ(e.actions.size(), 3u);
  EXPECT_EQ(e.actions[0].kind, kActionCode);
  // The refused action keeps the values of a fresh CAction.
  EXPECT_EQ(e.actions[1].kind, kActionNormal);
  EXPECT_EQ(e.actions[1].executionType, kExecuteNothing);
  EXPECT_EQ(e.actions[1].functionIndex, -1);
  EXPECT_TRUE(e.actions[1].code.empty());
  EXPECT_EQ(e.actions[2].executionType, kExecuteFunction);
  EXPECT_EQ(e.actions[2].functionName, "action_move");
  EXPECT_TRUE(capture.Messages().empty());
}

TEST(LoaderRecords, ActionArgumentListsKeepTheFirstEight) {
  TRecord r;
  // Argument count 3 here, while the kinds list then claims 10 entries.
  r.I(440).I(1).I(2).I(0).B(false).B(false).B(false).I(0).S("").S("").I(3);
  r.I(10);
  // All ten kinds are read so the fields after them line up, but only the first eight are stored.
  for (int i = 0; i < 10; ++i) r.I(100 + i);
  // Applies-to 5, relative false, then only two texts; the third slot stays empty.
  r.I(5).B(false).I(2).S("first").S("second").B(false);
  CStream s = r.Done();
  CAction a;
  ASSERT_TRUE(a.Read(s));
  ExpectAtMarker(s);
  EXPECT_EQ(a.argumentKinds[0], 100);
  EXPECT_EQ(a.argumentKinds[7], 107);
  EXPECT_EQ(a.appliesTo, 5);
  EXPECT_EQ(a.argumentTexts[0], "first");
  EXPECT_EQ(a.argumentTexts[1], "second");
  EXPECT_EQ(a.argumentTexts[2], "");
}

// The action count is only checked against four bytes per action, but an
// action in memory is far larger: the list must not be sized from the count
// before the actions are there. Here the first action is already broken.
TEST(LoaderRecordsDeathTest, EventCountIsNotTrustedBeforeTheActionsAreRead) {
  // The threadsafe style re-runs the test binary for the child, so the address-space limit applies
  // only to that child process.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Four zero bytes of padding per claimed action make the count fit the data. The first action
  // then gives its function name a length of 0x7FFFFFF0, far beyond the padding, so reading must
  // end in a read error. Exit codes: 0 for that error, 1 for any other exception, 2 for none, 3 if
  // the limit cannot be set.
  EXPECT_EXIT(
      {
        const int32_t claimed = 2000000;
        TRecord r;
        r.Event(claimed).I(440).I(1).I(1).I(0).B(false).B(false).B(false).I(0).I(0x7FFFFFF0);
        CStream s = r.Done();
        s.Bytes().resize(s.Size() + size_t(claimed) * 4, 0);
        if (!TestGame_LimitAddressSpace(size_t(256) << 20)) std::_Exit(3);
        try {
          CEvent().Read(s);
        } catch (const EStreamReadError&) {
          std::_Exit(0);
        } catch (...) {
          std::_Exit(1);
        }
        std::_Exit(2);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(LoaderRecords, TimeLineMomentsKeepFileOrder) {
  TRecord r;
  // Version 500 and three moments; each moment is its step followed by an event.
  r.I(500).I(3);
  // Steps 40, 2, 40 are unsorted and repeat, so any sorting or merging would show.
  for (int32_t step : {40, 2, 40}) r.I(step).Event(1).Action(kExecuteCode, "");
  CStream s = r.Done();
  CTimeLine t;
  ASSERT_TRUE(t.Read(s));
  ExpectAtMarker(s);
  ASSERT_EQ(t.moments.size(), 3u);
  EXPECT_EQ(t.moments[0].step, 40);
  EXPECT_EQ(t.moments[1].step, 2);
  EXPECT_EQ(t.moments[2].step, 40);

  // One moment at step 3 whose event has version 401, which the event reader refuses.
  CStream bad = TRecord().I(500).I(1).I(3).I(401).I(0).Done();
  EXPECT_FALSE(CTimeLine().Read(bad)) << "a moment's event of another version fails the time line";
}

namespace {
// A room record with the given layer and view counts (all with recognisable values).
TRecord RoomRecord(int layers, bool viewsEnabled, int views) {
  TRecord r;
  // Version 500, caption, width, height, the two grid values, speed, persistent, colour,
  // show-colour flag and creation code.
  r.I(500).S("Caption").I(1024).I(768).I(8).I(24).I(45).B(true).I(0x123456).B(false).S("room_code();");
  r.I(layers);
  for (int i = 0; i < layers; ++i)
    r.B(true).B(i == 1).I(i).I(10 + i).I(20 + i).B(false).B(true).I(-i).I(i * 2);
  r.B(viewsEnabled).I(views);
  for (int i = 0; i < views; ++i) {
    r.B(i == 0);
    // Eleven integers per view, 100 * i + k, so view 2 holds 200 to 210 in field order.
    for (int k = 0; k < 11; ++k) r.I(100 * i + k);
  }
  // Two instances, each x, y, object, id, code and a flag.
  r.I(2).I(5).I(6).I(0).I(100007).S("inst();").B(true).I(-5).I(-6).I(1).I(100008).S("").B(false);
  // One tile: x, y, background, left, top, width, height, depth and id.
  r.I(1).I(32).I(48).I(0).I(1).I(2).I(3).I(4).I(-100).I(10000005);
  // No test checks the trailing words, but ExpectAtMarker proves the reader consumes exactly this
  // many.
  r.B(true);
  for (int i = 0; i < 2; ++i) r.I(77);
  for (int i = 0; i < 10; ++i) r.B(true);
  for (int i = 0; i < 7; ++i) r.I(88);
  return r;
}
}  // namespace

TEST(LoaderRecords, RoomFieldsAndEditorData) {
  CStream s = RoomRecord(8, true, 8).Done();
  CRoom room;
  ASSERT_TRUE(room.Read(s));
  ExpectAtMarker(s);
  EXPECT_EQ(room.caption, "Caption");
  EXPECT_EQ(room.width, 1024);
  EXPECT_EQ(room.height, 768);
  EXPECT_EQ(room.gridY, 8) << "the file stores the second grid value first";
  EXPECT_EQ(room.gridX, 24);
  EXPECT_EQ(room.speed, 45);
  EXPECT_TRUE(room.persistent);
  EXPECT_EQ(room.backgroundColor, 0x123456);
  EXPECT_FALSE(room.showBackgroundColor);
  EXPECT_EQ(room.creationCode, "room_code();");
  // Layer 3 gives x 13, y 23, hspeed -3 and vspeed 6. Alpha is not in the record and stays 1.
  const TRoomBackground& b = room.backgrounds[3];
  EXPECT_TRUE(b.visible);
  EXPECT_FALSE(b.foreground);
  EXPECT_EQ(b.background, 3);
  EXPECT_EQ(b.x, 13.0);
  EXPECT_EQ(b.y, 23.0);
  EXPECT_FALSE(b.tileH);
  EXPECT_TRUE(b.tileV);
  EXPECT_EQ(b.hspeed, -3.0);
  EXPECT_EQ(b.vspeed, 6.0);
  EXPECT_EQ(b.alpha, 1.0);
  EXPECT_TRUE(room.backgrounds[1].foreground);
  const TRoomView& v = room.views[2];
  EXPECT_FALSE(v.visible);
  EXPECT_EQ(v.left, 200);
  EXPECT_EQ(v.top, 201);
  EXPECT_EQ(v.width, 202);
  EXPECT_EQ(v.height, 203);
  EXPECT_EQ(v.portX, 204);
  EXPECT_EQ(v.portY, 205);
  EXPECT_EQ(v.hborder, 206);
  EXPECT_EQ(v.vborder, 207);
  EXPECT_EQ(v.hspeed, 208);
  EXPECT_EQ(v.vspeed, 209);
  EXPECT_EQ(v.follow, 210);
  ASSERT_EQ(room.instances.size(), 2u);
  EXPECT_EQ(room.instances[0].x, 5);
  EXPECT_EQ(room.instances[0].y, 6);
  EXPECT_EQ(room.instances[0].object, 0);
  EXPECT_EQ(room.instances[0].id, 100007);
  EXPECT_EQ(room.instances[0].code, "inst();");
  EXPECT_EQ(room.instances[1].x, -5);
  ASSERT_EQ(room.tiles.size(), 1u);
  const TRoomTile& t = room.tiles[0];
  EXPECT_EQ(t.x, 32.0);
  EXPECT_EQ(t.y, 48.0);
  EXPECT_EQ(t.background, 0);
  EXPECT_EQ(t.left, 1);
  EXPECT_EQ(t.top, 2);
  EXPECT_EQ(t.width, 3);
  EXPECT_EQ(t.height, 4);
  EXPECT_EQ(t.depth, -100.0);
  EXPECT_EQ(t.id, 10000005);
  // Scales and alpha are not stored in a tile record, so these are defaults.
  EXPECT_EQ(t.xscale, 1.0);
  EXPECT_EQ(t.yscale, 1.0);
  EXPECT_EQ(t.alpha, 1.0);
  EXPECT_TRUE(t.visible);
}

TEST(LoaderRecords, RoomWithViewsDisabledStillCarriesItsViews) {
  CStream s = RoomRecord(8, false, 8).Done();
  CRoom room;
  ASSERT_TRUE(room.Read(s));
  ExpectAtMarker(s);
  EXPECT_FALSE(room.viewsEnabled);
  EXPECT_TRUE(room.views[0].visible);
  // View 7, eleventh field: 700 + 10.
  EXPECT_EQ(room.views[7].follow, 710);
  ASSERT_EQ(room.instances.size(), 2u) << "the instances follow the views";
}

TEST(LoaderRecords, RoomLayerAndViewCountsOtherThanEight) {
  struct Case {
    int layers, views;
  };
  // Layers or views beyond kRoomLayers and kRoomViews are read and dropped, and missing ones keep
  // background -1 and left 0. Two instances still come out, so the reader stays aligned.
  for (const Case& c : {Case{0, 0}, Case{2, 3}, Case{9, 10}}) {
    CStream s = RoomRecord(c.layers, true, c.views).Done();
    CRoom room;
    ASSERT_TRUE(room.Read(s)) << c.layers << " " << c.views;
    ExpectAtMarker(s);
    EXPECT_EQ(room.instances.size(), 2u);
    for (int i = 0; i < kRoomLayers; ++i)
      EXPECT_EQ(room.backgrounds[i].background, i < c.layers ? i : -1) << "layer " << i;
    for (int i = 0; i < kRoomViews; ++i)
      EXPECT_EQ(room.views[i].left, i < c.views ? 100 * i : 0) << "view " << i;
  }
}

TEST(LoaderRecords, RoomsSectionEndsWithTheLastIds) {
  TRecord r;
  // Section version 420, count 2; room 0 is absent, room 1 is present and named room_b, and its
  // record comes next.
  r.I(420).I(2).B(false).B(true).S("room_b");
  CStream room = RoomRecord(8, true, 8).Done();
  CStream s;
  {
    CStream head = r.Done();
    // Size() - 4 drops each part's marker so the pieces join into one section, followed by the
    // last instance and tile ids and one final marker.
    s.WriteBytes(head.Memory(), head.Size() - 4);
    s.WriteBytes(room.Memory(), room.Size() - 4);
    WriteInteger(s, 100123);
    WriteInteger(s, 10000456);
    WriteInteger(s, TRecord::kMarker);
    // Writing left the position at the end, so it is rewound before reading.
    s.Seek(0);
  }
  TMessageCapture capture;
  ASSERT_TRUE(Rooms_Read(s));
  ExpectAtMarker(s);
  EXPECT_EQ(Rooms.Count(), 2);
  EXPECT_FALSE(Rooms.Exists(0));
  // An absent slot still counts and reads back as <undefined>.
  EXPECT_EQ(Rooms.Name(0), "<undefined>");
  EXPECT_EQ(Rooms.Name(1), "room_b");
  EXPECT_EQ(LastInstanceId, 100123);
  EXPECT_EQ(LastTileId, 10000456);
}

TEST(LoaderRecords, SectionFreesWhatWasLoadedBefore) {
  TMessageCapture capture;
  // Three slots, one holding an old named sound. The new section holds one sound, so the count
  // must shrink to 1 and the old name must go.
  Sounds.Resize(3);
  Sounds.items[2] = std::make_unique<CSound>();
  Sounds.names[2] = "old";
  // Section version 400, count 1, present, name new, then a sound record of kind -1.
  CStream s = TRecord().I(400).I(1).B(true).S("new").I(440).I(-1).S("").B(false).I(1).B(false).Done();
  ASSERT_TRUE(ReadResourceSection(s, Sounds, kSoundSectionVersion));
  ExpectAtMarker(s);
  EXPECT_EQ(Sounds.Count(), 1);
  EXPECT_EQ(Sounds.Name(0), "new");
  EXPECT_EQ(Sounds.Find("old"), -1);
}

TEST(LoaderRecords, SettingsProgressBarImagesOnlyForKindTwo) {
  // Builds a version 500 settings record; only the progress bar kind, the own-image flag and the
  // back image tag vary.
  auto settings = [](int32_t bar, bool ownImage, int32_t backTag) {
    TRecord r;
    r.I(500);
    for (int i = 0; i < 3; ++i) r.B(false);
    r.I(100).I(100);
    for (int i = 0; i < 3; ++i) r.B(false);
    r.I(0).I(1).I(1);
    for (int i = 0; i < 10; ++i) r.B(true);
    r.I(bar);
    // Back and front images exist only for bar kind 2; other kinds write no tag at all.
    if (bar == 2) {
      if (backTag == kImageZlibBitmap)
        r.Image(TestGame_Bitmap(4, 1, 1));
      else
        r.I(backTag);
      r.Image(TestGame_Bitmap(4, 1, 2));
    }
    r.B(ownImage);
    if (ownImage) r.Image(TestGame_Bitmap(2, 2, 3));
    // Icon as a length of 3 and three raw bytes, four flags, author, version number, the
    // last-changed real and the information text.
    r.I(3).Raw("ico").B(true).B(false).B(false).B(false).S("me").I(7).R(123.5).S("txt");
    return r.Done();
  };
  struct Case {
    int32_t bar;
    bool own;
    int32_t backTag;
    bool back, front, loading;
    size_t errors;
  };
  // kImageNone leaves the back image null without an error. The unknown tag 3 also leaves it null
  // but reports one error, and the front image after it is still read.
  const Case cases[] = {
      {0, false, 0, false, false, false, 0},
      {1, true, 0, false, false, true, 0},
      {2, false, kImageZlibBitmap, true, true, false, 0},
      {2, true, kImageNone, false, true, true, 0},
      {2, false, 3, false, true, false, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bar);
    TMessageCapture capture;
    CStream s = settings(c.bar, c.own, c.backTag);
    ASSERT_TRUE(Options_Read(s));
    ExpectAtMarker(s);
    EXPECT_EQ(Options.progressBar, c.bar);
    EXPECT_EQ(Options.backImage != nullptr, c.back);
    EXPECT_EQ(Options.frontImage != nullptr, c.front);
    EXPECT_EQ(Options.loadingImage != nullptr, c.loading);
    // The icon keeps exactly the three bytes written, in every case.
    EXPECT_EQ(Options.icon->Size(), 3u);
    EXPECT_EQ(Options.author, "me");
    EXPECT_EQ(Options.versionNumber, 7);
    EXPECT_EQ(Options.lastChanged, 123.5);
    EXPECT_EQ(Options.information, "txt");
    EXPECT_EQ(capture.Errors().size(), c.errors);
  }
}
