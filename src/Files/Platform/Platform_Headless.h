// The headless backend: no display and no sound card. Boxes print to
// standard error and answer with their default, the last frame and the
// audio are kept, input comes from a script, and under --fast the clock is
// stepped. Tests and the play tool reach it through Platform_Headless().
#pragma once

#include <string>
#include <vector>

#include "Platform_Audio.h"
#include "Platform_Main.h"

// One event of an input script, delivered before the given step runs.
struct TScriptedEvent {
  int64_t step = 0;
  TPlatformEvent event;
};

// Parses an input script: one event a line, "STEP EVENT [VALUES]", STEP
// counting from 1 (the first step of the game):
//   key down NAME|CODE, key up NAME|CODE, char TEXT, mouse move X Y,
//   mouse down left|right|middle, mouse up left|right|middle, close,
//   focus lost, focus gained
// Key names are those of the key constants without "vk_", single letters
// and digits. TEXT is the rest of the line, or text in double quotes (where
// \" \\ and \b for backspace may be written). Words ignore case; blank
// lines and text after '#' are ignored. The events come back ordered by
// step, in file order within a step, each step counted from 0 (the number
// of steps done before it arrives). On a bad line returns false with error
// naming the line.
bool Platform_ParseInputScript(const std::string& text, std::vector<TScriptedEvent>& out, std::string& error);
// The virtual-key code of a key name of input scripts; -1 when unknown.
int32_t Platform_KeyCodeOfName(const std::string& name);

// A frame as the headless backend kept it: packed rows of 0x00RRGGBB.
struct TKeptFrame {
  int32_t width = 0, height = 0;
  std::vector<uint32_t> pixels;
};

class CPlatformHeadless : public CPlatformWithPlayer {
 public:
  bool HasDisplay() const override { return false; }
  void MessageBox(const std::string& text) override;

  bool OpenWindow(int32_t width, int32_t height, const std::string& caption) override;
  void CloseWindow() override { windowOpen_ = false; }
  bool WindowOpen() const override { return windowOpen_; }
  int64_t WindowHandle() const override { return windowOpen_ ? 1 : 0; }
  void PresentFrame(const uint32_t* pixels, int32_t width, int32_t height, int32_t pitch) override;
  void PumpEvents(int64_t step) override;
  bool PumpWaiting() override;

  bool KeyDown(int32_t code) override { return code >= 0 && code < 256 && keysDown_[code]; }
  bool NumLock() override { return numLock_; }
  void SetNumLock(bool on) override { numLock_ = on; }
  bool JoystickRead(int32_t, TJoystickState&) override { return false; }
  bool JoystickCaps(int32_t, TJoystickCaps&) override { return false; }

  void SetFast(bool fast) override;

  bool ClipboardHasText() override { return !clipboard_.empty(); }
  std::string ClipboardText() override { return clipboard_; }
  void SetClipboardText(const std::string& text) override { clipboard_ = text; }

  // No sound card: the mixer runs on the game clock, and music tracks are
  // timed on it (SDL2_mixer, on its silent driver, only tells their lengths).
  bool HasAudioDevice() override { return false; }
  bool StartSound(TAudioMixFn) override { return false; }
  bool SoundOnDevice() const override { return false; }

  bool OpenAudio(const TAudioFormat& format) override;
  void CloseAudio() override { audioOpen_ = false; }
  bool AudioOpen() const override { return audioOpen_; }
  bool QueueAudio(const int16_t* samples, size_t count) override;

  // ---- what tests and the play tool look at ----
  // Replaces the input script; its events are handed out as the steps come.
  void SetInput(std::vector<TScriptedEvent> events);
  // The last frame presented (empty before the first) and how many came.
  const TKeptFrame& LastFrame() const { return lastFrame_; }
  int64_t FrameCount() const { return frameCount_; }
  const std::string& WindowCaption() const { return caption_; }
  // Every sample queued since the device was opened.
  const std::vector<int16_t>& KeptAudio() const { return audio_; }
  const TAudioFormat& AudioFormat() const { return audioFormat_; }

 private:
  bool windowOpen_ = false;
  TKeptFrame lastFrame_;
  int64_t frameCount_ = 0;
  std::vector<TScriptedEvent> input_;
  size_t nextInput_ = 0;
  // The keys the script holds down, for direct key queries.
  bool keysDown_[256] = {};
  bool numLock_ = false;
  void Deliver(const TPlatformEvent& event);
  std::string clipboard_;
  bool audioOpen_ = false;
  TAudioFormat audioFormat_;
  std::vector<int16_t> audio_;
};

// The running backend when it is the headless one, else null.
CPlatformHeadless* Platform_Headless();
