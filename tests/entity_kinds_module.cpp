// A module for the host program's own tests, loaded like any module. Its
// commands (group "EntityKinds"):
//   KINDS      one entity of every kind the host has, on two layers, with
//              colours, linetypes, linetype scales and a lineweight, plus an
//              erased line that no output may show;
//   MANYLINES  asks for a count and draws that many lines;
//   LEAVEOPEN  draws a line and leaves it open (a module fault the host's
//              open-object check must report).
#include <cmath>
#include <new>

#include "platform/host/zcad.h"

namespace {

constexpr char kGroup[] = "EntityKinds";

// Model space, opened for write; the caller closes it.
ZcDbBlockTableRecord* OpenModelSpace() {
  ZcDbBlockTable* table = nullptr;
  ZcDbDatabase* db = zcdbHostApplicationServices()->workingDatabase();
  if (db->getBlockTable(table, ZcDb::kForRead) != Zcad::eOk) return nullptr;
  ZcDbBlockTableRecord* space = nullptr;
  table->getAt(ZCDB_MODEL_SPACE, space, ZcDb::kForWrite);
  table->close();
  return space;
}

ZcDbObjectId Append(ZcDbBlockTableRecord* space, ZcDbEntity* entity, bool close = true) {
  ZcDbObjectId id;
  if (space->appendZcDbEntity(id, entity) != Zcad::eOk) {
    delete entity;
    return id;
  }
  if (close) entity->close();
  return id;
}

template <typename T>
T* Styled(T* entity, const char* layer, int color, const char* linetype = "ByLayer",
          double scale = 1.0) {
  entity->setLayer(layer);
  entity->setColorIndex(static_cast<std::uint16_t>(color));
  entity->setLinetype(linetype);
  entity->setLinetypeScale(scale);
  return entity;
}

void Kinds() {
  ZcDbDatabase* db = zcdbHostApplicationServices()->workingDatabase();
  db->loadLineTypeFile("DASHED", "zwcad.lin");
  db->loadLineTypeFile("CENTER", "zwcad.lin");
  zchost::AddLayer("Osie", 1, "CENTER");
  zchost::AddLayer("Opisy\xC5\x82", 4, "Continuous");
  ZcDbBlockTableRecord* space = OpenModelSpace();
  if (space == nullptr) return;

  Append(space, Styled(new ZcDbLine(ZcGePoint3d(0, 0, 0), ZcGePoint3d(100, 50, 0)), "Osie", 256));
  Append(space, Styled(new ZcDbArc(ZcGePoint3d(50, 50, 0), 20, 0, std::acos(-1.0) / 2), "0", 1,
                       "DASHED", 2.0));
  auto* circle = Styled(new ZcDbCircle(ZcGePoint3d(150, 50, 0), ZcGeVector3d::kZAxis, 10), "0", 3);
  circle->setLineWeight(ZcDb::kLnWt050);
  Append(space, circle);

  auto* poly = Styled(new ZcDbPolyline(), "0", 5, "DASHED", 0.5);
  poly->addVertexAt(0, ZcGePoint2d(0, 100), 0.0, 0.5, 1.0);
  poly->addVertexAt(1, ZcGePoint2d(40, 100), 0.5);
  poly->addVertexAt(2, ZcGePoint2d(40, 140));
  poly->addVertexAt(3, ZcGePoint2d(0, 140));
  poly->setClosed(true);
  Append(space, poly);

  ZcGePoint3dArray points3d = {ZcGePoint3d(0, 0, 0), ZcGePoint3d(10, 10, 5),
                               ZcGePoint3d(20, 0, 10)};
  Append(space, Styled(new ZcDb3dPolyline(ZcDb::k3dSimplePoly, points3d), "0", 6));
  Append(space, Styled(new ZcDbPoint(ZcGePoint3d(200, 20, 0)), "0", 2));

  auto* text = Styled(new ZcDbMText(), "Opisy\xC5\x82", 256);
  text->setContents(
      "Wsp\xC3\xB3\xC5\x82"
      "czynnik korelacji\\P{\\H0.7x;R\\S2^;} = 0,98");
  text->setLocation(ZcGePoint3d(60, 160, 0));
  text->setTextHeight(5.0);
  text->setAttachment(ZcDbMText::kMiddleCenter);
  text->setRotation(0.3);
  Append(space, text);

  auto* square = Styled(new ZcDbPolyline(), "0", 8);
  square->addVertexAt(0, ZcGePoint2d(100, 100));
  square->addVertexAt(1, ZcGePoint2d(140, 100));
  square->addVertexAt(2, ZcGePoint2d(140, 140));
  square->addVertexAt(3, ZcGePoint2d(100, 140));
  square->setClosed(true);
  ZcDbObjectId square_id = Append(space, square);
  auto* hatch = Styled(new ZcDbHatch(), "0", 9);
  hatch->setPattern(ZcDbHatch::kPreDefined, "ANSI31");
  hatch->setPatternScale(2.0);
  hatch->setAssociative(true);
  hatch->appendLoop(ZcDbHatch::kExternal, ZcDbObjectIdArray{square_id});
  hatch->evaluateHatch();
  Append(space, hatch);

  auto* leader = Styled(new ZcDbLeader(), "0", 1);
  leader->appendVertex(ZcGePoint3d(160, 120, 0));
  leader->appendVertex(ZcGePoint3d(180, 140, 0));
  leader->appendVertex(ZcGePoint3d(200, 140, 0));
  leader->setDimscale(2.0);
  leader->setDimasz(3.0);
  Append(space, leader);

  auto* erased = new ZcDbLine(ZcGePoint3d(-50, -50, 0), ZcGePoint3d(-60, -60, 0));
  if (Append(space, erased, false).isValid()) {
    erased->erase();
    erased->close();
  }
  space->close();
}

void ManyLines() {
  // Integer prompts take 16-bit values only; a count of a million is a real.
  double count = 0.0;
  if (zcedGetReal("\nNumber of lines: ", &count) != RTNORM || !(count >= 0.0 && count <= 1e8)) {
    return;
  }
  ZcDbBlockTableRecord* space = OpenModelSpace();
  if (space == nullptr) return;
  for (int i = 0; i < count; ++i) {
    double x = i * 0.1, y = i * 0.01;
    Append(space, new ZcDbLine(ZcGePoint3d(x, y, 0), ZcGePoint3d(x + 0.5, y + 0.3, 0)));
  }
  space->close();
}

// Fails as a command does when memory runs out.
[[noreturn]] void OutOfMemory() {
  throw std::bad_alloc();
}

void LeaveOpen() {
  ZcDbBlockTableRecord* space = OpenModelSpace();
  if (space == nullptr) return;
  Append(space, new ZcDbLine(ZcGePoint3d(0, 0, 0), ZcGePoint3d(1, 1, 0)), false);
  space->close();
}

}  // namespace

extern "C" __attribute__((visibility("default"))) ZcRx::AppRetCode zcrxEntryPoint(
    ZcRx::AppMsgCode msg, void* appId) {
  if (msg == ZcRx::kInitAppMsg) {
    zcrxRegisterAppMDIAware(appId);
    zcedRegCmds->addCommand(kGroup, "KINDS", "KINDS", ZCRX_CMD_MODAL, &Kinds);
    zcedRegCmds->addCommand(kGroup, "MANYLINES", "MANYLINES", ZCRX_CMD_MODAL, &ManyLines);
    zcedRegCmds->addCommand(kGroup, "LEAVEOPEN", "LEAVEOPEN", ZCRX_CMD_MODAL, &LeaveOpen);
    zcedRegCmds->addCommand(kGroup, "OUTOFMEMORY", "OUTOFMEMORY", ZCRX_CMD_MODAL, &OutOfMemory);
  } else if (msg == ZcRx::kUnloadAppMsg) {
    zcedRegCmds->removeGroup(kGroup);
  }
  return ZcRx::kRetOK;
}
