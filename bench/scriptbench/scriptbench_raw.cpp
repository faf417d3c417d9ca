// Appends N lines to a new drawing of the SDK stand-in, each in an undo step of its own, as N
// LINE commands of two points would; prints "commands=N seconds=S us_per_command=U".
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbHostAppServices.h"
#include "DbLine.h"
#include "RxInit.h"
#include "RxSystemServices.h"
#include "StaticRxObject.h"

namespace
{
OdStaticRxObject<OdRxSystemServices> g_services;
OdStaticRxObject<OdDbHostAppServices> g_host;
} // namespace

int main(int argc, char** argv)
{
  if (argc != 2) {
    std::fprintf(stderr, "usage: scriptbench_raw COMMANDS\n");
    return 2;
  }
  const int commands = std::atoi(argv[1]);
  odInitialize(&g_services);
  {
    OdDbDatabasePtr db = g_host.createDatabase(true, OdDb::kMetric);
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < commands; ++i) {
      db->startUndoRecord();
      OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
      OdDbLinePtr line = OdDbLine::createObject();
      line->setDatabaseDefaults(db);
      line->setStartPoint(OdGePoint3d(i, 0, 0));
      line->setEndPoint(OdGePoint3d(i, 10, 0));
      space->appendOdDbEntity(line);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("commands=%d seconds=%.3f us_per_command=%.2f\n", commands, seconds,
                commands > 0 ? seconds * 1e6 / commands : 0.0);
  }
  odUninitialize();
  return 0;
}
