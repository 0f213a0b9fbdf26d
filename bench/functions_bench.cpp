// The functions page: the line f(x) = A x + B sampled with N = 10^3 .. 10^6
// points (10^6 is the generator's cap) and inserted by "Wstaw do danych" into
// series 2, once empty and once already holding 10^5 rows, then the whole
// chart drawn by the data page's button at 0,0. Only the insertion and the
// drawing are timed; the counter "per_sample" is the time per inserted
// sample, which should stay flat across N; "per_row" divides by every row
// drawn (the 10^5 rows already there included) and "insert_per_sample_us"
// times the insertion alone. Every iteration checks that the
// grid holds every row and that the drawn series has every point.
// "peak_MB" is the process's peak resident size after the case.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "dialogs/grafon_dlg.h"
#include "dialogs/grafon_prop_dlg.h"
#include "dialogs/grafon_serie.h"
#include "dialogs/str3_dlg.h"
#include "dialogs/tab_data.h"
#include "dialogs/tabs_data_dlg.h"
#include "platform/host/input.h"
#include "platform/host/session.h"
#include "platform/host/zcad.h"
#include "platform/win32/registry.h"
#include "platform/window/resources.h"
#include "resources/embedded.h"
#include "resources/resource.h"

namespace {

constexpr int kPrefill = 100000;

// The chart dialog open modelessly, as the chart command shows it.
struct Session {
  Session() {
    resources = zcwin::RegisterResources(RirudirResourceScript(), RirudirResourceHeader(),
                                         nullptr, "rirudir.rc");
    zcwin32::LoadRegistryText(
        "Windows Registry Editor Version 5.00\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\TRELAN\\Rirudir]\n"
        "\"Path\"=\"functions_bench_no_installation\"\n",
        "bench.reg", nullptr);
    zchost::SetTranscriptSink([](std::string_view) {});
    zchost::SetInputSource(&input);
    zchost::NewDrawing();
    dialog.Create(IDD_GRAFON);
    dialog.ShowWindow(SW_SHOW);
    functions = dynamic_cast<Str3_dlg*>(dialog.pages[Grafon_dlg::kFunctionsPage].get());
    settings = dynamic_cast<Grafon_Prop_dlg*>(dialog.pages[Grafon_dlg::kSettingsPage].get());
    data = dialog.DataPage();
    // Showing the functions page lists the series in its combo.
    zcwin::RunDialogAction("tab 8000 2");
  }
  ~Session() {
    dialog.DestroyWindow();
    zchost::SetInputSource(nullptr);
    zchost::SetTranscriptSink({});
    zcwin32::ClearRegistry();
    zcwin::ReleaseResources(resources);
  }
  bool Ready() const { return functions != nullptr && settings != nullptr && data != nullptr; }

  zchost::ScriptInput input;
  Grafon_dlg dialog;
  Str3_dlg* functions = nullptr;
  Grafon_Prop_dlg* settings = nullptr;
  TabsData_dlg* data = nullptr;
  int resources = 0;
};

// Vertices of the longest 3D polyline of the drawing.
std::size_t LongestCurve() {
  std::size_t longest = 0;
  zchost::ForEachModelSpaceEntity([&](const ZcDbEntity& e) {
    if (const ZcDb3dPolyline* p = ZcDb3dPolyline::cast(&e))
      longest = std::max(longest, p->vertexPositions().size());
  });
  return longest;
}

void BM_InsertAndDraw(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const int prefill = state.range(1) != 0 ? kPrefill : 0;
  Session s;
  if (!s.Ready()) {
    state.SkipWithError("the chart dialog has no pages");
    return;
  }
  TabData& series = s.data->seriesTabs.Page(1);
  // X runs over 0 .. n + prefill with ten grid intervals, Y over 0 .. 100.
  const double span = n + prefill;
  const double slope = 100.0 / span;
  s.dialog.model.mainUnitX = span / 10;
  s.dialog.model.auxUnitX = span / 50;
  s.settings->SetModel(&s.dialog.model);
  PointList rows;
  for (int i = 0; i < prefill; ++i) rows.append(ZcGePoint3d(n + i, slope * (n + i), 0));

  double insertSeconds = 0;
  int runs = 0;
  for (auto _ : state) {
    state.PauseTiming();
    zchost::NewDrawing();
    series.ClearData();
    if (prefill) series.points.LoadPoints(rows);
    Str3_dlg& page = *s.functions;
    page.kindCombo.SetCurSel(Str3_dlg::kLinear);
    page.paramA = slope;
    page.paramB = 0;
    page.rangeFrom = 0;
    page.rangeTo = n;
    page.step = 1;
    page.UpdateData(FALSE);
    page.seriesCombo.SetCurSel(1);
    s.input.Add("0,0");
    state.ResumeTiming();

    const auto start = std::chrono::steady_clock::now();
    page.InsertIntoData();
    insertSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    s.data->DrawWholeChart();
    ++runs;

    state.PauseTiming();
    const int gridRows = series.points.GetItemCount() - 1;
    const std::size_t drawn = LongestCurve();
    if (gridRows != n + prefill || drawn != static_cast<std::size_t>(n + prefill)) {
      state.SkipWithError(("grid rows " + std::to_string(gridRows) + ", drawn " +
                           std::to_string(drawn) + ", expected " + std::to_string(n + prefill))
                              .c_str());
      break;
    }
    state.ResumeTiming();
  }
  // The whole step (insertion, gathering, drawing) per inserted sample and
  // per drawn row, and the insertion alone per inserted sample.
  state.counters["per_sample"] =
      benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate |
                                                     benchmark::Counter::kInvert);
  state.counters["per_row"] = benchmark::Counter(
      static_cast<double>(n + prefill),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  if (runs > 0) state.counters["insert_per_sample_us"] = insertSeconds / runs / n * 1e6;
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_InsertAndDraw)
    ->ArgsProduct({{1000, 10000, 100000, 1000000}, {0, 1}})
    ->ArgNames({"samples", "prefilled"})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
