// The grips of the entities other than lines, through the program on an X server with real
// clicks: a selected circle shows five grips on its centre and quadrants and a quadrant dragged
// out makes it larger; a polyline's vertex grip moves that vertex; a block reference's insertion
// grip moves the reference with its attribute. Each edit is read back from the saved drawing by
// ezdxf.
#include <QFile>
#include <QImage>
#include <QPoint>
#include <QStringList>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>

#include "support/program/screenrun.h"

namespace noru::test
{
namespace
{
// A yellow circle about (10,5) of radius 5, a cyan polyline (0,-10) (8,-10) (8,-4), a red square
// block "B" referenced at (20,-10) with a green attribute at (25,-9), an orange solid hatch of the
// square (-8,12)..(-2,18), a white spline through (14,14) (18,20) (22,14), inside a magenta frame
// (-10,-15)..(30,25) that places them.
const char* const kDrawing = R"(
import sys, ezdxf
doc = ezdxf.new('R2018')
msp = doc.modelspace()
msp.add_circle((10, 5), 5, dxfattribs={'color': 2})
msp.add_lwpolyline([(0, -10), (8, -10), (8, -4)], dxfattribs={'color': 4})
b = doc.blocks.new('B')
for a, c in (((0, 0), (4, 0)), ((4, 0), (4, 4)), ((4, 4), (0, 4)), ((0, 4), (0, 0))):
    b.add_line(a, c, dxfattribs={'color': 1})
ref = msp.add_blockref('B', (20, -10))
ref.add_attrib('TAG', 'A', (25, -9), dxfattribs={'height': 1, 'color': 3})
for a, c in (((-10, -15), (30, -15)), ((30, -15), (30, 25)), ((30, 25), (-10, 25)), ((-10, 25), (-10, -15))):
    msp.add_line(a, c, dxfattribs={'color': 6})
hatch = msp.add_hatch(color=30)
hatch.paths.add_polyline_path([(-8, 12), (-2, 12), (-2, 18), (-8, 18)], is_closed=True)
msp.add_spline(fit_points=[(14, 14), (18, 20), (22, 14)], dxfattribs={'color': 7})
doc.saveas(sys.argv[1])
print('made')
)";

// Color 6 of the frame, red and blue high with green low. The green bound keeps white out: the
// spline's pixels pass the first two tests and fail the third.
bool isMagenta(QRgb p) { return qRed(p) > 200 && qBlue(p) > 200 && qGreen(p) < 80; }
// GRIPCOLOR 160 as the palette shows it.
bool isGripBlue(QRgb p) { return qBlue(p) > 200 && qRed(p) < 60 && qGreen(p) < 120; }

// Ties drawing coordinates to screen pixels. open() must have returned true before at() is used,
// since the origin and scale it works with are measured from the frame on the screen.
class EntityGripsScreenTest : public ScreenRunTest
{
protected:
  bool open()
  {
    makeDrawing(kDrawing, QStringLiteral("entities.dxf"));
    if (!startOnScreen({QStringLiteral("-nologo"), QStringLiteral("entities.dxf")}))
      return false;
    // The test handed to waitForShot also measures: each shot it is tried on sets origin and
    // unitsPerPixel when the frame is found in it.
    const QImage shot =
      waitForShot(QStringLiteral("entitygrips-open"), [&](const QImage& s) { return placeByFrame(s); });
    // Measured once more on the shot that was returned, so the answer and the scale both belong to
    // that image.
    return placeByFrame(shot);
  }
  // Places the drawing by its frame, from (-10,-15) to (30,25); false when it is not whole.
  bool placeByFrame(const QImage& shot)
  {
    const QRect frame = boxOf(shot, isMagenta);
    // A frame under 80 pixels either way counts as not drawn yet. Both members then keep their
    // former values.
    if (frame.width() < 80 || frame.height() < 80)
      return false;
    // The frame is 40 units wide and its outer pixels are width - 1 steps apart: 401 pixels give
    // 40 / 400 = 0.1 units per pixel. The same scale serves for y.
    unitsPerPixel = 40.0 / (frame.width() - 1);
    // The pixel of the drawing's (0,0), which lies 10 units right of the frame's left side and 15
    // above its bottom. At 0.1 units per pixel that is 100 pixels right and 150 up; adding 0.5
    // rounds to the nearest pixel.
    origin = QPoint(frame.left() + int(10.0 / unitsPerPixel + 0.5), frame.bottom() - int(15.0 / unitsPerPixel + 0.5));
    return true;
  }
  QPoint at(double x, double y) const
  {
    // Screen y grows downwards, so the drawing's y is negated. At 0.1 units per pixel, (15,5) lies
    // 150 pixels right of the origin and 50 above it. Rounding can put the point up to half a
    // pixel off, which the checks of dragged points allow for.
    return origin + QPoint(int(std::lround(x / unitsPerPixel)), -int(std::lround(y / unitsPerPixel)));
  }
  void moveTo(const QPoint& p)
  {
    xdotool({QStringLiteral("mousemove"), QString::number(p.x()), QString::number(p.y())});
    // Serves as a pause in which the program can take in the motion; it ends early if the program
    // exits.
    m_program.waitForFinished(300);
  }
  void clickAt(const QPoint& p)
  {
    moveTo(p);
    xdotool({QStringLiteral("click"), QStringLiteral("1")});
    m_program.waitForFinished(500);
  }
  static QRect near(const QImage& shot, const QPoint& p)
  {
    // Looks in a square of 17 pixels centred on the point, so a grip drawn a little off its
    // computed place is still found while grips further away do not count.
    return boxOf(shot, isGripBlue, QRect(p - QPoint(8, 8), QSize(17, 17)));
  }
  bool gripsAt(const QImage& shot, const std::vector<QPoint>& points) const
  {
    // Each point needs blue at least 5 pixels wide near it, so a stray pixel or a thin line is not
    // taken for a grip. One missing grip fails the whole list.
    for (const QPoint& p : points)
      if (near(shot, p).width() < 5)
        return false;
    return true;
  }
  // Selects by a click on the point, waits for the grips, then drags the grip from one point to
  // the other and saves the drawing; what the script prints of it.
  // With a second corner the pick starts a window there instead (where a pick on the entity would
  // fall on a grip).
  QStringList selectDragAndSave(const QString& name, const QPoint& pick, const std::vector<QPoint>& grips,
                                const QPoint& from, const QPoint& to, const char* script,
                                const QPoint* windowCorner = nullptr)
  {
    clickAt(pick);
    if (windowCorner) {
      // Stops half way, so the program sees the pointer travel between the two corners instead of
      // jumping.
      moveTo(pick + (*windowCorner - pick) / 2);
      clickAt(*windowCorner);
    }
    // Takes the pointer to the screen's corner, so that nothing drawn at it covers the grips while
    // they are looked for.
    moveTo(QPoint(2, 2));
    const QImage selected = waitForShot(name, [&](const QImage& s) { return gripsAt(s, grips); });
    // EXPECT and not ASSERT, as gtest's fatal checks cannot be used in a function that returns a
    // value. The drag is still tried after a failure here.
    EXPECT_TRUE(gripsAt(selected, grips)) << "screenshots/" << name.toStdString() << ".png";
    // The drag is two clicks, one that picks the grip up and one that puts it down, with a move
    // between them; the button is not held.
    clickAt(from);
    moveTo(from + (to - from) / 2);
    clickAt(to);
    moveTo(QPoint(2, 2));
    // Each line answers one prompt of the command: the format, the version, then the path.
    typeLine(QStringLiteral("_SAVEAS"));
    typeLine(QStringLiteral("DXF"));
    typeLine(QStringLiteral("2018"));
    typeLine(file(QStringLiteral("moved.dxf")));
    QStringList lines;
    // Up to 40 rounds with a wait of 250 ms each, about 10 s besides the script's own time. The
    // first round in which the script gives any line ends the loop. If none does, the list stays
    // empty and the caller's check of its size fails.
    for (int i = 0; i < 40 && lines.isEmpty(); ++i) {
      m_program.waitForFinished(250);
      if (QFile::exists(file(QStringLiteral("moved.dxf"))))
        lines = runEzdxf(script, {file(QStringLiteral("moved.dxf"))});
    }
    return lines;
  }

  // Pixel of the drawing's point (0,0) on the screen, set by placeByFrame.
  QPoint origin;
  // Drawing units that one pixel covers; 1.0 is a placeholder until the frame has been measured.
  double unitsPerPixel = 1.0;
};

TEST_F(EntityGripsScreenTest, ACircleShowsFiveGripsAndAQuadrantDraggedOutMakesItLarger)
{
  if (!screenReady())
    return;
  ASSERT_TRUE(open()) << "the drawing is not shown\n" << errors().toStdString();
  const std::vector<QPoint> grips = {at(10, 5), at(15, 5), at(10, 10), at(5, 5), at(10, 0)};
  // Nothing selected: no grips there.
  const QImage before = waitForShot(QStringLiteral("entitygrips-circle-unselected"), [](const QImage&) { return true; });
  // Shows that the blue found later comes from the selection and not from something already drawn
  // at these places.
  EXPECT_FALSE(gripsAt(before, grips));
  const QPoint quadrant = at(15, 5);
  // Picks the circle at an angle of 0.7 radians, near (13.82, 8.22), well away from the quadrants
  // where the grips will appear.
  const QStringList lines = selectDragAndSave(QStringLiteral("entitygrips-circle-selected"),
                                              at(10 + 5 * std::cos(0.7), 5 + 5 * std::sin(0.7)), grips, quadrant,
                                              quadrant + QPoint(40, 0), R"(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
for e in doc.modelspace().query('CIRCLE'):
    print('%.4f %.4f %.4f' % (e.dxf.center.x, e.dxf.center.y, e.dxf.radius))
)");
  ASSERT_EQ(lines.size(), 1) << lines.join('\n').toStdString() << errors().toStdString();
  const QStringList v = lines[0].split(QLatin1Char(' '));
  ASSERT_EQ(v.size(), 3);
  EXPECT_NEAR(v[0].toDouble(), 10.0, 1e-6) << "the centre stays";
  EXPECT_NEAR(v[1].toDouble(), 5.0, 1e-6);
  // The drag of 40 pixels to the right adds its length to the radius: at 0.1 units per pixel 5
  // becomes 9, give or take 0.2. The two pixels of tolerance cover the rounding of clicks and
  // scale.
  EXPECT_NEAR(v[2].toDouble(), 5.0 + 40 * unitsPerPixel, 2 * unitsPerPixel) << lines[0].toStdString();
}

TEST_F(EntityGripsScreenTest, APolylineVertexGripMovesThatVertexOnly)
{
  if (!screenReady())
    return;
  ASSERT_TRUE(open()) << "the drawing is not shown\n" << errors().toStdString();
  // Vertices, then the segments' middles.
  const std::vector<QPoint> grips = {at(0, -10), at(8, -10), at(8, -4), at(4, -10), at(8, -7)};
  const QPoint vertex = at(8, -10);
  // The pick at (2,-10) is on the first segment, half way between the grips of its end and its
  // middle.
  const QStringList lines = selectDragAndSave(QStringLiteral("entitygrips-polyline-selected"), at(2, -10), grips,
                                              vertex, vertex + QPoint(30, 30), R"(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
for e in doc.modelspace().query('LWPOLYLINE'):
    print(' '.join('%.4f %.4f' % (p[0], p[1]) for p in e.get_points('xy')))
)");
  ASSERT_EQ(lines.size(), 1) << lines.join('\n').toStdString() << errors().toStdString();
  const QStringList v = lines[0].split(QLatin1Char(' '));
  ASSERT_EQ(v.size(), 6) << lines[0].toStdString();
  EXPECT_NEAR(v[0].toDouble(), 0.0, 1e-6) << "the first vertex stays";
  EXPECT_NEAR(v[1].toDouble(), -10.0, 1e-6);
  EXPECT_NEAR(v[2].toDouble(), 8.0 + 30 * unitsPerPixel, 2 * unitsPerPixel) << lines[0].toStdString();
  // Down on the screen is towards smaller y, so the 30 pixels are taken away here and added to x
  // above.
  EXPECT_NEAR(v[3].toDouble(), -10.0 - 30 * unitsPerPixel, 2 * unitsPerPixel) << lines[0].toStdString();
  EXPECT_NEAR(v[4].toDouble(), 8.0, 1e-6) << "the last vertex stays";
  EXPECT_NEAR(v[5].toDouble(), -4.0, 1e-6);
}

TEST_F(EntityGripsScreenTest, AReferenceInsertionGripDraggedMovesTheReferenceWithItsAttribute)
{
  if (!screenReady())
    return;
  ASSERT_TRUE(open()) << "the drawing is not shown\n" << errors().toStdString();
  // The insertion point, then the attribute's.
  const std::vector<QPoint> grips = {at(20, -10), at(25, -9)};
  const QPoint insertion = at(20, -10);
  const QPoint by(30, -20);
  // The pick at (22,-10) is on the lower side of the block's square, which runs from x 20 to 24,
  // clear of both grips.
  const QStringList lines = selectDragAndSave(QStringLiteral("entitygrips-reference-selected"), at(22, -10), grips,
                                              insertion, insertion + by, R"(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
for e in doc.modelspace().query('INSERT'):
    print('%.4f %.4f' % (e.dxf.insert.x, e.dxf.insert.y))
    for a in e.attribs:
        print('%.4f %.4f' % (a.dxf.insert.x, a.dxf.insert.y))
)");
  // One line for the reference and one for its attribute, in that order.
  ASSERT_EQ(lines.size(), 2) << lines.join('\n').toStdString() << errors().toStdString();
  // The pixel offset in drawing units, y turned over: (30,-20) at 0.1 units per pixel is 3 right
  // and 2 up, so the reference goes to (23,-8) and the attribute to (28,-7).
  const double dx = by.x() * unitsPerPixel, dy = -by.y() * unitsPerPixel;
  const struct
  {
    double x, y;
  } expected[] = {{20 + dx, -10 + dy}, {25 + dx, -9 + dy}};
  for (int i = 0; i < 2; ++i) {
    const QStringList v = lines[i].split(QLatin1Char(' '));
    ASSERT_EQ(v.size(), 2) << lines[i].toStdString();
    EXPECT_NEAR(v[0].toDouble(), expected[i].x, 2 * unitsPerPixel) << lines.join('\n').toStdString();
    EXPECT_NEAR(v[1].toDouble(), expected[i].y, 2 * unitsPerPixel) << lines.join('\n').toStdString();
  }
}

TEST_F(EntityGripsScreenTest, AHatchShowsItsCornersAndADraggedCornerIsSaved)
{
  if (!screenReady())
    return;
  ASSERT_TRUE(open()) << "the drawing is not shown\n" << errors().toStdString();
  const std::vector<QPoint> grips = {at(-8, 12), at(-2, 12), at(-2, 18), at(-8, 18)};
  const QPoint corner = at(-2, 18);
  // The hatch is solid, so a click at its middle hits it far from the corner grips.
  const QStringList lines = selectDragAndSave(QStringLiteral("entitygrips-hatch-selected"), at(-5, 15), grips,
                                              corner, corner + QPoint(30, -20), R"(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
for e in doc.modelspace().query('HATCH'):
    print(' '.join('%.4f %.4f' % (v[0], v[1]) for v in e.paths[0].vertices))
)");
  ASSERT_EQ(lines.size(), 1) << lines.join('\n').toStdString() << errors().toStdString();
  const QStringList v = lines[0].split(QLatin1Char(' '));
  // Four corners of two numbers, in the order the boundary was made; the dragged one is the third,
  // at v[4] and v[5].
  ASSERT_EQ(v.size(), 8) << lines[0].toStdString();
  EXPECT_NEAR(v[0].toDouble(), -8.0, 1e-6) << "the other corners stay";
  EXPECT_NEAR(v[1].toDouble(), 12.0, 1e-6);
  EXPECT_NEAR(v[2].toDouble(), -2.0, 1e-6);
  EXPECT_NEAR(v[3].toDouble(), 12.0, 1e-6);
  EXPECT_NEAR(v[4].toDouble(), -2.0 + 30 * unitsPerPixel, 2 * unitsPerPixel) << lines[0].toStdString();
  EXPECT_NEAR(v[5].toDouble(), 18.0 + 20 * unitsPerPixel, 2 * unitsPerPixel) << lines[0].toStdString();
  EXPECT_NEAR(v[6].toDouble(), -8.0, 1e-6);
  EXPECT_NEAR(v[7].toDouble(), 18.0, 1e-6);
}
TEST_F(EntityGripsScreenTest, ASplinesFitPointGripsMoveTheFitPointTheCurvePassesThrough)
{
  if (!screenReady())
    return;
  ASSERT_TRUE(open()) << "the drawing is not shown\n" << errors().toStdString();
  const std::vector<QPoint> grips = {at(14, 14), at(18, 20), at(22, 14)};
  const QPoint middle = at(18, 20);
  // A window round the curve alone selects it.
  const QPoint corner = at(23, 21);
  // The window goes from lower left to upper right and holds all three fit points. The hatch, the
  // circle and the frame lie outside it, so their grips do not show.
  const QStringList lines = selectDragAndSave(QStringLiteral("entitygrips-spline-selected"), at(13, 13.5),
                                              grips, middle, middle + QPoint(0, 25), R"(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
for e in doc.modelspace().query('SPLINE'):
    print(' '.join('%.4f %.4f' % (p[0], p[1]) for p in e.fit_points))
)",
                                              &corner);
  ASSERT_EQ(lines.size(), 1) << lines.join('\n').toStdString() << errors().toStdString();
  const QStringList v = lines[0].split(QLatin1Char(' '));
  ASSERT_EQ(v.size(), 6) << lines[0].toStdString();
  EXPECT_NEAR(v[0].toDouble(), 14.0, 1e-6) << "the ends stay";
  EXPECT_NEAR(v[1].toDouble(), 14.0, 1e-6);
  EXPECT_NEAR(v[2].toDouble(), 18.0, 2 * unitsPerPixel) << lines[0].toStdString();
  // 25 pixels down the screen lower the point: at 0.1 units per pixel 20 becomes 17.5. The x is
  // held to pixels and not to 1e-6, as the point is put down by a click.
  EXPECT_NEAR(v[3].toDouble(), 20.0 - 25 * unitsPerPixel, 2 * unitsPerPixel) << lines[0].toStdString();
  EXPECT_NEAR(v[4].toDouble(), 22.0, 1e-6);
  EXPECT_NEAR(v[5].toDouble(), 14.0, 1e-6);
}

} // namespace
} // namespace noru::test
