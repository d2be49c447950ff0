// The popup menu of show_menu and show_menu_pos: a borderless window of
// items and separators, chosen with the mouse, the arrow keys and Enter, or
// the automatic accelerator letters (underlined); Escape, or the menu losing
// the focus to a click elsewhere, chooses nothing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Forms_Dialog.h"

struct TMenuItem {
  std::string text;
  bool separator = false;
  int32_t number = -1;        // the item's number from 0; -1 for separators
  char accelerator = 0;       // upper-case letter or digit; 0 when none was left
  size_t acceleratorPos = 0;  // where it stands in text
};

// Cuts the text at every "|": an item "-" is a separator, every other item
// gets the next number from 0. Each item's accelerator is its first letter or
// digit that no earlier item has taken.
std::vector<TMenuItem> Menu_Items(const std::string& text);

class CMenuForm : public CForm {
 public:
  CMenuForm(const std::string& text, int32_t def);

  // Where the menu's top-left goes on the screen (kept on it); without a
  // call the menu is centred, which is over the game window while that
  // stays where it was put.
  void PlaceAt(int32_t screenX, int32_t screenY);

  // The chosen item's number, or the default.
  int32_t Result() const { return result_; }
  // The item under the mouse or the keyboard's cursor (an index into
  // Items()), -1 for none.
  int32_t Highlighted() const { return hover_; }
  void Highlight(int32_t index) { hover_ = index; }
  const std::vector<TMenuItem>& Items() const { return items_; }

  void Paint(DDSurface& surface) override;
  void KeyDown(int32_t key, uint8_t mods) override;
  void MouseMove(int32_t x, int32_t y) override;
  void MouseDown(int32_t button, int32_t x, int32_t y) override;
  void MouseUp(int32_t button, int32_t x, int32_t y) override;
  void FocusChanged(bool gained) override;
  void CloseCommand() override;
  std::string TerminalText() const override;
  bool Answer(const TAnswer& answer) override;
  void AnswerDefault() override { result_ = def_; }

 private:
  int32_t ItemAt(int32_t x, int32_t y) const;
  TRect ItemRect(size_t index) const;
  void Step(int32_t delta);
  void Choose(size_t index);

  std::vector<TMenuItem> items_;
  std::vector<int32_t> tops_;  // each item's top edge
  TFont* font_ = nullptr;
  int32_t def_ = 0;
  int32_t result_ = 0;
  int32_t hover_ = -1;
  int32_t width_ = 0, height_ = 0;
  bool armed_ = false;  // a button went down or the mouse moved over the items
  bool focused_ = false;
};
