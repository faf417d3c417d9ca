// A collection from drawings of other insertion units with the main window as parent, on an X
// server with real key presses: the question "Drawing Unit Mismatch" comes once for two such
// drawings; Yes collects them, No ends the collection with nothing read.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#include "support/files.h"
#include "support/paths.h"
#include "support/program/screenrun.h"
#include "support/program/xscreen.h"

namespace
{
using namespace noru::test;

class DataextractScreenTest : public ScreenRunTest
{
protected:
  QString addIn()
  {
    QDir().mkpath(file(QStringLiteral("appdata")));
    const QString target = file(QStringLiteral("appdata/NoruTestDataExtract.so"));
    QFile::remove(target);
    EXPECT_TRUE(QFile::copy(testAddInDir() + QStringLiteral("/NoruTestDataExtract.so"), target));
    return target;
  }

  // The number of windows titled so on the screen.
  static int windowsTitled(const QString& title)
  {
    QProcess search;
    search.start(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--name"), title});
    search.waitForFinished(5000);
    return QString::fromUtf8(search.readAllStandardOutput())
      .split(QLatin1Char('\n'), QString::SkipEmptyParts)
      .size();
  }

  bool waitForWindow(const QString& title, int ms)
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

  QString waitForFile(const QString& path, int ms)
  {
    QElapsedTimer clock;
    clock.start();
    while (!QFileInfo::exists(path) && clock.elapsed() < ms)
      m_program.waitForFinished(200);
    return QString::fromUtf8(readFile(path)).trimmed();
  }

  // Collects the two metric drawings with the main window as parent, the answer written to out.
  void collectInto(const QString& out)
  {
    typeLine(QStringLiteral("(DX-WRITE \"%3\" (DX-COLLECT \"ask\" \"\" \"%1\" \"%2\"))")
               .arg(file(QStringLiteral("metric.dxf")), file(QStringLiteral("metric2.dxf")), out));
  }
};
} // namespace

TEST_F(DataextractScreenTest, TheUnitQuestionComesOnceYesCollectsAndNoEndsTheCollection)
{
  if (!screenReady())
    return;
  for (const char* name : {"metric.dxf", "metric2.dxf"}) {
    write(QStringLiteral("make.scr"),
          QByteArray("_SETVAR\nINSUNITS\n6\n_LINE\n0,0\n2,0\n\n_SAVEAS\nDXF\n2018\n") + name + "\n_EXIT\n");
    const RunResult made = run({QStringLiteral("-nologo"), QStringLiteral("-b"), QStringLiteral("make.scr")});
    ASSERT_EQ(made.exitCode, 0) << made.err.toStdString();
    ASSERT_TRUE(QFile::exists(file(QLatin1String(name))));
  }
  const QString title = QStringLiteral("Drawing Unit Mismatch");
  ASSERT_TRUE(startOnScreen({QStringLiteral("-nologo"), QStringLiteral("-ld"), addIn()}));
  m_program.waitForFinished(2000);

  collectInto(file(QStringLiteral("yes.txt")));
  ASSERT_TRUE(waitForWindow(title, 15000)) << errors().toStdString();
  // The box takes the keys once it has the focus.
  m_program.waitForFinished(1500);
  xscreen::grab(m_shots, QStringLiteral("unit-question"));
  xdotool({QStringLiteral("key"), QStringLiteral("alt+y")});
  const QString yes = waitForFile(file(QStringLiteral("yes.txt")), 15000);
  xscreen::grab(m_shots, QStringLiteral("unit-question-yes"));
  EXPECT_TRUE(yes.startsWith(QStringLiteral("result 1 unread 0 drawings 3")))
    << yes.toStdString() << errors().toStdString();
  EXPECT_EQ(windowsTitled(title), 0) << "asked a second time";

  collectInto(file(QStringLiteral("no.txt")));
  ASSERT_TRUE(waitForWindow(title, 15000)) << errors().toStdString();
  m_program.waitForFinished(1500);
  xdotool({QStringLiteral("key"), QStringLiteral("alt+n")});
  const QString no = waitForFile(file(QStringLiteral("no.txt")), 15000);
  EXPECT_EQ(no.toStdString(), "result 0 unread 0 drawings 0 nonuniform 0");
}
