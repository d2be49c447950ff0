// Settings: defaults, the fields of the record, reading and writing it, and the derived values.
#include "Option_Main.h"

#include <ctime>

#include "../Platform/Platform_Time.h"
#include "../Support/Support_Bitmap24.h"

double Options_Now() {
  std::time_t t = static_cast<std::time_t>(Time_WallSeconds());
  // Day count from the epoch of the date format (1899-12-30) to 1970-01-01.
  constexpr double kUnixEpochDays = 25569.0;
  // The local offset, in seconds, is added so the stored date follows local time rather than UTC.
  double seconds = static_cast<double>(t) + static_cast<double>(Time_LocalOffset(t));
  // Example: t = 0 with offset 0 gives 25569.0, and noon one day later gives 25570.5.
  return kUnixEpochDays + seconds / 86400.0;
}

void Options_Reset() {
  Options = TOptions();
  // The reset stamps the current time as the last change.
  Options.lastChanged = Options_Now();
}

std::span<const TNamedValue> Options_ProgressBarNames() {
  // The values are the progressBar numbers; 2, own, is the one Read and Write test for the bar
  // pictures.
  static constexpr TNamedValue kNames[] = {{"none", 0}, {"default", 1}, {"own", 2}};
  return kNames;
}

TFields<TOptions> Options_Fields() {
  using O = TOptions;
  static const TField<O> kFields[] = {
      {"full_screen", &O::fullScreen},
      {"no_border", &O::noBorder},
      {"show_cursor", &O::showCursor},
      {"scale_window", &O::scaleWindow},
      {"scale_full", &O::scaleFull},
      {"only_scale_with_hardware", &O::onlyScaleWithHardware},
      {"set_resolution", &O::setResolution},
      {"exclusive", &O::exclusive},
      {"color_depth", &O::colorDepth},
      {"resolution", &O::resolution},
      {"frequency", &O::frequency},
      {"wait_vsync", &O::waitVSync},
      {"show_caption_in_full", &O::showCaptionInFull},
      {"no_buttons", &O::noButtons},
      {"f4_switches_full_screen", &O::f4SwitchesFullScreen},
      {"f1_shows_info", &O::f1ShowsInfo},
      {"esc_ends_game", &O::escEndsGame},
      {"f5_saves_f6_loads", &O::f5SavesF6Loads},
      {"keyboard_continuous", &O::keyboardContinuous},
      {"mouse_continuous", &O::mouseContinuous},
      {"freeze_when_inactive", &O::freezeWhenInactive},
      {"progress_bar", TNamedField<O>{&O::progressBar, Options_ProgressBarNames()}},
      {"progress_back_image", &O::backImage},
      {"progress_front_image", &O::frontImage},
      {"show_loading_image", &O::showOwnLoadingImage},
      {"loading_image", &O::loadingImage},
      {"icon", &O::icon},
      {"display_errors", &O::displayErrors},
      {"write_errors", &O::writeErrors},
      {"abort_on_error", &O::abortOnError},
      {"treat_uninitialized_as_0", &O::treatUninitializedAs0},
      {"author", &O::author},
      {"version_number", &O::versionNumber},
      {"last_changed", &O::lastChanged},
      {"information", &O::information},
  };
  return kFields;
}

// The pictures of an own loading bar are there only with that bar, the
// loading picture only when it is shown; the icon is always a block.
bool Options_Read(CStream& s) {
  Options_Reset();
  TOptions& o = Options;
  // A wrong version returns false and leaves the settings at the defaults from Options_Reset.
  if (ReadInteger(s) != kOptionsVersion) return false;
  // These pictures have no declared size; a generous one bounds them.
  const size_t imageLimit = ImageBlockLimit(kMaxSettingsImageSide, kMaxSettingsImageSide);
  // The callback relies on field order: show_loading_image and progress_bar are read before the
  // pictures they govern. A picture that is skipped stays null from the reset.
  Fields_Read(s, o, Options_Fields(), [&](std::unique_ptr<CStream> TOptions::*m) {
    if (m == &TOptions::icon)
      o.icon = ReadBlock(s);
    else if (m == &TOptions::loadingImage ? o.showOwnLoadingImage : o.progressBar == 2)
      o.*m = ReadImage(s, imageLimit);
  });
  return true;
}

void Options_Write(CStream& s, const TOptions& o) {
  WriteInteger(s, kOptionsVersion);
  // Writing mirrors reading, so pictures are written under the same conditions. A missing icon is
  // written as an empty block because the reader always expects one.
  Fields_Write(s, o, Options_Fields(), [&](std::unique_ptr<CStream> TOptions::*m) {
    if (m == &TOptions::icon) {
      if (o.icon)
        WriteBlock(s, o.icon->Memory(), o.icon->Size());
      else
        WriteBlock(s, nullptr, 0);
    } else if (m == &TOptions::loadingImage ? o.showOwnLoadingImage : o.progressBar == 2) {
      WriteImage(s, (o.*m).get());
    }
  });
}

// Any non-zero color depth means 32 bits; only 0 means 16.
int32_t Options_ColorDepthBits(const TOptions& o) { return o.colorDepth != 0 ? 32 : 16; }

void Options_ScreenSize(const TOptions& o, int32_t currentW, int32_t currentH, int32_t& w, int32_t& h) {
  // Resolution 4 keeps the screen's current size, and 1 or any unlisted value falls to 800 by 600.
  switch (o.resolution) {
    case 0:
      w = 640;
      h = 480;
      break;
    case 2:
      w = 1024;
      h = 768;
      break;
    case 3:
      w = 1280;
      h = 1024;
      break;
    case 4:
      w = currentW;
      h = currentH;
      break;
    case 5:
      w = 320;
      h = 240;
      break;
    case 6:
      w = 1600;
      h = 1200;
      break;
    default:
      w = 800;
      h = 600;
      break;
  }
}

int32_t Options_RefreshHz(const TOptions& o) {
  // Any value outside 0 through 3 gives 0.
  switch (o.frequency) {
    case 0:
      return 60;
    case 1:
      return 70;
    case 2:
      return 85;
    case 3:
      return 100;
    default:
      return 0;
  }
}

// Examples: 0 or -50 become 100, and 150 stays 150.
int32_t Options_WindowScalePercent(const TOptions& o) { return o.scaleWindow <= 0 ? 100 : o.scaleWindow; }
