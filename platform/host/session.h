// The host session: what the host program (cadhost) and tests use to drive
// the host around the module — a fresh drawing, one typed command line at a
// time, the open-object check after each command, read access to what was
// drawn, and the view, UCS and menu state that host commands change.
#ifndef RIRUDIR_PLATFORM_HOST_SESSION_H_
#define RIRUDIR_PLATFORM_HOST_SESSION_H_

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/host/dbcore.h"
#include "platform/host/entities.h"
#include "platform/host/tables.h"

namespace zchost {

// Replaces the working drawing by a new one with the standard tables and
// resets the session state that belongs to a drawing (UCS to world, view,
// system variables to their defaults, selection sets). Ids of the old drawing
// become invalid. The command stack, loaded modules and menus stay.
void NewDrawing();

enum class CommandResult {
  kEmpty,      // a blank line: nothing ran
  kModule,     // a command of the command stack ran
  kHost,       // a host command ran
  kUnknown,    // no such command: `Unknown command "XYZ".  Press F1 for help.` was printed
  kCancelled,  // a host command was cancelled (Escape, or the input ended)
  kFailed,     // the command failed: CommandFailure() says why (its message was printed)
};

// Runs one typed line. The first word is the command name (any case; a
// leading "_" or "." is ignored), looked up as a global, then a local name
// on the command stack, then among the host commands; the rest of the line
// gives the first answers (words separated by spaces), the input source the
// others. The line is echoed to the transcript as "\nCommand: LINE".
// An error that leaves a module command ends that command: it is printed
// and the command fails. Running out of memory is no such error: the
// std::bad_alloc goes on to the caller, which must end the session.
CommandResult ExecuteCommandLine(const std::string& line);

// Marks the running command as failed with `reason` (one line, for the host
// program's report). The host itself does so when a module command raises
// an error, when a host command refuses its arguments and when a prompt has
// refused every answer of its tries; a command calls it for a failure of its
// own (a file it cannot read, no data). A host program running a script
// stops the script after a failed command. Cleared when a command line
// starts.
void FailCommand(const std::string& reason);
// Why the last command line failed, or "" when it did not.
const std::string& CommandFailure();
// The command of the last command line: a module command by its global
// name, a host command as typed; "" before the first.
const std::string& RunningCommand();

// A number that grows whenever the drawing may have changed: an object
// made or opened for write, a system variable set. Equal numbers mean a
// picture of the drawing made at the first still holds.
std::uint64_t DrawingWrites();

// Whether the object may have changed since it was made or since
// ClearChanged: opened for write or erased (true for a null id). A drawing
// reader clears it on what it read, so that a save can tell the objects no
// command touched and write them back as they were read.
bool WasChanged(const ZcDbObjectId& id);
void ClearChanged(const ZcDbObjectId& id);

// What was written to the drawing since the last call, for a view that
// redraws only that (the browser host's; one per process): the entities
// made, opened for write or erased, each once, and whether anything else
// that a picture shows changed (a layer, linetype or text style, a system
// variable, a new drawing) or too much to list was written, when the view
// must be made anew. Dictionaries and records, which no picture shows, are
// not listed. Nothing is logged before the first call.
struct WrittenObjects {
  std::vector<ZcDbObjectId> entities;
  bool other = false;
};
WrittenObjects TakeWrittenObjects();

// One object found open by CheckOpenObjects.
struct OpenObject {
  ZcDbObjectId id;
  std::string className;  // e.g. "ZcDbLine"
  std::string handle;     // hexadecimal
  int readers = 0;
  bool forWrite = false;
  bool forNotify = false;
  std::string Describe() const;  // "ZcDbLine 2A open for write"
};

// Every object of the working drawing still open, in creation order. With
// `report` each is printed to standard error as "open object: ...". The
// objects stay open; ForceCloseAll then ends every access so the session can
// go on.
std::vector<OpenObject> CheckOpenObjects(bool report = false);
void ForceCloseAll();

// The ids of model space's entities that are not erased, in creation order.
std::vector<ZcDbObjectId> ModelSpaceEntities();
// Calls `visit` with each of them open for read (closed after the call).
void ForEachModelSpaceEntity(const std::function<void(const ZcDbEntity&)>& visit);

// Appends a new entity to model space and closes it; the id, or null when
// the append was refused (the entity is then deleted).
ZcDbObjectId AppendEntity(ZcDbEntity* entity);

// Adds (or, when present, updates) a layer; eUndefinedLineType for a
// linetype the drawing does not have (an empty name is CONTINUOUS).
Zcad::ErrorStatus AddLayer(const std::string& name, int colorIndex, const std::string& linetype,
                           bool locked = false, bool frozen = false);
// Adds a linetype with its pattern; eDuplicateKey when present.
Zcad::ErrorStatus AddLinetype(const std::string& name, const std::string& description,
                              const std::vector<double>& dashes);
// Adds (or updates) a text style with a fixed height (0: none).
Zcad::ErrorStatus AddTextStyle(const std::string& name, double textSize);

// Support files (zwcad.lin, menu files). The search path starts with the
// folder holding the host library itself (bin/ of a build), where the build
// copies zwcad.lin. FindSupportFile returns the full path of the first match
// (an absolute or existing relative name is taken as it is), or "" when none.
void SetSupportPath(const std::vector<std::string>& folders);
std::vector<std::string> SupportPath();
std::string FindSupportFile(const std::string& name);

// The current UCS: origin and unit axes in world coordinates.
struct Ucs {
  ZcGePoint3d origin;
  ZcGeVector3d xAxis = ZcGeVector3d::kXAxis;
  ZcGeVector3d yAxis = ZcGeVector3d::kYAxis;
  ZcGeVector3d zAxis() const { return xAxis.crossProduct(yAxis); }
  bool isWorld() const;
};
Ucs CurrentUcs();
// Sets the UCS; the axes are normalised (and y made orthogonal to x). False,
// nothing changed, for non-finite values or parallel axes.
bool SetCurrentUcs(const Ucs& ucs);
ZcGePoint3d UcsToWorld(const ZcGePoint3d& point);
ZcGePoint3d WorldToUcs(const ZcGePoint3d& point);

// The view: the world window last zoomed to (initially (0,0)-(420,297)).
struct View {
  ZcGePoint2d min{0.0, 0.0};
  ZcGePoint2d max{420.0, 297.0};
};
View CurrentView();
// Width of the pick box in drawing units: PICKBOX pixels of a 1000-pixel
// wide viewport on the current view (the view's larger side).
double PickBoxSize();
// How often REGEN has run in this drawing.
int RegenCount();

// Loaded menu groups: name (from the file's ***MENUGROUP= line) and path.
struct MenuGroup {
  std::string name;
  std::string path;
};
std::vector<MenuGroup> LoadedMenuGroups();

}  // namespace zchost

#endif  // RIRUDIR_PLATFORM_HOST_SESSION_H_
