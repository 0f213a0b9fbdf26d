// The file handles of a set of the drawing's objects, found by id in
// constant time. The table is indexed by the objects' host handles, which
// number a drawing's objects densely from 1, so that saving a drawing with a
// hundred thousand entities named by records neither builds nor searches a
// hash map of them.
#ifndef RIRUDIR_APP_CADHOST_DXF_DXF_ID_HANDLES_H_
#define RIRUDIR_APP_CADHOST_DXF_DXF_ID_HANDLES_H_

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/host/zcad.h"

namespace cadhost {

class IdHandles {
 public:
  // Adds `id` with handle 0, unless it is there already. A null id is not
  // added.
  void Note(const ZcDbObjectId& id) {
    const std::uint64_t key = id.handle().value();
    if (key == 0) return;
    if (key >= handles_.size()) handles_.resize(key + 1, kAbsent);
    if (handles_[key] == kAbsent) {
      handles_[key] = 0;
      ++count_;
    }
  }
  // The handle of `id`, to read or set, or null when `id` is not in the set.
  // Threads may set the handles of different ids at once, while no id is
  // added.
  unsigned long* Find(const ZcDbObjectId& id) {
    const std::uint64_t key = id.handle().value();
    if (key == 0 || key >= handles_.size() || handles_[key] == kAbsent) return nullptr;
    return &handles_[key];
  }
  const unsigned long* Find(const ZcDbObjectId& id) const {
    return const_cast<IdHandles*>(this)->Find(id);
  }
  bool empty() const { return count_ == 0; }

 private:
  static constexpr unsigned long kAbsent = ~0UL;
  std::vector<unsigned long> handles_;
  std::size_t count_ = 0;
};

}  // namespace cadhost

#endif  // RIRUDIR_APP_CADHOST_DXF_DXF_ID_HANDLES_H_
