// Value types shared by every layer of the module: lists of points and of
// entity ids, and the extents box.
//
// All lists have value semantics: a copy is independent of its source.
// Element access outside 0 .. length() - 1 throws std::out_of_range, so a bad
// index is a clear error instead of a read of foreign memory.
#ifndef RIRUDIR_CAD_TYPES_H_
#define RIRUDIR_CAD_TYPES_H_

#include <cstddef>
#include <initializer_list>
#include <stdexcept>
#include <utility>
#include <vector>

#include "platform/host/zcad.h"

// A growable list of values of type T in insertion order.
template <typename T>
class ValueList {
 public:
  ValueList() = default;
  ValueList(std::initializer_list<T> items) : items_(items) {}

  int length() const { return static_cast<int>(items_.size()); }
  bool isEmpty() const { return items_.empty(); }

  // REQUIRES: 0 <= i < length(); otherwise throws std::out_of_range.
  T& operator[](int i) { return items_.at(Index(i)); }
  const T& operator[](int i) const { return items_.at(Index(i)); }

  // Appends `item` at the end.
  void append(const T& item) { items_.push_back(item); }
  // Makes room for `count` elements in all, so that appending up to that
  // many moves nothing; the contents stay as they are.
  void reserve(int count) {
    if (count > 0) items_.reserve(static_cast<std::size_t>(count));
  }
  // Removes every element.
  void removeAll() { items_.clear(); }
  // Hands the elements over without a copy; the list is left empty.
  std::vector<T> release() { return std::exchange(items_, {}); }

  typename std::vector<T>::const_iterator begin() const { return items_.begin(); }
  typename std::vector<T>::const_iterator end() const { return items_.end(); }
  typename std::vector<T>::iterator begin() { return items_.begin(); }
  typename std::vector<T>::iterator end() { return items_.end(); }

  bool operator==(const ValueList& other) const = default;

 private:
  static std::size_t Index(int i) {
    if (i < 0) throw std::out_of_range("ValueList: negative index");
    return static_cast<std::size_t>(i);
  }

  std::vector<T> items_;
};

// 3D points (world coordinates unless said otherwise).
using PointList = ValueList<ZcGePoint3d>;

// 2D points: the vertices of lightweight polylines.
using Point2dList = ValueList<ZcGePoint2d>;

// The ids one drawing operation created, so that the whole result can be
// moved, restyled or erased later. A null id stands for no entity.
class EntityIdList : public ValueList<ZcDbObjectId> {
 public:
  using ValueList<ZcDbObjectId>::ValueList;

  // Appends `id` and returns the index of the new element.
  int Append(const ZcDbObjectId& id) {
    append(id);
    return length() - 1;
  }

  // True when `id` occurs at index `start` or after it. A negative start
  // counts as 0; a start at or past the end finds nothing.
  bool Find(const ZcDbObjectId& id, int start = 0) const {
    for (int i = start < 0 ? 0 : start; i < length(); ++i) {
      if ((*this)[i] == id) return true;
    }
    return false;
  }
};

// An axis-aligned box: the host's extents box. The empty box contains
// nothing; adding a point or a box to it yields that point or box.
using Box = ZcDbExtents;

#endif  // RIRUDIR_CAD_TYPES_H_
