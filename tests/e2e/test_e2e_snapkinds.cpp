// Object snaps typed in a batch run (a point typed at the snap's "of" prompt stands for a pick
// there) on the kinds a drafter draws: ellipses, elliptical arcs, splines by control and by fit
// points, a polyline's arc segment, and crossings with them; on a sheet's paper space; and never
// on what is not shown.
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#include <cmath>

#include "support/program/programrun.h"

namespace
{
using namespace noru::test;

// Each group of entities stands 200 units from the next, farther than a batch run's aperture.
const char* const kMakeDrawing = R"(
import sys, ezdxf, math
doc = ezdxf.new('R2018')
msp = doc.modelspace()
msp.add_ellipse((100, 0), major_axis=(20, 0), ratio=0.5)
msp.add_ellipse((300, 0), major_axis=(20, 0), ratio=0.5, start_param=0, end_param=math.pi)
s = msp.add_spline(dxfattribs={'degree': 3})
s.control_points = [(500, 0), (505, 10), (515, 10), (520, 0)]
s.knots = [0, 0, 0, 0, 1, 1, 1, 1]
msp.add_spline(fit_points=[(700, 0), (710, 10), (720, 0)])
msp.add_lwpolyline([(900, 0, 0, 0, 1), (920, 0)], format='xyseb')
msp.add_ellipse((1100, 0), major_axis=(20, 0), ratio=0.5)
msp.add_line((1100, -20), (1100, 20))
t = msp.add_spline(dxfattribs={'degree': 3})
t.control_points = [(1300, 0), (1305, 10), (1315, 10), (1320, 0)]
t.knots = [0, 0, 0, 0, 1, 1, 1, 1]
msp.add_line((1310, -20), (1310, 20))
msp.add_ellipse((1500, 0), major_axis=(20, 0), ratio=0.5)
msp.add_circle((1520, 0), 10)
msp.add_ellipse((1700, 0, 5), major_axis=(20, 0, 0), ratio=0.5)
msp.add_line((1700, -20, 0), (1700, 20, 0))
doc.saveas(sys.argv[1])
print('made')
)";

// Each line drawn, in order: its start and end.
const char* const kReadBack = R"(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
space = doc.modelspace() if len(sys.argv) < 3 else doc.layouts.get(sys.argv[2])
for e in space.query('LINE'):
    print('%.6f %.6f %.6f %.6f' % (e.dxf.start.x, e.dxf.start.y, e.dxf.end.x, e.dxf.end.y))
)";

struct Snap
{
  const char* what;
  // The script of one LINE command, its answers on lines.
  const char* script;
  // The point the snap gives: the line's start (or, after a base point, its end).
  double x, y;
  bool atEnd;
};

// The ellipse centred at (100, 0) with half axes 20 and 10: from (140, 0) its tangents touch it
// at x = 100 + 20^2 / 40, y = 10 sqrt(1 - 1/4). The spline's middle is the Bezier's at 1/2:
// y = 0.375 * 10 * 2 = 7.5. The ellipse and circle meet where 0.75 u^2 - 40 u + 400 = 0, u = 40/3.
const Snap kSnaps[] = {
  {"ellipse centre", "_LINE\n_CEN\n120,0.4\n0,-100\n\n", 100, 0, false},
  {"ellipse quadrant", "_LINE\n_QUA\n100.5,10.4\n0,-100\n\n", 100, 10, false},
  {"ellipse perpendicular", "_LINE\n100,40\n_PER\n100.6,10.3\n\n", 100, 10, true},
  {"ellipse tangent", "_LINE\n140,0\n_TAN\n110.2,8.9\n\n", 110, 8.660254037844386, true},
  {"elliptical arc end", "_LINE\n_END\n279.6,0.5\n0,-100\n\n", 280, 0, false},
  {"elliptical arc middle", "_LINE\n_MID\n300.4,10.3\n0,-100\n\n", 300, 10, false},
  {"spline end", "_LINE\n_END\n520.4,0.3\n0,-100\n\n", 520, 0, false},
  {"spline middle", "_LINE\n_MID\n510.3,7.9\n0,-100\n\n", 510, 7.5, false},
  {"spline perpendicular", "_LINE\n510,30\n_PER\n510.2,7.7\n\n", 510, 7.5, true},
  {"fit spline end", "_LINE\n_END\n720.4,0.3\n0,-100\n\n", 720, 0, false},
  {"polyline arc middle", "_LINE\n_MID\n910.3,-10.4\n0,-100\n\n", 910, -10, false},
  {"polyline arc centre", "_LINE\n_CEN\n910.2,-10.1\n0,-100\n\n", 910, 0, false},
  {"line and ellipse", "_LINE\n_INT\n1100.3,10.2\n0,-100\n\n", 1100, 10, false},
  {"line and spline", "_LINE\n_INT\n1310.3,7.8\n0,-100\n\n", 1310, 7.5, false},
  {"ellipse and circle", "_LINE\n_INT\n1513.6,7.2\n0,-100\n\n", 1500 + 40.0 / 3.0, 7.453559924999299, false},
  // The ellipse lies 5 above the line: they cross only as seen from above.
  {"apparent, ellipse above a line", "_LINE\n_APPINT\n1700.3,10.2\n0,-100\n\n", 1700, 10, false},
};

class SnapKindsRunTest : public ProgramRunTest
{
protected:
  RunResult runScript(const QByteArray& script, const QString& drawing)
  {
    write(QStringLiteral("run.scr"), script);
    RunOptions options;
    options.timeoutMs = 60000;
    return run({QStringLiteral("-nologo"), QStringLiteral("-b"), QStringLiteral("run.scr"), drawing},
               options);
  }
};

TEST_F(SnapKindsRunTest, EllipsesSplinesPolylineArcsAndTheirCrossingsAreSnappedTo)
{
  if (!haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  ASSERT_EQ(runEzdxf(kMakeDrawing, {file(QStringLiteral("in.dxf"))}), QStringList{QStringLiteral("made")});
  QByteArray script;
  for (const Snap& snap : kSnaps)
    script += snap.script;
  script += "_SAVEAS\nDXF\n2018\nout.dxf\n_EXIT\n";
  const RunResult result = runScript(script, QStringLiteral("in.dxf"));
  ASSERT_FALSE(result.timedOut);
  EXPECT_EQ(result.exitCode, 0) << result.err.toStdString() << result.out.toStdString();
  const QStringList lines = runEzdxf(kReadBack, {file(QStringLiteral("out.dxf"))});
  // The three lines of the drawing come first.
  constexpr int kOwn = 3;
  ASSERT_EQ(lines.size(), kOwn + static_cast<int>(std::size(kSnaps)))
    << lines.join('\n').toStdString() << result.out.toStdString();
  for (std::size_t i = 0; i < std::size(kSnaps); ++i) {
    const Snap& snap = kSnaps[i];
    const QStringList v = lines[kOwn + static_cast<int>(i)].split(' ');
    ASSERT_EQ(v.size(), 4);
    const double x = v[snap.atEnd ? 2 : 0].toDouble(), y = v[snap.atEnd ? 3 : 1].toDouble();
    EXPECT_NEAR(x, snap.x, 1e-5) << snap.what;
    EXPECT_NEAR(y, snap.y, 1e-5) << snap.what;
  }
}

TEST_F(SnapKindsRunTest, ALineOnASheetIsSnappedToInPaperSpace)
{
  if (!haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  ASSERT_EQ(runEzdxf(kMakeDrawing, {file(QStringLiteral("in.dxf"))}), QStringList{QStringLiteral("made")});
  const RunResult result = runScript("(setvar \"CTAB\" \"Layout1\")\n_LINE\n10,10\n50,10\n\n"
                                     "_LINE\n_END\n49.5,10.4\n0,0\n\n_SAVEAS\nDXF\n2018\nout.dxf\n_EXIT\n",
                                     QStringLiteral("in.dxf"));
  ASSERT_FALSE(result.timedOut);
  EXPECT_EQ(result.exitCode, 0) << result.err.toStdString() << result.out.toStdString();
  const QStringList lines = runEzdxf(kReadBack, {file(QStringLiteral("out.dxf")), QStringLiteral("Layout1")});
  ASSERT_EQ(lines.size(), 2) << lines.join('\n').toStdString();
  EXPECT_EQ(lines[1], QStringLiteral("50.000000 10.000000 0.000000 0.000000"));
}

// Working the model through a sheet's viewport: the model's line is snapped to, the one on a
// layer frozen in that viewport is not.
TEST_F(SnapKindsRunTest, ThroughASheetsViewportTheModelIsSnappedButNotALayerFrozenThere)
{
  if (!haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  const char* const make = R"(
import sys, ezdxf
doc = ezdxf.new('R2018')
msp = doc.modelspace()
doc.layers.add('VPF')
msp.add_line((0, 0), (10, 0))
msp.add_line((0, 50), (10, 50), dxfattribs={'layer': 'VPF'})
vp = doc.layouts.get('Layout1').add_viewport(center=(100, 100), size=(150, 150), view_center_point=(5, 25),
                                             view_height=100)
vp.frozen_layers = ['VPF']
doc.saveas(sys.argv[1])
print('made')
)";
  ASSERT_EQ(runEzdxf(make, {file(QStringLiteral("in.dxf"))}), QStringList{QStringLiteral("made")});
  const QByteArray through = "(setvar \"CTAB\" \"Layout1\")\n_MSPACE\n_LINE\n_END\n";
  const RunResult frozen = runScript(through + "10,50\n30,30\n\n_EXIT\nN\n", QStringLiteral("in.dxf"));
  ASSERT_FALSE(frozen.timedOut);
  EXPECT_TRUE(frozen.out.contains(QStringLiteral("No End point found for specified point.")))
    << frozen.out.toStdString();
  const RunResult model =
    runScript(through + "9.6,0.3\n30,30\n\n_SAVEAS\nDXF\n2018\nout.dxf\n_EXIT\n", QStringLiteral("in.dxf"));
  EXPECT_EQ(model.exitCode, 0) << model.out.toStdString();
  // Wherever the line went, it starts at the model line's end.
  const QStringList lines = runEzdxf(R"(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
for layout in doc.layouts:
    for e in layout.query('LINE'):
        print('%.6f %.6f %.6f %.6f' % (e.dxf.start.x, e.dxf.start.y, e.dxf.end.x, e.dxf.end.y))
)",
                                     {file(QStringLiteral("out.dxf"))});
  EXPECT_TRUE(lines.contains(QStringLiteral("10.000000 0.000000 30.000000 30.000000")))
    << lines.join('\n').toStdString();
}

// A line whose layer is off or frozen, or which is itself invisible, gives no snap point.
TEST_F(SnapKindsRunTest, WhatIsNotShownIsNotSnappedTo)
{
  if (!haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  const char* const make = R"(
import sys, ezdxf
doc = ezdxf.new('R2018')
msp = doc.modelspace()
doc.layers.add('OFF').off()
doc.layers.add('FROZEN').freeze()
msp.add_line((0, 0), (10, 0), dxfattribs={'layer': 'OFF'})
msp.add_line((200, 0), (210, 0), dxfattribs={'layer': 'FROZEN'})
hidden = msp.add_line((400, 0), (410, 0))
msp.add_line((600, 0), (610, 0))
doc.saveas(sys.argv[1])
# ezdxf does not write the invisible flag (60): it goes after that line's AcDbEntity marker.
text = open(sys.argv[1]).read()
at = text.index('\n  5\n%s\n' % hidden.dxf.handle)
at = text.index('AcDbEntity\n', at) + len('AcDbEntity\n')
open(sys.argv[1], 'w').write(text[:at] + ' 60\n1\n' + text[at:])
print('made')
)";
  ASSERT_EQ(runEzdxf(make, {file(QStringLiteral("in.dxf"))}), QStringList{QStringLiteral("made")});
  for (const char* pick : {"10,0", "210,0", "410,0"}) {
    const RunResult result =
      runScript(QByteArray("_LINE\n_END\n") + pick + "\n0,0\n\n_EXIT\nN\n", QStringLiteral("in.dxf"));
    ASSERT_FALSE(result.timedOut);
    EXPECT_TRUE(result.out.contains(QStringLiteral("No End point found for specified point.")))
      << pick << result.out.toStdString();
  }
  // The shown line is: the run goes on to its end.
  const RunResult shown =
    runScript("_LINE\n_END\n610,0\n0,0\n\n_SAVEAS\nDXF\n2018\nout.dxf\n_EXIT\n", QStringLiteral("in.dxf"));
  EXPECT_EQ(shown.exitCode, 0) << shown.out.toStdString();
  const QStringList lines = runEzdxf(kReadBack, {file(QStringLiteral("out.dxf"))});
  ASSERT_EQ(lines.size(), 5) << lines.join('\n').toStdString();
  EXPECT_EQ(lines[4], QStringLiteral("610.000000 0.000000 0.000000 0.000000"));
}
} // namespace
