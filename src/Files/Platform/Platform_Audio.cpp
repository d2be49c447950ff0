// The music tracks and the mixer's hook over SDL2_mixer.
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
#include "Platform_Time.h"

namespace {
// Where the set-up script puts the General MIDI sound fonts, best first.
const char* const kSoundFonts[] = {
    "/usr/share/sounds/sf2/FluidR3_GM.sf2",
    "/usr/share/sounds/sf2/default-GM.sf2",
    "/usr/share/sounds/sf2/TimGM6mb.sf2",
    "/usr/share/sounds/sf3/default-GM.sf3",
};

// Track numbers are never reused within a run, whichever backend opened them.
int32_t g_lastTrack = 0;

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

uint32_t Big32(const uint8_t* p) { return uint32_t(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3]; }
}  // namespace

struct CAudioPlayer::TState {
  std::mutex lock;
  TAudioMixFn mix = nullptr;
  bool device = false;     // a real device pulls the mixer
  bool mixerOpen = false;  // SDL2_mixer is open (on the device, or silent)
  bool subsystem = false;  // our reference on SDL's audio subsystem
  std::map<int32_t, TTrack> tracks;
  // The music SDL2_mixer is streaming now, to tell whose it is.
  Mix_Music* playingMusic = nullptr;

  static void PostMix(void* self, Uint8* stream, int len) {
    TState& s = *static_cast<TState*>(self);
    std::lock_guard<std::mutex> hold(s.lock);
    if (s.mix)
      s.mix(reinterpret_cast<int16_t*>(stream), len / static_cast<int>(sizeof(int16_t) * kAudioChannels));
  }

  bool InitSubsystem() {
    if (!subsystem) subsystem = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    return subsystem;
  }

  bool OpenMixer() {
    if (Mix_OpenAudioDevice(kAudioRate, AUDIO_S16SYS, kAudioChannels, 1024, nullptr, 0) != 0) return false;
    Mix_AllocateChannels(32);
    ChooseSoundFont();
    mixerOpen = true;
    return true;
  }

  // SDL2_mixer only decodes while it is open; without a device it is opened
  // on SDL's silent driver, which plays nothing we ask of it.
  bool OpenSilentMixer() {
    if (mixerOpen) return true;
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
    if (mixerOpen) StopTrack(t);
    if (t.music) Mix_FreeMusic(t.music);
    if (t.chunk) Mix_FreeChunk(t.chunk);
    t.music = nullptr;
    t.chunk = nullptr;
  }

  TTrack* Find(int32_t track) {
    auto it = tracks.find(track);
    return it == tracks.end() ? nullptr : &it->second;
  }
};

CAudioPlayer::CAudioPlayer() : s_(std::make_unique<TState>()) {}

CAudioPlayer::~CAudioPlayer() { Stop(); }

bool CAudioPlayer::Start(TAudioMixFn mix) {
  TState& s = *s_;
  if (!s.device && (!s.InitSubsystem() || !s.OpenMixer())) return false;
  {
    std::lock_guard<std::mutex> hold(s.lock);
    s.mix = mix;
    s.device = true;
  }
  Mix_SetPostMix(TState::PostMix, &s);
  return true;
}

void CAudioPlayer::Stop() {
  TState& s = *s_;
  for (auto& [id, t] : s.tracks) s.FreeTrack(t);
  s.tracks.clear();
  s.playingMusic = nullptr;
  if (s.mixerOpen) {
    Mix_SetPostMix(nullptr, nullptr);
    Mix_CloseAudio();
  }
  {
    std::lock_guard<std::mutex> hold(s.lock);
    s.mix = nullptr;
    s.device = false;
  }
  s.mixerOpen = false;
  if (s.subsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  s.subsystem = false;
}

bool CAudioPlayer::DeviceRunning() const { return s_->device; }

bool CAudioPlayer::OpenSilently() const { return s_->mixerOpen && !s_->device; }

void CAudioPlayer::Lock() { s_->lock.lock(); }
void CAudioPlayer::Unlock() { s_->lock.unlock(); }

int32_t CAudioPlayer::MusicOpen(const std::string& path) {
  TState& s = *s_;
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
    if (s.device) {
      t.music = Mix_LoadMUS(path.c_str());
      if (!t.music) return 0;
    }
  } else {
    if (!s.device && !s.OpenSilentMixer()) return 0;
    // A long piece is streamed from its file, like MIDI music: decoding it
    // whole at the device's rate could take hundreds of megabytes.
    // (A piece whose length the decoder cannot tell is not one it knows how
    // to play: it is opened as every other file.)
    Mix_Music* streamed = Mix_LoadMUS(path.c_str());
    double seconds = streamed ? Mix_MusicDuration(streamed) : -1;
    if (seconds > 0 && seconds * kAudioRate * kAudioChannels * sizeof(int16_t) > double(kMediaDecodeLimit)) {
      t.music = streamed;
      t.length = int64_t(seconds * 1000);
    } else {
      if (streamed) Mix_FreeMusic(streamed);
      t.chunk = Mix_LoadWAV(path.c_str());
      if (!t.chunk) return 0;
      int frequency = 0, channels = 0;
      Uint16 format = 0;
      Mix_QuerySpec(&frequency, &format, &channels);
      int64_t frameBytes = int64_t(SDL_AUDIO_BITSIZE(format) / 8) * channels;
      if (frequency > 0 && frameBytes > 0) t.length = t.chunk->alen / frameBytes * 1000 / frequency;
    }
  }
  int32_t id = ++g_lastTrack;
  s.tracks.emplace(id, t);
  return id;
}

void CAudioPlayer::MusicClose(int32_t track) {
  TState& s = *s_;
  auto it = s.tracks.find(track);
  if (it == s.tracks.end()) return;
  if (it->second.music && it->second.music == s.playingMusic) s.playingMusic = nullptr;
  s.FreeTrack(it->second);
  s.tracks.erase(it);
}

void CAudioPlayer::MusicPlay(int32_t track) {
  TState& s = *s_;
  TTrack* t = s.Find(track);
  if (!t) return;
  t->started = true;
  t->startedAt = Time_Milliseconds();
  if (!s.device) return;
  if (t->music) {
    if (Mix_PlayMusic(t->music, 0) == 0) s.playingMusic = t->music;
  } else if (t->chunk) {
    if (t->channel >= 0 && Mix_GetChunk(t->channel) == t->chunk) Mix_HaltChannel(t->channel);
    t->channel = Mix_PlayChannel(-1, t->chunk, 0);
  }
}

void CAudioPlayer::MusicStop(int32_t track) {
  TState& s = *s_;
  TTrack* t = s.Find(track);
  if (!t) return;
  if (s.device) {
    if (t->music && s.playingMusic == t->music) {
      Mix_HaltMusic();
      s.playingMusic = nullptr;
    }
    if (t->chunk && t->channel >= 0 && Mix_GetChunk(t->channel) == t->chunk) Mix_HaltChannel(t->channel);
  }
  t->channel = -1;
  t->started = false;
}

bool CAudioPlayer::MusicPlaying(int32_t track) {
  TState& s = *s_;
  TTrack* t = s.Find(track);
  if (!t) return false;
  if (!s.device) return t->started && Time_Milliseconds() - t->startedAt < t->length;
  if (t->music) return s.playingMusic == t->music && Mix_PlayingMusic();
  return t->chunk && t->channel >= 0 && Mix_Playing(t->channel) && Mix_GetChunk(t->channel) == t->chunk;
}

int64_t CAudioPlayer::MusicLength(int32_t track) {
  TTrack* t = s_->Find(track);
  return t ? t->length : 0;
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
