// MPolygons as a user meets them: a drawing with MPolygons whose loops the SDK wrote opens in a
// batch run, switches sheets (the layout notices go through the program's extension) and saves
// with every loop as it was; ezdxf reads the loops back and measures them as the extension does.
#include <QFile>

#include <gtest/gtest.h>

#include <cmath>

#include "DbBlockTableRecord.h"
#include "DbMPolygon.h"
#include "support/program/drawingrun.h"

namespace
{
using namespace noru::test;

class MPolygonRunTest : public DrawingRunTest
{
protected:
  static void polygon(OdDbDatabase* db, const std::vector<std::vector<OdGePoint2d>>& loops,
                      const std::vector<std::vector<double>>& bulges)
  {
    OdDbMPolygonPtr p = OdDbMPolygon::createObject();
    p->setDatabaseDefaults(db);
    for (std::size_t i = 0; i < loops.size(); ++i) {
      OdGePoint2dArray vertices;
      for (const OdGePoint2d& v : loops[i])
        vertices.append(v);
      OdGeDoubleArray b;
      for (double d : bulges[i])
        b.append(d);
      ASSERT_EQ(p->appendMPolygonLoop(vertices, b), eOk);
    }
    OdDbBlockTableRecordPtr ms = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    ms->appendOdDbEntity(p);
  }
  QStringList facts(const QString& name)
  {
    QFile checker(QStringLiteral(NORU_MPOLYGONS_CHECKER));
    if (!checker.open(QIODevice::ReadOnly))
      return {QStringLiteral("no checker")};
    return runEzdxf(checker.readAll().constData(), {file(name)});
  }
};

#define EXPECT_FACT(facts, fact) \
  EXPECT_TRUE((facts).contains(fact)) << (fact).toStdString() << " in\n" << (facts).join('\n').toStdString()

TEST_F(MPolygonRunTest, ADrawingWithMPolygonsSwitchesSheetsAndSavesWithEveryLoop)
{
  if (!haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  OdDbDatabasePtr db = newDrawing();
  // A square of side 10 with a square hole of side 2; a circle of two half circles of radius 1.
  polygon(db, {{{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {{4, 4}, {6, 4}, {6, 6}, {4, 6}}}, {{}, {}});
  polygon(db, {{{20, 0}, {22, 0}}}, {{1.0, 1.0}});
  // Both polygons are in model space before the run.
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject();
  int polygons = 0;
  for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step())
    polygons += !OdDbMPolygon::cast(it->entity()).isNull();
  space.release();
  ASSERT_EQ(polygons, 2);
  save(db, QStringLiteral("polygons.dxf"));

  write(QStringLiteral("run.scr"), "_SHEET_CONTROL\n_ACTIVATE\nLayout1\n_SHEET_CONTROL\n_ACTIVATE\nModel\n"
                                   "_QSAVE\n_EXIT\n");
  const RunResult result =
    run({QStringLiteral("-nologo"), QStringLiteral("-b"), QStringLiteral("run.scr"), file(QStringLiteral("polygons.dxf"))},
        bounded());
  EXPECT_EQ(result.exitCode, 0) << (result.out + result.err).toStdString();
  EXPECT_FALSE(result.timedOut);
  const QStringList got = facts(QStringLiteral("polygons.dxf"));
  EXPECT_FACT(got, QStringLiteral("errors 0"));
  EXPECT_FACT(got, QStringLiteral("mpolygon loops 2"));
  EXPECT_FACT(got, QStringLiteral("loop 4 40.000000"));
  EXPECT_FACT(got, QStringLiteral("loop 4 8.000000"));
  EXPECT_FACT(got, QStringLiteral("perimeter 48.000000"));
  EXPECT_FACT(got, QStringLiteral("mpolygon loops 1"));
  EXPECT_FACT(got, QStringLiteral("perimeter %1").arg(2.0 * M_PI, 0, 'f', 6));
}
} // namespace
