/*
 * Labels picked points in the drawing. The dialog's fields are read once at the start of a run,
 * then each pick is converted to user coordinates for the label text, while the label and the
 * point entity are placed at the picked point itself. The start number lives in the dialog object
 * and advances with each pick. The text is built by a static function that needs no dialog or
 * drawing.
 */
#include "dialogs/oznacz_dlg.h"

#include <algorithm>
#include <charconv>

#include "cad/entities.h"
#include "cad/input.h"
#include "cad/symbol_tables.h"
#include "cad/text.h"
#include "resources/resource.h"

namespace {

constexpr int kMiddleCenter = 5;

// One coordinate with `decimals` decimals, as "%.Nf" prints it in the C
// locale whatever the process locale is.
std::string Coordinate(double value, int decimals) {
  // The largest double has 309 digits before the point; with a sign, the point and five decimals
  // that makes 316 characters, so the conversion cannot run out of room.
  char buffer[400];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
  // to_chars writes no terminating zero, so the end pointer sets the length.
  return std::string(buffer, result.ptr);
}

}  // namespace

IMPLEMENT_DYNAMIC(Oznacz_dlg, CZdUiDialog)

BEGIN_MESSAGE_MAP(Oznacz_dlg, CZdUiDialog)
ON_BN_CLICKED(IDC_OZNACZ_MARK, MarkPoints)
END_MESSAGE_MAP()

Oznacz_dlg::Oznacz_dlg(CWnd* parent) : CZdUiDialog(IDD, parent) {}

Oznacz_dlg::~Oznacz_dlg() = default;

void Oznacz_dlg::DoDataExchange(CDataExchange* dx) {
  CZdUiDialog::DoDataExchange(dx);
  DDX_Text(dx, IDC_OZNACZ_PREFIX, prefix);
  DDX_Text(dx, IDC_OZNACZ_SUFFIX, suffix);
  DDX_Text(dx, IDC_OZNACZ_START, startNumber);
  DDX_Check(dx, IDC_OZNACZ_AUTONUMBER, autoNumber);
  DDX_CBIndex(dx, IDC_OZNACZ_PRECISION, precisionIndex);
  DDX_Control(dx, IDC_OZNACZ_PRECISION, precisionCombo);
}

BOOL Oznacz_dlg::OnInitDialog() {
  // The base call comes first because the captions below need the controls to exist.
  CZdUiDialog::OnInitDialog();
  SetDlgItemText(IDC_OZNACZ_CLOSE, LoadResString(IDS_CLOSE_MARKING));
  SetDlgItemText(IDC_OZNACZ_MARK, LoadResString(IDS_MARK));
  SetDlgItemText(IDC_OZNACZ_PREFIX_LABEL, LoadResString(IDS_PREFIX));
  SetDlgItemText(IDC_OZNACZ_SUFFIX_LABEL, LoadResString(IDS_SUFFIX));
  SetDlgItemText(IDC_OZNACZ_START_LABEL, LoadResString(IDS_START_NUMBER));
  SetDlgItemText(IDC_OZNACZ_AUTONUMBER, LoadResString(IDS_NUMBERING_ON));
  SetDlgItemText(IDC_OZNACZ_PRECISION_LABEL, LoadResString(IDS_LABEL_PRECISION));
  return TRUE;
}

std::string Oznacz_dlg::MarkText(const std::string& prefix, const std::string& suffix, int number,
                                 bool numbered, int decimals, const ZcGePoint3d& ucsPoint) {
  decimals = std::clamp(decimals, 0, kPrecisionCount - 1);
  std::string text = prefix;
  if (numbered) text += FormatInt(number);
  text += suffix;
  // The blank before the line break is part of the name line, so with no prefix, number or suffix
  // that line is a single blank.
  text += " \nx = " + Coordinate(ucsPoint.x, decimals);
  text += "\ny = " + Coordinate(ucsPoint.y, decimals);
  text += "\nz = " + Coordinate(ucsPoint.z, decimals);
  return text;
}

void Oznacz_dlg::MarkPoints() {
  // Kept before the exchange overwrites the index, as the fallback for typed text that matches no
  // entry.
  const int previousPrecision = precisionIndex;
  UpdateData(TRUE);
  if (precisionIndex < 0 || precisionIndex >= kPrecisionCount) {
    // A precision typed into the combo's edit part: an entry's text counts
    // as that entry; anything else keeps the precision used before.
    const int typed =
        precisionCombo.FindStringExact(-1, GetDlgItemText(IDC_OZNACZ_PRECISION).c_str());
    precisionIndex = typed >= 0 && typed < kPrecisionCount ? typed : previousPrecision;
  }

  BeginEditorCommand();
  for (;;) {
    ZcGePoint3d point;
    // Any status other than RTNORM ends the run, a cancelled prompt as well as an empty answer.
    if (GetPointByPromptId(point, IDS_PROMPT_POINT) != RTNORM) break;
    const std::string text =
        MarkText(prefix, suffix, startNumber, autoNumber != 0, precisionIndex, WcsToUcs(point));
    // Without a label the pass still draws its point and uses up its number.
    if (ZcDbMText* label = CreateMText(text, point, GetTextSize(), kMiddleCenter)) {
      label->setAttachment(ZcDbMText::kTopLeft);
      // The new label is open at this point; left open, it would block later access to it.
      label->close();
    }
    CreatePointEntity(point);
    // Counted on every pass, numbered or not; wraps instead of overflowing.
    startNumber = static_cast<int>(static_cast<unsigned>(startNumber) + 1u);
  }
  CompleteEditorCommand(TRUE);
}
