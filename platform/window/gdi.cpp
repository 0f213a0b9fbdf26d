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

namespace {

// Advance widths of the snapshot's text face (DejaVu Sans, the face an SVG
// renderer finds for "Tahoma, DejaVu Sans, sans-serif" on this platform), in
// 1/2048 of the font size: printable ASCII from ' ', then the letters of
// Polish texts, whose accents do not change the width of their base letter
// except for 'ł' and 'Ł'.
constexpr int kAsciiAdvance[95] = {
    651,  821,  942,  1716, 1303, 1946, 1597, 563,  799,  799,  1024, 1716, 651,  739,  651,  690,
    1303, 1303, 1303, 1303, 1303, 1303, 1303, 1303, 1303, 1303, 690,  690,  1716, 1716, 1716, 1087,
    2048, 1401, 1405, 1430, 1577, 1294, 1178, 1587, 1540, 604,  604,  1343, 1141, 1767, 1532, 1612,
    1235, 1612, 1423, 1300, 1251, 1499, 1401, 2025, 1403, 1251, 1403, 799,  690,  799,  1716, 1024,
    1024, 1255, 1300, 1126, 1300, 1260, 721,  1300, 1298, 569,  569,  1186, 569,  1995, 1298, 1253,
    1300, 1300, 842,  1067, 803,  1298, 1212, 1675, 1212, 1212, 1075, 1303, 690,  1303, 1716};

int Advance(unsigned c) {
  if (c >= 32 && c < 127) return kAsciiAdvance[c - 32];
  switch (c) {
    case 0x105:
      return kAsciiAdvance['a' - 32];  // ą
    case 0x104:
      return kAsciiAdvance['A' - 32];
    case 0x107:
      return kAsciiAdvance['c' - 32];  // ć
    case 0x106:
      return kAsciiAdvance['C' - 32];
    case 0x119:
      return kAsciiAdvance['e' - 32];  // ę
    case 0x118:
      return kAsciiAdvance['E' - 32];
    case 0x142:
      return 582;  // ł
    case 0x141:
      return 1151;  // Ł
    case 0x144:
      return kAsciiAdvance['n' - 32];  // ń
    case 0x143:
      return kAsciiAdvance['N' - 32];
    case 0xF3:
      return kAsciiAdvance['o' - 32];  // ó
    case 0xD3:
      return kAsciiAdvance['O' - 32];
    case 0x15B:
      return kAsciiAdvance['s' - 32];  // ś
    case 0x15A:
      return kAsciiAdvance['S' - 32];
    case 0x17A:  // ź
    case 0x17C:
      return kAsciiAdvance['z' - 32];  // ż
    case 0x179:
    case 0x17B:
      return kAsciiAdvance['Z' - 32];
    case 0x2014:  // em dash
    case 0x2026:
      return 2048;  // ellipsis
    default:
      return 1303;  // a digit's width for the rest
  }
}

}  // namespace

namespace internal {

int AdvanceAt(std::string_view text, size_t pos) {
  unsigned char lead = static_cast<unsigned char>(text[pos]);
  int length = lead < 0xC0 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
  unsigned c = length == 1 ? lead : lead & (0x7Fu >> length);
  for (int k = 1; k < length && pos + static_cast<size_t>(k) < text.size(); ++k)
    c = (c << 6) | (static_cast<unsigned char>(text[pos + static_cast<size_t>(k)]) & 0x3Fu);
  return Advance(c);
}

int UnitsToPixels(HFONT font, long long units) {
  // Rounded up, so that a text measured to fit never passes its edge.
  long long size = TextPixels(GetFontInfo(font).height);
  return static_cast<int>((units * size + 2047) / 2048);
}

int OffsetAtPixel(HFONT font, std::string_view text, int from, int x) {
  long long size = TextPixels(GetFontInfo(font).height), units = 0;
  int pos = from, end = static_cast<int>(text.size());
  while (pos < end && text[static_cast<size_t>(pos)] != '\r' &&
         text[static_cast<size_t>(pos)] != '\n') {
    int advance = AdvanceAt(text, static_cast<size_t>(pos));
    // Left of this character's middle, the boundary before it is nearer.
    if (4096LL * x < (2 * units + advance) * size) break;
    units += advance;
    pos = NextChar(text, pos);
  }
  return pos;
}

}  // namespace internal

int TextWidth(HFONT font, std::string_view text) {
  long long units = 0;
  for (size_t i = 0; i < text.size();
       i = static_cast<size_t>(internal::NextChar(text, static_cast<int>(i))))
    units += internal::AdvanceAt(text, i);
  return internal::UnitsToPixels(font, units);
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
