// CStream and its typed primitives, block readers and the game-file descrambler.
#include "Support_Stream.h"

#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "../Platform/Platform_File.h"

void CStream::ReadBytes(void* dst, size_t n) {
  if (n > Remaining()) throw EStreamReadError("Stream read error");
  if (n) std::memcpy(dst, data_.data() + pos_, n);
  pos_ += n;
}

const uint8_t* CStream::Take(size_t n) {
  if (n > Remaining()) throw EStreamReadError("Stream read error");
  const uint8_t* p = data_.data() + pos_;
  pos_ += n;
  return p;
}

void CStream::WriteBytes(const void* src, size_t n) {
  if (n == 0) return;
  if (pos_ + n > data_.size()) data_.resize(pos_ + n);
  std::memcpy(data_.data() + pos_, src, n);
  pos_ += n;
}

void CStream::CopyFrom(CStream& src, size_t n) { WriteBytes(src.Take(n), n); }

bool CStream::LoadFromFile(const std::string& path) {
  std::vector<uint8_t> buf;
  if (!File_ReadAll(path, buf)) return false;
  data_ = std::move(buf);
  pos_ = 0;
  inflated_ = 0;
  return true;
}

bool CStream::SaveToFile(const std::string& path) const {
  return File_WriteAll(path, data_.data(), data_.size());
}

int32_t ReadInteger(CStream& s) {
  const uint8_t* p = s.Take(4);
  return static_cast<int32_t>(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 |
                              uint32_t(p[3]) << 24);
}

bool ReadBoolean(CStream& s) { return ReadInteger(s) > 0; }

double ReadReal(CStream& s) {
  double v;
  std::memcpy(&v, s.Take(8), 8);
  return v;
}

std::string ReadString(CStream& s) {
  int32_t n = ReadInteger(s);
  if (n <= 0) return std::string();
  const uint8_t* p = s.Take(static_cast<size_t>(n));
  return std::string(reinterpret_cast<const char*>(p), static_cast<size_t>(n));
}

int32_t ReadCount(CStream& s, size_t minBytesEach) {
  int32_t n = ReadInteger(s);
  if (!PlausibleCount(s, n, minBytesEach)) throw EStreamReadError("Stream read error");
  return n;
}

std::unique_ptr<CStream> ReadBlock(CStream& s) {
  int32_t n = ReadInteger(s);
  if (n < 0) throw EStreamReadError("Stream read error");
  const uint8_t* p = s.Take(static_cast<size_t>(n));
  return std::make_unique<CStream>(std::vector<uint8_t>(p, p + n));
}

namespace {
// One zlib inflation over a complete input, filled into buffers the caller
// provides; frees the decompressor however it ends.
class TInflater {
 public:
  TInflater(const uint8_t* in, size_t n) : in_(in), n_(n) {
    if (inflateInit(&z_) != Z_OK) throw EStreamReadError("Decompression error");
  }
  ~TInflater() { inflateEnd(&z_); }
  TInflater(const TInflater&) = delete;
  TInflater& operator=(const TInflater&) = delete;

  bool Done() const { return done_; }

  // Inflates into out[0..room) and returns how much was produced: all of
  // room unless the stream ended first. Throws when the data is not a
  // complete zlib stream.
  size_t Fill(uint8_t* out, size_t room) {
    size_t produced = 0;
    while (!done_ && produced < room) {
      if (z_.avail_in == 0 && fed_ < n_) {
        size_t chunk = std::min<size_t>(n_ - fed_, 1u << 30);
        z_.next_in = const_cast<Bytef*>(in_ + fed_);
        z_.avail_in = static_cast<uInt>(chunk);
        fed_ += chunk;
      }
      size_t chunk = std::min<size_t>(room - produced, 1u << 30);
      z_.next_out = out + produced;
      z_.avail_out = static_cast<uInt>(chunk);
      int rc = inflate(&z_, Z_NO_FLUSH);
      produced += chunk - z_.avail_out;
      if (rc == Z_STREAM_END) {
        done_ = true;
      } else if (rc == Z_BUF_ERROR) {
        // No progress with room left: the input ran out before the end.
        if (z_.avail_in == 0 && fed_ >= n_) throw EStreamReadError("Decompression error");
      } else if (rc != Z_OK) {
        throw EStreamReadError("Decompression error");
      }
    }
    return produced;
  }

 private:
  z_stream z_{};
  const uint8_t* in_;
  size_t n_;
  size_t fed_ = 0;
  bool done_ = false;
};

uint32_t LittleEndian32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// The payloads of a game are mostly bitmap and wave files, which state their
// own size in their first bytes; 0 when the payload does not say.
size_t DeclaredSize(const uint8_t* head, size_t n) {
  if (n >= 6 && head[0] == 'B' && head[1] == 'M') return LittleEndian32(head + 2);
  if (n >= 8 && std::memcmp(head, "RIFF", 4) == 0) return size_t(LittleEndian32(head + 4)) + 8;
  return 0;
}

// Deflate cannot expand data more than about 1032 times, so no true payload
// is larger than this; a size claimed beyond it is not believed.
size_t DeflateBound(size_t n) { return n * 1032 + 1024; }

// Inflates a whole zlib stream, but never to more than maxBytes: when the
// stream goes on past that, stops at once and sets over.
std::vector<uint8_t> InflateUpTo(const uint8_t* in, size_t n, size_t maxBytes, bool& over) {
  over = false;
  const size_t limit = std::min(maxBytes, DeflateBound(n));
  TInflater z(in, n);
  uint8_t head[8];
  size_t got = z.Fill(head, sizeof head);
  if (got > limit) {
    over = true;
    return {};
  }
  if (z.Done()) return std::vector<uint8_t>(head, head + got);
  // Inflate straight into a buffer of the payload's own size when it states
  // one, so that the bytes are written once and never moved; otherwise start
  // from a typical ratio and grow. Either way the buffer never exceeds what
  // the block may hold, whatever the payload claims.
  size_t declared = DeclaredSize(head, got);
  size_t first =
      declared > got && declared <= limit ? declared : std::min(limit, std::max<size_t>(4096, n * 4));
  std::vector<uint8_t> out(std::max(first, got));
  std::memcpy(out.data(), head, got);
  size_t produced = got;
  for (;;) {
    produced += z.Fill(out.data() + produced, out.size() - produced);
    if (z.Done()) break;
    // The buffer is full; only grow it when the stream really goes on.
    uint8_t probe[4096];
    size_t extra = z.Fill(probe, sizeof probe);
    if (extra == 0 && z.Done()) break;
    if (produced + extra > limit) {
      over = true;
      return {};
    }
    out.resize(std::min(limit, std::max(out.size() * 2, produced + extra)));
    std::memcpy(out.data() + produced, probe, extra);
    produced += extra;
    if (z.Done()) break;
  }
  if (produced != out.size()) {
    out.resize(produced);
    out.shrink_to_fit();
  }
  return out;
}
}  // namespace

size_t ImageBlockLimit(int32_t width, int32_t height) {
  const uint64_t w = static_cast<uint64_t>(std::max<int32_t>(width, 1));
  const uint64_t h = static_cast<uint64_t>(std::max<int32_t>(height, 1));
  // Below 2^33 bytes a row and 2^31 rows: the product fits in 64 bits.
  const uint64_t row = (w * 3 + 3) & ~uint64_t(3);
  const uint64_t bytes = row * h + kBitmapHeaderAllowance;
  return bytes > SIZE_MAX ? SIZE_MAX : static_cast<size_t>(bytes);
}

std::vector<uint8_t> InflateBytes(const uint8_t* in, size_t n, size_t maxBytes) {
  bool over = false;
  std::vector<uint8_t> out = InflateUpTo(in, n, maxBytes, over);
  if (over) throw EStreamReadError("Decompression error: block too large");
  return out;
}

std::unique_ptr<CStream> ReadCompressedBlock(CStream& s, size_t maxBytes) {
  int32_t n = ReadInteger(s);
  if (n < 0) throw EStreamReadError("Stream read error");
  const uint8_t* p = s.Take(static_cast<size_t>(n));
  // Everything inflated stays in memory for the whole run, so the blocks of
  // one stream share one ceiling as well as each having its own limit.
  const size_t left = s.InflateCeiling() > s.Inflated() ? s.InflateCeiling() - s.Inflated() : 0;
  bool over = false;
  std::vector<uint8_t> out = InflateUpTo(p, static_cast<size_t>(n), std::min(maxBytes, left), over);
  if (over) {
    throw EStreamReadError(left < maxBytes ? "Decompression error: the blocks inflate past the ceiling"
                                           : "Decompression error: block larger than its record allows");
  }
  s.AddInflated(out.size());
  return std::make_unique<CStream>(std::move(out));
}

std::vector<uint8_t> DeflateBytes(const uint8_t* in, size_t n, int level) {
  uLongf bound = compressBound(static_cast<uLong>(n));
  std::vector<uint8_t> out(bound);
  if (compress2(out.data(), &bound, in, static_cast<uLong>(n), level) != Z_OK)
    throw std::runtime_error("compression failed");
  out.resize(bound);
  return out;
}

void WriteInteger(CStream& s, int32_t v) {
  uint32_t u = static_cast<uint32_t>(v);
  uint8_t b[4] = {uint8_t(u), uint8_t(u >> 8), uint8_t(u >> 16), uint8_t(u >> 24)};
  s.WriteBytes(b, 4);
}

void WriteBoolean(CStream& s, bool v) { WriteInteger(s, v ? 1 : 0); }

void WriteReal(CStream& s, double v) { s.WriteBytes(&v, 8); }

void WriteString(CStream& s, const std::string& v) {
  WriteInteger(s, static_cast<int32_t>(v.size()));
  s.WriteBytes(v.data(), v.size());
}

void WriteBlock(CStream& s, const uint8_t* bytes, size_t n) {
  WriteInteger(s, static_cast<int32_t>(n));
  s.WriteBytes(bytes, n);
}

void WriteCompressedBlock(CStream& s, const uint8_t* bytes, size_t n, int level) {
  std::vector<uint8_t> z = DeflateBytes(bytes, n, level);
  WriteBlock(s, z.data(), z.size());
}

void BuildDecodeTables(int32_t seed, uint8_t forward[256], uint8_t reverse[256]) {
  for (int i = 0; i < 256; ++i) forward[i] = reverse[i] = static_cast<uint8_t>(i);
  if (seed <= 0) return;
  for (int32_t i = 1; i <= 10000; ++i) {
    // The product wraps like a 32-bit signed multiplication; a negative
    // remainder is folded back into 1..254 so that only table slots are touched.
    int32_t p = static_cast<int32_t>(static_cast<uint32_t>(i) * static_cast<uint32_t>(seed));
    int32_t m = p % 254;
    if (m < 0) m += 254;
    int j = m + 1;
    std::swap(forward[j], forward[j + 1]);
  }
  for (int i = 1; i < 256; ++i) reverse[forward[i]] = static_cast<uint8_t>(i);
}

static void MapBytes(CStream& s, const uint8_t table[256], int64_t start, int64_t length) {
  int64_t size = static_cast<int64_t>(s.Size());
  if (start < 0) start = 0;
  if (length <= 0) length = size - start;
  int64_t end = std::min(size, start + length);
  uint8_t* m = s.Memory();
  for (int64_t k = start; k < end; ++k) m[k] = table[m[k]];
}

void DecodeFrom(CStream& s, int32_t seed, int64_t start, int64_t length) {
  uint8_t f[256], r[256];
  BuildDecodeTables(seed, f, r);
  if (seed <= 0) return;
  MapBytes(s, r, start, length);
}

void EncodeFrom(CStream& s, int32_t seed, int64_t start, int64_t length) {
  uint8_t f[256], r[256];
  BuildDecodeTables(seed, f, r);
  if (seed <= 0) return;
  MapBytes(s, f, start, length);
}
