// Instances: setters and the bounding box, creating, destroying, copying and
// changing, the removal pass, and the queries.
#include <cmath>

#include "Files/Code/Code_Exec.h"
#include "Files/Code/Code_Main.h"
#include "Files/Code/Code_Variable.h"
#include "Files/Run/Run_Instance.h"
#include "Files/World/Collision_Main.h"
#include "Files/World/Room_State.h"
#include "World_Fixture.h"

namespace world_test {
namespace {

// Groups the instance tests under the shared WorldTest setup.
class WorldInstance : public WorldTest {};

// Position and scale go in; the expected box edges come out.
struct TBoxCase {
  double x, y, scale;
  int32_t left, top, right, bottom;
};

TEST_F(WorldInstance, BoundingBoxFollowsPositionScaleAndOrigin) {
  // Box (2, 3)-(9, 12) in a sprite with origin (4, 5).
  int32_t s =
      AddSprite({.blankImages = 1, .xOrigin = 4, .yOrigin = 5, .box = {2, 3, 9, 12}, .precise = false});
  // Each edge is the position plus (box edge - origin) times scale, rounded: left x + (2-4)s, top
  // y + (3-5)s, right x + (9-4)s, bottom y + (12-5)s. At (100, 50) with scale 1, that gives 98,
  // 48, 105, 57.
  const TBoxCase cases[] = {
      {0, 0, 1, -2, -2, 5, 7},   {100, 50, 1, 98, 48, 105, 57},
      {0, 0, 2, -4, -4, 10, 14}, {0.5, 0.5, 1, -2, -2, 6, 8},  // -1.5 -> -2, 5.5 -> 6 (halves to even)
      {1.5, 1.5, 1, 0, 0, 6, 8},                               // -0.5 -> 0, 6.5 -> 6, 8.5 -> 8
      {0, 0, 0.5, -1, -1, 2, 4},                               // -1 -> -1, 2.5 -> 2, 3.5 -> 4
  };
  for (const auto& c : cases) {
    CInstance i;
    i.SetSprite(s);
    i.SetImageScale(c.scale);
    i.SetPosition(c.x, c.y);
    i.ComputeBoundingBox();
    EXPECT_EQ(i.bboxLeft, c.left) << c.x << " " << c.scale;
    EXPECT_EQ(i.bboxTop, c.top) << c.x << " " << c.scale;
    EXPECT_EQ(i.bboxRight, c.right) << c.x << " " << c.scale;
    EXPECT_EQ(i.bboxBottom, c.bottom) << c.x << " " << c.scale;
  }
  // Without a sprite, or with a mask that does not exist: the far-away box.
  CInstance none;
  // The setters recompute the box themselves; ComputeBoundingBox is not called here.
  none.SetPosition(10, 10);
  EXPECT_EQ(none.bboxLeft, kNoBox);
  EXPECT_EQ(none.bboxBottom, kNoBox);
  CInstance masked;
  masked.SetSprite(s);
  masked.SetMask(42);
  EXPECT_EQ(masked.bboxRight, kNoBox);
  // Mask -1 falls back to the sprite's box: right is 0 + 5 = 5.
  masked.SetMask(-1);
  EXPECT_EQ(masked.bboxRight, 5);
}

TEST_F(WorldInstance, SettingASpriteWithFewerImagesResetsTheImage) {
  int32_t three = AddSprite({.blankImages = 3, .precise = false});
  int32_t one = AddSprite({.blankImages = 1, .precise = false});
  CInstance i;
  i.SetSprite(three);
  i.imageIndex = 2;
  i.SetSprite(three);
  // Setting the same sprite keeps image 2, which fits in three images.
  EXPECT_EQ(i.imageIndex, 2);
  i.SetSprite(one);
  // Image 2 does not fit in one image, so it resets to 0.
  EXPECT_EQ(i.imageIndex, 0);
  i.imageIndex = 0.4;  // rounds to 0: still fits
  i.SetSprite(-1);     // no sprite: no images at all
  // With no sprite no image fits, so 0.4 becomes 0.
  EXPECT_EQ(i.imageIndex, 0);
}

struct TMotionCase {
  const char* what;
  double h, v;
  double direction, speed;
};

TEST_F(WorldInstance, MotionValuesStayConsistent) {
  // Negative vspeed is upward: (0, -3) points at 90 degrees. (3, -4) has speed 5 and direction
  // atan(4/3) = 53.13 degrees.
  const TMotionCase cases[] = {
      {"straight up", 0, -3, 90, 3}, {"straight down", 0, 2, 270, 2},        {"left", -4, 0, 180, 4},
      {"still", 0, 0, 0, 0},         {"3-4-5", 3, -4, 53.13010235415598, 5},
  };
  for (const auto& c : cases) {
    CInstance i;
    i.SetHspeed(c.h);
    i.SetVspeed(c.v);
    EXPECT_NEAR(i.direction, c.direction, 1e-9) << c.what;
    EXPECT_EQ(i.speed, c.speed) << c.what;
  }
  CInstance i;
  i.SetDirection(-90);
  EXPECT_EQ(i.direction, 270);
  // Directions wrap into 0 to 360: -90 + 360 = 270, and 725 - 720 = 5.
  i.SetDirection(725);
  EXPECT_EQ(i.direction, 5);
  i.SetDirection(90);
  i.SetSpeed(2);
  EXPECT_EQ(i.hspeed, 0);  // cos 90 * 2 is snapped to 0
  EXPECT_EQ(i.vspeed, -2);
  i.SetSpeed(-1);  // a negative speed is kept
  EXPECT_EQ(i.speed, -1);
  // Direction stays 90; speed -1 gives vspeed +1, which is downward.
  EXPECT_EQ(i.vspeed, 1);
  i.SetMotion(0, 0);
  // AddMotion adds a vector of length 2 at 180 degrees to the still instance.
  i.AddMotion(180, 2);
  EXPECT_EQ(i.direction, 180);
  EXPECT_EQ(i.speed, 2);
}

TEST_F(WorldInstance, CreatingTakesTheObjectsValuesAndTheNextId) {
  int32_t spr = AddSprite({.blankImages = 2, .box = {0, 0, 3, 3}, .precise = false});
  int32_t o = AddObject("o");
  CObject* obj = Objects.Get(o);
  obj->sprite = spr;
  obj->depth = -7;
  obj->solid = true;
  obj->visible = false;
  obj->persistent = true;
  // Prints id - other.id, then x.
  SetEvent(o, kEventCreate, 0, EventOf({Code("show_debug_message(string(id - other.id) + string(x));")}));
  // The next instance takes the last id plus one.
  Instance_SetLastId(100500);
  CInstance* i = Instance_CreateWithEvent(o, 4, 5);
  ASSERT_NE(i, nullptr);
  EXPECT_EQ(i->id, 100501);
  EXPECT_EQ(Trace(), "04");  // other is the new instance itself
  EXPECT_EQ(i->spriteIndex, spr);
  EXPECT_EQ(i->depth, -7);
  EXPECT_TRUE(i->solid);
  EXPECT_FALSE(i->visible);
  EXPECT_TRUE(i->persistent);
  EXPECT_EQ(i->xstart, 4);
  EXPECT_EQ(i->yprevious, 5);
  // Box right 3 at x 4 with origin 0 gives 7.
  EXPECT_EQ(i->bboxRight, 7);
  // Alarms start at -1.
  EXPECT_EQ(i->alarm[7], -1);
  // Object 77 does not exist: no instance is made, and one non-fatal report is raised.
  EXPECT_EQ(Instance_CreateWithEvent(77, 0, 0), nullptr);
  ASSERT_EQ(Reports().size(), 1u);
  EXPECT_EQ(Reports()[0].message, "Creating instance for non-existing object: 77");
  EXPECT_FALSE(Reports()[0].fatal);
  EXPECT_EQ(Instance_Count(), 1);
}

TEST_F(WorldInstance, DestroyedInstancesRunTheirEventAndVanishFromQueries) {
  int32_t o = AddObject("o");
  SetEvent(o, kEventDestroy, 0, EventOf({Code("show_debug_message('bye ' + string(instance_number(o)));")}));
  CInstance* a = Instance_Add(o, 0, 0);
  CInstance* b = Instance_Add(o, 1, 0);
  // Destroy marks the instance and runs its destroy event.
  Instance_Destroy(a);
  EXPECT_EQ(Trace(), "bye 2");  // still counted during its own destroy event
  EXPECT_TRUE(a->marked);
  // After marking, counts and nth lookups skip a; only Instance_Find still returns it.
  EXPECT_EQ(Instance_Number(o), 1);
  EXPECT_EQ(Instance_FindNth(o, 0), b->id);
  EXPECT_FALSE(Instance_Exists(a->id));
  EXPECT_EQ(Instance_Find(a->id), a);  // found, marked, until the removal pass
  EXPECT_EQ(Instance_FindLive(a->id), nullptr);
  int32_t id = a->id;
  // Removal drops the marked a, and b moves to index 0.
  Instance_RemoveMarked();
  EXPECT_EQ(Instance_Count(), 1);
  EXPECT_EQ(Instance_Find(id), nullptr);
  EXPECT_EQ(Instance_At(0), b);
}

TEST_F(WorldInstance, ChangeKeepsIdPositionAndVariablesAndRunsBothEvents) {
  int32_t spr = AddSprite({.blankImages = 1, .box = {0, 0, 1, 1}, .precise = false});
  int32_t from = AddObject("from");
  int32_t to = AddObject("to");
  Objects.Get(to)->sprite = spr;
  Objects.Get(to)->depth = 3;
  SetEvent(from, kEventDestroy, 0, EventOf({Say("from destroy ")}));
  SetEvent(to, kEventCreate, 0, EventOf({Code("show_debug_message('to create ' + string(v));")}));
  CInstance* a = Instance_Add(from, 8, 9);
  a->variables.Set(Variable_Id("v"), 0, RValue(42.0));
  a->alarm[3] = 12;
  a->imageIndex = 5;  // too large for the new sprite
  int32_t id = a->id;
  // true runs the old object's destroy event, then the new object's create event, which already
  // sees variable v.
  CInstance* n = Instance_Change(a, to, true);
  ASSERT_NE(n, nullptr);
  EXPECT_EQ(Trace(), "from destroy to create 42");
  // The id, position, alarms and variables carry over. Sprite and depth come from the new object,
  // and image 5 resets to 0 because the new sprite has one image.
  EXPECT_EQ(n->id, id);
  EXPECT_EQ(n->objectIndex, to);
  EXPECT_EQ(n->x, 8);
  EXPECT_EQ(n->alarm[3], 12);
  EXPECT_EQ(n->spriteIndex, spr);
  EXPECT_EQ(n->depth, 3);
  EXPECT_EQ(n->imageIndex, 0);
  // The old instance is marked, and the id now finds the new one, also after removal.
  EXPECT_TRUE(a->marked);
  EXPECT_EQ(Instance_Find(id), n);
  EXPECT_EQ(Instance_Number(from), 0);
  EXPECT_EQ(Instance_Number(to), 1);
  Instance_RemoveMarked();
  EXPECT_EQ(Instance_Find(id), n);
  // Object 55 does not exist: nullptr and a report.
  EXPECT_EQ(Instance_Change(n, 55, false), nullptr);
  EXPECT_EQ(Reports().back().message, "Asking to change into non-existing object: 55");
}

TEST_F(WorldInstance, CopyTakesEveryFieldButTheId) {
  int32_t o = AddObject("o");
  SetEvent(o, kEventCreate, 0, EventOf({Say("create")}));
  CInstance* a = Instance_Add(o, 3, 4);
  a->speed = 6;
  a->variables.Set(Variable_Id("w"), 0, RValue("text"));
  // false: no create event runs.
  CInstance* c = Instance_Copy(a, false);
  EXPECT_EQ(Trace(), "");
  EXPECT_NE(c->id, a->id);
  EXPECT_EQ(c->speed, 6);
  EXPECT_EQ(c->y, 4);
  RValue v;
  ASSERT_TRUE(c->variables.Get(Variable_Id("w"), 0, v));
  EXPECT_EQ(v.str, "text");
  // The copy is registered under its new id.
  EXPECT_EQ(Instance_Find(c->id), c);
  Instance_Copy(a, true);
  // true runs the create event for the copy.
  EXPECT_EQ(Trace(), "create");
}

TEST_F(WorldInstance, QueriesCountFindAndMeasureAmongTheLiving) {
  int32_t p = AddObject("p");
  int32_t c = AddObject("c", p);
  int32_t q = AddObject("q");
  CInstance* p1 = Instance_Add(p, 0, 0);
  CInstance* c1 = Instance_Add(c, 10, 0);
  CInstance* q1 = Instance_Add(q, 20, 0);
  CInstance* c2 = Instance_Add(c, 10, 0);  // same distance as c1
  // Counts: all instances; p's count includes its child's c1 and c2; an id counts its one
  // instance; object 99 matches none.
  EXPECT_EQ(Instance_Number(kSelectAll), 4);
  EXPECT_EQ(Instance_Number(p), 3);
  EXPECT_EQ(Instance_Number(c), 2);
  EXPECT_EQ(Instance_Number(q1->id), 1);
  EXPECT_EQ(Instance_Number(99), 0);
  // Nth follows room order within the set. p's family is p1, c1, c2, so index 1 is c1; the whole
  // room is p1, c1, q1, c2, so index 2 is q1.
  EXPECT_EQ(Instance_FindNth(p, 1), c1->id);
  EXPECT_EQ(Instance_FindNth(kSelectAll, 2), q1->id);
  EXPECT_EQ(Instance_FindNth(p, 3), kNoone);
  EXPECT_EQ(Instance_FindNth(p, -1), kNoone);
  // An id is a set of one: index 0 is the instance itself, and index 1 is past the end.
  EXPECT_EQ(Instance_FindNth(c2->id, 0), c2->id);
  EXPECT_EQ(Instance_FindNth(c2->id, 1), kNoone);
  EXPECT_TRUE(Instance_Exists(kSelectAll));
  EXPECT_TRUE(Instance_Exists(p));
  EXPECT_FALSE(Instance_Exists(99));
  // Nearest and furthest: ties keep the earlier instance.
  EXPECT_EQ(Instance_Nearest(c, 11, 0), c1);
  EXPECT_EQ(Instance_Nearest(kSelectAll, 19, 0), q1);
  EXPECT_EQ(Instance_Furthest(p, 0, 0), c1);
  EXPECT_EQ(Instance_Nearest(c1->id, 0, 0), nullptr);  // an id is not a set
  // Nothing as far as 100000 pixels away is ever the nearest.
  EXPECT_EQ(Instance_Nearest(p, 100010, 0), nullptr);  // c1 exactly 100000 away
  // From 100009, c1 is 99999 away and is found.
  EXPECT_EQ(Instance_Nearest(p, 100009, 0), c1);
  // Marking c1 is enough to hide it from nearest, counts and nth.
  c1->marked = true;
  EXPECT_EQ(Instance_Nearest(c, 11, 0), c2);
  EXPECT_EQ(Instance_Number(p), 2);
  EXPECT_EQ(Instance_FindNth(p, 1), c2->id);
  (void)p1;
}

// Box 0..9 with origin 0: a covers 0 to 9 and b covers 5 to 14, edges included.
TEST_F(WorldInstance, PositionQueriesUseTheBoundingBoxInclusively) {
  int32_t spr = AddSprite({.blankImages = 1, .box = {0, 0, 9, 9}, .precise = false});
  int32_t o = AddObject("o");
  int32_t other = AddObject("other");
  Objects.Get(o)->sprite = spr;
  Objects.Get(other)->sprite = spr;
  SetEvent(o, kEventDestroy, 0, EventOf({Say("d")}));
  CInstance* a = Instance_Add(o, 0, 0);
  CInstance* b = Instance_Add(other, 5, 5);
  // Both a and b cover (9, 9); with all, the first in the room, a, is found.
  EXPECT_EQ(Instance_AtPosition(kSelectAll, 9, 9), a);
  EXPECT_EQ(Instance_AtPosition(other, 9, 9), b);
  EXPECT_EQ(Instance_AtPosition(kSelectAll, 14, 14), b);
  EXPECT_EQ(Instance_AtPosition(kSelectAll, 15, 15), nullptr);
  // -0.5 lies left of a's edge at 0.
  EXPECT_EQ(Instance_AtPosition(kSelectAll, -0.5, 0), nullptr);
  // Only a covers (2, 2); b starts at 5.
  Instance_DestroyAt(2, 2);
  EXPECT_EQ(Trace(), "d");
  EXPECT_TRUE(a->marked);
  EXPECT_FALSE(b->marked);
  // A marked instance is no longer found at a point.
  EXPECT_EQ(Instance_AtPosition(kSelectAll, 2, 2), nullptr);
  // b covers (6, 6), so it is changed into o and marked. With a already marked, the changed
  // instance is the only o counted.
  Instance_ChangeAt(6, 6, o, false);
  EXPECT_TRUE(b->marked);
  EXPECT_EQ(Instance_Number(o), 1);
}

TEST_F(WorldInstance, RemovalPassKeepsOrderAndRebuildsTheLists) {
  int32_t p = AddObject("p");
  int32_t c = AddObject("c", p);
  std::vector<CInstance*> all;
  // x runs from 0 to 5; odd x goes to c and even x to p.
  for (int k = 0; k < 6; ++k) all.push_back(Instance_Add(k % 2 ? c : p, k, 0));
  all[1]->marked = true;
  all[2]->marked = true;
  // Removing x 1 and 2 leaves x 0, 3, 4, 5 in their old order.
  Instance_RemoveMarked();
  CRoomState* room = Instance_Room();
  ASSERT_EQ(Instance_Count(), 4);
  EXPECT_EQ(Instance_At(0)->x, 0);
  EXPECT_EQ(Instance_At(1)->x, 3);
  EXPECT_EQ(Instance_At(2)->x, 4);
  EXPECT_EQ(Instance_At(3)->x, 5);
  // Exact lists hold an object's own instances: c keeps x 3 and 5, and p keeps x 0 and 4. p's
  // family counts all four.
  ASSERT_EQ(room->Exact(c)->size(), 2u);
  EXPECT_EQ((*room->Exact(c))[0]->x, 3);
  EXPECT_EQ(room->Family(p)->size(), 4u);
  EXPECT_EQ(room->Exact(p)->size(), 2u);
}

// ---- the functions over instances at a point, through game code ----

// The value of an expression evaluated by game code with the instance as self.
RValue Evaluate(CInstance* self, const std::string& expression) {
  // Compiles, then runs with the instance as both self and other. A failure adds a test failure
  // carrying ErrorState's message.
  CCode code(expression, true);
  EXPECT_TRUE(code.Compile()) << expression << ": " << ErrorState.message;
  RValue v;
  EXPECT_TRUE(Code_Run(self, self, code, v)) << expression << ": " << ErrorState.message;
  return v;
}

// A function action with constant arguments, as an object's event holds it.
CAction FunctionAction(const char* function, std::vector<std::string> arguments, bool relative = false) {
  // Arguments are kept as texts, and mayBeRelative lets the relative flag take effect.
  CAction a;
  a.executionType = kExecuteFunction;
  a.functionIndex = Function_Find(function);
  a.functionName = function;
  a.mayBeRelative = true;
  a.relative = relative;
  a.argumentCount = static_cast<int32_t>(arguments.size());
  for (size_t i = 0; i < arguments.size(); ++i) a.argumentTexts[i] = arguments[i];
  return a;
}

TEST_F(WorldInstance, InstancePositionGivesTheFirstOfTheSetAtThePoint) {
  int32_t spr = AddSprite({.blankImages = 1, .box = {0, 0, 9, 9}, .precise = false});
  int32_t p = AddObject("p");
  int32_t c = AddObject("c", p);
  int32_t q = AddObject("q");
  for (int32_t o : {p, c, q}) Objects.Get(o)->sprite = spr;
  CInstance* a = Instance_Add(p, 0, 0);
  CInstance* b = Instance_Add(c, 20, 0);
  CInstance* d = Instance_Add(q, 0, 0);
  // a and d cover 0..9; b, a child of p, covers 20..29.
  const struct {
    std::string call;
    int32_t expected;
  } cases[] = {
      {"instance_position(5, 5, " + std::to_string(p) + ")", a->id},
      {"instance_position(29, 9, " + std::to_string(p) + ")", b->id},  // a child, the box inclusive
      {"instance_position(25, 5, " + std::to_string(c) + ")", b->id},
      {"instance_position(5, 5, " + std::to_string(q) + ")", d->id},
      {"instance_position(5, 5, all)", a->id},  // the first in the room
      {"instance_position(25, 5, " + std::to_string(d->id) + ")", kNoone},
      {"instance_position(25, 5, " + std::to_string(b->id) + ")", b->id},
      {"instance_position(10, 5, " + std::to_string(p) + ")", kNoone},
      {"instance_position(5, 5, 77)", kNoone},
  };
  // Compared as reals: instance_position gives an id or kNoone. 10 is just past p's edge at 9, 77
  // names nothing, and d's id is a set of one that does not reach 25.
  for (const auto& k : cases) EXPECT_EQ(Evaluate(a, k.call).real, k.expected) << k.call;
  a->marked = true;
  // With a marked, d is the first live instance at (5, 5).
  EXPECT_EQ(Evaluate(d, "instance_position(5, 5, all)").real, d->id);
}

TEST_F(WorldInstance, PositionDestroyAndChangeActOnEveryInstanceAtThePoint) {
  int32_t spr = AddSprite({.blankImages = 1, .box = {0, 0, 9, 9}, .precise = false});
  int32_t o = AddObject("o");
  int32_t to = AddObject("to");
  Objects.Get(o)->sprite = spr;
  SetEvent(o, kEventDestroy, 0, EventOf({Say("d")}));
  SetEvent(to, kEventCreate, 0, EventOf({Say("c")}));
  CInstance* a = Instance_Add(o, 0, 0);
  CInstance* b = Instance_Add(o, 5, 5);
  CInstance* distant = Instance_Add(o, 50, 50);
  // (7, 9) is inside a (0..9) and b (5..14) but not distant (50..59), so two destroy events run.
  Evaluate(distant, "position_destroy(7, 9)");
  EXPECT_EQ(Trace(), "dd");
  EXPECT_TRUE(a->marked);
  EXPECT_TRUE(b->marked);
  EXPECT_FALSE(distant->marked);

  // The fourth argument runs the events when it is at least 0.5.
  const struct {
    const char* perform;
    const char* trace;
  } cases[] = {{"0.4", ""}, {"0.5", "dc"}, {"1", "dc"}};
  // Each case adds one instance covering 100..109 and changes it at (105, 105): 0.4 runs no
  // events, while 0.5 and 1 run its destroy event and then the new object's create event.
  for (const auto& k : cases) {
    Trace().clear();
    CInstance* one = Instance_Add(o, 100, 100);
    int32_t id = one->id;
    Evaluate(distant, "position_change(105, 105, " + std::to_string(to) + ", " + k.perform + ")");
    EXPECT_EQ(Trace(), k.trace) << k.perform;
    ASSERT_NE(Instance_FindLive(id), nullptr) << k.perform;
    EXPECT_EQ(Instance_FindLive(id)->objectIndex, to) << k.perform;  // the id is kept
    // Destroying marks the changed instance, so the next case's point finds only its own new
    // instance.
    Instance_Destroy(Instance_FindLive(id));
  }
  Reports().clear();
  // Object 99 does not exist: the report is raised, and distant, which covers (55, 55), stays an
  // o.
  Evaluate(distant, "position_change(55, 55, 99, 0)");
  ASSERT_EQ(Reports().size(), 1u);
  EXPECT_NE(Reports()[0].message.find("Asking to change into non-existing object: 99"), std::string::npos);
  EXPECT_EQ(distant->objectIndex, o);
}

TEST_F(WorldInstance, InstanceSpriteSetsTheCallersSpriteOrReports) {
  int32_t small = AddSprite({.blankImages = 1, .box = {0, 0, 3, 3}, .precise = false});
  int32_t large = AddSprite({.blankImages = 1, .box = {0, 0, 19, 29}, .precise = false});
  int32_t o = AddObject("o");
  Objects.Get(o)->sprite = small;
  CInstance* a = Instance_Add(o, 10, 10);
  CInstance* other = Instance_Add(o, 0, 0);
  // The large box 0..19 by 0..29 at (10, 10) gives right 29 and bottom 39; only the calling
  // instance changes.
  Evaluate(a, "instance_sprite(" + std::to_string(large) + ")");
  EXPECT_EQ(a->spriteIndex, large);
  EXPECT_EQ(a->bboxRight, 29);
  EXPECT_EQ(a->bboxBottom, 39);
  EXPECT_EQ(other->spriteIndex, small);
  EXPECT_EQ(Evaluate(a, "instance_position(25, 35, all)").real, a->id);
  // Sprite 42 does not exist: one report, and the sprite stays.
  Evaluate(a, "instance_sprite(42)");
  ASSERT_EQ(Reports().size(), 1u);
  EXPECT_NE(Reports()[0].message.find("Setting instance to non-existing sprite: 42"), std::string::npos);
  EXPECT_EQ(a->spriteIndex, large);
}

TEST_F(WorldInstance, ActionsOverAPointAndTheSprite) {
  int32_t spr = AddSprite({.blankImages = 1, .box = {0, 0, 9, 9}, .precise = false});
  int32_t tiny = AddSprite({.blankImages = 1, .box = {0, 0, 1, 1}, .precise = false});
  int32_t o = AddObject("o");
  int32_t to = AddObject("to");
  Objects.Get(o)->sprite = spr;
  SetEvent(o, kEventDestroy, 0, EventOf({Say("d")}));
  SetEvent(to, kEventCreate, 0, EventOf({Say("c")}));
  // Relative: the point is taken from self's position.
  SetEvent(o, kEventOther, kOtherUser0, EventOf({FunctionAction("action_kill_position", {"2", "2"}, true)}));
  // Not relative: (2, 2) itself, which lies inside origin only.
  SetEvent(o, kEventOther, kOtherUser0 + 1, EventOf({FunctionAction("action_kill_position", {"2", "2"})}));
  CInstance* self = Instance_Add(o, 100, 100);
  CInstance* close = Instance_Add(o, 95, 95);
  CInstance* origin = Instance_Add(o, 0, 0);
  Event_Perform(self, self, kEventOther, kOtherUser0);
  EXPECT_EQ(Trace(), "dd");
  EXPECT_TRUE(self->marked);
  EXPECT_TRUE(close->marked);
  EXPECT_FALSE(origin->marked);
  Event_Perform(origin, origin, kEventOther, kOtherUser0 + 1);
  EXPECT_TRUE(origin->marked);

  // Changing runs the events when the second argument, rounded, is above 0.5.
  // (An event is prepared once: each case has its own.)
  const struct {
    int32_t user;
    const char* perform;
    const char* trace;
  } cases[] = {{2, "0.5", ""}, {3, "0.6", "dc"}, {4, "-1", ""}};
  // 0.5 rounds to 0 and -1 stays below, so only 0.6 runs destroy and create; the object is changed
  // in every case.
  for (const auto& k : cases)
    SetEvent(o, kEventOther, kOtherUser0 + k.user,
             EventOf({FunctionAction("action_change_object", {std::to_string(to), k.perform})}));
  for (const auto& k : cases) {
    Trace().clear();
    CInstance* one = Instance_Add(o, 0, 0);
    int32_t id = one->id;
    Event_Perform(one, one, kEventOther, kOtherUser0 + k.user);
    EXPECT_EQ(Trace(), k.trace) << k.perform;
    ASSERT_NE(Instance_FindLive(id), nullptr) << k.perform;
    EXPECT_EQ(Instance_FindLive(id)->objectIndex, to) << k.perform;
  }

  // The sprite, and the scale when it is above 0.
  SetEvent(o, kEventOther, kOtherUser0 + 5,
           EventOf({FunctionAction("action_set_sprite", {std::to_string(tiny), "3"}),
                    FunctionAction("action_set_sprite", {std::to_string(tiny), "0"})}));
  // The first action sets tiny at scale 3; the second action's scale 0 is not above 0 and leaves
  // 3.
  CInstance* s = Instance_Add(o, 10, 10);
  Event_Perform(s, s, kEventOther, kOtherUser0 + 5);
  EXPECT_EQ(s->spriteIndex, tiny);
  EXPECT_EQ(s->imageScale, 3);
  // tiny's box right 1, times 3, at x 10 gives 13.
  EXPECT_EQ(s->bboxRight, 13);
}

}  // namespace
}  // namespace world_test
