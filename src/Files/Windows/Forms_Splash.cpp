// The splash window for pictures, rich text and videos.
#include "Forms_Splash.h"

#include <algorithm>
#include <cmath>

#include "../Graphics/Graphics_Draw.h"
#include "../Platform/Platform_Color.h"
#include "../Platform/Platform_File.h"
#include "../Platform/Platform_Window.h"
#include "../Support/Support_Picture.h"
#include "../World/Option_Main.h"

namespace {
// Frames decoded in one tick at most: a window that was held up (dragged,
// or the machine busy) skips ahead instead of freezing to catch up.
constexpr int32_t kMaxFramesPerTick = 8;
}  // namespace

// Returns the form to an empty state of the given kind before each Load: the picture is freed, the
// video closed and both frame buffers emptied, so nothing from an earlier load carries into this
// one. frameLength_ goes back to 40 ms until LoadVideo works it out from the frame rate, and setup
// is rebuilt so that only full decides full screen.
void TSplashForm::Reset(TSplashKind kind, const std::string& path, bool full) {
  kind_ = kind;
  path_ = path;
  full_ = full;
  delay_ = 0;
  clientWidth_ = clientHeight_ = 0;
  place_ = TRect{};
  picture_.Free();
  text_ = RRichText{};
  layout_ = RRichLayout{};
  background_ = 0;
  video_.Close();
  loop_ = false;
  frame_.clear();
  ahead_.clear();
  haveAhead_ = false;
  aheadTime_ = lastTime_ = loopStart_ = 0;
  frameLength_ = 40;
  ended_ = false;
  framesShown_ = rewinds_ = 0;
  // Splash windows have no border and are placed by their kind.
  setup = TDialogSetup{};
  setup.border = false;
  setup.fullScreen = full;
}

// Reads the whole file and decodes it. When the decoder gives several frames, only the first is
// copied into picture_ and shown. The client area is asked to match that frame's size. On each
// failure, error gets a short phrase, false is returned and the form stays reset as an Image with
// nothing in it.
bool TSplashForm::LoadImage(const std::string& path, bool full, int32_t delayMs, std::string& error) {
  Reset(TSplashKind::Image, path, full);
  std::vector<uint8_t> bytes;
  if (!File_ReadAll(path, bytes)) {
    error = "the file cannot be read";
    return false;
  }
  std::vector<CBitmap24> frames;
  if (!Picture_Decode(bytes, frames, error)) return false;
  if (frames.empty()) {
    error = "it holds no picture";
    return false;
  }
  const CBitmap24& first = frames[0];
  if (!picture_.Create(first.Width(), first.Height(), false, 0, false)) {
    error = "the picture is too large";
    return false;
  }
  picture_.PutBitmap(first, 0, 0, false);
  delay_ = delayMs;
  setup.clientWidth = first.Width();
  setup.clientHeight = first.Height();
  return true;
}

// The bytes go to the rich-text parser as they are, with no check of their encoding. The layout is
// not made here, because it depends on the final client width, which only Resized knows.
bool TSplashForm::LoadText(const std::string& path, bool full, uint32_t background, int32_t delayMs,
                           std::string& error) {
  Reset(TSplashKind::Text, path, full);
  std::vector<uint8_t> bytes;
  if (!File_ReadAll(path, bytes)) {
    error = "the file cannot be read";
    return false;
  }
  text_ = RichText_Parse(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  // Only the low 24 bits are kept, so 0x12345678 becomes 0x345678.
  background_ = background & 0xFFFFFF;
  delay_ = delayMs;
  // Over the game window's client area; its size stands in where there is
  // no game window to cover.
  setup.overGame = !full;
  Platform().ClientSize(setup.clientWidth, setup.clientHeight);
  return true;
}

// A video ignores delay_, which Reset leaves at 0, so only its end, a key or a click closes it.
bool TSplashForm::LoadVideo(const std::string& path, bool full, bool loop, std::string& error) {
  Reset(TSplashKind::Video, path, full);
  if (!video_.Open(path, error)) return false;
  loop_ = loop;
  // Frame length is the rounded milliseconds per frame, at least 1: 25 fps gives 40 ms, 30 fps
  // gives 33 ms, and a rate above 2000 fps would round to 0 and is raised to 1.
  frameLength_ = std::max<int64_t>(1, std::llround(1000.0 / video_.FrameRate()));
  setup.clientWidth = video_.Width();
  setup.clientHeight = video_.Height();
  return true;
}

// Full-screen example: client 800x600 and picture 320x200 give factor min(600/200, 800/320) = 2.5,
// so the picture becomes 800x500 and is placed at x 0, y 50. A non-positive size leaves an empty
// rectangle, which Paint and the video decoder then see as 0x0.
void TSplashForm::Place(int32_t w, int32_t h) {
  if (w <= 0 || h <= 0) {
    place_ = TRect{};
    return;
  }
  int32_t pw = w, ph = h;
  if (full_) {
    double factor = std::min(static_cast<double>(clientHeight_) / h, static_cast<double>(clientWidth_) / w);
    pw = std::max(1, static_cast<int32_t>(std::lround(w * factor)));
    ph = std::max(1, static_cast<int32_t>(std::lround(h * factor)));
  }
  // Windowed, the client area has the picture's size already; should the
  // desktop have made it otherwise, the picture stays centred.
  int32_t x = (clientWidth_ - pw) / 2, y = (clientHeight_ - ph) / 2;
  place_ = TRect{x, y, x + pw, y + ph};
}

// This is where the client size first becomes known, so placement and text layout are done here
// and not in Load. They are redone on every resize.
void TSplashForm::Resized(int32_t width, int32_t height) {
  clientWidth_ = width;
  clientHeight_ = height;
  switch (kind_) {
    case TSplashKind::Image:
      Place(picture_.Width(), picture_.Height());
      break;
    case TSplashKind::Text:
      // The text is laid out for the width inside both borders, at least 1 wide, so a window
      // narrower than 40 pixels still gets a layout.
      layout_ = RichText_Layout(text_, std::max(1, width - 2 * kSplashTextBorder));
      break;
    case TSplashKind::Video: {
      Place(video_.Width(), video_.Height());
      // The first frame is on screen from the start; the next waits its turn.
      int32_t w = place_.right - place_.left, h = place_.bottom - place_.top;
      // Only the first resize decodes: the first frame and one ahead, each frame's time being read
      // right after its NextFrame. If even the first frame fails, framesShown_ stays 0 and Tick
      // closes the window. Frames decoded before a later resize keep the old size until new ones
      // come in.
      if (framesShown_ == 0 && video_.NextFrame(frame_, w, h)) {
        ++framesShown_;
        lastTime_ = video_.FrameTime();
        haveAhead_ = video_.NextFrame(ahead_, w, h);
        aheadTime_ = video_.FrameTime();
      }
      break;
    }
    case TSplashKind::None:
      break;
  }
  Invalidate();
}

void TSplashForm::Paint(DDSurface& surface) {
  switch (kind_) {
    case TSplashKind::Image: {
      // The picture is scaled by placed size over picture size; an empty picture gets a factor of
      // 1 so nothing is divided by zero.
      surface.Fill(0);
      double xs =
          picture_.Width() > 0 ? static_cast<double>(place_.right - place_.left) / picture_.Width() : 1;
      double ys =
          picture_.Height() > 0 ? static_cast<double>(place_.bottom - place_.top) / picture_.Height() : 1;
      surface.Draw(place_.left, place_.top, picture_, true, xs, ys);
      break;
    }
    case TSplashKind::Text: {
      surface.Fill(background_);
      // The clip is narrowed so the text cannot spill into the border, then put back so later
      // drawing on this surface sees the clip it had.
      TRect old = surface.Clip();
      surface.SetClip(TRect{kSplashTextBorder, kSplashTextBorder, surface.Width() - kSplashTextBorder,
                            surface.Height() - kSplashTextBorder});
      RichText_Draw(layout_, Canvas_View(surface), kSplashTextBorder, kSplashTextBorder);
      surface.SetClip(old);
      break;
    }
    case TSplashKind::Video: {
      surface.Fill(0);
      int32_t w = place_.right - place_.left, h = place_.bottom - place_.top;
      // A frame that does not have the current placement's size, such as one decoded before a
      // resize or an empty one, leaves the window black.
      if (frame_.size() != static_cast<size_t>(w) * h) break;
      for (int32_t y = 0; y < h; ++y) {
        int32_t sy = place_.top + y;
        if (sy < 0 || sy >= surface.Height()) continue;
        // The columns are clipped to the surface. Example: left -10, w 100, surface width 80 gives
        // x0 10 and x1 90, so frame columns 10..89 land on surface columns 0..79.
        int32_t x0 = std::max(0, -place_.left), x1 = std::min(w, surface.Width() - place_.left);
        if (x1 <= x0) continue;
        std::copy(frame_.begin() + static_cast<size_t>(y) * w + x0,
                  frame_.begin() + static_cast<size_t>(y) * w + x1, surface.Row(sy) + place_.left + x0);
      }
      break;
    }
    case TSplashKind::None:
      surface.Fill(0);
      break;
  }
}

// videoMs is the time since the current pass began. Every frame decoded ahead whose time has come
// is swapped in, and the next one is decoded behind it. Only the last frame swapped in this call
// is still on screen when the window paints.
bool TSplashForm::ShowDueFrames(int64_t videoMs) {
  int32_t w = place_.right - place_.left, h = place_.bottom - place_.top;
  for (int32_t n = 0; haveAhead_ && aheadTime_ <= videoMs; ++n) {
    if (n == kMaxFramesPerTick) {
      // Too far behind: go on from this frame rather than racing after the clock.
      loopStart_ += videoMs - aheadTime_;
      break;
    }
    frame_.swap(ahead_);
    lastTime_ = aheadTime_;
    ++framesShown_;
    Invalidate();
    haveAhead_ = video_.NextFrame(ahead_, w, h);
    aheadTime_ = video_.FrameTime();
  }
  // The last frame stays up for one frame's length.
  return haveAhead_ || videoMs < lastTime_ + frameLength_;
}

// elapsedMs is measured from the start of the showing. For pictures and text, a positive delay
// closes the window once it has passed.
void TSplashForm::Tick(int64_t elapsedMs) {
  if (kind_ != TSplashKind::Video) {
    if (delay_ > 0 && elapsedMs >= delay_) Close();
    return;
  }
  if (framesShown_ == 0) {
    // Not one frame could be decoded.
    Close();
    return;
  }
  if (ShowDueFrames(elapsedMs - loopStart_)) return;
  // Without looping, or when the video cannot rewind, the end of the video closes the window.
  if (!loop_ || !video_.Rewind()) {
    Close();
    return;
  }
  ++rewinds_;
  // The new pass starts its clock now, so the frame times, which begin again after the rewind, are
  // measured from here.
  loopStart_ = elapsedMs;
  int32_t w = place_.right - place_.left, h = place_.bottom - place_.top;
  // A video that gives nothing after rewinding would loop for ever.
  if (!video_.NextFrame(frame_, w, h)) {
    Close();
    return;
  }
  ++framesShown_;
  lastTime_ = video_.FrameTime();
  haveAhead_ = video_.NextFrame(ahead_, w, h);
  aheadTime_ = video_.FrameTime();
  Invalidate();
}

// The window's content as text: a picture or a video by its bracketed path, rich text as plain
// UTF-8 with trailing newlines removed, and an empty string for None.
std::string TSplashForm::TerminalText() const {
  switch (kind_) {
    case TSplashKind::Image:
      return "[image " + path_ + "]";
    case TSplashKind::Video:
      return "[video " + path_ + "]";
    case TSplashKind::Text: {
      std::string plain = RichText_PlainUtf8(text_);
      while (!plain.empty() && plain.back() == '\n') plain.pop_back();
      return plain;
    }
    case TSplashKind::None:
      break;
  }
  return "";
}

namespace {
// The splash window's cursor is the arrow while show_cursor is on, else
// none; the game's own comes back afterwards.
void ShowSplash(TSplashForm& form) {
  // The cursor is changed only when there is a display. Its old shape is saved first and put back
  // after Form_Show returns, however the window was closed.
  bool screen = Platform_HasDisplay();
  int32_t cursor = Platform().CursorShape();
  if (screen) Platform().SetCursorShape(Options.showCursor ? 0 : -1);
  Form_Show(form);
  if (screen) Platform().SetCursorShape(cursor);
}
}  // namespace

// The form lives only for this call. A Load failure returns its message without showing anything;
// otherwise this returns true once the window has closed.
bool Splash_ShowImage(const std::string& path, bool full, int32_t delayMs, std::string& error) {
  TSplashForm form;
  if (!form.LoadImage(path, full, delayMs, error)) return false;
  ShowSplash(form);
  return true;
}

bool Splash_ShowText(const std::string& path, bool full, uint32_t background, int32_t delayMs,
                     std::string& error) {
  TSplashForm form;
  if (!form.LoadText(path, full, background, delayMs, error)) return false;
  ShowSplash(form);
  return true;
}

bool Splash_ShowVideo(const std::string& path, bool full, bool loop, std::string& error) {
  TSplashForm form;
  if (!form.LoadVideo(path, full, loop, error)) return false;
  ShowSplash(form);
  return true;
}
