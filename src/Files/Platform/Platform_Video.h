// Video files for the splash window, decoded by FFmpeg's libraries: the
// natural size and frame rate, then one frame after the other as pixels
// scaled to the size the window wants. Sound tracks are not played.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TVideo {
 public:
  TVideo();
  ~TVideo();
  TVideo(const TVideo&) = delete;
  TVideo& operator=(const TVideo&) = delete;

  // Opens a video file (a path on this system; never a network address).
  // False with a message when it holds no video we can decode.
  bool Open(const std::string& path, std::string& error);
  void Close();
  bool IsOpen() const;

  // The natural size of the pictures and the frames per second (25 when the
  // file does not say).
  int32_t Width() const;
  int32_t Height() const;
  double FrameRate() const;

  // Decodes the next frame and scales it to width x height pixels of
  // 0x00RRGGBB (rows width pixels apart) into pixels. False at the end of
  // the video, when it cannot be decoded any further, or for a size below 1.
  bool NextFrame(std::vector<uint32_t>& pixels, int32_t width, int32_t height);
  // When the frame NextFrame gave last is due, in milliseconds from the
  // start of the video.
  int64_t FrameTime() const;
  // Back to the first frame. False when the file cannot be read again.
  bool Rewind();

 private:
  struct TState;
  std::unique_ptr<TState> state_;
};
