// Function keys as a user presses them on an X server: F3 defined in the customisation file runs
// its macro in place of the fixed F3 (an alias in the macro runs its command), F7 and F8 switch
// the drawing's grid and ortho modes (kept when the drawing is saved), and with no drawing open F7
// changes nothing. Keys come from xdotool.
#include <QDirIterator>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include <gtest/gtest.h>

#include "support/program/programrun.h"
#include "support/program/xscreen.h"

namespace noru::test
{
namespace
{
constexpr int kBoundMs = 60000;

class ShortcutKeysTest : public ProgramRunTest
{
protected:
  void SetUp() override
  {
    const QString missing = xscreen::missing();
    if (!missing.isEmpty())
      GTEST_SKIP() << missing.toStdString();
    if (!haveEzdxf())
      GTEST_SKIP() << "needs ezdxf for /usr/bin/python3";
    // The drawing, made by the program in a batch run; this run also gives the user a working
    // copy of the installed customisation file.
    write(QStringLiteral("make.scr"), "LINE\n0,0\n200,0\n\n_SAVEAS\nDXF\n2018\nplan.dxf\n_EXIT\n");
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

  QString userFile(const QString& name)
  {
    QDirIterator files(file(QStringLiteral("appdata")), {name}, QDir::Files, QDirIterator::Subdirectories);
    return files.hasNext() ? files.next() : QString();
  }
  // Puts a command and a shortcut for it into the user's customisation file.
  void defineShortcut(const QString& key, const QString& command)
  {
    const QString path = userFile(QStringLiteral("application.xml"));
    ASSERT_FALSE(path.isEmpty());
    QString text = read(path);
    const QString definitions = QStringLiteral("<definitions>");
    const QString shortcuts = QStringLiteral("<shortcut_keys>");
    ASSERT_TRUE(text.contains(definitions) && text.contains(shortcuts)) << text.toStdString();
    text.replace(definitions, definitions + QStringLiteral("<definition id=\"ID_KeyTest\" name=\"Key test\" "
                                                           "command=\"%1\"/>")
                                              .arg(command));
    text.replace(shortcuts,
                 shortcuts + QStringLiteral("<shortcut uid=\"key-test\" definition_ref=\"ID_KeyTest\" "
                                            "name=\"Key test\" accelerator=\"%1\"/>")
                               .arg(key));
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(text.toUtf8());
  }

  void startProgram(const QStringList& arguments)
  {
    RunOptions options;
    options.platform = QStringLiteral("xcb");
    options.keepDisplay = true;
    options.timeoutMs = kBoundMs;
    start(m_program, QStringList{QStringLiteral("-nologo")} + arguments, options);
    ASSERT_TRUE(m_program.waitForStarted(10000));
    // The window is up once X knows it; the interface is read before it shows.
    for (int waited = 0; waited < 30000 && m_window.isEmpty(); waited += 250) {
      m_window = xscreen::windowOfProcess(m_program.processId());
      ASSERT_NE(m_program.state(), QProcess::NotRunning) << m_program.readAllStandardError().toStdString();
      if (m_window.isEmpty())
        QThread::msleep(250);
    }
    ASSERT_FALSE(m_window.isEmpty());
    // Without a window manager X gives the focus by the pointer, which Qt does not take for an
    // active window; shortcuts need one.
    xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), m_window});
    settle();
  }
  void settle() { m_program.waitForFinished(1500); }

  static void xdotool(const QStringList& arguments)
  {
    ASSERT_TRUE(xscreen::xdotool(arguments)) << arguments.join(' ').toStdString();
  }
  void key(const QString& name)
  {
    xdotool({QStringLiteral("mousemove"), QStringLiteral("2"), QStringLiteral("2")});
    xdotool({QStringLiteral("key"), name});
    settle();
  }
  void typeLine(const QString& text)
  {
    xdotool({QStringLiteral("mousemove"), QStringLiteral("2"), QStringLiteral("2")});
    if (!text.isEmpty())
      xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"), text});
    xdotool({QStringLiteral("key"), QStringLiteral("Return")});
    m_program.waitForFinished(400);
  }
  QStringList header(const QString& path)
  {
    return runEzdxf("import sys, ezdxf\n"
                    "d = ezdxf.readfile(sys.argv[1])\n"
                    "print('GRIDMODE', d.viewports.get('*Active')[0].dxf.grid_on)\n"
                    "print('ORTHOMODE', d.header.get('$ORTHOMODE', 0))\n",
                    {path});
  }

  QProcess m_program;
  QString m_window;
};
} // namespace

TEST_F(ShortcutKeysTest, F3FromTheCustomisationStartsLineAndF7F8SwitchGridAndOrtho)
{
  ASSERT_EQ(header(file(QStringLiteral("plan.dxf"))), (QStringList{"GRIDMODE 0", "ORTHOMODE 0"}));
  defineShortcut(QStringLiteral("F3"), QStringLiteral("^C^C_LINE"));
  startProgram({QStringLiteral("plan.dxf")});

  // The macro's end is an Enter: the key alone starts LINE, whose first answer is a point.
  key(QStringLiteral("F3"));
  typeLine(QStringLiteral("10,10"));
  typeLine(QStringLiteral("30,40"));
  typeLine(QString());
  key(QStringLiteral("F7"));
  key(QStringLiteral("F8"));
  typeLine(QStringLiteral("SETVAR"));
  typeLine(QStringLiteral("GRIDMODE"));
  typeLine(QString());
  typeLine(QStringLiteral("_SAVEAS"));
  typeLine(QStringLiteral("DXF"));
  typeLine(QStringLiteral("2018"));
  typeLine(QStringLiteral("out.dxf"));
  typeLine(QStringLiteral("_EXIT"));
  if (m_program.state() != QProcess::NotRunning)
    ASSERT_TRUE(m_program.waitForFinished(kBoundMs));
  const QString out = QString::fromLocal8Bit(m_program.readAllStandardOutput());
  const QString err = QString::fromLocal8Bit(m_program.readAllStandardError());
  EXPECT_EQ(m_program.exitStatus(), QProcess::NormalExit) << err.toStdString();
  EXPECT_EQ(m_program.exitCode(), 0) << err.toStdString();

  const QStringList facts = ezdxfFacts(file(QStringLiteral("out.dxf")));
  EXPECT_TRUE(facts.contains(QStringLiteral("LINE 10,10 30,40")))
    << facts.join('|').toStdString() << out.toStdString();
  EXPECT_EQ(header(file(QStringLiteral("out.dxf"))), (QStringList{"GRIDMODE 1", "ORTHOMODE 1"}))
    << out.toStdString();
}

// A macro names commands as typed text does: an alias in it runs the alias's command.
TEST_F(ShortcutKeysTest, AMacroThatNamesAnAliasRunsItsCommand)
{
  defineShortcut(QStringLiteral("F3"), QStringLiteral("^C^CL"));
  startProgram({QStringLiteral("plan.dxf")});
  key(QStringLiteral("F3"));
  typeLine(QStringLiteral("5,5"));
  typeLine(QStringLiteral("8,9"));
  typeLine(QString());
  for (const char* line : {"_SAVEAS", "DXF", "2018", "out.dxf", "_EXIT"})
    typeLine(QString::fromLatin1(line));
  if (m_program.state() != QProcess::NotRunning) {
    ASSERT_TRUE(m_program.waitForFinished(kBoundMs));
  }
  const QString err = QString::fromLocal8Bit(m_program.readAllStandardError());
  EXPECT_EQ(m_program.exitCode(), 0) << err.toStdString();
  EXPECT_FALSE(err.contains(QStringLiteral("Unrecognized"))) << err.toStdString();
  const QStringList facts = ezdxfFacts(file(QStringLiteral("out.dxf")));
  EXPECT_TRUE(facts.contains(QStringLiteral("LINE 5,5 8,9"))) << facts.join('|').toStdString();
}

TEST_F(ShortcutKeysTest, F7WithNoDrawingOpenChangesNothing)
{
  startProgram({});
  key(QStringLiteral("F7"));
  key(QStringLiteral("F8"));
  EXPECT_NE(m_program.state(), QProcess::NotRunning) << m_program.readAllStandardError().toStdString();
  const QString err = QString::fromLocal8Bit(m_program.readAllStandardError());
  EXPECT_FALSE(err.contains(QStringLiteral("rror"))) << err.toStdString();
}
} // namespace noru::test
