// Reading RIFF wave files into the samples our mixer plays.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Decoded samples: 16-bit, interleaved channels (1 or 2), at their own rate.
struct RWaveData {
  int32_t frequency = 0;
  int32_t channels = 0;
  std::vector<int16_t> samples;
  int64_t Frames() const { return channels ? static_cast<int64_t>(samples.size()) / channels : 0; }
};

// Decodes a wave file's bytes: PCM of 8, 16, 24 or 32 bits, or 32-bit
// floats, mono or stereo. On failure returns false with one of the reader's
// messages in error ("Not a valid wave file", "Cannot read the wave file",
// "Corrupt wave file", ...); those are never shown to the player.
bool Wave_Decode(const uint8_t* bytes, size_t size, RWaveData& out, std::string& error);
// Reads and decodes a wave file ("Cannot open wave file" when unreadable).
bool Wave_Load(const std::string& path, RWaveData& out, std::string& error);
// A 16-bit PCM wave file of interleaved samples.
std::vector<uint8_t> Wave_Encode(const int16_t* samples, size_t count, int32_t channels, int32_t frequency);
