// The audio device and the media player over SDL2_mixer.
#include "Platform_Audio.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <vector>

#include "Platform_File.h"
#include "Platform_Main.h"
#include "Platform_Time.h"

namespace {
// Where the set-up script puts the General MIDI sound fonts, best first.
const char* const kSoundFonts[] = {
    "/usr/share/sounds/sf2/FluidR3_GM.sf2",
    "/usr/share/sounds/sf2/default-GM.sf2",
    "/usr/share/sounds/sf2/TimGM6mb.sf2",
    "/usr/share/sounds/sf3/default-GM.sf3",
};

struct TTrack {
  Mix_Music* music = nullptr;  // MIDI streams from the file
  Mix_Chunk* chunk = nullptr;  // everything else is decoded once
  int channel = -1;            // the chunk's channel while it plays
  bool midi = false;
  int64_t length = 0;  // milliseconds
  // Without a device: when the last play began on the game clock.
  bool started = false;
  int64_t startedAt = 0;
};

struct TAudioState {
  std::mutex lock;
  TAudioMixFn mix = nullptr;
  bool device = false;     // a real device pulls the mixer
  bool mixerOpen = false;  // SDL2_mixer is open (on the device, or silent)
  bool subsystem = false;  // our reference on SDL's audio subsystem
  std::map<int32_t, TTrack> tracks;
  int32_t lastTrack = 0;
};
// Never destroyed: players let go of their tracks during the program's exit.
TAudioState& g_audio = *new TAudioState;

void PostMix(void*, Uint8* stream, int len) {
  std::lock_guard<std::mutex> hold(g_audio.lock);
  if (g_audio.mix)
    g_audio.mix(reinterpret_cast<int16_t*>(stream), len / static_cast<int>(sizeof(int16_t) * kAudioChannels));
}

void ChooseSoundFont() {
  // A sound font the player chose wins over ours.
  const char* chosen = std::getenv("SDL_SOUNDFONTS");
  if (chosen && *chosen) return;
  for (const char* path : kSoundFonts)
    if (File_IsRegular(path)) {
      Mix_SetSoundFonts(path);
      return;
    }
}

bool InitSubsystem() {
  if (!g_audio.subsystem) g_audio.subsystem = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
  return g_audio.subsystem;
}

bool OpenMixer() {
  if (Mix_OpenAudioDevice(kAudioRate, AUDIO_S16SYS, kAudioChannels, 1024, nullptr, 0) != 0) return false;
  Mix_AllocateChannels(32);
  ChooseSoundFont();
  g_audio.mixerOpen = true;
  return true;
}

// SDL2_mixer only decodes while it is open; without a device it is opened
// on SDL's silent driver, which plays nothing we ask of it.
bool OpenSilentMixer() {
  if (g_audio.mixerOpen) return true;
  const char* old = std::getenv("SDL_AUDIODRIVER");
  std::string saved = old ? old : "";
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  bool ok = InitSubsystem();
  if (ok && SDL_strcmp(SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "", "dummy") != 0) {
    SDL_AudioQuit();
    ok = SDL_AudioInit("dummy") == 0;
  }
  if (old)
    setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
  else
    unsetenv("SDL_AUDIODRIVER");
  return ok && OpenMixer();
}

bool IsMidi(const std::vector<uint8_t>& bytes) {
  if (bytes.size() >= 4 && std::memcmp(bytes.data(), "MThd", 4) == 0) return true;
  return bytes.size() >= 12 && std::memcmp(bytes.data(), "RIFF", 4) == 0 &&
         std::memcmp(bytes.data() + 8, "RMID", 4) == 0;
}

// A RIFF-wrapped MIDI file carries the plain one in its "data" chunk.
std::vector<uint8_t> PlainMidi(const std::vector<uint8_t>& bytes) {
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0) return bytes;
  size_t at = 12;
  while (at + 8 <= bytes.size()) {
    uint32_t size = bytes[at + 4] | bytes[at + 5] << 8 | bytes[at + 6] << 16 | uint32_t(bytes[at + 7]) << 24;
    if (std::memcmp(bytes.data() + at, "data", 4) == 0)
      return std::vector<uint8_t>(bytes.begin() + at + 8,
                                  bytes.begin() + std::min(bytes.size(), at + 8 + size));
    at += 8 + size + (size & 1);
  }
  return {};
}

void StopTrack(TTrack& t) {
  if (t.midi && t.music && Mix_PlayingMusic()) {
    // SDL2_mixer streams one piece of music at a time; stop only our own.
    Mix_HaltMusic();
  }
  if (t.chunk && t.channel >= 0 && Mix_GetChunk(t.channel) == t.chunk) Mix_HaltChannel(t.channel);
  t.channel = -1;
  t.started = false;
}

void FreeTrack(TTrack& t) {
  if (g_audio.mixerOpen) StopTrack(t);
  if (t.music) Mix_FreeMusic(t.music);
  if (t.chunk) Mix_FreeChunk(t.chunk);
  t.music = nullptr;
  t.chunk = nullptr;
}

// The music SDL2_mixer is streaming now, to tell whose it is.
Mix_Music* g_playingMusic = nullptr;

uint32_t Big32(const uint8_t* p) { return uint32_t(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3]; }
}  // namespace

bool Audio_Start(TAudioMixFn mix) {
  if (!g_audio.device) {
    // Music opened silently (without a device) keeps that mixer; the
    // runner starts the device before any sound is made.
    if (g_audio.mixerOpen) return false;
    if (Platform_Kind() != TPlatformKind::Sdl || !Platform().HasAudioDevice()) return false;
    if (!InitSubsystem() || !OpenMixer()) return false;
  }
  {
    std::lock_guard<std::mutex> hold(g_audio.lock);
    g_audio.mix = mix;
    g_audio.device = true;
  }
  Mix_SetPostMix(PostMix, nullptr);
  return true;
}

void Audio_Stop() {
  for (auto& [id, t] : g_audio.tracks) FreeTrack(t);
  g_audio.tracks.clear();
  g_playingMusic = nullptr;
  if (g_audio.mixerOpen) {
    Mix_SetPostMix(nullptr, nullptr);
    Mix_CloseAudio();
  }
  {
    std::lock_guard<std::mutex> hold(g_audio.lock);
    g_audio.mix = nullptr;
    g_audio.device = false;
  }
  g_audio.mixerOpen = false;
  if (g_audio.subsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  g_audio.subsystem = false;
}

bool Audio_DeviceRunning() { return g_audio.device; }

void Audio_Lock() { g_audio.lock.lock(); }
void Audio_Unlock() { g_audio.lock.unlock(); }

int32_t Audio_MusicOpen(const std::string& path) {
  std::vector<uint8_t> bytes;
  if (!File_ReadAll(path, bytes)) return 0;
  TTrack t;
  t.midi = IsMidi(bytes);
  if (t.midi) {
    int64_t length = Audio_MidiLength(PlainMidi(bytes).data(), PlainMidi(bytes).size());
    if (length < 0) return 0;
    t.length = length;
    // Without a device the sequence is only timed: making a synthesiser
    // for it would cost a third of a second and be heard by nobody.
    if (g_audio.device) {
      t.music = Mix_LoadMUS(path.c_str());
      if (!t.music) return 0;
    }
  } else {
    if (!g_audio.device && !OpenSilentMixer()) return 0;
    t.chunk = Mix_LoadWAV(path.c_str());
    if (!t.chunk) return 0;
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    int64_t frameBytes = int64_t(SDL_AUDIO_BITSIZE(format) / 8) * channels;
    if (frequency > 0 && frameBytes > 0) t.length = t.chunk->alen / frameBytes * 1000 / frequency;
  }
  int32_t id = ++g_audio.lastTrack;
  g_audio.tracks.emplace(id, t);
  return id;
}

void Audio_MusicClose(int32_t track) {
  auto it = g_audio.tracks.find(track);
  if (it == g_audio.tracks.end()) return;
  if (it->second.music && it->second.music == g_playingMusic) g_playingMusic = nullptr;
  FreeTrack(it->second);
  g_audio.tracks.erase(it);
}

void Audio_MusicPlay(int32_t track) {
  auto it = g_audio.tracks.find(track);
  if (it == g_audio.tracks.end()) return;
  TTrack& t = it->second;
  t.started = true;
  t.startedAt = Time_Milliseconds();
  if (!g_audio.device) return;
  if (t.music) {
    if (Mix_PlayMusic(t.music, 0) == 0) g_playingMusic = t.music;
  } else if (t.chunk) {
    if (t.channel >= 0 && Mix_GetChunk(t.channel) == t.chunk) Mix_HaltChannel(t.channel);
    t.channel = Mix_PlayChannel(-1, t.chunk, 0);
  }
}

void Audio_MusicStop(int32_t track) {
  auto it = g_audio.tracks.find(track);
  if (it == g_audio.tracks.end()) return;
  TTrack& t = it->second;
  if (g_audio.device) {
    if (t.music && g_playingMusic == t.music) {
      Mix_HaltMusic();
      g_playingMusic = nullptr;
    }
    if (t.chunk && t.channel >= 0 && Mix_GetChunk(t.channel) == t.chunk) Mix_HaltChannel(t.channel);
  }
  t.channel = -1;
  t.started = false;
}

bool Audio_MusicPlaying(int32_t track) {
  auto it = g_audio.tracks.find(track);
  if (it == g_audio.tracks.end()) return false;
  TTrack& t = it->second;
  if (!g_audio.device) return t.started && Time_Milliseconds() - t.startedAt < t.length;
  if (t.music) return g_playingMusic == t.music && Mix_PlayingMusic();
  return t.chunk && t.channel >= 0 && Mix_Playing(t.channel) && Mix_GetChunk(t.channel) == t.chunk;
}

int64_t Audio_MusicLength(int32_t track) {
  auto it = g_audio.tracks.find(track);
  return it == g_audio.tracks.end() ? 0 : it->second.length;
}

int64_t Audio_MidiLength(const uint8_t* data, size_t size) {
  if (!data || size < 14 || std::memcmp(data, "MThd", 4) != 0) return -1;
  uint32_t headerSize = Big32(data + 4);
  if (headerSize < 6 || 8 + size_t(headerSize) > size) return -1;
  int format = data[8] << 8 | data[9];
  int trackCount = data[10] << 8 | data[11];
  int division = data[12] << 8 | data[13];
  if (format > 2 || division == 0) return -1;
  // Tempo changes by tick, from every track; the end is the last event.
  std::vector<std::pair<uint64_t, uint32_t>> tempos;
  uint64_t endTick = 0;
  size_t at = 8 + headerSize;
  for (int n = 0; n < trackCount && at + 8 <= size; ++n) {
    uint32_t length = Big32(data + at + 4);
    size_t p = at + 8, end = std::min(size, p + length);
    bool isTrack = std::memcmp(data + at, "MTrk", 4) == 0;
    at = p + length;
    if (!isTrack) continue;
    uint64_t tick = 0;
    uint8_t running = 0;
    auto number = [&](uint64_t& v) {
      v = 0;
      for (int i = 0; i < 4 && p < end; ++i) {
        uint8_t b = data[p++];
        v = v << 7 | (b & 0x7F);
        if (!(b & 0x80)) return true;
      }
      return false;
    };
    while (p < end) {
      uint64_t delta = 0;
      if (!number(delta)) return -1;
      tick += delta;
      if (p >= end) break;
      uint8_t status = data[p];
      if (status == 0xFF) {
        if (p + 2 > end) return -1;
        uint8_t type = data[p + 1];
        p += 2;
        uint64_t len = 0;
        if (!number(len) || p + len > end) return -1;
        if (type == 0x51 && len == 3)
          tempos.push_back({tick, uint32_t(data[p] << 16 | data[p + 1] << 8 | data[p + 2])});
        p += len;
        if (type == 0x2F) break;
      } else if (status == 0xF0 || status == 0xF7) {
        ++p;
        uint64_t len = 0;
        if (!number(len) || p + len > end) return -1;
        p += len;
      } else {
        if (status & 0x80) {
          running = status;
          ++p;
        }
        if (!(running & 0x80)) return -1;
        int kind = running >> 4;
        p += (kind == 0xC || kind == 0xD) ? 1 : 2;
      }
    }
    endTick = std::max(endTick, tick);
  }
  if (division & 0x8000) {
    // Frames per second and ticks per frame: time without tempo.
    int fps = 256 - (division >> 8);
    int perFrame = division & 0xFF;
    if (fps <= 0 || perFrame <= 0) return -1;
    return static_cast<int64_t>(endTick * 1000 / (uint64_t(fps) * perFrame));
  }
  std::stable_sort(tempos.begin(), tempos.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  double micros = 0;
  uint64_t lastTick = 0;
  uint32_t tempo = 500000;  // 120 beats a minute until told otherwise
  for (const auto& [tick, value] : tempos) {
    if (tick >= endTick) break;
    micros += double(tick - lastTick) * tempo / division;
    lastTick = tick;
    tempo = value;
  }
  micros += double(endTick - lastTick) * tempo / division;
  return static_cast<int64_t>(micros / 1000 + 0.5);
}
