// The tree: items with texts and data under parents, expanded or collapsed,
// a selection, hit tests and item rectangles.
#include <algorithm>
#include <functional>
#include <unordered_map>

#include "platform/window/controls.h"
#include "platform/window/scroll_bar.h"
#include "platform/window/window_impl.h"

namespace zcwin::internal {
namespace {

class TreeProc : public ClassProc {
 public:
  struct Node {
    std::string text;
    DWORD_PTR data = 0;
    HTREEITEM parent = nullptr;  // nullptr at the top level
    std::vector<HTREEITEM> children;
    // May be true on an item without children; Visible() then adds nothing for it, and children
    // inserted later show as soon as the item itself shows.
    bool expanded = false;
  };
  std::unordered_map<HTREEITEM, Node> nodes;
  std::vector<HTREEITEM> roots;
  HTREEITEM selected = nullptr;
  int topIndex = 0;  // first visible row
  int scrollX = 0;   // pixels scrolled out on the left
  ScrollBarInput scrollInput;
  // Raised by 4 before use, so the first item gets 0x1004. Deletion does not lower it, so an old
  // handle fails Valid() instead of naming a newer item.
  std::uintptr_t nextHandle = 0x1000;

  bool Valid(HTREEITEM item) const { return item != nullptr && nodes.count(item) != 0; }
  std::vector<HTREEITEM>& Siblings(HTREEITEM parent) {
    return parent == nullptr ? roots : nodes.at(parent).children;
  }
  const std::vector<HTREEITEM>& Siblings(HTREEITEM parent) const {
    return parent == nullptr ? roots : nodes.at(parent).children;
  }
  int Level(HTREEITEM item) const {
    int level = 0;
    for (HTREEITEM p = nodes.at(item).parent; p != nullptr; p = nodes.at(p).parent) ++level;
    return level;
  }
  // Every item that shows: top-level items and the children of expanded
  // items whose parents all show, in display order.
  std::vector<HTREEITEM> Visible() const {
    std::vector<HTREEITEM> out;
    std::function<void(const std::vector<HTREEITEM>&)> walk =
        [&](const std::vector<HTREEITEM>& items) {
          for (HTREEITEM i : items) {
            out.push_back(i);
            const Node& n = nodes.at(i);
            if (n.expanded) walk(n.children);
          }
        };
    walk(roots);
    return out;
  }
  int RowH(const WindowRecord& w) const { return TreeRowHeight(w.fontInfo()); }
  int IndentX(const WindowRecord& w, HTREEITEM item) const {
    return Level(item) * kTreeIndent + ((w.style & TVS_LINESATROOT) != 0 ? kTreeIndent : 0);
  }
  CRect LabelRect(const WindowRecord& w, HTREEITEM item, int row) const {
    int x = IndentX(w, item) + 3 - scrollX;
    int top = (row - topIndex) * RowH(w);
    return CRect(x, top, x + TextWidth(w.font, nodes.at(item).text) + 6, top + RowH(w));
  }
  int RowOf(HTREEITEM item) const {
    auto v = Visible();
    auto it = std::find(v.begin(), v.end(), item);
    return it == v.end() ? -1 : static_cast<int>(it - v.begin());
  }

  // The content is as wide as the widest label that shows.
  int ContentWidth(const WindowRecord& w, const std::vector<HTREEITEM>& shown) const {
    int width = 0;
    for (HTREEITEM i : shown)
      width = std::max(width, IndentX(w, i) + 3 + TextWidth(w.font, nodes.at(i).text) + 6);
    return width;
  }
  ScrollBars Bars(const WindowRecord& w) const {
    const std::vector<HTREEITEM> v = Visible();
    return ScrollBars(w.client(), topIndex, static_cast<int>(v.size()), RowH(w), scrollX,
                      ContentWidth(w, v));
  }
  bool InScrollBar(const WindowRecord& w, CPoint p) const override {
    const ScrollBars bars = Bars(w);
    return bars.vertical.Contains(p) || bars.horizontal.Contains(p);
  }

  HTREEITEM Hit(const WindowRecord& w, CPoint p, UINT* flags) const {
    if (!w.client().PtInRect(p) || InScrollBar(w, p)) {
      *flags = TVHT_NOWHERE;
      return nullptr;
    }
    auto v = Visible();
    int row = topIndex + static_cast<int>(p.y) / RowH(w);
    if (p.y < 0 || row >= static_cast<int>(v.size())) {
      *flags = TVHT_NOWHERE;
      return nullptr;
    }
    HTREEITEM item = v[static_cast<size_t>(row)];
    CRect label = LabelRect(w, item, row);
    int indent = IndentX(w, item) - scrollX;
    bool hasButton = (w.style & TVS_HASBUTTONS) != 0 && !nodes.at(item).children.empty() &&
                     (Level(item) > 0 || (w.style & TVS_LINESATROOT) != 0);
    if (p.x >= label.left && p.x < label.right) {
      *flags = TVHT_ONITEMLABEL;
    } else if (p.x >= label.right) {
      *flags = TVHT_ONITEMRIGHT;
    } else if (hasButton && p.x >= indent - kTreeIndent && p.x < indent) {
      *flags = TVHT_ONITEMBUTTON;
    } else {
      *flags = TVHT_ONITEMINDENT;
    }
    return item;
  }

  // Selection with TVN_SELCHANGING (a non-zero answer keeps the old one)
  // and TVN_SELCHANGED.
  bool Select(WindowRecord& w, HTREEITEM item, UINT action) {
    // Selecting the current item again succeeds without notifications and without scrolling.
    if (item == selected) return true;
    // Kept apart from w because the record may be gone once the parent has handled a notification.
    HWND h = w.handle;
    NMTREEVIEW nm;
    nm.action = action;
    nm.itemOld.hItem = selected;
    nm.itemOld.lParam = Valid(selected) ? static_cast<LPARAM>(nodes.at(selected).data) : 0;
    nm.itemNew.hItem = item;
    nm.itemNew.lParam = Valid(item) ? static_cast<LPARAM>(nodes.at(item).data) : 0;
    if (NotifyParent(w, TVN_SELCHANGING, &nm.hdr) != 0) return false;
    if (Find(h) == nullptr) return false;
    // The handler may have deleted the item, in which case the selection becomes empty.
    selected = Valid(item) ? item : nullptr;
    if (selected != nullptr) {
      // The parents of a selected item open so that it shows.
      for (HTREEITEM p = nodes.at(selected).parent; p != nullptr; p = nodes.at(p).parent)
        nodes.at(p).expanded = true;
      // Has to follow the opening of the parents, because an item that is missing from Visible()
      // has no row to scroll to.
      EnsureVisible(w, selected);
    }
    NotifyParent(w, TVN_SELCHANGED, &nm.hdr);
    return true;
  }

  // Sets the flag without asking the parent about the expansion; that question belongs to
  // UserToggle. If a collapse would hide the selection, the collapsing item is selected in its
  // place, and this does send the selection notifications.
  void SetExpanded(WindowRecord& w, HTREEITEM item, bool expand) {
    Node& n = nodes.at(item);
    n.expanded = expand;
    // The item itself stays visible when it collapses, so a selection on it needs no move.
    if (!expand && selected != nullptr && selected != item) {
      for (HTREEITEM p = nodes.at(selected).parent; p != nullptr; p = nodes.at(p).parent) {
        if (p == item) {
          Select(w, item, TVC_UNKNOWN);
          break;
        }
      }
    }
    ClampTop(w);
  }

  // Expansion by the user: TVN_ITEMEXPANDING (non-zero refuses) and TVN_ITEMEXPANDED.
  void UserToggle(WindowRecord& w, HTREEITEM item) {
    // Items without children return before a notification is sent.
    Node& n = nodes.at(item);
    if (n.children.empty()) return;
    HWND h = w.handle;
    NMTREEVIEW nm;
    // Names the change that is about to happen. The same record goes out again with
    // TVN_ITEMEXPANDED.
    nm.action = n.expanded ? TVE_COLLAPSE : TVE_EXPAND;
    nm.itemNew.hItem = item;
    nm.itemNew.lParam = static_cast<LPARAM>(n.data);
    if (NotifyParent(w, TVN_ITEMEXPANDING, &nm.hdr) != 0 || Find(h) == nullptr || !Valid(item))
      return;
    SetExpanded(w, item, !nodes.at(item).expanded);
    if (Find(h) != nullptr) NotifyParent(w, TVN_ITEMEXPANDED, &nm.hdr);
  }

  int PerPage(const WindowRecord& w) const { return Bars(w).rowsInView; }
  // Keeps the scroll position inside the content.
  void ClampTop(const WindowRecord& w) {
    const std::vector<HTREEITEM> v = Visible();
    const int n = static_cast<int>(v.size()), width = ContentWidth(w, v);
    const ScrollBars bars(w.client(), topIndex, n, RowH(w), scrollX, width);
    topIndex = std::clamp(topIndex, 0, std::max(0, n - bars.rowsInView));
    scrollX = std::clamp(scrollX, 0, std::max(0, width - bars.widthInView));
  }
  void EnsureVisible(const WindowRecord& w, HTREEITEM item) {
    int row = RowOf(item);
    if (row < 0) return;
    if (row < topIndex) topIndex = row;
    if (row >= topIndex + PerPage(w)) topIndex = row - PerPage(w) + 1;
    ClampTop(w);
  }

  // Works depth first, so an item's parent is still in the map while its TVN_DELETEITEM is
  // handled. topIndex is left to the callers, which adjust it once after the whole subtree.
  void Delete(WindowRecord& w, HTREEITEM item) {
    HWND h = w.handle;
    // A copy, because the recursive calls erase from the list that would otherwise be walked.
    std::vector<HTREEITEM> children = nodes.at(item).children;
    for (HTREEITEM c : children) {
      if (Find(h) == nullptr || !Valid(c)) return;
      Delete(w, c);
    }
    if (Find(h) == nullptr || !Valid(item)) return;
    NMTREEVIEW nm;
    nm.itemOld.hItem = item;
    nm.itemOld.lParam = static_cast<LPARAM>(nodes.at(item).data);
    // Sent while the node still exists, so the handler can read the item's text and data.
    NotifyParent(w, TVN_DELETEITEM, &nm.hdr);
    if (Find(h) == nullptr || !Valid(item)) return;
    auto& s = Siblings(nodes.at(item).parent);
    s.erase(std::remove(s.begin(), s.end(), item), s.end());
    // The selection is simply dropped: no neighbour takes its place and no selection notification
    // is sent.
    if (selected == item) selected = nullptr;
    nodes.erase(item);
  }

  std::string Kind(const WindowRecord&) const override { return "tree"; }
  // The count includes hidden items, while the lines below it cover the visible rows. Two spaces
  // per level come first, then a minus for an open item, a plus for a closed one and blanks for
  // one without children.
  void Describe(const WindowRecord&, std::string& out) const override {
    out += " items=" + std::to_string(nodes.size());
    for (HTREEITEM i : Visible()) {
      const Node& n = nodes.at(i);
      out += "\n      " + std::string(static_cast<size_t>(Level(i)) * 2, ' ');
      out += n.children.empty() ? "  " : n.expanded ? "- " : "+ ";
      out += Quote(n.text);
      if (i == selected) out += " selected";
    }
  }

  LRESULT Proc(WindowRecord& w, UINT message, WPARAM wParam, LPARAM lParam) override {
    HWND h = w.handle;
    LRESULT scrolled = 0;
    if (scrollInput.Handle(Bars(w), h, message, wParam, lParam, &topIndex, &scrollX, &scrolled)) {
      ClampTop(w);
      return scrolled;
    }
    switch (message) {
      case WM_GETDLGCODE:
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
      case WM_LBUTTONDOWN:
      case WM_LBUTTONDBLCLK:
      case WM_RBUTTONDOWN: {
        CPoint p(lParam);
        SetFocusTo(h);
        if (Find(h) == nullptr) return 0;
        UINT flags = 0;
        HTREEITEM item = Hit(w, p, &flags);
        if (message == WM_RBUTTONDOWN) {
          NotifyParent(w, NM_RCLICK, nullptr);
          return 0;
        }
        if (item != nullptr && flags == TVHT_ONITEMBUTTON) {
          UserToggle(w, item);
        } else if (item != nullptr && (flags & TVHT_ONITEM) != 0) {
          Select(w, item, TVC_BYMOUSE);
          if (Find(h) != nullptr && message == WM_LBUTTONDBLCLK && Valid(item)) UserToggle(w, item);
        }
        if (Find(h) != nullptr)
          NotifyParent(w, message == WM_LBUTTONDOWN ? NM_CLICK : NM_DBLCLK, nullptr);
        return 0;
      }
      case WM_KEYDOWN: {
        auto v = Visible();
        if (v.empty()) return 0;
        int row = RowOf(selected);
        HTREEITEM target = nullptr;
        switch (wParam) {
          case VK_DOWN:
            target = v[static_cast<size_t>(std::min(static_cast<int>(v.size()) - 1, row + 1))];
            break;
          case VK_UP:
            target = v[static_cast<size_t>(std::max(0, row - 1))];
            break;
          case VK_HOME:
            target = v.front();
            break;
          case VK_END:
            target = v.back();
            break;
          case VK_RIGHT:
            if (selected == nullptr) break;
            if (!nodes.at(selected).children.empty() && !nodes.at(selected).expanded) {
              UserToggle(w, selected);
            } else if (!nodes.at(selected).children.empty()) {
              target = nodes.at(selected).children.front();
            }
            break;
          case VK_LEFT:
            if (selected == nullptr) break;
            if (nodes.at(selected).expanded) {
              UserToggle(w, selected);
            } else {
              target = nodes.at(selected).parent;
            }
            break;
          case VK_ADD:
          case VK_SUBTRACT:
            if (selected != nullptr && nodes.at(selected).expanded == (wParam == VK_SUBTRACT))
              UserToggle(w, selected);
            break;
          default:
            break;
        }
        if (target != nullptr && Find(h) != nullptr) Select(w, target, TVC_BYKEYBOARD);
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
    svg.Rect(r, "#ffffff", "#7a7a7a");
    // Items show only beside and above the scroll bars.
    const ScrollBars bars = Bars(w);
    svg.BeginClip(bars.View(r));
    auto v = Visible();
    for (int row = topIndex; row < static_cast<int>(v.size()); ++row) {
      HTREEITEM i = v[static_cast<size_t>(row)];
      CRect label = LabelRect(w, i, row);
      label.OffsetRect(ox, oy);
      if (label.top >= r.bottom) break;
      const Node& n = nodes.at(i);
      int indent = IndentX(w, i);
      if (!n.children.empty() && (w.style & TVS_HASBUTTONS) != 0 && indent >= kTreeIndent) {
        int cx = ox + indent - scrollX - kTreeIndent / 2, cy = label.top + label.Height() / 2;
        svg.Rect(CRect(cx - 4, cy - 4, cx + 5, cy + 5), "#ffffff", "#808080");
        svg.Line(cx - 2, cy, cx + 3, cy, "#000000");
        if (!n.expanded) svg.Line(cx, cy - 2, cx, cy + 3, "#000000");
      }
      bool sel = i == selected;
      if (sel) svg.Rect(label, "#cce0ff", "none", 0);
      svg.Text(label.left + 3, label.top + (label.Height() - f.height) / 2, n.text, f.height);
    }
    svg.EndClip();
    DrawScrollBars(bars, svg, ox, oy);
  }
};

TreeProc* TreeOf(HWND h) {
  return ProcOf<TreeProc>(h);
}

}  // namespace

std::unique_ptr<ClassProc> MakeTreeProc() {
  return std::make_unique<TreeProc>();
}

}  // namespace zcwin::internal

using namespace zcwin::internal;

IMPLEMENT_DYNAMIC(CTreeCtrl, CWnd)

BOOL CTreeCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create("SysTreeView32", "", style, rect, parent, id);
}

// Returns nullptr when the window is no tree or the parent is unknown. No notification is sent.
HTREEITEM CTreeCtrl::InsertItem(LPCTSTR text, HTREEITEM parent, HTREEITEM after) {
  TreeProc* t = TreeOf(m_hWnd);
  if (t == nullptr) return nullptr;
  // The top level is stored as a null parent, so the marker is translated before Valid() would
  // reject it.
  if (parent == TVI_ROOT) parent = nullptr;
  if (parent != nullptr && !t->Valid(parent)) return nullptr;
  t->nextHandle += 4;
  auto item = reinterpret_cast<HTREEITEM>(t->nextHandle);
  TreeProc::Node n;
  n.text = text != nullptr ? text : "";
  n.parent = parent;
  auto& siblings = t->Siblings(parent);
  // The end also serves a null position and an item that is not a child of this parent.
  auto at = siblings.end();
  if (after == TVI_FIRST) {
    at = siblings.begin();
  } else if (after == TVI_SORT) {
    // Stops at the first sibling that sorts after the new text, so equal texts stay in order of
    // insertion. Existing siblings are not rearranged: with "b", "a" in place, "ab" goes before
    // "b".
    at = std::find_if(siblings.begin(), siblings.end(),
                      [&](HTREEITEM s) { return CompareNoCase(t->nodes.at(s).text, n.text) > 0; });
  } else if (after != TVI_LAST && after != nullptr) {
    auto it = std::find(siblings.begin(), siblings.end(), after);
    if (it != siblings.end()) at = it + 1;
  }
  siblings.insert(at, item);
  t->nodes.emplace(item, std::move(n));
  return item;
}

// Takes the text and lParam where the mask names them; without TVIF_TEXT the item gets an empty
// text.
HTREEITEM CTreeCtrl::InsertItem(const TVINSERTSTRUCT* insert) {
  if (insert == nullptr) return nullptr;
  HTREEITEM item = InsertItem((insert->item.mask & TVIF_TEXT) != 0 ? insert->item.pszText : "",
                              insert->hParent, insert->hInsertAfter);
  if (item != nullptr && (insert->item.mask & TVIF_PARAM) != 0) {
    SetItemData(item, static_cast<DWORD_PTR>(insert->item.lParam));
  }
  return item;
}

BOOL CTreeCtrl::DeleteItem(HTREEITEM item) {
  TreeProc* t = TreeOf(m_hWnd);
  if (t == nullptr) return FALSE;
  // Null and TVI_ROOT both stand for the whole tree here.
  if (item == TVI_ROOT || item == nullptr) return DeleteAllItems();
  if (!t->Valid(item)) return FALSE;
  t->Delete(Get(m_hWnd), item);
  // The tree is looked up again because a delete notification may have destroyed the window.
  if ((t = TreeOf(m_hWnd)) != nullptr) t->ClampTop(Get(m_hWnd));
  return TRUE;
}

// Takes the first root again and again, since Delete removes it from the list and a handler may
// change the list too.
BOOL CTreeCtrl::DeleteAllItems() {
  TreeProc* t = TreeOf(m_hWnd);
  if (t == nullptr) return FALSE;
  HWND h = m_hWnd;
  while ((t = TreeOf(h)) != nullptr && !t->roots.empty()) t->Delete(Get(h), t->roots.front());
  if (t != nullptr) t->topIndex = 0;
  return TRUE;
}

// Includes items hidden under collapsed parents.
UINT CTreeCtrl::GetCount() const {
  TreeProc* t = TreeOf(m_hWnd);
  return t == nullptr ? 0 : static_cast<UINT>(t->nodes.size());
}

std::string CTreeCtrl::GetItemText(HTREEITEM item) const {
  TreeProc* t = TreeOf(m_hWnd);
  return t == nullptr || !t->Valid(item) ? std::string() : t->nodes.at(item).text;
}

BOOL CTreeCtrl::SetItemText(HTREEITEM item, LPCTSTR text) {
  TreeProc* t = TreeOf(m_hWnd);
  if (t == nullptr || !t->Valid(item)) return FALSE;
  t->nodes.at(item).text = text != nullptr ? text : "";
  return TRUE;
}

DWORD_PTR CTreeCtrl::GetItemData(HTREEITEM item) const {
  TreeProc* t = TreeOf(m_hWnd);
  return t == nullptr || !t->Valid(item) ? 0 : t->nodes.at(item).data;
}

BOOL CTreeCtrl::SetItemData(HTREEITEM item, DWORD_PTR data) {
  TreeProc* t = TreeOf(m_hWnd);
  if (t == nullptr || !t->Valid(item)) return FALSE;
  t->nodes.at(item).data = data;
  return TRUE;
}

// Builds the expanded and selected bits afresh; other bits in the mask come back as 0.
UINT CTreeCtrl::GetItemState(HTREEITEM item, UINT mask) const {
  TreeProc* t = TreeOf(m_hWnd);
  if (t == nullptr || !t->Valid(item)) return 0;
  UINT state =
      (t->nodes.at(item).expanded ? TVIS_EXPANDED : 0) | (t->selected == item ? TVIS_SELECTED : 0);
  return state & mask;
}

BOOL CTreeCtrl::ItemHasChildren(HTREEITEM item) const {
  TreeProc* t = TreeOf(m_hWnd);
  return t != nullptr && t->Valid(item) && !t->nodes.at(item).children.empty();
}

HTREEITEM CTreeCtrl::GetRootItem() const {
  TreeProc* t = TreeOf(m_hWnd);
  return t == nullptr || t->roots.empty() ? nullptr : t->roots.front();
}

// Null and TVI_ROOT give the first top-level item, so a walk can start without a special case.
HTREEITEM CTreeCtrl::GetChildItem(HTREEITEM item) const {
  TreeProc* t = TreeOf(m_hWnd);
  if (t == nullptr) return nullptr;
  if (item == nullptr || item == TVI_ROOT) return GetRootItem();
  if (!t->Valid(item) || t->nodes.at(item).children.empty()) return nullptr;
  return t->nodes.at(item).children.front();
}

HTREEITEM CTreeCtrl::GetNextSiblingItem(HTREEITEM item) const {
  TreeProc* t = TreeOf(m_hWnd);
  if (t == nullptr || !t->Valid(item)) return nullptr;
  // Nodes do not store their position, so it is searched for, at a cost that grows with the number
  // of siblings.
  const auto& s = t->Siblings(t->nodes.at(item).parent);
  auto it = std::find(s.begin(), s.end(), item);
  return it == s.end() || it + 1 == s.end() ? nullptr : *(it + 1);
}

HTREEITEM CTreeCtrl::GetPrevSiblingItem(HTREEITEM item) const {
  TreeProc* t = TreeOf(m_hWnd);
  if (t == nullptr || !t->Valid(item)) return nullptr;
  const auto& s = t->Siblings(t->nodes.at(item).parent);
  auto it = std::find(s.begin(), s.end(), item);
  return it == s.end() || it == s.begin() ? nullptr : *(it - 1);
}

HTREEITEM CTreeCtrl::GetParentItem(HTREEITEM item) const {
  TreeProc* t = TreeOf(m_hWnd);
  return t == nullptr || !t->Valid(item) ? nullptr : t->nodes.at(item).parent;
}

HTREEITEM CTreeCtrl::GetNextItem(HTREEITEM item, UINT code) const {
  switch (code) {
    case TVGN_ROOT:
      return GetRootItem();
    case TVGN_NEXT:
      return GetNextSiblingItem(item);
    case TVGN_PREVIOUS:
      return GetPrevSiblingItem(item);
    case TVGN_PARENT:
      return GetParentItem(item);
    case TVGN_CHILD:
      return GetChildItem(item);
    case TVGN_FIRSTVISIBLE:
      return GetFirstVisibleItem();
    case TVGN_NEXTVISIBLE:
      return GetNextVisibleItem(item);
    case TVGN_CARET:
      return GetSelectedItem();
    default:
      return nullptr;
  }
}

HTREEITEM CTreeCtrl::GetFirstVisibleItem() const {
  TreeProc* t = TreeOf(m_hWnd);
  if (t == nullptr) return nullptr;
  auto v = t->Visible();
  // An empty tree has topIndex 0 and no rows, which gives null.
  return t->topIndex < static_cast<int>(v.size()) ? v[static_cast<size_t>(t->topIndex)] : nullptr;
}

// Follows display order, even past the bottom of the window. An item under a collapsed parent has
// no successor here.
HTREEITEM CTreeCtrl::GetNextVisibleItem(HTREEITEM item) const {
  TreeProc* t = TreeOf(m_hWnd);
  if (t == nullptr) return nullptr;
  auto v = t->Visible();
  auto it = std::find(v.begin(), v.end(), item);
  return it == v.end() || it + 1 == v.end() ? nullptr : *(it + 1);
}

HTREEITEM CTreeCtrl::GetSelectedItem() const {
  TreeProc* t = TreeOf(m_hWnd);
  return t == nullptr ? nullptr : t->selected;
}

// Null clears the selection. FALSE also comes back when the parent window refuses the change.
BOOL CTreeCtrl::SelectItem(HTREEITEM item) {
  TreeProc* t = TreeOf(m_hWnd);
  if (t == nullptr || (item != nullptr && !t->Valid(item))) return FALSE;
  return t->Select(Get(m_hWnd), item, TVC_UNKNOWN);
}

// Sends no expansion notifications, unlike UserToggle. The result tells whether the item has
// children, not whether its state changed, and an unknown code keeps the state.
BOOL CTreeCtrl::Expand(HTREEITEM item, UINT code) {
  TreeProc* t = TreeOf(m_hWnd);
  if (t == nullptr || !t->Valid(item)) return FALSE;
  bool now = t->nodes.at(item).expanded;
  bool next = code == TVE_EXPAND     ? true
              : code == TVE_COLLAPSE ? false
              : code == TVE_TOGGLE   ? !now
                                     : now;
  t->SetExpanded(Get(m_hWnd), item, next);
  return !t->nodes.at(item).children.empty();
}

BOOL CTreeCtrl::EnsureVisible(HTREEITEM item) {
  TreeProc* t = TreeOf(m_hWnd);
  if (t == nullptr || !t->Valid(item)) return FALSE;
  // Opened first, as the scrolling below works on visible rows.
  for (HTREEITEM p = t->nodes.at(item).parent; p != nullptr; p = t->nodes.at(p).parent)
    t->nodes.at(p).expanded = true;
  t->EnsureVisible(Get(m_hWnd), item);
  return TRUE;
}

// Fails for an item under a collapsed parent. An item that is merely scrolled away still gets a
// rectangle, with coordinates outside the window.
BOOL CTreeCtrl::GetItemRect(HTREEITEM item, LPRECT rect, BOOL textOnly) const {
  TreeProc* t = TreeOf(m_hWnd);
  if (t == nullptr || rect == nullptr || !t->Valid(item)) return FALSE;
  int row = t->RowOf(item);
  if (row < 0) return FALSE;
  WindowRecord& w = Get(m_hWnd);
  CRect label = t->LabelRect(w, item, row);
  *rect = textOnly ? label : CRect(0, label.top, w.rect.Width(), label.bottom);
  return TRUE;
}

HTREEITEM CTreeCtrl::HitTest(CPoint point, UINT* flags) const {
  TVHITTESTINFO info;
  info.pt = point;
  HTREEITEM item = HitTest(&info);
  // When the window is no tree, this hands back the initial 0 and not TVHT_NOWHERE.
  if (flags != nullptr) *flags = info.flags;
  return item;
}

HTREEITEM CTreeCtrl::HitTest(TVHITTESTINFO* info) const {
  TreeProc* t = TreeOf(m_hWnd);
  if (t == nullptr || info == nullptr) return nullptr;
  info->hItem = t->Hit(Get(m_hWnd), CPoint(info->pt), &info->flags);
  return info->hItem;
}

UINT CTreeCtrl::GetIndent() const {
  return kTreeIndent;
}

int CTreeCtrl::GetItemHeight() const {
  WindowRecord* w = Find(m_hWnd);
  return w == nullptr ? 0 : TreeRowHeight(w->fontInfo());
}

// The number of whole rows that fit, however few items there are.
UINT CTreeCtrl::GetVisibleCount() const {
  TreeProc* t = TreeOf(m_hWnd);
  return t == nullptr ? 0 : static_cast<UINT>(t->PerPage(Get(m_hWnd)));
}
