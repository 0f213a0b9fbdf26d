// Records of typed values: the host's way of keeping a module's own data in
// a drawing. An xrecord holds a list of (group code, value) pairs; the group
// code fixes the value's kind by the DXF ranges, so that the record is saved
// and read back as DXF groups without any knowledge of what it means.
#ifndef RIRUDIR_PLATFORM_HOST_XRECORD_H_
#define RIRUDIR_PLATFORM_HOST_XRECORD_H_

#include <cstdint>
#include <string>
#include <vector>

#include "platform/host/dbcore.h"

// One typed value of a record.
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

using ZcDbTypedValueList = std::vector<ZcDbTypedValue>;

// A record of typed values, kept in a dictionary (dictionary.h).
class ZcDbXrecord : public ZcDbObject {
 public:
  ZCRX_DECLARE_MEMBERS(ZcDbXrecord)
  ZcDbXrecord() = default;

  const ZcDbTypedValueList& values() const { return values_; }
  // Replaces the values. eNotOpenForWrite unless open for write (or not in a
  // drawing yet); eInvalidInput, record unchanged, when any value is not
  // valid (ZcDbTypedValue::IsValid).
  Zcad::ErrorStatus setValues(ZcDbTypedValueList values);

  ZcRxObject* clone() const override { return new ZcDbXrecord(*this); }

 private:
  ZcDbXrecord(const ZcDbXrecord&) = default;
  ZcDbTypedValueList values_;
};

#endif  // RIRUDIR_PLATFORM_HOST_XRECORD_H_
