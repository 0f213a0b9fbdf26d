/*
 * Replaces a record's values only after checking write access and then validity, so a refusal
 * changes nothing.
 */
#include "platform/host/xrecord.h"

#include "platform/host/store.h"

ZCRX_DEFINE_MEMBERS(ZcDbXrecord, ZcDbObject, "XRECORD")

Zcad::ErrorStatus ZcDbXrecord::setValues(ZcDbTypedValueList values) {
  if (Zcad::ErrorStatus es = assertWriteEnabled(); es != Zcad::eOk) return es;
  if (!values.IsValid()) return Zcad::eInvalidInput;
  values_ = std::move(values);
  return Zcad::eOk;
}
