// Reading and writing room records.
#include "Room_Class.h"

#include "../Support/Support_Table.h"

namespace {
// The reset keeps alpha at its default of 1, since the file has no alpha; the reads follow the
// order Write uses.
void ReadLayer(CStream& s, TRoomBackground& b) {
  b = TRoomBackground();
  b.visible = ReadBoolean(s);
  b.foreground = ReadBoolean(s);
  b.background = ReadInteger(s);
  b.x = ReadInteger(s);
  b.y = ReadInteger(s);
  b.tileH = ReadBoolean(s);
  b.tileV = ReadBoolean(s);
  b.hspeed = ReadInteger(s);
  b.vspeed = ReadInteger(s);
}

void ReadView(CStream& s, TRoomView& v) {
  v.visible = ReadBoolean(s);
  // Each value goes through RoomView_ReadValue, so it lands within ±2^29 whatever the file holds.
  for (const auto& f : kRoomViewFields) v.*f.member = RoomView_ReadValue(s);
}

// Reads a count of records of which only the first eight are kept.
template <class T, class F>
void ReadUpToEight(CStream& s, std::array<T, 8>& into, size_t minBytes, F read) {
  // A negative count is read as none; records past the eighth are still read to keep the stream in
  // place, then dropped.
  int32_t n = ReadInteger(s);
  if (n < 0) n = 0;
  if (!PlausibleCount(s, n, minBytes)) throw EStreamReadError("Stream read error");
  for (int32_t i = 0; i < n; ++i) {
    T v;
    read(s, v);
    // Slots beyond the count are left as they are, which after Read's reset means defaults.
    if (i < 8) into[i] = v;
  }
}

// Rounds a stored real back to the integer the file format holds.
int32_t FileInt(double v) { return static_cast<int32_t>(v); }
}  // namespace

// This order is the file order, so the grid y comes before the grid x here.
TFields<CRoom> CRoom::Fields() {
  using R = CRoom;
  static const TField<R> kFields[] = {
      {"caption", &R::caption},
      {"width", &R::width},
      {"height", &R::height},
      {"grid_y", &R::gridY},
      {"grid_x", &R::gridX},
      {"speed", &R::speed},
      {"persistent", &R::persistent},
      {"background_color", TColorField<R>{&R::backgroundColor}},
      {"show_background_color", &R::showBackgroundColor},
      {"creation_code", TCodeField<R>{&R::creationCode, "creation"}},
  };
  return kFields;
}

TFields<CRoom> CRoom::ProjectFields() {
  // Built once, on the first call, and kept for every later one.
  static const auto kFields = Fields_Moved(Fields(), "grid_x", "grid_y");
  return kFields;
}

bool CRoom::Read(CStream& s) {
  *this = CRoom();
  if (ReadInteger(s) != kVersion) return false;
  Fields_Read(s, *this, Fields(), TNoContent());
  // The 36 and 48 are the bytes each layer and view record takes, passed to the count check.
  ReadUpToEight(s, backgrounds, 36, ReadLayer);
  viewsEnabled = ReadBoolean(s);
  ReadUpToEight(s, views, 48, ReadView);
  int32_t n = ReadInteger(s);
  if (n < 0) n = 0;
  if (!PlausibleCount(s, n, 20)) throw EStreamReadError("Stream read error");
  instances.resize(n);
  for (auto& in : instances) {
    in.x = ReadInteger(s);
    in.y = ReadInteger(s);
    in.object = ReadInteger(s);
    in.id = ReadInteger(s);
    in.code = ReadString(s);
    // Write stores false in this place, so the format stays the same on a round trip.
    ReadBoolean(s);  // editor state, not used
  }
  n = ReadInteger(s);
  if (n < 0) n = 0;
  if (!PlausibleCount(s, n, 36)) throw EStreamReadError("Stream read error");
  tiles.resize(n);
  for (auto& t : tiles) {
    t.x = ReadInteger(s);
    t.y = ReadInteger(s);
    t.background = ReadInteger(s);
    t.left = ReadInteger(s);
    t.top = ReadInteger(s);
    t.width = ReadInteger(s);
    t.height = ReadInteger(s);
    t.depth = ReadInteger(s);
    t.id = ReadInteger(s);
  }
  // Editor settings that the runner has no use for.
  ReadBoolean(s);
  // These editor values are read only to skip them: one boolean, two integers, ten booleans and
  // seven integers, the shape Write emits as zeros.
  for (int i = 0; i < 2; ++i) ReadInteger(s);
  for (int i = 0; i < 10; ++i) ReadBoolean(s);
  for (int i = 0; i < 7; ++i) ReadInteger(s);
  return true;
}

void CRoom::Write(CStream& s) const {
  WriteInteger(s, kVersion);
  Fields_Write(s, *this, Fields(), TNoContent());
  // All eight layers are always written, and Read keeps up to eight, so every layer survives a
  // round trip.
  WriteInteger(s, kRoomLayers);
  for (const auto& b : backgrounds) {
    WriteBoolean(s, b.visible);
    WriteBoolean(s, b.foreground);
    WriteInteger(s, b.background);
    // FileInt truncates toward zero, so a layer at x 12.7 is written as 12 and one at -3.5 as -3.
    WriteInteger(s, FileInt(b.x));
    WriteInteger(s, FileInt(b.y));
    WriteBoolean(s, b.tileH);
    WriteBoolean(s, b.tileV);
    WriteInteger(s, FileInt(b.hspeed));
    WriteInteger(s, FileInt(b.vspeed));
  }
  WriteBoolean(s, viewsEnabled);
  WriteInteger(s, kRoomViews);
  for (const auto& v : views) {
    WriteBoolean(s, v.visible);
    // Values are written as held; only reading clamps them.
    for (const auto& f : kRoomViewFields) WriteInteger(s, v.*f.member);
  }
  WriteInteger(s, static_cast<int32_t>(instances.size()));
  for (const auto& in : instances) {
    WriteInteger(s, in.x);
    WriteInteger(s, in.y);
    WriteInteger(s, in.object);
    WriteInteger(s, in.id);
    WriteString(s, in.code);
    WriteBoolean(s, false);
  }
  WriteInteger(s, static_cast<int32_t>(tiles.size()));
  for (const auto& t : tiles) {
    // Tile positions and depth lose their fractions the same way through FileInt.
    WriteInteger(s, FileInt(t.x));
    WriteInteger(s, FileInt(t.y));
    WriteInteger(s, t.background);
    WriteInteger(s, t.left);
    WriteInteger(s, t.top);
    WriteInteger(s, t.width);
    WriteInteger(s, t.height);
    WriteInteger(s, FileInt(t.depth));
    WriteInteger(s, t.id);
  }
  // These zeros fill the editor settings that Read skips, in the same count and order.
  WriteBoolean(s, false);
  for (int i = 0; i < 2; ++i) WriteInteger(s, 0);
  for (int i = 0; i < 10; ++i) WriteBoolean(s, false);
  for (int i = 0; i < 7; ++i) WriteInteger(s, 0);
}
