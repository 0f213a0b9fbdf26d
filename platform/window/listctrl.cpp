// The report list: columns with a header, rows of texts, item states,
// selection mark, hit tests, rectangles and scrolling.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <deque>

#include "platform/window/controls.h"
#include "platform/window/scroll_bar.h"
#include "platform/window/window_impl.h"

namespace zcwin::internal {
namespace {

// A cell's text in 16 bytes, half a std::string: a list of many rows keeps
// one per cell. A text of up to 15 bytes lies in place, a longer one on the
// heap.
class CellText {
 public:
  // The user-provided constructor sets only tag_; bytes_ stays unset because View reads no more
  // bytes than tag_ allows.
  CellText() = default;
  // The copy starts as an empty cell, so Assign's Release has nothing to free. A heap text gets
  // its own allocation, so two cells never share one.
  CellText(const CellText& other) { Assign(other.View()); }
  CellText(CellText&& other) noexcept { Take(other); }
  CellText& operator=(const CellText& other) {
    if (this != &other) Assign(other.View());
    return *this;
  }
  // The old heap text must be released before Take overwrites the address held in bytes_, or it
  // would leak. The self test keeps a cell from freeing the text it is about to take.
  CellText& operator=(CellText&& other) noexcept {
    if (this != &other) {
      Release();
      Take(other);
    }
    return *this;
  }
  ~CellText() { Release(); }

  // The old text is freed before the new one is read, so `text` must not point into this cell's
  // own bytes. Release leaves the cell empty, so a failing allocation further down leaves a valid
  // empty cell.
  void Assign(std::string_view text) {
    Release();
    if (text.size() <= kInPlace) {
      // An empty view may have no address, which memcpy must not get.
      if (!text.empty()) std::memcpy(bytes_, text.data(), text.size());
      tag_ = static_cast<unsigned char>(text.size());
      return;
    }
    // The length is kept in 32 bits to fit beside the address, so a longer text is cut at
    // UINT32_MAX bytes.
    auto size = static_cast<std::uint32_t>(std::min<size_t>(text.size(), UINT32_MAX));
    char* data = new char[size];
    std::memcpy(data, text.data(), size);
    // Address and length are copied in and out as bytes because bytes_ is a char array without the
    // alignment a pointer needs.
    std::memcpy(bytes_, &data, sizeof data);
    std::memcpy(bytes_ + sizeof data, &size, sizeof size);
    tag_ = kOnHeap;
  }
  // The view points into the cell or its heap block and has no terminating zero. It holds only
  // until the cell is assigned, moved from or destroyed.
  std::string_view View() const {
    if (tag_ != kOnHeap) return std::string_view(bytes_, tag_);
    char* data;
    std::uint32_t size;
    std::memcpy(&data, bytes_, sizeof data);
    std::memcpy(&size, bytes_ + sizeof data, sizeof size);
    return std::string_view(data, size);
  }

 private:
  static constexpr size_t kInPlace = 15;
  // In-place lengths run from 0 to 15, so 0xff cannot be mistaken for one.
  static constexpr unsigned char kOnHeap = 0xff;
  void Release() {
    if (tag_ == kOnHeap) {
      char* data;
      std::memcpy(&data, bytes_, sizeof data);
      delete[] data;
    }
    // Clearing the tag makes a second Release harmless and turns the cell into an empty text.
    tag_ = 0;
  }
  // Expects this cell to hold no heap text, since it overwrites bytes_ without freeing. Setting
  // the other tag to 0 hands over ownership, so just one cell deletes the block, and leaves the
  // source as a usable empty cell.
  void Take(CellText& other) {
    std::memcpy(bytes_, other.bytes_, sizeof bytes_);
    tag_ = other.tag_;
    other.tag_ = 0;
  }
  // In place: the text's bytes, tag_ its length. On the heap: the text's
  // address and its length in the first 12 bytes, tag_ kOnHeap.
  char bytes_[kInPlace];
  unsigned char tag_ = 0;
};

class ListProc : public ClassProc {
 public:
  struct Column {
    std::string text;
    int width = 0;
    int format = LVCFMT_LEFT;
  };
  struct Row {
    DWORD_PTR data = 0;
    UINT state = 0;
  };
  std::vector<Column> columns;
  // A deque keeps insertion at both ends cheap for long lists.
  std::deque<Row> rows;
  // The sub-item texts column by column, each store as long as `rows`:
  // one store per column, and one for the item texts while there is no
  // column. A row has no allocation of its own, and a list is freed a
  // store block at a time.
  std::vector<std::deque<CellText>> texts = std::vector<std::deque<CellText>>(1);
  int selectionMark = -1;
  int topIndex = 0;
  std::uint64_t changes = 0;  // of the items, their texts and data, and the columns
  int scrollX = 0;
  int notifiedTop = 0, notifiedX = 0;  // the position the last LVN_ENDSCROLL told
  ScrollBarInput scrollInput;
  DWORD extended = 0;
  CHeaderCtrl header;

  int Count() const { return static_cast<int>(rows.size()); }
  bool Valid(int i) const { return i >= 0 && i < Count(); }
  int HeaderH(const WindowRecord& w) const {
    return (w.style & LVS_NOCOLUMNHEADER) != 0 ? 0 : ListHeaderHeight(w.fontInfo());
  }
  int RowH(const WindowRecord& w) const { return ListRowHeight(w.fontInfo()); }
  int TotalWidth() const {
    int t = 0;
    for (const Column& c : columns) t += c.width;
    return t;
  }
  int ColumnLeft(int col) const {
    int x = 0;
    for (int i = 0; i < col && i < static_cast<int>(columns.size()); ++i)
      x += columns[static_cast<size_t>(i)].width;
    return x;
  }
  int PerPage(const WindowRecord& w) const { return Bars(w).rowsInView; }
  CRect RowRect(const WindowRecord& w, int i) const {
    int top = HeaderH(w) + (i - topIndex) * RowH(w);
    return CRect(-scrollX, top, TotalWidth() - scrollX, top + RowH(w));
  }
  std::string_view Text(int item, int sub) const {
    return sub < static_cast<int>(texts.size())
               ? texts[static_cast<size_t>(sub)][static_cast<size_t>(item)].View()
               : std::string_view();
  }
  // Makes room for `count` rows at `item`: empty texts, the item text
  // `text` in column 0.
  void InsertRows(int item, int count, const char* text) {
    const auto at = static_cast<std::ptrdiff_t>(item);
    const auto n = static_cast<size_t>(count);
    if (n == 1 && at == 0) {
      rows.emplace_front();
      for (auto& store : texts) store.emplace_front();
    } else if (n == 1 && static_cast<size_t>(at) == rows.size()) {
      rows.emplace_back();
      for (auto& store : texts) store.emplace_back();
    } else {
      rows.insert(rows.begin() + at, n, Row());
      for (auto& store : texts) store.insert(store.begin() + at, n, CellText());
    }
    if (*text != '\0') {
      for (size_t i = 0; i < n; ++i) texts[0][static_cast<size_t>(at) + i].Assign(text);
    }
  }
  // Inserts `count` rows at `item` with the data and texts `source` gives.
  // A list taking more rows than it holds is built anew, row after row, so
  // that each store lies in memory in row order and a walk down the rows
  // reads it in turn; a longer list makes room in place.
  void InsertRows(int item, int count, CListCtrl::ItemSource& source) {
    const auto at = static_cast<size_t>(item);
    const auto n = static_cast<size_t>(count);
    // Each item's texts are set here first, then moved into the stores.
    class Staged : public CListCtrl::ItemTexts {
     public:
      explicit Staged(size_t columns) : cells(columns) {}
      void Set(int column, std::string_view text) override {
        if (column >= 0 && static_cast<size_t>(column) < cells.size())
          cells[static_cast<size_t>(column)].Assign(text);
      }
      std::vector<CellText> cells;
    } cell(texts.size());
    if (rows.size() >= n) {
      rows.insert(rows.begin() + static_cast<std::ptrdiff_t>(at), n, Row());
      for (auto& store : texts)
        store.insert(store.begin() + static_cast<std::ptrdiff_t>(at), n, CellText());
      for (size_t i = 0; i < n; ++i) {
        rows[at + i].data = source.Item(static_cast<int>(i), cell);
        for (size_t c = 0; c < texts.size(); ++c) texts[c][at + i] = std::move(cell.cells[c]);
      }
      return;
    }
    std::deque<Row> freshRows;
    std::vector<std::deque<CellText>> freshTexts(texts.size());
    for (size_t i = 0; i < at; ++i) {
      freshRows.push_back(rows[i]);
      for (size_t c = 0; c < texts.size(); ++c) freshTexts[c].push_back(std::move(texts[c][i]));
    }
    for (size_t i = 0; i < n; ++i) {
      Row row;
      row.data = source.Item(static_cast<int>(i), cell);
      freshRows.push_back(row);
      for (size_t c = 0; c < texts.size(); ++c) freshTexts[c].push_back(std::move(cell.cells[c]));
    }
    for (size_t i = at; i < rows.size(); ++i) {
      freshRows.push_back(rows[i]);
      for (size_t c = 0; c < texts.size(); ++c) freshTexts[c].push_back(std::move(texts[c][i]));
    }
    rows.swap(freshRows);
    texts.swap(freshTexts);
  }
  // Keeps the scroll position inside the content. When the position has
  // moved since the last notice, LVN_ENDSCROLL tells the parent (or the
  // list's own reflected handler) by how much, so that what a list keeps
  // over its rows (an editor, a button) can follow them.
  void ClampScroll(WindowRecord& w) {
    // Columns beside the vertical bar can be scrolled clear of it.
    const int shown = Bars(w).widthInView;
    scrollX = std::clamp(scrollX, 0, std::max(0, TotalWidth() - shown));
    topIndex = std::clamp(topIndex, 0, std::max(0, Count() - PerPage(w)));
    if (topIndex == notifiedTop && scrollX == notifiedX) return;
    NMLVSCROLL nm;
    nm.dx = scrollX - notifiedX;
    nm.dy = (topIndex - notifiedTop) * RowH(w);
    notifiedTop = topIndex;
    notifiedX = scrollX;
    NotifyParent(w, LVN_ENDSCROLL, &nm.hdr);
  }

  ScrollBars Bars(const WindowRecord& w) const {
    CRect area = w.client();
    area.top += HeaderH(w);
    return ScrollBars(area, topIndex, Count(), RowH(w), scrollX, TotalWidth());
  }
  bool InScrollBar(const WindowRecord& w, CPoint p) const override {
    const ScrollBars bars = Bars(w);
    return bars.vertical.Contains(p) || bars.horizontal.Contains(p);
  }

  // The row and column under a client point: row -1 when none.
  void HitCell(const WindowRecord& w, CPoint p, int* row, int* col, UINT* flags) const {
    *row = -1;
    *col = -1;
    if (InScrollBar(w, p)) {
      *flags = LVHT_NOWHERE;
      return;
    }
    int y = static_cast<int>(p.y) - HeaderH(w);
    if (p.y < HeaderH(w) || y < 0) {
      *flags = LVHT_ABOVE;
      return;
    }
    int r = topIndex + y / RowH(w);
    if (r >= Count()) {
      *flags = LVHT_NOWHERE;
      return;
    }
    int x = static_cast<int>(p.x) + scrollX;
    if (x < 0) {
      *flags = LVHT_TOLEFT;
      return;
    }
    int left = 0;
    for (int c = 0; c < static_cast<int>(columns.size()); ++c) {
      int width = columns[static_cast<size_t>(c)].width;
      if (x < left + width) {
        *row = r;
        *col = c;
        *flags = LVHT_ONITEMLABEL;
        return;
      }
      left += width;
    }
    *flags = LVHT_TORIGHT;
    if (columns.empty() && x < w.rect.Width()) {
      *row = r;
      *col = 0;
      *flags = LVHT_ONITEMLABEL;
    }
  }

  // Changes item states; LVN_ITEMCHANGED for each item that changes.
  void SetState(WindowRecord& w, int item, UINT state, UINT mask) {
    HWND h = w.handle;
    // A negative item stands for all rows. The last index is fixed here, but the loop also tests
    // the window and the current count, because the notice below may delete rows or the window
    // itself.
    int first = item < 0 ? 0 : item, last = item < 0 ? Count() - 1 : item;
    for (int i = first; i <= last && Find(h) != nullptr && i < Count(); ++i) {
      Row& r = rows[static_cast<size_t>(i)];
      // Only bits in `mask` change. A selected and focused item given state 0 with mask
      // LVIS_SELECTED loses the selection and keeps the focus.
      UINT next = (r.state & ~mask) | (state & mask);
      // An unchanged item sends no notice, so callers can set a state over many rows without first
      // testing which ones differ.
      if (next == r.state) continue;
      // The previous holder loses the focus bit without a notice of its own. `r` did not have the
      // bit, so its old state, read below, is not disturbed by this loop.
      if ((next & LVIS_FOCUSED) != 0 && (r.state & LVIS_FOCUSED) == 0) {
        // One focused item at a time.
        for (Row& o : rows) o.state &= ~LVIS_FOCUSED;
      }
      UINT old = r.state;
      // The new state is stored before the notice, so a parent that reads the item from its
      // handler sees it. `r` is not used after the notice, since the handler may insert or delete
      // rows.
      r.state = next;
      NMLISTVIEW nm;
      nm.iItem = i;
      nm.uNewState = next;
      nm.uOldState = old;
      nm.uChanged = LVIF_STATE;
      nm.lParam = static_cast<LPARAM>(r.data);
      NotifyParent(w, LVN_ITEMCHANGED, &nm.hdr);
    }
  }

  // Clears the other items first and then selects and focuses `item`, so the parent hears of the
  // deselections before the selection. An item that is already selected is not deselected on the
  // way. An invalid item, such as -1, just clears the selection.
  void SelectOnly(WindowRecord& w, int item) {
    HWND h = w.handle;
    for (int i = 0; i < Count() && Find(h) != nullptr; ++i) {
      if (i != item && (rows[static_cast<size_t>(i)].state & LVIS_SELECTED) != 0)
        SetState(w, i, 0, LVIS_SELECTED);
    }
    if (Find(h) != nullptr && Valid(item))
      SetState(w, item, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  }

  void EnsureVisible(WindowRecord& w, int item) {
    if (!Valid(item)) return;
    if (item < topIndex) topIndex = item;
    if (item >= topIndex + PerPage(w)) topIndex = item - PerPage(w) + 1;
    ClampScroll(w);
  }

  // Found by a walk over the rows, so no stored index has to be kept right when rows are inserted
  // or deleted.
  int Focused() const {
    for (int i = 0; i < Count(); ++i) {
      if ((rows[static_cast<size_t>(i)].state & LVIS_FOCUSED) != 0) return i;
    }
    return -1;
  }

  std::string Kind(const WindowRecord&) const override { return "list"; }
  void Describe(const WindowRecord&, std::string& out) const override {
    out += " columns=[";
    for (size_t c = 0; c < columns.size(); ++c) {
      if (c > 0) out += '|';
      out.append(columns[c].text).append(":").append(std::to_string(columns[c].width));
    }
    out += "] rows=" + std::to_string(Count()) + " mark=" + std::to_string(selectionMark);
    if (scrollX != 0) out += " scrollx=" + std::to_string(scrollX);
    // Long lists show their first rows only.
    constexpr int kShown = 50;
    for (int i = 0; i < Count() && i < kShown; ++i) {
      const Row& r = rows[static_cast<size_t>(i)];
      out += "\n      row " + std::to_string(i) +
             ((r.state & LVIS_SELECTED) != 0 ? " selected" : "") + ":";
      // Without columns there is still one store, and taking the larger count makes the item texts
      // appear in the description.
      size_t n = std::max(columns.size(), texts.size());
      for (size_t c = 0; c < n; ++c) out.append(" ").append(Quote(Text(i, static_cast<int>(c))));
    }
    if (Count() > kShown) out += "\n      (" + std::to_string(Count() - kShown) + " more rows)";
  }

  LRESULT Proc(WindowRecord& w, UINT message, WPARAM wParam, LPARAM lParam) override {
    HWND h = w.handle;
    LRESULT scrolled = 0;
    if (scrollInput.Handle(Bars(w), h, message, wParam, lParam, &topIndex, &scrollX, &scrolled)) {
      ClampScroll(w);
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
        if (p.y < HeaderH(w)) {
          int x = static_cast<int>(p.x) + scrollX, left = 0;
          for (int c = 0; c < static_cast<int>(columns.size()); ++c) {
            left += columns[static_cast<size_t>(c)].width;
            if (x < left) {
              NMLISTVIEW nm;
              nm.iSubItem = c;
              NotifyParent(w, LVN_COLUMNCLICK, &nm.hdr);
              break;
            }
          }
          return 0;
        }
        int row = -1, col = -1;
        UINT flags = 0;
        HitCell(w, p, &row, &col, &flags);
        // Without full-row selection only the first column picks a row.
        int item = (col == 0 || (extended & LVS_EX_FULLROWSELECT) != 0) ? row : -1;
        bool single = (w.style & LVS_SINGLESEL) != 0;
        if (message == WM_RBUTTONDOWN) {
          if (item >= 0 && (rows[static_cast<size_t>(item)].state & LVIS_SELECTED) == 0)
            SelectOnly(w, item);
        } else if (item < 0) {
          if (!ControlDown()) SetState(w, -1, 0, LVIS_SELECTED);
        } else if (ControlDown() && !single) {
          UINT now = rows[static_cast<size_t>(item)].state & LVIS_SELECTED;
          SetState(w, item, (now ^ LVIS_SELECTED) | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
          selectionMark = item;
        } else if (ShiftDown() && !single && Valid(selectionMark)) {
          int a = std::min(selectionMark, item), b = std::max(selectionMark, item);
          for (int i = 0; i < Count() && Find(h) != nullptr; ++i) {
            SetState(w, i, (i >= a && i <= b) ? LVIS_SELECTED : 0, LVIS_SELECTED);
          }
          if (Find(h) != nullptr) SetState(w, item, LVIS_FOCUSED, LVIS_FOCUSED);
        } else {
          SelectOnly(w, item);
          selectionMark = item;
        }
        if (Find(h) == nullptr) return 0;
        NMITEMACTIVATE nm;
        nm.iItem = row;
        nm.iSubItem = std::max(0, col);
        nm.ptAction = p;
        UINT code = message == WM_LBUTTONDOWN   ? NM_CLICK
                    : message == WM_RBUTTONDOWN ? NM_RCLICK
                                                : NM_DBLCLK;
        NotifyParent(w, code, &nm.hdr);
        return 0;
      }
      case WM_KEYDOWN: {
        NMLVKEYDOWN kd;
        kd.wVKey = static_cast<WORD>(wParam);
        NotifyParent(w, LVN_KEYDOWN, &kd.hdr);
        if (Find(h) == nullptr || Count() == 0) return 0;
        int f = Focused();
        int next = f;
        switch (wParam) {
          case VK_DOWN:
            next = f < 0 ? 0 : std::min(Count() - 1, f + 1);
            break;
          case VK_UP:
            next = f < 0 ? 0 : std::max(0, f - 1);
            break;
          case VK_HOME:
            next = 0;
            break;
          case VK_END:
            next = Count() - 1;
            break;
          case VK_NEXT:
            next = std::min(Count() - 1, std::max(0, f) + PerPage(w));
            break;
          case VK_PRIOR:
            next = std::max(0, f - PerPage(w));
            break;
          default:
            return 0;
        }
        SelectOnly(w, next);
        selectionMark = next;
        EnsureVisible(w, next);
        return 0;
      }
      case WM_SIZE:
        ClampScroll(w);
        return 0;
      default:
        return ClassProc::Proc(w, message, wParam, lParam);
    }
  }

  void Draw(const WindowRecord& w, Svg& svg, int ox, int oy) const override {
    const FontInfo& f = w.fontInfo();
    CRect r = w.client();
    r.OffsetRect(ox, oy);
    svg.Rect(r, "#ffffff", "#7a7a7a");
    // Rows and columns show only beside and above the scroll bars.
    const ScrollBars bars = Bars(w);
    svg.BeginClip(bars.View(r));
    int hh = HeaderH(w);
    if (hh > 0) {
      int x = ox - scrollX;
      for (const Column& c : columns) {
        CRect cell(std::max(x, static_cast<int>(r.left)), r.top,
                   std::min(x + c.width, static_cast<int>(r.right)), r.top + hh);
        if (cell.right > cell.left) {
          svg.Rect(cell, "#eeeeee", "#b0b0b0");
          svg.Text(x + 4, r.top + (hh - f.height) / 2, c.text, f.height);
        }
        x += c.width;
      }
    }
    int rh = RowH(w);
    bool grid = (extended & LVS_EX_GRIDLINES) != 0;
    for (int i = topIndex; i < Count(); ++i) {
      int top = r.top + hh + (i - topIndex) * rh;
      if (top >= r.bottom) break;
      const Row& row = rows[static_cast<size_t>(i)];
      bool selected = (row.state & LVIS_SELECTED) != 0;
      if (selected && (FocusWindow() == w.handle || (w.style & LVS_SHOWSELALWAYS) != 0)) {
        int right = (extended & LVS_EX_FULLROWSELECT) != 0
                        ? TotalWidth()
                        : (columns.empty() ? 60 : columns[0].width);
        svg.Rect(CRect(ox - scrollX, top, ox - scrollX + right, top + rh), "#cce0ff", "none", 0);
      }
      int x = ox - scrollX;
      for (size_t c = 0; c < columns.size(); ++c) {
        if (grid) svg.Rect(CRect(x, top, x + columns[c].width, top + rh), "none", "#d8d8d8");
        if (x + columns[c].width > r.left && x < r.right) {
          svg.Text(x + 4, top + (rh - f.height) / 2, Text(i, static_cast<int>(c)), f.height);
        }
        x += columns[c].width;
      }
    }
    svg.EndClip();
    DrawScrollBars(bars, svg, ox, oy);
  }
};

// Callers test the result for null. Where a notice has been sent, they call this again instead of
// keeping the old pointer, because the handler may have destroyed the list.
ListProc* ListOf(HWND h) {
  return ProcOf<ListProc>(h);
}

}  // namespace

std::unique_ptr<ClassProc> MakeListProc() {
  return std::make_unique<ListProc>();
}

}  // namespace zcwin::internal

using namespace zcwin::internal;
using zcwin::TextWidth;

IMPLEMENT_DYNAMIC(CHeaderCtrl, CWnd)

int CHeaderCtrl::GetItemCount() const {
  ListProc* l = ListOf(listWindow);
  return l == nullptr ? -1 : static_cast<int>(l->columns.size());
}

BOOL CHeaderCtrl::GetItemRect(int index, LPRECT rect) const {
  ListProc* l = ListOf(listWindow);
  if (l == nullptr || rect == nullptr || index < 0 || index >= static_cast<int>(l->columns.size()))
    return FALSE;
  // The rectangle moves with horizontal scrolling: a column starting at 150 in a list scrolled by
  // 40 has its left edge at 110.
  int left = l->ColumnLeft(index) - l->scrollX;
  *rect = CRect(left, 0, left + l->columns[static_cast<size_t>(index)].width,
                l->HeaderH(Get(listWindow)));
  return TRUE;
}

IMPLEMENT_DYNAMIC(CListCtrl, CWnd)

BOOL CListCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create("SysListView32", "", style, rect, parent, id);
}

int CListCtrl::InsertColumn(int col, LPCTSTR heading, int format, int width, int) {
  ListProc* l = ListOf(m_hWnd);
  if (l == nullptr || col < 0) return -1;
  ++l->changes;
  // A position past the end appends the column, and the position really used is returned.
  col = std::min(col, static_cast<int>(l->columns.size()));
  ListProc::Column c;
  c.text = heading != nullptr ? heading : "";
  c.format = format;
  // A negative width asks for one measured from the heading, with 12 pixels of room added. The
  // structure form below passes -1 when LVCF_WIDTH is not set.
  c.width = width >= 0 ? width : TextWidth(Get(m_hWnd).font, c.text) + 12;
  l->columns.insert(l->columns.begin() + col, c);
  // Texts of later columns move with their columns; a column put in front
  // takes over the item texts, as the platform's list does.
  if (l->columns.size() > l->texts.size()) {
    const auto at = col > 0 ? l->texts.begin() + col : l->texts.end();
    l->texts.insert(at, std::deque<CellText>(l->rows.size()));
  }
  return col;
}

int CListCtrl::InsertColumn(int col, const LVCOLUMN* column) {
  if (column == nullptr) return -1;
  return InsertColumn(col, (column->mask & LVCF_TEXT) != 0 ? column->pszText : "",
                      (column->mask & LVCF_FMT) != 0 ? column->fmt : LVCFMT_LEFT,
                      (column->mask & LVCF_WIDTH) != 0 ? column->cx : -1);
}

BOOL CListCtrl::DeleteColumn(int col) {
  ListProc* l = ListOf(m_hWnd);
  if (l == nullptr || col < 0 || col >= static_cast<int>(l->columns.size())) return FALSE;
  ++l->changes;
  l->columns.erase(l->columns.begin() + col);
  l->texts.erase(l->texts.begin() + col);
  if (l->texts.empty()) l->texts.emplace_back(l->rows.size());
  l->ClampScroll(Get(m_hWnd));
  return TRUE;
}

BOOL CListCtrl::GetColumn(int col, LVCOLUMN* column) const {
  ListProc* l = ListOf(m_hWnd);
  if (l == nullptr || column == nullptr || col < 0 || col >= static_cast<int>(l->columns.size()))
    return FALSE;
  const auto& c = l->columns[static_cast<size_t>(col)];
  if ((column->mask & LVCF_WIDTH) != 0) column->cx = c.width;
  if ((column->mask & LVCF_FMT) != 0) column->fmt = c.format;
  if ((column->mask & LVCF_TEXT) != 0 && column->pszText != nullptr && column->cchTextMax > 0) {
    // One place is kept for the terminating zero: with cchTextMax 10, at most 9 characters are
    // copied and the rest is dropped.
    size_t n = std::min(c.text.size(), static_cast<size_t>(column->cchTextMax - 1));
    std::copy(c.text.begin(), c.text.begin() + static_cast<long>(n), column->pszText);
    column->pszText[n] = '\0';
  }
  return TRUE;
}

BOOL CListCtrl::SetColumn(int col, const LVCOLUMN* column) {
  ListProc* l = ListOf(m_hWnd);
  if (l == nullptr || column == nullptr || col < 0 || col >= static_cast<int>(l->columns.size()))
    return FALSE;
  auto& c = l->columns[static_cast<size_t>(col)];
  if ((column->mask & LVCF_WIDTH) != 0) c.width = column->cx;
  if ((column->mask & LVCF_FMT) != 0) c.format = column->fmt;
  if ((column->mask & LVCF_TEXT) != 0) c.text = column->pszText != nullptr ? column->pszText : "";
  return TRUE;
}

int CListCtrl::GetColumnWidth(int col) const {
  ListProc* l = ListOf(m_hWnd);
  if (l == nullptr || col < 0 || col >= static_cast<int>(l->columns.size())) return 0;
  return l->columns[static_cast<size_t>(col)].width;
}

BOOL CListCtrl::SetColumnWidth(int col, int width) {
  ListProc* l = ListOf(m_hWnd);
  if (l == nullptr || col < 0 || col >= static_cast<int>(l->columns.size()) || width < 0)
    return FALSE;
  l->columns[static_cast<size_t>(col)].width = width;
  // A narrower column can shrink the total width below the current horizontal scroll position.
  l->ClampScroll(Get(m_hWnd));
  return TRUE;
}

CHeaderCtrl* CListCtrl::GetHeaderCtrl() {
  ListProc* l = ListOf(m_hWnd);
  if (l == nullptr) return nullptr;
  // The header object belongs to the list's ListProc and only refers back by handle, so the
  // pointer must not outlive the list window.
  l->header.listWindow = m_hWnd;
  return &l->header;
}

int CListCtrl::InsertItem(int item, LPCTSTR text) {
  LVITEM lv;
  lv.mask = LVIF_TEXT;
  lv.iItem = item;
  lv.pszText = const_cast<LPTSTR>(text);
  return InsertItem(&lv);
}

int CListCtrl::InsertItem(const LVITEM* item) {
  ListProc* l = ListOf(m_hWnd);
  if (l == nullptr || item == nullptr || item->iItem < 0) return -1;
  ++l->changes;
  // An index beyond the end appends, so INT_MAX adds the item last.
  const int i = std::min(item->iItem, l->Count());
  const char* text = (item->mask & LVIF_TEXT) != 0 ? item->pszText : nullptr;
  l->InsertRows(i, 1, text != nullptr ? text : "");
  // The item's data is in place before anyone hears of the item.
  if ((item->mask & LVIF_PARAM) != 0)
    l->rows[static_cast<size_t>(i)].data = static_cast<DWORD_PTR>(item->lParam);
  // Insertion at or before the mark pushes its item down one: mark 3 becomes 4 when a row goes in
  // at 3.
  if (l->selectionMark >= i) ++l->selectionMark;
  NMLISTVIEW nm;
  nm.iItem = i;
  nm.lParam = static_cast<LPARAM>(l->rows[static_cast<size_t>(i)].data);
  HWND h = m_hWnd;
  NotifyParent(Get(h), LVN_INSERTITEM, &nm.hdr);
  // The state is set after the insert notice, so the parent knows the item before LVN_ITEMCHANGED
  // names it. The handler may have deleted rows, which SetItemState checks again.
  if ((item->mask & LVIF_STATE) != 0 && Find(h) != nullptr)
    SetItemState(i, item->state, item->stateMask);
  return i;
}

int CListCtrl::InsertItems(int item, int count, ItemSource& source) {
  ListProc* l = ListOf(m_hWnd);
  if (l == nullptr || item < 0 || count < 0) return -1;
  const int first = std::min(item, l->Count());
  l->InsertRows(first, count, source);
  // One step for the whole batch, however many items were added.
  ++l->changes;
  if (l->selectionMark >= first) l->selectionMark += count;
  HWND h = m_hWnd;
  // Without a handler for the notice the loop is skipped, which spares a long list one call per
  // item.
  if (!NoticeHasHandler(Get(h), LVN_INSERTITEM)) return first;
  // All the rows are already in place when the first notice goes out. The list is looked up anew
  // each time, and the loop ends early if a handler destroys it or leaves too few rows.
  for (int i = first; i < first + count && (l = ListOf(h)) != nullptr && l->Valid(i); ++i) {
    NMLISTVIEW nm;
    nm.iItem = i;
    nm.lParam = static_cast<LPARAM>(l->rows[static_cast<size_t>(i)].data);
    NotifyParent(Get(h), LVN_INSERTITEM, &nm.hdr);
  }
  return first;
}

BOOL CListCtrl::DeleteItem(int item) {
  ListProc* l = ListOf(m_hWnd);
  if (l == nullptr || !l->Valid(item)) return FALSE;
  NMLISTVIEW nm;
  nm.iItem = item;
  nm.lParam = static_cast<LPARAM>(l->rows[static_cast<size_t>(item)].data);
  HWND h = m_hWnd;
  // Sent while the item still exists, so the parent can read its texts and free what its data
  // refers to.
  NotifyParent(Get(h), LVN_DELETEITEM, &nm.hdr);
  l = ListOf(h);
  // The handler may have removed the list or enough rows to make the index invalid; then there is
  // nothing left to erase here.
  if (l == nullptr || !l->Valid(item)) return FALSE;
  l->rows.erase(l->rows.begin() + item);
  for (auto& store : l->texts) store.erase(store.begin() + item);
  ++l->changes;
  // The mark is dropped with its own item and follows any later one: mark 5 becomes 4 when item 3
  // goes.
  if (l->selectionMark == item) {
    l->selectionMark = -1;
  } else if (l->selectionMark > item) {
    --l->selectionMark;
  }
  l->ClampScroll(Get(h));
  return TRUE;
}

BOOL CListCtrl::DeleteAllItems() {
  ListProc* l = ListOf(m_hWnd);
  if (l == nullptr) return FALSE;
  HWND h = m_hWnd;
  NMLISTVIEW all;
  all.iItem = -1;
  // A parent answering TRUE asks for no notice per item, as the platform's
  // list does.
  const bool each = NotifyParent(Get(h), LVN_DELETEALLITEMS, &all.hdr) == 0;
  for (int i = 0; each && (l = ListOf(h)) != nullptr && i < l->Count(); ++i) {
    NMLISTVIEW nm;
    nm.iItem = i;
    nm.lParam = static_cast<LPARAM>(l->rows[static_cast<size_t>(i)].data);
    NotifyParent(Get(h), LVN_DELETEITEM, &nm.hdr);
  }
  if ((l = ListOf(h)) == nullptr) return FALSE;
  l->rows.clear();
  for (auto& store : l->texts) store.clear();
  ++l->changes;
  l->selectionMark = -1;
  l->topIndex = 0;
  l->ClampScroll(Get(h));
  return TRUE;
}

int CListCtrl::GetItemCount() const {
  ListProc* l = ListOf(m_hWnd);
  return l == nullptr ? 0 : l->Count();
}

BOOL CListCtrl::SetItemText(int item, int subItem, LPCTSTR text) {
  ListProc* l = ListOf(m_hWnd);
  if (l == nullptr || !l->Valid(item) || subItem < 0) return FALSE;
  if (subItem > 0 && subItem >= static_cast<int>(l->columns.size())) return FALSE;
  if (subItem >= static_cast<int>(l->texts.size())) return FALSE;
  ++l->changes;
  l->texts[static_cast<size_t>(subItem)][static_cast<size_t>(item)].Assign(text != nullptr ? text
                                                                                           : "");
  return TRUE;
}

std::string CListCtrl::GetItemText(int item, int subItem) const {
  ListProc* l = ListOf(m_hWnd);
  if (l == nullptr || !l->Valid(item) || subItem < 0) return std::string();
  return std::string(l->Text(item, subItem));
}

// Saves the copy GetItemText makes, but the view points into the list's own cell. Read it before
// changing the text or inserting or deleting rows or columns.
std::string_view CListCtrl::GetItemTextView(int item, int subItem) const {
  ListProc* l = ListOf(m_hWnd);
  if (l == nullptr || !l->Valid(item) || subItem < 0) return std::string_view();
  return l->Text(item, subItem);
}

int CListCtrl::GetItemText(int item, int subItem, LPTSTR buffer, int size) const {
  if (buffer == nullptr || size <= 0) return 0;
  ListProc* l = ListOf(m_hWnd);
  const std::string_view text =
      l == nullptr || !l->Valid(item) || subItem < 0 ? std::string_view() : l->Text(item, subItem);
  // Cuts the text to leave room for the terminating zero and returns the length copied, not the
  // full length. A missing item gives an empty string and 0.
  int n = std::min(static_cast<int>(text.size()), size - 1);
  std::copy(text.begin(), text.begin() + n, buffer);
  buffer[n] = '\0';
  return n;
}

BOOL CListCtrl::SetItemData(int item, DWORD_PTR data) {
  ListProc* l = ListOf(m_hWnd);
  if (l == nullptr || !l->Valid(item)) return FALSE;
  ++l->changes;
  l->rows[static_cast<size_t>(item)].data = data;
  return TRUE;
}

// Two equal readings tell a caller that no item was added, removed or given other text or data in
// between. Selection, focus and scrolling do not raise it.
std::uint64_t CListCtrl::GetChangeCount() const {
  ListProc* l = ListOf(m_hWnd);
  return l == nullptr ? 0 : l->changes;
}

DWORD_PTR CListCtrl::GetItemData(int item) const {
  ListProc* l = ListOf(m_hWnd);
  if (l == nullptr || !l->Valid(item)) return 0;
  return l->rows[static_cast<size_t>(item)].data;
}

UINT CListCtrl::GetItemState(int item, UINT mask) const {
  ListProc* l = ListOf(m_hWnd);
  if (l == nullptr || !l->Valid(item)) return 0;
  return l->rows[static_cast<size_t>(item)].state & mask;
}

BOOL CListCtrl::SetItemState(int item, UINT state, UINT mask) {
  ListProc* l = ListOf(m_hWnd);
  // Item -1 is allowed and applies the state to all rows; lower values fail.
  if (l == nullptr || (item >= 0 && !l->Valid(item)) || item < -1) return FALSE;
  l->SetState(Get(m_hWnd), item, state, mask);
  return TRUE;
}

int CListCtrl::GetSelectionMark() const {
  ListProc* l = ListOf(m_hWnd);
  return l == nullptr ? -1 : l->selectionMark;
}

int CListCtrl::SetSelectionMark(int item) {
  ListProc* l = ListOf(m_hWnd);
  if (l == nullptr) return -1;
  int old = l->selectionMark;
  // The value is stored without a range check; the Shift click tests it with Valid before using
  // it.
  l->selectionMark = item;
  return old;
}

UINT CListCtrl::GetSelectedCount() const {
  ListProc* l = ListOf(m_hWnd);
  if (l == nullptr) return 0;
  UINT n = 0;
  for (const auto& r : l->rows) n += (r.state & LVIS_SELECTED) != 0 ? 1 : 0;
  return n;
}

POSITION CListCtrl::GetFirstSelectedItemPosition() const {
  int i = GetNextItem(-1, LVNI_SELECTED);
  // A position is the item index plus 1, so that item 0 differs from the null that means no more
  // items.
  return i < 0 ? nullptr : reinterpret_cast<POSITION>(static_cast<std::uintptr_t>(i + 1));
}

int CListCtrl::GetNextSelectedItem(POSITION& pos) const {
  int i = static_cast<int>(reinterpret_cast<std::uintptr_t>(pos)) - 1;
  int next = GetNextItem(i, LVNI_SELECTED);
  // Returns the item the position stood for and moves on to the next selected one. With items 2
  // and 5 selected, position 3 returns 2 and becomes 6, then returns 5 and becomes null.
  pos = next < 0 ? nullptr : reinterpret_cast<POSITION>(static_cast<std::uintptr_t>(next + 1));
  return i;
}

int CListCtrl::GetNextItem(int start, int flags) const {
  ListProc* l = ListOf(m_hWnd);
  if (l == nullptr) return -1;
  // The search begins after `start`, so -1 begins at row 0. An item must meet each flag given;
  // with neither flag, the next row is returned.
  for (int i = std::max(0, start + 1); i < l->Count(); ++i) {
    UINT s = l->rows[static_cast<size_t>(i)].state;
    if ((static_cast<UINT>(flags) & LVNI_SELECTED) != 0 && (s & LVIS_SELECTED) == 0) continue;
    if ((static_cast<UINT>(flags) & LVNI_FOCUSED) != 0 && (s & LVIS_FOCUSED) == 0) continue;
    return i;
  }
  return -1;
}

DWORD CListCtrl::GetExtendedStyle() const {
  ListProc* l = ListOf(m_hWnd);
  return l == nullptr ? 0 : l->extended;
}

DWORD CListCtrl::SetExtendedStyle(DWORD style) {
  ListProc* l = ListOf(m_hWnd);
  if (l == nullptr) return 0;
  DWORD old = l->extended;
  l->extended = style;
  return old;
}

BOOL CListCtrl::GetItemRect(int item, LPRECT rect, UINT code) const {
  ListProc* l = ListOf(m_hWnd);
  if (l == nullptr || rect == nullptr || !l->Valid(item)) return FALSE;
  CRect r = l->RowRect(Get(m_hWnd), item);
  // Label and icon both get the first column's part of the row; any other code gets the full
  // width.
  if (code == static_cast<UINT>(LVIR_LABEL) || code == static_cast<UINT>(LVIR_ICON)) {
    r.right = r.left + (l->columns.empty() ? r.Width() : l->columns[0].width);
  }
  *rect = r;
  return TRUE;
}

BOOL CListCtrl::GetSubItemRect(int item, int subItem, int code, CRect& rect) const {
  ListProc* l = ListOf(m_hWnd);
  if (l == nullptr || !l->Valid(item) || subItem < 0 ||
      (subItem > 0 && subItem >= static_cast<int>(l->columns.size()))) {
    return FALSE;
  }
  CRect r = l->RowRect(Get(m_hWnd), item);
  // Sub-item 0 with LVIR_BOUNDS means the whole row; with other codes it is the first column's
  // cell.
  if (subItem == 0 && code == LVIR_BOUNDS) {
    rect = r;
    return TRUE;
  }
  int left = r.left + l->ColumnLeft(subItem);
  int width = l->columns.empty() ? r.Width() : l->columns[static_cast<size_t>(subItem)].width;
  rect = CRect(left, r.top, left + width, r.bottom);
  return TRUE;
}

int CListCtrl::HitTest(CPoint point, UINT* flags) const {
  LVHITTESTINFO info;
  info.pt = point;
  int item = HitTest(&info);
  if (flags != nullptr) *flags = info.flags;
  return item;
}

int CListCtrl::HitTest(LVHITTESTINFO* info) const {
  ListProc* l = ListOf(m_hWnd);
  if (l == nullptr || info == nullptr) return -1;
  int row = -1, col = -1;
  l->HitCell(Get(m_hWnd), CPoint(info->pt), &row, &col, &info->flags);
  bool full = (l->extended & LVS_EX_FULLROWSELECT) != 0;
  // Without full-row selection only the first column counts as the item, the same rule the mouse
  // clicks follow.
  if (row >= 0 && col != 0 && !full) {
    info->flags = LVHT_NOWHERE;
    row = -1;
  }
  info->iItem = row;
  info->iSubItem = 0;
  return row;
}

int CListCtrl::SubItemHitTest(LVHITTESTINFO* info) const {
  ListProc* l = ListOf(m_hWnd);
  if (l == nullptr || info == nullptr) return -1;
  int row = -1, col = -1;
  l->HitCell(Get(m_hWnd), CPoint(info->pt), &row, &col, &info->flags);
  info->iItem = row;
  // Unlike HitTest, this reports the cell in any column, whatever the extended style. The column
  // is -1 when no row is hit.
  info->iSubItem = row < 0 ? -1 : col;
  return row;
}

BOOL CListCtrl::Scroll(CSize size) {
  ListProc* l = ListOf(m_hWnd);
  if (l == nullptr) return FALSE;
  WindowRecord& w = Get(m_hWnd);
  l->scrollX += size.cx;
  // The vertical distance comes in pixels and is turned into whole rows, rounding toward zero:
  // with rows of 16, 40 moves 2 rows and 15 moves none.
  l->topIndex += size.cy / l->RowH(w);
  l->ClampScroll(w);
  return TRUE;
}

int CListCtrl::GetScrollPos(int bar) const {
  ListProc* l = ListOf(m_hWnd);
  if (l == nullptr) return 0;
  // The units differ: pixels for the horizontal bar, a row index for the other.
  return bar == SB_HORZ ? l->scrollX : l->topIndex;
}

BOOL CListCtrl::EnsureVisible(int item, BOOL) {
  ListProc* l = ListOf(m_hWnd);
  if (l == nullptr || !l->Valid(item)) return FALSE;
  l->EnsureVisible(Get(m_hWnd), item);
  return TRUE;
}

int CListCtrl::GetTopIndex() const {
  ListProc* l = ListOf(m_hWnd);
  return l == nullptr ? 0 : l->topIndex;
}

int CListCtrl::GetCountPerPage() const {
  ListProc* l = ListOf(m_hWnd);
  return l == nullptr ? 0 : l->PerPage(Get(m_hWnd));
}
