// A window session that ends any way loses nothing, through the program as a user runs it on an X
// server, without the tests' own switches: SIGTERM and a lost display write emergency copies
// without asking, and a timed automatic save keeps the work of a killed session; the next start
// raises the drawing recovery palette, which opens a copy on a double-click as a new drawing.
// The drawings are read back by ezdxf.
#include <signal.h>

#include <QDate>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include "sessionendscreen.h"

namespace
{
using namespace noru::test;

class SessionEndScreenTest : public PlainScreenTest
{
protected:
  void SetUp() override
  {
    if (!screenReady())
      return;
    write(QStringLiteral("make.scr"), "_LINE\n0,0\n200,0\n\n_SAVEAS\nDXF\n2018\nplan.dxf\n_QUIT\n");
    RunOptions options;
    options.timeoutMs = 30000;
    const RunResult made =
      run({QStringLiteral("-nologo"), QStringLiteral("-b"), QStringLiteral("make.scr")}, options);
    ASSERT_EQ(made.exitCode, 0) << made.err.toStdString();
    ASSERT_EQ(linesIn(file(QStringLiteral("plan.dxf"))), 1);
  }

  QString emergencyCopy() const
  {
    return file(QStringLiteral("plan_recover_%1.dxf").arg(QDate::currentDate().toString(Qt::ISODate)));
  }
  // Neither the drawing nor a copy is left marked as being edited.
  void expectNoLocks() { EXPECT_EQ(filesLike(folder(), QStringLiteral("\\.dwl$")), QStringList()); }

  // The next start raises the recovery palette with the copy; a double-click on the copy's row
  // opens it as a new drawing, which is saved as recovered.dxf and read back.
  // discarded: a copy that Delete in the palette then discards.
  void recoverFromPalette(const QString& shot, int lines, const QString& discarded = QString())
  {
    ASSERT_TRUE(startPlain({QStringLiteral("-nologo")})) << errors().toStdString();
    const QString palette = waitForWindow(QStringLiteral("^Drawing Recovery Manager$"));
    ASSERT_FALSE(palette.isEmpty()) << errors().toStdString();
    // The first copy is the palette's current row, in the selection's colour: its middle is
    // double-clicked.
    const QString geometry = xdo({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), palette});
    auto value = [&](const char* key) {
      return QRegularExpression(QStringLiteral("%1=(\\d+)").arg(QLatin1String(key)))
        .match(geometry)
        .captured(1)
        .toInt();
    };
    const QRect area(value("X"), value("Y"), value("WIDTH"), value("HEIGHT"));
    QRect row;
    waitForShot(shot + QStringLiteral("-palette"), [&](const QImage& image) {
      row = boxOf(
        image, [](QRgb c) { return qBlue(c) > 150 && qRed(c) < 110 && qGreen(c) > 100 && qGreen(c) < 180; },
        area);
      return row.height() >= 8;
    });
    ASSERT_GE(row.height(), 8) << "no current row in the palette (screenshots/" << shot.toStdString()
                               << "-palette.png)";
    xdo({QStringLiteral("mousemove"), QString::number(row.left() + 40), QString::number(row.center().y())});
    m_program.waitForFinished(300);
    xdo({QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("2"), QStringLiteral("--delay"),
         QStringLiteral("120"), QStringLiteral("1")});
    m_program.waitForFinished(3000);
    waitForShot(shot + QStringLiteral("-opened"), [](const QImage&) { return true; });
    xdo({QStringLiteral("windowfocus"), QStringLiteral("--sync"), m_main});
    saveAs(QStringLiteral("recovered.dxf"));
    EXPECT_EQ(linesIn(file(QStringLiteral("recovered.dxf"))), lines)
      << "screenshots/" << shot.toStdString() << "-opened.png\n"
      << errors().toStdString();
    if (!discarded.isEmpty()) {
      // The copy is still the palette's current row; its question is answered Yes.
      xdo({QStringLiteral("mousemove"), QString::number(row.left() + 40), QString::number(row.center().y())});
      xdo({QStringLiteral("click"), QStringLiteral("1")});
      m_program.waitForFinished(500);
      xdo({QStringLiteral("key"), QStringLiteral("Delete")});
      m_program.waitForFinished(1000);
      xdo({QStringLiteral("key"), QStringLiteral("y")});
      for (int waited = 0; waited < 10000 && QFile::exists(discarded); waited += 250)
        m_program.waitForFinished(250);
      EXPECT_FALSE(QFile::exists(discarded)) << errors().toStdString();
      EXPECT_TRUE(QFile::exists(file(QStringLiteral("plan.dxf"))));
      xdo({QStringLiteral("windowfocus"), QStringLiteral("--sync"), m_main});
    }
    quitWithoutSaving(shot + QStringLiteral("-quit"));
  }
};

TEST_F(SessionEndScreenTest, SigtermSavesTheUnsavedWorkAsAnEmergencyCopyThatTheNextStartOpens)
{
  if (!screenReady())
    return;
  ASSERT_TRUE(startPlain({QStringLiteral("-nologo"), file(QStringLiteral("plan.dxf"))}))
    << errors().toStdString();
  drawLine();
  ::kill(static_cast<pid_t>(m_program.processId()), SIGTERM);
  ASSERT_TRUE(m_program.waitForFinished(30000));
  const QString said = errors();
  EXPECT_EQ(m_program.exitStatus(), QProcess::NormalExit) << said.toStdString();
  EXPECT_EQ(m_program.exitCode(), 128 + SIGTERM) << said.toStdString();
  EXPECT_TRUE(said.contains(QStringLiteral("ended by SIGTERM"))) << said.toStdString();
  EXPECT_TRUE(said.contains(emergencyCopy())) << said.toStdString();
  EXPECT_EQ(linesIn(emergencyCopy()), 2);
  EXPECT_EQ(linesIn(file(QStringLiteral("plan.dxf"))), 1);
  expectNoLocks();
  // The session is closed as ended, with the reason in its log.
  const QStringList logs = filesLike(sessions(), QStringLiteral("^log\\.txt$"));
  ASSERT_EQ(logs.size(), 2) << logs.join(' ').toStdString();
  for (const QString& log : logs)
    EXPECT_TRUE(log.contains(QStringLiteral("/good/"))) << log.toStdString();
  recoverFromPalette(QStringLiteral("sessionend-sigterm"), 2, emergencyCopy());
}

TEST_F(SessionEndScreenTest, SighupAndSigintSaveTheUnsavedWorkTheSameWay)
{
  if (!screenReady())
    return;
  struct Case
  {
    int signal;
    const char* name;
  };
  for (const Case& c : {Case{SIGHUP, "SIGHUP"}, Case{SIGINT, "SIGINT"}}) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(startPlain({QStringLiteral("-nologo"), file(QStringLiteral("plan.dxf"))}))
      << errors().toStdString();
    drawLine();
    ::kill(static_cast<pid_t>(m_program.processId()), c.signal);
    ASSERT_TRUE(m_program.waitForFinished(30000));
    const QString said = errors();
    EXPECT_EQ(m_program.exitStatus(), QProcess::NormalExit) << said.toStdString();
    EXPECT_EQ(m_program.exitCode(), 128 + c.signal) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("ended by %1").arg(QLatin1String(c.name))))
      << said.toStdString();
    EXPECT_EQ(linesIn(emergencyCopy()), 2) << said.toStdString();
    expectNoLocks();
    QFile::remove(emergencyCopy());
  }
}

TEST_F(SessionEndScreenTest, ALostDisplaySavesTheUnsavedWorkAndEndsWithoutACrash)
{
  if (!screenReady())
    return;
  // An X server of this test's own, to take away.
  QProcess server;
  server.start(QStringLiteral("Xvfb"),
               {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                QStringLiteral("0"), QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"),
                QStringLiteral("tcp")});
  ASSERT_TRUE(server.waitForStarted(10000));
  QString number;
  for (int waited = 0; waited < 15000 && !number.contains(QLatin1Char('\n')); waited += 100) {
    server.waitForReadyRead(100);
    number += QString::fromLatin1(server.readAllStandardOutput());
  }
  ASSERT_FALSE(number.trimmed().isEmpty());
  const QString display = QLatin1Char(':') + number.trimmed();
  ASSERT_TRUE(startPlain({QStringLiteral("-nologo"), file(QStringLiteral("plan.dxf"))}, display))
    << errors().toStdString();
  drawLine();
  server.kill();
  server.waitForFinished(5000);
  ASSERT_TRUE(m_program.waitForFinished(30000));
  const QString said = errors();
  EXPECT_EQ(m_program.exitStatus(), QProcess::NormalExit) << said.toStdString();
  EXPECT_EQ(m_program.exitCode(), 1) << said.toStdString();
  EXPECT_TRUE(said.contains(QStringLiteral("the display connection was lost"))) << said.toStdString();
  EXPECT_FALSE(said.contains(QStringLiteral("corrupted"))) << said.toStdString();
  EXPECT_FALSE(said.contains(QStringLiteral("free()"))) << said.toStdString();
  EXPECT_EQ(linesIn(emergencyCopy()), 2) << said.toStdString();
  expectNoLocks();
  recoverFromPalette(QStringLiteral("sessionend-display"), 2);
}

TEST_F(SessionEndScreenTest, ATimedAutomaticSaveKeepsTheWorkOfAKilledSession)
{
  if (!screenReady())
    return;
  ASSERT_TRUE(QFile::copy(file(QStringLiteral("plan.dxf")), file(QStringLiteral("second.dxf"))));
  ASSERT_TRUE(startPlain({QStringLiteral("-nologo"), file(QStringLiteral("plan.dxf"))}))
    << errors().toStdString();
  for (const char* line : {"_SETVAR", "SAVETIME", "1", "_SETVAR", "FILEDIA", "0"})
    type(QString::fromLatin1(line));
  drawLine();
  // A second drawing with a change of its own, closed without saving once its copy is made.
  type(QStringLiteral("_OPEN"));
  type(file(QStringLiteral("second.dxf")));
  m_program.waitForFinished(1500);
  drawLine();
  // SAVETIME counts in minutes: the copies are due a minute after the changes.
  QStringList copies;
  QStringList seconds;
  for (int waited = 0; waited < 90000 && (copies.isEmpty() || seconds.isEmpty()); waited += 1000) {
    m_program.waitForFinished(1000);
    copies = filesLike(folder(), QStringLiteral("^plan_[0-9a-f]{8}\\.vl\\$$"));
    seconds = filesLike(folder(), QStringLiteral("^second_[0-9a-f]{8}\\.vl\\$$"));
  }
  ASSERT_EQ(copies.size(), 1) << errors().toStdString();
  ASSERT_EQ(seconds.size(), 1) << errors().toStdString();
  m_program.waitForFinished(1000);
  const QString recordsPath = file(QStringLiteral("appdata/DrawingRecoverData.xml"));
  QString records = read(recordsPath);
  EXPECT_TRUE(records.contains(QStringLiteral("SaveFile=\"%1\"").arg(QFileInfo(copies[0]).fileName())))
    << records.toStdString();
  EXPECT_TRUE(records.contains(QStringLiteral("SaveFile=\"%1\"").arg(QFileInfo(seconds[0]).fileName())))
    << records.toStdString();
  // Closed as the user chose: its copy and its record go.
  type(QStringLiteral("_CLOSE"));
  type(QStringLiteral("N"));
  for (int waited = 0; waited < 10000 && QFile::exists(seconds[0]); waited += 250)
    m_program.waitForFinished(250);
  EXPECT_FALSE(QFile::exists(seconds[0])) << errors().toStdString();
  records = read(recordsPath);
  EXPECT_FALSE(records.contains(QStringLiteral("second"))) << records.toStdString();
  EXPECT_TRUE(records.contains(QFileInfo(copies[0]).fileName())) << records.toStdString();
  ::kill(static_cast<pid_t>(m_program.processId()), SIGKILL);
  ASSERT_TRUE(m_program.waitForFinished(10000));
  EXPECT_EQ(linesIn(copies[0]), 2);
  // The drawings' own files are the user's: an automatic save leaves them as they were.
  EXPECT_EQ(linesIn(file(QStringLiteral("plan.dxf"))), 1);
  EXPECT_EQ(linesIn(file(QStringLiteral("second.dxf"))), 1);
  recoverFromPalette(QStringLiteral("sessionend-autosave"), 2);
}
} // namespace
