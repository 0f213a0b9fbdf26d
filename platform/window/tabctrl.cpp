// The tab control and the tool tip.
#include <algorithm>
#include <cstring>
#include <map>

#include "platform/window/controls.h"
#include "platform/window/resources.h"
#include "platform/window/window_impl.h"

namespace zcwin::internal {
namespace {

// State and behaviour of one tab control. The CTabCtrl methods reach into these fields directly,
// while mouse and keyboard go through Proc and UserSelect; only the latter way tells the parent
// about a selection.
class TabProc : public ClassProc {
 public:
  struct Item {
    std::string text;
    LPARAM data = 0;
  };
  std::vector<Item> items;
  // Index of the selected tab, or -1 for none. Insertions and deletions have to shift it so that
  // it keeps naming the same tab.
  int cur = -1;
  // Follows cur, except after SetCurFocus, which moves it alone.
  int focus = -1;

  int Count() const { return static_cast<int>(items.size()); }
  // Tabs lie side by side from x = 2, in client coordinates, so a tab's place depends on the
  // widths of those before it. With text widths 30 and 10, the tabs are 48 and 40 wide and span 2
  // to 50 and 50 to 90. The index must be valid.
  CRect ItemRect(const WindowRecord& w, int i) const {
    int x = 2;
    for (int k = 0; k < i; ++k) x += Width(w, k);
    return CRect(x, 2, x + Width(w, i), 2 + TabHeight(w.fontInfo()));
  }
  int Width(const WindowRecord& w, int i) const {
    return std::max(40, TextWidth(w.font, items[static_cast<size_t>(i)].text) + 18);
  }
  // Returns the tab under a client point or -1; flags may be null when the caller needs just the
  // index.
  int Hit(const WindowRecord& w, CPoint p, UINT* flags) const {
    for (int i = 0; i < Count(); ++i) {
      if (ItemRect(w, i).PtInRect(p)) {
        if (flags != nullptr) *flags = TCHT_ONITEMLABEL;
        return i;
      }
    }
    if (flags != nullptr) *flags = TCHT_NOWHERE;
    return -1;
  }
  // Selection by the user: TCN_SELCHANGING (non-zero refuses), TCN_SELCHANGE.
  void UserSelect(WindowRecord& w, int i) {
    // Choosing the selected tab again sends no notifications. Key handling relies on this for keys
    // that do not move the selection.
    if (i == cur || i < 0 || i >= Count()) return;
    // The handle is copied first because a parent's handler may destroy this window, after which
    // neither w nor this object may be touched.
    HWND h = w.handle;
    if (NotifyParent(w, TCN_SELCHANGING, nullptr) != 0 || Find(h) == nullptr) return;
    cur = focus = i;
    // Sent after cur is updated, so that the handler reads the new selection. Nothing may use the
    // members after it, since the window may be gone.
    NotifyParent(w, TCN_SELCHANGE, nullptr);
  }

  std::string Kind(const WindowRecord&) const override { return "tab"; }
  // Appends, for example, " cur=1 tabs=[Dane|Ustawienia]"; a control without tabs gives " cur=-1
  // tabs=[]".
  void Describe(const WindowRecord&, std::string& out) const override {
    out += " cur=" + std::to_string(cur) + " tabs=[";
    for (size_t i = 0; i < items.size(); ++i) out += (i > 0 ? "|" : "") + items[i].text;
    out += "]";
  }

  LRESULT Proc(WindowRecord& w, UINT message, WPARAM wParam, LPARAM lParam) override {
    // Kept to ask Find(h), after each call that can run foreign code, whether the window still
    // exists.
    HWND h = w.handle;
    switch (message) {
      case WM_GETDLGCODE:
        // Asks the dialog's keyboard handling to leave the arrow keys to this control, which uses
        // them to change tabs.
        return DLGC_WANTARROWS;
      case WM_LBUTTONDOWN: {
        int i = Hit(w, CPoint(lParam), nullptr);
        // A press beside the tabs neither takes the focus nor notifies the parent.
        if (i < 0) return 0;
        SetFocusTo(h);
        if (Find(h) != nullptr) UserSelect(w, i);
        // Sent for any press on a tab, also when the selection did not change or the parent
        // refused it.
        if (Find(h) != nullptr) NotifyParent(w, NM_CLICK, nullptr);
        return 0;
      }
      case WM_KEYDOWN: {
        // The parent hears of the key first, even when there are no tabs.
        NotifyParent(w, TCN_KEYDOWN, nullptr);
        if (Find(h) == nullptr || Count() == 0) return 0;
        // Arrows stop at the ends instead of wrapping: with three tabs and cur = 2, VK_RIGHT gives
        // min(2, 3) = 2, which UserSelect ignores. With nothing selected, either arrow leads to
        // tab 0.
        int next = cur;
        if (wParam == VK_RIGHT) next = std::min(Count() - 1, cur + 1);
        if (wParam == VK_LEFT) next = std::max(0, cur - 1);
        if (wParam == VK_HOME) next = 0;
        if (wParam == VK_END) next = Count() - 1;
        UserSelect(w, next);
        return 0;
      }
      default:
        return ClassProc::Proc(w, message, wParam, lParam);
    }
  }

  void Draw(const WindowRecord& w, Svg& svg, int ox, int oy) const override {
    const FontInfo& f = w.fontInfo();
    CRect r = w.client();
    r.OffsetRect(ox, oy);
    CRect body(r.left, r.top + 2 + TabHeight(f), r.right, r.bottom);
    // The page area goes first, so that the tabs are painted over its upper edge.
    svg.Rect(body, "#f8f8f8", "#8a8a8a");
    for (int i = 0; i < Count(); ++i) {
      CRect t = ItemRect(w, i);
      t.OffsetRect(ox, oy);
      // The selected tab grows by 2 pixels up and down and so reaches into the page, which has the
      // same fill.
      if (i == cur) t.InflateRect(0, 2);
      svg.Rect(t, i == cur ? "#f8f8f8" : "#e2e2e2", "#8a8a8a");
      svg.Text(t.left + t.Width() / 2, t.top + (t.Height() - f.height) / 2,
               items[static_cast<size_t>(i)].text, f.height, "middle");
    }
  }
};

class ToolTipProc : public ClassProc {
 public:
  struct Tool {
    HWND window = nullptr;
    UINT_PTR id = 0;
    CRect rect;
    // False means that the tool covers its whole window and rect is not looked at.
    bool useRect = false;
    std::string text;
  };
  std::vector<Tool> tools;
  bool active = true;
  std::map<DWORD, int> delays{{TTDT_AUTOPOP, 5000}, {TTDT_INITIAL, 500}, {TTDT_RESHOW, 100}};
  int shown = -1;  // the tool whose text shows
  // TTM_SETMAXTIPWIDTH: -1 shows a tip on one line; otherwise its text
  // breaks at its line breaks and wraps at this width.
  int maxWidth = -1;
  std::vector<std::string> lines;  // of the tip showing

  // A tool is identified by window and id together. The pointer refers into the vector and is good
  // only until tools are added or removed.
  Tool* FindTool(HWND window, UINT_PTR id) {
    for (Tool& t : tools) {
      if (t.window == window && t.id == id) return &t;
    }
    return nullptr;
  }

  // The WS_VISIBLE bit stays set; Draw and GetShownText go by shown instead.
  void Hide(WindowRecord& w) {
    shown = -1;
    w.text.clear();
  }

  void Relay(WindowRecord& w, const MSG& msg) {
    if (msg.message != WM_MOUSEMOVE) {
      if (msg.message >= WM_LBUTTONDOWN && msg.message <= WM_MBUTTONDBLCLK) Hide(w);
      return;
    }
    int over = -1;
    for (size_t i = 0; i < tools.size(); ++i) {
      const Tool& t = tools[i];
      if (t.window != msg.hwnd) continue;
      if (t.useRect) {
        POINT p = msg.pt;
        CWnd::FromHandle(t.window)->ScreenToClient(&p);
        if (!t.rect.PtInRect(p)) continue;
      }
      over = static_cast<int>(i);
      break;
    }
    if (over < 0 || !active) {
      Hide(w);
      return;
    }
    shown = over;
    w.text = tools[static_cast<size_t>(over)].text;
    if (maxWidth >= 0) {
      lines = WrapText(w.text, w.font, maxWidth);
    } else {
      std::string one;
      for (char c : w.text) {
        if (c != '\r' && c != '\n') one += c;
      }
      lines = {one};
    }
    int width = 0;
    for (const std::string& line : lines) width = std::max(width, TextWidth(w.font, line));
    width += 12;
    const int height = static_cast<int>(lines.size()) * w.fontInfo().height + 8;
    // The tip shows below the mouse, kept inside the window the tool is in:
    // moved left from its right edge, or above the mouse from its bottom.
    CRect tip(msg.pt.x, msg.pt.y + 20, msg.pt.x + width, msg.pt.y + 20 + height);
    WindowRecord* top = Find(msg.hwnd);
    while (top != nullptr && top->parent != nullptr) top = top->parent;
    if (top != nullptr) {
      const CPoint o = top->origin();
      const CRect bounds(o.x, o.y, o.x + top->rect.Width(), o.y + top->rect.Height());
      if (tip.right > bounds.right)
        tip.OffsetRect(std::max(bounds.left, bounds.right - width) - tip.left, 0);
      if (tip.bottom > bounds.bottom) tip.OffsetRect(0, msg.pt.y - 4 - height - tip.top);
    }
    w.rect = tip;
    w.style |= WS_VISIBLE;
  }

  std::string Kind(const WindowRecord&) const override { return "tooltip"; }
  // The mouse looks through the tip, so it cannot get between the pointer and the tool's window.
  bool HitTestable(const WindowRecord&, CPoint) const override { return false; }
  void Describe(const WindowRecord&, std::string& out) const override {
    out += active ? " active" : " inactive";
    out += " tools=" + std::to_string(tools.size());
    if (shown >= 0) out += " showing";
  }

  LRESULT Proc(WindowRecord& w, UINT message, WPARAM wParam, LPARAM lParam) override {
    switch (message) {
      case TTM_ACTIVATE:
        active = wParam != 0;
        if (!active) Hide(w);
        return 0;
      case TTM_SETDELAYTIME: {
        // Known delay kinds take the time; TTDT_AUTOMATIC sets all three
        // from it. Other kinds are ignored.
        int time = static_cast<int>(static_cast<std::int16_t>(lParam & 0xFFFF));
        if (wParam == TTDT_AUTOMATIC) {
          delays[TTDT_INITIAL] = time;
          delays[TTDT_RESHOW] = time / 5;
          delays[TTDT_AUTOPOP] = time * 10;
        } else if (wParam == TTDT_RESHOW || wParam == TTDT_AUTOPOP || wParam == TTDT_INITIAL) {
          delays[static_cast<DWORD>(wParam)] = time;
        }
        return 0;
      }
      case TTM_POP:
        Hide(w);
        return 0;
      case TTM_SETMAXTIPWIDTH: {
        const int was = maxWidth;
        maxWidth = static_cast<int>(lParam);
        return was;
      }
      default:
        return ClassProc::Proc(w, message, wParam, lParam);
    }
  }

  void Draw(const WindowRecord& w, Svg& svg, int ox, int oy) const override {
    if (shown < 0) return;
    CRect r = w.client();
    r.OffsetRect(ox, oy);
    svg.Rect(r, "#ffffe1", "#767676");
    const int h = w.fontInfo().height;
    for (size_t i = 0; i < lines.size(); ++i)
      svg.Text(r.left + 6, r.top + 4 + static_cast<int>(i) * h, lines[i], h);
  }
};

// Handles of the tips made by CToolTipCtrl::Create. Destroyed windows are not removed at once;
// RelayToToolTips drops them on its next run.
std::vector<HWND>& ToolTips() {
  static std::vector<HWND>* tips = new std::vector<HWND>;
  return *tips;
}

// The CTabCtrl methods test the result for null and then answer with a failure value or do
// nothing, so they can be called without a live window.
TabProc* TabOf(HWND h) {
  return ProcOf<TabProc>(h);
}
ToolTipProc* TipOf(HWND h) {
  return ProcOf<ToolTipProc>(h);
}

}  // namespace

std::unique_ptr<ClassProc> MakeTabProc() {
  return std::make_unique<TabProc>();
}
std::unique_ptr<ClassProc> MakeToolTipProc() {
  return std::make_unique<ToolTipProc>();
}

// Offers one message to all registered tips, after clearing out handles that no longer lead to a
// tip.
void RelayToToolTips(const MSG& msg) {
  auto& tips = ToolTips();
  tips.erase(std::remove_if(tips.begin(), tips.end(), [](HWND h) { return TipOf(h) == nullptr; }),
             tips.end());
  // Walks a copy and asks TipOf again for each handle, so that a change to the list during a relay
  // does not upset the loop.
  for (HWND h : std::vector<HWND>(tips)) {
    if (ToolTipProc* t = TipOf(h)) t->Relay(Get(h), msg);
  }
}

}  // namespace zcwin::internal

using namespace zcwin::internal;

IMPLEMENT_DYNAMIC(CTabCtrl, CWnd)

BOOL CTabCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create("SysTabControl32", "", style, rect, parent, id);
}

LONG CTabCtrl::InsertItem(int item, LPCTSTR text) {
  TCITEM tab;
  tab.mask = TCIF_TEXT;
  // TCITEM wants a writable pointer, hence the copy. It lives until the other overload has stored
  // the text in the item.
  std::string copy = text != nullptr ? text : "";
  tab.pszText = copy.data();
  return InsertItem(item, &tab);
}

LONG CTabCtrl::InsertItem(int item, const TCITEM* tab) {
  TabProc* t = TabOf(m_hWnd);
  if (t == nullptr || tab == nullptr || item < 0) return -1;
  // Positions past the end append, so the returned index may be smaller than the one asked for.
  item = std::min(item, t->Count());
  TabProc::Item it;
  if ((tab->mask & TCIF_TEXT) != 0 && tab->pszText != nullptr) it.text = tab->pszText;
  if ((tab->mask & TCIF_PARAM) != 0) it.data = tab->lParam;
  t->items.insert(t->items.begin() + item, it);
  // With nothing selected, tab 0 becomes current, wherever the new one went. This happens for the
  // first tab and also after the selected tab was deleted; the parent is not notified.
  if (t->cur < 0) {
    t->cur = t->focus = 0;
  } else if (t->cur >= item) {
    // Inserting at or before the selected tab moves it one to the right: with cur = 1, an
    // insertion at 0 makes it 2.
    ++t->cur;
    t->focus = t->cur;
  }
  return item;
}

BOOL CTabCtrl::DeleteItem(int item) {
  TabProc* t = TabOf(m_hWnd);
  if (t == nullptr || item < 0 || item >= t->Count()) return FALSE;
  t->items.erase(t->items.begin() + item);
  // Deleting the selected tab leaves none selected, without picking a neighbour or notifying the
  // parent. Deleting one before it shifts the index down, from 2 to 1 for example.
  if (t->cur == item) {
    t->cur = -1;
  } else if (t->cur > item) {
    --t->cur;
  }
  t->focus = t->cur;
  return TRUE;
}

BOOL CTabCtrl::DeleteAllItems() {
  TabProc* t = TabOf(m_hWnd);
  if (t == nullptr) return FALSE;
  t->items.clear();
  t->cur = t->focus = -1;
  return TRUE;
}

int CTabCtrl::GetItemCount() const {
  TabProc* t = TabOf(m_hWnd);
  return t == nullptr ? 0 : t->Count();
}

BOOL CTabCtrl::GetItem(int item, TCITEM* tab) const {
  TabProc* t = TabOf(m_hWnd);
  if (t == nullptr || tab == nullptr || item < 0 || item >= t->Count()) return FALSE;
  const auto& it = t->items[static_cast<size_t>(item)];
  if ((tab->mask & TCIF_TEXT) != 0 && tab->pszText != nullptr && tab->cchTextMax > 0) {
    // cchTextMax counts the terminator, so a size of 5 turns "Ustawienia" into "Usta". The length
    // is in bytes. A size of 0 leaves the buffer untouched.
    size_t n = std::min(it.text.size(), static_cast<size_t>(tab->cchTextMax - 1));
    std::memcpy(tab->pszText, it.text.data(), n);
    tab->pszText[n] = '\0';
  }
  if ((tab->mask & TCIF_PARAM) != 0) tab->lParam = it.data;
  return TRUE;
}

BOOL CTabCtrl::SetItem(int item, const TCITEM* tab) {
  TabProc* t = TabOf(m_hWnd);
  if (t == nullptr || tab == nullptr || item < 0 || item >= t->Count()) return FALSE;
  auto& it = t->items[static_cast<size_t>(item)];
  // Only the fields named in the mask change; a null text with TCIF_TEXT set empties the caption.
  if ((tab->mask & TCIF_TEXT) != 0) it.text = tab->pszText != nullptr ? tab->pszText : "";
  if ((tab->mask & TCIF_PARAM) != 0) it.data = tab->lParam;
  return TRUE;
}

int CTabCtrl::GetCurSel() const {
  TabProc* t = TabOf(m_hWnd);
  return t == nullptr ? -1 : t->cur;
}

// Selection by the program: it sends neither TCN_SELCHANGING nor TCN_SELCHANGE. The result is the
// previous index, so -1 can mean a refused index or that nothing was selected before.
int CTabCtrl::SetCurSel(int item) {
  TabProc* t = TabOf(m_hWnd);
  if (t == nullptr || item < 0 || item >= t->Count()) return -1;
  int old = t->cur;
  t->cur = t->focus = item;
  return old;
}

int CTabCtrl::GetCurFocus() const {
  TabProc* t = TabOf(m_hWnd);
  return t == nullptr ? -1 : t->focus;
}

void CTabCtrl::SetCurFocus(int item) {
  TabProc* t = TabOf(m_hWnd);
  if (t == nullptr || item < 0 || item >= t->Count()) return;
  // The selection stays where it is, so focus and cur may differ until the next change of
  // selection.
  t->focus = item;
}

BOOL CTabCtrl::GetItemRect(int item, LPRECT rect) const {
  TabProc* t = TabOf(m_hWnd);
  if (t == nullptr || rect == nullptr || item < 0 || item >= t->Count()) return FALSE;
  *rect = t->ItemRect(Get(m_hWnd), item);
  return TRUE;
}

int CTabCtrl::HitTest(TCHITTESTINFO* info) const {
  TabProc* t = TabOf(m_hWnd);
  if (t == nullptr || info == nullptr) return -1;
  return t->Hit(Get(m_hWnd), CPoint(info->pt), &info->flags);
}

void CTabCtrl::AdjustRect(BOOL larger, LPRECT rect) const {
  WindowRecord* w = Find(m_hWnd);
  if (w == nullptr || rect == nullptr) return;
  // Gap above the tabs, the tabs, and 2 pixels to the page. With a tab height of 20 this is 24, so
  // a control of (0, 0, 200, 100) has the page area (4, 24, 196, 96); larger computes the way
  // back.
  int top = 2 + TabHeight(w->fontInfo()) + 2;
  CRect& r = *static_cast<CRect*>(rect);
  if (larger) {
    r = CRect(r.left - 4, r.top - top, r.right + 4, r.bottom + 4);
  } else {
    r = CRect(r.left + 4, r.top + top, r.right - 4, r.bottom - 4);
  }
}

IMPLEMENT_DYNAMIC(CToolTipCtrl, CWnd)

BOOL CToolTipCtrl::Create(CWnd* parent, DWORD style) {
  // Starts empty, since Relay sets the rectangle each time a tip shows.
  CRect none;
  if (!CWnd::CreateEx(0, "tooltips_class32", "", WS_POPUP | style, none, parent, 0)) return FALSE;
  ToolTips().push_back(m_hWnd);
  return TRUE;
}

BOOL CToolTipCtrl::AddTool(CWnd* wnd, LPCTSTR text, LPCRECT rect, UINT_PTR toolId) {
  ToolTipProc* t = TipOf(m_hWnd);
  if (t == nullptr || wnd == nullptr || wnd->m_hWnd == nullptr) return FALSE;
  ToolTipProc::Tool tool;
  tool.window = wnd->m_hWnd;
  tool.id = toolId;
  tool.text = text != nullptr ? text : "";
  if (rect != nullptr) {
    tool.rect = *rect;
    tool.useRect = true;
  }
  // Adding the same window and id again overwrites the tool in place, so its rank in the search
  // order is kept and no duplicate arises.
  if (ToolTipProc::Tool* old = t->FindTool(tool.window, toolId)) {
    *old = tool;
  } else {
    t->tools.push_back(tool);
  }
  return TRUE;
}

BOOL CToolTipCtrl::AddTool(CWnd* wnd, UINT textId, LPCRECT rect, UINT_PTR toolId) {
  // The temporary string lives until the call returns, and the other overload copies it. An
  // unknown id adds a tool with empty text.
  return AddTool(wnd, LoadResString(textId).c_str(), rect, toolId);
}

void CToolTipCtrl::DelTool(CWnd* wnd, UINT_PTR toolId) {
  ToolTipProc* t = TipOf(m_hWnd);
  if (t == nullptr || wnd == nullptr) return;
  auto& v = t->tools;
  v.erase(std::remove_if(v.begin(), v.end(),
                         [&](const ToolTipProc::Tool& x) {
                           return x.window == wnd->m_hWnd && x.id == toolId;
                         }),
          v.end());
  // Removal shifts the indexes behind it, so shown could point at another tool; hiding resets it.
  t->Hide(Get(m_hWnd));
}

// Changes the stored text only. A tip already on display keeps its old text until the next mouse
// move over the tool.
void CToolTipCtrl::UpdateTipText(LPCTSTR text, CWnd* wnd, UINT_PTR toolId) {
  ToolTipProc* t = TipOf(m_hWnd);
  if (t == nullptr || wnd == nullptr) return;
  if (ToolTipProc::Tool* tool = t->FindTool(wnd->m_hWnd, toolId))
    tool->text = text != nullptr ? text : "";
}

int CToolTipCtrl::GetToolCount() const {
  ToolTipProc* t = TipOf(m_hWnd);
  return t == nullptr ? 0 : static_cast<int>(t->tools.size());
}

void CToolTipCtrl::Activate(BOOL activate) {
  ::SendMessage(m_hWnd, TTM_ACTIVATE, activate, 0);
}

BOOL CToolTipCtrl::IsActive() const {
  ToolTipProc* t = TipOf(m_hWnd);
  return t != nullptr && t->active;
}

// The time travels in the low 16 bits and is read back as signed, so 32767 is the largest value
// that arrives unchanged.
void CToolTipCtrl::SetDelayTime(DWORD which, int time) {
  ::SendMessage(m_hWnd, TTM_SETDELAYTIME, which, MAKELPARAM(time, 0));
}

int CToolTipCtrl::GetDelayTime(DWORD which) const {
  ToolTipProc* t = TipOf(m_hWnd);
  if (t == nullptr) return 0;
  auto it = t->delays.find(which);
  return it == t->delays.end() ? 0 : it->second;
}

int CToolTipCtrl::SetMaxTipWidth(int width) {
  return static_cast<int>(::SendMessage(m_hWnd, TTM_SETMAXTIPWIDTH, 0, width));
}

void CToolTipCtrl::Pop() {
  ::SendMessage(m_hWnd, TTM_POP, 0, 0);
}

// Feeds this one tip directly, whereas RelayToToolTips serves all of them.
void CToolTipCtrl::RelayEvent(LPMSG msg) {
  ToolTipProc* t = TipOf(m_hWnd);
  if (t != nullptr && msg != nullptr) t->Relay(Get(m_hWnd), *msg);
}

std::string CToolTipCtrl::GetShownText() const {
  ToolTipProc* t = TipOf(m_hWnd);
  // The window text is what Relay copied when the tip appeared.
  return t == nullptr || t->shown < 0 ? std::string() : GetWindowText();
}
