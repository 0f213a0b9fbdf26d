/*
 * Carries two strings through a modal dialog: the data exchange moves them between members and
 * boxes, and the asking function works on a copy, so the caller's value changes only after IDOK.
 */
#include "dialogs/message_edit_dlg.h"

#include "resources/resource.h"

IMPLEMENT_DYNAMIC(Message_Edit_dlg, CDialog)

BEGIN_MESSAGE_MAP(Message_Edit_dlg, CDialog)
END_MESSAGE_MAP()

Message_Edit_dlg::Message_Edit_dlg(CWnd* parent) : CDialog(IDD_MESSAGE_EDIT, parent) {}

Message_Edit_dlg::~Message_Edit_dlg() = default;

void Message_Edit_dlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Text(dx, IDC_MESSAGE_VALUE, valueText);
  DDX_Text(dx, IDC_MESSAGE_TEXT, messageText);
}

bool AskValueInMessageEditDlg(const std::string& message, std::string& value) {
  Message_Edit_dlg dialog;
  dialog.messageText = message;
  dialog.valueText = value;
  if (dialog.DoModal() != IDOK) return false;
  value = dialog.valueText;
  return true;
}
