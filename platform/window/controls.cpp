// Static texts, buttons, edits and combo boxes: their class procedures and
// the control classes over them.
#include "platform/window/controls.h"

#include <algorithm>
#include <cstring>

#include "platform/window/window_impl.h"

namespace zcwin::internal {

// ---- the base procedure ----

LRESULT ClassProc::Proc(WindowRecord& w, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SETTEXT:
      w.text = lParam != 0 ? reinterpret_cast<const char*>(lParam) : "";
      return TRUE;
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(w.text.size());
    case WM_SETFONT:
      w.font = reinterpret_cast<HFONT>(wParam);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(w.font);
    case WM_ERASEBKGND:
      return 1;
    case WM_CLOSE:
      DestroyWindowRecord(w.handle);
      return 0;
    default:
      return 0;
  }
}

std::string ClassProc::Kind(const WindowRecord& w) const {
  return w.className;
}
bool ClassProc::HitTestable(const WindowRecord&, CPoint) const {
  return true;
}
void ClassProc::Describe(const WindowRecord&, std::string&) const {}
void ClassProc::DrawOverlay(const WindowRecord&, Svg&, int, int) const {}
void ClassProc::Draw(const WindowRecord& w, Svg& svg, int ox, int oy) const {
  CRect r = w.client();
  r.OffsetRect(ox, oy);
  svg.Rect(r, "none", "#c0c0c0");
}

namespace {

// ---- static ----

class StaticProc : public ClassProc {
 public:
  std::string Kind(const WindowRecord&) const override { return "static"; }
  bool HitTestable(const WindowRecord& w, CPoint) const override {
    return (w.style & SS_NOTIFY) != 0;
  }
  LRESULT Proc(WindowRecord& w, UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_GETDLGCODE) return DLGC_STATIC;
    if (message == WM_LBUTTONDOWN && (w.style & SS_NOTIFY) != 0) {
      NotifyCommand(w, 0);
      return 0;
    }
    return ClassProc::Proc(w, message, wParam, lParam);
  }
  void Draw(const WindowRecord& w, Svg& svg, int ox, int oy) const override {
    const FontInfo& f = w.fontInfo();
    DWORD align = w.style & 0x3;
    int x = align == SS_CENTER  ? ox + w.rect.Width() / 2
            : align == SS_RIGHT ? ox + w.rect.Width()
                                : ox;
    const char* anchor = align == SS_CENTER ? "middle" : align == SS_RIGHT ? "end" : "start";
    int y = oy;
    for (const std::string& line : WrapLines(w.text, w.font, w.rect.Width())) {
      if (y - oy >= w.rect.Height() && y > oy) break;  // lines below the window are clipped
      svg.Text(x, y, line, f.height, anchor);
      y += f.height;
    }
  }

  // The lines a static text shows: line breaks start new lines and words
  // that would pass the right edge go to the next line.
  static std::vector<std::string> WrapLines(std::string_view text, HFONT font, int width) {
    std::vector<std::string> lines;
    while (true) {
      size_t nl = text.find('\n');
      std::string_view para = text.substr(0, nl);
      if (!para.empty() && para.back() == '\r') para.remove_suffix(1);
      std::string line;
      size_t pos = 0;
      do {
        size_t space = para.find(' ', pos);
        std::string_view word = para.substr(
            pos, space == std::string_view::npos ? std::string_view::npos : space - pos);
        std::string next = line.empty() ? std::string(word) : line + " " + std::string(word);
        if (!line.empty() && TextWidth(font, next) > width) {
          lines.push_back(line);
          line = std::string(word);
        } else {
          line = next;
        }
        pos = space == std::string_view::npos ? para.size() + 1 : space + 1;
      } while (pos <= para.size());
      lines.push_back(line);
      if (nl == std::string_view::npos) break;
      text.remove_prefix(nl + 1);
    }
    return lines;
  }
};

// ---- button ----

class ButtonProc : public ClassProc {
 public:
  int check = BST_UNCHECKED;
  bool pressed = false;

  static DWORD Type(const WindowRecord& w) { return w.style & BS_TYPEMASK; }
  static bool IsPush(const WindowRecord& w) {
    DWORD t = Type(w);
    return t == BS_PUSHBUTTON || t == BS_DEFPUSHBUTTON || t == BS_OWNERDRAW;
  }
  static bool IsCheck(const WindowRecord& w) {
    DWORD t = Type(w);
    return t == BS_CHECKBOX || t == BS_AUTOCHECKBOX || t == BS_3STATE || t == BS_AUTO3STATE;
  }
  static bool IsRadio(const WindowRecord& w) {
    DWORD t = Type(w);
    return t == BS_RADIOBUTTON || t == BS_AUTORADIOBUTTON;
  }

  std::string Kind(const WindowRecord& w) const override {
    switch (Type(w)) {
      case BS_GROUPBOX:
        return "groupbox";
      case BS_OWNERDRAW:
        return "ownerdraw";
      case BS_CHECKBOX:
      case BS_3STATE:
        return "checkbox";
      case BS_AUTOCHECKBOX:
      case BS_AUTO3STATE:
        return "autocheckbox";
      case BS_RADIOBUTTON:
      case BS_AUTORADIOBUTTON:
        return "radio";
      case BS_DEFPUSHBUTTON:
        return "defbutton";
      default:
        return "button";
    }
  }
  bool HitTestable(const WindowRecord& w, CPoint) const override { return Type(w) != BS_GROUPBOX; }
  void Describe(const WindowRecord& w, std::string& out) const override {
    if (IsCheck(w) || IsRadio(w))
      out += check == BST_CHECKED         ? " checked"
             : check == BST_INDETERMINATE ? " indeterminate"
                                          : " unchecked";
  }

  void Click(WindowRecord& w) {
    HWND h = w.handle;
    switch (Type(w)) {
      case BS_AUTOCHECKBOX:
        check = check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED;
        break;
      case BS_AUTO3STATE:
        check = (check + 1) % 3;
        break;
      case BS_AUTORADIOBUTTON:
        check = BST_CHECKED;
        if (w.parent != nullptr) {
          for (WindowRecord* s : w.parent->children) {
            if (s == &w || s->className != "BUTTON" || Type(*s) != BS_AUTORADIOBUTTON) continue;
            static_cast<ButtonProc*>(s->proc.get())->check = BST_UNCHECKED;
          }
        }
        break;
      default:
        break;
    }
    if (Find(h) != nullptr) NotifyCommand(w, BN_CLICKED);
  }

  LRESULT Proc(WindowRecord& w, UINT message, WPARAM wParam, LPARAM lParam) override {
    HWND h = w.handle;
    switch (message) {
      case WM_GETDLGCODE:
        if (Type(w) == BS_GROUPBOX) return DLGC_STATIC;
        if (IsPush(w)) {
          return DLGC_BUTTON |
                 (Type(w) == BS_DEFPUSHBUTTON ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
        }
        return DLGC_BUTTON | (IsRadio(w) ? DLGC_RADIOBUTTON : 0);
      case WM_LBUTTONDOWN:
      case WM_LBUTTONDBLCLK:
        if (Type(w) == BS_GROUPBOX) return 0;
        SetFocusTo(h);
        if (Find(h) == nullptr) return 0;
        pressed = true;
        SetCaptureTo(h);
        return 0;
      case WM_LBUTTONUP:
        if (!pressed) return 0;
        pressed = false;
        if (CaptureWindow() == h) SetCaptureTo(nullptr);
        if (Find(h) != nullptr && w.client().PtInRect(CPoint(lParam))) Click(w);
        return 0;
      case WM_KEYDOWN:
        if (wParam == VK_SPACE) pressed = true;
        return 0;
      case WM_KEYUP:
        if (wParam == VK_SPACE && pressed) {
          pressed = false;
          Click(w);
        }
        return 0;
      case WM_KILLFOCUS:
        pressed = false;
        return 0;
      case WM_CAPTURECHANGED:
        return 0;
      case BM_GETCHECK:
        return check;
      case BM_SETCHECK:
        check = static_cast<int>(wParam);
        return 0;
      case BM_GETSTATE:
        return check | (pressed ? BST_PUSHED : 0) | (FocusWindow() == h ? BST_FOCUS : 0);
      case BM_SETSTATE:
        pressed = wParam != 0;
        return 0;
      case BM_SETSTYLE:
        w.style = (w.style & ~0xFFFFu) | (static_cast<DWORD>(wParam) & 0xFFFF);
        return 0;
      case BM_CLICK:
        Click(w);
        return 0;
      case WM_PAINT:
        if (Type(w) == BS_OWNERDRAW && w.parent != nullptr) {
          CDC dc(h);
          DRAWITEMSTRUCT dis;
          dis.CtlType = ODT_BUTTON;
          dis.CtlID = static_cast<UINT>(w.id);
          dis.itemAction = ODA_DRAWENTIRE;
          dis.itemState = (pressed ? ODS_SELECTED : 0) | (FocusWindow() == h ? ODS_FOCUS : 0) |
                          (w.enabled() ? 0 : ODS_DISABLED);
          dis.hwndItem = h;
          dis.hDC = dc.GetSafeHdc();
          dis.rcItem = w.client();
          Dispatch(w.parent->handle, WM_DRAWITEM, static_cast<WPARAM>(w.id),
                   reinterpret_cast<LPARAM>(&dis));
        }
        return 0;
      default:
        return ClassProc::Proc(w, message, wParam, lParam);
    }
  }

  void Draw(const WindowRecord& w, Svg& svg, int ox, int oy) const override {
    const FontInfo& f = w.fontInfo();
    CRect r = w.client();
    r.OffsetRect(ox, oy);
    DWORD t = Type(w);
    if (t == BS_GROUPBOX) {
      CRect frame(r.left, r.top + f.height / 2, r.right, r.bottom);
      svg.Rect(frame, "none", "#a0a0a0");
      if (!w.text.empty()) {
        CRect label(r.left + 6, r.top, r.left + 10 + TextWidth(w.font, w.text), r.top + f.height);
        svg.Rect(label, "#f0f0f0", "none", 0);
        svg.Text(r.left + 8, r.top, w.text, f.height);
      }
      return;
    }
    if (IsCheck(w) || IsRadio(w)) {
      int box = f.height - 1;
      int top = r.top + (r.Height() - box) / 2;
      CRect b(r.left, top, r.left + box, top + box);
      svg.Rect(b, "#ffffff", "#333333");
      if (check == BST_CHECKED) {
        svg.Line(b.left + 2, b.top + box / 2, b.left + box / 2 - 1, b.bottom - 3, "#000000");
        svg.Line(b.left + box / 2 - 1, b.bottom - 3, b.right - 2, b.top + 2, "#000000");
      } else if (check == BST_INDETERMINATE) {
        CRect in = b;
        in.DeflateRect(3, 3);
        svg.Rect(in, "#808080", "none", 0);
      }
      svg.Text(b.right + 4, r.top + (r.Height() - f.height) / 2, w.text, f.height);
      return;
    }
    if (t == BS_OWNERDRAW) return;  // the owner's drawing is the picture
    bool def = t == BS_DEFPUSHBUTTON;
    svg.Rect(r, pressed ? "#d0d0d0" : "#e8e8e8", def ? "#0050c0" : "#707070", def ? 2 : 1);
    svg.Text(r.left + r.Width() / 2, r.top + (r.Height() - f.height) / 2, w.text, f.height,
             "middle", w.enabled() ? "#000000" : "#a0a0a0");
  }
};

// ---- edit ----

class EditProc : public ClassProc {
 public:
  int anchor = 0, caret = 0;  // byte offsets; the selection lies between them
  int firstVisible = 0;       // characters scrolled out on the left
  UINT limit = 30000;

  std::string Kind(const WindowRecord&) const override { return "edit"; }
  void Describe(const WindowRecord& w, std::string& out) const override {
    out += " sel=" + std::to_string(std::min(anchor, caret)) + "-" +
           std::to_string(std::max(anchor, caret));
    if ((w.style & ES_READONLY) != 0) out += " readonly";
    if ((w.style & ES_NUMBER) != 0) out += " digits";
    if ((w.style & ES_MULTILINE) != 0) out += " multiline";
  }

  int SelStart() const { return std::min(anchor, caret); }
  int SelEnd() const { return std::max(anchor, caret); }

  void Clamp(const WindowRecord& w) {
    int n = static_cast<int>(w.text.size());
    anchor = std::clamp(anchor, 0, n);
    caret = std::clamp(caret, 0, n);
  }

  void ScrollToCaret(const WindowRecord& w) {
    if ((w.style & ES_MULTILINE) != 0) return;
    int caretChars = CharCount(std::string_view(w.text).substr(0, static_cast<size_t>(caret)));
    int fits = std::max(1, (w.rect.Width() - 6) / w.fontInfo().charWidth);
    if (caretChars < firstVisible) firstVisible = caretChars;
    if (caretChars - firstVisible > fits) firstVisible = caretChars - fits;
  }

  // The byte offset nearest to client point p.
  int OffsetAt(const WindowRecord& w, CPoint p) const {
    const FontInfo& f = w.fontInfo();
    std::string_view text = w.text;
    int lineStart = 0;
    if ((w.style & ES_MULTILINE) != 0) {
      int line = std::max(0, static_cast<int>(p.y) / f.height);
      for (int i = 0; i < line; ++i) {
        size_t nl = text.find('\n', static_cast<size_t>(lineStart));
        if (nl == std::string_view::npos) break;
        lineStart = static_cast<int>(nl) + 1;
      }
    }
    int column = std::max(0, (static_cast<int>(p.x) - 3 + f.charWidth / 2) / f.charWidth +
                                 ((w.style & ES_MULTILINE) != 0 ? 0 : firstVisible));
    int pos = lineStart;
    for (int i = 0;
         i < column && pos < static_cast<int>(text.size()) &&
         text[static_cast<size_t>(pos)] != '\r' && text[static_cast<size_t>(pos)] != '\n';
         ++i) {
      pos = NextChar(text, pos);
    }
    return pos;
  }

  bool FitsWidth(const WindowRecord& w, const std::string& text) const {
    if ((w.style & (ES_AUTOHSCROLL | ES_MULTILINE)) != 0) return true;
    return TextWidth(w.font, text) <= w.rect.Width() - 6;
  }

  // Replaces the selection with `insert`; false when the edit refuses.
  bool Replace(WindowRecord& w, const std::string& insert, bool notify) {
    std::string next = w.text.substr(0, static_cast<size_t>(SelStart())) + insert +
                       w.text.substr(static_cast<size_t>(SelEnd()));
    if (next.size() > limit || !FitsWidth(w, next)) {
      NotifyCommand(w, EN_MAXTEXT);
      return false;
    }
    int at = SelStart() + static_cast<int>(insert.size());
    w.text = std::move(next);
    anchor = caret = at;
    ScrollToCaret(w);
    if (notify) {
      NotifyCommand(w, EN_UPDATE);
      if (Find(w.handle) != nullptr) NotifyCommand(w, EN_CHANGE);
    }
    return true;
  }

  void Move(WindowRecord& w, int to) {
    caret = to;
    if (!ShiftDown()) anchor = to;
    Clamp(w);
    ScrollToCaret(w);
  }

  LRESULT Proc(WindowRecord& w, UINT message, WPARAM wParam, LPARAM lParam) override {
    HWND h = w.handle;
    bool readOnly = (w.style & ES_READONLY) != 0;
    switch (message) {
      case WM_SETTEXT:
        w.text = lParam != 0 ? reinterpret_cast<const char*>(lParam) : "";
        anchor = caret = 0;
        firstVisible = 0;
        NotifyCommand(w, EN_CHANGE);
        return TRUE;
      case WM_GETDLGCODE: {
        LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
        if ((w.style & ES_MULTILINE) != 0 && (w.style & ES_WANTRETURN) != 0)
          code |= DLGC_WANTALLKEYS;
        return code;
      }
      case WM_SETFOCUS:
        NotifyCommand(w, EN_SETFOCUS);
        return 0;
      case WM_KILLFOCUS:
        NotifyCommand(w, EN_KILLFOCUS);
        return 0;
      case WM_LBUTTONDOWN: {
        CPoint p(lParam);
        SetFocusTo(h);
        if (Find(h) == nullptr) return 0;
        int at = OffsetAt(w, p);
        caret = at;
        if (!ShiftDown()) anchor = at;
        Clamp(w);
        SetCaptureTo(h);
        return 0;
      }
      case WM_LBUTTONUP:
        if (CaptureWindow() == h) SetCaptureTo(nullptr);
        return 0;
      case WM_LBUTTONDBLCLK: {
        // A word: the run of non-blank characters around the point.
        int at = OffsetAt(w, CPoint(lParam));
        int start = at, end = at;
        while (start > 0 && w.text[static_cast<size_t>(start - 1)] != ' ') --start;
        while (end < static_cast<int>(w.text.size()) && w.text[static_cast<size_t>(end)] != ' ')
          ++end;
        anchor = start;
        caret = end;
        return 0;
      }
      case WM_KEYDOWN:
        switch (wParam) {
          case VK_LEFT:
            if (!ShiftDown() && anchor != caret) {
              anchor = caret = SelStart();
            } else {
              Move(w, PrevChar(w.text, caret));
            }
            return 0;
          case VK_RIGHT:
            if (!ShiftDown() && anchor != caret) {
              anchor = caret = SelEnd();
            } else {
              Move(w, NextChar(w.text, caret));
            }
            return 0;
          case VK_HOME:
            Move(w, 0);
            return 0;
          case VK_END:
            Move(w, static_cast<int>(w.text.size()));
            return 0;
          case VK_DELETE:
            if (readOnly) return 0;
            if (anchor == caret) {
              if (caret >= static_cast<int>(w.text.size())) return 0;
              caret = NextChar(w.text, caret);
            }
            Replace(w, "", true);
            return 0;
          default:
            return 0;
        }
      case WM_CHAR: {
        UINT ch = static_cast<UINT>(wParam);
        if (ch == 1) {  // Control+A
          anchor = 0;
          caret = static_cast<int>(w.text.size());
          return 0;
        }
        if (readOnly) return 0;
        if (ch == VK_BACK) {
          if (anchor == caret) {
            if (caret == 0) return 0;
            anchor = PrevChar(w.text, caret);
          }
          Replace(w, "", true);
          return 0;
        }
        if (ch == '\r') {
          if ((w.style & ES_MULTILINE) != 0 && (w.style & ES_WANTRETURN) != 0)
            Replace(w, "\r\n", true);
          return 0;
        }
        if (ch < 0x20 || ch == 0x7F) return 0;
        if ((w.style & ES_NUMBER) != 0 && (ch < '0' || ch > '9')) return 0;
        std::string insert = EncodeUtf8(ch);
        if ((w.style & ES_UPPERCASE) != 0 && ch < 0x80)
          insert[0] = static_cast<char>(std::toupper(ch));
        if ((w.style & ES_LOWERCASE) != 0 && ch < 0x80)
          insert[0] = static_cast<char>(std::tolower(ch));
        Replace(w, insert, true);
        return 0;
      }
      case EM_GETSEL:
        if (wParam != 0) *reinterpret_cast<DWORD*>(wParam) = static_cast<DWORD>(SelStart());
        if (lParam != 0) *reinterpret_cast<DWORD*>(lParam) = static_cast<DWORD>(SelEnd());
        return static_cast<LRESULT>(static_cast<DWORD>(SelStart()) |
                                    (static_cast<DWORD>(SelEnd()) << 16));
      case EM_SETSEL: {
        int start = static_cast<int>(static_cast<std::intptr_t>(wParam));
        int end = static_cast<int>(lParam);
        int n = static_cast<int>(w.text.size());
        if (start < 0) {
          anchor = caret;  // deselects
          return 0;
        }
        if (end < 0 || end > n) end = n;
        anchor = std::min(start, n);
        caret = end;
        ScrollToCaret(w);
        return 0;
      }
      case EM_REPLACESEL:
        Replace(w, lParam != 0 ? reinterpret_cast<const char*>(lParam) : "", true);
        return 0;
      case EM_SETREADONLY:
        if (wParam != 0) {
          w.style |= ES_READONLY;
        } else {
          w.style &= ~ES_READONLY;
        }
        return TRUE;
      case EM_LIMITTEXT:
        limit = wParam == 0 ? 0x7FFFFFFE : static_cast<UINT>(wParam);
        return 0;
      default:
        return ClassProc::Proc(w, message, wParam, lParam);
    }
  }

  void Draw(const WindowRecord& w, Svg& svg, int ox, int oy) const override {
    const FontInfo& f = w.fontInfo();
    CRect r = w.client();
    r.OffsetRect(ox, oy);
    bool readOnly = (w.style & ES_READONLY) != 0;
    svg.Rect(r, readOnly ? "#f0f0f0" : "#ffffff", "#7a7a7a");
    if ((w.style & ES_MULTILINE) != 0) {
      std::string_view text = w.text;
      int y = r.top + 2;
      while (y + f.height <= r.bottom + f.height / 2) {
        size_t nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        svg.Text(r.left + 3, y, line, f.height);
        if (nl == std::string_view::npos) break;
        text.remove_prefix(nl + 1);
        y += f.height;
      }
      return;
    }
    std::string_view text = w.text;
    int skip = firstVisible;
    size_t pos = 0;
    while (skip > 0 && pos < text.size()) {
      pos = static_cast<size_t>(NextChar(text, static_cast<int>(pos)));
      --skip;
    }
    std::string visible(text.substr(pos));
    int fits = std::max(0, (r.Width() - 6) / f.charWidth);
    size_t end = 0;
    for (int i = 0; i < fits && end < visible.size(); ++i)
      end = static_cast<size_t>(NextChar(visible, static_cast<int>(end)));
    visible.resize(end);
    std::string shown = (w.style & ES_PASSWORD) != 0
                            ? std::string(static_cast<size_t>(CharCount(visible)), '*')
                            : visible;
    svg.Text(r.left + 3, r.top + (r.Height() - f.height) / 2, shown, f.height);
  }
};

// ---- combo box ----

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
            int column = std::max(0, (static_cast<int>(p.x) - 3 + w.fontInfo().charWidth / 2) /
                                         w.fontInfo().charWidth);
            int pos = 0;
            for (int i = 0; i < column && pos < static_cast<int>(w.text.size()); ++i)
              pos = NextChar(w.text, pos);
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

ButtonProc* ButtonOf(HWND h) {
  return ProcOf<ButtonProc>(h);
}
EditProc* EditOf(HWND h) {
  return ProcOf<EditProc>(h);
}
ComboProc* ComboOf(HWND h) {
  return ProcOf<ComboProc>(h);
}

}  // namespace

std::unique_ptr<ClassProc> MakeListProc();
std::unique_ptr<ClassProc> MakeTreeProc();
std::unique_ptr<ClassProc> MakeTabProc();
std::unique_ptr<ClassProc> MakeToolTipProc();
std::unique_ptr<ClassProc> MakeDialogProc();

std::unique_ptr<ClassProc> MakeClassProc(const std::string& className, DWORD) {
  std::string c;
  for (char ch : className) c += static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  if (c == "STATIC") return std::make_unique<StaticProc>();
  if (c == "BUTTON") return std::make_unique<ButtonProc>();
  if (c == "EDIT") return std::make_unique<EditProc>();
  if (c == "COMBOBOX") return std::make_unique<ComboProc>();
  if (c == "SYSLISTVIEW32") return MakeListProc();
  if (c == "SYSTREEVIEW32") return MakeTreeProc();
  if (c == "SYSTABCONTROL32") return MakeTabProc();
  if (c == "TOOLTIPS_CLASS32") return MakeToolTipProc();
  if (c == "#32770") return MakeDialogProc();
  return std::make_unique<ClassProc>();
}

std::unique_ptr<CWnd> MakeTemporaryObject(const std::string& className) {
  std::string c;
  for (char ch : className) c += static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  if (c == "STATIC") return std::make_unique<CStatic>();
  if (c == "BUTTON") return std::make_unique<CButton>();
  if (c == "EDIT") return std::make_unique<CEdit>();
  if (c == "COMBOBOX") return std::make_unique<CComboBox>();
  if (c == "SYSLISTVIEW32") return std::make_unique<CListCtrl>();
  if (c == "SYSTREEVIEW32") return std::make_unique<CTreeCtrl>();
  if (c == "SYSTABCONTROL32") return std::make_unique<CTabCtrl>();
  if (c == "TOOLTIPS_CLASS32") return std::make_unique<CToolTipCtrl>();
  return std::make_unique<CWnd>();
}

}  // namespace zcwin::internal

using namespace zcwin::internal;

// ---- CStatic ----

IMPLEMENT_DYNAMIC(CStatic, CWnd)

BOOL CStatic::Create(LPCTSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create("STATIC", text, style, rect, parent, id);
}

// ---- CButton ----

IMPLEMENT_DYNAMIC(CButton, CWnd)

BOOL CButton::Create(LPCTSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create("BUTTON", text, style, rect, parent, id);
}

int CButton::GetCheck() const {
  ButtonProc* b = ButtonOf(m_hWnd);
  return b == nullptr ? 0 : b->check;
}

void CButton::SetCheck(int state) {
  if (ButtonProc* b = ButtonOf(m_hWnd)) b->check = state;
}

UINT CButton::GetState() const {
  return static_cast<UINT>(::SendMessage(m_hWnd, BM_GETSTATE));
}

void CButton::SetState(BOOL pressed) {
  if (ButtonProc* b = ButtonOf(m_hWnd)) b->pressed = pressed != 0;
}

UINT CButton::GetButtonStyle() const {
  return GetStyle() & 0xFFFF;
}

void CButton::SetButtonStyle(UINT style, BOOL) {
  ::SendMessage(m_hWnd, BM_SETSTYLE, style, 0);
}

void CButton::Click() {
  if (ButtonProc* b = ButtonOf(m_hWnd)) b->Click(Get(m_hWnd));
}

void CButton::DrawItem(LPDRAWITEMSTRUCT) {}

BOOL CButton::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (message == WM_DRAWITEM) {
    DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
    if (result != nullptr) *result = TRUE;
    return TRUE;
  }
  return CWnd::OnChildNotify(message, wParam, lParam, result);
}

// ---- CEdit ----

IMPLEMENT_DYNAMIC(CEdit, CWnd)

BOOL CEdit::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create("EDIT", "", style, rect, parent, id);
}

void CEdit::SetSel(int start, int end, BOOL) {
  ::SendMessage(m_hWnd, EM_SETSEL, static_cast<WPARAM>(static_cast<std::intptr_t>(start)), end);
}

void CEdit::GetSel(int& start, int& end) const {
  EditProc* e = EditOf(m_hWnd);
  start = e == nullptr ? 0 : e->SelStart();
  end = e == nullptr ? 0 : e->SelEnd();
}

void CEdit::ReplaceSel(LPCTSTR text, BOOL) {
  ::SendMessage(m_hWnd, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(text));
}

void CEdit::SetReadOnly(BOOL readOnly) {
  ::SendMessage(m_hWnd, EM_SETREADONLY, readOnly, 0);
}

void CEdit::SetLimitText(UINT max) {
  ::SendMessage(m_hWnd, EM_LIMITTEXT, max, 0);
}

UINT CEdit::GetLimitText() const {
  EditProc* e = EditOf(m_hWnd);
  return e == nullptr ? 0 : e->limit;
}

int CEdit::GetLineCount() const {
  std::string text = GetWindowText();
  return 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

void CEdit::Clear() {
  ReplaceSel("");
}

int CEdit::GetFirstVisibleChar() const {
  EditProc* e = EditOf(m_hWnd);
  return e == nullptr ? 0 : e->firstVisible;
}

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
