// A linear dimension's grips through the program on an X server with real clicks: selected, it
// shows grips on its two measured points, its line and its text; while a measured point is
// dragged the dimension is drawn to it; dropped, the dimension is drawn anew (its extension line
// where the point went), U takes the drag back, a second drag is saved, and ezdxf reads the new
// point, the measurement and a block whose lines stand on the new points. The text's grip places
// the text and takes the line along.
#include <QFile>
#include <QImage>
#include <QPoint>
#include <QStringList>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "support/program/screenrun.h"

namespace noru::test
{
namespace
{
// A green dimension (layer DIM) of (0,0)..(10,0) with its line at y 8 and its text above the
// line at (5,9.25), in a magenta frame (-10,-15)..(30,25) that places it; the block is the one
// ezdxf draws.
const char* const kDrawing = R"(
import sys, ezdxf
doc = ezdxf.new('R2018')
doc.layers.add('DIM', color=3)
doc.dimstyles.new('BIG', dxfattribs={'dimtxt': 1.5, 'dimasz': 1.0, 'dimexo': 0.5, 'dimexe': 1.0,
                                     'dimgap': 0.5, 'dimtad': 1, 'dimdec': 2})
msp = doc.modelspace()
for a, c in (((-10, -15), (30, -15)), ((30, -15), (30, 25)), ((30, 25), (-10, 25)), ((-10, 25), (-10, -15))):
    msp.add_line(a, c, dxfattribs={'color': 6})
d = msp.add_linear_dim(base=(5, 8), p1=(0, 0), p2=(10, 0), dimstyle='BIG', dxfattribs={'layer': 'DIM'})
d.render()
doc.saveas(sys.argv[1])
print('made')
)";

// The dimension's kind, measurement and points, then its block's lines.
const char* const kRead = R"(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
def xy(p):
    return '%.3f %.3f' % (p[0], p[1])
for e in doc.modelspace().query('DIMENSION'):
    print('dimension', e.dxf.dimtype & 7, '%.3f' % e.dxf.get('actual_measurement', -1), xy(e.dxf.defpoint2),
          xy(e.dxf.defpoint3), xy(e.dxf.defpoint))
    for b in doc.blocks.get(e.dxf.geometry).query('LINE'):
        print('line', xy(b.dxf.start), xy(b.dxf.end))
)";

bool isMagenta(QRgb p) { return qRed(p) > 200 && qBlue(p) > 200 && qGreen(p) < 80; }
bool isGreen(QRgb p) { return qGreen(p) > 200 && qRed(p) < 80 && qBlue(p) < 80; }
// GRIPCOLOR 160 as the palette shows it.
bool isGripBlue(QRgb p) { return qBlue(p) > 200 && qRed(p) < 60 && qGreen(p) < 120; }

class DimensionGripsScreenTest : public ScreenRunTest
{
protected:
  bool open()
  {
    makeDrawing(kDrawing, QStringLiteral("dimension.dxf"));
    if (!startOnScreen({QStringLiteral("-nologo"), QStringLiteral("dimension.dxf")}))
      return false;
    const QImage shot =
      waitForShot(QStringLiteral("dimensiongrips-open"), [&](const QImage& s) { return placeByFrame(s); });
    return placeByFrame(shot);
  }
  bool placeByFrame(const QImage& shot)
  {
    const QRect frame = boxOf(shot, isMagenta);
    if (frame.width() < 80 || frame.height() < 80)
      return false;
    unitsPerPixel = 40.0 / (frame.width() - 1);
    origin = QPoint(frame.left() + int(10.0 / unitsPerPixel + 0.5),
                    frame.bottom() - int(15.0 / unitsPerPixel + 0.5));
    return true;
  }
  QPoint at(double x, double y) const
  {
    return origin + QPoint(int(std::lround(x / unitsPerPixel)), -int(std::lround(y / unitsPerPixel)));
  }
  void moveTo(const QPoint& p)
  {
    xdotool({QStringLiteral("mousemove"), QString::number(p.x()), QString::number(p.y())});
    m_program.waitForFinished(300);
  }
  void clickAt(const QPoint& p)
  {
    moveTo(p);
    xdotool({QStringLiteral("click"), QStringLiteral("1")});
    m_program.waitForFinished(500);
  }
  bool gripsAt(const QImage& shot, const std::vector<QPoint>& points) const
  {
    for (const QPoint& p : points)
      if (boxOf(shot, isGripBlue, QRect(p - QPoint(8, 8), QSize(17, 17))).width() < 5)
        return false;
    return true;
  }
  // Green in the column of x between the point measured and the dimension line: the extension
  // line drawn there.
  bool extensionAt(const QImage& shot, double x) const
  {
    const QPoint top = at(x, 6), bottom = at(x, 2);
    return boxOf(shot, isGreen, QRect(QPoint(top.x() - 2, top.y()), QPoint(bottom.x() + 2, bottom.y())))
             .height() > (bottom.y() - top.y()) / 2;
  }
  // Selects the dimension by a click on its line and drags its second point's grip by the
  // pixels given.
  void selectAndDrag(const QString& name, const QPoint& by) { selectAndDragGrip(name, at(10, 0), by, true); }
  void selectAndDragGrip(const QString& name, const QPoint& from, const QPoint& by, bool measuredPoint)
  {
    clickAt(at(7, 8));
    moveTo(QPoint(2, 2));
    const std::vector<QPoint> grips = {at(0, 0), at(10, 0), at(0, 8), at(5, 9.25)};
    const QImage selected = waitForShot(name, [&](const QImage& s) { return gripsAt(s, grips); });
    ASSERT_TRUE(gripsAt(selected, grips)) << "screenshots/" << name.toStdString() << ".png";
    clickAt(from);
    moveTo(from + by / 2);
    // While dragged, the dimension is drawn to where the point would go: its line runs on past
    // the old end.
    const double middle = 10 + by.x() / 2 * unitsPerPixel;
    const QRect past(at(10.5, 8) - QPoint(0, 2), at(middle - 0.5, 8) + QPoint(0, 2));
    const auto previewed = [&](const QImage& s) {
      return boxOf(s, isGreen, past).width() > past.width() / 2;
    };
    if (measuredPoint) {
      const QImage dragging = waitForShot(name + QStringLiteral("-dragging"), previewed);
      EXPECT_TRUE(previewed(dragging))
        << "no picture while dragged: screenshots/" << name.toStdString() << "-dragging.png";
    }
    clickAt(from + by);
    moveTo(QPoint(2, 2));
  }
  QStringList saveAndRead(const QString& name) { return runAfterSave(name, kRead); }
  QStringList runAfterSave(const QString& name, const char* script)
  {
    typeLine(QStringLiteral("_SAVEAS"));
    typeLine(QStringLiteral("DXF"));
    typeLine(QStringLiteral("2018"));
    typeLine(file(name));
    QStringList lines;
    for (int i = 0; i < 40 && lines.isEmpty(); ++i) {
      m_program.waitForFinished(250);
      if (QFile::exists(file(name)))
        lines = runEzdxf(script, {file(name)});
    }
    return lines;
  }
  // The block's line that starts near x (an extension line) reaches from y0 to y1.
  static bool hasLine(const QStringList& lines, double x0, double y0, double x1, double y1, double tolerance)
  {
    for (const QString& line : lines) {
      const QStringList v = line.split(QLatin1Char(' '));
      if (v.size() == 5 && v[0] == QLatin1String("line") && std::fabs(v[1].toDouble() - x0) < tolerance &&
          std::fabs(v[2].toDouble() - y0) < tolerance && std::fabs(v[3].toDouble() - x1) < tolerance &&
          std::fabs(v[4].toDouble() - y1) < tolerance)
        return true;
    }
    return false;
  }

  QPoint origin;
  double unitsPerPixel = 1.0;
};

TEST_F(DimensionGripsScreenTest, ADraggedMeasuredPointRedrawsTheDimensionUndoesAndIsSaved)
{
  if (!screenReady())
    return;
  ASSERT_TRUE(open()) << "the drawing is not shown\n" << errors().toStdString();
  const QImage opened =
    waitForShot(QStringLiteral("dimensiongrips-shown"), [&](const QImage& s) { return extensionAt(s, 10); });
  ASSERT_TRUE(extensionAt(opened, 10)) << "the dimension is not drawn";

  // The second point 60 pixels to the right: the extension line is drawn there (seen in its
  // own colour once Escape has taken the selection away).
  selectAndDrag(QStringLiteral("dimensiongrips-selected"), QPoint(60, 0));
  xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
  const double moved = 10 + 60 * unitsPerPixel;
  const QImage dragged = waitForShot(QStringLiteral("dimensiongrips-dragged"), [&](const QImage& s) {
    return extensionAt(s, moved) && !extensionAt(s, 10);
  });
  EXPECT_TRUE(extensionAt(dragged, moved) && !extensionAt(dragged, 10))
    << "the dimension is not drawn anew: screenshots/dimensiongrips-dragged.png";

  // U takes the drag back, picture and all.
  typeLine(QStringLiteral("_U"));
  const QImage undone = waitForShot(QStringLiteral("dimensiongrips-undone"), [&](const QImage& s) {
    return extensionAt(s, 10) && !extensionAt(s, moved);
  });
  EXPECT_TRUE(extensionAt(undone, 10) && !extensionAt(undone, moved))
    << "screenshots/dimensiongrips-undone.png";
  const QStringList back = saveAndRead(QStringLiteral("undone.dxf"));
  ASSERT_FALSE(back.isEmpty()) << errors().toStdString();
  // The points as they came (the file gave no measurement, and the undone one has none).
  QStringList first = back[0].split(QLatin1Char(' '));
  ASSERT_EQ(first.size(), 9) << back.join('\n').toStdString();
  first.removeAt(2);
  EXPECT_EQ(first.join(' ').toStdString(), "dimension 0 0.000 0.000 10.000 0.000 0.000 8.000")
    << back.join('\n').toStdString();
  EXPECT_TRUE(hasLine(back, 10, 0.5, 10, 9, 1e-3)) << back.join('\n').toStdString();

  // A second drag, 40 to the right and 30 down, is saved.
  selectAndDrag(QStringLiteral("dimensiongrips-selected-again"), QPoint(40, 30));
  const double x = 10 + 40 * unitsPerPixel, y = -30 * unitsPerPixel;
  const QStringList lines = saveAndRead(QStringLiteral("moved.dxf"));
  ASSERT_FALSE(lines.isEmpty()) << errors().toStdString();
  const QStringList v = lines[0].split(QLatin1Char(' '));
  ASSERT_EQ(v.size(), 9) << lines.join('\n').toStdString();
  EXPECT_EQ(v[1].toStdString(), "0") << "still a rotated dimension";
  EXPECT_NEAR(v[2].toDouble(), x, 2 * unitsPerPixel) << "the measurement: " << lines[0].toStdString();
  EXPECT_NEAR(v[3].toDouble(), 0.0, 1e-6) << "the first point stays";
  EXPECT_NEAR(v[4].toDouble(), 0.0, 1e-6);
  EXPECT_NEAR(v[5].toDouble(), x, 2 * unitsPerPixel) << lines[0].toStdString();
  EXPECT_NEAR(v[6].toDouble(), y, 2 * unitsPerPixel) << lines[0].toStdString();
  EXPECT_NEAR(v[8].toDouble(), 8.0, 1e-6) << "the line stays at y 8";
  // The block: the extension lines off the points (0.5) to past the line (1), the line between.
  const double savedX = v[5].toDouble(), savedY = v[6].toDouble();
  EXPECT_NEAR(v[2].toDouble(), savedX, 1e-3) << "the measurement is the new point's run";
  EXPECT_TRUE(hasLine(lines, 0, 0.5, 0, 9, 1e-3)) << lines.join('\n').toStdString();
  EXPECT_TRUE(hasLine(lines, savedX, savedY + 0.5, savedX, 9, 1e-3)) << lines.join('\n').toStdString();
  EXPECT_TRUE(hasLine(lines, 0, 8, savedX, 8, 1e-3)) << lines.join('\n').toStdString();
}

// The text's grip: the text stays where it is dropped and the line goes along with it (the
// style's DIMTMOVE 0); ezdxf reads the placed text (group 70 bit 128) and the line's new place.
TEST_F(DimensionGripsScreenTest, TheTextsGripPlacesTheTextAndTakesTheLineAlong)
{
  if (!screenReady())
    return;
  ASSERT_TRUE(open()) << "the drawing is not shown\n" << errors().toStdString();
  selectAndDragGrip(QStringLiteral("dimensiongrips-text"), at(5, 9.25), QPoint(20, -30), false);
  const QStringList lines = runAfterSave(QStringLiteral("text.dxf"), R"(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
for e in doc.modelspace().query('DIMENSION'):
    print('%d %.3f %.3f %.3f %.3f' % (e.dxf.dimtype & 128, e.dxf.defpoint.y, e.dxf.text_midpoint.x,
          e.dxf.text_midpoint.y, e.dxf.get('actual_measurement', -1)))
)");
  ASSERT_EQ(lines.size(), 1) << errors().toStdString();
  const QStringList v = lines[0].split(QLatin1Char(' '));
  ASSERT_EQ(v.size(), 5) << lines[0].toStdString();
  EXPECT_EQ(v[0].toStdString(), "128") << "the text is placed: " << lines[0].toStdString();
  EXPECT_NEAR(v[1].toDouble(), 8 + 30 * unitsPerPixel, 2 * unitsPerPixel) << "the line went up with it";
  EXPECT_NEAR(v[2].toDouble(), 5 + 20 * unitsPerPixel, 2 * unitsPerPixel) << lines[0].toStdString();
  EXPECT_NEAR(v[3].toDouble(), 9.25 + 30 * unitsPerPixel, 2 * unitsPerPixel) << lines[0].toStdString();
  EXPECT_NEAR(v[4].toDouble(), 10.0, 1e-6) << "the measurement stays";
}

} // namespace
} // namespace noru::test
