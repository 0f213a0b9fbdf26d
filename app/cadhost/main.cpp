#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <new>

#include "app/cadhost/options.h"
#include "app/cadhost/run.h"

namespace {

std::string ProgramDir(const char* argv0) {
  std::error_code ec;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) self = std::filesystem::absolute(argv0, ec);
  return self.parent_path().string();
}

// Ends the process with `code` once the run is over. The drawing and every
// object in it are static, so a normal end would free them one by one, which
// for a large drawing (a hundred thousand texts) takes longer than some
// whole runs; everything written is already in its files and streams, which
// are flushed here. A build with AddressSanitizer ends normally, so that its
// leak check sees the objects freed.
[[noreturn]] void EndProcess(int code) {
#if defined(__SANITIZE_ADDRESS__)
  std::exit(code);
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
  std::exit(code);
#endif
#endif
  std::fflush(nullptr);
  std::_Exit(code);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  cadhost::Options options;
  std::string error;
  if (!cadhost::ParseOptions(args, &options, &error)) {
    std::fprintf(stderr, "cadhost: %s\nTry 'cadhost --help'.\n", error.c_str());
    return cadhost::kExitUsage;
  }
  if (options.help) {
    std::fputs(cadhost::UsageText().c_str(), stdout);
    return cadhost::kExitOk;
  }
  if (options.version) {
    std::fputs(cadhost::VersionText().c_str(), stdout);
    return cadhost::kExitOk;
  }
  try {
    EndProcess(cadhost::Run(options, ProgramDir(argv[0]), std::cin, isatty(STDIN_FILENO) != 0));
  } catch (const std::bad_alloc&) {
    std::fputs("cadhost: out of memory\n", stderr);
    return cadhost::kExitFailed;
  }
}
