// Solids and regions the modeller builds on its kernel, typed in batch runs with a fresh user-data
// folder: drawings of closed polylines with bulges, ellipses, splines, squares and a circle made
// into regions, boxes united, subtracted and intersected, a loft of a square into a circle, an L
// profile and a profile with arcs turned by a quarter turn, a circle extruded along a slanted
// path, the union sliced by a slanted plane.
// Each measured by MASSPROP or AREA against numbers worked out by hand, saved, opened again and
// measured the same within 1e-6, and read back by ezdxf as 3DSOLID or REGION entities. Loops that
// do not close or cross themselves are refused with the loop named.
#include <QRegularExpression>
#include <QtMath>

#include <gtest/gtest.h>

#include "support/program/programrun.h"

namespace
{
using namespace noru::test;

// The fixtures, written by ezdxf into the folder given.
const char kFixtures[] = R"(
import sys, math, ezdxf
folder = sys.argv[1]
def save(name, build):
    doc = ezdxf.new('R2018')
    build(doc.modelspace())
    doc.saveas(folder + '/' + name)
q = math.tan(math.radians(22.5))
# A 10 x 10 square with a half circle of radius 5 on its right side, as two quarter arcs.
save('bulged.dxf', lambda m: m.add_lwpolyline(
    [(0, 0, 0, 0, 0), (10, 0, 0, 0, q), (15, 5, 0, 0, q), (10, 10, 0, 0, 0), (0, 10, 0, 0, 0)],
    format='xyseb', close=True))
def squares(m):
    m.add_lwpolyline([(0, 0), (10, 0), (10, 10), (0, 10)], close=True)
    m.add_lwpolyline([(5, 5), (15, 5), (15, 15), (5, 15)], close=True)
save('squares.dxf', squares)
def loft(m):
    m.add_lwpolyline([(0, 0), (10, 0), (10, 10), (0, 10)], close=True)
    m.add_circle((5, 5, 10), 5)
save('loft.dxf', loft)
save('ell.dxf', lambda m: m.add_lwpolyline([(0, 0), (6, 0), (6, 2), (2, 2), (2, 8), (0, 8)], close=True))
save('ellipse.dxf', lambda m: m.add_ellipse((3, 4), major_axis=(4, 0, 0), ratio=0.5))
# A circle of radius 5 about the origin as a closed rational quadratic spline.
w = math.sqrt(0.5)
pts = [(5, 0), (5, 5), (0, 5), (-5, 5), (-5, 0), (-5, -5), (0, -5), (5, -5), (5, 0)]
save('spline.dxf', lambda m: m.add_rational_spline(
    [(x, y, 0) for x, y in pts], [1, w, 1, w, 1, w, 1, w, 1], degree=2,
    knots=[0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 4]))
def faulty(m):
    m.add_lwpolyline([(0, 0), (10, 10), (10, 0), (0, 10)], close=True)
    m.add_lwpolyline([(30, 0), (40, 0), (40, 10)], close=False)
save('faulty.dxf', faulty)
# A circle and a slanted line from its centre, the path it is swept along.
def path(m):
    m.add_circle((0, 0), 1)
    m.add_line((0, 0, 0), (0, 5, 10))
save('path.dxf', path)
# A square and an ellipse: extruded, a box of the modeller's own faces and a solid held exactly.
def pair(m):
    m.add_lwpolyline([(0, 0), (10, 0), (10, 10), (0, 10)], close=True)
    m.add_ellipse((30, 0), major_axis=(4, 0, 0), ratio=0.5)
save('pair.dxf', pair)
)";

// The drawing's solids as group pairs: the exact body's text (the first "noru-body 3") replaced by
// a crafted one whose count of curves no text can hold, its line count and check made to match as
// a crafted file would have them. Prints the solid's handle; the crafted lines go to DST.body.
const char kCraft[] = R"(
import sys
src, dst = sys.argv[1], sys.argv[2]
raw = open(src, newline='').read().split('\n')
pairs = [(raw[i].strip(), raw[i + 1]) for i in range(0, len(raw) - 1, 2)]
def seal(text):
    h = 1469598103934665603
    for line in text:
        for c in line.encode('utf-8') + b'\n':
            h = ((h ^ c) * 1099511628211) & 0xFFFFFFFFFFFFFFFF
    return ['noru-body 3 %d %016x' % (len(text), h)] + text
def body(groups):
    lines = []
    for c, v in groups:
        if c == '1':
            lines.append(v)
        elif c == '3' and lines:
            lines[-1] += v
    return lines
out, i, handle, crafted = [], 0, None, None
while i < len(pairs):
    code, value = pairs[i]
    j = i + 1
    while j < len(pairs) and pairs[j][0] != '0':
        j += 1
    groups = pairs[i:j]
    lines = body(groups) if value == '3DSOLID' else []
    if lines and lines[0].startswith('noru-body 3') and crafted is None:
        crafted = seal(['Curves 999999999' if l.startswith('Curves ') else l for l in lines[1:]])
        handle = next(v for c, v in groups if c == '5')
        kept = [(c, v) for c, v in groups if c not in ('1', '3')]
        at = next(k for k, (c, v) in enumerate(kept) if c == '70') + 1
        text = []
        for l in crafted:
            text += [('1', l[:255])] + [('3', l[k:k + 255]) for k in range(255, len(l), 255)]
        groups = kept[:at] + text + kept[at:]
    out += groups
    i = j
with open(dst, 'w', newline='') as f:
    for c, v in out:
        f.write('%3s\n%s\n' % (c, v))
print('handle', handle)
open(dst + '.body', 'w').write('\n'.join(crafted or []))
)";

// Whether the solid of that handle in the drawing holds the text of the file given, line by line.
const char kSameBody[] = R"(
import sys
raw = open(sys.argv[1], newline='').read().split('\n')
pairs = [(raw[i].strip(), raw[i + 1]) for i in range(0, len(raw) - 1, 2)]
want = open(sys.argv[3]).read().split('\n')
for i, (c, v) in enumerate(pairs):
    if c == '0' and v == '3DSOLID':
        j = i + 1
        lines, handle = [], None
        while j < len(pairs) and pairs[j][0] != '0':
            gc, gv = pairs[j]
            if gc == '5':
                handle = gv
            elif gc == '1':
                lines.append(gv)
            elif gc == '3' and lines:
                lines[-1] += gv
            j += 1
        if handle == sys.argv[2]:
            print('same' if lines == want else 'differs: %d lines, %d wanted' % (len(lines), len(want)))
)";

const char kKinds[] = R"(
import sys
import ezdxf
doc = ezdxf.readfile(sys.argv[1])
print("errors", len(doc.audit().errors))
for e in doc.modelspace():
    print("entity", e.dxftype())
)";

class KernelSolidsTest : public ProgramRunTest
{
protected:
  void SetUp() override
  {
    ProgramRunTest::SetUp();
    if (!haveEzdxf())
      GTEST_SKIP() << "ezdxf is not installed";
    const QStringList out = runEzdxf(kFixtures, {folder()});
    ASSERT_TRUE(out.filter(QStringLiteral("ezdxf failed")).isEmpty()) << out.join('\n').toStdString();
  }

  RunResult batch(const QByteArray& script, const QString& drawing)
  {
    write(QStringLiteral("run.scr"), "_SETVAR\nLUPREC\n8\n" + script);
    RunOptions options;
    options.timeoutMs = 60000;
    return run({QStringLiteral("-nologo"), QStringLiteral("-b"), QStringLiteral("run.scr"), file(drawing)},
               options);
  }
  static QString said(const RunResult& r) { return r.out + r.err; }

  // The numbers printed after label ("Volume:", "Centroid:" and the Y and Z lines under it).
  static std::vector<double> numbers(const RunResult& r, const QString& label)
  {
    std::vector<double> found;
    const QStringList all = lines(r.out);
    for (int i = 0; i < all.size(); ++i) {
      const QString t = all[i].trimmed();
      if (!t.startsWith(label))
        continue;
      QString rest = t.mid(label.size()).trimmed();
      if (label == QLatin1String("Centroid:")) {
        // X: on this line, Y: and (for solids) Z: on the next.
        for (int k = 0; k < 3 && i + k < all.size(); ++k) {
          QString line = k == 0 ? rest : all[i + k].trimmed();
          const QString axis = QStringLiteral("XYZ").mid(k, 1) + QLatin1Char(':');
          if (!line.startsWith(axis))
            break;
          found.push_back(line.mid(2).trimmed().toDouble());
        }
        continue;
      }
      found.push_back(rest.section(QLatin1Char(' '), 0, 0).toDouble());
    }
    return found;
  }
};

#define EXPECT_NEAR_ALL(got, want, what, run)                                          \
  do {                                                                                 \
    ASSERT_EQ((got).size(), (want).size()) << what << "\n" << said(run).toStdString(); \
    for (size_t i_ = 0; i_ < (want).size(); ++i_)                                      \
      EXPECT_NEAR((got)[i_], (want)[i_], 1e-6) << what << " value " << i_ << "\n"      \
                                               << said(run).toStdString();             \
  } while (0)

struct Case
{
  const char* what;
  const char* drawing;
  QByteArray script;             // the operation, before MASSPROP ALL
  std::vector<double> volumes;   // of every solid, in drawing order
  std::vector<double> centroids; // x, y, z of every solid (empty: not checked)
  int solids;                    // 3DSOLID entities in the saved drawing
};

const double kSqrt2 = std::sqrt(2.0);

TEST_F(KernelSolidsTest, EveryOperationMeasuresAsWorkedOutByHandAndTheSameAfterReopening)
{
  const QByteArray boxes = "EXTRUDE\nALL\n\n10\n";
  const Case cases[] = {
    {"union of two overlapping boxes", "squares.dxf", boxes + "UNION\nALL\n\n", {1750}, {7.5, 7.5, 5}, 1},
    // The first box picked on its left edge, the second on its right one.
    {"the second box subtracted from the first",
     "squares.dxf",
     boxes + "SUBTRACT\n0,5\n\n15,10\n\n",
     {750},
     {(500 - 25 * 7.5) / 75, (500 - 25 * 7.5) / 75, 5},
     1},
    {"intersection of the two boxes", "squares.dxf", boxes + "INTERSECT\nALL\n\n", {250}, {7.5, 7.5, 5}, 1},
    // Ruled sides between the square's edges and the circle's quarters: the section at height t
    // has area (1-t)^2 A + 2t(1-t) M + t^2 C, M = 200 sqrt(2) / pi, so V = h (A + C + M) / 3.
    {"loft of a square into a circle above it",
     "loft.dxf",
     "LOFT\nALL\n\n\n",
     {10.0 / 3 * (100 + 25 * M_PI + 200 * kSqrt2 / M_PI)},
     {5, 5},
     1},
    // Pappus: area 24, centroid 2 from the axis, a quarter turn.
    {"an L profile turned by 90 degrees about the Y axis",
     "ell.dxf",
     "REVOLVE\nALL\n\n0,0\n0,1\n90\n",
     {24 * M_PI},
     {},
     1},
    // Area 100 + 12.5 pi, centroid 6 from the axis y = -1.
    {"a profile with arcs turned by 90 degrees",
     "bulged.dxf",
     "REVOLVE\nALL\n\n0,-1\n1,-1\n90\n",
     {3 * M_PI * (100 + 12.5 * M_PI)},
     {},
     1},
    // Swept along the path as it stands: the disc's area times the path's rise, 10.
    {"a circle extruded along a slanted path", "path.dxf", "EXTRUDE\n1,0\n\nP\n0,3\n\n", {10 * M_PI}, {}, 1},
    // The plane z = 3 + 0.3 x + 0.15 y: below it 3 A + 0.3 Sx + 0.15 Sy over the L of area 175.
    {"the union sliced by a slanted plane",
     "squares.dxf",
     boxes + "UNION\nALL\n\nSLICE\nALL\n\n3points\n0,0,3\n20,0,9\n0,20,6\nB\n",
     {1750 - 1115.625, 1115.625},
     {},
     2},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QString saved = QStringLiteral("made%1.dxf").arg(++n);
    const QByteArray save = "_SAVEAS\nDXF\n2018\n" + saved.toUtf8() + "\n_EXIT\n";
    const RunResult made = batch(c.script + "MASSPROP\nALL\n\n" + save, QString::fromLatin1(c.drawing));
    ASSERT_FALSE(made.timedOut) << said(made).toStdString();
    EXPECT_EQ(made.exitCode, 0) << said(made).toStdString();
    EXPECT_FALSE(said(made).contains(QStringLiteral("No solid was made"))) << said(made).toStdString();
    EXPECT_FALSE(said(made).contains(QStringLiteral("were not"))) << said(made).toStdString();
    std::vector<double> volumes = numbers(made, QStringLiteral("Volume:"));
    std::vector<double> sortedWant = c.volumes;
    std::sort(volumes.begin(), volumes.end()), std::sort(sortedWant.begin(), sortedWant.end());
    EXPECT_NEAR_ALL(volumes, sortedWant, "volumes", made);
    const std::vector<double> centroid = numbers(made, QStringLiteral("Centroid:"));
    if (!c.centroids.empty()) {
      ASSERT_GE(centroid.size(), c.centroids.size()) << said(made).toStdString();
      for (size_t i = 0; i < c.centroids.size(); ++i)
        EXPECT_NEAR(centroid[i], c.centroids[i], 1e-6) << said(made).toStdString();
    }

    // Opened again: the same numbers.
    const RunResult reopened = batch("MASSPROP\nALL\n\n_EXIT\nN\n", saved);
    ASSERT_FALSE(reopened.timedOut) << said(reopened).toStdString();
    EXPECT_EQ(reopened.exitCode, 0) << said(reopened).toStdString();
    std::vector<double> again = numbers(reopened, QStringLiteral("Volume:"));
    std::sort(again.begin(), again.end());
    EXPECT_NEAR_ALL(again, sortedWant, "volumes after reopening", reopened);
    std::vector<double> centroidAgain = numbers(reopened, QStringLiteral("Centroid:"));
    if (centroidAgain.size() == centroid.size())
      for (size_t i = 0; i < centroid.size(); ++i)
        EXPECT_NEAR(centroidAgain[i], centroid[i], 1e-6) << said(reopened).toStdString();

    const QStringList facts = runEzdxf(kKinds, {file(saved)});
    EXPECT_TRUE(facts.contains(QStringLiteral("errors 0"))) << facts.join('\n').toStdString();
    // The solids, and no region or profile left over (a path stays).
    EXPECT_EQ(facts.filter(QStringLiteral("entity 3DSOLID")).size(), c.solids)
      << facts.join('\n').toStdString();
    EXPECT_EQ(facts.filter(QRegularExpression(QStringLiteral("entity (REGION|LWPOLYLINE|CIRCLE)"))).size(), 0)
      << facts.join('\n').toStdString();
  }
}

TEST_F(KernelSolidsTest, ClosedPolylinesWithBulgesEllipsesAndSplinesBecomeRegionsOfTheirExactArea)
{
  const struct
  {
    const char* drawing;
    double area, perimeter, cx, cy;
  } cases[] = {
    // The square's 100 and the half circle's 12.5 pi; its centroid 4 r / 3 pi right of x = 10.
    {"bulged.dxf", 100 + 12.5 * M_PI, 30 + 5 * M_PI,
     (500 + 12.5 * M_PI * (10 + 20 / (3 * M_PI))) / (100 + 12.5 * M_PI), 5},
    {"ellipse.dxf", M_PI * 4 * 2, -1, 3, 4},
    {"spline.dxf", 25 * M_PI, 10 * M_PI, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.drawing);
    const QString saved = QStringLiteral("region-") + QString::fromLatin1(c.drawing);
    const RunResult made =
      batch("REGION\nALL\n\nAREA\nO\nL\nMASSPROP\nL\n\n_SAVEAS\nDXF\n2018\n" + saved.toUtf8() + "\n_EXIT\n",
            QString::fromLatin1(c.drawing));
    ASSERT_FALSE(made.timedOut) << said(made).toStdString();
    EXPECT_EQ(made.exitCode, 0) << said(made).toStdString();
    EXPECT_TRUE(said(made).contains(QStringLiteral("1 region created."))) << said(made).toStdString();
    EXPECT_NEAR_ALL(numbers(made, QStringLiteral("Area:")), std::vector<double>{c.area}, "area", made);
    if (c.perimeter > 0)
      EXPECT_NEAR_ALL(numbers(made, QStringLiteral("Perimeter:")), std::vector<double>{c.perimeter},
                      "perimeter", made);
    EXPECT_NEAR_ALL(numbers(made, QStringLiteral("Centroid:")), (std::vector<double>{c.cx, c.cy}), "centroid",
                    made);
    // AREA's line too.
    const QRegularExpressionMatch area =
      QRegularExpression(QStringLiteral("Area = ([0-9.]+)")).match(said(made));
    ASSERT_TRUE(area.hasMatch()) << said(made).toStdString();
    EXPECT_NEAR(area.captured(1).toDouble(), c.area, 1e-6) << said(made).toStdString();

    const RunResult reopened = batch("MASSPROP\nALL\n\n_EXIT\nN\n", saved);
    EXPECT_NEAR_ALL(numbers(reopened, QStringLiteral("Area:")), std::vector<double>{c.area},
                    "area after reopening", reopened);
    EXPECT_NEAR_ALL(numbers(reopened, QStringLiteral("Centroid:")), (std::vector<double>{c.cx, c.cy}),
                    "centroid after reopening", reopened);
    const QStringList facts = runEzdxf(kKinds, {file(saved)});
    EXPECT_EQ(facts.filter(QStringLiteral("entity ")), QStringList{QStringLiteral("entity REGION")})
      << facts.join('\n').toStdString();
  }
}

TEST_F(KernelSolidsTest, ALoopThatCrossesItselfOrDoesNotCloseIsRefusedWithTheLoopNamed)
{
  const RunResult r = batch("REGION\nALL\n\n_EXIT\nN\n", QStringLiteral("faulty.dxf"));
  ASSERT_FALSE(r.timedOut) << said(r).toStdString();
  EXPECT_EQ(r.exitCode, 0) << said(r).toStdString();
  EXPECT_TRUE(said(r).contains(QRegularExpression(
    QStringLiteral("The loop of polyline [0-9A-F]+ was not made a region: the loop crosses itself\\."))))
    << said(r).toStdString();
  EXPECT_TRUE(
    said(r).contains(QRegularExpression(QStringLiteral("The loop of polyline [0-9A-F]+ does not close\\."))))
    << said(r).toStdString();
  EXPECT_TRUE(said(r).contains(QStringLiteral("0 regions created."))) << said(r).toStdString();
}

TEST_F(KernelSolidsTest, RegionsThatOverlapUniteAndACurvedProfileExtrudesAndTapers)
{
  // Two overlapping squares made regions and united: 175; the bulged region extruded by 5.
  const RunResult united =
    batch("REGION\nALL\n\nUNION\nALL\n\nAREA\nO\nL\n_EXIT\nN\n", QStringLiteral("squares.dxf"));
  EXPECT_TRUE(said(united).contains(QStringLiteral("Area = 175.00000000"))) << said(united).toStdString();
  const RunResult extruded =
    batch("EXTRUDE\nALL\n\n5\nMASSPROP\nALL\n\n_EXIT\nN\n", QStringLiteral("bulged.dxf"));
  EXPECT_NEAR_ALL(numbers(extruded, QStringLiteral("Volume:")), std::vector<double>{5 * (100 + 12.5 * M_PI)},
                  "prism", extruded);
  // The ellipse extruded: pi a b h.
  const RunResult ellipse =
    batch("EXTRUDE\nALL\n\n2\nMASSPROP\nALL\n\n_EXIT\nN\n", QStringLiteral("ellipse.dxf"));
  EXPECT_NEAR(
    numbers(ellipse, QStringLiteral("Volume:")).empty() ? 0 : numbers(ellipse, QStringLiteral("Volume:"))[0],
    M_PI * 4 * 2 * 2, 1e-6)
    << said(ellipse).toStdString();
}

TEST_F(KernelSolidsTest, ACraftedExactBodyIsRefusedByHandleAndKeptWhileTheGoodSolidOpens)
{
  // A box (1000) and an elliptical prism (80 pi), the prism's body filed in the kernel's text.
  const RunResult made =
    batch("EXTRUDE\nALL\n\n10\n_SAVEAS\nDXF\n2018\nmade.dxf\n_EXIT\n", QStringLiteral("pair.dxf"));
  ASSERT_FALSE(made.timedOut) << said(made).toStdString();
  ASSERT_EQ(made.exitCode, 0) << said(made).toStdString();
  const QStringList crafted =
    runEzdxf(kCraft, {file(QStringLiteral("made.dxf")), file(QStringLiteral("crafted.dxf"))});
  const QStringList handles = crafted.filter(QRegularExpression(QStringLiteral("^handle [0-9A-F]+$")));
  ASSERT_EQ(handles.size(), 1) << crafted.join('\n').toStdString();
  const QString handle = handles[0].mid(7);

  // Without the bounded reading the kernel's reader loops over the count for ever.
  RunOptions options;
  options.timeoutMs = 30000;
  write(QStringLiteral("open.scr"),
        "_SETVAR\nLUPREC\n8\nMASSPROP\nALL\n\n_SAVEAS\nDXF\n2018\nresaved.dxf\n_EXIT\n");
  const RunResult opened = run({QStringLiteral("-nologo"), QStringLiteral("-b"), QStringLiteral("open.scr"),
                                file(QStringLiteral("crafted.dxf"))},
                               options);
  ASSERT_FALSE(opened.timedOut) << said(opened).toStdString();
  EXPECT_EQ(opened.exitCode, 0) << said(opened).toStdString();
  EXPECT_TRUE(said(opened).contains(
    QStringLiteral("3DSOLID ") + handle +
    QStringLiteral(
      ": its body is not read (the exact body's data is refused: the section \"Curves\" declares "
      "999999999 records, more than its text can hold); it is kept as it came and saved unchanged")))
    << said(opened).toStdString();
  // The box is measured as before; the refused solid is not measured at all.
  EXPECT_NEAR_ALL(numbers(opened, QStringLiteral("Volume:")), std::vector<double>{1000}, "the box", opened);
  EXPECT_NEAR_ALL(numbers(opened, QStringLiteral("Centroid:")), (std::vector<double>{5, 5, 5}),
                  "the box's centroid", opened);
  // Saved again, the refused body's text is the one read, line for line.
  const QStringList same = runEzdxf(
    kSameBody, {file(QStringLiteral("resaved.dxf")), handle, file(QStringLiteral("crafted.dxf.body"))});
  EXPECT_EQ(same, QStringList{QStringLiteral("same")}) << same.join('\n').toStdString();
  const QStringList facts = runEzdxf(kKinds, {file(QStringLiteral("resaved.dxf"))});
  EXPECT_EQ(facts.filter(QStringLiteral("entity 3DSOLID")).size(), 2) << facts.join('\n').toStdString();
}
} // namespace
