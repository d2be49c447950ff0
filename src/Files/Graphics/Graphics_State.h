// The state this floor keeps for the running game: the display with its back
// buffer and regions, the images made from sprites and backgrounds, and the
// polygon being collected. The runtime closes the window and then replaces
// it whole to start afresh.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "../Support/Support_Bitmap24.h"
#include "Graphics_Raster.h"
#include "Graphics_Surface.h"

constexpr int32_t kRegionFirst = -1;
constexpr int32_t kRegionLast = 16;

struct TRegion {
  bool used = false;
  TRect port;  // in back-buffer pixels, right and bottom exclusive
  int32_t viewX = 0, viewY = 0;
};

struct TDisplay {
  bool initialised = false;
  bool exclusive = false;
  DDSurface back;    // the back buffer
  DDSurface screen;  // what the window shows
  // Placement of the frame in the client area, computed before each present.
  int32_t originX = 0, originY = 0;
  double scale = 1;
  TRegion regions[kRegionLast - kRegionFirst + 1];
  int32_t currentRegion = kRegionFirst;
  // Subtracted from every room coordinate drawn into the target.
  int32_t offsetX = 0, offsetY = 0;
  // What the window was last set up with, to notice changed variables.
  bool windowFull = false;
  double windowScale = 1;
  int32_t cursor = 0;
  int32_t cursorShape = 0;  // the shape game code asked for (set_cursor)
  std::string caption;
  int64_t framesPresented = 0;
};

struct TSurfaceImage {
  bool exists = false;
  bool ready = false;
  bool loadOnUse = false;
  std::string tempFile;
  bool videoMemory = false;
  bool transparent = false;
  std::unique_ptr<CBitmap24> strip;
  int32_t count = 0;
  int32_t cellsPerRow = 1;
  int32_t cellWidth = 0, cellHeight = 0;
  int32_t xOrigin = 0, yOrigin = 0;
  std::unique_ptr<DDSurface> surface;
  uint64_t serial = 0;  // the resource object it was built from (0: none)
  // Which resource: the strip is let go once the surface is made, and made
  // again from the resource when the surface has to be restored.
  int32_t index = -1;
  bool background = false;
};

struct TGraphicsState {
  TDisplay display;
  std::vector<TSurfaceImage> spriteImages;
  std::vector<TSurfaceImage> backgroundImages;
  // The vertices collected for the next polygon, in room coordinates.
  std::vector<TRasterPoint> polygon;
};

extern TGraphicsState GraphicsState;

inline TDisplay& Display = GraphicsState.display;
inline std::vector<TSurfaceImage>& SpriteImages = GraphicsState.spriteImages;
inline std::vector<TSurfaceImage>& BackgroundImages = GraphicsState.backgroundImages;
