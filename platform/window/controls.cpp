// Static texts, buttons and edits: their class procedures and the control
// classes over them.
#include "platform/window/controls.h"

#include <algorithm>
#include <cstring>

#include "platform/window/window_impl.h"

namespace zcwin::internal {

// ---- the base procedure ----

LRESULT ClassProc::Proc(WindowRecord& w, UINT message, WPARAM wParam, LPARAM lParam) {
  // Derived procedures hand the messages they don't treat to this one, so text and font storage
  // works alike for them. A message without a case here gets 0.
  switch (message) {
    case WM_SETTEXT:
      // A null lParam is taken as empty text. The characters are copied into the record, so the
      // caller's buffer may go away afterwards.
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
      // The record is named by its handle and w isn't touched after the call, since w may no
      // longer exist by then.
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
  // Fallback picture for a class without its own: the client rectangle, moved to the drawing
  // origin (ox, oy), as a plain outline.
  CRect r = w.client();
  r.OffsetRect(ox, oy);
  svg.Rect(r, "none", "#c0c0c0");
}

std::vector<std::string> WrapText(std::string_view text, HFONT font, int width) {
  std::vector<std::string> lines;
  while (true) {
    size_t nl = text.find('\n');
    std::string_view para = text.substr(0, nl);
    if (!para.empty() && para.back() == '\r') para.remove_suffix(1);
    std::string line;
    size_t pos = 0;
    do {
      size_t space = para.find(' ', pos);
      std::string_view word =
          para.substr(pos, space == std::string_view::npos ? std::string_view::npos : space - pos);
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
  bool TextFits(const WindowRecord& w) const override {
    std::vector<std::string> lines = WrapText(w.text, w.font, w.rect.Width());
    if (static_cast<int>(lines.size()) * w.fontInfo().height > w.rect.Height() && lines.size() > 1)
      return false;
    return std::all_of(lines.begin(), lines.end(), [&](const std::string& line) {
      return TextWidth(w.font, line) <= w.rect.Width();
    });
  }
  void Draw(const WindowRecord& w, Svg& svg, int ox, int oy) const override {
    const FontInfo& f = w.fontInfo();
    DWORD align = w.style & 0x3;
    int x = align == SS_CENTER  ? ox + w.rect.Width() / 2
            : align == SS_RIGHT ? ox + w.rect.Width()
                                : ox;
    const char* anchor = align == SS_CENTER ? "middle" : align == SS_RIGHT ? "end" : "start";
    int y = oy;
    for (const std::string& line : WrapText(w.text, w.font, w.rect.Width())) {
      if (y - oy >= w.rect.Height() && y > oy) break;  // lines below the window are clipped
      svg.Text(x, y, line, f.height, anchor);
      y += f.height;
    }
  }
};

// ---- button ----

class ButtonProc : public ClassProc {
 public:
  // The state lives in the procedure object and not in the WindowRecord, so two buttons can't
  // share one ButtonProc.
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
  // A group box surrounds other controls, so it must not catch the clicks meant for them.
  bool HitTestable(const WindowRecord& w, CPoint) const override { return Type(w) != BS_GROUPBOX; }
  void Describe(const WindowRecord& w, std::string& out) const override {
    if (IsCheck(w) || IsRadio(w))
      out += check == BST_CHECKED         ? " checked"
             : check == BST_INDETERMINATE ? " indeterminate"
                                          : " unchecked";
  }

  void Click(WindowRecord& w) {
    HWND h = w.handle;
    // The check state changes before the parent is told, so a BN_CLICKED handler reads the new
    // value. Types without "AUTO" in their style keep their state; changing it is left to the
    // parent.
    switch (Type(w)) {
      case BS_AUTOCHECKBOX:
        // Anything but checked turns into checked, so an indeterminate box also becomes checked on
        // the first click.
        check = check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED;
        break;
      case BS_AUTO3STATE:
        // Steps through unchecked 0, checked 1 and indeterminate 2, then back: (2 + 1) % 3 = 0.
        check = (check + 1) % 3;
        break;
      case BS_AUTORADIOBUTTON:
        check = BST_CHECKED;
        if (w.parent != nullptr) {
          // Choosing one auto radio button clears the other auto radio buttons under the same
          // parent. Their check fields are written directly, so they send no notification.
          for (WindowRecord* s : w.parent->children) {
            // The class test has to come before the cast below, which is unchecked: only a
            // button's procedure may be treated as a ButtonProc.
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
    // The handle is kept apart from w because focus changes and notifications run other handlers,
    // which may destroy this window. After such a call Find(h) tells whether w may still be used.
    HWND h = w.handle;
    switch (message) {
      case WM_GETDLGCODE:
        if (Type(w) == BS_GROUPBOX) return DLGC_STATIC;
        if (IsPush(w)) {
          // A dialog can tell from these codes which button is the default one and which could
          // take over that role.
          return DLGC_BUTTON |
                 (Type(w) == BS_DEFPUSHBUTTON ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
        }
        return DLGC_BUTTON | (IsRadio(w) ? DLGC_RADIOBUTTON : 0);
      case WM_LBUTTONDOWN:
      case WM_LBUTTONDBLCLK:
        if (Type(w) == BS_GROUPBOX) return 0;
        // Focus moves first, as this can run handlers that destroy the button. pressed is set only
        // afterwards, and the capture makes the release arrive here even when the mouse has left
        // the button.
        SetFocusTo(h);
        if (Find(h) == nullptr) return 0;
        pressed = true;
        SetCaptureTo(h);
        return 0;
      case WM_LBUTTONUP:
        // A release without an earlier press on this button is ignored, for example when the mouse
        // went down elsewhere.
        if (!pressed) return 0;
        // pressed is cleared and the capture given back before Click, so the handler of BN_CLICKED
        // finds the button at rest.
        pressed = false;
        if (CaptureWindow() == h) SetCaptureTo(nullptr);
        // lParam carries the point in client coordinates. Releasing outside the button cancels the
        // click.
        if (Find(h) != nullptr && w.client().PtInRect(CPoint(lParam))) Click(w);
        return 0;
      case WM_KEYDOWN:
        if (wParam == VK_SPACE) pressed = true;
        return 0;
      case WM_KEYUP:
        // The space bar clicks on release, like the mouse. Losing the focus in between clears
        // pressed, so the key-up then does nothing.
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
        // The parts use separate bits: check in the low two, then pushed (4) and focus (8). A
        // checked button with the focus that isn't held down gives 1 | 8 = 9.
        return check | (pressed ? BST_PUSHED : 0) | (FocusWindow() == h ? BST_FOCUS : 0);
      case BM_SETSTATE:
        pressed = wParam != 0;
        return 0;
      case BM_SETSTYLE:
        // Only the low 16 bits, which belong to the button class, are replaced; the general window
        // styles above stay. 0x50010000 with wParam 1 becomes 0x50010001.
        w.style = (w.style & ~0xFFFFu) | (static_cast<DWORD>(wParam) & 0xFFFF);
        return 0;
      case BM_CLICK:
        Click(w);
        return 0;
      case WM_PAINT:
        // An owner-drawn button has its parent paint it. dc and dis are locals, so the pointer in
        // lParam and the device context are good only until Dispatch returns.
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

  bool TextFits(const WindowRecord& w) const override {
    DWORD t = Type(w);
    if (t == BS_OWNERDRAW || w.text.empty()) return true;
    int text = TextWidth(w.font, w.text);
    if (t == BS_GROUPBOX) return 8 + text + 2 <= w.rect.Width();
    // A check or radio text starts beside its box; a push button's text
    // keeps clear of its frame.
    if (IsCheck(w) || IsRadio(w)) return w.fontInfo().height - 1 + 4 + text <= w.rect.Width();
    return text + 6 <= w.rect.Width();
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
  // anchor is the end that stays and caret the end that moves, so either may be the smaller one.
  // Code that needs them in order goes through SelStart and SelEnd.
  int anchor = 0, caret = 0;  // byte offsets; the selection lies between them
  int firstVisible = 0;       // characters scrolled out on the left
  // Compared with the size of the text, so it counts bytes: a character that takes two bytes in
  // UTF-8 uses up two.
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
    // Brings both ends back into the text. Replace cuts the text with substr, which throws when
    // the start lies past the end.
    int n = static_cast<int>(w.text.size());
    anchor = std::clamp(anchor, 0, n);
    caret = std::clamp(caret, 0, n);
  }

  // Scrolls the fewest characters that bring the caret into view.
  void ScrollToCaret(const WindowRecord& w) {
    if ((w.style & ES_MULTILINE) != 0) return;
    std::string_view text = w.text;
    int caretChars = CharCount(text.substr(0, static_cast<size_t>(caret)));
    if (caretChars <= firstVisible) {
      firstVisible = caretChars;
      return;
    }
    int room = w.rect.Width() - 6, pos = caret, chars = caretChars;
    long long units = 0;
    while (chars > firstVisible) {
      int prev = PrevChar(text, pos);
      units += AdvanceAt(text, static_cast<size_t>(prev));
      if (UnitsToPixels(w.font, units) > room && chars < caretChars) break;
      pos = prev;
      --chars;
    }
    firstVisible = chars;
  }

  // The byte offset where the `chars`-th character starts.
  static int CharOffset(std::string_view text, int chars) {
    int pos = 0;
    while (chars-- > 0 && pos < static_cast<int>(text.size())) pos = NextChar(text, pos);
    return pos;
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
    if ((w.style & ES_MULTILINE) == 0) lineStart = CharOffset(text, firstVisible);
    return OffsetAtPixel(w.font, text, lineStart, static_cast<int>(p.x) - 3);
  }

  bool FitsWidth(const WindowRecord& w, const std::string& text) const {
    // A single-line edit without ES_AUTOHSCROLL takes no more text than its width shows; the
    // others have no width limit.
    if ((w.style & (ES_AUTOHSCROLL | ES_MULTILINE)) != 0) return true;
    return TextWidth(w.font, text) <= w.rect.Width() - 6;
  }

  // Replaces the selection with `insert`; false when the edit refuses.
  bool Replace(WindowRecord& w, const std::string& insert, bool notify) {
    // The new text is built aside, so a refusal leaves both the text and the selection as they
    // were. Deleting is the same call with an empty insert.
    std::string next = w.text.substr(0, static_cast<size_t>(SelStart())) + insert +
                       w.text.substr(static_cast<size_t>(SelEnd()));
    // Text that doesn't fit is refused whole, not cut to size: with a limit of 10 and 8 bytes
    // present, inserting 3 more adds nothing and sends EN_MAXTEXT.
    if (next.size() > limit || !FitsWidth(w, next)) {
      NotifyCommand(w, EN_MAXTEXT);
      return false;
    }
    // Has to be worked out while anchor and caret still hold the old selection. Replacing bytes 2
    // to 5 by two bytes leaves the caret at 4.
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
    // With Shift held the anchor stays, so the move extends the selection; without it the
    // selection collapses to the new place.
    if (!ShiftDown()) anchor = to;
    Clamp(w);
    ScrollToCaret(w);
  }

  LRESULT Proc(WindowRecord& w, UINT message, WPARAM wParam, LPARAM lParam) override {
    HWND h = w.handle;
    // Guards what the user types. WM_SETTEXT and EM_REPLACESEL still change a read-only edit.
    bool readOnly = (w.style & ES_READONLY) != 0;
    switch (message) {
      case WM_SETTEXT:
        w.text = lParam != 0 ? reinterpret_cast<const char*>(lParam) : "";
        // The old offsets mean nothing in the new text, so caret and scroll position start over.
        // This path doesn't go through Replace, so neither the limit nor the width is checked.
        anchor = caret = 0;
        firstVisible = 0;
        NotifyCommand(w, EN_CHANGE);
        return TRUE;
      case WM_GETDLGCODE: {
        LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
        // Enter is claimed only by a multi-line edit with ES_WANTRETURN; otherwise a dialog can
        // use the key for its default button.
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
        // The offset is worked out after the focus has moved, because a handler for the focus
        // change may have altered the text.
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
        // In "one two" a double click at offset 5 moves start back to 4, just after the blank, and
        // end on to 7, so "two" is selected.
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
            // With a selection, an arrow key without Shift only drops it at the side of the arrow:
            // with 2 to 5 selected, Left leaves the caret at 2 and Right leaves it at 5.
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
            // Without a selection the next character is selected first, so that Replace removes
            // it. At the end of the text nothing happens and no notification goes out.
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
        // Handled before the read-only test, since selecting doesn't change the text.
        if (ch == 1) {  // Control+A
          anchor = 0;
          caret = static_cast<int>(w.text.size());
          return 0;
        }
        if (readOnly) return 0;
        if (ch == VK_BACK) {
          if (anchor == caret) {
            if (caret == 0) return 0;
            // Backspace selects the character before the caret and removes it as a selection.
            // PrevChar steps over a whole character, even one of several bytes.
            anchor = PrevChar(w.text, caret);
          }
          Replace(w, "", true);
          return 0;
        }
        if (ch == '\r') {
          // Enter is stored as the pair "\r\n", which OffsetAt and Draw take as one line break.
          // Edits without both styles swallow the key.
          if ((w.style & ES_MULTILINE) != 0 && (w.style & ES_WANTRETURN) != 0)
            Replace(w, "\r\n", true);
          return 0;
        }
        if (ch < 0x20 || ch == 0x7F) return 0;
        // The filter works on typed characters; text put in by message isn't checked for digits.
        if ((w.style & ES_NUMBER) != 0 && (ch < '0' || ch > '9')) return 0;
        std::string insert = EncodeUtf8(ch);
        // Below 0x80 a character is a single byte in UTF-8, so changing insert[0] changes all of
        // it. Letters outside ASCII keep their case.
        if ((w.style & ES_UPPERCASE) != 0 && ch < 0x80)
          insert[0] = static_cast<char>(std::toupper(ch));
        if ((w.style & ES_LOWERCASE) != 0 && ch < 0x80)
          insert[0] = static_cast<char>(std::tolower(ch));
        Replace(w, insert, true);
        return 0;
      }
      case EM_GETSEL:
        // Either pointer may be null. The return value holds both ends as well, start in the low
        // word and end in the high word: 2 to 5 gives 0x00050002.
        if (wParam != 0) *reinterpret_cast<DWORD*>(wParam) = static_cast<DWORD>(SelStart());
        if (lParam != 0) *reinterpret_cast<DWORD*>(lParam) = static_cast<DWORD>(SelEnd());
        return static_cast<LRESULT>(static_cast<DWORD>(SelStart()) |
                                    (static_cast<DWORD>(SelEnd()) << 16));
      case EM_SETSEL: {
        // Goes through a signed type so that a start of -1 stays negative and is recognised below.
        int start = static_cast<int>(static_cast<std::intptr_t>(wParam));
        int end = static_cast<int>(lParam);
        int n = static_cast<int>(w.text.size());
        if (start < 0) {
          anchor = caret;  // deselects
          return 0;
        }
        // A negative end means the end of the text, so 0 and -1 select everything. Offsets past
        // the text are cut back to its size.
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
        // 0 lifts the limit to the largest value. Text already longer than a new limit stays; the
        // limit is checked on the next Replace.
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
    std::string visible(text.substr(static_cast<size_t>(CharOffset(text, firstVisible))));
    // The characters that fit whole.
    int room = r.Width() - 6, end = 0;
    long long units = 0;
    while (end < static_cast<int>(visible.size())) {
      units += AdvanceAt(visible, static_cast<size_t>(end));
      if (UnitsToPixels(w.font, units) > room) break;
      end = NextChar(visible, end);
    }
    visible.resize(static_cast<size_t>(end));
    std::string shown = (w.style & ES_PASSWORD) != 0
                            ? std::string(static_cast<size_t>(CharCount(visible)), '*')
                            : visible;
    svg.Text(r.left + 3, r.top + (r.Height() - f.height) / 2, shown, f.height);
  }
};

ButtonProc* ButtonOf(HWND h) {
  return ProcOf<ButtonProc>(h);
}
EditProc* EditOf(HWND h) {
  return ProcOf<EditProc>(h);
}

}  // namespace

std::unique_ptr<ClassProc> MakeComboProc();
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
  if (c == "COMBOBOX") return MakeComboProc();
  if (c == "SYSLISTVIEW32") return MakeListProc();
  if (c == "SYSTREEVIEW32") return MakeTreeProc();
  if (c == "SYSTABCONTROL32") return MakeTabProc();
  if (c == "TOOLTIPS_CLASS32") return MakeToolTipProc();
  if (c == "#32770") return MakeDialogProc();
  return std::make_unique<ClassProc>();
}

std::unique_ptr<CWnd> MakeTemporaryObject(const std::string& className) {
  // The counterpart of MakeClassProc for wrapper objects, so a control class added to one list
  // usually belongs in the other. Names without an entry, "#32770" among them, get a plain CWnd.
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
  // Without a window the result is 0, the same as unchecked.
  return b == nullptr ? 0 : b->check;
}

void CButton::SetCheck(int state) {
  // Sets this button alone: the other radio buttons keep their state and the parent isn't told.
  // Click does both.
  if (ButtonProc* b = ButtonOf(m_hWnd)) b->check = state;
}

UINT CButton::GetState() const {
  // Goes through the message because the result also holds the pushed and focus bits.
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
  // Takes the same way as a mouse click, so automatic types change state and the parent gets
  // BN_CLICKED.
  if (ButtonProc* b = ButtonOf(m_hWnd)) b->Click(Get(m_hWnd));
}

void CButton::DrawItem(LPDRAWITEMSTRUCT) {}

BOOL CButton::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  // When the drawing request for an owner-drawn button is passed back to its object, it ends here
  // and goes to DrawItem. A derived class overrides that to paint the button; the base version
  // draws nothing.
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
  // Gives the ends in order whichever way the selection was made, and 0 for both without a window.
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
  // Counts line breaks, so empty text has one line and "a\r\nb" has two.
  return 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

void CEdit::Clear() {
  // Deletes the selection, not the whole text; with nothing selected the text stays as it is.
  ReplaceSel("");
}

int CEdit::GetFirstVisibleChar() const {
  EditProc* e = EditOf(m_hWnd);
  return e == nullptr ? 0 : e->firstVisible;
}
