// A solid seen from another direction, on an X server with real keys: the union of two red 100 x
// 100 x 100 boxes (made by a batch run from two squares) shaded flat and looked at with VPOINT
// 1,1,1 shows three faces, each lit its own way, where from above it showed one; ZOOM E there
// shows the whole of it; -VIEW's top preset brings the one face back. On the core and
// compatibility OpenGL profiles (screenshots/viewpoint-<profile>-<view>.png).
#include <algorithm>
#include <map>

#include <QImage>

#include <gtest/gtest.h>

#include "support/program/screenrun.h"

namespace
{
using namespace noru::test;

bool isShadedRed(QRgb p) { return qRed(p) > 60 && qRed(p) - qGreen(p) > 40 && qRed(p) - qBlue(p) > 40; }

// Two overlapping squares on the layer "Solid", red, which is current.
const char* const kSquares = R"(
import sys, ezdxf
doc = ezdxf.new('R2018')
doc.layers.add('Solid', color=1)
doc.header['$CLAYER'] = 'Solid'
msp = doc.modelspace()
msp.add_lwpolyline([(0, 0), (100, 0), (100, 100), (0, 100)], close=True, dxfattribs={'layer': 'Solid'})
msp.add_lwpolyline([(50, 50), (150, 50), (150, 150), (50, 150)], close=True, dxfattribs={'layer': 'Solid'})
doc.saveas(sys.argv[1])
print('made')
)";

// The shades of red that fill at least a twentieth of the red each: the faces seen, each lit
// evenly by the flat shading (neighbouring levels within 6 of each other count as one).
int facesSeen(const QImage& shot)
{
  std::map<int, int> levels;
  int all = 0;
  for (int y = 0; y < shot.height(); ++y)
    for (int x = 0; x < shot.width(); ++x) {
      const QRgb p = shot.pixel(x, y);
      if (isShadedRed(p))
        ++levels[qRed(p)], ++all;
    }
  if (all < 2000)
    return 0;
  int faces = 0;
  for (auto it = levels.begin(); it != levels.end();) {
    int count = 0, last = it->first;
    for (; it != levels.end() && it->first - last <= 6; ++it)
      count += it->second, last = it->first;
    faces += count * 20 >= all;
  }
  return faces;
}

class ViewPointScreenTest : public ScreenRunTest
{};

TEST_F(ViewPointScreenTest, TheUnionSeenFromOneOneOneShowsThreeFacesOnBothOpenGLProfiles)
{
  if (!screenReady())
    return;
  makeDrawing(kSquares, QStringLiteral("plan.dxf"));
  write(QStringLiteral("make.scr"), "EXTRUDE\nALL\n\n100\nUNION\nALL\n\nSHADEMODE\nF\n_QSAVE\n_EXIT\n");
  RunOptions options;
  options.timeoutMs = 30000;
  const RunResult made = run({QStringLiteral("-nologo"), QStringLiteral("-b"), QStringLiteral("make.scr"),
                              file(QStringLiteral("plan.dxf"))},
                             options);
  ASSERT_EQ(made.exitCode, 0) << made.out.toStdString() << made.err.toStdString();
  for (const char* profile : {"core", "comp"}) {
    SCOPED_TRACE(profile);
    m_main.clear();
    ASSERT_TRUE(startOnScreen({QStringLiteral("-nologo"), QStringLiteral("-glprofile"),
                               QString::fromLatin1(profile), QStringLiteral("plan.dxf")}))
      << errors().toStdString();
    const QString name = QString::fromLatin1(profile);
    // From above: the top face only.
    const QImage top = waitForShot(QStringLiteral("viewpoint-%1-top").arg(name),
                                   [](const QImage& s) { return facesSeen(s) == 1; });
    EXPECT_EQ(facesSeen(top), 1) << errors().toStdString();
    typeLine(QStringLiteral("VPOINT"));
    typeLine(QStringLiteral("1,1,1"));
    const QImage iso = waitForShot(QStringLiteral("viewpoint-%1-iso").arg(name),
                                   [](const QImage& s) { return facesSeen(s) >= 3; });
    EXPECT_GE(facesSeen(iso), 3) << "screenshots/viewpoint-" << profile << "-iso.png\n"
                                 << errors().toStdString();
    // Zoomed in and back to the extents: the whole union in sight, not cut by the view's edges.
    typeLine(QStringLiteral("_ZOOM"));
    typeLine(QStringLiteral("3x"));
    typeLine(QStringLiteral("_ZOOM"));
    typeLine(QStringLiteral("_E"));
    QRect area, solid;
    const QImage whole = waitForShot(QStringLiteral("viewpoint-%1-extents").arg(name), [&](const QImage& s) {
      area = drawingArea(s, [](QRgb p) { return (p & 0xffffff) == 0 || isShadedRed(p); });
      solid = area.isEmpty() ? QRect() : boxOf(s, isShadedRed, area);
      return facesSeen(s) >= 3 && area.adjusted(3, 3, -3, -3).contains(solid) &&
             std::max(solid.width() * 1.0 / area.width(), solid.height() * 1.0 / area.height()) > 0.6;
    });
    EXPECT_TRUE(!solid.isEmpty() && area.adjusted(3, 3, -3, -3).contains(solid))
      << "ZOOM E cut the solid: " << solid.x() << "," << solid.y() << " " << solid.width() << "x"
      << solid.height() << " in " << area.width() << "x" << area.height() << " (screenshots/viewpoint-"
      << profile << "-extents.png)";
    EXPECT_GT(std::max(solid.width() * 1.0 / area.width(), solid.height() * 1.0 / area.height()), 0.6)
      << "not fitted (screenshots/viewpoint-" << profile << "-extents.png)";
    typeLine(QStringLiteral("-VIEW"));
    typeLine(QStringLiteral("_T"));
    const QImage back = waitForShot(QStringLiteral("viewpoint-%1-back").arg(name),
                                    [](const QImage& s) { return facesSeen(s) == 1; });
    EXPECT_EQ(facesSeen(back), 1) << errors().toStdString();
    quitWithoutSaving(QStringLiteral("viewpoint-%1-quit").arg(name));
  }
}
} // namespace
