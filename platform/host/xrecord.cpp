#include "platform/host/xrecord.h"

#include <cmath>
#include <limits>

#include "platform/host/store.h"

ZCRX_DEFINE_MEMBERS(ZcDbXrecord, ZcDbObject, "XRECORD")

namespace {

bool In(int code, int lo, int hi) {
  return code >= lo && code <= hi;
}

template <typename T>
bool FitsIn(std::int64_t value) {
  return value >= std::numeric_limits<T>::min() && value <= std::numeric_limits<T>::max();
}

}  // namespace

ZcDbTypedValue::Kind ZcDbTypedValue::KindOf(int code) {
  if (In(code, 1, 4) || In(code, 6, 9) || In(code, 300, 309) || In(code, 410, 419) ||
      In(code, 430, 439) || In(code, 470, 479) || (In(code, 1000, 1009) && code != 1004))
    return kString;
  if (In(code, 10, 18) || In(code, 110, 112) || code == 210 || In(code, 1010, 1013))
    return kPoint;
  if (In(code, 40, 59) || In(code, 140, 149) || In(code, 460, 469) || In(code, 1040, 1042))
    return kReal;
  if (In(code, 60, 79) || In(code, 90, 99) || In(code, 160, 179) || In(code, 270, 299) ||
      In(code, 370, 389) || In(code, 400, 409) || In(code, 420, 429) || In(code, 440, 459) ||
      In(code, 1060, 1071))
    return kInt;
  if (In(code, 320, 369) || In(code, 390, 399) || In(code, 480, 481)) return kHandle;
  return kNone;
}

bool ZcDbTypedValue::IntFits(int code, std::int64_t value) {
  if (In(code, 60, 79) || In(code, 170, 179) || In(code, 370, 389) || In(code, 400, 409) ||
      code == 1070)
    return FitsIn<std::int16_t>(value);
  if (In(code, 280, 289)) return FitsIn<std::int8_t>(value);
  if (In(code, 290, 299)) return value == 0 || value == 1;
  if (In(code, 160, 169)) return true;
  return FitsIn<std::int32_t>(value);
}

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
    case kString:
    case kHandle:
      return true;
  }
  return false;
}

Zcad::ErrorStatus ZcDbXrecord::setValues(ZcDbTypedValueList values) {
  if (Zcad::ErrorStatus es = assertWriteEnabled(); es != Zcad::eOk) return es;
  for (const ZcDbTypedValue& v : values)
    if (!v.IsValid()) return Zcad::eInvalidInput;
  values_ = std::move(values);
  return Zcad::eOk;
}
