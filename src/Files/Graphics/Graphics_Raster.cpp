// The shape rasteriser: every shape becomes spans of rows, painted with a
// solid pen colour or a brush (solid or hatched), inside the clip rectangle.
#include "Graphics_Raster.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {
using i128 = __int128;

// The six hatch patterns, one byte a row, bit i for column i (x & 7).
constexpr uint8_t kHatch[6][8] = {
    {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01},  // backward diagonal "/"
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},  // forward diagonal "\"
    {0x10, 0x10, 0x10, 0xFF, 0x10, 0x10, 0x10, 0x10},  // cross
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81},  // diagonal cross
    {0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00, 0x00},  // horizontal
    {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10},  // vertical
};

// floor(n / 2) and ceil(n / 2) for any sign (the shift is arithmetic).
int64_t FloorHalf(int64_t n) { return n >> 1; }
int64_t CeilHalf(int64_t n) { return (n + 1) >> 1; }
// ceil(n / d) for d > 0.
int64_t CeilDiv(int64_t n, int64_t d) { return n >= 0 ? (n + d - 1) / d : -((-n) / d); }

int32_t PenWidth(const TRasterPen& pen) { return std::max(1, pen.width); }

// A run of one colour, as a plain loop over a restrict pointer that the
// compiler vectorises.
void FillRow(uint32_t* __restrict row, int64_t n, uint32_t pixel) {
  for (int64_t i = 0; i < n; ++i) row[i] = pixel;
}

// Paints spans of one row, clipped.
class TPainter {
 public:
  explicit TPainter(DDSurface& s) : s_(s), clip_(s.Clip()) {}
  int64_t Top() const { return clip_.top; }
  int64_t Bottom() const { return clip_.bottom; }
  int64_t Left() const { return clip_.left; }
  int64_t Right() const { return clip_.right; }
  bool Inside(int64_t x, int64_t y) const {
    return x >= clip_.left && x < clip_.right && y >= clip_.top && y < clip_.bottom;
  }
  void Plot(int64_t x, int64_t y, uint32_t pixel) {
    if (Inside(x, y)) s_.Row(int32_t(y))[x] = pixel;
  }

  // [x0, x1) of row y in one colour.
  void Solid(int64_t y, int64_t x0, int64_t x1, uint32_t pixel) {
    if (!Cut(y, x0, x1)) return;
    FillRow(s_.Row(int32_t(y)) + x0, x1 - x0, pixel);
  }

  // [x0, x1) of row y with the brush: hatch lines only where the pattern
  // has them, counted from the surface origin.
  void Brush(int64_t y, int64_t x0, int64_t x1, const TRasterBrush& brush) {
    if (brush.style == kBrushSolid) return Solid(y, x0, x1, brush.pixel);
    if (brush.style < kBrushBackDiagonal || brush.style > kBrushVertical) return;
    if (!Cut(y, x0, x1)) return;
    uint8_t mask = kHatch[brush.style - kBrushBackDiagonal][y & 7];
    if (mask == 0) return;
    uint32_t* row = s_.Row(int32_t(y));
    if (mask == 0xFF) {
      FillRow(row + x0, x1 - x0, brush.pixel);
      return;
    }
    for (int64_t bit = 0; bit < 8; ++bit) {
      if (!((mask >> bit) & 1)) continue;
      for (int64_t x = x0 + ((bit - x0) & 7); x < x1; x += 8) row[x] = brush.pixel;
    }
  }

 private:
  bool Cut(int64_t y, int64_t& x0, int64_t& x1) const {
    if (y < clip_.top || y >= clip_.bottom) return false;
    x0 = std::max<int64_t>(x0, clip_.left);
    x1 = std::min<int64_t>(x1, clip_.right);
    return x0 < x1;
  }

  DDSurface& s_;
  TRect clip_;
};

// ---- lines ----

// Bresenham from (x1, y1), leaving out (x2, y2): step i of the main axis
// sets the other axis to round(i * minor / major) from the start, halves
// away from the start. Only the steps inside the clip rectangle are walked.
void ThinLine(TPainter& p, int64_t x1, int64_t y1, int64_t x2, int64_t y2, uint32_t pixel) {
  int64_t dx = x2 - x1, dy = y2 - y1;
  if (dx == 0 && dy == 0) return;
  bool xMajor = std::llabs(dx) >= std::llabs(dy);
  // Main axis a, minor axis b.
  int64_t a1 = xMajor ? x1 : y1, b1 = xMajor ? y1 : x1;
  int64_t da = xMajor ? dx : dy, db = xMajor ? dy : dx;
  int64_t major = std::llabs(da), minor = std::llabs(db);
  int64_t sa = da > 0 ? 1 : -1, sb = db > 0 ? 1 : (db < 0 ? -1 : 0);
  int64_t lo = xMajor ? p.Left() : p.Top(), hi = xMajor ? p.Right() : p.Bottom();
  // Steps i with a1 + sa * i in [lo, hi).
  int64_t first, last;  // [first, last)
  if (sa > 0) {
    first = std::max<int64_t>(0, lo - a1);
    last = std::min<int64_t>(major, hi - a1);
  } else {
    first = std::max<int64_t>(0, a1 - hi + 1);
    last = std::min<int64_t>(major, a1 - lo + 1);
  }
  if (first >= last) return;
  const int64_t den = 2 * major;
  int64_t num = 2 * first * minor + major;
  int64_t q = num / den, rem = num % den;
  for (int64_t i = first; i < last; ++i) {
    int64_t a = a1 + sa * i, b = b1 + sb * q;
    if (xMajor)
      p.Plot(a, b, pixel);
    else
      p.Plot(b, a, pixel);
    rem += 2 * minor;
    if (rem >= den) {
      rem -= den;
      ++q;
    }
  }
}

// [lo, hi] meets the solutions X of lo <= c1 * X + c0 <= hi.
bool SolveLinear(double c1, double c0, double lo, double hi, double& xLo, double& xHi) {
  if (c1 == 0) {
    if (c0 < lo || c0 > hi) return false;
    xLo = -INFINITY;
    xHi = INFINITY;
    return true;
  }
  double a = (lo - c0) / c1, b = (hi - c0) / c1;
  xLo = std::min(a, b);
  xHi = std::max(a, b);
  return true;
}

// A line of width w > 1: every pixel whose centre lies within w / 2 of the
// segment (round ends). Odd widths centre the stroke on the pixels' centres
// and even ones on their top-left corners, so that a width of w covers w
// pixels across. Works in doubled coordinates, where pixel centres are odd.
void ThickLine(TPainter& p, int64_t x1, int64_t y1, int64_t x2, int64_t y2, int32_t width, uint32_t pixel) {
  const int64_t shift = width & 1;
  const double ax = double(2 * x1 + shift), ay = double(2 * y1 + shift);
  const double bx = double(2 * x2 + shift), by = double(2 * y2 + shift);
  const double r = width, r2 = r * r;
  const double dx = bx - ax, dy = by - ay, len2 = dx * dx + dy * dy, len = std::sqrt(len2);
  int64_t yFirst = CeilHalf(int64_t(std::min(ay, by)) - width - 1);
  int64_t yLast = FloorHalf(int64_t(std::max(ay, by)) + width - 1);
  yFirst = std::max(yFirst, p.Top());
  yLast = std::min(yLast, p.Bottom() - 1);
  for (int64_t y = yFirst; y <= yLast; ++y) {
    const double Y = double(2 * y + 1);
    double lo = INFINITY, hi = -INFINITY;
    auto disk = [&](double cx, double cy) {
      double d = Y - cy;
      if (d * d > r2) return;
      double h = std::sqrt(r2 - d * d);
      lo = std::min(lo, cx - h);
      hi = std::max(hi, cx + h);
    };
    disk(ax, ay);
    disk(bx, by);
    if (len2 > 0) {
      // Along the segment: 0 <= (P - A).D <= |D|^2; across it: |(P - A) x D| <= r |D|.
      double l1, h1, l2, h2;
      if (SolveLinear(dx, (-ax) * dx + (Y - ay) * dy, 0, len2, l1, h1) &&
          SolveLinear(dy, (-ax) * dy - (Y - ay) * dx, -r * len, r * len, l2, h2)) {
        double l = std::max(l1, l2), h = std::min(h1, h2);
        if (l <= h) {
          lo = std::min(lo, l);
          hi = std::max(hi, h);
        }
      }
    }
    if (!(lo <= hi)) continue;
    // Pixels whose doubled centre 2x + 1 lies in [lo, hi].
    double first = std::ceil((lo - 1) / 2), last = std::floor((hi - 1) / 2);
    if (first > last) continue;
    p.Solid(y, int64_t(first), int64_t(last) + 1, pixel);
  }
}

void Line(TPainter& p, int64_t x1, int64_t y1, int64_t x2, int64_t y2, const TRasterPen& pen) {
  int32_t w = PenWidth(pen);
  if (w == 1)
    ThinLine(p, x1, y1, x2, y2, pen.pixel);
  else
    ThickLine(p, x1, y1, x2, y2, w, pen.pixel);
}

// ---- boxes: rectangles, ellipses and round rectangles ----

// right > left, bottom > top; corners of cw x ch (0: square), at most the box.
struct TBox {
  int64_t l = 0, t = 0, r = 0, b = 0, cw = 0, ch = 0;
  // The corner half-width of the row computed last: neighbouring rows
  // differ little, so the next one is found by stepping from it.
  mutable int64_t lastHalf = -1;
  bool Empty() const { return r <= l || b <= t; }
};

TBox MakeBox(int64_t x1, int64_t y1, int64_t x2, int64_t y2, int64_t cw, int64_t ch) {
  TBox box{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2), 0, 0};
  box.cw = std::clamp<int64_t>(cw, 0, box.r - box.l);
  box.ch = std::clamp<int64_t>(ch, 0, box.b - box.t);
  return box;
}

// The box the pen leaves inside a box: each side moved in by the width,
// the corner ellipses shrunk with it.
TBox InnerBox(const TBox& box, int64_t w) {
  TBox in{box.l + w, box.t + w, box.r - w, box.b - w, 0, 0};
  if (in.Empty()) return in;
  in.cw = std::clamp<int64_t>(box.cw - 2 * w, 0, in.r - in.l);
  in.ch = std::clamp<int64_t>(box.ch - 2 * w, 0, in.b - in.t);
  if (in.cw == 0 || in.ch == 0) in.cw = in.ch = 0;
  return in;
}

// The largest k >= 0 with (k / w)^2 + (dy / h)^2 <= 1 (doubled units), or
// -1 when there is none. A hint close to the answer is stepped from.
int64_t CornerHalf(int64_t w, int64_t h, int64_t dy, int64_t hint) {
  i128 h2 = i128(h) * h;
  i128 room = i128(w) * w * (h2 - i128(dy) * dy);
  if (room < 0) return -1;
  if (hint >= 0) {
    int64_t k = hint;
    for (int steps = 0; steps < 8; ++steps) {
      if (k > 0 && i128(k) * k * h2 > room)
        --k;
      else if (i128(k + 1) * (k + 1) * h2 <= room)
        ++k;
      else
        return k;
    }
  }
  double v = std::sqrt(double(h) * double(h) - double(dy) * double(dy)) * (double(w) / double(h));
  int64_t k = int64_t(v);
  double frac = v - double(k);
  // Doubles are exact enough away from whole numbers; near them the
  // integers decide, so that mirrored rows come out the same.
  if (frac > 1e-6 && frac < 1 - 1e-6) return k;
  while (k > 0 && i128(k) * k * h2 > room) --k;
  while (i128(k + 1) * (k + 1) * h2 <= room) ++k;
  return k;
}

// The pixels [x0, x1) of row y inside the box: those whose centres lie
// inside its outline.
bool BoxRow(const TBox& box, int64_t y, int64_t& x0, int64_t& x1) {
  if (y < box.t || y >= box.b) return false;
  x0 = box.l;
  x1 = box.r;
  if (box.cw > 0 && box.ch > 0) {
    // Rows within half a pixel of the corner ellipses' middle are straight,
    // so that a flat ellipse still reaches its left and right edges.
    int64_t Y = 2 * y + 1, dy = 0;
    bool corner = true;
    if (Y < 2 * box.t + box.ch - 1)
      dy = Y - (2 * box.t + box.ch);
    else if (Y > 2 * box.b - box.ch + 1)
      dy = Y - (2 * box.b - box.ch);
    else
      corner = false;
    if (corner) {
      int64_t k = CornerHalf(box.cw, box.ch, dy, box.lastHalf);
      box.lastHalf = k;
      if (k < 0) return false;
      x0 = CeilHalf(2 * box.l + box.cw - k - 1);
      x1 = FloorHalf(2 * box.r - box.cw + k - 1) + 1;
      // A narrow ellipse still reaches its top and bottom edges: every row
      // keeps at least the middle pixel (or the middle two).
      x0 = std::min(x0, FloorHalf(box.l + box.r - 1));
      x1 = std::max(x1, CeilHalf(box.l + box.r - 1) + 1);
    }
  }
  return x0 < x1;
}

// One row of a box shape: the outer span and the part of it the pen leaves
// for the brush ([i0, i1), empty when the pen covers the row).
struct TRowSpans {
  int64_t o0 = 0, o1 = 0, i0 = 0, i1 = 0;
};

bool ShapeRow(const TBox& outer, const TBox& inner, bool hasPen, int64_t y, TRowSpans& s) {
  if (!BoxRow(outer, y, s.o0, s.o1)) return false;
  s.i0 = s.o0;
  s.i1 = s.o1;
  if (!hasPen) return true;
  int64_t a, b;
  if (!inner.Empty() && BoxRow(inner, y, a, b)) {
    s.i0 = std::max(a, s.o0);
    s.i1 = std::min(b, s.o1);
    if (s.i0 < s.i1) return true;
  }
  s.i0 = s.i1 = s.o0;
  return true;
}

void DrawBox(DDSurface& surface, const TBox& box, const TRasterPen* pen, const TRasterBrush* brush) {
  if (box.Empty() || (!pen && !brush)) return;
  TPainter p(surface);
  TBox inner = pen ? InnerBox(box, PenWidth(*pen)) : box;
  int64_t yFirst = std::max(box.t, p.Top()), yEnd = std::min(box.b, p.Bottom());
  TRowSpans s;
  auto paint = [&](int64_t y) {
    if (brush && s.i0 < s.i1) p.Brush(y, s.i0, s.i1, *brush);
    if (pen) {
      p.Solid(y, s.o0, s.i0, pen->pixel);
      p.Solid(y, s.i1, s.o1, pen->pixel);
    }
  };
  // The shape is symmetric top to bottom: each row's spans serve its
  // mirrored row too, which halves the square roots.
  for (int64_t y = yFirst; y < yEnd; ++y) {
    int64_t mirror = box.t + box.b - 1 - y;
    bool mirrorVisible = mirror >= yFirst && mirror < yEnd;
    if (mirror < y && mirrorVisible) continue;  // painted with its mirror
    if (!ShapeRow(box, inner, pen != nullptr, y, s)) continue;
    paint(y);
    if (mirror != y && mirrorVisible) paint(mirror);
  }
}

// ---- polygons ----

void FillPolygon(TPainter& p, const TRasterPoint* pts, size_t n, const TRasterBrush& brush) {
  struct TEdge {
    int64_t x0, y0, x1, y1, top, bottom;
  };
  std::vector<TEdge> edges;
  edges.reserve(n);
  int64_t top = INT64_MAX, bottom = INT64_MIN;
  for (size_t i = 0; i < n; ++i) {
    const TRasterPoint& a = pts[i];
    const TRasterPoint& b = pts[(i + 1) % n];
    if (a.y == b.y) continue;
    TEdge e{a.x, a.y, b.x, b.y, std::min(a.y, b.y), std::max(a.y, b.y)};
    top = std::min(top, e.top);
    bottom = std::max(bottom, e.bottom);
    edges.push_back(e);
  }
  if (edges.empty()) return;
  std::vector<int64_t> xs;
  int64_t yFirst = std::max(top, p.Top()), yEnd = std::min(bottom, p.Bottom());
  for (int64_t y = yFirst; y < yEnd; ++y) {
    xs.clear();
    // Each edge crossing the row's centre line y + 1/2 starts or ends a run
    // at the first pixel whose centre is at or right of the crossing.
    for (const TEdge& e : edges) {
      if (y < e.top || y >= e.bottom) continue;
      int64_t d = e.y1 - e.y0;
      int64_t num = 2 * e.x0 * d + (2 * y + 1 - 2 * e.y0) * (e.x1 - e.x0);  // 2 x d
      if (d < 0) num = -num, d = -d;
      xs.push_back(CeilDiv(num - d, 2 * d));
    }
    std::sort(xs.begin(), xs.end());
    for (size_t i = 0; i + 1 < xs.size(); i += 2) p.Brush(y, xs[i], xs[i + 1], brush);
  }
}

void OutlinePolygon(TPainter& p, const TRasterPoint* pts, size_t n, const TRasterPen& pen) {
  for (size_t i = 0; i < n; ++i) {
    const TRasterPoint& a = pts[i];
    const TRasterPoint& b = pts[(i + 1) % n];
    Line(p, a.x, a.y, b.x, b.y, pen);
  }
}

// ---- arcs ----

struct TVec {
  int64_t x, y;
};
i128 Cross(TVec a, TVec b) { return i128(a.x) * b.y - i128(a.y) * b.x; }
i128 Dot(TVec a, TVec b) { return i128(a.x) * b.x + i128(a.y) * b.y; }

// Directions counted counter-clockwise on the screen from u to v.
class TSweep {
 public:
  TSweep(TVec u, TVec v) : u_(u), v_(v) {
    if (u_.x == 0 && u_.y == 0) u_ = {1, 0};
    if (v_.x == 0 && v_.y == 0) v_ = {1, 0};
    i128 c = Cross(u_, v_);
    full_ = c == 0 && Dot(u_, v_) > 0;
    small_ = c > 0;
  }
  bool Full() const { return full_; }
  bool Contains(TVec p) const {
    if (full_) return true;
    if (small_) return Cross(u_, p) >= 0 && Cross(p, v_) >= 0;
    return !(Cross(v_, p) > 0 && Cross(p, u_) > 0);
  }

 private:
  TVec u_, v_;
  bool full_ = false, small_ = false;
};

// Paints runs of pixels that share what they get (nothing, brush, pen).
class TRunPainter {
 public:
  enum Kind { kNone, kBrush, kPen };
  TRunPainter(TPainter& p, const TRasterPen* pen, const TRasterBrush* brush)
      : p_(p), pen_(pen), brush_(brush) {}
  void Start(int64_t y, int64_t x) {
    y_ = y;
    start_ = x;
    kind_ = kNone;
  }
  void Put(int64_t x, Kind kind) {
    if (kind == kind_) return;
    Flush(x);
    kind_ = kind;
    start_ = x;
  }
  void Flush(int64_t x) {
    if (kind_ == kBrush && brush_) p_.Brush(y_, start_, x, *brush_);
    if (kind_ == kPen && pen_) p_.Solid(y_, start_, x, pen_->pixel);
    kind_ = kNone;
    start_ = x;
  }

 private:
  TPainter& p_;
  const TRasterPen* pen_;
  const TRasterBrush* brush_;
  int64_t y_ = 0, start_ = 0;
  Kind kind_ = kNone;
};

// The pixel at a point given in doubled coordinates, kept inside the box.
TRasterPoint BoxPixel(const TBox& box, double x2, double y2) {
  int64_t x = int64_t(std::floor(x2 / 2)), y = int64_t(std::floor(y2 / 2));
  return TRasterPoint{int32_t(std::clamp(x, box.l, box.r - 1)), int32_t(std::clamp(y, box.t, box.b - 1))};
}
}  // namespace

int32_t Raster_Clamp(int64_t v) { return int32_t(std::clamp<int64_t>(v, -kRasterLimit, kRasterLimit)); }

void Raster_SetPixel(DDSurface& s, int32_t x, int32_t y, uint32_t pixel) {
  if (!s.Exists()) return;
  TPainter(s).Plot(x, y, pixel);
}

bool Raster_GetPixel(const DDSurface& s, int32_t x, int32_t y, uint32_t& pixel) {
  const TRect& c = s.Clip();
  if (!s.Exists() || x < c.left || x >= c.right || y < c.top || y >= c.bottom) return false;
  pixel = s.Row(y)[x];
  return true;
}

void Raster_Line(DDSurface& s, int32_t x1, int32_t y1, int32_t x2, int32_t y2, const TRasterPen& pen) {
  if (!s.Exists()) return;
  TPainter p(s);
  Line(p, x1, y1, x2, y2, pen);
}

void Raster_Polyline(DDSurface& s, const TRasterPoint* points, size_t count, const TRasterPen& pen) {
  if (!s.Exists()) return;
  TPainter p(s);
  for (size_t i = 0; i + 1 < count; ++i)
    Line(p, points[i].x, points[i].y, points[i + 1].x, points[i + 1].y, pen);
}

void Raster_Rectangle(DDSurface& s, int32_t x1, int32_t y1, int32_t x2, int32_t y2, const TRasterPen* pen,
                      const TRasterBrush* brush) {
  if (!s.Exists()) return;
  DrawBox(s, MakeBox(x1, y1, x2, y2, 0, 0), pen, brush);
}

void Raster_Ellipse(DDSurface& s, int32_t x1, int32_t y1, int32_t x2, int32_t y2, const TRasterPen* pen,
                    const TRasterBrush* brush) {
  if (!s.Exists()) return;
  // An ellipse is a box whose corners take the whole box.
  DrawBox(s, MakeBox(x1, y1, x2, y2, INT64_MAX, INT64_MAX), pen, brush);
}

void Raster_RoundRect(DDSurface& s, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t cornerW,
                      int32_t cornerH, const TRasterPen* pen, const TRasterBrush* brush) {
  if (!s.Exists()) return;
  TBox box = MakeBox(x1, y1, x2, y2, cornerW, cornerH);
  if (box.cw == 0 || box.ch == 0) box.cw = box.ch = 0;
  DrawBox(s, box, pen, brush);
}

void Raster_Polygon(DDSurface& s, const TRasterPoint* points, size_t count, const TRasterPen* pen,
                    const TRasterBrush* brush) {
  if (!s.Exists() || count == 0) return;
  TPainter p(s);
  if (brush && count >= 3) FillPolygon(p, points, count, *brush);
  if (pen) OutlinePolygon(p, points, count, *pen);
}

void Raster_Arc(DDSurface& s, TArcKind kind, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3,
                int32_t y3, int32_t x4, int32_t y4, const TRasterPen* pen, const TRasterBrush* brush) {
  if (!s.Exists()) return;
  if (kind == TArcKind::Arc) brush = nullptr;
  if (!pen && !brush) return;
  TBox box = MakeBox(x1, y1, x2, y2, INT64_MAX, INT64_MAX);
  if (box.Empty()) return;
  TPainter p(s);
  // Doubled coordinates with y upwards, so that counter-clockwise is the
  // positive turn and the centre and pixel centres are whole numbers.
  const int64_t cx = box.l + box.r, cy = box.t + box.b;
  TVec u{2 * int64_t(x3) - cx, cy - 2 * int64_t(y3)};
  TVec v{2 * int64_t(x4) - cx, cy - 2 * int64_t(y4)};
  TSweep sweep(u, v);
  if (u.x == 0 && u.y == 0) u = {1, 0};
  if (v.x == 0 && v.y == 0) v = {1, 0};
  // Where the radials leave the ellipse (semi-axes r - l and b - t when doubled).
  auto onEllipse = [&](TVec d, double& ex, double& ey) {
    double a = double(box.r - box.l), b = double(box.b - box.t);
    double t = 1 / std::sqrt((d.x / a) * (d.x / a) + (d.y / b) * (d.y / b));
    ex = d.x * t;
    ey = d.y * t;
  };
  double sx, sy, ex, ey;
  onEllipse(u, sx, sy);
  onEllipse(v, ex, ey);

  TBox inner = pen ? InnerBox(box, PenWidth(*pen)) : box;
  TRunPainter runs(p, pen, brush);
  int64_t yFirst = std::max(box.t, p.Top()), yEnd = std::min(box.b, p.Bottom());
  TRowSpans row;
  for (int64_t y = yFirst; y < yEnd; ++y) {
    if (!ShapeRow(box, inner, pen != nullptr, y, row)) continue;
    int64_t x0 = std::max(row.o0, p.Left()), x1e = std::min(row.o1, p.Right());
    if (x0 >= x1e) continue;
    runs.Start(y, x0);
    const int64_t py = cy - (2 * y + 1);
    for (int64_t x = x0; x < x1e; ++x) {
      TVec pv{2 * x + 1 - cx, py};
      bool ring = x < row.i0 || x >= row.i1;
      TRunPainter::Kind k = TRunPainter::kNone;
      if (ring) {
        if (sweep.Contains(pv)) k = TRunPainter::kPen;
      } else if (brush) {
        bool in;
        if (kind == TArcKind::Pie || sweep.Full())
          in = sweep.Contains(pv);
        else  // the chord: on the arc's side of the line from its start to its end
          in = (ex - sx) * (double(pv.y) - sy) - (ey - sy) * (double(pv.x) - sx) <= 0;
        if (in) k = TRunPainter::kBrush;
      }
      runs.Put(x, k);
    }
    runs.Flush(x1e);
  }
  if (!pen || kind == TArcKind::Arc) return;
  TRasterPoint start = BoxPixel(box, double(cx) + sx, double(cy) - sy);
  TRasterPoint end = BoxPixel(box, double(cx) + ex, double(cy) - ey);
  TRasterPoint centre = BoxPixel(box, double(cx), double(cy));
  if (kind == TArcKind::Pie) {
    Line(p, start.x, start.y, centre.x, centre.y, *pen);
    if (!sweep.Full()) Line(p, centre.x, centre.y, end.x, end.y, *pen);
  } else if (!sweep.Full()) {
    Line(p, start.x, start.y, end.x, end.y, *pen);
  }
}

void Raster_FloodFill(DDSurface& s, int32_t x, int32_t y, const TRasterBrush& brush) {
  const TRect c = s.Clip();
  if (!s.Exists() || x < c.left || x >= c.right || y < c.top || y >= c.bottom) return;
  if (brush.style < kBrushSolid || brush.style > kBrushVertical) return;
  const uint32_t seed = s.Row(y)[x];
  const int64_t w = c.right - c.left, h = c.bottom - c.top;
  // The region is found first (reading the colours as they were) and
  // painted afterwards, so a brush of the seed colour cannot loop, and no
  // recursion: a stack of run starts, each pixel pushed at most twice.
  std::vector<uint8_t> mark(size_t(w * h), 0);
  auto at = [&](int64_t px, int64_t py) -> uint8_t& {
    return mark[size_t((py - c.top) * w + (px - c.left))];
  };
  auto open = [&](int64_t px, int64_t py) { return !at(px, py) && s.Row(int32_t(py))[px] == seed; };
  std::vector<TRasterPoint> stack{{x, y}};
  while (!stack.empty()) {
    TRasterPoint pt = stack.back();
    stack.pop_back();
    if (!open(pt.x, pt.y)) continue;
    int64_t l = pt.x, r = pt.x;
    while (l > c.left && open(l - 1, pt.y)) --l;
    while (r + 1 < c.right && open(r + 1, pt.y)) ++r;
    for (int64_t px = l; px <= r; ++px) at(px, pt.y) = 1;
    for (int64_t ny : {int64_t(pt.y) - 1, int64_t(pt.y) + 1}) {
      if (ny < c.top || ny >= c.bottom) continue;
      bool inRun = false;
      for (int64_t px = l; px <= r; ++px) {
        bool o = open(px, ny);
        if (o && !inRun) stack.push_back(TRasterPoint{int32_t(px), int32_t(ny)});
        inRun = o;
      }
    }
  }
  TPainter p(s);
  for (int64_t py = c.top; py < c.bottom; ++py) {
    const uint8_t* m = &at(c.left, py);
    for (int64_t i = 0; i < w;) {
      if (!m[i]) {
        ++i;
        continue;
      }
      int64_t j = i;
      while (j < w && m[j]) ++j;
      p.Brush(py, c.left + i, c.left + j, brush);
      i = j;
    }
  }
}
