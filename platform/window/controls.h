// The common controls: static text, buttons (push button, check box, group
// box, owner-draw), edit, combo box, report list, tree, tab control and tool
// tip. Each class is a view of a window of its class ("STATIC", "BUTTON",
// "EDIT", "COMBOBOX", "SysListView32", "SysTreeView32", "SysTabControl32",
// "tooltips_class32"); the window's state and its behaviour under clicks and
// keys belong to the window, so a control bound from a dialog template and
// one created in code behave alike.
//
// Calls on an object without a window do nothing and return the "none"
// value (-1, 0, false, empty). Item indexes outside the control's range do
// the same, as the platform's controls do.
//
// Layout in pixels, from the window's font (see CFont for the metric model;
// H is the font's height, W its advance per character):
//   edit: text starts 3 pixels in; one line is H pixels.
//   combo box: the selection field is H + 8 high; list rows are H + 3 high;
//     the window's height includes the drop-down part, which shows as many
//     rows as fit below the field (at least one).
//   report list: header H + 8 high (none with LVS_NOCOLUMNHEADER), rows H + 4.
//   tree: rows H + 4 high, indent 19 per level (plus one with
//     TVS_LINESATROOT); a label starts 3 pixels after its indent and is as
//     wide as its text plus 6.
//   tab control: tabs H + 8 high in one row from x = 2, each as wide as its
//     text plus 18 (at least 40).
#ifndef RIRUDIR_PLATFORM_WINDOW_CONTROLS_H_
#define RIRUDIR_PLATFORM_WINDOW_CONTROLS_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/window/wnd.h"

class CStatic : public CWnd {
  DECLARE_DYNAMIC(CStatic)

 public:
  // The window-class form of Create stays callable beside the control's own.
  using CWnd::Create;
  BOOL Create(LPCTSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id = 0xFFFF);
};

class CButton : public CWnd {
  DECLARE_DYNAMIC(CButton)

 public:
  using CWnd::Create;
  BOOL Create(LPCTSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id);
  int GetCheck() const;
  void SetCheck(int state);
  UINT GetState() const;  // BST_PUSHED (4) while pressed, BST_FOCUS (8), plus the check
  void SetState(BOOL pressed);
  UINT GetButtonStyle() const;
  void SetButtonStyle(UINT style, BOOL redraw = TRUE);
  // Presses and releases the button as a click does (BN_CLICKED to the parent).
  void Click();
  // Owner-draw buttons are drawn by this call, reflected from the parent's
  // WM_DRAWITEM; the base draws nothing.
  virtual void DrawItem(LPDRAWITEMSTRUCT dis);
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
};
inline constexpr UINT BST_PUSHED = 0x4, BST_FOCUS = 0x8;

class CEdit : public CWnd {
  DECLARE_DYNAMIC(CEdit)

 public:
  using CWnd::Create;
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  // Selection in bytes: start and end (end -1: to the end of the text). The
  // caret sits at the end; the selection is scrolled into view unless
  // noScroll.
  void SetSel(int start, int end, BOOL noScroll = FALSE);
  void GetSel(int& start, int& end) const;
  // Replaces the selection with `text` (inserts at the caret).
  void ReplaceSel(LPCTSTR text, BOOL canUndo = FALSE);
  void SetReadOnly(BOOL readOnly = TRUE);
  void SetLimitText(UINT max);
  UINT GetLimitText() const;
  int GetLineCount() const;
  void Clear();  // deletes the selection
  // The first visible character (horizontal scroll), in bytes.
  int GetFirstVisibleChar() const;
};

class CComboBox : public CWnd {
  DECLARE_DYNAMIC(CComboBox)

 public:
  using CWnd::Create;
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  // Adds at the end, or at the sorted place with CBS_SORT (case-insensitive);
  // returns the index.
  int AddString(LPCTSTR text);
  int AddString(const std::string& text) { return AddString(text.c_str()); }
  int InsertString(int index, LPCTSTR text);  // -1: at the end; never sorted
  int DeleteString(UINT index);               // returns the remaining count
  void ResetContent();
  int GetCount() const;
  int GetCurSel() const;
  // Selects entry `index` (-1: none) and shows its text in the selection
  // field; no notification. Returns the index, CB_ERR when out of range.
  int SetCurSel(int index);
  int GetLBText(int index, std::string& text) const;
  std::string GetLBText(int index) const;
  int GetLBTextLen(int index) const;
  // First entry after `startAfter` (-1: from the start) that begins with
  // `text`, case-insensitive, wrapping round; CB_ERR when none.
  int FindString(int startAfter, LPCTSTR text) const;
  int FindStringExact(int startAfter, LPCTSTR text) const;
  int SelectString(int startAfter, LPCTSTR text);
  int SetItemData(int index, DWORD_PTR data);
  DWORD_PTR GetItemData(int index) const;
  // index -1: the selection field; else a list row.
  int GetItemHeight(int index) const;
  int SetItemHeight(int index, UINT height);
  void ShowDropDown(BOOL show = TRUE);
  BOOL GetDroppedState() const;
  void GetDroppedControlRect(LPRECT rect) const;  // screen pixels of the drop-down list
  // Selection of the edit part (drop-down and simple styles).
  BOOL SetEditSel(int start, int end);
  DWORD GetEditSel() const;
  // The list row shown first in the drop-down.
  int GetTopIndex() const;
  int SetTopIndex(int index);
};

class CHeaderCtrl : public CWnd {
  DECLARE_DYNAMIC(CHeaderCtrl)

 public:
  // The number of columns of the report list owning this header.
  int GetItemCount() const;
  BOOL GetItemRect(int index, LPRECT rect) const;
  HWND listWindow = nullptr;
};

class CListCtrl : public CWnd {
  DECLARE_DYNAMIC(CListCtrl)

 public:
  using CWnd::Create;
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

  // Columns.
  int InsertColumn(int col, LPCTSTR heading, int format = LVCFMT_LEFT, int width = -1,
                   int subItem = -1);
  int InsertColumn(int col, const LVCOLUMN* column);
  BOOL DeleteColumn(int col);
  BOOL GetColumn(int col, LVCOLUMN* column) const;
  BOOL SetColumn(int col, const LVCOLUMN* column);
  int GetColumnWidth(int col) const;
  BOOL SetColumnWidth(int col, int width);
  CHeaderCtrl* GetHeaderCtrl();

  // Items. Inserting at an index beyond the end appends; returns the index
  // or -1 (negative index). Each row has a text per column.
  int InsertItem(int item, LPCTSTR text);
  int InsertItem(int item, const std::string& text) { return InsertItem(item, text.c_str()); }
  int InsertItem(const LVITEM* item);
  // The texts of one new item of InsertItems, all empty at first.
  class ItemTexts {
   public:
    // The text of `column` (0: the item text); nothing for a column the
    // list does not have (column 0 always exists).
    virtual void Set(int column, std::string_view text) = 0;

   protected:
    ~ItemTexts() = default;
  };
  // Gives the items of InsertItems.
  class ItemSource {
   public:
    virtual ~ItemSource() = default;
    // The new item at offset `i` (0 for the first): sets its texts and
    // returns its data. REQUIRES: the list is not changed meanwhile.
    virtual DWORD_PTR Item(int i, ItemTexts& texts) = 0;
  };
  // Inserts `count` items at `item` (beyond the end: at the end) in one
  // step, as many InsertItem calls in index order would, except that every
  // new item has its texts and data before any notice goes out. Then
  // LVN_INSERTITEM goes out for each new item in index order, when a
  // handler can take it: an ON_NOTIFY entry of the parent's message map or
  // an ON_NOTIFY_REFLECT entry of the list's own (the notice is not sent
  // through WindowProc or OnNotify overrides alone). Returns the first new
  // item's index, or -1 (negative index or count).
  int InsertItems(int item, int count, ItemSource& source);
  BOOL DeleteItem(int item);
  BOOL DeleteAllItems();
  int GetItemCount() const;
  BOOL SetItemText(int item, int subItem, LPCTSTR text);
  BOOL SetItemText(int item, int subItem, const std::string& text) {
    return SetItemText(item, subItem, text.c_str());
  }
  std::string GetItemText(int item, int subItem) const;
  // The text of a cell without a copy, valid until the list next changes;
  // empty for a cell that does not exist.
  std::string_view GetItemTextView(int item, int subItem) const;
  int GetItemText(int item, int subItem, LPTSTR buffer, int size) const;
  BOOL SetItemData(int item, DWORD_PTR data);
  DWORD_PTR GetItemData(int item) const;
  // Counts the changes of the items, their texts and data and the columns:
  // while it stays the same, what was read from the list still holds.
  std::uint64_t GetChangeCount() const;
  UINT GetItemState(int item, UINT mask) const;
  // Changes the state bits of `mask`; item -1 changes every item. Sends
  // LVN_ITEMCHANGED for every item that changes.
  BOOL SetItemState(int item, UINT state, UINT mask);
  int GetSelectionMark() const;
  int SetSelectionMark(int item);
  UINT GetSelectedCount() const;
  POSITION GetFirstSelectedItemPosition() const;
  int GetNextSelectedItem(POSITION& pos) const;
  int GetNextItem(int start, int flags) const;
  DWORD GetExtendedStyle() const;
  DWORD SetExtendedStyle(DWORD style);

  // Geometry, in client pixels.
  BOOL GetItemRect(int item, LPRECT rect, UINT code) const;
  // For sub-item 0 and LVIR_BOUNDS the whole row, as the platform does.
  BOOL GetSubItemRect(int item, int subItem, int code, CRect& rect) const;
  int HitTest(CPoint point, UINT* flags = nullptr) const;
  int HitTest(LVHITTESTINFO* info) const;
  int SubItemHitTest(LVHITTESTINFO* info) const;
  // Scrolls by size.cx pixels horizontally and size.cy pixels vertically
  // (whole rows), within the content.
  BOOL Scroll(CSize size);
  int GetScrollPos(int bar) const;  // SB_HORZ: pixels, SB_VERT: rows
  BOOL EnsureVisible(int item, BOOL partialOk);
  int GetTopIndex() const;
  int GetCountPerPage() const;
};
inline constexpr int SB_HORZ = 0, SB_VERT = 1;

class CTreeCtrl : public CWnd {
  DECLARE_DYNAMIC(CTreeCtrl)

 public:
  using CWnd::Create;
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

  HTREEITEM InsertItem(LPCTSTR text, HTREEITEM parent = TVI_ROOT, HTREEITEM after = TVI_LAST);
  HTREEITEM InsertItem(const std::string& text, HTREEITEM parent = TVI_ROOT,
                       HTREEITEM after = TVI_LAST) {
    return InsertItem(text.c_str(), parent, after);
  }
  HTREEITEM InsertItem(const TVINSERTSTRUCT* insert);
  // Removes the item and its descendants (TVN_DELETEITEM for each, children first).
  BOOL DeleteItem(HTREEITEM item);
  BOOL DeleteAllItems();
  UINT GetCount() const;
  std::string GetItemText(HTREEITEM item) const;
  BOOL SetItemText(HTREEITEM item, LPCTSTR text);
  BOOL SetItemText(HTREEITEM item, const std::string& text) {
    return SetItemText(item, text.c_str());
  }
  DWORD_PTR GetItemData(HTREEITEM item) const;
  BOOL SetItemData(HTREEITEM item, DWORD_PTR data);
  UINT GetItemState(HTREEITEM item, UINT mask) const;
  BOOL ItemHasChildren(HTREEITEM item) const;
  HTREEITEM GetRootItem() const;
  HTREEITEM GetChildItem(HTREEITEM item) const;
  HTREEITEM GetNextSiblingItem(HTREEITEM item) const;
  HTREEITEM GetPrevSiblingItem(HTREEITEM item) const;
  HTREEITEM GetParentItem(HTREEITEM item) const;
  HTREEITEM GetNextItem(HTREEITEM item, UINT code) const;
  HTREEITEM GetFirstVisibleItem() const;
  HTREEITEM GetNextVisibleItem(HTREEITEM item) const;
  HTREEITEM GetSelectedItem() const;
  // Selects (TVN_SELCHANGING / TVN_SELCHANGED with TVC_UNKNOWN).
  BOOL SelectItem(HTREEITEM item);
  // TVE_EXPAND, TVE_COLLAPSE or TVE_TOGGLE; an item without children only
  // records the state. Collapsing moves a selection inside to the item. No
  // notification, as for the platform's own call.
  BOOL Expand(HTREEITEM item, UINT code);
  BOOL EnsureVisible(HTREEITEM item);
  // The row (textOnly false: the full width of the client area) or the
  // label of a visible item; false for an item that is not visible.
  BOOL GetItemRect(HTREEITEM item, LPRECT rect, BOOL textOnly) const;
  HTREEITEM HitTest(CPoint point, UINT* flags = nullptr) const;
  HTREEITEM HitTest(TVHITTESTINFO* info) const;
  UINT GetIndent() const;
  int GetItemHeight() const;
  UINT GetVisibleCount() const;
};

class CTabCtrl : public CWnd {
  DECLARE_DYNAMIC(CTabCtrl)

 public:
  using CWnd::Create;
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  LONG InsertItem(int item, LPCTSTR text);
  LONG InsertItem(int item, const std::string& text) { return InsertItem(item, text.c_str()); }
  LONG InsertItem(int item, const TCITEM* tab);
  BOOL DeleteItem(int item);
  BOOL DeleteAllItems();
  int GetItemCount() const;
  // TCIF_TEXT copies at most cchTextMax - 1 bytes into pszText.
  BOOL GetItem(int item, TCITEM* tab) const;
  BOOL SetItem(int item, const TCITEM* tab);
  int GetCurSel() const;
  // Selects without notification; returns the previous selection or -1.
  int SetCurSel(int item);
  int GetCurFocus() const;
  void SetCurFocus(int item);
  BOOL GetItemRect(int item, LPRECT rect) const;
  int HitTest(TCHITTESTINFO* info) const;
  // larger false: the display area inside a window rectangle; true: the
  // window rectangle around a display area.
  void AdjustRect(BOOL larger, LPRECT rect) const;
};

// A tool tip: tools are windows (or rectangles of them) with a text. While
// the tip is active, the mouse resting on a tool shows its text; the input
// path relays mouse moves to every tool tip. Delays are kept but nothing
// waits for them.
class CToolTipCtrl : public CWnd {
  DECLARE_DYNAMIC(CToolTipCtrl)

 public:
  using CWnd::Create;
  BOOL Create(CWnd* parent, DWORD style = 0);
  BOOL AddTool(CWnd* wnd, LPCTSTR text, LPCRECT rect = nullptr, UINT_PTR toolId = 0);
  BOOL AddTool(CWnd* wnd, UINT textId, LPCRECT rect = nullptr, UINT_PTR toolId = 0);
  void DelTool(CWnd* wnd, UINT_PTR toolId = 0);
  void UpdateTipText(LPCTSTR text, CWnd* wnd, UINT_PTR toolId = 0);
  int GetToolCount() const;
  void Activate(BOOL activate);
  BOOL IsActive() const;
  // TTDT_AUTOMATIC, TTDT_RESHOW, TTDT_AUTOPOP or TTDT_INITIAL, milliseconds.
  void SetDelayTime(DWORD which, int time);
  int GetDelayTime(DWORD which) const;
  void Pop();
  // Lets a tip show on several lines: it breaks at its line breaks and
  // wraps at `width` pixels (-1: one line). Returns the width before.
  int SetMaxTipWidth(int width);
  // Offers a mouse message to the tip, as the input path does.
  void RelayEvent(LPMSG msg);
  // The text showing now, or "" when the tip is hidden.
  std::string GetShownText() const;
};

#endif  // RIRUDIR_PLATFORM_WINDOW_CONTROLS_H_
