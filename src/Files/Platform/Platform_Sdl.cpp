// The SDL2 backend: message boxes, the game window with its streaming
// texture, events, the clipboard and the audio device.
#include <SDL2/SDL.h>

#include <cstdio>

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

class CPlatformSdl : public CPlatform {
 public:
  ~CPlatformSdl() override {
    CloseWindow();
    CloseAudio();
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (audioStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  bool HasDisplay() const override { return true; }

  void MessageBox(const std::string& text) override {
    std::string body = Platform_TextToUtf8(Platform_TerminalText(text));
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, "", body.c_str(), window_) == 0) return;
    PrintToTerminal(text);
  }

  TErrorChoice ErrorBox(const std::string& text, bool fatal) override {
    SDL_MessageBoxButtonData buttons[2] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 0, "Abort"},
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 1, "Ignore"},
    };
    std::string body = Platform_TextToUtf8(Platform_TerminalText(text));
    SDL_MessageBoxData data{SDL_MESSAGEBOX_ERROR, window_, "Error", body.c_str(),
                            fatal ? 1 : 2,        buttons, nullptr};
    int hit = -1;
    if (SDL_ShowMessageBox(&data, &hit) == 0)
      return hit == 1 && !fatal ? TErrorChoice::Ignore : TErrorChoice::Abort;
    PrintToTerminal(text);
    return fatal ? TErrorChoice::Abort : TErrorChoice::Ignore;
  }

  bool OpenWindow(int32_t width, int32_t height, const std::string& caption) override {
    if (width <= 0 || height <= 0 || !StartVideo()) return false;
    std::string title = Platform_TextToUtf8(caption);
    if (window_) {
      SDL_SetWindowSize(window_, width, height);
      SDL_SetWindowTitle(window_, title.c_str());
      return true;
    }
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                               SDL_WINDOW_RESIZABLE);
    if (!window_) return false;
    renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
      CloseWindow();
      return false;
    }
    return true;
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
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
  }

  void PumpEvents(int64_t) override {
    if (!videoStarted_) return;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      TPlatformEvent out;
      switch (e.type) {
        case SDL_QUIT:
          out.kind = TPlatformEventKind::Quit;
          break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
          out.kind = e.type == SDL_KEYDOWN ? TPlatformEventKind::KeyDown : TPlatformEventKind::KeyUp;
          out.code = VirtualKey(e.key.keysym.sym);
          if (out.code == 0) continue;
          break;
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
          if (out.code == 0) continue;
          break;
        case SDL_WINDOWEVENT:
          if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
            out.kind = TPlatformEventKind::FocusGained;
          else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
            out.kind = TPlatformEventKind::FocusLost;
          else
            continue;
          break;
        default:
          continue;
      }
      PushEvent(out);
    }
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
    if (!driver || SDL_strcmp(driver, "dummy") == 0 || SDL_strcmp(driver, "disk") == 0) return false;
    // -1: the driver cannot list its devices, but the default one may still open.
    return SDL_GetNumAudioDevices(0) != 0;
  }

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
  bool StartAudio() {
    if (!audioStarted_) audioStarted_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    return audioStarted_;
  }

  bool videoStarted_ = false;
  bool audioStarted_ = false;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  int32_t textureWidth_ = 0, textureHeight_ = 0;
  SDL_AudioDeviceID device_ = 0;
};
}  // namespace

std::unique_ptr<CPlatform> Platform_MakeSdl() { return std::make_unique<CPlatformSdl>(); }
