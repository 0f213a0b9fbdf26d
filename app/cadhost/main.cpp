#include <unistd.h>

#include <cstdio>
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
    return cadhost::Run(options, ProgramDir(argv[0]), std::cin, isatty(STDIN_FILENO) != 0);
  } catch (const std::bad_alloc&) {
    std::fputs("cadhost: out of memory\n", stderr);
    return cadhost::kExitFailed;
  }
}
