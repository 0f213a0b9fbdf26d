// The layout of a frame's texts once they are drawn: tick labels thinned
// where neighbours would overlap, labels and captions moved off the axis
// lines and off each other. Every text is measured by its extents (the
// host's metric model of height and length), in drawing units; texts that
// collide with nothing stay exactly where they were made.
#ifndef RIRUDIR_RENDER_FRAME_LAYOUT_H_
#define RIRUDIR_RENDER_FRAME_LAYOUT_H_

#include <vector>

#include "cad/types.h"

// The least room between two texts, and between a text and an axis line,
// as a fraction of the text height.
constexpr double kTextGap = 0.2;

// One tick label and the value it shows.
struct TickLabel {
  double value;
  ZcDbObjectId id;
};

// An axis line of the frame (an arrow from its tail to its head), in
// drawing coordinates; it runs along one of the three axes.
struct AxisLine {
  ZcGePoint3d from, to;
};

// The extents of one entity; the empty box when it does not open.
Box BoxOf(const ZcDbObjectId& id);

// True when the two boxes share more than `gap` in each of X and Y and
// their Z ranges meet: texts lie in planes of constant Z, so two at
// different depths never collide.
bool BoxesCollide(const Box& a, const Box& b, double gap);

// True when `line` runs through the inside of `box` grown by `gap`.
bool LineCrossesBox(const AxisLine& line, const Box& box, double gap);

// Keeps the labels of every k-th tick of `labels` (ticks one step apart,
// in order along `axis`, 0 x, 1 y, 2 z) for the first k of 1, 2, 5, 10 at
// which no two kept neighbours collide: those whose value is a multiple of
// k steps, so that 0 keeps its label; the others are erased and removed
// from `group`. Returns k.
int ThinTickLabels(std::vector<TickLabel>& labels, int axis, EntityIdList& group, double gap);

// Moves the text `id` by `step` until it collides with none of `boxes`
// and no line of `lines` crosses it, at most `steps` times; returns its box
// where it ends. A text that is clear stays where it is.
Box MoveClear(const ZcDbObjectId& id, const ZcGeVector3d& step, const std::vector<Box>& boxes,
              const std::vector<AxisLine>& lines, double gap, int steps = 40);

// Whether the box `box` collides with any of `boxes` or is crossed by any
// of `lines`.
bool Collides(const Box& box, const std::vector<Box>& boxes, const std::vector<AxisLine>& lines,
              double gap);

#endif  // RIRUDIR_RENDER_FRAME_LAYOUT_H_
