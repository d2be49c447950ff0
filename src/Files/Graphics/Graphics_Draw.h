// Drawing into the current drawing target with the drawing settings: text,
// and the shapes with the pen, the brush and the polygon. Everything goes to
// the back buffer through the current region's clip rectangle and offset, so
// room coordinates land in the view being drawn.
#pragma once

#include <cstdint>
#include <string>

#include "../Platform/Platform_Font.h"
#include "Graphics_Surface.h"

// The font the drawing settings describe (name, size, style).
TFontDesc Canvas_FontDesc();
TFont* Canvas_Font();
// Replaces the drawing font as a whole from a font description text; false
// (nothing changed) when the text is not one.
bool Canvas_SetFontDescription(const std::string& text);

// A surface as 32-bit pixels clipped to its clip rectangle.
TPixelView Canvas_View(DDSurface& surface);

// Draws a prepared text (line breaks already made from "#") at room position
// (x, y) with line distance sep (< 0: the height of "M") and wrapping width w
// (< 0: none), in the font colour, alignment and angle of the settings.
// Nothing happens without a drawing target.
void Canvas_DrawText(double x, double y, const std::string& text, double sep, double w);
// Measures of a prepared text in the current font; 1 x 1 without a drawing
// target or without lines.
int Canvas_TextWidth(const std::string& text, double w);
double Canvas_TextHeight(const std::string& text, double sep, double w);

// Paints the window caption into the top-left corner of the target: black
// 10-point "Times New Roman" on an opaque white background.
void Canvas_PaintCaption(DDSurface& target, const std::string& caption);

// ---- shapes -------------------------------------------------------------
// Shapes in room coordinates with the brush and pen of the drawing
// settings: every coordinate is rounded (halves to even), the view offset is
// taken away, and the shape is drawn into the drawing target within its
// clip rectangle. Nothing happens without a drawing target.

// The pixel in the brush colour.
void Canvas_DrawPixel(double x, double y);
// The colour (0x00BBGGRR) of the pixel; -1 outside the clip rectangle or
// without a drawing target.
int32_t Canvas_GetPixel(double x, double y);
// Paints the brush over all pixels connected to the point that have its colour.
void Canvas_FloodFill(double x, double y);
void Canvas_DrawLine(double x1, double y1, double x2, double y2);
void Canvas_DrawRectangle(double x1, double y1, double x2, double y2);
void Canvas_DrawEllipse(double x1, double y1, double x2, double y2);
// Corners of 10 x 10 pixels.
void Canvas_DrawRoundRect(double x1, double y1, double x2, double y2);
void Canvas_DrawTriangle(double x1, double y1, double x2, double y2, double x3, double y3);
// The part of the ellipse in (x1, y1, x2, y2) from the radial through
// (x3, y3) counter-clockwise to the radial through (x4, y4): kind 0 the
// arc, 1 the chord, 2 the pie.
constexpr int32_t kShapeArc = 0;
constexpr int32_t kShapeChord = 1;
constexpr int32_t kShapePie = 2;
void Canvas_DrawArc(int32_t kind, double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                    double y4);
// A rectangle filled with the brush and a two-pixel bevel: grey top and
// left edges and white bottom and right ones when up, the other way round
// when not.
void Canvas_DrawButton(double x1, double y1, double x2, double y2, bool up);

// The polygon collected vertex by vertex (at most kPolygonMaxVertices).
constexpr int32_t kPolygonMaxVertices = 1024;
void Canvas_PolygonBegin();
// Adds a vertex; one too many reports "Polygon has too many vertices." and
// empties the list.
void Canvas_PolygonVertex(double x, double y);
// Draws the filled polygon and empties the list; an empty list reports
// "Drawing polygon with no vertices.".
void Canvas_PolygonEnd();
int32_t Canvas_PolygonCount();
