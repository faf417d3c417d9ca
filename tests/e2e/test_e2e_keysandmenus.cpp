// Keys and menus of the group "MAIN" as a user presses them on an X server. An override key:
// with no command running, Shift+A types "A" into the command line; during a command the press
// runs the key's key-down macro and the release its key-up macro, once each. The File menu,
// filled as it opens, lists the recent files, and its "&1" entry opens the drawing the last run
// saved. Keys come from xdotool.
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>

#include <gtest/gtest.h>

#include "support/program/screenrun.h"
#include "support/program/xscreen.h"

namespace noru::test
{
namespace
{
constexpr int kBoundMs = 30000;

class KeysAndMenusTest : public ScreenRunTest
{
protected:
  void SetUp() override
  {
    const QString missing = xscreen::missing();
    if (!missing.isEmpty())
      GTEST_SKIP() << missing.toStdString();
    if (!haveEzdxf())
      GTEST_SKIP() << "needs ezdxf for /usr/bin/python3";
    // This run makes the drawing and gives the user a working copy of the installed interface.
    write(QStringLiteral("make.scr"), "LINE\n0,0\n200,0\n\n_SAVEAS\nDXF\n2018\nplan.dxf\n_EXIT\n");
    const RunResult made = run({QStringLiteral("-nologo"), QStringLiteral("-b"), QStringLiteral("make.scr")},
                               RunOptions{QString(), false, kBoundMs});
    ASSERT_EQ(made.exitCode, 0) << made.err.toStdString();
  }
  QString userFile(const QString& name)
  {
    QDirIterator files(file(QStringLiteral("appdata")), {name}, QDir::Files, QDirIterator::Subdirectories);
    return files.hasNext() ? files.next() : QString();
  }
  // Puts one override key into the user's customisation file, whose group is "MAIN".
  void defineOverrideKey(const QString& key, const QString& down, const QString& up)
  {
    const QString path = userFile(QStringLiteral("application.xml"));
    ASSERT_FALSE(path.isEmpty());
    QString text = read(path);
    ASSERT_TRUE(text.contains(QRegularExpression(QStringLiteral("<group [^>]*name=\"MAIN\""))))
      << text.left(200).toStdString();
    const QString entry = QStringLiteral("<key uid=\"tok-test\" name=\"Test\" description=\"\" accelerator=\"%1\" "
                                         "macrodown=\"%2\" macroup=\"%3\"/>")
                            .arg(key, down, up);
    const QRegularExpression empty(QStringLiteral("<temp_override_keys\\s*/>"));
    if (text.contains(empty))
      text.replace(empty, QStringLiteral("<temp_override_keys>") + entry + QStringLiteral("</temp_override_keys>"));
    else
      text.replace(QStringLiteral("<temp_override_keys>"), QStringLiteral("<temp_override_keys>") + entry);
    ASSERT_TRUE(text.contains(entry)) << text.toStdString();
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(text.toUtf8());
  }

  // Puts the recent files' entry into the user's File menu, before Exit.
  void addRecentFilesToFileMenu()
  {
    const QString path = userFile(QStringLiteral("application.xml"));
    ASSERT_FALSE(path.isEmpty());
    QString text = read(path);
    // The shipped File menu may list them already.
    if (text.contains(QStringLiteral("definition_ref=\"menu_MRU\"")))
      return;
    const QString definitions = QStringLiteral("<definitions>");
    const QRegularExpression exit(QStringLiteral("<menu [^>]*definition_ref=\"ID_QUIT\"[^>]*/>"));
    ASSERT_TRUE(text.contains(definitions) && text.contains(exit)) << text.toStdString();
    text.replace(definitions, definitions + QStringLiteral("<definition id=\"menu_MRU\" name=\"Recent files\" command=\"\"/>"));
    const QString exitItem = exit.match(text).captured();
    text.replace(exitItem, QStringLiteral("<menu UID=\"mru-test\" name=\"Recent\" definition_ref=\"menu_MRU\" type=\"0\"/>") +
                             exitItem);
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(text.toUtf8());
  }
  // Ends the run after the given lines and answers whether it ended, with what it wrote.
  bool finishWith(const QStringList& lines, QString& report)
  {
    for (const QString& line : lines)
      typeLine(line);
    const bool ended = m_program.state() == QProcess::NotRunning || m_program.waitForFinished(kBoundMs);
    if (!ended) {
      xscreen::grab(folder(), QStringLiteral("stuck"));
      m_program.kill();
      m_program.waitForFinished(5000);
    }
    report = QString::fromLocal8Bit(m_program.readAllStandardOutput()) +
             QString::fromLocal8Bit(m_program.readAllStandardError());
    return ended && m_program.exitStatus() == QProcess::NormalExit && m_program.exitCode() == 0;
  }

  void startProgram(const QStringList& arguments)
  {
    ASSERT_TRUE(startOnScreen(QStringList{QStringLiteral("-nologo")} + arguments)) << errors().toStdString();
    settle();
  }
  void settle() { m_program.waitForFinished(1500); }
  void key(const QString& name)
  {
    xdotool({QStringLiteral("mousemove"), QStringLiteral("2"), QStringLiteral("2")});
    xdotool({QStringLiteral("key"), name});
    settle();
  }
};
} // namespace

TEST_F(KeysAndMenusTest, ShiftATypesWithoutACommandAndRunsItsMacrosDuringOne)
{
  defineOverrideKey(QStringLiteral("Shift+A"), QStringLiteral("15,15"), QStringLiteral("25,5"));
  startProgram({QStringLiteral("plan.dxf")});

  // No command runs: the key is the letter, and "A" + "UNITS" names the variable AUNITS.
  key(QStringLiteral("shift+a"));
  typeLine(QStringLiteral("UNITS"));
  typeLine(QStringLiteral("1"));
  // During LINE the press answers the point prompt with 15,15 and the release with 25,5.
  typeLine(QStringLiteral("LINE"));
  typeLine(QStringLiteral("10,10"));
  key(QStringLiteral("shift+a"));
  typeLine(QString());
  QString out;
  ASSERT_TRUE(finishWith({QStringLiteral("_SAVEAS"), QStringLiteral("DXF"), QStringLiteral("2018"),
                          QStringLiteral("out.dxf"), QStringLiteral("_EXIT")},
                         out))
    << out.toStdString();

  const QStringList facts = ezdxfFacts(file(QStringLiteral("out.dxf")));
  EXPECT_TRUE(facts.contains(QStringLiteral("LINE 10,10 15,15"))) << facts.join('|').toStdString() << out.toStdString();
  EXPECT_TRUE(facts.contains(QStringLiteral("LINE 15,15 25,5"))) << facts.join('|').toStdString() << out.toStdString();
  EXPECT_EQ(facts.filter(QStringLiteral("LINE")).size(), 3) << facts.join('|').toStdString();
  const QStringList units = runEzdxf("import sys, ezdxf\n"
                                     "print(ezdxf.readfile(sys.argv[1]).header.get('$AUNITS', 0))\n",
                                     {file(QStringLiteral("out.dxf"))});
  EXPECT_EQ(units, QStringList{QStringLiteral("1")}) << out.toStdString();
}

TEST_F(KeysAndMenusTest, TheFileMenuListsTheRecentFileAndItsEntryOpensIt)
{
  addRecentFilesToFileMenu();
  // No drawing open: the menu is the only way to the last run's drawing.
  startProgram({});
  key(QStringLiteral("alt+f"));
  key(QStringLiteral("1"));
  QString report;
  ASSERT_TRUE(finishWith({QStringLiteral("_SAVEAS"), QStringLiteral("DXF"), QStringLiteral("2018"),
                          QStringLiteral("out.dxf"), QStringLiteral("_EXIT")},
                         report))
    << report.toStdString();
  const QStringList facts = ezdxfFacts(file(QStringLiteral("out.dxf")));
  EXPECT_TRUE(facts.contains(QStringLiteral("LINE 0,0 200,0"))) << facts.join('|').toStdString() << report.toStdString();
}
} // namespace noru::test
