// The highscore table: the ten best scores of a game with the players'
// names, kept in the registry under a key of the game's own so that it
// outlives the run. Place 1 is the best.
#pragma once

#include <cstdint>
#include <string>

constexpr int32_t kScorePlaces = 10;
// What a place without an entry reads.
extern const char* const kScoreNobody;  // "<nobody>"

struct TScoreTable {
  std::string name[kScorePlaces + 1];  // 1-based, as the places are
  int32_t value[kScorePlaces + 1] = {};
};
// The whole table as the registry holds it (a damaged one is noted once).
TScoreTable Score_Table();

// "\\Software\\Tessaly\\Scores\\" and the running game's id.
std::string Score_Key();

// Place p (values "Name" + p and "Value" + p); a missing place reads
// "<nobody>" and 0. A table holding a value of the wrong kind reads as empty,
// with a note on standard error the first time.
std::string Score_Name(int32_t place);
int32_t Score_Value(int32_t place);

// The place a new score would take: the first whose score is lower, so an
// equal score goes below the ones there. -1 when it does not enter.
int32_t Score_FindPlace(int32_t score);
// Enters the score with the name when it qualifies, moving the places below
// it down one (the last entry drops out). The table is written at once.
void Score_Add(const std::string& name, int32_t score);
// Every place back to "<nobody>" with 0.
void Score_Clear();
// Writes the name of place 1..10 (other places: nothing).
void Score_SetName(int32_t place, const std::string& name);
