// The splash window: a picture, a rich text or a video shown by game code
// (show_image, show_text, show_video) until a key or mouse button is
// pressed, its delay has run out, or the video has ended.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "../Platform/Platform_Video.h"
#include "Forms_Dialog.h"
#include "Forms_RichText.h"

enum class TSplashKind { None, Image, Text, Video };

// The text sits this far inside the window's edges.
constexpr int32_t kSplashTextBorder = 20;

class TSplashForm : public CForm {
 public:
  // Each Load prepares the window for one showing; false (with a message)
  // when the file cannot be read as that kind. A delay of 0 or below never
  // runs out: only a key or a click closes the window then.
  bool LoadImage(const std::string& path, bool full, int32_t delayMs, std::string& error);
  bool LoadText(const std::string& path, bool full, uint32_t background, int32_t delayMs, std::string& error);
  bool LoadVideo(const std::string& path, bool full, bool loop, std::string& error);

  TSplashKind Kind() const { return kind_; }
  // Where the picture or video goes in the client area (after Resized).
  const TRect& Placement() const { return place_; }
  // Video frames shown so far in this showing, and rewinds for looping.
  int32_t FramesShown() const { return framesShown_; }
  int32_t Rewinds() const { return rewinds_; }

  void Paint(DDSurface& surface) override;
  void Resized(int32_t width, int32_t height) override;
  void KeyDown(int32_t key, uint8_t mods) override { Close(); }
  void MouseDown(int32_t button, int32_t x, int32_t y) override { Close(); }
  void Tick(int64_t elapsedMs) override;
  std::string TerminalText() const override;
  // Any answer closes it, as any key does.
  bool Answer(const TAnswer& answer) override { return true; }
  void AnswerDefault() override {}

 private:
  void Reset(TSplashKind kind, const std::string& path, bool full);
  // Fits a picture of w x h into the client area: stretched to the screen
  // and centred when full, else the client area is the picture's size.
  void Place(int32_t w, int32_t h);
  // Shows the next frame when it is due; false at the end of the video.
  bool ShowDueFrames(int64_t videoMs);

  TSplashKind kind_ = TSplashKind::None;
  std::string path_;
  bool full_ = false;
  int32_t delay_ = 0;
  int32_t clientWidth_ = 0, clientHeight_ = 0;
  TRect place_;
  // Image.
  DDSurface picture_;
  // Text.
  RRichText text_;
  RRichLayout layout_;
  uint32_t background_ = 0;
  // Video: the frame on screen, and the one decoded ahead until it is due.
  TVideo video_;
  bool loop_ = false;
  std::vector<uint32_t> frame_, ahead_;
  bool haveAhead_ = false;
  int64_t aheadTime_ = 0;
  int64_t lastTime_ = 0;   // when the frame on screen came due
  int64_t loopStart_ = 0;  // elapsed time at which the current pass began
  int64_t frameLength_ = 40;
  bool ended_ = false;
  int32_t framesShown_ = 0;
  int32_t rewinds_ = 0;
};

// What the game functions call: the file is a path on this system and
// exists. Shows the window and returns when it has closed; false with a
// message when the file could not be shown.
bool Splash_ShowImage(const std::string& path, bool full, int32_t delayMs, std::string& error);
bool Splash_ShowText(const std::string& path, bool full, uint32_t background, int32_t delayMs,
                     std::string& error);
bool Splash_ShowVideo(const std::string& path, bool full, bool loop, std::string& error);
