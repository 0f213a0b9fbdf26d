// Per-entity costs of the host's drawing database at 10^3 .. 10^6 lines:
// creating, opening for read and closing, extents, erasing. Each benchmark
// reports per_entity (seconds, with an SI prefix); the figures must stay flat as the drawing grows.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/host/zcad.h"

namespace {

// A fresh drawing holding `n` lines; their ids in creation order.
std::vector<ZcDbObjectId> MakeLines(long n) {
  zchost::NewDrawing();
  ZcDbDatabase* db = zcdbHostApplicationServices()->workingDatabase();
  ZcDbBlockTableRecord* ms = nullptr;
  zcdbOpenObject(ms, db->modelSpaceId(), ZcDb::kForWrite);
  std::vector<ZcDbObjectId> ids;
  ids.reserve(static_cast<std::size_t>(n));
  for (long i = 0; i < n; ++i) {
    auto* line = new ZcDbLine(ZcGePoint3d(i, 0, 0), ZcGePoint3d(i, 1, 0));
    ZcDbObjectId id;
    ms->appendZcDbEntity(id, line);
    line->close();
    ids.push_back(id);
  }
  ms->close();
  return ids;
}

void PerEntity(benchmark::State& state) {
  state.counters["per_entity"] = benchmark::Counter(
      static_cast<double>(state.range(0)),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_CreateLines(benchmark::State& state) {
  for (auto _ : state) {
    std::vector<ZcDbObjectId> ids = MakeLines(state.range(0));
    benchmark::DoNotOptimize(ids.data());
    state.PauseTiming();
    zchost::NewDrawing();  // the old drawing's teardown is not creation
    state.ResumeTiming();
  }
  PerEntity(state);
}

void BM_OpenReadClose(benchmark::State& state) {
  std::vector<ZcDbObjectId> ids = MakeLines(state.range(0));
  for (auto _ : state) {
    for (const ZcDbObjectId& id : ids) {
      ZcDbEntity* e = nullptr;
      zcdbOpenZcDbEntity(e, id, ZcDb::kForRead);
      benchmark::DoNotOptimize(e);
      e->close();
    }
  }
  PerEntity(state);
}

void BM_ExtentsOfAll(benchmark::State& state) {
  std::vector<ZcDbObjectId> ids = MakeLines(state.range(0));
  for (auto _ : state) {
    ZcDbExtents all;
    for (const ZcDbObjectId& id : ids) {
      ZcDbEntity* e = nullptr;
      if (zcdbOpenZcDbEntity(e, id, ZcDb::kForRead) != Zcad::eOk) continue;
      ZcDbExtents box;
      e->getGeomExtents(box);
      all.addExt(box);
      e->close();
    }
    benchmark::DoNotOptimize(all);
  }
  PerEntity(state);
}

void BM_EraseAll(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<ZcDbObjectId> ids = MakeLines(state.range(0));
    state.ResumeTiming();
    for (const ZcDbObjectId& id : ids) {
      ZcDbEntity* e = nullptr;
      zcdbOpenZcDbEntity(e, id, ZcDb::kForWrite);
      e->erase();
      e->close();
    }
  }
  PerEntity(state);
}

#define HOST_SIZES RangeMultiplier(10)->Range(1000, 1000000)->Unit(benchmark::kMillisecond)
BENCHMARK(BM_CreateLines)->HOST_SIZES;
BENCHMARK(BM_OpenReadClose)->HOST_SIZES;
BENCHMARK(BM_ExtentsOfAll)->HOST_SIZES;
BENCHMARK(BM_EraseAll)->HOST_SIZES;

}  // namespace

BENCHMARK_MAIN();
