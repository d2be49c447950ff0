// The chooser of get_color, drawn by us like the other windows: 48 basic
// colours and red, green and blue fields.
#pragma once

#include <cstdint>
#include <string>

#include "Forms_Dialog.h"

// The colour chooser: 48 basic colours and red, green and blue fields.
class CColorChooserForm : public CForm {
 public:
  explicit CColorChooserForm(int32_t color);

  // The chosen colour (0x00BBGGRR), -1 when cancelled.
  int32_t Result() const { return result_; }
  // The colour shown now.
  int32_t Current() const { return color_; }
  static const uint32_t* BasicColors();  // 48 of them, row by row
  static constexpr int32_t kBasicCount = 48;

  void Paint(DDSurface& surface) override;
  void KeyDown(int32_t key, uint8_t mods) override;
  void Char(int32_t ch) override;
  void MouseDown(int32_t button, int32_t x, int32_t y) override;
  void MouseUp(int32_t button, int32_t x, int32_t y) override;
  std::string TerminalText() const override;
  bool Answer(const TAnswer& answer) override;
  void AnswerDefault() override { result_ = -1; }

 private:
  enum TFocus { kPalette, kRed, kGreen, kBlue, kOk, kCancel, kFocusCount };
  void SetColor(int32_t color, bool fields);
  void FromFields();
  void Focus(int32_t focus);

  int32_t color_ = 0;
  int32_t result_ = -1;
  int32_t cell_ = 0;  // the palette's cursor
  int32_t focus_ = kPalette;
  int32_t pressed_ = -1;
  TFormEdit fields_[3];
  TFont* font_ = nullptr;
};
