// The collision stage. The order of events is that of the plain loop over
// the pair table, the instances of the first object and then those of the
// second; a grid of cells over the second object's instances only skips the
// ones whose boxes cannot meet.
#include "Run_Handle_Collision.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "../World/Collision_Main.h"
#include "../World/Instance_Class.h"
#include "../World/Instance_Main.h"
#include "../World/Object_Main.h"
#include "../World/Room_State.h"
#include "Event_Main.h"

namespace {
// A setting of the process (tests switch it to compare both ways).
bool g_broadPhase = true;
// Fewer instances than this are simply all tried.
constexpr size_t kGridFrom = 16;

struct TBox {
  int32_t l = 0, t = 0, r = 0, b = 0;
  bool operator==(const TBox&) const = default;
};

TBox BoxOf(const CInstance& i) { return TBox{i.bboxLeft, i.bboxTop, i.bboxRight, i.bboxBottom}; }

bool Overlap(const TBox& a, const TBox& b) { return a.r >= b.l && b.r >= a.l && a.b >= b.t && b.b >= a.t; }

// The instances whose boxes were recomputed while the stage runs, so that
// after an event only those are looked at again. Past the cap the list stops
// growing and the grid is built again instead. Scratch of one stage, emptied
// as it starts (per process).
std::vector<CInstance*> g_moved;
bool g_movedOverflow = false;
size_t g_movedCap = 0;

void NoteBoxChanged(CInstance* inst) {
  if (g_moved.size() >= g_movedCap) {
    g_movedOverflow = true;
    return;
  }
  g_moved.push_back(inst);
}

void ClearMoved() {
  g_moved.clear();
  g_movedOverflow = false;
}

const std::vector<CInstance*>* ListOf(int32_t object) {
  CRoomState* room = Instance_Room();
  return room ? room->Exact(object) : nullptr;
}

// The instances of one object's list, filed by the cells their boxes cover
// as they were when filed. Whatever may have changed since (after events
// ran, a box differs from its filed copy) is kept on a loose list that every
// query returns, so a query never misses an instance that meets.
class CCellGrid {
 public:
  void Build(const std::vector<CInstance*>& list) {
    const size_t n = list.size();
    inst_.assign(list.begin(), list.end());
    snap_.resize(n);
    state_.assign(n, kFiled);
    loose_.clear();
    stamp_.assign(n, 0);
    stampNow_ = 0;
    dirty_ = false;
    index_.clear();
    index_.reserve(n);
    for (size_t j = 0; j < n; ++j) index_.emplace(inst_[j], static_cast<uint32_t>(j));
    g_movedCap = n / 4 + kGridFrom;
    ClearMoved();
    // The cell fits a typical box, so that most boxes cover a few cells.
    double sumW = 0, sumH = 0;
    size_t filed = 0;
    int64_t minX = INT64_MAX, minY = INT64_MAX, maxX = INT64_MIN, maxY = INT64_MIN;
    for (size_t j = 0; j < n; ++j) {
      const CInstance* inst = inst_[j];
      snap_[j] = BoxOf(*inst);
      if (inst->marked) {
        state_[j] = kDead;
        continue;
      }
      const TBox& s = snap_[j];
      // Sprite-less instances sit far away; they are tried every time.
      if (s.l == kNoBox || s.r < s.l || s.b < s.t) {
        MakeLoose(j);
        continue;
      }
      sumW += double(s.r) - s.l + 1;
      sumH += double(s.b) - s.t + 1;
      ++filed;
      minX = std::min<int64_t>(minX, s.l);
      minY = std::min<int64_t>(minY, s.t);
      maxX = std::max<int64_t>(maxX, s.r);
      maxY = std::max<int64_t>(maxY, s.b);
    }
    cols_ = rows_ = 0;
    start_.assign(1, 0);
    items_.clear();
    if (filed == 0) return;
    cell_ = std::max<int64_t>(4, static_cast<int64_t>(std::ceil(std::max(sumW, sumH) / double(filed))));
    originX_ = minX;
    originY_ = minY;
    // Far-flung instances make the cells grow rather than the grid.
    const int64_t maxCells = 4 * static_cast<int64_t>(filed) + 64;
    for (;;) {
      int64_t cols = (maxX - minX) / cell_ + 1, rows = (maxY - minY) / cell_ + 1;
      if (cols * rows <= maxCells) {
        cols_ = cols;
        rows_ = rows;
        break;
      }
      cell_ *= 2;
    }
    // A box spanning many cells is tried every time instead.
    constexpr int64_t kMaxSpan = 8;
    std::vector<uint32_t> counts(static_cast<size_t>(cols_ * rows_) + 1, 0);
    for (size_t j = 0; j < n; ++j) {
      if (state_[j] != kFiled) continue;
      int64_t c0, r0, c1, r1;
      Cells(snap_[j], c0, r0, c1, r1);
      if (c1 - c0 >= kMaxSpan || r1 - r0 >= kMaxSpan) {
        MakeLoose(j);
        continue;
      }
      for (int64_t r = r0; r <= r1; ++r)
        for (int64_t c = c0; c <= c1; ++c) ++counts[r * cols_ + c];
    }
    start_.assign(counts.size(), 0);
    for (size_t k = 1; k < counts.size(); ++k) start_[k] = start_[k - 1] + counts[k - 1];
    items_.resize(start_.back());
    std::vector<uint32_t> fill(start_.begin(), start_.end() - 1);
    for (size_t j = 0; j < n; ++j) {
      if (state_[j] != kFiled) continue;
      int64_t c0, r0, c1, r1;
      Cells(snap_[j], c0, r0, c1, r1);
      for (int64_t r = r0; r <= r1; ++r)
        for (int64_t c = c0; c <= c1; ++c) items_[fill[r * cols_ + c]++] = static_cast<uint32_t>(j);
    }
  }

  size_t Built() const { return inst_.size(); }

  // Something may have moved: the next query first looks for what did.
  void MarkDirty() { dirty_ = true; }

  // The indices j in [from, count) of the list that may meet the box, in
  // ascending order. Returns false when the grid should be built again.
  bool Candidates(const std::vector<CInstance*>& list, const TBox& box, size_t from, size_t count,
                  std::vector<uint32_t>& out) {
    out.clear();
    if ((dirty_ || !g_moved.empty() || g_movedOverflow) && !Verify(list)) return false;
    const size_t built = std::min(inst_.size(), count);
    if (count - built > built / 4 + kGridFrom) return false;
    if (++stampNow_ == 0) {
      std::fill(stamp_.begin(), stamp_.end(), 0);
      stampNow_ = 1;
    }
    if (cols_ > 0 && box.r >= box.l && box.b >= box.t) {
      int64_t c0, r0, c1, r1;
      Cells(box, c0, r0, c1, r1);
      c0 = std::max<int64_t>(c0, 0);
      r0 = std::max<int64_t>(r0, 0);
      c1 = std::min<int64_t>(c1, cols_ - 1);
      r1 = std::min<int64_t>(r1, rows_ - 1);
      for (int64_t r = r0; r <= r1; ++r)
        for (int64_t c = c0; c <= c1; ++c)
          for (uint32_t k = start_[r * cols_ + c], e = start_[r * cols_ + c + 1]; k < e; ++k) {
            uint32_t j = items_[k];
            if (j < from || j >= built || stamp_[j] == stampNow_ || state_[j] != kFiled) continue;
            stamp_[j] = stampNow_;
            if (Overlap(snap_[j], box)) out.push_back(j);
          }
    }
    for (uint32_t j : loose_)
      if (j >= from && j < built && state_[j] == kLoose) out.push_back(j);
    std::sort(out.begin(), out.end());
    for (size_t j = std::max(from, built); j < count; ++j) out.push_back(static_cast<uint32_t>(j));
    return true;
  }

 private:
  enum : uint8_t { kFiled, kLoose, kDead };

  void Cells(const TBox& b, int64_t& c0, int64_t& r0, int64_t& c1, int64_t& r1) const {
    auto cellOf = [&](int64_t v, int64_t origin) {
      int64_t d = v - origin;
      return d >= 0 ? d / cell_ : -((-d + cell_ - 1) / cell_);
    };
    c0 = cellOf(b.l, originX_);
    c1 = cellOf(b.r, originX_);
    r0 = cellOf(b.t, originY_);
    r1 = cellOf(b.b, originY_);
  }

  void MakeLoose(size_t j) {
    state_[j] = kLoose;
    loose_.push_back(static_cast<uint32_t>(j));
  }

  // Makes loose the filed instances whose boxes were recomputed since the
  // last look and now differ from their filed copies; false when the list
  // no longer starts with the filed instances or so many moved that building
  // again is cheaper.
  bool Verify(const std::vector<CInstance*>& list) {
    dirty_ = false;
    // Lists only grow during the stage unless a removal pass or a new room
    // replaced them; comparing the pointers is one pass over contiguous
    // memory, far cheaper than reading every instance's box.
    if (list.size() < inst_.size() ||
        (!inst_.empty() && std::memcmp(list.data(), inst_.data(), inst_.size() * sizeof(CInstance*)) != 0))
      return false;
    if (g_movedOverflow) return false;
    for (CInstance* inst : g_moved) {
      auto it = index_.find(inst);
      if (it == index_.end()) continue;
      const uint32_t j = it->second;
      if (state_[j] == kFiled && !(BoxOf(*inst) == snap_[j])) MakeLoose(j);
    }
    ClearMoved();
    return loose_.size() <= inst_.size() / 4 + kGridFrom;
  }

  std::vector<CInstance*> inst_;
  std::vector<TBox> snap_;
  std::vector<uint8_t> state_;
  std::vector<uint32_t> loose_;
  std::vector<uint32_t> stamp_;
  std::unordered_map<const CInstance*, uint32_t> index_;
  uint32_t stampNow_ = 0;
  bool dirty_ = false;
  int64_t cell_ = 1, originX_ = 0, originY_ = 0, cols_ = 0, rows_ = 0;
  std::vector<uint32_t> start_, items_;
};

// What happens when I and J meet.
void Collide(CInstance* i, CInstance* j) {
  if (i->solid || j->solid) {
    i->SetPosition(i->xprevious, i->yprevious);
    j->SetPosition(j->xprevious, j->yprevious);
  }
  Event_Perform(i, j, kEventCollision, j->objectIndex);
  Event_Perform(j, i, kEventCollision, i->objectIndex);
  if (i->solid || j->solid) {
    i->SetPosition(i->x + i->hspeed, i->y + i->vspeed);
    j->SetPosition(j->x + j->hspeed, j->y + j->vspeed);
    if (Collision_InstancesMeet(*i, *j)) {
      i->SetPosition(i->xprevious, i->yprevious);
      j->SetPosition(j->xprevious, j->yprevious);
    }
  }
}

// Every instance of b's list (its count taken now) against I, in order.
void PlainLoop(CInstance* i, int32_t b) {
  const std::vector<CInstance*>* list = ListOf(b);
  const size_t count = list ? list->size() : 0;
  for (size_t k = 0; k < count; ++k) {
    list = ListOf(b);
    if (!list || k >= list->size()) return;
    CInstance* j = (*list)[k];
    if (Collision_InstancesMeet(*i, *j)) Collide(i, j);
  }
}

// The same through the grid: only the instances whose boxes may meet I's
// are tried, still in list order; after a collision the rest is looked up
// again, since the events may have moved anything.
void GridLoop(CInstance* i, int32_t b, CCellGrid& grid, bool& built) {
  const std::vector<CInstance*>* list = ListOf(b);
  const size_t count = list ? list->size() : 0;
  std::vector<uint32_t> candidates;
  size_t from = 0;
  for (;;) {
    list = ListOf(b);
    if (!list) return;
    if (!built || !grid.Candidates(*list, BoxOf(*i), from, count, candidates)) {
      grid.Build(*list);
      built = true;
      grid.Candidates(*list, BoxOf(*i), from, count, candidates);
    }
    bool collided = false;
    for (uint32_t k : candidates) {
      list = ListOf(b);
      if (!list || k >= list->size()) return;
      CInstance* j = (*list)[k];
      if (!Collision_InstancesMeet(*i, *j)) continue;
      Collide(i, j);
      grid.MarkDirty();
      from = k + 1;
      collided = true;
      break;
    }
    if (!collided) return;
  }
}
}  // namespace

void Run_SetCollisionBroadPhase(bool on) { g_broadPhase = on; }

void Run_HandleCollisions() {
  if (!Instance_Room()) return;
  // Box changes are noted only while this stage runs.
  struct TWatch {
    void (*saved)(CInstance*) = CInstance::boxChanged;
    TWatch() { CInstance::boxChanged = NoteBoxChanged; }
    ~TWatch() {
      CInstance::boxChanged = saved;
      ClearMoved();
    }
  } watch;
  for (const auto& [a, b] : Collision_PairTable()) {
    const std::vector<CInstance*>* first = ListOf(a);
    const size_t count = first ? first->size() : 0;
    CCellGrid grid;
    bool built = false;
    for (size_t k = 0; k < count; ++k) {
      first = ListOf(a);
      if (!first || k >= first->size()) break;
      CInstance* i = (*first)[k];
      if (i->marked) continue;
      const std::vector<CInstance*>* second = ListOf(b);
      if (g_broadPhase && second && second->size() >= kGridFrom)
        GridLoop(i, b, grid, built);
      else {
        PlainLoop(i, b);
        // Its events went unwatched by the grid: file everything afresh.
        built = false;
      }
    }
  }
}

std::vector<std::pair<int32_t, int32_t>> Collision_PairTable() {
  std::vector<std::pair<int32_t, int32_t>> pairs;
  for (int32_t b = 0; b < Objects.Count(); ++b) {
    if (!Objects.Exists(b)) continue;
    for (int32_t a : Event_Objects(kEventCollision, b)) pairs.emplace_back(a, b);
  }
  std::sort(pairs.begin(), pairs.end());
  return pairs;
}
