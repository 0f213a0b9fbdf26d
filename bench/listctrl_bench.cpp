// The report list with many rows of five cells: inserting at the end and at
// the front, hit tests and reading every text. Each benchmark reports the
// cost per row ("per_row", seconds); inserting at the end should cost the
// same per row whatever the length of the list.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/window/zdui.h"

namespace {

constexpr int kColumns = 5;

// A top-level window holding a report list with five columns.
struct Fixture {
  CWnd frame;
  CListCtrl list;
  Fixture() {
    frame.CreateEx(0, "frame", "", WS_POPUP | WS_VISIBLE, CRect(0, 0, 800, 600), nullptr, 0);
    list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 400, 600), &frame, 1);
    for (int c = 0; c < kColumns; ++c)
      list.InsertColumn(c, ("c" + std::to_string(c)).c_str(), LVCFMT_LEFT, 70);
  }
  void AddRow(int at, int n) {
    int row = list.InsertItem(at, std::to_string(n));
    for (int c = 1; c < kColumns; ++c) list.SetItemText(row, c, "12345.6789");
  }
};

void SetPerRow(benchmark::State& state, int64_t rows) {
  state.counters["per_row"] =
      benchmark::Counter(static_cast<double>(rows), benchmark::Counter::kIsIterationInvariantRate |
                                                        benchmark::Counter::kInvert);
}

void BM_InsertAtEnd(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    auto f = std::make_unique<Fixture>();
    state.ResumeTiming();
    for (int i = 0; i < rows; ++i) f->AddRow(i, i);
    benchmark::DoNotOptimize(f->list.GetItemCount());
    state.PauseTiming();
    f.reset();
    state.ResumeTiming();
  }
  SetPerRow(state, rows);
}
BENCHMARK(BM_InsertAtEnd)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_InsertAtFront(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    auto f = std::make_unique<Fixture>();
    state.ResumeTiming();
    for (int i = 0; i < rows; ++i) f->AddRow(0, i);
    benchmark::DoNotOptimize(f->list.GetItemCount());
    state.PauseTiming();
    f.reset();
    state.ResumeTiming();
  }
  SetPerRow(state, rows);
}
BENCHMARK(BM_InsertAtFront)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// One sub-item hit test per visible row position, scrolled through the list.
void BM_HitTest(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  Fixture f;
  for (int i = 0; i < rows; ++i) f.AddRow(i, i);
  const int perPage = f.list.GetCountPerPage();
  int64_t tests = 0;
  for (auto _ : state) {
    for (int top = 0; top < rows; top += perPage) {
      f.list.EnsureVisible(std::min(rows - 1, top + perPage - 1), FALSE);
      for (int k = 0; k < perPage; ++k) {
        LVHITTESTINFO info;
        info.pt = CPoint(35 + 70 * (k % kColumns), 30 + k * 17);
        benchmark::DoNotOptimize(f.list.SubItemHitTest(&info));
        ++tests;
      }
    }
  }
  state.counters["per_row"] = benchmark::Counter(
      static_cast<double>(tests), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_HitTest)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_ReadEveryText(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  Fixture f;
  for (int i = 0; i < rows; ++i) f.AddRow(i, i);
  for (auto _ : state) {
    size_t bytes = 0;
    for (int r = 0; r < rows; ++r) {
      for (int c = 0; c < kColumns; ++c) bytes += f.list.GetItemText(r, c).size();
    }
    benchmark::DoNotOptimize(bytes);
  }
  SetPerRow(state, rows);
}
BENCHMARK(BM_ReadEveryText)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
