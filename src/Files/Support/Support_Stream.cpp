// CStream and its typed primitives, block readers and the game-file descrambler.
#include "Support_Stream.h"

#include <zlib.h>

#include <cstdio>
#include <cstring>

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
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  bool ok = std::fseek(f, 0, SEEK_END) == 0;
  long size = ok ? std::ftell(f) : -1;
  ok = ok && size >= 0 && std::fseek(f, 0, SEEK_SET) == 0;
  if (ok) {
    std::vector<uint8_t> buf(static_cast<size_t>(size));
    ok = size == 0 || std::fread(buf.data(), 1, buf.size(), f) == buf.size();
    if (ok) {
      data_ = std::move(buf);
      pos_ = 0;
    }
  }
  std::fclose(f);
  return ok;
}

bool CStream::SaveToFile(const std::string& path) const {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = data_.empty() || std::fwrite(data_.data(), 1, data_.size(), f) == data_.size();
  ok = (std::fclose(f) == 0) && ok;
  return ok;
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

std::unique_ptr<CStream> ReadBlock(CStream& s) {
  int32_t n = ReadInteger(s);
  if (n < 0) throw EStreamReadError("Stream read error");
  const uint8_t* p = s.Take(static_cast<size_t>(n));
  return std::make_unique<CStream>(std::vector<uint8_t>(p, p + n));
}

std::unique_ptr<CStream> ReadCompressedBlock(CStream& s) {
  int32_t n = ReadInteger(s);
  if (n < 0) throw EStreamReadError("Stream read error");
  const uint8_t* p = s.Take(static_cast<size_t>(n));
  return std::make_unique<CStream>(InflateBytes(p, static_cast<size_t>(n)));
}

std::vector<uint8_t> InflateBytes(const uint8_t* in, size_t n) {
  z_stream z{};
  if (inflateInit(&z) != Z_OK) throw EStreamReadError("Decompression error");
  std::vector<uint8_t> out;
  // Most payloads compress 2 to 4 times; start there and grow geometrically.
  out.resize(std::min<size_t>(kMaxInflatedBlock, std::max<size_t>(4096, n * 3)));
  z.next_in = const_cast<Bytef*>(in);
  size_t fed = 0;
  size_t produced = 0;
  int rc = Z_OK;
  while (rc != Z_STREAM_END) {
    if (z.avail_in == 0 && fed < n) {
      size_t chunk = std::min<size_t>(n - fed, 1u << 30);
      z.next_in = const_cast<Bytef*>(in + fed);
      z.avail_in = static_cast<uInt>(chunk);
      fed += chunk;
    }
    if (produced == out.size()) {
      if (out.size() >= kMaxInflatedBlock) {
        inflateEnd(&z);
        throw EStreamReadError("Decompression error: block too large");
      }
      out.resize(std::min(kMaxInflatedBlock, out.size() * 2));
    }
    size_t room = std::min<size_t>(out.size() - produced, 1u << 30);
    z.next_out = out.data() + produced;
    z.avail_out = static_cast<uInt>(room);
    rc = inflate(&z, Z_NO_FLUSH);
    produced += room - z.avail_out;
    if (rc == Z_STREAM_END) break;
    if (rc != Z_OK && rc != Z_BUF_ERROR) break;
    // No progress possible: the input ran out before the stream ended.
    if (rc == Z_BUF_ERROR && z.avail_in == 0 && fed >= n) break;
  }
  inflateEnd(&z);
  if (rc != Z_STREAM_END) throw EStreamReadError("Decompression error");
  out.resize(produced);
  out.shrink_to_fit();
  return out;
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
