// The in-memory byte stream through which every binary format is read and written.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

// Raised by every read that would run past the end of a stream, and by a
// compressed block that does not inflate or would inflate past its limits.
class EStreamReadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The most one compressed block may inflate to when its record says nothing
// about the size of what it holds (sounds, data files). A long piece of
// CD-quality music is about 100 MB as a wave file; five times that leaves
// room for any real sound or data file while a hostile block stays bounded.
constexpr size_t kMaxInflatedBlock = size_t(512) << 20;

// The most all compressed blocks of one game file may inflate to together.
// Every resource stays in memory for the whole run, and the platform games
// were made for could not address more than 2 GiB, so a real game holds
// well under 512 MiB of images, sounds and data files; four times that is
// our ceiling. Past it the load stops as for any broken file.
constexpr size_t kMaxInflatedTotal = size_t(2) << 30;

class CStream {
 public:
  CStream() = default;
  explicit CStream(std::vector<uint8_t> bytes) : data_(std::move(bytes)) {}

  size_t Size() const { return data_.size(); }
  size_t Position() const { return pos_; }
  size_t Remaining() const { return pos_ < data_.size() ? data_.size() - pos_ : 0; }
  void Seek(size_t pos) { pos_ = pos; }

  uint8_t* Memory() { return data_.data(); }
  const uint8_t* Memory() const { return data_.data(); }
  std::vector<uint8_t>& Bytes() { return data_; }
  const std::vector<uint8_t>& Bytes() const { return data_; }

  void ReadBytes(void* dst, size_t n);
  // Advances past n bytes and returns where they start, without copying.
  const uint8_t* Take(size_t n);
  void WriteBytes(const void* src, size_t n);
  void CopyFrom(CStream& src, size_t n);
  void Clear() {
    data_.clear();
    pos_ = 0;
    inflated_ = 0;
  }

  bool LoadFromFile(const std::string& path);
  bool SaveToFile(const std::string& path) const;

  // What the compressed blocks read out of this stream have inflated to so
  // far, and the most they may add up to (see kMaxInflatedTotal).
  size_t Inflated() const { return inflated_; }
  size_t InflateCeiling() const { return inflateCeiling_; }
  void SetInflateCeiling(size_t bytes) { inflateCeiling_ = bytes; }
  void AddInflated(size_t n) { inflated_ += n; }

 private:
  std::vector<uint8_t> data_;
  size_t pos_ = 0;
  size_t inflated_ = 0;
  size_t inflateCeiling_ = kMaxInflatedTotal;
};

// A bitmap file of w x h pixels at 3 bytes a pixel, rows padded to 4 bytes,
// may carry the largest info header, a colour table and a few trailing
// bytes besides its pixels; none of that exceeds this.
constexpr size_t kBitmapHeaderAllowance = 2048;
// The most a block holding a 24-bit bitmap file of the size a record
// declares may inflate to (sizes below 1 count as 1).
size_t ImageBlockLimit(int32_t width, int32_t height);
// The loading bar and loading images of the settings have no declared size;
// a picture far larger than any screen is still allowed.
constexpr int32_t kMaxSettingsImageSide = 8192;

int32_t ReadInteger(CStream& s);
bool ReadBoolean(CStream& s);
double ReadReal(CStream& s);
std::string ReadString(CStream& s);
// Whether n items of at least minBytesEach bytes can still be in the stream:
// a larger count can only come from a broken file, and is never allocated.
inline bool PlausibleCount(const CStream& s, int32_t n, size_t minBytesEach = 4) {
  return n >= 0 && static_cast<uint64_t>(n) * minBytesEach <= s.Remaining();
}
// Reads a count of items of at least minBytesEach bytes each; a negative or
// implausible one is a broken stream (EStreamReadError).
int32_t ReadCount(CStream& s, size_t minBytesEach);
std::unique_ptr<CStream> ReadBlock(CStream& s);
// Inflates the block; throws EStreamReadError when it is not a zlib stream,
// when it inflates past maxBytes, or when the blocks read out of s so far
// would pass the stream's ceiling together.
std::unique_ptr<CStream> ReadCompressedBlock(CStream& s, size_t maxBytes = kMaxInflatedBlock);

void WriteInteger(CStream& s, int32_t v);
void WriteBoolean(CStream& s, bool v);
void WriteReal(CStream& s, double v);
void WriteString(CStream& s, const std::string& v);
void WriteBlock(CStream& s, const uint8_t* bytes, size_t n);
// Deflates the bytes into one zlib stream and writes it as a compressed block.
void WriteCompressedBlock(CStream& s, const uint8_t* bytes, size_t n, int level = 6);

// Inflates one complete zlib stream; throws EStreamReadError when it is not
// one or when it inflates past maxBytes.
std::vector<uint8_t> InflateBytes(const uint8_t* in, size_t n, size_t maxBytes = kMaxInflatedBlock);
std::vector<uint8_t> DeflateBytes(const uint8_t* in, size_t n, int level = 6);

// Builds the substitution tables for a seed: forward[b] is what byte b is
// stored as; reverse undoes it.
void BuildDecodeTables(int32_t seed, uint8_t forward[256], uint8_t reverse[256]);
// Undoes the byte scrambling of a game file in place from start on; a
// length <= 0 runs to the end of the stream.
void DecodeFrom(CStream& s, int32_t seed, int64_t start, int64_t length);
// The producer's side: scrambles in place so that DecodeFrom restores it.
void EncodeFrom(CStream& s, int32_t seed, int64_t start, int64_t length);
