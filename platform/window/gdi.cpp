// Fonts and device contexts of the window layer: the metrics of the
// dialog fonts, and the paint operations a window records for its
// snapshot.
#include <cmath>
#include <map>
#include <memory>

#include "platform/window/window_impl.h"
#include "platform/window/wnd.h"

using namespace zcwin::internal;

// ---- fonts ----

namespace {

// Keeps fonts as rows of one table and device contexts as numbered objects, with no real drawing
// surface behind either. A font handle is its row's index plus one, and rows are added but not
// removed, so handles stay valid; text is measured from the row's character width. Drawing calls
// turn the context's current pen, brush and colours into a PaintOp, which Record appends to the
// window's list. Those settings must therefore be made before the call that is to use them.
struct FontTable {
  std::vector<zcwin::FontInfo> fonts;  // handle = index + 1
  FontTable() {
    zcwin::FontInfo f;
    f.face = "MS Shell Dlg";
    fonts.push_back(f);
  }
};
// The table is allocated once and not freed, so objects destroyed late at exit can still use it.
FontTable& Fonts() {
  static FontTable* table = new FontTable;
  return *table;
}

HFONT MakeFont(const std::string& face, int pointSize) {
  zcwin::FontInfo f;
  f.face = face;
  f.pointSize = pointSize;
  // Scales from 13 by 6 pixels at 8 points: 10 points give 16.25, so height 16, and 7.5, which
  // lround takes away from zero to width 8.
  f.height = static_cast<int>(std::lround(pointSize * 13.0 / 8.0));
  f.charWidth = static_cast<int>(std::lround(pointSize * 6.0 / 8.0));
  if (f.charWidth < 1) f.charWidth = 1;
  if (f.height < 1) f.height = 1;
  // Appending first makes the new size equal to index + 1, the handle returned below.
  Fonts().fonts.push_back(f);
  return reinterpret_cast<HFONT>(static_cast<std::uintptr_t>(Fonts().fonts.size()));
}

}  // namespace

namespace zcwin {

HFONT DefaultFont() {
  return reinterpret_cast<HFONT>(static_cast<std::uintptr_t>(1));
}

// A null or unknown handle gets the default font. The reference points into the vector, so it may
// dangle once another font is made.
const FontInfo& GetFontInfo(HFONT font) {
  auto index = reinterpret_cast<std::uintptr_t>(font);
  if (index == 0 || index > Fonts().fonts.size()) return Fonts().fonts[0];
  return Fonts().fonts[index - 1];
}

int CharCount(std::string_view text) {
  int n = 0;
  for (unsigned char c : text) {
    // Skips UTF-8 continuation bytes (10xxxxxx), so "żółw" counts 4 characters in 7 bytes.
    if ((c & 0xC0) != 0x80) ++n;
  }
  return n;
}

int TextWidth(HFONT font, std::string_view text) {
  return CharCount(text) * GetFontInfo(font).charWidth;
}

HFONT FontForTemplate(const std::string& face, int pointSize) {
  // At 8 points the shared default serves whatever the face; other sizes add a row on each call.
  if (pointSize <= 0 || pointSize == 8) return DefaultFont();
  return MakeFont(face, pointSize);
}

}  // namespace zcwin

CFont::~CFont() = default;

BOOL CFont::CreatePointFont(int pointSizeTenths, LPCTSTR faceName, CDC*) {
  if (handle_ != nullptr) return FALSE;
  // Integer division drops the tenths: 105 gives 10 points, and 9 gives 0, raised to 1. An object
  // that already has a font keeps it and returns FALSE.
  handle_ = MakeFont(faceName != nullptr ? faceName : "", std::max(1, pointSizeTenths / 10));
  return TRUE;
}

CFont* CFont::FromHandle(HFONT font) {
  // One object per handle, made on first request and kept for the run, as
  // the handles are.
  static std::map<HFONT, std::unique_ptr<CFont>>* objects =
      new std::map<HFONT, std::unique_ptr<CFont>>;
  if (font == nullptr) return nullptr;
  auto& slot = (*objects)[font];
  if (!slot) {
    slot = std::make_unique<CFont>();
    slot->handle_ = font;
  }
  return slot.get();
}

// ---- device contexts ----

namespace {
std::map<HDC, CDC*>& DcTable() {
  static std::map<HDC, CDC*>* table = new std::map<HDC, CDC*>;
  return *table;
}
// Numbers go up by 4 and are not reused, so the handle of a destroyed context finds nothing in the
// table.
std::uintptr_t g_nextDc = 0x100;
}  // namespace

CDC::CDC(HWND window) : window_(window) {
  g_nextDc += 4;
  handle_ = reinterpret_cast<HDC>(g_nextDc);
  DcTable()[handle_] = this;
}

CDC::~CDC() {
  DcTable().erase(handle_);
}

CDC* CDC::FromHandle(HDC dc) {
  auto it = DcTable().find(dc);
  return it == DcTable().end() ? nullptr : it->second;
}

// The window is looked up on each call because it may be gone before the context is. At 1024
// operations the oldest 512 are dropped, so 513 remain after the new one.
void CDC::Record(PaintOp op) {
  WindowRecord* w = Find(window_);
  if (w == nullptr) return;
  // A window painted over and over without a redraw keeps its latest
  // operations only.
  if (w->paint.size() >= 1024) w->paint.erase(w->paint.begin(), w->paint.begin() + 512);
  w->paint.push_back(std::move(op));
}

void CDC::FillSolidRect(LPCRECT rect, COLORREF color) {
  PaintOp op;
  op.kind = PaintOp::kFill;
  op.rect = *rect;
  op.fill = color;
  Record(op);
  // As in MFC, the fill also becomes the background colour, so the next SetBkColor returns it as
  // the old one.
  bkColor_ = color;
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF color) {
  CRect r(x, y, x + cx, y + cy);
  FillSolidRect(&r, color);
}

void CDC::FillRect(LPCRECT rect, CBrush* brush) {
  PaintOp op;
  op.kind = PaintOp::kFill;
  op.rect = *rect;
  op.fill = brush != nullptr ? brush->color() : 0;
  Record(op);
}

void CDC::FrameRect(LPCRECT rect, CBrush* brush) {
  PaintOp op;
  op.kind = PaintOp::kFrame;
  op.rect = *rect;
  op.line = brush != nullptr ? brush->color() : 0;
  Record(op);
}

BOOL CDC::Rectangle(int l, int t, int r, int b) {
  PaintOp op;
  op.kind = PaintOp::kRectangle;
  op.rect = CRect(l, t, r, b);
  op.fill = brush_.color();
  op.hollow = nullBrush_;
  // A null pen draws the border in the fill colour, so no separate edge shows.
  op.line = pen_.isNull() ? op.fill : pen_.color();
  Record(op);
  return TRUE;
}

BOOL CDC::TextOut(int x, int y, const std::string& text) {
  PaintOp op;
  op.kind = PaintOp::kText;
  // The empty rectangle carries just the position; the extent is not recorded.
  op.rect = CRect(x, y, x, y);
  op.line = textColor_;
  op.text = text;
  Record(op);
  return TRUE;
}

CGdiObject* CDC::SelectStockObject(int index) {
  // Just the flag changes and brush_ keeps its colour; WHITE_BRUSH or SelectObject with a brush
  // clears the flag again.
  if (index == NULL_BRUSH) nullBrush_ = true;
  if (index == WHITE_BRUSH) {
    nullBrush_ = false;
    brush_ = CBrush(RGB(255, 255, 255));
  }
  if (index == BLACK_PEN) pen_ = CPen(PS_SOLID, 1, RGB(0, 0, 0));
  if (index == NULL_PEN) pen_ = CPen(PS_NULL, 0, 0);
  return nullptr;
}

CBrush* CDC::SelectObject(CBrush* brush) {
  if (brush != nullptr) {
    // Works on a copy, so the caller's brush may be destroyed while selected. The null result
    // means the old brush cannot be restored from it.
    brush_ = *brush;
    nullBrush_ = false;
  }
  return nullptr;
}

CPen* CDC::SelectObject(CPen* pen) {
  if (pen != nullptr) pen_ = *pen;
  return nullptr;
}

CFont* CDC::SelectObject(CFont*) {
  return nullptr;
}

COLORREF CDC::SetBkColor(COLORREF c) {
  COLORREF old = bkColor_;
  bkColor_ = c;
  return old;
}

COLORREF CDC::SetTextColor(COLORREF c) {
  COLORREF old = textColor_;
  textColor_ = c;
  return old;
}

// The handle is read once, here, so the window must exist before the context is made.
CClientDC::CClientDC(CWnd* wnd) : CDC(wnd != nullptr ? wnd->m_hWnd : nullptr) {}

CPaintDC::CPaintDC(CWnd* wnd) : CDC(wnd != nullptr ? wnd->m_hWnd : nullptr) {}
