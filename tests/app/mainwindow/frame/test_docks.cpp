// The main window's standard docks, the reuse of a dock name and its stable menu index, the
// close that becomes a quit request, the minimum window size and the palette-widget registry.
#include <QCloseEvent>
#include <QDockWidget>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>

#include "cvyaccessors.h"
#include "cvycustompropertieswidgetmanager.h"
#include "cvypropertieswindow.h"
#include "docking/cvydockwidgetimpl.h"
#include "startup/cvyapplication.h"
#include "support/mainwindow/mainwindowtestsupport.h"
#include "mainwindow/cvycommandwindow.h"
#include "mainwindow/cvyoptiontoolbar.h"

using namespace noru::test::mainwindow;

namespace
{
// Walks the window's frame list and compares object names without regard to case. The result is
// the frame's widget, or null when no frame has the name, so callers that use it unchecked rely on
// that dock existing.
QWidget* dockNamed(CVyMainWindowImpl& window, const wchar_t* name)
{
  for (CVyDockWidgetImpl* frame : window.GetDockWidgetList())
    if (frame->GetObjectName().equalNoCase(CVyString(name)))
      return frame->GetVyWidget();
  return nullptr;
}

// Adds content in the left area with all areas allowed; only window, content, name and title vary
// between callers. The result is the dock frame around the content, not the content itself, and is
// null when the window makes no frame.
QWidget* addPanel(CVyMainWindowImpl& window, QWidget* content, const wchar_t* name, const QString& title)
{
  return window.AddDockableWidget(content, Qt::LeftDockWidgetArea, Qt::AllDockWidgetAreas, CVyString(title),
                                  CVyString(name), -1, -1, -1, -1, -1, -1, true, false, false, CVyString());
}
} // namespace

TEST_F(MainWindowTest, ShowsTheStandardDocksWithTheirPanels)
{
  EXPECT_EQ(window->objectName(), QStringLiteral("MainWindow"));
  EXPECT_EQ(GetApp()->GetMainFrameImpl(), window.get());
  struct Row
  {
    const wchar_t* name;
    QWidget* content;
    Qt::DockWidgetArea area;
  } rows[] = {
    {L"PropertyWindow", window->GetPropertiesWindow(), Qt::RightDockWidgetArea},
    {L"CommandWindow", window->GetCommandWindow(), Qt::BottomDockWidgetArea},
    {L"OptionToolBar", window->GetOptionToolBar(), Qt::TopDockWidgetArea},
    {L"MatrixToolbarWindow", window->GetMatrixToolbar(), Qt::RightDockWidgetArea},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(QString::fromWCharArray(row.name).toStdString());
    // The cast gives null both for a missing name and for a widget that is no QDockWidget, so the
    // one assertion below covers both before the pointer is used.
    auto* dock = qobject_cast<QDockWidget*>(dockNamed(*window, row.name));
    ASSERT_NE(dock, nullptr);
    EXPECT_EQ(dock->widget(), row.content);
    // Without this check a null getter and an empty dock would compare equal on the line above and
    // the row would pass.
    EXPECT_NE(row.content, nullptr);
    EXPECT_EQ(window->dockWidgetArea(dock), row.area);
  }
  EXPECT_EQ(window->centralWidget(), window->GetWorkspace());
}

TEST_F(MainWindowTest, ReAddingANameReusesTheFrameAndKeepsItsIndex)
{
  auto* first = new QLabel(QStringLiteral("one"));
  QWidget* frame = addPanel(*window, first, L"LayerManager", QStringLiteral("Layers"));
  ASSERT_NE(frame, nullptr);
  const int index = frame->property("index").toInt();

  auto* second = new QLabel(QStringLiteral("two"));
  // Title, area, allowed areas and sizes all differ from the first call; the name alone decides
  // that the frame is reused.
  QWidget* again = window->AddDockableWidget(second, Qt::RightDockWidgetArea, Qt::RightDockWidgetArea,
                                             CVyString(L"Layer Manager"), CVyString(L"LayerManager"), 500, 500,
                                             -1, -1, -1, -1, true, false, false, CVyString());
  EXPECT_EQ(again, frame);
  EXPECT_EQ(static_cast<QDockWidget*>(again)->widget(), second);
  EXPECT_EQ(again->windowTitle(), QStringLiteral("Layer Manager"));
  EXPECT_EQ(again->property("index").toInt(), index);
  EXPECT_EQ(window->dockWidgetArea(static_cast<QDockWidget*>(again)), Qt::LeftDockWidgetArea) << "area stays";
  // The replaced label is still the test's to delete: putting in new content does not destroy the
  // old one.
  delete first;

  // Taken away and added again, the name keeps its index.
  ASSERT_TRUE(window->RemoveDockableWidget(frame));
  EXPECT_EQ(second->parentWidget(), nullptr) << "the content is handed back";
  delete second;
  // Kept alive until the name is added again, so that a new frame cannot take its address.
  QWidget* back = addPanel(*window, new QLabel, L"LayerManager", QStringLiteral("Layers"));
  ASSERT_NE(back, nullptr);
  // The old frame is still allocated here, so differing pointers prove that a second frame was
  // built, and the equal index below was remembered by name, not read from the old frame.
  EXPECT_NE(back, frame);
  EXPECT_EQ(back->property("index").toInt(), index);
  // A removed frame is no longer the window's to destroy, so the caller deletes it.
  delete frame;
}

TEST_F(MainWindowTest, ANewNameGetsTheFirstIndexNoFrameCarries)
{
  // With n frames at the start, A gets n and B gets n+1. A is then moved to n+2, which is also the
  // new frame count, so C finds n+2 taken and gets n+3. The number n that A gave up is not handed
  // out again, because the search starts at the count and not at zero.
  const int count = static_cast<int>(window->GetDockWidgetList().size());
  QWidget* a = addPanel(*window, new QLabel, L"PanelA", QStringLiteral("A"));
  EXPECT_EQ(a->property("index").toInt(), count);
  // Another frame already carries the next count: the index moves past it.
  QWidget* b = addPanel(*window, new QLabel, L"PanelB", QStringLiteral("B"));
  // Must come before PanelC is added, since the index is chosen while the frame is being made.
  a->setProperty("index", count + 2);
  QWidget* c = addPanel(*window, new QLabel, L"PanelC", QStringLiteral("C"));
  EXPECT_EQ(b->property("index").toInt(), count + 1);
  EXPECT_EQ(c->property("index").toInt(), count + 3);
}

TEST_F(MainWindowTest, NullContentWithAnUnknownNameMakesNoFrame)
{
  const size_t before = window->GetDockWidgetList().size();
  EXPECT_EQ(addPanel(*window, nullptr, L"NoSuchPanel", QStringLiteral("x")), nullptr);
  EXPECT_EQ(window->GetDockWidgetList().size(), before);
  // A content widget is not a dock frame.
  EXPECT_FALSE(window->RemoveDockableWidget(window->GetPropertiesWindow()));
}

TEST_F(MainWindowTest, CloseIsRefusedAndPostsTheQuitRequest)
{
  NumberedDocument& document = addDocument(1, true);
  window->show();
  EventTypeRecorder recorder(window.get());
  QCloseEvent close;
  // sendEvent returns only after the window has handled the close, so the refusal and the break
  // flag are checked before the event loop runs.
  QCoreApplication::sendEvent(window.get(), &close);
  EXPECT_FALSE(close.isAccepted());
  EXPECT_TRUE(hub.userBreakSet);
  QCoreApplication::processEvents();
  EXPECT_TRUE(recorder.saw(1284));
  EXPECT_TRUE(window->isVisible());
  (void)document;
}

TEST_F(MainWindowTest, ANarrowWindowRaisesTheMinimumSizeUntilItGrowsPastIt)
{
  window->show();
  // Only the width is too small, 639 against 640, while 600 is well above 480; one short side is
  // enough to raise the minimum in both directions.
  window->resize(639, 600);
  QCoreApplication::processEvents();
  EXPECT_EQ(window->minimumSize(), QSize(640, 480));
  // One pixel above the minimum in both directions, the smallest size here that lifts it; a
  // minimum of (0, 0) is Qt's way of saying there is none.
  window->resize(641, 481);
  QCoreApplication::processEvents();
  EXPECT_EQ(window->minimumSize(), QSize(0, 0));
  window->resize(900, 700);
  QCoreApplication::processEvents();
  EXPECT_EQ(window->minimumSize(), QSize(0, 0));
}

TEST_F(MainWindowTest, PaletteWidgetsGoToThePropertiesPaletteWhileTheWindowLives)
{
  CVyCustomPropertiesWidgetManager* manager = GetCustomPropertiesWidgetManager();
  ASSERT_NE(manager, nullptr);
  auto* widget = new CVyCustomPropertiesWidget;
  manager->addCustomWidget(widget);
  EXPECT_TRUE(window->GetPropertiesWindow()->isAncestorOf(widget));
  // Removal clears the parent. This has to precede the window's destruction, as Qt deletes child
  // widgets with their parent and the delete at the end would then hit a dead object.
  manager->removeCustomWidget(widget);
  EXPECT_EQ(widget->parentWidget(), nullptr);

  // Destroying the window also clears the two global accessors, so code that runs later gets null
  // instead of a dangling pointer.
  window.reset();
  EXPECT_EQ(GetCustomPropertiesWidgetManager(), nullptr);
  EXPECT_EQ(GetApp()->GetMainFrameImpl(), nullptr);
  delete widget;
}

TEST_F(MainWindowTest, TheTitleIsTheProgramNameWithTheSuffix)
{
  const QString name = window->windowTitle();
  window->SetTitleSuffix(CVyString(L" - [a.dwg]"));
  EXPECT_EQ(window->windowTitle(), name + QStringLiteral(" - [a.dwg]"));
  // An empty suffix brings back the bare name, so each call replaces the previous suffix and does
  // not add to it.
  window->SetTitleSuffix(CVyString());
  EXPECT_EQ(window->windowTitle(), name);
}

TEST_F(MainWindowTest, HidingApplicationWindowsLeavesDockedPanelsAlone)
{
  window->show();
  window->ShowMatrixToolbarWindow(false);
  window->ShowPropertiesWindow(true);
  window->hideApplicationWindows(true);
  // Two hides are followed by a single restore; the toolbar that was closed beforehand must still
  // be closed after it.
  window->hideApplicationWindows(true);
  EXPECT_TRUE(dockNamed(*window, L"PropertyWindow")->isVisible());
  window->hideApplicationWindows(false);
  EXPECT_TRUE(dockNamed(*window, L"PropertyWindow")->isVisible());
  EXPECT_FALSE(dockNamed(*window, L"MatrixToolbarWindow")->isVisible()) << "not shown by the restore";
}

TEST_F(MainWindowTest, TypedTextNobodyTookGoesToTheCommandLine)
{
  // The command window takes input only while a document is current.
  window->GetCommandWindow()->SwitchDocumentContext(&addDocument(1, true));
  EventTypeRecorder recorder(window->GetCommandLine());
  QKeyEvent typed(QEvent::KeyPress, Qt::Key_L, Qt::NoModifier, QStringLiteral("l"));
  QCoreApplication::sendEvent(window.get(), &typed);
  EXPECT_TRUE(recorder.saw(QEvent::KeyPress));

  // A fresh recorder is needed because the first one already holds a KeyPress and would report it
  // again.
  EventTypeRecorder disabled(window->GetCommandLine());
  window->GetCommandLine()->setEnabled(false);
  QKeyEvent again(QEvent::KeyPress, Qt::Key_L, Qt::NoModifier, QStringLiteral("l"));
  QCoreApplication::sendEvent(window.get(), &again);
  EXPECT_FALSE(disabled.saw(QEvent::KeyPress));
}

TEST_F(MainWindowTest, ComposedTextNobodyTookGoesToTheCommandLineOnce)
{
  // The command window takes input only while a document is current.
  window->GetCommandWindow()->SwitchDocumentContext(&addDocument(1, true));
  EventTypeRecorder recorder(window->GetCommandLine());
  QInputMethodEvent composed;
  composed.setCommitString(QStringLiteral("\xe4"));
  // Marks the event as taken by nobody, which is the case under test; a QEvent otherwise starts
  // out accepted.
  composed.ignore();
  QCoreApplication::sendEvent(window.get(), &composed);
  // Counts deliveries instead of asking whether there was one, since a second delivery would enter
  // the composed text twice.
  EXPECT_EQ(std::count(recorder.types.begin(), recorder.types.end(), static_cast<int>(QEvent::InputMethod)), 1);
}
