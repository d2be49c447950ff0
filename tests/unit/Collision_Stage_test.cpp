// The collision stage: the pair table, solid handling, both sides' events
// (twice where the table holds both orders), and the grid under the pair
// loops giving exactly the events of the plain loops.
#include <cstdint>

#include "Collision_Fixture.h"
#include "Files/Platform/Platform_Headless.h"
#include "Files/Run/Run_Handle_Collision.h"
#include "Files/Run/Run_Main.h"
#include "Files/World/Instance_Main.h"

namespace world_test {
namespace {

// Tests that switch the grid off or change the loop options would leak that into later tests, so
// TearDown turns the grid back on and restores default loop options before the base fixture clears
// the rest.
class CollisionStage : public CollisionTest {
 protected:
  void TearDown() override {
    Run_SetCollisionBroadPhase(true);
    Run_SetLoopOptions(TLoopOptions());
    CollisionTest::TearDown();
  }
  // Gives object a collision event against object with, whose only action is program run as game
  // code.
  static void OnCollision(int32_t object, int32_t with, const std::string& program) {
    SetEvent(object, kEventCollision, with, EventOf({Code(program)}));
  }
};

// Each pair of the table is expanded by parents on both sides: the p-q event also yields p-r, c-q
// and c-r, because c and r have p and q as parents. lonely has no event and is in no pair. Each
// pair appears only in the order the event names, and the self pair a-a appears once. The list
// runs in the order the objects were added, first side then second.
TEST_F(CollisionStage, ThePairTableFollowsParentsOnBothSides) {
  int32_t p = AddObject("p");
  int32_t c = AddObject("c", p);
  int32_t q = AddObject("q");
  int32_t r = AddObject("r", q);
  int32_t a = AddObject("a");
  AddObject("lonely");
  OnCollision(p, q, "x = 1;");
  OnCollision(a, a, "x = 1;");
  OnCollision(r, a, "x = 1;");
  using P = std::pair<int32_t, int32_t>;
  // If r-a came after a-a, the table would not be ordered by the first side, so this comparison
  // also fixes the order.
  EXPECT_EQ(Collision_PairTable(), (std::vector<P>{{p, q}, {p, r}, {c, q}, {c, r}, {r, a}, {a, a}}));
}

// All three use the same 8 by 8 box at offset 0. The ball at 14 spans 14 to 21, which reaches the
// wall at 20.
TEST_F(CollisionStage, ABallBouncesOffASolidWall) {
  int32_t square = AddSprite({.blankImages = 1, .box = {0, 0, 7, 7}, .precise = false});
  int32_t ball = AddObjectWith("ball", square);
  int32_t stubborn = AddObjectWith("stubborn", square);
  int32_t wall = AddObjectWith("wall", square, true);
  OnCollision(ball, wall, "show_debug_message('hit at ' + string(x) + ';'); hspeed = -hspeed;");
  OnCollision(stubborn, wall, "show_debug_message('stays at ' + string(x) + ';'); hspeed = 8;");
  CInstance* w = Instance_Add(wall, 20, 0);
  CInstance* b = Instance_Add(ball, 10, 0);
  // Stubborn starts at y 100, clear of the wall's row, so only the ball meets the wall in the
  // first round.
  CInstance* s = Instance_Add(stubborn, 10, 100);
  b->SetHspeed(4);
  b->SetPosition(14, 0);  // the motion stage moved it into the wall
  Run_HandleCollisions();
  // The event sees the ball back at 10, where it was created, not at 14.
  EXPECT_EQ(Trace(), "hit at 10;") << "both went back before the event";
  // The event made hspeed -4, so the ball moves on from 10 to 10 + (-4) = 6.
  EXPECT_EQ(b->x, 6) << "then moved on by the new speed";
  EXPECT_EQ(w->x, 20);

  // An event that keeps heading into the wall: back to the previous place.
  Trace().clear();
  // The ball is moved far off so it meets nothing. The wall moves next to stubborn, and its
  // previous place is set to the new one so going back leaves it where it is.
  b->SetPosition(100, 0);
  w->SetPosition(20, 100);
  w->xprevious = 20;
  w->yprevious = 100;
  // Stubborn spans 14 to 21 against the wall at 20 to 27, and its previous x is still 10. With
  // hspeed 8 it would move on to 18, still inside the wall, so it is left at 10.
  s->SetPosition(14, 100);
  Run_HandleCollisions();
  EXPECT_EQ(Trace(), "stays at 10;");
  EXPECT_EQ(s->x, 10);

  // Without a solid instance nothing is moved back or on.
  Trace().clear();
  // With the wall no longer solid, the event sees x as the motion left it, and nothing moves
  // afterwards.
  w->solid = false;
  s->SetPosition(14, 100);
  Run_HandleCollisions();
  EXPECT_EQ(Trace(), "stays at 14;");
  EXPECT_EQ(s->x, 14);
}

// a1 (0..7) meets b2 (4..11). The a-b pair runs a's event then b's, and the b-a pair runs b's then
// a's, giving four lines. The self pair c-c first visits 3 meeting 4 and runs both sides, then 4
// meeting 3 and runs both again. id - 100000 turns instance ids into the numbers in the comments.
TEST_F(CollisionStage, BothOrdersOfAPairRunBothEventsTwice) {
  int32_t square = AddSprite({.blankImages = 1, .box = {0, 0, 7, 7}, .precise = false});
  int32_t a = AddObjectWith("a", square);
  int32_t b = AddObjectWith("b", square);
  int32_t c = AddObjectWith("c", square);
  const std::string say =
      "show_debug_message(object_get_name(object_index) + string(id - 100000) + '>' + "
      "string(other.id - 100000) + ';');";
  OnCollision(a, b, say);
  OnCollision(b, a, say);
  OnCollision(c, c, say);
  Instance_Add(a, 0, 0);    // 1
  Instance_Add(b, 4, 4);    // 2
  Instance_Add(c, 100, 0);  // 3
  Instance_Add(c, 104, 0);  // 4
  Instance_Add(c, 300, 0);  // 5, meets nothing
  Run_HandleCollisions();
  EXPECT_EQ(Trace(), "a1>2;b2>1;b2>1;a1>2;c3>4;c4>3;c4>3;c3>4;");
}

TEST_F(CollisionStage, EventsRunObjectByObjectThenInListOrder) {
  int32_t square = AddSprite({.blankImages = 1, .box = {0, 0, 7, 7}, .precise = false});
  int32_t a = AddObjectWith("a", square);
  int32_t b = AddObjectWith("b", square);
  OnCollision(a, b, "show_debug_message(string(id - 100000) + '>' + string(other.id - 100000) + ';');");
  Instance_Add(b, 0, 0);   // 1
  Instance_Add(a, 2, 0);   // 2
  Instance_Add(b, 4, 0);   // 3
  Instance_Add(a, 50, 0);  // 4, alone
  Instance_Add(a, 6, 0);   // 5
  Run_HandleCollisions();
  EXPECT_EQ(Trace(), "2>1;2>3;5>1;5>3;");
}

// A crowded room played twice, with and without the grid: instances of
// three objects (one solid, one precise) that move, collide with each
// other and themselves, bounce, get destroyed and create new instances in
// their collision events. The events and their order must be the same.
class CollisionCrowd : public CollisionStage {
 protected:
  // Clears the tables and the trace first, so the second call builds the same game from scratch.
  // It then plays 30 fast steps under the headless platform with the grid on or off and returns
  // everything the events printed.
  std::string Play(bool grid) {
    ClearTables();
    Trace().clear();
    int32_t square = AddSprite({.blankImages = 1, .box = {0, 0, 9, 9}, .precise = false});
    int32_t ring = AddMaskSprite({{
        "........",
        ".######.",
        ".#....#.",
        ".#....#.",
        ".#....#.",
        ".######.",
        "........",
        "........",
    }});
    int32_t a = AddObjectWith("a", square);
    int32_t b = AddObjectWith("b", ring);
    int32_t w = AddObjectWith("w", square, true);
    const std::string say = "show_debug_message(string(id) + '>' + string(other.id) + ';');";
    // Events that move, destroy and create instances while the pair loops run check that the grid
    // follows changes made in the middle of a step. The 400 cap on b keeps creation bounded.
    OnCollision(
        a, b, say + "if (id mod 7 == 0) x += 3; if (other.id mod 13 == 0) with (other) instance_destroy();");
    OnCollision(b, a, say + "if (id mod 11 == 0 && instance_number(b) < 400) instance_create(x + 5, y, b);");
    OnCollision(a, a, say + "hspeed = -hspeed;");
    OnCollision(a, w, say + "move_bounce_solid(false);");
    OnCollision(b, w, say + "vspeed = -vspeed;");
    // Some walls move in their step, so solid instances change place between collision stages too.
    SetEvent(w, kEventStep, 0, EventOf({Code("if (id mod 5 == 0) x += 1;")}));
    std::vector<TRoomInstance> instances;
    // A fixed seed and a 32-bit wrapping multiply-add give the same room on both plays. next drops
    // the low 8 bits and takes the rest modulo n.
    uint32_t seed = 12345;
    auto next = [&](uint32_t n) {
      seed = seed * 1103515245u + 12345u;
      return (seed >> 8) % n;
    };
    int32_t id = 100001;
    // Every tenth instance is a wall, other odd i are a and other even i are b. So i 0 is w, 1 is
    // a and 2 is b. Ids start at 100001, positions fit the 400 by 300 room, and speeds run from -3
    // to 3.
    for (int i = 0; i < 300; ++i) {
      int32_t object = i % 10 == 0 ? w : (i % 2 ? a : b);
      instances.push_back({static_cast<int32_t>(next(400)), static_cast<int32_t>(next(300)), object, id++,
                           "hspeed = " + std::to_string(int(next(7)) - 3) +
                               "; vspeed = " + std::to_string(int(next(7)) - 3) + ";"});
    }
    int32_t r = AddRoom("r", instances);
    Rooms.items[r]->width = 400;
    Rooms.items[r]->height = 300;
    Run_SetCollisionBroadPhase(grid);
    TLoopOptions options;
    options.fast = true;
    options.maxSteps = 30;
    Run_SetLoopOptions(options);
    Platform_Start(TPlatformKind::Headless);
    Run_Run();
    return Trace();
  }
};

TEST_F(CollisionCrowd, TheGridGivesThePlainLoopsEventsInTheirOrder) {
  std::string plain = Play(false);
  std::string grid = Play(true);
  size_t events = std::count(plain.begin(), plain.end(), ';');
  EXPECT_GT(events, 2000u) << "a crowded room";
  // The streamed message is only evaluated when the check fails, that is, when Reports() is not
  // empty, so indexing [0] there is in range.
  EXPECT_TRUE(Reports().empty()) << Reports()[0].message;
  // Comparing sizes first gives a short failure before the full comparison prints its offset.
  EXPECT_EQ(grid.size(), plain.size());
  // std::mismatch yields the offset of the first differing character, so a failure points at where
  // the two orders part.
  EXPECT_TRUE(grid == plain) << "first difference at "
                             << std::mismatch(grid.begin(), grid.end(), plain.begin(), plain.end()).first -
                                    grid.begin();
}

}  // namespace
}  // namespace world_test
