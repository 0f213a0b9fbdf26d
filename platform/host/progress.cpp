#include "platform/host/progress.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <thread>
#include <utility>

namespace zchost::detail {

namespace {

// Nothing shows for a step shorter than this, and the line changes at most
// once in this time.
constexpr std::chrono::milliseconds kQuiet(250);

}  // namespace

ProgressLine::ProgressLine(std::function<void(const std::string&)> write, Clock now)
    : write_(std::move(write)), now_(std::move(now)) {}

bool ProgressLine::Start(const char* label, int minPos, int maxPos) {
  End();
  if (label == nullptr || maxPos <= minPos) return false;
  running_ = true;
  label_ = label;
  min_ = minPos;
  max_ = maxPos;
  permille_ = -1;
  started_ = now_();
  return true;
}

bool ProgressLine::Move(int pos) {
  if (!running_) return false;
  pos = std::clamp(pos, min_, max_);
  const int permille = static_cast<int>((static_cast<long long>(pos) - min_) * 1000 /
                                        (static_cast<long long>(max_) - min_));
  // The clock is read only when the shown figure could change, so that a
  // call per item stays cheap.
  if (permille == permille_) return true;
  permille_ = permille;
  const auto now = now_();
  if (now - started_ < kQuiet || (shown_ && now - lastShown_ < kQuiet)) return true;
  lastShown_ = now;
  shown_ = true;
  write_("\r" + label_ + ": " + std::to_string(permille / 10) + "%\033[K");
  return true;
}

void ProgressLine::End() {
  if (shown_) write_("\r\033[K");
  running_ = false;
  shown_ = false;
}

namespace {

ProgressLine& Meter() {
  static const bool terminal = isatty(STDERR_FILENO) == 1;
  static ProgressLine line(
      [](const std::string& text) {
        if (!terminal) return;
        std::fputs(text.c_str(), stderr);
        std::fflush(stderr);
      },
      [] { return std::chrono::steady_clock::now(); });
  return line;
}

}  // namespace

}  // namespace zchost::detail

namespace {

// The thread that started the meter; calls from any other thread (a core
// formatting part of a file) leave the meter alone.
std::thread::id meterThread;

bool OnMeterThread() {
  return std::this_thread::get_id() == meterThread;
}

}  // namespace

int zcedSetStatusBarProgressMeter(const char* label, int minPos, int maxPos) {
  meterThread = std::this_thread::get_id();
  return zchost::detail::Meter().Start(label, minPos, maxPos) ? 0 : -1;
}

int zcedSetStatusBarProgressMeterPos(int pos) {
  if (!OnMeterThread()) return -1;
  return zchost::detail::Meter().Move(pos) ? 0 : -1;
}

void zcedRestoreStatusBar() {
  if (!OnMeterThread()) return;
  zchost::detail::Meter().End();
}
