#include "render/frame_layout.h"

#include <algorithm>
#include <cmath>

#include "cad/entities.h"
#include "cad/view.h"
#include "render/chart_scales.h"

Box BoxOf(const ZcDbObjectId& id) {
  Box box;
  AddEntityExtents(box, id);
  return box;
}

namespace {

// How far two ranges overlap: negative when they are apart.
double Overlap(double aLo, double aHi, double bLo, double bHi) {
  return std::min(aHi, bHi) - std::max(aLo, bLo);
}

// A small length against which depths count as equal.
constexpr double kFlat = 1e-9;

}  // namespace

bool BoxesCollide(const Box& a, const Box& b, double gap) {
  if (a.isEmpty() || b.isEmpty()) return false;
  const ZcGePoint3d &al = a.minPoint(), &ah = a.maxPoint(), &bl = b.minPoint(), &bh = b.maxPoint();
  const double scale = std::max({1.0, std::fabs(al.z), std::fabs(bl.z)});
  return Overlap(al.x, ah.x, bl.x, bh.x) > -gap && Overlap(al.y, ah.y, bl.y, bh.y) > -gap &&
         Overlap(al.z, ah.z, bl.z, bh.z) >= -kFlat * scale;
}

bool LineCrossesBox(const AxisLine& line, const Box& box, double gap) {
  if (box.isEmpty()) return false;
  const ZcGePoint3d& lo = box.minPoint();
  const ZcGePoint3d& hi = box.maxPoint();
  // Along its own axis the line covers [from, to]; across it, it is a point
  // that must lie inside the box (grown by gap) in both other coordinates,
  // the depth of a flat text counting as met when equal.
  for (int c = 0; c < 3; ++c) {
    const double a = Coord(line.from, c), b = Coord(line.to, c);
    const double l = Coord(lo, c), h = Coord(hi, c);
    if (a != b) {
      if (Overlap(std::min(a, b), std::max(a, b), l, h) < 0) return false;
      continue;
    }
    const bool flat = h - l <= kFlat * std::max(1.0, std::fabs(l));
    if (flat ? std::fabs(a - l) > kFlat * std::max(1.0, std::fabs(l))
             : !(a > l - gap && a < h + gap))
      return false;
  }
  return true;
}

bool Collides(const Box& box, const std::vector<Box>& boxes, const std::vector<AxisLine>& lines,
              double gap) {
  for (const Box& other : boxes) {
    if (BoxesCollide(box, other, gap)) return true;
  }
  for (const AxisLine& line : lines) {
    if (LineCrossesBox(line, box, gap)) return true;
  }
  return false;
}

int ThinTickLabels(std::vector<TickLabel>& labels, int axis, EntityIdList& group, double gap) {
  if (labels.size() < 2) return 1;
  std::vector<Box> boxes;
  boxes.reserve(labels.size());
  for (const TickLabel& l : labels) boxes.push_back(BoxOf(l.id));
  // The labels kept are those of the round multiples of k steps (0 among
  // them when it is a tick), so a thinned axis reads 0, 10, 20 rather than
  // 4, 9, 14; the label's index stands in where the values are no steps.
  const double step = labels[1].value - labels[0].value;
  std::vector<long long> index(labels.size());
  for (std::size_t i = 0; i < labels.size(); ++i) {
    const double n = step > 0 ? std::round(labels[i].value / step) : 0;
    index[i] =
        std::fabs(n) < 1e15 && step > 0 ? static_cast<long long>(n) : static_cast<long long>(i);
  }
  // An axis without a round multiple of k steps among its ticks (0.2 to
  // 0.9 by 0.1, every tenth) would lose every label: it counts from its
  // first label instead.
  auto roundKept = [&](std::size_t i, int k) { return index[i] % k == 0; };
  auto kept = [&](std::size_t i, int k) {
    std::size_t count = 0;
    for (std::size_t j = 0; j < labels.size(); ++j) count += roundKept(j, k);
    return count >= 2 || labels.size() < 2 ? roundKept(i, k) : i % static_cast<std::size_t>(k) == 0;
  };
  // Neighbours collide when they share more than `gap` along the axis and
  // meet across it (labels of one axis stand in a row).
  auto clash = [&](std::size_t i, std::size_t j) {
    const Box &a = boxes[i], &b = boxes[j];
    if (a.isEmpty() || b.isEmpty()) return false;
    return Overlap(Coord(a.minPoint(), axis), Coord(a.maxPoint(), axis), Coord(b.minPoint(), axis),
                   Coord(b.maxPoint(), axis)) > -gap;
  };
  int chosen = 1;
  for (int k : {1, 2, 5, 10}) {
    chosen = k;
    bool clear = true;
    std::size_t previous = labels.size();
    for (std::size_t i = 0; i < labels.size() && clear; ++i) {
      if (!kept(i, k)) continue;
      if (previous < labels.size() && clash(previous, i)) clear = false;
      previous = i;
    }
    if (clear) break;
  }
  if (chosen == 1) return 1;
  EntityIdList dropped;
  std::vector<TickLabel> rest;
  for (std::size_t i = 0; i < labels.size(); ++i) {
    (kept(i, chosen) ? rest.push_back(labels[i]) : dropped.append(labels[i].id));
  }
  EraseEntities(dropped);
  EntityIdList remaining;
  for (const ZcDbObjectId& id : group) {
    if (!dropped.Find(id)) remaining.append(id);
  }
  group = remaining;
  labels = rest;
  return chosen;
}

Box MoveClear(const ZcDbObjectId& id, const ZcGeVector3d& step, const std::vector<Box>& boxes,
              const std::vector<AxisLine>& lines, double gap, int steps) {
  Box box = BoxOf(id);
  if (box.isEmpty()) return box;
  ZcGeVector3d moved(0, 0, 0);
  for (int i = 0; i < steps && Collides(box, boxes, lines, gap); ++i) {
    moved = moved + step;
    box = Box(box.minPoint() + step, box.maxPoint() + step);
  }
  if (moved.length() > 0) {
    EntityIdList one;
    one.append(id);
    MoveEntities(one, moved);
  }
  return box;
}
