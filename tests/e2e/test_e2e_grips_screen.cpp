// The grips a user sees, through the program on an X server with real clicks: a LINE selected
// shows three grips in GRIPCOLOR at its ends and middle on the OpenGL device in both profiles and
// on the painter device; they stay on their points through a wheel zoom and a middle-button pan;
// the grip under the pointer turns to GRIPHOVER; dragging an end grip
// moves that end, and the saved drawing (read back by ezdxf) says so.
#include <QFile>
#include <QImage>
#include <QPoint>
#include <QStringList>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "support/program/screenrun.h"

namespace noru::test
{
namespace
{
// A yellow line from (0,0) to (20,0) in a magenta frame that keeps it off the window's edges.
const char* const kDrawing = R"(
import sys, ezdxf
doc = ezdxf.new('R2018')
msp = doc.modelspace()
msp.add_line((0, 0), (20, 0), dxfattribs={'color': 2})
for a, b in (((-10, -15), (30, -15)), ((30, -15), (30, 25)), ((30, 25), (-10, 25)), ((-10, 25), (-10, -15))):
    msp.add_line(a, b, dxfattribs={'color': 6})
doc.saveas(sys.argv[1])
print('made')
)";

bool isYellow(QRgb p) { return qRed(p) > 200 && qGreen(p) > 200 && qBlue(p) < 80; }
// GRIPCOLOR 160 and GRIPHOVER 3 as the palette shows them.
bool isGripBlue(QRgb p) { return qBlue(p) > 200 && qRed(p) < 60 && qGreen(p) < 120; }
bool isHoverGreen(QRgb p) { return qGreen(p) > 200 && qRed(p) < 60 && qBlue(p) < 60; }
bool isMagenta(QRgb p) { return qRed(p) > 200 && qBlue(p) > 200 && qGreen(p) < 80; }

struct Device
{
  const char* name;
  const char* profile;
  bool painter;
};
const Device kDevices[] = {{"core", "core", false}, {"comp", "comp", false}, {"painter", "core", true}};

class GripsScreenTest : public ScreenRunTest
{
protected:
  // Starts the program on the drawing with the device; false when the line does not show.
  bool open(const Device& device)
  {
    makeDrawing(kDrawing, QStringLiteral("line.dxf"));
    if (device.painter) {
      if (!startOnScreen({QStringLiteral("-nologo")}))
        return false;
      for (const char* line : {"SETVAR", "FILEDIA", "0", "SETVAR", "DISPLAYOPTIONS", "8192", "_OPEN"})
        typeLine(QString::fromLatin1(line));
      typeLine(file(QStringLiteral("line.dxf")));
    } else if (!startOnScreen({QStringLiteral("-nologo"), QStringLiteral("-glprofile"),
                               QString::fromLatin1(device.profile), QStringLiteral("line.dxf")})) {
      return false;
    }
    const QImage shot = waitForShot(QStringLiteral("grips-%1-open").arg(QLatin1String(device.name)),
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
  void press()
  {
    xdotool({QStringLiteral("click"), QStringLiteral("1")});
    m_program.waitForFinished(500);
  }
  // The pixels of the colour within 8 pixels of the point.
  static QRect near(const QImage& shot, const QPoint& p, const std::function<bool(QRgb)>& wanted)
  {
    return boxOf(shot, wanted, QRect(p - QPoint(8, 8), QSize(17, 17)));
  }
  bool gripsAtLine(const QImage& shot) const
  {
    for (double x : {0.0, 10.0, 20.0})
      if (near(shot, at(x, 0), isGripBlue).width() < 5)
        return false;
    return true;
  }

  // Places the drawing by its frame, from (-10,-15) to (30,25), as the shot shows it; false when
  // the frame is not whole in it.
  bool placeByFrame(const QImage& shot)
  {
    const QRect frame = boxOf(shot, isMagenta);
    if (frame.width() < 40 || frame.height() < 40)
      return false;
    unitsPerPixel = 40.0 / (frame.width() - 1);
    const int left = frame.left() + int(10.0 / unitsPerPixel + 0.5);
    const int y = frame.bottom() - int(15.0 / unitsPerPixel + 0.5);
    line = QRect(QPoint(left, y), QPoint(left + int(20.0 / unitsPerPixel + 0.5), y));
    return true;
  }

  QRect line;
  double unitsPerPixel = 1.0;
};

class GripsOnDeviceTest : public GripsScreenTest, public ::testing::WithParamInterface<Device>
{
};

TEST_P(GripsOnDeviceTest, ASelectedLineShowsItsThreeGrips)
{
  if (!screenReady())
    return;
  {
    const Device& device = GetParam();
    ASSERT_TRUE(open(device)) << "the line is not shown\n" << errors().toStdString();
    const QString name = QStringLiteral("grips-%1-selected").arg(QLatin1String(device.name));
    const QImage before = waitForShot(QStringLiteral("grips-%1-unselected").arg(QLatin1String(device.name)),
                                      [](const QImage&) { return true; });
    EXPECT_FALSE(gripsAtLine(before)) << "no grips before the line is selected";
    moveTo(at(5, 0));
    press();
    moveTo(QPoint(2, 2));
    const QImage shot = waitForShot(name, [&](const QImage& s) { return gripsAtLine(s); });
    for (double x : {0.0, 10.0, 20.0}) {
      const QRect grip = near(shot, at(x, 0), isGripBlue);
      // A filled square of GRIPSIZE (5) pixels each side of the point.
      EXPECT_GE(grip.width(), 7) << "grip at " << x << ", screenshots/" << name.toStdString() << ".png";
      EXPECT_LE(grip.width(), 13) << x;
      EXPECT_LE(std::abs(grip.center().x() - at(x, 0).x()), 2) << x;
    }
    xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
    m_program.waitForFinished(500);
    const QImage cleared = waitForShot(QStringLiteral("grips-%1-cleared").arg(QLatin1String(device.name)),
                                       [&](const QImage& s) { return !gripsAtLine(s); });
    EXPECT_FALSE(gripsAtLine(cleared)) << "Escape clears the selection and its grips";
  }
}

INSTANTIATE_TEST_SUITE_P(Devices, GripsOnDeviceTest, ::testing::ValuesIn(kDevices),
                         [](const ::testing::TestParamInfo<Device>& info) { return std::string(info.param.name); });

TEST_F(GripsScreenTest, TheGripsStayOnTheirPointsThroughAWheelZoomAndAPan)
{
  if (!screenReady())
    return;
  ASSERT_TRUE(open(kDevices[0])) << "the line is not shown\n" << errors().toStdString();
  moveTo(at(5, 0));
  press();
  moveTo(QPoint(2, 2));
  const QImage selected = waitForShot(QStringLiteral("grips-view-selected"), [&](const QImage& s) { return gripsAtLine(s); });
  ASSERT_TRUE(placeByFrame(selected)) << "screenshots/grips-view-selected.png";
  const double before = unitsPerPixel;
  // A wheel turn away from the line zooms out about the pointer.
  moveTo(at(10, 12));
  xdotool({QStringLiteral("click"), QStringLiteral("5")});
  m_program.waitForFinished(500);
  moveTo(QPoint(2, 2));
  const QImage zoomed = waitForShot(QStringLiteral("grips-view-zoomed"), [&](const QImage& s) {
    return placeByFrame(s) && unitsPerPixel > before * 1.05 && gripsAtLine(s);
  });
  ASSERT_TRUE(placeByFrame(zoomed)) << "screenshots/grips-view-zoomed.png";
  EXPECT_GT(unitsPerPixel, before * 1.05) << "the wheel zoomed out";
  EXPECT_TRUE(gripsAtLine(zoomed)) << "the grips follow the zoom (screenshots/grips-view-zoomed.png)";
  const QPoint start = at(0, 0);
  // The middle button held and dragged pans the view.
  moveTo(at(10, 12));
  xdotool({QStringLiteral("mousedown"), QStringLiteral("2")});
  for (int step = 1; step <= 4; ++step)
    moveTo(at(10, 12) + QPoint(15 * step, 10 * step));
  xdotool({QStringLiteral("mouseup"), QStringLiteral("2")});
  m_program.waitForFinished(500);
  moveTo(QPoint(2, 2));
  const QImage panned = waitForShot(QStringLiteral("grips-view-panned"), [&](const QImage& s) {
    return placeByFrame(s) && (at(0, 0) - start).manhattanLength() > 30 && gripsAtLine(s);
  });
  ASSERT_TRUE(placeByFrame(panned)) << "screenshots/grips-view-panned.png";
  EXPECT_GT((at(0, 0) - start).manhattanLength(), 30) << "the view panned";
  EXPECT_TRUE(gripsAtLine(panned)) << "the grips follow the pan (screenshots/grips-view-panned.png)";
  for (double x : {0.0, 10.0, 20.0})
    EXPECT_LE(std::abs(near(panned, at(x, 0), isGripBlue).center().x() - at(x, 0).x()), 2) << x;
}

TEST_F(GripsScreenTest, TheGripUnderThePointerHoversAndADraggedEndGripMovesTheEnd)
{
  if (!screenReady())
    return;
  ASSERT_TRUE(open(kDevices[0])) << "the line is not shown\n" << errors().toStdString();
  moveTo(at(5, 0));
  press();
  moveTo(QPoint(2, 2));
  waitForShot(QStringLiteral("grips-hover-selected"), [&](const QImage& s) { return gripsAtLine(s); });
  const QPoint end = at(20, 0);
  moveTo(end);
  const QImage hovered = waitForShot(QStringLiteral("grips-hover"), [&](const QImage& s) {
    return near(s, end, isHoverGreen).width() >= 5;
  });
  EXPECT_GE(near(hovered, end, isHoverGreen).width(), 5) << "the end grip in GRIPHOVER (screenshots/grips-hover.png)";
  EXPECT_GE(near(hovered, at(0, 0), isGripBlue).width(), 5) << "the other grips stay warm";

  // Pick the end grip and drop it 40 pixels higher.
  press();
  moveTo(end + QPoint(0, -20));
  moveTo(end + QPoint(0, -40));
  press();
  moveTo(QPoint(2, 2));
  const double rise = 40 * unitsPerPixel;
  typeLine(QStringLiteral("_SAVEAS"));
  typeLine(QStringLiteral("DXF"));
  typeLine(QStringLiteral("2018"));
  typeLine(file(QStringLiteral("moved.dxf")));
  QStringList lines;
  for (int i = 0; i < 40 && lines.isEmpty(); ++i) {
    m_program.waitForFinished(250);
    if (QFile::exists(file(QStringLiteral("moved.dxf"))))
      lines = runEzdxf(R"(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
for e in doc.modelspace().query('LINE[color==2]'):
    print('%.4f %.4f %.4f %.4f' % (e.dxf.start.x, e.dxf.start.y, e.dxf.end.x, e.dxf.end.y))
)",
                       {file(QStringLiteral("moved.dxf"))});
  }
  ASSERT_EQ(lines.size(), 1) << lines.join('\n').toStdString() << errors().toStdString();
  const QStringList v = lines[0].split(QLatin1Char(' '));
  ASSERT_EQ(v.size(), 4) << lines[0].toStdString();
  EXPECT_NEAR(v[0].toDouble(), 0.0, 1e-6) << "the start stays";
  EXPECT_NEAR(v[1].toDouble(), 0.0, 1e-6);
  EXPECT_NEAR(v[2].toDouble(), 20.0, 2 * unitsPerPixel) << lines[0].toStdString();
  EXPECT_NEAR(v[3].toDouble(), rise, 2 * unitsPerPixel) << lines[0].toStdString();
}
} // namespace
} // namespace noru::test
