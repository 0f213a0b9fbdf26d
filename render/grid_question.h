// The question the grid density check asks when a grid unit is too small.
//
// Chart rendering sits below the dialogs, so it does not show a dialog
// itself: whoever draws a chart installs the question (the text edit dialog,
// dialogs/message_edit_dlg.h, or a test's scripted answers) for the time of
// the drawing.
#ifndef RIRUDIR_RENDER_GRID_QUESTION_H_
#define RIRUDIR_RENDER_GRID_QUESTION_H_

#include <functional>
#include <string>

// Shows `message` with `value` proposed for editing. Returns true with the
// user's text in `value` when confirmed, false when cancelled or closed.
using GridUnitQuestion = std::function<bool(const std::string& message, std::string& value)>;

// The installed question; with none installed every question counts as
// cancelled, so an unattended drawing refuses a too dense grid instead of
// drawing it.
const GridUnitQuestion& CurrentGridUnitQuestion();

// Installs `question` for the lifetime of this object and restores the
// previous one afterwards.
class ScopedGridUnitQuestion {
 public:
  explicit ScopedGridUnitQuestion(GridUnitQuestion question);
  ~ScopedGridUnitQuestion();
  ScopedGridUnitQuestion(const ScopedGridUnitQuestion&) = delete;
  ScopedGridUnitQuestion& operator=(const ScopedGridUnitQuestion&) = delete;

 private:
  GridUnitQuestion previous_;
};

#endif  // RIRUDIR_RENDER_GRID_QUESTION_H_
