// HATCH in a batch run: the command module's hatch command hands four lines, three nested
// circles, a pattern of a support-folder file, an open outline and internal points to the
// program's automation helper; ezdxf reads the hatches back from the saved drawing.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>

#include "DbArc.h"
#include "DbAttribute.h"
#include "DbBlockReference.h"
#include "DbBlockTable.h"
#include "DbMText.h"
#include "DbSpline.h"
#include "DbBlockTableRecord.h"
#include "DbCircle.h"
#include "DbLine.h"
#include "DbPolyline.h"
#include "DbText.h"
#include "support/paths.h"
#include "support/program/drawingrun.h"

#include <QElapsedTimer>
#include <QThread>

#include <signal.h>

#include <algorithm>
#include <cmath>

namespace
{
using namespace noru::test;

const char kHatches[] = R"(
import sys
import ezdxf
doc = ezdxf.readfile(sys.argv[1])
print("errors", len(doc.audit().errors))
print("polylines", len(doc.modelspace().query("LWPOLYLINE")))
for e in doc.modelspace():
    if e.dxftype() != "HATCH":
        continue
    print("hatch", e.dxf.pattern_name, e.dxf.pattern_type, len(e.paths))
    for p in e.paths:
        if hasattr(p, "edges"):
            radii = ",".join("%g" % ed.radius for ed in p.edges if ed.EDGE_TYPE == "ArcEdge")
            print("path", p.path_type_flags, "edges", len(p.edges), radii)
        else:
            print("path", p.path_type_flags, "vertices", len(p.vertices))
)";

class HatchRunTest : public DrawingRunTest
{
protected:
  static void append(OdDbDatabase* db, OdDbEntity* entity)
  {
    entity->setDatabaseDefaults(db);
    OdDbBlockTableRecordPtr ms = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    ms->appendOdDbEntity(entity);
  }
  static void line(OdDbDatabase* db, const OdGePoint3d& a, const OdGePoint3d& b)
  {
    OdDbLinePtr l = OdDbLine::createObject();
    l->setStartPoint(a);
    l->setEndPoint(b);
    append(db, l);
  }
  static void circle(OdDbDatabase* db, double radius)
  {
    OdDbCirclePtr c = OdDbCircle::createObject();
    c->setCenter(OdGePoint3d(5, 5, 0));
    c->setRadius(radius);
    append(db, c);
  }
  RunResult runScript(const QByteArray& script, const QString& drawing)
  {
    write(QStringLiteral("run.scr"), script);
    return run({QStringLiteral("-nologo"), QStringLiteral("-b"), QStringLiteral("run.scr"), file(drawing)},
               bounded());
  }
  QStringList hatches(const QString& drawing) { return runEzdxf(kHatches, {file(drawing)}); }
  static QString said(const RunResult& result) { return result.out + result.err; }
};

#define EXPECT_FACTS(facts, text) \
  EXPECT_TRUE((facts).contains(QStringLiteral(text))) << (text) << " in\n" << (facts).join('\n').toStdString()

TEST_F(HatchRunTest, FourLinesAndThreeNestedCirclesMakeHatchesWithTheirIslandsInOrder)
{
  OdDbDatabasePtr db = newDrawing();
  line(db, {0, 0, 0}, {10, 0, 0});
  line(db, {10, 10, 0}, {10, 0, 0});
  line(db, {10, 10, 0}, {0, 10, 0});
  line(db, {0, 0, 0}, {0, 10, 0});
  save(db, QStringLiteral("square.dxf"));
  db = newDrawing();
  // In no order of size: the hatch orders them itself.
  circle(db, 2);
  circle(db, 1);
  circle(db, 3);
  save(db, QStringLiteral("rings.dxf"));

  const QByteArray script = "_HATCH\nANSI31\nObjects\nALL\n\n_QSAVE\n_EXIT\n";
  for (const QString& drawing : {QStringLiteral("square.dxf"), QStringLiteral("rings.dxf")}) {
    const RunResult result = runScript(script, drawing);
    EXPECT_FALSE(result.timedOut) << said(result).toStdString();
    EXPECT_EQ(result.exitCode, 0) << said(result).toStdString();
  }
  if (!haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  const QStringList square = hatches(QStringLiteral("square.dxf"));
  EXPECT_FACTS(square, "errors 0");
  EXPECT_FACTS(square, "hatch ANSI31 1 1");
  // One external loop of the four lines, chained.
  EXPECT_FACTS(square, "path 1 edges 4 ");
  const QStringList rings = hatches(QStringLiteral("rings.dxf"));
  EXPECT_FACTS(rings, "errors 0");
  EXPECT_FACTS(rings, "hatch ANSI31 1 3");
  const int outer = rings.indexOf(QStringLiteral("path 1 edges 1 3"));
  const int inner = rings.indexOf(QStringLiteral("path 0 edges 1 1"));
  const int middle = rings.indexOf(QStringLiteral("path 16 edges 1 2"));
  EXPECT_GE(outer, 0) << rings.join('\n').toStdString();
  EXPECT_LT(outer, inner) << rings.join('\n').toStdString();
  EXPECT_LT(inner, middle) << rings.join('\n').toStdString();
}

TEST_F(HatchRunTest, APatternOnlyInASupportFolderFileIsUsedAtTheFirstRequest)
{
  OdDbDatabasePtr db = newDrawing();
  circle(db, 2);
  save(db, QStringLiteral("stars.dxf"));
  // The program's first run makes the user's support folder; the pattern file goes there.
  RunResult first = runScript("_EXIT\n", QStringLiteral("stars.dxf"));
  ASSERT_FALSE(first.timedOut) << said(first).toStdString();
  QString support;
  for (QDirIterator it(file(QStringLiteral("appdata")), QDir::Dirs | QDir::NoDotAndDotDot,
                       QDirIterator::Subdirectories);
       it.hasNext();) {
    const QString folder = it.next();
    if (QFileInfo(folder).fileName() == QLatin1String("Support"))
      support = folder;
  }
  ASSERT_FALSE(support.isEmpty()) << "no Support folder under "
                                  << file(QStringLiteral("appdata")).toStdString();
  // The file is named otherwise than its pattern: only the folder's files find it.
  QFile pat(support + QStringLiteral("/mine.pat"));
  ASSERT_TRUE(pat.open(QIODevice::WriteOnly));
  pat.write("*STARS, my stars\n0, 0,0, 0,0.5, 0.25,-0.25\n90, 0,0, 0,0.5\n");
  pat.close();

  const RunResult result =
    runScript("_HATCH\nSTARS\nObjects\nALL\n\n_QSAVE\n_EXIT\n", QStringLiteral("stars.dxf"));
  EXPECT_FALSE(result.timedOut) << said(result).toStdString();
  EXPECT_EQ(result.exitCode, 0) << said(result).toStdString();
  if (!haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  const QStringList facts = hatches(QStringLiteral("stars.dxf"));
  EXPECT_FACTS(facts, "errors 0");
  // A custom pattern (type 2) of the file's two line families.
  EXPECT_FACTS(facts, "hatch STARS 2 1");
}

TEST_F(HatchRunTest, AnOpenOutlineMakesNoHatchAndAPointOutsideSaysSo)
{
  OdDbDatabasePtr db = newDrawing();
  // Three sides of a square: their ends do not meet.
  line(db, {0, 0, 0}, {10, 0, 0});
  line(db, {10, 0, 0}, {10, 10, 0});
  line(db, {10, 10, 0}, {0, 10, 0});
  save(db, QStringLiteral("open.dxf"));

  // Each HATCH ends as failed, which ends its batch run before the drawing is saved.
  const RunResult open =
    runScript("_HATCH\nANSI31\nObjects\nALL\n\n_QSAVE\n_EXIT\n", QStringLiteral("open.dxf"));
  EXPECT_FALSE(open.timedOut) << said(open).toStdString();
  EXPECT_NE(open.exitCode, 0) << said(open).toStdString();
  EXPECT_TRUE(said(open).contains(QStringLiteral("The command failed."))) << said(open).toStdString();
  // The open lines are dropped without a word of the helper's; the command alone says why.
  QString words = said(open);
  words.remove(QStringLiteral("The hatch was not made: the selected objects make no closed boundary."));
  for (const QString& word : {QStringLiteral("boundar"), QStringLiteral("dense"), QStringLiteral("rror")})
    EXPECT_FALSE(words.contains(word)) << word.toStdString() << " in\n" << said(open).toStdString();

  const RunResult outside =
    runScript("_HATCH\nANSI31\nInternal\n5,5\n\n_QSAVE\n_EXIT\n", QStringLiteral("open.dxf"));
  EXPECT_FALSE(outside.timedOut) << said(outside).toStdString();
  EXPECT_NE(outside.exitCode, 0) << said(outside).toStdString();
  EXPECT_TRUE(said(outside).contains(QStringLiteral("Analyzing boundaries...")))
    << said(outside).toStdString();
  EXPECT_TRUE(said(outside).contains(QStringLiteral("No valid boundary was found")))
    << said(outside).toStdString();
  EXPECT_TRUE(said(outside).contains(QStringLiteral("The command failed."))) << said(outside).toStdString();
  if (!haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  const QStringList facts = hatches(QStringLiteral("open.dxf"));
  EXPECT_FACTS(facts, "errors 0");
  EXPECT_TRUE(facts.filter(QStringLiteral("hatch ")).isEmpty()) << facts.join('\n').toStdString();
}

TEST_F(HatchRunTest, InternalPointsHatchTheAreaAroundThemOnce)
{
  OdDbDatabasePtr db = newDrawing();
  circle(db, 3);
  circle(db, 1);
  save(db, QStringLiteral("ring.dxf"));

  // Two points in the same ring, one outside everything.
  const RunResult result =
    runScript("_HATCH\nANSI31\nInternal\n7,5\n3,5\n100,100\n\n_QSAVE\n_EXIT\n", QStringLiteral("ring.dxf"));
  EXPECT_FALSE(result.timedOut) << said(result).toStdString();
  EXPECT_EQ(result.exitCode, 0) << said(result).toStdString();
  EXPECT_TRUE(said(result).contains(QStringLiteral("Boundary duplicates an existing boundary")))
    << said(result).toStdString();
  EXPECT_TRUE(said(result).contains(QStringLiteral("No valid boundary was found")))
    << said(result).toStdString();
  if (!haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  const QStringList facts = hatches(QStringLiteral("ring.dxf"));
  EXPECT_FACTS(facts, "errors 0");
  EXPECT_EQ(facts.filter(QStringLiteral("hatch ")).size(), 1) << facts.join('\n').toStdString();
  // The ring's outer circle and its island, both traced polylines (derived): external first.
  EXPECT_FACTS(facts, "hatch ANSI31 1 2");
  const QStringList paths = facts.filter(QStringLiteral("path "));
  ASSERT_EQ(paths.size(), 2) << facts.join('\n').toStdString();
  EXPECT_TRUE(paths[0].startsWith(QStringLiteral("path 7 vertices"))) << paths.join('\n').toStdString();
  EXPECT_TRUE(paths[1].startsWith(QStringLiteral("path 22 vertices"))) << paths.join('\n').toStdString();
}

TEST_F(HatchRunTest, APointInsideFourLinesOrARingOfLinesHatchesTheAreaRoundIt)
{
  OdDbDatabasePtr db = newDrawing();
  line(db, {0, 0, 0}, {10, 0, 0});
  line(db, {10, 10, 0}, {10, 0, 0});
  line(db, {10, 10, 0}, {0, 10, 0});
  line(db, {0, 0, 0}, {0, 10, 0});
  save(db, QStringLiteral("square.dxf"));
  db = newDrawing();
  line(db, {0, 0, 0}, {10, 0, 0});
  line(db, {10, 10, 0}, {10, 0, 0});
  line(db, {10, 10, 0}, {0, 10, 0});
  line(db, {0, 0, 0}, {0, 10, 0});
  circle(db, 2);
  save(db, QStringLiteral("island.dxf"));

  const RunResult square = runScript("_HATCH\nANSI31\nI\n5,5\n\n_QSAVE\n_EXIT\n", QStringLiteral("square.dxf"));
  EXPECT_FALSE(square.timedOut) << said(square).toStdString();
  EXPECT_EQ(square.exitCode, 0) << said(square).toStdString();
  const RunResult island = runScript("_HATCH\nANSI31\nI\n1,1\n\n_QSAVE\n_EXIT\n", QStringLiteral("island.dxf"));
  EXPECT_FALSE(island.timedOut) << said(island).toStdString();
  EXPECT_EQ(island.exitCode, 0) << said(island).toStdString();
  if (!haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  const QStringList one = hatches(QStringLiteral("square.dxf"));
  EXPECT_FACTS(one, "errors 0");
  EXPECT_EQ(one.filter(QStringLiteral("hatch ")).size(), 1) << one.join('\n').toStdString();
  // The square traced as one polyline loop (external, polyline, derived).
  EXPECT_FACTS(one, "hatch ANSI31 1 1");
  EXPECT_FACTS(one, "path 7 vertices 4");
  const QStringList two = hatches(QStringLiteral("island.dxf"));
  EXPECT_FACTS(two, "errors 0");
  EXPECT_FACTS(two, "hatch ANSI31 1 2");
  const QStringList paths = two.filter(QStringLiteral("path "));
  ASSERT_EQ(paths.size(), 2) << two.join('\n').toStdString();
  EXPECT_EQ(paths[0], QStringLiteral("path 7 vertices 4")) << paths.join('\n').toStdString();
  // The circle inside is the island.
  EXPECT_TRUE(paths[1].startsWith(QStringLiteral("path 22 vertices 2"))) << paths.join('\n').toStdString();
}

TEST_F(HatchRunTest, AFailedHatchSaysWhyOnStandardError)
{
  OdDbDatabasePtr db = newDrawing();
  line(db, {0, 0, 0}, {10, 0, 0});
  line(db, {10, 0, 0}, {10, 10, 0});
  line(db, {10, 10, 0}, {0, 10, 0});
  save(db, QStringLiteral("open.dxf"));

  struct Case
  {
    QByteArray script;
    QString reason;
  };
  const std::vector<Case> cases = {
    {"_HATCH\nANSI31\nObjects\nALL\n\n_QSAVE\n_EXIT\n",
     QStringLiteral("the selected objects make no closed boundary")},
    {"_HATCH\nANSI31\nI\n5,5\n\n_QSAVE\n_EXIT\n", QStringLiteral("no closed boundary around the point")},
    {"_HATCH\nNOSUCHPATTERN\nObjects\nALL\n\n_QSAVE\n_EXIT\n",
     QStringLiteral("the pattern \"NOSUCHPATTERN\" does not resolve")},
  };
  // A boundary found but too dense a pattern: the helper's own reason stands.
  line(db, {0, 10, 0}, {0, 0, 0});
  save(db, QStringLiteral("closed.dxf"));
  const RunResult dense = runScript("_SETVAR\nMAXHATCHDENSITY\n1\n_HATCH\nANSI31\nI\n5,5\n\n_QSAVE\n_EXIT\n",
                                    QStringLiteral("closed.dxf"));
  EXPECT_FALSE(dense.timedOut) << said(dense).toStdString();
  EXPECT_NE(dense.exitCode, 0) << said(dense).toStdString();
  EXPECT_TRUE(dense.err.contains(QStringLiteral("_HATCH failed: Hatch spacing too dense, or dash size too small.")))
    << dense.err.toStdString();
  EXPECT_FALSE(said(dense).contains(QStringLiteral("no closed boundary"))) << said(dense).toStdString();
  for (const Case& c : cases) {
    const RunResult result = runScript(c.script, QStringLiteral("open.dxf"));
    EXPECT_FALSE(result.timedOut) << said(result).toStdString();
    EXPECT_NE(result.exitCode, 0) << said(result).toStdString();
    EXPECT_TRUE(result.err.contains(QStringLiteral("_HATCH failed: The hatch was not made: ") + c.reason))
      << result.err.toStdString();
    EXPECT_FALSE(result.err.contains(QStringLiteral("failed: Select objects"))) << result.err.toStdString();
  }
}

TEST_F(HatchRunTest, APointInASlotOrInACircleRoundATextHatchesWhatAUserSees)
{
  const double pi = 3.14159265358979;
  OdDbDatabasePtr db = newDrawing();
  line(db, {0, 0, 0}, {10, 0, 0});
  line(db, {0, 4, 0}, {10, 4, 0});
  for (const double x : {10.0, 0.0}) {
    OdDbArcPtr a = OdDbArc::createObject();
    a->setCenter({x, 2, 0});
    a->setRadius(2);
    a->setStartAngle(x > 0 ? -pi / 2 : pi / 2);
    a->setEndAngle(x > 0 ? pi / 2 : 3 * pi / 2);
    append(db, a);
  }
  save(db, QStringLiteral("slot.dxf"));
  db = newDrawing();
  circle(db, 4);
  OdDbTextPtr text = OdDbText::createObject();
  text->setPosition({4, 4.5, 0});
  text->setHeight(1.0);
  text->setTextString(L"AB");
  append(db, text);
  save(db, QStringLiteral("label.dxf"));

  for (const QString& drawing : {QStringLiteral("slot.dxf"), QStringLiteral("label.dxf")}) {
    const RunResult result = runScript("_HATCH\nANSI31\nI\n5,2\n\n_QSAVE\n_EXIT\n", drawing);
    EXPECT_FALSE(result.timedOut) << said(result).toStdString();
    EXPECT_EQ(result.exitCode, 0) << said(result).toStdString();
  }
  if (!haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  const QStringList slot = hatches(QStringLiteral("slot.dxf"));
  EXPECT_FACTS(slot, "errors 0");
  EXPECT_FACTS(slot, "hatch ANSI31 1 1");
  // Two lines and two arcs (each arc traced in two bulged spans).
  EXPECT_FACTS(slot, "path 7 vertices 6");
  const QStringList label = hatches(QStringLiteral("label.dxf"));
  EXPECT_FACTS(label, "errors 0");
  EXPECT_FACTS(label, "hatch ANSI31 1 2");
  // The text's box is an island loop marked as such (outermost, text box, polyline).
  EXPECT_FACTS(label, "path 26 vertices 4");
}

TEST_F(HatchRunTest, ABlockASplineAndADrawnBoundaryHatchAsTheyAreShown)
{
  OdDbDatabasePtr db = newDrawing();
  {
    // A unit square's block shown ten times its size, with a label; a spline square beside it
    // with a note inside.
    OdDbBlockTablePtr blocks = db->getBlockTableId().safeOpenObject(OdDb::kForWrite);
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::createObject();
    block->setName(L"FRAME");
    const OdDbObjectId blockId = blocks->add(block);
    const double corners[5][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}};
    for (int i = 0; i < 4; ++i) {
      OdDbLinePtr l = OdDbLine::createObject();
      l->setDatabaseDefaults(db);
      l->setStartPoint({corners[i][0], corners[i][1], 0});
      l->setEndPoint({corners[i + 1][0], corners[i + 1][1], 0});
      block->appendOdDbEntity(l);
    }
    OdDbBlockReferencePtr reference = OdDbBlockReference::createObject();
    reference->setBlockTableRecord(blockId);
    reference->setScaleFactors(OdGeScale3d(10, 10, 10));
    append(db, reference);
    OdDbAttributePtr label = OdDbAttribute::createObject();
    label->setDatabaseDefaults(db);
    label->setPosition({4, 6, 0});
    label->setHeight(1.0);
    label->setTextString(L"A1");
    label->setTag(L"NAME");
    reference->appendAttribute(label);
  }
  OdDbSplinePtr spline = OdDbSpline::createObject();
  spline->setNurbsData(1, {{20, 0, 0}, {30, 0, 0}, {30, 10, 0}, {20, 10, 0}, {20, 0, 0}});
  append(db, spline);
  OdDbMTextPtr note = OdDbMText::createObject();
  note->setLocation({24, 6, 0});
  note->setTextHeight(1.0);
  note->setContents(L"NOTE");
  append(db, note);
  save(db, QStringLiteral("shown.dxf"));
  save(newDrawing(), QStringLiteral("drawn.dxf"));

  const RunResult shown = runScript("_HATCH\nANSI31\nI\n5,2\n\n_HATCH\nANSI31\nI\n25,2\n\n_QSAVE\n_EXIT\n",
                                    QStringLiteral("shown.dxf"));
  EXPECT_FALSE(shown.timedOut) << said(shown).toStdString();
  EXPECT_EQ(shown.exitCode, 0) << said(shown).toStdString();
  // The outline drawn for the hatch goes once the hatch has it.
  const RunResult drawn =
    runScript("_HATCH\nSOLID\nDraw\n0,0\n10,0\n10,10\n0,10\n\n_QSAVE\n_EXIT\n", QStringLiteral("drawn.dxf"));
  EXPECT_FALSE(drawn.timedOut) << said(drawn).toStdString();
  EXPECT_EQ(drawn.exitCode, 0) << said(drawn).toStdString();
  // Too few points say so; the drawing keeps no stray outline.
  const RunResult few =
    runScript("_HATCH\nANSI31\nDraw\n0,0\n10,0\n\n_QSAVE\n_EXIT\n", QStringLiteral("drawn.dxf"));
  EXPECT_NE(few.exitCode, 0) << said(few).toStdString();
  EXPECT_TRUE(few.err.contains(QStringLiteral("a boundary needs three points or more")))
    << few.err.toStdString();
  if (!haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  const QStringList facts = hatches(QStringLiteral("shown.dxf"));
  EXPECT_FACTS(facts, "errors 0");
  const QStringList found = facts.filter(QStringLiteral("hatch "));
  ASSERT_EQ(found.size(), 2) << facts.join('\n').toStdString();
  // Each area with its text box as an island.
  EXPECT_EQ(found[0], QStringLiteral("hatch ANSI31 1 2")) << facts.join('\n').toStdString();
  EXPECT_EQ(found[1], QStringLiteral("hatch ANSI31 1 2")) << facts.join('\n').toStdString();
  EXPECT_EQ(facts.filter(QStringLiteral("path 7 vertices 4")).size(), 1) << facts.join('\n').toStdString();
  EXPECT_EQ(facts.filter(QStringLiteral("path 26 vertices 4")).size(), 2) << facts.join('\n').toStdString();
  const QStringList solid = hatches(QStringLiteral("drawn.dxf"));
  EXPECT_FACTS(solid, "errors 0");
  EXPECT_FACTS(solid, "polylines 0");
  EXPECT_FACTS(solid, "hatch SOLID 1 1");
  EXPECT_EQ(solid.filter(QStringLiteral("path ")).size(), 1) << solid.join('\n').toStdString();
}
TEST_F(HatchRunTest, AnEarlierHatchOrADoubledOutlineAmongTheObjectsMakesNoSecondLoop)
{
  OdDbDatabasePtr db = newDrawing();
  line(db, {0, 0, 0}, {10, 0, 0});
  line(db, {10, 10, 0}, {10, 0, 0});
  line(db, {10, 10, 0}, {0, 10, 0});
  line(db, {0, 0, 0}, {0, 10, 0});
  save(db, QStringLiteral("hatched.dxf"));
  // A closed polyline drawn over the four lines: the same square twice.
  OdDbPolylinePtr square = OdDbPolyline::createObject();
  const double corners[4][2] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  for (unsigned i = 0; i < 4; ++i)
    square->addVertexAt(i, OdGePoint2d(corners[i][0], corners[i][1]));
  square->setClosed(true);
  append(db, square);
  save(db, QStringLiteral("doubled.dxf"));

  // The second hatch takes the four lines and the first hatch in a window.
  const RunResult hatched = runScript(
    "_HATCH\nANSI31\nObjects\nALL\n\n_HATCH\nSOLID\nObjects\nW\n-1,-1\n11,11\n\n_QSAVE\n_EXIT\n",
    QStringLiteral("hatched.dxf"));
  EXPECT_FALSE(hatched.timedOut) << said(hatched).toStdString();
  EXPECT_EQ(hatched.exitCode, 0) << said(hatched).toStdString();
  EXPECT_FALSE(said(hatched).contains(QStringLiteral("duplicates another"))) << said(hatched).toStdString();
  const RunResult doubled =
    runScript("_HATCH\nSOLID\nObjects\nALL\n\n_QSAVE\n_EXIT\n", QStringLiteral("doubled.dxf"));
  EXPECT_FALSE(doubled.timedOut) << said(doubled).toStdString();
  EXPECT_EQ(doubled.exitCode, 0) << said(doubled).toStdString();
  EXPECT_TRUE(said(doubled).contains(QStringLiteral("A boundary that duplicates another boundary was left out")))
    << said(doubled).toStdString();
  if (!haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  const QStringList facts = hatches(QStringLiteral("hatched.dxf"));
  EXPECT_FACTS(facts, "errors 0");
  const QStringList found = facts.filter(QStringLiteral("hatch "));
  ASSERT_EQ(found.size(), 2) << facts.join('\n').toStdString();
  // One external loop of the four lines: no hole where the fill was asked for.
  EXPECT_EQ(found[1], QStringLiteral("hatch SOLID 1 1")) << facts.join('\n').toStdString();
  EXPECT_EQ(facts.filter(QStringLiteral("path 1 edges 4 ")).size(), 2) << facts.join('\n').toStdString();
  const QStringList once = hatches(QStringLiteral("doubled.dxf"));
  EXPECT_FACTS(once, "errors 0");
  EXPECT_FACTS(once, "hatch SOLID 1 1");
  // The polyline's loop stays, the lines' copy of it goes.
  EXPECT_EQ(once.filter(QStringLiteral("path ")).size(), 1) << once.join('\n').toStdString();
  EXPECT_FACTS(once, "path 3 vertices 4");
}
// A closed curve through eight points round (5, 5), filed by its fit points and end tangents
// only, as ezdxf writes it.
const char kFitSpline[] = R"(
import math, sys
import ezdxf
doc = ezdxf.new()
points = [(5 + 5 * math.cos(i * math.pi / 4), 5 + 4 * math.sin(i * math.pi / 4), 0) for i in range(8)]
spline = doc.modelspace().add_spline(fit_points=points + [points[0]])
spline.dxf.start_tangent = (0, 1, 0)
spline.dxf.end_tangent = (0, 1, 0)
spline.closed = True
doc.saveas(sys.argv[1])
)";

// How far the hatch's boundary strays from the curve ezdxf makes of the saved spline, both ways.
const char kFitSplineHatch[] = R"(
import sys
import ezdxf
from ezdxf.math import Vec2
doc = ezdxf.readfile(sys.argv[1])
spline = doc.modelspace().query("SPLINE")[0]
print("control points", len(spline.control_points))
curve = [Vec2(p) for p in spline.construction_tool().flattening(1e-5)]
hatch = doc.modelspace().query("HATCH")[0]
loop = [Vec2(v[0], v[1]) for v in hatch.paths[0].vertices]
def away(p, chain):
    best = 1e30
    for a, b in zip(chain, chain[1:] + chain[:1]):
        d = b - a
        t = 0.0 if d.magnitude == 0 else max(0.0, min(1.0, (p - a).dot(d) / d.magnitude ** 2))
        best = min(best, (a + d * t - p).magnitude)
    return best
print("paths", len(hatch.paths), "vertices", len(loop))
print("off %.5f" % max(max(away(p, curve) for p in loop), max(away(p, loop) for p in curve)))
)";

// An open curve through four points with chords of unequal lengths, filed by its fit points
// alone (no end tangents), and the line that closes it from its end back to its start.
const char kOpenFitSpline[] = R"(
import sys
import ezdxf
doc = ezdxf.new()
msp = doc.modelspace()
msp.add_spline(fit_points=[(0, 0, 0), (1, 3, 0), (10, 6, 0), (14, 1, 0)])
msp.add_line((14, 1), (0, 0))
doc.saveas(sys.argv[1])
)";

// A point inside a fit-point curve hatches the curve the display shows and another reader makes of
// the saved spline (ezdxf): a closed one with its end tangents, and an open one without them,
// whose end tangents are estimated as ezdxf estimates them. Within the display's tolerance, a
// thousandth of the curve's size (0.013 to 0.015 here); the polygon through the fit points
// strays by 0.3.
TEST_F(HatchRunTest, APointInAFitPointSplineHatchesTheCurveAnotherReaderMakes)
{
  if (!haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  struct Case
  {
    const char* name;
    const char* fixture;
    const char* pick;
  };
  const Case cases[] = {{"closed.dxf", kFitSpline, "5,5"}, {"open.dxf", kOpenFitSpline, "6,3"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString drawing = QString::fromLatin1(c.name);
    runEzdxf(c.fixture, {file(drawing)});
    const RunResult result =
      runScript(QByteArray("_HATCH\nANSI31\nI\n") + c.pick + "\n\n_QSAVE\n_EXIT\n", drawing);
    EXPECT_FALSE(result.timedOut) << said(result).toStdString();
    EXPECT_EQ(result.exitCode, 0) << said(result).toStdString();
    const QStringList facts = runEzdxf(kFitSplineHatch, {file(drawing)});
    // Still a curve of fit points only once saved.
    EXPECT_FACTS(facts, "control points 0");
    EXPECT_EQ(facts.filter(QStringLiteral("paths 1 vertices")).size(), 1) << facts.join('\n').toStdString();
    const QStringList off = facts.filter(QStringLiteral("off "));
    ASSERT_EQ(off.size(), 1) << facts.join('\n').toStdString();
    EXPECT_LE(off[0].mid(4).toDouble(), 0.015) << facts.join('\n').toStdString();
  }
}

// The example plan without its grid and columns: walls as two closed polylines, inner walls as
// lines ending on them, doors as a line and an arc each.
const char kPlanWithoutGrid[] = R"(
import sys
import ezdxf
doc = ezdxf.readfile(sys.argv[1])
for e in list(doc.modelspace()):
    if e.dxf.layer in ("GRID", "COLUMNS"):
        doc.modelspace().delete_entity(e)
doc.saveas(sys.argv[2])
)";

// The box of each hatch's external loop (its arcs included), and its count of loops.
const char kHatchBoxes[] = R"(
import sys
import ezdxf
doc = ezdxf.readfile(sys.argv[1])
for e in doc.modelspace().query("HATCH"):
    outer = [p for p in e.paths if p.path_type_flags & 1]
    points = []
    for p in outer:
        vs = list(p.vertices)
        for i, v in enumerate(vs):
            points.append(v)
            w = vs[(i + 1) % len(vs)]
            bulge = v[2] if len(v) > 2 else 0.0
            if bulge:
                # The middle of the arc: its sagitta off the chord, to the right of travel when the
                # arc turns counter-clockwise.
                dx, dy = w[0] - v[0], w[1] - v[1]
                points.append(((v[0] + w[0]) / 2 + dy * bulge / 2, (v[1] + w[1]) / 2 - dx * bulge / 2))
    xs = [v[0] for v in points]
    ys = [v[1] for v in points]
    print("hatch %d loops, box %.1f,%.1f %.1f,%.1f" % (len(e.paths), min(xs), min(ys), max(xs), max(ys)))
)";

TEST_F(HatchRunTest, APointInEachRoomOfThePlanOrInHalfACrossedCircleHatchesThatAreaAlone)
{
  if (!haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  const QString drawing = QStringLiteral("rooms.dxf");
  runEzdxf(kPlanWithoutGrid, {QStringLiteral(NORU_SOURCE_DIR "/examples/plan.dxf"), file(drawing)});
  // The room left of the inner wall, the room above the cross wall and the one below it (with
  // its two doors).
  const RunResult result =
    runScript("_HATCH\nANSI31\nI\n3,5\n\n_HATCH\nANSI31\nI\n12,8\n\n_HATCH\nANSI31\nI\n12,2\n\n_QSAVE\n_EXIT\n",
              drawing);
  EXPECT_FALSE(result.timedOut) << said(result).toStdString();
  EXPECT_EQ(result.exitCode, 0) << said(result).toStdString();
  const QStringList facts = runEzdxf(kHatchBoxes, {file(drawing)});
  ASSERT_EQ(facts.size(), 3) << facts.join('\n').toStdString();
  EXPECT_EQ(facts[0], QStringLiteral("hatch 1 loops, box 0.3,0.3 7.0,9.7")) << facts.join('\n').toStdString();
  EXPECT_EQ(facts[1], QStringLiteral("hatch 1 loops, box 7.0,5.0 15.7,9.7")) << facts.join('\n').toStdString();
  EXPECT_EQ(facts[2], QStringLiteral("hatch 1 loops, box 7.0,0.3 15.7,5.0")) << facts.join('\n').toStdString();

  // A circle a line crosses: the half of the point alone.
  OdDbDatabasePtr db = newDrawing();
  OdDbCirclePtr c = OdDbCircle::createObject();
  c->setCenter(OdGePoint3d(0, 0, 0));
  c->setRadius(5);
  append(db, c);
  line(db, {-7, 0, 0}, {7, 0, 0});
  save(db, QStringLiteral("cut.dxf"));
  const RunResult cut = runScript("_HATCH\nANSI31\nI\n1,2\n\n_QSAVE\n_EXIT\n", QStringLiteral("cut.dxf"));
  EXPECT_EQ(cut.exitCode, 0) << said(cut).toStdString();
  const QStringList half = runEzdxf(kHatchBoxes, {file(QStringLiteral("cut.dxf"))});
  EXPECT_EQ(half, QStringList{QStringLiteral("hatch 1 loops, box -5.0,0.0 5.0,5.0")}) << half.join('\n').toStdString();
}

// 200,000 lines: a room of 10 about the origin and lines of 10 strewn round it over 1000 by
// 1000, crossing each other some ten times each (a fixed sequence, the same drawing every run).
void drawStrewnLines(OdDbDatabase* db)
{
  OdDbBlockTableRecordPtr ms = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  const auto add = [&](const OdGePoint3d& a, const OdGePoint3d& b) {
    OdDbLinePtr l = OdDbLine::createObject();
    l->setDatabaseDefaults(db);
    l->setStartPoint(a);
    l->setEndPoint(b);
    ms->appendOdDbEntity(l);
  };
  const OdGePoint3d room[] = {{-5, -5, 0}, {5, -5, 0}, {5, 5, 0}, {-5, 5, 0}};
  for (int k = 0; k < 4; ++k)
    add(room[k], room[(k + 1) % 4]);
  unsigned long long state = 7;
  const auto next = [&state] {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    return double(state >> 11) / double(1ULL << 53);
  };
  for (int n = 4; n < 200000;) {
    const double x = next() * 1000.0 - 500.0, y = next() * 1000.0 - 500.0, a = next() * 6.283185307;
    const double x2 = x + 10.0 * std::cos(a), y2 = y + 10.0 * std::sin(a);
    if (std::max(x, x2) > -6 && std::min(x, x2) < 6 && std::max(y, y2) > -6 && std::min(y, y2) < 6)
      continue;
    add(OdGePoint3d(x, y, 0), OdGePoint3d(x2, y2, 0));
    ++n;
  }
}

// The peak resident memory GNU time reports, in MB; -1 when it said none.
long peakMB(const QString& timeSaid)
{
  const int at = timeSaid.indexOf(QStringLiteral("Maximum resident set size (kbytes):"));
  if (at < 0)
    return -1;
  return timeSaid.mid(at + 36).trimmed().split(QLatin1Char('\n')).value(0).trimmed().toLong() / 1024;
}

TEST_F(HatchRunTest, APointInADrawingOfTwoHundredThousandLinesHatchesItsRoomWithinSecondsAndSmall)
{
  OdDbDatabasePtr db = newDrawing();
  drawStrewnLines(db);
  save(db, QStringLiteral("squares.dxf"));
  write(QStringLiteral("run.scr"), "_HATCH\nANSI31\nI\n0.5,0.5\n\n_QSAVE\n_EXIT\n");
  RunOptions options = bounded();
  options.program = QStringLiteral("/usr/bin/time");
  options.timeoutMs = 120000;
  QElapsedTimer clock;
  clock.start();
  const RunResult result =
    run({QStringLiteral("-v"), noru::test::binDir() + QStringLiteral("/noru"), QStringLiteral("-nologo"),
         QStringLiteral("-b"), QStringLiteral("run.scr"), file(QStringLiteral("squares.dxf"))},
        options);
  ASSERT_FALSE(result.timedOut) << said(result).toStdString();
  EXPECT_EQ(result.exitCode, 0) << said(result).toStdString();
  EXPECT_LT(clock.elapsed(), 8000) << "ms for the run (open, hatch, save)";
  const long peak = peakMB(result.err);
  EXPECT_GT(peak, 0) << result.err.toStdString();
  EXPECT_LT(peak, 1024) << "peak resident MB";
  if (!haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  const QStringList facts = runEzdxf(kHatchBoxes, {file(QStringLiteral("squares.dxf"))});
  EXPECT_EQ(facts, QStringList{QStringLiteral("hatch 1 loops, box -5.0,-5.0 5.0,5.0")})
    << facts.join('\n').toStdString();
}

// A point beyond all the lines: the search takes in the whole drawing. SIGINT a second into it
// stops it, the run ends as a stopped run does and the drawing keeps no hatch.
TEST_F(HatchRunTest, SigintDuringAHatchOfALargeDrawingStopsItWithNoHatch)
{
  OdDbDatabasePtr db = newDrawing();
  drawStrewnLines(db);
  save(db, QStringLiteral("squares.dxf"));
  write(QStringLiteral("run.scr"), "_HATCH\nANSI31\nI\n2000,2000\n\n_QSAVE\n_EXIT\n");
  QProcess program;
  start(program,
        {QStringLiteral("-nologo"), QStringLiteral("-b"), QStringLiteral("run.scr"),
         file(QStringLiteral("squares.dxf"))},
        bounded());
  // Once the drawing is read and the hatch has begun.
  QString out;
  for (int waited = 0; waited < 60000 && !out.contains(QStringLiteral("Analyzing boundaries"));
       waited += 50) {
    program.waitForReadyRead(50);
    out += QString::fromUtf8(program.readAllStandardOutput());
  }
  ASSERT_TRUE(out.contains(QStringLiteral("Analyzing boundaries"))) << out.toStdString();
  QThread::msleep(1000);
  ASSERT_EQ(program.state(), QProcess::Running) << "the hatch ended within a second: nothing to stop";
  ::kill(static_cast<pid_t>(program.processId()), SIGINT);
  QElapsedTimer clock;
  clock.start();
  const RunResult result = finish(program, 20000);
  EXPECT_FALSE(result.timedOut) << "the hatch went on after SIGINT";
  EXPECT_LT(clock.elapsed(), 3000) << "ms from SIGINT to the end of the run";
  EXPECT_NE(result.exitCode, 0);
  if (!haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  EXPECT_TRUE(runEzdxf(kHatchBoxes, {file(QStringLiteral("squares.dxf"))}).isEmpty());
}
} // namespace
