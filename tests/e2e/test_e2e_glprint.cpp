// Printing through OpenGL, through the program on an X server: the print preview of a drawing
// whose window draws with OpenGL is drawn by the OpenGL print context (the trace names it) and
// shows the drawing's coloured strokes on the white page; a drawing shown by the painter's device
// is previewed through the painter, as before. Keys come from xdotool.
#include <QDir>
#include <QImage>
#include <QProcess>

#include <gtest/gtest.h>

#include <functional>

#include "support/paths.h"
#include "support/program/screenrun.h"
#include "support/program/xscreen.h"

namespace noru::test
{
namespace
{
// A red line and a blue circle in model space.
const char* const kMakeDrawing = R"(
import sys, ezdxf
doc = ezdxf.new('R2018')
msp = doc.modelspace()
msp.add_line((0, 0), (100, 50), dxfattribs={'color': 1})
msp.add_circle((50, 25), 20, dxfattribs={'color': 5})
doc.saveas(sys.argv[1])
print('made')
)";

// Strong or paled (the page is shown scaled down) red and blue on white paper.
bool isRed(QRgb p) { return qRed(p) > 200 && qRed(p) - qGreen(p) > 50 && qRed(p) - qBlue(p) > 50; }
bool isBlue(QRgb p) { return qBlue(p) > 200 && qBlue(p) - qRed(p) > 50 && qBlue(p) - qGreen(p) > 50; }

// The window's rectangle on the screen; empty when xdotool cannot tell.
QRect geometryOf(const QString& window)
{
  QProcess xdo;
  xdo.start(QStringLiteral("xdotool"),
            {QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), window});
  if (!xdo.waitForFinished(5000))
    return QRect();
  int x = 0, y = 0, w = 0, h = 0;
  for (const QString& line : QString::fromLocal8Bit(xdo.readAllStandardOutput()).split('\n')) {
    const QStringList kv = line.split('=');
    if (kv.size() != 2)
      continue;
    const int v = kv[1].toInt();
    if (kv[0] == QLatin1String("X"))
      x = v;
    else if (kv[0] == QLatin1String("Y"))
      y = v;
    else if (kv[0] == QLatin1String("WIDTH"))
      w = v;
    else if (kv[0] == QLatin1String("HEIGHT"))
      h = v;
  }
  return QRect(x, y, w, h);
}

class GLPrintScreenTest : public ScreenRunTest
{
protected:
  void SetUp() override
  {
    if (screenReady())
      makeDrawing(kMakeDrawing, QStringLiteral("plan.dxf"));
  }

  // Opens the drawing, previews it and checks the page, then saves and quits.
  void PreviewShowsTheColours(bool openGL)
  {
    // The drawing is opened at start-up (an OpenGL window), or typed after DISPLAYOPTIONS asked
    // for the painter's device.
    QStringList arguments{QStringLiteral("-nologo"), QStringLiteral("-glprofile"), QStringLiteral("core")};
    if (openGL)
      arguments << QStringLiteral("plan.dxf");
    ASSERT_TRUE(startOnScreen(arguments)) << errors().toStdString();
    const QString main = m_main;
    m_program.waitForFinished(1500);
    if (!openGL) {
      xdotool({QStringLiteral("mousemove"), QStringLiteral("2"), QStringLiteral("2")});
      for (const char* line : {"SETVAR", "FILEDIA", "0", "SETVAR", "DISPLAYOPTIONS", "8192", "_OPEN"})
        typeLine(QString::fromLatin1(line));
      typeLine(file(QStringLiteral("plan.dxf")));
    }
    // The drawing's window shows its red line.
    QRect drawn;
    for (int waited = 0; waited < 15000 && drawn.width() <= 60; waited += 250) {
      const QImage shot = xscreen::grab(m_shots, QStringLiteral("glprint-open"));
      drawn = boxOf(shot, isRed, geometryOf(main));
      m_program.waitForFinished(250);
    }
    ASSERT_GT(drawn.width(), 60) << "see screenshots/glprint-open.png\n" << errors().toStdString();
    if (openGL)
      EXPECT_TRUE(errors().contains(QStringLiteral("noru: GL composition"))) << m_err.toStdString();
    else
      EXPECT_TRUE(errors().contains(QStringLiteral("display context for device type 1")))
        << m_err.toStdString();
    xdotool({QStringLiteral("mousemove"), QStringLiteral("2"), QStringLiteral("2")});
    typeLine(QStringLiteral("_PREVIEW"));

    QString preview;
    for (int waited = 0; waited < 15000 && preview.isEmpty(); waited += 250) {
      preview = xscreen::windowNamed(QStringLiteral("Print Preview"));
      m_program.waitForFinished(250);
    }
    ASSERT_FALSE(preview.isEmpty()) << errors().toStdString();
    xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), preview});
    const QRect window = geometryOf(preview);
    ASSERT_FALSE(window.isEmpty());

    // The page of the preview window shows the red line and the blue circle.
    QRect red, blue;
    for (int waited = 0; waited <= 15000; waited += 250) {
      const QImage shot = xscreen::grab(m_shots, QStringLiteral("glprint-preview"));
      red = boxOf(shot, isRed, window);
      blue = boxOf(shot, isBlue, window);
      if (red.width() > 10 && blue.width() > 10)
        break;
      m_program.waitForFinished(250);
    }
    EXPECT_GT(red.width(), 10) << "no red line (see screenshots/glprint-preview.png)";
    EXPECT_GT(blue.width(), 10) << "no blue circle (see screenshots/glprint-preview.png)";
    // The circle lies within the line's span across.
    EXPECT_TRUE(red.adjusted(-4, -4, 4, 4).intersects(blue));
    // The page can be on screen while its trace line still waits in the pipe.
    const QString drawnThroughGL = QStringLiteral("drawn through CVyGLPrintContext, 2 entities");
    for (int waited = 0; openGL && waited < 10000 && !errors().contains(drawnThroughGL); waited += 250)
      m_program.waitForFinished(250);
    EXPECT_EQ(errors().contains(drawnThroughGL), openGL) << m_err.toStdString();

    xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
    for (int waited = 0; waited < 10000 && !xscreen::windowNamed(QStringLiteral("Print Preview")).isEmpty();
         waited += 250)
      m_program.waitForFinished(250);
    xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), main});
    xdotool({QStringLiteral("mousemove"), QStringLiteral("2"), QStringLiteral("2")});
    // Saved first, so that quitting asks nothing.
    typeLine(QStringLiteral("_SAVEAS"));
    typeLine(QStringLiteral("DXF"));
    typeLine(QStringLiteral("2018"));
    typeLine(QStringLiteral("out.dxf"));
    typeLine(QStringLiteral("_QUIT"));
    if (m_program.state() != QProcess::NotRunning) {
      EXPECT_TRUE(m_program.waitForFinished(20000)) << "see screenshots/glprint-quit.png";
      if (m_program.state() != QProcess::NotRunning)
        xscreen::grab(m_shots, QStringLiteral("glprint-quit"));
    }
    EXPECT_EQ(m_program.exitCode(), 0) << errors().toStdString();
    EXPECT_FALSE(errors().contains(QStringLiteral("QPainter::restore: Unbalanced"))) << m_err.toStdString();
  }
};
} // namespace

TEST_F(GLPrintScreenTest, ThePreviewOfAnOpenGLWindowsDrawingIsDrawnByThePrintContextWithItsColours)
{
  PreviewShowsTheColours(true);
}

TEST_F(GLPrintScreenTest, ThePreviewOfAPainterWindowsDrawingKeepsThePainter)
{
  PreviewShowsTheColours(false);
}
} // namespace noru::test
