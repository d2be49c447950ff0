// The game's settings record: how the window, screen, keys, loading window
// and errors behave.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "../Support/Support_Stream.h"

struct TOptions {
  bool fullScreen = false;
  bool noBorder = false;
  bool showCursor = true;
  int32_t scaleWindow = 100;
  int32_t scaleFull = 100;
  bool onlyScaleWithHardware = true;
  bool setResolution = false;
  bool exclusive = false;
  int32_t colorDepth = 0;
  int32_t resolution = 1;
  int32_t frequency = 1;
  bool waitVSync = false;
  bool showCaptionInFull = true;
  bool noButtons = false;
  bool f4SwitchesFullScreen = true;
  bool f1ShowsInfo = true;
  bool escEndsGame = true;
  bool f5SavesF6Loads = true;
  bool keyboardContinuous = true;
  bool mouseContinuous = true;
  bool freezeWhenInactive = false;
  int32_t progressBar = 1;
  std::unique_ptr<CStream> backImage;   // own progress bar, empty part
  std::unique_ptr<CStream> frontImage;  // own progress bar, full part
  bool showOwnLoadingImage = false;
  std::unique_ptr<CStream> loadingImage;
  std::unique_ptr<CStream> icon;
  bool displayErrors = true;
  bool writeErrors = false;
  bool abortOnError = false;
  bool treatUninitializedAs0 = false;
  std::string author;
  int32_t versionNumber = 100;
  double lastChanged = 0;
  std::string information;
};
