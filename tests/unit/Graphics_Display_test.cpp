// The display: back-buffer sizes, placement and scaling, regions and the
// mouse, presenting, and every transition kind.
#include <gtest/gtest.h>

#include "Code_Fixture.h"
#include "Files/Graphics/Graphics_Main.h"
#include "Files/Graphics/Graphics_Transition.h"
#include "Files/Graphics/Room_Draw.h"
#include "Files/Platform/Platform_Color.h"
#include "Files/Platform/Platform_Headless.h"
#include "Files/Run/Run_Variables.h"
#include "Files/World/Room_State.h"

namespace {
class GraphicsDisplay : public CodeTest {
 protected:
  void SetUp() override {
    CodeTest::SetUp();
    ASSERT_TRUE(Display_Initialise());
  }
  void TearDown() override {
    Display_Shutdown();
    CodeTest::TearDown();
  }
};

// A frame of w x h whose pixel (x, y) is x + 100 * y + 1; the screen holds 0.
void NumberedFrame(DDSurface& frame, int32_t w, int32_t h) {
  ASSERT_TRUE(frame.Create(w, h, true, 0, false));
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) frame.Row(y)[x] = Color_ToPixel(uint32_t(x + 100 * y + 1));
}

// The old picture: column x has colour 0xAB0000 + x.
void OldPicture(DDSurface& screen, int32_t w, int32_t h) {
  ASSERT_TRUE(screen.Create(w, h, true, 0, false));
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) screen.Row(y)[x] = Color_ToPixel(0xAB0000u + x);
}

// The screen as text, two characters a pixel: an old-picture column as
// 'A' + x and a space, a frame pixel as 'a' + x and its row digit.
std::string Picture(const DDSurface& s) {
  std::string out;
  for (int32_t y = 0; y < s.Height(); ++y) {
    for (int32_t x = 0; x < s.Width(); ++x) {
      uint32_t c = s.ColorAt(x, y);
      if (c >= 0xAB0000u && c < 0xAB0000u + 26) {
        out += char('A' + (c - 0xAB0000u));
        out += ' ';
      } else if (c >= 1 && (c - 1) / 100 < 10 && (c - 1) % 100 < 26) {
        out += char('a' + (c - 1) % 100);
        out += char('0' + (c - 1) / 100);
      } else {
        out += "??";
      }
    }
    out += '|';
  }
  return out;
}
}  // namespace

TEST_F(GraphicsDisplay, InitialisationMakesA640x480BlackBufferWithRegionMinusOne) {
  EXPECT_EQ(Display.back.Width(), 640);
  EXPECT_EQ(Display.back.Height(), 480);
  EXPECT_EQ(Display.currentRegion, -1);
  EXPECT_EQ(Display.back.ColorAt(100, 100), 0u);
  EXPECT_TRUE(Platform().WindowOpen());
  Display_SetBufferSize(320, 200);
  EXPECT_EQ(DisplayState.screenWidth, 320);
  EXPECT_EQ(Display.back.Clip(), (TRect{0, 0, 320, 200}));
}

TEST_F(GraphicsDisplay, WritingScreenSizesResizesTheBufferKeepingTheOtherSide) {
  Variables_Register();
  struct {
    const char* code;
    int32_t width, height;
  } cases[] = {
      {"screen_width = 300", 300, 480},
      {"screen_height = 120.4", 300, 120},
      {"screen_width = 0", 1, 120},                                  // at least one pixel
      {"screen_width = 200; screen_height = 1000000000", 200, 120},  // too large: kept
      {"screen_height = 400; screen_width = 200000", 200, 400},      // 80 million pixels: kept
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(Run(c.code).ok) << c.code;
    EXPECT_EQ(Display.back.Width(), c.width) << c.code;
    EXPECT_EQ(Display.back.Height(), c.height) << c.code;
    EXPECT_EQ(Value("screen_width").real, c.width) << c.code;
    EXPECT_EQ(Value("screen_height").real, c.height) << c.code;
  }
}

TEST_F(GraphicsDisplay, PlacementFitsFullScreenFramesAndCentresThem) {
  Display_SetBufferSize(320, 240);
  DisplayState.full = true;
  Display_SetFull(true);
  struct Case {
    double fullScale;
    double scale;
    int32_t x, y;
  };
  // The headless screen is 1024 x 768.
  for (const Case& c : {Case{0, 3.2, 0, 0}, Case{2, 2, 192, 144}, Case{4, 3.2, 0, 0}}) {
    DisplayState.fullScale = c.fullScale;
    Display_Place();
    EXPECT_DOUBLE_EQ(Display.scale, c.scale) << c.fullScale;
    EXPECT_EQ(Display.originX, c.x) << c.fullScale;
    EXPECT_EQ(Display.originY, c.y) << c.fullScale;
  }
  // Back in a window the window scale holds.
  DisplayState.windowScale = 2;
  Display_SetFull(false);
  Display_Place();
  EXPECT_DOUBLE_EQ(Display.scale, 2);
  EXPECT_EQ(Display.originX, 0);
}

TEST_F(GraphicsDisplay, MouseMapsThroughTheTopmostRegionContainingIt) {
  Display_SetBufferSize(200, 100);
  Display_Place();
  Display_SetRegion(0, 0, 0, 100, 100, 500, 600);
  Display_SetRegion(1, 100, 0, 100, 100, 20, 30);
  int32_t x = 0, y = 0;
  Display_MouseToRoom(10, 5, x, y);
  EXPECT_EQ(x, 510);
  EXPECT_EQ(y, 605);
  Display_MouseToRoom(100, 5, x, y);  // the edge of both: region 1 is scanned first
  EXPECT_EQ(x, 20);
  EXPECT_EQ(y, 35);
  Display_MouseToRoom(500, 500, x, y);  // none: region -1
  EXPECT_EQ(x, 500);
  EXPECT_EQ(y, 500);
  DisplayState.windowScale = 2;
  Display_Present(0, 0, 0);
  Display_MouseToRoom(21, 10, x, y);  // 10.5 rounds to 10
  EXPECT_EQ(x, 510);
  EXPECT_EQ(y, 605);
}

TEST_F(GraphicsDisplay, SelectingARegionSetsClipAndOffset) {
  Display_SetRegion(3, 10, 20, 30, 40, 100, 200);
  Display_SelectRegion(3);
  EXPECT_EQ(Display.back.Clip(), (TRect{10, 20, 40, 60}));
  EXPECT_EQ(Display.offsetX, 90);
  EXPECT_EQ(Display.offsetY, 180);
  Display_SelectRegion(5);  // not used: nothing changes
  EXPECT_EQ(Display.currentRegion, 3);
  Display_SelectRegion(17);
  Display_SetRegion(-2, 0, 0, 1, 1, 0, 0);
  EXPECT_EQ(Display.currentRegion, 3);
}

TEST_F(GraphicsDisplay, PresentShowsTheBackBufferAndKeepsTheOldPictureForBadKinds) {
  CPlatformHeadless* headless = Platform_Headless();
  ASSERT_NE(headless, nullptr);
  Display_SetBufferSize(4, 2);
  Display_Clear(Color_Make(1, 2, 3));
  Display_Present(0, 0, 0);
  ASSERT_EQ(headless->LastFrame().width, 4);
  EXPECT_EQ(headless->LastFrame().pixels[5], 0x010203u);
  int64_t frames = headless->FrameCount();
  Display_Clear(Color_Make(9, 9, 9));
  for (int32_t kind : {18, -1}) Display_Present(kind, 0, 10);
  Display_Present(3, 0, 0);  // no steps
  EXPECT_EQ(headless->FrameCount(), frames);
  EXPECT_EQ(Display.screen.ColorAt(0, 0), Color_Make(1, 2, 3));
  // A real transition ends with the whole frame, one present per step.
  Display_Present(14, 0, 3);
  EXPECT_EQ(headless->FrameCount(), frames + 6);
  EXPECT_EQ(Display.screen.ColorAt(3, 1), Color_Make(9, 9, 9));
}

TEST_F(GraphicsDisplay, ViewsGiveAtLeastAnEightByEightBuffer) {
  CRoomState room;
  room.viewsEnabled = true;
  room.views[2].visible = true;
  room.views[2].portX = 1;
  room.views[2].portY = 2;
  room.views[2].width = 3;
  room.views[2].height = 3;
  int32_t w = 0, h = 0;
  Room_ScreenSize(room, w, h);
  EXPECT_EQ(w, 8);
  EXPECT_EQ(h, 8);
  room.views[5].visible = true;
  room.views[5].portX = 100;
  room.views[5].width = 50;
  room.views[5].height = 20;
  Room_ScreenSize(room, w, h);
  EXPECT_EQ(w, 150);
  EXPECT_EQ(h, 20);
  room.viewsEnabled = false;
  Room_ScreenSize(room, w, h);
  EXPECT_EQ(w, 640);
}

TEST(GraphicsTransition, StepCountsAndRejectedKinds) {
  EXPECT_EQ(Transition_StepCount(14, 10), 20);
  EXPECT_EQ(Transition_StepCount(13, 10), 10);
  EXPECT_EQ(Transition_StepCount(18, 10), 0);
  EXPECT_EQ(Transition_StepCount(0, 10), 0);
  EXPECT_EQ(Transition_StepCount(5, 0), 0);
}

// Every kind at a middle step, on a 4 x 2 frame over an old picture whose
// columns read A B C D, at scale 1 with the output at (0, 0). Two steps are
// asked for (four for the stripe kinds).
TEST(GraphicsTransition, EveryKindAtAMiddleStep) {
  struct Case {
    int32_t kind, step;
    const char* picture;
  };
  const Case cases[] = {
      {1, 1, "a0b0C D |a1b1C D |"},   // grows from the left
      {2, 1, "A B c0d0|A B c1d1|"},   // from the right
      {3, 1, "a0b0c0d0|A B C D |"},   // from the top
      {4, 1, "A B C D |a1b1c1d1|"},   // from the bottom
      {5, 1, "A b0c0D |A b1c1D |"},   // from the centre (rows 0.5 .. 1.5 round to 0 .. 2)
      {6, 1, "c0d0C D |c1d1C D |"},   // slides in from the left
      {7, 1, "A B a0b0|A B a1b1|"},   // from the right
      {8, 1, "a1b1c1d1|A B C D |"},   // from the top
      {9, 1, "A B C D |a0b0c0d0|"},   // from the bottom
      {10, 1, "c0d0A B |c1d1A B |"},  // pushes the old picture to the right
      {11, 1, "C D a0b0|C D a1b1|"},  // to the left
      {12, 1, "a1b1c1d1|A B C D |"},  // down: row 0 moved to row 1
      {13, 1, "A B C D |a0b0c0d0|"},  // up: row 1 moved to row 0
      {14, 3, "a0b0C D |a1b1C D |"},  // second half: the even stripe at 0
      {15, 3, "A B c0d0|A B c1d1|"},  // from the right: u = 4 - 1 * 2
      {16, 3, "a0b0c0d0|A B C D |"},  // horizontal stripes, one row high
      {17, 3, "A B C D |a1b1c1d1|"},
  };
  for (const Case& c : cases) {
    DDSurface frame, screen;
    NumberedFrame(frame, 4, 2);
    OldPicture(screen, 4, 2);
    Transition_Step(screen, frame, 0, 0, 1, c.kind, c.step, Transition_StepCount(c.kind, 2));
    EXPECT_EQ(Picture(screen), c.picture) << "kind " << c.kind;
  }
}

// Scaled output: the frame is stretched and placed from the output origin.
TEST(GraphicsTransition, ScaledOutputGrowsFromTheOrigin) {
  DDSurface frame, screen;
  NumberedFrame(frame, 2, 1);
  OldPicture(screen, 6, 2);
  Transition_Step(screen, frame, 1, 0, 2, 1, 1, 2);  // the left half, doubled, at x = 1
  EXPECT_EQ(Picture(screen), "A a0a0D E F |A a0a0D E F |");
}

// Whatever the kind, the last step leaves the whole frame on the screen
// (stripes outside the frame are clipped away).
TEST(GraphicsTransition, TheLastStepCompletesTheFrame) {
  for (int32_t kind = 1; kind <= 17; ++kind) {
    for (int32_t steps : {1, 3, 7}) {
      DDSurface frame, screen;
      NumberedFrame(frame, 5, 3);
      OldPicture(screen, 5, 3);
      int32_t n = Transition_StepCount(kind, steps);
      for (int32_t i = 1; i <= n; ++i) Transition_Step(screen, frame, 0, 0, 1, kind, i, n);
      for (int32_t y = 0; y < 3; ++y)
        for (int32_t x = 0; x < 5; ++x)
          EXPECT_EQ(screen.ColorAt(x, y), uint32_t(x + 100 * y + 1)) << "kind " << kind << " steps " << steps;
    }
  }
}

TEST(GraphicsTransition, StripesFollowTheirOrder) {
  // Kind 14 with 10 steps of an 8-wide frame: n = 20 and stripes of
  // 8 div 20 + 1 = 1 column; step 1 draws column 1, step 11 (the first of
  // the second half) column 0.
  DDSurface frame, screen;
  NumberedFrame(frame, 8, 1);
  OldPicture(screen, 8, 1);
  Transition_Step(screen, frame, 0, 0, 1, 14, 1, 20);
  EXPECT_EQ(Picture(screen), "A b0C D E F G H |");
  Transition_Step(screen, frame, 0, 0, 1, 14, 11, 20);
  EXPECT_EQ(Picture(screen), "a0b0C D E F G H |");
  // Kind 15 starts at the right: u = 8 - 2.
  OldPicture(screen, 8, 1);
  Transition_Step(screen, frame, 0, 0, 1, 15, 1, 20);
  EXPECT_EQ(Picture(screen), "A B C D E F g0H |");
}
