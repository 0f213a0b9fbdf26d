#include "render/chart_record.h"

#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "cad/entities.h"
#include "platform/host/zcad.h"
#include "render/chart_assembly.h"

namespace {

ZcDbDatabase* Drawing() {
  return zcdbHostApplicationServices()->workingDatabase();
}

// What is stored for a chart drawn from `drawn`, asked for as `asked`.
void TakeDrawnUnits(const UIGraph& drawn, UIGraph& asked) {
  // Only units and the legend switch follow the drawn chart. Scales stay as asked, so an Auto
  // scale that drawing turns into a fixed one is still stored as Auto.
  asked.mainUnitX = drawn.mainUnitX;
  asked.auxUnitX = drawn.auxUnitX;
  asked.mainUnitY = drawn.mainUnitY;
  asked.auxUnitY = drawn.auxUnitY;
  asked.mainUnitZ = drawn.mainUnitZ;
  asked.auxUnitZ = drawn.auxUnitZ;
  asked.drawLegend = drawn.drawLegend;
}

// The id of the chart dictionary; with `create`, made when missing. Null
// when there is none (or it could not be made).
ZcDbObjectId ChartDictionary(bool create) {
  ZcDbDictionary* nod = nullptr;
  // Adding an entry needs the parent dictionary open for write; a mere lookup opens it for read
  // and never creates anything.
  if (Drawing()->getNamedObjectsDictionary(nod, create ? ZcDb::kForWrite : ZcDb::kForRead) !=
      Zcad::eOk)
    return ZcDbObjectId();
  ZcDbObjectId id;
  if (nod->getAt(kChartDictionaryName, id) != Zcad::eOk && create) {
    auto* dictionary = new ZcDbDictionary;
    // Once setAt succeeds the drawing owns the new dictionary and it is only closed; after a
    // failure it still belongs to this function and is deleted.
    if (nod->setAt(kChartDictionaryName, dictionary, id) == Zcad::eOk)
      dictionary->close();
    else
      delete dictionary;
  }
  nod->close();
  return id;
}

// Copies `chart`'s definition into `asked` but for the series' points and
// labels, which drawing leaves as they are: Encode takes them from the
// drawn chart, so that a large series is not copied for nothing.
void CopySettings(UIGraph& chart, UIGraph& asked) {
  std::vector<PointList> points(chart.seriesPoints.size());
  std::vector<CStringArray> labels(chart.seriesLabels.size());
  points.swap(chart.seriesPoints);
  labels.swap(chart.seriesLabels);
  CopyDefinition(chart, asked);
  points.swap(chart.seriesPoints);
  labels.swap(chart.seriesLabels);
}

// The definition of `asked` (from CopySettings) with the series of `drawn`.
ZcDbTypedValueList Encode(UIGraph& asked, UIGraph& drawn, const ChartPlacement& placement,
                          ChartSeries series) {
  asked.seriesPoints.swap(drawn.seriesPoints);
  asked.seriesLabels.swap(drawn.seriesLabels);
  // With kGivenToRecord the series are moved into the values, so the swap below returns only what
  // the move left and the caller can no longer count on the chart's points and labels. Otherwise
  // the swap restores them in full.
  ZcDbTypedValueList values = series == ChartSeries::kGivenToRecord
                                  ? EncodeChartDefinition(std::move(asked), placement)
                                  : EncodeChartDefinition(asked, placement);
  asked.seriesPoints.swap(drawn.seriesPoints);
  asked.seriesLabels.swap(drawn.seriesLabels);
  return values;
}

// Links every entity of `ids` that opens for write to `record`.
void LinkEntities(const EntityIdList& ids, const ZcDbObjectId& record) {
  for (const ZcDbObjectId& id : ids) {
    ZcDbEntity* entity = nullptr;
    // An entity skipped here gets no link, so the lookups by reactor will not find it as part of
    // the chart.
    if (zcdbOpenZcDbEntity(entity, id, ZcDb::kForWrite) != Zcad::eOk) continue;
    entity->addPersistentReactor(record);
    entity->close();
  }
}

// Replaces the contents of an existing record; its id stays the same, so links to it remain valid.
// The error text is touched only on failure.
bool WriteRecord(const ZcDbObjectId& record, ZcDbTypedValueList values, std::string& error) {
  ZcDbXrecord* xrecord = nullptr;
  Zcad::ErrorStatus es = zcdbOpenObject(xrecord, record, ZcDb::kForWrite);
  if (es == Zcad::eOk) {
    es = xrecord->setValues(std::move(values));
    xrecord->close();
  }
  if (es != Zcad::eOk) error = std::string("chart record: ") + zcadErrorStatusText(es);
  return es == Zcad::eOk;
}

}  // namespace

// The result tells whether the chart was drawn, not whether it was recorded: when the dictionary
// or record cannot be written, the chart stays in the drawing without a link and the result is
// still true.
bool DrawRecordedChartAt(UIGraph& chart, const ZcGePoint3d& insertion, ChartSeries series) {
  UIGraph asked;
  // Must come before drawing, which changes the working model.
  CopySettings(chart, asked);
  if (!DrawWholeChartAt(chart, insertion)) return false;
  TakeDrawnUnits(chart, asked);
  const ZcDbObjectId dictionaryId = ChartDictionary(true);
  ZcDbDictionary* dictionary = nullptr;
  if (zcdbOpenObject(dictionary, dictionaryId, ZcDb::kForWrite) != Zcad::eOk) return true;
  auto* xrecord = new ZcDbXrecord;
  ZcDbObjectId record;
  // If either step fails, the record has not entered the dictionary and is still owned here, hence
  // the delete. Its name is not needed later, since records are recognised by their owner.
  if (xrecord->setValues(Encode(asked, chart, {insertion, chart.entityIds}, series)) != Zcad::eOk ||
      dictionary->setAt("*", xrecord, record) != Zcad::eOk) {
    delete xrecord;
    dictionary->close();
    return true;
  }
  xrecord->close();
  dictionary->close();
  // Linking needs the id that setAt has just assigned.
  LinkEntities(chart.entityIds, record);
  return true;
}

// Returns a null id when the drawing has no chart dictionary, the entity does not open or none of
// its reactors is a chart record.
ZcDbObjectId FindChartRecord(const ZcDbObjectId& entityId) {
  const ZcDbObjectId dictionary = ChartDictionary(false);
  if (dictionary.isNull()) return ZcDbObjectId();
  ZcDbEntity* entity = nullptr;
  if (zcdbOpenZcDbEntity(entity, entityId, ZcDb::kForRead) != Zcad::eOk) return ZcDbObjectId();
  const ZcDbObjectIdArray reactors = entity->getPersistentReactors();
  entity->close();
  for (const ZcDbObjectId& id : reactors) {
    ZcDbXrecord* xrecord = nullptr;
    if (zcdbOpenObject(xrecord, id, ZcDb::kForRead) != Zcad::eOk) continue;
    // Other features may attach records as reactors too; only one owned by the chart dictionary
    // counts.
    const bool ours = xrecord->ownerId() == dictionary;
    xrecord->close();
    if (ours) return id;
  }
  return ZcDbObjectId();
}

bool ReadChartRecord(const ZcDbObjectId& record, UIGraph& chart, ChartPlacement& placement,
                     std::string& error) {
  ZcDbXrecord* xrecord = nullptr;
  if (Zcad::ErrorStatus es = zcdbOpenObject(xrecord, record, ZcDb::kForRead); es != Zcad::eOk) {
    error = std::string("chart record: ") + zcadErrorStatusText(es);
    return false;
  }
  const bool ok = DecodeChartDefinition(xrecord->values(), chart, placement, error);
  xrecord->close();
  if (!ok) error = "chart record: " + error;
  return ok;
}

// Walks the whole model space, so the cost grows with the drawing and not with the chart; entities
// in other spaces are not found.
EntityIdList ChartEntities(const ZcDbObjectId& record) {
  EntityIdList ids;
  ZcDbBlockTableRecord* space = nullptr;
  if (zcdbOpenObject(space, Drawing()->modelSpaceId(), ZcDb::kForRead) != Zcad::eOk) return ids;
  ZcDbBlockTableRecordIterator* raw = nullptr;
  space->newIterator(raw);
  std::unique_ptr<ZcDbBlockTableRecordIterator> it(raw);
  // The iterator stays null if it could not be made, and the list is then empty.
  for (; it && !it->done(); it->step()) {
    ZcDbEntity* entity = nullptr;
    if (it->getEntity(entity, ZcDb::kForRead) != Zcad::eOk) continue;
    if (entity->hasPersistentReactor(record)) ids.append(entity->objectId());
    entity->close();
  }
  space->close();
  return ids;
}

bool RedrawRecordedChart(UIGraph& chart, const ZcDbObjectId& record, std::string& error) {
  UIGraph old;
  ChartPlacement placement;
  if (!ReadChartRecord(record, old, placement, error)) return false;
  UIGraph asked;
  CopySettings(chart, asked);
  // Found before the new chart is drawn, so that only the old entities are
  // in the list: those linked to the record, and those it lists that lost
  // their link (a program that drops reactors), which are the chart's all
  // the same and would otherwise stay beside its new drawing.
  EntityIdList oldEntities = ChartEntities(record);
  std::set<ZcDbObjectId> linked;
  for (int i = 0; i < oldEntities.length(); ++i) linked.insert(oldEntities[i]);
  for (int i = 0; i < placement.entities.length(); ++i) {
    const ZcDbObjectId id = placement.entities[i];
    ZcDbEntity* entity = nullptr;
    if (id.isNull() || linked.count(id) > 0 ||
        zcdbOpenZcDbEntity(entity, id, ZcDb::kForRead) != Zcad::eOk)
      continue;
    const bool inModelSpace = entity->ownerId() == Drawing()->modelSpaceId();
    entity->close();
    if (inModelSpace && linked.insert(id).second) oldEntities.append(id);
  }
  if (!DrawWholeChartAt(chart, placement.insertion)) return false;
  TakeDrawnUnits(chart, asked);
  if (!WriteRecord(record,
                   Encode(asked, chart, {placement.insertion, chart.entityIds}, ChartSeries::kKept),
                   error)) {
    EraseEntities(chart.entityIds);
    return false;
  }
  EraseEntities(oldEntities);
  LinkEntities(chart.entityIds, record);
  return true;
}
