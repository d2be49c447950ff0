// A room resource: what a level starts with.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "../Support/Support_Fields.h"
#include "../Support/Support_Stream.h"

constexpr int kRoomLayers = 8;
constexpr int kRoomViews = 8;

struct TRoomBackground {
  bool visible = false;
  bool foreground = false;
  int32_t background = -1;
  double x = 0, y = 0;
  bool tileH = true, tileV = true;
  double hspeed = 0, vspeed = 0;
  double alpha = 1;

  bool operator==(const TRoomBackground&) const = default;
};

// The fields of a view after its visibility, each once: the member, the
// name a project gives it, its value in a new room and whether it holds an
// object index. Room files, saved games and project folders all hold them
// as integers in this order.
#define ROOM_VIEW_FIELDS(X)        \
  X(left, "left", 0, false)        \
  X(top, "top", 0, false)          \
  X(width, "width", 640, false)    \
  X(height, "height", 480, false)  \
  X(portX, "port_x", 0, false)     \
  X(portY, "port_y", 0, false)     \
  X(hborder, "hborder", 32, false) \
  X(vborder, "vborder", 32, false) \
  X(hspeed, "hspeed", -1, false)   \
  X(vspeed, "vspeed", -1, false)   \
  X(follow, "follow", -1, true)

struct TRoomView {
  bool visible = false;
#define ROOM_VIEW_MEMBER(member, name, value, object) int32_t member = value;
  ROOM_VIEW_FIELDS(ROOM_VIEW_MEMBER)
#undef ROOM_VIEW_MEMBER

  bool operator==(const TRoomView&) const = default;
};

struct TRoomViewField {
  const char* name;
  int32_t TRoomView::*member;
  bool object;  // the value is an object index
};

inline constexpr TRoomViewField kRoomViewFields[] = {
#define ROOM_VIEW_ENTRY(member, name, value, object) {name, &TRoomView::member, object},
    ROOM_VIEW_FIELDS(ROOM_VIEW_ENTRY)
#undef ROOM_VIEW_ENTRY
};

// A view value as a file gives it. A broken or hostile file may hold any
// number; views are added and subtracted when rooms are drawn, so each value
// is kept within a quarter of the integer range, far beyond any real view.
constexpr int32_t kMaxViewValue = 1 << 29;
inline int32_t RoomView_ReadValue(CStream& s) {
  int32_t v = ReadInteger(s);
  return v < -kMaxViewValue ? -kMaxViewValue : v > kMaxViewValue ? kMaxViewValue : v;
}

struct TRoomInstance {
  int32_t x = 0, y = 0;
  int32_t object = -1;
  int32_t id = 0;
  std::string code;
};

struct TRoomTile {
  double x = 0, y = 0;
  int32_t background = -1;
  int32_t left = 0, top = 0, width = 0, height = 0;
  double depth = 0;
  int32_t id = 0;
  double xscale = 1, yscale = 1, alpha = 1;
  bool visible = true;
};

// What a room resource holds and a live room keeps a copy of, to change as
// the game runs.
struct TRoomSettings {
  std::string caption;
  int32_t width = 640, height = 480;
  int32_t gridY = 16, gridX = 16;  // editor only; the file stores y first
  int32_t speed = 20;
  bool persistent = false;
  int32_t backgroundColor = 0x00C0C0C0;
  bool showBackgroundColor = true;
  std::string creationCode;
  std::array<TRoomBackground, kRoomLayers> backgrounds;
  bool viewsEnabled = false;
  std::array<TRoomView, kRoomViews> views;

  bool operator==(const TRoomSettings&) const = default;
};

class CRoom : public TRoomSettings {
 public:
  static constexpr int32_t kVersion = 500;
  std::vector<TRoomInstance> instances;
  std::vector<TRoomTile> tiles;

  // The plain fields in their order in the file, before the layers.
  static TFields<CRoom> Fields();
  // The same fields in the order a project names them: the grid x first.
  static TFields<CRoom> ProjectFields();
  bool Read(CStream& s);
  void Write(CStream& s) const;
};
