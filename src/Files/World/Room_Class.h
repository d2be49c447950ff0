// A room resource: what a level starts with.
#pragma once

#include <array>
#include <string>
#include <vector>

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
};

struct TRoomView {
  bool visible = false;
  int32_t left = 0, top = 0, width = 640, height = 480;
  int32_t portX = 0, portY = 0;
  int32_t hborder = 32, vborder = 32;
  int32_t hspeed = -1, vspeed = -1;
  int32_t follow = -1;
};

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

class CRoom {
 public:
  static constexpr int32_t kVersion = 500;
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
  std::vector<TRoomInstance> instances;
  std::vector<TRoomTile> tiles;

  bool Read(CStream& s);
  void Write(CStream& s) const;
};
