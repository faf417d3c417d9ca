// Playback on an X server: a playback error shows its question and No stops the playback there,
// and Escape at a prompt the macro does not answer ends the playback; the drawing keeps what was
// played before (read back by ezdxf).
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include "support/program/screenrun.h"
#include "support/program/xscreen.h"

namespace
{
using namespace noru::test;

// Drives the running program with typed lines, keys and mouse clicks, and judges playback by the
// drawing it leaves behind. The first two tests write a macro file into appdata/Actions before the
// program starts; the third has the program record one itself. Each test then types the macro's
// name, saves out.dxf, exits the program and reads the entities back. The steps are paced by fixed
// pauses, so each key has to be sent after the prompt it is meant for has had time to appear.
class ActionMacroScreenTest : public ScreenRunTest
{
protected:
  QStringList entities()
  {
    return runEzdxf("import sys, ezdxf\n"
                    "d = ezdxf.readfile(sys.argv[1])\n"
                    "for e in d.modelspace():\n"
                    "    if e.dxftype() == 'LINE':\n"
                    "        s, t = e.dxf.start, e.dxf.end\n"
                    "        print('LINE %g,%g %g,%g' % (s.x, s.y, t.x, t.y))\n"
                    "    else:\n"
                    "        print(e.dxftype())\n",
                    {file(QStringLiteral("out.dxf"))});
  }
};

TEST_F(ActionMacroScreenTest, AnsweringNoStopsThePlaybackAndKeepsTheDrawing)
{
  if (!screenReady())
    return;
  // A line, a failed answer, then a circle that must not be drawn.
  const QString actions = file(QStringLiteral("appdata/Actions"));
  // QFile::open does not create folders, so the path has to exist before the macro is written.
  ASSERT_TRUE(QDir().mkpath(actions));
  QFile macro(actions + QStringLiteral("/err.am"));
  ASSERT_TRUE(macro.open(QIODevice::WriteOnly));
  // The failed input stands after the closing tag of _LINE, so the line is complete when the error
  // comes. The circle has both its inputs, so only a stopped playback can keep it out of the
  // drawing. The name typed later is the name attribute, not the file name.
  macro.write("<macro name=\"ERRMAC\">\n"
              "    <action type=\"command\" name=\"_LINE\">\n"
              "        <action type=\"input\" mode=\"0\" return_status=\"5100\" "
              "result=\"AAATkQAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA==\"/>\n"
              "        <action type=\"input\" mode=\"0\" return_status=\"5100\" "
              "result=\"AAATkUAkAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA==\"/>\n"
              "        <action type=\"input\" mode=\"7\" return_status=\"-5005\" result=\"AAATjQAAAAA=\"/>\n"
              "    </action>\n"
              "    <action type=\"input\" mode=\"0\" return_status=\"-5001\"/>\n"
              "    <action type=\"command\" name=\"_CIRCLE\">\n"
              "        <action type=\"input\" mode=\"0\" return_status=\"5100\" "
              "result=\"AAATkQAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA==\"/>\n"
              "        <action type=\"input\" mode=\"6\" return_status=\"5100\" result=\"AAATjQAAAAIANQ==\"/>\n"
              "    </action>\n"
              "</macro>\n");
  // Closing flushes the buffered text, so the program started next finds the whole macro on disk.
  macro.close();

  ASSERT_TRUE(startOnScreen({QStringLiteral("-nologo")})) << errors().toStdString();
  // Used as a pause: it waits up to two seconds and returns sooner only if the program ends. The
  // result is ignored because the program is expected to keep running.
  m_program.waitForFinished(2000);
  typeLine(QStringLiteral("ERRMAC"));
  m_program.waitForFinished(1500);
  xscreen::grab(m_shots, QStringLiteral("actionmacro-error-asks"));
  xdotool({QStringLiteral("key"), QStringLiteral("alt+n")});
  m_program.waitForFinished(1500);
  xscreen::grab(m_shots, QStringLiteral("actionmacro-error-no"));
  // The lines after _SAVEAS answer its prompts in turn: format, version, file name. _EXIT comes
  // last, once the file is written.
  for (const char* line : {"_SAVEAS", "DXF", "2018", "out.dxf", "_EXIT"})
    typeLine(QString::fromLatin1(line));
  // waitForFinished returns false for a process that has already ended, so without this check a
  // quick exit would fail the assertion.
  if (m_program.state() != QProcess::NotRunning) {
    ASSERT_TRUE(m_program.waitForFinished(kBoundMs)) << errors().toStdString();
  }
  EXPECT_EQ(m_program.exitStatus(), QProcess::NormalExit) << errors().toStdString();

  ASSERT_TRUE(QFileInfo::exists(file(QStringLiteral("out.dxf")))) << errors().toStdString();
  const QStringList found = runEzdxf("import sys, ezdxf\n"
                                     "d = ezdxf.readfile(sys.argv[1])\n"
                                     "for e in d.modelspace():\n"
                                     "    if e.dxftype() == 'LINE':\n"
                                     "        s, t = e.dxf.start, e.dxf.end\n"
                                     "        print('LINE %g,%g %g,%g' % (s.x, s.y, t.x, t.y))\n"
                                     "    else:\n"
                                     "        print(e.dxftype())\n",
                                     {file(QStringLiteral("out.dxf"))});
  // Comparing the whole list checks both halves at once: the line played before the error is kept,
  // and a played circle would add a second entry.
  EXPECT_EQ(found, QStringList{QStringLiteral("LINE 0,0 10,0")}) << errors().toStdString();
}

TEST_F(ActionMacroScreenTest, EscapeAtAnUnansweredPromptEndsThePlayback)
{
  if (!screenReady())
    return;
  // A line whose second point the macro does not hold, then a circle.
  const QString actions = file(QStringLiteral("appdata/Actions"));
  ASSERT_TRUE(QDir().mkpath(actions));
  QFile macro(actions + QStringLiteral("/open.am"));
  ASSERT_TRUE(macro.open(QIODevice::WriteOnly));
  // _LINE closes after a single input, so its next prompt finds no answer in the macro. The circle
  // is again complete and would be drawn if playback went on.
  macro.write("<macro name=\"OPENMAC\">\n"
              "    <action type=\"command\" name=\"_LINE\">\n"
              "        <action type=\"input\" mode=\"0\" return_status=\"5100\" "
              "result=\"AAATkQAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA==\"/>\n"
              "    </action>\n"
              "    <action type=\"command\" name=\"_CIRCLE\">\n"
              "        <action type=\"input\" mode=\"0\" return_status=\"5100\" "
              "result=\"AAATkQAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA==\"/>\n"
              "        <action type=\"input\" mode=\"6\" return_status=\"5100\" result=\"AAATjQAAAAIANQ==\"/>\n"
              "    </action>\n"
              "</macro>\n");
  macro.close();

  ASSERT_TRUE(startOnScreen({QStringLiteral("-nologo")})) << errors().toStdString();
  m_program.waitForFinished(2000);
  typeLine(QStringLiteral("OPENMAC"));
  m_program.waitForFinished(1000);
  xscreen::grab(m_shots, QStringLiteral("actionmacro-waits"));
  // Only the first point has been given at this prompt, so cancelling leaves no segment behind.
  xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
  m_program.waitForFinished(1000);
  xscreen::grab(m_shots, QStringLiteral("actionmacro-escaped"));
  for (const char* line : {"_SAVEAS", "DXF", "2018", "out.dxf", "_EXIT"})
    typeLine(QString::fromLatin1(line));
  if (m_program.state() != QProcess::NotRunning) {
    ASSERT_TRUE(m_program.waitForFinished(kBoundMs)) << errors().toStdString();
  }
  EXPECT_EQ(m_program.exitStatus(), QProcess::NormalExit) << errors().toStdString();
  ASSERT_TRUE(QFileInfo::exists(file(QStringLiteral("out.dxf")))) << errors().toStdString();
  // The empty list covers both commands: one point draws no line, and a played circle would give
  // "CIRCLE".
  EXPECT_EQ(entities(), QStringList()) << "the circle after the cancel is not played";
}

// The recorder watches the input engine while the user clicks: the clicked points are recorded
// and play back to the same line.
TEST_F(ActionMacroScreenTest, PointsClickedWhileRecordingPlayBackToTheSameLine)
{
  if (!screenReady())
    return;
  ASSERT_TRUE(QDir().mkpath(file(QStringLiteral("appdata/Actions"))));
  ASSERT_TRUE(startOnScreen({QStringLiteral("-nologo")})) << errors().toStdString();
  m_program.waitForFinished(2000);
  // Recording starts before _LINE so that the command itself goes into the macro along with its
  // points.
  typeLine(QStringLiteral("_ACTRECORD"));
  typeLine(QStringLiteral("_LINE"));
  m_program.waitForFinished(600);
  // Positions in pixels relative to the main window. Their drawing coordinates are not known here,
  // so the test later compares the two lines with each other instead of with fixed numbers.
  for (const char* at : {"300 250", "500 350"}) {
    const QStringList xy = QString::fromLatin1(at).split(QLatin1Char(' '));
    xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), m_main, xy[0], xy[1]});
    m_program.waitForFinished(300);
    xdotool({QStringLiteral("click"), QStringLiteral("1")});
    m_program.waitForFinished(600);
  }
  xscreen::grab(m_shots, QStringLiteral("actionmacro-clicked"));
  // Ends the prompt for a further point; otherwise _ACTSTOP would be typed into the running _LINE.
  xdotool({QStringLiteral("key"), QStringLiteral("Return")});
  m_program.waitForFinished(600);
  typeLine(QStringLiteral("_ACTSTOP"));
  // Here the word answers the prompt for the macro's name; typed again below, it is the command
  // that plays the macro.
  typeLine(QStringLiteral("CLICKED"));
  m_program.waitForFinished(1000);
  typeLine(QStringLiteral("CLICKED"));
  m_program.waitForFinished(1500);
  for (const char* line : {"_SAVEAS", "DXF", "2018", "out.dxf", "_EXIT"})
    typeLine(QString::fromLatin1(line));
  if (m_program.state() != QProcess::NotRunning) {
    ASSERT_TRUE(m_program.waitForFinished(kBoundMs)) << errors().toStdString();
  }
  EXPECT_EQ(m_program.exitStatus(), QProcess::NormalExit) << errors().toStdString();

  QFile saved(file(QStringLiteral("appdata/Actions/CLICKED.am")));
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly)) << errors().toStdString();
  const QString xml = QString::fromUtf8(saved.readAll());
  int clicked = 0;
  // Adds one for each line of text holding all three attributes, in whatever order, so the count
  // relies on every input action standing on its own line. Two clicks give 2.
  for (const QString& line : xml.split(QLatin1Char('\n')))
    clicked += line.contains(QStringLiteral("type=\"input\"")) && line.contains(QStringLiteral("mode=\"0\"")) &&
               line.contains(QStringLiteral("return_status=\"5100\""));
  EXPECT_EQ(clicked, 2) << xml.toStdString();
  ASSERT_TRUE(QFileInfo::exists(file(QStringLiteral("out.dxf")))) << errors().toStdString();
  const QStringList found = entities();
  // Stops the test before found[0] and found[1] are read from a shorter list. The two entries are
  // the recorded line and the played one.
  ASSERT_EQ(found.size(), 2) << found.join(QLatin1Char('|')).toStdString();
  EXPECT_TRUE(found[0].startsWith(QStringLiteral("LINE "))) << found[0].toStdString();
  // The texts carry six significant digits, so smaller differences pass: 12.34567 and 12.34568
  // both print as 12.3457.
  EXPECT_EQ(found[1], found[0]) << "the played line lies on the recorded one";
}
} // namespace
