// The automation helper as an outside command module reaches it in a batch run: a test module
// loaded with "-ld" extrudes, revolves, lofts and slices a ray, a figure-eight spline and two
// circles. The ray and the spline are refused; the circles reach the program's modeller, which
// extrudes them into cylinders and has no revolves, lofts or slices, and the drawing is read back
// by ezdxf. Closed straight-edged polylines extrude into solids too.
// The same module answers the helper's colour picker with the texts a user gives.
#include <gtest/gtest.h>

#include "DbBlockTableRecord.h"
#include "DbCircle.h"
#include "DbPolyline.h"
#include "DbXline.h"
#include "DbSpline.h"
#include "support/program/drawingrun.h"

namespace
{
using namespace noru::test;

const char kEntities[] = R"(
import sys
import ezdxf
doc = ezdxf.readfile(sys.argv[1])
print("errors", len(doc.audit().errors))
for e in doc.modelspace():
    print("entity", e.dxftype())
)";

class SolidHelpersRunTest : public DrawingRunTest
{
protected:
  static void append(OdDbDatabase* db, OdDbEntity* entity)
  {
    entity->setDatabaseDefaults(db);
    OdDbBlockTableRecordPtr ms = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    ms->appendOdDbEntity(entity);
  }
  RunResult runScript(const QByteArray& script, const QString& drawing)
  {
    write(QStringLiteral("run.scr"), script);
    return run({QStringLiteral("-nologo"), QStringLiteral("-ld"), QStringLiteral("NoruTestSolidHelper.tx"),
                QStringLiteral("-b"), QStringLiteral("run.scr"), file(drawing)},
               bounded());
  }
  static QString said(const RunResult& result) { return result.out + result.err; }
};

#define EXPECT_SAID(result, text) \
  EXPECT_TRUE(said(result).contains(QStringLiteral(text))) << (text) << " in\n" << said(result).toStdString()

TEST_F(SolidHelpersRunTest, RefusedProfilesStayAndCirclesExtrudeIntoCylinders)
{
  OdDbDatabasePtr db = newDrawing();
  OdDbRayPtr ray = OdDbRay::createObject();
  ray->setUnitDir(OdGeVector3d(1, 1, 0));
  append(db, ray);
  OdDbSplinePtr eight = OdDbSpline::createObject();
  eight->setNurbsData(1, {{0, 0, 0}, {2, 2, 0}, {2, 0, 0}, {0, 2, 0}, {0, 0, 0}});
  append(db, eight);
  for (const double x : {0.0, 10.0}) {
    OdDbCirclePtr circle = OdDbCircle::createObject();
    circle->setCenter(OdGePoint3d(x, 0, 0));
    circle->setRadius(2.0);
    append(db, circle);
  }
  save(db, QStringLiteral("profiles.dxf"));

  // DELOBJ on: a source made into something goes.
  const RunResult result =
    runScript("_SETVAR\nDELOBJ\n1\nNORUTESTSOLIDS\n_QSAVE\n_EXIT\n", QStringLiteral("profiles.dxf"));
  EXPECT_FALSE(result.timedOut) << said(result).toStdString();
  EXPECT_EQ(result.exitCode, 0) << said(result).toStdString();
  EXPECT_SAID(result, "extrude RAY: 0 created no");
  EXPECT_SAID(result, "extrude SPLINE: 0 created no");
  EXPECT_SAID(result, "revolve SPLINE: 0");
  EXPECT_EQ(said(result).count(QStringLiteral("extrude CIRCLE: 1 created yes")), 2)
    << said(result).toStdString();
  EXPECT_EQ(said(result).count(QStringLiteral("revolve CIRCLE: 0")), 2) << said(result).toStdString();
  EXPECT_SAID(result, "loft: null created no");
  EXPECT_SAID(result, "slice: 0");
  EXPECT_FALSE(said(result).contains(QStringLiteral("no helper")));
  // The helper itself says nothing: no refusal, no modeller message, no error.
  for (const QString& word : {QStringLiteral("rror"), QStringLiteral("odel"), QStringLiteral("nsupported")})
    EXPECT_FALSE(said(result).contains(word)) << word.toStdString() << " in\n" << said(result).toStdString();

  if (!haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  const QStringList facts = runEzdxf(kEntities, {file(QStringLiteral("profiles.dxf"))});
  EXPECT_TRUE(facts.contains(QStringLiteral("errors 0"))) << facts.join('\n').toStdString();
  EXPECT_EQ(facts.count(QStringLiteral("entity CIRCLE")), 0) << facts.join('\n').toStdString();
  EXPECT_EQ(facts.count(QStringLiteral("entity 3DSOLID")), 2) << facts.join('\n').toStdString();
  EXPECT_EQ(facts.count(QStringLiteral("entity SPLINE")), 1) << facts.join('\n').toStdString();
  EXPECT_EQ(facts.count(QStringLiteral("entity RAY")), 1) << facts.join('\n').toStdString();
}

const char kSolids[] = R"(
import sys
import ezdxf
doc = ezdxf.readfile(sys.argv[1])
print("errors", len(doc.audit().errors))
for e in doc.modelspace():
    print("entity", e.dxftype(), e.dxf.layer)
)";

TEST_F(SolidHelpersRunTest, TheProgramsModellerExtrudesStraightProfilesIntoSolids)
{
  OdDbDatabasePtr db = newDrawing();
  // A 10 x 20 rectangle and a bow tie beside it, which crosses itself and is no profile.
  for (const double crossed : {0.0, 1.0}) {
    OdDbPolylinePtr rect = OdDbPolyline::createObject();
    const OdGePoint2d corners[4] = {{0, 0}, {10, 0}, {10, 20}, {0, 20}};
    const OdGePoint2d tie[4] = {{0, 0}, {10, 20}, {10, 0}, {0, 20}};
    for (unsigned int i = 0; i < 4; ++i)
      rect->addVertexAt(i, (crossed > 0 ? tie[i] : corners[i]) + OdGeVector2d(crossed * 50, 0), 0.0);
    rect->setClosed(true);
    append(db, rect);
  }
  save(db, QStringLiteral("profiles.dxf"));

  // DELOBJ on: the rectangle made into a solid goes, the refused profile stays.
  const RunResult result =
    runScript("_SETVAR\nDELOBJ\n1\nNORUTESTSOLIDS\n_QSAVE\n_EXIT\n", QStringLiteral("profiles.dxf"));
  EXPECT_FALSE(result.timedOut) << said(result).toStdString();
  EXPECT_EQ(result.exitCode, 0) << said(result).toStdString();
  EXPECT_EQ(said(result).count(QStringLiteral("extrude LWPOLYLINE: 1 created yes")), 1)
    << said(result).toStdString();
  EXPECT_EQ(said(result).count(QStringLiteral("extrude LWPOLYLINE: 0 created no")), 1)
    << said(result).toStdString();
  EXPECT_FALSE(said(result).contains(QStringLiteral("no helper")));

  if (!haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  const QStringList facts = runEzdxf(kSolids, {file(QStringLiteral("profiles.dxf"))});
  EXPECT_TRUE(facts.contains(QStringLiteral("errors 0"))) << facts.join('\n').toStdString();
  EXPECT_EQ(facts.count(QStringLiteral("entity 3DSOLID 0")), 1) << facts.join('\n').toStdString();
  EXPECT_EQ(facts.count(QStringLiteral("entity LWPOLYLINE 0")), 1) << facts.join('\n').toStdString();
}

TEST_F(SolidHelpersRunTest, TheKernelsModellerExtensionAnswersAboutTheSolidsOfTheDrawing)
{
  OdDbDatabasePtr db = newDrawing();
  OdDbPolylinePtr rect = OdDbPolyline::createObject();
  const OdGePoint2d corners[4] = {{0, 0}, {10, 0}, {10, 20}, {0, 20}};
  for (unsigned int i = 0; i < 4; ++i)
    rect->addVertexAt(i, corners[i]);
  rect->setClosed(true);
  append(db, rect);
  save(db, QStringLiteral("box.dxf"));

  // The 10 x 20 rectangle made into a box 10 high in the run, then asked about.
  const RunResult result =
    runScript("NORUTESTSOLIDS\nNORUTESTMODELER\n_QSAVE\n_EXIT\n", QStringLiteral("box.dxf"));
  EXPECT_FALSE(result.timedOut) << said(result).toStdString();
  EXPECT_EQ(result.exitCode, 0) << said(result).toStdString();
  EXPECT_SAID(result, "extrude LWPOLYLINE: 1 created yes");
  EXPECT_SAID(result, "modeller loaded");
  EXPECT_SAID(result, "solid volume 2000 lumps 1 edges 12 edge faces 2 vertices 8 extents 0,0,0-10,20,10");
  // Null and a line have no body: the empty answers, nothing raised.
  EXPECT_SAID(result, "null face type 0 edges 4");
  EXPECT_SAID(result, "line face type 0 edges 4");
  // The kernel's own 10 x 20 x 30 box and cylinder: the box's faces, edges and corners, the
  // cylinder's round side, a circle's box, and the box minus the cylinder beside it.
  EXPECT_SAID(result, "box 10,20,30 extents 0,0,0-10,20,30 edges 12 edge faces 2");
  EXPECT_SAID(result, "flat faces 2 at 0,30 face edges 4 corner faces 3 corner edges 3");
  EXPECT_SAID(result, "cylinder faces 3 round 1 circle box -5,-5,0-5,5,0 subtracted 0 volume 6000");
  // The modeller's failure reaches the command line and the caller.
  EXPECT_SAID(result, "Modeling operation error:");
  EXPECT_SAID(result, "the faces could not be listed");
  EXPECT_SAID(result, "failure raised 144");
}

TEST_F(SolidHelpersRunTest, TheEmptyModellerAnswersNothingAndRaisesNothing)
{
  OdDbDatabasePtr db = newDrawing();
  OdDbPolylinePtr rect = OdDbPolyline::createObject();
  const OdGePoint2d corners[4] = {{0, 0}, {10, 0}, {10, 20}, {0, 20}};
  for (unsigned int i = 0; i < 4; ++i)
    rect->addVertexAt(i, corners[i]);
  rect->setClosed(true);
  append(db, rect);
  save(db, QStringLiteral("box.dxf"));

  // The kernel asked for the empty modeller: the SDK's modeller still makes the solid, the
  // kernel's questions about it get the empty answers, and the armed failure is never met.
  write(QStringLiteral("run.scr"), "NORUTESTSOLIDS\nNORUTESTMODELER\n_QSAVE\n_EXIT\n");
  RunOptions options = bounded();
  options.extra.insert(QStringLiteral("NORU_SOLID_MODELLER"), QStringLiteral("solidstub"));
  const RunResult result =
    run({QStringLiteral("-nologo"), QStringLiteral("-ld"), QStringLiteral("NoruTestSolidHelper.tx"),
         QStringLiteral("-b"), QStringLiteral("run.scr"), file(QStringLiteral("box.dxf"))},
        options);
  EXPECT_FALSE(result.timedOut) << said(result).toStdString();
  EXPECT_EQ(result.exitCode, 0) << said(result).toStdString();
  EXPECT_SAID(result, "extrude LWPOLYLINE: 1 created yes");
  EXPECT_SAID(result, "modeller loaded");
  EXPECT_SAID(result, "solid volume 0 lumps 0 edges 0 edge faces 0 vertices 0");
  EXPECT_SAID(result, "null face type 0 edges 3");
  EXPECT_SAID(result, "line face type 0 edges 3");
  // The empty modeller leaves the extents as the caller had them and finds -1 flat faces; the
  // kernel's own helpers still make and measure the solids.
  EXPECT_SAID(result, "box 10,20,30 extents 1e+20,1e+20,1e+20--1e+20,-1e+20,-1e+20 edges 0 edge faces 0");
  EXPECT_SAID(result, "flat faces -1 at  face edges 0 corner faces 0 corner edges 0");
  EXPECT_SAID(
    result,
    "cylinder faces 3 round 0 circle box 1e+20,1e+20,1e+20--1e+20,-1e+20,-1e+20 subtracted 0 volume 0");
  EXPECT_SAID(result, "failure not raised");
  EXPECT_FALSE(said(result).contains(QStringLiteral("Modeling operation error")))
    << said(result).toStdString();
}

TEST_F(SolidHelpersRunTest, TheColourPickerAnswersTheTextsItKnows)
{
  save(newDrawing(), QStringLiteral("plain.dxf"));
  const RunResult result = runScript("NORUTESTPICKCOLOR\n255,0,0\nNORUTESTPICKCOLOR\n7\n"
                                     "NORUTESTPICKCOLOR\n12,34\nNORUTESTPICKCOLOR\nByLayer\n"
                                     "NORUTESTPICKCOLOR\nbylayer\n_EXIT\n",
                                     QStringLiteral("plain.dxf"));
  EXPECT_FALSE(result.timedOut) << said(result).toStdString();
  EXPECT_EQ(result.exitCode, 0) << said(result).toStdString();
  EXPECT_SAID(result, "picker 255,0,0: RGB:255,0,0");
  EXPECT_SAID(result, "picker 7: 7");
  // Not a colour the picker knows: refused, and the caller's colour stays.
  EXPECT_SAID(result, "picker 12,34: 3");
  EXPECT_SAID(result, "picker ByLayer: BYLAYER");
  // The picker itself reads the name whatever its letter case.
  EXPECT_SAID(result, "picker bylayer: BYLAYER");
}
} // namespace
