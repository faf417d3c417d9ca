// Aliases typed into the program's window on an X server with real key presses: in a fresh
// user-data folder "l" completed with Tab starts LINE, "C" starts CIRCLE, and "sc" completed with
// Tab to the alias SCR runs a script whose L draws another line; the drawing saved from the
// command line holds them as ezdxf reads them.
#include <QFileInfo>

#include <gtest/gtest.h>

#include "support/program/screenrun.h"
#include "support/program/xscreen.h"

namespace
{
using namespace noru::test;

class AliasScreenTest : public ScreenRunTest
{};

TEST_F(AliasScreenTest, TypedAndTabCompletedAliasesDrawALineAndACircle)
{
  if (!screenReady())
    return;
  ASSERT_TRUE(startOnScreen({QStringLiteral("-nologo")})) << errors().toStdString();
  // The new drawing and its command line take a moment after the window shows.
  m_program.waitForFinished(2000);

  write(QStringLiteral("more.scr"), "L\n20,0\n30,0\n\n");
  const auto completed = [this](const char* typed) {
    xdotool(
      {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"), QString::fromLatin1(typed)});
    xdotool({QStringLiteral("key"), QStringLiteral("Tab")});
    typeLine(QString());
  };
  // The script's name is typed, not asked for in a dialog.
  for (const char* line : {"FILEDIA", "0"})
    typeLine(QString::fromLatin1(line));
  // Tab on "l" shows the first name that begins with it, the alias L.
  completed("l");
  for (const char* line : {"0,0", "10,0", "", "C", "5,5", "2"})
    typeLine(QString::fromLatin1(line));
  // No command begins with "SC": only the completed alias runs the script.
  completed("sc");
  typeLine(file(QStringLiteral("more.scr")));
  // The script lies outside the trusted folders: the user agrees to load it.
  m_program.waitForFinished(1000);
  xscreen::grab(m_shots, QStringLiteral("alias-scr-asks"));
  xdotool({QStringLiteral("key"), QStringLiteral("alt+y")});
  m_program.waitForFinished(1500);
  xscreen::grab(m_shots, QStringLiteral("alias-scr-ran"));
  // Once the script has run, a box waits for the user again instead of taking its default.
  typeLine(QStringLiteral("(alert \"after the script\")"));
  m_program.waitForFinished(1500);
  xscreen::grab(m_shots, QStringLiteral("alias-alert-after-scr"));
  xdotool({QStringLiteral("key"), QStringLiteral("Return")});
  m_program.waitForFinished(1000);
  for (const char* line : {"_SAVEAS", "DXF", "2018", "out.dxf", "_EXIT"})
    typeLine(QString::fromLatin1(line));
  if (m_program.state() != QProcess::NotRunning) {
    ASSERT_TRUE(m_program.waitForFinished(kBoundMs)) << errors().toStdString();
  }
  EXPECT_EQ(m_program.exitStatus(), QProcess::NormalExit) << errors().toStdString();
  EXPECT_EQ(m_program.exitCode(), 0) << errors().toStdString();
  EXPECT_FALSE(errors().contains(QStringLiteral("Unrecognized command"))) << errors().toStdString();
  // An unanswered box writes "noru (message, title): text"; a shown one only its log line.
  EXPECT_FALSE(errors().contains(QStringLiteral("noru (message"))) << "a box took its default";

  ASSERT_TRUE(QFileInfo::exists(file(QStringLiteral("out.dxf")))) << errors().toStdString();
  const QStringList found = runEzdxf("import sys, ezdxf\n"
                                     "d = ezdxf.readfile(sys.argv[1])\n"
                                     "for e in d.modelspace():\n"
                                     "    if e.dxftype() == 'LINE':\n"
                                     "        s, t = e.dxf.start, e.dxf.end\n"
                                     "        print('LINE %g,%g %g,%g' % (s.x, s.y, t.x, t.y))\n"
                                     "    elif e.dxftype() == 'CIRCLE':\n"
                                     "        c = e.dxf.center\n"
                                     "        print('CIRCLE %g,%g %g' % (c.x, c.y, e.dxf.radius))\n"
                                     "    else:\n"
                                     "        print(e.dxftype())\n",
                                     {file(QStringLiteral("out.dxf"))});
  EXPECT_EQ(found, (QStringList{QStringLiteral("LINE 0,0 10,0"), QStringLiteral("CIRCLE 5,5 2"),
                                QStringLiteral("LINE 20,0 30,0")}))
    << errors().toStdString();
}
} // namespace
