// The byte stream under the DXF library's writer.
//
// The library formats every group through four virtual calls of its writer
// class (reals, integers, hex handles, strings). DxfOutput implements them
// with exact shortest round-trip number formatting into a large buffer that
// goes to the file in big blocks: the library's own stream writer prints reals
// with a fixed sixteen-decimal format into a small stack buffer (large values
// overflow it, tiny ones lose every digit) and flushes after each real.
#ifndef RIRUDIR_APP_CADHOST_DXF_OUTPUT_H_
#define RIRUDIR_APP_CADHOST_DXF_OUTPUT_H_

#include <dxflib/dl_writer_ascii.h>

#include <cstdio>
#include <string>
#include <string_view>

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
  ~DxfOutput() override;

  void dxfReal(int gc, double value) const override;
  void dxfInt(int gc, int value) const override;
  void dxfHex(int gc, int value) const override;
  void dxfString(int gc, const char* value) const override;
  void dxfString(int gc, const std::string& value) const override;

  // A string group whose value is written as given (already checked to hold
  // no line break).
  void Group(int gc, std::string_view value) const;

  // Writes what is buffered. Returns false when the file refused a write
  // (disk full, closed pipe); later writes are then dropped.
  bool Flush() const;
  bool Failed() const { return failed_; }

  // How many reals were not finite and were written as 0.0.
  long NonFiniteCount() const { return non_finite_; }

  // The handle the next call to handle() will use.
  void SetNextHandle(unsigned long handle) { m_handle = handle; }

 private:
  void Code(int gc) const;
  void Reserve() const {
    if (buffer_.size() >= kFlushSize) Flush();
  }

  static constexpr std::size_t kFlushSize = 1 << 20;
  std::FILE* file_;
  mutable std::string buffer_;
  mutable bool failed_ = false;
  mutable long non_finite_ = 0;
};

// Returns `text` with every control character (a line break, a tab...)
// written in the DXF caret form ("^J", "^I"), so that no value can break the
// line structure of the file.
std::string EscapeControlCharacters(std::string_view text);

}  // namespace cadhost

#endif  // RIRUDIR_APP_CADHOST_DXF_OUTPUT_H_
