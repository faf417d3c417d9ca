// The program as its entry starts it, on the offscreen platform: its own main window holds the
// command window docked at the bottom and, once the kernel asks for them, the Properties and Tool
// Matrix palettes docked right as tabs, all in the new dock frames; a click on the pin collapses
// the palettes to their title bars, the content opens after the profile's show delay and closes
// after its hide delay, and closing the command window asks first.
#include <QCursor>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "cvyscriptedanswers.h"
#include "docking/newcvyautohidehandler.h"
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

void pointerTo(QWidget* widget, const QPoint& local, QEvent::Type type)
{
  QCursor::setPos(widget->mapToGlobal(local));
  QEvent event(type);
  QCoreApplication::sendEvent(widget, &event);
}

TEST(ProgramPalettes, TheMainWindowsPanelsLiveInTheNewDockFrames)
{
  CVyScriptedAnswers::Clear();
  RunningProgram program;
  ASSERT_TRUE(program.window);
  ASSERT_TRUE(processUntil([&] { return program.activeDocument() != nullptr; }));
  CVyMainWindowImpl& window = *program.window;
  window.resize(1280, 900);

  NewCVyDockWidgetWin* command = frameNamed(window, L"CommandWindow");
  ASSERT_NE(command, nullptr);
  EXPECT_TRUE(processUntil([&] { return command->isVisible(); })) << "shown with the main window";
  EXPECT_EQ(window.dockWidgetArea(command), Qt::BottomDockWidgetArea);
  EXPECT_TRUE(command->checkFlag(NewCVyPaletteWidget::HorizontalTitleBar));
  EXPECT_EQ(command->GetInternalWidget(), window.GetCommandWindow());

  // The kernel asks for the palettes as a command would.
  program.hub.ShowPropertiesWindow(true);
  window.ShowMatrixToolbarWindow(true);
  QCoreApplication::processEvents();
  NewCVyDockWidgetWin* properties = frameNamed(window, L"PropertyWindow");
  NewCVyDockWidgetWin* matrix = frameNamed(window, L"MatrixToolbarWindow");
  ASSERT_NE(properties, nullptr);
  ASSERT_NE(matrix, nullptr);
  for (NewCVyDockWidgetWin* palette : {properties, matrix}) {
    EXPECT_TRUE(palette->isVisible());
    EXPECT_EQ(window.dockWidgetArea(palette), Qt::RightDockWidgetArea);
    EXPECT_TRUE(palette->hasVerticalTitleBar());
  }
  EXPECT_TRUE(window.tabifiedDockWidgets(properties).contains(matrix)) << "docked right as tabs";

  // The pin of the tab on top collapses the group to its title bars.
  NewCVyDockWidgetWin* top = matrix->IsOnTop() ? matrix : properties;
  ASSERT_TRUE(top->IsOnTop());
  QCursor::setPos(window.mapToGlobal(QPoint(100, 100)));
  QTest::mouseClick(top->verticalTitleBar()->pinButton(), Qt::LeftButton);
  EXPECT_TRUE(properties->getAutohideEnabled());
  EXPECT_TRUE(matrix->getAutohideEnabled());
  ASSERT_TRUE(top->isSeparated());
  EXPECT_EQ(top->GetInternalWidget()->parentWidget(), top->wrapperWidget());
  pointerTo(top, QPoint(-300, 100), QEvent::Leave);
  QTRY_VERIFY_WITH_TIMEOUT(top->isHiddenContentWidget(), 5000);
  EXPECT_FALSE(top->wrapperWidget()->isVisible());

  // The delays are the current profile's display preferences.
  EXPECT_EQ(NewCVyAutohideHandler::showDelay(), 300);
  EXPECT_EQ(NewCVyAutohideHandler::hideDelay(), 800);
  QElapsedTimer clock;
  clock.start();
  pointerTo(top, QPoint(top->width() / 2, top->height() / 2), QEvent::Enter);
  QTest::qWait(150);
  EXPECT_TRUE(top->isHiddenContentWidget());
  QTRY_VERIFY_WITH_TIMEOUT(!top->isHiddenContentWidget(), 5000);
  EXPECT_GE(clock.elapsed(), 290);
  EXPECT_TRUE(top->wrapperWidget()->isVisible());
  clock.restart();
  pointerTo(top, QPoint(-300, 100), QEvent::Leave);
  QTest::qWait(500);
  EXPECT_FALSE(top->isHiddenContentWidget());
  QTRY_VERIFY_WITH_TIMEOUT(top->isHiddenContentWidget(), 5000);
  EXPECT_GE(clock.elapsed(), 790);

  // Closing the command window asks; Cancel keeps it.
  CVyScriptedAnswers::PushResult(CVyScriptedAnswers::kMessageBox, QMessageBox::Cancel);
  command->close();
  EXPECT_TRUE(command->isVisible());
  EXPECT_TRUE(CVyScriptedAnswers::Leftovers().isEmpty());
  EXPECT_TRUE(program.dialogs.isEmpty()) << program.dialogs.join(QLatin1Char('|')).toStdString();
}
} // namespace
} // namespace noru::test::program
