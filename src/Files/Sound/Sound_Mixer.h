// Our wave mixer: every buffer of every wave player is one voice, mixed
// into signed 16-bit stereo at the device's rate. Pan, volume and
// frequency are the device values of the game's sound buffers (hundredths
// of a decibel, Hz); a frequency other than the sound's own resamples it.
//
// With an audio device the mixer runs on the device's thread, pulled by the
// platform; without one it runs on the game clock (Mixer_Update), so a
// voice stops playing when its samples are used up either way. What the
// clock-driven mixer produces goes to the platform's audio queue when that
// is open (the headless backend keeps it for --record-audio and tests).
#pragma once

#include <cstdint>
#include <memory>

#include "Sound_WaveFile.h"

// Hooks the mixer to the audio device, or to the game clock when there is
// none. Called once at preparation; the first voice starts it otherwise.
void Mixer_Start();
// Lets go of the device and every voice; the next use starts afresh.
void Mixer_Reset();
// True while the mixer is pulled by a device rather than the game clock.
bool Mixer_OnDevice();
// Without a device: mixes everything up to the game clock's now.
void Mixer_Update();

// A voice plays the given samples; its handle is 0 or more.
int32_t Mixer_AddVoice(std::shared_ptr<const RWaveData> data);
void Mixer_RemoveVoice(int32_t voice);
// Stops the voice, rewinds it and plays it, once or looping.
void Mixer_Play(int32_t voice, bool loop);
void Mixer_Stop(int32_t voice);
bool Mixer_Playing(int32_t voice);
// -10000 (left only) .. 10000 (right only), 0 centre.
void Mixer_SetPan(int32_t voice, int32_t pan);
// Hundredths of a decibel, -10000 (silent) .. 0 (as recorded).
void Mixer_SetVolume(int32_t voice, int32_t volume);
// Playback rate in Hz.
void Mixer_SetFrequency(int32_t voice, int32_t frequency);
int32_t Mixer_Pan(int32_t voice);
int32_t Mixer_Volume(int32_t voice);
int32_t Mixer_Frequency(int32_t voice);
// How many voices play now.
int32_t Mixer_PlayingCount();

// Adds `frames` stereo frames of every playing voice into samples,
// saturating. The device callback; tests and benchmarks call it directly.
void Mixer_Mix(int16_t* samples, int32_t frames);
