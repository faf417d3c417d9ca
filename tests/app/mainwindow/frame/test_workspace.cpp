// Placement of new document windows in the MDI workspace, and the keys that switch and close
// drawings.
#include <QKeyEvent>
#include <QMainWindow>
#include <QMdiSubWindow>

#include "mainwindow/cvydocumentwindowmanager.h"
#include "mainwindow/cvyworkspaceimpl.h"
#include "support/mainwindow/mainwindowtestsupport.h"

using namespace noru::test::mainwindow;

namespace
{
// Delivers the press and the release straight to the target and returns after both are handled, so
// no keyboard focus or active window is needed.
void press(QWidget* target, int key, Qt::KeyboardModifiers modifiers)
{
  QKeyEvent down(QEvent::KeyPress, key, modifiers);
  QCoreApplication::sendEvent(target, &down);
  QKeyEvent up(QEvent::KeyRelease, key, modifiers);
  QCoreApplication::sendEvent(target, &up);
}
} // namespace

TEST_F(MainWindowTest, NewWindowsCascadeOverTheWorkspaceAndStartAgainAtTheBottom)
{
  CVyWorkspaceImpl* workspace = window->GetWorkspaceImpl();
  ASSERT_NE(workspace, nullptr);
  // The expected positions begin at the corner, so the manager is put back to its start before the
  // first window is added.
  window->GetDocumentWindowManager()->Reset();
  window->show();
  window->resize(1600, 1200);
  QCoreApplication::processEvents();
  // Equal minimum and maximum sizes pin the workspace, whatever room the main window leaves for
  // it. The positions below hold only for a height of 900.
  workspace->setMinimumSize(1200, 900);
  workspace->setMaximumSize(1200, 900);
  QCoreApplication::processEvents();
  ASSERT_EQ(workspace->size(), QSize(1200, 900));

  // 600 + y + 30 reaches 900 at y = 270: that window starts at the corner again.
  const QPoint expected[] = {{0, 0},     {30, 30},   {60, 60},   {90, 90}, {120, 120}, {150, 150},
                             {180, 180}, {210, 210}, {240, 240}, {0, 0},   {30, 30}};
  // The ninth window still fits, as 600 + 240 + 30 is 870; the tenth would reach 900 and goes back
  // to the corner.
  for (const QPoint& position : expected) {
    QWidget* frame = window->GetDocumentWindowManager()->AddWindow(new QWidget);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->pos(), position);
    EXPECT_EQ(frame->size(), QSize(930, 600));
  }
}

TEST_F(MainWindowTest, ControlTabSendsTheNextDocumentsActivation)
{
  // The numbers have a gap, so going forward from 2 must give 5, the next document, and not 2 + 1.
  addDocument(1);
  addDocument(2, true);
  addDocument(5);
  QWidget* target = window->GetWorkspace();
  press(target, Qt::Key_Tab, Qt::ControlModifier);
  // Qt reports Tab with Shift as Key_Backtab. The first key only sent a command and left document
  // 2 active, so going back gives 1.
  press(target, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(hub.sent, (QStringList{QStringLiteral("^C ^C _SETACTIVEDOCUMENT _NU 5"),
                                   QStringLiteral("^C ^C _SETACTIVEDOCUMENT _NU 1")}));
  ASSERT_EQ(hub.hiddenAllowed.size(), 2u);
  EXPECT_TRUE(hub.hiddenAllowed[0]);
}

TEST_F(MainWindowTest, TheActivationWrapsAroundTheDocuments)
{
  addDocument(1);
  addDocument(2);
  addDocument(5, true);
  EXPECT_EQ(CVyDocumentWindowManager::GetDocNumberToActivate(true), 1);
  // With the first document active, going backwards wraps round to the last one, number 5.
  hub.manager.active = hub.manager.documents.front();
  EXPECT_EQ(CVyDocumentWindowManager::GetDocNumberToActivate(false), 5);
}

TEST_F(MainWindowTest, ControlWClosesOnlyWhenNoCommandRunsAndIsConsumedEitherWay)
{
  NumberedDocument& document = addDocument(1, true);
  document.context.quiescent = false;
  // This event is sent by hand because press() does not hand back whether its event was accepted.
  QKeyEvent busy(QEvent::KeyPress, Qt::Key_W, Qt::ControlModifier);
  QCoreApplication::sendEvent(window->GetWorkspace(), &busy);
  EXPECT_TRUE(busy.isAccepted());
  EXPECT_TRUE(hub.sent.isEmpty());
  // Switching drawings is held back by the running command as well, not just closing.
  press(window->GetWorkspace(), Qt::Key_Tab, Qt::ControlModifier);
  EXPECT_TRUE(hub.sent.isEmpty());

  document.context.quiescent = true;
  press(window->GetWorkspace(), Qt::Key_W, Qt::ControlModifier);
  EXPECT_EQ(hub.sent, QStringList{QStringLiteral("^C ^C _CLOSE")});
}

TEST_F(MainWindowTest, WithoutAnActiveDocumentTheKeysPassThrough)
{
  addDocument(1);
  QKeyEvent key(QEvent::KeyPress, Qt::Key_Tab, Qt::ControlModifier);
  key.ignore();
  QCoreApplication::sendEvent(window->GetWorkspace(), &key);
  EXPECT_TRUE(hub.sent.isEmpty());
}

TEST_F(MainWindowTest, AMinimizedMaximizedDrawingComesBackMaximized)
{
  window->show();
  window->resize(1200, 900);
  QWidget* frame = window->GetDocumentWindowManager()->AddWindow(new QWidget);
  auto* subWindow = qobject_cast<QMdiSubWindow*>(frame);
  ASSERT_NE(subWindow, nullptr);
  subWindow->show();
  subWindow->showMaximized();
  // Events are processed after each change of state, so that the window goes through maximized and
  // minimized one after the other.
  QCoreApplication::processEvents();
  subWindow->showMinimized();
  QCoreApplication::processEvents();
  // Restoring asks for the normal state, yet the window has to return to the state it had before
  // it was minimized.
  subWindow->showNormal();
  QCoreApplication::processEvents();
  EXPECT_TRUE(subWindow->isMaximized());
}

TEST_F(MainWindowTest, ActivatingAnotherDrawingsWindowSendsItsActivation)
{
  NumberedDocument& active = addDocument(1, true);
  NumberedDocument& other = addDocument(7);
  auto* database = reinterpret_cast<CVyDatabase*>(&hub); // only looked at for being set
  active.database = database;
  window->OnActiveDocumentChanged(active.window);
  EXPECT_TRUE(hub.sent.isEmpty()) << "its own window";
  // The command is sent only because the active document has a database, is quiescent and does not
  // own this window; the calls around this one take away one of these conditions each.
  window->OnActiveDocumentChanged(other.window);
  EXPECT_EQ(hub.sent, QStringList{QStringLiteral("^C ^C _SETACTIVEDOCUMENT _NU 7")});
  active.context.quiescent = false;
  window->OnActiveDocumentChanged(other.window);
  EXPECT_EQ(hub.sent.size(), 1) << "a running command keeps its document";
  // The pointer is no real database, so it is cleared before the fixture is torn down.
  active.database = nullptr;
}

TEST_F(MainWindowTest, ClosingOneOfTwoMaximizedDrawingsLeavesTheOtherMaximized)
{
  window->show();
  window->resize(1200, 900);
  CVyDocumentWindowManager* manager = window->GetDocumentWindowManager();
  auto* firstWindow = new QWidget;
  auto* secondWindow = new QWidget;
  auto* first = qobject_cast<QMdiSubWindow*>(manager->AddWindow(firstWindow));
  auto* second = qobject_cast<QMdiSubWindow*>(manager->AddWindow(secondWindow));
  first->show();
  second->show();
  manager->SetActiveSubWindow(secondWindow);
  // Only the second window is maximized by the test; the first has to be maximized too when it
  // becomes the active one.
  second->showMaximized();
  QCoreApplication::processEvents();
  manager->RemoveWindow(secondWindow);
  QCoreApplication::processEvents();
  ASSERT_EQ(window->GetWorkspaceImpl()->activeSubWindow(), first);
  EXPECT_TRUE(first->isMaximized());
  // RemoveWindow takes the window out of the manager but leaves the widget to the caller, so the
  // test deletes it.
  delete secondWindow;
}

TEST(DocumentWindowManagerTest, TopLevelWindowsOpenMaximizedWithoutARememberedSize)
{
  QMainWindow mainWindow;
  // With true the manager opens top-level windows and has no MDI workspace, hence the null below.
  CVyDocumentWindowManager manager(&mainWindow, true);
  EXPECT_EQ(manager.GetWorkspace(), nullptr);
  QWidget* frame = manager.AddWindow(new QWidget);
  EXPECT_TRUE(frame->windowState() & Qt::WindowMaximized);
  EXPECT_TRUE(manager.IsManagedWindow(frame));
}

TEST(DocumentWindowManagerTest, TopLevelWindowsOpenWhereTheLastOneWas)
{
  QMainWindow mainWindow;
  CVyDocumentWindowManager manager(&mainWindow, true);
  // A remembered size and position replace the maximized start that the test above sees without
  // them.
  manager.SetLastGeometry(QSize(800, 600), QPoint(100, 50));
  QWidget* frame = manager.AddWindow(new QWidget);
  EXPECT_EQ(frame->size(), QSize(800, 600));
  EXPECT_EQ(frame->pos(), QPoint(100, 50));
  EXPECT_FALSE(frame->windowState() & Qt::WindowMaximized);
}
