// The registry kept in the per-user store: values across runs, the four
// roots, letter case, atomic replacement, other writers, and a damaged store.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "Files/World/DataFile_Main.h"
#include "Registry_Fixture.h"

namespace fs = std::filesystem;

namespace {

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void WriteFile(const std::string& path, const std::string& text) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

using Kind = TRegistryValue::Kind;
constexpr TRegistryRoot kUser = TRegistryRoot::CurrentUser;

TEST(RegistryStore, ValuesSurviveANewRunWithTheirKind) {
  TPrivateStore store;
  EXPECT_EQ(Registry_Read(kUser, "\\Software\\Game", "missing").kind, Kind::Missing);
  EXPECT_FALSE(fs::exists(fs::path(store.File()).parent_path())) << "reading alone makes nothing";
  const std::string odd = std::string("line\r\nnext=\\ end\0nul\ttab", 24);
  ASSERT_TRUE(Registry_WriteString(kUser, "\\Software\\Game", "text", odd));
  ASSERT_TRUE(Registry_WriteReal(kUser, "\\Software\\Game", "number", -0.1));
  ASSERT_TRUE(Registry_WriteReal(kUser, "\\Software\\Game", "big", 1e300));
  ASSERT_TRUE(fs::exists(store.File()));

  TPrivateStore::NewRun();
  TRegistryValue text = Registry_Read(kUser, "\\Software\\Game", "text");
  ASSERT_EQ(text.kind, Kind::String);
  EXPECT_EQ(text.text, odd);
  TRegistryValue number = Registry_Read(kUser, "\\Software\\Game", "number");
  ASSERT_EQ(number.kind, Kind::Real);
  EXPECT_EQ(number.real, -0.1) << "reals come back exactly";
  EXPECT_EQ(Registry_Read(kUser, "\\Software\\Game", "big").real, 1e300);

  // Overwriting changes the kind; removing takes the value away.
  ASSERT_TRUE(Registry_WriteReal(kUser, "\\Software\\Game", "text", 5));
  ASSERT_TRUE(Registry_Write({{kUser, "\\Software\\Game", "number", TRegistryValue()}}));
  TPrivateStore::NewRun();
  EXPECT_EQ(Registry_Read(kUser, "\\Software\\Game", "text").kind, Kind::Real);
  EXPECT_EQ(Registry_Read(kUser, "\\Software\\Game", "number").kind, Kind::Missing);
}

TEST(RegistryStore, KeysIgnoreCaseAndStrayBackslashesButNotRoots) {
  TPrivateStore store;
  ASSERT_TRUE(Registry_WriteString(kUser, "\\Software\\Maker\\Game", "Player", "Ann"));
  EXPECT_EQ(Registry_Read(kUser, "software\\MAKER\\\\game\\", "player").text, "Ann");
  EXPECT_EQ(Registry_Read(kUser, "Software\\Maker", "Player").kind, Kind::Missing)
      << "a parent key is another key";
  EXPECT_EQ(Registry_Read(kUser, "Software\\Maker\\Game\\Sub", "Player").kind, Kind::Missing);
  // The value keeps its first spelling when written again in other letters.
  ASSERT_TRUE(Registry_WriteString(kUser, "SOFTWARE\\maker\\GAME", "PLAYER", "Bob"));
  EXPECT_EQ(Registry_Read(kUser, "Software\\Maker\\Game", "Player").text, "Bob");
  // Backslashes are doubled in the file, as every backslash of its values is.
  EXPECT_NE(ReadFile(store.File()).find("CurrentUser\\\\Software\\\\Maker\\\\Game\tPlayer=s:Bob\n"),
            std::string::npos)
      << ReadFile(store.File());
  // Each root is a tree of its own.
  const TRegistryRoot roots[] = {TRegistryRoot::LocalMachine, TRegistryRoot::ClassesRoot,
                                 TRegistryRoot::Users};
  for (TRegistryRoot root : roots) {
    EXPECT_EQ(Registry_Read(root, "Software\\Maker\\Game", "Player").kind, Kind::Missing);
    ASSERT_TRUE(Registry_WriteReal(root, "Software\\Maker\\Game", "Player", static_cast<int>(root)));
  }
  TPrivateStore::NewRun();
  EXPECT_EQ(Registry_Read(kUser, "Software\\Maker\\Game", "Player").text, "Bob");
  for (TRegistryRoot root : roots)
    EXPECT_EQ(Registry_Read(root, "Software\\Maker\\Game", "Player").real, static_cast<int>(root));
}

TEST(RegistryStore, RootNumbersOfGameCode) {
  const std::pair<int32_t, TRegistryRoot> cases[] = {
      {0, TRegistryRoot::CurrentUser}, {1, TRegistryRoot::LocalMachine}, {2, TRegistryRoot::ClassesRoot},
      {3, TRegistryRoot::Users},       {4, TRegistryRoot::CurrentUser},  {-1, TRegistryRoot::CurrentUser}};
  for (auto [n, root] : cases) EXPECT_EQ(Registry_RootFromNumber(n), root) << n;
}

TEST(RegistryStore, AKeyWithAControlCharacterIsNoKey) {
  TPrivateStore store;
  EXPECT_FALSE(Registry_WriteString(kUser, "Software\\Bad\tKey", "v", "x"));
  EXPECT_FALSE(Registry_Write({{kUser, "Good", "v", TRegistryValue::Real(1)}, {kUser, "Bad\nKey", "v", {}}}))
      << "a batch with one bad key changes nothing";
  EXPECT_EQ(Registry_Read(kUser, "Good", "v").kind, Kind::Missing);
  EXPECT_EQ(Registry_Read(kUser, "Software\\Bad\tKey", "v").kind, Kind::Missing);
  // A value name may hold anything, a tab and a backslash included.
  ASSERT_TRUE(Registry_WriteString(kUser, "Good", "a\tb\\c=d", "x"));
  TPrivateStore::NewRun();
  EXPECT_EQ(Registry_Read(kUser, "Good", "a\tb\\c=d").text, "x");
}

// Another running game wrote to the store after we read it: our next change
// keeps its values instead of writing back our old picture.
TEST(RegistryStore, ChangesKeepWhatAnotherRunWroteMeanwhile) {
  TPrivateStore store;
  ASSERT_TRUE(Registry_WriteString(kUser, "Software\\A", "mine", "1"));
  EXPECT_EQ(Registry_Read(kUser, "Software\\B", "theirs").kind, Kind::Missing);  // read once, now
  std::string text = ReadFile(store.File());
  WriteFile(store.File(), text + "CurrentUser\\\\Software\\\\B\ttheirs=s:2\n");
  ASSERT_TRUE(Registry_WriteString(kUser, "Software\\A", "mine2", "3"));
  TPrivateStore::NewRun();
  EXPECT_EQ(Registry_Read(kUser, "Software\\A", "mine").text, "1");
  EXPECT_EQ(Registry_Read(kUser, "Software\\A", "mine2").text, "3");
  EXPECT_EQ(Registry_Read(kUser, "Software\\B", "theirs").text, "2");
  // Nothing but the store and its lock is left beside it: no temporary files.
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(fs::path(store.File()).parent_path()))
    names.insert(e.path().filename().string());
  EXPECT_EQ(names, (std::set<std::string>{"settings.txt", "settings.txt.lock"}));
}

TEST(RegistryStore, ADamagedStoreKeepsItsGoodLinesAndACopyReportedOnce) {
  struct TCase {
    const char* what;
    std::string damage;
    const char* problem;
  };
  const TCase cases[] = {
      {"a line without '='", "garbage\n", "is damaged at line 2."},
      {"an unknown root", "Elsewhere\\K\tv=s:1\n", "holds an entry that is no registry value."},
      {"a value of no kind", "CurrentUser\\\\K\tv=x:1\n", "holds an entry that is no registry value."},
      {"a real that is no number", "CurrentUser\\\\K\tv=r:1.5abc\n",
       "holds an entry that is no registry value."},
      {"no value name", "CurrentUser\\\\K=s:1\n", "holds an entry that is no registry value."},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    TPrivateStore store;
    const std::string content =
        "CurrentUser\\\\Keep\tgood=s:kept\n" + c.damage + "CurrentUser\\\\Keep\tlater=r:2\n";
    WriteFile(store.File(), content);
    testing::internal::CaptureStderr();
    EXPECT_EQ(Registry_Read(kUser, "Keep", "good").text, "kept") << "good lines stay in use";
    EXPECT_EQ(Registry_Read(kUser, "Keep", "later").real, 2);
    EXPECT_EQ(Registry_Read(kUser, "K", "v").kind, Kind::Missing);
    // A write reads the store again: the same damage is not reported twice.
    ASSERT_TRUE(Registry_WriteString(kUser, "K", "w", "new"));
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find(c.problem), std::string::npos) << err;
    EXPECT_NE(err.find("A copy was kept as " + store.File() + ".damaged-1"), std::string::npos) << err;
    EXPECT_EQ(err.find("tessaly:"), err.rfind("tessaly:")) << "reported once: " << err;
    EXPECT_EQ(ReadFile(store.File() + ".damaged-1"), content) << "nothing is lost";
    // The write left the damaged line out and kept the rest.
    TPrivateStore::NewRun();
    testing::internal::CaptureStderr();
    EXPECT_EQ(Registry_Read(kUser, "Keep", "good").text, "kept");
    EXPECT_EQ(Registry_Read(kUser, "K", "w").text, "new");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "the store is whole again";
    // A second damage finds the next free name.
    WriteFile(store.File(), "broken");
    TPrivateStore::NewRun();
    testing::internal::CaptureStderr();
    Registry_Read(kUser, "K", "v");
    err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find(".damaged-2"), std::string::npos) << err;
    EXPECT_EQ(ReadFile(store.File() + ".damaged-1"), content);
  }
}

// Damage never turns the player's secure mode off: when the line that held
// it does not read, the game is played in secure mode and standard error
// says so; damage elsewhere leaves the choice as it reads.
TEST(RegistryStore, DamageNeverTurnsSecureModeOff) {
  // The key as the store writes it, its backslashes doubled.
  std::string key = "CurrentUser";
  for (const char* c = kSecureModeKey; *c; ++c) key += *c == '\\' ? std::string("\\\\") : std::string(1, *c);
  struct TCase {
    const char* what;
    std::string content;
    bool secure;
    bool noted;
  };
  const TCase cases[] = {
      {"its line lost its '='", key + "\tWarning r:1\n", true, true},
      {"its value does not read", key + "\tWarning=r:1x\n", true, true},
      {"on, with damage elsewhere", key + "\tWarning=r:1\ngarbage\n", true, false},
      {"never set, damage elsewhere", "CurrentUser\\\\Other\tv=r:1\ngarbage\n", false, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    TPrivateStore store;
    WriteFile(store.File(), c.content);
    testing::internal::CaptureStderr();
    SecureMode_ReadAtStart();
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(SecureMode, c.secure);
    EXPECT_EQ(err.find("played in secure mode") != std::string::npos, c.noted) << err;
    SecureMode = false;
  }
}

TEST(RegistryStore, WithoutAPlaceValuesLastForTheRun) {
  TPrivateStore store;
  Settings_SetPath("");
  Registry_Forget();
  testing::internal::CaptureStderr();
  EXPECT_FALSE(Registry_WriteString(kUser, "K", "a", "1"));
  EXPECT_FALSE(Registry_WriteString(kUser, "K", "b", "2"));
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("Registry changes last only for this run."), std::string::npos) << err;
  EXPECT_EQ(err.find("tessaly:"), err.rfind("tessaly:")) << "noted once: " << err;
  EXPECT_EQ(Registry_Read(kUser, "K", "a").text, "1");
  EXPECT_EQ(Registry_Read(kUser, "K", "b").text, "2");
}

}  // namespace
