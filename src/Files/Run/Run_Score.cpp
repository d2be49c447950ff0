// The highscore table in the registry. Each change rewrites the whole table
// in one replacement of the store, so that it is never seen half moved.
#include "Run_Score.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <vector>

#include "../Platform/Platform_Registry.h"
#include "../World/Game_State.h"

const char* const kScoreNobody = "<nobody>";

namespace {

// Games whose damaged table was already reported while this process runs.
std::set<int32_t> g_damageNoted;

std::string NameValue(int32_t place) { return "Name" + std::to_string(place); }
std::string ScoreValue(int32_t place) { return "Value" + std::to_string(place); }

bool IsScore(const TRegistryValue& v) {
  return v.kind == TRegistryValue::Kind::Real && std::isfinite(v.real) && v.real == std::floor(v.real) &&
         v.real >= INT32_MIN && v.real <= INT32_MAX;
}

// Reads one place into the table; false when what is there is of the wrong kind.
bool ReadPlace(const std::string& key, int32_t place, std::string& name, int32_t& value) {
  TRegistryValue n = Registry_Read(TRegistryRoot::CurrentUser, key, NameValue(place));
  TRegistryValue v = Registry_Read(TRegistryRoot::CurrentUser, key, ScoreValue(place));
  name = kScoreNobody;
  value = 0;
  if (n.kind == TRegistryValue::Kind::String)
    name = n.text;
  else if (n.kind != TRegistryValue::Kind::Missing)
    return false;
  if (IsScore(v))
    value = static_cast<int32_t>(v.real);
  else if (v.kind != TRegistryValue::Kind::Missing)
    return false;
  return true;
}

void NoteDamage(const std::string& key) {
  if (!g_damageNoted.insert(Game.gameId).second) return;
  std::fprintf(stderr,
               "tessaly: the highscore table in %s is damaged; it reads as empty until a score is added.\n",
               key.c_str());
}

TScoreTable EmptyTable() {
  TScoreTable t;
  for (int32_t p = 1; p <= kScorePlaces; ++p) t.name[p] = kScoreNobody;
  return t;
}

// The whole table; an empty one when any place is damaged.
TScoreTable ReadTable() {
  const std::string key = Score_Key();
  TScoreTable t;
  for (int32_t p = 1; p <= kScorePlaces; ++p)
    if (!ReadPlace(key, p, t.name[p], t.value[p])) {
      NoteDamage(key);
      return EmptyTable();
    }
  return t;
}

void WriteTable(const TScoreTable& t) {
  const std::string key = Score_Key();
  std::vector<TRegistryChange> changes;
  for (int32_t p = 1; p <= kScorePlaces; ++p) {
    changes.push_back({TRegistryRoot::CurrentUser, key, NameValue(p), TRegistryValue::String(t.name[p])});
    changes.push_back({TRegistryRoot::CurrentUser, key, ScoreValue(p), TRegistryValue::Real(t.value[p])});
  }
  Registry_Write(changes);
}

int32_t PlaceIn(const TScoreTable& t, int32_t score) {
  for (int32_t p = 1; p <= kScorePlaces; ++p)
    if (t.value[p] < score) return p;
  return -1;
}

}  // namespace

std::string Score_Key() { return "\\Software\\Tessaly\\Scores\\" + std::to_string(Game.gameId); }

// Places outside 1..10 hold nothing and read as a missing place.
std::string Score_Name(int32_t place) {
  if (place < 1 || place > kScorePlaces) return kScoreNobody;
  return ReadTable().name[place];
}

int32_t Score_Value(int32_t place) {
  if (place < 1 || place > kScorePlaces) return 0;
  return ReadTable().value[place];
}

TScoreTable Score_Table() { return ReadTable(); }

int32_t Score_FindPlace(int32_t score) { return PlaceIn(ReadTable(), score); }

void Score_Add(const std::string& name, int32_t score) {
  TScoreTable t = ReadTable();
  int32_t place = PlaceIn(t, score);
  if (place < 0) return;
  for (int32_t q = kScorePlaces - 1; q >= place; --q) {
    t.name[q + 1] = t.name[q];
    t.value[q + 1] = t.value[q];
  }
  t.name[place] = name;
  t.value[place] = score;
  WriteTable(t);
}

void Score_Clear() { WriteTable(EmptyTable()); }

void Score_SetName(int32_t place, const std::string& name) {
  if (place < 1 || place > kScorePlaces) return;
  TScoreTable t = ReadTable();
  t.name[place] = name;
  WriteTable(t);
}
