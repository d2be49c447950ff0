// The highscore table: kept per game in the registry store, places found
// and made room for at the table's edges, cleared, and a damaged table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Code_Fixture.h"
#include "Files/Run/Run_Score.h"
#include "Registry_Fixture.h"
#include "Score_Fixture.h"

namespace {

using namespace score_test;

// Registers every function so scripts can call the highscore functions, and sets a game id that
// selects the table's own key in the store.
class HighscoreTable : public CodeTest {
 protected:
  void SetUp() override {
    CodeTest::SetUp();
    ASSERT_EQ(Functions_RegisterAll(), "");
    Game.gameId = 31337;
  }
  TPrivateStore store_;
};

TEST_F(HighscoreTable, AnEmptyTableReadsNobodyWithNothing) {
  // Places 0 and kScorePlaces + 1 lie outside the table and read as empty too.
  for (int p = 0; p <= kScorePlaces + 1; ++p) {
    EXPECT_EQ(Score_Name(p), "<nobody>") << p;
    EXPECT_EQ(Score_Value(p), 0) << p;
  }
  EXPECT_EQ(Value("highscore_name(1)").str, "<nobody>");
  EXPECT_EQ(Value("highscore_value(10)").real, 0);
  // A score must beat the one already at a place, so on an empty table 1 takes place 1 and 0 takes
  // no place.
  EXPECT_EQ(Score_FindPlace(1), 1);
  EXPECT_EQ(Score_FindPlace(0), -1) << "an equal score does not enter";
  EXPECT_EQ(Score_Key(), "\\Software\\Tessaly\\Scores\\31337");
}

TEST_F(HighscoreTable, PlacesAtTheEdges) {
  FillTen();
  ASSERT_EQ(Values(), (std::vector<int32_t>{100, 90, 80, 70, 60, 50, 40, 30, 20, 10}));
  struct TCase {
    int32_t score;
    int32_t place;
  };
  // 100 ties place 1 and goes below it to place 2, 11 beats place 10's 10, and 10 itself only
  // ties, so it gets -1.
  const TCase cases[] = {{101, 1}, {100, 2}, {95, 2}, {11, 10}, {10, -1}, {9, -1}, {-5, -1}};
  for (const TCase& c : cases) EXPECT_EQ(Score_FindPlace(c.score), c.place) << c.score;

  // Equal to place 10: nothing changes; one more replaces it.
  Score_Add("Tie", 10);
  EXPECT_EQ(Score_Name(10), "P10");
  Score_Add("Edge", 11);
  EXPECT_EQ(Score_Name(10), "Edge");
  EXPECT_EQ(Score_Value(10), 11);
  EXPECT_EQ(Score_Name(9), "P9");
}

TEST_F(HighscoreTable, EnteringMovesThePlacesBelowDown) {
  FillTen();
  // Place 3 (80) is beaten by 85: old places 3..9 move to 4..10, old 10 drops out.
  ASSERT_TRUE(Run("highscore_add('Ann', 85)").ok);
  EXPECT_EQ(Names(), (std::vector<std::string>{"P1", "P2", "Ann", "P3", "P4", "P5", "P6", "P7", "P8", "P9"}));
  EXPECT_EQ(Values(), (std::vector<int32_t>{100, 90, 85, 80, 70, 60, 50, 40, 30, 20}));
  // An equal score goes below the ones there.
  ASSERT_TRUE(Run("highscore_add('Bob', 100)").ok);
  EXPECT_EQ(Score_Name(1), "P1");
  EXPECT_EQ(Score_Name(2), "Bob");
  // A new best goes on top; the score is rounded half to even.
  ASSERT_TRUE(Run("highscore_add('Cid', 200.5)").ok);
  EXPECT_EQ(Score_Name(1), "Cid");
  // 200.5 is rounded half to even, giving 200.
  EXPECT_EQ(Value("highscore_value(1)").real, 200);
  EXPECT_EQ(Value("highscore_name(2)").str, "P1");
  // After three entries the old 40 is now tenth.
  EXPECT_EQ(Value("highscore_value(10)").real, 40);
}

TEST_F(HighscoreTable, TheTableOutlivesTheRunAndKeepsToItsGame) {
  Score_Add("Ann", 50);
  Score_Add("Bob", 70);
  // The table is read back from the store after a new run.
  TPrivateStore::NewRun();
  EXPECT_EQ(Score_Name(1), "Bob");
  EXPECT_EQ(Score_Value(2), 50);
  // Kept as the names and values of the game's own key.
  TRegistryValue v =
      Registry_Read(TRegistryRoot::CurrentUser, "\\Software\\Tessaly\\Scores\\31337", "Value1");
  EXPECT_EQ(v.kind, TRegistryValue::Kind::Real);
  // Values are kept as reals, names as text.
  EXPECT_EQ(v.real, 70);
  EXPECT_EQ(Registry_Read(TRegistryRoot::CurrentUser, "\\Software\\Tessaly\\Scores\\31337", "Name2").text,
            "Ann");

  // Changing the id changes the key, so game 2 starts with an empty table.
  Game.gameId = 2;
  EXPECT_EQ(Score_Name(1), "<nobody>") << "another game has a table of its own";
  Score_Add("Other", 5);
  Game.gameId = 31337;
  // Only Ann and Bob entered this game, and Other went to game 2, so place 3 is still empty.
  EXPECT_EQ(Names()[2], "<nobody>");
  EXPECT_EQ(Score_Name(1), "Bob");
}

TEST_F(HighscoreTable, ClearingEmptiesEveryPlace) {
  FillTen();
  ASSERT_TRUE(Run("action_highscore_clear()").ok);
  EXPECT_EQ(Score_Name(1), "<nobody>") << "the action clears as the function does";
  FillTen();
  ASSERT_TRUE(Run("highscore_clear()").ok);
  TPrivateStore::NewRun();
  for (int p = 1; p <= kScorePlaces; ++p) {
    EXPECT_EQ(Value("highscore_name(" + std::to_string(p) + ")").str, "<nobody>");
    EXPECT_EQ(Value("highscore_value(" + std::to_string(p) + ")").real, 0);
  }
  // The cleared table is written out, not just forgotten in memory.
  EXPECT_EQ(Registry_Read(TRegistryRoot::CurrentUser, Score_Key(), "Name7").text, "<nobody>")
      << "written out";
}

TEST_F(HighscoreTable, ADamagedTableReadsAsEmptyWithANote) {
  FillTen();
  const std::string key = Score_Key();
  struct TCase {
    const char* what;
    const char* name;
    TRegistryValue value;
  };
  const TCase cases[] = {
      {"a score that is text", "Value4", TRegistryValue::String("lots")},
      {"a score that is no whole number", "Value2", TRegistryValue::Real(2.5)},
      {"a name that is a number", "Name9", TRegistryValue::Real(1)},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    Game.gameId += 1;  // each case its own game, so each is noted
    FillTen();
    ASSERT_TRUE(Registry_Write({{TRegistryRoot::CurrentUser, Score_Key(), c.name, c.value}}));
    // Stderr is captured so the test can check that the damage note is printed.
    testing::internal::CaptureStderr();
    EXPECT_EQ(Names(), std::vector<std::string>(10, "<nobody>"));
    EXPECT_EQ(Values(), std::vector<int32_t>(10, 0));
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("the highscore table in " + Score_Key() + " is damaged"), std::string::npos) << err;
    // First and last match at the same position means the prefix appears only once.
    EXPECT_EQ(err.find("tessaly:"), err.rfind("tessaly:")) << "noted once: " << err;
    // Adding a score writes a whole, sound table again.
    Score_Add("New", 5);
    EXPECT_EQ(Score_Name(1), "New");
    EXPECT_EQ(Score_Value(1), 5);
    EXPECT_EQ(Score_Name(2), "<nobody>");
    // Adding a score rewrites the damaged entry with its proper kind: text for a name, a real for
    // a value.
    EXPECT_EQ(Registry_Read(TRegistryRoot::CurrentUser, Score_Key(), c.name).kind,
              std::string(c.name).rfind("Name", 0) == 0 ? TRegistryValue::Kind::String
                                                        : TRegistryValue::Kind::Real);
  }
}

}  // namespace
