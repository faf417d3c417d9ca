/*
 * Lets a test run the comparison engine against drawings held in memory. The fixture registers its
 * host with the engine obtained from Get() before the test body and takes it off again afterwards.
 * The host's public fields work both ways: a test sets the drawings and switches first, runs the
 * engine, then reads the counters and lists the callbacks filled.
 */
#pragma once

// A host for the engine's tests: drawings read from a table by path, new drawings from the SDK
// test host, a source drawing taken as it is, and a record of what the engine asked.
#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "DbBlockTableRecord.h"
#include "DbLine.h"
#include "support/sdk/dbtestsupport.h"
#include "Drawcomparecore/Core/DrawcomparecoreUtils.h"
#include "Drawcomparecore/Core/VyExternalImplementation.h"
#include "Drawcomparecore/Engine/DrawcompareProcessor.h"

namespace noru::test::drawcompare
{
class RecordingHost : public CVyExternalImplementation
{
public:
  OdSmartPtr<OdDbDatabase> readFile(const OdString& path) override
  {
    // Counted before the lookup, so a path absent from the table still counts as a read and yields
    // a null pointer. The same path twice hands out the same database object, not a fresh copy.
    ++reads;
    const auto found = files.find(std::wstring(path.c_str()));
    return found == files.end() ? OdSmartPtr<OdDbDatabase>() : found->second;
  }
  OdSmartPtr<OdDbDatabase> createDatabase() override { return DbTestAccess::newDrawing(); }
  bool ReadSourceDatabase() override
  {
    CDrawcompareProcessor* cache = CDrawcomparecoreUtils::Get()->GetCache();
    // Both conditions must hold: a test makes the source fail by clearing sourceReadable or by
    // leaving options.database unset, and sourceDatabase then stays as it was.
    if (!sourceReadable || !cache->options.database)
      return false;
    cache->sourceDatabase = OdSmartPtr<OdDbDatabase>(cache->options.database);
    return true;
  }
  OdString getResultFileName(OdSmartPtr<OdDbDatabase>) override { return OdString(L"drawing"); }
  bool ExportDrawing(OdSmartPtr<OdDbDatabase> database) override
  {
    // Kept even when exportSucceeds is false, so a test can look at the drawing of a failed
    // export.
    exported = database;
    return exportSucceeds;
  }
  bool IsAborted() const override { return abortAfterMeters >= 0 && meters.load() >= abortAfterMeters; }
  void Abort(bool) override { ++aborts; }
  void ProgressorMeter() override { ++meters; }
  void ProgressorSetInterval(int from, int to) override
  {
    // Labels and intervals share this lock, so progress calls from several threads cannot corrupt
    // the vectors.
    std::lock_guard<std::mutex> guard(lock);
    intervals.push_back({from, to});
  }
  void ProgressorSetDefaultProgressLabel(const OdString& label) override
  {
    std::lock_guard<std::mutex> guard(lock);
    labels.push_back(std::wstring(label.c_str()));
  }
  void ShowMessageBox(const OdString& text, int flags) override
  {
    messages.push_back({std::wstring(text.c_str()), flags});
  }
  void InvalidatePreviewActive(bool restoreView) override { restores.push_back(restoreView); }

  // Reaches the SDK fixture's drawing maker.
  struct DbTestAccess : public DbTest
  {
    using DbTest::newDrawing;
  };

  std::map<std::wstring, OdSmartPtr<OdDbDatabase>> files;
  OdSmartPtr<OdDbDatabase> exported;
  bool exportSucceeds = true;
  bool sourceReadable = true;
  // Negative never aborts; 0 aborts from the start; with 3, IsAborted turns true once the third
  // meter call has been counted.
  int abortAfterMeters = -1;
  std::atomic<int> meters{0};
  int reads = 0;
  int aborts = 0;
  std::mutex lock;
  std::vector<std::wstring> labels;
  std::vector<std::pair<int, int>> intervals;
  std::vector<std::pair<std::wstring, int>> messages;
  std::vector<bool> restores;
};

// Installs a host on the engine for one test and leaves the engine clean afterwards.
class EngineTest : public DbTest
{
protected:
  void SetUp() override
  {
    engine()->setExternalImplementation(&host);
    engine()->ClearCache();
    // Drops what installing and clearing may have recorded, so restores holds only what the test
    // causes.
    host.restores.clear();
  }
  void TearDown() override
  {
    // Cleared while the host is still installed, since the host is a member that dies with the
    // fixture.
    engine()->ClearCache();
    engine()->setExternalImplementation(nullptr);
  }
  static CDrawcomparecoreUtils* engine() { return CDrawcomparecoreUtils::Get(); }
  static CDrawcompareProcessor* cache() { return engine()->GetCache(); }

  static OdDbObjectId addLine(OdDbDatabase* db, const OdGePoint3d& from, const OdGePoint3d& to)
  {
    OdDbLinePtr line = OdDbLine::createObject();
    line->setStartPoint(from);
    line->setEndPoint(to);
    OdDbBlockTableRecordPtr modelSpace = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    return modelSpace->appendOdDbEntity(line);
  }

  RecordingHost host;
};
} // namespace noru::test::drawcompare
