// Collision shapes: masks made from the pixels, points and pairs with scale
// and sub-images, the place tests, moves to contact and outside, bounces and
// distances.
#include "Collision_Fixture.h"
#include "Files/World/Instance_Main.h"

namespace world_test {
namespace {

class CollisionShapes : public CollisionTest {};

// An L inside a transparent border; box (1, 1)-(3, 3).
const std::vector<std::string> kL = {
    ".....", ".#...", ".#...", ".###.", ".....",
};
// Its mirror image, as a second sub-image.
const std::vector<std::string> kJ = {
    ".....", "...#.", "...#.", ".###.", ".....",
};

TEST_F(CollisionShapes, MasksAreMadeOnlyForPreciseTransparentSpritesWithImages) {
  int32_t l = AddMaskSprite({kL, kJ});
  const TCollisionMask* m = Collision_Mask(l);
  ASSERT_NE(m, nullptr);
  ASSERT_TRUE(m->built);
  EXPECT_EQ(m->count, 2);
  EXPECT_EQ(m->width, 5);
  EXPECT_EQ(m->height, 5);
  const std::vector<std::tuple<int32_t, double, double, bool>> points = {
      {0, 1, 1, true},     {0, 2, 1, false}, {0, 3, 3, true},  {0, 3.9, 3.9, true},
      {1, 1, 1, false},    {1, 3, 1, true},  {2, 1, 1, true},  {-1, 3, 1, true},  // sub-images wrap
      {0, -0.5, 1, false}, {0, 5, 3, false}, {0, 1, 5, false},
  };
  for (const auto& [image, x, y, set] : points)
    EXPECT_EQ(Collision_MaskPoint(l, image, x, y), set) << image << " " << x << "," << y;

  // Not precise, not transparent, or without images: every point is set.
  int32_t plain = AddMaskSprite({kL});
  Sprites.items[plain]->precise = false;
  int32_t opaque = AddMaskSprite({kL});
  Sprites.items[opaque]->transparent = false;
  int32_t empty = AddSprite({.precise = false});
  Sprites.items[empty]->precise = true;
  for (int32_t s : {plain, opaque, empty}) {
    ASSERT_NE(Collision_Mask(s), nullptr);
    EXPECT_FALSE(Collision_Mask(s)->built) << s;
    EXPECT_TRUE(Collision_MaskPoint(s, 0, 2, 1)) << s;
    EXPECT_TRUE(Collision_MaskPoint(s, 0, 99, -7)) << s;
  }
  EXPECT_EQ(Collision_Mask(99), nullptr);
  EXPECT_TRUE(Reports().empty());
}

TEST_F(CollisionShapes, ASubImageThatIsNoBitmapIsReportedAndLeavesNoMask) {
  int32_t s = AddMaskSprite({kL, kJ});
  Sprites.items[s]->images[1] = nullptr;
  Collision_BuildOne(s);
  ASSERT_EQ(Reports().size(), 1u);
  EXPECT_EQ(Reports()[0].message, "Internal error in creating collision masks.");
  EXPECT_FALSE(Reports()[0].fatal);
  EXPECT_FALSE(Collision_Mask(s)->built);
  EXPECT_EQ(Reports().size(), 1u) << "a failed sprite is not tried again on every use";
}

TEST_F(CollisionShapes, PointsLieOnTheMaskWithScaleAndTheSubImage) {
  int32_t l = AddMaskSprite({kL, kJ});
  int32_t o = AddObjectWith("o", l);
  CInstance* a = Instance_Add(o, 10, 10);
  ASSERT_TRUE(a->precise);
  struct TCase {
    double scale, imageSingle;
    double x, y;
    bool on;
  };
  const TCase cases[] = {
      {1, -1, 11, 11, true},
      {1, -1, 12, 11, false},
      {1, -1, 13, 13, true},
      {1, -1, 10, 10, false},
      {1, 1, 13, 11, true},
      {1, 1, 11, 11, false},
      {1, -1, 11.4, 11, true},  // points are rounded
      {2, -1, 12, 12, true},
      {2, -1, 14, 12, false},
      {2, -1, 13, 16, true},   // (1.5, 3) -> (1, 3)
      {2, -1, 17, 16, false},  // outside the box (12..16)
      // Halved, whole points only reach every other mask pixel, none of the L.
      {0.5, -1, 11, 11, false},
      {0.5, -1, 10, 11, false},
  };
  for (const auto& c : cases) {
    a->imageSingle = c.imageSingle;
    a->SetImageScale(c.scale);
    EXPECT_EQ(Collision_PointOnInstance(*a, c.x, c.y), c.on)
        << "scale " << c.scale << " image " << c.imageSingle << " at " << c.x << "," << c.y;
  }
  a->SetImageScale(1);
  a->imageSingle = -1;
  a->imageIndex = -1;  // wraps to the last sub-image
  EXPECT_TRUE(Collision_PointOnInstance(*a, 13, 11));
  a->marked = true;
  EXPECT_FALSE(Collision_PointOnInstance(*a, 13, 11)) << "removed instances hold no point";
}

TEST_F(CollisionShapes, PairsMeetByBoxesThenByPixels) {
  int32_t l = AddMaskSprite({kL});
  int32_t box =
      AddSprite({.blankImages = 1, .box = {0, 0, 1, 1}, .precise = false});  // a 2 x 2 box, not precise
  int32_t ol = AddObjectWith("l", l), ob = AddObjectWith("b", box), none = AddObjectWith("none", -1);
  CInstance* a = Instance_Add(ol, 0, 0);
  CInstance* b = Instance_Add(ol, 0, 0);
  struct TCase {
    double x, y;
    bool meet;
  };
  // b's L against a's L at (0, 0): pixels (1, 1..3) and (1..3, 3).
  const TCase cases[] = {{0, 0, true},   {1, -2, false}, {2, -1, false}, {2, 0, true},  {1, 1, true},
                         {-1, -1, true}, {3, 0, false},  {0, 2, true},   {-2, 0, true}, {2, -2, false}};
  for (const auto& c : cases) {
    b->SetPosition(c.x, c.y);
    EXPECT_EQ(Collision_InstancesMeet(*a, *b), c.meet) << c.x << "," << c.y;
    EXPECT_EQ(Collision_InstancesMeet(*b, *a), c.meet) << c.x << "," << c.y;
  }
  EXPECT_FALSE(Collision_InstancesMeet(*a, *a));
  // A plain box in the L's empty corner: the boxes overlap, the pixels do not.
  CInstance* p = Instance_Add(ob, 2, 1);
  EXPECT_FALSE(Collision_InstancesMeet(*a, *p));
  p->SetPosition(1, 2);
  EXPECT_TRUE(Collision_InstancesMeet(*a, *p));
  // A sprite-less instance meets no instance with a sprite, but another
  // sprite-less one shares its far-away box.
  CInstance* n1 = Instance_Add(none, 0, 0);
  CInstance* n2 = Instance_Add(none, 500, 500);
  EXPECT_FALSE(Collision_InstancesMeet(*n1, *p));
  EXPECT_TRUE(Collision_InstancesMeet(*n1, *n2));
  p->marked = true;
  n1->SetPosition(1, 2);
  EXPECT_FALSE(Collision_InstancesMeet(*a, *p)) << "removed";
}

class CollisionPlaces : public CollisionTest {
 protected:
  void SetUp() override {
    CollisionTest::SetUp();
    square_ = AddSprite({.blankImages = 1, .box = {0, 0, 7, 7}, .precise = false});  // 8 x 8
    mover_ = AddObjectWith("mover", square_);
    wall_ = AddObjectWith("wall", square_, true);
    thing_ = AddObjectWith("thing", square_);
    self_ = Instance_Add(mover_, 0, 0);
    wall1_ = Instance_Add(wall_, 20, 0);
    thing1_ = Instance_Add(thing_, 40, 0);
  }
  int32_t square_ = -1, mover_ = -1, wall_ = -1, thing_ = -1;
  CInstance *self_ = nullptr, *wall1_ = nullptr, *thing1_ = nullptr;
};

TEST_F(CollisionPlaces, PlaceTestsPutTheInstanceBack) {
  const std::string wall = std::to_string(wall1_->id), thing = std::to_string(thing1_->id);
  const std::pair<std::string, double> cases[] = {
      {"place_free(20, 0)", 0},
      {"place_free(13, 0)", 0},
      {"place_free(12, 0)", 1},
      {"place_free(40, 0)", 1},  // not solid
      {"place_empty(40, 0)", 0},
      {"place_empty(0, 0)", 1},  // itself does not count
      {"place_meeting(40, 0, thing)", 1},
      {"place_meeting(40, 0, wall)", 0},
      {"place_meeting(40, 0, all)", 1},
      {"place_meeting(40, 0, " + thing + ")", 1},
      {"place_meeting(40, 0, other)", 1},  // other is the thing here
      {"place_meeting(40, 0, self)", 0},
      {"instance_place(20, 4, all)", double(wall1_->id)},
      {"instance_place(20, 4, thing)", -4},
      {"instance_place(38, 4, thing)", double(thing1_->id)},
      {"instance_place(100, 100, all)", -4},
      {"position_empty(3, 3)", 0},
      {"position_empty(10, 3)", 1},
      {"position_meeting(21, 1, wall)", 1},
      {"position_meeting(21, 1, thing)", 0},
      {"position_meeting(41, 1, other)", 1},
  };
  for (const auto& [expression, expected] : cases) {
    EXPECT_EQ(Real(expression, self_, thing1_), expected) << expression;
    EXPECT_EQ(self_->x, 0) << expression;
    EXPECT_EQ(self_->bboxRight, 7) << expression;
  }
  thing1_->marked = true;
  EXPECT_EQ(Real("place_empty(40, 0)", self_), 1) << "removed instances do not count";
}

TEST_F(CollisionPlaces, MovesToContactAndOutside) {
  struct TCase {
    const char* program;
    double startX, endX;
    double result;
  };
  const TCase cases[] = {
      {"move_contact_solid(0, -1)", 0, 12, 0},
      {"move_contact_solid(0, 5)", 0, 5, 0},
      {"move_contact_solid(0, 4.5)", 0, 4, 0},  // the limit is rounded, halves to even
      {"move_contact_solid(0, 0)", 0, 12, 0},
      {"move_contact_all(0, -1)", 28, 32, 0},      // stops at the thing
      {"move_contact_solid(0, -1)", 28, 1028, 0},  // nothing ahead: 1000 steps
      {"move_contact_solid(0, -1)", 16, 16, 0},    // starts inside: stays
      {"move_contact(0)", 16, 28, 0},              // starts inside: moves outside
      {"move_contact(180)", 3, -1000 + 3, 0},      // free: to contact, nothing that way
      {"move_outside_solid(180, -1)", 16, 12, 1},
      {"move_outside_solid(180, 2)", 16, 14, 0},
      {"move_outside_all(0, -1)", 36, 48, 1},
      {"move_outside_solid(0, -1)", 0, 0, 1},
  };
  for (const auto& c : cases) {
    self_->SetPosition(c.startX, 0);
    EXPECT_EQ(Real(c.program, self_), c.result) << c.program << " from " << c.startX;
    EXPECT_NEAR(self_->x, c.endX, 1e-9) << c.program << " from " << c.startX;
  }
}

TEST_F(CollisionPlaces, PreciseBounceTurnsToTensAndMirrorsInTheOpening) {
  // Nothing near: both first tries are free, so the direction turns round.
  thing1_->marked = true;
  self_->SetPosition(0, 100);
  self_->SetMotion(47, 4);
  Eval("move_bounce_solid(true)", self_);
  EXPECT_DOUBLE_EQ(self_->direction, 230) << "47 becomes 50 first";

  // Touching the wall (x 20..27) and heading up-right at 30: every try is
  // blocked until straight down (-90) and straight up (90), so the
  // direction is mirrored to 150.
  self_->SetPosition(12, 0);
  self_->SetMotion(30, 4);
  Eval("move_bounce_solid(1)", self_);
  EXPECT_NEAR(self_->direction, 150, 1e-9);
  EXPECT_EQ(self_->x, 12);
}

TEST_F(CollisionPlaces, PlainBounceReversesTheBlockedAxes) {
  thing1_->marked = true;
  struct TCase {
    double x, y, hspeed, vspeed;
    double hAfter, vAfter;
  };
  // The wall covers (20..27, 0..7).
  const TCase cases[] = {
      {10, 0, 4, 2, -4, 2},    // only the horizontal move is blocked
      {20, -10, 1, 4, 1, -4},  // only the vertical one
      {10, 10, 4, 4, -4, -4},  // a corner: neither axis alone is blocked
      {10, 20, 4, -4, -4, 4},
  };
  for (const auto& c : cases) {
    self_->SetPosition(c.x, c.y);
    self_->SetHspeed(c.hspeed);
    self_->SetVspeed(c.vspeed);
    Eval("move_bounce_all(0)", self_);
    EXPECT_NEAR(self_->hspeed, c.hAfter, 1e-9) << c.x << "," << c.y;
    EXPECT_NEAR(self_->vspeed, c.vAfter, 1e-9) << c.x << "," << c.y;
  }
  // Starting inside, the instance first goes back to its previous place.
  self_->SetPosition(22, 2);
  self_->xprevious = 10;
  self_->yprevious = 2;
  self_->SetHspeed(4);
  self_->SetVspeed(0);
  Eval("move_bounce_solid(false)", self_);
  EXPECT_EQ(self_->x, 10);
  EXPECT_NEAR(self_->hspeed, -4, 1e-9);
}

TEST_F(CollisionPlaces, DistancesAreBetweenBoxes) {
  const std::pair<std::string, double> cases[] = {
      {"distance_to_point(3, 3)", 0},        {"distance_to_point(10, 3)", 3},
      {"distance_to_point(-3, -4)", 5},      {"distance_to_point(11, 10)", 5},
      {"distance_to_object(wall)", 13},      {"distance_to_object(all)", 13},
      {"distance_to_object(thing)", 33},     {"distance_to_object(other)", 33},
      {"distance_to_object(self)", 1000000}, {"distance_to_object(mover)", 1000000},
  };
  for (const auto& [expression, expected] : cases)
    EXPECT_DOUBLE_EQ(Real(expression, self_, thing1_), expected) << expression;
  wall1_->SetPosition(3, 11);  // 4 below and overlapping across
  EXPECT_DOUBLE_EQ(Real("distance_to_object(wall)", self_), 4);
  wall1_->marked = true;
  thing1_->marked = true;
  EXPECT_DOUBLE_EQ(Real("distance_to_object(all)", self_), 1000000);
}

TEST_F(CollisionPlaces, CollisionActionsTestAndMoveRelativeToTheCaller) {
  self_->SetPosition(4, 0);
  const std::pair<std::string, double> cases[] = {
      {"action_if_empty(20, 0, 0)", 0},     {"action_if_empty(40, 0, 0)", 1},
      {"action_if_empty(40, 0, 1)", 0},     {"action_if_collision(40, 0, 1)", 1},
      {"action_if_collision(12, 0, 0)", 0}, {"action_if_object(thing, 40, 0)", 1},
      {"action_if_object(wall, 40, 0)", 0}, {"action_if_object(all, 40, 0)", 1},
  };
  for (const auto& [expression, expected] : cases) EXPECT_EQ(Real(expression, self_), expected) << expression;
  ArgumentRelative = true;
  EXPECT_EQ(Real("action_if_empty(16, 0, 0)", self_), 0) << "relative: 20";
  EXPECT_EQ(Real("action_if_object(thing, 36, 0)", self_), 1);
  ArgumentRelative = false;

  Eval("action_move_contact(0, 0, 1)", self_);
  EXPECT_EQ(self_->x, 12);
  self_->SetPosition(28, 0);
  Eval("action_move_contact(0, -1, 0)", self_);
  EXPECT_EQ(self_->x, 1028) << "solid only: the thing does not stop it";
}

}  // namespace
}  // namespace world_test
