// The runner's own windows (message box, highscore table, game information,
// splash, choosers, menus) are forms of ours: each paints its client area
// into a surface and takes keys and mouse clicks, and Form_Show runs it
// modally over the game window through the platform layer.
//
// Who answers a form, in this order:
//  1. a scripted answer (`tessaly play --answer FILE`), without showing it;
//  2. the player, in a real window when there is a screen;
//  3. nobody: its text goes to standard error and it takes its default
//     (no screen, or a script that has run out).
#pragma once

#include <cstdint>
#include <string>

#include "../Graphics/Graphics_Surface.h"
#include "../Platform/Platform_Font.h"
#include "../Platform/Platform_Main.h"
#include "Forms_Answer.h"

class CForm {
 public:
  virtual ~CForm() = default;

  // Size, placement, border and caption; set before showing. Full-screen and
  // over-game forms learn their real size in Resized.
  TDialogSetup setup;

  // Paints the whole client area (the surface has the client's size).
  virtual void Paint(DDSurface& surface) = 0;
  // The client area got its real size (before the first Paint).
  virtual void Resized(int32_t width, int32_t height) {}

  // Input, in client coordinates. Any of them may Close() the form.
  virtual void KeyDown(int32_t key, uint8_t mods) {}
  virtual void KeyUp(int32_t key, uint8_t mods) {}
  virtual void Char(int32_t ch) {}
  virtual void MouseMove(int32_t x, int32_t y) {}
  virtual void MouseDown(int32_t button, int32_t x, int32_t y) {}
  virtual void MouseUp(int32_t button, int32_t x, int32_t y) {}
  // The window's close button.
  virtual void CloseCommand() { Close(); }
  // The window got or lost the keyboard focus (or was uncovered); popups
  // close when the player clicks elsewhere.
  virtual void FocusChanged(bool gained) { Invalidate(); }
  // About every 10 ms while shown, with the milliseconds since it was shown:
  // timers and animation. Call Invalidate() to get repainted.
  virtual void Tick(int64_t elapsedMs) {}

  // What the window says, for standard error when nobody can see it.
  virtual std::string TerminalText() const = 0;
  // A scripted answer; false when it does not fit this kind of window (the
  // default is then taken, with a warning).
  virtual bool Answer(const TAnswer& answer) = 0;
  // The result when nobody answers.
  virtual void AnswerDefault() = 0;

  void Close() { closed_ = true; }
  bool Closed() const { return closed_; }
  void Invalidate() { dirty_ = true; }
  bool Dirty() const { return dirty_; }
  // Before each showing (Form_Show does it).
  void Reopen() {
    closed_ = false;
    dirty_ = true;
  }
  void Painted() { dirty_ = false; }

  // Feeds one platform event to the handlers above (tests use it too).
  void Dispatch(const TPlatformEvent& event);

 private:
  bool closed_ = false;
  bool dirty_ = true;
};

// How a form was answered.
enum class TFormOutcome { Script, Player, Default };

// Shows the form as described at the top and returns when it is done.
TFormOutcome Form_Show(CForm& form);
// Runs the form in a real window until it closes; false (form untouched)
// when no window could be opened.
bool Form_ShowModal(CForm& form);

// Tests: every form goes here instead (null: the usual way). The sink
// answers the form (calls its handlers or Answer/AnswerDefault).
using TFormSink = void (*)(CForm& form);
void Form_SetSink(TFormSink sink);

// ---- shared looks --------------------------------------------------------

// The face colour of our windows and of their raised parts (0x00BBGGRR).
constexpr uint32_t kFormFace = 0x00F0F0F0;
constexpr uint32_t kFormShadow = 0x00A0A0A0;
constexpr uint32_t kFormDark = 0x00696969;
constexpr uint32_t kFormHighlight = 0x00FFFFFF;
constexpr uint32_t kFormSelection = 0x00D77800;  // blue
constexpr uint32_t kFormText = 0x00000000;

// The default font of our windows' controls.
TFontDesc Form_DefaultFont();
// Text at (x, y) (its cell's top-left), transparent background.
void Form_Text(DDSurface& surface, TFont* font, int32_t x, int32_t y, const std::string& text,
               uint32_t color);
// Text centred in a rectangle.
void Form_TextCentred(DDSurface& surface, TFont* font, const TRect& r, const std::string& text,
                      uint32_t color);
// A raised (or, when down, sunken) button face with its caption centred.
void Form_Button(DDSurface& surface, const TRect& r, const std::string& caption, TFont* font, bool down,
                 bool focused);
// A one-pixel frame.
void Form_Frame(DDSurface& surface, const TRect& r, uint32_t color);
// A sunken field (text boxes, lists).
void Form_Sunken(DDSurface& surface, const TRect& r, uint32_t fill);
bool Form_Inside(const TRect& r, int32_t x, int32_t y);

// A one-line text field's editing: typed characters, backspace, delete,
// arrows, Home/End, Ctrl+A/C/V/X; a fresh field has all its text selected,
// so that typing replaces it.
struct TFormEdit {
  std::string text;
  size_t caret = 0;
  bool allSelected = false;
  void Set(const std::string& value, bool selectAll);
  // True when the key or character was the field's.
  bool KeyDown(int32_t key, uint8_t mods);
  bool Char(int32_t ch);
  // Draws the text in the rectangle with the caret (and the selection).
  void Paint(DDSurface& surface, const TRect& r, TFont* font, uint32_t textColor, uint32_t background,
             bool focused) const;
};
