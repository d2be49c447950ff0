// Shapes drawn by game code and by the drawing actions: golden pictures
// compared pixel for pixel (tests/unit/golden/shapes/), and the rules they
// rest on checked directly: right and bottom edges left out, mirror
// symmetry, hatches aligned to the surface origin, flood fill bounds, the
// button bevel, the polygon limits, draw_getpixel and the health bar colours.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Code_Fixture.h"
#include "Files/Functions/Function_Action.h"
#include "Files/Functions/Function_Graphics.h"
#include "Files/Graphics/Graphics_Draw.h"
#include "Files/Graphics/Graphics_Main.h"
#include "Files/Graphics/Graphics_Raster.h"
#include "Files/Graphics/Graphics_Text.h"
#include "Files/Platform/Platform_Color.h"
#include "Files/Run/Run_Variables.h"
#include "Files/World/Background_Main.h"
#include "Function_Fixture.h"
#include "Golden_Image.h"
#include "Sprite_Fixture.h"

namespace {
constexpr uint32_t kPaper = 0xFFFFFF;  // game colours, 0x00BBGGRR
constexpr uint32_t kPen = 0x800000;    // navy
constexpr uint32_t kBrush = 0x0000FF;  // red

class GraphicsShapes : public CodeTest {
 protected:
  void SetUp() override {
    CodeTest::SetUp();
    Function_Bind(Function_Graphics_Bindings());
    Function_Bind(Function_Action_Bindings());
    Variables_Register();
    ASSERT_TRUE(Display_Initialise());
    Canvas(64, 64);
    DrawSettings_Reset();
    DrawSettings.penColor = kPen;
    DrawSettings.brushColor = kBrush;
  }
  void TearDown() override {
    Display_Shutdown();
    CodeTest::TearDown();
  }

  // A fresh back buffer of that size, one region showing the room from (0, 0).
  void Canvas(int32_t w, int32_t h, uint32_t paper = kPaper) {
    Display_SetBufferSize(w, h);
    Display_ResetRegions();
    Display_SetRegion(kRegionFirst, 0, 0, w, h, 0, 0);
    Display_SelectRegion(kRegionFirst);
    Display_Clear(paper);
  }
  uint32_t At(int32_t x, int32_t y) const { return Display.back.ColorAt(x, y); }
  DDSurface& Back() { return Display.back; }
  // Every pixel of the back buffer, row by row.
  std::vector<uint32_t> Snapshot() const {
    const DDSurface& s = Display.back;
    return std::vector<uint32_t>(s.Pixels(), s.Pixels() + size_t(s.Width()) * s.Height());
  }
  void Golden(const std::string& name) { golden::ExpectMatches(Display.back, "shapes/" + name); }

  // Every pixel outside [l, r) x [t, b) still has the paper colour.
  ::testing::AssertionResult OnlyInside(int32_t l, int32_t t, int32_t r, int32_t b) {
    for (int32_t y = 0; y < Back().Height(); ++y)
      for (int32_t x = 0; x < Back().Width(); ++x)
        if ((x < l || x >= r || y < t || y >= b) && At(x, y) != kPaper)
          return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") drawn outside the box";
    return ::testing::AssertionSuccess();
  }
  int32_t Count(uint32_t color, int32_t l = 0, int32_t t = 0, int32_t r = 1 << 20, int32_t b = 1 << 20) {
    int32_t n = 0;
    for (int32_t y = std::max(0, t); y < std::min(b, Back().Height()); ++y)
      for (int32_t x = std::max(0, l); x < std::min(r, Back().Width()); ++x) n += At(x, y) == color;
    return n;
  }
};

// ---- every shape with four pen widths and the eight brush styles ----

struct TShapeCase {
  const char* name;
  void (*draw)(double l, double t, double r, double b);
};

const TShapeCase kShapes[] = {
    {"rectangle", [](double l, double t, double r, double b) { Canvas_DrawRectangle(l, t, r, b); }},
    {"ellipse", [](double l, double t, double r, double b) { Canvas_DrawEllipse(l, t, r, b); }},
    {"roundrect", [](double l, double t, double r, double b) { Canvas_DrawRoundRect(l, t, r, b); }},
    {"triangle", [](double l, double t, double r,
                    double b) { Canvas_DrawTriangle(l, b - 1, (l + r) / 2, t, r - 1, b - 1); }},
    {"pentagon",
     [](double l, double t, double r, double b) {
       // Five points, one edge crossing another: the alternate rule leaves the middle empty.
       Canvas_PolygonBegin();
       Canvas_PolygonVertex(l, b - 1);
       Canvas_PolygonVertex((l + r) / 2, t);
       Canvas_PolygonVertex(r - 1, b - 1);
       Canvas_PolygonVertex(l, t + (b - t) / 3);
       Canvas_PolygonVertex(r - 1, t + (b - t) / 3);
       Canvas_PolygonEnd();
     }},
    {"lines",
     [](double l, double t, double r, double b) {
       Canvas_DrawLine(l, t, r - 1, b - 1);
       Canvas_DrawLine(l, b - 1, r - 1, t + 6);
       Canvas_DrawLine(l + 3, t, l + 3, b - 1);
       Canvas_DrawLine(l, (t + b) / 2, r - 1, (t + b) / 2);
     }},
};

class ShapeGrid : public GraphicsShapes, public ::testing::WithParamInterface<TShapeCase> {};

TEST_P(ShapeGrid, PenWidthsByBrushStyles) {
  const TShapeCase& shape = GetParam();
  constexpr int32_t kCell = 40;
  const int32_t widths[] = {1, 2, 3, 6};
  Canvas(8 * kCell, 4 * kCell);
  for (int32_t row = 0; row < 4; ++row)
    for (int32_t style = 0; style < 8; ++style) {
      DrawSettings.penSize = widths[row];
      DrawSettings.brushStyle = style;
      double l = style * kCell + 3, t = row * kCell + 4;
      shape.draw(l, t, l + 33, t + 29);  // odd width, even height
    }
  Golden(shape.name);
}

INSTANTIATE_TEST_SUITE_P(Shapes, ShapeGrid, ::testing::ValuesIn(kShapes),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the rules behind the pictures ----

TEST_F(GraphicsShapes, BoxShapesLeaveOutTheRightAndBottomEdgeAndAreSymmetric) {
  using TDraw = void (*)(double, double, double, double);
  const TDraw draws[] = {Canvas_DrawRectangle, Canvas_DrawEllipse, Canvas_DrawRoundRect};
  for (TDraw draw : draws)
    for (int32_t w : {1, 2, 7, 10, 21, 40})
      for (int32_t h : {1, 3, 8, 15, 30})
        for (int32_t pen : {1, 2, 5}) {
          SCOPED_TRACE(::testing::Message() << "box " << w << " x " << h << ", pen " << pen);
          Canvas(64, 48);
          DrawSettings.penSize = pen;
          draw(5, 6, 5 + w, 6 + h);
          EXPECT_TRUE(OnlyInside(5, 6, 5 + w, 6 + h));
          // Every row and column of the box is touched: the shape fills its box.
          bool symmetric = true;
          for (int32_t y = 6; y < 6 + h; ++y)
            for (int32_t x = 5; x < 5 + w; ++x)
              symmetric &= At(x, y) == At(5 + 5 + w - 1 - x, y) && At(x, y) == At(x, 6 + 6 + h - 1 - y);
          EXPECT_TRUE(symmetric);
          EXPECT_GT(Count(kPen, 5, 6, 6, 6 + h), 0);
          EXPECT_GT(Count(kPen, 5, 6, 5 + w, 7), 0);
        }
}

TEST_F(GraphicsShapes, CornersInAnyOrderDrawTheSameBox) {
  Canvas_DrawEllipse(4, 5, 40, 30);
  std::vector<uint32_t> first = Snapshot();
  Display_Clear(kPaper);
  Canvas_DrawEllipse(40, 30, 4, 5);
  EXPECT_TRUE(Snapshot() == first);
}

TEST_F(GraphicsShapes, RectanglePenLiesInsideTheBox) {
  DrawSettings.penSize = 3;
  Canvas_DrawRectangle(10, 10, 30, 20);
  EXPECT_EQ(At(10, 10), kPen);
  EXPECT_EQ(At(12, 15), kPen);
  EXPECT_EQ(At(13, 13), kBrush);
  EXPECT_EQ(At(26, 16), kBrush);
  EXPECT_EQ(At(27, 16), kPen);
  EXPECT_EQ(At(29, 19), kPen);
  EXPECT_EQ(At(30, 19), kPaper);
  EXPECT_EQ(At(29, 20), kPaper);
  EXPECT_EQ(Count(kBrush), 14 * 4);
}

TEST_F(GraphicsShapes, HatchesAreAlignedToTheSurfaceOrigin) {
  // Each style as the set of (x & 7, y & 7) cells it paints.
  auto cell = [](int32_t style, int32_t x, int32_t y) {
    switch (style) {
      case kBrushBackDiagonal:
        return (x + y) % 8 == 7;
      case kBrushForeDiagonal:
        return x == y;
      case kBrushCross:
        return y == 3 || x == 4;
      case kBrushDiagCross:
        return x == y || (x + y) % 8 == 7;
      case kBrushHorizontal:
        return y == 3;
      case kBrushVertical:
        return x == 4;
    }
    return false;
  };
  for (int32_t style = kBrushBackDiagonal; style <= kBrushVertical; ++style)
    for (int32_t shift : {0, 3, 5}) {
      SCOPED_TRACE(::testing::Message() << "style " << style << ", shift " << shift);
      Canvas(48, 48);
      DrawSettings.brushStyle = style;
      // No pen shows: the pen has the paper colour.
      DrawSettings.penColor = kPaper;
      Canvas_DrawRectangle(shift, shift, 40 + shift, 40 + shift);
      bool ok = true;
      for (int32_t y = shift + 1; y < 39 + shift; ++y)
        for (int32_t x = shift + 1; x < 39 + shift; ++x)
          ok &= (At(x, y) == kBrush) == cell(style, x & 7, y & 7);
      EXPECT_TRUE(ok);
    }
}

TEST_F(GraphicsShapes, ClearBrushLeavesTheInsideAlone) {
  DrawSettings.brushStyle = kBrushClear;
  Canvas_DrawEllipse(4, 4, 40, 40);
  EXPECT_EQ(Count(kBrush), 0);
  EXPECT_EQ(At(22, 22), kPaper);
  EXPECT_GT(Count(kPen), 0);
}

TEST_F(GraphicsShapes, ThinLinesLeaveOutTheirLastPixel) {
  Canvas_DrawLine(2, 2, 12, 2);
  EXPECT_EQ(Count(kPen), 10);
  EXPECT_EQ(At(11, 2), kPen);
  EXPECT_EQ(At(12, 2), kPaper);
  Display_Clear(kPaper);
  Canvas_DrawLine(20, 30, 10, 10);  // y-major, drawn upwards
  EXPECT_EQ(Count(kPen), 20);
  EXPECT_EQ(At(20, 30), kPen);
  EXPECT_EQ(At(10, 10), kPaper);
  Display_Clear(kPaper);
  Canvas_DrawLine(5, 5, 5, 5);
  EXPECT_EQ(Count(kPen), 0);
}

TEST_F(GraphicsShapes, WideLinesAreAsWideAsThePenWithRoundEnds) {
  for (int32_t w : {2, 3, 4, 7}) {
    SCOPED_TRACE(w);
    Display_Clear(kPaper);
    DrawSettings.penSize = w;
    Canvas_DrawLine(20, 10, 20, 50);
    // Across the middle the stroke is exactly w pixels wide.
    EXPECT_EQ(Count(kPen, 0, 30, 64, 31), w);
    // The ends are round: the stroke reaches past each end point by half
    // the width (even widths are centred on the pixels' top-left corners),
    // but the corners of its box stay empty.
    int32_t top = 10 - w / 2, bottom = 50 + (w - 1) / 2;
    EXPECT_GT(Count(kPen, 0, top, 64, top + 1), 0);
    EXPECT_EQ(Count(kPen, 0, 0, 64, top), 0);
    EXPECT_GT(Count(kPen, 0, bottom, 64, bottom + 1), 0);
    EXPECT_EQ(Count(kPen, 0, bottom + 1, 64, 64), 0);
    if (w >= 4) {
      EXPECT_EQ(At(20 - w / 2, 10 - w / 2), kPaper);
    }
  }
}

TEST_F(GraphicsShapes, ShapesAreClippedToTheRegion) {
  Display_SetRegion(0, 10, 10, 20, 20, 0, 0);
  Display_SelectRegion(0);
  DrawSettings.penSize = 4;
  Canvas_DrawEllipse(-100, -100, 200, 200);
  Canvas_DrawLine(-1000, 25, 1000, 25);
  Canvas_FloodFill(5, 5);
  EXPECT_TRUE(OnlyInside(10, 10, 30, 30));
  EXPECT_EQ(Count(kPaper, 10, 10, 30, 30), 0);
}

TEST_F(GraphicsShapes, HugeCoordinatesDrawWhatIsVisible) {
  Canvas_DrawRectangle(-1e12, -1e12, 1e12, 1e12);
  EXPECT_EQ(Count(kBrush), 64 * 64);
  Display_Clear(kPaper);
  Canvas_DrawLine(-1e15, 32, 1e15, 32);
  EXPECT_EQ(Count(kPen), 64);
  Display_Clear(kPaper);
  Canvas_DrawEllipse(-1e9, 0, 1e9, 64);
  EXPECT_GT(Count(kBrush), 0);
}

// ---- arcs, chords and pies ----

TEST_F(GraphicsShapes, ArcsChordsAndPiesAtSeveralRadials) {
  constexpr int32_t kCell = 48;
  // Radial points as angles in degrees, counter-clockwise from the right.
  struct TRadials {
    double from, to;
  };
  const TRadials radials[] = {{0, 90}, {90, 0}, {45, 200}, {180, 360}, {300, 60}, {120, 120}};
  Canvas(6 * kCell, 4 * kCell);
  const int32_t kinds[] = {kShapeArc, kShapeChord, kShapePie};
  for (int32_t row = 0; row < 4; ++row)
    for (int32_t col = 0; col < 6; ++col) {
      DrawSettings.penSize = row == 3 ? 3 : 1;
      DrawSettings.brushStyle = row == 3 ? kBrushDiagCross : kBrushSolid;
      int32_t kind = kinds[row == 3 ? 2 : row];
      double l = col * kCell + 4, t = row * kCell + 4, r = l + 41, b = t + (row == 3 ? 30 : 41);
      double cx = (l + r) / 2, cy = (t + b) / 2;
      const double kRad = 3.14159265358979323846 / 180;
      Canvas_DrawArc(kind, l, t, r, b, cx + 100 * std::cos(radials[col].from * kRad),
                     cy - 100 * std::sin(radials[col].from * kRad),
                     cx + 100 * std::cos(radials[col].to * kRad),
                     cy - 100 * std::sin(radials[col].to * kRad));
    }
  Golden("arcs");
}

TEST_F(GraphicsShapes, PieGoesCounterClockwiseFromTheFirstRadial) {
  Canvas(100, 100);
  // From the right (0 degrees) to the top (90): the top-right quarter.
  Canvas_DrawArc(kShapePie, 0, 0, 100, 100, 100, 50, 50, 0);
  EXPECT_EQ(At(75, 25), kBrush);
  EXPECT_EQ(At(25, 75), kPaper);
  EXPECT_EQ(At(25, 25), kPaper);
  EXPECT_EQ(At(75, 75), kPaper);
  EXPECT_EQ(Count(kBrush, 0, 51, 100, 100) + Count(kBrush, 0, 0, 49, 100), 0);
  // The other way round: three quarters, all but the top-right one.
  Display_Clear(kPaper);
  Canvas_DrawArc(kShapePie, 0, 0, 100, 100, 50, 0, 100, 50);
  EXPECT_EQ(At(75, 25), kPaper);
  EXPECT_EQ(At(25, 75), kBrush);
  EXPECT_EQ(At(25, 25), kBrush);
  EXPECT_EQ(At(75, 75), kBrush);
}

TEST_F(GraphicsShapes, ChordCutsAlongTheLineBetweenTheArcEnds) {
  Canvas(100, 100);
  Canvas_DrawArc(kShapeChord, 0, 0, 100, 100, 100, 50, 50, 0);
  EXPECT_EQ(At(80, 20), kBrush);  // beyond the chord, inside the circle
  EXPECT_EQ(At(60, 40), kPaper);  // between the chord and the centre
  EXPECT_EQ(At(50, 50), kPaper);
  // An arc draws the curve only.
  Display_Clear(kPaper);
  Canvas_DrawArc(kShapeArc, 0, 0, 100, 100, 100, 50, 50, 0);
  EXPECT_EQ(Count(kBrush), 0);
  EXPECT_GT(Count(kPen, 50, 0, 100, 50), 0);
  EXPECT_EQ(Count(kPen, 0, 51, 100, 100) + Count(kPen, 0, 0, 49, 100), 0);
}

// ---- flood fill ----

TEST_F(GraphicsShapes, FloodFillPaintsTheConnectedArea) {
  Canvas(96, 64);
  DrawSettings.brushStyle = kBrushClear;
  Canvas_DrawEllipse(4, 4, 60, 60);
  Canvas_DrawRectangle(20, 20, 44, 44);
  Canvas_DrawLine(70, 0, 70, 64);
  DrawSettings.brushStyle = kBrushSolid;
  Canvas_FloodFill(32, 32);  // inside the square
  EXPECT_EQ(Count(kBrush), 22 * 22);
  DrawSettings.brushColor = 0x00FF00;
  DrawSettings.brushStyle = kBrushForeDiagonal;
  Canvas_FloodFill(10, 32);  // the ring between the ellipse and the square
  EXPECT_EQ(At(32, 32), kBrush);
  EXPECT_EQ(At(2, 2), kPaper);  // outside the ellipse: another area
  DrawSettings.brushColor = 0xFF8000;
  DrawSettings.brushStyle = kBrushSolid;
  Canvas_FloodFill(0, 0);  // outside the ellipse, up to the line
  EXPECT_EQ(At(90, 30), kPaper);
  EXPECT_EQ(At(69, 30), 0xFF8000u);
  Golden("flood_fill");
}

TEST_F(GraphicsShapes, FloodFillIsFourConnected) {
  // A diagonal line of pen pixels: the areas on either side touch only
  // corner to corner.
  Canvas_DrawLine(0, 0, 64, 64);
  Canvas_FloodFill(40, 10);
  EXPECT_EQ(At(10, 40), kPaper);
  EXPECT_EQ(Count(kBrush), (64 * 64 - 64) / 2);
}

TEST_F(GraphicsShapes, FloodFillWithTheSeedColourAndOverAWholeLargeBuffer) {
  DrawSettings.brushColor = kPaper;
  Canvas_FloodFill(3, 3);
  EXPECT_EQ(Count(kPaper), 64 * 64);
  // A serpentine that makes one long corridor: no recursion, no stack to
  // overflow however long the path.
  Canvas(640, 480);
  DrawSettings.brushColor = kBrush;
  for (int32_t x = 2; x < 638; x += 2) {
    bool down = (x / 2) % 2 == 0;
    Canvas_DrawLine(x, down ? 0 : 2, x, down ? 478 : 480);
  }
  Canvas_FloodFill(1, 1);
  EXPECT_GT(Count(kBrush), 300 * 470);
  EXPECT_EQ(Count(kPaper), 0);
}

// ---- button ----

TEST_F(GraphicsShapes, ButtonUpAndDown) {
  Canvas(80, 40);
  DrawSettings.brushColor = 0xC0C0C0;
  DrawSettings.penColor = 0x0000FF;  // not used by the button
  DrawSettings.penSize = 5;
  ASSERT_TRUE(Run("draw_button(4, 4, 36, 30, 1); draw_button(44, 4, 76, 30, 0.4)").ok);
  // Up: grey outer and inner top-left, white bottom-right.
  EXPECT_EQ(At(4, 20), 0x808080u);
  EXPECT_EQ(At(5, 20), 0x808080u);
  EXPECT_EQ(At(20, 4), 0x808080u);
  EXPECT_EQ(At(20, 30), 0xFFFFFFu);
  EXPECT_EQ(At(35, 20), 0xFFFFFFu);
  EXPECT_EQ(At(36, 20), 0xFFFFFFu);
  EXPECT_EQ(At(20, 20), 0xC0C0C0u);
  // 0.4 rounds to 0: down, the colours swap.
  EXPECT_EQ(At(44, 20), 0xFFFFFFu);
  EXPECT_EQ(At(76, 20), 0x808080u);
  EXPECT_EQ(Count(0x0000FF), 0);
  Golden("button");
}

// ---- polygons ----

TEST_F(GraphicsShapes, PolygonTakes1024VerticesAndReportsTheNext) {
  ASSERT_TRUE(Run("var i; i = 0; draw_polygon_begin();"
                  "repeat (1024) { draw_polygon_vertex(i mod 60, i div 60); i += 1 }")
                  .ok);
  EXPECT_EQ(Canvas_PolygonCount(), 1024);
  EXPECT_TRUE(Reported().empty()) << Reported()[0].message;
  ASSERT_TRUE(Run("draw_polygon_vertex(1, 1)").ok);
  ASSERT_EQ(Reported().size(), 1u);
  EXPECT_NE(Reported()[0].message.find("Polygon has too many vertices."), std::string::npos);
  EXPECT_FALSE(Reported()[0].fatal);
  EXPECT_EQ(Canvas_PolygonCount(), 0);
  ASSERT_TRUE(Run("draw_polygon_end()").ok);
  ASSERT_EQ(Reported().size(), 2u);
  EXPECT_NE(Reported()[1].message.find("Drawing polygon with no vertices."), std::string::npos);
  EXPECT_FALSE(Reported()[1].fatal);
}

TEST_F(GraphicsShapes, PolygonEndDrawsAndEmpties) {
  DrawSettings.penColor = kBrush;
  ASSERT_TRUE(Run("draw_polygon_begin(); draw_polygon_vertex(10, 10); draw_polygon_vertex(40, 10);"
                  "draw_polygon_vertex(40, 30); draw_polygon_vertex(10, 30); draw_polygon_end()")
                  .ok);
  EXPECT_EQ(Canvas_PolygonCount(), 0);
  // The outline goes through every vertex, so it covers 10..40 inclusive.
  EXPECT_EQ(Count(kBrush), 31 * 21);
  EXPECT_TRUE(OnlyInside(10, 10, 41, 31));
  EXPECT_TRUE(Reported().empty());
}

// ---- pixels ----

TEST_F(GraphicsShapes, GetpixelInAndOutsideTheClip) {
  Display.back.FillRect(TRect{5, 6, 6, 7}, 0x123456);
  EXPECT_EQ(Value("draw_getpixel(5, 6)").real, double(0x123456));
  EXPECT_EQ(Value("draw_getpixel(0, 0)").real, double(kPaper));
  EXPECT_EQ(Value("draw_getpixel(-1, 0)").real, -1);
  EXPECT_EQ(Value("draw_getpixel(64, 3)").real, -1);
  // A port at (20, 20) of 10 x 10 showing the room from (100, 100).
  Display_SetRegion(0, 20, 20, 10, 10, 100, 100);
  Display_SelectRegion(0);
  EXPECT_EQ(Value("draw_getpixel(5, 6)").real, -1);
  ASSERT_TRUE(Run("draw_pixel(102.5, 103.5)").ok);  // halves to even: (102, 104)
  EXPECT_EQ(At(22, 24), kBrush);
  EXPECT_EQ(Value("draw_getpixel(102, 104)").real, double(kBrush));
  EXPECT_EQ(Value("draw_getpixel(99, 104)").real, -1);
  EXPECT_EQ(Value("draw_getpixel(110, 104)").real, -1);
}

TEST_F(GraphicsShapes, NothingWithoutADrawingTarget) {
  Display_Shutdown();
  ASSERT_EQ(Display_Target(), nullptr);
  ASSERT_TRUE(Run("draw_rectangle(0, 0, 10, 10); draw_fill(1, 1); draw_button(0, 0, 5, 5, 1)").ok);
  EXPECT_EQ(Value("draw_getpixel(1, 1)").real, -1);
  EXPECT_TRUE(Reported().empty());
}

TEST_F(GraphicsShapes, ScriptFunctionsUseTheSettingsAndRoundTheirArguments) {
  ASSERT_TRUE(Run("brush_color = c_lime; pen_color = c_red; pen_size = 2; brush_style = bs_solid;"
                  "draw_circle(20.5, 20, 9.5)")
                  .ok);
  std::vector<uint32_t> circle = Snapshot();
  Display_Clear(kPaper);
  DrawSettings.brushColor = 0x00FF00;
  DrawSettings.penColor = 0x0000FF;
  DrawSettings.penSize = 2;
  Canvas_DrawEllipse(11, 10, 30, 30);  // 20.5 - 9.5 = 11, 30; 20 - 9.5 = 10.5 -> 10, 29.5 -> 30
  EXPECT_TRUE(Snapshot() == circle);
  EXPECT_GT(Count(0x00FF00), 0);
  EXPECT_GT(Count(0x0000FF), 0);
}

// ---- the drawing actions ----

using function_test::Call;

TEST_F(GraphicsShapes, HealthBarColours) {
  struct TCase {
    double health;
    double back, bar;
    uint32_t barColor;
  };
  const TCase cases[] = {
      {100, 1, 0, 0x00FF00},  // lime
      {75, 1, 0, 0x00FF80},   // halfway from yellow to lime: red 127.5 rounds to 128
      {50, 1, 0, 0x00FFFF},   // yellow
      {25, 1, 0, 0x0080FF},   // halfway from red to yellow
      {60, 2, 1, 0x999999},   // black to white: 153
      {50, 4, 12, 0x0000FF},  // red
      {50, 0, 17, 0xFFFF00},  // aqua, no back
  };
  Canvas(60, 8 * int32_t(std::size(cases)));
  int32_t y = 0;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.health);
    GameValues.health = c.health;
    Call("action_draw_health", {4.0, double(y + 1), 54.0, double(y + 7), c.back, c.bar}, self);
    EXPECT_EQ(At(5, y + 3), c.barColor);
    // The saved colours come back.
    EXPECT_EQ(DrawSettings.brushColor, int32_t(kBrush));
    EXPECT_EQ(DrawSettings.penColor, int32_t(kPen));
    y += 8;
  }
  // 75% of 50 pixels: the bar ends at x1 + 37.5 -> 38 (halves to even),
  // its last column being the black frame.
  EXPECT_EQ(At(4 + 36, 8 + 3), 0x00FF80u);
  EXPECT_EQ(At(4 + 37, 8 + 3), 0x000000u);
  // Health 25: 12.5 -> 12 pixels.
  EXPECT_EQ(At(4 + 10, 24 + 3), 0x0080FFu);
  EXPECT_EQ(At(4 + 11, 24 + 3), 0x000000u);
  EXPECT_EQ(At(55, 3), kPaper);
  Golden("health");
}

TEST_F(GraphicsShapes, HealthOutsideTheRangeKeepsTheBarInItsBox) {
  Canvas(60, 10);
  GameValues.health = 150;
  Call("action_draw_health", {4.0, 1.0, 54.0, 9.0, 0.0, 0.0}, self);
  // Past 100 the mix goes beyond lime; the channels stop at 0 and 255.
  EXPECT_EQ(At(20, 5), 0x00FF00u);
  EXPECT_TRUE(OnlyInside(4, 1, 54, 9));
  Display_Clear(kPaper);
  GameValues.health = -20;
  Call("action_draw_health", {4.0, 1.0, 54.0, 9.0, 4.0, 0.0}, self);
  EXPECT_EQ(At(20, 5), 0xFFFFFFu);  // only the white back
  EXPECT_EQ(At(4, 5), 0x000000u);
}

TEST_F(GraphicsShapes, ShapeActionsCountFromSelfWhenRelative) {
  self->SetPosition(20, 10);
  Call("action_color", {double(0x00FF00), double(0x0000FF)}, self);
  EXPECT_EQ(DrawSettings.brushColor, 0x00FF00);
  EXPECT_EQ(DrawSettings.penColor, 0x0000FF);
  Call("action_draw_rectangle", {2.0, 3.0, 12.0, 13.0}, self, true);
  EXPECT_EQ(At(22, 13), 0x0000FFu);
  EXPECT_EQ(At(25, 16), 0x00FF00u);
  EXPECT_TRUE(OnlyInside(22, 13, 32, 23));
  Display_Clear(kPaper);
  Call("action_fill_color", {double(0xFF0000)}, self);
  Call("action_line_color", {double(0x000080)}, self);
  Call("action_draw_ellipse", {2.0, 3.0, 12.0, 13.0}, self);
  EXPECT_EQ(At(7, 8), 0xFF0000u);
  EXPECT_TRUE(OnlyInside(2, 3, 12, 13));
  Display_Clear(kPaper);
  Call("action_draw_line", {0.0, 0.0, 10.0, 0.0}, self, true);
  EXPECT_EQ(Count(0x000080), 10);
  EXPECT_EQ(At(20, 10), 0x000080u);
}

TEST_F(GraphicsShapes, FontActions) {
  Call("action_draw_font_old", {std::string("Courier New"), 14.0, 255.0, 1.0, 0.2, 0.7}, self);
  EXPECT_EQ(DrawSettings.fontName, "Courier New");
  EXPECT_EQ(DrawSettings.fontSize, 14);
  EXPECT_EQ(DrawSettings.fontColor, 255);
  EXPECT_EQ(DrawSettings.fontStyle, kFontBold | kFontUnderline);
  Call("action_draw_font", {std::string("Times New Roman\n10\n65280\n0\n1\n0\n1\n")}, self);
  EXPECT_EQ(DrawSettings.fontName, "Times New Roman");
  EXPECT_EQ(DrawSettings.fontSize, 10);
  EXPECT_EQ(DrawSettings.fontColor, 65280);
  EXPECT_EQ(DrawSettings.fontStyle, kFontItalic | kFontStrikeout);
}

TEST_F(GraphicsShapes, TextActionsDrawWhatDrawTextDraws) {
  Canvas(160, 40);
  DrawSettings.fontColor = kBrush;
  auto picture = [&] {
    std::vector<uint32_t> p = Snapshot();
    Display_Clear(kPaper);
    return p;
  };
  ASSERT_TRUE(Run("draw_text(2, 2, '3.14')").ok);
  auto text = picture();
  ASSERT_NE(std::count(text.begin(), text.end(), Color_ToPixel(kBrush)), 0);
  Call("action_draw_variable", {3.14159, 2.0, 2.0}, self);
  EXPECT_TRUE(picture() == text);
  self->SetPosition(1, 1);
  Call("action_draw_text", {std::string("3.14"), 1.0, 1.0}, self, true);
  EXPECT_TRUE(picture() == text);
  GameValues.score = 42;
  GameValues.lives = 3;
  ASSERT_TRUE(Run("draw_text(2, 2, 'Score: 42')").ok);
  text = picture();
  Call("action_draw_score", {2.0, 2.0, std::string("Score: ")}, self);
  EXPECT_TRUE(picture() == text);
  ASSERT_TRUE(Run("draw_text(2, 2, 'Lives: 3')").ok);
  text = picture();
  Call("action_draw_life", {2.0, 2.0, std::string("Lives: ")}, self);
  EXPECT_TRUE(picture() == text);
}

class GraphicsShapeImages : public GraphicsShapes {};

TEST_F(GraphicsShapeImages, LifeImagesAndSprites) {
  int32_t s = AddSprite(
      {.images = {CBitmap24(6, 4, 0x0000FF), CBitmap24(6, 4, 0x0000FF ^ 0xFFFFFF)}, .transparent = false});
  GameValues.lives = 3;
  Call("action_draw_life_images", {2.0, 2.0, double(s)}, self);
  EXPECT_EQ(Count(0x0000FF), 3 * 6 * 4);
  EXPECT_TRUE(OnlyInside(2, 2, 20, 6));
  Display_Clear(kPaper);
  Call("action_draw_life_images", {2.0, 2.0, double(s + 1)}, self);
  EXPECT_TRUE(Reported().empty());
  EXPECT_EQ(Count(kPaper), 64 * 64);
  // Image -1: image single when set, else the image index.
  self->imageIndex = 1;
  Call("action_draw_sprite", {double(s), 10.0, 10.0, -1.0}, self);
  EXPECT_EQ(At(10, 10), 0xFFFF00u);
  self->imageSingle = 0;
  self->SetPosition(10, 10);
  Call("action_draw_sprite", {double(s), 0.0, 0.0, -1.0}, self, true);
  EXPECT_EQ(At(10, 10), 0x0000FFu);
  Call("action_draw_sprite", {double(s + 5), 0.0, 0.0, 0.0}, self);
  ASSERT_EQ(Reported().size(), 1u);
  EXPECT_NE(Reported()[0].message.find("Trying to draw a non-existing sprite: " + std::to_string(s + 5)),
            std::string::npos);
  Call("action_draw_background", {7.0, 0.0, 0.0, 0.0}, self);
  ASSERT_EQ(Reported().size(), 2u);
  EXPECT_NE(Reported()[1].message.find("Trying to draw a non-existing background: 7"), std::string::npos);
}

}  // namespace
