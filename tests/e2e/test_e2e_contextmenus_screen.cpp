// Context menus, double-clicks and menu command strings in the program's window on an X server,
// reached the way a user reaches them: real right and double clicks in the drawing (xdotool), a
// pick of the shown entry by its mnemonic, an add-in loaded with -ld. The drawing is a field of
// close horizontal lines, so that a click in the middle of the drawing window picks one of them;
// what the entries ran is read back from the saved drawing by ezdxf.
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include "support/paths.h"
#include "support/program/screenrun.h"
#include "support/program/xscreen.h"

namespace noru::test
{
namespace
{
constexpr int kBoundMs = 30000;
constexpr int kFieldLines = 201;

// 201 lines from y = -50 to 50, each from x = -50 to 50.
const char* const kLineField = "import sys, ezdxf\n"
                               "d = ezdxf.new('R2018')\n"
                               "m = d.modelspace()\n"
                               "for i in range(201):\n"
                               "    y = -50 + i * 0.5\n"
                               "    m.add_line((-50, y), (50, y))\n"
                               "d.saveas(sys.argv[1])\n"
                               "print('made')\n";

class ContextMenuScreenTest : public ScreenRunTest
{
protected:
  void SetUp() override
  {
    ScreenRunTest::SetUp();
    if (!screenReady())
      GTEST_SKIP();
    makeDrawing(kLineField, QStringLiteral("field.dxf"));
    // A first run gives the user a working copy of the installed interface.
    write(QStringLiteral("quit.scr"), "_QUIT\n");
    const RunResult made = run({QStringLiteral("-nologo"), QStringLiteral("-b"), QStringLiteral("quit.scr")},
                               RunOptions{QString(), false, kBoundMs});
    ASSERT_EQ(made.exitCode, 0) << made.err.toStdString();
    customise();
  }

  // The user's group "MAIN" gets a context menu of each mode, a double-click action for lines
  // and a menu "Extra" that no workspace shows.
  void customise()
  {
    QDirIterator files(file(QStringLiteral("appdata")), {QStringLiteral("application.xml")}, QDir::Files,
                       QDirIterator::Subdirectories);
    ASSERT_TRUE(files.hasNext());
    const QString path = files.next();
    QString text = read(path);
    const QString definitions =
      QStringLiteral("<definitions>"
                     "<definition id=\"ID_CTX_CIRCLE\" name=\"Circle 11\" command=\"^C^C_CIRCLE;0,0;11;\" description=\"\"/>"
                     "<definition id=\"ID_CTX_EDIT\" name=\"Circle 22\" command=\"^C^C_CIRCLE;0,0;22;\" description=\"\"/>"
                     "<definition id=\"ID_CTX_CANCEL\" name=\"Cancel\" command=\"^C^C\" description=\"\"/>"
                     "<definition id=\"ID_DBL_LINE\" name=\"Circle 33\" command=\"^C^C_CIRCLE;0,0;33;\" description=\"\"/>"
                     "<definition id=\"ID_EXTRA_MARK\" name=\"Circle 44\" command=\"^C^C_CIRCLE;0,0;44;\" description=\"\"/>");
    const QString contextMenus = QStringLiteral(
      "<context_menus>"
      "<menu UID=\"ctx-default\" name=\"Default\" type=\"2\">"
      "<menu UID=\"ctx-default-circle\" name=\"&amp;Default circle\" definition_ref=\"ID_CTX_CIRCLE\" type=\"2\"/></menu>"
      "<menu UID=\"ctx-edit\" name=\"Edit\" type=\"3\">"
      "<menu UID=\"ctx-edit-circle\" name=\"&amp;Edit circle\" definition_ref=\"ID_CTX_EDIT\" type=\"3\"/></menu>"
      "<menu UID=\"ctx-command\" name=\"Command\" type=\"4\">"
      "<menu UID=\"ctx-command-cancel\" name=\"Cance&amp;l\" definition_ref=\"ID_CTX_CANCEL\" type=\"4\"/></menu>"
      "</context_menus>");
    const QString actions = QStringLiteral(
      "<double_click_actions><action uid=\"dca-line\" name=\"Line\" class=\"LINE\" definition_ref=\"ID_DBL_LINE\"/>"
      "</double_click_actions>");
    const QString extra = QStringLiteral(
      "<menu UID=\"extra-menu\" name=\"E&amp;xtra\" type=\"0\"><aliases><alias Alias=\"EXTRA\"/></aliases>"
      "<menu UID=\"extra-mark\" name=\"&amp;Mark\" definition_ref=\"ID_EXTRA_MARK\" type=\"0\"/></menu></menus>");
    // The shipped menus and actions of these kinds give way to the test's own.
    const auto section = [](const char* tag) {
      return QRegularExpression(QStringLiteral("<%1\\s*/>|<%1>.*</%1>").arg(QLatin1String(tag)),
                                QRegularExpression::DotMatchesEverythingOption);
    };
    ASSERT_TRUE(text.contains(QStringLiteral("<definitions>")));
    ASSERT_TRUE(text.contains(section("context_menus")));
    ASSERT_TRUE(text.contains(section("double_click_actions")));
    text.replace(QStringLiteral("<definitions>"), definitions);
    text.replace(section("context_menus"), contextMenus);
    text.replace(section("double_click_actions"), actions);
    text.replace(text.indexOf(QStringLiteral("</menus>")), 8, extra);
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(text.toUtf8());
  }

  void settle(int ms = 1200) { m_program.waitForFinished(ms); }
  void key(const QString& name)
  {
    xdotool({QStringLiteral("key"), name});
    settle(600);
  }
  // A click of the button in the middle of the line field.
  void clickField(const QString& button, int repeat = 1)
  {
    xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), m_main, QStringLiteral("400"),
             QStringLiteral("300")});
    settle(300);
    QStringList arguments{QStringLiteral("click")};
    if (repeat > 1)
      arguments << QStringLiteral("--repeat") << QString::number(repeat) << QStringLiteral("--delay")
                << QStringLiteral("80");
    xdotool(arguments << button);
    settle();
  }
  // Saves, ends the run and answers the circles of the saved drawing ("CIRCLE x,y r") and the
  // number of its lines.
  QStringList saveAndRead(int& lines)
  {
    const QString saved = file(QStringLiteral("out.dxf"));
    key(QStringLiteral("Escape"));
    key(QStringLiteral("Escape"));
    for (const QString& line : {QStringLiteral("_SAVEAS"), QStringLiteral("DXF"), QStringLiteral("2018"), saved})
      typeLine(line);
    for (int waited = 0; waited < 15000 && !QFileInfo::exists(saved); waited += 250)
      settle(250);
    settle(500);
    const QStringList facts =
      runEzdxf("import sys, ezdxf\n"
               "n = 0\n"
               "for e in ezdxf.readfile(sys.argv[1]).modelspace():\n"
               "    if e.dxftype() == 'CIRCLE':\n"
               "        c = e.dxf.center\n"
               "        print('CIRCLE %g,%g %g' % (c.x, c.y, e.dxf.radius))\n"
               "    elif e.dxftype() == 'LINE':\n"
               "        n += 1\n"
               "        s, t = e.dxf.start, e.dxf.end\n"
               "        if s.y != t.y:\n"
               "            print('LINE %g,%g %g,%g' % (s.x, s.y, t.x, t.y))\n"
               "print('LINES %d' % n)\n",
               {saved});
    lines = -1;
    for (const QString& fact : facts)
      if (fact.startsWith(QStringLiteral("LINES ")))
        lines = fact.mid(6).toInt();
    m_slanted = facts.filter(QStringLiteral("LINE "));
    return facts.filter(QStringLiteral("CIRCLE"));
  }
  void startProgram(const QStringList& extra = {})
  {
    ASSERT_TRUE(startOnScreen(QStringList{QStringLiteral("-nologo")} + extra + QStringList{file(QStringLiteral("field.dxf"))}))
      << errors().toStdString();
    settle(2500);
    typeLine(QStringLiteral("_ZOOM"));
    typeLine(QStringLiteral("_E"));
  }
  // The lines of the saved drawing that are not horizontal.
  QStringList m_slanted;
};
} // namespace

TEST_F(ContextMenuScreenTest, ARightClickShowsTheMenuOfEachStateAndItsEntryRuns)
{
  startProgram();
  // No command, nothing selected: the default menu; its entry draws a circle of radius 11.
  clickField(QStringLiteral("3"));
  key(QStringLiteral("d"));
  settle();
  // A command waits at a prompt with keywords: the command menu offers them; "Close" answers it.
  typeLine(QStringLiteral("_LINE"));
  typeLine(QStringLiteral("0,0"));
  typeLine(QStringLiteral("10,0"));
  typeLine(QStringLiteral("10,10"));
  clickField(QStringLiteral("3"));
  xscreen::grab(m_shots, QStringLiteral("contextmenu-command"));
  key(QStringLiteral("c"));
  // One line picked: the edit menu; its entry draws a circle of radius 22.
  clickField(QStringLiteral("1"));
  clickField(QStringLiteral("3"));
  xscreen::grab(m_shots, QStringLiteral("contextmenu-edit"));
  key(QStringLiteral("e"));
  settle();
  int lines = 0;
  const QStringList circles = saveAndRead(lines);
  EXPECT_EQ(circles, (QStringList{QStringLiteral("CIRCLE 0,0 11"), QStringLiteral("CIRCLE 0,0 22")}))
    << errors().toStdString();
  EXPECT_TRUE(m_slanted.contains(QStringLiteral("LINE 10,10 0,0"))) << m_slanted.join('|').toStdString();
  EXPECT_EQ(lines, kFieldLines + 3) << errors().toStdString();
}

TEST_F(ContextMenuScreenTest, ADoubleClickOnALineRunsTheLinesAction)
{
  startProgram();
  clickField(QStringLiteral("1"), 2);
  settle();
  int lines = 0;
  const QStringList circles = saveAndRead(lines);
  EXPECT_EQ(circles, QStringList{QStringLiteral("CIRCLE 0,0 33")}) << errors().toStdString();
  EXPECT_EQ(lines, kFieldLines);
}

TEST_F(ContextMenuScreenTest, AnAddInsMenuCommandsPutAMenuIntoTheBarAndTakeItOut)
{
  QDir().mkpath(file(QStringLiteral("appdata")));
  const QString module = file(QStringLiteral("appdata/NoruTestMenuAddIn.so"));
  ASSERT_TRUE(QFile::copy(testAddInDir() + QStringLiteral("/NoruTestMenuAddIn.so"), module));
  const QString noted = file(QStringLiteral("menubar.txt"));
  qputenv("NORU_TEST_MENU_FILE", noted.toLocal8Bit());
  startProgram({QStringLiteral("-ld"), module});
  qunsetenv("NORU_TEST_MENU_FILE");
  typeLine(QStringLiteral("MENUADD"));
  settle();
  // The new menu is in the running bar: its mnemonic opens it and its entry runs.
  key(QStringLiteral("alt+x"));
  key(QStringLiteral("m"));
  settle();
  typeLine(QStringLiteral("MENUDROP"));
  settle();
  int lines = 0;
  const QStringList circles = saveAndRead(lines);
  EXPECT_EQ(circles, QStringList{QStringLiteral("CIRCLE 0,0 44")}) << errors().toStdString();
  const QStringList bars = read(noted).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  ASSERT_EQ(bars.size(), 2) << read(noted).toStdString() << errors().toStdString();
  EXPECT_EQ(bars[0], QStringLiteral("add 5000 &File|&Edit|E&xtra|&View|&Insert|&Draw|&Modify|&Tools|&Window|&Help"));
  EXPECT_EQ(bars[1], QStringLiteral("drop 5000 &File|&Edit|&View|&Insert|&Draw|&Modify|&Tools|&Window|&Help"));
}
} // namespace noru::test
