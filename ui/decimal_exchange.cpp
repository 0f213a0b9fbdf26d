#include "ui/decimal_exchange.h"

#include <charconv>
#include <cmath>

#include "cad/text.h"
#include "platform/window/boxes.h"

namespace {

// The whole text, blanks around it allowed, as one finite decimal number.
bool ReadDecimal(const std::string& text, double& value) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return false;
  const std::size_t last = text.find_last_not_of(" \t");
  std::string t = WithDecimalPoint(text.substr(first, last - first + 1));
  if (t.front() == '+') t.erase(0, 1);
  double v = 0;
  const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  if (ec != std::errc() || end != t.data() + t.size() || !std::isfinite(v)) return false;
  value = v;
  return true;
}

}  // namespace

void DDX_Decimal(CDataExchange* dx, int id, double& value) {
  if (!dx->m_bSaveAndValidate) {
    DDX_Text(dx, id, value);
    return;
  }
  CWnd* edit = CWnd::FromHandle(dx->PrepareEditCtrl(id));
  double v = value;
  if (!ReadDecimal(edit->GetWindowText(), v)) {
    AfxMessageBox("Wpisz liczbę.", MB_OK | MB_ICONEXCLAMATION);
    dx->Fail();
  }
  value = v;
}
