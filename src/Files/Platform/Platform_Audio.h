// The sound services: the audio device that pulls our wave mixer, and the
// media player for music files (MIDI, MP3 and whatever else SDL2_mixer
// reads).
//
// With a real device SDL2_mixer opens it, plays the music, and calls our
// mixer from its post-mix hook to add the wave sounds into the same stream.
// Without one (headless, no sound card) nothing pulls the mixer: the sound
// unit then runs it on the game clock, and music tracks keep their playing
// state on that clock too, so games that wait for a sound to end behave the
// same either way.
#pragma once

#include <cstdint>
#include <string>

// The one format of the mixed stream: signed 16-bit stereo at this rate.
constexpr int32_t kAudioRate = 44100;
constexpr int32_t kAudioChannels = 2;

// Adds `frames` frames of interleaved stereo into samples (which hold the
// music already). Called on the device's own thread under the audio lock.
using TAudioMixFn = void (*)(int16_t* samples, int32_t frames);

// Opens the device for the game and hooks the mixer into it. True when a
// device now pulls the mixer; false when there is none (headless backend,
// no sound card, or it failed to open).
bool Audio_Start(TAudioMixFn mix);
// Unhooks the mixer and closes the device and every music track.
void Audio_Stop();
// True while a device pulls the mixer.
bool Audio_DeviceRunning();

// The lock between the game thread and the device's thread: everything the
// mixer shares with its callback is touched only while it is held.
void Audio_Lock();
void Audio_Unlock();
struct TAudioLock {
  TAudioLock() { Audio_Lock(); }
  ~TAudioLock() { Audio_Unlock(); }
  TAudioLock(const TAudioLock&) = delete;
  TAudioLock& operator=(const TAudioLock&) = delete;
};

// ---- the media player ----
// Opens a music file; 0 when it cannot be read or played. Numbers are
// never reused within a run.
int32_t Audio_MusicOpen(const std::string& path);
// Stops and closes it; unknown numbers are ignored.
void Audio_MusicClose(int32_t track);
// Rewinds to the start and plays once.
void Audio_MusicPlay(int32_t track);
void Audio_MusicStop(int32_t track);
// Whether the track is playing: the device's word, or without a device the
// game clock against the track's length.
bool Audio_MusicPlaying(int32_t track);
// The track's length in milliseconds as the player reports it (for MIDI the
// length of the note sequence, not of the sound that rings on), 0 unknown.
int64_t Audio_MusicLength(int32_t track);

// The length of a standard MIDI file's sequence in milliseconds, with its
// tempo changes; -1 when the bytes are not one.
int64_t Audio_MidiLength(const uint8_t* data, size_t size);
