// The text edit dialog (template 8009): a read-only message above one value
// box that takes digits from the keyboard. The caller sets messageText and
// valueText, runs the dialog modally and, when it returns IDOK, reads
// valueText; on cancel valueText keeps the text it was given. The dialog
// knows nothing of what the value means; one object may be shown several
// times in a row with new texts.
#ifndef RIRUDIR_DIALOGS_MESSAGE_EDIT_DLG_H_
#define RIRUDIR_DIALOGS_MESSAGE_EDIT_DLG_H_

#include <string>

#include "platform/window/dialog.h"

class Message_Edit_dlg : public CDialog {
  DECLARE_DYNAMIC(Message_Edit_dlg)

 public:
  explicit Message_Edit_dlg(CWnd* parent = nullptr);
  ~Message_Edit_dlg() override;

  std::string valueText;    // edit 8101
  std::string messageText;  // edit 8102

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  DECLARE_MESSAGE_MAP()
};

// The grid unit question of chart rendering (render/grid_question.h) asked
// through this dialog: `message` in the message box, `value` proposed in the
// value box. True with the edited value on OK; false on cancel or close.
bool AskValueInMessageEditDlg(const std::string& message, std::string& value);

#endif  // RIRUDIR_DIALOGS_MESSAGE_EDIT_DLG_H_
