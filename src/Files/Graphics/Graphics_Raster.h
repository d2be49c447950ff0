// Our shape rasteriser on DDSurface: pixels, lines with a pen width,
// rectangles, ellipses and round rectangles, polygons, arcs, chords and
// pies, flood fill and the eight brush styles, all clipped to the surface's
// clip rectangle. It follows the rules of the classic desktop device
// context that games were drawn with:
// - a point (x, y) names the pixel whose top-left corner it is; filled
//   areas take the pixels whose centres lie inside;
// - rectangle-like shapes cover left..right-1 and top..bottom-1, with the
//   pen drawn inside that box;
// - a line of width 1 leaves out its last pixel, so joined lines meet
//   without drawing the joint twice; wider lines have round ends;
// - hatch brushes draw 8 x 8 patterns aligned to the surface origin in the
//   brush colour and leave the pixels between the hatch lines alone.
// Work is done in spans of rows; nothing calls through a pointer per pixel.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Graphics_Surface.h"

constexpr int32_t kBrushClear = 0;
constexpr int32_t kBrushSolid = 1;
constexpr int32_t kBrushBackDiagonal = 2;  // "/"
constexpr int32_t kBrushForeDiagonal = 3;  // "\"
constexpr int32_t kBrushCross = 4;
constexpr int32_t kBrushDiagCross = 5;
constexpr int32_t kBrushHorizontal = 6;
constexpr int32_t kBrushVertical = 7;

// Colours here are surface pixels (0x00RRGGBB).
struct TRasterPen {
  uint32_t pixel = 0;
  int32_t width = 1;  // below 1 counts as 1
};

struct TRasterBrush {
  uint32_t pixel = 0;
  int32_t style = kBrushSolid;  // kBrush*; anything else draws nothing
};

struct TRasterPoint {
  int32_t x = 0, y = 0;
};

enum class TArcKind { Arc, Chord, Pie };

// Coordinates far outside any surface are cut to this, so that every
// computation stays within 64-bit integers.
constexpr int32_t kRasterLimit = 1 << 28;
int32_t Raster_Clamp(int64_t v);

void Raster_SetPixel(DDSurface& s, int32_t x, int32_t y, uint32_t pixel);
// False (pixel untouched) outside the clip rectangle.
bool Raster_GetPixel(const DDSurface& s, int32_t x, int32_t y, uint32_t& pixel);

// A line from (x1, y1) towards (x2, y2).
void Raster_Line(DDSurface& s, int32_t x1, int32_t y1, int32_t x2, int32_t y2, const TRasterPen& pen);
// Connected lines through the points (open).
void Raster_Polyline(DDSurface& s, const TRasterPoint* points, size_t count, const TRasterPen& pen);

// The shapes take a box (corners in any order) and an optional pen and
// brush (null: no outline, no fill).
void Raster_Rectangle(DDSurface& s, int32_t x1, int32_t y1, int32_t x2, int32_t y2, const TRasterPen* pen,
                      const TRasterBrush* brush);
void Raster_Ellipse(DDSurface& s, int32_t x1, int32_t y1, int32_t x2, int32_t y2, const TRasterPen* pen,
                    const TRasterBrush* brush);
// Corners are quarters of a cornerW x cornerH ellipse (limited to the box).
void Raster_RoundRect(DDSurface& s, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t cornerW,
                      int32_t cornerH, const TRasterPen* pen, const TRasterBrush* brush);
// A closed polygon, filled by the alternate (even-odd) rule and outlined
// through every vertex.
void Raster_Polygon(DDSurface& s, const TRasterPoint* points, size_t count, const TRasterPen* pen,
                    const TRasterBrush* brush);
// A part of the ellipse in the box, counter-clockwise (as seen on the
// screen) from the radial through (x3, y3) to the radial through (x4, y4);
// the same radial twice means the whole ellipse. An arc is the curve alone
// (pen only); a chord closes it with a straight line and a pie with the two
// radii, and both are filled with the brush.
void Raster_Arc(DDSurface& s, TArcKind kind, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3,
                int32_t y3, int32_t x4, int32_t y4, const TRasterPen* pen, const TRasterBrush* brush);

// Paints the brush over every pixel 4-connected to (x, y) that has the
// colour found there, within the clip rectangle.
void Raster_FloodFill(DDSurface& s, int32_t x, int32_t y, const TRasterBrush& brush);
