// The highscore table as the tests fill and read it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Files/Run/Run_Score.h"

namespace score_test {

// Fills places 1..10 with the scores 100, 90, ..., 10 and names P1..P10.
inline void FillTen() {
  for (int p = 10; p >= 1; --p) Score_Add("P" + std::to_string(p), 110 - 10 * p);
}
inline std::vector<std::string> Names() {
  std::vector<std::string> out;
  for (int p = 1; p <= kScorePlaces; ++p) out.push_back(Score_Name(p));
  return out;
}
inline std::vector<int32_t> Values() {
  std::vector<int32_t> out;
  for (int p = 1; p <= kScorePlaces; ++p) out.push_back(Score_Value(p));
  return out;
}

}  // namespace score_test
