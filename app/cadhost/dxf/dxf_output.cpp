#include "app/cadhost/dxf/dxf_output.h"

#include <fcntl.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <climits>
#include <charconv>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/host/progress.h"
#include "platform/win32/cores.h"

namespace cadhost {
namespace {

// Writes the shortest exact text of a finite `value` at `out` (room for 32
// characters) with a decimal point or an exponent; returns its end.
char* FormatReal(char* out, double value) {
  auto [end, ec] = std::to_chars(out, out + 32, value);
  if (ec != std::errc()) {
    std::memcpy(out, "0.0", 3);
    return out + 3;
  }
  // Readers that expect a real want to see one: "5" becomes "5.0".
  for (const char* c = out; c != end; ++c) {
    if (*c == '.' || *c == 'e') return end;
  }
  end[0] = '.';
  end[1] = '0';
  return end + 2;
}

// True for a caret that a reader would take for the start of a caret form
// ("^J"): it is written "^ ".
bool IsCaretForm(std::string_view text, std::size_t i) {
  if (text[i] != '^' || i + 1 >= text.size()) return false;
  char next = text[i + 1];
  return next == ' ' || next == '?' || (next >= '@' && next <= '_');
}

bool HasControlCharacter(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    auto u = static_cast<unsigned char>(text[i]);
    if (u < 0x20 || u == 0x7f || IsCaretForm(text, i)) return true;
  }
  return false;
}

// The text of a group code line, right-aligned in three columns as CAD
// programs write them ("  0\n", " 10\n", "1001\n").
struct CodeText {
  char text[8];
  std::uint8_t length;
};

CodeText MakeCode(int gc) {
  CodeText code{};
  char digits[16];
  auto [end, ec] = std::to_chars(digits, digits + sizeof digits, gc);
  (void)ec;
  int n = static_cast<int>(end - digits);
  int pad = n < 3 ? 3 - n : 0;
  if (n + pad + 1 > static_cast<int>(sizeof code.text))
    n = static_cast<int>(sizeof code.text) - 1 - pad;
  for (int i = 0; i < pad; ++i) code.text[i] = ' ';
  std::memcpy(code.text + pad, digits, static_cast<std::size_t>(n));
  code.text[pad + n] = '\n';
  code.length = static_cast<std::uint8_t>(pad + n + 1);
  return code;
}

// Group codes run from 0 to 1071; the table covers them all.
constexpr int kCodes = 1072;

const std::array<CodeText, kCodes>& CodeTable() {
  static const std::array<CodeText, kCodes> table = [] {
    std::array<CodeText, kCodes> t{};
    for (int gc = 0; gc < kCodes; ++gc) t[static_cast<std::size_t>(gc)] = MakeCode(gc);
    return t;
  }();
  return table;
}

}  // namespace

void AppendReal(std::string& out, double value) {
  if (!std::isfinite(value)) {
    out += "0.0";
    return;
  }
  char text[40];
  out.append(text, FormatReal(text, value));
}

int ProgressPosition(unsigned long handle) {
  return static_cast<int>(std::min<unsigned long>(handle, INT_MAX));
}

void ShowProgress(const DxfOutput& out) {
  zcedSetStatusBarProgressMeterPos(ProgressPosition(out.getNextHandle()));
}

namespace {
std::atomic<unsigned> g_writer_threads{0};
}  // namespace

void SetDxfWriterThreads(unsigned threads) {
  g_writer_threads = threads;
}

unsigned DxfWriterThreads() {
  if (unsigned set = g_writer_threads; set > 0) return set;
  // The formatting is a small part of a machine's work: a few cores are
  // plenty, and leave the rest to others.
  unsigned cores = zcwin32::UsableCores();
  return cores < 2 ? 1 : cores > 8 ? 8 : cores;
}

void WriteParts(DxfOutput& out, std::size_t count, unsigned threads,
                const std::function<bool(std::size_t)>& alone,
                const std::function<unsigned long(std::size_t)>& first_handle,
                const std::function<void(std::size_t, DxfOutput&)>& format) {
  if (threads <= 1) {
    for (std::size_t i = 0; i < count; ++i) {
      out.SetNextHandle(first_handle(i));
      format(i, out);
    }
    return;
  }
  // The workers take the parts that are not alone in order, each into a
  // slot of a ring of memory outputs (part n into slot n % slots, free once
  // part n - slots is written); the calling thread writes the parts in
  // order as they are done, formatting the alone ones itself. Two slots a
  // worker keep them busy while parts are written; the ring's outputs keep
  // their room from part to part (each holds a whole part).
  const std::size_t slots = 2 * static_cast<std::size_t>(threads);
  constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  std::vector<std::unique_ptr<DxfOutput>> ring(slots);
  for (auto& part : ring) part = std::make_unique<DxfOutput>(DL_Codes::AC1015);
  std::mutex mutex;
  // Workers wait for a free slot, the calling thread for the part it
  // writes next; each slot has its own pair of signals, so that a slot made
  // free or a part done wakes only the thread that waits for it.
  std::vector<std::condition_variable> slot_freed(slots), part_done(slots);
  std::vector<std::size_t> done(slots, kNone);  // the part each slot holds, once formatted
  std::size_t next = 0, written = 0;
  bool stop = false;
  std::exception_ptr error;
  auto work = [&] {
    for (;;) {
      std::size_t n;
      {
        std::unique_lock<std::mutex> lock(mutex);
        while (next < count && alone(next)) ++next;
        if (next >= count || stop) return;
        n = next++;
        slot_freed[n % slots].wait(lock, [&] { return n < written + slots || stop; });
        if (stop) return;
      }
      DxfOutput& part = *ring[n % slots];
      std::exception_ptr failed;
      try {
        part.Clear();
        part.SetNextHandle(first_handle(n));
        format(n, part);
        part.Flush();
      } catch (...) {
        failed = std::current_exception();
      }
      std::lock_guard<std::mutex> lock(mutex);
      if (failed != nullptr && error == nullptr) error = failed;
      done[n % slots] = n;
      // A failure ends the wait for whichever part the calling thread waits.
      if (failed != nullptr) {
        for (std::condition_variable& part : part_done) part.notify_one();
      } else {
        part_done[n % slots].notify_one();
      }
    }
  };
  std::vector<std::thread> workers;
  for (unsigned t = 0; t < threads; ++t) workers.emplace_back(work);
  auto finish = [&] {
    {
      std::lock_guard<std::mutex> lock(mutex);
      stop = true;
      for (std::condition_variable& freed : slot_freed) freed.notify_all();
    }
    for (std::thread& worker : workers) worker.join();
  };
  try {
    for (std::size_t i = 0; i < count; ++i) {
      if (alone(i)) {
        out.SetNextHandle(first_handle(i));
        format(i, out);
      } else {
        std::unique_lock<std::mutex> lock(mutex);
        part_done[i % slots].wait(lock, [&] { return done[i % slots] == i || error != nullptr; });
        // What failed on a worker fails the save as it would have failed
        // on the calling thread.
        if (error != nullptr) std::rethrow_exception(error);
        lock.unlock();
        out.Append(*ring[i % slots]);
      }
      std::lock_guard<std::mutex> lock(mutex);
      written = i + 1;
      slot_freed[i % slots].notify_all();
    }
  } catch (...) {
    finish();
    throw;
  }
  finish();
}

std::string EscapeControlCharacters(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7f) {
      out += '^';
      out += u == 0x7f ? '?' : static_cast<char>(u + 0x40);
    } else if (IsCaretForm(text, i)) {
      out += "^ ";
    } else {
      out += c;
    }
  }
  return out;
}

// The library's writer opens a stream on the file name it is given; an empty
// name opens nothing, and that stream is never used.
DxfOutput::DxfOutput(std::FILE* file, DL_Codes::version version)
    : DL_WriterA("", version), file_(file), capacity_(kCapacity), data_(new char[kCapacity]) {}

DxfOutput::DxfOutput(DL_Codes::version version)
    : DL_WriterA("", version),
      file_(nullptr),
      capacity_(kMemoryCapacity),
      data_(new char[kMemoryCapacity]) {}

DxfOutput::~DxfOutput() {
  Flush();
}

void DxfOutput::Clear() {
  memory_.clear();
  size_ = 0;
  non_finite_ = 0;
}

void DxfOutput::Append(const DxfOutput& part) {
  part.Flush();
  non_finite_ += part.non_finite_;
  if (file_ == nullptr || part.memory_.size() < kCapacity / 8) {
    Put(part.memory_);
    return;
  }
  // A large part goes to the file as it is, after what is buffered, rather
  // than copied through the buffer.
  if (size_ > 0) WriteOut(data_.get(), size_);
  size_ = 0;
  WriteOut(part.memory_.data(), part.memory_.size());
}

bool DxfOutput::Flush() const {
  if (file_ == nullptr) {
    memory_.append(data_.get(), size_);
    size_ = 0;
    return true;
  }
  if (size_ > 0) WriteOut(data_.get(), size_);
  size_ = 0;
  if (!failed_ && std::fflush(file_) != 0) failed_ = true;
  return !failed_;
}

// Once there is room for `bound` bytes, the groups `write` adds cannot make
// the buffer go to the file before they are taken back out.
std::string DxfOutput::Capture(std::size_t bound, const std::function<void()>& write) const {
  Room(std::min(bound, kMaxCapture));
  const std::size_t from = size_;
  write();
  std::string out(data_.get() + from, size_ - from);
  size_ = from;
  return out;
}

void DxfOutput::WriteOut(const char* data, std::size_t size) const {
  if (failed_) return;
  if (std::fwrite(data, 1, size, file_) != size) {
    failed_ = true;
    return;
  }
  // The system is asked to start writing what a large file holds so far,
  // so that the save's final flush to the disk (an atomic save's) waits
  // for little; it is only a hint, and the flush reports any failure.
  unstarted_ += size;
  if (unstarted_ >= kWriteback) {
    unstarted_ = 0;
    if (std::fflush(file_) == 0) ::sync_file_range(fileno(file_), 0, 0, SYNC_FILE_RANGE_WRITE);
  }
}

void DxfOutput::Put(std::string_view text) const {
  Room(text.size());
  if (text.size() > capacity_) {
    // A value longer than the whole buffer goes straight to the file.
    if (file_ == nullptr) {
      memory_.append(text);
      return;
    }
    WriteOut(text.data(), text.size());
    return;
  }
  std::memcpy(data_.get() + size_, text.data(), text.size());
  size_ += text.size();
}

void DxfOutput::PutCode(int gc) const {
  if (gc >= 0 && gc < kCodes) {
    const CodeText& code = CodeTable()[static_cast<std::size_t>(gc)];
    std::memcpy(data_.get() + size_, code.text, sizeof code.text);
    size_ += code.length;
    return;
  }
  CodeText code = MakeCode(gc);
  std::memcpy(data_.get() + size_, code.text, code.length);
  size_ += code.length;
}

void DxfOutput::PutReal(double value) const {
  char* out = data_.get() + size_;
  char* end;
  if (std::isfinite(value)) {
    end = FormatReal(out, value);
  } else {
    ++non_finite_;
    std::memcpy(out, "0.0", 3);
    end = out + 3;
  }
  *end++ = '\n';
  size_ = static_cast<std::size_t>(end - data_.get());
}

void DxfOutput::Int(int gc, long value) const {
  Room(kNumberGroup);
  PutCode(gc);
  char* out = data_.get() + size_;
  char* end = std::to_chars(out, out + 24, value).ptr;
  *end++ = '\n';
  size_ = static_cast<std::size_t>(end - data_.get());
}

void DxfOutput::Hex(int gc, unsigned long value) const {
  Room(kNumberGroup);
  PutCode(gc);
  char* out = data_.get() + size_;
  char* end = std::to_chars(out, out + 24, value, 16).ptr;
  for (char* c = out; c != end; ++c) {
    if (*c >= 'a' && *c <= 'f') *c = static_cast<char>(*c - 'a' + 'A');
  }
  *end++ = '\n';
  size_ = static_cast<std::size_t>(end - data_.get());
}

void DxfOutput::Group(int gc, std::string_view value) const {
  if (value.size() <= capacity_ - kNumberGroup) {
    Room(kNumberGroup + value.size());
    PutCode(gc);
    std::memcpy(data_.get() + size_, value.data(), value.size());
    size_ += value.size();
    data_[size_++] = '\n';
    return;
  }
  Room(kNumberGroup);
  PutCode(gc);
  Put(value);
  Put("\n");
}

void DxfOutput::String(int gc, std::string_view value) const {
  if (HasControlCharacter(value)) {
    Group(gc, EscapeControlCharacters(value));
  } else {
    Group(gc, value);
  }
}

void DxfOutput::Lines(std::string_view lines) const {
  Put(lines);
}

void DxfOutput::dxfString(int gc, const char* value) const {
  String(gc, value == nullptr ? std::string_view() : std::string_view(value));
}

void DxfOutput::dxfString(int gc, const std::string& value) const {
  String(gc, value);
}

}  // namespace cadhost
