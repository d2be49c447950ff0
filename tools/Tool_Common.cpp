// Small helpers shared by the subcommands of the tool.
#include "Tool_Common.h"

#include <cstdio>

#include "Runner_Form.h"

void Tool_EchoProgress(int percent, const std::string& caption) {
  std::fprintf(stderr, "[%3d%%] %s\n", percent, caption.c_str());
}

bool Tool_ReadGameSeed(const std::string& path, int32_t& seed) {
  TCarriedGame carried;
  // The seed follows the first magic of the game data.
  uint64_t at = (Runner_FindCarriedGame(path, carried) ? carried.start : kGameDataOffset) + 4;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  uint8_t word[4] = {};
  bool ok = std::fseek(f, static_cast<long>(at), SEEK_SET) == 0 && std::fread(word, 1, 4, f) == 4;
  std::fclose(f);
  if (ok) seed = static_cast<int32_t>(word[0] | (word[1] << 8) | (word[2] << 16) | (uint32_t(word[3]) << 24));
  return ok;
}
