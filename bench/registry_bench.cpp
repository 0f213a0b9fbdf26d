// The registry file reader's cost per byte of the file, for the two shapes
// that once made it quadratic: one key path N levels deep, and N keys each
// removed again by a "[-...]" line. Each benchmark reports per_byte
// (seconds, with an SI prefix); the figure must stay flat as N grows.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/win32/registry.h"

namespace {

void Load(benchmark::State& state, const std::string& text) {
  for (auto _ : state) {
    std::string err;
    if (!zcwin32::LoadRegistryText(text, "bench.reg", &err)) state.SkipWithError(err.c_str());
  }
  zcwin32::ClearRegistry();
  state.counters["per_byte"] = benchmark::Counter(
      static_cast<double>(text.size()),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_DeepKeyPath(benchmark::State& state) {
  std::string path = "HKEY_LOCAL_MACHINE";
  for (long i = 0; i < state.range(0); ++i) path += "\\k";
  Load(state, "REGEDIT4\n[" + path + "]\n\"V\"=\"x\"\n");
}
BENCHMARK(BM_DeepKeyPath)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond);

void BM_KeysAddedAndRemoved(benchmark::State& state) {
  std::string text = "REGEDIT4\n";
  for (long i = 0; i < state.range(0); ++i) {
    const std::string key = "HKEY_LOCAL_MACHINE\\SOFTWARE\\K" + std::to_string(i);
    text += "[" + key + "]\n\"V\"=\"x\"\n[-" + key + "]\n";
  }
  Load(state, text);
}
BENCHMARK(BM_KeysAddedAndRemoved)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
