// The floor of the DXF benchmark (dxf_bench.sh): the least work any writer
// of N lines must do — format the same coordinates as cadhost's test module
// draws them with std::to_chars and write them to a file. No group codes,
// no entity data, no drawing.
//   dxf_floor_bench N FILE
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: dxf_floor_bench N FILE\n");
    return 2;
  }
  long count = std::strtol(argv[1], nullptr, 10);
  std::FILE* out = std::fopen(argv[2], "wb");
  if (out == nullptr || count < 0) {
    std::fprintf(stderr, "dxf_floor_bench: cannot write %s\n", argv[2]);
    return 1;
  }
  std::string buffer;
  buffer.reserve(1 << 20);
  char text[32];
  auto put = [&](double v) {
    auto [end, ec] = std::to_chars(text, text + sizeof text, v);
    (void)ec;
    buffer.append(text, end);
    buffer += '\n';
  };
  for (long i = 0; i < count; ++i) {
    double x = i * 0.1, y = i * 0.01;
    put(x);
    put(y);
    put(0.0);
    put(x + 0.5);
    put(y + 0.3);
    put(0.0);
    if (buffer.size() >= (1 << 20)) {
      std::fwrite(buffer.data(), 1, buffer.size(), out);
      buffer.clear();
    }
  }
  std::fwrite(buffer.data(), 1, buffer.size(), out);
  return std::fclose(out) == 0 ? 0 : 1;
}
