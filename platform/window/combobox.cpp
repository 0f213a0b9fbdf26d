// Combo boxes: the class procedure (an edit field or a fixed field over a
// list that drops down) and CComboBox over it.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/window/controls.h"
#include "platform/window/window_impl.h"

namespace zcwin::internal {

namespace {

class ComboProc : public ClassProc {
 public:
  struct Item {
    std::string text;
    DWORD_PTR data = 0;
  };
  std::vector<Item> items;
  int sel = -1;
  bool dropped = false;
  int top = 0;          // first row shown in the list
  int itemHeight = 0;   // 0: from the font
  int fieldHeight = 0;  // 0: from the font
  int anchor = 0, caret = 0;

  DWORD Type(const WindowRecord& w) const { return w.style & CBS_TYPEMASK; }
  bool Editable(const WindowRecord& w) const { return Type(w) != CBS_DROPDOWNLIST; }
  int FieldH(const WindowRecord& w) const {
    return fieldHeight > 0 ? fieldHeight : ComboFieldHeight(w.fontInfo());
  }
  int ItemH(const WindowRecord& w) const {
    return itemHeight > 0 ? itemHeight : ComboItemHeight(w.fontInfo());
  }
  bool ListShown(const WindowRecord& w) const { return Type(w) == CBS_SIMPLE || dropped; }
  int Rows(const WindowRecord& w) const {
    int fit = std::max(1, (w.rect.Height() - FieldH(w)) / ItemH(w));
    if (Type(w) == CBS_SIMPLE) return fit;
    return std::max(1, std::min(fit, static_cast<int>(items.size())));
  }
  CRect ListRect(const WindowRecord& w) const {
    return CRect(0, FieldH(w), w.rect.Width(), FieldH(w) + Rows(w) * ItemH(w));
  }

  std::string Kind(const WindowRecord& w) const override {
    switch (Type(w)) {
      case CBS_SIMPLE:
        return "combo-simple";
      case CBS_DROPDOWN:
        return "combo-dropdown";
      default:
        return "combo-droplist";
    }
  }
  bool HitTestable(const WindowRecord& w, CPoint p) const override {
    return p.y < FieldH(w) || (ListShown(w) && ListRect(w).PtInRect(p));
  }
  void Describe(const WindowRecord& w, std::string& out) const override {
    out += " sel=" + std::to_string(sel);
    if (dropped) out += " dropped";
    if ((w.style & CBS_SORT) != 0) out += " sorted";
    out += " items=[";
    for (size_t i = 0; i < items.size(); ++i) out += (i > 0 ? "|" : "") + items[i].text;
    out += "]";
  }

  void ShowSelection(WindowRecord& w) {
    w.text = sel >= 0 && sel < static_cast<int>(items.size()) ? items[static_cast<size_t>(sel)].text
                                                              : "";
    anchor = 0;
    caret = static_cast<int>(w.text.size());
    KeepVisible(w);
  }
  void KeepVisible(const WindowRecord& w) {
    int rows = Rows(w);
    if (sel >= 0) {
      if (sel < top) top = sel;
      if (sel >= top + rows) top = sel - rows + 1;
    }
    top = std::clamp(top, 0, std::max(0, static_cast<int>(items.size()) - rows));
  }
  int Insert(const WindowRecord& w, int index, const std::string& text, bool sorted) {
    if (sorted && (w.style & CBS_SORT) != 0) {
      auto it = std::upper_bound(
          items.begin(), items.end(), text,
          [](const std::string& t, const Item& i) { return CompareNoCase(t, i.text) < 0; });
      index = static_cast<int>(it - items.begin());
    } else if (index < 0 || index > static_cast<int>(items.size())) {
      if (index >= 0) return CB_ERR;
      index = static_cast<int>(items.size());
    }
    items.insert(items.begin() + index, Item{text, 0});
    if (sel >= index) ++sel;
    return index;
  }
  int FindPrefix(int startAfter, std::string_view text, bool exact) const {
    int n = static_cast<int>(items.size());
    if (n == 0) return CB_ERR;
    int start = startAfter < 0 || startAfter >= n ? 0 : startAfter + 1;
    for (int k = 0; k < n; ++k) {
      int i = (start + k) % n;
      const std::string& t = items[static_cast<size_t>(i)].text;
      if (exact ? CompareNoCase(t, text) == 0 : StartsWithNoCase(t, text)) return i;
    }
    return CB_ERR;
  }

  void Open(WindowRecord& w) {
    if (dropped || Type(w) == CBS_SIMPLE) return;
    HWND h = w.handle;
    NotifyCommand(w, CBN_DROPDOWN);
    if (Find(h) == nullptr) return;
    dropped = true;
    KeepVisible(w);
    SetCaptureTo(h);
  }
  void Close(WindowRecord& w, bool accept) {
    if (!dropped) return;
    HWND h = w.handle;
    dropped = false;
    if (CaptureWindow() == h) SetCaptureTo(nullptr);
    NotifyCommand(w, accept ? CBN_SELENDOK : CBN_SELENDCANCEL);
    if (Find(h) != nullptr) NotifyCommand(w, CBN_CLOSEUP);
  }
  void Choose(WindowRecord& w, int index) {
    HWND h = w.handle;
    sel = index;
    ShowSelection(w);
    NotifyCommand(w, CBN_SELCHANGE);
    if (Find(h) != nullptr && Editable(w)) NotifyCommand(w, CBN_EDITCHANGE);
  }
  void EditChanged(WindowRecord& w) {
    HWND h = w.handle;
    // Typing makes the entry equal to the text the selection, none otherwise.
    sel = FindPrefix(-1, w.text, true);
    NotifyCommand(w, CBN_EDITUPDATE);
    if (Find(h) != nullptr) NotifyCommand(w, CBN_EDITCHANGE);
  }
  void ReplaceEdit(WindowRecord& w, const std::string& insert) {
    int s = std::min(anchor, caret), e = std::max(anchor, caret);
    w.text =
        w.text.substr(0, static_cast<size_t>(s)) + insert + w.text.substr(static_cast<size_t>(e));
    anchor = caret = s + static_cast<int>(insert.size());
    EditChanged(w);
  }

  LRESULT Proc(WindowRecord& w, UINT message, WPARAM wParam, LPARAM lParam) override {
    HWND h = w.handle;
    switch (message) {
      case WM_SETTEXT: {
        std::string text = lParam != 0 ? reinterpret_cast<const char*>(lParam) : "";
        if (!Editable(w)) {
          int i = FindPrefix(-1, text, true);
          if (i == CB_ERR) return CB_ERR;
          sel = i;
          ShowSelection(w);
          return TRUE;
        }
        w.text = text;
        anchor = 0;
        caret = static_cast<int>(w.text.size());
        return TRUE;
      }
      case WM_GETDLGCODE:
        return dropped ? DLGC_WANTALLKEYS : DLGC_WANTARROWS | DLGC_WANTCHARS;
      case WM_SETFOCUS:
        anchor = 0;
        caret = static_cast<int>(w.text.size());
        NotifyCommand(w, CBN_SETFOCUS);
        return 0;
      case WM_KILLFOCUS:
        Close(w, false);
        if (Find(h) != nullptr) NotifyCommand(w, CBN_KILLFOCUS);
        return 0;
      case WM_LBUTTONDOWN:
      case WM_LBUTTONDBLCLK: {
        CPoint p(lParam);
        if (FocusWindow() != h) {
          SetFocusTo(h);
          if (Find(h) == nullptr) return 0;
        }
        if (ListShown(w) && ListRect(w).PtInRect(p)) {
          int row = top + (static_cast<int>(p.y) - FieldH(w)) / ItemH(w);
          if (row < static_cast<int>(items.size())) {
            bool wasDropped = dropped;
            Choose(w, row);
            if (Find(h) != nullptr && wasDropped) Close(w, true);
            if (Find(h) != nullptr && message == WM_LBUTTONDBLCLK) NotifyCommand(w, CBN_DBLCLK);
          }
          return 0;
        }
        if (p.y >= 0 && p.y < FieldH(w) && p.x >= 0 && p.x < w.rect.Width()) {
          bool onArrow = p.x >= w.rect.Width() - 17;
          if (Type(w) == CBS_DROPDOWNLIST || (Type(w) == CBS_DROPDOWN && onArrow)) {
            if (dropped) {
              Close(w, false);
            } else {
              Open(w);
            }
          } else {
            int pos = OffsetAtPixel(w.font, w.text, 0, static_cast<int>(p.x) - 3);
            caret = pos;
            if (!ShiftDown()) anchor = pos;
          }
          return 0;
        }
        // A press outside the open list closes it; the press goes no further.
        Close(w, false);
        return 0;
      }
      case WM_KEYDOWN: {
        UINT key = static_cast<UINT>(wParam);
        if (key == VK_F4) {
          if (dropped) {
            Close(w, true);
          } else {
            Open(w);
          }
          return 0;
        }
        if (key == VK_RETURN || key == VK_ESCAPE) {
          Close(w, key == VK_RETURN);
          return 0;
        }
        int n = static_cast<int>(items.size());
        if ((key == VK_DOWN || key == VK_UP ||
             (!Editable(w) && (key == VK_RIGHT || key == VK_LEFT)) ||
             (!Editable(w) && (key == VK_HOME || key == VK_END))) &&
            n > 0) {
          int next = sel;
          if (key == VK_DOWN || key == VK_RIGHT) next = sel < 0 ? 0 : std::min(n - 1, sel + 1);
          if (key == VK_UP || key == VK_LEFT) next = sel < 0 ? 0 : std::max(0, sel - 1);
          if (key == VK_HOME) next = 0;
          if (key == VK_END) next = n - 1;
          if (next != sel) Choose(w, next);
          return 0;
        }
        if (Editable(w)) {
          // With Shift the caret moves and the anchor stays, selecting what
          // lies between them, as in an edit box: typed text replaces it.
          const bool extend = ShiftDown();
          auto moveTo = [&](int to) {
            caret = to;
            if (!extend) anchor = to;
          };
          // Without Shift an arrow first folds a selection to its end on
          // that side.
          const bool selected = anchor != caret;
          if (key == VK_LEFT)
            moveTo(!extend && selected ? std::min(anchor, caret) : PrevChar(w.text, caret));
          if (key == VK_RIGHT)
            moveTo(!extend && selected ? std::max(anchor, caret) : NextChar(w.text, caret));
          if (key == VK_HOME) moveTo(0);
          if (key == VK_END) moveTo(static_cast<int>(w.text.size()));
          if (key == VK_DELETE) {
            if (anchor == caret && caret < static_cast<int>(w.text.size()))
              caret = NextChar(w.text, caret);
            ReplaceEdit(w, "");
          }
        }
        return 0;
      }
      case WM_CHAR: {
        UINT ch = static_cast<UINT>(wParam);
        if (!Editable(w)) {
          if (ch < 0x20) return 0;
          int i = FindPrefix(sel, EncodeUtf8(ch), false);
          if (i != CB_ERR && i != sel) Choose(w, i);
          return 0;
        }
        if (ch == VK_BACK) {
          if (anchor == caret && caret > 0) anchor = PrevChar(w.text, caret);
          ReplaceEdit(w, "");
          return 0;
        }
        if (ch < 0x20 || ch == 0x7F) return 0;
        ReplaceEdit(w, EncodeUtf8(ch));
        return 0;
      }
      default:
        return ClassProc::Proc(w, message, wParam, lParam);
    }
  }

  void Draw(const WindowRecord& w, Svg& svg, int ox, int oy) const override {
    const FontInfo& f = w.fontInfo();
    CRect field(ox, oy, ox + w.rect.Width(), oy + FieldH(w));
    svg.Rect(field, Editable(w) ? "#ffffff" : "#f4f4f4", "#7a7a7a");
    svg.Text(field.left + 3, field.top + (field.Height() - f.height) / 2, w.text, f.height);
    if (Type(w) != CBS_SIMPLE) {
      CRect arrow(field.right - 17, field.top, field.right, field.bottom);
      svg.Rect(arrow, "#e0e0e0", "#7a7a7a");
      int cx = arrow.CenterPoint().x, cy = arrow.CenterPoint().y;
      svg.Line(cx - 4, cy - 2, cx, cy + 2, "#000000");
      svg.Line(cx, cy + 2, cx + 4, cy - 2, "#000000");
    }
    if (Type(w) == CBS_SIMPLE) DrawList(w, svg, ox, oy);
  }

  void DrawOverlay(const WindowRecord& w, Svg& svg, int ox, int oy) const override {
    if (dropped) DrawList(w, svg, ox, oy);
  }

  void DrawList(const WindowRecord& w, Svg& svg, int ox, int oy) const {
    const FontInfo& f = w.fontInfo();
    CRect list = ListRect(w);
    list.OffsetRect(ox, oy);
    svg.Rect(list, "#ffffff", "#404040");
    int rows = Rows(w);
    for (int i = 0; i < rows && top + i < static_cast<int>(items.size()); ++i) {
      int y = list.top + i * ItemH(w);
      if (top + i == sel)
        svg.Rect(CRect(list.left + 1, y, list.right - 1, y + ItemH(w)), "#3070d0", "none", 0);
      svg.Text(list.left + 3, y + 1, items[static_cast<size_t>(top + i)].text, f.height, "start",
               top + i == sel ? "#ffffff" : "#000000");
    }
  }
};

ComboProc* ComboOf(HWND h) {
  return ProcOf<ComboProc>(h);
}

}  // namespace

std::unique_ptr<ClassProc> MakeComboProc() {
  return std::make_unique<ComboProc>();
}

}  // namespace zcwin::internal

using namespace zcwin::internal;

// ---- CComboBox ----

IMPLEMENT_DYNAMIC(CComboBox, CWnd)

BOOL CComboBox::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create("COMBOBOX", "", style, rect, parent, id);
}

int CComboBox::AddString(LPCTSTR text) {
  ComboProc* c = ComboOf(m_hWnd);
  return c == nullptr ? CB_ERR : c->Insert(Get(m_hWnd), -1, text != nullptr ? text : "", true);
}

int CComboBox::InsertString(int index, LPCTSTR text) {
  ComboProc* c = ComboOf(m_hWnd);
  return c == nullptr ? CB_ERR : c->Insert(Get(m_hWnd), index, text != nullptr ? text : "", false);
}

int CComboBox::DeleteString(UINT index) {
  ComboProc* c = ComboOf(m_hWnd);
  if (c == nullptr || index >= c->items.size()) return CB_ERR;
  c->items.erase(c->items.begin() + index);
  int i = static_cast<int>(index);
  if (c->sel == i) {
    c->sel = -1;
    if (!c->Editable(Get(m_hWnd))) c->ShowSelection(Get(m_hWnd));
  } else if (c->sel > i) {
    --c->sel;
  }
  return static_cast<int>(c->items.size());
}

void CComboBox::ResetContent() {
  ComboProc* c = ComboOf(m_hWnd);
  if (c == nullptr) return;
  c->items.clear();
  c->sel = -1;
  c->top = 0;
  Get(m_hWnd).text.clear();
}

int CComboBox::GetCount() const {
  ComboProc* c = ComboOf(m_hWnd);
  return c == nullptr ? CB_ERR : static_cast<int>(c->items.size());
}

int CComboBox::GetCurSel() const {
  ComboProc* c = ComboOf(m_hWnd);
  return c == nullptr ? CB_ERR : c->sel;
}

int CComboBox::SetCurSel(int index) {
  ComboProc* c = ComboOf(m_hWnd);
  if (c == nullptr) return CB_ERR;
  if (index < -1 || index >= static_cast<int>(c->items.size())) {
    c->sel = -1;
    c->ShowSelection(Get(m_hWnd));
    return CB_ERR;
  }
  c->sel = index;
  c->ShowSelection(Get(m_hWnd));
  return index;
}

int CComboBox::GetLBText(int index, std::string& text) const {
  ComboProc* c = ComboOf(m_hWnd);
  if (c == nullptr || index < 0 || index >= static_cast<int>(c->items.size())) {
    text.clear();
    return CB_ERR;
  }
  text = c->items[static_cast<size_t>(index)].text;
  return static_cast<int>(text.size());
}

std::string CComboBox::GetLBText(int index) const {
  std::string text;
  GetLBText(index, text);
  return text;
}

int CComboBox::GetLBTextLen(int index) const {
  std::string text;
  return GetLBText(index, text);
}

int CComboBox::FindString(int startAfter, LPCTSTR text) const {
  ComboProc* c = ComboOf(m_hWnd);
  return c == nullptr ? CB_ERR : c->FindPrefix(startAfter, text != nullptr ? text : "", false);
}

int CComboBox::FindStringExact(int startAfter, LPCTSTR text) const {
  ComboProc* c = ComboOf(m_hWnd);
  return c == nullptr ? CB_ERR : c->FindPrefix(startAfter, text != nullptr ? text : "", true);
}

int CComboBox::SelectString(int startAfter, LPCTSTR text) {
  int i = FindString(startAfter, text);
  if (i != CB_ERR) SetCurSel(i);
  return i;
}

int CComboBox::SetItemData(int index, DWORD_PTR data) {
  ComboProc* c = ComboOf(m_hWnd);
  if (c == nullptr || index < 0 || index >= static_cast<int>(c->items.size())) return CB_ERR;
  c->items[static_cast<size_t>(index)].data = data;
  return 0;
}

DWORD_PTR CComboBox::GetItemData(int index) const {
  ComboProc* c = ComboOf(m_hWnd);
  if (c == nullptr || index < 0 || index >= static_cast<int>(c->items.size())) return 0;
  return c->items[static_cast<size_t>(index)].data;
}

int CComboBox::GetItemHeight(int index) const {
  ComboProc* c = ComboOf(m_hWnd);
  if (c == nullptr) return CB_ERR;
  return index < 0 ? c->FieldH(Get(m_hWnd)) : c->ItemH(Get(m_hWnd));
}

int CComboBox::SetItemHeight(int index, UINT height) {
  ComboProc* c = ComboOf(m_hWnd);
  if (c == nullptr || height == 0 || height > 255) return CB_ERR;
  if (index < 0) {
    c->fieldHeight = static_cast<int>(height);
  } else {
    c->itemHeight = static_cast<int>(height);
  }
  return 0;
}

void CComboBox::ShowDropDown(BOOL show) {
  ComboProc* c = ComboOf(m_hWnd);
  if (c == nullptr) return;
  if (show) {
    c->Open(Get(m_hWnd));
  } else {
    c->Close(Get(m_hWnd), false);
  }
}

BOOL CComboBox::GetDroppedState() const {
  ComboProc* c = ComboOf(m_hWnd);
  return c != nullptr && c->dropped;
}

void CComboBox::GetDroppedControlRect(LPRECT rect) const {
  ComboProc* c = ComboOf(m_hWnd);
  if (c == nullptr || rect == nullptr) return;
  CRect r = c->ListRect(Get(m_hWnd));
  ClientToScreen(&r);
  *rect = r;
}

BOOL CComboBox::SetEditSel(int start, int end) {
  ComboProc* c = ComboOf(m_hWnd);
  if (c == nullptr || !c->Editable(Get(m_hWnd))) return FALSE;
  int n = static_cast<int>(GetWindowText().size());
  c->anchor = start < 0 ? 0 : std::min(start, n);
  c->caret = end < 0 ? n : std::min(end, n);
  return TRUE;
}

DWORD CComboBox::GetEditSel() const {
  ComboProc* c = ComboOf(m_hWnd);
  if (c == nullptr) return 0;
  return static_cast<DWORD>(std::min(c->anchor, c->caret)) |
         (static_cast<DWORD>(std::max(c->anchor, c->caret)) << 16);
}

int CComboBox::GetTopIndex() const {
  ComboProc* c = ComboOf(m_hWnd);
  return c == nullptr ? CB_ERR : c->top;
}

int CComboBox::SetTopIndex(int index) {
  ComboProc* c = ComboOf(m_hWnd);
  if (c == nullptr || index < 0 || index >= static_cast<int>(c->items.size())) return CB_ERR;
  WindowRecord& w = Get(m_hWnd);
  c->top = std::clamp(index, 0, std::max(0, static_cast<int>(c->items.size()) - c->Rows(w)));
  return 0;
}
