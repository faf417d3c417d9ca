// ZOOM Extents in a turned view takes in the whole drawing: after VPOINT 1,1,1 and a zoom in, a
// 3D polyline along the edges of a 200 x 100 x 50 box, and the box solid extruded from its
// base, lie wholly within the view the drawing keeps (read back with ezdxf), and fill most of it.
#include <gtest/gtest.h>

#include "support/program/programrun.h"

namespace
{
using namespace noru::test;

// The two drawings: the box's edges as one 3D polyline, and its base as a closed polyline.
const char* const kMake = R"(
import sys, ezdxf
doc = ezdxf.new('R2018')
doc.modelspace().add_polyline3d([(x + 1000, y + 500, z) for x, y, z in [
    (0, 0, 0), (200, 0, 0), (200, 100, 0), (0, 100, 0), (0, 0, 0), (0, 0, 50),
    (200, 0, 50), (200, 100, 50), (0, 100, 50), (0, 0, 50)]])
doc.saveas(sys.argv[1])
doc = ezdxf.new('R2018')
doc.modelspace().add_lwpolyline([(1000, 500), (1200, 500), (1200, 600), (1000, 600)], close=True)
doc.saveas(sys.argv[2])
print('made')
)";

// How far the box's corners reach in the kept view, as a share of its half width or height: at
// most 1 when the view shows the whole box.
const char* const kReach = R"(
import sys, math, ezdxf
doc = ezdxf.readfile(sys.argv[1])
v = doc.viewports.get('*Active')[0]
d = v.dxf.direction
n = math.sqrt(d[0] ** 2 + d[1] ** 2 + d[2] ** 2)
z = (d[0] / n, d[1] / n, d[2] / n)
x = (-z[1], z[0], 0.0)
m = math.sqrt(x[0] ** 2 + x[1] ** 2)
x = (x[0] / m, x[1] / m, 0.0)
y = (z[1] * x[2] - z[2] * x[1], z[2] * x[0] - z[0] * x[2], z[0] * x[1] - z[1] * x[0])
t = v.dxf.target
cx, cy = v.dxf.center[0], v.dxf.center[1]
hh = v.dxf.height / 2
hw = hh * v.dxf.aspect_ratio
reach = 0.0
for i in range(8):
    p = (1200 if i & 1 else 1000, 600 if i & 2 else 500, 50 if i & 4 else 0)
    e = [sum((p[k] - t[k]) * a[k] for k in range(3)) for a in (x, y)]
    reach = max(reach, abs(e[0] - cx) / hw, abs(e[1] - cy) / hh)
print('reach %.6f direction %.4f %.4f %.4f' % (reach, z[0], z[1], z[2]))
)";

class TurnedExtentsTest : public ProgramRunTest
{};

TEST_F(TurnedExtentsTest, ZoomExtentsAfterVpointOneOneOneShowsTheWholeBox)
{
  if (!haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  ASSERT_EQ(runEzdxf(kMake, {file(QStringLiteral("edges.dxf")), file(QStringLiteral("solid.dxf"))}),
            QStringList{QStringLiteral("made")});
  struct Case
  {
    const char* drawing;
    const char* make;
  };
  // The solid: the base extruded by 50 in the same run.
  const Case cases[] = {{"edges.dxf", ""}, {"solid.dxf", "EXTRUDE\nALL\n\n50\n"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.drawing);
    write(QStringLiteral("turn.scr"),
          QByteArray(c.make) + "VPOINT\n1,1,1\nZOOM\n4x\nZOOM\nE\n_QSAVE\n_EXIT\n");
    RunOptions options;
    options.timeoutMs = 30000;
    const RunResult result = run({QStringLiteral("-nologo"), QStringLiteral("-b"), QStringLiteral("turn.scr"),
                                  file(QString::fromLatin1(c.drawing))},
                                 options);
    ASSERT_FALSE(result.timedOut);
    ASSERT_EQ(result.exitCode, 0) << (result.out + result.err).toStdString();
    const QStringList said = runEzdxf(kReach, {file(QString::fromLatin1(c.drawing))});
    ASSERT_EQ(said.size(), 1) << said.join(QLatin1Char('\n')).toStdString();
    const QStringList words = said.first().split(QLatin1Char(' '));
    ASSERT_EQ(words.size(), 6) << said.first().toStdString();
    // Looking from 1,1,1 still.
    EXPECT_NEAR(words[3].toDouble(), 0.5774, 1e-3) << said.first().toStdString();
    EXPECT_NEAR(words[5].toDouble(), 0.5774, 1e-3);
    const double reach = words[1].toDouble();
    EXPECT_LE(reach, 1.0) << "the view cuts the box: " << said.first().toStdString();
    EXPECT_GT(reach, 0.75) << "the box is not fitted: " << said.first().toStdString();
  }
}
} // namespace
