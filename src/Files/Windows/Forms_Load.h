// The loading window: a picture with a progress bar (and, for debug games,
// the step being done) shown while the game file is read and prepared. It
// is not modal: it is opened, repainted on every step, and closed. The
// game's own loading picture and bar pictures replace ours when its
// settings carry them.
#pragma once

#include <cstdint>
#include <string>

#include "../Support/Support_Bitmap24.h"
#include "../World/Option_Main.h"
#include "Forms_Dialog.h"

class TLoadForm : public CForm {
 public:
  static constexpr int32_t kDefaultWidth = 332;
  static constexpr int32_t kDefaultHeight = 92;
  static constexpr int32_t kBarLeft = 24;
  static constexpr int32_t kEmptyHeight = 16;
  static constexpr int32_t kFullHeight = 14;

  // Pictures and layout from the settings: the own loading picture when
  // asked for and present, the own bar pictures for bar kind 2, the bar
  // only for kinds above 0, the caption only when asked and with a bar.
  // The client area takes the picture's size.
  void Setup(const TOptions& options, bool showCaption);
  // The bar's fill and the caption.
  void Progress(int percent, const std::string& caption);

  int32_t Width() const { return image_.Width(); }
  int32_t Height() const { return image_.Height(); }
  bool BarVisible() const { return barVisible_; }
  bool LabelVisible() const { return labelVisible_; }
  // The empty bar's rectangle, and the full bar's for the current percent.
  TRect EmptyRect() const;
  TRect FullRect() const;

  void Paint(DDSurface& surface) override;
  std::string TerminalText() const override { return caption_; }
  // Nobody answers a loading window.
  bool Answer(const TAnswer& answer) override { return false; }
  void AnswerDefault() override {}

 private:
  CBitmap24 image_, empty_, full_;
  bool barVisible_ = true;
  bool labelVisible_ = false;
  int percent_ = 0;
  std::string caption_;
};

// Our own pictures: the loading picture (332 x 92) and the two bar pictures
// (stretched to the bar's size when drawn).
CBitmap24 LoadForm_DefaultImage();
CBitmap24 LoadForm_DefaultEmptyBar();
CBitmap24 LoadForm_DefaultFullBar();

// Puts the loading window behind Platform_ShowLoading, Platform_Progress and
// Platform_HideLoading; with no display they keep only recording the state.
void LoadForm_Install();
