// Video decoding with libavformat (the container), libavcodec (the pictures)
// and libswscale (conversion to our pixels at the size asked for).
#include "Platform_Video.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
#include <libavutil/error.h>
#include <libavutil/log.h>
#include <libswscale/swscale.h>
}

#include <cmath>

namespace {
// Larger frames than this are not asked of the scaler (a hostile size
// should not make it allocate gigabytes).
constexpr int64_t kMaxFramePixels = int64_t(1) << 26;
// Packets in a row the decoder refuses before we give the file up.
constexpr int kMaxBadPackets = 64;
constexpr double kDefaultRate = 25;

std::string AvError(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}

// The libraries' own chatter would land on our standard error, which
// headless runs compare; what matters is reported by us instead.
void QuietLibraries() {
  static bool done = false;
  if (done) return;
  done = true;
  av_log_set_level(AV_LOG_QUIET);
}
}  // namespace

struct TVideo::TState {
  std::string path;
  AVFormatContext* format = nullptr;
  AVCodecContext* codec = nullptr;
  SwsContext* scaler = nullptr;
  AVFrame* frame = nullptr;
  AVPacket* packet = nullptr;
  int stream = -1;
  double rate = kDefaultRate;
  AVRational timeBase{1, 1};
  int64_t startPts = 0;
  int64_t frameTime = 0;
  int64_t framesOut = 0;
  bool draining = false;
  bool finished = false;

  ~TState() { Release(); }

  void Release() {
    sws_freeContext(scaler);
    scaler = nullptr;
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&codec);
    avformat_close_input(&format);
    stream = -1;
  }

  bool Open(std::string& error) {
    QuietLibraries();
    // Only the file protocol: a name such as "concat:..." or a playlist
    // inside the file must not reach anything but local files.
    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    int r = avformat_open_input(&format, ("file:" + path).c_str(), nullptr, &options);
    av_dict_free(&options);
    if (r < 0) {
      error = AvError(r);
      return false;
    }
    if ((r = avformat_find_stream_info(format, nullptr)) < 0) {
      error = AvError(r);
      return false;
    }
    const AVCodec* decoder = nullptr;
    stream = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
    if (stream < 0 || !decoder) {
      error = stream == AVERROR_DECODER_NOT_FOUND ? "no decoder for its pictures" : "it holds no pictures";
      return false;
    }
    AVStream* s = format->streams[stream];
    codec = avcodec_alloc_context3(decoder);
    if (!codec || avcodec_parameters_to_context(codec, s->codecpar) < 0) {
      error = "the decoder could not be set up";
      return false;
    }
    codec->thread_count = 1;
    if ((r = avcodec_open2(codec, decoder, nullptr)) < 0) {
      error = AvError(r);
      return false;
    }
    if (codec->width <= 0 || codec->height <= 0 || int64_t(codec->width) * codec->height > kMaxFramePixels) {
      error = "its pictures have no usable size";
      return false;
    }
    frame = av_frame_alloc();
    packet = av_packet_alloc();
    if (!frame || !packet) {
      error = "out of memory";
      return false;
    }
    AVRational guess = av_guess_frame_rate(format, s, nullptr);
    rate = guess.num > 0 && guess.den > 0 ? av_q2d(guess) : kDefaultRate;
    if (!(rate > 0.1 && rate < 1000)) rate = kDefaultRate;
    timeBase = s->time_base;
    startPts = s->start_time != AV_NOPTS_VALUE ? s->start_time : 0;
    Restart();
    return true;
  }

  void Restart() {
    frameTime = 0;
    framesOut = 0;
    draining = false;
    finished = false;
  }

  // The next decoded picture into frame; false at the end or on failure.
  bool Decode() {
    if (finished) return false;
    int bad = 0;
    for (;;) {
      int r = avcodec_receive_frame(codec, frame);
      if (r == 0) return true;
      if (r != AVERROR(EAGAIN) || draining) {
        finished = true;
        return false;
      }
      r = av_read_frame(format, packet);
      if (r < 0) {
        // End of the file (or a read error): hand out what the decoder holds.
        draining = true;
        avcodec_send_packet(codec, nullptr);
        continue;
      }
      if (packet->stream_index == stream) {
        r = avcodec_send_packet(codec, packet);
        if (r < 0 && r != AVERROR(EAGAIN) && ++bad > kMaxBadPackets) {
          av_packet_unref(packet);
          finished = true;
          return false;
        }
        if (r >= 0) bad = 0;
      }
      av_packet_unref(packet);
    }
  }

  int64_t TimeOf(const AVFrame* f) const {
    int64_t pts = f->best_effort_timestamp;
    if (pts == AV_NOPTS_VALUE || timeBase.num <= 0 || timeBase.den <= 0)
      return std::llround(framesOut * 1000.0 / rate);
    double ms = (pts - startPts) * av_q2d(timeBase) * 1000.0;
    if (!std::isfinite(ms) || ms < 0) return std::llround(framesOut * 1000.0 / rate);
    return std::llround(ms);
  }

  bool Scale(std::vector<uint32_t>& pixels, int32_t width, int32_t height) {
    // Same size: the nearest pixel is exact; otherwise blend neighbours.
    int flags = width == frame->width && height == frame->height ? SWS_POINT : SWS_BILINEAR;
    scaler =
        sws_getCachedContext(scaler, frame->width, frame->height, static_cast<AVPixelFormat>(frame->format),
                             width, height, AV_PIX_FMT_RGB32, flags, nullptr, nullptr, nullptr);
    if (!scaler) return false;
    pixels.assign(static_cast<size_t>(width) * height, 0);
    uint8_t* planes[4] = {reinterpret_cast<uint8_t*>(pixels.data()), nullptr, nullptr, nullptr};
    int pitches[4] = {width * 4, 0, 0, 0};
    if (sws_scale(scaler, frame->data, frame->linesize, 0, frame->height, planes, pitches) <= 0) return false;
    // RGB32 is 0xAARRGGBB in a native word; our pixels keep the top byte 0.
    for (uint32_t& p : pixels) p &= 0x00FFFFFF;
    return true;
  }
};

TVideo::TVideo() = default;
TVideo::~TVideo() = default;

bool TVideo::Open(const std::string& path, std::string& error) {
  Close();
  state_ = std::make_unique<TState>();
  state_->path = path;
  if (!state_->Open(error)) {
    state_.reset();
    return false;
  }
  return true;
}

void TVideo::Close() { state_.reset(); }

bool TVideo::IsOpen() const { return state_ != nullptr; }

int32_t TVideo::Width() const { return state_ ? state_->codec->width : 0; }

int32_t TVideo::Height() const { return state_ ? state_->codec->height : 0; }

double TVideo::FrameRate() const { return state_ ? state_->rate : kDefaultRate; }

bool TVideo::NextFrame(std::vector<uint32_t>& pixels, int32_t width, int32_t height) {
  if (!state_ || width < 1 || height < 1 || int64_t(width) * height > kMaxFramePixels) return false;
  TState& s = *state_;
  if (!s.Decode()) return false;
  s.frameTime = s.TimeOf(s.frame);
  ++s.framesOut;
  bool ok = s.frame->width > 0 && s.frame->height > 0 && s.Scale(pixels, width, height);
  av_frame_unref(s.frame);
  if (!ok) s.finished = true;
  return ok;
}

int64_t TVideo::FrameTime() const { return state_ ? state_->frameTime : 0; }

bool TVideo::Rewind() {
  if (!state_) return false;
  TState& s = *state_;
  bool sought = av_seek_frame(s.format, s.stream, s.startPts, AVSEEK_FLAG_BACKWARD) >= 0 ||
                av_seek_frame(s.format, -1, 0, AVSEEK_FLAG_BACKWARD | AVSEEK_FLAG_BYTE) >= 0;
  if (sought) {
    avcodec_flush_buffers(s.codec);
    s.Restart();
    return true;
  }
  // Some files cannot seek: read them again from the start.
  std::string path = s.path, error;
  return Open(path, error);
}
