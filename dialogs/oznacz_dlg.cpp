#include "dialogs/oznacz_dlg.h"

#include <algorithm>
#include <charconv>

#include "cad/entities.h"
#include "cad/input.h"
#include "cad/symbol_tables.h"
#include "cad/text.h"

namespace {

enum : int {
  kIdPrefix = 8073,
  kIdPrefixLabel = 8074,
  kIdSuffix = 8075,
  kIdSuffixLabel = 8076,
  kIdStartNumber = 8077,
  kIdStartNumberLabel = 8078,
  kIdAutoNumber = 8079,
  kIdPrecision = 8080,
  kIdPrecisionLabel = 8081,
};

constexpr unsigned kPromptPoint = 1009;
constexpr int kMiddleCenter = 5;

// One coordinate with `decimals` decimals, as "%.Nf" prints it in the C
// locale whatever the process locale is.
std::string Coordinate(double value, int decimals) {
  char buffer[400];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
  return std::string(buffer, result.ptr);
}

}  // namespace

IMPLEMENT_DYNAMIC(Oznacz_dlg, CZdUiDialog)

BEGIN_MESSAGE_MAP(Oznacz_dlg, CZdUiDialog)
ON_BN_CLICKED(IDOK, MarkPoints)
END_MESSAGE_MAP()

Oznacz_dlg::Oznacz_dlg(CWnd* parent) : CZdUiDialog(IDD, parent) {}

Oznacz_dlg::~Oznacz_dlg() = default;

void Oznacz_dlg::DoDataExchange(CDataExchange* dx) {
  CZdUiDialog::DoDataExchange(dx);
  DDX_Text(dx, kIdPrefix, prefix);
  DDX_Text(dx, kIdSuffix, suffix);
  DDX_Text(dx, kIdStartNumber, startNumber);
  DDX_Check(dx, kIdAutoNumber, autoNumber);
  DDX_CBIndex(dx, kIdPrecision, precisionIndex);
  DDX_Control(dx, kIdPrecision, precisionCombo);
}

BOOL Oznacz_dlg::OnInitDialog() {
  CZdUiDialog::OnInitDialog();
  SetDlgItemText(IDCANCEL, LoadResString(1010));
  SetDlgItemText(IDOK, LoadResString(7070));
  SetDlgItemText(kIdPrefixLabel, LoadResString(7071));
  SetDlgItemText(kIdSuffixLabel, LoadResString(7072));
  SetDlgItemText(kIdStartNumberLabel, LoadResString(7073));
  SetDlgItemText(kIdAutoNumber, LoadResString(7074));
  SetDlgItemText(kIdPrecisionLabel, LoadResString(7054));
  return TRUE;
}

std::string Oznacz_dlg::MarkText(const std::string& prefix, const std::string& suffix, int number,
                                 bool numbered, int decimals, const ZcGePoint3d& ucsPoint) {
  decimals = std::clamp(decimals, 0, kPrecisionCount - 1);
  std::string text = prefix;
  if (numbered) text += FormatInt(number);
  text += suffix;
  text += " \nx = " + Coordinate(ucsPoint.x, decimals);
  text += "\ny = " + Coordinate(ucsPoint.y, decimals);
  text += "\nz = " + Coordinate(ucsPoint.z, decimals);
  return text;
}

void Oznacz_dlg::MarkPoints() {
  const int previousPrecision = precisionIndex;
  UpdateData(TRUE);
  if (precisionIndex < 0 || precisionIndex >= kPrecisionCount) {
    // A precision typed into the combo's edit part: an entry's text counts
    // as that entry; anything else keeps the precision used before.
    const int typed = precisionCombo.FindStringExact(-1, GetDlgItemText(kIdPrecision).c_str());
    precisionIndex = typed >= 0 && typed < kPrecisionCount ? typed : previousPrecision;
  }

  BeginEditorCommand();
  for (;;) {
    ZcGePoint3d point;
    if (GetPointByPromptId(point, kPromptPoint) != RTNORM) break;
    const std::string text =
        MarkText(prefix, suffix, startNumber, autoNumber != 0, precisionIndex, WcsToUcs(point));
    if (ZcDbMText* label = CreateMText(text, point, GetTextSize(), kMiddleCenter)) {
      label->setAttachment(ZcDbMText::kTopLeft);
      label->close();
    }
    CreatePointEntity(point);
    // Counted on every pass, numbered or not; wraps instead of overflowing.
    startNumber = static_cast<int>(static_cast<unsigned>(startNumber) + 1u);
  }
  CompleteEditorCommand(TRUE);
}
