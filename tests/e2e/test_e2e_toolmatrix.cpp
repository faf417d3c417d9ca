// The tool matrix as a user meets it on an X server: the "Tool Matrix" panel docked on the right
// of the window with a drawing open, and a click on its switch button that changes between the
// expanded and the small view (the view is kept in the profile when the program ends).
#include <QDirIterator>
#include <QImage>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include "support/program/programrun.h"
#include "support/program/xscreen.h"

namespace noru::test
{
namespace
{
constexpr int kBoundMs = 60000;

class ToolMatrixScreenTest : public ProgramRunTest
{
protected:
  void SetUp() override
  {
    const QString missing = xscreen::missing();
    if (!missing.isEmpty())
      GTEST_SKIP() << missing.toStdString();
    write(QStringLiteral("make.scr"), "LINE\n0,0\n200,0\n\n_SAVEAS\nDXF\n2018\na.dxf\n_EXIT\n");
    const RunResult made = run({QStringLiteral("-nologo"), QStringLiteral("-b"), QStringLiteral("make.scr")},
                               RunOptions{QString(), false, kBoundMs});
    ASSERT_EQ(made.exitCode, 0) << made.err.toStdString();
  }
  void TearDown() override
  {
    if (m_program.state() != QProcess::NotRunning) {
      m_program.kill();
      m_program.waitForFinished(5000);
    }
  }

  void startProgram()
  {
    RunOptions options;
    options.platform = QStringLiteral("xcb");
    options.keepDisplay = true;
    options.timeoutMs = kBoundMs;
    start(m_program, {QStringLiteral("-nologo"), QStringLiteral("a.dxf")}, options);
    ASSERT_TRUE(m_program.waitForStarted(10000));
    for (int waited = 0; waited < 30000 && m_window.isEmpty(); waited += 250) {
      m_window = xscreen::windowOfProcess(m_program.processId());
      ASSERT_NE(m_program.state(), QProcess::NotRunning) << m_program.readAllStandardError().toStdString();
      if (m_window.isEmpty())
        QThread::msleep(250);
    }
    ASSERT_FALSE(m_window.isEmpty());
    xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), m_window});
    settle();
  }
  void settle() { m_program.waitForFinished(1500); }
  static void xdotool(const QStringList& arguments)
  {
    ASSERT_TRUE(xscreen::xdotool(arguments)) << arguments.join(' ').toStdString();
  }
  void click(const QPoint& at)
  {
    xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y())});
    xdotool({QStringLiteral("click"), QStringLiteral("1")});
    // The pointer leaves, so that no hover look stays in the next picture.
    xdotool({QStringLiteral("mousemove"), QStringLiteral("2"), QStringLiteral("2")});
    settle();
  }
  void exitProgram()
  {
    xdotool({QStringLiteral("mousemove"), QStringLiteral("2"), QStringLiteral("2")});
    xdotool(
      {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"), QStringLiteral("_EXIT")});
    xdotool({QStringLiteral("key"), QStringLiteral("Return")});
    ASSERT_TRUE(m_program.waitForFinished(kBoundMs));
  }
  // The stored view of the matrix: 1 expanded, 0 small; empty when the profile has none.
  QString storedExtendedView()
  {
    QDirIterator files(file(QStringLiteral("appdata")), {QStringLiteral("profile.xml")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
      const QString text = read(files.next());
      const int group = text.indexOf(QStringLiteral("\"preferences_matrixtoolbar\""));
      const int key = group < 0 ? -1 : text.indexOf(QStringLiteral("\"extendedview\""), group);
      // The setting's attributes come in any order.
      const int begin = key < 0 ? -1 : text.lastIndexOf(QLatin1Char('<'), key);
      const int end = key < 0 ? -1 : text.indexOf(QLatin1Char('>'), key);
      const int value = begin < 0 ? -1 : text.indexOf(QStringLiteral("value=\""), begin);
      if (value >= 0 && value < end)
        return text.mid(value + 7, 1);
    }
    return QString();
  }

  QProcess m_program;
  QString m_window;
};
} // namespace

TEST_F(ToolMatrixScreenTest, TheSwitchButtonOfTheDockedPanelTogglesTheView)
{
  startProgram();
  const QImage expanded = xscreen::grab(file(QString()), QStringLiteral("expanded"));
  ASSERT_FALSE(expanded.isNull());
  // The panel's switch button: in the strip below the line that closes the panel's column,
  // docked on the right of the full-screen window; the panel's left part stays under the pointer
  // in both views. The line is found in the picture, so that bars below the panel may come and go.
  int line = -1;
  for (int y = 400; y < expanded.height() && line < 0; ++y)
    if (qGray(expanded.pixel(1019, y - 1)) >= 250 && qGray(expanded.pixel(1019, y)) <= 170)
      line = y;
  ASSERT_GT(line, 0) << "no end of the panel's column at x 1019";
  const QPoint switchButton(1019, line + 12);
  // Docked right: the panel's gradient fills the right part of the window, not the left.
  const QColor panel = expanded.pixelColor(1150, 400);
  EXPECT_GE(panel.red(), 190);
  EXPECT_EQ(panel.red(), panel.green());
  click(switchButton);
  const QImage small = xscreen::grab(file(QString()), QStringLiteral("small"));
  // The small view is narrower: the left part of the panel now shows something else.
  EXPECT_NE(small.copy(990, 100, 100, 600), expanded.copy(990, 100, 100, 600));
  exitProgram();
  EXPECT_EQ(m_program.exitCode(), 0) << m_program.readAllStandardError().toStdString();
  EXPECT_EQ(storedExtendedView(), QStringLiteral("0"));

  // The next start opens in the small view; a click brings the expanded view back.
  m_window.clear();
  startProgram();
  const QImage again = xscreen::grab(file(QString()), QStringLiteral("again"));
  EXPECT_EQ(again.copy(990, 100, 100, 600), small.copy(990, 100, 100, 600));
  // The window keeps the panel's width of the small view, so its switch is found again.
  QPoint smallSwitch = switchButton;
  for (int x = 1019; x < again.width() - 4 && smallSwitch == switchButton; ++x)
    for (int y = 400; y < again.height(); ++y)
      if (qGray(again.pixel(x, y - 1)) >= 250 && qGray(again.pixel(x, y)) <= 170) {
        smallSwitch = QPoint(x, y + 12);
        break;
      }
  click(smallSwitch);
  const QImage back = xscreen::grab(file(QString()), QStringLiteral("back"));
  EXPECT_EQ(back.copy(990, 100, 100, 600), expanded.copy(990, 100, 100, 600));
  exitProgram();
  EXPECT_EQ(storedExtendedView(), QStringLiteral("1"));
  const QString err = m_program.readAllStandardError();
  EXPECT_FALSE(err.contains(QStringLiteral("matrixtoolbar"))) << err.toStdString();
}
} // namespace noru::test
