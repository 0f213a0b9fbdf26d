#include "platform/host/session.h"

#include <dlfcn.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <new>
#include <sstream>

#include "platform/host/editor_internal.h"
#include "platform/host/host_state.h"
#include "platform/host/input.h"
#include "platform/host/rx.h"
#include "platform/host/store.h"

namespace zchost {

namespace detail {

namespace {

// A drawing's objects come and go by the hundred thousand: a command builds
// large vertex lists, frees them and builds the next. The C library's
// allocator would hand every large block back to the system when it is freed
// and have the next one faulted in page by page again; a CAD session keeps
// its memory instead, up to a bound, which roughly halves the time of the
// heavy commands.
bool KeepFreedMemory() {
#ifdef __GLIBC__
  // Freed blocks below 32 MiB return to the heap for reuse, as they no longer get a mapping of
  // their own. The heap is trimmed only when more than 512 MiB lie free at its top, and each
  // growth asks for 64 MiB extra, so growing takes few system calls.
  mallopt(M_MMAP_THRESHOLD, 32 << 20);  // the largest the allocator accepts
  mallopt(M_TRIM_THRESHOLD, 512 << 20);
  mallopt(M_TOP_PAD, 64 << 20);
#endif
  return true;
}

}  // namespace

SessionState& Session() {
  // Declared before the state so that the allocator is set up before the session allocates
  // anything. The value exists only to run the function once.
  [[maybe_unused]] static const bool memoryPolicy = KeepFreedMemory();
  static SessionState state;
  return state;
}

ZcDbDatabase* WorkingDb() {
  SessionState& s = Session();
  // The session owns the drawing; the pointer returned is good until NewDrawing replaces it.
  if (!s.database) s.database = std::make_unique<ZcDbDatabase>();
  return s.database.get();
}

}  // namespace detail

void detail::FailAnswersRefused() {
  FailCommand("no answer was accepted in " + std::to_string(kMaxPromptTries) + " tries");
}

using namespace detail;

void NewDrawing() {
  SessionState& s = Session();
  detail::NoteOtherWrite();
  s.database = std::make_unique<ZcDbDatabase>();
  s.ucs = Ucs();
  s.previousUcs.clear();
  s.view = View();
  s.regenCount = 0;
  s.selectionSets.clear();
}

CommandResult ExecuteCommandLine(const std::string& line) {
  std::istringstream words(line);
  std::vector<std::string> tokens;
  std::string word;
  while (words >> word) tokens.push_back(word);
  if (tokens.empty()) return CommandResult::kEmpty;
  std::string name = tokens.front();
  tokens.erase(tokens.begin());
  Session().commandFailure.clear();
  WriteEchoedLine("\nCommand: " + line);
  if (HasControlByte(line)) {
    zcutPrintf("\nInvalid character in the command line.");
    FailCommand("the command line holds a control character");
    return CommandResult::kFailed;
  }
  while (!name.empty() && (name[0] == '_' || name[0] == '.')) name = name.substr(1);
  Session().commandName = name;
  ZcEdCommand* command = nullptr;
  ZcEdCommandStack* stack = zcedRegCmds;
  if (!name.empty() && stack != nullptr && stack->lookupCmd(name.c_str(), command) == Zcad::eOk) {
    Session().commandName = command->globalName();
    SetPendingAnswers(tokens);
    try {
      command->functionAddr()();
    } catch (const std::bad_alloc&) {
      ClearPendingAnswers();
      throw;
    } catch (const std::exception& e) {
      // An error that leaves a command body ends that command: the host
      // prints it on the command line and the command has failed.
      zcutPrintf("\n%s", e.what());
      FailCommand(std::string("error: ") + e.what());
    }
    ClearPendingAnswers();
    return CommandFailure().empty() ? CommandResult::kModule : CommandResult::kFailed;
  }
  bool known = false;
  int status = RunHostCommand(name, tokens, known);
  if (!known) {
    zcutPrintf("\nUnknown command \"%s\".  Press F1 for help.", ToUpper(name).c_str());
    return CommandResult::kUnknown;
  }
  if (status == RTERROR && CommandFailure().empty()) FailCommand("its arguments were refused");
  if (!CommandFailure().empty()) return CommandResult::kFailed;
  return status == RTCAN ? CommandResult::kCancelled : CommandResult::kHost;
}

void FailCommand(const std::string& reason) {
  std::string& failure = Session().commandFailure;
  // The first reason is kept, as later ones are often its consequences. An empty reason is
  // replaced because empty text stands for success.
  if (failure.empty()) failure = reason.empty() ? "failed" : reason;
}

const std::string& CommandFailure() {
  return Session().commandFailure;
}

const std::string& RunningCommand() {
  return Session().commandName;
}

std::string OpenObject::Describe() const {
  // Write outranks read, and read outranks notify. Three readers and no writer give "open for read
  // (3 readers)".
  std::string mode = forWrite      ? "open for write"
                     : readers > 0 ? "open for read"
                                   : "open for notify";
  if (readers > 1) mode += " (" + std::to_string(readers) + " readers)";
  return className + " " + handle + " " + mode;
}

std::vector<OpenObject> CheckOpenObjects(bool report) {
  std::vector<OpenObject> out;
  for (ObjectSlot& s : WorkingDb()->store().slots()) {
    if (!s.isOpen()) continue;
    OpenObject o;
    o.id = ZcDbObjectId(&s);
    o.className = s.object->isA()->name();
    o.handle = ZcDbHandle(s.handle).asString();
    o.readers = s.readers;
    o.forWrite = s.writer;
    o.forNotify = s.notify;
    if (report) std::fprintf(stderr, "open object: %s\n", o.Describe().c_str());
    out.push_back(o);
  }
  return out;
}

void ForceCloseAll() {
  for (ObjectSlot& s : WorkingDb()->store().slots()) {
    // Only the marks are reset; close() is not run on the objects.
    s.readers = 0;
    s.writer = false;
    s.notify = false;
  }
}

std::vector<ZcDbObjectId> ModelSpaceEntities() {
  std::vector<ZcDbObjectId> out;
  const auto* ms = PeekAs<ZcDbBlockTableRecord>(WorkingDb()->modelSpaceId());
  // Erased entities stay in the block's list, so they are filtered out here.
  for (const ZcDbObjectId& id : ms->entityIds())
    if (!id.isErased()) out.push_back(id);
  return out;
}

void ForEachModelSpaceEntity(const std::function<void(const ZcDbEntity&)>& visit) {
  // Walks a copied list of ids, so a visitor that adds entities does not disturb the loop. An
  // entity that cannot be opened is skipped.
  for (const ZcDbObjectId& id : ModelSpaceEntities()) {
    ZcDbEntity* e = nullptr;
    if (zcdbOpenZcDbEntity(e, id, ZcDb::kForRead) != Zcad::eOk) continue;
    visit(*e);
    e->close();
  }
}

// Takes ownership of the entity in every case: on failure it is deleted and a null id returned, so
// the caller must not use the pointer again.
ZcDbObjectId AppendEntity(ZcDbEntity* entity) {
  ZcDbBlockTableRecord* ms = nullptr;
  if (zcdbOpenObject(ms, WorkingDb()->modelSpaceId(), ZcDb::kForWrite) != Zcad::eOk) {
    delete entity;
    return ZcDbObjectId();
  }
  ZcDbObjectId id;
  Zcad::ErrorStatus es = ms->appendZcDbEntity(id, entity);
  ms->close();
  if (es != Zcad::eOk) {
    delete entity;
    return ZcDbObjectId();
  }
  entity->close();
  return id;
}

Zcad::ErrorStatus AddLayer(const std::string& name, int colorIndex, const std::string& linetype,
                           bool locked, bool frozen) {
  ZcDbDatabase* db = WorkingDb();
  ZcDbObjectId ltype =
      FindRecord(db->linetypeTableId(), linetype.empty() ? "Continuous" : linetype);
  if (ltype.isNull()) return Zcad::eUndefinedLineType;
  ZcCmColor color;
  // The range is checked before the cast, which would otherwise turn 65537 into 1 and accept it.
  if (colorIndex < 1 || colorIndex > 255 ||
      !color.setColorIndex(static_cast<std::uint16_t>(colorIndex)))
    return Zcad::eOutOfRange;
  ZcDbLayerTable* table = nullptr;
  if (Zcad::ErrorStatus es = db->getLayerTable(table, ZcDb::kForWrite); es != Zcad::eOk) return es;
  ZcDbLayerTableRecord* record = nullptr;
  // An existing layer is opened and given the new settings, not refused.
  bool fresh = table->getAt(name, record, ZcDb::kForWrite) != Zcad::eOk;
  if (fresh) {
    record = new ZcDbLayerTableRecord;
    if (Zcad::ErrorStatus es = record->setName(name); es != Zcad::eOk) {
      delete record;
      table->close();
      return es;
    }
    table->add(record);
  }
  table->close();
  record->setColor(color);
  record->setLinetypeObjectId(ltype);
  record->setIsLocked(locked);
  record->setIsFrozen(frozen);
  record->close();
  return Zcad::eOk;
}

Zcad::ErrorStatus AddLinetype(const std::string& name, const std::string& description,
                              const std::vector<double>& dashes) {
  ZcDbLinetypeTable* table = nullptr;
  if (Zcad::ErrorStatus es = WorkingDb()->getLinetypeTable(table, ZcDb::kForWrite); es != Zcad::eOk)
    return es;
  auto* record = new ZcDbLinetypeTableRecord;
  Zcad::ErrorStatus es = record->setName(name);
  if (es == Zcad::eOk) es = record->setComments(description);
  if (es == Zcad::eOk) es = record->setDashes(dashes);
  if (es == Zcad::eOk) es = table->add(record);
  table->close();
  // The first failing step skips the rest, and the table has not taken the record, so it is
  // deleted here.
  if (es != Zcad::eOk) {
    delete record;
    return es;
  }
  record->close();
  return Zcad::eOk;
}

Zcad::ErrorStatus AddTextStyle(const std::string& name, double textSize) {
  ZcDbTextStyleTable* table = nullptr;
  if (Zcad::ErrorStatus es = WorkingDb()->getTextStyleTable(table, ZcDb::kForWrite);
      es != Zcad::eOk)
    return es;
  ZcDbTextStyleTableRecord* record = nullptr;
  Zcad::ErrorStatus es = Zcad::eOk;
  if (table->getAt(name, record, ZcDb::kForWrite) != Zcad::eOk) {
    record = new ZcDbTextStyleTableRecord;
    es = record->setName(name);
    if (es == Zcad::eOk) es = table->add(record);
    if (es != Zcad::eOk) {
      delete record;
      table->close();
      return es;
    }
  }
  table->close();
  es = record->setTextSize(textSize);
  record->close();
  return es;
}

namespace {

// The folder of the host library itself: the build copies the host's
// support files beside it.
std::string LibraryFolder() {
  Dl_info info;
  // dladdr finds the binary that contains this very function, so a shared host library gives its
  // own path and not the program's.
  if (dladdr(reinterpret_cast<void*>(&LibraryFolder), &info) == 0 || info.dli_fname == nullptr)
    return "";
  std::error_code ec;
  std::filesystem::path p = std::filesystem::absolute(info.dli_fname, ec);
  return ec ? "" : p.parent_path().string();
}

}  // namespace

void SetSupportPath(const std::vector<std::string>& folders) {
  Session().supportPath = folders;
  // Set even for an empty list, so that an empty list means no folders and not the default ones.
  Session().supportPathSet = true;
}

std::vector<std::string> SupportPath() {
  if (!Session().supportPathSet) {
    std::string lib = LibraryFolder();
    Session().supportPath =
        lib.empty() ? std::vector<std::string>{"."} : std::vector<std::string>{lib, "."};
    Session().supportPathSet = true;
  }
  return Session().supportPath;
}

std::string FindSupportFile(const std::string& name) {
  if (name.empty()) return "";
  std::error_code ec;
  std::filesystem::path p(name);
  if (p.is_absolute()) return std::filesystem::is_regular_file(p, ec) ? name : "";
  for (const std::string& folder : SupportPath()) {
    // Folders are tried in order and the first match wins. With the error code overload, a folder
    // that cannot be read counts as no match and throws nothing.
    std::filesystem::path candidate = std::filesystem::path(folder) / p;
    if (std::filesystem::is_regular_file(candidate, ec)) return candidate.string();
  }
  return "";
}

bool Ucs::isWorld() const {
  return origin == ZcGePoint3d() && xAxis == ZcGeVector3d::kXAxis && yAxis == ZcGeVector3d::kYAxis;
}

Ucs CurrentUcs() {
  return Session().ucs;
}

bool SetCurrentUcs(const Ucs& ucs) {
  if (!ucs.origin.isFinite()) return false;
  ZcGeVector3d x = ucs.xAxis.normal();
  // Removes the part of y that lies along x. With x (2,0,0) and y (1,3,0), x becomes (1,0,0), y
  // becomes (0,3,0) and is stored as (0,1,0).
  ZcGeVector3d y = ucs.yAxis - x * ucs.yAxis.dotProduct(x);
  // Parallel axes leave y with almost no length and are refused. The tests are written as negated
  // comparisons because any comparison with NaN is false, so NaN is refused too.
  if (!(x.length() > 0.5) || !(y.length() > 1e-12) || !std::isfinite(y.length())) return false;
  Ucs u;
  u.origin = ucs.origin;
  u.xAxis = x;
  u.yAxis = y.normal();
  Session().ucs = u;
  return true;
}

ZcGePoint3d UcsToWorld(const ZcGePoint3d& p) {
  const Ucs& u = Session().ucs;
  // With origin (10,0,0), x axis (0,1,0) and y axis (-1,0,0), the point (2,3,0) becomes (7,2,0).
  return u.origin + u.xAxis * p.x + u.yAxis * p.y + u.zAxis() * p.z;
}

ZcGePoint3d WorldToUcs(const ZcGePoint3d& p) {
  const Ucs& u = Session().ucs;
  ZcGeVector3d v = p - u.origin;
  // Dot products undo UcsToWorld because SetCurrentUcs stores perpendicular axes of unit length.
  return {v.dotProduct(u.xAxis), v.dotProduct(u.yAxis), v.dotProduct(u.zAxis())};
}

View CurrentView() {
  return Session().view;
}

double PickBoxSize() {
  const View& v = Session().view;
  double side = std::max(v.max.x - v.min.x, v.max.y - v.min.y);
  // PICKBOX counts thousandths of the view's longer side: 5 in a view of 200 by 100 gives 1
  // drawing unit.
  return WorkingDb()->store().vars().Short("PICKBOX") * side / 1000.0;
}

int RegenCount() {
  return Session().regenCount;
}

std::vector<MenuGroup> LoadedMenuGroups() {
  return Session().menus;
}

}  // namespace zchost
