// The status bar in the program on an X server (xvfb-run, label gl), with real pointer input from
// xdotool: the program's own hosts, started as its entry starts them, open a drawing made by
// ezdxf; the bar shows the drafting toggles, a real click on a toggle changes its variable (shown
// by SETVAR typed afterwards), the coordinates follow the pointer over the drawing and MODEMACRO
// set in a script shows its evaluated text.
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QProcess>
#include <QStandardPaths>
#include <QTextDocument>
#include <QToolButton>

#include <gtest/gtest.h>

#include "app/program/commandline/runningprogram.h"
#include "cvyfiledata.h"
#include "mainwindow/cvystatusbarimpl.h"
#include "support/program/programrun.h"
#include "support/program/xscreen.h"

namespace
{
using namespace noru::test;
using noru::test::program::processUntil;
using noru::test::program::RunningProgram;

using noru::test::xscreen::xdotool;

// Takes screen coordinates, not widget ones, so callers pass a point through mapToGlobal first.
// With --sync, xdotool returns only once the pointer has moved, so whatever follows acts at the
// new place.
bool moveTo(const QPoint& global)
{
  return xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(global.x()),
                  QString::number(global.y())});
}

// The button press carries no position of its own and lands wherever the pointer is, hence the
// move first; if the move fails, nothing is clicked and the result is false.
bool clickAt(const QPoint& global)
{
  return moveTo(global) && xdotool({QStringLiteral("click"), QStringLiteral("1")});
}

class StatusBarScreenTest : public ProgramRunTest
{};

TEST_F(StatusBarScreenTest, TogglesShowAndClickThroughToTheirVariablesAndTheMacroIsEvaluated)
{
  // xdotool drives the pointer of an X server, so under another Qt platform its events would not
  // reach these widgets; the test is then skipped, not failed.
  if (QGuiApplication::platformName() != QLatin1String("xcb") ||
      QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
    GTEST_SKIP() << "needs an X display and xdotool";
  if (!haveEzdxf())
    GTEST_SKIP() << "needs ezdxf for /usr/bin/python3";
  const QString plan = file(QStringLiteral("a.dxf"));
  // The script prints "made" only after saveas has returned, so matching its output also shows
  // that the drawing was written.
  ASSERT_EQ(runEzdxf("import sys, ezdxf\n"
                     "d = ezdxf.new('R2018')\n"
                     "d.modelspace().add_line((0, 0), (100, 100))\n"
                     "d.saveas(sys.argv[1])\n"
                     "print('made')\n",
                     {plan}),
            QStringList{QStringLiteral("made")});

  RunningProgram program;
  ASSERT_TRUE(program.window);
  ASSERT_TRUE(
    processUntil([&] { return program.activeDocument() && program.activeDocument()->GetVyDatabase(); }));
  CVyMainWindowImpl& window = *program.window;
  window.setGeometry(20, 20, 1400, 850);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 10000));

  // Each newline enters one answer: the first the command name, the second the path it asks for.
  program.hub.SendStringToExecute(
    CVyString(QStringLiteral("_OPEN\n%1\n").arg(QDir::toNativeSeparators(plan))));
  CVyDocument* document = nullptr;
  // The start-up document already has a database, so having one proves nothing here; the file path
  // tells the opened drawing apart. The active document is fetched anew on each poll, and the last
  // one stays in the variable for the output and window checks below.
  ASSERT_TRUE(processUntil([&] {
    document = program.activeDocument();
    CVyDatabase* database = document ? document->GetVyDatabase() : nullptr;
    return database && database->GetFileData() &&
           database->GetFileData()->GetFilePath().toQString().endsWith(QLatin1String("a.dxf"));
  }));
  auto* bar = dynamic_cast<CVyStatusBarImpl*>(window.GetStatusBar());
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(window.statusBar(), bar);
  // These are object names, which is what findChild matches, not the texts on the buttons.
  for (const char* name : {"SNAP", "GRID", "ORTHO", "POLAR", "ESNAP", "ETRACK", "QINPUT", "LWT", "MODEL"}) {
    auto* toggle = bar->findChild<QToolButton*>(QString::fromLatin1(name));
    ASSERT_NE(toggle, nullptr) << name;
    EXPECT_TRUE(processUntil([&] { return toggle->isVisible(); })) << name;
  }

  auto* snap = bar->findChild<QToolButton*>(QStringLiteral("SNAP"));
  // Were the toggle already on, the wait after the click would pass without the click having done
  // anything.
  ASSERT_FALSE(snap->isChecked());
  // A real click goes to the topmost widget at that point, so wait until nothing covers the
  // button.
  ASSERT_TRUE(
    processUntil([&] { return QApplication::widgetAt(snap->mapToGlobal(snap->rect().center())) == snap; }));
  ASSERT_TRUE(clickAt(snap->mapToGlobal(snap->rect().center())));
  ASSERT_TRUE(processUntil([&] { return snap->isChecked(); }));

  QTextDocument* output = CVyCommandWindow::GetDockedWindow()->OutputContent(document);
  ASSERT_NE(output, nullptr);
  EXPECT_TRUE(processUntil([&] { return output->toPlainText().contains(QLatin1String("<Snap On>")); }))
    << output->toPlainText().toStdString();
  // SETVAR shows the current value in angle brackets, and the empty line after the name keeps it,
  // so the query reads SNAPMODE without changing it.
  program.hub.SendStringToExecute(CVyString(QStringLiteral("SETVAR\nSNAPMODE\n\n")));
  EXPECT_TRUE(processUntil([&] { return output->toPlainText().contains(QLatin1String("SNAPMODE <1>")); }))
    << output->toPlainText().toStdString();

  auto* quick = bar->findChild<QToolButton*>(QStringLiteral("QINPUT"));
  ASSERT_TRUE(quick->isChecked()) << "DYNMODE starts at 3";
  ASSERT_TRUE(clickAt(quick->mapToGlobal(quick->rect().center())));
  ASSERT_TRUE(processUntil([&] { return !quick->isChecked(); }));
  program.hub.SendStringToExecute(CVyString(QStringLiteral("SETVAR\nDYNMODE\n\n")));
  // Switching off flips the sign, from 3 to -3, so the value still tells which modes were on.
  EXPECT_TRUE(processUntil([&] { return output->toPlainText().contains(QLatin1String("DYNMODE <-3>")); }))
    << output->toPlainText().toStdString();

  // The coordinates follow the pointer over the drawing.
  auto* documentWindow = dynamic_cast<CVyDocumentWindowImpl*>(document->GetVyDocumentWindow());
  ASSERT_NE(documentWindow, nullptr);
  QWidget* area = documentWindow->GetOverallWindow();
  ASSERT_NE(area, nullptr);
  QLabel* coordinates = bar->CoordinateLabel();
  ASSERT_TRUE(moveTo(area->mapToGlobal(area->rect().center())));
  // Wait for a first reading before storing it; against an empty text, the label merely being
  // filled would count as following the pointer.
  ASSERT_TRUE(processUntil([&] { return !coordinates->text().trimmed().isEmpty(); }));
  const QString first = coordinates->text();
  // Qt's y grows downward, so this is 120 pixels right and 80 up from the centre.
  ASSERT_TRUE(moveTo(area->mapToGlobal(area->rect().center() + QPoint(120, -80))));
  EXPECT_TRUE(processUntil([&] { return coordinates->text() != first; })) << first.toStdString();

  // MODEMACRO set on the command line shows its evaluated text.
  program.hub.SendStringToExecute(CVyString(QStringLiteral("MODEMACRO\nLines:$(+,20,22)\n")));
  // The whole text must match: "Lines:" is kept literally and $(+,20,22) becomes 42, so an
  // unevaluated macro fails.
  EXPECT_TRUE(processUntil([&] { return bar->MessageLabel()->text() == QLatin1String("Lines:42"); }))
    << bar->MessageLabel()->text().toStdString() << "\n"
    << output->toPlainText().right(600).toStdString();
}
} // namespace
