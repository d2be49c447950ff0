// The game information window: the game's rich-text page on its own
// background colour, scrolled by keys, the scroll bar or the mouse, closed
// by Escape or its close button. Help_Main keeps the page itself.
#pragma once

#include <cstdint>
#include <string>

#include "Forms_Dialog.h"
#include "Forms_RichText.h"
#include "Help_Main.h"

class THelpForm : public CForm {
 public:
  // The client area inside the 587 x 367 window with its border.
  static constexpr int32_t kClientWidth = 571;
  static constexpr int32_t kClientHeight = 329;
  static constexpr const char* kCaption = "Game Information";
  static constexpr int32_t kBarWidth = 16;
  static constexpr int32_t kMargin = 4;
  static constexpr int32_t kLineStep = 20;

  // Takes the page, its colour and its placement (over the game window
  // without a border, or centred with one).
  void Load(const TGameInfo& info);

  // How far the text is scrolled, and the most it can be, in pixels; valid
  // once the form knows its size (Resized or Paint).
  int32_t Scroll() const { return scroll_; }
  int32_t MaxScroll() const;
  bool HasBar() const { return bar_; }
  void ScrollTo(int32_t y);

  void Resized(int32_t width, int32_t height) override;
  void Paint(DDSurface& surface) override;
  void KeyDown(int32_t key, uint8_t mods) override;
  void Char(int32_t ch) override;
  void MouseDown(int32_t button, int32_t x, int32_t y) override;
  void MouseMove(int32_t x, int32_t y) override;
  void MouseUp(int32_t button, int32_t x, int32_t y) override;
  // The plain text of the page.
  std::string TerminalText() const override;
  // "button 1" and "cancel" close it; nothing else fits.
  bool Answer(const TAnswer& answer) override;
  void AnswerDefault() override {}

 private:
  void Layout(int32_t width, int32_t height);
  TRect BarRect() const;
  TRect ThumbRect() const;

  RRichText text_;
  uint32_t background_ = 0xFFFFFF;
  RRichLayout layout_;
  int32_t width_ = 0, height_ = 0;  // the client size laid out for (0: not yet)
  bool bar_ = false;
  int32_t scroll_ = 0;
  int32_t dragFrom_ = -1;  // the mouse's y when the thumb was taken, -1 when not dragging
  int32_t dragScroll_ = 0;
};

// Shows the game information as it stands (GameInfo) and returns when the
// window is closed. The caller decides about the exclusive mode and clears
// the input afterwards.
void HelpForm_Show();
// show_info and action_show_info: nothing in the exclusive graphics mode;
// otherwise the window, and then every key and button state and the last
// key, button and character are cleared, so the key that closed it does
// not reach the game.
void HelpForm_ShowInfo();
