// The loading window and our own pictures for it.
#include "Forms_Load.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "../Platform/Platform_Window.h"
#include "../Values/Value_RValue.h"

namespace {
// 0x00BBGGRR from three channels.
constexpr uint32_t Rgb(int r, int g, int b) {
  return static_cast<uint32_t>(r) | (static_cast<uint32_t>(g) << 8) | (static_cast<uint32_t>(b) << 16);
}

// The channel-wise mix of two colours, t in 0..1.
uint32_t Mix(uint32_t a, uint32_t b, double t) {
  auto ch = [&](int shift) {
    double x = ((a >> shift) & 0xFF) * (1 - t) + ((b >> shift) & 0xFF) * t;
    return static_cast<uint32_t>(std::lround(x)) << shift;
  };
  return ch(0) | ch(8) | ch(16);
}

void VerticalGradient(CBitmap24& bm, uint32_t top, uint32_t bottom) {
  int32_t h = bm.Height();
  for (int32_t y = 0; y < h; ++y) {
    uint32_t c = Mix(top, bottom, h > 1 ? double(y) / (h - 1) : 0);
    for (int32_t x = 0; x < bm.Width(); ++x) bm.SetPixel(x, y, c);
  }
}

// A one-pixel frame: light on the top and left edges, dark on the others.
void Frame(CBitmap24& bm, int32_t inset, uint32_t light, uint32_t dark) {
  int32_t l = inset, t = inset, r = bm.Width() - 1 - inset, b = bm.Height() - 1 - inset;
  for (int32_t x = l; x <= r; ++x) {
    bm.SetPixel(x, t, light);
    bm.SetPixel(x, b, dark);
  }
  for (int32_t y = t; y <= b; ++y) {
    bm.SetPixel(l, y, light);
    bm.SetPixel(r, y, dark);
  }
}

// A picture stretched over the rectangle, nearest pixel.
void Stretch(DDSurface& surface, const CBitmap24& picture, const TRect& r) {
  if (picture.Empty() || r.right <= r.left || r.bottom <= r.top) return;
  DDSurface source;
  if (!source.Create(picture.Width(), picture.Height(), false, 0, false)) return;
  source.PutBitmap(picture, 0, 0, false);
  surface.Draw(r.left, r.top, source, true, double(r.right - r.left) / picture.Width(),
               double(r.bottom - r.top) / picture.Height());
}

// A picture from the settings; false when absent or not a picture.
bool Decode(const std::unique_ptr<CStream>& stream, CBitmap24& out) {
  if (!stream) return false;
  std::unique_ptr<CBitmap24> bm = Bitmap24_Decode(stream.get());
  if (!bm) return false;
  out = std::move(*bm);
  return true;
}

// ---- the window on the screen ----

// The loading window, open only while a game file loads (per process).
std::unique_ptr<TLoadForm> g_form;
std::unique_ptr<DDSurface> g_surface;

void Present() {
  if (!g_form || !g_surface) return;
  g_surface->ResetClip();
  g_form->Paint(*g_surface);
  CPlatform& platform = Platform();
  platform.PresentDialog(g_surface->Pixels(), g_surface->Width(), g_surface->Height(), g_surface->Width());
  // What the player does to it meanwhile is not anybody's; taking it keeps
  // the desktop from thinking the program hangs.
  TPlatformEvent ignored;
  while (platform.DialogEvent(ignored, 0)) {
  }
}

void HideWindow() {
  if (!g_form) return;
  Platform().CloseDialog();
  g_form.reset();
  g_surface.reset();
}

void ShowWindow(bool showCaption) {
  HideWindow();
  CPlatform& platform = Platform();
  if (!platform.HasDisplay()) return;
  auto form = std::make_unique<TLoadForm>();
  form->Setup(Options, showCaption);
  auto surface = std::make_unique<DDSurface>();
  if (!surface->Create(form->Width(), form->Height(), false, 0, false)) return;
  if (!platform.OpenDialog(form->setup)) return;
  g_form = std::move(form);
  g_surface = std::move(surface);
  Present();
}

void ProgressWindow(int percent, const std::string& caption) {
  if (!g_form) return;
  g_form->Progress(percent, caption);
  Present();
}
}  // namespace

CBitmap24 LoadForm_DefaultImage() {
  CBitmap24 bm(TLoadForm::kDefaultWidth, TLoadForm::kDefaultHeight);
  VerticalGradient(bm, Rgb(46, 74, 128), Rgb(14, 24, 48));
  // A lighter band behind the title, fading out towards the right.
  for (int32_t y = 12; y < 44; ++y)
    for (int32_t x = 0; x < bm.Width(); ++x) {
      double t = 0.35 * (1 - double(x) / bm.Width());
      bm.SetPixel(x, y, Mix(bm.Pixel(x, y), Rgb(120, 160, 220), t));
    }
  Frame(bm, 0, Rgb(150, 180, 230), Rgb(4, 8, 20));
  Frame(bm, 1, Rgb(90, 120, 180), Rgb(10, 18, 40));
  // The name, in pixels of our own rather than a font, so the picture is
  // the same wherever it is drawn: "tessaly" in 5 x 7 cells at 3x.
  static const char* const kGlyphs[7] = {
      // t     e      s      s      a      l      y
      ".#... ..... ..... ..... ..... .##.. .....", ".#... .###. .###. .###. .###. ..#.. #...#",
      "####. #...# #.... #.... ....# ..#.. #...#", ".#... ##### .###. .###. .#### ..#.. .####",
      ".#... #.... ....# ....# #...# ..#.. ....#", ".#..# #...# #...# #...# #..## ..#.. #...#",
      "..##. .###. .###. .###. .##.# .###. .###.",
  };
  const int32_t scale = 3, left = 24, top = 16;
  for (int32_t row = 0; row < 7; ++row)
    for (int32_t col = 0; kGlyphs[row][col]; ++col) {
      if (kGlyphs[row][col] != '#') continue;
      for (int32_t dy = 0; dy < scale; ++dy)
        for (int32_t dx = 0; dx < scale; ++dx) {
          int32_t x = left + col * scale + dx, y = top + row * scale + dy;
          bm.SetPixel(x + 1, y + 1, Rgb(8, 12, 28));  // shadow
          bm.SetPixel(x, y, Rgb(236, 242, 255));
        }
    }
  return bm;
}

CBitmap24 LoadForm_DefaultEmptyBar() {
  CBitmap24 bm(289, TLoadForm::kEmptyHeight);
  // Light enough for the black caption drawn over it.
  VerticalGradient(bm, Rgb(178, 190, 212), Rgb(226, 232, 244));
  Frame(bm, 0, Rgb(6, 10, 20), Rgb(130, 160, 210));
  return bm;
}

CBitmap24 LoadForm_DefaultFullBar() {
  CBitmap24 bm(64, TLoadForm::kFullHeight);
  VerticalGradient(bm, Rgb(150, 215, 255), Rgb(40, 140, 220));
  for (int32_t x = 0; x < bm.Width(); ++x) bm.SetPixel(x, 0, Rgb(220, 245, 255));
  return bm;
}

void TLoadForm::Setup(const TOptions& options, bool showCaption) {
  if (!(options.showOwnLoadingImage && Decode(options.loadingImage, image_)))
    image_ = LoadForm_DefaultImage();
  empty_ = LoadForm_DefaultEmptyBar();
  full_ = LoadForm_DefaultFullBar();
  if (options.progressBar == 2) {
    Decode(options.backImage, empty_);
    Decode(options.frontImage, full_);
  }
  barVisible_ = options.progressBar > 0;
  labelVisible_ = showCaption && options.progressBar > 0;
  setup = TDialogSetup();
  setup.clientWidth = image_.Width();
  setup.clientHeight = image_.Height();
  setup.border = false;
  percent_ = 0;
  caption_ = "Loading";
}

void TLoadForm::Progress(int percent, const std::string& caption) {
  percent_ = percent;
  caption_ = caption;
  Invalidate();
}

TRect TLoadForm::EmptyRect() const {
  int32_t top = Height() - 32;
  return TRect{kBarLeft, top, kBarLeft + std::max(0, Width() - 2 * kBarLeft), top + kEmptyHeight};
}

TRect TLoadForm::FullRect() const {
  TRect empty = EmptyRect();
  int32_t emptyWidth = empty.right - empty.left;
  int64_t w = Value_RoundToInt64(double(percent_) * emptyWidth / 100);
  int32_t top = Height() - 30;
  return TRect{kBarLeft, top, kBarLeft + static_cast<int32_t>(std::clamp<int64_t>(w, 0, emptyWidth)),
               top + kFullHeight};
}

void TLoadForm::Paint(DDSurface& surface) {
  surface.PutBitmap(image_, 0, 0, false);
  if (barVisible_) {
    Stretch(surface, empty_, EmptyRect());
    Stretch(surface, full_, FullRect());
  }
  if (labelVisible_) {
    TFont* font = Font_Get(Form_DefaultFont());
    TRect label{kBarLeft + 4, Height() - 32, Width() - kBarLeft, Height() - 32 + kEmptyHeight};
    int32_t y = label.top + (kEmptyHeight - Font_Metrics(font).height) / 2;
    Form_Text(surface, font, label.left, y, caption_, kFormText);
  }
}

void LoadForm_Install() {
  TLoadingHooks hooks;
  hooks.show = ShowWindow;
  hooks.progress = ProgressWindow;
  hooks.hide = HideWindow;
  Platform_SetLoadingHooks(hooks);
}
