// Window and nearest-entity queries on a 200,000-entity drawing: the spatial index against a
// plain scan of the same boxes (the reference), single-threaded and from 8 threads.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <random>
#include <vector>

#include "DbArc.h"
#include "DbBlockTableRecord.h"
#include "DbCircle.h"
#include "DbDatabase.h"
#include "DbHostAppServices.h"
#include "DbLine.h"
#include "DbPolyline.h"
#include "RxInit.h"
#include "RxSystemServices.h"
#include "Si/SiSpatialIndex.h"
#include "StaticRxObject.h"

namespace
{
// The drawing's size and extent are shared by all benchmarks. Positions run from 0 to kWorld on
// both axes, though an entity placed near the edge can reach a little past it.
const int kEntities = 200000;
const double kWorld = 10000.0;

// The index is given plain pointers to these entries and asks extents() for the box. The box is
// stored once, so neither the index nor the scans go back to the entity's geometry.
struct Entry : OdSiEntity
{
  OdDbObjectId id;
  OdGeExtents3d box;
  bool extents(OdGeExtents3d& e) const override
  {
    e = box;
    return true;
  }
};

// The indexes are declared after the entries they point into, so they are destroyed before them.
struct Drawing
{
  OdStaticRxObject<OdRxSystemServices> services;
  OdStaticRxObject<OdDbHostAppServices> host;
  OdDbDatabasePtr db;
  std::vector<Entry> entries;
  OdSiSpatialIndexPtr index;
  // The same boxes in a space index: all flat at z = 0, as a plan drawing's are.
  OdSiSpatialIndexPtr spaceIndex;
  double buildSeconds = 0.0;

  Drawing()
  {
    odInitialize(&services);
    db = host.createDatabase(true, OdDb::kMetric);
    OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    // A fixed seed gives the same drawing on each run with the same library, which keeps results
    // comparable.
    std::mt19937 rng(42);
    std::uniform_real_distribution<double> at(0.0, kWorld), size(0.5, 25.0), angle(0.0, 6.283);
    // Sized once, before any pointer is taken: growing the vector after insert() would move the
    // entries and leave both indexes with dangling pointers.
    entries.resize(kEntities);
    for (int i = 0; i < kEntities; ++i) {
      const OdGePoint3d p(at(rng), at(rng), 0.0);
      OdDbEntityPtr ent;
      // The four kinds take turns, which makes 50,000 of each, spread evenly through the insertion
      // order.
      switch (i % 4) {
      case 0: {
        OdDbLinePtr l = OdDbLine::createObject();
        l->setStartPoint(p);
        // The y offset runs from -11.5 to 13, so lines both rise and fall to the right.
        l->setEndPoint(p + OdGeVector3d(size(rng), size(rng) - 12.0, 0.0));
        ent = l;
        break;
      }
      case 1: {
        OdDbArcPtr a = OdDbArc::createObject();
        a->setCenter(p);
        a->setRadius(size(rng));
        a->setStartAngle(angle(rng));
        a->setEndAngle(angle(rng));
        ent = a;
        break;
      }
      case 2: {
        OdDbCirclePtr c = OdDbCircle::createObject();
        c->setCenter(p);
        c->setRadius(size(rng) / 2.0);
        ent = c;
        break;
      }
      default: {
        OdDbPolylinePtr pl = OdDbPolyline::createObject();
        // The third argument is the bulge, the tangent of a quarter of the arc's angle: 0.4 makes
        // the first segment an arc of about 87 degrees, whose box is larger than that of its end
        // points.
        pl->addVertexAt(0, p.convert2d(), 0.4);
        pl->addVertexAt(1, p.convert2d() + OdGeVector2d(size(rng), 0.0));
        pl->addVertexAt(2, p.convert2d() + OdGeVector2d(size(rng), size(rng)), -0.3);
        ent = pl;
        break;
      }
      }
      entries[i].id = space->appendOdDbEntity(ent);
      ent->getGeomExtents(entries[i].box);
    }
    // Both indexes get the same arguments but for the first, so a difference between their timings
    // comes from the flat or space form alone.
    index = OdSiSpatialIndex::createObject(true, 0, 10000, 20, 1e-10);
    // Only the insertions are timed here; BM_BuildIndex also counts the creation of the index.
    const auto start = std::chrono::steady_clock::now();
    for (Entry& e : entries)
      index->insert(&e);
    buildSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    spaceIndex = OdSiSpatialIndex::createObject(false, 0, 10000, 20, 1e-10);
    for (Entry& e : entries)
      spaceIndex->insert(&e);
  }
};

// Built on the first call and then shared by every benchmark. Initialisation of a local static is
// thread-safe, and the benchmarks only read the drawing afterwards.
Drawing& drawing()
{
  static Drawing d;
  return d;
}

// Counting is all that is done per hit, so the measured time is that of the search itself.
struct Count : OdSiVisitor
{
  long n = 0;
  void visit(OdSiEntity*, bool) override { ++n; }
};

// The lower corner is limited to kWorld - side so that the whole window lies in the world: a side
// of 1000 gives corners from 0 to 9000.
OdGeExtents3d window(std::mt19937& rng, double side)
{
  std::uniform_real_distribution<double> at(0.0, kWorld - side);
  const OdGePoint3d p(at(rng), at(rng), 0.0);
  return OdGeExtents3d(p, p + OdGeVector3d(side, side, 0.0));
}

bool meets(const OdGeExtents3d& a, const OdGeExtents3d& b)
{
  // Boxes are apart when one ends before the other starts on either axis. The comparisons are
  // strict, so boxes that only touch do meet: an end at 10 and a start at 10 count. z is left out
  // because everything is flat.
  return !(a.minPoint().x > b.maxPoint().x || a.maxPoint().x < b.minPoint().x ||
           a.minPoint().y > b.maxPoint().y || a.maxPoint().y < b.minPoint().y);
}

void BM_BuildIndex(benchmark::State& state)
{
  Drawing& d = drawing();
  for (auto _ : state) {
    OdSiSpatialIndexPtr index = OdSiSpatialIndex::createObject(true, 0, 10000, 20, 1e-10);
    for (Entry& e : d.entries)
      index->insert(&e);
    benchmark::DoNotOptimize(index->size());
  }
  state.counters["entities"] = kEntities;
}

void BM_WindowIndex(benchmark::State& state)
{
  Drawing& d = drawing();
  // Each thread has its own generator and seed, 1 to 8 for eight threads, so threads ask for
  // different windows. Thread 0 draws the same sequence as the other window benchmarks.
  std::mt19937 rng(1 + state.thread_index());
  long found = 0;
  for (auto _ : state) {
    Count c;
    d.index->query(OdSiBoundingBox3d(window(rng, static_cast<double>(state.range(0)))), c);
    found += c.n;
  }
  // Counters are summed over threads by default; kAvgThreads divides by their number. Eight
  // threads finding 30 each per query report 30, not 240. Comparing this value between the index
  // and the scan shows whether they agree.
  state.counters["found/query"] =
    benchmark::Counter(static_cast<double>(found) / state.iterations(), benchmark::Counter::kAvgThreads);
}

void BM_WindowSpaceIndex(benchmark::State& state)
{
  Drawing& d = drawing();
  std::mt19937 rng(1);
  long found = 0;
  for (auto _ : state) {
    Count c;
    OdGeExtents3d w = window(rng, static_cast<double>(state.range(0)));
    d.spaceIndex->query(OdSiBoundingBox3d(w), c);
    found += c.n;
  }
  state.counters["found/query"] =
    benchmark::Counter(static_cast<double>(found) / state.iterations(), benchmark::Counter::kAvgThreads);
}

// The reference cost: every box is tested for each window, whatever the window's size.
void BM_WindowScan(benchmark::State& state)
{
  Drawing& d = drawing();
  std::mt19937 rng(1 + state.thread_index());
  long found = 0;
  for (auto _ : state) {
    const OdGeExtents3d w = window(rng, static_cast<double>(state.range(0)));
    long n = 0;
    for (const Entry& e : d.entries)
      n += meets(e.box, w) ? 1 : 0;
    found += n;
  }
  state.counters["found/query"] =
    benchmark::Counter(static_cast<double>(found) / state.iterations(), benchmark::Counter::kAvgThreads);
}

void BM_NearestIndex(benchmark::State& state)
{
  Drawing& d = drawing();
  std::mt19937 rng(7 + state.thread_index());
  std::uniform_real_distribution<double> at(0.0, kWorld);
  for (auto _ : state) {
    Count c;
    d.index->queryNearest(OdGePoint3d(at(rng), at(rng), 0.0), 1, c);
    benchmark::DoNotOptimize(c.n);
  }
}

void BM_NearestScan(benchmark::State& state)
{
  Drawing& d = drawing();
  std::mt19937 rng(7 + state.thread_index());
  std::uniform_real_distribution<double> at(0.0, kWorld);
  for (auto _ : state) {
    const OdGePoint3d p(at(rng), at(rng), 0.0);
    double best = 1e300;
    const Entry* nearest = nullptr;
    for (const Entry& e : d.entries) {
      // Distance from the point to the box along x, zero when the point lies within its range. For
      // a box from 10 to 20, x = 5 gives 5, x = 15 gives 0 and x = 23 gives 3.
      const double dx = std::max({e.box.minPoint().x - p.x, 0.0, p.x - e.box.maxPoint().x});
      const double dy = std::max({e.box.minPoint().y - p.y, 0.0, p.y - e.box.maxPoint().y});
      // Squared distances order the same way as distances and need no root. On a tie the earlier
      // entry stays.
      if (dx * dx + dy * dy < best) {
        best = dx * dx + dy * dy;
        nearest = &e;
      }
    }
    benchmark::DoNotOptimize(nearest);
  }
}

BENCHMARK(BM_BuildIndex)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_WindowIndex)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
// With several threads the wall-clock time is what shows how queries scale, hence UseRealTime.
BENCHMARK(BM_WindowIndex)->Arg(100)->Arg(1000)->Threads(8)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_WindowSpaceIndex)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WindowScan)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NearestIndex)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NearestIndex)->Threads(8)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_NearestScan)->Unit(benchmark::kMicrosecond);
} // namespace

int main(int argc, char** argv)
{
  benchmark::Initialize(&argc, argv);
  // The first call builds the drawing, before any benchmark runs, so that its cost falls into none
  // of the timings.
  const Drawing& d = drawing();
  std::printf("drawing: %zu entities in model space; first index build %.3f s\n", d.entries.size(),
              d.buildSeconds);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
