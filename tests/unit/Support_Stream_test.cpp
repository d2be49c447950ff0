// The data stream: primitives, blocks and the descrambler.
#include "Files/Support/Support_Stream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "TestGame.h"

namespace {
// Writes each value through WriteInteger, so the tests can state lengths and stored values as
// numbers rather than hand-written little-endian bytes.
std::vector<uint8_t> Ints(std::initializer_list<int32_t> values) {
  CStream s;
  for (int32_t v : values) WriteInteger(s, v);
  return std::move(s.Bytes());
}

// Wraps the bytes in a stream whose position starts at 0; the tests measure what each read
// consumed from there.
CStream StreamOf(std::vector<uint8_t> bytes) { return CStream(std::move(bytes)); }

// Appends b to a copy of a, typically a length prefix from Ints followed by the body bytes.
std::vector<uint8_t> Concat(std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
}  // namespace

// -2 is stored as FE FF FF FF and 0x12345678 as 78 56 34 12, low byte first. The Seek(0) is needed
// because the writes left the position at 8.
TEST(Stream, IntegersAreLittleEndianTwosComplement) {
  CStream s;
  WriteInteger(s, -2);
  WriteInteger(s, 0x12345678);
  const std::vector<uint8_t> want = {0xFE, 0xFF, 0xFF, 0xFF, 0x78, 0x56, 0x34, 0x12};
  EXPECT_EQ(s.Bytes(), want);
  s.Seek(0);
  EXPECT_EQ(ReadInteger(s), -2);
  EXPECT_EQ(ReadInteger(s), 0x12345678);
  EXPECT_EQ(s.Position(), 8u);
}

// Any stored value above zero reads as true, INT32_MAX included; zero, -1 and INT32_MIN read as
// false. Each read consumes exactly four bytes, and writing stores 1 and 0.
TEST(Stream, BooleanIsTrueOnlyAboveZero) {
  struct Case {
    int32_t stored;
    bool read;
  };
  const Case cases[] = {{-1, false},
                        {0, false},
                        {1, true},
                        {2, true},
                        {std::numeric_limits<int32_t>::min(), false},
                        {std::numeric_limits<int32_t>::max(), true}};
  for (const auto& c : cases) {
    CStream s = StreamOf(Ints({c.stored}));
    EXPECT_EQ(ReadBoolean(s), c.read) << c.stored;
    EXPECT_EQ(s.Position(), 4u);
  }
  CStream w;
  WriteBoolean(w, true);
  WriteBoolean(w, false);
  EXPECT_EQ(w.Bytes(), Ints({1, 0}));
}

// Bytes are compared with memcmp rather than ==, so -0.0 is told apart from 0.0 and the denormal
// must survive bit for bit.
TEST(Stream, RealsAreTheEightBytesOfADouble) {
  const double values[] = {0.0,
                           -0.0,
                           1.5,
                           -1e300,
                           std::numeric_limits<double>::infinity(),
                           std::numeric_limits<double>::denorm_min()};
  for (double v : values) {
    CStream s;
    WriteReal(s, v);
    ASSERT_EQ(s.Size(), 8u);
    EXPECT_EQ(std::memcmp(s.Memory(), &v, 8), 0);
    s.Seek(0);
    double r = ReadReal(s);
    EXPECT_EQ(std::memcmp(&r, &v, 8), 0) << v;
  }
  // NaN compares unequal to itself, so it is checked with isnan instead.
  CStream nan;
  WriteReal(nan, std::nan(""));
  nan.Seek(0);
  EXPECT_TRUE(std::isnan(ReadReal(nan)));
}

// The length prefix alone decides what is read. Zero or a negative length gives an empty string
// and consumes only the 4 length bytes, leaving the 77 unread. A length of 3 followed by four
// bytes reads "abc" and stops at 4 + 3 = 7. The body is taken byte for byte, NUL and 0xFF
// included.
TEST(Stream, StringLengthDecidesWhatIsConsumed) {
  struct Case {
    std::vector<uint8_t> bytes;
    std::string text;
    size_t consumed;
  };
  const Case cases[] = {
      {Ints({0, 77}), "", 4},   // empty: only the length
      {Ints({-5, 77}), "", 4},  // negative: empty, nothing follows
      {Concat(Ints({3}), {'a', 'b', 'c', 'd'}), "abc", 7},
      {Concat(Ints({2}), {0, 0xFF}), std::string("\0\xFF", 2), 6},  // 8-bit, no terminator
  };
  for (const auto& c : cases) {
    CStream s = StreamOf(c.bytes);
    EXPECT_EQ(ReadString(s), c.text);
    EXPECT_EQ(s.Position(), c.consumed);
  }
  CStream w;
  WriteString(w, "hi");
  EXPECT_EQ(w.Bytes(), Concat(Ints({2}), {'h', 'i'}));
}

// Each case stops short of what its read needs. An integer needs 4 bytes but has 3. {5, 0} is only
// half a string length. A block length of -1 throws, whereas a negative string length reads as
// empty. The compressed block claims 9 bytes but has 2.
TEST(Stream, TruncatedReadsThrowTheReadError) {
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    void (*read)(CStream&);
  };
  const Case cases[] = {
      {"integer", {1, 2, 3}, [](CStream& s) { ReadInteger(s); }},
      {"boolean", {1}, [](CStream& s) { ReadBoolean(s); }},
      {"real", {1, 2, 3, 4, 5, 6, 7}, [](CStream& s) { ReadReal(s); }},
      {"string body", Concat(Ints({5}), {'a', 'b', 'c', 'd'}), [](CStream& s) { ReadString(s); }},
      {"string length", {5, 0}, [](CStream& s) { ReadString(s); }},
      {"block body", Concat(Ints({3}), {1, 2}), [](CStream& s) { ReadBlock(s); }},
      {"negative block", Concat(Ints({-1}), {1, 2}), [](CStream& s) { ReadBlock(s); }},
      {"compressed body", Concat(Ints({9}), {0x78, 0x9C}), [](CStream& s) { ReadCompressedBlock(s); }},
      {"empty", {}, [](CStream& s) { ReadInteger(s); }},
      {"raw bytes",
       {1, 2},
       [](CStream& s) {
         // Three bytes are asked of a two-byte stream.
         uint8_t b[3];
         s.ReadBytes(b, 3);
       }},
  };
  for (const auto& c : cases) {
    CStream s = StreamOf(c.bytes);
    EXPECT_THROW(c.read(s), EStreamReadError) << c.what;
  }
}

// Seeking past the end is accepted and Remaining reports 0 rather than a wrapped count; only the
// read that follows throws.
TEST(Stream, ReadingAtTheEndAfterASeekPastItThrows) {
  CStream s = StreamOf(Ints({1, 2}));
  s.Seek(100);
  EXPECT_EQ(s.Remaining(), 0u);
  EXPECT_THROW(ReadInteger(s), EStreamReadError);
}

// A length of 3 takes 9, 8, 7 and leaves the 6, so the source ends at 4 + 3 = 7 while the block
// starts rewound at 0.
TEST(Stream, BlockCopiesItsBytesAndIsRewound) {
  CStream s = StreamOf(Concat(Ints({3}), {9, 8, 7, 6}));
  auto b = ReadBlock(s);
  ASSERT_TRUE(b);
  EXPECT_EQ(b->Bytes(), std::vector<uint8_t>({9, 8, 7}));
  EXPECT_EQ(b->Position(), 0u);
  EXPECT_EQ(s.Position(), 7u);
  // The block owns its payload: changing the source leaves it alone.
  s.Memory()[4] = 0;
  EXPECT_EQ(b->Bytes()[0], 9);

  // A zero-length block still yields a stream, just an empty one.
  CStream e = StreamOf(Ints({0}));
  auto empty = ReadBlock(e);
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->Size(), 0u);
}

TEST(Stream, CompressedBlockRoundTripsAndIsRewound) {
  std::vector<uint8_t> payload(100000);
  for (size_t i = 0; i < payload.size(); ++i) payload[i] = uint8_t((i * 7) ^ (i >> 5));
  // Level 0 stores without compressing and 9 compresses hardest; every level must give back the
  // same 100000 bytes.
  for (int level : {0, 1, 6, 9}) {
    CStream s;
    WriteCompressedBlock(s, payload.data(), payload.size(), level);
    // The trailing 1234 is read after the block, so any over- or under-read of the block would
    // shift it.
    WriteInteger(s, 1234);
    s.Seek(0);
    auto out = ReadCompressedBlock(s);
    ASSERT_TRUE(out);
    EXPECT_EQ(out->Bytes(), payload) << level;
    EXPECT_EQ(out->Position(), 0u);
    EXPECT_EQ(ReadInteger(s), 1234) << "the block must consume exactly its length";
  }
}

TEST(Stream, InflatedSizeDoesNotDependOnTheDeclaredSizeOfThePayload) {
  // Payloads that state their own size (bitmap files, RIFF files) may lie;
  // the inflated bytes must be exactly what the stream holds either way.
  auto bitmapLike = [](uint32_t declared, size_t real) {
    std::vector<uint8_t> p(real);
    for (size_t i = 0; i < real; ++i) p[i] = uint8_t(i * 13 + (i >> 8));
    p[0] = 'B';
    p[1] = 'M';
    std::memcpy(&p[2], &declared, 4);
    return p;
  };
  const std::pair<uint32_t, size_t> cases[] = {{70000, 70000},  {10, 70000}, {0xFFFFFFFF, 70000},
                                               {200000, 70000}, {6, 6},      {100, 7}};
  for (auto [declared, real] : cases) {
    auto payload = bitmapLike(declared, real);
    auto z = DeflateBytes(payload.data(), payload.size());
    EXPECT_EQ(InflateBytes(z.data(), z.size()), payload) << declared << " " << real;
  }
  // A RIFF header whose size field claims nearly 2 GiB, padded to 5000 bytes with the value 3.
  std::vector<uint8_t> riff = {'R', 'I', 'F', 'F', 0xFF, 0xFF, 0xFF, 0x7F, 'W', 'A', 'V', 'E'};
  riff.resize(5000, 3);
  auto z = DeflateBytes(riff.data(), riff.size());
  EXPECT_EQ(InflateBytes(z.data(), z.size()), riff);
}

TEST(Stream, BadCompressedBlocksFail) {
  std::vector<uint8_t> payload(5000, 'x');
  auto z = DeflateBytes(payload.data(), payload.size());
  struct Case {
    const char* what;
    std::vector<uint8_t> block;
  };
  // One changes a middle byte of the compressed data. The other flips a bit in the last byte,
  // which in a zlib stream belongs to the checksum trailer.
  auto corrupt = z;
  corrupt[z.size() / 2] ^= 0x55;
  auto badCheck = z;
  badCheck.back() ^= 1;
  const Case cases[] = {
      {"length 0", {}},
      {"not zlib", {1, 2, 3, 4, 5, 6}},
      {"truncated", std::vector<uint8_t>(z.begin(), z.end() - 5)},
      {"header only", std::vector<uint8_t>(z.begin(), z.begin() + 2)},
      {"corrupt", corrupt},
      {"bad checksum", badCheck},
  };
  for (const auto& c : cases) {
    CStream s;
    // Each case is stored as a plain block, so ReadCompressedBlock finds a valid length and fails
    // only on the zlib data itself.
    WriteBlock(s, c.block.data(), c.block.size());
    s.Seek(0);
    EXPECT_THROW(ReadCompressedBlock(s), EStreamReadError) << c.what;
  }
}

// A block whose length is larger than what is left must fail before any
// buffer of that length exists. The child gets little address space: were
// the claimed size allocated, it would die instead of throwing.
TEST(StreamDeathTest, HugeBlockLengthThrowsWithoutAllocating) {
  // The threadsafe style re-runs the test binary for the child instead of forking the current
  // process.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The unary + turns each captureless lambda into a plain function pointer, so the initializer
  // list has a single element type.
  for (auto read : {+[](CStream& s) { ReadBlock(s); }, +[](CStream& s) { ReadCompressedBlock(s); },
                    +[](CStream& s) { ReadString(s); }}) {
    // The child reads a length of 0x7FFFFFF0 followed by 8 bytes, under a 512 MiB address-space
    // cap. Exit code 0 means the read error was thrown; 1 means another exception, 2 means no
    // throw, and 3 means the cap could not be set. Only 0 passes.
    EXPECT_EXIT(
        {
          CStream s = StreamOf(Concat(Ints({0x7FFFFFF0}), {0x78, 0x9C, 1, 2, 3, 4, 5, 6}));
          // Room for the test itself, but not for the 2 GiB the length claims.
          if (!TestGame_LimitAddressSpace(size_t(512) << 20)) std::_Exit(3);
          try {
            read(s);
          } catch (const EStreamReadError&) {
            std::_Exit(0);
          } catch (...) {
            std::_Exit(1);
          }
          std::_Exit(2);
        },
        ::testing::ExitedWithCode(0), "");
  }
}

// Any limit at or above the true size inflates fully. One byte under, 4096, 7 and 0 all throw.
// Both InflateBytes and ReadCompressedBlock are held to the same limit.
TEST(Stream, ABlockInflatesToItsLimitAndNoFurther) {
  std::vector<uint8_t> payload(50000);
  for (size_t i = 0; i < payload.size(); ++i) payload[i] = uint8_t(i % 251);
  // With and without a bitmap header stating the size, whose first buffer is
  // taken from it.
  std::vector<uint8_t> bitmap = payload;
  // The bitmap variant states its true size in the header. This exercises the path where the first
  // buffer is sized from the header, which must still respect the limit.
  bitmap[0] = 'B', bitmap[1] = 'M';
  const uint32_t size = uint32_t(bitmap.size());
  std::memcpy(&bitmap[2], &size, 4);
  for (const auto& p : {payload, bitmap}) {
    auto z = DeflateBytes(p.data(), p.size());
    const struct {
      size_t limit;
      bool fits;
    } cases[] = {{p.size(), true}, {p.size() + 1, true}, {p.size() - 1, false},
                 {4096, false},    {7, false},           {0, false}};
    for (const auto& c : cases) {
      if (c.fits) {
        EXPECT_EQ(InflateBytes(z.data(), z.size(), c.limit), p) << c.limit;
      } else {
        EXPECT_THROW(InflateBytes(z.data(), z.size(), c.limit), EStreamReadError) << c.limit;
      }
      CStream s;
      WriteBlock(s, z.data(), z.size());
      s.Seek(0);
      if (c.fits) {
        EXPECT_EQ(ReadCompressedBlock(s, c.limit)->Bytes(), p) << c.limit;
      } else {
        EXPECT_THROW(ReadCompressedBlock(s, c.limit), EStreamReadError) << c.limit;
      }
    }
  }
}

// Five blocks of 1000 bytes each share one running total. With a ceiling of 4999, the fifth block
// would bring the total to 5000 and throws, so 4 are read. With 3500, the fourth would reach 4000,
// so 3 are read. With 999, none are read. Inflated counts only the blocks that succeeded.
TEST(Stream, TheBlocksOfOneStreamShareItsCeiling) {
  CStream s;
  std::vector<uint8_t> payload(1000, 'a');
  for (int i = 0; i < 5; ++i) WriteCompressedBlock(s, payload.data(), payload.size());
  const struct {
    size_t ceiling;
    int blocksRead;  // before the one that fails; 5 = all of them
  } cases[] = {{5000, 5}, {kMaxInflatedTotal, 5}, {4999, 4}, {3500, 3}, {999, 0}, {0, 0}};
  for (const auto& c : cases) {
    CStream in(s.Bytes());
    // A fresh stream starts with kMaxInflatedTotal as its ceiling.
    EXPECT_EQ(in.InflateCeiling(), kMaxInflatedTotal);
    in.SetInflateCeiling(c.ceiling);
    int read = 0;
    try {
      for (; read < 5; ++read) EXPECT_EQ(ReadCompressedBlock(in)->Size(), payload.size());
    } catch (const EStreamReadError&) {
    }
    EXPECT_EQ(read, c.blocksRead) << c.ceiling;
    EXPECT_EQ(in.Inflated(), size_t(c.blocksRead) * payload.size()) << c.ceiling;
  }
  // Reading the stream anew starts the count again.
  CStream in(s.Bytes());
  ReadCompressedBlock(in);
  // Clear sets the inflated count back to 0.
  in.Clear();
  EXPECT_EQ(in.Inflated(), 0u);
}

// The limit is each row's 3 bytes a pixel padded to 4, times the height, plus
// kBitmapHeaderAllowance. Width 7 gives 21 bytes, padded to 24, times 5 = 120. A width or height
// of 0 or less counts as 1, so 0 x 0 gives 4 and -5 x 2 gives 8.
TEST(Stream, ImageBlockLimitIsABitmapFileOfTheRecordSize) {
  const struct {
    int32_t w, h;
    size_t pixels;  // rows of 3 bytes a pixel, padded to 4 bytes
  } cases[] = {{1, 1, 4},
               {7, 5, 24 * 5},
               {4, 3, 12 * 3},
               {0, 0, 4},
               {-5, 2, 4 * 2},
               {640, 480, 1920 * 480},
               {65536, 65536, size_t(196608) * 65536}};
  for (const auto& c : cases)
    EXPECT_EQ(ImageBlockLimit(c.w, c.h), c.pixels + kBitmapHeaderAllowance) << c.w << " x " << c.h;
  // The largest record sizes do not wrap around.
  EXPECT_GT(ImageBlockLimit(INT32_MAX, INT32_MAX), size_t(INT32_MAX) * INT32_MAX);
  // The test game's pictures fit their records exactly.
  EXPECT_LE(TestGame_Bitmap(7, 5, 1).size(), ImageBlockLimit(7, 5));
  // A 642-wide picture needs 1928 bytes a row against 1924 for 641, so its file is larger than the
  // pixel bytes of a 641 x 479 record.
  EXPECT_LE(TestGame_Bitmap(641, 479, 1).size(), ImageBlockLimit(641, 479));
  EXPECT_GT(TestGame_Bitmap(642, 479, 1).size(), ImageBlockLimit(641, 479) - kBitmapHeaderAllowance);
}

// Zero and negative seeds leave the bytes alone and give identity tables in both directions.
TEST(Stream, DecodeWithSeedZeroOrNegativeChangesNothing) {
  std::vector<uint8_t> bytes(300);
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = uint8_t(i);
  for (int32_t seed : {0, -1, -12345, std::numeric_limits<int32_t>::min()}) {
    CStream s(bytes);
    DecodeFrom(s, seed, 0, 0);
    EXPECT_EQ(s.Bytes(), bytes) << seed;
    uint8_t f[256], r[256];
    BuildDecodeTables(seed, f, r);
    for (int i = 0; i < 256; ++i) {
      EXPECT_EQ(f[i], i);
      EXPECT_EQ(r[i], i);
    }
  }
}

// The tables built straight from the description of the scrambling, for
// seeds whose products stay inside 32 bits.
static void ReferenceTables(int32_t seed, uint8_t f[256], uint8_t r[256]) {
  // Start from the identity, then make 10000 swaps of f[j] and f[j + 1]. Since j = (i * seed) %
  // 254 + 1 lies in 1..254, byte 0 is never moved. r is filled as the inverse for 1..255 and keeps
  // r[0] = 0. The largest seed tested, 214748, times 10000 is 2147480000, still below INT32_MAX.
  for (int i = 0; i < 256; ++i) f[i] = r[i] = uint8_t(i);
  for (int64_t i = 1; i <= 10000; ++i) {
    int64_t j = (i * seed) % 254 + 1;
    std::swap(f[j], f[j + 1]);
  }
  for (int i = 1; i < 256; ++i) r[f[i]] = uint8_t(i);
}

TEST(Stream, DecodeTablesFollowTheSwapSequence) {
  // 253, 254 and 255 sit around the modulus 254, where (i * seed) % 254 takes its edge values.
  for (int32_t seed : {1, 2, 253, 254, 255, 1000, 214748}) {
    uint8_t f[256], r[256], rf[256], rr[256];
    BuildDecodeTables(seed, f, r);
    ReferenceTables(seed, rf, rr);
    EXPECT_EQ(std::memcmp(f, rf, 256), 0) << seed;
    EXPECT_EQ(std::memcmp(r, rr, 256), 0) << seed;
  }
}

TEST(Stream, DecodeTablesArePermutationsThatKeepZero) {
  // These seeds overflow 32-bit products, so no reference tables are built; only the permutation
  // properties are checked: 0 stays 0 and r undoes f.
  for (int32_t seed : {1, 7, 999983, 123456789, std::numeric_limits<int32_t>::max()}) {
    uint8_t f[256], r[256];
    BuildDecodeTables(seed, f, r);
    EXPECT_EQ(f[0], 0);
    EXPECT_EQ(r[0], 0);
    for (int b = 0; b < 256; ++b) EXPECT_EQ(r[f[b]], b) << seed;
  }
}

TEST(Stream, DecodeKeepsBytesBeforeStartAndHonoursLength) {
  std::vector<uint8_t> plain(1000);
  for (size_t i = 0; i < plain.size(); ++i) plain[i] = uint8_t(i * 31 + 7);
  const int32_t seed = 4711;
  uint8_t f[256], r[256];
  BuildDecodeTables(seed, f, r);
  struct Case {
    int64_t start, length;
    size_t from, to;  // the range that must change
  };
  // A length of 0 or less means to the end. Start 10 with length 20 changes bytes 10..29. A start
  // at or past the size (999 changes only the last byte, 1000 and 1500 change nothing) never
  // reaches outside the buffer. Each changed byte b becomes r[b].
  const Case cases[] = {{0, 0, 0, 1000},     {10, 0, 10, 1000},     {10, -3, 10, 1000},   {10, 20, 10, 30},
                        {999, 0, 999, 1000}, {1000, 0, 1000, 1000}, {1500, 0, 1000, 1000}};
  for (const auto& c : cases) {
    CStream s(plain);
    DecodeFrom(s, seed, c.start, c.length);
    for (size_t k = 0; k < plain.size(); ++k) {
      uint8_t want = (k >= c.from && k < c.to) ? r[plain[k]] : plain[k];
      ASSERT_EQ(s.Bytes()[k], want) << "start " << c.start << " length " << c.length << " at " << k;
    }
  }
}

TEST(Stream, EncodeThenDecodeRestoresForManySeeds) {
  std::vector<uint8_t> plain(4096);
  for (size_t i = 0; i < plain.size(); ++i) plain[i] = uint8_t(i ^ (i >> 4) ^ (i >> 9));
  uint32_t seed = 1;
  int changed = 0;
  for (int n = 0; n < 300; ++n) {
    // The product wraps in 32 bits. Masking the top bit and setting the low bit keeps every seed
    // positive and odd, so none falls into the identity case of zero or negative seeds.
    seed = seed * 2654435761u + 12345;
    int32_t sd = static_cast<int32_t>(seed & 0x7FFFFFFF) | 1;
    CStream s(plain);
    EncodeFrom(s, sd, 5, 0);
    if (s.Bytes() != plain) ++changed;
    // The first five bytes lie before the start and must be untouched by encoding.
    EXPECT_TRUE(std::equal(plain.begin(), plain.begin() + 5, s.Bytes().begin()));
    DecodeFrom(s, sd, 5, 0);
    ASSERT_EQ(s.Bytes(), plain) << "seed " << sd;
  }
  // Allowing up to 10 of the 300 seeds to leave the bytes unchanged keeps the check from failing
  // on a chance identity.
  EXPECT_GT(changed, 290) << "scrambling should almost always change the bytes";
}

TEST(Stream, LoadAndSaveFiles) {
  std::string dir = ::testing::TempDir();
  std::string path = dir + "stream_roundtrip.bin";
  std::vector<uint8_t> bytes(70000);
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = uint8_t(i * 5);
  ASSERT_TRUE(CStream(bytes).SaveToFile(path));
  CStream in;
  // Seeking first shows that a successful load also rewinds the position to 0.
  in.Seek(3);
  ASSERT_TRUE(in.LoadFromFile(path));
  EXPECT_EQ(in.Bytes(), bytes);
  EXPECT_EQ(in.Position(), 0u);
  std::remove(path.c_str());

  CStream keep(std::vector<uint8_t>{1, 2, 3});
  EXPECT_FALSE(keep.LoadFromFile(dir + "no_such_file.bin"));
  // A missing file and a directory both fail, and neither failure replaces the 1, 2, 3 already
  // held.
  EXPECT_FALSE(keep.LoadFromFile(dir)) << "a directory is not a file to load";
  EXPECT_EQ(keep.Bytes(), std::vector<uint8_t>({1, 2, 3})) << "a failed load leaves the stream alone";
}
