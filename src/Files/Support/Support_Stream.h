// The in-memory byte stream through which every binary format is read and written.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

// Raised by every read that would run past the end of a stream, and by a
// compressed block that does not inflate.
class EStreamReadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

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
  }

  bool LoadFromFile(const std::string& path);
  bool SaveToFile(const std::string& path) const;

 private:
  std::vector<uint8_t> data_;
  size_t pos_ = 0;
};

// The largest payload one compressed block may inflate to; a hostile file
// cannot make the loader allocate more than this for a single block.
constexpr size_t kMaxInflatedBlock = size_t(1) << 31;

int32_t ReadInteger(CStream& s);
bool ReadBoolean(CStream& s);
double ReadReal(CStream& s);
std::string ReadString(CStream& s);
std::unique_ptr<CStream> ReadBlock(CStream& s);
std::unique_ptr<CStream> ReadCompressedBlock(CStream& s);

void WriteInteger(CStream& s, int32_t v);
void WriteBoolean(CStream& s, bool v);
void WriteReal(CStream& s, double v);
void WriteString(CStream& s, const std::string& v);
void WriteBlock(CStream& s, const uint8_t* bytes, size_t n);
// Deflates the bytes into one zlib stream and writes it as a compressed block.
void WriteCompressedBlock(CStream& s, const uint8_t* bytes, size_t n, int level = 6);

// Inflates one complete zlib stream; throws EStreamReadError when it is not one.
std::vector<uint8_t> InflateBytes(const uint8_t* in, size_t n);
std::vector<uint8_t> DeflateBytes(const uint8_t* in, size_t n, int level = 6);

// Builds the substitution tables for a seed: forward[b] is what byte b is
// stored as; reverse undoes it.
void BuildDecodeTables(int32_t seed, uint8_t forward[256], uint8_t reverse[256]);
// Undoes the byte scrambling of a game file in place from start on; a
// length <= 0 runs to the end of the stream.
void DecodeFrom(CStream& s, int32_t seed, int64_t start, int64_t length);
// The producer's side: scrambles in place so that DecodeFrom restores it.
void EncodeFrom(CStream& s, int32_t seed, int64_t start, int64_t length);
