// The pieces the choosers share: labels, clipped text, fields, icons, arrows.
#include "Forms_ChooserParts.h"

#include <algorithm>
#include <string_view>

// Centres text vertically. For example, top 180, bottom 202 and font height 14 give 180 + (22 -
// 14) / 2 = 184. When the spare height is odd, integer division puts the extra pixel below the
// text.
int32_t Chooser_TextTop(TFont* font, int32_t top, int32_t bottom) {
  return top + (bottom - top - Font_Metrics(font).height) / 2;
}

void Chooser_Label(DDSurface& surface, TFont* font, int32_t x, int32_t top, int32_t bottom,
                   const std::string& text) {
  Form_Text(surface, font, x, Chooser_TextTop(font, top, bottom), text, kFormText);
}

void Chooser_ClippedText(DDSurface& surface, TFont* font, const TRect& r, int32_t x, const std::string& text,
                         uint32_t color) {
  // The new clip is the overlap of r with the clip already set, so the text stays inside both. The
  // old clip is put back afterwards so later drawing is not cut off.
  TRect old = surface.Clip();
  surface.SetClip(TRect{std::max(r.left, old.left), std::max(r.top, old.top), std::min(r.right, old.right),
                        std::min(r.bottom, old.bottom)});
  Form_Text(surface, font, x, Chooser_TextTop(font, r.top, r.bottom), text, color);
  surface.SetClip(old);
}

// A 14 by 12 pixel folder with a tab 6 wide and 2 high on its top left. The body is inset one
// pixel so the edge colour forms its outline.
void Chooser_FolderIcon(DDSurface& surface, int32_t x, int32_t y) {
  constexpr uint32_t kEdge = 0x0000A0C8, kBody = 0x0060D8F8;
  surface.FillRect(TRect{x, y, x + 6, y + 2}, kEdge);
  surface.FillRect(TRect{x, y + 2, x + 14, y + 12}, kEdge);
  surface.FillRect(TRect{x + 1, y + 3, x + 13, y + 11}, kBody);
}

// An 11 by 13 page with a one-pixel dark border, a white inside and three 5-pixel lines two rows
// apart.
void Chooser_FileIcon(DDSurface& surface, int32_t x, int32_t y) {
  surface.FillRect(TRect{x + 1, y, x + 12, y + 13}, kFormDark);
  surface.FillRect(TRect{x + 2, y + 1, x + 11, y + 12}, kChooserWhite);
  for (int32_t line = 0; line < 3; ++line)
    surface.FillRect(TRect{x + 4, y + 4 + line * 2, x + 9, y + 5 + line * 2}, kFormShadow);
}

void Chooser_Arrow(DDSurface& surface, const TRect& r, bool up, uint32_t color) {
  // Draws four rows 1, 3, 5 and 7 pixels wide around the centre column. Pointing up, the 1-pixel
  // tip sits at cy - 2 and the rows widen downward. Pointing down, the tip sits at cy + 1 and the
  // rows widen upward.
  int32_t cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
  for (int32_t i = 0; i < 4; ++i) {
    int32_t y = up ? cy - 2 + i : cy + 1 - i;
    surface.FillRect(TRect{cx - i, y, cx + i + 1, y + 1}, color);
  }
}

void Chooser_Field(DDSurface& surface, const TRect& r, const TFormEdit& edit, TFont* font, bool focused) {
  Form_Sunken(surface, r, kChooserWhite);
  edit.Paint(surface, TRect{r.left + 2, r.top + 2, r.right - 2, r.bottom - 2}, font, kFormText, kChooserWhite,
             focused);
}

// The click is measured from where TFormEdit::Paint starts the text: 2 pixels of field inset plus
// 3 of text offset. The caret then moves one character at a time while the width up to and
// including the next character still fits within the click. Any click also ends select-all.
void Chooser_CaretAt(TFormEdit& edit, TFont* font, const TRect& r, int32_t x) {
  edit.allSelected = false;
  int32_t at = x - (r.left + 2 + 3);
  size_t caret = 0;
  while (caret < edit.text.size() &&
         Font_TextWidth(font, std::string_view(edit.text).substr(0, caret + 1)) <= at)
    ++caret;
  edit.caret = caret;
}

// Acts only when the button released over is the one pressed. Pressing, dragging off and releasing
// does nothing.
bool Chooser_Released(int32_t pressed, int32_t id, const TRect& r, int32_t x, int32_t y) {
  return pressed == id && Form_Inside(r, x, y);
}
