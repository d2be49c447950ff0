// The colour chooser: a palette of basic colours, three fields and a preview.
#include "Forms_ColorChooser.h"

#include <algorithm>
#include <array>

#include "../Platform/Platform_Keys.h"
#include "Forms_ChooserParts.h"

namespace {
constexpr int32_t kColumns = 8;
// Eight 30-pixel columns span x 10 to 250, and six 24-pixel rows span y 26 to 170. This leaves the
// fields, preview and buttons below y 180 within the 260 by 300 client area.
constexpr int32_t kPaletteLeft = 10, kPaletteTop = 26, kCellWidth = 30, kCellHeight = 24;
constexpr TRect kPreview{140, 180, 250, 254};
constexpr TRect kColorOk{90, 266, 165, 290};
constexpr TRect kColorCancel{175, 266, 250, 290};
constexpr int32_t kFieldTop[3] = {180, 206, 232};
const char* const kFieldName[3] = {"Red:", "Green:", "Blue:"};

TRect FieldRect(int32_t i) { return TRect{60, kFieldTop[i], 120, kFieldTop[i] + 22}; }

// Cells are numbered row by row. For example, i = 13 is column 5, row 1, giving {160, 50, 190,
// 74}.
TRect CellRect(int32_t i) {
  int32_t x = kPaletteLeft + (i % kColumns) * kCellWidth, y = kPaletteTop + (i / kColumns) * kCellHeight;
  return TRect{x, y, x + kCellWidth, y + kCellHeight};
}

// Red goes in the lowest byte and blue in the third, giving the 0x00BBGGRR layout that Result and
// Component use.
constexpr uint32_t Rgb(int32_t r, int32_t g, int32_t b) {
  return static_cast<uint32_t>(r) | static_cast<uint32_t>(g) << 8 | static_cast<uint32_t>(b) << 16;
}

// Eight hues in five shades from pale to deep, then eight greys from black
// to white.
std::array<uint32_t, CColorChooserForm::kBasicCount> MakeBasic() {
  constexpr int32_t kHues[kColumns][3] = {{255, 0, 0},   {255, 128, 0}, {255, 255, 0}, {0, 192, 0},
                                          {0, 255, 255}, {0, 0, 255},   {128, 0, 255}, {255, 0, 255}};
  std::array<uint32_t, CColorChooserForm::kBasicCount> out{};
  for (int32_t row = 0; row < 5; ++row)
    for (int32_t col = 0; col < kColumns; ++col) {
      int32_t c[3];
      for (int32_t k = 0; k < 3; ++k) {
        int32_t v = kHues[col][k];
        // Shades each hue component. Row 0 moves it two thirds of the way to 255, row 1 one third,
        // row 2 keeps it, and rows 3 and 4 scale it to two thirds and one third. For example, 128
        // becomes 212, 170, 128, 85 and 42.
        c[k] = row == 0   ? v + (255 - v) * 2 / 3
               : row == 1 ? v + (255 - v) / 3
               : row == 2 ? v
               : row == 3 ? v * 2 / 3
                          : v / 3;
      }
      out[row * kColumns + col] = Rgb(c[0], c[1], c[2]);
    }
  for (int32_t col = 0; col < kColumns; ++col) {
    // The last row, cells 40 to 47, holds greys at col * 255 / 7: 0, 36, 72, 109, 145, 182, 218
    // and 255.
    int32_t v = col * 255 / (kColumns - 1);
    out[5 * kColumns + col] = Rgb(v, v, v);
  }
  return out;
}

// Byte i of the colour: 0 is red, 1 green, 2 blue.
int32_t Component(int32_t color, int32_t i) { return (color >> (8 * i)) & 0xFF; }
}  // namespace

const uint32_t* CColorChooserForm::BasicColors() {
  // Built once on the first call and kept for the rest of the run, so the returned pointer stays
  // valid.
  static const std::array<uint32_t, kBasicCount> basic = MakeBasic();
  return basic.data();
}

CColorChooserForm::CColorChooserForm(int32_t color) {
  font_ = Font_Get(Form_DefaultFont());
  setup.clientWidth = 260;
  setup.clientHeight = 300;
  setup.caption = "Colour";
  // Masking drops the top byte, so a value like -1 becomes white rather than a negative colour.
  SetColor(color & 0xFFFFFF, true);
}

// Every basic cell is scanned, and a later match overrides an earlier one. When nothing matches,
// cell_ keeps its old value, which is why Paint checks again that the cell really equals color_.
// FromFields passes fields = false so digits being typed are not rewritten. The focused field's
// text is refilled as selected.
void CColorChooserForm::SetColor(int32_t color, bool fields) {
  color_ = color;
  const uint32_t* basic = BasicColors();
  for (int32_t i = 0; i < kBasicCount; ++i)
    if (static_cast<int32_t>(basic[i]) == color) cell_ = i;
  if (fields)
    for (int32_t i = 0; i < 3; ++i) fields_[i].Set(std::to_string(Component(color, i)), focus_ == kRed + i);
  Invalidate();
}

// Non-digits are skipped and each step is capped at 255. For example, "300" reaches 30 and then
// min(255, 300) = 255, and an empty field counts as 0.
void CColorChooserForm::FromFields() {
  int32_t color = 0;
  for (int32_t i = 0; i < 3; ++i) {
    int32_t v = 0;
    for (char c : fields_[i].text)
      if (c >= '0' && c <= '9') v = std::min(255, v * 10 + (c - '0'));
    color |= v << (8 * i);
  }
  SetColor(color, false);
}

void CColorChooserForm::Focus(int32_t focus) {
  focus_ = focus;
  // Setting the field's own text again selects all of it, so focusing a field by Tab lets the next
  // digit replace the whole value.
  if (focus >= kRed && focus <= kBlue) fields_[focus - kRed].Set(fields_[focus - kRed].text, true);
  Invalidate();
}

void CColorChooserForm::KeyDown(int32_t key, uint8_t mods) {
  Invalidate();
  switch (key) {
    case Vk::Escape:
      result_ = -1;
      Close();
      return;
    case Vk::Enter:
      // Enter accepts the shown colour from any focus except Cancel, including from inside a
      // field.
      result_ = focus_ == kCancel ? -1 : color_;
      Close();
      return;
    case Vk::Tab:
      // Shift+Tab adds kFocusCount - 1 instead of subtracting, which keeps the value non-negative.
      // For example, from kPalette (0), (0 + 5) % 6 = kCancel.
      Focus((focus_ + ((mods & kModShift) ? kFocusCount - 1 : 1)) % kFocusCount);
      return;
    case Vk::Space:
      if (focus_ == kOk || focus_ == kCancel) {
        result_ = focus_ == kOk ? color_ : -1;
        Close();
      }
      return;
    default:
      break;
  }
  if (focus_ == kPalette) {
    int32_t step = key == Vk::Left    ? -1
                   : key == Vk::Right ? 1
                   : key == Vk::Up    ? -kColumns
                   : key == Vk::Down  ? kColumns
                                      : 0;
    if (step == 0) return;
    // Because cells are numbered row by row, Right from the last cell of a row moves to the first
    // cell of the next row (7 to 8). Moves past cell 0 or 47 are ignored.
    int32_t next = cell_ + step;
    if (next < 0 || next >= kBasicCount) return;
    cell_ = next;
    SetColor(static_cast<int32_t>(BasicColors()[cell_]), true);
    return;
  }
  // Other keys go to the focused field. The colour is recomputed only when the field handled the
  // key, such as Delete or a paste.
  if (focus_ >= kRed && focus_ <= kBlue && fields_[focus_ - kRed].KeyDown(key, mods)) FromFields();
}

// The fields take digits only.
void CColorChooserForm::Char(int32_t ch) {
  if (focus_ < kRed || focus_ > kBlue) return;
  if (ch != Vk::Backspace && (ch < '0' || ch > '9')) return;
  TFormEdit& field = fields_[focus_ - kRed];
  field.Char(ch);
  // Keeps at most three characters by cutting off the end. For example, typing '1' at the start of
  // "255" gives "1255", which is cut to "125". Set also moves the caret to the end.
  if (field.text.size() > 3) field.Set(field.text.substr(0, 3), false);
  FromFields();
}

void CColorChooserForm::MouseDown(int32_t button, int32_t x, int32_t y) {
  if (button != 1) return;
  Invalidate();
  // A press starts fresh. Palette cells and fields act at once, while OK and Cancel only record
  // the press and wait for MouseUp.
  pressed_ = -1;
  for (int32_t i = 0; i < kBasicCount; ++i)
    if (Form_Inside(CellRect(i), x, y)) {
      focus_ = kPalette;
      cell_ = i;
      SetColor(static_cast<int32_t>(BasicColors()[i]), true);
      return;
    }
  for (int32_t i = 0; i < 3; ++i)
    if (Form_Inside(FieldRect(i), x, y)) {
      // Focus is set directly rather than through Focus, so a click places the caret instead of
      // selecting all.
      focus_ = kRed + i;
      Chooser_CaretAt(fields_[i], font_, FieldRect(i), x);
      return;
    }
  if (Form_Inside(kColorOk, x, y)) pressed_ = kOk;
  if (Form_Inside(kColorCancel, x, y)) pressed_ = kCancel;
}

void CColorChooserForm::MouseUp(int32_t button, int32_t x, int32_t y) {
  if (button != 1 || pressed_ < 0) return;
  int32_t was = pressed_;
  // The press is cleared before the check, so releasing anywhere ends it, but only a release over
  // the same button acts.
  pressed_ = -1;
  Invalidate();
  if (Chooser_Released(was, kOk, kColorOk, x, y)) {
    result_ = color_;
    Close();
  } else if (Chooser_Released(was, kCancel, kColorCancel, x, y)) {
    result_ = -1;
    Close();
  }
}

void CColorChooserForm::Paint(DDSurface& surface) {
  surface.Fill(kFormFace);
  Form_Text(surface, font_, kPaletteLeft, 6, "Basic colours:", kFormText);
  const uint32_t* basic = BasicColors();
  for (int32_t i = 0; i < kBasicCount; ++i) {
    TRect r = CellRect(i);
    TRect swatch{r.left + 3, r.top + 3, r.right - 3, r.bottom - 3};
    // The inner frame marks the cell equal to the shown colour, and the outer selection frame
    // shows keyboard focus on the palette. Both can show at once.
    if (i == cell_ && static_cast<int32_t>(basic[i]) == color_)
      Form_Frame(surface, TRect{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, kFormText);
    if (i == cell_ && focus_ == kPalette)
      Form_Frame(surface, TRect{r.left, r.top, r.right, r.bottom}, kFormSelection);
    Form_Frame(surface, swatch, kFormDark);
    surface.FillRect(TRect{swatch.left + 1, swatch.top + 1, swatch.right - 1, swatch.bottom - 1}, basic[i]);
  }
  for (int32_t i = 0; i < 3; ++i) {
    TRect r = FieldRect(i);
    Chooser_Label(surface, font_, 10, r.top, r.bottom, kFieldName[i]);
    Chooser_Field(surface, r, fields_[i], font_, focus_ == kRed + i);
  }
  Form_Sunken(surface, kPreview, kChooserWhite);
  surface.FillRect(TRect{kPreview.left + 2, kPreview.top + 2, kPreview.right - 2, kPreview.bottom - 2},
                   static_cast<uint32_t>(color_));
  Form_Button(surface, kColorOk, "OK", font_, pressed_ == kOk, focus_ == kOk);
  Form_Button(surface, kColorCancel, "Cancel", font_, pressed_ == kCancel, focus_ == kCancel);
}

std::string CColorChooserForm::TerminalText() const {
  // For example, pure red reads "Choose a colour (now 255 0 0)".
  return "Choose a colour (now " + std::to_string(Component(color_, 0)) + " " +
         std::to_string(Component(color_, 1)) + " " + std::to_string(Component(color_, 2)) + ")";
}

bool CColorChooserForm::Answer(const TAnswer& answer) {
  if (answer.kind == TAnswerKind::Cancel) {
    result_ = -1;
    return true;
  }
  // Any other kind of answer returns false, so Form_Show reports it and calls AnswerDefault. A
  // Color answer is stored without masking.
  if (answer.kind != TAnswerKind::Color) return false;
  result_ = answer.color;
  return true;
}
