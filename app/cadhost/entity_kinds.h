// One switch over the host's entity kinds for the drawing writers (DXF and
// SVG): `visit` is called with the entity as its own class. Kinds the
// writers do not know (vertices on their own) are passed over.
#ifndef RIRUDIR_APP_CADHOST_ENTITY_KINDS_H_
#define RIRUDIR_APP_CADHOST_ENTITY_KINDS_H_

#include "platform/host/zcad.h"

namespace cadhost {

template <typename Visit>
void VisitEntity(const ZcDbEntity& e, Visit&& visit) {
  if (auto* line = ZcDbLine::cast(&e)) {
    visit(*line);
  } else if (auto* arc = ZcDbArc::cast(&e)) {
    visit(*arc);
  } else if (auto* circle = ZcDbCircle::cast(&e)) {
    visit(*circle);
  } else if (auto* point = ZcDbPoint::cast(&e)) {
    visit(*point);
  } else if (auto* poly = ZcDbPolyline::cast(&e)) {
    visit(*poly);
  } else if (auto* poly3d = ZcDb3dPolyline::cast(&e)) {
    visit(*poly3d);
  } else if (auto* text = ZcDbMText::cast(&e)) {
    visit(*text);
  } else if (auto* single = ZcDbText::cast(&e)) {
    visit(*single);
  } else if (auto* hatch = ZcDbHatch::cast(&e)) {
    visit(*hatch);
  } else if (auto* leader = ZcDbLeader::cast(&e)) {
    visit(*leader);
  }
}

}  // namespace cadhost

#endif  // RIRUDIR_APP_CADHOST_ENTITY_KINDS_H_
