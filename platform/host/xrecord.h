// Records of typed values: the host's way of keeping a module's own data in
// a drawing. An xrecord holds a list of (group code, value) pairs
// (typed_value.h), saved and read back as DXF groups.
#ifndef RIRUDIR_PLATFORM_HOST_XRECORD_H_
#define RIRUDIR_PLATFORM_HOST_XRECORD_H_

#include "platform/host/dbcore.h"
#include "platform/host/typed_value.h"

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
