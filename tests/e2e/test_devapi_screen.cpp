// The command an add-in registers through the developer API, and entmod with U, typed at the
// command line of the program's window as a user types it.
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include "support/paths.h"
#include "support/program/screenrun.h"

namespace
{
using namespace noru::test;

// Covers by typing what a script does elsewhere: the elevation is set, the add-in's command draws,
// and the saved drawing is read back with its z values.
TEST_F(ScreenRunTest, AnAddInsCommandTypedDrawsAtTheElevation)
{
  if (!screenReady())
    return;
  QDir().mkpath(file(QStringLiteral("appdata")));
  const QString module = file(QStringLiteral("appdata/NoruTestApiAddIn.so"));
  // The copy has to be in place before the start, because -ld names it. QFile::copy does not
  // overwrite, so a file already there would fail the test here.
  ASSERT_TRUE(QFile::copy(testAddInDir() + QStringLiteral("/NoruTestApiAddIn.so"), module));
  ASSERT_TRUE(startOnScreen({QStringLiteral("-nologo"), QStringLiteral("-ld"), module})) << errors().toStdString();
  // Used as a pause that gives the window time to be ready for keys. It ends early only if the
  // program quits.
  m_program.waitForFinished(1500);
  const QString saved = file(QStringLiteral("typed.dxf"));
  // With FILEDIA at 0 _SAVEAS asks on the command line instead of opening a dialog, so the format,
  // the version and the path can be typed as its answers.
  for (const QString& line : {QStringLiteral("(setvar \"FILEDIA\" 0)"), QStringLiteral("(setvar \"ELEVATION\" 5.0)"),
                              QStringLiteral("APILINE"), QStringLiteral("_SAVEAS"), QStringLiteral("DXF"),
                              QStringLiteral("2018"), saved})
    typeLine(line);
  // Looks for the file every 250 ms, for about 15 seconds at most. If the program has ended, the
  // waits return at once and the loop runs out quickly.
  for (int waited = 0; waited < 15000 && !QFileInfo::exists(saved); waited += 250)
    m_program.waitForFinished(250);
  ASSERT_TRUE(QFileInfo::exists(saved)) << errors().toStdString();
  // The file exists from the moment it is created, perhaps before it is fully written; this leaves
  // time for the rest before ezdxf reads it.
  m_program.waitForFinished(500);
  const QStringList lines = runEzdxf("import sys, ezdxf\n"
                                     "for e in ezdxf.readfile(sys.argv[1]).modelspace():\n"
                                     "    if e.dxftype() == 'LINE':\n"
                                     "        s, t = e.dxf.start, e.dxf.end\n"
                                     "        print('LINE %g,%g,%g %g,%g,%g' % (s.x, s.y, s.z, t.x, t.y, t.z))\n",
                                     {saved});
  // Exactly one row: APILINE was typed once, and both ends lie at z 5.
  EXPECT_EQ(lines, QStringList{QStringLiteral("LINE 1,2,5 6,8,5")}) << errors().toStdString();
}
// Typed at the command line: two entmods of one line add up, and U takes back only the last
// evaluation (the colour), never the line drawn before it.
TEST_F(ScreenRunTest, TypedEntmodsAddUpAndUTakesBackTheLastEvaluation)
{
  if (!screenReady())
    return;
  ASSERT_TRUE(startOnScreen({QStringLiteral("-nologo")})) << errors().toStdString();
  m_program.waitForFinished(1500);
  const QString saved = file(QStringLiteral("entmod.dxf"));
  // The empty string is a bare Enter that ends LINE after its one segment. The three entmods are
  // three evaluations, and the single _U follows the one that set colour 1.
  for (const QString& line :
       {QStringLiteral("(setvar \"FILEDIA\" 0)"), QStringLiteral("_LINE"), QStringLiteral("0,0"),
        QStringLiteral("10,0"), QString(), QStringLiteral("(setq e (entlast))"),
        QStringLiteral("(entmod (subst (list 10 5.0 5.0 0.0) (assoc 10 (entget e)) (entget e)))"),
        QStringLiteral("(entmod (subst (list 11 20.0 5.0 0.0) (assoc 11 (entget e)) (entget e)))"),
        QStringLiteral("(entmod (append (entget e) '((62 . 1))))"), QStringLiteral("_U"),
        QStringLiteral("_SAVEAS"), QStringLiteral("DXF"), QStringLiteral("2018"), saved})
    typeLine(line);
  for (int waited = 0; waited < 15000 && !QFileInfo::exists(saved); waited += 250)
    m_program.waitForFinished(250);
  ASSERT_TRUE(QFileInfo::exists(saved)) << errors().toStdString();
  m_program.waitForFinished(500);
  // Rows are not filtered by type, so an entity left behind by mistake would show up or, having no
  // start and end, make the reading fail.
  const QStringList lines = runEzdxf("import sys, ezdxf\n"
                                     "for e in ezdxf.readfile(sys.argv[1]).modelspace():\n"
                                     "    s, t = e.dxf.start, e.dxf.end\n"
                                     "    print('%s %g,%g %g,%g %d' % (e.dxftype(), s.x, s.y, t.x, t.y, e.dxf.color))\n",
                                     {saved});
  // The ends 5,5 and 20,5 are from the first two entmods, and 256 shows that colour 1 is gone.
  EXPECT_EQ(lines, QStringList{QStringLiteral("LINE 5,5 20,5 256")}) << errors().toStdString();
}

TEST_F(ScreenRunTest, AClickInTheDrawingReachesTheAddInsMouseHook)
{
  if (!screenReady())
    return;
  QDir().mkpath(file(QStringLiteral("appdata")));
  const QString module = file(QStringLiteral("appdata/NoruTestApiAddIn.so"));
  ASSERT_TRUE(QFile::copy(testAddInDir() + QStringLiteral("/NoruTestApiAddIn.so"), module));
  // The add-in's hook reports through this file, so its appearance is the sign that the click
  // arrived.
  const QString heard = file(QStringLiteral("hooked.txt"));
  // A process gets its environment when it starts, so the variable is needed only around the
  // start. It is removed before the ASSERT, which could leave the test early and pass the setting
  // on to programs started later.
  qputenv("NORU_TEST_HOOK_FILE", heard.toLocal8Bit());
  const bool started = startOnScreen({QStringLiteral("-nologo"), QStringLiteral("-ld"), module});
  qunsetenv("NORU_TEST_HOOK_FILE");
  ASSERT_TRUE(started) << errors().toStdString();
  m_program.waitForFinished(1500);
  // Without PICKFIRST a left click while no command runs is the hook's.
  typeLine(QStringLiteral("(setvar \"PICKFIRST\" 0)"));
  // The position is counted from the window's own corner, so it does not depend on where the
  // window stands on the screen. The pointer has to be there before the click, which goes to
  // whatever lies under it.
  xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), m_main, QStringLiteral("400"), QStringLiteral("300")});
  xdotool({QStringLiteral("click"), QStringLiteral("1")});
  for (int waited = 0; waited < 10000 && !QFileInfo::exists(heard); waited += 250)
    m_program.waitForFinished(250);
  ASSERT_TRUE(QFileInfo::exists(heard)) << errors().toStdString();
  // 1 is the left button and 32 the value of SHORTCUTMENU while the hook runs. Only the first line
  // is compared; the rest is not checked.
  EXPECT_TRUE(read(heard).startsWith(QStringLiteral("1 32\n"))) << read(heard).toStdString();
}
} // namespace
