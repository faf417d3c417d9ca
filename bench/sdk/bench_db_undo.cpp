// One-line commands, each its own undo step, in an empty drawing and in one of 200,000 lines:
// the time of a command and of undoing it, the heap it keeps and the bytes of its undo step.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <chrono>

#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbHostAppServices.h"
#include "DbLine.h"
#include "DbUndoController.h"
#include "RxInit.h"
#include "RxSystemServices.h"
#include "StaticRxObject.h"

namespace
{
constexpr int kCommands = 200;

// The SDK's controller, counting the bytes of the groups it is given.
class CountingController : public OdDbMemoryUndoController
{
public:
  void pushData(OdStreamBuf* pStream, OdUInt32 size, OdUInt32 options) override
  {
    bytes += size;
    OdDbMemoryUndoController::pushData(pStream, size, options);
  }
  OdUInt64 bytes = 0;
};

class BenchHost : public OdDbHostAppServices
{
public:
  OdDbUndoControllerPtr newUndoController() override
  {
    OdSmartPtr<OdRxObjectImpl<CountingController>> c = OdRxObjectImpl<CountingController>::createObject();
    last = c.get();
    return OdDbUndoControllerPtr(c.get());
  }
  CountingController* last = nullptr;
};

OdStaticRxObject<OdRxSystemServices> g_services;
OdStaticRxObject<BenchHost> g_host;

void addLine(OdDbDatabase* db, double y)
{
  OdDbBlockTableRecordPtr ms = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  OdDbLinePtr line = OdDbLine::createObject();
  line->setStartPoint(OdGePoint3d(0, y, 0));
  line->setEndPoint(OdGePoint3d(1, y, 0));
  ms->appendOdDbEntity(line);
}

// A drawing with that many lines, added outside any undo step.
OdDbDatabasePtr drawingOf(int lines)
{
  OdDbDatabasePtr db = g_host.createDatabase(true, OdDb::kEnglish);
  for (int i = 0; i < lines; ++i)
    addLine(db, i);
  return db;
}

OdDbUndoController* controllerOf(OdDbDatabase* db)
{
  db->undoController(); // made on first use
  return g_host.last;
}

std::size_t heapInUse() { return mallinfo2().uordblks; }

void LineCommand(benchmark::State& state)
{
  OdDbDatabasePtr db = drawingOf(static_cast<int>(state.range(0)));
  CountingController* controller = static_cast<CountingController*>(controllerOf(db));
  const OdUInt64 bytesBefore = controller->bytes;
  const std::size_t heapBefore = heapInUse();
  int n = 0;
  for (auto _ : state) {
    db->startUndoRecord();
    addLine(db, -(++n));
  }
  db->startUndoRecord(); // closes the last step
  state.counters["heap_per_cmd"] = double(heapInUse() - heapBefore) / n;
  state.counters["undo_bytes_per_cmd"] = double(controller->bytes - bytesBefore) / n;
}

void UndoLineCommand(benchmark::State& state)
{
  OdDbDatabasePtr db = drawingOf(static_cast<int>(state.range(0)));
  for (int i = 0; i < kCommands; ++i) {
    db->startUndoRecord();
    addLine(db, -(i + 1));
  }
  db->startUndoRecord();
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    db->undo();
    const auto end = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
  }
}

struct Sdk
{
  Sdk() { odInitialize(&g_services); }
  ~Sdk() { odUninitialize(); }
};
} // namespace

BENCHMARK(LineCommand)->Arg(0)->Arg(200000)->Iterations(kCommands)->Unit(benchmark::kMicrosecond);
BENCHMARK(UndoLineCommand)
  ->Arg(0)
  ->Arg(200000)
  ->Iterations(kCommands)
  ->UseManualTime()
  ->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
  Sdk sdk;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
