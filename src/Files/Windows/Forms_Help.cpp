// The game information window.
#include "Forms_Help.h"

#include <algorithm>

#include "../Graphics/Graphics_Draw.h"
#include "../Platform/Platform_Keys.h"
#include "../Run/Run_Handle_Interaction.h"
#include "../Run/Run_Variables.h"
#include "../World/Option_Main.h"

namespace {
constexpr int32_t kThumbMin = 12;

// A small arrow pointing up or down, centred in the square.
void Arrow(DDSurface& surface, const TRect& r, bool up) {
  int32_t cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
  // Row i is 2i+1 pixels wide, so the up arrow runs from a 1-pixel tip at cy-2 to a 7-pixel base
  // at cy+1, and the down arrow is the same shape mirrored.
  for (int32_t i = 0; i < 4; ++i) {
    int32_t y = up ? cy - 2 + i : cy + 1 - i;
    surface.FillRect(TRect{cx - i, y, cx + i + 1, y + 1}, kFormText);
  }
}
}  // namespace

void THelpForm::Load(const TGameInfo& info) {
  RRichDefaults defaults;  // Arial, black
  text_ = RichText_Parse(info.richText, defaults);
  // Only the low 24 bits of the game's colour are kept.
  background_ = static_cast<uint32_t>(info.backgroundColor) & 0xFFFFFF;
  setup = TDialogSetup();
  setup.clientWidth = kClientWidth;
  setup.clientHeight = kClientHeight;
  setup.caption = kCaption;
  setup.overGame = info.showOverGame;
  // The border is drawn only when the window is not placed over the game.
  setup.border = !info.showOverGame;
  // A zero size makes the next Paint lay the text out again, because Paint compares the surface's
  // size with width_ and height_.
  width_ = height_ = 0;
  scroll_ = 0;
  dragFrom_ = -1;
}

// Laid out at the full width first; when the text is taller than the
// window, again beside the scroll bar.
void THelpForm::Layout(int32_t width, int32_t height) {
  width_ = width;
  height_ = height;
  layout_ = RichText_Layout(text_, std::max(1, width - 2 * kMargin));
  // The bar is needed when the text plus both margins is taller than the client. The narrower
  // second layout is the one that is painted and scrolled.
  bar_ = layout_.height + 2 * kMargin > height;
  if (bar_) layout_ = RichText_Layout(text_, std::max(1, width - kBarWidth - 2 * kMargin));
  // Clamps the old position against the new MaxScroll, for example after the window grew.
  ScrollTo(scroll_);
}

// Example: a 500-pixel text in a 329-pixel client can scroll 500 + 8 - 329 = 179 pixels; shorter
// text gives 0.
int32_t THelpForm::MaxScroll() const { return std::max(0, layout_.height + 2 * kMargin - height_); }

void THelpForm::ScrollTo(int32_t y) {
  int32_t to = std::clamp(y, 0, MaxScroll());
  // Repaints only on a real change, so repeated keys at either end do nothing.
  if (to != scroll_) Invalidate();
  scroll_ = to;
}

void THelpForm::Resized(int32_t width, int32_t height) { Layout(width, height); }

TRect THelpForm::BarRect() const { return TRect{width_ - kBarWidth, 0, width_, height_}; }

// The thumb's share of the track is the share of the text that shows.
TRect THelpForm::ThumbRect() const {
  // The track is the bar less its two arrow squares. Example: height 329 gives a track of 297;
  // total 508 gives a size of 297 * 329 / 508 = 192 and a room of 105; at scroll 179 of 179 the
  // top is 16 + 105 = 121.
  int32_t track = std::max(0, height_ - 2 * kBarWidth);
  int32_t total = std::max(1, layout_.height + 2 * kMargin);
  int32_t size =
      std::clamp(static_cast<int32_t>(int64_t(track) * height_ / total), std::min(kThumbMin, track), track);
  int32_t room = track - size;
  int32_t max = MaxScroll();
  int32_t top = kBarWidth + (max > 0 ? static_cast<int32_t>(int64_t(room) * scroll_ / max) : 0);
  return TRect{width_ - kBarWidth, top, width_, top + size};
}

void THelpForm::Paint(DDSurface& surface) {
  // Lays out lazily, on the first paint or whenever the surface size differs from the one laid out
  // for.
  if (surface.Width() != width_ || surface.Height() != height_) Layout(surface.Width(), surface.Height());
  surface.Fill(background_);
  TRect old = surface.Clip();
  // The clip keeps the text out of the bar column.
  surface.SetClip(TRect{0, 0, bar_ ? width_ - kBarWidth : width_, height_});
  RichText_Draw(layout_, Canvas_View(surface), kMargin, kMargin - scroll_);
  surface.SetClip(old);
  if (!bar_) return;
  TRect bar = BarRect();
  surface.FillRect(bar, 0x00E8E8E8);
  TRect up{bar.left, 0, bar.right, kBarWidth};
  TRect down{bar.left, height_ - kBarWidth, bar.right, height_};
  TFont* font = Font_Get(Form_DefaultFont());
  Form_Button(surface, up, "", font, false, false);
  Arrow(surface, up, true);
  Form_Button(surface, down, "", font, false, false);
  Arrow(surface, down, false);
  Form_Button(surface, ThumbRect(), "", font, false, false);
}

void THelpForm::KeyDown(int32_t key, uint8_t mods) {
  // A page is the client height less one line, but never less than one line.
  int32_t page = std::max(kLineStep, height_ - kLineStep);
  switch (key) {
    case Vk::Escape:
      Close();
      break;
    case Vk::Up:
      ScrollTo(scroll_ - kLineStep);
      break;
    case Vk::Down:
      ScrollTo(scroll_ + kLineStep);
      break;
    case Vk::PageUp:
      ScrollTo(scroll_ - page);
      break;
    case Vk::PageDown:
      ScrollTo(scroll_ + page);
      break;
    case Vk::Home:
      ScrollTo(0);
      break;
    case Vk::End:
      ScrollTo(MaxScroll());
      break;
    default:
      break;
  }
}

void THelpForm::Char(int32_t ch) {
  if (ch == Vk::Escape) Close();
}

void THelpForm::MouseDown(int32_t button, int32_t x, int32_t y) {
  // Only the left button inside the bar does anything.
  if (button != 1 || !bar_ || !Form_Inside(BarRect(), x, y)) return;
  int32_t page = std::max(kLineStep, height_ - kLineStep);
  TRect thumb = ThumbRect();
  // The arrow squares are tested first, then the track above or below the thumb; a press on the
  // thumb itself starts a drag.
  if (y < kBarWidth)
    ScrollTo(scroll_ - kLineStep);
  else if (y >= height_ - kBarWidth)
    ScrollTo(scroll_ + kLineStep);
  else if (y < thumb.top)
    ScrollTo(scroll_ - page);
  else if (y >= thumb.bottom)
    ScrollTo(scroll_ + page);
  else {
    dragFrom_ = y;
    dragScroll_ = scroll_;
  }
}

void THelpForm::MouseMove(int32_t x, int32_t y) {
  if (dragFrom_ < 0) return;
  TRect thumb = ThumbRect();
  // Thumb travel in pixels maps onto MaxScroll. Example: room 105 and max 179, so dragging 10
  // pixels scrolls 10 * 179 / 105 = 17.
  int32_t room = std::max(1, height_ - 2 * kBarWidth - (thumb.bottom - thumb.top));
  ScrollTo(dragScroll_ + static_cast<int32_t>(int64_t(y - dragFrom_) * MaxScroll() / room));
}

void THelpForm::MouseUp(int32_t button, int32_t x, int32_t y) {
  if (button == 1) dragFrom_ = -1;
}

std::string THelpForm::TerminalText() const {
  std::string text = RichText_PlainUtf8(text_);
  while (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}

bool THelpForm::Answer(const TAnswer& answer) {
  if (answer.kind == TAnswerKind::Cancel || (answer.kind == TAnswerKind::Button && answer.number == 1)) {
    Close();
    return true;
  }
  return false;
}

void HelpForm_Show() {
  THelpForm form;
  form.Load(GameInfo);
  Form_Show(form);
}

void HelpForm_ShowInfo() {
  // In the exclusive mode nothing is shown and the input is left alone.
  if (Options.exclusive) return;
  HelpForm_Show();
  InputState_Clear();
  Run_ClearKeyStates();
}
