// The hatch engine's boundary trace around one point among crossing lines: squares drawn as four
// lines each running past its corners, so that every line crosses two others. The time grows
// about as n log n with the lines (the sweep that cuts them); the 10,000-line run is printed
// beside the figures measured once when the sweep came in.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbHostAppServices.h"
#include "DbLine.h"
#include "RxInit.h"
#include "RxSystemServices.h"
#include "StaticRxObject.h"
#include "cvyengines.h"

namespace
{
// Measured once on the development machine for 10,000 lines, in milliseconds.
const double kReferenceSweep = 29.8;
const double kReferenceEveryPair = 1845.0;

struct Services
{
  OdStaticRxObject<OdRxSystemServices> services;
  OdStaticRxObject<OdDbHostAppServices> host;
  Services() { odInitialize(&services); }
};

Services& services()
{
  static Services s;
  return s;
}

struct Drawing
{
  OdDbDatabasePtr db;
  std::vector<OdDbObjectId> lines;
};

// lines / 4 squares of side 10 in rows of 50, 20 apart.
Drawing squares(int lines)
{
  Drawing d;
  d.db = services().host.createDatabase(true, OdDb::kMetric);
  OdDbBlockTableRecordPtr space = d.db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  auto add = [&](double x1, double y1, double x2, double y2) {
    OdDbLinePtr l = OdDbLine::createObject();
    l->setStartPoint({x1, y1, 0});
    l->setEndPoint({x2, y2, 0});
    d.lines.push_back(space->appendOdDbEntity(l));
  };
  for (int i = 0; i < lines / 4; ++i) {
    const double x = (i % 50) * 20.0, y = (i / 50) * 20.0;
    add(x - 1, y, x + 11, y);
    add(x + 10, y - 1, x + 10, y + 11);
    add(x + 11, y + 10, x - 1, y + 10);
    add(x, y + 11, x, y - 1);
  }
  return d;
}

void BM_TraceAmongCrossingLines(benchmark::State& state)
{
  const Drawing d = squares(int(state.range(0)));
  CVyBoundaryData data;
  bool found = false;
  for (auto _ : state) {
    found = CVyHatchEngine::TraceBoundary(d.lines, {5, 5, 0}, OdGeMatrix3d::kIdentity, true, 0.0, data, {});
    benchmark::DoNotOptimize(found);
  }
  if (!found || data.vertices.size() != 1)
    state.SkipWithError("the square round the point was not found");
  state.counters["lines"] = double(d.lines.size());
}

BENCHMARK(BM_TraceAmongCrossingLines)
  ->Arg(1250)
  ->Arg(2500)
  ->Arg(5000)
  ->Arg(10000)
  ->Arg(20000)
  ->Unit(benchmark::kMillisecond);

// The 10,000-line figure beside its reference.
class Reporter : public benchmark::ConsoleReporter
{
public:
  void ReportRuns(const std::vector<Run>& runs) override
  {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs)
      if (run.counters.count("lines") && run.counters.at("lines").value == 10000 && !run.error_occurred)
        std::printf(
          "10,000 crossing lines: %.1f ms a trace (reference: %.1f ms with the sweep, %.0f ms with every "
          "pair, measured once)\n",
          run.GetAdjustedRealTime(), kReferenceSweep, kReferenceEveryPair);
  }
};
} // namespace

int main(int argc, char** argv)
{
  benchmark::Initialize(&argc, argv);
  Reporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
