// Drawings of every kind shown as they are, through the program on an X server: each drawing is
// opened in the core profile, the compatibility profile and the painter device, and each must
// show what it holds where it lies: far from the origin, off the z = 0 plane, with line weights
// and with the entity classes that draw only through their own vectorization.
#include <QImage>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <functional>

#include "support/paths.h"
#include "support/program/screenrun.h"
#include "support/program/xscreen.h"

namespace noru::test
{
namespace
{
bool isRed(QRgb p) { return qRed(p) > 200 && qRed(p) - qGreen(p) > 80 && qRed(p) - qBlue(p) > 80; }
bool isGreen(QRgb p) { return qGreen(p) > 200 && qGreen(p) - qRed(p) > 80 && qGreen(p) - qBlue(p) > 80; }
bool isYellow(QRgb p) { return qRed(p) > 200 && qGreen(p) > 200 && qBlue(p) < 80; }

// The tallest run of red pixels in one column: the band a weighted line draws.
int thickestRed(const QImage& shot)
{
  int best = 0;
  for (int x = 0; x < shot.width(); ++x) {
    int run = 0;
    for (int y = 0; y < shot.height(); ++y) {
      run = isRed(shot.pixel(x, y)) ? run + 1 : 0;
      best = std::max(best, run);
    }
  }
  return best;
}

struct Drawing
{
  const char* name;
  // The ezdxf script; its drawing is written to argv[1].
  const char* script;
  // Lines typed once the drawing is open (before the picture is judged), or none.
  std::vector<const char*> typed;
  // What the picture must show: red lit over at least this width and height (pixels).
  int minWidth;
  int minHeight;
  // Also green (a second entity) lit over at least this width, when above 0.
  int minGreen = 0;
  // The thickest column of red at least this tall (a line weight's band), when above 0.
  int minBand = 0;
  // Also yellow (a third entity) lit over at least this width, when above 0.
  int minYellow = 0;
  // What else the picture must show, or null.
  bool (*extra)(const QImage&) = nullptr;
};

// The red box is wider than high by half again: a grid of three columns and two rows.
bool gridOfThreeByTwo(const QImage& s)
{
  const QRect red = boxOf(s, isRed);
  return red.height() > 0 && red.width() > 1.4 * red.height();
}

// Across the middle of the red box red and dark alternate many times: a pattern's lines.
bool patternLines(const QImage& s)
{
  const QRect red = boxOf(s, isRed);
  if (red.isEmpty())
    return false;
  int changes = 0;
  const int y = red.center().y();
  for (int x = red.left() + 1; x <= red.right(); ++x)
    changes += isRed(s.pixel(x, y)) != isRed(s.pixel(x - 1, y)) ? 1 : 0;
  return changes >= 12;
}

// The ray runs up from the drawing's middle to the window's edge.
bool rayUp(const QImage& s) { return boxOf(s, isYellow).height() > 250; }

// Two parallel strokes: along the red box's middle column red is lit twice, far apart.
bool twoElements(const QImage& s)
{
  const QRect red = boxOf(s, isRed);
  if (red.isEmpty())
    return false;
  const int x = red.left() + red.width() / 3;
  int runs = 0;
  for (int y = red.top(); y <= red.bottom(); ++y)
    runs += isRed(s.pixel(x, y)) && (y == red.top() || !isRed(s.pixel(x, y - 1))) ? 1 : 0;
  return runs >= 2;
}

// A filled area: the red box's middle is lit.
bool filledMiddle(const QImage& s)
{
  const QRect red = boxOf(s, isRed);
  return red.width() > 20 && isRed(s.pixel(red.center()));
}

// A filled area between the elements: the yellow box's row near its bottom (the run along x) is mostly lit.
bool filledYellow(const QImage& s)
{
  const QRect yellow = boxOf(s, isYellow);
  if (yellow.width() < 20)
    return false;
  int lit = 0;
  const int y = yellow.bottom() - 3;
  for (int x = yellow.left(); x <= yellow.right(); ++x)
    lit += isYellow(s.pixel(x, y)) ? 1 : 0;
  return lit * 2 > yellow.width();
}

bool isBlue(QRgb p) { return qBlue(p) > 200 && qBlue(p) - qRed(p) > 80 && qBlue(p) - qGreen(p) > 80; }

// Both ends of a gradient: red and blue areas.
bool gradientEnds(const QImage& s)
{
  const QRect red = boxOf(s, isRed), blue = boxOf(s, isBlue);
  return red.width() > 10 && red.height() > 20 && blue.width() > 10 && blue.height() > 20;
}

// The shape's strokes: red far wider than high, and about 40% of the green line's width.
bool shapeStrokes(const QImage& s)
{
  const QRect red = boxOf(s, isRed), green = boxOf(s, isGreen);
  return red.height() > 0 && red.width() > 5 * red.height() && red.width() * 10 > green.width() * 3 &&
         red.width() * 10 < green.width() * 5;
}

const Drawing kDrawings[] = {
  {"far", R"(
import sys, ezdxf
doc = ezdxf.new('R2018')
msp = doc.modelspace()
msp.add_line((500000, 5000000), (500100, 5000050), dxfattribs={'color': 1})
msp.add_circle((500050, 5000025), 10, dxfattribs={'color': 3})
doc.saveas(sys.argv[1])
print('made')
)",
   {},
   100,
   40,
   30},
  {"twentythousand", R"(
import sys, ezdxf
doc = ezdxf.new('R2018')
msp = doc.modelspace()
msp.add_line((20000, 20000), (20100, 20050), dxfattribs={'color': 1})
doc.saveas(sys.argv[1])
print('made')
)",
   {},
   100,
   40},
  // A small drawing at the origin with a point 2e6 away: zoomed to the small part the view
  // spans 6 orders of magnitude less than the drawing.
  {"precision", R"(
import sys, ezdxf
doc = ezdxf.new('R2018')
msp = doc.modelspace()
msp.add_line((0, 0), (100, 50), dxfattribs={'color': 1})
msp.add_point((2000000, 2000000), dxfattribs={'color': 3})
doc.saveas(sys.argv[1])
print('made')
)",
   {"_ZOOM", "_W", "1,1", "99,49"},
   100,
   40},
  {"heights", R"(
import sys, ezdxf
doc = ezdxf.new('R2018')
msp = doc.modelspace()
msp.add_line((0, 0, 0), (100, 50, 50), dxfattribs={'color': 1})
msp.add_circle((50, 25, 30), 20, dxfattribs={'color': 3})
msp.add_polyline3d([(0, 60, 0), (50, 70, 40), (100, 60, -20)], dxfattribs={'color': 2})
doc.saveas(sys.argv[1])
print('made')
)",
   {},
   100,
   40,
   40,
   0,
   100},
  {"lineweight", R"(
import sys, ezdxf
doc = ezdxf.new('R2018')
doc.header['$LWDISPLAY'] = 1
msp = doc.modelspace()
msp.add_line((0, 0), (100, 0), dxfattribs={'color': 1, 'lineweight': 100})
msp.add_line((0, 30), (100, 30), dxfattribs={'color': 3})
doc.saveas(sys.argv[1])
print('made')
)",
   {},
   100,
   1,
   100,
   3},
  {"minsert", R"(
import sys, ezdxf
doc = ezdxf.new('R2018')
block = doc.blocks.new('CELL')
block.add_lwpolyline([(0, 0), (10, 0), (10, 10), (0, 10)], close=True, dxfattribs={'color': 1})
msp = doc.modelspace()
msp.add_blockref('CELL', (0, 0), dxfattribs={'column_count': 3, 'row_count': 2, 'column_spacing': 20,
                                             'row_spacing': 20})
# A green frame round the grid: the view fits it whatever the insert's own extents say.
msp.add_lwpolyline([(-5, -5), (55, -5), (55, 35), (-5, 35)], close=True, dxfattribs={'color': 3})
doc.saveas(sys.argv[1])
print('made')
)",
   {},
   100,
   40,
   0,
   0,
   0,
   gridOfThreeByTwo},
  {"ansi31", R"(
import sys, ezdxf
doc = ezdxf.new('R2018')
msp = doc.modelspace()
hatch = msp.add_hatch(color=1)
hatch.set_pattern_fill('ANSI31', scale=1.0, color=1)
hatch.paths.add_polyline_path([(0, 0), (100, 0), (100, 50), (0, 50)], is_closed=True)
doc.saveas(sys.argv[1])
print('made')
)",
   {},
   100,
   40,
   0,
   0,
   0,
   patternLines},
  {"endless", R"(
import sys, ezdxf
doc = ezdxf.new('R2018')
msp = doc.modelspace()
msp.add_line((0, 0), (100, 50), dxfattribs={'color': 3})
msp.add_xline((50, 25), (1, 0), dxfattribs={'color': 1})
msp.add_ray((50, 25), (0, 1), dxfattribs={'color': 2})
doc.saveas(sys.argv[1])
print('made')
)",
   {},
   700,
   1,
   100,
   0,
   0,
   rayUp},
  {"gradient", R"(
import sys, ezdxf
doc = ezdxf.new('R2018')
msp = doc.modelspace()
hatch = msp.add_hatch()
hatch.set_gradient((255, 0, 0), (0, 0, 255), rotation=0)
hatch.paths.add_polyline_path([(0, 0), (100, 0), (100, 50), (0, 50)], is_closed=True)
doc.saveas(sys.argv[1])
print('made')
)",
   {},
   10,
   20,
   0,
   0,
   0,
   gradientEnds},
  {"mline", R"(
import sys, ezdxf
doc = ezdxf.new('R2018')
msp = doc.modelspace()
msp.add_mline([(0, 0), (100, 0), (100, 50)], dxfattribs={'color': 1, 'scale_factor': 10})
doc.saveas(sys.argv[1])
print('made')
)",
   {},
   100,
   40,
   0,
   0,
   0,
   twoElements},
  // The style colours its two elements red and green, fills between them yellow and caps the
  // ends square.
  {"mlinestyle", R"(
import sys, ezdxf
doc = ezdxf.new('R2018')
style = doc.mline_styles.new('TWO')
style.elements.append(5, 1)
style.elements.append(-5, 3)
style.dxf.flags = 1 | 16 | 256
style.dxf.fill_color = 2
msp = doc.modelspace()
msp.add_mline([(0, 0), (100, 0), (100, 50)], dxfattribs={'style_name': 'TWO'}).set_style('TWO')
doc.saveas(sys.argv[1])
print('made')
)",
   {},
   100,
   40,
   100,
   0,
   100,
   filledYellow},
  {"mpolygon", R"(
import sys, ezdxf
doc = ezdxf.new('R2018')
msp = doc.modelspace()
polygon = msp.add_mpolygon(color=1, fill_color=1)
polygon.paths.add_polyline_path([(0, 0), (100, 0), (100, 50), (0, 50)], is_closed=True)
doc.saveas(sys.argv[1])
print('made')
)",
   {},
   100,
   40,
   0,
   0,
   0,
   filledMiddle},
  // No shape file holds the shape: it shows as a mark of its size.
  {"shape", R"(
import sys, ezdxf
doc = ezdxf.new('R2018')
msp = doc.modelspace()
msp.add_line((0, 0), (100, 50), dxfattribs={'color': 3})
msp.add_shape('NOSUCH', (40, 20), 10, dxfattribs={'color': 1})
doc.saveas(sys.argv[1])
print('made')
)",
   {},
   40,
   40,
   100},
  // The shape style names a compiled file that is not there; the text shape file of that name
  // beside the drawing holds the shape: a step, eight times wider than high (a mark is square).
  {"shapefile", R"(
import os, sys, ezdxf
doc = ezdxf.new('R2018')
doc.styles.add_shx('noru_step.shx')
msp = doc.modelspace()
msp.add_line((0, 0), (100, 50), dxfattribs={'color': 3})
msp.add_shape('STEP', (20, 10), 5, dxfattribs={'color': 1})
doc.saveas(sys.argv[1])
with open(os.path.join(os.path.dirname(os.path.abspath(sys.argv[1])), 'noru_step.shp'), 'w') as f:
    f.write('; a step\n*130,4,STEP\n040,014,040,0\n')
print('made')
)",
   {},
   100,
   4,
   100,
   0,
   0,
   shapeStrokes},
};

struct Device
{
  const char* name;
  // The start-up switches, or the painter device asked for before the drawing is opened.
  const char* profile;
  bool painter;
};

const Device kDevices[] = {{"core", "core", false}, {"comp", "comp", false}, {"painter", "core", true}};

class GLDrawingsTest : public ScreenRunTest
{
protected:
  // Opens the drawing on the device and returns the first screenshot that shows what the case
  // wants (or the last one taken).
  QImage show(const Drawing& d, const Device& device)
  {
    const QString file = QString::fromLatin1(d.name) + QStringLiteral(".dxf");
    makeDrawing(d.script, file);
    if (device.painter) {
      if (!startOnScreen({QStringLiteral("-nologo")}))
        return QImage();
      for (const char* line : {"SETVAR", "FILEDIA", "0", "SETVAR", "DISPLAYOPTIONS", "8192", "_OPEN"})
        typeLine(QString::fromLatin1(line));
      typeLine(this->file(file));
    } else if (!startOnScreen({QStringLiteral("-nologo"), QStringLiteral("-glprofile"),
                               QString::fromLatin1(device.profile), file})) {
      return QImage();
    }
    for (const char* line : d.typed)
      typeLine(QString::fromLatin1(line));
    const QString shotName = QStringLiteral("gldrawings-%1-%2").arg(d.name, device.name);
    return waitForShot(shotName, [&](const QImage& s) { return good(d, s); });
  }
  static bool good(const Drawing& d, const QImage& s)
  {
    const QRect red = boxOf(s, isRed);
    if (red.width() < d.minWidth || red.height() < d.minHeight)
      return false;
    if (d.minGreen > 0 && boxOf(s, isGreen).width() < d.minGreen)
      return false;
    if (d.minYellow > 0 && boxOf(s, isYellow).width() < d.minYellow)
      return false;
    if (d.extra && !d.extra(s))
      return false;
    return d.minBand <= 0 || thickestRed(s) >= d.minBand;
  }
};
struct Case
{
  const Drawing* drawing;
  const Device* device;
};

std::vector<Case> allCases()
{
  std::vector<Case> cases;
  for (const Drawing& d : kDrawings)
    for (const Device& device : kDevices)
      cases.push_back({&d, &device});
  return cases;
}

class GLDrawingShows : public GLDrawingsTest, public ::testing::WithParamInterface<Case>
{};

TEST_P(GLDrawingShows, AsItIs)
{
  if (!screenReady())
    return;
  const Drawing& d = *GetParam().drawing;
  const Device& device = *GetParam().device;
  const std::string where = std::string("screenshots/gldrawings-") + d.name + "-" + device.name + ".png";
  const QImage shot = show(d, device);
  ASSERT_FALSE(shot.isNull()) << "the window did not show\n" << errors().toStdString();
  const QRect red = boxOf(shot, isRed), green = boxOf(shot, isGreen);
  EXPECT_GE(red.width(), d.minWidth) << where << "\n" << errors().toStdString();
  EXPECT_GE(red.height(), d.minHeight) << where;
  if (d.minGreen > 0)
    EXPECT_GE(green.width(), d.minGreen) << where;
  if (d.minBand > 0)
    EXPECT_GE(thickestRed(shot), d.minBand) << where;
  if (d.minYellow > 0)
    EXPECT_GE(boxOf(shot, isYellow).width(), d.minYellow) << where;
  if (d.extra)
    EXPECT_TRUE(d.extra(shot)) << where;
}

// The cross-hair takes the display preferences' colour of the space it lies over: on the white
// sheet of a layout it is black ("LayoutCrosshairColor"), over model space white.
TEST_F(GLDrawingsTest, TheCrossHairShowsOnTheLayoutsSheet)
{
  if (!screenReady())
    return;
  makeDrawing(R"(
import sys, ezdxf
doc = ezdxf.new('R2018')
doc.modelspace().add_line((0, 0), (100, 50), dxfattribs={'color': 1})
doc.saveas(sys.argv[1])
print('made')
)",
              QStringLiteral("sheet.dxf"));
  ASSERT_TRUE(startOnScreen({QStringLiteral("-nologo"), QStringLiteral("-glprofile"), QStringLiteral("core"),
                             QStringLiteral("sheet.dxf")}))
    << errors().toStdString();
  const auto isSheet = [](QRgb p) { return qRed(p) == 255 && qGreen(p) == 255 && qBlue(p) == 255; };
  ASSERT_GT(boxOf(waitForShot(QStringLiteral("gldrawings-crosshair-model"),
                              [](const QImage& s) { return boxOf(s, isRed).width() > 20; }),
                  isRed)
              .width(),
            20)
    << errors().toStdString();
  typeLine(QStringLiteral("TILEMODE"));
  typeLine(QStringLiteral("0"));
  const QImage before = waitForShot(QStringLiteral("gldrawings-crosshair-sheet"), [&](const QImage& s) {
    return boxOf(s, isSheet).width() > 300 && boxOf(s, isSheet).height() > 200;
  });
  const QRect sheet = boxOf(before, isSheet);
  ASSERT_GT(sheet.width(), 300) << "no sheet (screenshots/gldrawings-crosshair-sheet.png)";
  // The pointer over the sheet, away from the red line: its row left of the pick box is the
  // cross-hair's.
  const QPoint at(sheet.left() + sheet.width() / 2, sheet.top() + sheet.height() / 5);
  xdotool({QStringLiteral("mousemove"), QString::number(at.x() - 30), QString::number(at.y() - 30)});
  m_program.waitForFinished(200);
  xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y())});
  const auto darkRow = [&](const QImage& s) {
    int dark = 0, all = 0;
    for (int x = sheet.left() + 20; x < at.x() - 20; ++x, ++all) {
      bool lit = false;
      for (int dy = -1; dy <= 1; ++dy) {
        const QRgb p = s.pixel(x, at.y() + dy);
        lit = lit || (qRed(p) < 80 && qGreen(p) < 80 && qBlue(p) < 80);
      }
      dark += lit ? 1 : 0;
    }
    return all > 0 && dark * 10 >= all * 8;
  };
  const QImage shot = waitForShot(QStringLiteral("gldrawings-crosshair"), darkRow);
  EXPECT_TRUE(darkRow(shot)) << "no dark cross-hair on the sheet (screenshots/gldrawings-crosshair.png)";
}

// A middle-button drag pans by moving the last picture and drawing only the strips it leaves
// uncovered (the render trace tells), and the drawing lands where the drag took it.
TEST_F(GLDrawingsTest, APanShiftsThePictureAndDrawsOnlyTheStrips)
{
  if (!screenReady())
    return;
  makeDrawing(R"(
import sys, ezdxf
doc = ezdxf.new('R2018')
doc.modelspace().add_line((0, 0), (100, 50), dxfattribs={'color': 1})
doc.saveas(sys.argv[1])
print('made')
)",
              QStringLiteral("pan.dxf"));
  ASSERT_TRUE(startOnScreen({QStringLiteral("-nologo"), QStringLiteral("-glprofile"), QStringLiteral("core"),
                             QStringLiteral("pan.dxf")}))
    << errors().toStdString();
  const QImage before =
    waitForShot(QStringLiteral("gldrawings-pan-before"), [](const QImage& s) { return boxOf(s, isRed).width() > 20; });
  const QRect red = boxOf(before, isRed);
  ASSERT_GT(red.width(), 20) << errors().toStdString();
  // A repaint of the unchanged view makes the picture the pan moves.
  xdotool({QStringLiteral("mousemove"), QString::number(red.center().x()), QString::number(red.center().y())});
  m_program.waitForFinished(600);
  xdotool({QStringLiteral("mousedown"), QStringLiteral("2")});
  m_program.waitForFinished(300);
  for (int step = 1; step <= 6; ++step) {
    xdotool({QStringLiteral("mousemove"), QString::number(red.center().x() + 10 * step),
             QString::number(red.center().y() + 5 * step)});
    m_program.waitForFinished(150);
  }
  xdotool({QStringLiteral("mouseup"), QStringLiteral("2")});
  const auto moved = [&](const QImage& s) {
    const QRect b = boxOf(s, isRed);
    return std::abs(b.left() - red.left() - 60) <= 3 && std::abs(b.bottom() - red.bottom() - 30) <= 3;
  };
  const QImage after = waitForShot(QStringLiteral("gldrawings-pan-after"), moved);
  EXPECT_TRUE(moved(after)) << "screenshots/gldrawings-pan-after.png";
  const QString trace = errors();
  // A drag across both axes uncovers two strips; they are drawn in one pass of the drawing.
  EXPECT_TRUE(trace.contains(QRegularExpression(
    QStringLiteral("noru: view picture shifted by -?\\d+,-?\\d+ and [12] strips drawn in 1 pass:"))))
    << trace.toStdString();
  EXPECT_FALSE(trace.contains(QStringLiteral(" passes: "))) << trace.toStdString();
}

// A drawing of many strokes keeps them in nodes by place: a pan draws, for each uncovered strip,
// only the nodes that reach it, and the panned picture is the one a full redraw then shows.
TEST_F(GLDrawingsTest, APanOfALargeDrawingDrawsTheStripsNodesAndShowsWhatARedrawShows)
{
  if (!screenReady())
    return;
  makeDrawing(R"(
import sys, ezdxf
doc = ezdxf.new('R2018')
msp = doc.modelspace()
for i in range(30000):
    x = (i % 200) * 2.0
    y = (i // 200) * 2.0
    msp.add_line((x, y), (x + 1.5, y + 1.0 + (i % 3) * 0.3), dxfattribs={'color': 1})
doc.saveas(sys.argv[1])
print('made')
)",
              QStringLiteral("many.dxf"));
  ASSERT_TRUE(startOnScreen({QStringLiteral("-nologo"), QStringLiteral("-glprofile"), QStringLiteral("core"),
                             QStringLiteral("many.dxf")}))
    << errors().toStdString();
  const QImage before = waitForShot(QStringLiteral("gldrawings-manypan-before"),
                                    [](const QImage& s) { return boxOf(s, isRed).width() > 200; });
  const QRect red = boxOf(before, isRed);
  ASSERT_GT(red.width(), 200) << errors().toStdString();
  xdotool({QStringLiteral("mousemove"), QString::number(red.center().x()), QString::number(red.center().y())});
  m_program.waitForFinished(600);
  xdotool({QStringLiteral("mousedown"), QStringLiteral("2")});
  m_program.waitForFinished(300);
  for (int step = 1; step <= 5; ++step) {
    xdotool({QStringLiteral("mousemove"), QString::number(red.center().x() + 12 * step),
             QString::number(red.center().y() + 7 * step)});
    m_program.waitForFinished(200);
  }
  xdotool({QStringLiteral("mouseup"), QStringLiteral("2")});
  xdotool({QStringLiteral("mousemove"), QStringLiteral("2"), QStringLiteral("2")});
  const auto moved = [&](const QImage& s) { return std::abs(boxOf(s, isRed).left() - red.left() - 60) <= 3; };
  const QImage panned = waitForShot(QStringLiteral("gldrawings-manypan-panned"), moved);
  ASSERT_TRUE(moved(panned)) << "screenshots/gldrawings-manypan-panned.png";
  EXPECT_TRUE(errors().contains(QStringLiteral("strips drawn in 2 passes of the nodes there"))) << m_err.toStdString();
  // A line far outside the view makes the geometry anew: the same view drawn whole.
  const int made = errors().count(QStringLiteral("noru: model space geometry made"));
  for (const char* line : {"_LINE", "9000,9000", "9001,9000", ""})
    typeLine(QString::fromLatin1(line));
  for (int waited = 0; waited < 10000 && errors().count(QStringLiteral("noru: model space geometry made")) == made;
       waited += 250)
    m_program.waitForFinished(250);
  EXPECT_GT(errors().count(QStringLiteral("noru: model space geometry made")), made) << "nothing was drawn anew";
  xdotool({QStringLiteral("mousemove"), QStringLiteral("2"), QStringLiteral("2")});
  m_program.waitForFinished(500);
  const QImage redrawn = waitForShot(QStringLiteral("gldrawings-manypan-redrawn"), moved);
  int lit = 0, differ = 0;
  const QRect drawn = boxOf(redrawn, isRed);
  for (int y = drawn.top(); y <= drawn.bottom(); ++y)
    for (int x = drawn.left(); x <= drawn.right(); ++x) {
      const bool a = isRed(panned.pixel(x, y)), b = isRed(redrawn.pixel(x, y));
      lit += b ? 1 : 0;
      differ += a != b ? 1 : 0;
    }
  ASSERT_GT(lit, 1000) << "screenshots/gldrawings-manypan-redrawn.png";
  EXPECT_LT(differ, lit / 100) << differ << " of " << lit
                               << " pixels differ (screenshots/gldrawings-manypan-panned.png, -redrawn.png)";
}

INSTANTIATE_TEST_SUITE_P(Drawings, GLDrawingShows, ::testing::ValuesIn(allCases()),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           return std::string(info.param.drawing->name) + "_" + info.param.device->name;
                         });
} // namespace
} // namespace noru::test
