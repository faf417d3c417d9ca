// Drawing aids through the program's window on an X server with real keys and clicks: a running
// intersection snap takes a click near a crossing onto it (the saved line ends there, read back
// by ezdxf).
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

class DrawingAidsScreenTest : public ScreenRunTest
{
protected:
  bool open()
  {
    makeDrawing(kDrawing, QStringLiteral("cross.dxf"));
    if (!startOnScreen({QStringLiteral("-nologo"), QStringLiteral("cross.dxf")}))
      return false;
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
} // namespace
} // namespace noru::test
