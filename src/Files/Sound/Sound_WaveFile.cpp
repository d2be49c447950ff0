// Reading RIFF wave files: the "fmt " and "data" chunks of a "WAVE" form.
#include "Sound_WaveFile.h"

#include <algorithm>
#include <cstring>

#include "../Platform/Platform_File.h"

namespace {
// Little-endian. The top byte is widened to uint32 before its shift, so it cannot reach an int's
// sign bit.
uint32_t Le32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }
uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;

struct TChunk {
  size_t data = 0;  // offset of the chunk's data
  size_t size = 0;  // bytes of data present in the file
};

// Finds the first chunk with the id among those from `from` to `end`.
bool FindChunk(const uint8_t* bytes, size_t from, size_t end, const char* id, TChunk& out) {
  // Each chunk is an 8-byte header (id, size) followed by data padded to an even length. A chunk
  // running past end reports only the bytes present.
  size_t at = from;
  while (at + 8 <= end) {
    uint32_t size = Le32(bytes + at + 4);
    if (std::memcmp(bytes + at, id, 4) == 0) {
      out.data = at + 8;
      out.size = std::min<size_t>(size, end - out.data);
      return true;
    }
    // A chunk at 12 with size 5 puts the next header at 12 + 8 + 5 + 1 = 26.
    at += 8 + size_t(size) + (size & 1);
  }
  return false;
}

int16_t SampleOf(const uint8_t* p, int bits, bool isFloat) {
  // Every format ends as 16-bit signed. Floats are clamped to -1..1 and scaled by 32767, 8-bit
  // unsigned is recentred (128 gives 0, 0 gives -32768), and 24- and 32-bit keep only their two
  // highest bytes.
  if (isFloat) {
    float f;
    std::memcpy(&f, p, 4);
    if (!(f > -1.0f)) f = -1.0f;  // NaN too
    if (f > 1.0f) f = 1.0f;
    return static_cast<int16_t>(f * 32767.0f);
  }
  switch (bits) {
    case 8:
      return static_cast<int16_t>((p[0] - 128) << 8);
    case 16:
      return static_cast<int16_t>(Le16(p));
    case 24:
      return static_cast<int16_t>(p[1] | p[2] << 8);
    default:
      return static_cast<int16_t>(p[2] | p[3] << 8);
  }
}
}  // namespace

bool Wave_Decode(const uint8_t* bytes, size_t size, RWaveData& out, std::string& error) {
  // Cleared first so that a failed decode leaves empty data.
  out = RWaveData();
  if (!bytes || size < 12 || std::memcmp(bytes, "RIFF", 4) != 0 || std::memcmp(bytes + 8, "WAVE", 4) != 0) {
    error = "Not a valid wave file";
    return false;
  }
  // The chunk walk stops at the RIFF size plus its 8-byte header, or at the buffer's end if that
  // comes first.
  size_t end = std::min<size_t>(size, 8 + size_t(Le32(bytes + 4)));
  TChunk fmt, data;
  if (!FindChunk(bytes, 12, end, "fmt ", fmt) || fmt.size < 16) {
    error = "Not a valid wave file";
    return false;
  }
  const uint8_t* f = bytes + fmt.data;
  uint16_t tag = Le16(f);
  int channels = Le16(f + 2);
  uint32_t frequency = Le32(f + 4);
  int blockAlign = Le16(f + 12);
  int bits = Le16(f + 14);
  // The extensible form carries its real tag at the start of the subformat, 24 bytes in.
  if (tag == kFormatExtensible && fmt.size >= 26) tag = Le16(f + 24);
  bool isFloat = tag == kFormatFloat;
  bool known =
      (tag == kFormatPcm && (bits == 8 || bits == 16 || bits == 24 || bits == 32)) || (isFloat && bits == 32);
  // A block larger than one frame is accepted; its extra bytes are skipped for each frame.
  if (!known || channels < 1 || channels > 2 || frequency == 0 || frequency > 1000000 ||
      blockAlign < channels * bits / 8) {
    error = "Cannot read the wave file";
    return false;
  }
  if (!FindChunk(bytes, 12, end, "data", data)) {
    error = "Corrupt wave file";
    return false;
  }
  // A partial last frame is dropped: 10 data bytes with blockAlign 4 give 2 frames.
  size_t frames = data.size / blockAlign;
  out.frequency = static_cast<int32_t>(frequency);
  out.channels = channels;
  out.samples.resize(frames * channels);
  int width = bits / 8;
  for (size_t i = 0; i < frames; ++i)
    for (int c = 0; c < channels; ++c)
      out.samples[i * channels + c] = SampleOf(bytes + data.data + i * blockAlign + c * width, bits, isFloat);
  return true;
}

bool Wave_Load(const std::string& path, RWaveData& out, std::string& error) {
  std::vector<uint8_t> bytes;
  if (!File_ReadAll(path, bytes)) {
    error = "Cannot open wave file";
    return false;
  }
  return Wave_Decode(bytes.data(), bytes.size(), out, error);
}

std::vector<uint8_t> Wave_Encode(const int16_t* samples, size_t count, int32_t channels, int32_t frequency) {
  std::vector<uint8_t> b;
  // count is the number of samples over all channels, so the data takes count * 2 bytes after a
  // 44-byte header.
  b.reserve(44 + count * 2);
  auto put32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  auto put16 = [&](uint32_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
  };
  auto id = [&](const char* s) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(s[i]));
  };
  uint32_t dataBytes = static_cast<uint32_t>(count * 2);
  id("RIFF");
  // The RIFF size counts everything after its own 8 bytes: 4 for "WAVE", 24 for the fmt chunk and
  // 8 for the data header, then the samples.
  put32(36 + dataBytes);
  id("WAVE");
  id("fmt ");
  put32(16);
  put16(kFormatPcm);
  put16(static_cast<uint32_t>(channels));
  put32(static_cast<uint32_t>(frequency));
  // Bytes per second: 22050 Hz stereo gives 88200.
  put32(static_cast<uint32_t>(frequency * channels * 2));
  put16(static_cast<uint32_t>(channels * 2));
  put16(16);
  id("data");
  put32(dataBytes);
  for (size_t i = 0; i < count; ++i) put16(static_cast<uint16_t>(samples[i]));
  return b;
}
