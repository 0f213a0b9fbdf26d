// Test fixture for the chart dialog: the module's resources, a fresh
// drawing with its open-object check, and modal runs whose script may hold
// checks and actions of the test between the dialog's input lines. Every
// script ends, and the end of input closes the dialog, so no test can hang.
#ifndef RIRUDIR_DIALOGS_CHART_DIALOG_TEST_H_
#define RIRUDIR_DIALOGS_CHART_DIALOG_TEST_H_

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "dialogs/grafon_dlg.h"
#include "dialogs/module_dialog_test.h"
#include "dialogs/tab_data.h"
#include "dialogs/tabs_data_dlg.h"
#include "platform/host/session.h"
#include "resources/resource.h"

// One step of a script: an input line, or code run when the dialog asks for
// the next line (the dialog's state can be read and changed there).
struct Step {
  Step(const char* line) : line(line) {}  // NOLINT: scripts read as lists of lines
  Step(std::string line) : line(std::move(line)) {}  // NOLINT
  template <typename Fn, typename = std::enable_if_t<std::is_invocable_v<Fn&>>>
  Step(Fn run) : run(std::move(run)) {}  // NOLINT
  std::string line;
  std::function<void()> run;
};

class StepInput : public zchost::InputSource {
 public:
  explicit StepInput(std::vector<Step> steps) : steps_(steps.begin(), steps.end()) {}
  bool NextLine(std::string& line) override {
    while (!steps_.empty() && steps_.front().run) {
      std::function<void()> run = std::move(steps_.front().run);
      steps_.pop_front();
      run();
    }
    if (steps_.empty()) return false;
    line = std::move(steps_.front().line);
    steps_.pop_front();
    return true;
  }

 private:
  std::deque<Step> steps_;
};

class ChartDialogTest : public ModuleDialogTest {
 protected:
  void SetUp() override {
    ModuleDialogTest::SetUp();
    zchost::NewDrawing();
  }
  void TearDown() override {
    for (const zchost::OpenObject& o : zchost::CheckOpenObjects()) {
      ADD_FAILURE() << "left open: " << o.Describe();
    }
    zchost::ForceCloseAll();
    ModuleDialogTest::TearDown();
  }

  // Runs `dialog` modally over `steps`; the dialog's result.
  INT_PTR RunSteps(CDialog& dialog, std::vector<Step> steps) {
    StepInput input(std::move(steps));
    zchost::SetInputSource(&input);
    const INT_PTR result = dialog.DoModal();
    zchost::SetInputSource(nullptr);
    return result;
  }

  // The parts of an open main dialog.
  static TabsData_dlg& Data(Grafon_dlg& dialog) { return *dialog.DataPage(); }
  static TabData& Series(Grafon_dlg& dialog, int index) {
    return Data(dialog).seriesTabs.Page(index);
  }
  static std::size_t EntityCount() { return zchost::ModelSpaceEntities().size(); }
};

#endif  // RIRUDIR_DIALOGS_CHART_DIALOG_TEST_H_
