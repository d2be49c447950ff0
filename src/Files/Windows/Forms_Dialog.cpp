// Running the runner's own windows, and the looks they share.
#include "Forms_Dialog.h"

#include <algorithm>
#include <cstdio>

#include "../Graphics/Graphics_Draw.h"
#include "../Platform/Platform_Color.h"
#include "../Platform/Platform_Keys.h"
#include "../Platform/Platform_Time.h"
#include "../Platform/Platform_Window.h"

namespace {
// Where forms go instead of a window (tests, scripted runs): set per process.
TFormSink g_sink = nullptr;

// The note is appended after the form's text. Flushing makes the text appear before anything the
// run writes next.
void PrintForm(const CForm& form, const std::string& note) {
  std::string text = Platform_TerminalText(form.TerminalText());
  std::fprintf(stderr, "%s%s\n", text.c_str(), note.c_str());
  std::fflush(stderr);
}
}  // namespace

// Each platform event calls the matching virtual. A quit request goes through CloseCommand, and
// both focus events become a single call with a flag for gained.
void CForm::Dispatch(const TPlatformEvent& e) {
  switch (e.kind) {
    case TPlatformEventKind::Quit:
      CloseCommand();
      break;
    case TPlatformEventKind::KeyDown:
      KeyDown(e.code, e.mods);
      break;
    case TPlatformEventKind::KeyUp:
      KeyUp(e.code, e.mods);
      break;
    case TPlatformEventKind::Char:
      Char(e.code);
      break;
    case TPlatformEventKind::MouseMove:
      MouseMove(e.x, e.y);
      break;
    case TPlatformEventKind::MouseDown:
      MouseDown(e.code, e.x, e.y);
      break;
    case TPlatformEventKind::MouseUp:
      MouseUp(e.code, e.x, e.y);
      break;
    case TPlatformEventKind::FocusGained:
    case TPlatformEventKind::FocusLost:
      FocusChanged(e.kind == TPlatformEventKind::FocusGained);
      break;
  }
}

void Form_SetSink(TFormSink sink) { g_sink = sink; }

// Reopen runs before any route, so a form that was closed can be shown again. The routes are tried
// in order: the sink first, then a scripted answer, then a modal window. A scripted answer is
// printed together with the form only when there is no display. An answer the form rejects is
// reported on stderr and replaced by the default.
TFormOutcome Form_Show(CForm& form) {
  form.Reopen();
  if (g_sink) {
    g_sink(form);
    return TFormOutcome::Player;
  }
  TAnswer answer;
  if (Answers_Next(answer)) {
    if (!Platform_HasDisplay()) PrintForm(form, "\n[answered: " + Answer_Text(answer) + "]");
    if (form.Answer(answer)) return TFormOutcome::Script;
    std::fprintf(stderr, "tessaly: answer on line %d (%s) does not fit this window; it takes its default\n",
                 answer.line, Answer_Text(answer).c_str());
    form.AnswerDefault();
    return TFormOutcome::Default;
  }
  // The window is tried only when Answers_Given reports none and a display exists. In every other
  // case, including a failure to open the window, the form is printed and takes its default.
  if (!Answers_Given() && Platform_HasDisplay() && Form_ShowModal(form)) return TFormOutcome::Player;
  PrintForm(form, "");
  form.AnswerDefault();
  return TFormOutcome::Default;
}

// Returns false, without running the form, when there is no display, the dialog will not open or
// the surface cannot be made. The surface takes the size the platform reports after opening.
bool Form_ShowModal(CForm& form) {
  CPlatform& platform = Platform();
  if (!platform.HasDisplay() || !platform.OpenDialog(form.setup)) return false;
  int32_t width = 0, height = 0;
  platform.DialogSize(width, height);
  form.Resized(width, height);
  DDSurface surface;
  if (!surface.Create(width, height, false, 0, false)) {
    platform.CloseDialog();
    return false;
  }
  form.Invalidate();
  int64_t start = Time_Milliseconds();
  // Paints only when the form is dirty, then polls one event. Tick receives the milliseconds since
  // the loop started, not since the last pass, so timed behaviour runs even when no events arrive.
  // Once the form is closed, no further Tick follows.
  while (!form.Closed()) {
    if (form.Dirty()) {
      form.Painted();
      surface.ResetClip();
      form.Paint(surface);
      platform.PresentDialog(surface.Pixels(), surface.Width(), surface.Height(), surface.Width());
    }
    TPlatformEvent event;
    if (platform.DialogEvent(event, 10)) form.Dispatch(event);
    if (!form.Closed()) form.Tick(Time_Milliseconds() - start);
  }
  platform.CloseDialog();
  return true;
}

// ---- shared looks --------------------------------------------------------

TFontDesc Form_DefaultFont() {
  TFontDesc desc;
  desc.name = "Arial";
  desc.size = 9;
  desc.smooth = true;
  return desc;
}

void Form_Text(DDSurface& surface, TFont* font, int32_t x, int32_t y, const std::string& text,
               uint32_t color) {
  Font_DrawText(font, Canvas_View(surface), x, y, text, 0, Color_ToPixel(color));
}

void Form_TextCentred(DDSurface& surface, TFont* font, const TRect& r, const std::string& text,
                      uint32_t color) {
  // Centres both ways. For example, a 75-pixel-wide rectangle and 15-pixel text start the text at
  // left + 30.
  int32_t w = Font_TextWidth(font, text);
  int32_t h = Font_Metrics(font).height;
  Form_Text(surface, font, r.left + (r.right - r.left - w) / 2, r.top + (r.bottom - r.top - h) / 2, text,
            color);
}

void Form_Frame(DDSurface& surface, const TRect& r, uint32_t color) {
  // Four one-pixel strips inside r, so the frame never draws outside the rectangle.
  surface.FillRect(TRect{r.left, r.top, r.right, r.top + 1}, color);
  surface.FillRect(TRect{r.left, r.bottom - 1, r.right, r.bottom}, color);
  surface.FillRect(TRect{r.left, r.top, r.left + 1, r.bottom}, color);
  surface.FillRect(TRect{r.right - 1, r.top, r.right, r.bottom}, color);
}

namespace {
// Two-pixel bevel: light at the top-left when raised, at the bottom-right
// when sunken.
void Bevel(DDSurface& surface, const TRect& r, bool sunken) {
  // The outer ring uses light and dark and the inner ring uses face and shadow, both swapped when
  // sunken. The bottom and right strips are drawn last, so the top-right and bottom-left corner
  // pixels take the dark colour.
  uint32_t light = sunken ? kFormDark : kFormHighlight;
  uint32_t dark = sunken ? kFormHighlight : kFormDark;
  surface.FillRect(TRect{r.left, r.top, r.right, r.top + 1}, light);
  surface.FillRect(TRect{r.left, r.top, r.left + 1, r.bottom}, light);
  surface.FillRect(TRect{r.left, r.bottom - 1, r.right, r.bottom}, dark);
  surface.FillRect(TRect{r.right - 1, r.top, r.right, r.bottom}, dark);
  TRect in{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
  uint32_t light2 = sunken ? kFormShadow : kFormFace;
  uint32_t dark2 = sunken ? kFormFace : kFormShadow;
  surface.FillRect(TRect{in.left, in.top, in.right, in.top + 1}, light2);
  surface.FillRect(TRect{in.left, in.top, in.left + 1, in.bottom}, light2);
  surface.FillRect(TRect{in.left, in.bottom - 1, in.right, in.bottom}, dark2);
  surface.FillRect(TRect{in.right - 1, in.top, in.right, in.bottom}, dark2);
}
}  // namespace

void Form_Button(DDSurface& surface, const TRect& r, const std::string& caption, TFont* font, bool down,
                 bool focused) {
  surface.FillRect(r, kFormFace);
  Bevel(surface, r, down);
  TRect text = r;
  // A pressed button shifts its caption one pixel right and down to look pushed in.
  if (down) {
    text.left += 1;
    text.top += 1;
    text.right += 1;
    text.bottom += 1;
  }
  Form_TextCentred(surface, font, text, caption, kFormText);
  if (focused) Form_Frame(surface, TRect{r.left + 3, r.top + 3, r.right - 3, r.bottom - 3}, kFormShadow);
}

void Form_Sunken(DDSurface& surface, const TRect& r, uint32_t fill) {
  surface.FillRect(r, fill);
  Bevel(surface, r, true);
}

bool Form_Inside(const TRect& r, int32_t x, int32_t y) {
  // The right and bottom edges are excluded, so neighbouring rectangles such as palette cells
  // never both claim a point.
  return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

// ---- the one-line text field -----------------------------------------------

void TFormEdit::Set(const std::string& value, bool selectAll) {
  // The caret always lands after the last character.
  text = value;
  caret = text.size();
  allSelected = selectAll;
}

bool TFormEdit::KeyDown(int32_t key, uint8_t mods) {
  bool ctrl = (mods & kModCtrl) != 0;
  if (ctrl && key == 'A') {
    allSelected = true;
    caret = text.size();
    return true;
  }
  // Copy and cut take the whole text whether or not it is selected.
  if (ctrl && (key == 'C' || key == 'X')) {
    Platform().SetClipboardText(text);
    if (key == 'X') Set("", false);
    return true;
  }
  if (ctrl && key == 'V') {
    std::string paste = Platform().ClipboardText();
    // Characters below 32, such as newlines and tabs, are removed from the paste so the field
    // stays one line. The paste replaces the text only when all of it is selected.
    paste.erase(
        std::remove_if(paste.begin(), paste.end(), [](char c) { return static_cast<unsigned char>(c) < 32; }),
        paste.end());
    if (allSelected) Set("", false);
    text.insert(caret, paste);
    caret += paste.size();
    return true;
  }
  switch (key) {
    case 37:  // left
      allSelected = false;
      if (caret > 0) --caret;
      return true;
    case 39:  // right
      allSelected = false;
      if (caret < text.size()) ++caret;
      return true;
    case 36:  // home
      allSelected = false;
      caret = 0;
      return true;
    case 35:  // end
      allSelected = false;
      caret = text.size();
      return true;
    case 46:  // delete
      if (allSelected)
        Set("", false);
      else if (caret < text.size())
        text.erase(caret, 1);
      return true;
    default:
      // False tells the caller the key was not used. The colour chooser recomputes its colour only
      // when this returns true.
      return false;
  }
}

bool TFormEdit::Char(int32_t ch) {
  // Backspace is checked before the control-character filter below, which would otherwise reject
  // it.
  if (ch == Vk::Backspace) {
    if (allSelected)
      Set("", false);
    else if (caret > 0)
      text.erase(--caret, 1);
    return true;
  }
  // Accepts codes 32 to 255 except 127. Each code is stored as one byte.
  if (ch < 32 || ch > 255 || ch == 127) return false;
  if (allSelected) Set("", false);
  text.insert(caret, 1, static_cast<char>(ch));
  ++caret;
  return true;
}

void TFormEdit::Paint(DDSurface& surface, const TRect& r, TFont* font, uint32_t textColor,
                      uint32_t background, bool focused) const {
  surface.FillRect(r, background);
  int32_t h = Font_Metrics(font).height;
  int32_t y = r.top + (r.bottom - r.top - h) / 2;
  int32_t x = r.left + 3;
  // Keep the caret in sight: scroll the text left when it runs past the edge.
  int32_t caretX = Font_TextWidth(font, std::string_view(text).substr(0, caret));
  // The room is the width minus 3 pixels of padding on each side. For example, a caret at 70 with
  // 54 pixels of room scrolls the text 16 pixels left, putting the caret at the right padding.
  int32_t room = r.right - r.left - 6;
  int32_t scroll = caretX > room ? caretX - room : 0;
  TRect old = surface.Clip();
  surface.SetClip(TRect{std::max(r.left, old.left), std::max(r.top, old.top), std::min(r.right, old.right),
                        std::min(r.bottom, old.bottom)});
  if (allSelected && !text.empty()) {
    surface.FillRect(TRect{x - scroll, y, x - scroll + Font_TextWidth(font, text), y + h}, kFormSelection);
    Form_Text(surface, font, x - scroll, y, text, kFormHighlight);
  } else {
    Form_Text(surface, font, x - scroll, y, text, textColor);
  }
  // The caret is one pixel wide and the font's full height, drawn after the text so it shows on
  // top of a selection.
  if (focused) surface.FillRect(TRect{x - scroll + caretX, y, x - scroll + caretX + 1, y + h}, textColor);
  surface.SetClip(old);
}
