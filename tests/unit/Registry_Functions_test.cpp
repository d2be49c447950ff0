// The registry functions of game code, the game's own key, the chosen root,
// and secure mode: read from the store as a run starts, switched by the
// tool, and refusing what it must.
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "Code_Fixture.h"
#include "Files/Functions/Function_File.h"
#include "Files/World/DataFile_Main.h"
#include "Registry_Fixture.h"
#include "Tool_Commands.h"

namespace {

// Game code runs against a private store, with every function registered, secure mode off and game
// id 4242, which is the id that goes into the game key.
class RegistryFunctions : public CodeTest {
 protected:
  void SetUp() override {
    CodeTest::SetUp();
    // An empty string means registration worked, and the registry_ names resolve only after it.
    ASSERT_EQ(Functions_RegisterAll(), "");
    // SecureMode is global, so it is cleared in both SetUp and TearDown and no test passes it on
    // to the next.
    SecureMode = false;
    Game.gameId = 4242;
  }
  void TearDown() override {
    SecureMode = false;
    CodeTest::TearDown();
  }
  std::string Text(const std::string& expression) { return Value(expression).str; }
  double Number(const std::string& expression) { return Value(expression).real; }
  // Takes the reported messages and clears them, so each call sees only the messages reported
  // since the last one.
  std::vector<std::string> Messages() {
    std::vector<std::string> m;
    for (const auto& r : Reported()) m.push_back(r.message);
    Reported().clear();
    return m;
  }
  // The member is made before SetUp and destroyed after TearDown, so the whole test sees only the
  // scratch store.
  TPrivateStore store_;
};

TEST_F(RegistryFunctions, GameValuesRoundTripAcrossTwoRuns) {
  ASSERT_TRUE(Run("registry_write_string('player', 'Ann'); registry_write_real('level', 7.5)").ok);
  EXPECT_EQ(Number("registry_exists('player')"), 1);
  EXPECT_EQ(Number("registry_exists('nobody')"), 0);
  // The registry forgets what it read, so the reads below prove that the values reached the file.
  TPrivateStore::NewRun();
  EXPECT_EQ(Text("registry_read_string('player')"), "Ann");
  EXPECT_EQ(Number("registry_read_real('level')"), 7.5);
  // The other kind, or nothing there, reads as the empty string or 0.
  EXPECT_EQ(Number("registry_read_real('player')"), 0);
  EXPECT_EQ(Text("registry_read_string('level')"), "");
  EXPECT_EQ(Text("registry_read_string('nothing')"), "");
  EXPECT_EQ(Number("registry_read_real('nothing')"), 0);
  // They live in the game's key, where the _ext functions find them too.
  EXPECT_EQ(Registry_GameKey(), "\\Software\\Tessaly\\4242");
  EXPECT_EQ(Text("registry_read_string_ext('\\Software\\Tessaly\\4242', 'player')"), "Ann");
  EXPECT_TRUE(Messages().empty());
}

TEST_F(RegistryFunctions, AnotherGamesKeyIsUntouched) {
  ASSERT_TRUE(Run("registry_write_string('player', 'Ann'); registry_write_real('level', 3)").ok);
  // Changing the id moves the plain functions to another key at once, without a new run.
  Game.gameId = 77;
  EXPECT_EQ(Number("registry_exists('player')"), 0);
  EXPECT_EQ(Number("registry_read_real('level')"), 0);
  ASSERT_TRUE(Run("registry_write_string('player', 'Bob')").ok);
  // After a new run each game's values are still there, kept apart.
  TPrivateStore::NewRun();
  Game.gameId = 4242;
  EXPECT_EQ(Text("registry_read_string('player')"), "Ann");
  EXPECT_EQ(Number("registry_read_real('level')"), 3);
  Game.gameId = 77;
  EXPECT_EQ(Text("registry_read_string('player')"), "Bob");
  EXPECT_EQ(Number("registry_exists('level')"), 0);
}

TEST_F(RegistryFunctions, ExtFunctionsUseTheChosenRoot) {
  // Before any registry_set_root the root is 0.
  ASSERT_TRUE(Run("registry_write_string_ext('Software\\Shared', 'who', 'user')").ok);
  ASSERT_TRUE(Run("registry_set_root(1); registry_write_real_ext('Software\\Shared', 'who', 1)").ok);
  ASSERT_TRUE(Run("registry_set_root(3); registry_write_string_ext('Software\\Shared', 'who', 'users')").ok);
  TPrivateStore::NewRun();
  // Root 2 was never written, so it reads empty. Root 9 reads what root 0 holds.
  const std::pair<int, std::string> roots[] = {{0, "user"}, {2, ""}, {3, "users"}, {9, "user"}};
  for (const auto& [root, expected] : roots) {
    ASSERT_TRUE(Run("registry_set_root(" + std::to_string(root) + ")").ok);
    EXPECT_EQ(Text("registry_read_string_ext('Software\\Shared', 'who')"), expected) << root;
    EXPECT_EQ(Number("registry_exists_ext('Software\\Shared', 'who')"), expected.empty() ? 0 : 1) << root;
  }
  ASSERT_TRUE(Run("registry_set_root(1)").ok);
  // Root 1 holds a real, so its string read is empty.
  EXPECT_EQ(Number("registry_read_real_ext('Software\\Shared', 'who')"), 1);
  EXPECT_EQ(Text("registry_read_string_ext('Software\\Shared', 'who')"), "");
  // The plain functions keep to the current user's game key whatever the root.
  ASSERT_TRUE(Run("registry_write_real('x', 2)").ok);
  // The value is read straight from the current user's game key, bypassing the chosen root 1.
  EXPECT_EQ(Registry_Read(TRegistryRoot::CurrentUser, Registry_GameKey(), "x").real, 2);
  // A new game starts from the current user again.
  TextFile_Reset();
  EXPECT_EQ(Text("registry_read_string_ext('Software\\Shared', 'who')"), "user");
}

TEST_F(RegistryFunctions, SecureModeRefusesExtWritesOnly) {
  SecureMode = true;
  // Run still succeeds: each refused write only reports a message that names the key.
  ASSERT_TRUE(Run("registry_write_string_ext('Software\\Other', 'a', 'x');"
                  "registry_write_real_ext('Software\\Other', 'b', 1)")
                  .ok);
  EXPECT_EQ(Messages(), (std::vector<std::string>{
                            "In Secure mode you cannot write registry entries in Software\\Other",
                            "In Secure mode you cannot write registry entries in Software\\Other"}));
  // The refused writes stored nothing.
  EXPECT_EQ(Number("registry_exists_ext('Software\\Other', 'a')"), 0);
  EXPECT_EQ(Number("registry_exists_ext('Software\\Other', 'b')"), 0);
  // The game's own values and every read stay allowed.
  ASSERT_TRUE(Run("registry_write_string('own', 'fine')").ok);
  EXPECT_EQ(Text("registry_read_string('own')"), "fine");
  EXPECT_TRUE(Messages().empty());
}

TEST_F(RegistryFunctions, SecureModeIsReadFromTheStoreAtStart) {
  SecureMode = true;
  // The global is overwritten from the store, and a missing value turns it off.
  SecureMode_ReadAtStart();
  EXPECT_FALSE(SecureMode) << "off when the value is missing";
  EXPECT_EQ(Number("secure_mode"), 0);

  // The tool switches it for this user; a run started afterwards sees it.
  char name[] = "settings", secure[] = "secure", on[] = "on", off[] = "off";
  char* turnOn[] = {name, secure, on};
  testing::internal::CaptureStdout();
  EXPECT_EQ(Tool_Settings(3, turnOn), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "secure on\n");
  // The tool changes only the store, not the running value.
  EXPECT_FALSE(SecureMode) << "only the next start reads it";
  TPrivateStore::NewRun();
  SecureMode_ReadAtStart();
  EXPECT_TRUE(SecureMode);
  EXPECT_EQ(Number("secure_mode"), 1);
  TRegistryValue stored =
      Registry_Read(TRegistryRoot::CurrentUser, "\\Software\\Tessaly\\Version 5\\Preferences", "Warning");
  EXPECT_EQ(stored.kind, TRegistryValue::Kind::Real);
  EXPECT_EQ(stored.real, 1);

  char* turnOff[] = {name, secure, off};
  testing::internal::CaptureStdout();
  EXPECT_EQ(Tool_Settings(3, turnOff), 0);
  // The captured output is taken only to stop the capture.
  testing::internal::GetCapturedStdout();
  TPrivateStore::NewRun();
  SecureMode_ReadAtStart();
  EXPECT_FALSE(SecureMode);

  // A value of the wrong kind is no switch.
  Registry_WriteString(TRegistryRoot::CurrentUser, kSecureModeKey, kSecureModeValue, "1");
  // A string value leaves secure mode off, even though it holds "1".
  SecureMode_ReadAtStart();
  EXPECT_FALSE(SecureMode);
}

TEST_F(RegistryFunctions, TheToolRefusesWhatItDoesNotKnow) {
  char name[] = "settings", secure[] = "secure", maybe[] = "maybe";
  char* bad[] = {name, secure, maybe};
  testing::internal::CaptureStderr();
  // An unknown word gives exit status 2 and a usage line on stderr.
  EXPECT_EQ(Tool_Settings(3, bad), 2);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("usage: tessaly settings"), std::string::npos);
  char* show[] = {name};
  testing::internal::CaptureStdout();
  // With no word the tool prints the state and the store's file.
  EXPECT_EQ(Tool_Settings(1, show), 0);
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out, "secure off\nkept in " + store_.File() + "\n");
  // Printing the state writes no value into the store.
  EXPECT_EQ(Registry_Read(TRegistryRoot::CurrentUser, kSecureModeKey, kSecureModeValue).kind,
            TRegistryValue::Kind::Missing)
      << "showing changes nothing";
}

}  // namespace
