// The progress meter of the host's status bar, for long steps of a command:
// reading a large file, drawing many entities, writing the drawing.
//
// This host has no status bar. When its standard error is a terminal the
// meter is one line there ("label: 45%"), written over in place at most a
// few times a second and only once the step has taken a quarter of a
// second, then wiped when the status bar is restored; when standard error
// is no terminal (a pipe, a file, a test) nothing is shown at all.
#ifndef RIRUDIR_PLATFORM_HOST_PROGRESS_H_
#define RIRUDIR_PLATFORM_HOST_PROGRESS_H_

#include <chrono>
#include <functional>
#include <string>

// Starts a meter named `label` running from `minPos` to `maxPos`. Returns 0,
// or -1 (and shows nothing) when maxPos <= minPos or `label` is null.
int zcedSetStatusBarProgressMeter(const char* label, int minPos, int maxPos);
// Moves the meter to `pos` (clamped to its range). Returns 0, or -1 when no
// meter runs or the call comes from another thread than the one that
// started it. Cheap enough to be called for every item of a large step.
int zcedSetStatusBarProgressMeterPos(int pos);
// Ends the meter and wipes its line.
void zcedRestoreStatusBar();

namespace zchost::detail {

// The meter's logic, apart from the terminal and the clock so that tests
// can drive it: `write` gets each text to put out.
class ProgressLine {
 public:
  using Clock = std::function<std::chrono::steady_clock::time_point()>;
  ProgressLine(std::function<void(const std::string&)> write, Clock now);
  bool Start(const char* label, int minPos, int maxPos);
  bool Move(int pos);
  void End();

 private:
  std::function<void(const std::string&)> write_;
  Clock now_;
  bool running_ = false;
  bool shown_ = false;
  std::string label_;
  int min_ = 0, max_ = 0;
  int permille_ = -1;
  std::chrono::steady_clock::time_point started_, lastShown_;
};

}  // namespace zchost::detail

#endif  // RIRUDIR_PLATFORM_HOST_PROGRESS_H_
