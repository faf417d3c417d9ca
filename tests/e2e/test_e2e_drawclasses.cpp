// A drawing with an entity of each class the program draws, opened in the program's window on an
// X server: each one shows its strokes in its own colour where the drawing puts it (colours by
// entity, by layer and by block), the filled band of a wide polyline, the text's strokes, a
// dashed linetype's gaps, and nothing of the entities on layers that are off or frozen.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QScreen>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>

#include "CmColor.h"
#include "support/paths.h"
#include "support/program/programrun.h"
#include "support/program/screenrun.h"

namespace
{
using namespace noru::test;

// The drawing, made with ezdxf: cells of 100 by 100 units, an entity in each.
const char* const kMakeDrawing = R"(
import sys, ezdxf
doc = ezdxf.new('R2018', setup=True)
msp = doc.modelspace()
doc.layers.add('CIRC', color=3)
doc.layers.add('GONE', color=200).off()
doc.layers.add('ICE', color=180).freeze()
msp.add_line((10, 190), (90, 110), dxfattribs={'color': 1})
msp.add_circle((150, 150), 40, dxfattribs={'layer': 'CIRC'})
msp.add_arc((250, 130), 40, 0, 180, dxfattribs={'color': 4})
pl = msp.add_lwpolyline([(10, 20, 0, 0, 1.0), (50, 20, 8, 8, 0), (90, 20, 0, 0, 0)], format='xyseb',
                        dxfattribs={'color': 5})
msp.add_text('NORU', height=15, dxfattribs={'color': 6, 'insert': (110, 40)})
msp.add_point((150, 90), dxfattribs={'color': 2})
inner = doc.blocks.new('INNER')
inner.add_circle((0, 0), 20, dxfattribs={'color': 0})
inner.add_line((-20, 0), (20, 0), dxfattribs={'color': 0})
outer = doc.blocks.new('OUTER')
outer.add_blockref('INNER', (0, 0), dxfattribs={'color': 0})
msp.add_blockref('OUTER', (250, 40), dxfattribs={'color': 30})
msp.add_circle((150, 150), 20, dxfattribs={'layer': 'GONE', 'color': 256})
msp.add_circle((150, 150), 10, dxfattribs={'layer': 'ICE', 'color': 256})
msp.add_line((10, 100), (290, 100), dxfattribs={'color': 140, 'linetype': 'DASHED', 'ltscale': 10.0})
doc.saveas(sys.argv[1])
print('made')
)";

// The classes a drawing keeps group by group, in cells of the same size, each in its colour.
const char* const kMakeKeptDrawing = R"(
import sys, ezdxf
doc = ezdxf.new('R2018', setup=True)
msp = doc.modelspace()
msp.add_ellipse((50, 150), major_axis=(40, 0), ratio=0.5, dxfattribs={'color': 1})
msp.add_spline(fit_points=[(110, 110), (130, 190), (170, 110), (190, 190)], dxfattribs={'color': 3})
hatch = msp.add_hatch(color=4)
hatch.paths.add_polyline_path([(210, 110), (290, 110), (290, 190), (210, 190)], is_closed=True)
msp.add_mtext('AB\\PCD', dxfattribs={'char_height': 15, 'insert': (10, 90), 'color': 6})
pl = msp.add_polyline2d([(110, 20), (150, 20), (190, 60)], dxfattribs={'color': 5})
pl.vertices[0].dxf.bulge = 1.0
dim = msp.add_linear_dim(base=(250, 60), p1=(220, 20), p2=(280, 20), dxfattribs={'color': 30})
dim.render()
doc.saveas(sys.argv[1])
print('made')
)";

QRgb aci(int index)
{
  const OdUInt32 rgb = OdCmEntityColor::lookUpRGB(static_cast<OdUInt8>(index));
  return qRgb((rgb >> 16) & 0xff, (rgb >> 8) & 0xff, rgb & 0xff);
}

bool isBlack(QRgb p) { return (p & 0xffffff) == 0; }

// The drawing area: the widest run of black and of the drawing's colours.
QRect drawingArea(const QImage& shot, const std::vector<QRgb>& inks)
{
  return noru::test::drawingArea(shot, [&](QRgb p) {
    if (isBlack(p))
      return true;
    for (QRgb ink : inks)
      if ((p & 0xffffff) == (ink & 0xffffff))
        return true;
    return false;
  });
}

// Where a colour's pixels lie in the area, and how many there are.
struct Ink
{
  QRect box;
  int count = 0;
};

Ink inkOf(const QImage& shot, const QRect& area, QRgb color)
{
  Ink ink;
  int left = INT_MAX, top = INT_MAX, right = -1, bottom = -1;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if ((shot.pixel(x, y) & 0xffffff) == (color & 0xffffff)) {
        ++ink.count;
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
  if (ink.count)
    ink.box = QRect(QPoint(left, top), QPoint(right, bottom));
  return ink;
}

bool near(double a, double b, double tolerance) { return std::fabs(a - b) <= tolerance; }

class DrawClassesScreenTest : public ProgramRunTest
{
protected:
  void SetUp() override
  {
    if (QGuiApplication::platformName() != QLatin1String("xcb") || qEnvironmentVariableIsEmpty("DISPLAY"))
      GTEST_SKIP() << "needs an X server (run under xvfb-run with QT_QPA_PLATFORM=xcb)";
    if (!haveEzdxf())
      GTEST_SKIP() << "needs ezdxf for /usr/bin/python3";
    const QStringList made = runEzdxf(kMakeDrawing, {file(QStringLiteral("classes.dxf"))});
    ASSERT_EQ(made, QStringList{QStringLiteral("made")}) << made.join('\n').toStdString();
    m_shots = binDir() + QStringLiteral("/../screenshots");
    QDir().mkpath(m_shots);
  }

  void TearDown() override
  {
    if (m_program.state() != QProcess::NotRunning) {
      m_program.kill();
      m_program.waitForFinished(5000);
    }
  }

  QImage grab(const QString& name)
  {
    QScreen* screen = QGuiApplication::primaryScreen();
    const QImage shot =
      screen ? screen->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32) : QImage();
    shot.save(m_shots + QStringLiteral("/") + name + QStringLiteral(".png"));
    return shot;
  }

  bool waitFor(const QString& name, int timeoutMs, const std::function<bool(const QImage&)>& test)
  {
    for (int waited = 0; waited <= timeoutMs; waited += 250) {
      if (m_program.state() == QProcess::NotRunning)
        return false;
      if (test(grab(name)))
        return true;
      m_program.waitForFinished(250);
    }
    return false;
  }

  QProcess m_program;
  QString m_shots;
  QString m_why;
};

TEST_F(DrawClassesScreenTest, EachEntityClassShowsItsStrokesInItsColourAndHiddenLayersShowNothing)
{
  RunOptions options;
  options.platform = QStringLiteral("xcb");
  options.keepDisplay = true;
  start(m_program, {QStringLiteral("-nologo"), QStringLiteral("classes.dxf")}, options);
  ASSERT_TRUE(m_program.waitForStarted(10000));

  const QRgb red = aci(1), green = aci(3), cyan = aci(4), blue = aci(5), magenta = aci(6), yellow = aci(2),
             orange = aci(30), gone = aci(200), ice = aci(180), dashed = aci(140);
  const std::vector<QRgb> inks = {red, green, cyan, blue, magenta, yellow, orange, gone, ice, dashed};
  std::map<QRgb, Ink> found;
  QRect area;
  const bool shown = waitFor(QStringLiteral("drawclasses"), 30000, [&](const QImage& shot) {
    area = drawingArea(shot, inks);
    if (area.isNull()) {
      m_why = QStringLiteral("no drawing area");
      return false;
    }
    for (QRgb ink : inks)
      found[ink] = inkOf(shot, area, ink);
    for (QRgb ink : {red, green, cyan, blue, magenta, yellow, orange, dashed})
      if (found[ink].count == 0) {
        m_why = QStringLiteral("no pixels of %1").arg(ink, 6, 16);
        return false;
      }
    return true;
  });
  ASSERT_TRUE(shown) << m_why.toStdString() << " (see screenshots/drawclasses.png)";

  // One unit of the drawing in pixels, from the line's diagonal of 80 units.
  const QRect line = found[red].box;
  const double unit = line.width() / 80.0;
  ASSERT_GT(unit, 1.0);
  EXPECT_TRUE(near(line.height(), line.width(), 2)) << "the line runs at 45 degrees";
  EXPECT_GE(found[red].count, line.width()) << "a solid line has a pixel in each column";

  // The circle by its layer's colour: round, hollow, where the drawing has it.
  const QRect circle = found[green].box;
  EXPECT_TRUE(near(circle.width(), 80 * unit, 3)) << circle.width();
  EXPECT_TRUE(near(circle.height(), circle.width(), 2));
  EXPECT_TRUE(near(circle.center().x() - line.center().x(), 100 * unit, 3));
  EXPECT_TRUE(near(circle.center().y(), line.center().y(), 3));
  EXPECT_LT(found[green].count, circle.width() * 4) << "a ring, not a disc";

  // The arc is the upper half of its circle.
  const QRect arc = found[cyan].box;
  EXPECT_TRUE(near(arc.width(), 80 * unit, 3));
  EXPECT_TRUE(near(arc.height(), 40 * unit, 3));
  EXPECT_TRUE(near(arc.bottom(), line.bottom() - 20 * unit, 3)) << "its chord lies at y 130";

  // The polyline: a half circle down from its first vertex (the bulge) and a filled band of
  // 8 units after it.
  const QRect pline = found[blue].box;
  EXPECT_TRUE(near(pline.width(), 80 * unit, 3));
  EXPECT_TRUE(near(pline.height(), 20 * unit + 4 * unit, 4)) << pline.height();
  {
    const QImage shot = grab(QStringLiteral("drawclasses-band"));
    const int column = pline.left() + static_cast<int>(60 * unit);
    int filled = 0;
    for (int y = pline.top(); y <= pline.bottom(); ++y)
      filled += (shot.pixel(column, y) & 0xffffff) == (blue & 0xffffff) ? 1 : 0;
    EXPECT_GE(filled, static_cast<int>(8 * unit) - 2) << "the wide segment is filled across";
  }

  // The text's strokes: four characters, 15 units high.
  const QRect text = found[magenta].box;
  EXPECT_TRUE(near(text.height(), 15 * unit, 3)) << text.height();
  EXPECT_TRUE(near(text.width(), (0.6 * 15 * 3 + 0.4 * 15) * unit, 4)) << text.width();
  EXPECT_TRUE(near(text.left(), circle.left(), 3)) << "both start at x 110";
  EXPECT_GT(found[magenta].count, text.height() * 4) << "strokes, not a box";

  // The point.
  EXPECT_LE(found[yellow].box.width(), 2);

  // The nested reference draws its circle and line in the outer reference's colour, by block
  // twice over.
  const QRect nested = found[orange].box;
  EXPECT_TRUE(near(nested.width(), 40 * unit, 3));
  EXPECT_TRUE(near(nested.height(), 40 * unit, 3));
  EXPECT_TRUE(near(nested.center().x(), arc.center().x(), 3));

  // The dashed line: runs of ink with gaps along its row.
  const QRect dash = found[dashed].box;
  EXPECT_LE(dash.height(), 2);
  {
    const QImage shot = grab(QStringLiteral("drawclasses-dash"));
    int runs = 0;
    bool inside = false;
    for (int x = dash.left(); x <= dash.right(); ++x) {
      const bool ink = (shot.pixel(x, dash.top()) & 0xffffff) == (dashed & 0xffffff);
      runs += ink && !inside ? 1 : 0;
      inside = ink;
    }
    EXPECT_GE(runs, 5) << "dashes with gaps";
    EXPECT_LT(found[dashed].count, dash.width() * 9 / 10 + 1);
  }

  // Layers off and frozen: nothing.
  EXPECT_EQ(found[gone].count, 0);
  EXPECT_EQ(found[ice].count, 0);
}
TEST_F(DrawClassesScreenTest, EllipseSplineHatchParagraphTextOldPolylineAndDimensionShowTheirStrokes)
{
  const QStringList made = runEzdxf(kMakeKeptDrawing, {file(QStringLiteral("kept.dxf"))});
  ASSERT_EQ(made, QStringList{QStringLiteral("made")}) << made.join('\n').toStdString();
  RunOptions options;
  options.platform = QStringLiteral("xcb");
  options.keepDisplay = true;
  start(m_program, {QStringLiteral("-nologo"), QStringLiteral("kept.dxf")}, options);
  ASSERT_TRUE(m_program.waitForStarted(10000));

  const QRgb ellipse = aci(1), spline = aci(3), hatch = aci(4), pline = aci(5), mtext = aci(6),
             dimension = aci(30);
  const std::vector<QRgb> inks = {ellipse, spline, hatch, pline, mtext, dimension};
  std::map<QRgb, Ink> found;
  const bool shown = waitFor(QStringLiteral("drawclasses-kept"), 30000, [&](const QImage& shot) {
    const QRect area = drawingArea(shot, inks);
    if (area.isNull()) {
      m_why = QStringLiteral("no drawing area");
      return false;
    }
    for (QRgb ink : inks) {
      found[ink] = inkOf(shot, area, ink);
      if (found[ink].count == 0) {
        m_why = QStringLiteral("no pixels of %1").arg(ink, 6, 16);
        return false;
      }
    }
    return true;
  });
  ASSERT_TRUE(shown) << m_why.toStdString() << " (see screenshots/drawclasses-kept.png)";

  // One unit in pixels from the ellipse's major axis of 80 units; its minor axis is half that.
  const QRect e = found[ellipse].box;
  const double unit = e.width() / 80.0;
  ASSERT_GT(unit, 1.0);
  EXPECT_TRUE(near(e.height(), 40 * unit, 3)) << e.height();
  EXPECT_LT(found[ellipse].count, e.width() * 4) << "an outline, not a disc";

  // The spline runs through its fit points from x 110 to 190, up and down the cell.
  const QRect s = found[spline].box;
  EXPECT_TRUE(near(s.left() - e.left(), 100 * unit, 3)) << s.left();
  EXPECT_GE(s.width(), 80 * unit - 3);
  EXPECT_GE(s.height(), 80 * unit - 3);

  // The solid hatch is a filled square.
  const QRect h = found[hatch].box;
  EXPECT_TRUE(near(h.width(), 80 * unit, 3)) << h.width();
  EXPECT_TRUE(near(h.height(), 80 * unit, 3));
  EXPECT_GE(found[hatch].count, h.width() * h.height() * 9 / 10) << "filled";

  // The paragraph text: two lines of strokes hanging from the insertion point at y 90.
  const QRect m = found[mtext].box;
  EXPECT_TRUE(near(m.top() - e.bottom(), 40 * unit, 4)) << m.top() - e.bottom();
  EXPECT_GT(m.height(), static_cast<int>(15 * unit * 2)) << "two lines";
  EXPECT_GT(found[mtext].count, m.height() * 2) << "strokes, not a box";

  // The old-form polyline: the half circle of its bulge below the first segment, then the
  // straight segment up to (190, 60).
  const QRect p = found[pline].box;
  EXPECT_TRUE(near(p.width(), 80 * unit, 3)) << p.width();
  EXPECT_TRUE(near(p.height(), 60 * unit, 4)) << p.height();

  // The dimension's block: extension lines, a dimension line and its text, by block in the
  // dimension's colour.
  const QRect d = found[dimension].box;
  EXPECT_GE(d.width(), 60 * unit - 3) << d.width();
  EXPECT_GE(d.height(), 30 * unit) << d.height();
}
} // namespace
