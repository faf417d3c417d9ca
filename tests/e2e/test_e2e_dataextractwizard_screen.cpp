// The extraction wizard on the main window of the running program, on an X server with real key
// presses: opened from the Tools menu, the untouched Begin page closes on Escape at once; opened
// by the typed EXTRACTDATA in a drawing with a line, Next asks for the settings file's name, the
// data source's Settings... shows the extraction settings, the quit question's No keeps the
// wizard, and Finish on the eighth page writes the file that was named and closes it once the
// table's insertion point is given.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include "support/files.h"
#include "support/paths.h"
#include "support/program/screenrun.h"
#include "support/program/xscreen.h"

namespace
{
using namespace noru::test;

class DataextractWizardScreenTest : public ScreenRunTest
{
protected:
  // The number of windows with exactly this title on the screen.
  static int windowsTitled(const QString& title)
  {
    QProcess search;
    search.start(QStringLiteral("xdotool"),
                 {QStringLiteral("search"), QStringLiteral("--name"),
                  QLatin1Char('^') + QRegularExpression::escape(title) + QLatin1Char('$')});
    search.waitForFinished(5000);
    return QString::fromUtf8(search.readAllStandardOutput())
      .split(QLatin1Char('\n'), QString::SkipEmptyParts)
      .size();
  }

  bool waitForWindow(const QString& title, int ms = 15000)
  {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) {
      if (windowsTitled(title) > 0)
        return true;
      m_program.waitForFinished(200);
    }
    return false;
  }

  QString waitForFile(const QString& path, int ms = 15000)
  {
    QElapsedTimer clock;
    clock.start();
    while (!QFileInfo::exists(path) && clock.elapsed() < ms)
      m_program.waitForFinished(200);
    return QString::fromUtf8(readFile(path)).trimmed();
  }

  // Gives the wizard the keyboard again (there is no window manager to do it after a box).
  static void focusWizard()
  {
    xdotool({QStringLiteral("search"), QStringLiteral("--name"),
             QStringLiteral("^Data Extraction - .* of 8\\)$"), QStringLiteral("windowfocus")});
  }

  void key(const char* name)
  {
    xdotool({QStringLiteral("key"), QLatin1String(name)});
    m_program.waitForFinished(700);
  }
};
} // namespace

TEST_F(DataextractWizardScreenTest, BeginEscapeQuitQuestionSaveRequestAndFinish)
{
  if (!screenReady())
    return;
  // The wizard opens on a drawing that has a file of its own (a new one asks to be saved first).
  const QString drawing = file(QStringLiteral("saved.dxf"));
  write(QStringLiteral("save.scr"),
        "_LINE\n0,0\n1,1\n\n_SAVEAS\nDXF\n2018\n" + drawing.toUtf8() + "\n_EXIT\n");
  RunOptions saving;
  saving.timeoutMs = 60000;
  ASSERT_EQ(
    run({QStringLiteral("-nologo"), QStringLiteral("-b"), QStringLiteral("save.scr")}, saving).exitCode, 0);
  ASSERT_TRUE(startOnScreen({QStringLiteral("-nologo"), drawing}));
  m_program.waitForFinished(2000);
  const QString begin = QStringLiteral("Data Extraction - Begin (Step 1 of 8)");

  // From the menu, untouched: Escape closes at once, without the quit question.
  key("alt+t");
  key("x");
  ASSERT_TRUE(waitForWindow(begin)) << errors().toStdString();
  m_program.waitForFinished(1500);
  xscreen::grab(m_shots, QStringLiteral("wizard-begin"));
  key("Escape");
  m_program.waitForFinished(1000);
  EXPECT_EQ(windowsTitled(begin), 0);
  EXPECT_EQ(windowsTitled(QStringLiteral("Data Extraction - Quit Wizard")), 0);

  // A line to extract: Select Entities goes on only with a kind checked.
  typeLine(QStringLiteral("LINE"));
  typeLine(QStringLiteral("0,0"));
  typeLine(QStringLiteral("10,0"));
  typeLine(QString());
  m_program.waitForFinished(800);

  // Next asks for the file's name; it is typed in the save request.
  const QString det = file(QStringLiteral("named.det"));
  typeLine(QStringLiteral("EXTRACTDATA"));
  ASSERT_TRUE(waitForWindow(begin)) << errors().toStdString();
  m_program.waitForFinished(1500);
  key("alt+n");
  ASSERT_TRUE(waitForWindow(QStringLiteral("Save Data Extraction As"))) << errors().toStdString();
  m_program.waitForFinished(1000);
  xscreen::grab(m_shots, QStringLiteral("wizard-save-request"));
  xdotool({QStringLiteral("key"), QStringLiteral("ctrl+a")});
  xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), det});
  key("Return");
  const QString source = QStringLiteral("Data Extraction - Define Data Source (Step 2 of 8)");
  ASSERT_TRUE(waitForWindow(source)) << errors().toStdString();
  m_program.waitForFinished(800);

  // The data source's "Settings..." opens the extraction settings; Escape closes them.
  key("alt+s");
  ASSERT_TRUE(waitForWindow(QStringLiteral("Data Extraction - More Settings"))) << errors().toStdString();
  m_program.waitForFinished(800);
  xscreen::grab(m_shots, QStringLiteral("wizard-more-settings"));
  key("Escape");
  m_program.waitForFinished(800);
  EXPECT_EQ(windowsTitled(QStringLiteral("Data Extraction - More Settings")), 0);
  focusWizard();
  m_program.waitForFinished(500);

  // Escape now asks; No keeps the wizard where it was.
  key("Escape");
  ASSERT_TRUE(waitForWindow(QStringLiteral("Data Extraction - Quit Wizard"))) << errors().toStdString();
  m_program.waitForFinished(800);
  xscreen::grab(m_shots, QStringLiteral("wizard-quit-question"));
  key("alt+n");
  m_program.waitForFinished(800);
  EXPECT_EQ(windowsTitled(QStringLiteral("Data Extraction - Quit Wizard")), 0);
  EXPECT_EQ(windowsTitled(source), 1);
  EXPECT_FALSE(QFileInfo::exists(det));
  focusWizard();
  m_program.waitForFinished(500);

  for (int step = 3; step <= 8; ++step) {
    key("alt+n");
    const QString title = step == 8 ? QStringLiteral("Data Extraction - Finish (Step 8 of 8)")
                                    : QStringLiteral("(Step %1 of 8)").arg(step);
    if (step == 8 && !waitForWindow(title)) {
      xscreen::grab(m_shots, QStringLiteral("wizard-not-finished"));
      FAIL() << errors().toStdString();
    }
  }
  xscreen::grab(m_shots, QStringLiteral("wizard-finish"));
  key("alt+f");
  waitForFile(det);
  m_program.waitForFinished(1000);
  // The table asks for its insertion point; the wizard is gone once the command has ended.
  xscreen::grab(m_shots, QStringLiteral("wizard-insertion-point"));
  typeLine(QStringLiteral("20,20"));
  m_program.waitForFinished(1000);
  EXPECT_EQ(windowsTitled(QStringLiteral("Data Extraction - Finish (Step 8 of 8)")), 0);
  const QByteArray written = readFile(det);
  // What Finish writes for a new extraction, with the drawing's table style chosen on Table Style.
  QByteArray expected = readFile(QStringLiteral(NORU_DATAEXTRACT_DATA "/new-extraction-line.det"));
  expected.replace("<style_name></style_name>", "<style_name>Standard</style_name>");
  EXPECT_EQ(written, expected);
}
