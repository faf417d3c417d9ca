#pragma once
// Batch runs of the program on drawings that the test makes with the SDK of its own process.
#include <QString>

#include <fstream>

#include "support/program/programrun.h"
#include "support/sdk/dbtestsupport.h"
#include "support/sdk/dxfcheck.h"

namespace noru::test
{
// The SDK of the test process, which makes the drawings the program then opens.
struct TestProcessSdk : DbTest
{
  using DbTest::newDrawing;
  using DbTest::SetUpTestSuite;
  using DbTest::TearDownTestSuite;
  void TestBody() override {}
};

class DrawingRunTest : public ProgramRunTest
{
protected:
  static void SetUpTestSuite() { TestProcessSdk::SetUpTestSuite(); }
  static void TearDownTestSuite() { TestProcessSdk::TearDownTestSuite(); }
  static OdDbDatabasePtr newDrawing() { return TestProcessSdk::newDrawing(); }

  // The drawing as a DXF 2018 file of the run's folder.
  void save(OdDbDatabase* db, const QString& name)
  {
    std::ofstream(file(name).toStdString(), std::ios::binary) << writeDxfBytes(db, OdDb::kDHL_1032);
  }
  // A run that ends within 30 seconds or is failed.
  static RunOptions bounded()
  {
    RunOptions options;
    options.timeoutMs = 30000;
    return options;
  }
};
} // namespace noru::test
