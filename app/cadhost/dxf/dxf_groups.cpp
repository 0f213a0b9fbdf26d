#include "app/cadhost/dxf/dxf_groups.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <exception>

#include "app/cadhost/dxf/dxf_scan.h"
#include "platform/win32/cores.h"

namespace cadhost {
namespace {

// A line longer than this is refused rather than held whole.
constexpr std::size_t kMaxLine = 1 << 26;

bool ParseCode(std::string_view text, int* code) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), *code);
  return !text.empty() && ec == std::errc() && end == text.data() + text.size();
}

bool IsLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

// The last line end in [floor, at), or npos.
std::size_t LineEndBefore(std::string_view text, std::size_t at, std::size_t floor) {
  while (at > floor) {
    --at;
    if (text[at] == '\n') return at;
  }
  return std::string_view::npos;
}

// Where `text` is best cut into a chunk and the text carried over: at the
// start of the last "0" line followed by a line that opens with a letter (a
// record type), else of the last line that opens with a space and holds a
// whole number (a group code as writers right-align them), else after the
// last line end; only the lines near the end are looked at, and only line
// ends from `floor` on. npos when there is none.
std::size_t FindCut(std::string_view text, std::size_t floor) {
  constexpr std::size_t kWindow = 1 << 15;
  const std::size_t npos = std::string_view::npos, size = text.size();
  std::size_t last_end = LineEndBefore(text, size, floor);
  if (last_end == npos) return npos;
  std::size_t limit = size > kWindow ? size - kWindow : 0;
  std::size_t code_like = npos;
  for (std::size_t end = last_end; end != npos && end >= limit;) {
    std::size_t before = LineEndBefore(text, end, floor);
    if (before == npos && floor > 0) break;  // the line starts before `floor`
    std::size_t start = before == npos ? 0 : before + 1;
    if (start > 0 && end + 1 < size) {
      std::string_view line = text.substr(start, end - start);
      std::string_view trimmed = TrimDxfLine(line);
      int code = 0;
      if (trimmed == "0" && IsLetter(text[end + 1])) return start;
      if (code_like == npos && !line.empty() && line.front() == ' ' && ParseCode(trimmed, &code))
        code_like = start;
    }
    end = before;
  }
  return code_like != npos ? code_like : last_end + 1;
}

unsigned WorkerCount() {
  // Splitting is a small part of opening a drawing: two cores keep ahead
  // of the thread that builds it.
  unsigned cores = zcwin32::UsableCores();
  return std::clamp(cores / 2, 1u, 2u);
}

}  // namespace

DxfGroupReader::DxfGroupReader(std::FILE* file, std::size_t chunk_bytes)
    : file_(file),
      chunk_bytes_(std::max<std::size_t>(chunk_bytes, 1)),
      ring_(2 * WorkerCount() + 2) {
  Reserve();
}

DxfGroupReader::DxfGroupReader(std::string_view text, std::size_t chunk_bytes)
    : source_(text),
      chunk_bytes_(std::max<std::size_t>(chunk_bytes, 1)),
      ring_(2 * WorkerCount() + 2) {
  Reserve();
}

void DxfGroupReader::Reserve() {
  // The room a chunk of a usual size needs, taken at once on the thread
  // that opens the file (and frees it), so that the pages the reading
  // touched are the ones the next step of the session reuses; the room of
  // a small text is not taken.
  std::size_t bytes = std::min(chunk_bytes_, source_.size());
  if (file_ != nullptr) {
    // What is left of a file that can tell its size, else a chunk.
    long at = std::ftell(file_);
    bytes = chunk_bytes_;
    if (at >= 0 && std::fseek(file_, 0, SEEK_END) == 0) {
      long end = std::ftell(file_);
      if (end >= at) bytes = std::min(chunk_bytes_, static_cast<std::size_t>(end - at));
      std::fseek(file_, at, SEEK_SET);
    }
  }
  for (Chunk& chunk : ring_) {
    chunk.text.Reserve(2 * bytes);
    // A group is at least three bytes ("0\n\n").
    chunk.split.tokens.reserve(2 * bytes / 3 + 1);
  }
}

DxfGroupReader::~DxfGroupReader() {
  Stop();
}

void DxfGroupReader::Stop() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  work_ready_.notify_all();
  for (std::thread& worker : workers_) worker.join();
  workers_.clear();
}

void DxfGroupReader::SplitGroups(std::string_view text, bool first, Split* split) {
  split->tokens.clear();
  split->end = End::kClean;
  split->bad_code.clear();
  const char* data = text.data();
  const std::size_t size = text.size();
  // The next line from `at`, without its line end; `at` moves past it.
  auto next_line = [&](std::size_t* at) {
    const void* found = std::memchr(data + *at, '\n', size - *at);
    std::size_t end = found != nullptr ? static_cast<const char*>(found) - data : size;
    std::string_view line(data + *at, end - *at);
    *at = found != nullptr ? end + 1 : size;
    return line;
  };
  std::size_t at = 0;
  int line = 0;
  while (at < size) {
    std::size_t code_at = at;
    std::string_view code_line = next_line(&at);
    ++line;
    if (first && line == 1) {
      if (code_line.starts_with("\xEF\xBB\xBF")) code_line.remove_prefix(3);
      if (code_line.starts_with("AutoCAD Binary DXF")) {
        split->end = End::kBinary;
        split->stop_line = 1;
        return;
      }
    }
    std::string_view code_text = TrimDxfLine(code_line);
    int code = 0;
    if (!ParseCode(code_text, &code)) {
      split->end = End::kBadCode;
      split->stop_line = line;
      split->bad_code = std::string(code_text.substr(0, 40));
      return;
    }
    if (at >= size) {
      split->end = End::kDangling;
      split->dangling_at = code_at;
      split->dangling_code = code;
      split->stop_line = line;
      return;
    }
    std::string_view value = next_line(&at);
    ++line;
    // A text value keeps its spaces (a text may end in one); record types
    // and variable names, and numbers when they are read, do not. Carriage
    // returns at the end are the line's end, however many a copy between
    // systems left there: a value never ends in one, so none is written back
    // to be taken off again on the next reading.
    while (!value.empty() && value.back() == '\r') value.remove_suffix(1);
    if (code == 0 || code == 9) value = TrimDxfLine(value);
    DxfToken token;
    token.integer = 0;
    token.code = code;
    token.offset = static_cast<std::uint32_t>(value.data() - data);
    token.size = static_cast<std::uint32_t>(value.size());
    token.state = DxfNumber::kNone;
    switch (ValueKindOf(code)) {
      case DxfValueKind::kReal:
        token.real = 0.0;
        token.state = ParseDxfReal(value, &token.real) ? DxfNumber::kReal : DxfNumber::kRealRefused;
        break;
      case DxfValueKind::kInteger:
        token.state = ParseDxfInteger(code, value, &token.integer) ? DxfNumber::kInteger
                                                                   : DxfNumber::kIntegerRefused;
        break;
      case DxfValueKind::kText:
        break;
    }
    split->tokens.push_back(token);
  }
}

std::size_t DxfGroupReader::ReadSome(char* into, std::size_t bytes) {
  if (file_ != nullptr) return std::fread(into, 1, bytes, file_);
  std::size_t n = std::min(bytes, source_.size() - source_at_);
  std::memcpy(into, source_.data() + source_at_, n);
  source_at_ += n;
  return n;
}

void DxfGroupReader::Bytes::Reserve(std::size_t capacity) {
  if (capacity <= capacity_) return;
  capacity = std::max(capacity, 2 * capacity_);
  std::unique_ptr<char[]> bigger(new char[capacity]);
  std::copy(data_.get(), data_.get() + size_, bigger.get());
  data_ = std::move(bigger);
  capacity_ = capacity;
}

void DxfGroupReader::ReadChunk(Chunk* chunk) {
  Bytes& text = chunk->text;
  text.Assign(carry_);
  carry_.clear();
  chunk->last = false;
  // Line ends are looked for from `searched` on. The text starts at a line
  // start, so when none is found it is one line: a line that runs on past
  // kMaxLine is broken there, as one longer than a block always was.
  std::size_t searched = 0;
  for (;;) {
    std::size_t old = text.size();
    char* into = text.Extend(chunk_bytes_);
    std::size_t n = source_end_ ? 0 : ReadSome(into, chunk_bytes_);
    text.Truncate(old + n);
    if (n == 0) {
      source_end_ = true;
      chunk->last = true;
      return;
    }
    std::size_t cut = FindCut(text.view(), searched);
    if (cut == std::string::npos && text.size() >= kMaxLine) {
      *text.Extend(1) = '\n';
      cut = text.size();
    }
    if (cut != std::string::npos) {
      carry_.assign(text.view().substr(cut));
      text.Truncate(cut);
      return;
    }
    searched = text.size();
  }
}

void DxfGroupReader::Fill() {
  const std::size_t ring = ring_.size();
  // Chunk n may take its slot once the chunk before it there is used up.
  while (!all_read_ && read_ + 1 < current_ + ring) {
    Chunk& chunk = ring_[read_ % ring];
    chunk.done = false;
    chunk.first = read_ == 0;
    ReadChunk(&chunk);
    if (chunk.last) all_read_ = true;
    if (read_ == 0 && chunk.last) {
      // A small file is split at once, on this thread.
      SplitGroups(chunk.text.view(), true, &chunk.split);
      chunk.done = true;
      read_ = work_ = 1;
      return;
    }
    if (workers_.empty()) {
      unsigned count = WorkerCount();
      for (unsigned i = 0; i < count; ++i) workers_.emplace_back([this] { Work(); });
    }
    std::lock_guard<std::mutex> lock(mutex_);
    ++read_;
    if (idle_workers_ > 0) work_ready_.notify_one();
  }
}

void DxfGroupReader::Work() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    if (!stopping_ && work_ >= read_) {
      ++idle_workers_;
      work_ready_.wait(lock, [&] { return stopping_ || work_ < read_; });
      --idle_workers_;
    }
    if (stopping_) return;
    Chunk& chunk = ring_[work_ % ring_.size()];
    ++work_;
    lock.unlock();
    std::exception_ptr failed;
    try {
      SplitGroups(chunk.text.view(), chunk.first, &chunk.split);
    } catch (...) {
      failed = std::current_exception();
    }
    lock.lock();
    if (failed != nullptr && failure_ == nullptr) failure_ = failed;
    chunk.done = true;
    if (awaited_ == &chunk || failed != nullptr) split_done_.notify_one();
  }
}

bool DxfGroupReader::Advance() {
  // A group whose code line ends the split in use goes on in the next
  // chunk: that chunk is split again from this line.
  // (Taken before the chunk's slot is read into again.)
  std::string dangling;
  bool repair = split_ != nullptr && split_->end == End::kDangling;
  if (split_ != nullptr) {
    if (repair) dangling = std::string(text_.substr(split_->dangling_at));
    base_line_ += static_cast<int>(2 * split_->tokens.size());
  }
  next_token_ = 0;
  std::size_t n = current_;
  if (all_read_ && n >= read_) return false;
  current_ = n + 1;
  Fill();
  Chunk& chunk = ring_[n % ring_.size()];
  {
    std::unique_lock<std::mutex> lock(mutex_);
    if (work_ == n) {
      // No worker has taken the chunk yet (they are busy, or the machine
      // is): it is split here rather than waited for.
      ++work_;
      lock.unlock();
      SplitGroups(chunk.text.view(), chunk.first, &chunk.split);
      lock.lock();
      chunk.done = true;
    }
    awaited_ = &chunk;
    split_done_.wait(lock, [&] { return chunk.done || failure_ != nullptr; });
    awaited_ = nullptr;
    if (failure_ != nullptr) std::rethrow_exception(failure_);
  }
  at_last_ = chunk.last;
  if (repair) {
    repair_text_ = dangling;
    repair_text_ += chunk.text.view();
    SplitGroups(repair_text_, base_line_ == 0, &repair_);
    split_ = &repair_;
    text_ = repair_text_;
  } else {
    split_ = &chunk.split;
    text_ = chunk.text.view();
  }
  return true;
}

DxfGroupReader::Status DxfGroupReader::Next(DxfGroup* group) {
  while (status_ == Status::kGroup && (split_ == nullptr || next_token_ == split_->tokens.size())) {
    if (split_ != nullptr) {
      switch (split_->end) {
        case End::kBinary:
          status_ = Status::kBinary;
          stop_line_ = 1;
          break;
        case End::kBadCode:
          status_ = Status::kBadCode;
          stop_line_ = base_line_ + split_->stop_line;
          bad_code_ = split_->bad_code;
          break;
        case End::kDangling:
          if (at_last_) {
            status_ = Status::kNoValue;
            stop_line_ = base_line_ + split_->stop_line;
            bad_code_ = std::to_string(split_->dangling_code);
          }
          break;
        case End::kClean:
          if (at_last_) status_ = Status::kEnd;
          break;
      }
      if (status_ != Status::kGroup) break;
    }
    if (!Advance()) status_ = Status::kEnd;
  }
  if (status_ != Status::kGroup) return status_;
  const DxfToken& token = split_->tokens[next_token_];
  group->code = token.code;
  group->line = base_line_ + static_cast<int>(2 * next_token_) + 1;
  group->value = text_.substr(token.offset, token.size);
  group->number = token.number();
  ++next_token_;
  return Status::kGroup;
}

DxfGroupReader::Span DxfGroupReader::Rest() const {
  Span span;
  if (status_ != Status::kGroup || split_ == nullptr || next_token_ == 0) return span;
  span.tokens = split_->tokens.data() + next_token_ - 1;
  span.count = split_->tokens.size() - next_token_ + 1;
  span.text = text_;
  span.first_line = base_line_ + static_cast<int>(2 * (next_token_ - 1)) + 1;
  return span;
}

}  // namespace cadhost
