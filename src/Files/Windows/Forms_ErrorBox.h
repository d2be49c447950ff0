// The error box: the message of an error in game code with Abort, and for an
// error that is not fatal also Ignore. Choosing Abort makes the error fatal.
#pragma once

#include <string>
#include <vector>

#include "../Support/Support_Error.h"
#include "Forms_Dialog.h"

class TErrorForm : public CForm {
 public:
  TErrorForm(const std::string& message, bool fatal);

  TErrorChoice Choice() const { return choice_; }
  // 1 Abort, 2 Ignore (only when not fatal).
  int32_t ButtonCount() const { return fatal_ ? 1 : 2; }
  TRect ButtonRect(int32_t index) const;  // 0-based
  int32_t Focused() const { return focus_; }

  // CForm
  void Paint(DDSurface& surface) override;
  void KeyDown(int32_t key, uint8_t mods) override;
  void Char(int32_t ch) override;
  void MouseDown(int32_t button, int32_t x, int32_t y) override;
  void MouseUp(int32_t button, int32_t x, int32_t y) override;
  void CloseCommand() override;
  std::string TerminalText() const override { return message_; }
  bool Answer(const TAnswer& answer) override;
  void AnswerDefault() override;

 private:
  void Choose(int32_t index);
  // What Escape and the close button mean: Ignore when there is one.
  void Dismiss();

  std::string message_;
  bool fatal_;
  TErrorChoice choice_;
  std::vector<std::string> lines_;
  int32_t textTop_ = 0;
  int32_t panelTop_ = 0;
  int32_t focus_ = 0;
  int32_t pressed_ = -1;
};

// Shows the box (scripted answer, real window, or standard error and the
// default: Abort when fatal, Ignore otherwise) and returns the choice.
TErrorChoice ErrorBox_Show(const std::string& message, bool fatal);
