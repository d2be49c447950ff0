// Paths: the computed points of straight and smooth paths with each end kind,
// the place at a position, and instances following a path.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Files/World/Instance_Class.h"
#include "Files/World/Path_Main.h"

namespace {

CPath MakePath(std::vector<TPathPoint> points, int32_t endKind, int32_t smooth = 0, int32_t precision = 4) {
  CPath p;
  p.points = std::move(points);
  p.endKind = endKind;
  p.smooth = smooth;
  p.precision = precision;
  p.ComputePoints();
  return p;
}

std::vector<std::pair<double, double>> Places(const CPath& p) {
  std::vector<std::pair<double, double>> out;
  for (const auto& c : p.computed) out.emplace_back(c.x, c.y);
  return out;
}

using Places_t = std::vector<std::pair<double, double>>;

TEST(PathCompute, StraightPathsByEndKind) {
  const std::vector<TPathPoint> line = {{0, 0, 100}, {100, 0, 50}};
  struct TCase {
    int32_t endKind;
    Places_t places;
    double length;
  } cases[] = {
      {kPathEndStop, {{0, 0}, {100, 0}}, 100},           {kPathEndRestart, {{0, 0}, {100, 0}}, 100},
      {kPathEndClosed, {{0, 0}, {100, 0}, {0, 0}}, 200}, {kPathEndReverse, {{0, 0}, {100, 0}, {0, 0}}, 200},
      {kPathEndContinue, {{0, 0}, {100, 0}}, 100},
  };
  for (const auto& c : cases) {
    CPath p = MakePath(line, c.endKind);
    EXPECT_EQ(Places(p), c.places) << c.endKind;
    EXPECT_EQ(p.length, c.length) << c.endKind;
    EXPECT_EQ(p.computed.back().distance, c.length) << c.endKind;
  }
  // Going back along three points passes the middle one again.
  CPath back = MakePath({{0, 0, 100}, {30, 40, 100}, {30, 0, 100}}, kPathEndReverse);
  EXPECT_EQ(Places(back), (Places_t{{0, 0}, {30, 40}, {30, 0}, {30, 40}, {0, 0}}));
  EXPECT_EQ(back.length, 50 + 40 + 40 + 50);
}

TEST(PathCompute, SmoothPathsSubdivideBetweenMidpoints) {
  // Three points, depth 1: the open path keeps its ends and adds the middle
  // of the one curve from mid(A, B) over B to mid(B, C).
  const std::vector<TPathPoint> bend = {{0, 0, 100}, {100, 0, 200}, {100, 100, 100}};
  CPath open = MakePath(bend, kPathEndStop, 1, 1);
  // mid(A,B) = (50, 0, 150); mid(B,C) = (100, 50, 150); M = (S + 2P + E) / 4.
  EXPECT_EQ(Places(open), (Places_t{{0, 0}, {87.5, 12.5}, {100, 100}}));
  EXPECT_EQ(open.computed[1].speed, (150 + 400 + 150) / 4.0);

  // Each piece adds 2^depth - 1 points; the open path has N - 2 pieces.
  EXPECT_EQ(MakePath(bend, kPathEndStop, 1, 3).computed.size(), 2u + 7u);
  EXPECT_EQ(MakePath(bend, kPathEndReverse, 1, 3).computed.size(), 2u * 9u - 1u);
  // The closed path has N pieces, no ends of its own, and comes back to its
  // first computed point.
  CPath closed = MakePath(bend, kPathEndClosed, 1, 2);
  ASSERT_EQ(closed.computed.size(), 3u * 3u + 1u);
  EXPECT_EQ(closed.computed.front().x, closed.computed.back().x);
  EXPECT_EQ(closed.computed.front().y, closed.computed.back().y);
  // The first piece of the closed path starts near mid(A, B), so its first
  // point is not a control point.
  EXPECT_NE(Places(closed)[0], (std::pair<double, double>{0, 0}));

  // Two points of an open smooth path: no pieces, just the two ends.
  EXPECT_EQ(Places(MakePath({{0, 0, 100}, {10, 0, 100}}, kPathEndStop, 1)), (Places_t{{0, 0}, {10, 0}}));
}

TEST(PathCompute, DepthIsBoundedSoABrokenFileCannotFillTheMemory) {
  std::vector<TPathPoint> many(64, TPathPoint{});
  for (size_t i = 0; i < many.size(); ++i) many[i] = {double(i), double(i % 2), 100};
  CPath p = MakePath(many, kPathEndClosed, 1, 1000000);
  EXPECT_GT(p.computed.size(), 64u);
  EXPECT_LE(p.computed.size(), (size_t{1} << 20) + 3);
  // A negative depth adds nothing between the ends.
  EXPECT_EQ(MakePath(many, kPathEndStop, 1, -3).computed.size(), 2u);
}

TEST(PathCompute, PlaceAlongThePathByEndKind) {
  const std::vector<TPathPoint> line = {{0, 0, 100}, {100, 0, 50}};
  struct TCase {
    int32_t endKind;
    double t, x, y;
  } cases[] = {
      {kPathEndStop, 1.7, 100, 0},     {kPathEndStop, -0.5, 0, 0},      {kPathEndRestart, 1.7, 70, 0},
      {kPathEndRestart, 1.0, 100, 0},  {kPathEndContinue, 1.7, 170, 0}, {kPathEndContinue, -0.25, -25, 0},
      {kPathEndContinue, 2.0, 200, 0}, {kPathEndClosed, 0.25, 50, 0},   {kPathEndClosed, 0.75, 50, 0},
      {kPathEndReverse, 1.25, 50, 0},
  };
  for (const auto& c : cases) {
    TPathPlace at = MakePath(line, c.endKind).Position(c.t);
    EXPECT_NEAR(at.x, c.x, 1e-9) << c.endKind << " at " << c.t;
    EXPECT_NEAR(at.y, c.y, 1e-9) << c.endKind << " at " << c.t;
  }
  // The speed factor is interpolated like the place.
  EXPECT_DOUBLE_EQ(MakePath(line, kPathEndStop).SpeedFactor(0.5), 75);
  EXPECT_EQ(MakePath(line, kPathEndStop).SpeedFactor(1), 50);
}

TEST(PathCompute, DegeneratePathsStayAtTheirFirstPoint) {
  TPathPlace none = MakePath({}, kPathEndStop).Position(0.5);
  EXPECT_EQ(none.x, 0);
  EXPECT_EQ(none.speed, 100);
  TPathPlace one = MakePath({{5, 6, 30}}, kPathEndStop).Position(0.5);
  EXPECT_EQ(one.x, 5);
  EXPECT_EQ(one.y, 6);
  EXPECT_EQ(one.speed, 30);
  CPath same = MakePath({{7, 8, 40}, {7, 8, 90}}, kPathEndClosed);
  EXPECT_EQ(same.length, 0);
  EXPECT_EQ(same.Position(0.6).speed, 40);
}

TEST(PathCompute, ReadingAPathComputesItsPoints) {
  CPath written = MakePath({{0, 0, 100}, {0, 30, 100}, {40, 30, 100}}, kPathEndStop, 1, 2);
  CStream s;
  written.Write(s);
  s.Seek(0);
  CPath read;
  ASSERT_TRUE(read.Read(s));
  EXPECT_EQ(read.computed.size(), 2u + 3u);
  EXPECT_EQ(read.length, written.length);
  EXPECT_GT(read.length, 0);
}

class PathFollow : public ::testing::Test {
 protected:
  void SetUp() override { Paths.Clear(); }
  void TearDown() override { Paths.Clear(); }

  static int32_t AddPath(CPath p) {
    int32_t i = Paths.Count();
    Paths.Resize(i + 1);
    Paths.items[i] = std::make_unique<CPath>(std::move(p));
    Paths.names[i] = "path" + std::to_string(i);
    return i;
  }
};

TEST_F(PathFollow, AdvancesBySpeedOverLengthAndReportsCrossingAWholeNumber) {
  CInstance i;
  i.pathIndex = AddPath(MakePath({{0, 0, 100}, {128, 0, 100}}, kPathEndRestart));
  i.speed = 16;  // exactly 1/8 of the path per step
  std::vector<int> crossedAt;
  for (int step = 1; step <= 17; ++step) {
    if (Path_Follow(i)) crossedAt.push_back(step);
    EXPECT_EQ(i.pathPosition, step / 8.0);
  }
  EXPECT_EQ(crossedAt, (std::vector<int>{8, 16}));
  EXPECT_EQ(i.hspeed, 16);
  EXPECT_EQ(i.direction, 0);
}

TEST_F(PathFollow, ScaleSlowsThePositionButKeepsThePixelsPerStep) {
  int32_t path = AddPath(MakePath({{0, 0, 100}, {100, 0, 100}}, kPathEndStop));
  CInstance a, b;
  a.pathIndex = b.pathIndex = path;
  a.speed = b.speed = 4;
  b.pathScale = 2;
  Path_Follow(a);
  Path_Follow(b);
  EXPECT_DOUBLE_EQ(a.pathPosition, 0.04);
  EXPECT_DOUBLE_EQ(b.pathPosition, 0.02);
  EXPECT_DOUBLE_EQ(a.hspeed, 4);
  EXPECT_DOUBLE_EQ(b.hspeed, 4);
}

TEST_F(PathFollow, OrientationTurnsThePathAndTheSpeedStaysAsItWas) {
  // Half speed on the whole path: the step is 5 pixels for speed 10, and
  // the instance keeps speed 10 although it moves 5.
  CInstance i;
  i.pathIndex = AddPath(MakePath({{0, 0, 50}, {100, 0, 50}}, kPathEndStop));
  i.speed = 10;
  i.pathOrientation = 90;
  EXPECT_FALSE(Path_Follow(i));
  EXPECT_NEAR(i.hspeed, 0, 1e-12);  // a component set from the path is not snapped
  EXPECT_EQ(i.vspeed, -5);          // to the right, turned a quarter counter-clockwise: up
  EXPECT_EQ(i.direction, 90);
  EXPECT_EQ(i.speed, 10);
}

TEST_F(PathFollow, NothingHappensWithoutAPathOfSomeLength) {
  CInstance i;
  i.speed = 3;
  i.SetHspeed(3);
  for (int32_t index : {-1, 5, AddPath(MakePath({{1, 1, 100}}, kPathEndStop))}) {
    i.pathIndex = index;
    EXPECT_FALSE(Path_Follow(i));
    EXPECT_EQ(i.pathPosition, 0);
    EXPECT_EQ(i.hspeed, 3);
  }
}

TEST_F(PathFollow, GoingBackwardsCrossesZero) {
  CInstance i;
  i.pathIndex = AddPath(MakePath({{0, 0, 100}, {100, 0, 100}}, kPathEndClosed));
  i.pathPosition = 0.02;
  i.speed = -10;  // 0.05 of the 200 pixels each step
  EXPECT_TRUE(Path_Follow(i));
  EXPECT_DOUBLE_EQ(i.pathPosition, -0.03);
  EXPECT_FALSE(Path_Follow(i));
}

}  // namespace
