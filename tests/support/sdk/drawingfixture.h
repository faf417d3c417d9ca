/*
 * Keeps one SDK session per suite and one metric drawing per test. The add helpers build an
 * entity, hand it to append, which opens model space for writing, and return the new object's id.
 */
#pragma once

#include <gtest/gtest.h>

#include "DbBlockTableRecord.h"
#include "DbCircle.h"
#include "DbDatabase.h"
#include "DbHostAppServices.h"
#include "DbLine.h"
#include "RxInit.h"
#include "RxSystemServices.h"
#include "StaticRxObject.h"

// The SDK started for a suite, with a fresh drawing per test and helpers that add entities to
// its model space.
class DrawingTest : public ::testing::Test
{
protected:
  // The services object must exist for as long as the SDK is initialised.
  static void SetUpTestSuite() { odInitialize(&services()); }
  static void TearDownTestSuite() { odUninitialize(); }
  void SetUp() override { m_db = host().createDatabase(true, OdDb::kMetric); }
  // Lets the drawing go after each test, before the suite's end shuts the SDK down.
  void TearDown() override { m_db.release(); }

  OdDbDatabase* db() const { return m_db.get(); }

  // Works only between SetUp and TearDown, while m_db holds a drawing.
  OdDbObjectId append(OdDbEntity* entity)
  {
    OdDbBlockTableRecordPtr space =
      OdDbBlockTableRecord::cast(m_db->getModelSpaceId().openObject(OdDb::kForWrite));
    return space->appendOdDbEntity(entity);
  }
  OdDbObjectId addLine(double x0, double y0, double x1, double y1)
  {
    OdDbLinePtr line = OdDbLine::createObject();
    line->setStartPoint(OdGePoint3d(x0, y0, 0));
    line->setEndPoint(OdGePoint3d(x1, y1, 0));
    return append(line.get());
  }
  OdDbObjectId addCircle(double x, double y, double r)
  {
    OdDbCirclePtr circle = OdDbCircle::createObject();
    circle->setCenter(OdGePoint3d(x, y, 0));
    circle->setRadius(r);
    return append(circle.get());
  }

private:
  // Function-local statics are built on first use, so a header-only fixture needs no separate
  // definition.
  static OdRxSystemServices& services()
  {
    static OdStaticRxObject<OdRxSystemServices> s;
    return s;
  }
  static OdDbHostAppServices& host()
  {
    static OdStaticRxObject<OdDbHostAppServices> h;
    return h;
  }
  OdDbDatabasePtr m_db;
};
