/*
 * Writes each entity's common properties, then a geometry part whose form depends on its type.
 * Entities are opened for read one at a time and closed before the next. Every coordinate and size
 * passes through Num, so rounding noise near zero does not change the text.
 */
#include "render/entity_dump.h"

#include <cmath>
#include <cstdio>

#include "platform/host/zcad.h"

namespace {

std::string Num(double v) {
  if (v == 0) v = 0;  // -0 prints as 0
  // A result such as 6e-17, where exact arithmetic gives 0, would otherwise print in exponent
  // form. Small negatives such as -1e-12 become plain 0 as well.
  if (std::fabs(v) < 5e-10) v = 0;
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.6g", v);
  return buffer;
}

std::string Pt(const ZcGePoint3d& p) {
  return "(" + Num(p.x) + "," + Num(p.y) + "," + Num(p.z) + ")";
}

std::string Geometry(const ZcDbEntity* e) {
  if (const ZcDbLine* line = ZcDbLine::cast(e)) {
    return Pt(line->startPoint()) + "-" + Pt(line->endPoint());
  }
  if (const ZcDb3dPolyline* poly = ZcDb3dPolyline::cast(e)) {
    std::string out;
    for (const ZcGePoint3d& p : poly->vertexPositions()) out += (out.empty() ? "" : "-") + Pt(p);
    return out;
  }
  if (const ZcDbLeader* leader = ZcDbLeader::cast(e)) {
    std::string out;
    for (int i = 0; i < leader->numVertices(); ++i) {
      out += (i ? "-" : "") + Pt(leader->vertexAt(i));
    }
    return out;
  }
  if (const ZcDbMText* text = ZcDbMText::cast(e)) {
    return Pt(text->location()) + " h=" + Num(text->textHeight()) +
           " att=" + std::to_string(static_cast<int>(text->attachment())) +
           " rot=" + Num(text->rotation()) + " \"" + text->contents() + "\"";
  }
  // Other types are described by the corners of their extents; without extents the geometry part
  // is empty and the line ends in a space.
  ZcDbExtents box;
  if (e->getGeomExtents(box) == Zcad::eOk) return Pt(box.minPoint()) + ".." + Pt(box.maxPoint());
  return "";
}

}  // namespace

std::string DumpEntities(const EntityIdList& ids) {
  std::string out;
  for (const ZcDbObjectId& id : ids) {
    ZcDbEntity* e = nullptr;
    if (zcdbOpenZcDbEntity(e, id, ZcDb::kForRead) != Zcad::eOk) {
      out += "UNOPENED\n";
      continue;
    }
    // The casts only test the type here; an entity matching none of them is named by its runtime
    // class.
    std::string kind = ZcDbLine::cast(e)         ? "LINE"
                       : ZcDb3dPolyline::cast(e) ? "POLYLINE3D"
                       : ZcDbLeader::cast(e)     ? "LEADER"
                       : ZcDbMText::cast(e)      ? "MTEXT"
                                                 : e->isA()->name();
    out += kind + " layer=" + e->layer() + " color=" + std::to_string(e->colorIndex()) +
           " ltype=" + e->linetype() + " ltscale=" + Num(e->linetypeScale()) + " " + Geometry(e) +
           "\n";
    e->close();
  }
  return out;
}
