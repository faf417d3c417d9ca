// The solid commands as a user types them in batch runs, with a fresh user-data folder and no test
// add-in: four lines of a 20 x 10 rectangle made a region, measured, extruded by 3 and drilled by
// a cylinder of radius 2 (600 - 12 pi), saved and opened again with the same volume, read back by
// ezdxf; the union of solids apart, a slice by a plane, rectangles revolved into a tube and a
// cylinder, part turns and slanted sides revolved and circles tapered into cones, a region with a
// hole, and every refusal with its message. SHADEMODE: the model
// viewport's mode set, refused values and a sheet refused with their messages, the mode saved in
// the drawing's current viewport record and offered as the default when it is opened again.
#include <QtMath>

#include <gtest/gtest.h>

#include "support/program/programrun.h"

namespace
{
using namespace noru::test;

class SolidCommandsTest : public ProgramRunTest
{
protected:
  RunResult batch(const QByteArray& script, const QStringList& more = {})
  {
    write(QStringLiteral("run.scr"), script);
    RunOptions options;
    options.timeoutMs = 30000;
    return run(QStringList{QStringLiteral("-nologo"), QStringLiteral("-b"), QStringLiteral("run.scr")} + more,
               options);
  }
  static QString said(const RunResult& r) { return r.out + r.err; }
  static QString fixed(double v) { return QString::number(v, 'f', 4); }
  // The volumes printed, in sorted order.
  static QStringList sortedVolumes(const RunResult& r)
  {
    QStringList volumes = valuesOf(r, QStringLiteral("Volume:"));
    volumes.sort();
    return volumes;
  }
  static QStringList sorted(QStringList list)
  {
    list.sort();
    return list;
  }
  // The value printed on the line that starts with label (blanks around it dropped).
  static QStringList valuesOf(const RunResult& r, const QString& label)
  {
    QStringList found;
    for (const QString& line : lines(r.out)) {
      const QString t = line.trimmed();
      if (t.startsWith(label))
        found << t.mid(label.size()).trimmed();
    }
    return found;
  }
};

#define EXPECT_SAID(result, text)                                                                            \
  EXPECT_TRUE(said(result).contains(text)) << QString(text).toStdString() << " in\n"                        \
                                           << said(result).toStdString()

// The 20 x 10 rectangle as four lines.
const char kRectangle[] = "_LINE\n0,0\n20,0\n\n_LINE\n20,0\n20,10\n\n_LINE\n20,10\n0,10\n\n_LINE\n0,10\n0,0\n\n";

const char kSolids[] = R"(
import sys
import ezdxf
doc = ezdxf.readfile(sys.argv[1])
print("errors", len(doc.audit().errors))
for e in doc.modelspace():
    print("entity", e.dxftype())
print("bodies", open(sys.argv[1]).read().count("noru-body"))
)";

TEST_F(SolidCommandsTest, ARectangleOfLinesBecomesARegionMeasuredExtrudedDrilledAndReopenedWithItsVolume)
{
  const QByteArray script = QByteArray(kRectangle) +
                            "REGION\nALL\n\n"
                            "AREA\nO\nL\n"
                            "MASSPROP\nL\n\n"
                            "EXTRUDE\nL\n\n3\n"
                            "MASSPROP\nL\n\n"
                            "CIRCLE\n10,5\n2\n"
                            "EXTRUDE\nL\n\n3\n"
                            // The box picked on its left edge, the cylinder as the last object.
                            "SUBTRACT\n0,5\n\nL\n\n"
                            "MASSPROP\nALL\n\n"
                            "_SAVEAS\nDXF\n2018\nsolid.dxf\n_EXIT\n";
  const RunResult made = batch(script);
  ASSERT_FALSE(made.timedOut) << said(made).toStdString();
  EXPECT_EQ(made.exitCode, 0) << said(made).toStdString();
  EXPECT_SAID(made, QStringLiteral("1 loop extracted."));
  EXPECT_SAID(made, QStringLiteral("1 region created."));
  EXPECT_SAID(made, QStringLiteral("Area = 200.0000, Perimeter = 60.0000"));
  EXPECT_SAID(made, QStringLiteral("1 solid created."));
  EXPECT_FALSE(said(made).contains(QStringLiteral("Unrecognized command"))) << said(made).toStdString();

  // The region, then the box, then the drilled box.
  EXPECT_EQ(valuesOf(made, QStringLiteral("Area:")), QStringList{QStringLiteral("200.0000")});
  EXPECT_EQ(valuesOf(made, QStringLiteral("Perimeter:")), QStringList{QStringLiteral("60.0000")});
  const QStringList centroids = valuesOf(made, QStringLiteral("Centroid:"));
  ASSERT_EQ(centroids.size(), 3) << made.out.toStdString();
  for (const QString& c : centroids)
    EXPECT_EQ(c, QStringLiteral("X: 10.0000")) << made.out.toStdString();
  EXPECT_TRUE(inOrder(lines(made.out), {QStringLiteral("Centroid:              X: 10.0000"),
                                        QStringLiteral("                       Y: 5.0000")}))
    << made.out.toStdString();
  // The region's moments about the axes: b h^3 / 3 about X, h b^3 / 3 about Y.
  EXPECT_TRUE(valuesOf(made, QStringLiteral("Moments of inertia:")).contains(QStringLiteral("X: 6666.6667")));
  const QStringList volumes = valuesOf(made, QStringLiteral("Volume:"));
  ASSERT_EQ(volumes.size(), 2) << made.out.toStdString();
  EXPECT_EQ(volumes[0], fixed(20 * 10 * 3));
  EXPECT_EQ(volumes[1], fixed(600 - 12 * M_PI));

  // Opened again: the same solid with the same volume.
  const RunResult reopened = batch("MASSPROP\nALL\n\n_EXIT\nN\n", {file(QStringLiteral("solid.dxf"))});
  ASSERT_FALSE(reopened.timedOut) << said(reopened).toStdString();
  EXPECT_EQ(reopened.exitCode, 0) << said(reopened).toStdString();
  EXPECT_EQ(valuesOf(reopened, QStringLiteral("Volume:")), QStringList{fixed(600 - 12 * M_PI)})
    << said(reopened).toStdString();

  if (!haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  const QStringList facts = runEzdxf(kSolids, {file(QStringLiteral("solid.dxf"))});
  EXPECT_TRUE(facts.contains(QStringLiteral("errors 0"))) << facts.join('\n').toStdString();
  // The lines went into the region, the region and the circle into solids, the cylinder into the hole.
  EXPECT_EQ(facts.filter(QStringLiteral("entity ")), QStringList{QStringLiteral("entity 3DSOLID")})
    << facts.join('\n').toStdString();
  EXPECT_TRUE(facts.contains(QStringLiteral("bodies 1"))) << facts.join('\n').toStdString();
}

TEST_F(SolidCommandsTest, SolidsApartUniteABoxIsSlicedAndRectanglesRevolveIntoTubes)
{
  const QByteArray box = QByteArray(kRectangle) + "REGION\nALL\n\nEXTRUDE\nL\n\n3\n";
  struct Case
  {
    const char* what;
    QByteArray script;
    QStringList volumes;
  } cases[] = {
    {"union of two boxes apart",
     box + "_LINE\n40,0\n45,0\n45,4\n40,4\nC\nREGION\nC\n39,-1\n46,5\n\nEXTRUDE\nL\n\n2\nUNION\nALL\n\nMASSPROP\nALL\n\n",
     {fixed(600 + 40)}},
    {"slice keeping both halves", box + "SLICE\nALL\n\nXY\n0,0,1\nB\nMASSPROP\nALL\n\n", {fixed(400), fixed(200)}},
    {"slice keeping the side of a point", box + "SLICE\nALL\n\nXY\n0,0,1\n5,5,0\nMASSPROP\nALL\n\n", {fixed(200)}},
    // A 3 x 4 rectangle 2 off the axis turned into a tube, pi (5^2 - 2^2) 4; on the axis, a
    // cylinder, pi 3^2 4.
    {"revolve into a tube",
     "_LINE\n2,0\n5,0\n5,4\n2,4\nC\nREGION\nALL\n\nREVOLVE\nL\n\n0,0\n0,10\n360\nMASSPROP\nALL\n\n",
     {fixed(84 * M_PI)}},
    {"revolve into a cylinder",
     "_LINE\n0,0\n3,0\n3,4\n0,4\nC\nREGION\nALL\n\nREVOLVE\nL\n\n0,0\n0,10\n\nMASSPROP\nALL\n\n",
     {fixed(36 * M_PI)}},
  };
  for (const Case& c : cases) {
    const RunResult r = batch(c.script + "_EXIT\nN\n");
    ASSERT_FALSE(r.timedOut) << c.what;
    EXPECT_EQ(r.exitCode, 0) << c.what << "\n" << said(r).toStdString();
    QStringList volumes = valuesOf(r, QStringLiteral("Volume:"));
    volumes.sort();
    QStringList wanted = c.volumes;
    wanted.sort();
    EXPECT_EQ(volumes, wanted) << c.what << "\n" << r.out.toStdString();
  }
}

TEST_F(SolidCommandsTest, ACircleRegionSubtractedFromTheRectangleLeavesAHoleInItsArea)
{
  const RunResult r = batch(QByteArray(kRectangle) +
                            "REGION\nALL\n\nCIRCLE\n10,5\n2\nREGION\nL\n\nSUBTRACT\n0,5\n\nL\n\n"
                            "AREA\nO\n0,5\nMASSPROP\nALL\n\n_EXIT\nN\n");
  ASSERT_FALSE(r.timedOut);
  EXPECT_EQ(r.exitCode, 0) << said(r).toStdString();
  // 200 - 4 pi, and the hole's rim adds 4 pi to the perimeter.
  EXPECT_SAID(r, QStringLiteral("Area = %1, Perimeter = %2").arg(fixed(200 - 4 * M_PI), fixed(60 + 4 * M_PI)));
  EXPECT_EQ(valuesOf(r, QStringLiteral("Area:")), QStringList{fixed(200 - 4 * M_PI)});
  EXPECT_EQ(valuesOf(r, QStringLiteral("Centroid:")), QStringList{QStringLiteral("X: 10.0000")});
}

TEST_F(SolidCommandsTest, AreaKeepsItsLastMeasureInAreaAndPerimeterAndItsObjectOptionTakesOnePick)
{
  // One pick ends the Object option: the next line is a command again. Adding, picks go on
  // until Enter, and AREA holds the total.
  const RunResult r = batch(QByteArray(kRectangle) +
                            "REGION\nALL\n\nAREA\nO\nL\n(getvar \"AREA\")\n(getvar \"PERIMETER\")\n"
                            "AREA\n0,0\n4,0\n4,3\n\n(getvar \"AREA\")\n(getvar \"PERIMETER\")\n"
                            "CIRCLE\n50,50\n1\nAREA\nA\nO\n0,5\n50,51\n\n\n(getvar \"AREA\")\n(getvar \"PERIMETER\")\n"
                            "(setvar \"AREA\" 5)\n_EXIT\nN\n");
  ASSERT_FALSE(r.timedOut);
  const QStringList out = lines(r.out);
  EXPECT_TRUE(inOrder(out, {QStringLiteral("Command: (getvar \"AREA\")"), QStringLiteral("200.0"),
                            QStringLiteral("Command: (getvar \"PERIMETER\")"), QStringLiteral("60.0"),
                            QStringLiteral("Area = 6.0000, Perimeter = 12.0000"), QStringLiteral("6.0"),
                            QStringLiteral("12.0"), QStringLiteral("Total area = 203.1416"),
                            QStringLiteral("Command: (getvar \"AREA\")"), QStringLiteral("203.142"),
                            QStringLiteral("Command: (getvar \"PERIMETER\")"), QStringLiteral("6.28319")}))
    << r.out.toStdString();
  // A user cannot set them.
  EXPECT_FALSE(out.contains(QStringLiteral("5.0"))) << r.out.toStdString();
}

// A closed w x h rectangle polyline from (x, y) at elevation z, made as a script makes one.
QByteArray rectangle(double x, double y, double w, double h, double z)
{
  static const int kCorners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  QByteArray points;
  for (const auto& corner : kCorners)
    points += " (10 " + QByteArray::number(x + corner[0] * w, 'f', 6) + " " +
              QByteArray::number(y + corner[1] * h, 'f', 6) + ")";
  return "(entmake '((0 . \"LWPOLYLINE\") (100 . \"AcDbEntity\") (100 . \"AcDbPolyline\") (90 . 4) (70 . 1) (38 . " +
         QByteArray::number(z, 'f', 6) + ")" + points + "))\n";
}

QByteArray square(double x, double y, double size, double z) { return rectangle(x, y, size, size, z); }

TEST_F(SolidCommandsTest, TapersLoftsAndIntersectionsHaveTheVolumesOfTheirClosedForms)
{
  const QByteArray box = QByteArray(kRectangle) + "REGION\nALL\n\nEXTRUDE\nL\n\n3\n";
  // A frustum of height h between squares of areas a and b: h (a + b + sqrt(a b)) / 3.
  auto frustum = [](double h, double a, double b) { return h * (a + b + std::sqrt(a * b)) / 3; };
  struct Case
  {
    const char* what;
    QByteArray script;
    QStringList volumes;
  } cases[] = {
    // tan(taper) = 1/2: the 10 square narrows by 2 on each side over 4.
    {"a square tapered into a frustum", square(0, 0, 10, 0) + "EXTRUDE\nL\n\nT\n26.565051177077990\n4\nMASSPROP\nALL\n\n",
     {fixed(frustum(4, 100, 36))}},
    {"a square tapered outwards", square(0, 0, 10, 0) + "EXTRUDE\nL\n\nT\n-45\n2\nMASSPROP\nALL\n\n",
     {fixed(frustum(2, 100, 196))}},
    // The 20 x 10 rectangle at 45 degrees over 3: 14 x 4 on top; a prismatoid, h (A + 4M + B) / 6.
    {"a tapered rectangle, downwards", QByteArray(kRectangle) + "REGION\nALL\n\nEXTRUDE\nL\n\nT\n45\n-3\nMASSPROP\nALL\n\n",
     {fixed(3.0 * (200 + 4 * 17 * 7 + 14 * 4) / 6)}},
    {"a loft between two squares", square(0, 0, 10, 0) + square(3, 3, 4, 6) + "LOFT\nALL\n\n\nMASSPROP\nALL\n\n",
     {fixed(frustum(6, 100, 16))}},
    {"a loft through three squares",
     square(0, 0, 10, 0) + square(3, 3, 4, 6) + square(0, 0, 10, 12) + "LOFT\nALL\n\n\nMASSPROP\nALL\n\n",
     {fixed(2 * frustum(6, 100, 16))}},
    // The 20 x 10 x 3 box and a 20 x 10 x 2 one from (10,5): 10 x 5 x 2 in common.
    {"the intersection of two overlapping boxes",
     box + rectangle(10, 5, 20, 10, 0) + "EXTRUDE\nL\n\n2\nINTERSECT\nALL\n\nMASSPROP\nALL\n\n",
     {fixed(100)}},
    {"the intersection of a box and a tapered box inside it",
     // tan(taper) = 1/4: the 6 square narrows to 4.5 at the box's top.
     box + square(5, 2, 6, 0) + "EXTRUDE\nL\n\nT\n14.036243467926479\n10\nINTERSECT\nALL\n\nMASSPROP\nALL\n\n",
     {fixed(frustum(3, 36, 4.5 * 4.5))}},
    // Cones and part turns about the Y axis. A part turn by Pappus: the profile's area times its
    // centroid's distance times the angle; a round frustum: pi h (R^2 + R r + r^2) / 3.
    // Area 12 at 3.5 off the axis.
    {"a rectangle of lines turned by 90 degrees",
     "_LINE\n2,0\n5,0\n5,4\n2,4\nC\nREGION\nALL\n\nREVOLVE\nL\n\n0,0\n0,10\n90\nMASSPROP\nALL\n\n",
     {fixed(12 * 3.5 * M_PI / 2)}},
    // Area 7.5 at 2 off the axis: a ring with a cone inside.
    {"a triangle with a slanted side turned full round",
     "_LINE\n1,0\n4,0\n1,5\nC\nREGION\nALL\n\nREVOLVE\nL\n\n0,0\n0,10\n\nMASSPROP\nALL\n\n",
     {fixed(2 * M_PI * 7.5 * 2)}},
    // tan(taper) = 1/4: the radius 3 narrows to 2 over 4.
    {"a circle extruded with a taper", "CIRCLE\n0,0\n3\nEXTRUDE\nL\n\nT\n14.036243467926479\n4\nMASSPROP\nALL\n\n",
     {fixed(M_PI * 4 * (9 + 6 + 4) / 3)}},
  };
  int n = 0;
  for (const Case& c : cases) {
    const QString name = QStringLiteral("made%1.dxf").arg(++n);
    const RunResult r = batch(c.script + "_SAVEAS\nDXF\n2018\n" + name.toLatin1() + "\n_EXIT\n");
    ASSERT_FALSE(r.timedOut) << c.what;
    EXPECT_EQ(r.exitCode, 0) << c.what << "\n" << said(r).toStdString();
    EXPECT_EQ(valuesOf(r, QStringLiteral("Volume:")), c.volumes) << c.what << "\n" << said(r).toStdString();
    // Opened again, the same volume.
    const RunResult reopened = batch("MASSPROP\nALL\n\n_EXIT\nN\n", {file(name)});
    EXPECT_EQ(valuesOf(reopened, QStringLiteral("Volume:")), c.volumes) << c.what << "\n" << said(reopened).toStdString();
  }
}

// A closed polyline through the points, as a script makes one.
QByteArray outline(const std::vector<std::pair<double, double>>& points)
{
  QByteArray text = "(entmake '((0 . \"LWPOLYLINE\") (100 . \"AcDbEntity\") (100 . \"AcDbPolyline\") (90 . " +
                    QByteArray::number(int(points.size())) + ") (70 . 1)";
  for (const auto& [x, y] : points)
    text += " (10 " + QByteArray::number(x, 'f', 6) + " " + QByteArray::number(y, 'f', 6) + ")";
  return text + "))\n";
}

TEST_F(SolidCommandsTest, SolidsExtrudedFromNonConvexProfilesAreSlicedIntoTheirParts)
{
  // An L of area 64 and a U of area 96, extruded by 2 and 1.
  const QByteArray ell = outline({{0, 0}, {10, 0}, {10, 4}, {4, 4}, {4, 10}, {0, 10}}) + "EXTRUDE\nL\n\n2\n";
  const QByteArray you =
    outline({{0, 0}, {12, 0}, {12, 10}, {8, 10}, {8, 4}, {4, 4}, {4, 10}, {0, 10}}) + "EXTRUDE\nL\n\n1\n";
  struct Case
  {
    const char* what;
    QByteArray script;
    QStringList volumes;
  } cases[] = {
    {"the L across its foot", ell + "SLICE\nALL\n\nYZ\n2,0,0\nB\n", {fixed(40), fixed(88)}},
    {"the L across its upright", ell + "SLICE\nALL\n\nZX\n0,6,0\nB\n", {fixed(32), fixed(96)}},
    {"the L's upright kept", ell + "SLICE\nALL\n\nZX\n0,6,0\n1,8,0\n", {fixed(32)}},
    // Planes along the inner faces of the L.
    {"the L along its inner side", ell + "SLICE\nALL\n\nYZ\n4,0,0\nB\n", {fixed(80), fixed(48)}},
    {"the L along the top of its foot", ell + "SLICE\nALL\n\nZX\n0,4,0\nB\n", {fixed(80), fixed(48)}},
    // Both arms of the U cut off: one solid of two pieces.
    {"the U across both arms", you + "SLICE\nALL\n\nZX\n0,7,0\nB\n", {fixed(24), fixed(72)}},
    // The plane z = 2 - x / 5 through the L: below it, the integral of 2 - x / 5 over the L's area.
    {"the L by a slanted plane", ell + "SLICE\nALL\n\n\n0,0,2\n10,0,0\n0,10,2\nB\n",
     {fixed(128 - 248.0 / 5), fixed(248.0 / 5)}},
  };
  for (const Case& c : cases) {
    const RunResult r = batch(c.script + "MASSPROP\nALL\n\n_SAVEAS\nDXF\n2018\ncut.dxf\n_EXIT\n");
    ASSERT_FALSE(r.timedOut) << c.what;
    EXPECT_EQ(r.exitCode, 0) << c.what << "\n" << said(r).toStdString();
    EXPECT_EQ(sortedVolumes(r), sorted(c.volumes)) << c.what << "\n" << said(r).toStdString();
    // Opened again, the same parts.
    const RunResult reopened = batch("MASSPROP\nALL\n\n_EXIT\nN\n", {file(QStringLiteral("cut.dxf"))});
    EXPECT_EQ(sortedVolumes(reopened), sorted(c.volumes)) << c.what << "\n" << said(reopened).toStdString();
    QFile::remove(file(QStringLiteral("cut.dxf")));
  }
}

TEST_F(SolidCommandsTest, ProfilesWithSidesAlongAndSquareToTheAxisRevolveIntoShaftsAndBores)
{
  // About the Y axis; by Pappus, 2 pi times the profile's area times its centroid's distance.
  struct Case
  {
    const char* what;
    QByteArray script;
    QStringList volumes;
  } cases[] = {
    // Areas 6 and 4 at 1.5 and 0.5 off the axis.
    {"a stepped shaft", outline({{0, 0}, {3, 0}, {3, 2}, {1, 2}, {1, 6}, {0, 6}}), {fixed(2 * M_PI * (6 * 1.5 + 4 * 0.5))}},
    // Areas 9 and 2 at 2.5 and 1.5 off the axis.
    {"a stepped bore", outline({{1, 0}, {4, 0}, {4, 3}, {2, 3}, {2, 5}, {1, 5}}), {fixed(2 * M_PI * (9 * 2.5 + 2 * 1.5))}},
    // A T of areas 10 and 16, both 8 off the axis, turned the other way round.
    {"a flanged ring", outline({{0 + 3, 0}, {10 + 3, 0}, {10 + 3, 1}, {7 + 3, 1}, {7 + 3, 5}, {3 + 3, 5}, {3 + 3, 1}, {0 + 3, 1}}),
     {fixed(2 * M_PI * (10 * 8 + 16 * 8))}},
  };
  for (const Case& c : cases) {
    const RunResult r = batch(c.script + "REVOLVE\nL\n\n0,0\n0,10\n-360\nMASSPROP\nALL\n\n_EXIT\nN\n");
    ASSERT_FALSE(r.timedOut) << c.what;
    EXPECT_EQ(r.exitCode, 0) << c.what << "\n" << said(r).toStdString();
    EXPECT_EQ(sortedVolumes(r), c.volumes) << c.what << "\n" << said(r).toStdString();
  }
}

TEST_F(SolidCommandsTest, MassPropertiesOfABoxGiveItsPrincipalMomentsAlongItsEdges)
{
  // A 20 x 10 x 3 box: about its centroid V (b^2 + c^2) / 12 round each edge direction.
  const double v = 600;
  const QString i = fixed(v * (10 * 10 + 3 * 3) / 12), j = fixed(v * (20 * 20 + 3 * 3) / 12),
                k = fixed(v * (20 * 20 + 10 * 10) / 12);
  const double c = std::cos(M_PI / 6), s = std::sin(M_PI / 6);
  auto turned = [&](double x, double y) {
    return " (10 " + QByteArray::number(x * c - y * s, 'f', 12) + " " + QByteArray::number(x * s + y * c, 'f', 12) +
           ")";
  };
  struct Case
  {
    const char* what;
    QByteArray script;
    QStringList axes;
  } cases[] = {
    {"along the axes", QByteArray(kRectangle) + "REGION\nALL\n\nEXTRUDE\nL\n\n3\n",
     {QStringLiteral("I: %1 along [1.0000 0.0000 0.0000]").arg(i),
      QStringLiteral("J: %1 along [0.0000 1.0000 0.0000]").arg(j),
      QStringLiteral("K: %1 along [0.0000 0.0000 1.0000]").arg(k)}},
    {"turned by 30 degrees",
     "(entmake '((0 . \"LWPOLYLINE\") (100 . \"AcDbEntity\") (100 . \"AcDbPolyline\") (90 . 4) (70 . 1)" +
       turned(0, 0) + turned(20, 0) + turned(20, 10) + turned(0, 10) + "))\nEXTRUDE\nL\n\n3\n",
     {QStringLiteral("I: %1 along [0.8660 0.5000 0.0000]").arg(i),
      QStringLiteral("J: %1 along [-0.5000 0.8660 0.0000]").arg(j),
      QStringLiteral("K: %1 along [0.0000 0.0000 1.0000]").arg(k)}},
  };
  for (const Case& one : cases) {
    const RunResult r = batch(one.script + "MASSPROP\nL\n\n_EXIT\nN\n");
    ASSERT_FALSE(r.timedOut) << one.what;
    EXPECT_EQ(r.exitCode, 0) << one.what << "\n" << said(r).toStdString();
    QStringList wanted{QStringLiteral("Principal moments and X-Y-Z directions about centroid:")};
    wanted += one.axes;
    QStringList trimmed;
    for (const QString& line : lines(r.out))
      trimmed << line.trimmed();
    EXPECT_TRUE(inOrder(trimmed, wanted)) << one.what << "\n" << r.out.toStdString();
  }
}

TEST_F(SolidCommandsTest, WhatTheModellerCannotDoIsRefusedWithItsReasonAndChangesNothing)
{
  const QByteArray box = QByteArray(kRectangle) + "REGION\nALL\n\nEXTRUDE\nL\n\n3\n";
  struct Case
  {
    const char* what;
    QByteArray script;
    const char* message;
    bool fails;
  } cases[] = {
    {"an open line", "_LINE\n0,0\n5,0\n\nREGION\nL\n\n",
     "1 object is not part of a closed loop and was skipped.", false},
    {"an open line extruded", "_LINE\n0,0\n5,0\n\nEXTRUDE\nL\n\n2\n",
     "No solid was made: select closed planar", true},
    {"a tapered circle whose side meets the axis below the top", "CIRCLE\n0,0\n3\nEXTRUDE\nL\n\nT\n45\n4\n",
     "No solid was made: at this taper angle the sides meet before the height is reached", true},
    {"a taper whose sides meet below the top", square(0, 0, 10, 0) + "EXTRUDE\nL\n\nT\n45\n6\n",
     "the sides meet before the height is reached", true},
    {"a taper past 90 degrees", "CIRCLE\n0,0\n3\nEXTRUDE\nL\n\nT\n95\n", "between -90 and 90", true},
    {"a height of zero", "CIRCLE\n0,0\n3\nEXTRUDE\nL\n\n0\n", "The height must be a nonzero number.", true},
    {"an intersection of solids apart", box + square(40, 0, 5, 0) + "EXTRUDE\nL\n\n2\nINTERSECT\nALL\n\n",
     "Nothing is left of the object: it was deleted.", false},
    {"an intersection of three, one apart",
     box + square(2, 2, 5, 0) + "EXTRUDE\nL\n\n2\n" + square(40, 0, 5, 0) +
       "EXTRUDE\nL\n\n2\nINTERSECT\nALL\n\n",
     "Nothing is left of the object: it was deleted.", false},
    {"a revolve of a profile across the axis",
     outline({{-1, 0}, {4, 0}, {1, 5}}) + "REVOLVE\nL\n\n0,0\n0,10\n90\n",
     "No solid was made: the profile crosses the axis", true},
    {"a loft of squares in one plane", square(0, 0, 10, 0) + square(20, 0, 10, 0) + "LOFT\nALL\n\n\n",
     "two successive cross sections lie in one plane", true},
    {"a loft along a path",
     square(0, 0, 10, 0) + square(0, 0, 10, 5) +
       "_LINE\n50,50,0\n50,50,5\n\nLOFT\nC\n-1,-1\n11,11\n\nP\nL\n\n",
     "the modeller lofts through cross sections only", true},
    {"a loft of one section", "CIRCLE\n0,0\n3\nLOFT\nALL\n\n", "A loft needs two cross sections or more.",
     true},
    {"a slice by a plane that misses", box + "SLICE\nALL\n\nXY\n0,0,10\n5,5,20\n",
     "The solids were not sliced", true},
    {"a mass of a line", "_LINE\n0,0\n5,0\n\nMASSPROP\nL\n\n", "Select solids or regions.", false},
  };
  for (const Case& c : cases) {
    const RunResult r = batch(c.script + "MASSPROP\nALL\n\n_EXIT\nN\n");
    ASSERT_FALSE(r.timedOut) << c.what;
    EXPECT_TRUE(said(r).contains(QString::fromLatin1(c.message))) << c.what << "\n" << said(r).toStdString();
    // A batch run stops at a command that failed, and says so.
    EXPECT_EQ(r.exitCode != 0, c.fails) << c.what << "\n" << said(r).toStdString();
    EXPECT_FALSE(said(r).contains(QStringLiteral("Unrecognized command"))) << c.what;
  }
}

// What the modeller once refused, made on its kernel: a half disc tapered at its sharp corners,
// the box and a cylinder inside it intersected, a circle turned into a ring of a torus, circles
// and a square and a triangle lofted.
TEST_F(SolidCommandsTest, CurvedProfilesTaperRevolveAndLoftAndOverlappingSolidsIntersect)
{
  const QByteArray box = QByteArray(kRectangle) + "REGION\nALL\n\nEXTRUDE\nL\n\n3\n";
  struct Case
  {
    const char* what;
    QByteArray script;
    double volume; // 0: made, not measured here
  } cases[] = {
    {"a tapered half disc",
     "(entmake '((0 . \"LWPOLYLINE\") (100 . \"AcDbEntity\") (100 . \"AcDbPolyline\") (90 . 2) (70 . 1)"
     " (10 1.0 0.0) (42 . 1.0) (10 -1.0 0.0)))\nEXTRUDE\nL\n\nT\n5\n4\n",
     0},
    {"an intersection of overlapping solids", box + "CIRCLE\n10,5\n2\nEXTRUDE\nL\n\n1\nINTERSECT\nALL\n\n",
     4 * M_PI},
    // Pappus: a disc of radius 3, 100 from the axis.
    {"a revolve of a circle", "CIRCLE\n100,0\n3\nREVOLVE\nL\n\n0,0\n0,10\n360\n", 2 * M_PI * M_PI * 100 * 9},
    // The frustum between radii 3 and 5, 5 high.
    {"a loft of circles", "CIRCLE\n0,0\n3\nCIRCLE\n0,0,5\n5\nLOFT\nALL\n\n\n", M_PI * 5 * (9 + 15 + 25) / 3},
    {"a loft of a square and a triangle",
     square(0, 0, 10, 0) + "(entmake '((0 . \"LWPOLYLINE\") (100 . \"AcDbEntity\") (100 . \"AcDbPolyline\") "
                           "(90 . 3) (70 . 1) (38 . 5)"
                           " (10 0.0 0.0) (10 5.0 0.0) (10 0.0 5.0)))\nLOFT\nALL\n\n\n",
     0},
  };
  for (const Case& c : cases) {
    const RunResult r = batch(c.script + "MASSPROP\nALL\n\n_EXIT\nN\n");
    ASSERT_FALSE(r.timedOut) << c.what;
    EXPECT_EQ(r.exitCode, 0) << c.what << "\n" << said(r).toStdString();
    const QStringList volumes = valuesOf(r, QStringLiteral("Volume:"));
    ASSERT_EQ(volumes.size(), 1) << c.what << "\n" << said(r).toStdString();
    if (c.volume > 0)
      EXPECT_EQ(volumes[0], fixed(c.volume)) << c.what << "\n" << said(r).toStdString();
    else
      EXPECT_GT(volumes[0].toDouble(), 0) << c.what << "\n" << said(r).toStdString();
  }
}

// The rectangle's region extruded by 3.
const QByteArray kBox = QByteArray(kRectangle) + "REGION\nALL\n\nEXTRUDE\nL\n\n3\n";

const char kViewports[] = R"(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
for v in doc.viewports:
    print('vport', v.dxf.name, v.dxf.get('render_mode', 0))
for e in doc.modelspace():
    print('entity', e.dxftype())
)";

TEST_F(SolidCommandsTest, TheShadeModeIsSetRefusedValuesAreSaidAndTheDrawingKeepsIt)
{
  struct Case
  {
    const char* answers; // to SHADEMODE, one a line
    int kept;            // the render mode of the saved *ACTIVE record
  } cases[] = {
    {"F\n", 3},
    {"_G\n", 4},
    {"Gouraud\n", 4},
    {"F\nSHADEMODE\n2D\n", 0},
    {"5\nFlat\n", 3},
    {"\n", 0},
  };
  int run = 0;
  for (const Case& c : cases) {
    const QString name = QStringLiteral("shaded%1.dxf").arg(++run);
    const RunResult r = batch(kBox + "SHADEMODE\n" + c.answers + "_SAVEAS\nDXF\n2018\n" +
                              name.toLatin1() + "\n_EXIT\n");
    ASSERT_EQ(r.exitCode, 0) << c.answers << said(r).toStdString();
    EXPECT_FALSE(said(r).contains(QStringLiteral("Unrecognized command"))) << said(r).toStdString();
    const QStringList read = runEzdxf(kViewports, {file(name)});
    EXPECT_TRUE(read.contains(QStringLiteral("vport *ACTIVE %1").arg(c.kept)))
      << c.answers << read.join('\n').toStdString();
    EXPECT_TRUE(read.contains(QStringLiteral("entity 3DSOLID"))) << read.join('\n').toStdString();
  }
  // A value that is no option is said and asked again; the mode stays until one is given.
  const RunResult bad = batch(kBox + "SHADEMODE\nShiny\nF\n_EXIT\nN\n");
  EXPECT_TRUE(said(bad).contains(QStringLiteral("Invalid option keyword: \"Shiny\"."))) << said(bad).toStdString();
  EXPECT_EQ(said(bad).count(QStringLiteral("Enter option [2D wireframe/Flat/Gouraud] <2D wireframe>:")), 2)
    << said(bad).toStdString();
}

TEST_F(SolidCommandsTest, ADrawingOpenedAgainOffersItsSavedShadeModeAndASheetIsRefused)
{
  ASSERT_EQ(batch(kBox + "SHADEMODE\nG\n_SAVEAS\nDXF\n2018\nshaded.dxf\n_EXIT\n").exitCode, 0);
  const RunResult again = batch("SHADEMODE\n\nSETVAR\nTILEMODE\n0\nSHADEMODE\n_EXIT\nN\n",
                                {file(QStringLiteral("shaded.dxf"))});
  EXPECT_TRUE(said(again).contains(QStringLiteral("Enter option [2D wireframe/Flat/Gouraud] <Gouraud>:")))
    << said(again).toStdString();
  EXPECT_TRUE(said(again).contains(QStringLiteral("SHADEMODE works in model space only")))
    << said(again).toStdString();
}
} // namespace

namespace
{
// A sheet (Layout1) holding one floating viewport onto the model, numbered 2, and nothing else.
const char kSheet[] = R"(
import sys, ezdxf
doc = ezdxf.new('R2018')
sheet = doc.layouts.get('Layout1')
vp = sheet.add_viewport(center=(100, 80), size=(160, 120), view_center_point=(10, 5), view_height=30)
vp.dxf.id = 2
doc.saveas(sys.argv[1])
print('made')
)";

const char kSheetModes[] = R"(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
print('errors', len(doc.audit().errors))
for v in doc.viewports:
    print('vport', v.dxf.name, v.dxf.get('render_mode', 0))
for e in doc.layouts.get('Layout1'):
    if e.dxftype() == 'VIEWPORT' and e.dxf.id != 1:
        print('viewport', e.dxf.id, e.dxf.render_mode)
for e in doc.modelspace():
    print('entity', e.dxftype())
)";

// SHADEMODE on a sheet: refused in the sheet's own space (PSPACE), the viewport's own mode once
// MSPACE works inside it, the model's record left as it was; MSPACE and PSPACE in model space
// say where they work.
TEST_F(SolidCommandsTest, ShadeModeInsideASheetsViewportSetsThatViewportsModeAndTheSheetsOwnSpaceIsRefused)
{
  const QStringList made = runEzdxf(kSheet, {file(QStringLiteral("sheet.dxf"))});
  ASSERT_EQ(made, QStringList{QStringLiteral("made")}) << made.join('\n').toStdString();
  const RunResult r = batch(kBox + "MSPACE\nPSPACE\nSETVAR\nTILEMODE\n0\nPSPACE\nSHADEMODE\nMSPACE\nSHADEMODE\nF\n"
                                   "SHADEMODE\n\nPSPACE\n_SAVEAS\nDXF\n2018\nshaded-sheet.dxf\n_EXIT\n",
                            {file(QStringLiteral("sheet.dxf"))});
  ASSERT_EQ(r.exitCode, 0) << said(r).toStdString();
  const QString out = said(r);
  EXPECT_FALSE(out.contains(QStringLiteral("Unrecognized command"))) << out.toStdString();
  EXPECT_TRUE(out.contains(QStringLiteral("MSPACE works on a sheet only"))) << out.toStdString();
  EXPECT_TRUE(out.contains(QStringLiteral("PSPACE works on a sheet only"))) << out.toStdString();
  EXPECT_EQ(out.count(QStringLiteral("SHADEMODE works in model space only; type MSPACE")), 1) << out.toStdString();
  // The second SHADEMODE inside the viewport offers the mode the first gave it.
  EXPECT_TRUE(out.contains(QStringLiteral("Enter option [2D wireframe/Flat/Gouraud] <Flat>:"))) << out.toStdString();
  const QStringList read = runEzdxf(kSheetModes, {file(QStringLiteral("shaded-sheet.dxf"))});
  EXPECT_TRUE(read.contains(QStringLiteral("errors 0"))) << read.join('\n').toStdString();
  EXPECT_TRUE(read.contains(QStringLiteral("viewport 2 3"))) << read.join('\n').toStdString();
  EXPECT_TRUE(read.contains(QStringLiteral("vport *ACTIVE 0"), Qt::CaseInsensitive)) << read.join('\n').toStdString();
  EXPECT_TRUE(read.contains(QStringLiteral("entity 3DSOLID"))) << read.join('\n').toStdString();

  // Opened again, the viewport keeps its mode and SHADEMODE back to 2D wireframe is saved too;
  // the status bar's MODEL button sends the same pair under its own names.
  const RunResult again = batch("SETVAR\nTILEMODE\n0\n_SHEETMODE\nSHADEMODE\n_MODELMODE\nSHADEMODE\n2D\n"
                                "_SAVEAS\nDXF\n2018\nwire-sheet.dxf\n_EXIT\n",
                                {file(QStringLiteral("shaded-sheet.dxf"))});
  ASSERT_EQ(again.exitCode, 0) << said(again).toStdString();
  EXPECT_EQ(said(again).count(QStringLiteral("SHADEMODE works in model space only; type MSPACE")), 1)
    << said(again).toStdString();
  EXPECT_TRUE(said(again).contains(QStringLiteral("Enter option [2D wireframe/Flat/Gouraud] <Flat>:")))
    << said(again).toStdString();
  EXPECT_TRUE(runEzdxf(kSheetModes, {file(QStringLiteral("wire-sheet.dxf"))}).contains(QStringLiteral("viewport 2 0")));
}
} // namespace

namespace
{
// Another program's sheet: viewport 2 shaded Flat, viewport 3 with a mode no view is drawn in.
const char kTwoViewports[] =
  "  0\nSECTION\n  2\nENTITIES\n"
  "  0\nVIEWPORT\n  5\n2A\n 67\n1\n  8\n0\n100\nAcDbViewport\n 10\n150.0\n 20\n110.0\n 30\n0.0\n 40\n160.0\n"
  " 41\n120.0\n 68\n2\n 69\n2\n 12\n100.0\n 22\n50.0\n 45\n200.0\n281\n3\n 90\n32864\n"
  "  0\nVIEWPORT\n  5\n2B\n 67\n1\n  8\n0\n100\nAcDbViewport\n 10\n10.0\n 20\n10.0\n 30\n0.0\n 40\n5.0\n"
  " 41\n4.0\n 68\n3\n 69\n3\n 45\n8.0\n281\n9\n"
  "  0\nENDSEC\n  0\nEOF\n";

TEST_F(SolidCommandsTest, AViewportsUnknownRenderModeIsSaidOnOpenAndTheOtherKeepsItsOwn)
{
  write(QStringLiteral("two.dxf"), kTwoViewports);
  const RunResult r = batch("SETVAR\nTILEMODE\n0\nMSPACE\nSHADEMODE\n\n_SAVEAS\nDXF\n2018\ntwo-saved.dxf\n_EXIT\n",
                            {file(QStringLiteral("two.dxf"))});
  ASSERT_EQ(r.exitCode, 0) << said(r).toStdString();
  EXPECT_TRUE(said(r).contains(QStringLiteral("the viewport's render mode 9 is none of 0 to 6; it is drawn in 2D wireframe")))
    << said(r).toStdString();
  EXPECT_TRUE(said(r).contains(QStringLiteral("Enter option [2D wireframe/Flat/Gouraud] <Flat>:"))) << said(r).toStdString();
  const QStringList read = runEzdxf(kSheetModes, {file(QStringLiteral("two-saved.dxf"))});
  EXPECT_TRUE(read.contains(QStringLiteral("viewport 2 3"))) << read.join('\n').toStdString();
  EXPECT_TRUE(read.contains(QStringLiteral("viewport 3 0"))) << read.join('\n').toStdString();
}
} // namespace
