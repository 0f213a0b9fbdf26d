// Telling whether a simple entity's record (a line, point, circle, arc or
// lightweight polyline) is what the writer writes for what the host makes
// of it, so that it need not be kept beside the host's model.
#ifndef RIRUDIR_APP_CADHOST_DXF_DXF_AS_WRITTEN_H_
#define RIRUDIR_APP_CADHOST_DXF_DXF_AS_WRITTEN_H_

#include "app/cadhost/dxf/dxf_builder.h"
#include "app/cadhost/dxf/dxf_scan.h"

namespace cadhost {

// Whether the groups of a simple entity's record are those the writer
// writes for what the host makes of it, in the writer's order (each
// optional): then the host's model holds the record whole, and it is not
// kept (DxfKept::records). Anything else — a group the writer does not
// write (a thickness, reactors, an owner, extended data), another order,
// a value the host changes (a radius of 0, a normal not quite along Z,
// polyline flags beyond "closed") — keeps the record.
bool WrittenAsRead(const DxfRecord& record, DxfSimple::Kind kind);

}  // namespace cadhost

#endif  // RIRUDIR_APP_CADHOST_DXF_DXF_AS_WRITTEN_H_
