/*
 * Drives the dialog with scripted clicks and keys and checks the strings it leaves behind. Two
 * tests run a dialog object through the fixture; the last one calls the asking function, which
 * builds its own dialog, and so installs the scripted input itself.
 */
#include "dialogs/message_edit_dlg.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/module_dialog_test.h"
#include "platform/host/input.h"
#include "platform/window/resources.h"
#include "resources/embedded.h"
#include "resources/resource.h"

namespace {

using MessageEditDlgTest = ModuleDialogTest;

TEST_F(MessageEditDlgTest, ValueBoxTakesDigitsOnlyAndMessageKeepsItsLineBreaks) {
  Message_Edit_dlg dialog;
  dialog.messageText = LoadResString(IDS_GRID_X_TOO_DENSE);
  dialog.valueText = "2.500000";
  // Typing into the message box changes nothing; in the value box the point
  // and the minus sign are refused and the digits appended.
  const INT_PTR result =
      Run(dialog, {"click 8102", "type abc", "click 8101", "key END", "type 1.-2", "click 1"});
  EXPECT_EQ(result, IDOK);
  // An unexhausted script shows that the click on button 1 closed the dialog, not the Escape given
  // at the end of input.
  EXPECT_FALSE(zchost::InputExhausted());
  EXPECT_EQ(dialog.messageText, "Siatka X zbyt gęsta. \r\nMinimalna odległość wynosi:");
  EXPECT_EQ(dialog.valueText, "2.50000012");
}

TEST_F(MessageEditDlgTest, CancelKeepsTheGivenValueAndTheDialogShowsAgain) {
  Message_Edit_dlg dialog;
  dialog.messageText = "pierwszy";
  dialog.valueText = "7";
  EXPECT_EQ(Run(dialog, {"click 8101", "key END", "type 9", "click 2"}), IDCANCEL);
  EXPECT_EQ(dialog.valueText, "7");
  dialog.messageText = "drugi";
  dialog.valueText = "3";
  EXPECT_EQ(Run(dialog, {"dump", "click 1"}), IDOK);
  EXPECT_EQ(dialog.valueText, "3");
  // The transcript is searched because messageText alone would not show that the second run
  // displayed the new message.
  EXPECT_NE(shown_.find("drugi"), std::string::npos) << shown_;
}

TEST_F(MessageEditDlgTest, GridQuestionReturnsTheEditedValueOrCancel) {
  struct Case {
    std::vector<std::string> script;
    bool confirmed;
    const char* value;
  };
  const Case cases[] = {
      {{"click 8101", "key END", "type 5", "click 1"}, true, "2.5000005"},
      {{"key ESC"}, false, "2.500000"},
      {{}, false, "2.500000"},  // the end of input is Escape
  };
  for (const Case& c : cases) {
    zchost::ScriptInput input(c.script);
    zchost::SetInputSource(&input);
    // Starts afresh on each pass, since a confirmed case changes it.
    std::string value = "2.500000";
    EXPECT_EQ(AskValueInMessageEditDlg("Siatka", value), c.confirmed) << c.script.size();
    EXPECT_EQ(value, c.value);
    // The source is a local of this pass and must be unhooked before it is destroyed.
    zchost::SetInputSource(nullptr);
    zchost::ResetInputExhausted();
  }
}

}  // namespace
