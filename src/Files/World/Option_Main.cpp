// Settings: defaults, reading and writing the record, and the derived values.
#include "Option_Main.h"

#include <ctime>

#include "../Platform/Platform_Time.h"
#include "../Support/Support_Bitmap24.h"

TOptions Options;

double Options_Now() {
  std::time_t t = static_cast<std::time_t>(Time_WallSeconds());
  // Day count from the epoch of the date format (1899-12-30) to 1970-01-01.
  constexpr double kUnixEpochDays = 25569.0;
  double seconds = static_cast<double>(t) + static_cast<double>(Time_LocalOffset(t));
  return kUnixEpochDays + seconds / 86400.0;
}

void Options_Reset() {
  Options = TOptions();
  Options.lastChanged = Options_Now();
}

bool Options_Read(CStream& s) {
  Options_Reset();
  TOptions& o = Options;
  if (ReadInteger(s) != kOptionsVersion) return false;
  o.fullScreen = ReadBoolean(s);
  o.noBorder = ReadBoolean(s);
  o.showCursor = ReadBoolean(s);
  o.scaleWindow = ReadInteger(s);
  o.scaleFull = ReadInteger(s);
  o.onlyScaleWithHardware = ReadBoolean(s);
  o.setResolution = ReadBoolean(s);
  o.exclusive = ReadBoolean(s);
  o.colorDepth = ReadInteger(s);
  o.resolution = ReadInteger(s);
  o.frequency = ReadInteger(s);
  o.waitVSync = ReadBoolean(s);
  o.showCaptionInFull = ReadBoolean(s);
  o.noButtons = ReadBoolean(s);
  o.f4SwitchesFullScreen = ReadBoolean(s);
  o.f1ShowsInfo = ReadBoolean(s);
  o.escEndsGame = ReadBoolean(s);
  o.f5SavesF6Loads = ReadBoolean(s);
  o.keyboardContinuous = ReadBoolean(s);
  o.mouseContinuous = ReadBoolean(s);
  o.freezeWhenInactive = ReadBoolean(s);
  o.progressBar = ReadInteger(s);
  // These pictures have no declared size; a generous one bounds them.
  const size_t imageLimit = ImageBlockLimit(kMaxSettingsImageSide, kMaxSettingsImageSide);
  if (o.progressBar == 2) {
    o.backImage = ReadImage(s, imageLimit);
    o.frontImage = ReadImage(s, imageLimit);
  }
  o.showOwnLoadingImage = ReadBoolean(s);
  if (o.showOwnLoadingImage) o.loadingImage = ReadImage(s, imageLimit);
  o.icon = ReadBlock(s);
  o.displayErrors = ReadBoolean(s);
  o.writeErrors = ReadBoolean(s);
  o.abortOnError = ReadBoolean(s);
  o.treatUninitializedAs0 = ReadBoolean(s);
  o.author = ReadString(s);
  o.versionNumber = ReadInteger(s);
  o.lastChanged = ReadReal(s);
  o.information = ReadString(s);
  return true;
}

void Options_Write(CStream& s, const TOptions& o) {
  WriteInteger(s, kOptionsVersion);
  WriteBoolean(s, o.fullScreen);
  WriteBoolean(s, o.noBorder);
  WriteBoolean(s, o.showCursor);
  WriteInteger(s, o.scaleWindow);
  WriteInteger(s, o.scaleFull);
  WriteBoolean(s, o.onlyScaleWithHardware);
  WriteBoolean(s, o.setResolution);
  WriteBoolean(s, o.exclusive);
  WriteInteger(s, o.colorDepth);
  WriteInteger(s, o.resolution);
  WriteInteger(s, o.frequency);
  WriteBoolean(s, o.waitVSync);
  WriteBoolean(s, o.showCaptionInFull);
  WriteBoolean(s, o.noButtons);
  WriteBoolean(s, o.f4SwitchesFullScreen);
  WriteBoolean(s, o.f1ShowsInfo);
  WriteBoolean(s, o.escEndsGame);
  WriteBoolean(s, o.f5SavesF6Loads);
  WriteBoolean(s, o.keyboardContinuous);
  WriteBoolean(s, o.mouseContinuous);
  WriteBoolean(s, o.freezeWhenInactive);
  WriteInteger(s, o.progressBar);
  if (o.progressBar == 2) {
    WriteImage(s, o.backImage.get());
    WriteImage(s, o.frontImage.get());
  }
  WriteBoolean(s, o.showOwnLoadingImage);
  if (o.showOwnLoadingImage) WriteImage(s, o.loadingImage.get());
  if (o.icon)
    WriteBlock(s, o.icon->Memory(), o.icon->Size());
  else
    WriteBlock(s, nullptr, 0);
  WriteBoolean(s, o.displayErrors);
  WriteBoolean(s, o.writeErrors);
  WriteBoolean(s, o.abortOnError);
  WriteBoolean(s, o.treatUninitializedAs0);
  WriteString(s, o.author);
  WriteInteger(s, o.versionNumber);
  WriteReal(s, o.lastChanged);
  WriteString(s, o.information);
}

int32_t Options_ColorDepthBits(const TOptions& o) { return o.colorDepth != 0 ? 32 : 16; }

void Options_ScreenSize(const TOptions& o, int32_t currentW, int32_t currentH, int32_t& w, int32_t& h) {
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

int32_t Options_WindowScalePercent(const TOptions& o) { return o.scaleWindow <= 0 ? 100 : o.scaleWindow; }
