// Per-entity costs of the host's drawing database at 10^3 .. 10^6 lines:
// creating, opening for read and closing, extents, erasing; and per-vertex
// costs of the curve work whole commands do on one long polyline: a 3D
// polyline built, appended, measured and moved; a lightweight polyline met
// with the X axis, measured from a picked point, and hatched. Each benchmark
// reports per_entity or per_vertex (seconds, with an SI prefix); the figures
// must stay flat as the drawing grows.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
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

void PerVertex(benchmark::State& state) {
  state.counters["per_vertex"] = benchmark::Counter(
      static_cast<double>(state.range(0)),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

ZcDbObjectId AppendToModelSpace(ZcDbEntity* entity) {
  ZcDbBlockTableRecord* ms = nullptr;
  zcdbOpenObject(ms, zcdbHostApplicationServices()->workingDatabase()->modelSpaceId(),
                 ZcDb::kForWrite);
  ZcDbObjectId id;
  ms->appendZcDbEntity(id, entity);
  entity->close();
  ms->close();
  return id;
}

// A sine over [0, 400] meeting the X axis 100 times, sampled at `n` points.
ZcGePoint2d Sample(long i, long n) {
  double t = static_cast<double>(i) / static_cast<double>(n - 1);
  return {400.0 * t, 7.0 + 50.0 * std::sin(3.14159265358979323846 * 100 * t + 0.37)};
}

// As a chart series is drawn: vertex objects appended one by one, the
// polyline appended, its extents taken, every vertex given the series'
// colour, and the whole moved into place.
void BM_Polyline3dDrawn(benchmark::State& state) {
  const long n = state.range(0);
  for (auto _ : state) {
    auto* poly = new ZcDb3dPolyline();
    for (long i = 0; i < n; ++i) {
      ZcGePoint2d p = Sample(i, n);
      poly->appendVertex(new ZcDb3dPolylineVertex({p.x, p.y, 0}));
    }
    ZcDbObjectId id = AppendToModelSpace(poly);
    ZcDb3dPolyline* opened = nullptr;
    zcdbOpenObject(opened, id, ZcDb::kForWrite);
    ZcDbExtents box;
    opened->getGeomExtents(box);
    std::unique_ptr<ZcDbObjectIterator> it(opened->vertexIterator());
    for (; !it->done(); it->step()) {
      ZcDbEntity* v = nullptr;
      if (zcdbOpenZcDbEntity(v, it->objectId(), ZcDb::kForWrite) != Zcad::eOk) continue;
      v->setColorIndex(3);
      v->close();
    }
    opened->transformBy(ZcGeMatrix3d::translation({10, 20, 0}));
    benchmark::DoNotOptimize(opened->vertexPositions().size());
    opened->close();
    state.PauseTiming();
    zchost::NewDrawing();
    state.ResumeTiming();
  }
  PerVertex(state);
}

ZcDbPolyline* SinePolyline(long n) {
  auto* poly = new ZcDbPolyline();
  for (long i = 0; i < n; ++i) poly->addVertexAt(static_cast<unsigned int>(i), Sample(i, n));
  return poly;
}

// The area command's host work on one curve: where it meets the X axis,
// which entity a point picks, and the hatch of the curve closed by its
// chord.
void BM_PolylineAxisPickHatch(benchmark::State& state) {
  const long n = state.range(0);
  zchost::NewDrawing();
  ZcDbObjectId curve = AppendToModelSpace(SinePolyline(n));
  auto* closedCurve = SinePolyline(n);
  closedCurve->setClosed(true);
  ZcDbObjectId loop = AppendToModelSpace(closedCurve);
  ZcDbPolyline axis;
  axis.addVertexAt(0, {0, 0});
  axis.addVertexAt(1, {1, 0});
  ZcGePoint2d pick = Sample(n / 3, n);
  for (auto _ : state) {
    ZcDbEntity* e = nullptr;
    zcdbOpenZcDbEntity(e, curve, ZcDb::kForRead);
    ZcGePoint3dArray points;
    e->intersectWith(&axis, ZcDb::kExtendArg, points);
    benchmark::DoNotOptimize(e->distanceTo2d({pick.x, pick.y, 0}));
    e->close();
    ZcDbHatch hatch;
    hatch.appendLoop(ZcDbHatch::kExternal, ZcDbObjectIdArray{loop});
    hatch.setPattern(ZcDbHatch::kPreDefined, "ANSI31");
    hatch.evaluateHatch();
    benchmark::DoNotOptimize(points.length() + hatch.numHatchLines());
  }
  PerVertex(state);
}

#define HOST_SIZES RangeMultiplier(10)->Range(1000, 1000000)->Unit(benchmark::kMillisecond)
BENCHMARK(BM_CreateLines)->HOST_SIZES;
BENCHMARK(BM_OpenReadClose)->HOST_SIZES;
BENCHMARK(BM_ExtentsOfAll)->HOST_SIZES;
BENCHMARK(BM_EraseAll)->HOST_SIZES;
BENCHMARK(BM_Polyline3dDrawn)->HOST_SIZES;
BENCHMARK(BM_PolylineAxisPickHatch)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
