// Reading and writing path records, computing their points and the place at
// a position along them.
#include "Path_Class.h"

#include <cmath>

#include "../Support/Support_Table.h"

namespace {
// A smooth piece adds 2^depth - 1 points. Games made with the editor stay far
// below these bounds; a broken or hostile file asking for more would fill the
// memory, so the depth is lowered until the whole path fits.
constexpr int kMaxDepth = 16;
constexpr size_t kMaxComputedPoints = size_t{1} << 20;

// Averages the two points component by component, speed included, so a midpoint's speed lies
// halfway between the two.
TPathPoint Mid(const TPathPoint& a, const TPathPoint& b) {
  return {(a.x + b.x) / 2, (a.y + b.y) / 2, (a.speed + b.speed) / 2};
}
}  // namespace

// The table is static, so the span returned stays valid for the whole run; each name maps to one
// end-kind constant.
std::span<const TNamedValue> Path_EndNames() {
  static constexpr TNamedValue kNames[] = {
      {"stop", kPathEndStop},       {"restart", kPathEndRestart},   {"closed", kPathEndClosed},
      {"reverse", kPathEndReverse}, {"continue", kPathEndContinue},
  };
  return kNames;
}

// Read and Write both walk this one table, so its order is the order of these fields in the file,
// and changing it changes the format.
TFields<CPath> CPath::Fields() {
  static const TField<CPath> kFields[] = {
      {"smooth", &CPath::smooth},
      {"end_kind", TNamedField<CPath>{&CPath::endKind, Path_EndNames()}},
      {"precision", &CPath::precision},
  };
  return kFields;
}

// The object is reset first, so a false return leaves the default path rather than half of an old
// one.
bool CPath::Read(CStream& s) {
  *this = CPath();
  if (ReadInteger(s) != kVersion) return false;
  Fields_Read(s, *this, Fields(), TNoContent());
  int32_t n = ReadInteger(s);
  if (n < 0) return false;
  // Each point takes 24 bytes here, and the count is checked before the vector is sized, so a huge
  // count in a short stream throws instead of allocating.
  if (!PlausibleCount(s, n, 24)) throw EStreamReadError("Stream read error");
  points.resize(n);
  for (auto& p : points) {
    p.x = ReadReal(s);
    p.y = ReadReal(s);
    p.speed = ReadReal(s);
  }
  // Read leaves computed and length in step with the points just read.
  ComputePoints();
  return true;
}

void CPath::Write(CStream& s) const {
  WriteInteger(s, kVersion);
  Fields_Write(s, *this, Fields(), TNoContent());
  WriteInteger(s, static_cast<int32_t>(points.size()));
  for (const auto& p : points) {
    WriteReal(s, p.x);
    WriteReal(s, p.y);
    WriteReal(s, p.speed);
  }
}

// The distance is left at 0 here and filled in for every point once the list is complete.
void CPath::Add(double x, double y, double speed) { computed.push_back({x, y, speed, 0}); }

// The quadratic curve from s to e with p as its control point, halved
// depth times; the ends themselves are not added.
void CPath::Subdivide(int depth, const TPathPoint& s, const TPathPoint& p, const TPathPoint& e) {
  // Depth d adds 2^d - 1 points: the middle point and two halves of depth d - 1; depth 2 adds 3.
  if (depth <= 0) return;
  // This is the quadratic curve at parameter one half, (s + 2p + e) / 4.
  TPathPoint m{(s.x + 2 * p.x + e.x) / 4, (s.y + 2 * p.y + e.y) / 4, (s.speed + 2 * p.speed + e.speed) / 4};
  Subdivide(depth - 1, s, Mid(s, p), m);
  Add(m.x, m.y, m.speed);
  Subdivide(depth - 1, m, Mid(p, e), e);
}

void CPath::ComputePoints() {
  computed.clear();
  length = 0;
  const size_t n = points.size();
  if (n == 0) return;
  const bool closed = endKind == kPathEndClosed;
  if (smooth == 0) {
    for (const auto& p : points) Add(p.x, p.y, p.speed);
  } else {
    // A closed path has one piece per control point, wrapping round; an open one has n - 2, each
    // from three neighbours, so two points give a straight line from the first to the last.
    size_t pieces = closed ? n : (n >= 2 ? n - 2 : 0);
    // For example, 100 pieces at depth 16 would add 6,553,500 points; the loop lowers depth to 13,
    // giving 819,100, under 2^20.
    int depth = precision < 0 ? 0 : (precision > kMaxDepth ? kMaxDepth : precision);
    while (depth > 0 && pieces * ((size_t{1} << depth) - 1) > kMaxComputedPoints) --depth;
    // The extra 3 covers the first and last points an open path adds and the copy of the first
    // that a closed path appends.
    computed.reserve(pieces * ((size_t{1} << depth) - 1) + 3);
    if (!closed) Add(points[0].x, points[0].y, points[0].speed);
    for (size_t k = 0; k < pieces; ++k) {
      const TPathPoint& a = points[k % n];
      const TPathPoint& b = points[(k + 1) % n];
      const TPathPoint& c = points[(k + 2) % n];
      // Each piece runs from the middle of a and b to the middle of b and c, with b pulling the
      // curve; those two ends are not added.
      Subdivide(depth, Mid(a, b), b, Mid(b, c));
    }
    if (!closed) Add(points[n - 1].x, points[n - 1].y, points[n - 1].speed);
  }
  // A closed smooth path with precision 0 adds nothing and ends here with length 0.
  if (computed.empty()) return;
  if (closed) {
    TPathComputed first = computed.front();
    // Repeating the first point closes the loop, so the length includes the way back.
    computed.push_back(first);
  } else if (endKind == kPathEndReverse) {
    // The loop starts at the second-last point, so the turn point is not doubled: A B C becomes A
    // B C B A.
    for (size_t i = computed.size() - 1; i-- > 0;) {
      TPathComputed back = computed[i];
      computed.push_back(back);
    }
  }
  computed[0].distance = 0;
  for (size_t i = 1; i < computed.size(); ++i) {
    double dx = computed[i].x - computed[i - 1].x, dy = computed[i].y - computed[i - 1].y;
    computed[i].distance = computed[i - 1].distance + std::sqrt(dx * dx + dy * dy);
  }
  length = computed.back().distance;
}

TPathPlace CPath::Position(double t) const {
  TPathPlace r;
  if (computed.empty()) return r;
  const TPathComputed& first = computed.front();
  // With a single point or no length there is no segment to interpolate, so the start is the
  // place.
  if (computed.size() == 1 || length == 0) return {first.x, first.y, first.speed};
  const TPathComputed& last = computed.back();
  double ox = 0, oy = 0;
  // Each whole lap shifts the place by last minus first: for t = 2.25, floor gives 2, and t then
  // wraps to 0.25.
  if (endKind == kPathEndContinue && (t < 0 || t > 1)) {
    ox = std::floor(t) * (last.x - first.x);
    oy = std::floor(t) * (last.y - first.y);
  }
  if (endKind == kPathEndStop) t = t < 0 ? 0 : (t > 1 ? 1 : t);
  // Outside 0 to 1, only the fraction is kept: 1.25 becomes 0.25 and -0.25 becomes 0.75. An exact
  // 1 stays 1 and gives the last point.
  if (t < 0 || t > 1) t -= std::floor(t);
  if (t <= 0) return {first.x + ox, first.y + oy, first.speed};
  if (t >= 1) return {last.x + ox, last.y + oy, last.speed};
  double d = t * length;
  size_t i = 0;
  // The scan below stops at the last segment, so b always exists even when d equals the length.
  const size_t count = computed.size();
  while (i + 2 < count && d >= computed[i + 1].distance) ++i;
  const TPathComputed& a = computed[i];
  const TPathComputed& b = computed[i + 1];
  r = {a.x + ox, a.y + oy, a.speed};
  double span = b.distance - a.distance;
  // Two equal neighbouring points give a zero span; the place is then a itself rather than a
  // division by zero.
  if (span != 0) {
    double f = (d - a.distance) / span;
    r.x += (b.x - a.x) * f;
    r.y += (b.y - a.y) * f;
    r.speed += (b.speed - a.speed) * f;
  }
  return r;
}
