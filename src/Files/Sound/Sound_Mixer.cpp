// The wave mixer: voices with fixed-point positions, linear interpolation,
// and one float accumulator per block.
#include "Sound_Mixer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "../Platform/Platform_Main.h"
#include "../Platform/Platform_Time.h"

namespace {
constexpr uint64_t kOne = uint64_t(1) << 32;  // one frame in voice positions
constexpr int32_t kBlock = 4096;              // frames mixed at a time on the clock

struct TVoice {
  bool used = false;
  std::shared_ptr<const RWaveData> data;
  uint64_t position = 0;  // frames, 32.32 fixed point
  uint64_t step = kOne;   // per output frame
  int32_t pan = 0, volume = 0, frequency = 0;
  float gainLeft = 1, gainRight = 1;
  bool playing = false;
  bool looping = false;
};

struct TMixerState {
  bool started = false;
  bool device = false;
  std::vector<TVoice> voices;
  std::vector<float> mix;  // the accumulator, two floats a frame
  // The clock-driven mixer: where its time began and how far it has mixed.
  int64_t clockBase = 0;
  int64_t framesMixed = 0;
  bool clockStepped = false;
  std::vector<int16_t> block;
};
// Never destroyed: sounds in other units' tables let go of their voices
// during the program's exit, in an order nobody controls.
TMixerState& g_mixer = *new TMixerState;

// Hundredths of a decibel to a factor; -10000 and below are silence.
float Attenuation(int32_t hundredths) {
  if (hundredths <= -10000) return 0.0f;
  return static_cast<float>(std::pow(10.0, hundredths / 2000.0));
}

void UpdateGains(TVoice& v) {
  float volume = Attenuation(v.volume);
  // Panning lowers one side and leaves the other as it is.
  v.gainLeft = volume * (v.pan > 0 ? Attenuation(-v.pan) : 1.0f);
  v.gainRight = volume * (v.pan < 0 ? Attenuation(v.pan) : 1.0f);
}

void UpdateStep(TVoice& v) {
  int32_t f = std::max(v.frequency, 1);
  v.step = (static_cast<uint64_t>(f) << 32) / kAudioRate;
}

TVoice* VoiceOf(int32_t voice) {
  if (voice < 0 || voice >= static_cast<int32_t>(g_mixer.voices.size())) return nullptr;
  TVoice& v = g_mixer.voices[voice];
  return v.used ? &v : nullptr;
}

void AddToDevice(int16_t* samples, int32_t frames) { Mixer_Mix(samples, frames); }

// One frame of the voice at pos, whose next sample is `next`.
inline void MixFrame(const int16_t* s, bool stereo, uint64_t pos, uint64_t next, float gl, float gr,
                     float* acc) {
  uint64_t at = pos >> 32;
  float frac = static_cast<float>(pos & 0xFFFFFFFFu) * (1.0f / 4294967296.0f);
  if (stereo) {
    acc[0] += (s[at * 2] + (s[next * 2] - s[at * 2]) * frac) * gl;
    acc[1] += (s[at * 2 + 1] + (s[next * 2 + 1] - s[at * 2 + 1]) * frac) * gr;
  } else {
    float m = s[at] + (s[next] - s[at]) * frac;
    acc[0] += m * gl;
    acc[1] += m * gr;
  }
}

// One voice into the accumulator. The frames whose next sample lies inside
// the sound go through tight loops without end checks (a plain copy when
// the voice plays at the device's rate); only the last sample of each pass
// looks at whether the sound wraps or ends.
void MixVoice(TVoice& v, float* acc, int32_t frames) {
  const RWaveData& d = *v.data;
  const int16_t* s = d.samples.data();
  const uint64_t count = static_cast<uint64_t>(d.Frames());
  if (count == 0) {
    v.playing = false;
    return;
  }
  const uint64_t end = count << 32;
  const uint64_t safeEnd = end - kOne;  // positions whose next sample exists
  const uint64_t step = v.step;
  const float gl = v.gainLeft, gr = v.gainRight;
  const bool stereo = d.channels == 2;
  uint64_t pos = v.position;
  int32_t i = 0;
  while (i < frames) {
    if (pos >= end) {
      if (!v.looping) {
        v.playing = false;
        break;
      }
      pos %= end;
    }
    if (pos < safeEnd) {
      uint64_t left = (safeEnd - pos + step - 1) / step;
      int32_t n = static_cast<int32_t>(std::min<uint64_t>(static_cast<uint64_t>(frames - i), left));
      float* out = acc + static_cast<size_t>(i) * 2;
      if (step == kOne && (pos & 0xFFFFFFFFu) == 0) {
        const int16_t* p = s + (pos >> 32) * d.channels;
        if (stereo) {
          for (int32_t k = 0; k < n; ++k) {
            out[k * 2] += p[k * 2] * gl;
            out[k * 2 + 1] += p[k * 2 + 1] * gr;
          }
        } else {
          for (int32_t k = 0; k < n; ++k) {
            out[k * 2] += p[k] * gl;
            out[k * 2 + 1] += p[k] * gr;
          }
        }
        pos += static_cast<uint64_t>(n) << 32;
      } else {
        for (int32_t k = 0; k < n; ++k, pos += step)
          MixFrame(s, stereo, pos, (pos >> 32) + 1, gl, gr, out + k * 2);
      }
      i += n;
      continue;
    }
    // The last sample: it leads into the first when looping, else holds.
    MixFrame(s, stereo, pos, v.looping ? 0 : count - 1, gl, gr, acc + static_cast<size_t>(i) * 2);
    pos += step;
    ++i;
  }
  // A sound that ended on the last frame of the block has ended now.
  if (!v.looping && pos >= end) v.playing = false;
  v.position = pos;
}

bool AnyPlaying() {
  for (const TVoice& v : g_mixer.voices)
    if (v.used && v.playing) return true;
  return false;
}
}  // namespace

void Mixer_Start() {
  if (g_mixer.started) return;
  g_mixer.started = true;
  g_mixer.device = Platform().StartSound(AddToDevice);
  g_mixer.clockBase = Time_Microseconds();
  g_mixer.framesMixed = 0;
  g_mixer.clockStepped = Time_Stepped();
}

void Mixer_Reset() {
  if (g_mixer.device) Platform().StopSound();
  TAudioLock hold;
  g_mixer = TMixerState();
}

bool Mixer_OnDevice() { return g_mixer.device; }

void Mixer_Update() {
  if (!g_mixer.started || g_mixer.device) return;
  int64_t now = Time_Microseconds();
  if (now < g_mixer.clockBase || Time_Stepped() != g_mixer.clockStepped) {
    // The clock was set back (a stepped clock in tests), or play switched
    // between the real clock and the stepped one: count from here, so that
    // a stepped run mixes the same frames every time.
    g_mixer.clockBase = now;
    g_mixer.framesMixed = 0;
    g_mixer.clockStepped = Time_Stepped();
    return;
  }
  int64_t target = (now - g_mixer.clockBase) * kAudioRate / 1000000;
  int64_t frames = target - g_mixer.framesMixed;
  CPlatform& platform = Platform();
  bool keep = platform.AudioOpen();
  while (frames > 0) {
    if (!keep && !AnyPlaying()) break;
    int32_t n = static_cast<int32_t>(std::min<int64_t>(frames, kBlock));
    g_mixer.block.assign(static_cast<size_t>(n) * kAudioChannels, 0);
    {
      TAudioLock hold;
      Mixer_Mix(g_mixer.block.data(), n);
    }
    if (keep) platform.QueueAudio(g_mixer.block.data(), g_mixer.block.size());
    frames -= n;
  }
  g_mixer.framesMixed = target;
}

int32_t Mixer_AddVoice(std::shared_ptr<const RWaveData> data) {
  Mixer_Start();
  TAudioLock hold;
  TVoice v;
  v.used = true;
  v.data = std::move(data);
  v.frequency = v.data ? v.data->frequency : kAudioRate;
  UpdateStep(v);
  UpdateGains(v);
  for (size_t i = 0; i < g_mixer.voices.size(); ++i)
    if (!g_mixer.voices[i].used) {
      g_mixer.voices[i] = std::move(v);
      return static_cast<int32_t>(i);
    }
  g_mixer.voices.push_back(std::move(v));
  return static_cast<int32_t>(g_mixer.voices.size() - 1);
}

void Mixer_RemoveVoice(int32_t voice) {
  TAudioLock hold;
  if (TVoice* v = VoiceOf(voice)) *v = TVoice();
}

void Mixer_Play(int32_t voice, bool loop) {
  // Time that passed before the call is mixed without the new voice.
  Mixer_Update();
  TAudioLock hold;
  TVoice* v = VoiceOf(voice);
  if (!v || !v->data) return;
  v->position = 0;
  v->looping = loop;
  v->playing = true;
}

void Mixer_Stop(int32_t voice) {
  Mixer_Update();
  TAudioLock hold;
  if (TVoice* v = VoiceOf(voice)) v->playing = false;
}

bool Mixer_Playing(int32_t voice) {
  Mixer_Update();
  TAudioLock hold;
  TVoice* v = VoiceOf(voice);
  return v && v->playing;
}

void Mixer_SetPan(int32_t voice, int32_t pan) {
  Mixer_Update();
  TAudioLock hold;
  if (TVoice* v = VoiceOf(voice)) {
    v->pan = std::clamp(pan, -10000, 10000);
    UpdateGains(*v);
  }
}

void Mixer_SetVolume(int32_t voice, int32_t volume) {
  Mixer_Update();
  TAudioLock hold;
  if (TVoice* v = VoiceOf(voice)) {
    v->volume = std::clamp(volume, -10000, 0);
    UpdateGains(*v);
  }
}

void Mixer_SetFrequency(int32_t voice, int32_t frequency) {
  Mixer_Update();
  TAudioLock hold;
  if (TVoice* v = VoiceOf(voice)) {
    v->frequency = std::clamp(frequency, 100, 100000);
    UpdateStep(*v);
  }
}

int32_t Mixer_Pan(int32_t voice) {
  TAudioLock hold;
  TVoice* v = VoiceOf(voice);
  return v ? v->pan : 0;
}

int32_t Mixer_Volume(int32_t voice) {
  TAudioLock hold;
  TVoice* v = VoiceOf(voice);
  return v ? v->volume : 0;
}

int32_t Mixer_Frequency(int32_t voice) {
  TAudioLock hold;
  TVoice* v = VoiceOf(voice);
  return v ? v->frequency : 0;
}

int32_t Mixer_PlayingCount() {
  Mixer_Update();
  TAudioLock hold;
  int32_t n = 0;
  for (const TVoice& v : g_mixer.voices) n += v.used && v.playing;
  return n;
}

void Mixer_Mix(int16_t* samples, int32_t frames) {
  if (frames <= 0) return;
  std::vector<float>& acc = g_mixer.mix;
  size_t count = static_cast<size_t>(frames) * kAudioChannels;
  if (acc.size() < count) acc.resize(count);
  bool any = false;
  for (TVoice& v : g_mixer.voices) {
    if (!v.used || !v.playing || !v.data) continue;
    if (!any) std::fill_n(acc.begin(), count, 0.0f);
    any = true;
    MixVoice(v, acc.data(), frames);
  }
  if (!any) return;
  for (size_t i = 0; i < count; ++i) {
    float out = samples[i] + std::nearbyint(acc[i]);
    samples[i] = static_cast<int16_t>(std::clamp(out, -32768.0f, 32767.0f));
  }
}
