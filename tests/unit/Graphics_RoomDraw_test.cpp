// Room drawing: views following an instance, draw events per view, and the
// caption with score, lives and health.
#include <gtest/gtest.h>

#include "Files/Graphics/Graphics_Main.h"
#include "Files/Graphics/Room_Draw.h"
#include "Files/Platform/Platform_Main.h"
#include "Files/Run/Run_Game.h"
#include "Files/Run/Run_Variables.h"
#include "World_Fixture.h"

using namespace world_test;

namespace {
class GraphicsRoomDraw : public WorldTest {
 protected:
  // A room of the given size with one instance of a 4 x 4 object at (x, y)
  // and view 0 of 16 x 16 following it.
  TRoomView& Start(int32_t roomW, int32_t roomH, int32_t x, int32_t y) {
    // A 4 x 4 box from (0, 0) to (3, 3), so an instance at x has its right edge at x + 3; the view
    // cases below count from that edge.
    int32_t spr = AddSprite({.blankImages = 1, .box = {0, 0, 3, 3}, .precise = false});
    int32_t obj = AddObject("obj_p");
    Objects.items[obj]->sprite = spr;
    int32_t r = AddRoom("rm", {{x, y, obj, 100001, ""}});
    Rooms.items[r]->width = roomW;
    Rooms.items[r]->height = roomH;
    Rooms.items[r]->viewsEnabled = true;
    TRoomView& v = Rooms.items[r]->views[0];
    v.visible = true;
    v.width = v.height = 16;
    // Keeps the followed box at least 4 pixels inside each side of the 16 x 16 view.
    v.hborder = v.vborder = 4;
    v.follow = obj;
    Game_Start();
    // Taken from Room_Current after Game_Start because Room_Draw moves that view, which the test
    // then sets and checks.
    return Room_Current()->views[0];
  }
};
}  // namespace

TEST_F(GraphicsRoomDraw, ViewsFollowWithBordersClampsAndSpeedLimits) {
  struct Case {
    const char* what;
    int32_t roomW, x, y;
    int32_t startLeft, hspeed;
    int32_t left, top;
  };
  // Worked traces: x 30 puts the right edge at 33, so left = 33 - 16 + 4 = 21. x 38 in a room 40
  // wide would give 29 but clamps to 40 - 16 = 24. A room 10 wide clamps to 10 - 16 = -6, not to
  // 0. hspeed -1 moves the whole way, 0 not at all, and 3 by at most 3 per draw (20 to 17).
  const Case cases[] = {
      {"inside the borders: no move", 100, 6, 6, 0, -1, 0, 0},
      {"right border pushes", 100, 30, 6, 0, -1, 33 - 16 + 4, 0},
      {"left border pulls", 100, 10, 6, 20, -1, 6, 0},
      {"clamped at the right edge", 40, 38, 6, 0, -1, 24, 0},
      {"room narrower than the view", 10, 8, 6, 0, -1, -6, 0},
      {"speed 0 never moves", 100, 60, 6, 0, 0, 0, 0},
      {"speed 3 moves 3", 100, 60, 6, 0, 3, 3, 0},
      {"speed 3 to the left", 100, 0, 6, 20, 3, 17, 0},
      {"bottom border", 100, 6, 20, 0, -1, 0, 23 - 16 + 4},
  };
  for (const Case& c : cases) {
    // Emptied for each case so Start builds a new sprite, object and room.
    ClearTables();
    TRoomView& v = Start(c.roomW, 100, c.x, c.y);
    v.left = c.startLeft;
    v.top = 0;
    v.hspeed = c.hspeed;
    Room_Draw();
    EXPECT_EQ(v.left, c.left) << c.what;
    EXPECT_EQ(v.top, c.top) << c.what;
  }
}

TEST_F(GraphicsRoomDraw, DrawEventsRunOncePerVisibleViewInViewOrder) {
  int32_t obj = AddObject("obj_d");
  SetEvent(obj, kEventDraw, 0, EventOf({Code("show_debug_message('v' + string(view_current));")}));
  int32_t r = AddRoom("rm", {{0, 0, obj, 100001, ""}});
  Rooms.items[r]->viewsEnabled = true;
  Rooms.items[r]->views[5].visible = true;
  Rooms.items[r]->views[2].visible = true;
  Game_Start();
  Trace().clear();
  Room_Draw();
  // Views run in index order, 2 before 5, and view_current is set back to 0 afterwards.
  EXPECT_EQ(Trace(), "v2v5");
  EXPECT_EQ(DrawRoomValues.viewCurrent, 0);
  // No view visible: nothing is drawn, the caption is still set.
  Room_Current()->views[5].visible = false;
  Room_Current()->views[2].visible = false;
  Room_Current()->caption = "Plain";
  Trace().clear();
  Room_Draw();
  EXPECT_EQ(Trace(), "");
  EXPECT_EQ(Platform().Caption(), "Plain");
}

TEST_F(GraphicsRoomDraw, CaptionShowsScoreLivesAndHealthAsAsked) {
  struct Case {
    bool showScore, assigned, showLives, showHealth;
    int32_t score;
    double health;
    const char* caption;
  };
  // Score shows when it is nonzero or when assigned is set, but the assigned flag alone does not
  // show it when showScore is false. Health rounds halves to even: 2.5 to 2, 3.5 to 4, -0.5 to 0.
  const Case cases[] = {
      {true, false, false, false, 0, 100, "Room"},
      {true, false, false, false, 1, 100, "Room Score: 1"},
      {true, true, false, false, 0, 100, "Room Score: 0"},
      {false, true, true, false, 5, 100, "Room Lives: 3"},
      {false, false, false, true, 0, 2.5, "Room Health: 2"},
      {false, false, false, true, 0, 3.5, "Room Health: 4"},
      {true, false, true, true, 7, -0.5, "Room Score: 7 Lives: 3 Health: 0"},
  };
  for (const Case& c : cases) {
    // Reset so no flag carries over from the previous case.
    CaptionValues = TCaptionValues();
    CaptionValues.showScore = c.showScore;
    CaptionValues.showScoreAssigned = c.assigned;
    CaptionValues.showLives = c.showLives;
    CaptionValues.showHealth = c.showHealth;
    GameValues.score = c.score;
    GameValues.lives = 3;
    GameValues.health = c.health;
    EXPECT_EQ(Room_Caption("Room"), c.caption);
  }
}

TEST_F(GraphicsRoomDraw, RoomStartSizesTheBackBufferToTheRoom) {
  int32_t r = AddRoom("rm");
  Rooms.items[r]->width = 100;
  Rooms.items[r]->height = 50;
  Game_Start();
  // Game_Start sizes the back buffer to the 100 x 50 room and takes the screen width from it.
  EXPECT_EQ(Display.back.Width(), 100);
  EXPECT_EQ(Display.back.Height(), 50);
  EXPECT_EQ(DisplayState.screenWidth, 100);
}
