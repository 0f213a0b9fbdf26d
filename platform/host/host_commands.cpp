// The host's own commands: REGEN, REDRAW, ZOOM, UCS, MENULOAD, MENUUNLOAD,
// the drawing commands POINT, LINE and PLINE that scripts use to put input
// for the analysis commands into a drawing, and a system variable's name as
// a command that sets it.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "platform/host/editor_internal.h"
#include "platform/host/entities.h"
#include "platform/host/host_state.h"
#include "platform/host/input.h"
#include "platform/host/session.h"
#include "platform/host/store.h"
#include "platform/win32/input_file.h"
#include "platform/win32/path.h"

namespace zchost::detail {

namespace {

// The answers of one command: its tokens first, then the input source.
class Answers {
 public:
  // Keeps a reference to the tokens, so the vector must outlive this object. Commands pass Answers
  // by reference because next_ is the shared position: a helper such as ReadPoint carries on where
  // its caller stopped.
  explicit Answers(const std::vector<std::string>& tokens) : tokens_(tokens) {}
  // kText with `text`, or kEnter / kEscape.
  Answer Next(const std::string& prompt, std::string& text) {
    // A token is written to the transcript with its prompt, just as a typed answer would be. Once
    // the tokens run out, ReadAnswer supplies the rest: "zoom w 0,0" takes the option and first
    // corner from tokens and the opposite corner from the input.
    if (next_ < tokens_.size()) {
      zchost::WriteTranscript(prompt);
      text = tokens_[next_++];
      zchost::EchoAnswer(text);
      if (IsEscapeText(text)) return Answer::kEscape;
      // An empty token stands for Enter, which is how a caller ends LINE or accepts a default.
      return text.empty() ? Answer::kEnter : Answer::kText;
    }
    return ReadAnswer(prompt, text);
  }

 private:
  const std::vector<std::string>& tokens_;
  std::size_t next_ = 0;
};

// Reduces a keyword to upper case without its leading underscores, so "_w", "W" and "__w" all give
// "W". A text of underscores alone gives an empty string, which matches no keyword.
std::string Option(const std::string& text) {
  std::string u = ToUpper(text);
  while (!u.empty() && u[0] == '_') u = u.substr(1);
  return u;
}

// Returns RTNORM with a point, RTNONE on Enter, RTCAN on Escape, or RTERROR once kMaxPromptTries
// answers have failed to parse. The point is left as typed, in the current UCS; callers convert it
// with UcsToWorld.
int ReadPoint(Answers& answers, const std::string& prompt, ZcGePoint3d& point) {
  for (int attempt = 0; attempt < kMaxPromptTries; ++attempt) {
    std::string text;
    Answer a = answers.Next(prompt, text);
    if (a == Answer::kEscape) return RTCAN;
    if (a == Answer::kEnter) return RTNONE;
    if (ParsePoint(text, nullptr, point)) return RTNORM;
    zcutPrintf("\nInvalid point.");
  }
  FailAnswersRefused();
  return RTERROR;
}

// `first` is non-null when the first corner was already typed at the ZOOM prompt, and then only
// the opposite corner is asked for. Enter has no default here, so RTNONE becomes RTERROR.
int ZoomWindow(Answers& answers, const ZcGePoint3d* first) {
  ZcGePoint3d a, b;
  if (first != nullptr) {
    a = *first;
  } else if (int s = ReadPoint(answers, "\nSpecify first corner: ", a); s != RTNORM) {
    return s == RTNONE ? RTERROR : s;
  }
  if (int s = ReadPoint(answers, "\nSpecify opposite corner: ", b); s != RTNORM)
    return s == RTNONE ? RTERROR : s;
  ZcDbExtents box;
  // Converts all four corners, because under a UCS turned against the world axes two opposite
  // corners alone would not span the world box. The Z of the answers is dropped.
  for (double x : {a.x, b.x})
    for (double y : {a.y, b.y}) box.addPoint(zchost::UcsToWorld({x, y, 0.0}));
  // Refused when width and height are both zero, as with 5,5 given twice. The test comes before
  // the view is written, so a refused window leaves the old view in place.
  if (box.maxPoint().x - box.minPoint().x <= 0 && box.maxPoint().y - box.minPoint().y <= 0) {
    zcutPrintf("\nInvalid window.");
    return RTERROR;
  }
  Session().view.min = box.minPoint().convert2d();
  Session().view.max = box.maxPoint().convert2d();
  return RTNORM;
}

int ZoomExtents() {
  ZcDbExtents box;
  for (const ZcDbObjectId& id : zchost::ModelSpaceEntities()) {
    const auto* e = PeekAs<ZcDbEntity>(id);
    ZcDbExtents ext;
    // Entities that cannot report extents are skipped and do not fail the zoom.
    if (e != nullptr && e->getGeomExtents(ext) == Zcad::eOk) box.addExt(ext);
  }
  if (box.isEmpty()) return RTNORM;
  ZcGePoint2d lo = box.minPoint().convert2d(), hi = box.maxPoint().convert2d();
  // A drawing that shrinks to one spot gets a 2 by 2 window around it: a point at 3,4 gives 2,3 to
  // 4,5.
  if (hi.x - lo.x <= 0 && hi.y - lo.y <= 0) {
    lo = lo - ZcGeVector2d(1, 1);
    hi = hi + ZcGeVector2d(1, 1);
  }
  Session().view.min = lo;
  Session().view.max = hi;
  return RTNORM;
}

int Zoom(Answers& answers) {
  std::string text;
  Answer a = answers.Next("\nSpecify corner of window or [All/Extents/Window] <real time>: ", text);
  if (a == Answer::kEscape) return RTCAN;
  if (a == Answer::kEnter) return RTNORM;
  // Keywords are tried before coordinates. An answer such as 0,0 matches none of them, so it is
  // parsed as the first corner of a window.
  std::string option = Option(text);
  if (option == "W" || option == "WINDOW") return ZoomWindow(answers, nullptr);
  if (option == "E" || option == "EXTENTS" || option == "A" || option == "ALL")
    return ZoomExtents();
  ZcGePoint3d corner;
  if (ParsePoint(text, nullptr, corner)) return ZoomWindow(answers, &corner);
  zcutPrintf("\nInvalid option keyword.");
  return RTERROR;
}

// Changes the UCS and keeps the earlier ones on the stack Session().previousUcs. World and Origin
// push the current UCS; Previous pops without pushing, so repeating it steps further back.
// Cancelled and refused answers leave both the UCS and the stack alone.
int UcsCommand(Answers& answers) {
  std::vector<zchost::Ucs>& previous = Session().previousUcs;
  std::string text;
  Answer a = answers.Next("\nSpecify origin of UCS or [Previous/World/Origin] <World>: ", text);
  if (a == Answer::kEscape) return RTCAN;
  std::string option = a == Answer::kEnter ? "W" : Option(text);
  zchost::Ucs current = zchost::CurrentUcs();
  if (option == "W" || option == "WORLD") {
    previous.push_back(current);
    zchost::SetCurrentUcs(zchost::Ucs());
    return RTNORM;
  }
  if (option == "P" || option == "PREVIOUS") {
    if (previous.empty()) {
      zcutPrintf("\nNo previous UCS.");
      return RTERROR;
    }
    zchost::SetCurrentUcs(previous.back());
    previous.pop_back();
    return RTNORM;
  }
  ZcGePoint3d origin;
  if (option == "O" || option == "ORIGIN") {
    int s = ReadPoint(answers, "\nSpecify new origin point <0,0,0>: ", origin);
    if (s == RTCAN || s == RTERROR) return s;
    // Enter means 0,0,0 of the current UCS, which UcsToWorld maps to the origin already in use.
    if (s == RTNONE) origin = ZcGePoint3d();
  } else if (!ParsePoint(text, nullptr, origin)) {
    zcutPrintf("\nInvalid option keyword.");
    return RTERROR;
  }
  // The order matters: `current` is saved before its origin is overwritten, and UcsToWorld must
  // run while the old UCS is still active. With the origin at 10,0, the answer 0,5 gives world
  // 10,5. Only the origin changes; the rest of the UCS is carried over.
  previous.push_back(current);
  current.origin = zchost::UcsToWorld(origin);
  zchost::SetCurrentUcs(current);
  return RTNORM;
}

// Takes the name from the first line that starts with the tag in any case, trims blanks and keeps
// the name's own case. An unreadable file, a missing tag and a blank name all give "".
std::string MenuGroupName(const std::string& path) {
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    // getline leaves the carriage return of a CRLF file, and the trimming below strips only spaces
    // and tabs, so it would end up in the name.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::string upper = ToUpper(line);
    std::size_t at = upper.find("***MENUGROUP=");
    if (at == 0) {
      // 13 is the length of "***MENUGROUP=". The name is cut from `line`, not `upper`, to keep its
      // case.
      std::string name = line.substr(13);
      std::size_t end = name.find_last_not_of(" \t");
      return end == std::string::npos ? ""
                                      : name.substr(name.find_first_not_of(" \t"),
                                                    end + 1 - name.find_first_not_of(" \t"));
    }
  }
  return "";
}

// Nothing is added to the session until the file has been found, opened and checked, and has
// yielded a group name that is not loaded yet. Messages quote the path as typed, while the session
// stores the one found.
int MenuLoad(Answers& answers) {
  std::string text;
  Answer a = answers.Next("\nEnter name of menu file to load: ", text);
  if (a != Answer::kText) return a == Answer::kEscape ? RTCAN : RTNORM;
  std::string path = zcwin32::NativePath(text);  // menu paths come Windows style
  std::string found = zchost::FindSupportFile(path);
  std::ifstream probe(found);
  if (found.empty() || !probe ||
      !zcwin32::CheckInputFile(found, zcwin32::kMenuFileLimit, nullptr)) {
    zcutPrintf("\nUnable to open menu file \"%s\".", text.c_str());
    return RTERROR;
  }
  std::string group = MenuGroupName(found);
  if (group.empty()) {
    zcutPrintf("\n\"%s\" has no ***MENUGROUP= line.", text.c_str());
    return RTERROR;
  }
  if (zcedIsMenuGroupLoaded(group.c_str())) {
    zcutPrintf("\nMenu group \"%s\" is already loaded.", group.c_str());
    return RTERROR;
  }
  Session().menus.push_back({group, found});
  zcutPrintf("\nMenu group \"%s\" loaded.", group.c_str());
  return RTNORM;
}

int MenuUnload(Answers& answers) {
  std::string text;
  Answer a = answers.Next("\nEnter the name of the MENUGROUP to unload: ", text);
  if (a != Answer::kText) return a == Answer::kEscape ? RTCAN : RTNORM;
  auto& menus = Session().menus;
  for (auto it = menus.begin(); it != menus.end(); ++it)
    if (EqualsNoCase(it->name, text)) {
      // Printed before the erase, which invalidates `it` and the name it refers to.
      zcutPrintf("\nMenu group \"%s\" unloaded.", it->name.c_str());
      menus.erase(it);
      return RTNORM;
    }
  zcutPrintf("\nMenu group \"%s\" not found.", text.c_str());
  return RTERROR;
}

// Gives a new entity the drawing's current layer, colour and linetype and
// appends it to model space.
void AppendWithDefaults(ZcDbEntity* entity) {
  entity->setDatabaseDefaults();
  if (zchost::AppendEntity(entity).isNull()) zcutPrintf("\nThe entity could not be added.");
}

// POINT: one point entity at the given point.
int PointCommand(Answers& answers) {
  ZcGePoint3d p;
  int s = ReadPoint(answers, "\nSpecify a point: ", p);
  // Enter at the first prompt ends the command normally with nothing drawn.
  if (s != RTNORM) return s == RTNONE ? RTNORM : s;
  AppendWithDefaults(new ZcDbPoint(zchost::UcsToWorld(p)));
  return RTNORM;
}

// LINE: one line between each pair of successive points, until Enter.
int LineCommand(Answers& answers) {
  ZcGePoint3d from;
  int s = ReadPoint(answers, "\nSpecify first point: ", from);
  if (s != RTNORM) return s == RTNONE ? RTNORM : s;
  for (;;) {
    ZcGePoint3d to;
    s = ReadPoint(answers, "\nSpecify next point: ", to);
    if (s != RTNORM) return s == RTNONE ? RTNORM : s;
    // Each segment is added as soon as its end is known, so a later Escape returns RTCAN but keeps
    // the lines already drawn. The answers 0,0 then 1,0 then 1,1 and Enter make two lines.
    AppendWithDefaults(new ZcDbLine(zchost::UcsToWorld(from), zchost::UcsToWorld(to)));
    from = to;
  }
}

// PLINE: one lightweight polyline through the points given until Enter, or
// closed when the answer is C. Escape draws nothing.
int PlineCommand(Answers& answers) {
  std::vector<ZcGePoint3d> points;
  bool closed = false;
  // Counts refusals in a row; a good point resets it, so a long polyline is not ended by scattered
  // typing errors.
  int attempt = 0;
  while (attempt < kMaxPromptTries) {
    std::string text;
    Answer a = answers.Next(
        points.empty() ? "\nSpecify start point: " : "\nSpecify next point or [Close]: ", text);
    if (a == Answer::kEscape) return RTCAN;
    if (a == Answer::kEnter) break;
    // Closing needs at least two points. Before that, C goes to ParsePoint like any other text.
    if (points.size() >= 2 && Option(text) == "C") {
      closed = true;
      break;
    }
    ZcGePoint3d p;
    if (ParsePoint(text, nullptr, p)) {
      points.push_back(zchost::UcsToWorld(p));
      attempt = 0;
      continue;
    }
    zcutPrintf("\nInvalid point.");
    ++attempt;
  }
  // Enter and C leave the loop with `attempt` below the limit, so this holds only after too many
  // refusals.
  if (attempt >= kMaxPromptTries) {
    FailAnswersRefused();
    return RTERROR;
  }
  // The entity is created only now, so leaving early has nothing to free. Fewer than two points is
  // a normal end with nothing drawn.
  if (points.size() < 2) return RTNORM;
  auto* pline = new ZcDbPolyline();
  for (unsigned i = 0; i < points.size(); ++i) pline->addVertexAt(i, points[i].convert2d());
  pline->setClosed(closed);
  AppendWithDefaults(pline);
  return RTNORM;
}

// A system variable typed as a command: shows its value and takes a new one;
// Enter keeps it. A value the variable refuses changes nothing.
int SetVariableCommand(Answers& answers, const std::string& upper, const SysVar& v) {
  char current[64] = {};
  if (v.type == SysVar::kReal) std::snprintf(current, sizeof current, "%.4f", v.real);
  if (v.type == SysVar::kShort) std::snprintf(current, sizeof current, "%d", v.shortValue);
  std::string shown = v.type == SysVar::kString ? v.text : current;
  std::string text;
  Answer a = answers.Next("\nEnter new value for " + upper + " <" + shown + ">: ", text);
  if (a == Answer::kEscape) return RTCAN;
  if (a == Answer::kEnter) return RTNORM;
  resbuf value{};
  char* end = nullptr;
  if (v.type == SysVar::kString) {
    value.restype = RTSTR;
    // Points into `text`, which must stay alive and unchanged until zcedSetVar returns.
    value.resval.rstring = text.data();
  } else if (v.type == SysVar::kReal) {
    value.restype = RTREAL;
    value.resval.rreal = std::strtod(text.c_str(), &end);
  } else {
    long n = std::strtol(text.c_str(), &end, 10);
    // Moving `end` back to the start makes the number look unparsed, so the test below refuses it.
    // With a maxShort of 100, "101" ends up like "abc".
    if (n < v.minShort || n > v.maxShort) end = text.data();  // out of range: refused
    value.restype = RTSHORT;
    value.resval.rint = static_cast<int>(n < v.minShort || n > v.maxShort ? 0 : n);
  }
  // The whole answer must be consumed: "3x" stops at the x and "abc" never moves `end`. zcedSetVar
  // is called only if this holds, so it sees no half-read number.
  bool parsed = v.type == SysVar::kString || (end != text.c_str() && *end == '\0');
  if (!parsed || zcedSetVar(upper.c_str(), &value) != RTNORM) {
    zcutPrintf("\nInvalid value for %s.", upper.c_str());
    return RTERROR;
  }
  return RTNORM;
}

}  // namespace

// `known` separates two meanings of RTERROR: true means a host command ran and failed, false means
// the name is not handled here.
int RunHostCommand(const std::string& name, const std::vector<std::string>& tokens, bool& known) {
  known = true;
  std::string upper = ToUpper(name);
  Answers answers(tokens);
  if (upper == "REGEN") {
    ++Session().regenCount;
    zcutPrintf("\nRegenerating model.");
    return RTNORM;
  }
  if (upper == "REDRAW") return RTNORM;
  if (upper == "ZOOM" || upper == "Z") return Zoom(answers);
  if (upper == "UCS") return UcsCommand(answers);
  if (upper == "MENULOAD") return MenuLoad(answers);
  if (upper == "MENUUNLOAD") return MenuUnload(answers);
  if (upper == "POINT" || upper == "PO") return PointCommand(answers);
  if (upper == "LINE" || upper == "L") return LineCommand(answers);
  if (upper == "PLINE" || upper == "PL") return PlineCommand(answers);
  // Variables are looked up last, so a command name wins over a variable of the same name.
  // Read-only and point variables fall through and count as unknown.
  if (const SysVar* v = WorkingDb()->store().vars().Find(upper);
      v != nullptr && !v->readOnly && v->type != SysVar::kPoint)
    return SetVariableCommand(answers, upper, *v);
  known = false;
  return RTERROR;
}

}  // namespace zchost::detail
