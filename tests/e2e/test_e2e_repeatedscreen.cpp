// Repeated geometry in the OpenGL drawing window on an X server, drawn by what is in view: a
// MINSERT of 30,000 x 30,000 circles zoomed into its middle shows the circles there where they
// belong, within seconds and with a small peak of memory; ZOOM E shows the whole grid as copies;
// a block nested 20 deep with 10 copies at each level, zoomed into one leaf, shows that leaf.
#include <QElapsedTimer>
#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

#include "support/program/screenrun.h"

namespace noru::test
{
namespace
{
// Red circles of radius 0.3 on every whole point, their middle at the origin, and a blue square
// marking the cells from 0.4 to 2.6 of the first quarter: where the circles must be is read from it.
const char* const kCircleGrid = R"(
import sys, ezdxf
doc = ezdxf.new('R2018')
b = doc.blocks.new('CELL')
b.add_circle((0, 0), 0.3, dxfattribs={'color': 1})
msp = doc.modelspace()
ref = msp.add_blockref('CELL', (-15000, -15000))
ref.grid(size=(30000, 30000), spacing=(1, 1))
msp.add_lwpolyline([(0.4, 0.4), (2.6, 0.4), (2.6, 2.6), (0.4, 2.6)], close=True, dxfattribs={'color': 5})
doc.saveas(sys.argv[1])
print('made')
)";

// The same circles on every whole point, from a block nested 20 deep: each level holds 10 copies
// of the one below, along x on odd levels and y on even ones, ten times wider every two levels
// (10^20 circles over 10^10 by 10^10). The origin lies in the middle of it, marked as above.
const char* const kNestedLeaves = R"(
import sys, ezdxf
doc = ezdxf.new('R2018')
b = doc.blocks.new('L0')
b.add_circle((0, 0), 0.3, dxfattribs={'color': 1})
for level in range(1, 21):
    b = doc.blocks.new('L%d' % level)
    step = 10 ** ((level - 1) // 2)
    for i in range(10):
        b.add_blockref('L%d' % (level - 1), (i * step, 0) if level % 2 else (0, i * step))
msp = doc.modelspace()
msp.add_blockref('L20', (-5 * 10 ** 9, -5 * 10 ** 9))
msp.add_lwpolyline([(0.4, 0.4), (2.6, 0.4), (2.6, 2.6), (0.4, 2.6)], close=True, dxfattribs={'color': 5})
doc.saveas(sys.argv[1])
print('made')
)";

bool isRed(QRgb p) { return qRed(p) > 150 && qRed(p) - qGreen(p) > 80 && qRed(p) - qBlue(p) > 80; }
// Below the menus and toolbars: the macro recorder's button is red too.
QRect belowToolbars(const QImage& s) { return QRect(0, 100, s.width(), s.height() - 100); }
bool isBlue(QRgb p) { return qBlue(p) > 150 && qBlue(p) - qRed(p) > 80 && qBlue(p) - qGreen(p) > 80; }

// The peak resident memory of the process in MB, as the kernel keeps it (what GNU time reports).
long peakMB(qint64 pid)
{
  QFile status(QStringLiteral("/proc/%1/status").arg(pid));
  if (!status.open(QIODevice::ReadOnly))
    return 0;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith("VmHWM:"))
      return line.mid(6).trimmed().split(' ').value(0).toLong() / 1024;
  return 0;
}

class RepeatedScreenTest : public ScreenRunTest
{
protected:
  // Zooms to a window of 6 about (1.5, 1.5), the marker's middle.
  void zoomToMarker()
  {
    typeLine(QStringLiteral("_ZOOM"));
    typeLine(QStringLiteral("_W"));
    typeLine(QStringLiteral("-1.5,-1.5"));
    typeLine(QStringLiteral("4.5,4.5"));
  }

  // The circles about the marker where they belong: red on each circle's left and right, not
  // red at its centre. The marker's box gives the scale (2.2 units) and the place.
  void expectCirclesAroundMarker(const QImage& shot, const QString& name)
  {
    const QRect marker = boxOf(shot, isBlue);
    ASSERT_GT(marker.width(), 40) << "no marker (screenshots/" << name.toStdString() << ".png)";
    const double scale = marker.width() / 2.2;
    const double cx = marker.left() + marker.width() / 2.0, cy = marker.top() + marker.height() / 2.0;
    // World (x, y) on the screen: the marker's middle is (1.5, 1.5).
    const auto at = [&](double x, double y) {
      return QPointF(cx + (x - 1.5) * scale, cy - (y - 1.5) * scale);
    };
    const auto redNear = [&](const QPointF& p) {
      for (int dx = -2; dx <= 2; ++dx)
        for (int dy = -2; dy <= 2; ++dy) {
          const QPoint q(int(p.x()) + dx, int(p.y()) + dy);
          if (shot.rect().contains(q) && isRed(shot.pixel(q)))
            return true;
        }
      return false;
    };
    int checked = 0;
    for (int i = -1; i <= 4; ++i)
      for (int j = -1; j <= 4; ++j) {
        const QPointF centre = at(i, j);
        if (!shot.rect().adjusted(10, 10, -10, -10).contains(centre.toPoint()))
          continue;
        ++checked;
        EXPECT_TRUE(redNear(at(i - 0.3, j)) && redNear(at(i + 0.3, j)) && redNear(at(i, j + 0.3)))
          << "no circle at " << i << "," << j << " (screenshots/" << name.toStdString() << ".png)";
        EXPECT_FALSE(isRed(shot.pixel(centre.toPoint())))
          << "a circle's centre is red at " << i << "," << j << " (screenshots/" << name.toStdString()
          << ".png)";
      }
    EXPECT_GE(checked, 16);
  }
};
} // namespace

TEST_F(RepeatedScreenTest, AGridOfNineHundredMillionCirclesShowsWhereZoomedInAndWholeAtExtents)
{
  if (!screenReady())
    return;
  makeDrawing(kCircleGrid, QStringLiteral("grid.dxf"));
  ASSERT_TRUE(startOnScreen({QStringLiteral("-nologo"), QStringLiteral("grid.dxf")}))
    << errors().toStdString();
  waitForShot(QStringLiteral("repeated-grid-open"),
              [](const QImage& s) { return !boxOf(s, isRed, belowToolbars(s)).isEmpty(); });

  QElapsedTimer clock;
  clock.start();
  zoomToMarker();
  const QString name = QStringLiteral("repeated-grid-middle");
  const QImage shot = waitForShot(name, [](const QImage& s) {
    const QRect marker = boxOf(s, isBlue);
    return marker.width() > 40 && !boxOf(s, isRed, marker.adjusted(-40, -40, 40, 40)).isEmpty();
  });
  EXPECT_LT(clock.elapsed(), 15000) << "ms to show the grid's middle";
  expectCirclesAroundMarker(shot, name);

  // At extents the grid's square is covered with copies, not a corner of them and a frame.
  typeLine(QStringLiteral("_ZOOM"));
  typeLine(QStringLiteral("_E"));
  // Within the drawing view only: the toolbars hold red and blue icons too.
  QRect view, grid;
  const QString whole = QStringLiteral("repeated-grid-extents");
  const QImage all = waitForShot(whole, [&](const QImage& s) {
    view = drawingArea(s, [](QRgb p) { return (p & 0xffffff) == 0 || isRed(p); });
    grid = view.isEmpty() ? QRect() : boxOf(s, isRed, view);
    return grid.width() > 200 && boxOf(s, isBlue, view).width() < 20;
  });
  ASSERT_GT(grid.width(), 200) << "(screenshots/" << whole.toStdString() << ".png)\n"
                               << errors().toStdString();
  EXPECT_TRUE(view.adjusted(1, 1, -1, -1).contains(grid))
    << "the grid is not whole in the view (screenshots/" << whole.toStdString() << ".png)";
  EXPECT_NEAR(grid.width(), grid.height(), 6) << "(screenshots/" << whole.toStdString() << ".png)";
  for (const QPointF& part :
       {QPointF(0.25, 0.25), QPointF(0.5, 0.5), QPointF(0.75, 0.75), QPointF(0.75, 0.25)}) {
    const QRect patch(int(grid.left() + part.x() * grid.width()) - 10,
                      int(grid.top() + part.y() * grid.height()) - 10, 20, 20);
    int red = 0;
    for (int x = patch.left(); x <= patch.right(); ++x)
      for (int y = patch.top(); y <= patch.bottom(); ++y)
        red += isRed(all.pixel(x, y)) ? 1 : 0;
    EXPECT_GT(red, 40) << "copies missing near " << part.x() << "," << part.y()
                       << " of the grid (screenshots/" << whole.toStdString() << ".png)";
  }
  const long peak = peakMB(m_program.processId());
  EXPECT_EQ(m_program.state(), QProcess::Running) << errors().toStdString();
  EXPECT_GT(peak, 0);
  EXPECT_LT(peak, 1024) << "peak resident MB";
}

TEST_F(RepeatedScreenTest, ABlockNestedTwentyDeepShowsTheLeafZoomedInto)
{
  if (!screenReady())
    return;
  makeDrawing(kNestedLeaves, QStringLiteral("nested.dxf"));
  ASSERT_TRUE(startOnScreen({QStringLiteral("-nologo"), QStringLiteral("nested.dxf")}))
    << errors().toStdString();
  waitForShot(QStringLiteral("repeated-nested-open"),
              [](const QImage& s) { return !boxOf(s, isRed, belowToolbars(s)).isEmpty(); });
  QElapsedTimer clock;
  clock.start();
  zoomToMarker();
  const QString name = QStringLiteral("repeated-nested-leaf");
  const QImage shot = waitForShot(name, [](const QImage& s) {
    const QRect marker = boxOf(s, isBlue);
    return marker.width() > 40 && !boxOf(s, isRed, marker.adjusted(-40, -40, 40, 40)).isEmpty();
  });
  EXPECT_LT(clock.elapsed(), 15000) << "ms to show the leaf";
  expectCirclesAroundMarker(shot, name);
  EXPECT_EQ(m_program.state(), QProcess::Running) << errors().toStdString();
  EXPECT_LT(peakMB(m_program.processId()), 1024) << "peak resident MB";
}
} // namespace noru::test
