// Memory bounded by the game file: each compressed block inflates to no more
// than its record can use, and all blocks of one file share one ceiling.
// Hostile games are the test game with one block swapped for another.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <functional>

#include "Files/Sound/Sound_Main.h"
#include "Files/Support/Support_Stream.h"
#include "Files/World/Background_Main.h"
#include "Files/World/DataFile_Main.h"
#include "Files/World/Option_Main.h"
#include "Files/World/Sprite_Main.h"
#include "Runner_Form.h"
#include "TestGame.h"

namespace {
constexpr size_t kMiB = size_t(1) << 20;

void Put32(std::vector<uint8_t>& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
}

// The 54-byte header of a 24-bit bitmap file of w x h pixels, stating
// fileSize as the size of the file.
std::vector<uint8_t> BitmapHeader(int32_t w, int32_t h, uint32_t fileSize) {
  std::vector<uint8_t> b = {'B', 'M'};
  Put32(b, fileSize);
  Put32(b, 0);
  Put32(b, 54);
  Put32(b, 40);
  Put32(b, uint32_t(w));
  Put32(b, uint32_t(h));
  b.push_back(1), b.push_back(0), b.push_back(24), b.push_back(0);
  for (int i = 0; i < 6; ++i) Put32(b, 0);
  return b;
}

// A valid zlib stream of prefix followed by mebibytes MiB of zero bytes,
// made without holding them: after a full flush, deflate turns every further
// MiB of zeros into the same bytes, so one such piece is repeated.
std::vector<uint8_t> ZeroBomb(const std::vector<uint8_t>& prefix, size_t mebibytes) {
  std::vector<uint8_t> zeros(kMiB, 0);
  z_stream z{};
  EXPECT_EQ(deflateInit(&z, 9), Z_OK);
  auto piece = [&](const uint8_t* in, size_t n) {
    std::vector<uint8_t> out(deflateBound(&z, uLong(n)) + 64);
    z.next_in = const_cast<Bytef*>(in);
    z.avail_in = uInt(n);
    z.next_out = out.data();
    z.avail_out = uInt(out.size());
    EXPECT_EQ(deflate(&z, Z_FULL_FLUSH), Z_OK);
    out.resize(out.size() - z.avail_out);
    return out;
  };
  std::vector<uint8_t> first = prefix;
  first.insert(first.end(), zeros.begin(), zeros.end());
  std::vector<uint8_t> out = piece(first.data(), first.size());
  const std::vector<uint8_t> repeat = piece(zeros.data(), zeros.size());
  deflateEnd(&z);
  for (size_t i = 1; i < mebibytes; ++i) out.insert(out.end(), repeat.begin(), repeat.end());
  // An empty final block, then the checksum of everything.
  out.push_back(0x03);
  out.push_back(0x00);
  uLong sum = adler32(1, prefix.data(), uInt(prefix.size()));
  const uLong zerosSum = adler32(1, zeros.data(), uInt(zeros.size()));
  for (size_t i = 0; i < mebibytes; ++i) sum = adler32_combine(sum, zerosSum, z_off_t(kMiB));
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(sum >> shift));
  return out;
}

// The bytes of n compressed blocks as the file holds them: length, then data.
std::vector<uint8_t> AsBlock(const std::vector<uint8_t>& z) {
  std::vector<uint8_t> b;
  Put32(b, uint32_t(z.size()));
  b.insert(b.end(), z.begin(), z.end());
  return b;
}

std::unique_ptr<CStream> StreamOf(const std::vector<uint8_t>& bytes) {
  return std::make_unique<CStream>(bytes);
}

// The test game, changed by `place` after it is filled, written, and then
// with each block that holds one of the markers replaced by the compressed
// bytes given with it.
using TSwap = std::pair<std::vector<uint8_t>, std::vector<uint8_t>>;  // marker, new compressed bytes
std::vector<uint8_t> HostileGame(const std::function<void()>& place, const std::vector<TSwap>& swaps) {
  TestGame_Fill();
  place();
  CStream out;
  Tool_WriteGameFile(out, TestGame_Header());
  std::vector<uint8_t> file = std::move(out.Bytes());
  TestGame_Edit(file, kTestGameSeed, [&](std::vector<uint8_t>& b) {
    for (const auto& [marker, block] : swaps) {
      const std::vector<uint8_t> written = AsBlock(DeflateBytes(marker.data(), marker.size()));
      auto at = std::search(b.begin(), b.end(), written.begin(), written.end());
      ASSERT_NE(at, b.end()) << "the marker's block must be in the file";
      at = b.erase(at, at + written.size());
      const std::vector<uint8_t> replacement = AsBlock(block);
      b.insert(at, replacement.begin(), replacement.end());
    }
  });
  return file;
}

std::vector<uint8_t> Marker(int n) {
  std::string text = "hostile block #" + std::to_string(n);
  return std::vector<uint8_t>(text.begin(), text.end());
}

std::vector<uint8_t> Deflated(const std::vector<uint8_t>& payload) {
  return DeflateBytes(payload.data(), payload.size());
}

// Bytes that hardly compress, after a bitmap header that claims claimed bytes.
std::vector<uint8_t> ClaimingBitmap(uint32_t claimed, size_t n) {
  std::vector<uint8_t> p = BitmapHeader(7, 5, claimed);
  uint32_t state = 99;
  while (p.size() < n) {
    state = state * 1664525u + 1013904223u;
    p.push_back(uint8_t(state >> 24));
  }
  return p;
}

struct THostileCase {
  const char* name;
  std::function<void()> place;  // puts Marker(1) where the hostile block goes
  std::function<std::vector<uint8_t>()> block;
};

std::vector<THostileCase> HostileCases() {
  return {
      {"a zlib bomb as a sprite sub-image", [] { Sprites.Get(0)->images[1] = StreamOf(Marker(1)); },
       [] { return ZeroBomb(BitmapHeader(7, 5, 54 + 24 * 5), 16); }},
      {"a sprite sub-image larger than the sprite", [] { Sprites.Get(0)->images[2] = StreamOf(Marker(1)); },
       [] { return Deflated(TestGame_Bitmap(300, 200, 5)); }},
      {"a background image larger than its record", [] { Backgrounds.Get(0)->image = StreamOf(Marker(1)); },
       [] { return Deflated(TestGame_Bitmap(400, 300, 6)); }},
      {"a sub-image that claims 500 MB in its bitmap header",
       [] { Sprites.Get(0)->images[0] = StreamOf(Marker(1)); },
       [] { return Deflated(ClaimingBitmap(500000000u, 600000)); }},
  };
}

std::string SaveHostile(const TScratchDir& dir, const THostileCase& c) {
  std::string path = dir / "game.dat";
  EXPECT_TRUE(TestGame_WriteFile(path, HostileGame(c.place, {{Marker(1), c.block()}})));
  return path;
}
}  // namespace

TEST(LoaderMemory, ABlockLargerThanItsRecordStopsTheLoadWithTheUsualMessage) {
  for (const auto& c : HostileCases()) {
    SCOPED_TRACE(c.name);
    TScratchDir dir;
    TMessageCapture capture;
    std::string path = SaveHostile(dir, c);
    EXPECT_THROW(Runner_LoadGame(path), EStreamReadError);
    EXPECT_NE(Runner_Start(path), 0);
    EXPECT_EQ(capture.Messages(), std::vector<std::string>{kUnexpectedErrorMessage});
  }
}

// The block that claims 500 MB must fail before any buffer of that size
// exists: the child has far less address space to spare.
TEST(LoaderMemoryDeathTest, AClaimedSizeIsNotAllocatedBeyondTheRecord) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const THostileCase c = HostileCases()[3];
  TScratchDir dir;
  std::string path;
  {
    TMessageCapture capture;
    path = SaveHostile(dir, c);
  }
  EXPECT_EXIT(
      {
        TMessageCapture capture;
        if (!TestGame_LimitAddressSpace(size_t(128) << 20)) std::_Exit(3);
        try {
          Runner_LoadGame(path);
        } catch (const EStreamReadError&) {
          std::_Exit(0);
        } catch (...) {
          std::_Exit(1);
        }
        std::_Exit(2);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(LoaderMemory, BlocksThatFitTheirRecordsStillLoad) {
  // Exactly the size of the record, and a block of a sound or data file far
  // larger than any image of the game.
  TScratchDir dir;
  TMessageCapture capture;
  std::vector<uint8_t> bigData(3 * kMiB);
  for (size_t i = 0; i < bigData.size(); ++i) bigData[i] = uint8_t(i * 31 + (i >> 12));
  std::string path = dir / "game.dat";
  ASSERT_TRUE(TestGame_WriteFile(path, HostileGame(
                                           [&] {
                                             auto& bg = *Backgrounds.Get(0);
                                             bg.width = 641, bg.height = 479;
                                             bg.image = StreamOf(TestGame_Bitmap(641, 479, 8));
                                             DataFiles.Get(0)->data = StreamOf(bigData);
                                           },
                                           {})));
  ASSERT_TRUE(Runner_LoadGame(path));
  EXPECT_TRUE(capture.Messages().empty());
  EXPECT_EQ(Backgrounds.Get(0)->image->Bytes(), TestGame_Bitmap(641, 479, 8));
  EXPECT_EQ(DataFiles.Get(0)->data->Bytes(), bigData);
}

namespace {
// Every payload the test game holds in compressed blocks, in bytes.
size_t PayloadOfTheTables() {
  size_t total = 0;
  auto add = [&](const std::unique_ptr<CStream>& s) { total += s ? s->Size() : 0; };
  add(Options.backImage);
  add(Options.frontImage);
  add(Options.loadingImage);
  for (const auto& s : Sounds.items)
    if (s) add(s->data);
  for (const auto& s : Sprites.items)
    if (s)
      for (const auto& i : s->images) add(i);
  for (const auto& b : Backgrounds.items)
    if (b) add(b->image);
  for (const auto& d : DataFiles.items)
    if (d) add(d->data);
  return total;
}

// The test game with 40 more sub-images of 64 x 64 pixels.
std::vector<uint8_t> ManyBlocksGame() {
  return HostileGame(
      [] {
        auto& s = *Sprites.Get(0);
        s.width = 64, s.height = 64;
        s.images.clear();
        for (uint32_t i = 0; i < 40; ++i) s.images.push_back(StreamOf(TestGame_Bitmap(64, 64, 100 + i)));
      },
      {});
}
}  // namespace

TEST(LoaderMemory, AllBlocksOfAFileShareOneCeiling) {
  TMessageCapture capture;
  const std::vector<uint8_t> file = ManyBlocksGame();
  const size_t payload = PayloadOfTheTables();
  ASSERT_GT(payload, size_t(40 * 64 * 64 * 3));
  // Every block counts, the settings' pictures, sounds and data files too:
  // a ceiling of exactly the payload loads, one byte less does not.
  const struct {
    size_t ceiling;
    bool loads;
  } cases[] = {{kMaxInflatedTotal, true}, {payload, true}, {payload - 1, false}, {payload / 2, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ceiling);
    CStream s{std::vector<uint8_t>(file)};
    EXPECT_EQ(s.InflateCeiling(), kMaxInflatedTotal) << "a stream starts with the ceiling";
    s.SetInflateCeiling(c.ceiling);
    if (c.loads) {
      EXPECT_TRUE(Runner_LoadGameStream(s));
      EXPECT_EQ(s.Inflated(), payload);
      EXPECT_EQ(PayloadOfTheTables(), payload);
    } else {
      EXPECT_THROW(Runner_LoadGameStream(s), EStreamReadError);
      EXPECT_LE(s.Inflated(), c.ceiling);
    }
  }
}

// Real scale: fifteen sprites of 9000 x 9000 pixels, each image within its
// record, hold 3.6 GB together, far past the ceiling. The load stops there
// with the read error, in a child that has room for the ceiling and 1 GiB
// more (sanitised builds need some of it) but not for all of the images.
TEST(LoaderMemoryDeathTest, ManyBlocksTogetherStopAtTheCeiling) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  constexpr int32_t kSide = 9000;
  constexpr size_t kZeroMiB = 231;  // the pixels fit in 231 MiB
  constexpr int kSprites = 15;
  constexpr size_t kRoom = kMaxInflatedTotal + (size_t(1) << 30);
  static_assert(54 + kZeroMiB * kMiB <= size_t(kSide) * 3 * kSide, "the image must fit its record");
  static_assert(kSprites * kZeroMiB * kMiB > kRoom + (size_t(256) << 20), "together they must not fit");
  TScratchDir dir;
  std::string path = dir / "game.dat";
  {
    TMessageCapture capture;
    std::vector<TSwap> swaps;
    const std::vector<uint8_t> bomb =
        ZeroBomb(BitmapHeader(kSide, kSide, uint32_t(54 + kZeroMiB * kMiB)), kZeroMiB);
    for (int i = 0; i < kSprites; ++i) swaps.emplace_back(Marker(100 + i), bomb);
    std::vector<uint8_t> file = HostileGame(
        [] {
          for (int i = 0; i < kSprites; ++i) {
            auto s = std::make_unique<CSprite>();
            s->width = kSide, s->height = kSide;
            s->images.push_back(StreamOf(Marker(100 + i)));
            Sprites.items.push_back(std::move(s));
            Sprites.names.push_back("spr_huge" + std::to_string(i));
          }
        },
        swaps);
    ASSERT_LT(file.size(), size_t(8) << 20) << "a small file";
    ASSERT_TRUE(TestGame_WriteFile(path, file));
  }
  EXPECT_EXIT(
      {
        TMessageCapture capture;
        if (!TestGame_LimitAddressSpace(kRoom)) std::_Exit(3);
        try {
          Runner_LoadGame(path);
        } catch (const EStreamReadError&) {
          std::_Exit(0);
        } catch (...) {
          std::_Exit(1);
        }
        std::_Exit(2);
      },
      ::testing::ExitedWithCode(0), "");
}
