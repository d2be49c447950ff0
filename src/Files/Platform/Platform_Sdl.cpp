// The SDL2 backend: message boxes, the game window with its streaming
// texture, events, the clipboard, and sound through SDL2_mixer.
#include <SDL2/SDL.h>

#include <cstdio>
#include <deque>
#include <string>
#include <vector>

#include "Platform_Audio.h"
#include "Platform_Main.h"
#include "Platform_Window.h"

namespace {
// SDL key codes to the virtual-key codes games use.
struct TKeyPair {
  SDL_Keycode sdl;
  int32_t vk;
};
const TKeyPair kKeys[] = {
    {SDLK_BACKSPACE, 8},  {SDLK_TAB, 9},         {SDLK_RETURN, 13},       {SDLK_KP_ENTER, 13},
    {SDLK_LSHIFT, 16},    {SDLK_RSHIFT, 16},     {SDLK_LCTRL, 17},        {SDLK_RCTRL, 17},
    {SDLK_LALT, 18},      {SDLK_RALT, 18},       {SDLK_PAUSE, 19},        {SDLK_CAPSLOCK, 20},
    {SDLK_ESCAPE, 27},    {SDLK_SPACE, 32},      {SDLK_PAGEUP, 33},       {SDLK_PAGEDOWN, 34},
    {SDLK_END, 35},       {SDLK_HOME, 36},       {SDLK_LEFT, 37},         {SDLK_UP, 38},
    {SDLK_RIGHT, 39},     {SDLK_DOWN, 40},       {SDLK_INSERT, 45},       {SDLK_DELETE, 46},
    {SDLK_KP_0, 96},      {SDLK_KP_1, 97},       {SDLK_KP_2, 98},         {SDLK_KP_3, 99},
    {SDLK_KP_4, 100},     {SDLK_KP_5, 101},      {SDLK_KP_6, 102},        {SDLK_KP_7, 103},
    {SDLK_KP_8, 104},     {SDLK_KP_9, 105},      {SDLK_KP_MULTIPLY, 106}, {SDLK_KP_PLUS, 107},
    {SDLK_KP_MINUS, 109}, {SDLK_KP_PERIOD, 110}, {SDLK_KP_DIVIDE, 111},
};

int32_t VirtualKey(SDL_Keycode key) {
  if (key >= SDLK_a && key <= SDLK_z) return 'A' + (key - SDLK_a);
  if (key >= SDLK_0 && key <= SDLK_9) return '0' + (key - SDLK_0);
  if (key >= SDLK_F1 && key <= SDLK_F12) return 112 + (key - SDLK_F1);
  for (const auto& k : kKeys)
    if (k.sdl == key) return k.vk;
  return 0;
}

// The SDL scancode of a virtual-key code, for direct key queries; the first
// SDL key that maps to the code decides.
SDL_Scancode ScancodeOf(int32_t vk) {
  SDL_Keycode key = SDLK_UNKNOWN;
  if (vk >= 'A' && vk <= 'Z')
    key = SDLK_a + (vk - 'A');
  else if (vk >= '0' && vk <= '9')
    key = SDLK_0 + (vk - '0');
  else if (vk >= 112 && vk <= 123)
    key = SDLK_F1 + (vk - 112);
  else
    for (const auto& k : kKeys)
      if (k.vk == vk) {
        key = k.sdl;
        break;
      }
  return key == SDLK_UNKNOWN ? SDL_SCANCODE_UNKNOWN : SDL_GetScancodeFromKey(key);
}

// Keys whose press also types a character, as the desktop's own character
// messages do (SDL reports only printable text).
int32_t TypedControlChar(SDL_Keycode key) {
  switch (key) {
    case SDLK_BACKSPACE:
      return 8;
    case SDLK_TAB:
      return 9;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return 13;
    case SDLK_ESCAPE:
      return 27;
    default:
      return 0;
  }
}

// An SDL axis (-32768..32767) as the game's 0..65535.
int32_t AxisValue(SDL_Joystick* j, int axis) {
  if (axis >= SDL_JoystickNumAxes(j)) return 32767;
  return static_cast<int32_t>(SDL_JoystickGetAxis(j, axis)) + 32768;
}

// A hat position in hundredths of degrees clockwise from up; 65535 centred.
int32_t PovValue(uint8_t hat) {
  switch (hat) {
    case SDL_HAT_UP:
      return 0;
    case SDL_HAT_RIGHTUP:
      return 4500;
    case SDL_HAT_RIGHT:
      return 9000;
    case SDL_HAT_RIGHTDOWN:
      return 13500;
    case SDL_HAT_DOWN:
      return 18000;
    case SDL_HAT_LEFTDOWN:
      return 22500;
    case SDL_HAT_LEFT:
      return 27000;
    case SDL_HAT_LEFTUP:
      return 31500;
    default:
      return 65535;
  }
}

int32_t ButtonOf(uint8_t sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT:
      return 1;
    case SDL_BUTTON_RIGHT:
      return 2;
    case SDL_BUTTON_MIDDLE:
      return 3;
    default:
      return 0;
  }
}

void PrintToTerminal(const std::string& text) {
  std::fprintf(stderr, "%s\n", Platform_TerminalText(text).c_str());
  std::fflush(stderr);
}

// The title the desktop gets for a caption. Window managers give a window
// without a title a name of their own ("Unnamed Window"); a blank title
// keeps the title bar as empty as the game left it.
std::string TitleOf(const std::string& caption) {
  std::string title = Platform_TextToUtf8(caption);
  return title.empty() ? " " : title;
}

// Whether the X window manager makes a window full screen when the window
// asks: one runs (it names its own window on the root window, and that
// window names itself) and lists the full-screen state among those it
// supports. Without one a window that asks stays as it was. Other video
// drivers are taken at their word. The few X calls go to the libX11 that
// SDL has loaded, looked up by name, on a connection of their own.
using XDisplay = struct _XDisplay;
using XId = unsigned long;
int IgnoreXError(XDisplay*, void*) { return 0; }

bool WindowManagerDoesFullScreen() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || SDL_strcmp(driver, "x11") != 0) return true;
  void* lib = SDL_LoadObject("libX11.so.6");
  if (!lib) return true;
  using TErrorHandler = int (*)(XDisplay*, void*);
  auto openDisplay = reinterpret_cast<XDisplay* (*)(const char*)>(SDL_LoadFunction(lib, "XOpenDisplay"));
  auto closeDisplay = reinterpret_cast<int (*)(XDisplay*)>(SDL_LoadFunction(lib, "XCloseDisplay"));
  auto rootWindow = reinterpret_cast<XId (*)(XDisplay*)>(SDL_LoadFunction(lib, "XDefaultRootWindow"));
  auto internAtom =
      reinterpret_cast<XId (*)(XDisplay*, const char*, int)>(SDL_LoadFunction(lib, "XInternAtom"));
  auto getProperty =
      reinterpret_cast<int (*)(XDisplay*, XId, XId, long, long, int, XId, XId*, int*, unsigned long*,
                               unsigned long*, unsigned char**)>(SDL_LoadFunction(lib, "XGetWindowProperty"));
  auto xFree = reinterpret_cast<int (*)(void*)>(SDL_LoadFunction(lib, "XFree"));
  auto setErrorHandler =
      reinterpret_cast<TErrorHandler (*)(TErrorHandler)>(SDL_LoadFunction(lib, "XSetErrorHandler"));
  auto sync = reinterpret_cast<int (*)(XDisplay*, int)>(SDL_LoadFunction(lib, "XSync"));
  XDisplay* display = nullptr;
  bool found = openDisplay && closeDisplay && rootWindow && internAtom && getProperty && xFree &&
               setErrorHandler && sync;
  if (!found || !(display = openDisplay(nullptr))) {
    SDL_UnloadObject(lib);
    return true;
  }
  const XId kAtomType = 4, kWindowType = 33;  // XA_ATOM, XA_WINDOW
  // The 32-bit items of a property (Xlib hands them out as longs); empty
  // when it is missing, of another type, or on a window that is gone.
  auto items = [&](XId window, XId property, XId type) {
    std::vector<XId> out;
    XId actualType = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (getProperty(display, window, property, 0, 4096, 0, type, &actualType, &format, &count, &after,
                    &data) == 0 &&
        data && actualType == type && format == 32) {
      const XId* values = reinterpret_cast<const XId*>(data);
      out.assign(values, values + count);
    }
    if (data) xFree(data);
    return out;
  };
  TErrorHandler previous = setErrorHandler(IgnoreXError);
  XId root = rootWindow(display);
  XId check = internAtom(display, "_NET_SUPPORTING_WM_CHECK", 0);
  std::vector<XId> manager = items(root, check, kWindowType);
  bool running = manager.size() == 1 && items(manager[0], check, kWindowType) == manager;
  bool answer = false;
  if (running) {
    XId fullScreen = internAtom(display, "_NET_WM_STATE_FULLSCREEN", 0);
    for (XId atom : items(root, internAtom(display, "_NET_SUPPORTED", 0), kAtomType))
      answer = answer || atom == fullScreen;
  }
  sync(display, 0);
  setErrorHandler(previous);
  closeDisplay(display);
  SDL_UnloadObject(lib);
  return answer;
}

class CPlatformSdl : public CPlatformWithPlayer {
 public:
  ~CPlatformSdl() override {
    CloseDialog();
    CloseWindow();
    CloseAudio();
    // The sound goes before our reference on SDL's audio subsystem.
    player_.Stop();
    for (SDL_Joystick*& j : joysticks_)
      if (j) SDL_JoystickClose(j);
    if (joystickStarted_) SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (audioStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  bool HasDisplay() const override { return true; }

  void MessageBox(const std::string& text) override {
    std::string body = Platform_TextToUtf8(Platform_TerminalText(text));
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, TitleOf("").c_str(), body.c_str(), window_) == 0)
      return;
    PrintToTerminal(text);
  }

  bool OpenWindow(int32_t width, int32_t height, const std::string& caption) override {
    if (width <= 0 || height <= 0 || !StartVideo()) return false;
    // Until a frame composes the game's caption the window has no title.
    std::string title = TitleOf(caption);
    if (window_) {
      SDL_SetWindowSize(window_, width, height);
      SDL_SetWindowTitle(window_, title.c_str());
      return true;
    }
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                               SDL_WINDOW_HIDDEN);
    if (!window_) return false;
    renderer_ = SDL_CreateRenderer(window_, -1, vsync_ ? SDL_RENDERER_PRESENTVSYNC : 0);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
      CloseWindow();
      return false;
    }
    ApplySetup();
    SDL_ShowWindow(window_);
    return true;
  }

  // Full screen is SDL's desktop full screen (or, with no window manager to
  // grant it, a borderless window over the whole screen): the exclusive
  // display modes of old are not asked of today's desktops (the frame is
  // scaled instead).
  void SetupWindow(const TWindowSetup& setup) override {
    windowSetup_ = setup;
    if (window_) ApplySetup();
  }

  void ClientSize(int32_t& width, int32_t& height) const override {
    if (!window_) {
      CPlatform::ClientSize(width, height);
      return;
    }
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    width = w;
    height = h;
  }

  void SetFramePlacement(int32_t x, int32_t y, int32_t width, int32_t height) override {
    placement_ = SDL_Rect{x, y, width, height};
  }

  void SetCaption(const std::string& caption) override {
    if (caption == caption_) return;
    caption_ = caption;
    if (window_) SDL_SetWindowTitle(window_, TitleOf(caption).c_str());
  }

  void SetCursorShape(int32_t shape) override {
    cursorShape_ = shape;
    if (StartVideo()) SDL_ShowCursor(shape == -1 ? SDL_DISABLE : SDL_ENABLE);
  }

  void ScreenSize(int32_t& width, int32_t& height) const override {
    SDL_DisplayMode mode;
    int display = window_ ? SDL_GetWindowDisplayIndex(window_) : 0;
    if (videoStarted_ && SDL_GetDesktopDisplayMode(display < 0 ? 0 : display, &mode) == 0) {
      width = mode.w;
      height = mode.h;
      return;
    }
    CPlatform::ScreenSize(width, height);
  }

  void SetVerticalSync(bool on) override {
    vsync_ = on;
    if (renderer_) SDL_RenderSetVSync(renderer_, on ? 1 : 0);
  }

  void SetGammaRamp(const uint16_t* red, const uint16_t* green, const uint16_t* blue) override {
    if (window_) SDL_SetWindowGammaRamp(window_, red, green, blue);
  }

  void CloseWindow() override {
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    texture_ = nullptr;
    renderer_ = nullptr;
    window_ = nullptr;
    textureWidth_ = textureHeight_ = 0;
  }

  bool WindowOpen() const override { return window_ != nullptr; }
  int64_t WindowHandle() const override { return window_ ? SDL_GetWindowID(window_) : 0; }

  void PresentFrame(const uint32_t* pixels, int32_t width, int32_t height, int32_t pitch) override {
    if (!renderer_ || !pixels || width <= 0 || height <= 0 || pitch < width) return;
    if (!texture_ || textureWidth_ != width || textureHeight_ != height) {
      if (texture_) SDL_DestroyTexture(texture_);
      // Pixels stay square and sharp when the window scales the frame.
      SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
      texture_ =
          SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, width, height);
      if (!texture_) return;
      textureWidth_ = width;
      textureHeight_ = height;
    }
    SDL_UpdateTexture(texture_, nullptr, pixels, pitch * static_cast<int>(sizeof(uint32_t)));
    ShowFrame();
  }

  void PumpEvents(int64_t) override {
    if (!videoStarted_) return;
    SDL_Event e;
    std::deque<TPlatformEvent> out;
    bool exposed = false;
    while (SDL_PollEvent(&e)) {
      // What a dialog left behind when it closed is not the game's.
      if (dialog_ == nullptr && dialogId_ != 0 && WindowOf(e) == dialogId_) continue;
      if (GameWindowExposed(e)) exposed = true;
      Translate(e, out);
    }
    if (exposed) ShowFrame();
    for (const TPlatformEvent& event : out) PushEvent(event);
  }

  bool OpenDialog(const TDialogSetup& setup) override {
    if (!StartVideo()) return false;
    CloseDialog();
    int w = setup.clientWidth, h = setup.clientHeight;
    int x = setup.x < 0 ? SDL_WINDOWPOS_CENTERED : setup.x;
    int y = setup.y < 0 ? SDL_WINDOWPOS_CENTERED : setup.y;
    Uint32 flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_ALWAYS_ON_TOP;
    if (!setup.border) flags |= SDL_WINDOW_BORDERLESS;
    if (setup.fullScreen) {
      flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
      ScreenSize(w, h);
    } else if (setup.overGame && window_) {
      SDL_GetWindowPosition(window_, &x, &y);
      SDL_GetWindowSize(window_, &w, &h);
      flags |= SDL_WINDOW_BORDERLESS;
    }
    if (w <= 0 || h <= 0) return false;
    dialog_ = SDL_CreateWindow(TitleOf(setup.caption).c_str(), x, y, w, h, flags);
    if (!dialog_) return false;
    dialogRenderer_ = SDL_CreateRenderer(dialog_, -1, 0);
    if (!dialogRenderer_) dialogRenderer_ = SDL_CreateRenderer(dialog_, -1, SDL_RENDERER_SOFTWARE);
    if (!dialogRenderer_) {
      CloseDialog();
      return false;
    }
    dialogId_ = SDL_GetWindowID(dialog_);
    dialogWidth_ = w;
    dialogHeight_ = h;
    if (window_) SDL_SetWindowModalFor(dialog_, window_);
    SDL_ShowWindow(dialog_);
    SDL_RaiseWindow(dialog_);
    dialogEvents_.clear();
    return true;
  }

  void CloseDialog() override {
    bool wasOpen = dialog_ != nullptr;
    if (dialogTexture_) SDL_DestroyTexture(dialogTexture_);
    if (dialogRenderer_) SDL_DestroyRenderer(dialogRenderer_);
    if (dialog_) SDL_DestroyWindow(dialog_);
    dialogTexture_ = nullptr;
    dialogRenderer_ = nullptr;
    dialog_ = nullptr;
    dialogTextureWidth_ = dialogTextureHeight_ = 0;
    dialogEvents_.clear();
    if (!window_) return;
    SDL_RaiseWindow(window_);
    // Where the dialog was, the game shows again at once, whether or not
    // the game goes on to present another frame before its next events.
    if (wasOpen) ShowFrame();
  }

  bool MouseOnScreen(int32_t& x, int32_t& y) const override {
    if (!videoStarted_) return false;
    int mx = 0, my = 0;
    SDL_GetGlobalMouseState(&mx, &my);
    x = mx;
    y = my;
    return true;
  }

  void DialogSize(int32_t& width, int32_t& height) const override {
    width = dialog_ ? dialogWidth_ : 0;
    height = dialog_ ? dialogHeight_ : 0;
  }

  void PresentDialog(const uint32_t* pixels, int32_t width, int32_t height, int32_t pitch) override {
    if (!dialogRenderer_ || !pixels || width <= 0 || height <= 0 || pitch < width) return;
    if (!dialogTexture_ || dialogTextureWidth_ != width || dialogTextureHeight_ != height) {
      if (dialogTexture_) SDL_DestroyTexture(dialogTexture_);
      dialogTexture_ = SDL_CreateTexture(dialogRenderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                         width, height);
      if (!dialogTexture_) return;
      dialogTextureWidth_ = width;
      dialogTextureHeight_ = height;
    }
    SDL_UpdateTexture(dialogTexture_, nullptr, pixels, pitch * static_cast<int>(sizeof(uint32_t)));
    SDL_RenderClear(dialogRenderer_);
    SDL_RenderCopy(dialogRenderer_, dialogTexture_, nullptr, nullptr);
    SDL_RenderPresent(dialogRenderer_);
  }

  bool DialogEvent(TPlatformEvent& out, int32_t timeoutMs) override {
    if (!dialog_) return false;
    SDL_Event e;
    bool waited = false;
    while (dialogEvents_.empty()) {
      int got = waited ? SDL_PollEvent(&e) : SDL_WaitEventTimeout(&e, timeoutMs < 0 ? 0 : timeoutMs);
      waited = true;
      if (!got) return false;
      // The game window beneath still repaints as the dialog moves over it.
      if (GameWindowExposed(e)) ShowFrame();
      // Modal: only the dialog's own input counts.
      if (WindowOf(e) != dialogId_) continue;
      Translate(e, dialogEvents_);
    }
    out = dialogEvents_.front();
    dialogEvents_.pop_front();
    return true;
  }

  // A window keeps delivering what the player does.
  bool PumpWaiting() override {
    PumpEvents(0);
    return videoStarted_;
  }

  bool KeyDown(int32_t code) override {
    if (!videoStarted_ || code < 0 || code > 255) return false;
    SDL_PumpEvents();
    int count = 0;
    const Uint8* keys = SDL_GetKeyboardState(&count);
    SDL_Scancode sc = ScancodeOf(code);
    return keys && sc != SDL_SCANCODE_UNKNOWN && static_cast<int>(sc) < count && keys[sc] != 0;
  }

  bool NumLock() override { return videoStarted_ && (SDL_GetModState() & KMOD_NUM) != 0; }

  void SetNumLock(bool on) override {
    if (!videoStarted_) return;
    SDL_Keymod mod = SDL_GetModState();
    SDL_SetModState(static_cast<SDL_Keymod>(on ? (mod | KMOD_NUM) : (mod & ~KMOD_NUM)));
  }

  bool JoystickRead(int32_t id, TJoystickState& out) override {
    SDL_Joystick* j = Joystick(id);
    if (!j) return false;
    SDL_JoystickUpdate();
    out.x = AxisValue(j, 0);
    out.y = AxisValue(j, 1);
    out.z = AxisValue(j, 2);
    out.r = AxisValue(j, 3);
    out.u = AxisValue(j, 4);
    out.v = AxisValue(j, 5);
    out.buttons = 0;
    int buttons = SDL_JoystickNumButtons(j);
    for (int b = 0; b < buttons && b < 32; ++b)
      if (SDL_JoystickGetButton(j, b)) out.buttons |= 1u << b;
    out.pov = SDL_JoystickNumHats(j) > 0 ? PovValue(SDL_JoystickGetHat(j, 0)) : 65535;
    return true;
  }

  bool JoystickCaps(int32_t id, TJoystickCaps& out) override {
    SDL_Joystick* j = Joystick(id);
    if (!j) return false;
    const char* name = SDL_JoystickName(j);
    out.name = name ? Platform_TextFromUtf8(name) : std::string();
    out.axes = SDL_JoystickNumAxes(j);
    out.buttons = SDL_JoystickNumButtons(j);
    out.hasPov = SDL_JoystickNumHats(j) > 0;
    return true;
  }

  // With a real device the sound runs in real time, so the clock does too.
  void SetFast(bool) override {}

  bool ClipboardHasText() override { return StartVideo() && SDL_HasClipboardText() == SDL_TRUE; }

  std::string ClipboardText() override {
    if (!StartVideo()) return std::string();
    char* text = SDL_GetClipboardText();
    std::string out = text ? Platform_TextFromUtf8(text) : std::string();
    SDL_free(text);
    return out;
  }

  void SetClipboardText(const std::string& text) override {
    if (StartVideo()) SDL_SetClipboardText(Platform_TextToUtf8(text).c_str());
  }

  bool HasAudioDevice() override {
    if (!StartAudio()) return false;
    const char* driver = SDL_GetCurrentAudioDriver();
    // Every driver but the silent one reaches somewhere (the disk driver a
    // file that SDL_DISKAUDIOFILE names).
    if (!driver || SDL_strcmp(driver, "dummy") == 0) return false;
    // -1: the driver cannot list its devices, but the default one may still open.
    return SDL_GetNumAudioDevices(0) != 0;
  }

  bool StartSound(TAudioMixFn mix) override {
    if (!player_.DeviceRunning()) {
      // Music opened silently (without a device) keeps that mixer; the
      // runner starts the device before any sound is made.
      if (player_.OpenSilently() || !HasAudioDevice()) return false;
    }
    return player_.Start(mix);
  }
  bool SoundOnDevice() const override { return player_.DeviceRunning(); }

  bool OpenAudio(const TAudioFormat& format) override {
    if (format.frequency <= 0 || format.channels <= 0 || format.channels > 8 || !StartAudio()) return false;
    CloseAudio();
    SDL_AudioSpec want{};
    want.freq = format.frequency;
    want.format = AUDIO_S16SYS;
    want.channels = static_cast<uint8_t>(format.channels);
    want.samples = 1024;
    want.callback = nullptr;  // samples are queued
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (device_ == 0) return false;
    SDL_PauseAudioDevice(device_, 0);
    return true;
  }

  void CloseAudio() override {
    if (device_) SDL_CloseAudioDevice(device_);
    device_ = 0;
  }

  bool AudioOpen() const override { return device_ != 0; }

  bool QueueAudio(const int16_t* samples, size_t count) override {
    if (!device_) return false;
    if (count == 0) return true;
    return SDL_QueueAudio(device_, samples, static_cast<Uint32>(count * sizeof(int16_t))) == 0;
  }

 private:
  bool StartVideo() {
    if (!videoStarted_) videoStarted_ = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    return videoStarted_;
  }
  // Joystick 1 is the first device, 2 the second; opened on first use and
  // dropped when it is unplugged.
  SDL_Joystick* Joystick(int32_t id) {
    if (id != 1 && id != 2) return nullptr;
    if (!joystickStarted_) {
      joystickStarted_ = SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0;
      if (!joystickStarted_) return nullptr;
    }
    SDL_Joystick*& j = joysticks_[id - 1];
    if (j && !SDL_JoystickGetAttached(j)) {
      SDL_JoystickClose(j);
      j = nullptr;
    }
    if (!j && id - 1 < SDL_NumJoysticks()) j = SDL_JoystickOpen(id - 1);
    return j;
  }
  bool StartAudio() {
    if (!audioStarted_) audioStarted_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    return audioStarted_;
  }

  // Draws the last frame where the placement puts it, on black, and shows
  // it: after a new frame, and for a paint request (whatever covered the
  // window has moved or gone). Before the first frame the window is black.
  void ShowFrame() {
    if (!renderer_) return;
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    // The placement is in window coordinates; a high-density output has
    // more pixels than that.
    int ww = 0, wh = 0, ow = 0, oh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    bool placed = placement_.w > 0 && placement_.h > 0 && ww > 0 && wh > 0;
    SDL_Rect to{placed ? placement_.x * ow / ww : 0, placed ? placement_.y * oh / wh : 0,
                placed ? placement_.w * ow / ww : ow, placed ? placement_.h * oh / wh : oh};
    if (texture_) SDL_RenderCopy(renderer_, texture_, nullptr, &to);
    SDL_RenderPresent(renderer_);
  }

  // A paint request for the game window.
  bool GameWindowExposed(const SDL_Event& e) const {
    return window_ && e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_EXPOSED &&
           e.window.windowID == SDL_GetWindowID(window_);
  }

  // The window an event belongs to; 0 for events of no window.
  static Uint32 WindowOf(const SDL_Event& e) {
    switch (e.type) {
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        return e.key.windowID;
      case SDL_TEXTINPUT:
        return e.text.windowID;
      case SDL_MOUSEMOTION:
        return e.motion.windowID;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        return e.button.windowID;
      case SDL_MOUSEWHEEL:
        return e.wheel.windowID;
      case SDL_WINDOWEVENT:
        return e.window.windowID;
      default:
        return 0;
    }
  }

  // One SDL event as the runner's events (a key that types a control
  // character gives two; typed text one per character).
  void Translate(const SDL_Event& e, std::deque<TPlatformEvent>& into) {
    TPlatformEvent out;
    switch (e.type) {
      case SDL_QUIT:
        out.kind = TPlatformEventKind::Quit;
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        out.kind = e.type == SDL_KEYDOWN ? TPlatformEventKind::KeyDown : TPlatformEventKind::KeyUp;
        out.code = VirtualKey(e.key.keysym.sym);
        if (out.code == 0) return;
        Uint16 mod = e.key.keysym.mod;
        out.mods =
            static_cast<uint8_t>(((mod & KMOD_SHIFT) ? kModShift : 0) | ((mod & KMOD_CTRL) ? kModCtrl : 0) |
                                 ((mod & KMOD_ALT) ? kModAlt : 0));
        if (e.type == SDL_KEYDOWN) {
          if (int32_t c = TypedControlChar(e.key.keysym.sym)) {
            into.push_back(out);
            out.kind = TPlatformEventKind::Char;
            out.code = c;
          }
        }
        break;
      }
      case SDL_TEXTINPUT: {
        // Typed text as the game's 8-bit characters, one event each.
        std::string text = Platform_TextFromUtf8(e.text.text);
        out.kind = TPlatformEventKind::Char;
        for (char c : text) {
          out.code = static_cast<unsigned char>(c);
          into.push_back(out);
        }
        return;
      }
      case SDL_MOUSEMOTION:
        out.kind = TPlatformEventKind::MouseMove;
        out.x = e.motion.x;
        out.y = e.motion.y;
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        out.kind =
            e.type == SDL_MOUSEBUTTONDOWN ? TPlatformEventKind::MouseDown : TPlatformEventKind::MouseUp;
        out.code = ButtonOf(e.button.button);
        out.x = e.button.x;
        out.y = e.button.y;
        if (out.code == 0) return;
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
          out.kind = TPlatformEventKind::FocusGained;
        else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
          out.kind = TPlatformEventKind::FocusLost;
        else if (e.window.event == SDL_WINDOWEVENT_CLOSE && dialog_ && e.window.windowID == dialogId_)
          out.kind = TPlatformEventKind::Quit;  // the dialog's close button
        else if (e.window.event == SDL_WINDOWEVENT_EXPOSED && dialog_ && e.window.windowID == dialogId_)
          out.kind = TPlatformEventKind::FocusGained;  // repaint
        else
          return;
        break;
      default:
        return;
    }
    into.push_back(out);
  }

  SDL_Window* dialog_ = nullptr;
  SDL_Renderer* dialogRenderer_ = nullptr;
  SDL_Texture* dialogTexture_ = nullptr;
  Uint32 dialogId_ = 0;
  int32_t dialogWidth_ = 0, dialogHeight_ = 0;
  int32_t dialogTextureWidth_ = 0, dialogTextureHeight_ = 0;
  std::deque<TPlatformEvent> dialogEvents_;
  bool videoStarted_ = false;
  bool audioStarted_ = false;
  bool joystickStarted_ = false;
  SDL_Joystick* joysticks_[2] = {nullptr, nullptr};
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  int32_t textureWidth_ = 0, textureHeight_ = 0;
  SDL_Rect placement_{0, 0, 0, 0};
  bool vsync_ = false;

  void ApplySetup() {
    const TWindowSetup& w = windowSetup_;
    if (w.full && WindowManagerDoesFullScreen()) {
      SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
    } else if (w.full) {
      // Nobody to ask (a bare X server, a kiosk): the window covers the
      // screen it is on by itself, without a border, above the others.
      SDL_SetWindowFullscreen(window_, 0);
      SDL_SetWindowBordered(window_, SDL_FALSE);
      int display = SDL_GetWindowDisplayIndex(window_);
      SDL_Rect bounds{0, 0, 0, 0};
      if (SDL_GetDisplayBounds(display < 0 ? 0 : display, &bounds) == 0 && bounds.w > 0 && bounds.h > 0) {
        SDL_SetWindowPosition(window_, bounds.x, bounds.y);
        SDL_SetWindowSize(window_, bounds.w, bounds.h);
      }
      SDL_RaiseWindow(window_);
    } else {
      SDL_SetWindowFullscreen(window_, 0);
      // SDL cannot take the caption buttons away from a bordered window;
      // hiding them is left to the desktop.
      SDL_SetWindowBordered(window_, w.border ? SDL_TRUE : SDL_FALSE);
      if (w.clientWidth > 0 && w.clientHeight > 0) SDL_SetWindowSize(window_, w.clientWidth, w.clientHeight);
      SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
    SDL_SetWindowAlwaysOnTop(window_, w.stayOnTop ? SDL_TRUE : SDL_FALSE);
  }
  SDL_AudioDeviceID device_ = 0;
  // (SDL2_mixer on the device, with our mixer in its post-mix hook, and the
  // music tracks: the player of the base.)
};
}  // namespace

std::unique_ptr<CPlatform> Platform_MakeSdl() { return std::make_unique<CPlatformSdl>(); }
