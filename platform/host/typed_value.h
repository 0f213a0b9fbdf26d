// Typed values: (group code, value) pairs, the contents of records
// (xrecord.h). The group code fixes the value's kind by the DXF ranges, so
// that a record is saved and read back as DXF groups without any knowledge
// of what it means.
#ifndef RIRUDIR_PLATFORM_HOST_TYPED_VALUE_H_
#define RIRUDIR_PLATFORM_HOST_TYPED_VALUE_H_

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <string>
#include <variant>
#include <vector>

#include "platform/host/dbcore.h"

// One typed value. Only the field of its code's kind means anything; a
// value kept in a ZcDbTypedValueList keeps that field alone (a value whose
// code has no kind is kept whole).
struct ZcDbTypedValue {
  enum Kind { kNone, kInt, kReal, kString, kPoint, kHandle };

  // The kind a group code holds: strings 1-4, 6-9, 300-309, 410-419,
  // 430-439, 470-479, 1000-1009 (but 1004); points 10-18, 110-112, 210,
  // 1010-1013; reals 40-59, 140-149, 460-469, 1040-1042; integers 60-79,
  // 90-99, 160-179, 270-299, 370-389, 400-409, 420-429, 440-459, 1060-1071;
  // handles 320-369, 390-399, 480-481. Every other code (0, 5, 100, 102, the
  // Y and Z codes of points, binary chunks...) is kNone: no record takes it.
  static Kind KindOf(int code);
  // The range an integer code admits: 16 bits for 60-79, 170-179, 370-389,
  // 400-409 and 1070; 8 bits for 280-289; 0 or 1 for 290-299; 64 bits for
  // 160-169; 32 bits for the others.
  static bool IntFits(int code, std::int64_t value);

  static ZcDbTypedValue Int(int code, std::int64_t value);
  static ZcDbTypedValue Real(int code, double value);
  static ZcDbTypedValue String(int code, std::string value);
  static ZcDbTypedValue Point(int code, const ZcGePoint3d& value);
  // A link to another object of the drawing, saved as its handle.
  static ZcDbTypedValue Handle(int code, const ZcDbObjectId& value);

  Kind kind() const { return KindOf(code); }
  // True when the code is one a record takes and the value fits it: an
  // integer in its code's range, a finite real or point.
  bool IsValid() const;
  bool operator==(const ZcDbTypedValue&) const = default;

  int code = 0;
  std::int64_t intValue = 0;
  double realValue = 0.0;
  std::string stringValue;
  ZcGePoint3d pointValue;
  ZcDbObjectId idValue;
};

// A list of typed values in order. Consecutive values of one group code
// are kept as a run in one array of their kind, so that a record of a
// million points takes the room of the points and no more, and a caller can
// hand over an array of points without a copy (AppendPoints). Values are
// read as copies (operator[], the iterators) or run by run (run()).
class ZcDbTypedValueList {
 public:
  // A run's values: one array, of the run's kind (a code without a kind
  // keeps whole values).
  using Values = std::variant<std::vector<std::int64_t>, std::vector<double>,
                              std::vector<std::string>, std::vector<ZcGePoint3d>,
                              std::vector<ZcDbObjectId>, std::vector<ZcDbTypedValue>>;
  struct Run {
    int code = 0;
    Values values;
  };

  class const_iterator {
   public:
    using iterator_category = std::input_iterator_tag;
    using value_type = ZcDbTypedValue;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = ZcDbTypedValue;

    const_iterator() = default;
    ZcDbTypedValue operator*() const;
    const_iterator& operator++();
    bool operator==(const const_iterator& o) const { return run_ == o.run_ && at_ == o.at_; }

   private:
    friend class ZcDbTypedValueList;
    const_iterator(const ZcDbTypedValueList* list, std::size_t run) : list_(list), run_(run) {}
    const ZcDbTypedValueList* list_ = nullptr;
    std::size_t run_ = 0;
    std::size_t at_ = 0;
  };

  ZcDbTypedValueList() = default;
  ZcDbTypedValueList(std::initializer_list<ZcDbTypedValue> values);
  explicit ZcDbTypedValueList(const std::vector<ZcDbTypedValue>& values);

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  // A copy of the value at `i`. REQUIRES: i < size(); otherwise throws
  // std::out_of_range.
  ZcDbTypedValue operator[](std::size_t i) const;
  ZcDbTypedValue back() const { return (*this)[size_ - 1]; }
  const_iterator begin() const { return const_iterator(this, 0); }
  const_iterator end() const { return const_iterator(this, runs_.size()); }

  void push_back(const ZcDbTypedValue& value);
  void push_back(ZcDbTypedValue&& value);
  // Appends one point value of `code` for each of `points`, taking the
  // array over without a copy where it starts a run. REQUIRES: `code` holds
  // points.
  void AppendPoints(int code, std::vector<ZcGePoint3d> points);
  // The same for string and handle values. REQUIRES: `code` holds strings,
  // or handles.
  void AppendStrings(int code, std::vector<std::string> strings);
  void AppendHandles(int code, std::vector<ZcDbObjectId> ids);
  void clear();

  // Every value as a copy, in order: a list to change value by value.
  std::vector<ZcDbTypedValue> ToVector() const;

  // The runs in order; run(i) of runCount(). Consecutive values of one code
  // are in one run, whichever way they were appended.
  std::size_t runCount() const { return runs_.size(); }
  const Run& run(std::size_t i) const { return runs_.at(i); }
  static std::size_t RunSize(const Run& run);

  // True when every value is valid (ZcDbTypedValue::IsValid).
  bool IsValid() const;

  // Equal when both hold the same values in the same order.
  bool operator==(const ZcDbTypedValueList& other) const;

 private:
  static ZcDbTypedValue At(const Run& run, std::size_t i);
  template <typename T>
  void AppendArray(int code, std::vector<T> values);
  // The run that `code` continues (made when the last run has another
  // code), holding an array of `code`'s kind.
  Run& RunFor(int code);

  std::vector<Run> runs_;
  std::vector<std::size_t> starts_;  // index of each run's first value
  std::size_t size_ = 0;
};

#endif  // RIRUDIR_PLATFORM_HOST_TYPED_VALUE_H_
