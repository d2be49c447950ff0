// The machine as the runner sees it: one interface, two backends. The SDL2
// backend shows a real window and reaches the audio device and clipboard;
// the headless backend needs neither display nor sound card, keeps the last
// frame and the audio it is given, and takes its input from a script.
//
// The backend is chosen once at start (Platform_Start) and reached through
// Platform(). Game-model code calls the services and never asks which
// backend answers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>

enum class TPlatformKind { Sdl, Headless };

// One input event as the game sees it. Keys carry the virtual-key codes
// games use; positions are window coordinates; buttons are 1 left, 2 right,
// 3 middle; a typed character carries its 8-bit code (8 for backspace).
// Quit is the window's close button.
enum class TPlatformEventKind {
  Quit,
  KeyDown,
  KeyUp,
  MouseMove,
  MouseDown,
  MouseUp,
  FocusGained,
  FocusLost,
  Char
};
// Modifier keys held when a key event happened.
constexpr uint8_t kModShift = 1, kModCtrl = 2, kModAlt = 4;
struct TPlatformEvent {
  TPlatformEventKind kind = TPlatformEventKind::Quit;
  int32_t code = 0;  // key code, button or character
  int32_t x = 0, y = 0;
  uint8_t mods = 0;  // key events: the modifiers held
};

// A joystick as the game reads it: axes 0..65535 (32767 centred), buttons
// as bits (bit 0 = button 1), the hat in hundredths of degrees clockwise
// from up, 65535 when centred or missing.
struct TJoystickState {
  int32_t x = 32767, y = 32767, z = 32767, r = 32767, u = 32767, v = 32767;
  uint32_t buttons = 0;
  int32_t pov = 65535;
};
struct TJoystickCaps {
  std::string name;
  int32_t axes = 0, buttons = 0;
  bool hasPov = false;
};

// The game window's look (see CPlatform::SetupWindow).
struct TWindowSetup {
  bool full = false;
  bool border = true;
  bool buttons = true;
  bool stayOnTop = false;
  int32_t clientWidth = 640, clientHeight = 480;
};

// A window of the runner's own (message box, highscore table, chooser...):
// its client area, where it goes and how it looks.
struct TDialogSetup {
  int32_t clientWidth = 0, clientHeight = 0;
  // Top-left of the client area on the screen; -1 centres on that axis.
  int32_t x = -1, y = -1;
  bool border = true;       // a title bar with the caption, and a close button
  bool fullScreen = false;  // covers the whole screen (size taken from it)
  bool overGame = false;    // exactly over the game window's client area
  std::string caption;
};

// The one format of the mixed stream: signed 16-bit stereo at this rate.
constexpr int32_t kAudioRate = 44100;
constexpr int32_t kAudioChannels = 2;

// Adds `frames` frames of interleaved stereo into samples (which hold the
// music already). Called on the device's own thread under the audio lock.
using TAudioMixFn = void (*)(int16_t* samples, int32_t frames);

// The audio device's format: signed 16-bit samples, interleaved channels.
struct TAudioFormat {
  int32_t frequency = 44100;
  int32_t channels = 2;
};

class CPlatform {
 public:
  virtual ~CPlatform() = default;

  // ---- the display and the runner's boxes ----
  // True when windows and boxes reach a screen.
  virtual bool HasDisplay() const = 0;
  // A plain message box with one OK button.
  virtual void MessageBox(const std::string& text) = 0;

  // ---- the runner's own windows ----
  // Opens the window of a modal dialog over the game (one at a time). False
  // when there is no screen or no window could be made.
  virtual bool OpenDialog(const TDialogSetup& setup) { return false; }
  virtual void CloseDialog() {}
  // The dialog's client size as opened (full screen and over-game windows
  // take theirs from the screen or the game window).
  virtual void DialogSize(int32_t& width, int32_t& height) const { width = height = 0; }
  // Shows the dialog's picture; the same pixel layout as PresentFrame.
  virtual void PresentDialog(const uint32_t* pixels, int32_t width, int32_t height, int32_t pitch) {}
  // Waits up to timeoutMs for what the player does to the dialog and hands
  // out the next event, positions in its client area; Quit is its close
  // button. Input meant for the game window is dropped while a dialog is
  // open, as a modal window does. False when nothing came.
  virtual bool DialogEvent(TPlatformEvent& out, int32_t timeoutMs) { return false; }

  // Where the mouse pointer is on the screen; false when unknown (no screen).
  virtual bool MouseOnScreen(int32_t& x, int32_t& y) const { return false; }

  // ---- the game window ----
  // Opens (or resizes and retitles) the game window for frames of
  // width x height pixels. False when no window could be made.
  virtual bool OpenWindow(int32_t width, int32_t height, const std::string& caption) = 0;
  virtual void CloseWindow() = 0;
  virtual bool WindowOpen() const = 0;
  // A number that names the window to the game; 0 without a window.
  virtual int64_t WindowHandle() const = 0;
  // Shows a finished frame: width x height pixels of 0x00RRGGBB, rows
  // `pitch` pixels apart. Without an open window the frame is dropped.
  virtual void PresentFrame(const uint32_t* pixels, int32_t width, int32_t height, int32_t pitch) = 0;
  // How the game window looks: full (borderless over the whole screen; SDL's
  // desktop full screen), or a window with or without border and caption
  // buttons, whose client area is clientWidth x clientHeight, centred.
  virtual void SetupWindow(const TWindowSetup& setup) { windowSetup_ = setup; }
  const TWindowSetup& WindowSetup() const { return windowSetup_; }
  // The client area's size (the screen's when full); the requested size
  // where the backend has no real window.
  virtual void ClientSize(int32_t& width, int32_t& height) const;
  // Where the next presented frames go in the client area, and how large
  // (nearest-pixel scaling); a width of 0 fills the client area.
  virtual void SetFramePlacement(int32_t x, int32_t y, int32_t width, int32_t height) {}
  virtual void SetCaption(const std::string& caption) { caption_ = caption; }
  const std::string& Caption() const { return caption_; }
  // The cursor's shape: -1 none, otherwise shown (the shapes of cursor
  // constants are shown as the desktop's arrow).
  virtual void SetCursorShape(int32_t shape) { cursorShape_ = shape; }
  int32_t CursorShape() const { return cursorShape_; }
  // The desktop's size; 1024 x 768 where there is no screen.
  virtual void ScreenSize(int32_t& width, int32_t& height) const {
    width = 1024;
    height = 768;
  }
  // Presents in step with the screen's refresh from now on (the nearest the
  // window can come to waiting for the vertical blank).
  virtual void SetVerticalSync(bool on) {}
  // Gamma ramps of 256 entries each for red, green and blue.
  virtual void SetGammaRamp(const uint16_t* red, const uint16_t* green, const uint16_t* blue) {}
  // Gathers what arrived up to the start of the given step into the event
  // queue; PollEvent then hands the events out in order.
  virtual void PumpEvents(int64_t step) = 0;
  bool PollEvent(TPlatformEvent& out);
  void PushEvent(const TPlatformEvent& event) { events_.push_back(event); }
  void ClearEvents() { events_.clear(); }
  // While the game waits for a key inside a step: gathers what has arrived
  // without regard to steps. The headless backend hands out its script up
  // to and including the next key going down. False when no key can come
  // any more (a script that has run out).
  virtual bool PumpWaiting() = 0;

  // ---- keys and joysticks read directly ----
  // Whether the key (a virtual-key code) is down right now.
  virtual bool KeyDown(int32_t code) = 0;
  virtual bool NumLock() = 0;
  // Changes the Num Lock state (a simulated press of the key itself
  // arrives as events separately).
  virtual void SetNumLock(bool on) = 0;
  // Joystick 1 or 2; false when it is not there (the normal case).
  virtual bool JoystickRead(int32_t id, TJoystickState& out) = 0;
  virtual bool JoystickCaps(int32_t id, TJoystickCaps& out) = 0;

  // ---- time ----
  // Asked once at the start of play: with fast on, frames are not waited
  // for. The headless backend then steps its clock by each frame's budget
  // instead, so that game time stays consistent (see Platform_Time.h).
  virtual void SetFast(bool fast) = 0;

  // ---- the clipboard ----
  // In the game's 8-bit text (Windows-1252); the SDL2 backend converts to
  // and from the desktop's UTF-8.
  virtual bool ClipboardHasText() = 0;
  virtual std::string ClipboardText() = 0;
  virtual void SetClipboardText(const std::string& text) = 0;

  // ---- sound ----
  // Whether sound can reach a speaker at all (no callback involved).
  virtual bool HasAudioDevice() = 0;
  // Opens the device for the game and hooks the mixer into it. True when a
  // device now pulls the mixer; false when there is none (headless backend,
  // no sound card, or it failed to open): the mixer then runs on the game
  // clock and hands what it mixes to QueueAudio.
  virtual bool StartSound(TAudioMixFn mix) = 0;
  // Unhooks the mixer and closes the device and every music track.
  virtual void StopSound() = 0;
  // True while a device pulls the mixer.
  virtual bool SoundOnDevice() const = 0;
  // The lock between the game thread and the device's thread: everything
  // the mixer shares with its callback is touched only while it is held
  // (see TAudioLock).
  virtual void LockSound() = 0;
  virtual void UnlockSound() = 0;

  // The media player. Opens a music file; 0 when it cannot be read or
  // played. Numbers are never reused within a run.
  virtual int32_t MusicOpen(const std::string& path) = 0;
  // Stops and closes it; unknown numbers are ignored.
  virtual void MusicClose(int32_t track) = 0;
  // Rewinds to the start and plays once.
  virtual void MusicPlay(int32_t track) = 0;
  virtual void MusicStop(int32_t track) = 0;
  // Whether the track is playing: the device's word, or without a device
  // the game clock against the track's length.
  virtual bool MusicPlaying(int32_t track) = 0;
  // The track's length in milliseconds as the player reports it (for MIDI
  // the length of the note sequence, not of the sound that rings on), 0
  // unknown.
  virtual int64_t MusicLength(int32_t track) = 0;

  // The queue for what the clock-driven mixer produces: opens it in the
  // given format (the SDL2 backend on a device of its own, the headless one
  // keeps the samples); samples are then queued with QueueAudio. False when
  // it cannot be opened.
  virtual bool OpenAudio(const TAudioFormat& format) = 0;
  virtual void CloseAudio() = 0;
  virtual bool AudioOpen() const = 0;
  // Adds count samples (all channels interleaved) to the queue.
  virtual bool QueueAudio(const int16_t* samples, size_t count) = 0;

 protected:
  TWindowSetup windowSetup_;
  std::string caption_;
  int32_t cursorShape_ = 0;

 private:
  std::deque<TPlatformEvent> events_;
};

// Starts the given backend, replacing (and closing) any earlier one.
void Platform_Start(TPlatformKind kind);
// The backend to start: SDL2 when a display is reachable and headless was
// not asked for, headless otherwise. No display means no DISPLAY and no
// WAYLAND_DISPLAY, or SDL_VIDEODRIVER set to dummy or offscreen.
TPlatformKind Platform_Choose(bool forceHeadless);
// The running backend; the chosen one is started on first use.
CPlatform& Platform();
TPlatformKind Platform_Kind();
// Closes the backend's window and audio queue (the end of a run).
void Platform_Stop();

// Holds the running backend's sound lock for its lifetime.
struct TAudioLock {
  TAudioLock() { Platform().LockSound(); }
  ~TAudioLock() { Platform().UnlockSound(); }
  TAudioLock(const TAudioLock&) = delete;
  TAudioLock& operator=(const TAudioLock&) = delete;
};

// Makers of the two backends (each in its own unit).
std::unique_ptr<CPlatform> Platform_MakeSdl();
std::unique_ptr<CPlatform> Platform_MakeHeadless();
