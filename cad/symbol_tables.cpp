#include "cad/symbol_tables.h"

namespace {

// Asked for on each call instead of being kept, so the functions follow a change of the working
// drawing.
ZcDbDatabase* WorkingDatabase() {
  return zcdbHostApplicationServices()->workingDatabase();
}

// Appends the name of every record of an open table, in table order.
void AppendRecordNames(const ZcDbSymbolTable& table, CStringArray& names) {
  ZcDbSymbolTableIterator* iterator = nullptr;
  // The two flags start the iterator at the beginning and make it skip erased records.
  if (table.newIterator(iterator, true, true) != Zcad::eOk) return;
  for (; !iterator->done(); iterator->step()) {
    ZcDbSymbolTableRecord* record = nullptr;
    // A record that cannot be opened is left out of the list; continue still runs step, so the
    // loop moves on.
    if (iterator->getRecord(record, ZcDb::kForRead) != Zcad::eOk) continue;
    names.Add(record->name());
    record->close();
  }
  // newIterator hands the iterator over to the caller, so it is deleted here.
  delete iterator;
}

}  // namespace

void ListLayerNames(CStringArray& names) {
  ZcDbLayerTable* table = nullptr;
  if (WorkingDatabase()->getLayerTable(table, ZcDb::kForRead) != Zcad::eOk) return;
  AppendRecordNames(*table, names);
  table->close();
}

void ListLinetypeNames(CStringArray& names) {
  ZcDbLinetypeTable* table = nullptr;
  if (WorkingDatabase()->getLinetypeTable(table, ZcDb::kForRead) != Zcad::eOk) return;
  AppendRecordNames(*table, names);
  table->close();
}

void EnsureLinetypeLoaded(const std::string& name) {
  ZcDbDatabase* db = WorkingDatabase();
  ZcDbLinetypeTable* table = nullptr;
  if (db->getLinetypeTable(table, ZcDb::kForRead) != Zcad::eOk) return;
  // The answer is kept in a local because the table is already closed when it is needed.
  const bool present = table->has(name);
  // The host loads into the linetype table itself, so our read access ends
  // before the load.
  table->close();
  if (!present) db->loadLineTypeFile(name, "zwcad.lin");
}

Zcad::ErrorStatus OpenLayerRecord(const std::string& name, ZcDbLayerTableRecord*& record) {
  record = nullptr;
  ZcDbLayerTable* table = nullptr;
  const Zcad::ErrorStatus opened = WorkingDatabase()->getLayerTable(table, ZcDb::kForRead);
  if (opened != Zcad::eOk) return opened;
  // The status is held until the table is closed, so both outcomes release the table. The record
  // stays open independently of it.
  const Zcad::ErrorStatus status = table->getAt(name, record, ZcDb::kForRead);
  table->close();
  if (status != Zcad::eOk) record = nullptr;
  return status;
}

LayerEnsured EnsureLayer(const std::string& name) {
  if (name.empty()) return LayerEnsured::kRefused;
  ZcDbLayerTableRecord* existing = nullptr;
  if (OpenLayerRecord(name, existing) == Zcad::eOk) {
    existing->close();
    return LayerEnsured::kPresent;
  }
  ZcDbDatabase* db = WorkingDatabase();
  ZcDbObjectId continuous;
  ZcDbLinetypeTable* linetypes = nullptr;
  if (db->getLinetypeTable(linetypes, ZcDb::kForRead) == Zcad::eOk) {
    linetypes->getAt("Continuous", continuous);
    linetypes->close();
  }
  ZcDbLayerTable* table = nullptr;
  if (db->getLayerTable(table, ZcDb::kForWrite) != Zcad::eOk) return LayerEnsured::kRefused;
  auto* record = new ZcDbLayerTableRecord;
  if (!continuous.isNull()) record->setLinetypeObjectId(continuous);
  bool made = record->setName(name) == Zcad::eOk && table->add(record) == Zcad::eOk;
  if (made) {
    record->close();
  } else {
    delete record;
  }
  table->close();
  return made ? LayerEnsured::kMade : LayerEnsured::kRefused;
}

double GetSysVarReal(const std::string& name) {
  resbuf value;
  if (zcedGetVar(name.c_str(), &value) != RTNORM) return 0.0;
  // Only the slot of the type the host answered is read; a text answer's
  // string is freed, and an integer counts with its value.
  switch (value.restype) {
    case RTREAL:
      return value.resval.rreal;
    case RTSHORT:
      return value.resval.rint;
    case RTLONG:
      return value.resval.rlong;
    case RTSTR:
      delete[] value.resval.rstring;
      return 0.0;
    default:
      return 0.0;
  }
}

std::string GetSysVarString(const std::string& name) {
  resbuf value;
  if (zcedGetVar(name.c_str(), &value) != RTNORM) return std::string();
  if (value.restype != RTSTR || value.resval.rstring == nullptr) return std::string();
  // The text is copied before the host's string is freed.
  std::string text(value.resval.rstring);
  delete[] value.resval.rstring;
  return text;
}

ZcDbTextStyleTableRecord* OpenTextStyleRecord(const std::string& name) {
  ZcDbTextStyleTable* table = nullptr;
  if (WorkingDatabase()->getTextStyleTable(table, ZcDb::kForRead) != Zcad::eOk) return nullptr;
  ZcDbTextStyleTableRecord* record = nullptr;
  // A missing name skips getAt and leaves record null, so the caller gets null without an error
  // status.
  if (table->has(name) && table->getAt(name, record, ZcDb::kForRead) != Zcad::eOk) {
    record = nullptr;
  }
  table->close();
  return record;
}

double GetTextSize() {
  double size = 2.0;
  size = GetSysVarReal("TextSize");
  // A style height of 0 means the height is not fixed: with TextSize 2.5, a style height of 0
  // gives 2.5 and one of 5 gives 5. An unavailable style also leaves TextSize in force.
  if (ZcDbTextStyleTableRecord* style = OpenTextStyleRecord(GetSysVarString("TextStyle"))) {
    if (style->textSize() > 0) size = style->textSize();
    style->close();
  }
  return size;
}

int PickColorIndex(int current) {
  int color = 1;
  // Only the preselection is clamped: with current -3 the dialog starts at 0, but cancelling
  // returns -3.
  if (zcedSetColorDialog(color, false, current > 0 ? current : 0) != 0) return color;
  return current;
}

std::uint32_t ColorIndexToRgb(int index) {
  ZcCmColor color;
  color.setColorIndex(static_cast<std::uint16_t>(index));
  // Red takes the lowest byte, as in a Windows COLORREF: red 255, green 128, blue 0 gives 255 +
  // 128 * 256 = 33023.
  return static_cast<std::uint32_t>(color.red()) | static_cast<std::uint32_t>(color.green()) << 8 |
         static_cast<std::uint32_t>(color.blue()) << 16;
}
