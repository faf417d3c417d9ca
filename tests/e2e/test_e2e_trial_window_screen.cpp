// The main window as a user meets it on an X server: its title bar names the current drawing and
// marks it only while it holds unsaved changes, as its document tab does; a first start shows it
// maximised.
#include <QRegularExpression>

#include <gtest/gtest.h>

#include "support/program/screenrun.h"
#include "support/program/xscreen.h"

namespace
{
using namespace noru::test;

class TrialWindowScreenTest : public ScreenRunTest
{
protected:
  // Whether a window of exactly that title shows while the program runs (at most 15 s).
  bool titleShows(const QString& title)
  {
    const QString name = QLatin1Char('^') + QRegularExpression::escape(title) + QLatin1Char('$');
    for (int i = 0; i < 60; ++i) {
      if (!xscreen::windowNamed(name).isEmpty())
        return true;
      m_program.waitForFinished(250);
    }
    return false;
  }
};

TEST_F(TrialWindowScreenTest, TheTitleMarksOnlyADrawingWithUnsavedChanges)
{
  if (!screenReady())
    return;
  ASSERT_TRUE(startOnScreen({QStringLiteral("-nologo")})) << errors().toStdString();
  const struct
  {
    QStringList typed;
    const char* title;
  } steps[] = {
    {{}, "noru - [Drawing1.dwg]"},
    {{QStringLiteral("_LINE"), QStringLiteral("0,0"), QStringLiteral("10,10"), QString()},
     "noru - [Drawing1.dwg*]"},
    // The new drawing is untouched while the one before it holds changes.
    {{QStringLiteral("_NEW")}, "noru - [Drawing2.dwg]"},
  };
  for (const auto& step : steps) {
    for (const QString& line : step.typed)
      typeLine(line);
    EXPECT_TRUE(titleShows(QString::fromUtf8(step.title))) << step.title << "\n" << errors().toStdString();
  }
}
// A first start, with no stored place for the window, shows it maximised: it fills the screen.
TEST_F(TrialWindowScreenTest, AFirstStartShowsTheWindowMaximised)
{
  if (!screenReady())
    return;
  ASSERT_TRUE(startOnScreen({QStringLiteral("-nologo")})) << errors().toStdString();
  const QImage screen = xscreen::grab(QString(), QString());
  QRect shown;
  for (int i = 0; i < 60 && shown.size() != screen.size(); ++i) {
    shown = windowGeometry(m_main);
    m_program.waitForFinished(250);
  }
  EXPECT_EQ(shown.size(), screen.size())
    << shown.x() << "," << shown.y() << " " << shown.width() << "x" << shown.height();
  quitWithoutSaving(QStringLiteral("trial-window-maximised-quit"));
}
} // namespace
