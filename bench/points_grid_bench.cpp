// The points grid at 10^3, 10^4 and 10^5 rows: loading and reading points
// and descriptions, exporting and importing rows, a cell press and a Tab
// move with an editor open on the last row, and deleting the first row.
// Each reports "per_row" (seconds per row) or "per_op" (seconds per press,
// key or deletion); every one should stay flat from 10^3 to 10^5 rows.
//
// BM_ImportVersusSeriesFile reads one 10^5-line file both ways in the same
// run: the grid's way (ReadLines, then ImportRows) and the "-Grafon"
// command's ReadSeriesFile. Both results are checked against each other;
// the counters give each side's time and peak heap bytes, and (page_s) the
// series page's own way: the series-file reader's table into ImportTable.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <optional>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <new>
#include <set>
#include <string>
#include <vector>

#include "dialogs/series_file.h"
#include "platform/window/zdui.h"
#include "ui/edit.h"
#include "ui/points_grid.h"

// Heap bytes in use and their peak, for the memory figures of the
// comparison: every allocation carries its size in front of it.
namespace {
std::atomic<std::size_t> g_live{0}, g_peak{0};
constexpr std::size_t kHeader = alignof(std::max_align_t);
void* Allocate(std::size_t n) {
  auto* p = static_cast<unsigned char*>(std::malloc(n + kHeader));
  if (p == nullptr) throw std::bad_alloc();
  *reinterpret_cast<std::size_t*>(p) = n;
  std::size_t live = g_live += n;
  std::size_t peak = g_peak.load();
  while (live > peak && !g_peak.compare_exchange_weak(peak, live)) {
  }
  return p + kHeader;
}
void Release(void* q) noexcept {
  if (q == nullptr) return;
  auto* p = static_cast<unsigned char*>(q) - kHeader;
  g_live -= *reinterpret_cast<std::size_t*>(p);
  std::free(p);
}
}  // namespace
void* operator new(std::size_t n) { return Allocate(n); }
void* operator new[](std::size_t n) { return Allocate(n); }
void operator delete(void* p) noexcept { Release(p); }
void operator delete[](void* p) noexcept { Release(p); }
void operator delete(void* p, std::size_t) noexcept { Release(p); }
void operator delete[](void* p, std::size_t) noexcept { Release(p); }

namespace {

constexpr char kRc[] =
    "100 DIALOGEX 0, 0, 330, 300\nSTYLE WS_POPUP | WS_VISIBLE\nBEGIN\n"
    "  CONTROL \"\",10,\"SysListView32\",LVS_REPORT | WS_BORDER | WS_TABSTOP,5,5,300,280\n"
    "END\n";

// A dialog with a bound points grid.
struct Fixture {
  int module = zcwin::RegisterResources(kRc, "");
  CDialog dialog;
  UI_PtsList grid;
  Fixture() {
    dialog.Create(100);
    grid.SubclassDlgItem(10, &dialog);
  }
  ~Fixture() {
    dialog.DestroyWindow();
    zcwin::ReleaseResources(module);
  }
};

PointList Points(int n) {
  PointList points;
  points.reserve(n);
  for (int i = 0; i < n; ++i) points.append(ZcGePoint3d(i * 0.5, i % 97 * 1e-6, -i));
  return points;
}

std::vector<std::string> Lines(int n) {
  std::vector<std::string> lines = {"X;Y;Z;Opis"};
  for (int i = 0; i < n; ++i)
    lines.push_back(std::to_string(i) + ",5;" + std::to_string(i % 97) + ",25;-1;p" +
                    std::to_string(i));
  return lines;
}

void SetPer(benchmark::State& state, const char* name, int64_t count) {
  state.counters[name] = benchmark::Counter(
      static_cast<double>(count),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_LoadPoints(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const PointList points = Points(n);
  for (auto _ : state) {
    state.PauseTiming();
    auto f = std::make_unique<Fixture>();
    state.ResumeTiming();
    f->grid.LoadPoints(points);
    benchmark::DoNotOptimize(f->grid.GetItemCount());
    state.PauseTiming();
    f.reset();
    state.ResumeTiming();
  }
  SetPer(state, "per_row", n);
}

void BM_GetPoints(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Fixture f;
  f.grid.LoadPoints(Points(n));
  for (auto _ : state) {
    PointList got = f.grid.GetPoints();
    if (got.length() != n) state.SkipWithError("GetPoints lost points");
    benchmark::DoNotOptimize(got);
  }
  SetPer(state, "per_row", n);
}

void BM_GetDescriptions(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Fixture f;
  f.grid.LoadPoints(Points(n));
  for (auto _ : state) {
    CStringArray got;
    f.grid.GetDescriptions(got);
    if (got.GetSize() != n + 1) state.SkipWithError("GetDescriptions lost rows");
    benchmark::DoNotOptimize(got);
  }
  SetPer(state, "per_row", n);
}

void BM_ExportRows(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Fixture f;
  f.grid.LoadPoints(Points(n));
  for (auto _ : state) {
    std::vector<std::string> lines;
    f.grid.ExportRows(",", ";", lines);
    if (static_cast<int>(lines.size()) != n + 1) state.SkipWithError("ExportRows lost rows");
    benchmark::DoNotOptimize(lines);
  }
  SetPer(state, "per_row", n);
}

void BM_ImportRows(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::vector<std::string> lines = Lines(n);
  for (auto _ : state) {
    state.PauseTiming();
    auto f = std::make_unique<Fixture>();
    state.ResumeTiming();
    f->grid.ImportRows(lines, ";", ",");
    if (f->grid.GetItemCount() != n + 1) state.SkipWithError("ImportRows lost rows");
    state.PauseTiming();
    f.reset();
    state.ResumeTiming();
  }
  SetPer(state, "per_row", n);
}

// Presses alternate between two cells of the last data row, so that every
// press commits one editor and opens the next.
void BM_CellPress(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Fixture f;
  f.grid.LoadPoints(Points(n));
  const std::string actions[2] = {"cell 10 " + std::to_string(n - 1) + " 1",
                                  "cell 10 " + std::to_string(n - 1) + " 2"};
  int k = 0;
  for (auto _ : state) {
    zcwin::RunDialogAction(actions[k ^= 1]);
  }
  if (f.grid.textEditor == nullptr || f.grid.editRow != n - 1)
    state.SkipWithError("the press opened no editor on the last row");
  SetPer(state, "per_op", 1);
}

// Tab from X to Y to Z to the description of the last data row; the press
// back to X is not counted.
void BM_TabMove(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Fixture f;
  f.grid.LoadPoints(Points(n));
  const std::string back = "cell 10 " + std::to_string(n - 1) + " 1";
  for (auto _ : state) {
    state.PauseTiming();
    zcwin::RunDialogAction(back);
    state.ResumeTiming();
    for (int i = 0; i < 3; ++i) zcwin::InputKey(VK_TAB);
  }
  if (f.grid.textEditor == nullptr || f.grid.editColumn != 4 || f.grid.GetItemCount() != n + 1)
    state.SkipWithError("Tab did not move the editor along the last row");
  SetPer(state, "per_op", 3);
}

void BM_DeleteFirstRow(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const PointList points = Points(n);
  const int deletions = n / 2;
  for (auto _ : state) {
    state.PauseTiming();
    auto f = std::make_unique<Fixture>();
    f->grid.LoadPoints(points);
    state.ResumeTiming();
    for (int i = 0; i < deletions; ++i) f->grid.DeleteRow(0);
    if (f->grid.GetItemCount() != n - deletions + 1) state.SkipWithError("rows left over");
    state.PauseTiming();
    f.reset();
    state.ResumeTiming();
  }
  SetPer(state, "per_op", deletions);
}

#define SIZES ->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)
BENCHMARK(BM_LoadPoints) SIZES;
BENCHMARK(BM_GetPoints) SIZES;
BENCHMARK(BM_GetDescriptions) SIZES;
BENCHMARK(BM_ExportRows) SIZES;
BENCHMARK(BM_ImportRows) SIZES;
BENCHMARK(BM_CellPress) SIZES;
BENCHMARK(BM_TabMove) SIZES;
BENCHMARK(BM_DeleteFirstRow) SIZES;

// One file, read both ways in each iteration; seconds and peak heap bytes
// of each side as counters, and their ratios.
void BM_ImportVersusSeriesFile(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::string path = (std::filesystem::temp_directory_path() /
                            ("rirudir_grid_bench_" + std::to_string(::getpid()) + ".csv"))
                               .string();
  {
    std::ofstream out(path, std::ios::binary);
    for (const std::string& line : Lines(n)) out << line << '\n';
  }
  double gridSeconds = 0, fileSeconds = 0, readSeconds = 0, pageSeconds = 0;
  std::size_t gridPeak = 0, filePeak = 0;
  for (auto _ : state) {
    auto f = std::make_unique<Fixture>();
    const std::size_t base = g_live;
    g_peak = base;
    auto start = std::chrono::steady_clock::now();
    std::optional<std::vector<std::string>> lines = ReadLines(path);
    auto read = std::chrono::steady_clock::now();
    f->grid.ImportRows(*lines, ";", ",");
    lines.reset();
    auto middle = std::chrono::steady_clock::now();
    gridPeak = g_peak - base;
    const std::size_t base2 = g_live;
    g_peak = base2;
    auto middle2 = std::chrono::steady_clock::now();
    std::optional<SeriesTable> table = ReadSeriesFile(path, ";", ",");
    auto end = std::chrono::steady_clock::now();
    filePeak = g_peak - base2;
    gridSeconds += std::chrono::duration<double>(middle - start).count();
    readSeconds += std::chrono::duration<double>(read - start).count();
    fileSeconds += std::chrono::duration<double>(end - middle2).count();
    // Both sides read the same rows.
    PointList points = f->grid.GetPoints();
    CStringArray names;
    f->grid.GetDescriptions(names);
    bool same = table.has_value() && points.length() == static_cast<int>(table->rows.size());
    for (int i = 0; same && i < points.length(); ++i)
      same = points[i] == table->rows[static_cast<size_t>(i)].point &&
             names[i] == table->rows[static_cast<size_t>(i)].description;
    if (!same || points.length() != n) state.SkipWithError("the two readings differ");
    // The series page's own way: the file read by the series-file reader
    // straight into a table, which goes into the grid.
    f.reset();
    f = std::make_unique<Fixture>();
    auto pageStart = std::chrono::steady_clock::now();
    SeriesTableSink sink;
    const bool pageRead = ReadSeriesRows(path, ";", ",", sink, false);
    f->grid.ImportTable(sink.table);
    pageSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - pageStart).count();
    if (!pageRead || f->grid.GetPoints() != points) state.SkipWithError("the page's reading differs");
  }
  std::remove(path.c_str());
  const double runs = static_cast<double>(state.iterations());
  state.counters["grid_s"] = gridSeconds / runs;
  state.counters["file_s"] = fileSeconds / runs;
  state.counters["of_it_ReadLines_s"] = readSeconds / runs;
  state.counters["time_ratio"] = gridSeconds / fileSeconds;
  state.counters["page_s"] = pageSeconds / runs;
  state.counters["page_ratio"] = pageSeconds / fileSeconds;
  state.counters["grid_peak_MB"] = static_cast<double>(gridPeak) / 1e6;
  state.counters["file_peak_MB"] = static_cast<double>(filePeak) / 1e6;
}
BENCHMARK(BM_ImportVersusSeriesFile)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

// The console report, then in its last lines each operation's cost per row
// (or per press) at each size with how it grows from the smallest size to
// the largest (bound: within 2x), and the ratio of ImportRows to the
// "-Grafon" reading (target: at most 3x). With repetitions the medians are
// taken.
class SummaryReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      if (run.run_type == Run::RT_Aggregate && !median) continue;
      const std::string name = run.run_name.function_name;
      const std::string size = run.run_name.args;
      Figures& f = figures_[name];
      if (f.order == 0) f.order = static_cast<int>(figures_.size());
      // A median replaces the single runs it sums up.
      if (median || f.medians.count(size) == 0) {
        for (const char* counter : {"per_row", "per_op", "time_ratio"}) {
          auto it = run.counters.find(counter);
          if (it != run.counters.end()) f.values[size] = it->second.value;
        }
        auto page = run.counters.find("page_ratio");
        if (page != run.counters.end()) pageRatio_ = page->second.value;
        if (median) f.medians.insert(size);
        if (std::find(f.sizes.begin(), f.sizes.end(), size) == f.sizes.end())
          f.sizes.push_back(size);
      }
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    std::vector<std::pair<int, std::string>> order;
    for (const auto& [name, f] : figures_) order.emplace_back(f.order, name);
    std::sort(order.begin(), order.end());
    std::printf("\nSummary (ns per row or per press; growth from the first size to the last, bound 2x):\n");
    for (const auto& [unused, name] : order) {
      const Figures& f = figures_[name];
      if (name == "BM_ImportVersusSeriesFile") continue;
      std::printf("%-20s", name.c_str() + 3);
      for (const std::string& size : f.sizes)
        std::printf("  %s: %8.1f", size.c_str(), f.values.at(size) * 1e9);
      if (f.sizes.size() > 1) {
        const double growth = f.values.at(f.sizes.back()) / f.values.at(f.sizes.front());
        double top = 0, low = 1e300;
        for (const auto& [size, v] : f.values) {
          top = std::max(top, v);
          low = std::min(low, v);
        }
        std::printf("  growth x%.2f, max/min x%.2f: %s", growth, top / low,
                    top / low <= 2 ? "flat" : "NOT flat");
      }
      std::printf("\n");
    }
    auto it = figures_.find("BM_ImportVersusSeriesFile");
    if (it != figures_.end() && !it->second.values.empty()) {
      const double ratio = it->second.values.begin()->second;
      std::printf("ImportRows of %s lines: %.2f of the -Grafon reading, target <= 3.00: %s (%.2f of the target)\n",
                  it->second.values.begin()->first.c_str(), ratio, ratio <= 3 ? "met" : "NOT met",
                  ratio / 3);
      if (pageRatio_ > 0)
        std::printf("The series page's loading (reader's table, ImportTable): %.2f of the -Grafon reading\n",
                    pageRatio_);
    }
  }

 private:
  struct Figures {
    int order = 0;
    std::vector<std::string> sizes;
    std::map<std::string, double> values;
    std::set<std::string> medians;
  };
  std::map<std::string, Figures> figures_;
  double pageRatio_ = 0;
};

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  SummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
