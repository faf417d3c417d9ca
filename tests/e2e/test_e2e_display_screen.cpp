// The text window typed for at the command line of the program's window: textscr shows it as a
// window of its own, and graphscr, typed there, hides it again.
#include <QElapsedTimer>
#include <QThread>

#include <gtest/gtest.h>

#include "support/program/screenrun.h"
#include "support/program/xscreen.h"

namespace noru::test
{
namespace
{
class DisplayScreenTest : public ScreenRunTest
{
protected:
  // Whether the text window's showing comes to the state asked within 10 s.
  bool textWindowShown(bool shown)
  {
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 10000) {
      if (xscreen::windowNamed(QStringLiteral("^Command Window$")).isEmpty() != shown)
        return true;
      QThread::msleep(200);
    }
    return false;
  }
};
} // namespace

TEST_F(DisplayScreenTest, TextscrShowsTheTextWindowAndGraphscrHidesIt)
{
  if (!screenReady())
    return;
  ASSERT_TRUE(startOnScreen({QStringLiteral("-nologo")})) << errors().toStdString();
  ASSERT_TRUE(textWindowShown(false)) << "no text window at the start";
  typeLine(QStringLiteral("(textscr)"));
  EXPECT_TRUE(textWindowShown(true)) << errors().toStdString();
  typeLine(QStringLiteral("(graphscr)"));
  EXPECT_TRUE(textWindowShown(false)) << errors().toStdString();
}
} // namespace noru::test
