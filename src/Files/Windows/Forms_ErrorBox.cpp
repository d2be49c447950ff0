// The error box.
#include "Forms_ErrorBox.h"

#include <algorithm>

#include "../Graphics/Graphics_Text.h"
#include "../Platform/Platform_Color.h"
#include "../Platform/Platform_Keys.h"
#include "../Platform/Platform_Window.h"

namespace {
// Margins and icon size are in client pixels. The text column starts after the margin, the icon
// and a 14-pixel gap: 16 + 32 + 14 = 62.
constexpr int32_t kMargin = 16;
constexpr int32_t kIcon = 32;
constexpr int32_t kTextLeft = kMargin + kIcon + 14;
constexpr int32_t kWrap = 460;      // longer lines wrap
constexpr int32_t kMostLines = 30;  // a longer message is cut (it still goes to the log in full)
// kPanel is the height of the grey strip along the bottom that holds the buttons.
constexpr int32_t kButtonW = 75, kButtonH = 23, kButtonGap = 8, kPanel = 45;
// Indexed by button index; a fatal box shows only the first.
const char* const kCaptions[2] = {"Abort", "Ignore"};

TFont* BoxFont() { return Font_Get(Form_DefaultFont()); }

// A red disc with a white cross.
void PaintIcon(DDSurface& surface, int32_t left, int32_t top) {
  // With kIcon 32, r is 16 and c is 15.5, so the pixel centres 0..31 lie symmetric about the
  // disc's centre.
  const double r = kIcon / 2.0, c = r - 0.5;
  uint32_t red = Color_ToPixel(Color_Make(200, 32, 32)), white = Color_ToPixel(0xFFFFFF);
  const TRect& clip = surface.Clip();
  // Pixels are written straight into the surface's rows, so each one is checked against the clip
  // rectangle by hand.
  for (int32_t y = 0; y < kIcon; ++y) {
    int32_t sy = top + y;
    if (sy < clip.top || sy >= clip.bottom) continue;
    for (int32_t x = 0; x < kIcon; ++x) {
      int32_t sx = left + x;
      if (sx < clip.left || sx >= clip.right) continue;
      double dx = x - c, dy = y - c;
      if (dx * dx + dy * dy > r * r) continue;
      // A pixel is on the cross when it lies within 2 of either diagonal and within 0.45 r (7.2
      // pixels) of the centre on both axes.
      bool cross = (std::abs(dx - dy) < 2.0 || std::abs(dx + dy) < 2.0) && std::abs(dx) < r * 0.45 &&
                   std::abs(dy) < r * 0.45;
      surface.Row(sy)[sx] = cross ? white : red;
    }
  }
}
}  // namespace

TErrorForm::TErrorForm(const std::string& message, bool fatal)
    : message_(message), fatal_(fatal), choice_(fatal ? TErrorChoice::Abort : TErrorChoice::Ignore) {
  TFont* font = BoxFont();
  // The game writes CR LF (or lone CR) line ends.
  lines_ = Text_Lines(font, Platform_TerminalText(message), kWrap);
  // Only kMostLines lines are kept, and the last kept one becomes "...", so at most 29 lines of
  // the message show.
  if (static_cast<int32_t>(lines_.size()) > kMostLines) {
    lines_.resize(kMostLines);
    lines_.back() = "...";
  }
  int32_t textWidth = 0;
  for (const std::string& line : lines_) textWidth = std::max(textWidth, Font_TextWidth(font, line));
  int32_t lineHeight = Font_Metrics(font).height;
  int32_t textHeight = static_cast<int32_t>(lines_.size()) * lineHeight;
  int32_t buttons = ButtonCount() * kButtonW + (ButtonCount() - 1) * kButtonGap;
  setup = TDialogSetup();
  setup.caption = "Error";
  setup.border = true;
  // Two buttons need 2 * 75 + 8 + 32 = 190 pixels, so 260 wins unless the widest line is over 260
  // - 62 - 16 = 182 pixels.
  setup.clientWidth = std::max({kTextLeft + textWidth + kMargin, buttons + 2 * kMargin, 260});
  // The body is at least as tall as the icon, and shorter text is centred against it: one 16-pixel
  // line gives textTop_ = 16 + (32 - 16) / 2 = 24.
  int32_t body = std::max(textHeight, kIcon);
  textTop_ = kMargin + (body - textHeight) / 2;
  panelTop_ = kMargin + body + kMargin;
  setup.clientHeight = panelTop_ + kPanel;
}

TRect TErrorForm::ButtonRect(int32_t index) const {
  // Buttons are right-aligned, the last one ending at clientWidth - 12, and each earlier one 83
  // pixels further left. At width 260, Ignore spans 173..248 and Abort spans 90..165.
  int32_t right = setup.clientWidth - kMargin + 4 - (ButtonCount() - 1 - index) * (kButtonW + kButtonGap);
  int32_t top = panelTop_ + (kPanel - kButtonH) / 2;
  return TRect{right - kButtonW, top, right, top + kButtonH};
}

void TErrorForm::Paint(DDSurface& surface) {
  surface.Fill(kFormHighlight);
  // Panel below panelTop_ in the face colour, with a lighter one-pixel line along its top.
  surface.FillRect(TRect{0, panelTop_, surface.Width(), surface.Height()}, kFormFace);
  surface.FillRect(TRect{0, panelTop_, surface.Width(), panelTop_ + 1}, Color_Make(223, 223, 223));
  PaintIcon(surface, kMargin, kMargin);
  TFont* font = BoxFont();
  int32_t lineHeight = Font_Metrics(font).height;
  for (size_t i = 0; i < lines_.size(); ++i)
    Form_Text(surface, font, kTextLeft, textTop_ + static_cast<int32_t>(i) * lineHeight, lines_[i],
              kFormText);
  for (int32_t i = 0; i < ButtonCount(); ++i)
    Form_Button(surface, ButtonRect(i), kCaptions[i], font, pressed_ == i, focus_ == i);
}

void TErrorForm::Choose(int32_t index) {
  // Any index but 0 means Ignore.
  choice_ = index == 0 ? TErrorChoice::Abort : TErrorChoice::Ignore;
  Close();
}

// The last button: Ignore when there are two, Abort for a fatal error.
void TErrorForm::Dismiss() { Choose(ButtonCount() - 1); }

void TErrorForm::KeyDown(int32_t key, uint8_t mods) {
  switch (key) {
    case Vk::Enter:  // the focused button
      return Choose(focus_);
    case Vk::Escape:
      return Dismiss();
    case 9:   // Tab
    case 37:  // left
    case 39:  // right
      // Tab, left and right all move to the next button and wrap around; with one button the focus
      // stays 0.
      focus_ = (focus_ + 1) % ButtonCount();
      Invalidate();
      return;
    default:
      return;
  }
}

void TErrorForm::Char(int32_t ch) {
  if (ch == ' ') return Choose(focus_);
  if (ch == 'a' || ch == 'A') return Choose(0);
  if ((ch == 'i' || ch == 'I') && !fatal_) return Choose(1);
}

void TErrorForm::MouseDown(int32_t button, int32_t x, int32_t y) {
  if (button != 1) return;
  // A press only marks and focuses the button; the choice is made in MouseUp when released over
  // the same button.
  for (int32_t i = 0; i < ButtonCount(); ++i)
    if (Form_Inside(ButtonRect(i), x, y)) {
      pressed_ = focus_ = i;
      Invalidate();
    }
}

void TErrorForm::MouseUp(int32_t button, int32_t x, int32_t y) {
  if (button != 1 || pressed_ < 0) return;
  int32_t was = pressed_;
  pressed_ = -1;
  Invalidate();
  // Releasing outside the pressed button cancels the press without choosing.
  if (Form_Inside(ButtonRect(was), x, y)) Choose(was);
}

void TErrorForm::CloseCommand() { Dismiss(); }

// "button 1" is Abort, "button 2" Ignore (not offered for a fatal error),
// "cancel" what Escape does.
bool TErrorForm::Answer(const TAnswer& answer) {
  if (answer.kind == TAnswerKind::Cancel) {
    Dismiss();
    return true;
  }
  // Button numbers are 1-based. "button 2" on a fatal box is refused, so the default is taken.
  if (answer.kind != TAnswerKind::Button || answer.number > ButtonCount()) return false;
  Choose(answer.number - 1);
  return true;
}

// The same choice the constructor starts with; the form is not shown, so nothing is closed here.
void TErrorForm::AnswerDefault() { choice_ = fatal_ ? TErrorChoice::Abort : TErrorChoice::Ignore; }

TErrorChoice ErrorBox_Show(const std::string& message, bool fatal) {
  TErrorForm form(message, fatal);
  // The outcome is not needed: the choice is read from the form however it was answered.
  Form_Show(form);
  return form.Choice();
}
