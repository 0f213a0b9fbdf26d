/*
 * Sorts group codes into kinds and stores lists of typed values as runs, one array for each
 * stretch of equal codes. KindOf steers the storage: RunFor makes the array that suits a code, and
 * from then on the variant's index tells push_back, At and IsValid which field counts. Three
 * members change together: runs_, starts_ (the list position where each run begins) and size_. A
 * new run's start is the size_ before its values are counted, and a finished append leaves no run
 * empty, which iteration and the lookup in operator[] rely on.
 */
#include "platform/host/typed_value.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <utility>

namespace {

bool In(int code, int lo, int hi) {
  return code >= lo && code <= hi;
}

// Compares in 64 bits, before any narrowing: 40000 is refused for int16_t, whose maximum is 32767,
// where a cast first would have turned it into -25536.
template <typename T>
bool FitsIn(std::int64_t value) {
  return value >= std::numeric_limits<T>::min() && value <= std::numeric_limits<T>::max();
}

}  // namespace

// The ranges do not overlap, so the order of the tests does not affect the result. Keep it so when
// adding a range.
ZcDbTypedValue::Kind ZcDbTypedValue::KindOf(int code) {
  if (In(code, 1, 4) || In(code, 6, 9) || In(code, 300, 309) || In(code, 410, 419) ||
      In(code, 430, 439) || In(code, 470, 479) || (In(code, 1000, 1009) && code != 1004))
    return kString;
  if (In(code, 10, 18) || In(code, 110, 112) || code == 210 || In(code, 1010, 1013)) return kPoint;
  if (In(code, 40, 59) || In(code, 140, 149) || In(code, 460, 469) || In(code, 1040, 1042))
    return kReal;
  if (In(code, 60, 79) || In(code, 90, 99) || In(code, 160, 179) || In(code, 270, 299) ||
      In(code, 370, 389) || In(code, 400, 409) || In(code, 420, 429) || In(code, 440, 459) ||
      In(code, 1060, 1071))
    return kInt;
  if (In(code, 320, 369) || In(code, 390, 399) || In(code, 480, 481)) return kHandle;
  return kNone;
}

// Looks at the width only, not at whether the code holds integers: code 40 would get the 32-bit
// range. IsValid therefore asks for the kind first.
bool ZcDbTypedValue::IntFits(int code, std::int64_t value) {
  if (In(code, 60, 79) || In(code, 170, 179) || In(code, 370, 389) || In(code, 400, 409) ||
      code == 1070)
    return FitsIn<std::int16_t>(value);
  if (In(code, 280, 289)) return FitsIn<std::int8_t>(value);
  if (In(code, 290, 299)) return value == 0 || value == 1;
  if (In(code, 160, 169)) return true;
  return FitsIn<std::int32_t>(value);
}

// The factories set the code and one field without checking that they agree. Int(10, 5) is of kind
// kPoint, so a list would store its default pointValue and drop the 5.
ZcDbTypedValue ZcDbTypedValue::Int(int code, std::int64_t value) {
  ZcDbTypedValue v;
  v.code = code;
  v.intValue = value;
  return v;
}
ZcDbTypedValue ZcDbTypedValue::Real(int code, double value) {
  ZcDbTypedValue v;
  v.code = code;
  v.realValue = value;
  return v;
}
ZcDbTypedValue ZcDbTypedValue::String(int code, std::string value) {
  ZcDbTypedValue v;
  v.code = code;
  v.stringValue = std::move(value);
  return v;
}
ZcDbTypedValue ZcDbTypedValue::Point(int code, const ZcGePoint3d& value) {
  ZcDbTypedValue v;
  v.code = code;
  v.pointValue = value;
  return v;
}
ZcDbTypedValue ZcDbTypedValue::Handle(int code, const ZcDbObjectId& value) {
  ZcDbTypedValue v;
  v.code = code;
  v.idValue = value;
  return v;
}

bool ZcDbTypedValue::IsValid() const {
  switch (kind()) {
    case kNone:
      return false;
    case kInt:
      return IntFits(code, intValue);
    case kReal:
      return std::isfinite(realValue);
    case kPoint:
      return pointValue.isFinite();
    // Strings and handles pass whatever they hold, the empty string and the default id included.
    case kString:
    case kHandle:
      return true;
  }
  return false;
}

namespace {

// The index of a run's array for a value of `kind`.
constexpr std::size_t ArrayOf(ZcDbTypedValue::Kind kind) {
  // These numbers are the positions of the alternatives in Values. The case labels and std::get
  // calls below use the same order, so a change to the variant must be made in all of them.
  switch (kind) {
    case ZcDbTypedValue::kInt:
      return 0;
    case ZcDbTypedValue::kReal:
      return 1;
    case ZcDbTypedValue::kString:
      return 2;
    case ZcDbTypedValue::kPoint:
      return 3;
    case ZcDbTypedValue::kHandle:
      return 4;
    case ZcDbTypedValue::kNone:
      break;
  }
  return 5;
}

// The type of the vector returned selects the variant's alternative, so a fresh run has the index
// that ArrayOf gives for its kind.
ZcDbTypedValueList::Values EmptyArray(ZcDbTypedValue::Kind kind) {
  switch (ArrayOf(kind)) {
    case 0:
      return std::vector<std::int64_t>();
    case 1:
      return std::vector<double>();
    case 2:
      return std::vector<std::string>();
    case 3:
      return std::vector<ZcGePoint3d>();
    case 4:
      return std::vector<ZcDbObjectId>();
  }
  return std::vector<ZcDbTypedValue>();
}

}  // namespace

// Values go in one at a time so that neighbours join: codes 90, 90, 40 make two runs.
ZcDbTypedValueList::ZcDbTypedValueList(std::initializer_list<ZcDbTypedValue> values) {
  for (const ZcDbTypedValue& v : values) push_back(v);
}

ZcDbTypedValueList::ZcDbTypedValueList(const std::vector<ZcDbTypedValue>& values) {
  for (const ZcDbTypedValue& v : values) push_back(v);
}

std::size_t ZcDbTypedValueList::RunSize(const Run& run) {
  return std::visit([](const auto& array) { return array.size(); }, run.values);
}

// Rebuilds a value from the run's code and one array element; its other fields have their
// defaults, whatever the value pushed had in them. The caller keeps `i` below the run's size.
ZcDbTypedValue ZcDbTypedValueList::At(const Run& run, std::size_t i) {
  switch (run.values.index()) {
    case 0:
      return ZcDbTypedValue::Int(run.code, std::get<0>(run.values)[i]);
    case 1:
      return ZcDbTypedValue::Real(run.code, std::get<1>(run.values)[i]);
    case 2:
      return ZcDbTypedValue::String(run.code, std::get<2>(run.values)[i]);
    case 3:
      return ZcDbTypedValue::Point(run.code, std::get<3>(run.values)[i]);
    case 4:
      return ZcDbTypedValue::Handle(run.code, std::get<4>(run.values)[i]);
  }
  return std::get<5>(run.values)[i];
}

ZcDbTypedValue ZcDbTypedValueList::operator[](std::size_t i) const {
  if (i >= size_) throw std::out_of_range("ZcDbTypedValueList: index past the end");
  // Finds the last run that starts at or before `i`. With starts_ {0, 1, 3} and i = 2, the first
  // start above 2 is at position 2, so the value is in run 1 at offset 2 - 1 = 1. The first start
  // is 0, so the subtraction cannot go below zero.
  const auto after = std::upper_bound(starts_.begin(), starts_.end(), i);
  const std::size_t run = static_cast<std::size_t>(after - starts_.begin()) - 1;
  return At(runs_[run], i - starts_[run]);
}

ZcDbTypedValue ZcDbTypedValueList::const_iterator::operator*() const {
  return At(list_->runs_[run_], at_);
}

ZcDbTypedValueList::const_iterator& ZcDbTypedValueList::const_iterator::operator++() {
  // After the last value of the last run this gives (runs_.size(), 0), which is what end() holds.
  // An empty run would be stepped into and never matched.
  if (++at_ == RunSize(list_->runs_[run_])) {
    ++run_;
    at_ = 0;
  }
  return *this;
}

// Only the last run can be continued, since joining an earlier one would change the order. A new
// run is empty, so the caller must add a value at once.
ZcDbTypedValueList::Run& ZcDbTypedValueList::RunFor(int code) {
  if (runs_.empty() || runs_.back().code != code) {
    starts_.push_back(size_);
    runs_.push_back({code, EmptyArray(ZcDbTypedValue::KindOf(code))});
  }
  return runs_.back();
}

void ZcDbTypedValueList::push_back(const ZcDbTypedValue& value) {
  push_back(ZcDbTypedValue(value));
}

void ZcDbTypedValueList::push_back(ZcDbTypedValue&& value) {
  Values& values = RunFor(value.code).values;
  switch (values.index()) {
    case 0:
      std::get<0>(values).push_back(value.intValue);
      break;
    case 1:
      std::get<1>(values).push_back(value.realValue);
      break;
    case 2:
      std::get<2>(values).push_back(std::move(value.stringValue));
      break;
    case 3:
      std::get<3>(values).push_back(value.pointValue);
      break;
    case 4:
      std::get<4>(values).push_back(value.idValue);
      break;
    default:
      // The whole value is kept, with all its fields, because its code names none of them.
      std::get<5>(values).push_back(std::move(value));
      break;
  }
  ++size_;
}

// The new run's alternative comes from T here, not from KindOf, so T must be the element type of
// the code's kind.
template <typename T>
void ZcDbTypedValueList::AppendArray(int code, std::vector<T> values) {
  // An empty array must not start a run.
  if (values.empty()) return;
  // Counted before the move, which leaves `values` empty.
  const std::size_t count = values.size();
  if (runs_.empty() || runs_.back().code != code) {
    starts_.push_back(size_);
    runs_.push_back({code, std::move(values)});
  } else {
    auto& run = std::get<std::vector<T>>(runs_.back().values);
    run.insert(run.end(), std::make_move_iterator(values.begin()),
               std::make_move_iterator(values.end()));
  }
  size_ += count;
}

void ZcDbTypedValueList::AppendPoints(int code, std::vector<ZcGePoint3d> points) {
  AppendArray(code, std::move(points));
}

void ZcDbTypedValueList::AppendStrings(int code, std::vector<std::string> strings) {
  AppendArray(code, std::move(strings));
}

void ZcDbTypedValueList::AppendHandles(int code, std::vector<ZcDbObjectId> ids) {
  AppendArray(code, std::move(ids));
}

void ZcDbTypedValueList::clear() {
  runs_.clear();
  starts_.clear();
  size_ = 0;
}

std::vector<ZcDbTypedValue> ZcDbTypedValueList::ToVector() const {
  std::vector<ZcDbTypedValue> out;
  out.reserve(size_);
  for (const ZcDbTypedValue& v : *this) out.push_back(v);
  return out;
}

// Checks the arrays in place, without building values. Runs of strings and handles need no check,
// and a run of a code without a kind fails at its first value.
bool ZcDbTypedValueList::IsValid() const {
  for (const Run& run : runs_) {
    switch (run.values.index()) {
      case 0:
        for (std::int64_t v : std::get<0>(run.values))
          if (!ZcDbTypedValue::IntFits(run.code, v)) return false;
        break;
      case 1:
        for (double v : std::get<1>(run.values))
          if (!std::isfinite(v)) return false;
        break;
      case 3:
        for (const ZcGePoint3d& p : std::get<3>(run.values))
          if (!p.isFinite()) return false;
        break;
      case 5:
        for (const ZcDbTypedValue& v : std::get<5>(run.values))
          if (!v.IsValid()) return false;
        break;
      default:
        break;
    }
  }
  return true;
}

// The sizes are compared first so that std::equal cannot run past the end of `other`. A NaN real
// makes a list unequal even to itself.
bool ZcDbTypedValueList::operator==(const ZcDbTypedValueList& other) const {
  return size_ == other.size_ && std::equal(begin(), end(), other.begin());
}
