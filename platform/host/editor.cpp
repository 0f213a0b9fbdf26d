#include "platform/host/editor.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <limits>
#include <unordered_set>

#include "platform/host/curve_math.h"
#include "platform/host/editor_internal.h"
#include "platform/host/host_state.h"
#include "platform/host/input.h"
#include "platform/host/rx.h"
#include "platform/host/store.h"

using namespace zchost::detail;

namespace zchost::detail {

namespace {

std::deque<std::string>& Pending() {
  static std::deque<std::string> pending;
  return pending;
}

std::string Trim(const std::string& s) {
  std::size_t b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return "";
  std::size_t e = s.find_last_not_of(" \t\r\n");
  return s.substr(b, e - b + 1);
}

// The empty check is needed because strtod on an empty string stops at the terminator and would
// pass as 0. The whole text has to be used up, so "12abc" fails, and "1e999" overflows to infinity
// and fails too. `value` may have been written even when the result is false.
bool ParseNumber(const std::string& text, double& value) {
  std::string t = Trim(text);
  if (t.empty()) return false;
  char* end = nullptr;
  value = std::strtod(t.c_str(), &end);
  return *end == '\0' && std::isfinite(value);
}

}  // namespace

void SetPendingAnswers(std::vector<std::string> answers) {
  Pending().assign(answers.begin(), answers.end());
}
void ClearPendingAnswers() {
  Pending().clear();
}

bool IsEscapeText(const std::string& text) {
  return EqualsNoCase(text, "ESC") || text == "\x1b";
}

// Returns the trimmed line in `text` and classes it. Queued answers are used up one for each call;
// once the queue is empty, the prompt waits for live input, which is how a command given too few
// arguments goes on interactively.
Answer ReadAnswer(const std::string& prompt, std::string& text, zchost::InputRequest::Kind kind) {
  zchost::WritePrompt(prompt);
  std::string line;
  if (!Pending().empty()) {
    line = Pending().front();
    Pending().pop_front();
    zchost::EchoGivenAnswer(line);
  } else {
    zchost::SetInputRequest(kind, prompt);
    // No more input counts as Escape, so a prompt loop ends instead of asking again.
    if (!zchost::ReadInputLine(line)) {
      zchost::EchoGivenAnswer("*Cancel*");
      return Answer::kEscape;
    }
    zchost::EchoAnswer(line);
  }
  text = Trim(line);
  // This comes before the control character test so that a lone escape byte is a cancel and does
  // not fail the command.
  if (IsEscapeText(text)) return Answer::kEscape;
  if (zchost::HasControlByte(text)) {
    // A number or name with a NUL in it would be read up to the NUL only:
    // the answer is refused and the command ends.
    zcutPrintf("\nInvalid character in the answer.");
    zchost::FailCommand("an answer holds a control character");
    text.clear();
    return Answer::kEscape;
  }
  if (text.empty()) return Answer::kEnter;
  return Answer::kText;
}

// A leading @ makes the point relative to `base`: "@1,2" from (5,5,3) gives (6,7,3). Without it a
// missing z is 0, so "1,2" gives (1,2,0). A relative point with no base is refused.
bool ParsePoint(const std::string& text, const ZcGePoint3d* base, ZcGePoint3d& point) {
  std::string t = Trim(text);
  bool relative = !t.empty() && t[0] == '@';
  if (relative) {
    if (base == nullptr) return false;
    t = t.substr(1);
  }
  std::vector<std::string> parts;
  std::size_t start = 0;
  // Empty parts are kept, so "1,,2" yields three parts and fails in ParseNumber instead of being
  // read as "1,2".
  while (true) {
    std::size_t comma = t.find(',', start);
    parts.push_back(
        t.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  if (parts.size() < 2 || parts.size() > 3) return false;
  double v[3] = {0, 0, 0};
  for (std::size_t i = 0; i < parts.size(); ++i)
    if (!ParseNumber(parts[i], v[i])) return false;
  if (relative) {
    if (parts.size() == 2) v[2] = 0;
    point = {base->x + v[0], base->y + v[1], base->z + v[2]};
  } else {
    point = {v[0], v[1], v[2]};
  }
  return point.isFinite();
}

ZcDbObjectId PickEntity(const ZcGePoint3d& world) {
  ZcDbDatabase* db = WorkingDb();
  const auto* ms = PeekAs<ZcDbBlockTableRecord>(db->modelSpaceId());
  double tolerance = zchost::PickBoxSize();
  double best = std::numeric_limits<double>::infinity();
  ZcDbObjectId found;
  const std::vector<ZcDbObjectId>& ids = ms->entityIds();
  // The walk starts at the end of the list and a later hit has to be strictly nearer, so of two
  // entities at the same distance the one nearer the end of the list wins.
  for (auto it = ids.rbegin(); it != ids.rend(); ++it) {
    if (it->isErased()) continue;
    const auto* e = PeekAs<ZcDbEntity>(*it);
    if (e == nullptr) continue;
    if (const auto* layer = PeekAs<ZcDbLayerTableRecord>(e->layerId());
        layer != nullptr && layer->isFrozen())
      continue;
    double d = e->distanceTo2d(world);
    if (d <= tolerance && d < best) {
      best = d;
      found = *it;
    }
  }
  return found;
}

}  // namespace zchost::detail

// ---------------------------------------------------------------- result buffers

resbuf* zcutNewRb(int type) {
  auto* rb = new resbuf;
  rb->restype = static_cast<short>(type);
  return rb;
}

// Frees the whole chain, so no node or string in it may be used afterwards. Strings are released
// with delete[] and must therefore come from CopyString or another new[].
int zcutRelRb(resbuf* rb) {
  while (rb != nullptr) {
    resbuf* next = rb->rbnext;
    // These types have to match what KindOf calls a string: one missing here would leak, and one
    // too many would free a number as a pointer.
    bool isString = rb->restype == RTSTR || rb->restype == RTDXF0 ||
                    (rb->restype >= 0 && rb->restype <= 9) ||
                    (rb->restype >= 1000 && rb->restype <= 1003);
    if (isString) delete[] rb->resval.rstring;
    delete rb;
    rb = next;
  }
  return RTNORM;
}

namespace {

char* CopyString(const char* s) {
  std::size_t n = s != nullptr ? std::strlen(s) : 0;
  char* out = new char[n + 1];
  if (n > 0) std::memcpy(out, s, n);
  out[n] = '\0';
  return out;
}

enum class ArgKind { kString, kReal, kShort, kLong, kPoint, kNone, kBad };

// Sorts a type code by how its value is passed and stored, covering both the RT constants and the
// DXF group ranges: 8 is a string, 62 a short, 10 a point. Codes outside them, such as 100, are
// kBad. zcutBuildList, zcedCommand and Token share this grouping.
ArgKind KindOf(int type) {
  if (type == RTSTR || type == RTDXF0 || (type >= 0 && type <= 9) || (type >= 1000 && type <= 1003))
    return ArgKind::kString;
  if (type == RTREAL || type == RTANG || (type >= 40 && type <= 59)) return ArgKind::kReal;
  if (type == RTSHORT || (type >= 60 && type <= 79)) return ArgKind::kShort;
  if (type == RTLONG || (type >= 90 && type <= 99)) return ArgKind::kLong;
  if (type == RTPOINT || type == RT3DPOINT || (type >= 10 && type <= 39)) return ArgKind::kPoint;
  if (type == RTLB || type == RTLE || type == RTDOTE || type == RTNIL || type == RTT)
    return ArgKind::kNone;
  return ArgKind::kBad;
}

}  // namespace

// Arguments are pairs of type and value, ended by 0 or RTNONE. Since 0 ends the list, an entity
// type has to be given as RTDXF0: RTDXF0, "LINE", 8, "0", 0 makes two nodes. An empty list and an
// unknown type both return null.
resbuf* zcutBuildList(int rtype, ...) {
  va_list args;
  va_start(args, rtype);
  resbuf* head = nullptr;
  resbuf* tail = nullptr;
  bool bad = false;
  for (int type = rtype; type != 0 && type != RTNONE; type = va_arg(args, int)) {
    resbuf* rb = zcutNewRb(type);
    switch (KindOf(type)) {
      case ArgKind::kString:
        rb->resval.rstring = CopyString(va_arg(args, const char*));
        break;
      case ArgKind::kReal:
        rb->resval.rreal = va_arg(args, double);
        break;
      case ArgKind::kShort:
        // A short is passed through the ellipsis as an int and has to be read as one. Larger
        // values are then cut to 16 bits, so 40000 is stored as -25536.
        rb->resval.rint = static_cast<short>(va_arg(args, int));
        break;
      case ArgKind::kLong:
        rb->resval.rlong = va_arg(args, std::int32_t);
        break;
      case ArgKind::kPoint: {
        const double* p = va_arg(args, const double*);
        for (int i = 0; i < 3; ++i) rb->resval.rpoint[i] = p != nullptr ? p[i] : 0.0;
        break;
      }
      case ArgKind::kNone:
        break;
      case ArgKind::kBad:
        // The size of an unknown argument cannot be known, so nothing after it can be read. The
        // node is still linked in before the loop stops, so that zcutRelRb frees it with the
        // others.
        bad = true;
        break;
    }
    if (tail != nullptr)
      tail->rbnext = rb;
    else
      head = rb;
    tail = rb;
    if (bad) break;
  }
  va_end(args);
  if (bad) {
    zcutRelRb(head);
    return nullptr;
  }
  return head;
}

int zcutPrintf(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list copy;
  va_copy(copy, args);
  // The first pass only measures. It works on a copy because vsnprintf uses up its argument list
  // and the second pass needs it from the start.
  int n = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  if (n < 0) {
    va_end(args);
    return 0;
  }
  std::string text(static_cast<std::size_t>(n) + 1, '\0');
  std::vsnprintf(text.data(), text.size(), format, args);
  va_end(args);
  text.resize(static_cast<std::size_t>(n));
  zchost::WriteTranscript(text);
  return n;
}

double zcutAngle(const ads_point pt1, const ads_point pt2) {
  return NormalizeAngle(std::atan2(pt2[Y] - pt1[Y], pt2[X] - pt1[X]));
}

double zcutDistance(const ads_point pt1, const ads_point pt2) {
  return std::sqrt((pt2[X] - pt1[X]) * (pt2[X] - pt1[X]) + (pt2[Y] - pt1[Y]) * (pt2[Y] - pt1[Y]) +
                   (pt2[Z] - pt1[Z]) * (pt2[Z] - pt1[Z]));
}

// The point moves in the XY plane and keeps its z. Each coordinate is read before it is written,
// so `result` may be the same array as `pt`.
void zcutPolar(const ads_point pt, double angle, double dist, ads_point result) {
  result[X] = pt[X] + dist * std::cos(angle);
  result[Y] = pt[Y] + dist * std::sin(angle);
  result[Z] = pt[Z];
}

// ---------------------------------------------------------------- prompts

namespace {

void ToAds(const ZcGePoint3d& p, ads_point out) {
  out[X] = p.x;
  out[Y] = p.y;
  out[Z] = p.z;
}

ZcGePoint3d FromAds(const ads_point p) {
  return {p[X], p[Y], p[Z]};
}

}  // namespace

namespace {

// Asks with `prompt` until `accept` takes an answer (RTNORM), the user
// presses Enter (RTNONE) or Escape (RTCAN), or kMaxPromptTries answers were
// refused with `complaint` (RTERROR).
template <typename Accept>
int Ask(const std::string& prompt, const char* complaint, Accept accept,
        zchost::InputRequest::Kind kind = zchost::InputRequest::Kind::kText) {
  for (int attempt = 0; attempt < kMaxPromptTries; ++attempt) {
    std::string answer;
    switch (ReadAnswer(prompt, answer, kind)) {
      case Answer::kEscape:
        return RTCAN;
      case Answer::kEnter:
        return RTNONE;
      case Answer::kText:
        break;
    }
    // The callbacks write their result only when they accept, so after a cancel, Enter or too many
    // refusals the caller's variable is unchanged.
    if (accept(answer)) return RTNORM;
    zcutPrintf("%s", complaint);
  }
  FailAnswersRefused();
  return RTERROR;
}

}  // namespace

int zcedGetPoint(const ads_point base, const char* prompt, ads_point result) {
  ZcGePoint3d basePoint;
  if (base != nullptr) basePoint = FromAds(base);
  return Ask(prompt != nullptr ? prompt : "\nSpecify point: ", "\nInvalid point.",
             [&](const std::string& answer) {
               ZcGePoint3d p;
               if (!ParsePoint(answer, base != nullptr ? &basePoint : nullptr, p)) return false;
               ToAds(p, result);
               return true;
             },
             zchost::InputRequest::Kind::kPoint);
}

int zcedGetReal(const char* prompt, ads_real* result) {
  return Ask(prompt != nullptr ? prompt : "\nEnter a number: ", "\nRequires numeric value.",
             [&](const std::string& answer) {
               char* end = nullptr;
               double v = std::strtod(answer.c_str(), &end);
               if (*end != '\0' || !std::isfinite(v)) return false;
               *result = v;
               return true;
             });
}

int zcedGetInt(const char* prompt, int* result) {
  return Ask(prompt != nullptr ? prompt : "\nEnter an integer: ",
             "\nRequires an integer between -32768 and 32767.", [&](const std::string& answer) {
               char* end = nullptr;
               long v = std::strtol(answer.c_str(), &end, 10);
               // A number too long for strtol comes back as the largest or smallest long, which
               // this range refuses too. "12.5" stops at the decimal point and is refused.
               if (*end != '\0' || v < -32768 || v > 32767) return false;
               *result = static_cast<int>(v);
               return true;
             });
}

// Unlike the other get functions, Enter is a valid answer here and gives an empty string with
// RTNORM. The answer is not asked for again, and one that does not fit is cut: "LAYER" in a buffer
// of 4 becomes "LAY".
int zcedGetString(int allowSpaces, const char* prompt, char* result, std::size_t bufferSize) {
  std::string answer;
  if (ReadAnswer(prompt != nullptr ? prompt : "\nEnter text: ", answer) == Answer::kEscape)
    return RTCAN;
  if (!allowSpaces) answer = answer.substr(0, answer.find(' '));
  if (bufferSize == 0) return RTERROR;
  std::size_t n = std::min(answer.size(), bufferSize - 1);
  std::memcpy(result, answer.data(), n);
  result[n] = '\0';
  return RTNORM;
}

// ---------------------------------------------------------------- entity names

namespace {

void NameOf(const ZcDbObjectId& id, ads_name name) {
  name[0] = static_cast<std::int64_t>(id.handle().value());
  name[1] = id.database()->store().serial();
}

}  // namespace

Zcad::ErrorStatus zcdbGetObjectId(ZcDbObjectId& id, const ads_name entity) {
  id.setNull();
  ZcDbDatabase* db = WorkingDb();
  // A handle has meaning only within its own database, so a name whose serial is not the working
  // one's is refused before the lookup. On failure `id` has already been set to null.
  if (entity == nullptr || entity[1] != db->store().serial()) return Zcad::eInvalidInput;
  ObjectSlot* slot = db->store().ByHandle(static_cast<std::uint64_t>(entity[0]));
  if (slot == nullptr) return Zcad::eInvalidInput;
  id = ZcDbObjectId(slot);
  return Zcad::eOk;
}

Zcad::ErrorStatus zcdbGetAdsName(ads_name entity, ZcDbObjectId id) {
  if (id.isNull()) return Zcad::eNullObjectId;
  NameOf(id, entity);
  return Zcad::eOk;
}

int zcedEntSel(const char* prompt, ads_name entity, ads_point pickPoint) {
  // A well-formed point that hits nothing ends the prompt instead of repeating it: the callback
  // accepts the answer, and this flag turns RTNORM into RTERROR at the end.
  bool missed = false;
  int status = Ask(prompt != nullptr ? prompt : "\nSelect object: ", "\nInvalid point.",
                   [&](const std::string& answer) {
                     ZcGePoint3d p;
                     if (!ParsePoint(answer, nullptr, p)) return false;
                     ZcDbObjectId id = PickEntity(zchost::UcsToWorld(p));
                     missed = id.isNull();
                     if (!missed) {
                       NameOf(id, entity);
                       ToAds(p, pickPoint);
                     }
                     return true;
                   },
                   zchost::InputRequest::Kind::kEntity);
  return status == RTNORM && missed ? RTERROR : status;
}

// ---------------------------------------------------------------- selection sets

namespace {

// A rectangle in the current UCS turned into the world box that holds it.
ZcDbExtents WorldBox(const ZcGePoint3d& a, const ZcGePoint3d& b) {
  ZcDbExtents box;
  // All four corners are needed because the UCS may be turned. At 45 degrees the square from (0,0)
  // to (1,1) reaches from x -0.71 to 0.71 and from y 0 to 1.41, which two corners alone would
  // miss.
  for (double x : {a.x, b.x})
    for (double y : {a.y, b.y}) box.addPoint(zchost::UcsToWorld({x, y, 0.0}));
  return box;
}

bool Inside2d(const ZcDbExtents& inner, const ZcDbExtents& outer) {
  return inner.minPoint().x >= outer.minPoint().x && inner.minPoint().y >= outer.minPoint().y &&
         inner.maxPoint().x <= outer.maxPoint().x && inner.maxPoint().y <= outer.maxPoint().y;
}

bool PointIn(const ZcGePoint2d& p, const ZcDbExtents& box) {
  return p.x >= box.minPoint().x && p.x <= box.maxPoint().x && p.y >= box.minPoint().y &&
         p.y <= box.maxPoint().y;
}

// Works on the drawn path and not on the extents, so a slanted line whose extents overlap the box
// without the line touching it is not taken.
bool Crosses(const ZcDbEntity* e, const ZcDbExtents& box) {
  std::vector<ZcDbEntity::PathPiece> path;
  e->getPathPieces(path);
  ZcGePoint2d lo = box.minPoint().convert2d(), hi = box.maxPoint().convert2d();
  ZcGePoint2d corners[4] = {lo, {hi.x, lo.y}, hi, {lo.x, hi.y}};
  for (const auto& pp : path) {
    Piece p = pp.closedCircle ? CirclePiece(pp.center.convert2d(), pp.radius)
                              : BulgePiece(pp.start.convert2d(), pp.end.convert2d(), pp.bulge);
    // Edge intersections alone would miss a piece that lies wholly inside the box, so its ends are
    // tested first.
    if (PointIn(p.a, box) || PointIn(p.b, box)) return true;
    for (int i = 0; i < 4; ++i) {
      std::vector<ZcGePoint2d> hits;
      Intersect(p, LinePiece(corners[i], corners[(i + 1) % 4]), hits);
      if (!hits.empty()) return true;
    }
  }
  return false;
}

char UpperAscii(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// True when the pattern [pattern, patternEnd) matches all of `text` ("*" any
// run, "?" any one character, letters in either case).
bool WildMatch(const char* pattern, const char* patternEnd, const char* text) {
  if (pattern == patternEnd) return *text == '\0';
  if (*pattern == '*')
    return WildMatch(pattern + 1, patternEnd, text) ||
           (*text != '\0' && WildMatch(pattern, patternEnd, text + 1));
  if (*text == '\0') return false;
  if (*pattern == '?' || UpperAscii(*pattern) == UpperAscii(*text))
    return WildMatch(pattern + 1, patternEnd, text + 1);
  return false;
}

// A comma-separated list of wildcard patterns.
bool MatchesList(const std::string& list, const std::string& value) {
  const char* item = list.data();
  const char* end = list.data() + list.size();
  // An entry is matched whole, spaces included, so "LINE, ARC" does not match ARC. An empty list
  // is one empty pattern and matches only an empty value.
  while (true) {
    const char* comma = std::find(item, end, ',');
    if (WildMatch(item, comma, value.c_str())) return true;
    if (comma == end) return false;
    item = comma + 1;
  }
}

// A selection filter: the entities whose type (group 0), layer (8) and
// colour (62) match every item of `filter`. What depends on an object's
// class alone (whether it is an entity, its type name) is worked out once
// per class, so that filtering a large drawing costs little per entity.
class SelectionFilter {
 public:
  explicit SelectionFilter(const resbuf* filter) : filter_(filter) {
    for (const resbuf* rb = filter; rb != nullptr; rb = rb->rbnext)
      byEntity_ = byEntity_ || rb->restype == 8 || rb->restype == 62;
  }

  // True when `id` names an entity that is not erased and passes.
  bool Passes(const ZcDbObjectId& id) {
    const ZcDbObject* object = Peek(id);
    // ClassPasses has to come before the cast below, since it is what proves that the object is an
    // entity.
    if (object == nullptr || id.isErased() || !ClassPasses(object)) return false;
    return !byEntity_ || EntityPasses(static_cast<const ZcDbEntity*>(object));
  }

 private:
  // Looks for the class in a short list and works out the answer at its first appearance. Group 0
  // items are all applied, so two of them must both match.
  bool ClassPasses(const ZcDbObject* object) {
    ZcRxClass* cls = object->isA();
    for (const auto& [known, passes] : classes_)
      if (known == cls) return passes;
    bool passes = ZcDbEntity::cast(object) != nullptr;
    for (const resbuf* rb = filter_; rb != nullptr && passes; rb = rb->rbnext) {
      if (rb->restype == 0 || rb->restype == RTDXF0)
        passes = rb->resval.rstring != nullptr && MatchesList(rb->resval.rstring, cls->dxfName());
    }
    classes_.emplace_back(cls, passes);
    return passes;
  }

  bool EntityPasses(const ZcDbEntity* e) const {
    for (const resbuf* rb = filter_; rb != nullptr; rb = rb->rbnext) {
      if (rb->restype == 8) {
        if (rb->resval.rstring == nullptr || !MatchesList(rb->resval.rstring, e->layer()))
          return false;
      } else if (rb->restype == 62) {
        if (e->colorIndex() != rb->resval.rint) return false;
      }
    }
    return true;
  }

  // Borrowed, not owned: the list has to outlive the filter and stay unchanged, because answers by
  // class are remembered.
  const resbuf* filter_;
  bool byEntity_ = false;
  std::vector<std::pair<ZcRxClass*, bool>> classes_;
};

// Takes model space in list order. Frozen layers are not looked at here, unlike in PickEntity, so
// "ALL" and windows include what a pick passes over.
std::vector<ZcDbObjectId> AllEntities() {
  std::vector<ZcDbObjectId> out;
  const auto* ms = PeekAs<ZcDbBlockTableRecord>(WorkingDb()->modelSpaceId());
  for (const ZcDbObjectId& id : ms->entityIds())
    if (!id.isErased()) out.push_back(id);
  return out;
}

void SelectByWindow(const ZcDbExtents& box, bool crossing, std::vector<ZcDbObjectId>& out) {
  for (const ZcDbObjectId& id : AllEntities()) {
    const auto* e = PeekAs<ZcDbEntity>(id);
    ZcDbExtents ext;
    if (e == nullptr || e->getGeomExtents(ext) != Zcad::eOk) continue;
    // A window needs the whole entity inside; crossing also takes what the box touches. The cheap
    // extents test comes first, so paths are built only for entities not already inside.
    if (Inside2d(ext, box) || (crossing && Crosses(e, box))) out.push_back(id);
  }
}

// Adds to `set` the ids of `more` it does not hold yet. Every list a
// selection step finds is free of repeats, so the first one is taken whole.
void AddUnique(std::vector<ZcDbObjectId>& set, std::vector<ZcDbObjectId>&& more) {
  if (set.empty()) {
    set = std::move(more);
    return;
  }
  // A hash of what the set holds keeps "ALL" over a large drawing linear.
  std::unordered_set<ZcDbObjectId> held;
  held.reserve(set.size() + more.size());
  held.insert(set.begin(), set.end());
  for (const ZcDbObjectId& id : more)
    if (held.insert(id).second) set.push_back(id);
}

// Reads "W p1 p2" / "C p1 p2" (the points on the same line or asked for).
bool ReadWindow(const std::string& rest, ZcDbExtents& box) {
  std::vector<std::string> words;
  std::size_t start = 0;
  while (start < rest.size()) {
    std::size_t end = rest.find(' ', start);
    std::string w = rest.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!w.empty()) words.push_back(w);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  ZcGePoint3d corner[2];
  for (int i = 0; i < 2; ++i) {
    std::string text;
    // Only the missing corners are asked for: "W 0,0" prompts just for the opposite one. Enter or
    // Escape at such a prompt fails this step, and Interactive counts it as a refused answer
    // rather than a cancel.
    if (i < static_cast<int>(words.size())) {
      text = words[static_cast<std::size_t>(i)];
    } else if (ReadAnswer(i == 0 ? "\nSpecify first corner: " : "\nSpecify opposite corner: ",
                          text, zchost::InputRequest::Kind::kPoint) != Answer::kText) {
      return false;
    }
    if (!ParsePoint(text, nullptr, corner[i])) return false;
  }
  box = WorldBox(corner[0], corner[1]);
  return true;
}

// Collects into `chosen` until Enter, or in single mode until something new is added. Escape
// returns RTCAN, and zcedSSGet then makes no set.
int Interactive(std::vector<ZcDbObjectId>& chosen, bool single) {
  int failures = 0;
  while (true) {
    std::string answer;
    Answer a = ReadAnswer("\nSelect objects: ", answer, zchost::InputRequest::Kind::kSelection);
    if (a == Answer::kEscape) return RTCAN;
    if (a == Answer::kEnter) return RTNORM;
    std::string upper = ToUpper(answer);
    std::string word = upper.substr(0, upper.find(' '));
    std::string rest =
        answer.find(' ') == std::string::npos ? "" : answer.substr(answer.find(' ') + 1);
    std::vector<ZcDbObjectId> found;
    bool ok = true;
    if (word == "ALL" || word == "_ALL") {
      found = AllEntities();
    } else if (word == "W" || word == "_W" || word == "C" || word == "_C") {
      ZcDbExtents box;
      ok = ReadWindow(rest, box);
      if (ok) SelectByWindow(box, word.back() == 'C', found);
    } else {
      ZcGePoint3d p;
      ok = ParsePoint(answer, nullptr, p);
      if (ok) {
        ZcDbObjectId id = PickEntity(zchost::UcsToWorld(p));
        // A point that hits nothing is still a valid answer: it reports 0 found and does not count
        // as a failure.
        if (!id.isNull()) found.push_back(id);
      }
    }
    if (!ok) {
      zcutPrintf("\n*Invalid selection*");
      if (++failures >= kMaxPromptTries) {
        FailAnswersRefused();
        return RTERROR;
      }
      continue;
    }
    const std::size_t before = chosen.size();
    const std::size_t count = found.size();
    AddUnique(chosen, std::move(found));
    zcutPrintf("\n%d found", static_cast<int>(count));
    if (single && chosen.size() > before) return RTNORM;
  }
}

}  // namespace

int zcedSSGet(const char* mode, const void* pt1, const void* pt2, const resbuf* filter,
              ads_name ss) {
  std::vector<ZcDbObjectId> chosen;
  std::string m = mode != nullptr ? ToUpper(mode) : "";
  // A leading underscore is dropped, so "_X" and "X" are the same. Null asks freely and ":S" asks
  // for one; an empty mode matches nothing below and gives RTERROR.
  if (!m.empty() && m[0] == '_') m = m.substr(1);
  if (mode == nullptr || m == ":S") {
    int status = Interactive(chosen, mode != nullptr);
    if (status != RTNORM) return status;
  } else if (m == "X" || m == "A" || m == "ALL") {
    chosen = AllEntities();
  } else if (m == "W" || m == "C") {
    if (pt1 == nullptr || pt2 == nullptr) return RTERROR;
    ZcGePoint3d a = FromAds(static_cast<const double*>(pt1));
    ZcGePoint3d b = FromAds(static_cast<const double*>(pt2));
    if (!a.isFinite() || !b.isFinite()) return RTERROR;
    SelectByWindow(WorldBox(a, b), m == "C", chosen);
  } else {
    return RTERROR;
  }
  // Filtered in place: a selection of a large drawing is not copied again.
  SelectionFilter passes(filter);
  std::erase_if(chosen, [&passes](const ZcDbObjectId& id) { return !passes.Passes(id); });
  // An empty result is an error and stores nothing, so a set has at least one member when it is
  // made. `ss` is written only on success.
  if (chosen.empty()) return RTERROR;
  SessionState& s = Session();
  // The counter only goes up here, so the name of a freed set does not come to mean a later one.
  std::int64_t key = s.nextSelectionSet++;
  s.selectionSets[key] = std::move(chosen);
  ss[0] = key;
  ss[1] = 0;
  return RTNORM;
}

int zcedSSLength(const ads_name ss, std::int32_t* length) {
  auto& sets = Session().selectionSets;
  auto it = sets.find(ss[0]);
  if (it == sets.end() || length == nullptr) return RTERROR;
  *length = static_cast<std::int32_t>(it->second.size());
  return RTNORM;
}

int zcedSSName(const ads_name ss, std::int32_t i, ads_name entity) {
  auto& sets = Session().selectionSets;
  auto it = sets.find(ss[0]);
  if (it == sets.end() || i < 0 || static_cast<std::size_t>(i) >= it->second.size()) return RTERROR;
  NameOf(it->second[static_cast<std::size_t>(i)], entity);
  return RTNORM;
}

int zcedSSFree(const ads_name ss) {
  return Session().selectionSets.erase(ss[0]) > 0 ? RTNORM : RTERROR;
}

// ---------------------------------------------------------------- coordinates

int zcedTrans(const ads_point point, const resbuf* from, const resbuf* to, int displacement,
              ads_point result) {
  auto code = [](const resbuf* rb, int& out) {
    if (rb == nullptr) return false;
    if (rb->restype == RTSHORT) {
      out = rb->resval.rint;
      return out >= 0 && out <= 3;
    }
    if (rb->restype == RTENAME) {  // an entity's own system: planar entities lie in world XY
      out = 0;
      return true;
    }
    return false;
  };
  int f = 0, t = 0;
  if (point == nullptr || result == nullptr || !code(from, f) || !code(to, t)) return RTERROR;
  ZcGePoint3d p = FromAds(point);
  zchost::Ucs ucs = zchost::CurrentUcs();
  // Conversion goes by way of world coordinates. A displacement leaves out the origin: with the
  // UCS origin at (10,0,0) and unturned axes, (1,2,0) from 1 to 0 becomes (11,2,0) as a point and
  // stays (1,2,0) as a displacement.
  ZcGePoint3d world = p;
  if (f == 1) {
    ZcGeVector3d v = ucs.xAxis * p.x + ucs.yAxis * p.y + ucs.zAxis() * p.z;
    world = displacement ? ZcGePoint3d() + v : ucs.origin + v;
  }
  ZcGePoint3d out = world;
  if (t == 1) {
    ZcGeVector3d v = displacement ? world - ZcGePoint3d() : world - ucs.origin;
    // Dot products undo the sum above only while the UCS axes are perpendicular and of unit
    // length.
    out = {v.dotProduct(ucs.xAxis), v.dotProduct(ucs.yAxis), v.dotProduct(ucs.zAxis())};
  }
  ToAds(out, result);
  return RTNORM;
}

// ---------------------------------------------------------------- system variables

namespace {

// Variables that reflect session state rather than stored values.
bool Computed(const std::string& upper, resbuf* result) {
  zchost::Ucs ucs = zchost::CurrentUcs();
  zchost::View view = zchost::CurrentView();
  auto point = [&](const ZcGePoint3d& p) {
    result->restype = RT3DPOINT;
    ToAds(p, result->resval.rpoint);
  };
  if (upper == "UCSORG") {
    point(ucs.origin);
  } else if (upper == "UCSXDIR") {
    point(ZcGePoint3d() + ucs.xAxis);
  } else if (upper == "UCSYDIR") {
    point(ZcGePoint3d() + ucs.yAxis);
  } else if (upper == "WORLDUCS") {
    result->restype = RTSHORT;
    result->resval.rint = ucs.isWorld() ? 1 : 0;
  } else if (upper == "VIEWCTR") {
    point(zchost::WorldToUcs({(view.min.x + view.max.x) / 2, (view.min.y + view.max.y) / 2, 0}));
  } else if (upper == "VIEWSIZE") {
    result->restype = RTREAL;
    result->resval.rreal = view.max.y - view.min.y;
  } else if (upper == "EXTMIN" || upper == "EXTMAX") {
    ZcDbExtents box;
    for (const ZcDbObjectId& id : AllEntities()) {
      ZcDbExtents e;
      if (const auto* ent = PeekAs<ZcDbEntity>(id);
          ent != nullptr && ent->getGeomExtents(e) == Zcad::eOk)
        box.addExt(e);
    }
    if (box.isEmpty()) {
      // With nothing to measure, the minimum is above the maximum, which callers can recognise as
      // an empty drawing.
      double v = upper == "EXTMIN" ? 1e20 : -1e20;
      point({v, v, v});
    } else {
      point(upper == "EXTMIN" ? box.minPoint() : box.maxPoint());
    }
  } else {
    return false;
  }
  return true;
}

}  // namespace

int zcedGetVar(const char* name, resbuf* result) {
  if (name == nullptr || result == nullptr) return RTERROR;
  std::string upper = ToUpper(name);
  // Computed variables have to be in the table too, because an unknown name is refused before
  // Computed is tried. Computed then wins over the stored value.
  const SysVar* v = WorkingDb()->store().vars().Find(upper);
  if (v == nullptr) return RTERROR;
  if (Computed(upper, result)) return RTNORM;
  switch (v->type) {
    case SysVar::kReal:
      result->restype = RTREAL;
      result->resval.rreal = v->real;
      break;
    case SysVar::kShort:
      result->restype = RTSHORT;
      result->resval.rint = static_cast<short>(v->shortValue);
      break;
    case SysVar::kString:
      result->restype = RTSTR;
      // The caller owns this copy and releases it with delete[]; reading into the same buffer
      // again does not free it.
      result->resval.rstring = CopyString(v->text.c_str());
      break;
    case SysVar::kPoint:
      result->restype = RT3DPOINT;
      ToAds(v->point, result->resval.rpoint);
      break;
  }
  return RTNORM;
}

int zcedSetVar(const char* name, const resbuf* value) {
  if (name == nullptr || value == nullptr) return RTERROR;
  ZcDbDatabase* db = WorkingDb();
  SysVar* v = db->store().vars().FindMutable(name);
  if (v == nullptr || v->readOnly) return RTERROR;
  zchost::detail::NoteDrawingWrite();
  zchost::detail::NoteOtherWrite();
  std::string upper = ToUpper(name);
  switch (v->type) {
    case SysVar::kReal: {
      double x;
      if (value->restype == RTREAL || value->restype == RTANG)
        x = value->resval.rreal;
      else if (value->restype == RTSHORT)
        x = value->resval.rint;
      else
        return RTERROR;
      if (!std::isfinite(x)) return RTERROR;
      if ((upper == "TEXTSIZE" || upper == "DIMSCALE" || upper == "LTSCALE" ||
           upper == "CELTSCALE" || upper == "HPSCALE") &&
          x <= 0)
        return RTERROR;
      if (upper == "DIMASZ" && x < 0) return RTERROR;
      v->real = x;
      return RTNORM;
    }
    case SysVar::kShort: {
      if (value->restype != RTSHORT) return RTERROR;
      int x = value->resval.rint;
      if (x < v->minShort || x > v->maxShort) return RTERROR;
      v->shortValue = x;
      return RTNORM;
    }
    case SysVar::kString: {
      if (value->restype != RTSTR || value->resval.rstring == nullptr) return RTERROR;
      std::string text = value->resval.rstring;
      if (upper == "CLAYER") {
        ZcDbObjectId id = FindRecord(db->layerTableId(), text);
        return id.isNull() || db->setClayer(id) != Zcad::eOk ? RTERROR : RTNORM;
      }
      if (upper == "TEXTSTYLE") {
        ZcDbObjectId id = FindRecord(db->textStyleTableId(), text);
        return id.isNull() || db->setTextstyle(id) != Zcad::eOk ? RTERROR : RTNORM;
      }
      if (upper == "CELTYPE") {
        ZcDbObjectId id = FindRecord(db->linetypeTableId(), text);
        return id.isNull() || db->setCeltype(id) != Zcad::eOk ? RTERROR : RTNORM;
      }
      if (upper == "CECOLOR") {
        std::string u = ToUpper(text);
        char* end = nullptr;
        long index = std::strtol(u.c_str(), &end, 10);
        bool numeric = end != u.c_str() && *end == '\0' && index >= 1 && index <= 255;
        if (u != "BYLAYER" && u != "BYBLOCK" && !numeric) return RTERROR;
        v->text = numeric ? std::to_string(index) : u;
        return RTNORM;
      }
      v->text = text;
      return RTNORM;
    }
    case SysVar::kPoint: {
      if (value->restype != RTPOINT && value->restype != RT3DPOINT) return RTERROR;
      ZcGePoint3d p = FromAds(value->resval.rpoint);
      if (value->restype == RTPOINT) p.z = 0;
      if (!p.isFinite()) return RTERROR;
      v->point = p;
      return RTNORM;
    }
  }
  return RTERROR;
}

// ---------------------------------------------------------------- colour dialog

int zcedSetColorDialog(int& color, bool allowMetaColor, int currentLayerColor) {
  (void)currentLayerColor;
  int lo = allowMetaColor ? 0 : 1, hi = allowMetaColor ? 256 : 255;
  std::string prompt = "\nSelect color [index " + std::to_string(lo) + "-" + std::to_string(hi) +
                       ", ESC to cancel] <" + std::to_string(color) + ">: ";
  for (int attempt = 0; attempt < kMaxPromptTries; ++attempt) {
    std::string answer;
    Answer a = ReadAnswer(prompt, answer, zchost::InputRequest::Kind::kColor);
    if (a == Answer::kEscape) return 0;
    // Enter keeps the current colour, but only one that is in range: 256 without meta colours
    // returns 0, the same as a cancel.
    if (a == Answer::kEnter) return color >= lo && color <= hi ? 1 : 0;
    std::string u = ToUpper(answer);
    if (allowMetaColor && (u == "BYLAYER" || u == "BYBLOCK")) {
      color = u == "BYLAYER" ? 256 : 0;
      return 1;
    }
    char* end = nullptr;
    long index = std::strtol(answer.c_str(), &end, 10);
    if (end != answer.c_str() && *end == '\0' && index >= lo && index <= hi) {
      color = static_cast<int>(index);
      return 1;
    }
    zcutPrintf("\nInvalid color.");
  }
  FailAnswersRefused();
  return 0;
}

// ---------------------------------------------------------------- commands

namespace {

std::string Token(const resbuf& rb) {
  char buf[96];
  switch (KindOf(rb.restype)) {
    case ArgKind::kString:
      return rb.resval.rstring != nullptr ? rb.resval.rstring : "";
    case ArgKind::kReal:
      // Seventeen digits bring a double back exactly, so 0.1 is written as 0.10000000000000001. A
      // number takes up to 24 characters, so three with two commas fit in the buffer.
      std::snprintf(buf, sizeof buf, "%.17g", rb.resval.rreal);
      return buf;
    case ArgKind::kShort:
      return std::to_string(rb.resval.rint);
    case ArgKind::kLong:
      return std::to_string(rb.resval.rlong);
    case ArgKind::kPoint:
      if (rb.restype == RTPOINT)
        std::snprintf(buf, sizeof buf, "%.17g,%.17g", rb.resval.rpoint[X], rb.resval.rpoint[Y]);
      else
        std::snprintf(buf, sizeof buf, "%.17g,%.17g,%.17g", rb.resval.rpoint[X],
                      rb.resval.rpoint[Y], rb.resval.rpoint[Z]);
      return buf;
    default:
      return "";
  }
}

int RunTokens(std::vector<std::string> tokens) {
  if (tokens.empty()) return RTNORM;
  // The first token is the command name and the rest are its answers. Leading underscores and
  // points are stripped, so "_.LINE" looks up LINE.
  std::string name = tokens.front();
  tokens.erase(tokens.begin());
  while (!name.empty() && (name[0] == '_' || name[0] == '.')) name = name.substr(1);
  ZcEdCommand* command = nullptr;
  ZcEdCommandStack* stack = zcedRegCmds;
  // Registered commands are looked up first and hide a host command of the same name.
  if (stack != nullptr && stack->lookupCmd(name.c_str(), command) == Zcad::eOk) {
    SetPendingAnswers(tokens);
    command->functionAddr()();
    ClearPendingAnswers();
    return RTNORM;
  }
  bool known = false;
  // A host command gets its answers as an argument and not through the queue. It tells through
  // `known` whether the name exists, which keeps an unknown name apart from a command that failed.
  int status = RunHostCommand(name, tokens, known);
  if (!known) {
    zcutPrintf("\nUnknown command \"%s\".  Press F1 for help.", ToUpper(name).c_str());
    return RTERROR;
  }
  return status;
}

}  // namespace

int zcedCommand(int rtype, ...) {
  va_list args;
  va_start(args, rtype);
  std::vector<std::string> tokens;
  bool bad = false;
  for (int type = rtype; type != 0 && type != RTNONE; type = va_arg(args, int)) {
    resbuf rb;
    rb.restype = static_cast<short>(type);
    switch (KindOf(type)) {
      case ArgKind::kString: {
        const char* s = va_arg(args, const char*);
        tokens.push_back(s != nullptr ? s : "");
        continue;
      }
      case ArgKind::kReal:
        rb.resval.rreal = va_arg(args, double);
        break;
      case ArgKind::kShort:
        rb.resval.rint = static_cast<short>(va_arg(args, int));
        break;
      case ArgKind::kLong:
        rb.resval.rlong = va_arg(args, std::int32_t);
        break;
      case ArgKind::kPoint: {
        const double* p = va_arg(args, const double*);
        for (int i = 0; i < 3; ++i) rb.resval.rpoint[i] = p != nullptr ? p[i] : 0.0;
        break;
      }
      default:
        // Types without a value, such as RTLB, are refused here as well as unknown ones, although
        // zcutBuildList takes them. Nothing has run yet, so a bad argument leaves no half-done
        // command.
        bad = true;
        break;
    }
    if (bad) break;
    tokens.push_back(Token(rb));
  }
  va_end(args);
  if (bad) return RTERROR;
  return RunTokens(tokens);
}

// Same rules as zcedCommand, with the arguments in a list, which is checked to its end before
// anything runs and is not freed.
int zcedCmd(const resbuf* args) {
  std::vector<std::string> tokens;
  for (const resbuf* rb = args; rb != nullptr; rb = rb->rbnext) {
    if (KindOf(rb->restype) == ArgKind::kBad || KindOf(rb->restype) == ArgKind::kNone)
      return RTERROR;
    tokens.push_back(Token(*rb));
  }
  return RunTokens(tokens);
}

bool zcedIsMenuGroupLoaded(const char* groupName) {
  if (groupName == nullptr) return false;
  for (const zchost::MenuGroup& m : Session().menus)
    if (EqualsNoCase(m.name, groupName)) return true;
  return false;
}
