// The old palette frames in the program on an X server (xvfb-run, label gl): a batch run of noru
// saves DEBUGMODE2 with the bit that chooses them in the profile; the program's own hosts, started
// as its entry starts them on that profile, show the Properties and Tool Matrix palettes docked
// right as tabs in the old frames with their vertical title bar. A real right click on the pin
// (xdotool) opens its menu with "Auto-hide All", "Dock Left" and "Close", and a real click on
// "Dock Left" moves the palette to the left edge of the window.
#include <QGuiApplication>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTimer>

#include <gtest/gtest.h>

#include "app/program/commandline/runningprogram.h"
#include "docking/oldcvydockwidgetwin.h"
#include "docking/oldcvypalettetitlebarwidget.h"
#include "support/program/programrun.h"

namespace
{
using namespace noru::test;
using noru::test::program::processUntil;
using noru::test::program::RunningProgram;

OldCVyDockWidgetWin* oldFrameNamed(CVyMainWindowImpl& window, const wchar_t* name)
{
  for (CVyDockWidgetImpl* frame : window.GetDockWidgetList())
    if (frame->GetObjectName().equalNoCase(CVyString(name)))
      return dynamic_cast<OldCVyDockWidgetWin*>(frame);
  return nullptr;
}

// Moves the X pointer to a global position and clicks the button there, waiting for xdotool.
bool xdotoolClick(const QPoint& global, int button)
{
  QProcess process;
  process.start(QStringLiteral("xdotool"),
                {QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(global.x()),
                 QString::number(global.y()), QStringLiteral("click"), QString::number(button)});
  return process.waitForFinished(10000) && process.exitStatus() == QProcess::NormalExit &&
         process.exitCode() == 0;
}

class OldPalettesRunTest : public ProgramRunTest
{};

TEST_F(OldPalettesRunTest, TheSavedDebugBitDocksThePalettesRightInOldFramesAndThePinMenuDocksLeft)
{
  if (QGuiApplication::platformName() != QLatin1String("xcb") ||
      QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
    GTEST_SKIP() << "needs an X display and xdotool";

  // The program itself saves the bit in the profile this process's hosts read next.
  write(QStringLiteral("old.scr"), "SETVAR\nDEBUGMODE2\n67108864\n");
  RunOptions options;
  options.timeoutMs = 30000;
  options.platform = QStringLiteral("offscreen");
  options.extra.insert(QStringLiteral("VY_VELKRANE_APPDATA_DIR"),
                       QString::fromLocal8Bit(qgetenv("VY_VELKRANE_APPDATA_DIR")));
  const RunResult saved =
    run({QStringLiteral("-nologo"), QStringLiteral("-b"), QStringLiteral("old.scr")}, options);
  ASSERT_EQ(saved.exitCode, 0) << saved.err.toStdString();
  ASSERT_TRUE(saved.out.contains(QStringLiteral("67108864"))) << saved.out.toStdString();

  RunningProgram program;
  ASSERT_TRUE(program.window);
  ASSERT_TRUE(processUntil([&] { return program.activeDocument() != nullptr; }));
  CVyMainWindowImpl& window = *program.window;
  window.setGeometry(20, 20, 1200, 850);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 10000));
  EXPECT_TRUE(window.UsesOldPalettes());

  OldCVyDockWidgetWin* command = oldFrameNamed(window, L"CommandWindow");
  OldCVyDockWidgetWin* properties = oldFrameNamed(window, L"PropertyWindow");
  OldCVyDockWidgetWin* matrix = oldFrameNamed(window, L"MatrixToolbarWindow");
  ASSERT_NE(command, nullptr) << "the command window lives in an old frame";
  ASSERT_NE(properties, nullptr);
  ASSERT_NE(matrix, nullptr);
  ASSERT_TRUE(
    processUntil([&] { return command->isVisible() && properties->isVisible() && matrix->isVisible(); }));
  EXPECT_EQ(window.dockWidgetArea(command), Qt::BottomDockWidgetArea);
  EXPECT_EQ(command->titleBarWidget(), command->horizontalTitleBar());
  for (OldCVyDockWidgetWin* palette : {properties, matrix}) {
    EXPECT_EQ(window.dockWidgetArea(palette), Qt::RightDockWidgetArea);
    EXPECT_TRUE(palette->hasRightVerticalTitleBar());
    EXPECT_EQ(palette->titleBarWidget(), palette->verticalTitleBar());
  }
  EXPECT_TRUE(window.tabifiedDockWidgets(properties).contains(matrix)) << "docked right as tabs";

  OldCVyDockWidgetWin* top = nullptr;
  ASSERT_TRUE(processUntil([&] {
    top = !matrix->visibleRegion().isEmpty()
            ? matrix
            : (!properties->visibleRegion().isEmpty() ? properties : nullptr);
    return top != nullptr;
  }));
  QPushButton* pin = top->verticalTitleBar()->pinButton();
  ASSERT_TRUE(processUntil([&] { return pin->isVisible(); }));

  // While the menu runs its own loop, a timer reads it and clicks "Dock Left" for real.
  QStringList offered;
  QTimer watch;
  watch.setInterval(50);
  QObject::connect(&watch, &QTimer::timeout, [&] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu || !offered.isEmpty())
      return;
    QAction* dockLeft = nullptr;
    for (QAction* action : menu->actions()) {
      if (action->isSeparator())
        continue;
      offered << action->text();
      if (action->text() == QLatin1String("Dock Left"))
        dockLeft = action;
    }
    if (!dockLeft) {
      menu->close();
      return;
    }
    const QPoint at = menu->mapToGlobal(menu->actionGeometry(dockLeft).center());
    QProcess::startDetached(QStringLiteral("xdotool"),
                            {QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
                             QStringLiteral("click"), QStringLiteral("1")});
  });
  watch.start();
  ASSERT_TRUE(xdotoolClick(pin->mapToGlobal(pin->rect().center()), 3));
  ASSERT_TRUE(processUntil([&] { return !offered.isEmpty() && !QApplication::activePopupWidget(); }));
  watch.stop();
  EXPECT_EQ(offered, (QStringList{"Auto-hide All", "Dock Left", "Close"}));
  EXPECT_TRUE(offered.contains(QStringLiteral("Auto-hide All")));
  EXPECT_TRUE(offered.contains(QStringLiteral("Dock Left")));
  EXPECT_TRUE(offered.contains(QStringLiteral("Close")));
  EXPECT_FALSE(offered.contains(QStringLiteral("Dock Right"))) << "it is docked right already";

  ASSERT_TRUE(processUntil([&] { return window.dockWidgetArea(top) == Qt::LeftDockWidgetArea; }));
  EXPECT_TRUE(top->hasVerticalTitleBar());
  EXPECT_FALSE(top->hasRightVerticalTitleBar());
  ASSERT_TRUE(processUntil([&] { return top->isVisible(); }));
  EXPECT_TRUE(processUntil([&] { return top->isVisible() && top->geometry().right() < window.width() / 4; }))
    << "at the left edge of the window, not at " << top->x();
}
} // namespace
