// Text and shape drawing onto the drawing target with the drawing settings.
#include "Graphics_Draw.h"

#include <vector>

#include "../Platform/Platform_Color.h"
#include "../Support/Support_Error.h"
#include "../Values/Value_RValue.h"
#include "../World/Game_Values.h"
#include "Graphics_Main.h"
#include "Graphics_Raster.h"
#include "Graphics_Text.h"

// Builds the description only from name, size and style; the font colour stays in DrawSettings and
// is applied at drawing time.
TFontDesc Canvas_FontDesc() {
  TFontDesc desc;
  desc.name = DrawSettings.fontName;
  desc.size = DrawSettings.fontSize;
  Text_SetStyle(desc, DrawSettings.fontStyle);
  return desc;
}

// The font is looked up again from the current settings on each call, so a change to DrawSettings
// takes effect on the next draw.
TFont* Canvas_Font() { return Font_Get(Canvas_FontDesc()); }

bool Canvas_SetFontDescription(const std::string& text) {
  TFontDesc desc;
  int32_t colour = 0;
  // On a text that does not parse, DrawSettings is left untouched.
  if (!Text_ParseFontDescription(text, desc, colour)) return false;
  DrawSettings.fontName = desc.name;
  DrawSettings.fontSize = desc.size;
  // Unlike the highscore window, the drawing font takes the colour from the description too.
  DrawSettings.fontColor = colour;
  DrawSettings.fontStyle = Text_Style(desc);
  return true;
}

TPixelView Canvas_View(DDSurface& surface) {
  // A surface that does not exist gives an empty view.
  if (!surface.Exists()) return {};
  const TRect& clip = surface.Clip();
  // The view starts at row 0 with the row stride equal to the width, and carries the surface's
  // clip rectangle, which Font_ClampClip then adjusts.
  TPixelView view{surface.Row(0), surface.Width(), surface.Height(), surface.Width(),
                  clip.left,      clip.top,        clip.right,       clip.bottom};
  Font_ClampClip(view);
  return view;
}

// Everything but the position, line distance and width comes from DrawSettings; the display offset
// is passed along separately rather than subtracted from x and y here.
void Canvas_DrawText(double x, double y, const std::string& text, double sep, double w) {
  DDSurface* target = Display_Target();
  if (!target) return;
  TTextPlacement at;
  at.x = x;
  at.y = y;
  at.sep = sep;
  at.w = w;
  at.angle = DrawSettings.fontAngle;
  at.align = DrawSettings.fontAlign;
  at.pixel = Color_ToPixel(static_cast<uint32_t>(DrawSettings.fontColor));
  at.offsetX = Display.offsetX;
  at.offsetY = Display.offsetY;
  Text_Draw(Canvas_Font(), Canvas_View(*target), text, at);
}

int Canvas_TextWidth(const std::string& text, double w) {
  // Without a drawing target both measures answer 1.
  if (!Display_Target()) return 1;
  return Text_Width(Canvas_Font(), text, w);
}

double Canvas_TextHeight(const std::string& text, double sep, double w) {
  if (!Display_Target()) return 1;
  return Text_Height(Canvas_Font(), text, sep, w);
}

void Canvas_PaintCaption(DDSurface& target, const std::string& caption) {
  if (!target.Exists() || caption.empty()) return;
  TFontDesc desc;
  desc.name = "Times New Roman";
  desc.size = 10;
  TFont* font = Font_Get(desc);
  // One line, as the caption is; the white box is the line's cell.
  int width = Font_TextWidth(font, caption);
  int height = Font_Metrics(font).height;
  // The white box is exactly the caption's width by one line height from the corner, and the black
  // text is drawn over it.
  target.FillRect(TRect{0, 0, width, height}, 0xFFFFFF);
  Font_DrawText(font, Canvas_View(target), 0, 0, caption, 0, Color_ToPixel(0));
}

// ---- shapes -------------------------------------------------------------

namespace {
// A room coordinate as a target pixel coordinate.
int32_t PixelX(double x) { return Raster_Clamp(int64_t(Value_Round(x)) - Display.offsetX); }
// Rounds, subtracts the view offset in 64 bits and clamps, so a huge room coordinate cannot
// overflow the pixel coordinate.
int32_t PixelY(double y) { return Raster_Clamp(int64_t(Value_Round(y)) - Display.offsetY); }

// The pen takes its colour and width from the settings; the brush takes its colour and style.
TRasterPen SettingsPen() {
  return TRasterPen{Color_ToPixel(static_cast<uint32_t>(DrawSettings.penColor)), DrawSettings.penSize};
}
TRasterBrush SettingsBrush() {
  return TRasterBrush{Color_ToPixel(static_cast<uint32_t>(DrawSettings.brushColor)), DrawSettings.brushStyle};
}

// The vertices collected for the next polygon, in room coordinates.
std::vector<TRasterPoint>& PolygonPoints() { return GraphicsState.polygon; }
}  // namespace

void Canvas_DrawPixel(double x, double y) {
  DDSurface* t = Display_Target();
  if (!t) return;
  // A single pixel uses the brush colour, not the pen colour.
  Raster_SetPixel(*t, PixelX(x), PixelY(y), Color_ToPixel(static_cast<uint32_t>(DrawSettings.brushColor)));
}

int32_t Canvas_GetPixel(double x, double y) {
  DDSurface* t = Display_Target();
  uint32_t pixel = 0;
  // Both a missing target and a pixel that Raster_GetPixel refuses give -1; otherwise the pixel is
  // turned back into a colour value.
  if (!t || !Raster_GetPixel(*t, PixelX(x), PixelY(y), pixel)) return -1;
  return static_cast<int32_t>(Color_FromPixel(pixel));
}

void Canvas_FloodFill(double x, double y) {
  DDSurface* t = Display_Target();
  if (!t) return;
  // Flood fill paints with the brush alone.
  Raster_FloodFill(*t, PixelX(x), PixelY(y), SettingsBrush());
}

void Canvas_DrawLine(double x1, double y1, double x2, double y2) {
  DDSurface* t = Display_Target();
  if (!t) return;
  Raster_Line(*t, PixelX(x1), PixelY(y1), PixelX(x2), PixelY(y2), SettingsPen());
}

void Canvas_DrawRectangle(double x1, double y1, double x2, double y2) {
  DDSurface* t = Display_Target();
  if (!t) return;
  TRasterPen pen = SettingsPen();
  TRasterBrush brush = SettingsBrush();
  // Pen and brush are both passed, so the shape gets an outline and a fill.
  Raster_Rectangle(*t, PixelX(x1), PixelY(y1), PixelX(x2), PixelY(y2), &pen, &brush);
}

void Canvas_DrawEllipse(double x1, double y1, double x2, double y2) {
  DDSurface* t = Display_Target();
  if (!t) return;
  TRasterPen pen = SettingsPen();
  TRasterBrush brush = SettingsBrush();
  Raster_Ellipse(*t, PixelX(x1), PixelY(y1), PixelX(x2), PixelY(y2), &pen, &brush);
}

void Canvas_DrawRoundRect(double x1, double y1, double x2, double y2) {
  DDSurface* t = Display_Target();
  if (!t) return;
  TRasterPen pen = SettingsPen();
  TRasterBrush brush = SettingsBrush();
  // The two 10 arguments are the corner sizes.
  Raster_RoundRect(*t, PixelX(x1), PixelY(y1), PixelX(x2), PixelY(y2), 10, 10, &pen, &brush);
}

void Canvas_DrawTriangle(double x1, double y1, double x2, double y2, double x3, double y3) {
  DDSurface* t = Display_Target();
  if (!t) return;
  TRasterPen pen = SettingsPen();
  TRasterBrush brush = SettingsBrush();
  // A triangle is drawn as a three-point polygon with pen and brush.
  const TRasterPoint points[3] = {
      {PixelX(x1), PixelY(y1)}, {PixelX(x2), PixelY(y2)}, {PixelX(x3), PixelY(y3)}};
  Raster_Polygon(*t, points, 3, &pen, &brush);
}

void Canvas_DrawArc(int32_t kind, double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                    double y4) {
  DDSurface* t = Display_Target();
  if (!t) return;
  TRasterPen pen = SettingsPen();
  TRasterBrush brush = SettingsBrush();
  // 2 gives a pie and 1 a chord; every other value, including ones outside 0 to 2, gives a plain
  // arc.
  TArcKind k = kind == kShapePie ? TArcKind::Pie : kind == kShapeChord ? TArcKind::Chord : TArcKind::Arc;
  Raster_Arc(*t, k, PixelX(x1), PixelY(y1), PixelX(x2), PixelY(y2), PixelX(x3), PixelY(y3), PixelX(x4),
             PixelY(y4), &pen, &brush);
}

void Canvas_DrawButton(double x1, double y1, double x2, double y2, bool up) {
  DDSurface* t = Display_Target();
  if (!t) return;
  // The four corners are converted once and reused for the frame and all four bevel lines.
  const int32_t l = PixelX(x1), top = PixelY(y1), r = PixelX(x2), b = PixelY(y2);
  // The pen settings play no part: a black frame, then the bevel.
  TRasterPen pen{Color_ToPixel(0), 1};
  TRasterBrush brush = SettingsBrush();
  Raster_Rectangle(*t, l, top, r, b, &pen, &brush);
  const uint32_t grey = Color_ToPixel(0x808080), white = Color_ToPixel(0xFFFFFF);
  // Up: the top and left edges are grey; down: they are white.
  pen.pixel = up ? grey : white;
  const TRasterPoint outerTopLeft[3] = {{l, b}, {l, top}, {r, top}};
  // The inner polyline lies one pixel inside the outer one, which makes the bevel two pixels wide.
  const TRasterPoint innerTopLeft[3] = {{l + 1, b - 1}, {l + 1, top + 1}, {r - 1, top + 1}};
  Raster_Polyline(*t, outerTopLeft, 3, pen);
  Raster_Polyline(*t, innerTopLeft, 3, pen);
  // The bottom and right edges take the other colour, so up and down mirror each other.
  pen.pixel = up ? white : grey;
  const TRasterPoint outerBottomRight[3] = {{l, b}, {r, b}, {r, top}};
  const TRasterPoint innerBottomRight[3] = {{l + 1, b - 1}, {r - 1, b - 1}, {r - 1, top + 1}};
  Raster_Polyline(*t, outerBottomRight, 3, pen);
  Raster_Polyline(*t, innerBottomRight, 3, pen);
}

void Canvas_PolygonBegin() { PolygonPoints().clear(); }

void Canvas_PolygonVertex(double x, double y) {
  std::vector<TRasterPoint>& points = PolygonPoints();
  // The check comes before adding, so the 1025th vertex empties the list and reports instead of
  // being added.
  if (points.size() >= static_cast<size_t>(kPolygonMaxVertices)) {
    points.clear();
    Error_ReportWithContext("Polygon has too many vertices.", false);
    return;
  }
  // Vertices are stored rounded and clamped but still in room coordinates; the offset is applied
  // only in Canvas_PolygonEnd, so the offset in force then is the one that counts.
  points.push_back(TRasterPoint{Raster_Clamp(Value_Round(x)), Raster_Clamp(Value_Round(y))});
}

void Canvas_PolygonEnd() {
  std::vector<TRasterPoint>& points = PolygonPoints();
  if (points.empty()) {
    Error_ReportWithContext("Drawing polygon with no vertices.", false);
    return;
  }
  if (DDSurface* t = Display_Target()) {
    // The offset is applied to a copy, leaving the collected room coordinates as they were.
    std::vector<TRasterPoint> at(points);
    for (TRasterPoint& p : at) {
      p.x = Raster_Clamp(int64_t(p.x) - Display.offsetX);
      p.y = Raster_Clamp(int64_t(p.y) - Display.offsetY);
    }
    TRasterPen pen = SettingsPen();
    TRasterBrush brush = SettingsBrush();
    Raster_Polygon(*t, at.data(), at.size(), &pen, &brush);
  }
  // The list is emptied even when there was no drawing target, so the next polygon always starts
  // empty.
  points.clear();
}

int32_t Canvas_PolygonCount() { return static_cast<int32_t>(PolygonPoints().size()); }
