// The dialog actions of a script, the dump of the open dialogs and their
// SVG snapshot.
#include <algorithm>
#include <cstdio>
#include <sstream>

#include "platform/host/input.h"
#include "platform/host/session.h"
#include "platform/win32/atomic_file.h"
#include "platform/win32/path.h"
#include "platform/window/dialog.h"
#include "platform/window/window_impl.h"

using namespace zcwin::internal;

namespace zcwin::internal {

// ---- SVG ----

namespace {

// Works on one input character at a time, so the ampersand of an entity it has just written is not
// escaped again: a<b becomes a&lt;b. Other bytes pass unchanged, which keeps UTF-8 sequences
// whole.
std::string Escape(std::string_view text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

}  // namespace

// An inverted rectangle is drawn with size 0, since SVG does not allow a negative width or height.
// fill and stroke go in unescaped, so they must be plain colour values or "none".
void Svg::Rect(const CRect& r, const char* fill, const char* stroke, int strokeWidth) {
  char buffer[256];
  std::snprintf(buffer, sizeof buffer,
                "<rect x=\"%d\" y=\"%d\" width=\"%d\" height=\"%d\" fill=\"%s\" stroke=\"%s\" "
                "stroke-width=\"%d\"/>\n",
                static_cast<int>(r.left), static_cast<int>(r.top), std::max(0, r.Width()),
                std::max(0, r.Height()), fill, stroke, strokeWidth);
  body_ += buffer;
}

void Svg::Line(int x1, int y1, int x2, int y2, const char* stroke) {
  char buffer[200];
  std::snprintf(buffer, sizeof buffer,
                "<line x1=\"%d\" y1=\"%d\" x2=\"%d\" y2=\"%d\" stroke=\"%s\"/>\n", x1, y1, x2, y2,
                stroke);
  body_ += buffer;
}

void Svg::Text(int x, int y, std::string_view text, int fontHeight, const char* anchor,
               const char* fill) {
  if (text.empty()) return;
  char buffer[200];
  // The baseline sits at four fifths of the line height.
  std::snprintf(buffer, sizeof buffer,
                "<text x=\"%d\" y=\"%d\" font-size=\"%d\" text-anchor=\"%s\" fill=\"%s\">", x,
                y + fontHeight * 4 / 5, TextPixels(fontHeight), anchor, fill);
  body_ += buffer;
  body_ += Escape(text);
  body_ += "</text>\n";
}

void Svg::BeginClip(const CRect& r) {
  char buffer[200];
  ++clips_;
  std::snprintf(buffer, sizeof buffer,
                "<clipPath id=\"clip%d\"><rect x=\"%d\" y=\"%d\" width=\"%d\" height=\"%d\"/>"
                "</clipPath>\n<g clip-path=\"url(#clip%d)\">\n",
                clips_, static_cast<int>(r.left), static_cast<int>(r.top), std::max(0, r.Width()),
                std::max(0, r.Height()), clips_);
  body_ += buffer;
}

void Svg::EndClip() {
  body_ += "</g>\n";
}

// SnapshotSvg strips this head again by searching for its first '>' and skipping the newline after
// it, so the head must remain a single tag that ends in one newline.
std::string Svg::Finish(int width, int height) const {
  char head[300];
  std::snprintf(head, sizeof head,
                "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%d\" height=\"%d\" "
                "viewBox=\"0 0 %d %d\" font-family=\"Tahoma, DejaVu Sans, sans-serif\">\n",
                width, height, width, height);
  return std::string(head) + body_ + "</svg>\n";
}

// A COLORREF keeps red in its lowest byte, so the parts are taken out singly: red 43, green 87 and
// blue 154 give #2b579a.
std::string Svg::Colour(COLORREF c) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "#%02x%02x%02x", GetRValue(c), GetGValue(c), GetBValue(c));
  return buffer;
}

namespace {

// Replays the paint operations recorded for a window in their order, later ones over earlier ones.
// Their rectangles are relative to the window, and ox, oy moves them to its place in the picture.
void DrawPaint(const WindowRecord& w, Svg& svg, int ox, int oy) {
  for (const PaintOp& op : w.paint) {
    CRect r = op.rect;
    r.OffsetRect(ox, oy);
    std::string fill = Svg::Colour(op.fill), line = Svg::Colour(op.line);
    switch (op.kind) {
      case PaintOp::kFill:
        svg.Rect(r, fill.c_str(), "none", 0);
        break;
      case PaintOp::kFrame:
        svg.Rect(r, "none", line.c_str());
        break;
      case PaintOp::kRectangle:
        svg.Rect(r, op.hollow ? "none" : fill.c_str(), line.c_str());
        break;
      case PaintOp::kText:
        // Just the top left corner of the rectangle counts for text. The height is that of the
        // window's font, not of the rectangle.
        svg.Text(r.left, r.top, op.text, w.fontInfo().height, "start", line.c_str());
        break;
    }
  }
}

void DrawAt(const WindowRecord& w, Svg& svg, int ox, int oy) {
  if (w.classPaints) w.proc->Draw(w, svg, ox, oy);
  DrawPaint(w, svg, ox, oy);
  // Children back to front: the first child is on top. A child wholly
  // outside its parent's client area (a list's row button scrolled away)
  // cannot be seen.
  for (auto it = w.children.rbegin(); it != w.children.rend(); ++it) {
    const WindowRecord* c = *it;
    CRect seen;
    if (!c->visible() || !seen.IntersectRect(c->rect, w.client())) continue;
    DrawAt(*c, svg, ox + c->rect.left, oy + c->rect.top);
  }
}

// Makes a window and its visible descendants paint at once, parents before children, so that the
// recorded paint is current before it is drawn.
void PaintTree(HWND h) {
  WindowRecord* w = Find(h);
  if (w == nullptr || !w->visible()) return;
  // Painting can run message handlers that destroy windows. The children are therefore noted as
  // handles, and each is looked up again by Find before use, so one that has gone is skipped.
  std::vector<HWND> children;
  for (WindowRecord* c : w->children) children.push_back(c->handle);
  CWnd::FromHandle(h)->RedrawWindow(nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE | RDW_UPDATENOW);
  for (HWND c : children) PaintTree(c);
}

}  // namespace

namespace {

// A second pass over the visible windows after the whole tree is drawn. Done within DrawAt, an
// overlay could be covered by a window drawn later.
void DrawOverlays(const WindowRecord& w, Svg& svg, int ox, int oy) {
  w.proc->DrawOverlay(w, svg, ox, oy);
  for (const WindowRecord* c : w.children) {
    if (c->visible()) DrawOverlays(*c, svg, ox + c->rect.left, oy + c->rect.top);
  }
}

}  // namespace

void DrawTree(const WindowRecord& w, Svg& svg) {
  // Starts from the window's origin, so the coordinates written are those of the screen.
  // SnapshotSvg relies on this when it shifts the result.
  DrawAt(w, svg, w.origin().x, w.origin().y);
  DrawOverlays(w, svg, w.origin().x, w.origin().y);
}

namespace {

// A page: a dialog made as the child of another window.
bool IsPage(const WindowRecord& w) {
  return w.dialogTemplate != nullptr && (w.style & WS_CHILD) != 0;
}

}  // namespace

void DumpTree(const WindowRecord& w, int depth, std::string& out) {
  out += std::string(static_cast<size_t>(depth) * 2, ' ');
  out += w.proc->Kind(w) + " " + std::to_string(w.id) + " " + Quote(w.text);
  char rect[80];
  std::snprintf(rect, sizeof rect, " [%d,%d %dx%d]", static_cast<int>(w.rect.left),
                static_cast<int>(w.rect.top), w.rect.Width(), w.rect.Height());
  out += rect;
  if (!w.visible()) out += " hidden";
  if (!w.enabled()) out += " disabled";
  if (FocusWindow() == w.handle) out += " focus";
  if (CaptureWindow() == w.handle) out += " capture";
  w.proc->Describe(w, out);
  if (w.object != nullptr) w.object->AppendDumpState(out);
  out += "\n";
  // The children in the order they were made (their tab order), not in the
  // order they stand on top of each other, which showing a page changes;
  // pages, whose ids are all 0, also say which of their siblings they are.
  std::vector<const WindowRecord*> children(w.children.begin(), w.children.end());
  std::stable_sort(children.begin(), children.end(),
                   [](const WindowRecord* a, const WindowRecord* b) {
                     return reinterpret_cast<std::uintptr_t>(a->handle) <
                            reinterpret_cast<std::uintptr_t>(b->handle);
                   });
  const std::size_t pages = static_cast<std::size_t>(std::count_if(
      children.begin(), children.end(), [](const WindowRecord* c) { return IsPage(*c); }));
  int page = 0;
  for (const WindowRecord* c : children) {
    std::string line;
    DumpTree(*c, depth + 1, line);
    if (IsPage(*c) && pages > 1) {
      line.insert(line.find('\n'), " index=" + std::to_string(page));
      ++page;
    }
    out += line;
  }
}

}  // namespace zcwin::internal

namespace {

// The height of a top-level dialog's caption bar in its picture.
constexpr int kCaptionHeight = 24;

// Starts a message with the template number of the active modal dialog, as in "dialog 120: ", or
// with "dialog: " when there is none.
std::string Where() {
  CDialog* d = zcwin::ActiveModalDialog();
  std::string where = "dialog";
  if (d != nullptr) where.append(" ").append(std::to_string(d->templateId()));
  return where.append(": ");
}

std::string& LastFailure() {
  static std::string* failure = new std::string;
  return *failure;
}

bool Fail(const std::string& what) {
  LastFailure() = Where() + what;
  zchost::WriteTranscript(LastFailure() + "\n");
  return false;
}

// A modal dialog takes precedence. Otherwise the first visible top-level window of class #32770,
// the system's dialog class, is used, which lets a script drive modeless dialogs.
WindowRecord* ActionRoot() {
  if (CDialog* d = zcwin::ActiveModalDialog()) return Find(d->m_hWnd);
  for (WindowRecord* w : TopLevelWindows()) {
    if (w->visible() && w->className == "#32770") return w;
  }
  return nullptr;
}

// Gathers matches at every depth, parents before their children. The starting window itself is not
// tested, and several controls may share an id.
void Collect(WindowRecord* w, int id, std::vector<WindowRecord*>& out) {
  for (WindowRecord* c : w->children) {
    if (c->id == id) out.push_back(c);
    Collect(c, id, out);
  }
}

// The visible control `id` of the active dialog, else nullptr with a message.
// How the dialog actions act on can be closed: its cancel button (id 2) by
// its text, and Escape where the dialog takes it. Empty when neither.
std::string CloseHint() {
  WindowRecord* root = ActionRoot();
  if (root == nullptr) return "";
  std::vector<std::string> ways;
  std::vector<WindowRecord*> cancel;
  Collect(root, IDCANCEL, cancel);
  for (WindowRecord* w : cancel) {
    if (w->shown() && w->enabled() && w->parent == root) {
      ways.push_back("click 2 (\"" + w->text + "\")");
      break;
    }
  }
  const auto* dialog = dynamic_cast<const CDialog*>(CWnd::FromHandle(root->handle));
  if (dialog == nullptr || dialog->ClosesOnEscape()) ways.push_back("ESC");
  if (ways.empty()) return "";
  std::string out = ": ";
  for (std::size_t i = 0; i < ways.size(); ++i) out += (i > 0 ? " or " : "") + ways[i];
  return out;
}

// The visible control `id` of the active dialog, else nullptr with a message.
WindowRecord* Control(const std::string& token) {
  WindowRecord* root = ActionRoot();
  if (root == nullptr) {
    Fail("no dialog is open");
    return nullptr;
  }
  char* end = nullptr;
  long id = std::strtol(token.c_str(), &end, 10);
  // strtol stops at the first character it cannot use, so "12x" leaves end on the x. The empty
  // token needs its own test, because it would pass as 0.
  if (token.empty() || *end != '\0') {
    Fail("'" + token + "' is no control id");
    return nullptr;
  }
  std::vector<WindowRecord*> found;
  Collect(root, static_cast<int>(id), found);
  // When an id occurs more than once, the first control that is shown wins, so a hidden double
  // does not block the action.
  for (WindowRecord* w : found) {
    if (w->shown()) return w;
  }
  Fail(found.empty() ? "no control " + token : "control " + token + " is hidden");
  return nullptr;
}

// The limits keep the value well within an int and leave room for adding offsets. A number too
// large for strtol comes back as its extreme value and is refused as well. *value is written on
// success alone.
bool Number(const std::string& token, int* value) {
  char* end = nullptr;
  long v = std::strtol(token.c_str(), &end, 10);
  if (token.empty() || *end != '\0' || v < -100000 || v > 100000) return false;
  *value = static_cast<int>(v);
  return true;
}

CPoint Screen(WindowRecord* w, int x, int y) {
  CPoint o = w->origin();
  return CPoint(o.x + x, o.y + y);
}

// Sends the messages in the order a real mouse gives them: a move to the place, then press and
// release. The second press of a double click arrives as WM_LBUTTONDBLCLK and has its own release.
// The point is in screen coordinates, so no window record is needed between messages, whose
// handlers may close the dialog.
void Click(CPoint screen, bool twice) {
  zcwin::InputMouse(WM_MOUSEMOVE, screen);
  zcwin::InputMouse(WM_LBUTTONDOWN, screen);
  zcwin::InputMouse(WM_LBUTTONUP, screen);
  if (twice) {
    zcwin::InputMouse(WM_LBUTTONDBLCLK, screen);
    zcwin::InputMouse(WM_LBUTTONUP, screen);
  }
}

bool ClickCentre(WindowRecord* w, bool twice) {
  if (!w->enabled()) return Fail("control " + std::to_string(w->id) + " is disabled");
  int height = w->rect.Height();
  if (auto* combo = dynamic_cast<CComboBox*>(CWnd::FromHandle(w->handle))) {
    // A combo box's rectangle can be higher than its field. Limiting the height keeps the click on
    // the field: with a rectangle of 120 and a field of 20 it lands at y = 10.
    height = std::min(height, combo->GetItemHeight(-1));
  }
  Click(Screen(w, w->rect.Width() / 2, height / 2), twice);
  return true;
}

struct KeyName {
  const char* name;
  UINT vk;
};
// Names are in capitals because KeyAction converts its argument to capitals before comparing.
// Several names may share one key.
constexpr KeyName kKeys[] = {
    {"ENTER", VK_RETURN}, {"RETURN", VK_RETURN}, {"ESC", VK_ESCAPE},        {"ESCAPE", VK_ESCAPE},
    {"TAB", VK_TAB},      {"UP", VK_UP},         {"DOWN", VK_DOWN},         {"LEFT", VK_LEFT},
    {"RIGHT", VK_RIGHT},  {"DELETE", VK_DELETE}, {"DEL", VK_DELETE},        {"BACKSPACE", VK_BACK},
    {"BACK", VK_BACK},    {"HOME", VK_HOME},     {"END", VK_END},           {"SPACE", VK_SPACE},
    {"PGUP", VK_PRIOR},   {"PGDN", VK_NEXT},     {"INSERT", VK_INSERT},     {"F2", VK_F2},
    {"F4", VK_F4},        {"ADD", VK_ADD},       {"SUBTRACT", VK_SUBTRACT},
};

// Takes a key name with SHIFT+ and CTRL+ before it in either order, in either case. Named keys go
// out as key strokes, single letters and digits as characters.
bool KeyAction(std::string name) {
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  bool shift = false, control = false;
  while (true) {
    if (name.rfind("SHIFT+", 0) == 0) {
      shift = true;
      name.erase(0, 6);
    } else if (name.rfind("CTRL+", 0) == 0) {
      control = true;
      name.erase(0, 5);
    } else {
      break;
    }
  }
  UINT vk = 0;
  for (const KeyName& k : kKeys) {
    if (name == k.name) vk = k.vk;
  }
  // Digits count as letters here: both are typed as characters and need no entry in the table.
  bool letter = name.size() == 1 && std::isalnum(static_cast<unsigned char>(name[0]));
  if (vk == 0 && !letter) return Fail("unknown key '" + name + "'");
  // The modifiers are set before the input, so that handlers see them held, and released at the
  // end, so that they do not affect the next action.
  SetModifiers(shift, control);
  if (letter && control) {
    // Control with a letter makes its control character.
    unsigned ch = std::isalpha(static_cast<unsigned char>(name[0]))
                      ? static_cast<unsigned>(name[0] - 'A' + 1)
                      : 0;
    // The character is the letter's place in the alphabet: CTRL+C sends 3. A digit with CTRL sends
    // 0.
    zcwin::InputChar(ch);
  } else if (letter) {
    // The name is in capitals by now, so without SHIFT the letter is turned back to a small one. A
    // digit is sent as it is in both cases.
    zcwin::InputChar(static_cast<unsigned char>(
        shift ? name[0] : std::tolower(static_cast<unsigned char>(name[0]))));
  } else {
    zcwin::InputKey(vk);
  }
  SetModifiers(false, false);
  return true;
}

// Code points of a UTF-8 text; a byte that starts no valid sequence stands for itself.
std::vector<unsigned> CodePoints(std::string_view s) {
  std::vector<unsigned> out;
  for (size_t i = 0; i < s.size();) {
    auto c = static_cast<unsigned char>(s[i]);
    // The high bits of the first byte give the length of the sequence. A length that would run
    // past the end of the text falls back to 1, so the loop below does not read beyond it.
    int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
    if (i + static_cast<size_t>(len) > s.size()) len = 1;
    // Keeps the payload bits of the first byte, to which six bits are added per following byte: C5
    // 82 gives (5 << 6) | 2 = 142 hexadecimal, the letter ł.
    unsigned cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
    for (int k = 1; k < len; ++k)
      cp = (cp << 6) | (static_cast<unsigned char>(s[i + static_cast<size_t>(k)]) & 0x3F);
    out.push_back(cp);
    i += static_cast<size_t>(len);
  }
  return out;
}

bool CellAction(WindowRecord* w, int row, int col) {
  auto* list = dynamic_cast<CListCtrl*>(CWnd::FromHandle(w->handle));
  if (list == nullptr) return Fail("control " + std::to_string(w->id) + " is no report list");
  if (row < 0 || row >= list->GetItemCount())
    return Fail("list " + std::to_string(w->id) + " has no row " + std::to_string(row));
  CRect cell;
  // Serves as the check of the column. Column 0 asks for its label, since the bounds of subitem 0
  // in a list view cover the whole row.
  if (!list->GetSubItemRect(row, col, col == 0 ? LVIR_LABEL : LVIR_BOUNDS, cell)) {
    return Fail("list " + std::to_string(w->id) + " has no column " + std::to_string(col));
  }
  // A person scrolls the cell into view first.
  list->EnsureVisible(row, FALSE);
  // Read again, because scrolling to the row may have moved the cell.
  list->GetSubItemRect(row, col, col == 0 ? LVIR_LABEL : LVIR_BOUNDS, cell);
  CRect client = w->client();
  // Scrolls sideways as far as needed. A cell from 180 to 260 in a client area 200 wide moves by
  // min(180, 60) = 60. One from 50 to 300 moves by min(50, 100) = 50, so a cell wider than the
  // list shows its left edge.
  if (cell.left < 0 || cell.right > client.right) {
    list->Scroll(
        CSize(cell.left < 0 ? cell.left : std::min<int>(cell.left, cell.right - client.right), 0));
    list->GetSubItemRect(row, col, col == 0 ? LVIR_LABEL : LVIR_BOUNDS, cell);
  }
  CRect visible;
  // Clicks the middle of the part that can be seen, since the middle of a wide cell may lie
  // outside the list.
  if (!visible.IntersectRect(cell, client)) return Fail("cell is outside the list");
  CPoint c = visible.CenterPoint();
  Click(Screen(w, c.x, c.y), false);
  return true;
}

bool ItemAction(WindowRecord* w, int n) {
  auto* tree = dynamic_cast<CTreeCtrl*>(CWnd::FromHandle(w->handle));
  if (tree == nullptr) return Fail("control " + std::to_string(w->id) + " is no tree");
  // Counted from the tree's first item over the items its unfolded groups
  // show, wherever it is scrolled: the same N names the same item after an
  // editor scrolled the tree. The item is scrolled into view first.
  HTREEITEM item = tree->GetRootItem();
  for (int i = 0; i < n && item != nullptr; ++i) item = tree->GetNextVisibleItem(item);
  CRect r;
  if (item == nullptr || n < 0) {
    return Fail("tree " + std::to_string(w->id) + " shows no item " + std::to_string(n));
  }
  tree->EnsureVisible(item);
  if (!tree->GetItemRect(item, &r, TRUE)) {
    return Fail("tree " + std::to_string(w->id) + " shows no item " + std::to_string(n));
  }
  CPoint c = r.CenterPoint();
  Click(Screen(w, c.x, c.y), false);
  return true;
}

bool TabAction(WindowRecord* w, int n) {
  auto* tab = dynamic_cast<CTabCtrl*>(CWnd::FromHandle(w->handle));
  if (tab == nullptr) return Fail("control " + std::to_string(w->id) + " is no tab control");
  CRect r;
  if (!tab->GetItemRect(n, &r))
    return Fail("tab control " + std::to_string(w->id) + " has no tab " + std::to_string(n));
  CPoint c = r.CenterPoint();
  Click(Screen(w, c.x, c.y), false);
  return true;
}

bool SelectAction(WindowRecord* w, int n) {
  auto* combo = dynamic_cast<CComboBox*>(CWnd::FromHandle(w->handle));
  if (combo == nullptr) return Fail("control " + std::to_string(w->id) + " is no combo box");
  if (n < 0 || n >= combo->GetCount()) {
    return Fail("combo box " + std::to_string(w->id) + " has no entry " + std::to_string(n));
  }
  if (!w->enabled()) return Fail("control " + std::to_string(w->id) + " is disabled");
  // The handle is kept because the click below can destroy the window, after which w must not be
  // used before IsWindow has confirmed it.
  HWND h = w->handle;
  int field = combo->GetItemHeight(-1);
  DWORD type = w->style & CBS_TYPEMASK;
  // A simple combo box shows its list permanently, so it needs no opening click. Nor does a list
  // that is already down, where another click would close it.
  if (type != CBS_SIMPLE && !combo->GetDroppedState()) {
    // Open the list: the arrow of a drop-down, anywhere on a drop-down list.
    int x = type == CBS_DROPDOWN ? w->rect.Width() - 8 : w->rect.Width() / 2;
    Click(Screen(w, x, field / 2), false);
    if (!IsWindow(h) || !combo->GetDroppedState())
      return Fail("combo box " + std::to_string(w->id) + " did not open");
  }
  // A person scrolls the entry into view and clicks it.
  CRect list;
  combo->GetDroppedControlRect(&list);
  int itemH = combo->GetItemHeight(0);
  // At least one row is assumed, so that a list lower than an entry still gives a usable position.
  int rows = std::max(1, list.Height() / itemH);
  int top = combo->GetTopIndex();
  if (n < top || n >= top + rows) {
    // Scrolls as little as possible: with 5 rows from entry 0, entry 12 sets the top to 12 - 5 + 1
    // = 8 and becomes the last row. The top is then read back, as the control may settle on
    // another value.
    combo->SetTopIndex(n < top ? n : n - rows + 1);
    top = combo->GetTopIndex();
  }
  // The dropped rectangle is already in screen coordinates, so Screen is not applied. With top 8
  // and entries 16 high, entry 12 is clicked 4 * 16 + 8 = 72 pixels below the list's top.
  CPoint at(list.left + list.Width() / 2, list.top + (n - top) * itemH + itemH / 2);
  Click(at, false);
  return true;
}

// The shown windows under `root` whose text does not fit them.
std::vector<const WindowRecord*> CutTexts(const WindowRecord* root) {
  std::vector<const WindowRecord*> cut;
  if (root == nullptr) return cut;
  for (const WindowRecord* c : root->children) {
    if (!c->visible()) continue;
    if (!c->proc->TextFits(*c)) cut.push_back(c);
    std::vector<const WindowRecord*> inner = CutTexts(c);
    cut.insert(cut.end(), inner.begin(), inner.end());
  }
  return cut;
}

bool Snapshot(const std::string& file) {
  if (file.empty()) return Fail("snapshot needs a file name");
  std::string svg = zcwin::SnapshotSvg();
  if (svg.empty()) return Fail("no dialog is open");
  // A snapshot is a file the run promised: when it cannot be written the
  // command fails, so that a script run stops and exits with an error.
  auto failed = [](const std::string& what) {
    zchost::FailCommand("snapshot " + what);
    return Fail("snapshot " + what);
  };
  zcwin32::AtomicFile out(file);
  std::string error;
  std::FILE* f = out.Open(&error);
  if (f == nullptr) return failed(error);
  if (std::fwrite(svg.data(), 1, svg.size(), f) != svg.size())
    return failed(file + ": cannot write the picture");
  if (!out.Commit(&error)) return failed(error);
  // A text cut off by its control is a fault of the dialog's layout, named
  // so that it is seen while the snapshot is looked at.
  for (const WindowRecord* w : CutTexts(ActionRoot())) {
    zchost::WriteTranscript(Where() + "snapshot: the text of " + w->proc->Kind(*w) + " " +
                            std::to_string(w->id) +
                            " is wider than the control: " + Quote(w->text) + "\n");
  }
  return true;
}

}  // namespace

namespace zcwin {

const std::string& LastDialogActionFailure() {
  return LastFailure();
}

bool RunDialogAction(const std::string& rawLine) {
  LastFailure().clear();
  std::string line = rawLine;
  while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
  size_t start = line.find_first_not_of(' ');
  if (start == std::string::npos || line[start] == ';') return true;  // blank and comment lines
  if (zchost::HasControlByte(line)) return Fail("a control character in the action");
  line.erase(0, start);
  std::string verb = line.substr(0, line.find(' '));
  std::string rest = verb.size() < line.size() ? line.substr(verb.size() + 1) : std::string();
  for (char& c : verb) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  std::istringstream in(rest);
  std::vector<std::string> args;
  for (std::string a; in >> a;) args.push_back(a);
  auto need = [&](size_t n) {
    if (args.size() == n) return true;
    Fail("'" + verb + "' takes " + std::to_string(n) + " argument" + (n == 1 ? "" : "s"));
    return false;
  };
  int a = 0, b = 0;
  if (verb == "click" || verb == "dblclick" || verb == "hover") {
    if (!need(1)) return false;
    WindowRecord* w = Control(args[0]);
    if (w == nullptr) return false;
    if (verb == "hover") {
      int height = w->rect.Height();
      zcwin::InputMouse(WM_MOUSEMOVE, Screen(w, w->rect.Width() / 2, height / 2));
      return true;
    }
    return ClickCentre(w, verb == "dblclick");
  }
  if (verb == "wheel") {
    // The wheel turned N notches over the control's centre: positive
    // scrolls up (towards the first rows), negative down.
    if (!need(2)) return false;
    WindowRecord* w = Control(args[0]);
    if (w == nullptr) return false;
    if (!Number(args[1], &a) || a == 0) return Fail("wheel needs a non-zero number of notches");
    zcwin::InputWheel(Screen(w, w->rect.Width() / 2, w->rect.Height() / 2), a);
    return true;
  }
  if (verb == "clickat") {
    if (!need(3)) return false;
    WindowRecord* w = Control(args[0]);
    if (w == nullptr) return false;
    if (!Number(args[1], &a) || !Number(args[2], &b)) return Fail("clickat needs pixel numbers");
    if (!w->enabled()) return Fail("control " + args[0] + " is disabled");
    Click(Screen(w, a, b), false);
    return true;
  }
  if (verb == "cell" || verb == "item" || verb == "tab" || verb == "select") {
    if (!need(verb == "cell" ? 3 : 2)) return false;
    WindowRecord* w = Control(args[0]);
    if (w == nullptr) return false;
    if (!Number(args[1], &a) || (verb == "cell" && !Number(args[2], &b)))
      return Fail(verb + " needs numbers");
    if (verb == "cell") return CellAction(w, a, b);
    if (verb == "item") return ItemAction(w, a);
    if (verb == "tab") return TabAction(w, a);
    return SelectAction(w, a);
  }
  if (verb == "mouse") {
    if (args.size() == 4 && args[0] == "wheel") {
      int notches = 0;
      if (!Number(args[1], &a) || !Number(args[2], &b) || !Number(args[3], &notches) ||
          notches == 0)
        return Fail("mouse wheel needs pixel numbers and a non-zero number of notches");
      zcwin::InputWheel(CPoint(a, b), notches);
      return true;
    }
    if (!need(3)) return false;
    if (!Number(args[1], &a) || !Number(args[2], &b)) return Fail("mouse needs pixel numbers");
    static constexpr struct {
      const char* name;
      UINT message;
    } kButtons[] = {{"down", WM_LBUTTONDOWN},
                    {"up", WM_LBUTTONUP},
                    {"dblclick", WM_LBUTTONDBLCLK},
                    {"move", WM_MOUSEMOVE}};
    for (const auto& button : kButtons) {
      if (args[0] == button.name) {
        zcwin::InputMouse(button.message, CPoint(a, b));
        return true;
      }
    }
    return Fail("mouse takes down, up, dblclick, move or wheel, not '" + args[0] + "'");
  }
  if (verb == "key") {
    if (!need(1)) return false;
    return KeyAction(args[0]);
  }
  // ESC, the script's cancel at a prompt, cancels a dialog too.
  if (verb == "esc" && args.empty()) return KeyAction("ESC");
  if (verb == "type") {
    for (unsigned cp : CodePoints(rest)) zcwin::InputChar(cp);
    return true;
  }
  if (verb == "dump") {
    zchost::WriteTranscript(DumpDialogs());
    return true;
  }
  if (verb == "snapshot") {
    if (!need(1)) return false;
    return Snapshot(args[0]);
  }
  // While a dialog is open every line goes to it; a command typed here
  // (the person forgot the dialog) gets told how to reach the command line.
  return Fail("not a dialog action: " + line +
              " (while a dialog is open, lines are dialog actions: close the dialog first"
              " to type a command" +
              CloseHint() + ")");
}

// Covers the visible top-level dialogs, modal or not, where a snapshot shows one. The result is
// empty when none is open.
std::string DumpDialogs() {
  std::string out;
  for (WindowRecord* w : TopLevelWindows()) {
    if (w->className != "#32770" || !w->visible()) continue;
    DumpTree(*w, 0, out);
  }
  return out;
}

std::vector<DialogPicture> OpenDialogPictures() {
  std::vector<HWND> dialogs;
  for (WindowRecord* w : TopLevelWindows()) {
    if (w->className == "#32770" && w->visible()) dialogs.push_back(w->handle);
  }
  std::vector<DialogPicture> pictures;
  CDialog* active = ActiveModalDialog();
  for (auto it = dialogs.rbegin(); it != dialogs.rend(); ++it) {
    std::string svg = SnapshotSvg(CWnd::FromHandle(*it));
    WindowRecord* w = Find(*it);
    if (svg.empty() || w == nullptr) continue;
    CPoint o = w->origin();
    DialogPicture picture{std::move(svg),
                          static_cast<int>(o.x),
                          static_cast<int>(o.y) - kCaptionHeight,
                          active != nullptr && active->m_hWnd == *it,
                          {}};
    std::vector<WindowRecord*> pending(w->children.begin(), w->children.end());
    while (!pending.empty()) {
      WindowRecord* c = pending.back();
      pending.pop_back();
      if (!c->shown()) continue;
      if (c->id != 0) {
        CPoint co = c->origin();
        picture.controls.push_back({c->id, c->proc->Kind(*c), static_cast<int>(co.x),
                                    static_cast<int>(co.y), c->rect.Width(), c->rect.Height()});
      }
      pending.insert(pending.end(), c->children.begin(), c->children.end());
    }
    pictures.push_back(std::move(picture));
  }
  return pictures;
}

std::string SnapshotSvg(CWnd* dialog) {
  WindowRecord* root = dialog != nullptr ? Find(dialog->m_hWnd) : ActionRoot();
  if (root == nullptr) return std::string();
  PaintTree(root->handle);
  if ((root = Find(root->handle)) == nullptr) return std::string();
  const int caption = root->parent == nullptr ? kCaptionHeight : 0;
  CPoint o = root->origin();
  Svg svg;
  CRect frame(0, 0, root->rect.Width(), root->rect.Height() + caption);
  svg.Rect(frame, "#f0f0f0", "#404040");
  if (caption > 0) {
    svg.Rect(CRect(0, 0, frame.right, caption), "#2b579a", "none", 0);
    svg.Text(8, (caption - root->fontInfo().height) / 2, root->text, root->fontInfo().height,
             "start", "#ffffff");
  }
  // Everything is drawn relative to the dialog's client origin.
  Svg body;
  DrawTree(*root, body);
  for (WindowRecord* tip : TopLevelWindows()) {
    if (tip->className == "tooltips_class32" && tip->visible())
      tip->proc->Draw(*tip, body, tip->rect.left, tip->rect.top);
  }
  std::string inner = body.Finish(0, 0);
  size_t from = inner.find('>') + 2;
  size_t to = inner.rfind("</svg>");
  std::string content = inner.substr(from, to - from);
  std::string out = svg.Finish(frame.Width(), frame.Height());
  char group[96];
  std::snprintf(group, sizeof group, "<g transform=\"translate(%d,%d)\">\n", static_cast<int>(-o.x),
                static_cast<int>(caption - o.y));
  out.insert(out.rfind("</svg>"), std::string(group) + content + "</g>\n");
  return out;
}

}  // namespace zcwin
