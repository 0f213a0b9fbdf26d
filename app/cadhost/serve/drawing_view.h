// What the page shows of the drawing, remembered on the session thread so
// that after each step only what changed is sent: entities added, changed
// (their picture differs) or gone, each keyed by its handle.
#ifndef RIRUDIR_APP_CADHOST_SERVE_DRAWING_VIEW_H_
#define RIRUDIR_APP_CADHOST_SERVE_DRAWING_VIEW_H_

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/host/zcad.h"

namespace cadhost::serve {

// `svg` (an entity's elements) as one element carrying data-h="HANDLE": its
// only top-level element with the attribute added, or its elements wrapped
// in a group that has it.
std::string KeyedFragment(const std::string& handle, const std::string& svg);

class DrawingView {
 public:
  // Messages of about this many bytes at most (one entity may pass it), so
  // that the page draws a large drawing piece by piece.
  static constexpr std::size_t kChunkBytes = 1 << 20;

  // Makes the messages that bring the page from what it was last sent to `db` as
  // it is now; with `full`, the whole drawing from nothing. Each is
  //   {"t":"draw","reset":B,"add":[["HANDLE","SVG"],...],"del":["HANDLE",...],
  // (each SVG one element keyed as KeyedFragment makes it)
  //    "ext":[minX,minY,maxX,maxY] or null,"last":B}
  // "reset" (first message of a full update only) clears the page's drawing
  // first, "add" replaces an entity of the same handle, "ext" holds the
  // drawing extents and "last" marks the final message of the update. No
  // message when nothing changed (unless `full`); nothing is even looked at
  // when nothing was written to the drawing since the last update, and only
  // the entities written when nothing else was (zchost::TakeWrittenObjects).
  // One view per process: it takes the host's log of written objects.
  // Each message goes to `send` as soon as it is complete, so that the page
  // draws the first pieces while the rest are made.
  void Update(ZcDbDatabase& db, bool full, const std::function<void(std::string)>& send);

  // Entities the page is showing.
  std::size_t size() const { return shown_.size(); }

 private:
  struct Shown {
    std::size_t hash = 0;
    std::uint64_t generation = 0;
    ZcDbExtents box;  // empty for an entity without extents
  };
  std::unordered_map<std::string, Shown> shown_;
  std::uint64_t generation_ = 0;
  bool updated_ = false;
  std::uint64_t writes_ = 0;  // zchost::DrawingWrites() at the last update
};

}  // namespace cadhost::serve

#endif  // RIRUDIR_APP_CADHOST_SERVE_DRAWING_VIEW_H_
