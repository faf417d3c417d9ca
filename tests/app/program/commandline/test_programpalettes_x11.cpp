// The program as its entry starts it, on a real X display (run under xvfb-run with label gl): a
// first run shows the command window docked at the bottom and the palettes docked right as tabs; a
// real click on the pin of a palette collapses it to its title bar, and real pointer moves
// (xdotool) show its content about 300 ms after entering and hide it about 800 ms after leaving.
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>

#include <gtest/gtest.h>

#include "docking/newcvydockwidgetwin.h"
#include "docking/newcvypalettetitlebarwidget.h"
#include "docking/newcvywrapperwidget.h"

#include "runningprogram.h"

namespace noru::test::program
{
namespace
{
NewCVyDockWidgetWin* frameNamed(CVyMainWindowImpl& window, const wchar_t* name)
{
  for (CVyDockWidgetImpl* frame : window.GetDockWidgetList())
    if (frame->GetObjectName().equalNoCase(CVyString(name)))
      return dynamic_cast<NewCVyDockWidgetWin*>(frame);
  return nullptr;
}

// Moves the X pointer to a global position, and clicks there when asked.
bool xdotool(const QPoint& global, bool click)
{
  QStringList arguments{QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(global.x()),
                        QString::number(global.y())};
  if (click)
    arguments << QStringLiteral("click") << QStringLiteral("1");
  QProcess process;
  process.start(QStringLiteral("xdotool"), arguments);
  if (!process.waitForFinished(10000))
    return false;
  QCoreApplication::processEvents();
  return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

TEST(ProgramPalettesOnX11, RealPointerMovesShowAndHideTheCollapsedPalette)
{
  if (QGuiApplication::platformName() != QLatin1String("xcb") ||
      QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
    GTEST_SKIP() << "needs an X display and xdotool";
  RunningProgram program;
  ASSERT_TRUE(program.window);
  ASSERT_TRUE(processUntil([&] { return program.activeDocument() != nullptr; }));
  CVyMainWindowImpl& window = *program.window;
  window.setGeometry(20, 20, 1200, 850);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 10000));

  NewCVyDockWidgetWin* command = frameNamed(window, L"CommandWindow");
  ASSERT_NE(command, nullptr);
  EXPECT_TRUE(processUntil([&] { return command->isVisible(); }));
  EXPECT_EQ(window.dockWidgetArea(command), Qt::BottomDockWidgetArea);

  // A first run without a stored layout: the palettes show docked right as tabs.
  NewCVyDockWidgetWin* properties = frameNamed(window, L"PropertyWindow");
  NewCVyDockWidgetWin* matrix = frameNamed(window, L"MatrixToolbarWindow");
  ASSERT_NE(properties, nullptr);
  ASSERT_NE(matrix, nullptr);
  ASSERT_TRUE(processUntil([&] { return properties->isVisible() && matrix->isVisible(); }));
  for (NewCVyDockWidgetWin* palette : {properties, matrix}) {
    EXPECT_EQ(window.dockWidgetArea(palette), Qt::RightDockWidgetArea);
    EXPECT_TRUE(palette->hasVerticalTitleBar());
  }
  EXPECT_TRUE(window.tabifiedDockWidgets(properties).contains(matrix));
  QTest::qWait(200);
  NewCVyDockWidgetWin* top = matrix->IsOnTop() ? matrix : properties;
  ASSERT_TRUE(top->IsOnTop());

  QPushButton* pin = top->verticalTitleBar()->pinButton();
  ASSERT_TRUE(xdotool(pin->mapToGlobal(pin->rect().center()), true));
  ASSERT_TRUE(processUntil([&] { return top->isSeparated(); })) << "the real click reached the pin";
  const QPoint away = window.mapToGlobal(QPoint(200, 200));
  ASSERT_TRUE(xdotool(away, false));
  ASSERT_TRUE(processUntil([&] { return top->isHiddenContentWidget(); }));

  // Onto the collapsed title bar: the content shows after the show delay.
  QElapsedTimer clock;
  clock.start();
  ASSERT_TRUE(xdotool(top->mapToGlobal(QPoint(top->width() / 2, top->height() / 2)), false));
  QTest::qWait(120);
  EXPECT_TRUE(top->isHiddenContentWidget());
  ASSERT_TRUE(processUntil([&] { return !top->isHiddenContentWidget(); }));
  EXPECT_GE(clock.elapsed(), 280);
  EXPECT_LE(clock.elapsed(), 3000);
  EXPECT_TRUE(top->wrapperWidget()->isVisible());

  // Off it again: the content hides after the hide delay.
  clock.restart();
  ASSERT_TRUE(xdotool(away, false));
  QTest::qWait(450);
  EXPECT_FALSE(top->isHiddenContentWidget());
  ASSERT_TRUE(processUntil([&] { return top->isHiddenContentWidget(); }));
  EXPECT_GE(clock.elapsed(), 780);
  EXPECT_LE(clock.elapsed(), 4000);
}
} // namespace
} // namespace noru::test::program
