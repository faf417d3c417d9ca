// EXTRACTDATA on an X server with real keys: typed in a drawing never saved, the program asks
// "Data Extraction - Save Changes" before anything else and Cancel ends the command without the
// wizard; in a saved drawing the wizard opens at its Begin page, which Escape closes at once.
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include "support/files.h"
#include "support/program/screenrun.h"
#include "support/program/xscreen.h"

namespace
{
using namespace noru::test;

class DataextractSaveScreenTest : public ScreenRunTest
{
protected:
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

  void key(const char* name)
  {
    xdotool({QStringLiteral("key"), QLatin1String(name)});
    m_program.waitForFinished(700);
  }
};
} // namespace

TEST_F(DataextractSaveScreenTest, ANewDrawingIsToBeSavedFirstAndCancelEndsTheCommand)
{
  if (!screenReady())
    return;
  ASSERT_TRUE(startOnScreen({QStringLiteral("-nologo")}));
  m_program.waitForFinished(2000);
  const QString question = QStringLiteral("Data Extraction - Save Changes");
  typeLine(QStringLiteral("EXTRACTDATA"));
  ASSERT_TRUE(waitForWindow(question)) << errors().toStdString();
  m_program.waitForFinished(800);
  xscreen::grab(m_shots, QStringLiteral("extract-save-question"));
  key("Escape");
  m_program.waitForFinished(1000);
  EXPECT_EQ(windowsTitled(question), 0);
  EXPECT_EQ(windowsTitled(QStringLiteral("Data Extraction - Begin (Step 1 of 8)")), 0) << "no wizard";
  EXPECT_EQ(windowsTitled(QStringLiteral("Save Drawing As")), 0);
}

TEST_F(DataextractSaveScreenTest, ASavedDrawingOpensTheWizardWhichEscapeCloses)
{
  if (!screenReady())
    return;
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
  typeLine(QStringLiteral("EXTRACTDATA"));
  ASSERT_TRUE(waitForWindow(begin)) << errors().toStdString();
  EXPECT_EQ(windowsTitled(QStringLiteral("Data Extraction - Save Changes")), 0);
  m_program.waitForFinished(1000);
  xscreen::grab(m_shots, QStringLiteral("extract-saved-begin"));
  key("Escape");
  m_program.waitForFinished(1000);
  EXPECT_EQ(windowsTitled(begin), 0);
  EXPECT_EQ(windowsTitled(QStringLiteral("Data Extraction - Quit Wizard")), 0);
}
