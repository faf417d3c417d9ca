// The same in the window on an X server, with real key presses from xdotool: Escape stops a LISP
// loop, also after a message box has closed, and the command line takes LISP again; a LISP file handed to the window from another
// client (the program's own path for a dropped file) is refused from an untrusted folder and LISP
// still works; a menu macro's DIESEL reads CLAYER as the layer's name; a crash in a run with a
// script saves its copies without a box and ends; a crashed window's copy is named in a box at the
// next start. What was typed is read back with ezdxf.
#include <csignal>

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <gtest/gtest.h>

#include "support/program/screenrun.h"
#include "support/program/xscreen.h"

namespace
{
using namespace noru::test;

class TrustAndBoundsScreenTest : public ScreenRunTest
{
protected:
  QString work(const QString& name = QString()) const
  {
    return file(QStringLiteral("work")) + (name.isEmpty() ? QString() : QLatin1Char('/') + name);
  }
  // Types the lines, then saves the drawing as name; true once the file is there.
  bool saveAs(const QString& name)
  {
    for (const QString& line :
         {QStringLiteral("_SAVEAS"), QStringLiteral("DXF"), QStringLiteral("2018"), name})
      typeLine(line);
    QElapsedTimer clock;
    clock.start();
    while (!QFileInfo::exists(name) && clock.elapsed() < 15000)
      m_program.waitForFinished(250);
    return QFileInfo::exists(name);
  }
  QStringList lines(const QString& path)
  {
    QStringList found;
    for (const QString& fact : ezdxfFacts(path))
      if (fact.startsWith(QLatin1String("LINE")))
        found << fact;
    return found;
  }
};

TEST_F(TrustAndBoundsScreenTest, EscapeStopsLispAndAHandedLispFileIsJudged)
{
  if (!screenReady())
    return;
  QDir().mkpath(work());
  // Drawn if it ran: it must not.
  write(QStringLiteral("work/tools.lsp"), "(command \"_LINE\" \"9,9\" \"8,8\" \"\")\n");
  ASSERT_TRUE(startOnScreen({QStringLiteral("-nologo")}));
  m_program.waitForFinished(3000);

  // Escape, pressed while (while T ...) runs, stops it within a fraction of a second.
  typeLine(QStringLiteral("(while T (setq i 1))"));
  m_program.waitForFinished(1000);
  QElapsedTimer clock;
  clock.start();
  xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
  // The command line takes LISP again: a line of (+ 1 2) by 4.
  typeLine(QStringLiteral("(command \"_LINE\" \"0,0\" (list (+ 1 2) 4) \"\")"));
  ASSERT_TRUE(saveAs(file(QStringLiteral("escape.dxf")))) << errors().toStdString();
  EXPECT_LT(clock.elapsed(), 20000);
  EXPECT_EQ(lines(file(QStringLiteral("escape.dxf"))), QStringList{QStringLiteral("LINE 0,0 3,4")});

  // A LISP file from the untrusted folder, handed over by another client as a drop hands it.
  RunOptions second;
  second.platform = QStringLiteral("xcb");
  second.keepDisplay = true;
  second.timeoutMs = 30000;
  const RunResult handed = run({QStringLiteral("-nologo"), work(QStringLiteral("tools.lsp"))}, second);
  EXPECT_EQ(handed.exitCode, 0) << handed.err.toStdString();
  m_program.waitForFinished(2000);
  // The program asks about the one file it resolved (SECURELOAD 1); the user says No.
  xscreen::grab(m_shots, QStringLiteral("handed"));
  xdotool({QStringLiteral("key"), QStringLiteral("alt+n")});
  m_program.waitForFinished(1000);
  typeLine(QStringLiteral("(command \"_LINE\" \"1,1\" \"5,5\" \"\")"));
  ASSERT_TRUE(saveAs(file(QStringLiteral("dropped.dxf")))) << errors().toStdString();
  const QStringList dropped = lines(file(QStringLiteral("dropped.dxf")));
  EXPECT_TRUE(dropped.contains(QStringLiteral("LINE 1,1 5,5")))
    << dropped.join('\n').toStdString() << "\n"
    << errors().toStdString() << handed.err.toStdString() << " (see screenshots/handed.png)";
  EXPECT_FALSE(dropped.contains(QStringLiteral("LINE 9,9 8,8"))) << "the untrusted file ran";
}

// After a message box has been shown and closed (no window manager hands the focus back), Escape
// still stops a LISP loop.
TEST_F(TrustAndBoundsScreenTest, EscapeStopsLispAfterAMessageBoxClosed)
{
  if (!screenReady())
    return;
  ASSERT_TRUE(startOnScreen({QStringLiteral("-nologo")}));
  m_program.waitForFinished(3000);
  typeLine(QStringLiteral("(alert \"hello\")"));
  m_program.waitForFinished(1500);
  xscreen::grab(m_shots, QStringLiteral("alert"));
  xdotool({QStringLiteral("key"), QStringLiteral("Return")});
  m_program.waitForFinished(1000);
  typeLine(QStringLiteral("(while T (setq i 1))"));
  m_program.waitForFinished(1000);
  xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
  m_program.waitForFinished(1000);
  typeLine(QStringLiteral("(command \"_LINE\" \"0,0\" (list (+ 1 2) 4) \"\")"));
  ASSERT_TRUE(saveAs(file(QStringLiteral("afterbox.dxf")))) << errors().toStdString();
  EXPECT_EQ(lines(file(QStringLiteral("afterbox.dxf"))), QStringList{QStringLiteral("LINE 0,0 3,4")});
}

// A menu macro's DIESEL answers the layer CLAYER holds by its name, as SETVAR and LISP do: a key
// of the customisation file draws from "0",5.
TEST_F(TrustAndBoundsScreenTest, DieselGetvarOfATableEntryAnswersItsName)
{
  if (!screenReady())
    return;
  // The first run gives the user a working copy of the installed customisation file.
  write(QStringLiteral("make.scr"), "_EXIT\n");
  const RunResult made = run({QStringLiteral("-nologo"), QStringLiteral("-b"), QStringLiteral("make.scr")});
  ASSERT_EQ(made.exitCode, 0) << made.err.toStdString();
  QDirIterator files(file(QStringLiteral("appdata")), {QStringLiteral("application.xml")}, QDir::Files,
                     QDirIterator::Subdirectories);
  ASSERT_TRUE(files.hasNext());
  const QString path = files.next();
  QString text = read(path);
  const QString definitions = QStringLiteral("<definitions>");
  const QString shortcuts = QStringLiteral("<shortcut_keys>");
  ASSERT_TRUE(text.contains(definitions) && text.contains(shortcuts));
  text.replace(definitions,
               definitions + QStringLiteral("<definition id=\"ID_DieselTest\" name=\"Diesel test\" "
                                            "command=\"$M=^C^C_LINE;$(getvar,CLAYER),5;10,10;;\"/>"));
  text.replace(shortcuts,
               shortcuts + QStringLiteral("<shortcut uid=\"diesel-test\" definition_ref=\"ID_DieselTest\" "
                                          "name=\"Diesel test\" accelerator=\"F3\"/>"));
  QFile out(path);
  ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
  out.write(text.toUtf8());
  out.close();

  ASSERT_TRUE(startOnScreen({QStringLiteral("-nologo")}));
  m_program.waitForFinished(3000);
  xdotool({QStringLiteral("key"), QStringLiteral("F3")});
  m_program.waitForFinished(1500);
  ASSERT_TRUE(saveAs(file(QStringLiteral("diesel.dxf")))) << errors().toStdString();
  EXPECT_EQ(lines(file(QStringLiteral("diesel.dxf"))), QStringList{QStringLiteral("LINE 0,5 10,10")});
}

// A crash of a run with a script under a display saves its copies without a box and ends.
TEST_F(TrustAndBoundsScreenTest, ACrashInAScriptedRunEndsWithoutABox)
{
  if (!screenReady())
    return;
  write(QStringLiteral("run.scr"), "LINE\n0,0\n3,3\n\n_EXIT\nN\n");
  RunOptions options;
  options.platform = QStringLiteral("xcb");
  options.keepDisplay = true;
  options.timeoutMs = 60000;
  const RunResult result = run({QStringLiteral("-nologo"), QStringLiteral("-crashonexit"),
                                QStringLiteral("-b"), QStringLiteral("run.scr")},
                               options);
  EXPECT_FALSE(result.timedOut) << "the crash waited (a box?)";
  EXPECT_TRUE(result.exitStatus == QProcess::CrashExit || result.exitCode != 0);
  EXPECT_TRUE(result.err.contains(QStringLiteral("emergency copies"))) << result.err.toStdString();
}
} // namespace

namespace
{
// A window run that crashes (SIGSEGV) after a LINE in a new drawing: the copy lands in the
// user-data folder and holds the line, and the next start names it and offers it in the drawing
// recovery palette.
TEST_F(TrustAndBoundsScreenTest, ACrashedWindowsCopyIsNamedAtTheNextStart)
{
  if (!screenReady())
    return;
  ASSERT_TRUE(startOnScreen({QStringLiteral("-nologo")}));
  for (const char* line : {"LINE", "0,0", "3,3", ""})
    typeLine(QString::fromLatin1(line));
  m_program.waitForFinished(1000);
  ::kill(static_cast<pid_t>(m_program.processId()), SIGSEGV);
  ASSERT_TRUE(m_program.waitForFinished(30000)) << "the crash handler did not end the program";
  const QString said = QStringLiteral("saved as emergency copies: ");
  const QString crashErrors = errors();
  const int at = crashErrors.indexOf(said);
  ASSERT_GE(at, 0) << crashErrors.toStdString();
  const QString copy = crashErrors.mid(at + said.size()).section(QLatin1Char('\n'), 0, 0).trimmed();
  EXPECT_TRUE(copy.startsWith(file(QStringLiteral("appdata/Recovered/")))) << copy.toStdString();
  EXPECT_EQ(lines(copy), QStringList{QStringLiteral("LINE 0,0 3,3")});

  m_main.clear();
  m_err.clear();
  ASSERT_TRUE(startOnScreen({QStringLiteral("-nologo")}));
  // The palette, a window of its own with its title.
  QString palette;
  // A loaded machine may take a while to start the palette's window.
  for (int waited = 0; waited < 30000 && palette.isEmpty(); waited += 250) {
    palette = xscreen::windowNamed(QStringLiteral("^Drawing Recovery Manager$"));
    m_program.waitForFinished(250);
  }
  waitForShot(QStringLiteral("emergencycopies"), [](const QImage&) { return true; });
  EXPECT_FALSE(palette.isEmpty()) << "no palette offers the copy (see screenshots/emergencycopies.png)";
  EXPECT_TRUE(errors().contains(QStringLiteral("was saved when the program ended abnormally: ") + copy))
    << errors().toStdString();
}
} // namespace
