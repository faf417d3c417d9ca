// Drawing aids through the program's window on an X server with real keys and clicks: a running
// intersection snap takes a click near a crossing onto it (the saved line ends there, read back
// by ezdxf); a perpendicular snap clicked for a line's first point waits for its second, and so do
// running tangent clicks on two circles, while a running endpoint keeps its priority; Grid On (F7) shows the grid under the drawing on the OpenGL device in both profiles
// and on the painter device; View > Clean Screen twice brings the palettes back; a workspace saved
// with a palette open shows it again; the highlight follows the selection through Escape and a
// sheet tab (screenshots).
#include <QFile>
#include <QImage>
#include <QPoint>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>

#include "support/program/screenrun.h"

namespace noru::test
{
namespace
{
// A yellow line from (0,0) to (20,0) crossed by a cyan one at (10,0), in a magenta frame that
// keeps them off the window's edges.
const char* const kDrawing = R"(
import sys, ezdxf
doc = ezdxf.new('R2018')
msp = doc.modelspace()
msp.add_line((0, 0), (20, 0), dxfattribs={'color': 2})
msp.add_line((10, -8), (10, 8), dxfattribs={'color': 4})
for a, b in (((-10, -15), (30, -15)), ((30, -15), (30, 25)), ((30, 25), (-10, 25)), ((-10, 25), (-10, -15))):
    msp.add_line(a, b, dxfattribs={'color': 6})
doc.saveas(sys.argv[1])
print('made')
)";

bool isYellow(QRgb p) { return qRed(p) > 200 && qGreen(p) > 200 && qBlue(p) < 80; }

struct Device
{
  const char* name;
  const char* profile;
  bool painter;
};
const Device kDevices[] = {{"core", "core", false}, {"comp", "comp", false}, {"painter", "core", true}};

class DrawingAidsScreenTest : public ScreenRunTest
{
protected:
  bool open(const Device& device = kDevices[0])
  {
    makeDrawing(kDrawing, QStringLiteral("cross.dxf"));
    if (device.painter) {
      if (!startOnScreen({QStringLiteral("-nologo")}))
        return false;
      for (const char* line : {"SETVAR", "FILEDIA", "0", "SETVAR", "DISPLAYOPTIONS", "8192", "_OPEN"})
        typeLine(QString::fromLatin1(line));
      typeLine(file(QStringLiteral("cross.dxf")));
    } else if (!startOnScreen({QStringLiteral("-nologo"), QStringLiteral("-glprofile"),
                               QString::fromLatin1(device.profile), QStringLiteral("cross.dxf")})) {
      return false;
    }
    const QImage shot = waitForShot(QStringLiteral("drawingaids-open"),
                                    [](const QImage& s) { return boxOf(s, isYellow).width() > 40; });
    line = boxOf(shot, isYellow);
    if (line.width() <= 40)
      return false;
    unitsPerPixel = 20.0 / (line.width() - 1);
    return true;
  }
  QPoint at(double x, double y) const
  {
    return QPoint(line.left() + int(x / unitsPerPixel + 0.5), line.center().y() - int(y / unitsPerPixel + 0.5));
  }
  void moveTo(const QPoint& p)
  {
    xdotool({QStringLiteral("mousemove"), QString::number(p.x()), QString::number(p.y())});
    m_program.waitForFinished(300);
  }
  void click()
  {
    xdotool({QStringLiteral("click"), QStringLiteral("1")});
    m_program.waitForFinished(500);
  }
  // The lines of the colour in the drawing saved under the name, "x1 y1 x2 y2" each.
  QStringList saveAndRead(const QString& name, int color)
  {
    for (const char* line : {"_SETVAR", "FILEDIA", "0", "_SAVEAS", "DXF", "2018"})
      typeLine(QString::fromLatin1(line));
    typeLine(file(name));
    QStringList lines;
    const QString script = QStringLiteral("import sys, ezdxf\n"
                                          "doc = ezdxf.readfile(sys.argv[1])\n"
                                          "for e in doc.modelspace().query('LINE[color==%1]'):\n"
                                          "    print('%.4f %.4f %.4f %.4f' % (e.dxf.start.x, e.dxf.start.y, "
                                          "e.dxf.end.x, e.dxf.end.y))\n")
                             .arg(color);
    const QByteArray text = script.toUtf8();
    for (int i = 0; i < 40 && lines.isEmpty(); ++i) {
      m_program.waitForFinished(250);
      if (QFile::exists(file(name)))
        lines = runEzdxf(text.constData(), {file(name)});
    }
    return lines;
  }

  QRect line;
  double unitsPerPixel = 1.0;
};

// With OSMODE 32 alone a click a few pixels off the crossing starts the line right on it.
TEST_F(DrawingAidsScreenTest, ARunningIntersectionSnapTakesTheClickOntoTheCrossing)
{
  if (!screenReady())
    return;
  ASSERT_TRUE(open()) << "the drawing is not shown\n" << errors().toStdString();
  for (const char* text : {"_SETVAR", "OSMODE", "32", "_SETVAR", "CECOLOR", "1", "_LINE"})
    typeLine(QString::fromLatin1(text));
  moveTo(at(10, 0) + QPoint(4, -3));
  moveTo(at(10, 0) + QPoint(3, -3));
  click();
  moveTo(QPoint(2, 2));
  typeLine(QStringLiteral("25,20"));
  typeLine(QString());
  const QStringList lines = saveAndRead(QStringLiteral("snapped.dxf"), 1);
  ASSERT_EQ(lines.size(), 1) << lines.join('\n').toStdString() << errors().toStdString();
  EXPECT_EQ(lines[0].toStdString(), "10.0000 0.0000 25.0000 20.0000") << "3 pixels are "
                                                                        << 3 * unitsPerPixel << " units";
}

// LINE's first point clicked with a one-shot perpendicular snap on the yellow line, with no base
// point yet: the snap waits (the cursor shows "Deferred Perpendicular" there) and the typed second
// point puts the first at the foot of the perpendicular from it.
TEST_F(DrawingAidsScreenTest, AClickedPerpendicularSnapWaitsForTheSecondPoint)
{
  if (!screenReady())
    return;
  ASSERT_TRUE(open()) << "the drawing is not shown\n" << errors().toStdString();
  for (const char* text : {"_SETVAR", "OSMODE", "0", "_SETVAR", "CECOLOR", "1", "_LINE", "_PER"})
    typeLine(QString::fromLatin1(text));
  moveTo(at(4, 0) + QPoint(1, -2));
  moveTo(at(4, 0) + QPoint(0, -2));
  waitForShot(QStringLiteral("drawingaids-deferred-perpendicular"), [](const QImage&) { return true; });
  click();
  moveTo(QPoint(2, 2));
  typeLine(QStringLiteral("15,12"));
  typeLine(QString());
  const QStringList lines = saveAndRead(QStringLiteral("deferred.dxf"), 1);
  ASSERT_EQ(lines.size(), 1) << lines.join('\n').toStdString() << errors().toStdString();
  EXPECT_EQ(lines[0].toStdString(), "15.0000 0.0000 15.0000 12.0000");
  EXPECT_FALSE(errors().contains(QStringLiteral("No Perpendicular found"))) << errors().toStdString();
}

// With OSMODE 256 alone, LINE's first click on one circle waits (no base point yet) and its
// second on another draws the line touching both.
TEST_F(DrawingAidsScreenTest, RunningTangentClicksOnTwoCirclesDrawTheirCommonTangent)
{
  if (!screenReady())
    return;
  ASSERT_TRUE(open()) << "the drawing is not shown\n" << errors().toStdString();
  for (const char* text : {"_SETVAR", "OSMODE", "0", "_CIRCLE", "4,14", "3", "_CIRCLE", "16,14", "3", "_SETVAR",
                           "OSMODE", "256", "_SETVAR", "CECOLOR", "1", "_LINE"})
    typeLine(QString::fromLatin1(text));
  moveTo(at(4.5, 17) + QPoint(1, 0));
  moveTo(at(4.5, 17));
  click();
  moveTo(at(15.5, 17) + QPoint(1, 0));
  moveTo(at(15.5, 17));
  click();
  typeLine(QString());
  const QStringList lines = saveAndRead(QStringLiteral("tangent.dxf"), 1);
  ASSERT_EQ(lines.size(), 1) << lines.join('\n').toStdString() << errors().toStdString();
  const QStringList v = lines[0].split(' ');
  ASSERT_EQ(v.size(), 4) << lines[0].toStdString();
  const double expected[] = {4, 17, 16, 17};
  for (int i = 0; i < 4; ++i)
    EXPECT_NEAR(v[i].toDouble(), expected[i], 1e-3) << lines[0].toStdString();
}

// With OSMODE 129 (endpoint and perpendicular) a click a few pixels off the yellow line's end
// starts the line on the end: the waiting perpendicular does not take it.
TEST_F(DrawingAidsScreenTest, AnEndpointNearTheClickKeepsItsPriorityOverARunningPerpendicular)
{
  if (!screenReady())
    return;
  ASSERT_TRUE(open()) << "the drawing is not shown\n" << errors().toStdString();
  for (const char* text : {"_SETVAR", "OSMODE", "129", "_SETVAR", "CECOLOR", "1", "_LINE"})
    typeLine(QString::fromLatin1(text));
  moveTo(at(20, 0) + QPoint(-4, -1));
  moveTo(at(20, 0) + QPoint(-3, -1));
  click();
  moveTo(QPoint(2, 2));
  typeLine(QStringLiteral("25,20"));
  typeLine(QString());
  const QStringList lines = saveAndRead(QStringLiteral("endpoint.dxf"), 1);
  ASSERT_EQ(lines.size(), 1) << lines.join('\n').toStdString() << errors().toStdString();
  EXPECT_EQ(lines[0].toStdString(), "20.0000 0.0000 25.0000 20.0000");
}

// A grid line's pixels: grey, fainter than the drawing's colours.
bool isGridGrey(QRgb p)
{
  return qRed(p) == qGreen(p) && qGreen(p) == qBlue(p) && qRed(p) >= 25 && qRed(p) <= 110;
}

class GridScreenTest : public DrawingAidsScreenTest, public ::testing::WithParamInterface<Device>
{
protected:
  // Grey pixels in the 5 pixels around the point.
  bool greyNear(const QImage& shot, const QPoint& p) const
  {
    return !boxOf(shot, isGridGrey, QRect(p - QPoint(2, 2), QSize(5, 5))).isNull();
  }
  // The vertical grid line at x = 5 shows between the lines; the yellow line crossing it stays yellow.
  bool gridShown(const QImage& shot) const
  {
    for (double y : {-10.0, -5.0, 5.0, 10.0, 20.0})
      if (!greyNear(shot, at(5, y + 1.5)))
        return false;
    return true;
  }
};

TEST_P(GridScreenTest, GridOnShowsTheGridUnderTheDrawing)
{
  if (!screenReady())
    return;
  const Device& device = GetParam();
  ASSERT_TRUE(open(device)) << "the drawing is not shown\n" << errors().toStdString();
  for (const char* text : {"_SETVAR", "GRIDUNIT", "5,5", "_SETVAR", "GRIDDISPLAY", "2"})
    typeLine(QString::fromLatin1(text));
  const QImage before = waitForShot(QStringLiteral("grid-%1-off").arg(QLatin1String(device.name)),
                                    [](const QImage&) { return true; });
  EXPECT_FALSE(gridShown(before)) << "no grid before Grid On";
  xdotool({QStringLiteral("key"), QStringLiteral("F7")});
  const QString name = QStringLiteral("grid-%1-on").arg(QLatin1String(device.name));
  const QImage shot = waitForShot(name, [&](const QImage& s) { return gridShown(s); });
  EXPECT_TRUE(gridShown(shot)) << "the grid at x = 5 (screenshots/" << name.toStdString() << ".png)\n"
                               << errors().toStdString();
  // Where the grid crosses the drawing's lines, the lines show.
  for (double x : {5.0, 15.0})
    EXPECT_TRUE(isYellow(shot.pixel(at(x, 0)))) << "the yellow line over the grid at x = " << x;
}

INSTANTIATE_TEST_SUITE_P(Devices, GridScreenTest, ::testing::ValuesIn(kDevices),
                         [](const ::testing::TestParamInfo<Device>& info) { return std::string(info.param.name); });

// View > Clean Screen, from the keys (Alt+V, then its letter), hides the palettes and toolbars and
// goes full screen; a second time brings them back as they were, the same palette in front (the
// window's right side as before).
TEST_F(DrawingAidsScreenTest, ViewCleanScreenTwiceBringsThePalettesBackAsTheyWere)
{
  if (!screenReady())
    return;
  ASSERT_TRUE(open()) << "the drawing is not shown\n" << errors().toStdString();
  const QImage before = waitForShot(QStringLiteral("cleanscreen-before"), [](const QImage&) { return true; });
  // The right side, where the palettes dock, and the toolbar row.
  const QRect docks(before.width() - 300, 60, 300, before.height() - 200);
  const QRect tools(0, 25, before.width() / 2, 30);
  auto same = [&](const QImage& a, const QImage& b, const QRect& r) { return a.copy(r) == b.copy(r); };
  auto cleanScreen = [&] {
    xdotool({QStringLiteral("key"), QStringLiteral("alt+v")});
    m_program.waitForFinished(500);
    xdotool({QStringLiteral("key"), QStringLiteral("l")});
    m_program.waitForFinished(800);
  };
  cleanScreen();
  const QImage clean = waitForShot(QStringLiteral("cleanscreen-on"), [&](const QImage& s) {
    return !same(s, before, docks) && !same(s, before, tools);
  });
  EXPECT_FALSE(same(clean, before, docks)) << "the palettes hide (screenshots/cleanscreen-on.png)";
  cleanScreen();
  const QImage back = waitForShot(QStringLiteral("cleanscreen-off"),
                                  [&](const QImage& s) { return same(s, before, docks) && same(s, before, tools); });
  EXPECT_TRUE(same(back, before, docks)) << "the palettes as they were (screenshots/cleanscreen-off.png)\n"
                                         << errors().toStdString();
  EXPECT_TRUE(same(back, before, tools)) << "the toolbars as they were";
}

// A workspace saved with the Properties palette open keeps it open: switched away and back, the
// palettes show as they did when it was saved.
TEST_F(DrawingAidsScreenTest, AWorkspaceSavedWithAPaletteOpenBringsItBack)
{
  if (!screenReady())
    return;
  ASSERT_TRUE(open()) << "the drawing is not shown\n" << errors().toStdString();
  for (const char* text : {"_SETVAR", "FILEDIA", "0", "PROPERTIES"})
    typeLine(QString::fromLatin1(text));
  const QImage first = waitForShot(QStringLiteral("workspace-first"), [](const QImage&) { return true; });
  const QRect docks(first.width() - 300, 60, 300, first.height() - 200);
  auto same = [&](const QImage& a, const QImage& b) { return a.copy(docks) == b.copy(docks); };
  const QImage saved = waitForShot(QStringLiteral("workspace-saved"), [&](const QImage& s) { return same(s, first); });
  for (const char* text : {"_WSSAVE", "Mine", "_WSCURRENT", "Drafting and Annotation"})
    typeLine(QString::fromLatin1(text));
  waitForShot(QStringLiteral("workspace-away"), [](const QImage&) { return true; });
  for (const char* text : {"_WSCURRENT", "Mine"})
    typeLine(QString::fromLatin1(text));
  const QImage back = waitForShot(QStringLiteral("workspace-back"), [&](const QImage& s) { return same(s, saved); });
  EXPECT_TRUE(same(back, saved)) << "the palettes as saved (screenshots/workspace-saved.png, workspace-back.png)\n"
                                 << errors().toStdString();
}

// The yellow line's pixels along its row, of its length: all of them while it is drawn solid, about
// half while it shows selected (dashed).
int yellowAlong(const QImage& shot, const QPoint& from, const QPoint& to)
{
  int count = 0;
  for (int x = from.x() + 2; x < to.x() - 2; ++x)
    if (isYellow(shot.pixel(x, from.y())))
      ++count;
  return count;
}

// A window selection whose opposite corner is typed shows the line selected; Escape empties the
// selection and the line is drawn solid again.
TEST_F(DrawingAidsScreenTest, EscapeTakesTheHighlightOfATypedWindowSelectionAway)
{
  if (!screenReady())
    return;
  ASSERT_TRUE(open()) << "the drawing is not shown\n" << errors().toStdString();
  const QPoint from = at(0, 0), to = at(20, 0);
  const int solid = to.x() - from.x() - 4;
  moveTo(at(-5, -5));
  click();
  typeLine(QStringLiteral("25,5"));
  moveTo(QPoint(2, 2));
  const QImage selected = waitForShot(QStringLiteral("highlight-selected"), [&](const QImage& s) {
    return yellowAlong(s, from, to) < solid * 3 / 4;
  });
  ASSERT_LT(yellowAlong(selected, from, to), solid * 3 / 4) << "selected (screenshots/highlight-selected.png)";
  xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
  const QImage cleared = waitForShot(QStringLiteral("highlight-cleared"), [&](const QImage& s) {
    return yellowAlong(s, from, to) >= solid * 9 / 10;
  });
  EXPECT_GE(yellowAlong(cleared, from, to), solid * 9 / 10) << "solid again (screenshots/highlight-cleared.png)";
}

// A selection made in model space is not carried onto a sheet: switching to the layout tab empties
// it, so back in model space the line is drawn plain.
TEST_F(DrawingAidsScreenTest, ASheetTabTakesTheModelSelectionAway)
{
  if (!screenReady())
    return;
  ASSERT_TRUE(open()) << "the drawing is not shown\n" << errors().toStdString();
  const QPoint from = at(0, 0), to = at(20, 0);
  const int solid = to.x() - from.x() - 4;
  moveTo(at(5, 0));
  click();
  moveTo(QPoint(2, 2));
  const QImage selected = waitForShot(QStringLiteral("sheet-selected"), [&](const QImage& s) {
    return yellowAlong(s, from, to) < solid * 3 / 4;
  });
  ASSERT_LT(yellowAlong(selected, from, to), solid * 3 / 4) << "selected (screenshots/sheet-selected.png)";
  // The sheet tabs below the drawing: Layout1 after Model.
  const int tabs = 848;
  moveTo(QPoint(111, tabs));
  click();
  m_program.waitForFinished(1500);
  moveTo(QPoint(34, tabs));
  click();
  moveTo(QPoint(2, 2));
  const QImage back = waitForShot(QStringLiteral("sheet-back"), [&](const QImage& s) {
    return yellowAlong(s, from, to) >= solid * 9 / 10;
  });
  EXPECT_GE(yellowAlong(back, from, to), solid * 9 / 10) << "plain in model space again (screenshots/sheet-back.png)";
}
} // namespace
} // namespace noru::test
