// The highscore window: labels laid out on a fixed 360 x 400 client area,
// drawn with the style the game chose, and the name entry of the new place.
#include "Forms_Score.h"

#include <algorithm>
#include <memory>

#include "../Graphics/Graphics_Sprites.h"
#include "../Graphics/Graphics_Text.h"
#include "../Platform/Platform_Keys.h"
#include "../World/Background_Main.h"

void ScoreStyle_Reset() { ScoreStyle = TScoreStyle(); }

namespace {
// The three labels of a row: left edge and width; rows 32 pixels apart from
// the top 48, each 25 high.
constexpr int32_t kRankLeft = 8, kRankWidth = 33;
constexpr int32_t kNameLeft = 48, kNameWidth = 209;
constexpr int32_t kScoreLeft = 264, kScoreWidth = 73;
constexpr int32_t kRowTop = 48, kRowStep = 32, kRowHeight = 25;
// The closing hint sits centred near the bottom edge.
constexpr int32_t kHintTop = TScoreForm::kClientHeight - 26;

enum TAlign { kLeft, kRight, kCentre };

// Text within a label's rectangle: cut off at its edges, as a label of a
// fixed size shows it.
void LabelText(DDSurface& surface, TFont* font, const TRect& r, const std::string& text, uint32_t color,
               TAlign align) {
  TRect old = surface.Clip();
  surface.SetClip(TRect{std::max(r.left, old.left), std::max(r.top, old.top), std::min(r.right, old.right),
                        std::min(r.bottom, old.bottom)});
  int32_t w = Font_TextWidth(font, text);
  int32_t x = align == kLeft ? r.left : align == kRight ? r.right - w : r.left + (r.right - r.left - w) / 2;
  Form_Text(surface, font, x, r.top, text, color);
  surface.SetClip(old);
}

// A picture stretched over the rectangle, nearest pixel.
void Stretch(DDSurface& surface, const CBitmap24& picture, const TRect& r) {
  DDSurface source;
  if (picture.Empty() || !source.Create(picture.Width(), picture.Height(), false, 0, false)) return;
  source.PutBitmap(picture, 0, 0, false);
  surface.Draw(r.left, r.top, source, true, double(r.right - r.left) / picture.Width(),
               double(r.bottom - r.top) / picture.Height());
}

// A background's picture: the drawable image when the display has made it,
// else the bitmap the background carries.
bool BackgroundPicture(int32_t n, CBitmap24& out) {
  if (!Backgrounds.Exists(n)) return false;
  out = BackgroundImage_Copy(n);
  if (!out.Empty()) return true;
  const CBackground* bg = Backgrounds.Get(n);
  std::unique_ptr<CBitmap24> decoded = Bitmap24_Decode(bg->image.get());
  if (!decoded) return false;
  out = std::move(*decoded);
  return true;
}
}  // namespace

void TScoreForm::Load(int32_t newPlace) {
  style_ = ScoreStyle;
  newPlace_ = newPlace >= 1 && newPlace <= kScorePlaces ? newPlace : -1;
  typed_.clear();
  for (int32_t p = 1; p <= kScorePlaces; ++p) {
    names_[p] = Score_Name(p);
    values_[p] = Score_Value(p);
  }
  hasBackground_ = BackgroundPicture(style_.background, background_);
  if (!hasBackground_) background_ = CBitmap24();
  setup = TDialogSetup();
  setup.clientWidth = kClientWidth;
  setup.clientHeight = kClientHeight;
  setup.border = style_.border;
  setup.caption = kCaption;
}

std::string TScoreForm::NameShown(int32_t row) const {
  if (row < 1 || row > kScorePlaces) return "";
  return row == newPlace_ ? typed_ + "|" : names_[row];
}

void TScoreForm::Paint(DDSurface& surface) {
  if (hasBackground_)
    Stretch(surface, background_, TRect{0, 0, surface.Width(), surface.Height()});
  else
    surface.Fill(kFormFace);
  TFontDesc desc;
  desc.name = style_.fontName;
  desc.size = style_.fontSize;
  desc.smooth = true;
  Text_SetStyle(desc, style_.fontStyle);
  TFont* font = Font_Get(desc);
  for (int32_t n = 1; n <= kScorePlaces; ++n) {
    int32_t top = kRowTop + (n - 1) * kRowStep;
    uint32_t color = n == newPlace_ ? style_.newColor : style_.otherColor;
    LabelText(surface, font, TRect{kRankLeft, top, kRankLeft + kRankWidth, top + kRowHeight},
              std::to_string(n) + ".", color, kRight);
    LabelText(surface, font, TRect{kNameLeft, top, kNameLeft + kNameWidth, top + kRowHeight}, NameShown(n),
              color, kLeft);
    LabelText(surface, font, TRect{kScoreLeft, top, kScoreLeft + kScoreWidth, top + kRowHeight},
              std::to_string(values_[n]), color, kRight);
  }
  TFont* hint = Font_Get(Form_DefaultFont());
  LabelText(surface, hint, TRect{0, kHintTop, surface.Width(), kHintTop + Font_Metrics(hint).height},
            kCloseHint, style_.otherColor, kCentre);
}

void TScoreForm::KeyDown(int32_t key, uint8_t mods) {
  if (key == Vk::Escape || key == Vk::Enter) Close();
}

void TScoreForm::Char(int32_t ch) {
  if (ch == Vk::Escape || ch == Vk::Enter) {
    Close();
    return;
  }
  if (newPlace_ < 0) return;
  if (ch == Vk::Backspace) {
    if (!typed_.empty()) typed_.pop_back();
  } else if (ch >= 32 && ch <= 255) {
    typed_ += static_cast<char>(ch);
  } else {
    return;
  }
  Invalidate();
}

std::string TScoreForm::TerminalText() const {
  std::string out = kCaption;
  for (int32_t n = 1; n <= kScorePlaces; ++n) {
    out += "\n" + std::to_string(n) + ". " + (n == newPlace_ ? typed_ : names_[n]) + "  " +
           std::to_string(values_[n]);
    if (n == newPlace_) out += "  (new entry)";
  }
  return out;
}

bool TScoreForm::Answer(const TAnswer& answer) {
  switch (answer.kind) {
    case TAnswerKind::Text:
      // Typed as the keys would type it.
      for (char c : answer.text) Char(static_cast<unsigned char>(c));
      Close();
      return true;
    case TAnswerKind::Button:
      if (answer.number != 1) return false;
      Close();
      return true;
    case TAnswerKind::Cancel:
      Close();
      return true;
    default:
      return false;
  }
}

void TScoreForm::AnswerDefault() { Close(); }

std::string ScoreForm_Show(int32_t newPlace) {
  TScoreForm form;
  form.Load(newPlace);
  Form_Show(form);
  return form.Typed();
}
