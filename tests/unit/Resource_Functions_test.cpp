// The resource functions: names, existence and properties, with
// "<undefined>" and -1 for missing resources, ancestry of objects, and
// exporting data files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Files/Code/Script_Main.h"
#include "Files/Functions/Function_Resource.h"
#include "Files/World/DataFile_Main.h"
#include "Files/World/Path_Main.h"
#include "Function_Fixture.h"
#include "TestGame.h"
#include "World_Fixture.h"

namespace world_test {
namespace {
using function_test::Call;

// Each helper calls a game function by name with one number and no calling instance (nullptr).
// Real keeps only the real part of the answer and Text only the string part, so a test chooses the
// one its function is meant to return.
class ResourceFunctions : public WorldTest {
 protected:
  double Real(const char* name, double index) { return Call(name, {index}, nullptr).real; }
  std::string Text(const char* name, double index) { return Call(name, {index}, nullptr).str; }
};

TEST_F(ResourceFunctions, SpriteNamesAndPropertiesAndMissingOnes) {
  // The table below reads each of these settings back: three images, origin (5, 6) and box 1, 2,
  // 30, 40. Transparent, video memory and load-on-use are not set here, yet the table expects 1, 1
  // and 0 for them.
  int32_t s =
      AddSprite({.blankImages = 3, .xOrigin = 5, .yOrigin = 6, .box = {1, 2, 30, 40}, .precise = false});
  Sprites.items[s]->width = 32;
  Sprites.items[s]->height = 48;
  // A deleted sprite keeps its number.
  Sprites.Resize(s + 2);
  struct TCase {
    const char* name;
    double value;
  } cases[] = {
      {"sprite_exists", 1},           {"sprite_get_number", 3},    {"sprite_get_width", 32},
      {"sprite_get_height", 48},      {"sprite_get_xoffset", 5},   {"sprite_get_yoffset", 6},
      {"sprite_get_bbox_left", 1},    {"sprite_get_bbox_top", 2},  {"sprite_get_bbox_right", 30},
      {"sprite_get_bbox_bottom", 40}, {"sprite_get_precise", 0},   {"sprite_get_transparent", 1},
      {"sprite_get_videomem", 1},     {"sprite_get_loadonuse", 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Real(c.name, s), c.value) << c.name;
    // Missing: the deleted slot, past the end, and negative numbers.
    double missing = std::string(c.name) == "sprite_exists" ? 0 : -1;
    for (double gone : {double(s + 1), double(s + 2), -1.0}) EXPECT_EQ(Real(c.name, gone), missing) << c.name;
  }
  EXPECT_EQ(Text("sprite_name", s), Sprites.names[s]);
  EXPECT_EQ(Text("sprite_get_name", s + 1), "<undefined>");
  // Missing resources are answered quietly with -1 or "<undefined>": none of these calls leaves a
  // report.
  EXPECT_TRUE(Reports().empty());
}

TEST_F(ResourceFunctions, PathsScriptsRoomsAndObjects) {
  Paths.Resize(1);
  Paths.items[0] = std::make_unique<CPath>();
  Paths.items[0]->points = {{0, 0, 100}, {30, 40, 100}};
  Paths.items[0]->endKind = kPathEndReverse;
  Paths.items[0]->smooth = 1;
  // The length is read only after ComputePoints has run over the points and settings. The two
  // points lie 50 apart (30 across, 40 down), and with the reverse end set the test expects a
  // length of 100.
  Paths.items[0]->ComputePoints();
  Paths.names[0] = "pth";
  EXPECT_EQ(Real("path_get_length", 0), 100);
  EXPECT_EQ(Real("path_get_kind", 0), 1);
  EXPECT_EQ(Real("path_get_end", 0), 3);
  EXPECT_EQ(Real("path_get_length", 1), -1);
  EXPECT_EQ(Text("path_get_name", 0), "pth");
  // An index of 0.4 rounds to path 0, which exists.
  EXPECT_EQ(Real("path_exists", 0.4), 1);  // indices are rounded

  // Resize(2) leaves slot 1 empty. script_get_text answers that slot with an empty string, not -1,
  // and the answer is still of string type.
  Scripts.Resize(2);
  Scripts.items[0] = std::make_unique<CScript>();
  Scripts.items[0]->text = "return 1;";
  Scripts.names[0] = "scr";
  EXPECT_EQ(Text("script_get_text", 0), "return 1;");
  EXPECT_EQ(Text("script_get_text", 1), "");
  EXPECT_TRUE(Call("script_get_text", {1.0}, nullptr).IsString());
  EXPECT_EQ(Real("script_exists", 1), 0);

  AddRoom("first");
  EXPECT_EQ(Text("room_get_name", 0), "first");
  EXPECT_EQ(Real("room_exists", 1), 0);

  int32_t o = AddObject("thing");
  Objects.items[o]->depth = -7;
  Objects.items[o]->solid = true;
  Objects.items[o]->sprite = 4;
  EXPECT_EQ(Text("object_get_name", o), "thing");
  EXPECT_EQ(Real("object_get_depth", o), -7);
  EXPECT_EQ(Real("object_get_solid", o), 1);
  // Visible is never set on the object, so the expected 1 comes from AddObject.
  EXPECT_EQ(Real("object_get_visible", o), 1);
  EXPECT_EQ(Real("object_get_sprite", o), 4);
  EXPECT_EQ(Real("object_get_parent", o), -1);
  EXPECT_EQ(Real("object_get_mask", o + 1), -1);
}

TEST_F(ResourceFunctions, AncestryFollowsParentsUpToTheFirstMissingOne) {
  int32_t a = AddObject("a");
  int32_t b = AddObject("b", a);
  int32_t c = AddObject("c", b);
  int32_t d = AddObject("d", 99);  // its parent does not exist
  struct TCase {
    int32_t child, ancestor, answer;
  } cases[] = {
      {c, b, 1}, {c, a, 1}, {b, a, 1}, {a, c, 0}, {c, c, 0}, {d, 99, 0}, {d, -1, 0}, {42, a, -1},
  };
  // The answer is 1 for a true ancestor and 0 for anything else, including the object itself and a
  // parent number that names no object. It is -1 when the child is not an object at all, as 42
  // shows. The C++ function and the game function must agree on every case.
  for (const auto& e : cases) {
    EXPECT_EQ(Resource_ObjectIsAncestor(e.child, e.ancestor), e.answer) << e.child << " " << e.ancestor;
    EXPECT_EQ(Call("object_is_ancestor", {double(e.child), double(e.ancestor)}, nullptr).real, e.answer);
  }
  // A loop of parents (a broken file) ends, and an object in it is its own
  // ancestor.
  Objects.items[a]->parent = c;
  EXPECT_EQ(Resource_ObjectIsAncestor(a, a), 1);
  EXPECT_EQ(Resource_ObjectIsAncestor(a, d), 0);
}

class ResourceDataFiles : public ResourceFunctions {
 protected:
  void SetUp() override {
    ResourceFunctions::SetUp();
    old_ = std::filesystem::current_path();
    ASSERT_FALSE(dir_.Path().empty());
    // Relative export paths land in the scratch directory. TearDown goes back to the old
    // directory.
    std::filesystem::current_path(dir_.Path());
    DataFiles.Resize(1);
    DataFiles.items[0] = std::make_unique<CDataFile>();
    DataFiles.items[0]->fileName = "notes.txt";
    DataFiles.items[0]->data = std::make_unique<CStream>();
    DataFiles.items[0]->data->WriteBytes("hello", 5);
    DataFiles.names[0] = "df";
  }
  void TearDown() override {
    // SecureMode is global, so it is switched back off here or later tests would inherit it.
    SecureMode = false;
    std::filesystem::current_path(old_);
    ResourceFunctions::TearDown();
  }
  TScratchDir dir_;
  std::filesystem::path old_;
};

TEST_F(ResourceDataFiles, ExportWritesTheContentsUntilTheyAreDiscarded) {
  EXPECT_EQ(Text("datafile_get_filename", 0), "notes.txt");
  // A missing data file answers -1, a real, instead of a name.
  EXPECT_EQ(Real("datafile_get_filename", 1), -1);
  Call("datafile_export", {0.0, std::string("copy.txt")}, nullptr);
  std::ifstream in("copy.txt");
  std::string text;
  std::getline(in, text);
  EXPECT_EQ(text, "hello");
  Call("datafile_discard", {0.0}, nullptr);
  // After discard the file has no contents left: the export writes nothing and makes no report.
  Call("datafile_export", {0.0, std::string("again.txt")}, nullptr);
  EXPECT_FALSE(std::filesystem::exists("again.txt"));
  EXPECT_TRUE(Reports().empty());
}

TEST_F(ResourceDataFiles, SecureModeRefusesAPathWithASeparator) {
  SecureMode = true;
  std::filesystem::create_directories("sub");
  // A path with a separator is refused with exactly one report. A bare name is still written into
  // the working directory, as the second export shows.
  Call("datafile_export", {0.0, std::string("sub/copy.txt")}, nullptr);
  EXPECT_FALSE(std::filesystem::exists("sub/copy.txt"));
  ASSERT_EQ(Reports().size(), 1u);
  EXPECT_NE(Reports()[0].message.find("In secure mode you cannot export a data file to sub/copy.txt"),
            std::string::npos);
  Call("datafile_export", {0.0, std::string("here.txt")}, nullptr);
  EXPECT_TRUE(std::filesystem::exists("here.txt"));
}

}  // namespace
}  // namespace world_test
