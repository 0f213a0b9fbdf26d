// The byte stream of a DXF file being written.
//
// The DXF library writes the header, the tables and the objects through four
// virtual calls of its writer class (reals, integers, hex handles, strings);
// DxfOutput implements them. The entity bodies, which are nearly all of a
// large drawing, are written through the direct calls below: no virtual call
// and no string copy per group, the group code's text from a table, numbers
// formatted with std::to_chars straight into one large buffer that goes to
// the file in big blocks. Every real is written in its shortest exact form:
// the library's own stream writer prints reals with a fixed sixteen-decimal
// format into a small stack buffer (large values overflow it, tiny ones lose
// every digit) and flushes after each real.
#ifndef RIRUDIR_APP_CADHOST_DXF_DXF_OUTPUT_H_
#define RIRUDIR_APP_CADHOST_DXF_DXF_OUTPUT_H_

#include <dxflib/dl_writer_ascii.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace cadhost {

// Appends the shortest text that reads back as exactly `value`, always with a
// decimal point or an exponent ("1.0", "0.1", "1e+300"). A value that is not
// finite is written as 0.0 and counted by the caller (see DxfOutput).
void AppendReal(std::string& out, double value);

class DxfOutput : public DL_WriterA {
 public:
  // Writes to `file`, which stays owned by the caller; nothing is written
  // before the first Flush or until the buffer fills.
  DxfOutput(std::FILE* file, DL_Codes::version version);
  // Writes into memory: a part of a file formatted apart (see WriteParts),
  // read back with Text().
  explicit DxfOutput(DL_Codes::version version);
  ~DxfOutput() override;

  // What a memory output holds (after a Flush).
  std::string_view Text() const { return memory_; }
  // Empties a memory output, keeping its room.
  void Clear();
  // Writes what the memory output `part` holds, and takes over its count
  // of values that were not finite.
  void Append(const DxfOutput& part);

  void dxfReal(int gc, double value) const override { Real(gc, value); }
  void dxfInt(int gc, int value) const override { Int(gc, value); }
  void dxfHex(int gc, int value) const override {
    Hex(gc, Renumbered(static_cast<unsigned>(value)));
  }
  void dxfString(int gc, const char* value) const override;
  void dxfString(int gc, const std::string& value) const override;

  // One group each: a real, an integer, a handle in hexadecimal.
  void Real(int gc, double value) const {
    Room(kNumberGroup);
    PutCode(gc);
    PutReal(value);
  }
  void Int(int gc, long value) const;
  void Hex(int gc, unsigned long value) const;
  // Three groups: x under `gc`, y under gc + 10, z under gc + 20.
  void Point(int gc, double x, double y, double z) const {
    Real(gc, x);
    Real(gc + 10, y);
    Real(gc + 20, z);
  }
  // A string group whose value is written as given (already checked to hold
  // no line break).
  void Group(int gc, std::string_view value) const;
  // A string group; control characters in `value` are written in caret form.
  void String(int gc, std::string_view value) const;
  // Whole group lines written as given ("100\nAcDbLine\n").
  void Lines(std::string_view lines) const;

  // Handles the library writes (through dxfHex) that are to be written as
  // others, `from` as `to` each: the library gives some records fixed
  // handles, where a drawing opened from a file keeps the file's. Empty
  // (the usual) writes what the library gives.
  void SetRenumbering(std::vector<std::pair<unsigned long, unsigned long>> pairs) {
    renumbering_ = std::move(pairs);
  }

  // The next handle of the library's counter, taken.
  unsigned long TakeHandle() { return m_handle++; }
  // The handle the next call to handle() or TakeHandle() will use.
  void SetNextHandle(unsigned long handle) { m_handle = handle; }

  // Runs `write` and hands back the bytes it wrote instead of keeping them
  // for the file, so that a run of groups repeated in many records is
  // formatted once. REQUIRES: `write` writes less than `bound` bytes, and
  // bound <= kMaxCapture.
  static constexpr std::size_t kMaxCapture = 1 << 18;
  std::string Capture(std::size_t bound, const std::function<void()>& write) const;

  // Writes what is buffered. Returns false when the file refused a write
  // (disk full, closed pipe); later writes are then dropped.
  bool Flush() const;
  bool Failed() const { return failed_; }

  // How many reals were not finite and were written as 0.0.
  long NonFiniteCount() const { return non_finite_; }

 private:
  // Room enough for any group code line and a number's line.
  static constexpr std::size_t kNumberGroup = 64;
  static constexpr std::size_t kCapacity = 1 << 20;
  // A memory output's buffer is smaller: it is copied out often.
  static constexpr std::size_t kMemoryCapacity = 1 << 16;

  // Makes room for `bytes` more, writing the buffer out when it is too full;
  // a longer piece than the buffer holds is written directly (see Put).
  void Room(std::size_t bytes) const {
    if (size_ + bytes > capacity_) Flush();
  }
  void Put(std::string_view text) const;
  // Writes `size` bytes to the file (failed_ set when it refuses them).
  void WriteOut(const char* data, std::size_t size) const;
  // How much is written between the hints that start the file's writing
  // to the disk (see WriteOut).
  static constexpr std::size_t kWriteback = std::size_t{8} << 20;
  void PutCode(int gc) const;
  void PutReal(double value) const;

  unsigned long Renumbered(unsigned long handle) const {
    for (const auto& [from, to] : renumbering_) {
      if (from == handle) return to;
    }
    return handle;
  }

  std::FILE* file_;
  std::vector<std::pair<unsigned long, unsigned long>> renumbering_;
  mutable std::string memory_;  // what a memory output holds
  std::size_t capacity_;
  std::unique_ptr<char[]> data_;
  mutable std::size_t size_ = 0;
  mutable bool failed_ = false;
  mutable long non_finite_ = 0;
  mutable std::size_t unstarted_ = 0;  // written since the last writeback hint
};

// Writes `count` parts to `out`, in order: format(i, into) writes part i
// into `into`. A part for which alone(i) is true is formatted on the
// calling thread, straight into `out`; the others are formatted on the
// machine's other cores, several at a time, into memory outputs (which
// start at the handle `first_handle(i)`), and written in their place. The
// bytes are those of formatting every part in order on one thread; `format`
// must touch nothing shared for a part that is not alone. With one core, or
// `threads` 1, every part is formatted alone.
void WriteParts(DxfOutput& out, std::size_t count, unsigned threads,
                const std::function<bool(std::size_t)>& alone,
                const std::function<unsigned long(std::size_t)>& first_handle,
                const std::function<void(std::size_t, DxfOutput&)>& format);

// A handle as a position of the host's progress meter, and the meter moved
// to the next handle of `out` (on the thread that started the meter only).
int ProgressPosition(unsigned long handle);
void ShowProgress(const DxfOutput& out);

// The number of threads the DXF writer gives WriteParts: a few of the
// machine's cores (at least 1), or what SetDxfWriterThreads set.
unsigned DxfWriterThreads();
// Sets that number for this process (0: the machine's again); for tests
// and benchmarks that compare the writer on one thread and on several.
void SetDxfWriterThreads(unsigned threads);

// Returns `text` with every control character (a line break, a tab...)
// written in the DXF caret form ("^J", "^I"), so that no value can break the
// line structure of the file, and a caret that would read as such a form
// ("^J" typed as two characters) as "^ ", the caret's own form.
std::string EscapeControlCharacters(std::string_view text);

}  // namespace cadhost

#endif  // RIRUDIR_APP_CADHOST_DXF_DXF_OUTPUT_H_
