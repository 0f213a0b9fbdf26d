// The floors of the DXF benchmark (dxf_bench.sh): the least work a writer
// of N lines must do, in two forms.
//   full:        the same LINE records cadhost writes for its test module's
//                lines — group codes, handles from FIRST (hexadecimal),
//                layer, linetype, subclass markers and coordinates — with
//                std::to_chars, and nothing else (no header, no tables);
//   coordinates: only the six coordinates of each line, one a line.
//   dxf_floor_bench full N FIRST FILE
//   dxf_floor_bench coordinates N FILE
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace {

class Buffer {
 public:
  explicit Buffer(std::FILE* out) : out_(out) { data_.reserve(kFlush + 256); }
  ~Buffer() { Flush(); }
  void Put(std::string_view text) { data_.append(text); }
  // A real as cadhost writes it: its shortest exact form, with ".0" when
  // that has no decimal point or exponent.
  void Real(double v) {
    char text[40];
    char* end = std::to_chars(text, text + 32, v).ptr;
    if (std::memchr(text, '.', static_cast<std::size_t>(end - text)) == nullptr &&
        std::memchr(text, 'e', static_cast<std::size_t>(end - text)) == nullptr) {
      *end++ = '.';
      *end++ = '0';
    }
    *end++ = '\n';
    data_.append(text, end);
  }
  void Hex(unsigned long v) {
    char text[24];
    char* end = std::to_chars(text, text + 20, v, 16).ptr;
    for (char* c = text; c != end; ++c) {
      if (*c >= 'a' && *c <= 'f') *c = static_cast<char>(*c - 'a' + 'A');
    }
    *end++ = '\n';
    data_.append(text, end);
  }
  void Check() {
    if (data_.size() >= kFlush) Flush();
  }
  void Flush() {
    std::fwrite(data_.data(), 1, data_.size(), out_);
    data_.clear();
  }

 private:
  static constexpr std::size_t kFlush = 1 << 20;
  std::FILE* out_;
  std::string data_;
};

}  // namespace

int main(int argc, char** argv) {
  bool full = argc == 5 && std::strcmp(argv[1], "full") == 0;
  bool coordinates = argc == 4 && std::strcmp(argv[1], "coordinates") == 0;
  if (!full && !coordinates) {
    std::fprintf(stderr,
                 "usage: dxf_floor_bench full N FIRST FILE | dxf_floor_bench coordinates N FILE\n");
    return 2;
  }
  long count = std::strtol(argv[2], nullptr, 10);
  unsigned long handle = full ? std::strtoul(argv[3], nullptr, 16) : 0;
  const char* path = argv[argc - 1];
  std::FILE* out = std::fopen(path, "wb");
  if (out == nullptr || count < 0) {
    std::fprintf(stderr, "dxf_floor_bench: cannot write %s\n", path);
    return 1;
  }
  {
    Buffer b(out);
    for (long i = 0; i < count; ++i) {
      double x = i * 0.1, y = i * 0.01;
      if (full) {
        b.Put("  0\nLINE\n  5\n");
        b.Hex(handle++);
        b.Put("100\nAcDbEntity\n  8\n0\n  6\nByLayer\n100\nAcDbLine\n 10\n");
      }
      b.Real(x);
      if (full) b.Put(" 20\n");
      b.Real(y);
      if (full) b.Put(" 30\n");
      b.Real(0.0);
      if (full) b.Put(" 11\n");
      b.Real(x + 0.5);
      if (full) b.Put(" 21\n");
      b.Real(y + 0.3);
      if (full) b.Put(" 31\n");
      b.Real(0.0);
      b.Check();
    }
  }
  return std::fclose(out) == 0 ? 0 : 1;
}
