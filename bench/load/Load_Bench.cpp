// Load benchmark: makes a large game file, then measures loading it with the
// runner's loader against the floor of reading the file and inflating the
// same blocks with zlib alone. Each measurement runs in its own child process
// so that its peak memory can be read on its own.
//
//   load_bench generate FILE [COMPRESSED_MB]   writes FILE and FILE.blocks
//   load_bench generate-huge FILE [COMPRESSED_MB]  the same with only a few
//                                              very large backgrounds
//   load_bench run FILE [REPEATS]              measures and prints the ratios
//   load_bench generate-hostile DIR            writes DIR/<case>/game.dat for the
//                                              hostile files of bench/README.md
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "Files/Platform/Platform_Window.h"
#include "Files/Sound/Sound_Main.h"
#include "Files/World/Background_Main.h"
#include "Files/World/DataFile_Main.h"
#include "Files/World/Option_Main.h"
#include "Files/World/Path_Main.h"
#include "Files/World/Room_Main.h"
#include "Files/World/Sprite_Main.h"
#include "Runner_Form.h"
#include "Runner_Install.h"
#include "Runner_Reset.h"
#include "Tool_GameFile.h"
#include "Tool_Image.h"

namespace {
using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double>(b - a).count();
}

// CPU time of this process: steadier than wall time on a busy machine.
double CpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return ts.tv_sec + ts.tv_nsec / 1e9;
}

// A small fast generator; the pictures only need to look like pictures to
// the compressor, not be random in any strong sense.
struct TRandom {
  uint64_t s;
  explicit TRandom(uint64_t seed) : s(seed * 0x9E3779B97F4A7C15ull + 1) {}
  uint32_t Next() {
    s ^= s << 13;
    s ^= s >> 7;
    s ^= s << 17;
    return static_cast<uint32_t>(s >> 16);
  }
  int Range(int n) { return static_cast<int>(Next() % static_cast<uint32_t>(n)); }
};

void Put16(std::vector<uint8_t>& b, uint16_t v) {
  b.push_back(uint8_t(v));
  b.push_back(uint8_t(v >> 8));
}
void Put32(std::vector<uint8_t>& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
}

// A 24-bit bitmap file: a two-colour gradient with a few filled shapes and
// a little noise in the low bits, which compresses about as well as drawn
// game graphics do.
std::vector<uint8_t> Picture(int w, int h, TRandom& rnd) {
  const size_t stride = Tool_Bitmap24Stride(w);
  std::vector<uint8_t> b = Tool_Bitmap24File(w, h);
  const size_t base = 54;
  uint8_t c0[3], c1[3];
  for (int k = 0; k < 3; ++k) {
    c0[k] = uint8_t(rnd.Next());
    c1[k] = uint8_t(rnd.Next());
  }
  for (int y = 0; y < h; ++y) {
    uint8_t* row = &b[base + size_t(y) * stride];
    for (int x = 0; x < w; ++x) {
      int t = (x + y) * 256 / (w + h);
      for (int k = 0; k < 3; ++k) row[x * 3 + k] = uint8_t((c0[k] * (256 - t) + c1[k] * t) >> 8);
    }
  }
  int shapes = 3 + rnd.Range(6);
  for (int n = 0; n < shapes; ++n) {
    int cx = rnd.Range(w), cy = rnd.Range(h), r = 4 + rnd.Range(std::max(5, std::min(w, h) / 3));
    uint8_t col[3] = {uint8_t(rnd.Next()), uint8_t(rnd.Next()), uint8_t(rnd.Next())};
    bool circle = rnd.Range(2) == 0;
    for (int y = std::max(0, cy - r); y < std::min(h, cy + r); ++y)
      for (int x = std::max(0, cx - r); x < std::min(w, cx + r); ++x) {
        if (circle && (x - cx) * (x - cx) + (y - cy) * (y - cy) > r * r) continue;
        std::memcpy(&b[base + size_t(y) * stride + x * 3], col, 3);
      }
  }
  // Noise: one pixel in four gets its low bits flipped, as dithering and
  // shading leave in drawn art.
  for (int y = 0; y < h; ++y) {
    uint8_t* row = &b[base + size_t(y) * stride];
    for (int x = 0; x < w * 3; x += 3) {
      uint32_t r = rnd.Next();
      if (r & 3) continue;
      for (int k = 0; k < 3; ++k) row[x + k] ^= uint8_t((r >> (2 + 2 * k)) & 3);
    }
  }
  return b;
}

// A 16-bit mono wave file: a few drifting tones with some hiss.
std::vector<uint8_t> Wave(int samples, TRandom& rnd) {
  std::vector<uint8_t> b;
  for (char c : std::string("RIFF")) b.push_back(uint8_t(c));
  Put32(b, 36 + samples * 2);
  for (char c : std::string("WAVEfmt ")) b.push_back(uint8_t(c));
  Put32(b, 16);
  Put16(b, 1);
  Put16(b, 1);
  Put32(b, 22050);
  Put32(b, 44100);
  Put16(b, 2);
  Put16(b, 16);
  for (char c : std::string("data")) b.push_back(uint8_t(c));
  Put32(b, samples * 2);
  double f1 = 110 + rnd.Range(400), f2 = 220 + rnd.Range(800);
  for (int i = 0; i < samples; ++i) {
    double t = i / 22050.0;
    double v =
        6000 * std::sin(2 * M_PI * f1 * t) + 3000 * std::sin(2 * M_PI * f2 * t * (1 + 0.1 * std::sin(t)));
    v += static_cast<int>(rnd.Next() % 32) - 16;
    Put16(b, static_cast<uint16_t>(static_cast<int16_t>(v)));
  }
  return b;
}

// A text table, as games carry for levels or dialogue.
std::vector<uint8_t> Text(size_t bytes, TRandom& rnd) {
  static const char* const kWords[] = {"north", "south",  "gold",  "key",   "door",  "slime",
                                       "torch", "bridge", "tower", "river", "stone", "level",
                                       "score", "bonus",  "ghost", "crate"};
  std::string out;
  out.reserve(bytes + 64);
  for (int line = 0; out.size() < bytes; ++line) {
    out += std::to_string(line) + ";" + kWords[rnd.Range(16)] + "_" + kWords[rnd.Range(16)] + ";" +
           std::to_string(rnd.Range(100000)) + ";" + std::to_string(rnd.Range(640)) + "," +
           std::to_string(rnd.Range(480)) + "\r\n";
  }
  return std::vector<uint8_t>(out.begin(), out.end());
}

std::unique_ptr<CStream> Own(std::vector<uint8_t> bytes) {
  return std::make_unique<CStream>(std::move(bytes));
}

struct TBlock {
  uint64_t offset;    // first byte of the zlib stream in the file
  uint64_t length;    // its compressed length
  uint64_t inflated;  // its payload size
};

// Walks the unscrambled file the way the loader reads it, up to the last
// section that holds compressed blocks, and notes where each block lies.
std::vector<TBlock> FindBlocks(CStream& s, const std::vector<uint64_t>& payloads) {
  std::vector<TBlock> blocks;
  auto block = [&] {
    uint32_t n = static_cast<uint32_t>(ReadInteger(s));
    blocks.push_back({s.Position(), n, 0});
    s.Take(n);
  };
  s.Seek(kGameDataOffset + 8);
  ReadString(s);
  ReadString(s);
  s.Take(16 + 16);
  {
    CStream options;
    Options_Write(options, Options);
    s.Take(options.Size());
  }
  auto section = [&](auto record) {
    ReadInteger(s);
    int32_t n = ReadInteger(s);
    for (int32_t i = 0; i < n; ++i) {
      if (!ReadBoolean(s)) continue;
      ReadString(s);
      record();
    }
  };
  section([&] {  // sounds
    ReadInteger(s);
    int32_t kind = ReadInteger(s);
    ReadString(s);
    if (kind != -1) block();
    s.Take(12);
  });
  section([&] {  // sprites
    s.Take(14 * 4);
    int32_t n = ReadInteger(s);
    for (int32_t i = 0; i < n; ++i)
      if (ReadInteger(s) == 10) block();
  });
  section([&] {  // backgrounds
    s.Take(6 * 4);
    if (ReadBoolean(s) && ReadInteger(s) == 10) block();
  });
  for (int table = 0; table < 2; ++table) {  // paths and scripts: none in this game
    ReadInteger(s);
    if (ReadInteger(s) != 0) throw std::runtime_error("the generated game has no paths or scripts");
  }
  section([&] {  // data files
    ReadInteger(s);
    ReadString(s);
    if (ReadBoolean(s)) block();
    s.Take(16);
  });
  if (blocks.size() != payloads.size()) throw std::runtime_error("block count does not match the game");
  for (size_t i = 0; i < blocks.size(); ++i) blocks[i].inflated = payloads[i];
  return blocks;
}

int Generate(const std::string& path, double compressedMb, bool huge) {
  Platform_SetHeadless(true);
  Runtime_ClearResources();
  Options_Reset();
  Options.lastChanged = 45000;
  TRandom rnd(20240601);
  // The mix of a large game: many sprite frames, big backgrounds, sounds
  // and some data files. Sizes scale with the wanted compressed size.
  double scale = compressedMb / 110.0;
  int sprites = std::max(1, static_cast<int>(std::lround(400 * scale)));
  int backgrounds = std::max(1, static_cast<int>(std::lround(60 * scale)));
  int sounds = std::max(1, static_cast<int>(std::lround(30 * scale)));
  int datafiles = std::max(1, static_cast<int>(std::lround(25 * scale)));
  // Or a few backgrounds of 4096 x 4096 (48 MB each): where a loader that
  // guesses the size of a payload pays most for guessing wrong.
  if (huge) {
    sprites = sounds = datafiles = 0;
    backgrounds = std::max(1, static_cast<int>(std::lround(compressedMb / 11.0)));
  }
  std::vector<uint64_t> payloads;
  std::vector<uint64_t> soundSizes, spriteSizes, bgSizes, dataSizes;
  for (int i = 0; i < sounds; ++i) {
    auto snd = std::make_unique<CSound>();
    snd->kind = 0;
    snd->fileType = ".wav";
    snd->data = Own(Wave(200000 + rnd.Range(400000), rnd));
    soundSizes.push_back(snd->data->Size());
    Sounds.Resize(i + 1);
    Sounds.names[i] = "snd_" + std::to_string(i);
    Sounds.items[i] = std::move(snd);
  }
  for (int i = 0; i < sprites; ++i) {
    auto spr = std::make_unique<CSprite>();
    spr->width = 96 + 16 * rnd.Range(8);
    spr->height = 64 + 16 * rnd.Range(8);
    int frames = 4 + rnd.Range(9);
    for (int f = 0; f < frames; ++f) {
      spr->images.push_back(Own(Picture(spr->width, spr->height, rnd)));
      spriteSizes.push_back(spr->images.back()->Size());
    }
    Sprites.Resize(i + 1);
    Sprites.names[i] = "spr_" + std::to_string(i);
    Sprites.items[i] = std::move(spr);
  }
  for (int i = 0; i < backgrounds; ++i) {
    auto bg = std::make_unique<CBackground>();
    bg->width = huge ? 4096 : 640 + 128 * rnd.Range(4);
    bg->height = huge ? 4096 : 480 + 96 * rnd.Range(4);
    bg->hasImage = true;
    bg->image = Own(Picture(bg->width, bg->height, rnd));
    bgSizes.push_back(bg->image->Size());
    Backgrounds.Resize(i + 1);
    Backgrounds.names[i] = "bg_" + std::to_string(i);
    Backgrounds.items[i] = std::move(bg);
  }
  for (int i = 0; i < datafiles; ++i) {
    auto df = std::make_unique<CDataFile>();
    df->fileName = "data" + std::to_string(i) + ".txt";
    df->data = Own(Text(500000 + rnd.Range(1000000), rnd));
    dataSizes.push_back(df->data->Size());
    DataFiles.Resize(i + 1);
    DataFiles.names[i] = "df_" + std::to_string(i);
    DataFiles.items[i] = std::move(df);
  }
  for (auto* list : {&soundSizes, &spriteSizes, &bgSizes, &dataSizes})
    payloads.insert(payloads.end(), list->begin(), list->end());
  Rooms.Resize(1);
  Rooms.names[0] = "room0";
  Rooms.items[0] = std::make_unique<CRoom>();
  RoomOrder = {0};

  TGameFileHeader header;
  header.seed = 1234567;
  header.gameId = 77;
  CStream out;
  Tool_WriteGameFile(out, header);
  if (!out.SaveToFile(path)) {
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    return 1;
  }
  DecodeFrom(out, header.seed, kGameDataOffset + 9, 0);
  std::vector<TBlock> blocks = FindBlocks(out, payloads);
  {
    const char* kinds[] = {"sounds", "sprite frames", "backgrounds", "data files"};
    size_t counts[] = {soundSizes.size(), spriteSizes.size(), bgSizes.size(), dataSizes.size()};
    size_t at = 0;
    for (int k = 0; k < 4; ++k) {
      if (counts[k] == 0) continue;
      uint64_t z = 0, p = 0;
      for (size_t i = at; i < at + counts[k]; ++i) {
        z += blocks[i].length;
        p += blocks[i].inflated;
      }
      at += counts[k];
      std::printf("  %-14s %5zu blocks, %7.1f MB compressed, %7.1f MB payload, ratio %.2f\n", kinds[k],
                  counts[k], z / 1e6, p / 1e6, double(p) / double(z));
    }
  }
  std::ofstream index(path + ".blocks");
  uint64_t compressed = 0, inflated = 0;
  for (const auto& b : blocks) {
    index << b.offset << ' ' << b.length << ' ' << b.inflated << '\n';
    compressed += b.length;
    inflated += b.inflated;
  }
  std::printf("%s: %.1f MB file, %zu blocks, %.1f MB compressed, %.1f MB payload\n", path.c_str(),
              out.Size() / 1e6, blocks.size(), compressed / 1e6, inflated / 1e6);
  Runtime_ClearResources();
  return index ? 0 : 1;
}

// ---- hostile files: small game files whose blocks would inflate to far
// more than their records can use ----

// The 54-byte header of a 24-bit bitmap file of w x h pixels that states
// fileSize as its size.
std::vector<uint8_t> BitmapHeader(int32_t w, int32_t h, uint32_t fileSize) {
  std::vector<uint8_t> b = {'B', 'M'};
  Put32(b, fileSize);
  Put32(b, 0);
  Put32(b, 54);
  Put32(b, 40);
  Put32(b, uint32_t(w));
  Put32(b, uint32_t(h));
  Put16(b, 1);
  Put16(b, 24);
  for (int i = 0; i < 6; ++i) Put32(b, 0);
  return b;
}

// A valid zlib stream of prefix and then mebibytes MiB of zeros, made without
// holding them: after a full flush deflate turns each further MiB of zeros
// into the same bytes, so that piece is repeated.
std::vector<uint8_t> ZeroBomb(const std::vector<uint8_t>& prefix, size_t mebibytes) {
  const size_t mib = size_t(1) << 20;
  std::vector<uint8_t> zeros(mib, 0);
  z_stream z{};
  deflateInit(&z, 9);
  auto piece = [&](const uint8_t* in, size_t n) {
    std::vector<uint8_t> out(deflateBound(&z, uLong(n)) + 64);
    z.next_in = const_cast<Bytef*>(in);
    z.avail_in = uInt(n);
    z.next_out = out.data();
    z.avail_out = uInt(out.size());
    deflate(&z, Z_FULL_FLUSH);
    out.resize(out.size() - z.avail_out);
    return out;
  };
  std::vector<uint8_t> first = prefix;
  first.insert(first.end(), zeros.begin(), zeros.end());
  std::vector<uint8_t> out = piece(first.data(), first.size());
  const std::vector<uint8_t> repeat = piece(zeros.data(), zeros.size());
  deflateEnd(&z);
  out.reserve(out.size() + repeat.size() * mebibytes + 6);
  for (size_t i = 1; i < mebibytes; ++i) out.insert(out.end(), repeat.begin(), repeat.end());
  out.push_back(0x03);  // an empty final block
  out.push_back(0x00);
  uLong sum = adler32(1, prefix.data(), uInt(prefix.size()));
  const uLong zerosSum = adler32(1, zeros.data(), uInt(mib));
  for (size_t i = 0; i < mebibytes; ++i) sum = adler32_combine(sum, zerosSum, z_off_t(mib));
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(sum >> shift));
  return out;
}

// Writes a game of one room whose sprites are given as (width, height,
// compressed bytes of the one sub-image). The sub-images are written with
// placeholders, then each placeholder's block is swapped for its bytes.
bool WriteHostile(const std::string& path,
                  const std::vector<std::tuple<int32_t, int32_t, std::vector<uint8_t>>>& sprites) {
  Runtime_ClearResources();
  Options_Reset();
  Options.lastChanged = 45000;
  std::vector<std::vector<uint8_t>> markers;
  for (size_t i = 0; i < sprites.size(); ++i) {
    std::string text = "placeholder #" + std::to_string(i);
    markers.emplace_back(text.begin(), text.end());
    auto spr = std::make_unique<CSprite>();
    spr->width = std::get<0>(sprites[i]);
    spr->height = std::get<1>(sprites[i]);
    spr->images.push_back(Own(markers.back()));
    Sprites.Resize(int(i) + 1);
    Sprites.names[i] = "spr_" + std::to_string(i);
    Sprites.items[i] = std::move(spr);
  }
  Rooms.Resize(1);
  Rooms.names[0] = "room0";
  Rooms.items[0] = std::make_unique<CRoom>();
  RoomOrder = {0};
  TGameFileHeader header;
  header.seed = 1234567;
  header.gameId = 78;
  CStream out;
  Tool_WriteGameFile(out, header);
  Runtime_ClearResources();
  const int64_t from = int64_t(kGameDataOffset) + 9;
  DecodeFrom(out, header.seed, from, 0);
  std::vector<uint8_t>& b = out.Bytes();
  for (size_t i = 0; i < sprites.size(); ++i) {
    std::vector<uint8_t> z = DeflateBytes(markers[i].data(), markers[i].size());
    std::vector<uint8_t> written;
    Put32(written, uint32_t(z.size()));
    written.insert(written.end(), z.begin(), z.end());
    auto at = std::search(b.begin(), b.end(), written.begin(), written.end());
    if (at == b.end()) return false;
    const std::vector<uint8_t>& block = std::get<2>(sprites[i]);
    std::vector<uint8_t> replacement;
    Put32(replacement, uint32_t(block.size()));
    replacement.insert(replacement.end(), block.begin(), block.end());
    at = b.erase(at, at + written.size());
    b.insert(at, replacement.begin(), replacement.end());
  }
  EncodeFrom(out, header.seed, from, 0);
  std::printf("%s: %.2f MB\n", path.c_str(), out.Size() / 1e6);
  return out.SaveToFile(path);
}

int GenerateHostile(const std::string& dir) {
  Platform_SetHeadless(true);
  const size_t mib = size_t(1) << 20;
  // A zlib bomb as the sub-image of a 32 x 32 sprite: a bitmap header and
  // 2000 MiB of zeros in about 2 MB.
  std::vector<uint8_t> bomb = ZeroBomb(BitmapHeader(32, 32, 54 + 32 * 32 * 3), 2000);
  // A sub-image of 32 x 32 whose bitmap header claims 2,000,000,000 bytes,
  // followed by 2 MB that hardly compress.
  std::vector<uint8_t> claim = BitmapHeader(32, 32, 2000000000u);
  TRandom rnd(5);
  while (claim.size() < 2 * mib) claim.push_back(uint8_t(rnd.Next()));
  // Eleven sprites of 9000 x 9000, each a black picture that fits its
  // record, 2.66 GB together.
  const size_t blackMiB = 231;
  std::vector<uint8_t> black = ZeroBomb(BitmapHeader(9000, 9000, uint32_t(54 + blackMiB * mib)), blackMiB);
  std::vector<std::tuple<int32_t, int32_t, std::vector<uint8_t>>> many;
  for (int i = 0; i < 11; ++i) many.emplace_back(9000, 9000, black);
  const std::pair<const char*, std::vector<std::tuple<int32_t, int32_t, std::vector<uint8_t>>>> cases[] = {
      {"sprite-bomb", {{32, 32, bomb}}},
      {"claimed-size", {{32, 32, DeflateBytes(claim.data(), claim.size())}}},
      {"many-blocks", many},
      // A genuine picture of 400 x 300 in a sprite record of 16 x 16.
      {"oversized-image",
       {{16, 16,
         [&] {
           std::vector<uint8_t> p = Picture(400, 300, rnd);
           return DeflateBytes(p.data(), p.size());
         }()}}},
  };
  for (const auto& [name, sprites] : cases) {
    std::string sub = dir + "/" + name;
    mkdir(sub.c_str(), 0755);
    if (!WriteHostile(sub + "/game.dat", sprites)) {
      std::fprintf(stderr, "cannot write %s\n", sub.c_str());
      return 1;
    }
  }
  return 0;
}

std::vector<TBlock> ReadIndex(const std::string& path) {
  std::vector<TBlock> blocks;
  std::ifstream in(path + ".blocks");
  TBlock b;
  while (in >> b.offset >> b.length >> b.inflated) blocks.push_back(b);
  return blocks;
}

struct TResult {
  double seconds = 0;  // what is compared
  double detail = 0;   // the floor: the part spent inflating
  double cpu = 0;      // CPU seconds of the same span
  long maxRssKb = 0;
  bool ok = false;
};

// Runs fn in a child process; it writes its time back through a pipe.
TResult InChild(const std::function<bool(TResult&)>& fn) {
  int fds[2];
  if (pipe(fds) != 0) return {};
  std::fflush(nullptr);
  pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    TResult r;
    r.ok = fn(r);
    ssize_t w = write(fds[1], &r, sizeof r);
    _exit(w == sizeof r && r.ok ? 0 : 1);
  }
  close(fds[1]);
  TResult r;
  ssize_t got = read(fds[0], &r, sizeof r);
  close(fds[0]);
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  if (got != sizeof r || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
  r.maxRssKb = usage.ru_maxrss;
  return r;
}

bool LoaderRun(const std::string& path, uint64_t payload, TResult& r) {
  Platform_SetHeadless(true);
  Platform_SetMessageSink(
      [](const std::string& text) { std::fprintf(stderr, "loader: %s\n", text.c_str()); });
  double c0 = CpuSeconds();
  auto t0 = Clock::now();
  bool ok = Runner_LoadGame(path);
  auto t1 = Clock::now();
  r.cpu = CpuSeconds() - c0;
  r.seconds = Seconds(t0, t1);
  if (!ok) return false;
  // Check that the loader really holds the whole payload.
  uint64_t held = 0;
  for (int i = 0; i < Sounds.Count(); ++i)
    if (Sounds.Get(i) && Sounds.Get(i)->data) held += Sounds.Get(i)->data->Size();
  for (int i = 0; i < Sprites.Count(); ++i)
    if (Sprites.Get(i))
      for (const auto& img : Sprites.Get(i)->images) held += img ? img->Size() : 0;
  for (int i = 0; i < Backgrounds.Count(); ++i)
    if (Backgrounds.Get(i) && Backgrounds.Get(i)->image) held += Backgrounds.Get(i)->image->Size();
  for (int i = 0; i < DataFiles.Count(); ++i)
    if (DataFiles.Get(i) && DataFiles.Get(i)->data) held += DataFiles.Get(i)->data->Size();
  if (held != payload) std::fprintf(stderr, "loader holds %" PRIu64 " of %" PRIu64 " bytes\n", held, payload);
  return held == payload;
}

// The floor: one read of the file into a buffer of its size, then every
// block inflated by zlib straight into a buffer of its known size. The
// descrambling in between is not counted: the floor is zlib and the read.
bool FloorRun(const std::string& path, const std::vector<TBlock>& blocks, int32_t seed, TResult& r) {
  double c0 = CpuSeconds();
  auto t0 = Clock::now();
  int fd = open(path.c_str(), O_RDONLY);
  if (fd < 0) return false;
  struct stat st {};
  fstat(fd, &st);
  size_t size = static_cast<size_t>(st.st_size);
  std::unique_ptr<uint8_t[]> file(new uint8_t[size]);
  size_t got = 0;
  while (got < size) {
    ssize_t n = read(fd, file.get() + got, size - got);
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  close(fd);
  if (got != size) return false;
  auto t1 = Clock::now();
  double c1 = CpuSeconds();
  {
    // Descrambled with the same table, outside the timing.
    uint8_t f[256], rev[256];
    BuildDecodeTables(seed, f, rev);
    for (size_t k = kGameDataOffset + 9; k < size; ++k) file[k] = rev[file[k]];
  }
  auto t2 = Clock::now();
  double c2 = CpuSeconds();
  std::vector<std::unique_ptr<uint8_t[]>> payloads;
  payloads.reserve(blocks.size());
  for (const auto& b : blocks) {
    payloads.emplace_back(new uint8_t[b.inflated]);
    uLongf outLen = static_cast<uLongf>(b.inflated);
    if (uncompress(payloads.back().get(), &outLen, file.get() + b.offset, static_cast<uLong>(b.length)) !=
            Z_OK ||
        outLen != b.inflated)
      return false;
  }
  auto t3 = Clock::now();
  r.cpu = (c1 - c0) + (CpuSeconds() - c2);
  r.seconds = Seconds(t0, t1) + Seconds(t2, t3);
  r.detail = Seconds(t2, t3);
  return true;
}

int32_t FileSeed(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  in.seekg(kGameDataOffset + 4);
  uint8_t b[4] = {};
  in.read(reinterpret_cast<char*>(b), 4);
  return static_cast<int32_t>(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 |
                              uint32_t(b[3]) << 24);
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

int RunRepeated(const std::string& path, int repeats) {
  std::vector<TBlock> blocks = ReadIndex(path);
  if (blocks.empty()) {
    std::fprintf(stderr, "no block index %s.blocks: run 'generate' first\n", path.c_str());
    return 1;
  }
  uint64_t payload = 0, compressed = 0;
  for (const auto& b : blocks) {
    payload += b.inflated;
    compressed += b.length;
  }
  struct stat st {};
  stat(path.c_str(), &st);
  int32_t seed = FileSeed(path);
  std::printf("file %.1f MB, %zu blocks, %.1f MB compressed, %.1f MB payload\n", st.st_size / 1e6,
              blocks.size(), compressed / 1e6, payload / 1e6);
  // Warm the page cache, so that both sides read from memory.
  {
    CStream warm;
    warm.LoadFromFile(path);
  }
  std::vector<double> loader, floor, inflate, loaderCpu, floorCpu;
  long loaderRss = 0, floorRss = 0;
  for (int i = 0; i < repeats; ++i) {
    TResult l = InChild([&](TResult& r) { return LoaderRun(path, payload, r); });
    TResult f = InChild([&](TResult& r) { return FloorRun(path, blocks, seed, r); });
    if (!l.ok || !f.ok) {
      std::fprintf(stderr, "run %d failed (loader %d, floor %d)\n", i, l.ok, f.ok);
      return 1;
    }
    loader.push_back(l.seconds);
    floor.push_back(f.seconds);
    inflate.push_back(f.detail);
    loaderCpu.push_back(l.cpu);
    floorCpu.push_back(f.cpu);
    loaderRss = std::max(loaderRss, l.maxRssKb);
    floorRss = std::max(floorRss, f.maxRssKb);
    std::printf("run %d: loader %.3f s (cpu %.3f), floor %.3f s (cpu %.3f, inflating %.3f s), ratio %.3f\n",
                i + 1, l.seconds, l.cpu, f.seconds, f.cpu, f.detail, l.seconds / f.seconds);
  }
  double lm = Median(loader), fm = Median(floor);
  double lmin = *std::min_element(loader.begin(), loader.end());
  double fmin = *std::min_element(floor.begin(), floor.end());
  std::printf("median: loader %.3f s, floor %.3f s, ratio %.3f (goal <= 1.3)\n", lm, fm, lm / fm);
  std::printf("best:   loader %.3f s, floor %.3f s, ratio %.3f\n", lmin, fmin, lmin / fmin);
  double lc = Median(loaderCpu), fc = Median(floorCpu);
  std::printf("cpu:    loader %.3f s, floor %.3f s, ratio %.3f (median CPU time)\n", lc, fc, lc / fc);
  std::printf("peak memory: loader %.1f MB = %.2f x payload (goal <= 2), floor %.1f MB = %.2f x payload\n",
              loaderRss / 1024.0, loaderRss * 1024.0 / payload, floorRss / 1024.0,
              floorRss * 1024.0 / payload);
  return 0;
}
int Once(const std::string& path, bool loader) {
  std::vector<TBlock> blocks = ReadIndex(path);
  uint64_t payload = 0;
  for (const auto& b : blocks) payload += b.inflated;
  TResult r;
  bool ok = loader ? LoaderRun(path, payload, r) : FloorRun(path, blocks, FileSeed(path), r);
  std::printf("%s: %.3f s%s\n", loader ? "loader" : "floor", r.seconds, ok ? "" : " (failed)");
  return ok ? 0 : 1;
}
}  // namespace

int main(int argc, char** argv) {
  Runner_Install();
  std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "generate" && (argc == 3 || argc == 4))
    return Generate(argv[2], argc == 4 ? std::atof(argv[3]) : 110.0, false);
  if (mode == "generate-huge" && (argc == 3 || argc == 4))
    return Generate(argv[2], argc == 4 ? std::atof(argv[3]) : 110.0, true);
  if (mode == "run" && (argc == 3 || argc == 4))
    return RunRepeated(argv[2], argc == 4 ? std::atoi(argv[3]) : 5);
  if (mode == "generate-hostile" && argc == 3) return GenerateHostile(argv[2]);
  // One side alone, in this process: for profilers.
  if (mode == "loader" && argc == 3) return Once(argv[2], true);
  if (mode == "floor" && argc == 3) return Once(argv[2], false);
  std::fprintf(stderr,
               "usage: %s generate|generate-huge FILE [COMPRESSED_MB]\n"
               "       %s run FILE [REPEATS]\n"
               "       %s generate-hostile DIR\n"
               "       %s loader|floor FILE\n",
               argv[0], argv[0], argv[0], argv[0]);
  return 2;
}
