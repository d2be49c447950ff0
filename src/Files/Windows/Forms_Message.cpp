// The game's message box.
#include "Forms_Message.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <memory>

#include "../Graphics/Graphics_Text.h"
#include "../Platform/Platform_Color.h"
#include "../Platform/Platform_Keys.h"
#include "Windows_State.h"

namespace {
constexpr uint32_t kWhite = 0x00FFFFFF;
constexpr int32_t kMargin = 24;  // left and right of the text, the field and the outer buttons
constexpr int32_t kTop = 16;     // above the text
constexpr int32_t kGap = 16;     // below the buttons, and between the field and the buttons
constexpr int32_t kFieldPadding = 8;

// A vertical blend from top to bottom colour over the rectangle.
void Gradient(CBitmap24& bm, int32_t left, int32_t top, int32_t right, int32_t bottom, uint32_t from,
              uint32_t to) {
  // h is one less than the height, so the last row gets a = 256, the full bottom colour. Example:
  // 25 rows give h = 24 and row 12 gets 128. The max and min keep a 1-row rectangle at 0.
  int32_t h = std::max(1, bottom - top - 1);
  for (int32_t y = top; y < bottom; ++y) {
    uint32_t a = static_cast<uint32_t>((y - top) * 256 / h);
    uint32_t c = Color_Blend(from, to, std::min<uint32_t>(a, 256));
    for (int32_t x = left; x < right; ++x) bm.SetPixel(x, y, c);
  }
}

// A 1-pixel outline; right and bottom are exclusive, so the far edges are drawn at right-1 and
// bottom-1.
void Box(CBitmap24& bm, int32_t left, int32_t top, int32_t right, int32_t bottom, uint32_t topLeft,
         uint32_t bottomRight) {
  for (int32_t x = left; x < right; ++x) {
    bm.SetPixel(x, top, topLeft);
    bm.SetPixel(x, bottom - 1, bottomRight);
  }
  for (int32_t y = top; y < bottom; ++y) {
    bm.SetPixel(left, y, topLeft);
    bm.SetPixel(right - 1, y, bottomRight);
  }
}

// The caption as shown: a single "&" marks the shortcut and is not drawn,
// "&&" shows one "&". Also where the marked character starts (npos: none).
std::string ShownCaption(const std::string& caption, size_t& marked) {
  std::string out;
  marked = std::string::npos;
  for (size_t i = 0; i < caption.size(); ++i) {
    // A lone "&" at the very end is drawn as it is. Example: "&&Save &As" shows "&Save As" with
    // marked = 6, the "A".
    if (caption[i] == '&' && i + 1 < caption.size()) {
      ++i;
      // With several single marks, the last one is underlined.
      if (caption[i] != '&') marked = out.size();
    }
    out += caption[i];
  }
  return out;
}

// The picture stretched over the whole surface (nearest pixel).
void Stretch(DDSurface& surface, const CBitmap24& bm) {
  int32_t w = surface.Width(), h = surface.Height();
  if (bm.Empty() || w <= 0 || h <= 0) return;
  for (int32_t y = 0; y < h; ++y) {
    // Nearest pixel by integer scaling. Example: a 348-wide picture on a 400-wide surface takes
    // column 200 from source column 174.
    const uint32_t* src = bm.Row(static_cast<int32_t>(int64_t(y) * bm.Height() / h));
    uint32_t* dst = surface.Row(y);
    for (int32_t x = 0; x < w; ++x) dst[x] = Color_ToPixel(src[int64_t(x) * bm.Width() / w]);
  }
}

// A font as the message_*_font functions change it.
void ChangeFont(TMessageFont& font, const std::string& name, int32_t size, int32_t color, int32_t style) {
  if (!name.empty()) font.desc.name = name;
  // A negative size leaves the size as it is; 0 means 10.
  if (size >= 0) font.desc.size = size > 0 ? size : 10;  // 0: the usual size
  if (color >= 0) font.color = static_cast<uint32_t>(color) & 0xFFFFFF;
  // Style bit 1 is bold and bit 2 is italic; values outside 0..3 change neither.
  if (style >= 0 && style <= 3) {
    font.desc.bold = (style & 1) != 0;
    font.desc.italic = (style & 2) != 0;
  }
}

TMessageFont DefaultFont(bool bold) {
  TMessageFont f;
  f.desc.name = "Arial";
  f.desc.size = 10;
  f.desc.bold = bold;
  f.desc.smooth = true;
  f.color = kWhite;
  return f;
}

// A scripted number as a player would type it.
std::string NumberText(double value) {
  char buf[64];
  // Up to 15 significant digits without trailing zeros: 3 gives "3" and 0.5 gives "0.5".
  std::snprintf(buf, sizeof buf, "%.15g", value);
  return buf;
}

}  // namespace

// ---- our own pictures -------------------------------------------------------

CBitmap24 Message_DefaultBackground() {
  constexpr int32_t w = 348, h = 129;
  CBitmap24 bm(w, h);
  Gradient(bm, 0, 0, w, h, Color_Make(52, 74, 128), Color_Make(16, 24, 52));
  Box(bm, 0, 0, w, h, Color_Make(120, 146, 204), Color_Make(8, 12, 28));
  Box(bm, 1, 1, w - 1, h - 1, Color_Make(78, 102, 160), Color_Make(12, 18, 40));
  return bm;
}

CBitmap24 Message_DefaultButton(int32_t picture) {
  constexpr int32_t w = 80, h = 25;
  CBitmap24 bm(w, h);
  uint32_t from = Color_Make(96, 120, 176), to = Color_Make(48, 64, 112);
  uint32_t light = Color_Make(156, 176, 224), dark = Color_Make(24, 32, 64);
  // Picture 0 is normal, 1 (mouse over) is lighter, and 2 (pressed) has a darker gradient and
  // swapped bevel colours, so it looks sunken.
  if (picture == 1) {
    from = Color_Make(128, 156, 216);
    to = Color_Make(72, 96, 156);
    light = Color_Make(196, 212, 248);
  } else if (picture == 2) {
    from = Color_Make(36, 48, 88);
    to = Color_Make(72, 92, 144);
    std::swap(light, dark);
  }
  Gradient(bm, 0, 0, w, h, from, to);
  Box(bm, 0, 0, w, h, Color_Make(16, 20, 40), Color_Make(16, 20, 40));
  Box(bm, 1, 1, w - 1, h - 1, light, dark);
  return bm;
}

// ---- the button -------------------------------------------------------------

void TMyButton::SetText(const std::string& caption) {
  caption_ = caption;
  shortcut = 0;
  // The loop goes on to the end, so the character after the last "&" wins; a trailing "&" gives 0.
  for (size_t i = 0; i < caption.size(); ++i)
    if (caption[i] == '&') shortcut = i + 1 < caption.size() ? caption[i + 1] : 0;
}

void TMyButton::SetImages(const TMessageImages* list) {
  images = list;
  // A button takes its size from the pictures; without a list its size is 0 by 0.
  width = list ? list->Width() : 0;
  height = list ? list->Height() : 0;
}

void TMyButton::Paint(DDSurface& surface) const {
  if (!visible) return;
  if (images) {
    // The pressed picture shows only while the mouse is still over the button; pressed and moved
    // away shows the normal one.
    int32_t k = pressed && mouseOver ? 2 : mouseOver ? 1 : 0;
    const CBitmap24& picture = images->pictures[k];
    if (!picture.Empty()) surface.PutBitmap(picture, left, top, images->masked);
  }
  size_t marked = 0;
  std::string shown = ShownCaption(caption_, marked);
  TFont* f = Font_Get(font.desc);
  uint32_t color = mouseOver ? mouseColor : font.color;
  const TFontMetrics& m = Font_Metrics(f);
  int32_t x = left + (width - Font_TextWidth(f, shown)) / 2;
  int32_t y = top + (height - m.height) / 2;
  TRect old = surface.Clip();
  // The clip is the button's area within the current clip, so a long caption cannot spill over the
  // box.
  surface.SetClip(TRect{std::max(old.left, left), std::max(old.top, top), std::min(old.right, left + width),
                        std::min(old.bottom, top + height)});
  Form_Text(surface, f, x, y, shown, color);
  if (marked != std::string::npos) {
    // The shortcut is underlined, as menus and buttons show theirs.
    int32_t ux = x + Font_TextWidth(f, std::string_view(shown).substr(0, marked));
    int32_t uw = Font_CharWidth(f, Font_ByteToChar(static_cast<unsigned char>(shown[marked])));
    int32_t uy = y + m.underlineTop;
    surface.FillRect(TRect{ux, uy, ux + uw, uy + std::max(1, m.underlineThickness)}, color);
  }
  surface.SetClip(old);
}

// ---- the box ----------------------------------------------------------------

TMessageForm::TMessageForm() {
  background_ = Message_DefaultBackground();
  for (int32_t i = 0; i < 3; ++i) images_.pictures[i] = Message_DefaultButton(i);
  textFont_ = DefaultFont(false);
  inputFont_ = DefaultFont(false);
  for (int32_t i = 0; i < 3; ++i) {
    // The tags 1, 2 and 3 are the results of the left, middle and right buttons.
    buttons_[i].tag = i + 1;
    buttons_[i].font = DefaultFont(true);
    // The buttons point at the form's own images_ member.
    buttons_[i].SetImages(&images_);
  }
}

void TMessageForm::SetCaption(bool show, const std::string& text) {
  showCaption_ = show;
  caption_ = text;
}

void TMessageForm::SetBackground(const CBitmap24& picture) {
  // An empty picture leaves the current background.
  if (!picture.Empty()) background_ = picture;
}

void TMessageForm::SetButtonPictures(const CBitmap24& normal, const CBitmap24& over, const CBitmap24& pressed,
                                     bool transparent) {
  if (normal.Empty()) return;
  // Every picture takes the size of the first, as in an image list.
  int32_t w = normal.Width(), h = normal.Height();
  const CBitmap24* given[3] = {&normal, &over, &pressed};
  for (int32_t i = 0; i < 3; ++i) {
    // An empty mouse-over or pressed picture falls back to the normal one.
    const CBitmap24& p = given[i]->Empty() ? normal : *given[i];
    images_.pictures[i] = p.Width() == w && p.Height() == h ? p : p.Crop(0, 0, w, h, 0);
  }
  images_.masked = transparent;
  // Setting the images again updates each button's size to the new pictures.
  for (TMyButton& b : buttons_) b.SetImages(&images_);
}

void TMessageForm::SetTextFont(const std::string& name, int32_t size, int32_t color, int32_t style) {
  ChangeFont(textFont_, name, size, color, style);
}

void TMessageForm::SetButtonFont(const std::string& name, int32_t size, int32_t color, int32_t style) {
  for (TMyButton& b : buttons_) ChangeFont(b.font, name, size, color, style);
}

void TMessageForm::SetInputFont(const std::string& name, int32_t size, int32_t color, int32_t style) {
  ChangeFont(inputFont_, name, size, color, style);
}

void TMessageForm::SetMouseColor(uint32_t color) {
  for (TMyButton& b : buttons_) b.mouseColor = color & 0xFFFFFF;
}

void TMessageForm::SetInputColor(uint32_t color) { inputColor_ = color & 0xFFFFFF; }

void TMessageForm::SetPosition(int32_t x, int32_t y) {
  positioned_ = true;
  x_ = x;
  y_ = y;
}

void TMessageForm::SetSize(int32_t width, int32_t height) {
  // Values below 1 mean automatic sizing (stored as 0).
  customWidth_ = width < 1 ? 0 : width;
  customHeight_ = height < 1 ? 0 : height;
}

void TMessageForm::PrepareMessage(const std::string& text, const std::string& caption1,
                                  const std::string& caption2, const std::string& caption3) {
  text_ = text;
  fieldShown_ = false;
  const std::string* captions[3] = {&caption1, &caption2, &caption3};
  for (int32_t i = 0; i < 3; ++i) {
    buttons_[i].SetText(*captions[i]);
    // An empty caption hides its button.
    buttons_[i].visible = !captions[i]->empty();
  }
  // Until something is chosen the result is 0, the same as Escape.
  result_ = 0;
  for (TMyButton& b : buttons_) b.mouseOver = b.pressed = false;
  Layout();
}

void TMessageForm::PrepareAsk(const std::string& text, const std::string& defaultText) {
  text_ = text;
  fieldShown_ = true;
  edit_.Set(defaultText, true);
  // The hidden buttons lose their captions too, so that no shortcut of an
  // earlier box reaches them.
  buttons_[0].SetText("");
  buttons_[2].SetText("");
  buttons_[1].SetText("OK");
  buttons_[0].visible = buttons_[2].visible = false;
  buttons_[1].visible = true;
  result_ = 0;
  for (TMyButton& b : buttons_) b.mouseOver = b.pressed = false;
  Layout();
}

void TMessageForm::Layout() {
  clientWidth_ = customWidth_ >= 1 ? customWidth_ : std::max(1, background_.Width());
  TFont* textFont = Font_Get(textFont_.desc);
  int32_t labelWidth = clientWidth_ - 2 * kMargin;
  // The text is wrapped to the label width with a space appended, and counts as at least one line
  // even when empty.
  size_t lines = std::max<size_t>(1, Text_Lines(textFont, text_ + " ", std::max(0, labelWidth)).size());
  int32_t labelHeight = static_cast<int32_t>(lines) * Font_Metrics(textFont).height;
  label_ = TRect{kMargin, kTop, kMargin + labelWidth, kTop + labelHeight};
  int32_t buttonHeight = images_.Height();
  int32_t buttonWidth = images_.Width();
  int32_t fieldHeight = Font_Metrics(Font_Get(inputFont_.desc)).height + kFieldPadding;
  if (customHeight_ >= 1) {
    clientHeight_ = customHeight_;
  } else {
    clientHeight_ = labelHeight + buttonHeight + 48;
    if (fieldShown_) clientHeight_ += fieldHeight + kGap;
  }
  // Every button sits kGap above the bottom; the field sits kGap above the buttons.
  for (TMyButton& b : buttons_) b.top = clientHeight_ - buttonHeight - kGap;
  buttons_[0].left = kMargin;
  buttons_[1].left = (clientWidth_ - buttonWidth) / 2;
  buttons_[2].left = clientWidth_ - buttonWidth - kMargin;
  // The field rectangle is worked out even when the field is hidden.
  int32_t fieldTop = buttons_[0].top - fieldHeight - kGap;
  field_ = TRect{kMargin, fieldTop, clientWidth_ - kMargin, fieldTop + fieldHeight};

  setup = TDialogSetup();
  setup.clientWidth = clientWidth_;
  setup.clientHeight = clientHeight_;
  // A caption bar comes only with the border.
  setup.border = showCaption_;
  setup.caption = caption_;
  if (positioned_) {
    setup.x = x_;
    setup.y = y_;
  }
}

int32_t TMessageForm::ShowMessage(const std::string& text, const std::string& caption1,
                                  const std::string& caption2, const std::string& caption3) {
  PrepareMessage(text, caption1, caption2, caption3);
  Form_Show(*this);
  // Form_Show returns when the box closes; result_ then holds a button's tag, 0 for Escape or
  // close, or 1 for Enter.
  return result_;
}

std::string TMessageForm::Ask(const std::string& text, const std::string& defaultText) {
  PrepareAsk(text, defaultText);
  Form_Show(*this);
  // The field's text is returned whichever way the box was closed.
  return edit_.text;
}

void TMessageForm::Paint(DDSurface& surface) {
  // The black fill stays when the background picture is empty.
  surface.Fill(0);
  Stretch(surface, background_);
  TFont* font = Font_Get(textFont_.desc);
  int32_t lineHeight = Font_Metrics(font).height;
  TRect old = surface.Clip();
  surface.SetClip(TRect{std::max(old.left, label_.left), std::max(old.top, label_.top),
                        std::min(old.right, label_.right), std::min(old.bottom, label_.bottom)});
  int32_t y = label_.top;
  // This wrapping is the same as in Layout, so the drawn lines match the label's height.
  for (const std::string& line : Text_Lines(font, text_ + " ", std::max(0, label_.right - label_.left))) {
    Form_Text(surface, font, label_.left, y, line, textFont_.color);
    y += lineHeight;
  }
  surface.SetClip(old);
  if (fieldShown_)
    edit_.Paint(surface, field_, Font_Get(inputFont_.desc), inputFont_.color, inputColor_, true);
  for (const TMyButton& b : buttons_) b.Paint(surface);
}

void TMessageForm::Choose(int32_t result) {
  result_ = result;
  Close();
}

void TMessageForm::KeyDown(int32_t key, uint8_t mods) {
  if (key == Vk::Escape) return Choose(0);
  if (key == Vk::Enter) return Choose(1);
  // With Ctrl held, a key matching a button's shortcut (upper-cased) chooses that button.
  if (mods & kModCtrl) {
    for (const TMyButton& b : buttons_)
      if (b.shortcut != 0 && key == std::toupper(static_cast<unsigned char>(b.shortcut)))
        return Choose(b.tag);
  }
  // Every other key goes to the field when it is shown.
  if (fieldShown_ && edit_.KeyDown(key, mods)) Invalidate();
}

void TMessageForm::Char(int32_t ch) {
  if (ch == Vk::Escape) return Choose(0);
  if (ch == Vk::Enter) return Choose(1);
  if (fieldShown_) {
    if (edit_.Char(ch)) Invalidate();
    return;
  }
  // Without a field, Space is the same as Enter.
  if (ch == ' ') return Choose(1);
  // Characters outside 1..255 are ignored, which keeps toupper within its range.
  if (ch <= 0 || ch > 255) return;
  int32_t upper = std::toupper(ch);
  for (const TMyButton& b : buttons_)
    if (b.shortcut != 0 && upper == std::toupper(static_cast<unsigned char>(b.shortcut)))
      return Choose(b.tag);
}

// Returns the first visible button under the point, or null.
TMyButton* TMessageForm::ButtonAt(int32_t x, int32_t y) {
  for (TMyButton& b : buttons_)
    if (b.visible && Form_Inside(b.Bounds(), x, y)) return &b;
  return nullptr;
}

void TMessageForm::MouseMove(int32_t x, int32_t y) {
  TMyButton* hit = ButtonAt(x, y);
  for (TMyButton& b : buttons_) {
    // Only the button under the mouse is marked; every other button is cleared, with a repaint
    // only on a change.
    bool over = &b == hit;
    if (b.mouseOver != over) {
      b.mouseOver = over;
      Invalidate();
    }
  }
}

void TMessageForm::MouseDown(int32_t button, int32_t x, int32_t y) {
  // The hover state is refreshed first, so the pressed picture shows at once.
  MouseMove(x, y);
  if (button != 1) return;
  if (TMyButton* b = ButtonAt(x, y)) {
    b->pressed = true;
    Invalidate();
  }
}

void TMessageForm::MouseUp(int32_t button, int32_t x, int32_t y) {
  if (button != 1) return;
  TMyButton* hit = ButtonAt(x, y);
  // A click counts only when the press and the release were on the same button; a release
  // elsewhere just un-presses every button.
  bool clicked = hit && hit->pressed;
  for (TMyButton& b : buttons_) b.pressed = false;
  Invalidate();
  if (clicked) Choose(hit->tag);
}

// The window's close command answers like Escape, with 0.
void TMessageForm::CloseCommand() { Choose(0); }

std::string TMessageForm::TerminalText() const {
  std::string out = text_;
  if (fieldShown_) out += "\n[" + edit_.text + "]";
  std::string line;
  for (const TMyButton& b : buttons_) {
    if (!b.visible) continue;
    size_t marked = 0;
    // ShownCaption drops the "&" marks; the marked position is not used here.
    line += (line.empty() ? "" : " ") + ("<" + ShownCaption(b.Text(), marked) + ">");
  }
  if (!line.empty()) out += "\n" + line;
  return out;
}

// The tags are scanned left to right, so this is the leftmost visible button's tag, or 0.
int32_t TMessageForm::FirstShownButton() const {
  for (const TMyButton& b : buttons_)
    if (b.visible) return b.tag;
  return 0;
}

// Scripted answers. "button N" names the box's own button N (1 left, 2
// middle, 3 right) when that one is shown; "button 1" on a box whose left
// button is hidden means its first shown button, so that a script can answer
// show_message's single (middle) OK with "button 1" too. "cancel" is Escape.
// An input box takes "text" (or "number"); a button or cancel keeps the
// field's default, since the box answers with the field whatever closes it.
bool TMessageForm::Answer(const TAnswer& answer) {
  // Any scripted answer clears the mouse state first.
  for (TMyButton& b : buttons_) b.mouseOver = b.pressed = false;
  switch (answer.kind) {
    case TAnswerKind::Cancel:
      result_ = 0;
      return true;
    case TAnswerKind::Button: {
      int32_t n = answer.number;
      if (n >= 1 && n <= 3 && buttons_[n - 1].visible) {
        result_ = n;
        return true;
      }
      if (n == 1 && FirstShownButton() != 0) {
        result_ = FirstShownButton();
        return true;
      }
      return false;
    }
    case TAnswerKind::Text:
      if (!fieldShown_) return false;
      edit_.Set(answer.text, false);
      result_ = 1;
      return true;
    case TAnswerKind::Number:
      if (!fieldShown_) return false;
      edit_.Set(NumberText(answer.value), false);
      result_ = 1;
      return true;
    default:
      return false;
  }
}

// The default answer is button 1, which is also the value Enter gives.
void TMessageForm::AnswerDefault() { result_ = 1; }

TMessageForm& Message_Form() {
  auto& form = WindowsState.messageForm;
  // The form is created on first use and then shared, so style settings carry over from one box to
  // the next.
  if (!form) form = std::make_shared<TMessageForm>();
  return *form;
}

// A fresh form drops every font, colour, picture, size and position change.
void Message_ResetStyle() { WindowsState.messageForm = std::make_shared<TMessageForm>(); }
