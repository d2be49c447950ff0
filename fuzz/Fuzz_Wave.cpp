// Fuzz target for the wave reader (sounds of the game file, sound_add and the
// recorded output): the input is a whole file. Whatever it holds, reading
// ends without a fault; what it accepts has whole frames, and writing it
// again and reading that back gives the same samples.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "Files/Sound/Sound_WaveFile.h"
#include "Runner_Install.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool installed = (Runner_Install(), true);
  (void)installed;
  RWaveData wave;
  std::string error;
  if (!Wave_Decode(data, size, wave, error)) {
    if (error.empty()) std::abort();
    return 0;
  }
  if (wave.channels < 1 || wave.samples.size() % static_cast<size_t>(wave.channels) != 0) std::abort();
  std::vector<uint8_t> again =
      Wave_Encode(wave.samples.data(), wave.samples.size(), wave.channels, wave.frequency);
  RWaveData back;
  if (!Wave_Decode(again.data(), again.size(), back, error)) std::abort();
  if (back.samples != wave.samples) std::abort();
  return 0;
}
