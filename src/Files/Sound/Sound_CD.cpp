// The CD functions as command strings.
#include "Sound_CD.h"

namespace {
// No media-control devices exist here: nothing answers.
std::string NoDevice(const std::string&, size_t) { return std::string(); }

// The media-command device: set per process.
TMediaCommand g_sender = NoDevice;

// Status replies are cut to this many characters; only CD_Command asks for up to 255.
constexpr size_t kShortReply = 20;

// Every command goes through here. The reply is cut to limit even when the sender returns more, so
// callers compare and parse at most limit characters.
std::string Send(const std::string& command, size_t limit = kShortReply) {
  std::string reply = g_sender(command, limit);
  if (reply.size() > limit) reply.resize(limit);
  return reply;
}

// A reply read as a number: its decimal digits; none gives 0.
int64_t Number(const std::string& reply) {
  // Digits are joined wherever they stand and other characters are skipped, so "02:03:45" gives
  // 20345. Accumulation stops once the value passes 2 to the 52nd, so a long run of digits cannot
  // overflow.
  int64_t n = 0;
  bool any = false;
  for (char c : reply)
    if (c >= '0' && c <= '9') {
      n = n * 10 + (c - '0');
      any = true;
      if (n > (int64_t(1) << 52)) break;
    }
  return any ? n : 0;
}

// Characters `from`..`from + count - 1` (1-based) of a reply as a number.
int64_t Part(const std::string& reply, size_t from, size_t count) {
  // A reply shorter than from gives 0, and substr clips count at the reply's end. For "02:03:45",
  // Part(r, 4, 2) reads "03" and gives 3.
  if (reply.size() < from) return 0;
  return Number(reply.substr(from - 1, count));
}

// The device is opened first so the status query has an open device to answer. Only the exact
// reply "true" counts, so the empty reply of the default sender means no disc.
bool PresentQuery() {
  Send("open cdaudio");
  return Send("status cdaudio media present") == "true";
}
}  // namespace

// A null sender falls back to NoDevice, so g_sender is never null when Send calls it.
void CD_SetSender(TMediaCommand sender) { g_sender = sender ? sender : NoDevice; }

std::string CD_Command(const std::string& command) { return Send(command, 255); }

// Closing before opening starts the device afresh even when it was already open.
void CD_Init() {
  Send("close cdaudio");
  Send("open cdaudio");
}

bool CD_Present() { return PresentQuery(); }

int32_t CD_Number() {
  Send("open cdaudio");
  if (!PresentQuery()) return 0;
  return static_cast<int32_t>(Number(Send("status cdaudio number of tracks")));
}

bool CD_Playing() {
  Send("open cdaudio");
  return PresentQuery() && Send("status cdaudio mode") == "playing";
}

bool CD_Paused() {
  Send("open cdaudio");
  if (!PresentQuery()) return false;
  if (Send("status cdaudio mode") == "paused") return true;
  return Send("status cdaudio mode") == "stopped";
}

int32_t CD_Track() {
  Send("open cdaudio");
  // In the tmsf format a position reads as track:minutes:seconds:frames, so characters 1-2 are the
  // track: "03:01:20:00" gives 3.
  Send("set cdaudio time format tmsf wait");
  if (!PresentQuery()) return 0;
  return static_cast<int32_t>(Part(Send("status cdaudio position"), 1, 2));
}

int64_t CD_Length() {
  Send("open cdaudio");
  // The length is read in milliseconds, then the format goes back to tmsf, which CD_Track and
  // CD_TrackPosition parse by character positions.
  Send("set cdaudio time format ms wait");
  int64_t length = PresentQuery() ? Number(Send("status cdaudio length wait")) : 0;
  Send("set cdaudio time format tmsf wait");
  return length;
}

int64_t CD_TrackLength(int32_t n) {
  Send("open cdaudio");
  // Track numbers run from 1 to the disc's track count; anything else, or no disc (count 0), gives
  // 0.
  if (n <= 0 || n > CD_Number()) return 0;
  Send("set cdaudio time format milliseconds wait");
  int64_t length = PresentQuery() ? Number(Send("status cdaudio length track " + std::to_string(n))) : 0;
  Send("set cdaudio time format tmsf wait");
  return length;
}

int64_t CD_Position() {
  Send("open cdaudio");
  Send("set cdaudio time format milliseconds wait");
  int64_t position = PresentQuery() ? Number(Send("status cdaudio position")) : 0;
  Send("set cdaudio time format tmsf wait");
  return position;
}

int64_t CD_TrackPosition() {
  Send("open cdaudio");
  Send("set cdaudio time format tmsf wait");
  if (!PresentQuery()) return 0;
  std::string reply = Send("status cdaudio position");
  // Characters 4-5 are minutes and 7-8 are seconds within the track: "02:03:45:10" gives 3 * 60000
  // + 45 * 1000 = 225000. Frames are ignored.
  return Part(reply, 4, 2) * 60000 + Part(reply, 7, 2) * 1000;
}

void CD_Play(int32_t first, int32_t last) {
  if (!PresentQuery()) return;
  Send("set cdaudio time format tmsf wait");
  // An empty range plays nothing, and a first track of 0 or below starts at track 1.
  if (last < first) return;
  if (first <= 0) first = 1;
  // Playing "to last + 1" stops at the start of the next track, so track last plays whole: first 2
  // and last 4 on a ten-track disc send "play cdaudio from 2 to 5". A last at or past the final
  // track plays to the end of the disc.
  if (last < CD_Number())
    Send("play cdaudio from " + std::to_string(first) + " to " + std::to_string(last + 1));
  else
    Send("play cdaudio from " + std::to_string(first));
}

void CD_Stop() {
  if (PresentQuery()) Send("stop cdaudio");
}

void CD_Pause() {
  if (PresentQuery()) Send("pause cdaudio");
}

void CD_Resume() {
  if (PresentQuery()) Send("play cdaudio");
}

void CD_SetPosition(int64_t ms) {
  if (!PresentQuery()) return;
  Send("set cdaudio time format milliseconds wait");
  // A playing disc restarts from the new place and keeps playing; one that is not playing only
  // seeks.
  if (CD_Playing())
    Send("play cdaudio from " + std::to_string(ms));
  else
    Send("seek cdaudio to " + std::to_string(ms));
  Send("set cdaudio time format tmsf");
}

void CD_SetTrackPosition(int64_t ms) {
  if (!PresentQuery()) return;
  int32_t track = CD_Track();
  if (track <= 0) return;
  // Splits ms into minutes and whole seconds within the current track: track 3 and 125500 ms give
  // "3:2:5", and the leftover 500 ms are dropped.
  std::string position =
      std::to_string(track) + ":" + std::to_string(ms / 60000) + ":" + std::to_string(ms % 60000 / 1000);
  Send("set cdaudio time format tmsf wait");
  if (CD_Playing())
    Send("play cdaudio from " + position);
  else
    Send("seek cdaudio to " + position);
  Send("set cdaudio time format tmsf");
}

void CD_OpenDoor() {
  Send("open cdaudio");
  Send("set cdaudio door open");
}

void CD_CloseDoor() {
  Send("open cdaudio");
  Send("set cdaudio door closed");
}
