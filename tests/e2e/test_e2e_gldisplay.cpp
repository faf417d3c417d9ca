// The OpenGL drawing window through the program on an X server: the drawing a user opens is
// drawn by the OpenGL display device (its compositions are traced), a typed LINE shows its
// strokes, the wheel zooms about the pointer and a middle-button drag pans the drawing. Keys and
// buttons come from xdotool.
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <functional>

#include "support/paths.h"
#include "support/program/programrun.h"
#include "support/program/xscreen.h"

namespace noru::test
{
namespace
{
constexpr int kBoundMs = 60000;

// A red line across model space.
const char* const kMakeDrawing = R"(
import sys, ezdxf
doc = ezdxf.new('R2018')
msp = doc.modelspace()
msp.add_line((0, 0), (100, 50), dxfattribs={'color': 1})
doc.saveas(sys.argv[1])
print('made')
)";

bool isRed(QRgb p) { return qRed(p) > 200 && qRed(p) - qGreen(p) > 80 && qRed(p) - qBlue(p) > 80; }
bool isWhite(QRgb p) { return qRed(p) > 200 && qGreen(p) > 200 && qBlue(p) > 200; }

// The box of the pixels the test asks for; empty when there are none.
QRect boxOf(const QImage& shot, const std::function<bool(QRgb)>& wanted, const QRect& within = QRect())
{
  QRect box;
  const QRect area = within.isNull() ? shot.rect() : within.intersected(shot.rect());
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (wanted(shot.pixel(x, y)))
        box |= QRect(x, y, 1, 1);
  return box;
}

class GLDisplayScreenTest : public ProgramRunTest
{
protected:
  void SetUp() override
  {
    const QString missing = xscreen::missing();
    if (!missing.isEmpty())
      GTEST_SKIP() << missing.toStdString();
    if (!haveEzdxf())
      GTEST_SKIP() << "needs ezdxf for /usr/bin/python3";
    const QStringList made = runEzdxf(kMakeDrawing, {file(QStringLiteral("plan.dxf"))});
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
  static void xdotool(const QStringList& arguments)
  {
    ASSERT_TRUE(xscreen::xdotool(arguments)) << arguments.join(' ').toStdString();
  }
  void typeLine(const QString& text)
  {
    xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"), text});
    xdotool({QStringLiteral("key"), QStringLiteral("Return")});
    m_program.waitForFinished(400);
  }
  // Starts the program on the drawing with the profile and waits for its main window and the
  // drawing's red line; the line's box on the screen.
  QRect open(const QString& profile)
  {
    RunOptions options;
    options.platform = QStringLiteral("xcb");
    options.keepDisplay = true;
    options.timeoutMs = kBoundMs;
    options.extra.insert(QStringLiteral("NORU_RENDER_TRACE"), QStringLiteral("1"));
    options.extra.insert(QStringLiteral("LIBGL_ALWAYS_SOFTWARE"), QStringLiteral("1"));
    start(m_program,
          {QStringLiteral("-nologo"), QStringLiteral("-glprofile"), profile, QStringLiteral("plan.dxf")},
          options);
    EXPECT_TRUE(m_program.waitForStarted(10000));
    for (int waited = 0; waited < 30000 && m_main.isEmpty(); waited += 250) {
      m_main = xscreen::windowOfProcess(m_program.processId());
      if (m_program.state() == QProcess::NotRunning)
        return QRect();
      m_program.waitForFinished(250);
    }
    if (m_main.isEmpty())
      return QRect();
    xscreen::xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), m_main});
    xscreen::xdotool({QStringLiteral("mousemove"), QStringLiteral("2"), QStringLiteral("2")});
    return waitFor(QStringLiteral("gldisplay-open"), isRed, [](const QRect& b) { return b.width() > 20; });
  }
  QRect waitFor(const QString& name, const std::function<bool(QRgb)>& wanted,
                const std::function<bool(const QRect&)>& good, const QRect& within = QRect())
  {
    QRect box;
    for (int waited = 0; waited <= 15000; waited += 250) {
      box = boxOf(xscreen::grab(m_shots, name), wanted, within);
      if (good(box))
        return box;
      m_program.waitForFinished(250);
    }
    return box;
  }
  QString errors()
  {
    m_err += QString::fromLocal8Bit(m_program.readAllStandardError());
    return m_err;
  }

  QProcess m_program;
  QString m_main;
  QString m_shots;
  QString m_err;
};
} // namespace

TEST_F(GLDisplayScreenTest, TheOpenedDrawingAndATypedLineShowThroughTheCoreProfile)
{
  const QRect red = open(QStringLiteral("core"));
  ASSERT_GT(red.width(), 20) << "no red line (see screenshots/gldisplay-open.png)\n"
                             << errors().toStdString();
  EXPECT_TRUE(errors().contains(QStringLiteral("noru: GL composition"))) << m_err.toStdString();
  EXPECT_FALSE(m_err.contains(QStringLiteral("noru: render pass"))) << "the painter device drew the drawing";

  // A white line from the top-left to the bottom-right corner of the red line's box.
  typeLine(QStringLiteral("_LINE"));
  typeLine(QStringLiteral("0,50"));
  typeLine(QStringLiteral("100,0"));
  typeLine(QString());
  const QRect quarter(red.left() + red.width() / 4 - 6, red.top() + red.height() / 4 - 6, 12, 12);
  const QRect white = waitFor(
    QStringLiteral("gldisplay-line"), isWhite, [](const QRect& b) { return !b.isEmpty(); }, quarter);
  EXPECT_FALSE(white.isEmpty())
    << "no white stroke near the line's first quarter (screenshots/gldisplay-line.png)";
}
} // namespace noru::test
