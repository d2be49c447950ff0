// Exporting the data files a game carries when it starts, and removing them
// when the run ends.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Files/Support/Support_File.h"
#include "Files/World/DataFile_Main.h"
#include "TestGame.h"

namespace {
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteAll(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

std::unique_ptr<CDataFile> File(const std::string& name, int32_t mode, bool overwrite, bool freeData,
                                bool removeAtEnd) {
  auto f = std::make_unique<CDataFile>();
  f->fileName = name;
  const std::string content = "content of " + name;
  f->data = std::make_unique<CStream>(std::vector<uint8_t>(content.begin(), content.end()));
  f->exportMode = mode;
  f->overwrite = overwrite;
  f->freeData = freeData;
  f->removeAtEnd = removeAtEnd;
  return f;
}
}  // namespace

TEST(DataFileExport, ModesOverwriteFreeingAndRemoval) {
  TScratchDir dir;
  TempDir_Create();
  ASSERT_FALSE(TempDir_Path().empty());
  const std::string kept = dir / "kept.txt";     // exists already, no overwrite
  const std::string replaced = dir / "new.txt";  // exists already, overwrite
  const std::string mine = dir / "mine.txt";     // does not exist yet
  WriteAll(kept, "player's file");
  WriteAll(replaced, "old");
  DataFiles.Clear();
  DataFiles.Resize(5);
  DataFiles.items[0] = File("intemp.txt", 1, false, true, true);
  DataFiles.items[1] = File(kept, 2, false, false, false);
  DataFiles.items[2] = File(replaced, 2, true, true, true);
  DataFiles.items[3] = File(mine, 2, false, false, true);
  DataFiles.items[4] = File(dir / "never.txt", 0, true, true, true);

  DataFiles_ExportAll();
  EXPECT_EQ(ReadAll(TempDir_Path() + "/intemp.txt"), "content of intemp.txt");
  EXPECT_EQ(ReadAll(kept), "player's file");
  EXPECT_EQ(ReadAll(replaced), "content of " + replaced);
  EXPECT_EQ(ReadAll(mine), "content of " + mine);
  EXPECT_FALSE(std::filesystem::exists(dir / "never.txt"));
  // Freed after export only where asked.
  EXPECT_EQ(DataFiles.Get(0)->data, nullptr);
  EXPECT_NE(DataFiles.Get(1)->data, nullptr);

  DataFiles_RemoveAtEnd();
  EXPECT_FALSE(std::filesystem::exists(TempDir_Path() + "/intemp.txt"));
  EXPECT_TRUE(std::filesystem::exists(kept));  // not asked to be removed
  EXPECT_FALSE(std::filesystem::exists(replaced));
  EXPECT_FALSE(std::filesystem::exists(mine));
  DataFiles.Clear();
  TempDir_Remove();
}

// A file of the data file's name is already in place: without overwrite it
// stays the player's and survives the removal at the end; with overwrite it
// is replaced, so it is the run's own and goes at the end.
TEST(DataFileExport, AFileAlreadyInPlaceIsRemovedOnlyWhenThisRunWroteIt) {
  struct TCase {
    int32_t mode;
    bool overwrite;
  };
  const TCase cases[] = {{1, false}, {1, true}, {2, false}, {2, true}, {3, false}, {3, true}};
  for (const TCase& c : cases) {
    SCOPED_TRACE("mode " + std::to_string(c.mode) + (c.overwrite ? ", overwrite" : ", no overwrite"));
    TScratchDir dir;
    TempDir_Create();
    ASSERT_FALSE(TempDir_Path().empty());
    // Mode 2 writes where the name says (here an absolute name outside the
    // temporary directory); the others write into the temporary directory.
    const std::string name = c.mode == 2 ? dir / "victim.txt" : "victim.txt";
    const std::string where = c.mode == 2 ? name : TempDir_Path() + "/victim.txt";
    WriteAll(where, "player's file");
    DataFiles.Clear();
    DataFiles.Resize(1);
    DataFiles.items[0] = File(name, c.mode, c.overwrite, true, true);

    DataFiles_ExportAll();
    EXPECT_EQ(DataFiles.Get(0)->exported, c.overwrite);
    EXPECT_EQ(ReadAll(where), c.overwrite ? "content of " + name : "player's file");
    DataFiles_RemoveAtEnd();
    EXPECT_EQ(std::filesystem::exists(where), !c.overwrite);
    if (!c.overwrite) {
      EXPECT_EQ(ReadAll(where), "player's file");
    }
    DataFiles.Clear();
    TempDir_Remove();
  }
}

TEST(DataFileExport, NothingGoesAnywhereWithoutATemporaryDirectory) {
  TScratchDir dir;
  TempDir_Remove();
  ASSERT_TRUE(TempDir_Path().empty());
  DataFiles.Clear();
  DataFiles.Resize(1);
  DataFiles.items[0] = File("orphan.txt", 1, true, false, true);
  DataFiles_ExportAll();
  EXPECT_FALSE(DataFiles.Get(0)->exported);
  EXPECT_FALSE(std::filesystem::exists("/orphan.txt"));
  DataFiles.Clear();
}
