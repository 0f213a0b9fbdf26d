// Reading the groups of a DXF file (a group code line and its value line)
// in order, in chunks of the file: the chunks are split into groups, and
// the numbers of their values parsed, on a few of the machine's cores,
// while the groups of the chunk before are used (a chunk no core has taken
// yet when it is needed is split by the thread that reads). At most a few
// chunks are held at a time, so a file is never held whole.
//
// A chunk is cut where a record most likely starts (a "0" line followed by
// a record type), else at a line end; whether the cut falls between two
// groups is known only once the chunk before has been split. When it does
// not (a value line was taken for a code line), the chunk is split again
// from the right line, so the groups are always those of reading the file
// line by line from its start.
#ifndef RIRUDIR_APP_CADHOST_DXF_DXF_GROUPS_H_
#define RIRUDIR_APP_CADHOST_DXF_DXF_GROUPS_H_

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace cadhost {

// A group's value as a number, parsed as the group was read (see
// ParseDxfReal and ParseDxfInteger in dxf_scan.h): kNone for a group of
// text (or one not parsed), else whether the value is a real or an
// integer of the group and fits it.
struct DxfNumber {
  enum State : std::uint8_t { kNone, kReal, kRealRefused, kInteger, kIntegerRefused } state = kNone;
  union {
    double real;
    long long integer = 0;
  };
};

struct DxfGroup {
  int code = 0;
  int line = 0;  // of the code line, from 1
  // Without the line end; a record type (code 0) or variable name (code
  // 9) without the spaces around it. Valid until the next call of Next.
  std::string_view value;
  DxfNumber number;
};

// A group of a chunk read: its code and where its value lies in the
// chunk's text. Its line follows from its place: a group is two lines.
struct DxfToken {
  union {
    double real;
    long long integer;
  };
  int code;
  std::uint32_t offset, size;
  DxfNumber::State state;
  DxfNumber number() const {
    DxfNumber number;
    number.state = state;
    if (state == DxfNumber::kReal || state == DxfNumber::kRealRefused) {
      number.real = real;
    } else {
      number.integer = integer;
    }
    return number;
  }
};

class DxfGroupReader {
 public:
  // Reads `file` (owned by the caller), or `text` (which must outlive the
  // reader), in chunks of about `chunk_bytes`.
  static constexpr std::size_t kChunk = 1 << 16;
  explicit DxfGroupReader(std::FILE* file, std::size_t chunk_bytes = kChunk);
  explicit DxfGroupReader(std::string_view text, std::size_t chunk_bytes = kChunk);
  ~DxfGroupReader();
  DxfGroupReader(const DxfGroupReader&) = delete;
  DxfGroupReader& operator=(const DxfGroupReader&) = delete;

  enum class Status {
    kGroup,    // *group holds the next group
    kEnd,      // no more lines
    kBinary,   // the first line is a binary DXF's
    kBadCode,  // line stop_line() holds no group code (bad_code())
    kNoValue,  // the file ends after the group code on line stop_line() (bad_code())
  };
  // The next group; after anything but kGroup, every call returns the same.
  Status Next(DxfGroup* group);

  // The group Next gave last and those after it in the same chunk: valid
  // until Next moves on to the next chunk.
  struct Span {
    const DxfToken* tokens = nullptr;
    std::size_t count = 0;
    std::string_view text;  // the tokens' values lie in it
    int first_line = 0;     // of tokens[0]
  };
  Span Rest() const;
  // Steps over `count` groups of Rest() (fewer than Rest().count).
  void Skip(std::size_t count) { next_token_ += count; }

  // The lines read so far; after kEnd, the file's lines.
  int lines() const { return base_line_ + static_cast<int>(2 * next_token_); }
  int stop_line() const { return stop_line_; }
  // The trimmed text of the line that held no group code, or the group
  // code after which the file ends.
  const std::string& bad_code() const { return bad_code_; }

 private:
  // How splitting a chunk into groups stopped.
  enum class End { kClean, kDangling, kBadCode, kBinary };
  struct Split {
    std::vector<DxfToken> tokens;
    End end = End::kClean;
    // kDangling: where the last line (a group code) starts; kBadCode: the
    // line's trimmed text; both: its line within the chunk (from 1).
    std::size_t dangling_at = 0;
    int stop_line = 0;
    std::string bad_code;
    int dangling_code = 0;
  };
  // A chunk's bytes, read into without clearing them first.
  class Bytes {
   public:
    std::string_view view() const { return std::string_view(data_.get(), size_); }
    std::size_t size() const { return size_; }
    void Reserve(std::size_t capacity);
    // Room for `count` more bytes at the end, to be written.
    char* Extend(std::size_t count) {
      Reserve(size_ + count);
      size_ += count;
      return data_.get() + size_ - count;
    }
    void Truncate(std::size_t size) { size_ = size; }
    void Assign(std::string_view bytes) {
      size_ = 0;
      std::copy(bytes.begin(), bytes.end(), Extend(bytes.size()));
    }

   private:
    std::unique_ptr<char[]> data_;
    std::size_t size_ = 0, capacity_ = 0;
  };
  struct Chunk {
    Bytes text;
    bool last = false;   // the file ends with it
    bool first = false;  // the file starts with it
    bool done = false;   // split
    Split split;
  };
  // Splits `text` into groups; `first` when it starts the file (its first
  // line may open with a byte-order mark, or be a binary DXF's).
  static void SplitGroups(std::string_view text, bool first, Split* split);
  void Reserve();

  // Reads the next chunk of the file into *chunk: the text carried over
  // from the last one, then whole lines up to a likely record start.
  void ReadChunk(Chunk* chunk);
  std::size_t ReadSome(char* into, std::size_t bytes);
  // Reads the chunks the ring has room for and hands them to the workers
  // (or splits the only chunk of a small file at once).
  void Fill();
  // Moves on to the next chunk in order, waiting for it to be split; false
  // at the end of the file.
  bool Advance();
  void Work();
  void Stop();

  std::FILE* file_ = nullptr;
  std::string_view source_;  // the text, when reading one
  std::size_t source_at_ = 0;
  std::size_t chunk_bytes_;
  bool source_end_ = false;
  std::string carry_;
  bool all_read_ = false;  // the last chunk has been read

  // The ring of chunks: chunk n is in slot n % ring size; chunks below
  // read_ are read, those below work_ taken by a worker.
  std::vector<Chunk> ring_;
  std::size_t read_ = 0, work_ = 0;
  std::mutex mutex_;
  // Workers wait for a chunk to split; the reading thread waits for the
  // chunk it needs next (`awaited_`) to be split.
  std::condition_variable work_ready_, split_done_;
  int idle_workers_ = 0;
  const Chunk* awaited_ = nullptr;
  bool stopping_ = false;
  std::exception_ptr failure_;  // what a worker threw
  std::vector<std::thread> workers_;

  // The chunk in use (its number plus one; 0 before the first) and the
  // split its groups come from: its own, or `repair_` when the chunk
  // before ended inside a group.
  std::size_t current_ = 0;
  const Split* split_ = nullptr;
  std::string_view text_;
  std::string repair_text_;
  Split repair_;
  std::size_t next_token_ = 0;
  int base_line_ = 0;  // the lines before the split in use
  bool at_last_ = false;

  Status status_ = Status::kGroup;
  int stop_line_ = 0;
  std::string bad_code_;
};

}  // namespace cadhost

#endif  // RIRUDIR_APP_CADHOST_DXF_DXF_GROUPS_H_
