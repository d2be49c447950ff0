// Writing a whole game file from the loaded tables: the producer's side of
// the loader.
#pragma once

#include <cstdint>
#include <string>

#include "Files/Support/Support_Stream.h"

struct TGameFileHeader {
  int32_t seed = 0;  // scrambling seed; 0 or below stores the data as is
  bool debug = false;
  int32_t gameId = 0;
  uint8_t multiplayerId[16] = {};
};

// Serialises the settings, every resource table, the game information, the
// library code and the room order (as currently loaded) into a game file.
void Tool_WriteGameFile(CStream& out, const TGameFileHeader& header);
bool Tool_SaveGameFile(const std::string& path, const TGameFileHeader& header);
// The header of the game that is loaded now.
TGameFileHeader Tool_LoadedHeader(int32_t seed);
// The largest seed the tool writes: the scrambler multiplies the seed by
// positions up to 10,000, and every product stays a signed 32-bit number.
constexpr int32_t kToolMaxSeed = 214748;
// A seed as the tool draws them: 1 to kToolMaxSeed, so the data is always
// scrambled.
int32_t Tool_RandomSeed();
