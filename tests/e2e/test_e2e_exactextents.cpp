// A batch run saves a drawing of curves whose extents only the program's exact measure knows
// (an ellipse, a spline, arcs, a bulged polyline): the saved header's extents are ezdxf's box of
// the drawing, and the preview the program renders of it shows its strokes.
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <cmath>

#include "DbArc.h"
#include "DbBlockTableRecord.h"
#include "DbCircle.h"
#include "DbEllipse.h"
#include "DbPolyline.h"
#include "DbSpline.h"
#include "DbViewportTableRecord.h"
#include "support/program/drawingrun.h"

namespace
{
using namespace noru::test;

class ExactExtentsRunTest : public DrawingRunTest
{
protected:
  QStringList facts(const QString& name)
  {
    QFile checker(QStringLiteral(NORU_EXACTEXTENTS_CHECKER));
    if (!checker.open(QIODevice::ReadOnly))
      return {QStringLiteral("no checker")};
    return runEzdxf(checker.readAll().constData(), {file(name)});
  }

  static void add(OdDbDatabase* db, OdDbEntity* entity)
  {
    entity->setDatabaseDefaults(db);
    OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    space->appendOdDbEntity(entity);
  }

  static std::vector<double> numbers(const QString& line)
  {
    std::vector<double> values;
    for (const QString& part : line.split(QRegularExpression(QStringLiteral("[ ,]")), Qt::SkipEmptyParts))
      if (bool ok = false; part.toDouble(&ok), ok)
        values.push_back(part.toDouble());
    return values;
  }
};

TEST_F(ExactExtentsRunTest, TheSavedHeaderHoldsTheExactBoxAndThePreviewShowsTheStrokes)
{
  if (!haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  OdDbDatabasePtr db = newDrawing();
  // A tilted ellipse reaching furthest left, a spline over the top, an arc on the right, a
  // polyline whose bulge makes the bottom.
  OdSmartPtr<OdDbEllipse> ellipse = OdDbEllipse::createObject();
  ellipse->set(OdGePoint3d(0, 0, 0), OdGeVector3d::kZAxis, OdGeVector3d(6 * std::cos(0.5), 6 * std::sin(0.5), 0), 0.4);
  add(db, ellipse);
  OdSmartPtr<OdDbSpline> spline = OdDbSpline::createObject();
  spline->setNurbsData(3, {OdGePoint3d(-3, 4, 0), OdGePoint3d(-1, 12, 0), OdGePoint3d(2, 1, 0), OdGePoint3d(5, 9, 0)});
  add(db, spline);
  OdSmartPtr<OdDbArc> arc = OdDbArc::createObject();
  arc->setCenter(OdGePoint3d(9, 0, 0));
  arc->setRadius(3.0);
  arc->setStartAngle(-1.0);
  arc->setEndAngle(1.0);
  add(db, arc);
  OdSmartPtr<OdDbPolyline> polyline = OdDbPolyline::createObject();
  polyline->addVertexAt(0, OdGePoint2d(-2, -5), 0.8);
  polyline->addVertexAt(1, OdGePoint2d(4, -5));
  add(db, polyline);
  ellipse.release(), spline.release(), arc.release(), polyline.release();
  // The view the drawing keeps holds all of it, so that the preview shows it.
  {
    OdSmartPtr<OdDbViewportTableRecord> view = db->activeViewportId().safeOpenObject(OdDb::kForWrite);
    view->setCenterPoint(OdGePoint2d(3, 2));
    view->setHeight(24.0);
    view->setWidth(32.0);
  }
  save(db, QStringLiteral("curves.dxf"));

  write(QStringLiteral("run.scr"), "_QSAVE\n_EXIT\n");
  const RunResult result =
    run({QStringLiteral("-nologo"), QStringLiteral("-b"), QStringLiteral("run.scr"), file(QStringLiteral("curves.dxf"))},
        bounded());
  EXPECT_EQ(result.exitCode, 0) << (result.out + result.err).toStdString();
  EXPECT_FALSE(result.timedOut);

  const QStringList got = facts(QStringLiteral("curves.dxf"));
  ASSERT_GE(got.size(), 4) << got.join('\n').toStdString();
  const std::vector<double> lo = numbers(got[0]), hi = numbers(got[1]), box = numbers(got[2]);
  ASSERT_EQ(lo.size(), 3u) << got.join('\n').toStdString();
  ASSERT_EQ(hi.size(), 3u);
  ASSERT_EQ(box.size(), 6u) << got.join('\n').toStdString();
  for (int i = 0; i < 2; ++i) {
    // ezdxf flattens the curves; its box lies within a ten-thousandth inside the exact one.
    EXPECT_NEAR(lo[i], box[i], 2e-3) << got.join('\n').toStdString();
    EXPECT_NEAR(hi[i], box[3 + i], 2e-3) << got.join('\n').toStdString();
  }
  // The ellipse is furthest left, not its centre or its axis' end.
  EXPECT_LT(lo[0], -5.0);
  EXPECT_GT(lo[0], -6.0);

  EXPECT_EQ(got[3], QStringLiteral("bmp 256 192 8")) << got.join('\n').toStdString();
  ASSERT_EQ(got.size(), 5) << got.join('\n').toStdString();
  EXPECT_GT(numbers(got[4]).front(), 200) << got.join('\n').toStdString();
}
} // namespace
