// The kernel's modeller extension as outside 3D commands reach it in a batch run: a test module
// loaded with "-ld" turns four lines drawn with LINE into a region and measures it, intersects
// two lines, facets, ray-tests and slices a box, and offsets a closed slot of lines and arcs into
// one closed polyline with bulges, saved and read back by ezdxf.
#include <gtest/gtest.h>

#include "support/program/drawingrun.h"

namespace
{
using namespace noru::test;

// Each test writes a script, runs the program once on a drawing it has just saved, and checks the
// answers the commands print. It then reads the saved DXF back as plain lines of facts. The
// printed answers come first, so they still count where ezdxf is missing and the rest is skipped.
class SolidRegionsRunTest : public DrawingRunTest
{
protected:
  RunResult runScript(const QByteArray& script, const QString& drawing)
  {
    write(QStringLiteral("run.scr"), script);
    return run({QStringLiteral("-nologo"), QStringLiteral("-ld"), QStringLiteral("NoruTestSolidHelper.tx"),
                QStringLiteral("-b"), QStringLiteral("run.scr"), file(drawing)},
               bounded());
  }
  // Both streams are joined, so a check holds whichever one the message went to.
  static QString said(const RunResult& result) { return result.out + result.err; }
};

// A macro rather than a function, so a failure is reported at the test's own line; the text must
// be a literal for QStringLiteral.
#define EXPECT_SAID(result, text) \
  EXPECT_TRUE(said(result).contains(QStringLiteral(text))) << (text) << " in\n" << said(result).toStdString()

// Prints one fact per line for whole-line comparison; %g writes 20.0 as 20.
const char kModelSpace[] = R"(
import sys
import ezdxf
doc = ezdxf.readfile(sys.argv[1])
print("errors", len(doc.audit().errors))
for e in doc.modelspace():
    print("entity", e.dxftype())
    if e.dxftype() == "LWPOLYLINE":
        print("closed", e.closed)
        for x, y, s, w, b in e.get_points():
            print("vertex %g,%g bulge %g" % (x, y, b))
)";

TEST_F(SolidRegionsRunTest, LinesDrawnInTheRunBecomeARegionAndABoxIsFacetedRayTestedAndSliced)
{
  save(newDrawing(), QStringLiteral("lines.dxf"));
  // C draws the fourth side back to 0,0, giving a 10 by 20 rectangle of area 200. _QSAVE writes to
  // lines.dxf itself, which ezdxf reads below.
  const RunResult result = runScript("_LINE\n0,0\n10,0\n10,20\n0,20\nC\nNORUTESTREGIONS\n_QSAVE\n_EXIT\n",
                                     QStringLiteral("lines.dxf"));
  EXPECT_FALSE(result.timedOut) << said(result).toStdString();
  EXPECT_EQ(result.exitCode, 0) << said(result).toStdString();
  EXPECT_SAID(result, "region made area 200 status 0");
  EXPECT_SAID(result, "open chain none");
  EXPECT_SAID(result, "outline point inside yes boundary yes");
  EXPECT_SAID(result, "intersections 1 crossing yes at 5,10,0");
  // Six faces of two triangles each.
  EXPECT_SAID(result, "facets 6 triangles 12");
  EXPECT_SAID(result, "ray hit face kind 1 at 5,5,0 normal 0,0,-1");
  // The height left is 30 - 5 = 25, and 25 times a base of 200 is 5000.
  EXPECT_SAID(result, "slice kept volume 5000 z 5-30");
  EXPECT_FALSE(said(result).contains(QStringLiteral("Modeling operation error")))
    << said(result).toStdString();
  // Without its first letter the word matches both "Error" and "error".
  EXPECT_FALSE(result.err.contains(QStringLiteral("rror"))) << result.err.toStdString();

  if (!haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  const QStringList facts = runEzdxf(kModelSpace, {file(QStringLiteral("lines.dxf"))});
  EXPECT_TRUE(facts.contains(QStringLiteral("errors 0"))) << facts.join('\n').toStdString();
  // The count takes whole lines only; the four source lines must outlive the making of the region.
  EXPECT_EQ(facts.count(QStringLiteral("entity LINE")), 4) << facts.join('\n').toStdString();
  EXPECT_EQ(facts.count(QStringLiteral("entity 3DSOLID")), 1) << facts.join('\n').toStdString();
}

TEST_F(SolidRegionsRunTest, TheOffsetOfAClosedSlotIsSavedAsOneClosedPolylineWithBulges)
{
  save(newDrawing(), QStringLiteral("empty.dxf"));
  const RunResult result =
    runScript("NORUTESTOFFSETCURVE\n_SAVEAS\nDXF\n2018\nout.dxf\n_EXIT\n", QStringLiteral("empty.dxf"));
  EXPECT_FALSE(result.timedOut) << said(result).toStdString();
  EXPECT_EQ(result.exitCode, 0) << said(result).toStdString();
  EXPECT_SAID(result, "offset yes curves 1 LWPOLYLINE closed yes bulges 2");

  if (!haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  const QStringList facts = runEzdxf(kModelSpace, {file(QStringLiteral("out.dxf"))});
  EXPECT_TRUE(facts.contains(QStringLiteral("errors 0"))) << facts.join('\n').toStdString();
  // The filter gathers every entity line, so equality also proves that nothing else is in model
  // space.
  EXPECT_EQ(facts.filter(QStringLiteral("entity ")), QStringList{QStringLiteral("entity LWPOLYLINE")})
    << facts.join('\n').toStdString();
  EXPECT_TRUE(facts.contains(QStringLiteral("closed True"))) << facts.join('\n').toStdString();
  // The slot (0,0)-(20,10) moved 2 outwards: its sides 2 further out, its ends half circles.
  const QStringList vertices = facts.filter(QStringLiteral("vertex "));
  // A bulge is the tangent of a quarter of the arc's angle, so a half circle gives tan 45° = 1,
  // and it belongs to the segment starting at its vertex. From 20,-2 to 20,12 the chord is 14, a
  // radius of 5 + 2 = 7. The order of the vertices is compared too.
  EXPECT_EQ(vertices,
            (QStringList{QStringLiteral("vertex 0,-2 bulge 0"), QStringLiteral("vertex 20,-2 bulge 1"),
                         QStringLiteral("vertex 20,12 bulge 0"), QStringLiteral("vertex 0,12 bulge 1")}))
    << facts.join('\n').toStdString();
}
} // namespace
