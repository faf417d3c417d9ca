// The old palette frames in an offscreen main window: the geometry store saves and puts back what
// a moment's fixed size overrode, a right-docked palette comes back collapsed from its record,
// the pin's menu switches a whole tab group and docks the palette on the other side, a tab group
// opens and closes together after the default delays (no profile needed), the side widths follow
// docking and resizing, the flyout's grip keeps the content's minimum width, and the vertical
// label writes its text rotated.
#include <algorithm>
#include <climits>
#include <functional>
#include <random>

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QCursor>
#include <QImage>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyle>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "StaticRxObject.h"
#include "cvyaccessors.h"
#include "docking/cvyverticallabel.h"
#include "docking/newcvyautohidehandler.h"
#include "docking/oldcvydockwidgetwin.h"
#include "docking/oldcvypalettetitlebarwidget.h"
#include "docking/oldcvyqtwidgetgeometrysavestate.h"
#include "fakesystemservices.h"
#include "support/documents/drawingtestsupport.h"

namespace noru::test::docking
{
namespace
{
using P = OldCVyPaletteWidget;
using Store = OldCVyQtWidgetGeometrySaveState;

// The queued restores of the stores run.
void settle()
{
  // Several passes, because handling one event can post another that a single pass might leave
  // waiting.
  for (int i = 0; i < 5; ++i)
    QCoreApplication::processEvents();
}

// The first save holds the true limits until they are restored. Were the second save to replace
// them, the minimum width would come back as 100, the fixed width, and not as 30.
TEST(OldGeometryStore, ASecondSaveKeepsTheFirstGeometry)
{
  QMap<QLayout*, int> table;
  QWidget widget;
  widget.setMinimumSize(30, 40);
  Store store(table, nullptr);
  store.setWidget(&widget);
  store.save(false);
  // The property on the widget marks it as saved; the restore removes it again.
  EXPECT_TRUE(widget.property("VyStoreMinMaxSize").toBool());
  store.setFixedWidth(100);
  store.save(false);
  store.restoreNow();
  EXPECT_EQ(widget.minimumSize(), QSize(30, 40));
  EXPECT_EQ(widget.maximumWidth(), QWIDGETSIZE_MAX);
  EXPECT_FALSE(widget.property("VyStoreMinMaxSize").isValid());
  EXPECT_FALSE(store.isSaved());
}

// Follows a delayed restore through its states: asked twice but queued once, cancelled by an
// immediate restore, then arriving late while a newer fix is in force.
TEST(OldGeometryStore, OneLiveDelayedRestoreAndCancelledOnesChangeNothing)
{
  QMap<QLayout*, int> table;
  QWidget widget;
  Store store(table, nullptr);
  store.setWidget(&widget);
  store.save(false);
  store.setFixedWidth(50);
  store.restoreLater();
  store.restoreLater();
  EXPECT_EQ(store.pendingRequests(), 1) << "only one live request at a time";
  EXPECT_TRUE(store.isWaitingForRestore());
  // Restores at once and cancels the queued request. The cancelled entry stays in the queue, as no
  // events have been processed yet.
  store.restoreNowPurgeQueue();
  EXPECT_FALSE(store.isSaved());
  EXPECT_FALSE(store.isWaitingForRestore());
  // A new fix before the cancelled call arrives: the call must leave it alone.
  store.save(false);
  store.setFixedWidth(70);
  store.restoreNow();
  EXPECT_TRUE(store.isSaved()) << "a pending entry, even cancelled, holds off an immediate restore";
  // The cancelled call arrives here. It only leaves the queue; the width fixed at 70 stays.
  settle();
  EXPECT_EQ(store.pendingRequests(), 0);
  EXPECT_TRUE(store.isSaved());
  EXPECT_EQ(widget.minimumWidth(), 70);
  // Two requests in the same millisecond stay apart: each has its own key.
  store.restoreLater();
  settle();
  // With the queue empty again, a fresh request does restore, and the minimum returns to 0, the
  // value at the save.
  EXPECT_FALSE(store.isSaved());
  EXPECT_EQ(widget.minimumWidth(), 0);
}

// A wish set between save and restore replaces the saved minimum, but only in the dimension that
// was fixed. In the second row only the height is fixed, so the wished width of 200 is dropped and
// 0 comes back.
TEST(OldGeometryStore, WantedLimitsApplyOnlyToTheFixedDimension)
{
  struct Case
  {
    const char* name;
    bool fixWidth;
    bool fixHeight;
    int minWidth;
    int minHeight;
  } cases[] = {
    {"width fixed", true, false, 200, 0},
    {"height fixed only", false, true, 0, 0},
    {"both fixed", true, true, 200, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QMap<QLayout*, int> table;
    QWidget widget;
    Store store(table, nullptr);
    store.setWidget(&widget);
    // Set before the save to show that an old wish cannot reach the next restore.
    widget.setProperty("VyMinSizeW", 10);
    store.save(false);
    EXPECT_FALSE(widget.property("VyMinSizeW").isValid()) << "the save clears the wishes";
    if (c.fixWidth)
      store.setFixedWidth(120);
    if (c.fixHeight)
      store.setFixedHeight(90);
    // Set after the save, as the save would clear it. The height wish is text, so the minimum
    // height stays 0 in all three rows.
    widget.setProperty("VyMinSizeW", 200);
    widget.setProperty("VyMinSizeH", QStringLiteral("30")); // not an int: ignored
    store.restoreNow();
    EXPECT_EQ(widget.minimumWidth(), c.minWidth);
    EXPECT_EQ(widget.minimumHeight(), c.minHeight);
  }
}

// Covers the layout's size constraint, which the store lifts while sizes are fixed, and a store
// that has no widget.
TEST(OldGeometryStore, LayoutsAndWidgetsItDoesNotOwn)
{
  QMap<QLayout*, int> table;
  QWidget widget;
  auto* layout = new QVBoxLayout(&widget);
  layout->setSizeConstraint(QLayout::SetMinimumSize);
  Store store(table, nullptr);
  store.setWidget(&widget);
  store.save(false);
  // Lifted because a layout with a constraint sets its widget's size limits itself and would work
  // against the fixed size.
  EXPECT_EQ(layout->sizeConstraint(), QLayout::SetNoConstraint);
  store.restoreNow();
  EXPECT_EQ(layout->sizeConstraint(), QLayout::SetMinimumSize);

  // A layout the palette recorded is the palette's to put back.
  table.insert(layout, QLayout::SetFixedSize);
  // Neither the recorded SetFixedSize nor the former SetMinimumSize may come back: for a layout in
  // the table the restore leaves the constraint as it finds it.
  layout->setSizeConstraint(QLayout::SetNoConstraint);
  store.save(false);
  store.restoreNow();
  EXPECT_EQ(layout->sizeConstraint(), QLayout::SetNoConstraint);

  // Without a widget each call does nothing: width stays 5 although 40 was asked for, and even a
  // save leaves nothing saved.
  Store empty(table, nullptr);
  int width = 5;
  empty.setFixedWidth(40);
  empty.adjustWidth(width);
  empty.save(true);
  empty.restoreNowPurgeQueue();
  EXPECT_EQ(width, 5);
  EXPECT_FALSE(empty.isSaved());
}

// A shown main window in which new palettes dock left or right and share a tab group when they are
// on the same side. The palettes are children of the window and go with it.
class OldPaletteTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // These widths are static, so they outlive a test. Setting both to -1, not remembered, keeps
    // one test's docking from deciding the next one's sizes.
    P::sm_iWidthOnLeft = P::sm_iWidthOnRight = -1;
    window.setCentralWidget(new QWidget);
    // Docks in the same area are tabbed and not placed side by side; the group tests depend on it.
    window.setDockOptions(QMainWindow::ForceTabbedDocks);
    window.setTabPosition(Qt::LeftDockWidgetArea, QTabWidget::West);
    window.setTabPosition(Qt::RightDockWidgetArea, QTabWidget::East);
    window.resize(1200, 800);
    window.show();
    // Palettes look at the real pointer, so it is parked in the window's corner, away from where
    // an earlier test left it.
    QCursor::setPos(window.mapToGlobal(QPoint(5, 5)));
  }

  // Builds a palette in the order the tests rely on: it is hidden while it gets its content and
  // its place, then shown, and the queued work is run before it is returned. A nonzero
  // minContentWidth gives the content a lower limit for resizing.
  OldCVyDockWidgetWin* addPalette(const wchar_t* name, Qt::DockWidgetArea area, int minContentWidth = 0)
  {
    auto* frame = new OldCVyDockWidgetWin(&window);
    frame->SetObjectName(CVyString(name));
    frame->hide();
    frame->setWindowTitle(QString::fromWCharArray(name));
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    layout->addWidget(new QLineEdit(content));
    content->setMinimumWidth(minContentWidth);
    frame->SetInternalWidget(content);
    // Top and bottom are not allowed at first; a test that docks at the top must widen this.
    frame->setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    window.addDockWidget(area, frame);
    frame->show();
    settle();
    return frame;
  }

  // Lists the entries a user can choose; separators are left out so that expected lists hold texts
  // only.
  static QStringList texts(QMenu* menu)
  {
    QStringList found;
    for (QAction* action : menu->actions())
      if (!action->isSeparator())
        found << action->text();
    return found;
  }

  // The order of these members matters: they are destroyed in reverse, so the window and its
  // palettes go while the hub is still in place.
  FakeSystemServices hub;
  SystemServicesScope hubScope{&hub};
  QMainWindow window;
};

// Moves one palette from right to left to top and checks that title bar, feature bits and the
// content's parent follow each step.
TEST_F(OldPaletteTest, DockedRightItHasTheVerticalTitleBarOnTheRightAndTabsWithItsNeighbours)
{
  OldCVyDockWidgetWin* first = addPalette(L"PropertyWindow", Qt::RightDockWidgetArea);
  // Watching starts before the second palette is docked, since that docking is what sends the
  // signal.
  QSignalSpy firstTabified(first, &P::tabified);
  OldCVyDockWidgetWin* second = addPalette(L"MatrixToolbarWindow", Qt::RightDockWidgetArea);
  for (P* palette : {static_cast<P*>(first), static_cast<P*>(second)}) {
    EXPECT_TRUE(palette->hasRightVerticalTitleBar());
    EXPECT_EQ(palette->titleBarWidget(), palette->verticalTitleBar());
    // The low five bits are all set while docked right. At the top only 7 is left, so the bits 8
    // and 0x10 go with the vertical bar.
    EXPECT_EQ(palette->featureWord() & 0x1f, 0x1f);
    EXPECT_EQ(palette->verticalTitleBar()->width(), 24);
  }
  EXPECT_TRUE(window.tabifiedDockWidgets(first).contains(second));
  ASSERT_GE(firstTabified.count(), 1);
  EXPECT_TRUE(firstTabified.last().at(0).toBool()) << "a group of one: its member hears it too";

  // Moved to the left: the right-hand bit goes; to the top: a horizontal bar and no auto-hide.
  window.addDockWidget(Qt::LeftDockWidgetArea, second);
  settle();
  EXPECT_TRUE(second->hasVerticalTitleBar());
  EXPECT_FALSE(second->hasRightVerticalTitleBar());
  second->setAllowedAreas(Qt::AllDockWidgetAreas);
  // Switched on first, so the move to the top has a separated content to put back.
  second->setAutohideEnabled(true);
  EXPECT_TRUE(second->isSeparated());
  window.addDockWidget(Qt::TopDockWidgetArea, second);
  settle();
  EXPECT_FALSE(second->hasVerticalTitleBar());
  ASSERT_NE(second->horizontalTitleBar(), nullptr);
  EXPECT_EQ(second->titleBarWidget(), second->horizontalTitleBar());
  EXPECT_FALSE(second->getAutohideEnabled());
  EXPECT_FALSE(second->isSeparated());
  // The content returns from the wrapper to the palette itself once the palette is no longer
  // separated.
  EXPECT_EQ(second->GetInternalWidget()->parentWidget(), second);
  EXPECT_EQ(second->featureWord(), 7);
}

// Whether a palette has left its group is decided only when events are processed, so a hide
// followed at once by a show sends no signal.
TEST_F(OldPaletteTest, OnlyAPaletteThatStaysHiddenLeavesItsGroup)
{
  OldCVyDockWidgetWin* first = addPalette(L"PropertyWindow", Qt::RightDockWidgetArea);
  OldCVyDockWidgetWin* second = addPalette(L"MatrixToolbarWindow", Qt::RightDockWidgetArea);
  // The spies start after both palettes are docked, so the signals of that docking are not
  // counted.
  QSignalSpy firstTabified(first, &P::tabified);
  QSignalSpy secondTabified(second, &P::tabified);
  first->hide();
  first->show();
  settle();
  EXPECT_EQ(firstTabified.count(), 0) << "hidden and shown in one pass: still in its group";
  EXPECT_EQ(secondTabified.count(), 0);

  firstTabified.clear();
  first->hide();
  settle();
  ASSERT_GE(firstTabified.count(), 1);
  EXPECT_FALSE(firstTabified.last().at(0).toBool());
  ASSERT_GE(secondTabified.count(), 1) << "the one left alone hears it too";
  EXPECT_FALSE(secondTabified.last().at(0).toBool());
}

// Takes one record through restore and save: first collapsed, then open, and at last saved from
// the palette's live state.
TEST_F(OldPaletteTest, ARightDockedRecordWithAutohideRestoresACollapsedPalette)
{
  // Docked left at first, so that restoring the record has to move it.
  OldCVyDockWidgetWin* palette = addPalette(L"PropertyWindow", Qt::LeftDockWidgetArea);
  DockWidgetData record;
  record.dockArea = Qt::RightDockWidgetArea;
  record.visible = true;
  record.onTop = true;
  record.autoHide = true;
  record.width = 324;
  record.height = 500;
  // The content's 300 and the title bar's 24 make up the record's width of 324.
  record.contentWidth = 300;
  record.contentHeight = 480;
  palette->RestoreState(record);

  // Checked without settling: the palette must have its area, bar and collapsed state when
  // RestoreState returns.
  EXPECT_EQ(window.dockWidgetArea(palette), Qt::RightDockWidgetArea);
  EXPECT_TRUE(palette->hasRightVerticalTitleBar());
  EXPECT_TRUE(palette->getAutohideEnabled());
  EXPECT_TRUE(palette->isSeparated());
  EXPECT_TRUE(palette->isAutohidden());
  EXPECT_EQ(palette->featureWord() & 0x70, 0x70);
  EXPECT_EQ(palette->wrapperWidget()->width(), 0) << "the flyout is collapsed";
  EXPECT_EQ(palette->savedContentWidth(), 300);
  EXPECT_EQ(palette->GetInternalWidget()->parentWidget(), palette->wrapperWidget());
  EXPECT_EQ(palette->widget(), palette->spacerWidget());
  // Saved before any palette painted: exactly the record it was given.
  P::sm_bPaintedAfterRestore = false;
  EXPECT_EQ(palette->SaveState(), record);

  // A record without a content width gives the content the rest of the record's width.
  DockWidgetData open = record;
  // With a content width of 0 the content gets what the title bar leaves: 324 - 24 = 300.
  open.autoHide = false;
  open.contentWidth = 0;
  palette->RestoreState(open);
  EXPECT_FALSE(palette->isSeparated());
  EXPECT_EQ(palette->GetInternalWidget()->width(), 324 - 24);
  settle();
  EXPECT_FALSE(palette->outerStore()->isSaved()) << "the delayed restores ran";

  // Painted since: the palette says what it shows.
  palette->repaint();
  // The flag is static and decides what SaveState returns: while false, the record given before;
  // once true, the state the palette has now.
  P::sm_bPaintedAfterRestore = true;
  const DockWidgetData saved = palette->SaveState();
  EXPECT_EQ(saved.dockArea, Qt::RightDockWidgetArea);
  EXPECT_FALSE(saved.autoHide);
  EXPECT_FALSE(saved.floating);
  EXPECT_TRUE(saved.visible);
}

// The record does not decide alone: a tabbed neighbour can switch auto-hide on, and the top area
// switches it off.
TEST_F(OldPaletteTest, ATopRecordAndANeighbourWithAutohideDecideTheTitleBarAndThePin)
{
  OldCVyDockWidgetWin* first = addPalette(L"PropertyWindow", Qt::RightDockWidgetArea);
  OldCVyDockWidgetWin* second = addPalette(L"MatrixToolbarWindow", Qt::RightDockWidgetArea);
  first->setAutohideEnabled(true);
  // This record leaves autoHide at its default of false, so the auto-hide seen afterwards comes
  // from the neighbour.
  DockWidgetData record;
  record.dockArea = Qt::RightDockWidgetArea;
  record.visible = true;
  record.width = 250;
  record.height = 400;
  second->RestoreState(record);
  EXPECT_TRUE(second->getAutohideEnabled()) << "a neighbour with auto-hide switches it on";

  second->setAllowedAreas(Qt::AllDockWidgetAreas);
  DockWidgetData top;
  top.dockArea = Qt::TopDockWidgetArea;
  top.visible = true;
  top.height = 150;
  // Asked for here but not granted, because a palette at the top has a horizontal bar and no
  // auto-hide.
  top.autoHide = true;
  second->RestoreState(top);
  EXPECT_EQ(window.dockWidgetArea(second), Qt::TopDockWidgetArea);
  EXPECT_FALSE(second->hasVerticalTitleBar());
  EXPECT_EQ(second->titleBarWidget(), second->horizontalTitleBar());
  EXPECT_FALSE(second->getAutohideEnabled());
  EXPECT_EQ(second->height(), 150);

  // Records from outside may name an area the palette may not use: its last area holds.
  DockWidgetData bad = record;
  // The area 77 and the negative width must both be survived; the palette stays docked right.
  bad.dockArea = 77;
  bad.width = -40;
  first->RestoreState(bad);
  EXPECT_EQ(window.dockWidgetArea(first), Qt::RightDockWidgetArea);
}

// Runs the same switch from the menu and from the pin, each time for the whole group, then moves
// one palette out and checks that its menu speaks for a single palette.
TEST_F(OldPaletteTest, ThePinMenuSwitchesTheWholeGroupAndDocksThePaletteLeft)
{
  OldCVyDockWidgetWin* palettes[3] = {addPalette(L"PropertyWindow", Qt::RightDockWidgetArea),
                                      addPalette(L"MatrixToolbarWindow", Qt::RightDockWidgetArea),
                                      addPalette(L"LayerWindow", Qt::RightDockWidgetArea)};
  OldCVyPaletteTitleBarWidget* bar = palettes[0]->verticalTitleBar();
  ASSERT_NE(bar, nullptr);
  QMenu* menu = bar->buildAutohideMenu();
  // The first entry says All because the palette is tabbed with others, and the second names the
  // side opposite to its own.
  EXPECT_EQ(texts(menu), (QStringList{"Auto-hide All", "Dock Left", "Close"}));
  QAction* all = menu->actions().front();
  EXPECT_TRUE(all->isEnabled());
  all->trigger();
  for (OldCVyDockWidgetWin* palette : palettes) {
    EXPECT_TRUE(palette->getAutohideEnabled());
    EXPECT_TRUE(palette->verticalTitleBar()->pinButton()->isChecked());
    EXPECT_EQ(palette->verticalTitleBar()->pinButton()->toolTip(), QStringLiteral("Auto-hide OFF"));
  }
  // buildAutohideMenu hands the menu over, so the test deletes each one it asks for.
  delete menu;

  // The same through the pin's click, back off for all three; the pin is back once painted.
  OldCVyDockWidgetWin* shown =
    *std::find_if(std::begin(palettes), std::end(palettes),
                  [](OldCVyDockWidgetWin* p) { return !p->visibleRegion().isEmpty(); });
  // The click goes to the palette in front, as the pins of the tabbed ones behind it are not
  // visible.
  QPushButton* pin = shown->verticalTitleBar()->pinButton();
  EXPECT_TRUE(QTest::qWaitFor([&] { return pin->isEnabled(); }, 2000));
  QTest::mouseClick(pin, Qt::LeftButton);
  for (OldCVyDockWidgetWin* palette : palettes)
    EXPECT_FALSE(palette->getAutohideEnabled());

  menu = bar->buildAutohideMenu();
  for (QAction* action : menu->actions())
    if (action->text() == QLatin1String("Dock Left"))
      action->trigger();
  delete menu;
  settle();
  EXPECT_EQ(window.dockWidgetArea(palettes[0]), Qt::LeftDockWidgetArea);
  EXPECT_FALSE(palettes[0]->hasRightVerticalTitleBar());
  // The title bar is asked for again after the move, not taken from the earlier pointer.
  menu = palettes[0]->verticalTitleBar()->buildAutohideMenu();
  EXPECT_EQ(texts(menu), (QStringList{"Auto-hide", "Dock Right", "Close"})) << "alone on the left";
  delete menu;
}

// Blocking stops the hide delay from starting. When the menu closes, the block is lifted and the
// pointer's place decides whether the delay starts.
TEST_F(OldPaletteTest, WhileThePinMenuIsOpenThePaletteStaysAndClosingItOutsideStartsTheHideDelay)
{
  OldCVyDockWidgetWin* palette = addPalette(L"PropertyWindow", Qt::RightDockWidgetArea);
  palette->setAutohideEnabled(true);
  OldCVyPaletteTitleBarWidget* bar = palette->verticalTitleBar();
  palette->setBlockAutohiding(true);
  palette->hideOnTimerAutohiddenContent();
  EXPECT_FALSE(palette->isLeaveTimerActive()) << "blocked while the menu is open";

  struct Case
  {
    const char* name;
    bool inside;
    bool hideDelayStarts;
  } cases[] = {{"closed over the palette", true, false}, {"closed outside", false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    palette->setBlockAutohiding(true);
    // Placed before the menu's closing is reported, because the handler goes by where the pointer
    // is at that moment.
    QCursor::setPos(c.inside ? palette->mapToGlobal(palette->rect().center())
                             : window.mapToGlobal(QPoint(40, 40)));
    bar->onAboutToHideContextMenu();
    EXPECT_FALSE(palette->isAutohidingBlocked());
    EXPECT_EQ(palette->isLeaveTimerActive(), c.hideDelayStarts);
  }
}

// Two switches from outside the palette: a dynamic property for the close button, and the mode
// without documents, which overrides auto-hide.
TEST_F(OldPaletteTest, TheCloseButtonFollowsItsPropertyAndNoDocumentModeSwitchesAutohideOff)
{
  OldCVyDockWidgetWin* palette = addPalette(L"PropertyWindow", Qt::RightDockWidgetArea);
  palette->setProperty("EnabledCloseButton", false);
  EXPECT_FALSE(palette->verticalTitleBar()->closeButton()->isEnabled());
  // An invalid variant removes the property in Qt. The button keeps its last state, disabled.
  palette->setProperty("EnabledCloseButton", QVariant());
  EXPECT_FALSE(palette->verticalTitleBar()->closeButton()->isEnabled()) << "no value changes nothing";
  palette->setProperty("EnabledCloseButton", true);
  EXPECT_TRUE(palette->verticalTitleBar()->closeButton()->isEnabled());

  palette->setAutohideEnabled(true);
  palette->hideNowAutohiddenContent();
  ASSERT_TRUE(palette->isAutohidden());
  // Entered while the palette is collapsed, so it must open it, put the content back and disable
  // the pin as well.
  palette->setNoDocMode(true);
  EXPECT_FALSE(palette->getAutohideEnabled());
  EXPECT_FALSE(palette->isSeparated());
  EXPECT_FALSE(palette->isAutohidden());
  EXPECT_FALSE(palette->verticalTitleBar()->pinButton()->isEnabled());
}

// The short waits end well inside the delays of 300 and 800 milliseconds. The long ones are only
// upper limits, as qWaitFor returns once its condition holds.
TEST_F(OldPaletteTest, TheFlyoutOpensAfterTheShowDelayAndClosesAfterTheHideDelay)
{
  OldCVyDockWidgetWin* palette = addPalette(L"PropertyWindow", Qt::RightDockWidgetArea);
  palette->setAutohideEnabled(true);
  palette->hideNowAutohiddenContent();
  ASSERT_TRUE(palette->isAutohidden());
  QEvent enter(QEvent::Enter);
  // The event is sent directly, so the test does not depend on the platform reporting a pointer
  // move.
  QCoreApplication::sendEvent(palette, &enter);
  QTest::qWait(150);
  EXPECT_TRUE(palette->isAutohidden());
  EXPECT_TRUE(QTest::qWaitFor([&] { return !palette->isAutohidden(); }, 2000));
  EXPECT_GT(palette->wrapperWidget()->width(), 0);
  EXPECT_TRUE(palette->wrapperWidget()->isVisible());
  QEvent leave(QEvent::Leave);
  QCoreApplication::sendEvent(palette, &leave);
  QTest::qWait(500);
  EXPECT_FALSE(palette->isAutohidden());
  EXPECT_TRUE(QTest::qWaitFor([&] { return palette->isAutohidden(); }, 3000));
}

// The active document's drawing window, for the pointer rule of the show delay.
class DrawingDocument : public documents::FakeDocument
{
public:
  QWidget* drawing = nullptr;
  QWidget* GetVyDocumentWindow() override { return drawing; }
};
// The provider is a plain function and can carry no state, so the document it returns is kept in a
// global.
DrawingDocument* g_document = nullptr;
CVyDocument* drawingDocument() { return g_document; }

// Shows the same request twice with only the pointer moved: over the drawing window the show timer
// stays off, over the palette it starts.
TEST_F(OldPaletteTest, APointerCrossingTheDrawingOpensNoPalette)
{
  OldCVyDockWidgetWin* palette = addPalette(L"PropertyWindow", Qt::RightDockWidgetArea);
  palette->setAutohideEnabled(true);
  palette->hideNowAutohiddenContent();
  OdStaticRxObject<DrawingDocument> document;
  document.drawing = window.centralWidget();
  g_document = &document;
  SetActiveDocumentProvider(&drawingDocument);
  // Clears the provider on every way out of the test. Declared after the document, it is destroyed
  // first, so the provider never returns a document that is gone.
  struct Reset
  {
    ~Reset()
    {
      SetActiveDocumentProvider(nullptr);
      g_document = nullptr;
    }
  } reset;

  QCursor::setPos(window.centralWidget()->mapToGlobal(QPoint(50, 50)));
  palette->showOnTimerAutohiddenContent();
  EXPECT_FALSE(palette->isEnterTimerActive()) << "over the drawing, not over the palette";
  QCursor::setPos(palette->mapToGlobal(palette->rect().center()));
  palette->showOnTimerAutohiddenContent();
  EXPECT_TRUE(palette->isEnterTimerActive());
}

// Drags the flyout's inner edge with made-up mouse events: outwards, inwards past the minimum, and
// once more after the release.
TEST_F(OldPaletteTest, TheFlyoutsGripKeepsTheContentsMinimumWidth)
{
  OldCVyDockWidgetWin* palette = addPalette(L"PropertyWindow", Qt::RightDockWidgetArea, 180);
  // Widened before auto-hide is switched on, so the flyout has room to shrink before it meets the
  // content's 180.
  window.resizeDocks({palette}, {320}, Qt::Horizontal);
  settle();
  palette->setAutohideEnabled(true);
  settle();
  QWidget* wrapper = palette->wrapperWidget();
  ASSERT_TRUE(palette->isSeparated());
  ASSERT_TRUE(wrapper->isVisible());
  const int before = wrapper->width();
  ASSERT_GE(before, 180);

  // A press on the left edge of a right-docked flyout, then a drag far to the right.
  const QPoint edge = wrapper->mapToGlobal(QPoint(1, wrapper->height() / 2));
  auto send = [&](QEvent::Type type, const QPoint& global, Qt::MouseButton button, Qt::MouseButtons buttons) {
    // The local position is worked out anew for each event from where the wrapper is now; a
    // position kept from the press would be off after the first resize.
    QMouseEvent event(type, wrapper->mapFromGlobal(global), global, button, buttons, Qt::NoModifier);
    return QCoreApplication::sendEvent(wrapper, &event);
  };
  send(QEvent::MouseButtonPress, edge, Qt::LeftButton, Qt::LeftButton);
  EXPECT_EQ(palette->resizeHandler()->mode(), OldCVyDockWidgetResizeHandler::LeftEdge);
  send(QEvent::MouseMove, edge - QPoint(60, 0), Qt::NoButton, Qt::LeftButton);
  EXPECT_EQ(wrapper->width(), before + 60) << "dragging the left edge out widens the flyout";
  // Followed exactly, this drag would leave a width of 40: before - (before - 40). The content's
  // minimum stops it earlier.
  send(QEvent::MouseMove, edge + QPoint(before - 40, 0), Qt::NoButton, Qt::LeftButton);
  EXPECT_GE(wrapper->width(), 180) << "never below the content's minimum";
  EXPECT_LT(wrapper->width(), before);
  // A shortcut while the grip is held does nothing.
  QKeyEvent shortcut(QEvent::ShortcutOverride, Qt::Key_A, Qt::ControlModifier);
  EXPECT_TRUE(QCoreApplication::sendEvent(wrapper, &shortcut));
  // Ends the resize, so the later move with no button held must leave the width alone.
  send(QEvent::MouseButtonRelease, edge, Qt::LeftButton, Qt::NoButton);
  const int after = wrapper->width();
  send(QEvent::MouseMove, edge - QPoint(100, 0), Qt::NoButton, Qt::NoButton);
  EXPECT_EQ(wrapper->width(), after) << "released: moves no longer resize";
}

// Covers both ends of the content's life: a second one is refused, and the first may be taken out
// while it sits in the wrapper.
TEST_F(OldPaletteTest, ItsContentIsSetOnceAndMayGoWhileSeparated)
{
  OldCVyDockWidgetWin* palette = addPalette(L"PropertyWindow", Qt::RightDockWidgetArea);
  QWidget* content = palette->GetInternalWidget();
  // This widget is on the stack and must not be adopted; an owner would delete it a second time.
  QWidget other;
  palette->SetInternalWidget(&other);
  EXPECT_EQ(palette->GetInternalWidget(), content) << "a second content is ignored";

  palette->setAutohideEnabled(true);
  ASSERT_TRUE(palette->isSeparated());
  // The caller detaches the content first and only then tells the palette, which must clear its
  // separated state without touching the widget.
  content->setParent(nullptr);
  palette->SetInternalWidget(nullptr);
  EXPECT_FALSE(palette->isSeparated());
  // These two bits belong to auto-hide and separation, and both go with the content.
  EXPECT_EQ(palette->featureWord() & 0x60, 0);
  EXPECT_EQ(content->parentWidget(), nullptr) << "the caller keeps what it took";
  delete content;
  // With no content left, restoring a record and switching auto-hide must still work and must not
  // bring a content back.
  palette->RestoreState(DockWidgetData());
  palette->setAutohideEnabled(false);
  settle();
  EXPECT_EQ(palette->GetInternalWidget(), nullptr);
}

// Three rules of the frame: when it may show, which window flags it has when floating, and how it
// reports a move.
TEST_F(OldPaletteTest, TheOldFrameShowsWithItsWindowFloatsOnTopAndTellsItsMoves)
{
  OldCVyDockWidgetWin* palette = addPalette(L"PropertyWindow", Qt::RightDockWidgetArea);
  DockWidgetData hidden;
  hidden.dockArea = Qt::RightDockWidgetArea;
  hidden.visible = false;
  palette->RestoreState(hidden);
  EXPECT_FALSE(palette->isVisible());
  // Nothing else changes between the two restores, so the same hidden record now shows the palette
  // because of this setting alone.
  palette->SetForceVisibleRestart(true);
  palette->RestoreState(hidden);
  EXPECT_TRUE(palette->isVisible()) << "force visible at restart shows it anyway";

  window.hide();
  palette->hide();
  palette->show();
  EXPECT_FALSE(palette->isVisible()) << "not while the main window is hidden";
  window.show();
  palette->show();
  ASSERT_TRUE(palette->isVisible());

  // Shown again after floating, and settled, before the flags and the starting position are read.
  palette->setFloating(true);
  palette->show();
  settle();
  EXPECT_TRUE(palette->windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_EQ(palette->windowFlags() & Qt::WindowType_Mask, Qt::Dialog);
  QSignalSpy moved(palette, &OldCVyDockWidgetWin::positionChanged);
  const QPoint from = palette->pos();
  palette->move(from + QPoint(30, 20));
  settle();
  ASSERT_GE(moved.count(), 1);
  EXPECT_EQ(moved.last().at(1).toPoint(), from + QPoint(30, 20));
}

// Records come from layout files: mutated at random they restore a frame that keeps one title
// bar, sizes a widget can take, and its content where its state says.
TEST_F(OldPaletteTest, MutatedRecordsRestoreWithoutBreakingTheFrame)
{
  // Two palettes tabbed on the right and one on the left, so that records also meet neighbours.
  OldCVyDockWidgetWin* palettes[] = {addPalette(L"PropertyWindow", Qt::RightDockWidgetArea),
                                     addPalette(L"MatrixToolbarWindow", Qt::RightDockWidgetArea),
                                     addPalette(L"LayerManager", Qt::LeftDockWidgetArea)};
  palettes[2]->setAllowedAreas(Qt::AllDockWidgetAreas);
  // Makes one of the saved fixtures an auto-hiding palette, so the changes also start from that
  // state.
  palettes[0]->setAutohideEnabled(true);
  std::vector<DockWidgetData> fixtures;
  for (OldCVyDockWidgetWin* palette : palettes)
    fixtures.push_back(palette->SaveState());
  DockWidgetData floating;
  floating.left = 50, floating.top = 60, floating.width = 240, floating.height = 300, floating.visible = true;
  // In Qt's numbering the area 2 is the right one, and the 4 used below is the top.
  floating.floating = true, floating.dockArea = 2, floating.autoHide = true;
  fixtures.push_back(floating);
  DockWidgetData top = floating;
  top.floating = false, top.dockArea = 4, top.autoHide = false;
  fixtures.push_back(top);

  const QSize desktop = QGuiApplication::primaryScreen()->availableVirtualGeometry().size();
  // The fixed seed makes each run use the same sequence, so a failing round, named by its trace,
  // can be repeated.
  std::mt19937 random(20261227);
  // 16777215 is QWIDGETSIZE_MAX, Qt's largest widget size, and the next value is one beyond it.
  // The small numbers include valid dock areas and combinations of them.
  const int extremes[] = {0, -1, 1, INT_MIN, INT_MAX, 16777215, 16777216, 3, 4, 8, 15, -100000};
  // Gives one of four results: an extreme, any random number, a value near the old one, or the old
  // one. Each return must have the type int, as the lambda's type is deduced from them.
  auto mutateInt = [&](int value) {
    switch (random() % 4) {
    case 0:
      return extremes[random() % (sizeof(extremes) / sizeof(*extremes))];
    case 1:
      return static_cast<int>(random());
    case 2:
      // The shift lies between -1000 and 1000. It is added in 64 bits and clamped, since INT_MAX +
      // 1000 would overflow an int.
      return static_cast<int>(std::clamp<long long>(
        static_cast<long long>(value) + static_cast<long long>(random() % 2001) - 1000, INT_MIN, INT_MAX));
    default:
      return value;
    }
  };
  for (int i = 0; i < 2000; ++i) {
    DockWidgetData record = fixtures[random() % fixtures.size()];
    // One to four edits, which may hit the same field twice and so undo a flag's change.
    for (int k = 0, edits = 1 + random() % 4; k < edits; ++k) {
      int* fields[] = {&record.left,         &record.top,           &record.width,    &record.height,
                       &record.contentWidth, &record.contentHeight, &record.tabIndex, &record.dockArea};
      bool* flags[] = {&record.visible, &record.onTop, &record.floating, &record.autoHide};
      // Picks 0 to 7 change a number and 8 to 11 flip a flag: 9, for example, flips flags[1],
      // which is onTop.
      const unsigned pick = random() % 12;
      if (pick < 8)
        *fields[pick] = mutateInt(*fields[pick]);
      else
        *flags[pick - 8] = !*flags[pick - 8];
    }
    OldCVyDockWidgetWin* palette = palettes[random() % 3];
    palette->RestoreState(record);
    // Events run only every sixteenth round, so restores also arrive while delayed work from
    // earlier ones is still queued.
    if (i % 16 == 0)
      settle();
    SCOPED_TRACE(i);
    // Exactly one kind of title bar: the two sides differ only if the palette has a vertical bar
    // or a horizontal one, not both or neither.
    ASSERT_TRUE(palette->hasVerticalTitleBar() != (palette->horizontalTitleBar() != nullptr));
    ASSERT_LE(palette->width(), QWIDGETSIZE_MAX);
    // Docked, it may span its main window; never more than that or the desktop.
    ASSERT_LE(palette->width(), std::max(desktop.width(), window.width())) << "a palette fits the desktop";
    ASSERT_LE(palette->height(), std::max(desktop.height(), window.height()));
    ASSERT_GE(palette->wrapperWidget()->width(), 0);
    ASSERT_GE(palette->savedContentWidth(), 0);
    // Holds in both directions: separated means that the content is in the wrapper, and not
    // separated means that it is elsewhere.
    ASSERT_EQ(palette->isSeparated(),
              palette->GetInternalWidget()->parentWidget() == palette->wrapperWidget());
    // The result is not looked at; saving must merely get through in whatever state the record
    // left.
    palette->SaveState();
  }
}

// Checks the fallback delays and that starting the hide timer stops the show timer.
TEST_F(OldPaletteTest, WithoutAProfileTheDelaysAreTheDefaults)
{
  // The test's hub has no profile manager: the timers still get their delays.
  EXPECT_EQ(NewCVyAutohideHandler::showDelay(), 300);
  EXPECT_EQ(NewCVyAutohideHandler::hideDelay(), 800);
  OldCVyDockWidgetWin* palette = addPalette(L"PropertyWindow", Qt::RightDockWidgetArea);
  palette->setAutohideEnabled(true);
  palette->hideNowAutohiddenContent();
  QCursor::setPos(palette->mapToGlobal(palette->rect().center()));
  palette->showOnTimerAutohiddenContent();
  EXPECT_TRUE(palette->isEnterTimerActive());
  palette->hideOnTimerAutohiddenContent();
  EXPECT_FALSE(palette->isEnterTimerActive()) << "one timer at a time";
  EXPECT_TRUE(palette->isLeaveTimerActive());
}

// Drives a tab group through one full cycle by touching single members: collapsed, opened by one,
// held open by another, and closed at last.
TEST_F(OldPaletteTest, AGroupOfThreeTabbedPalettesExpandsAndCollapsesTogether)
{
  OldCVyDockWidgetWin* palettes[3] = {addPalette(L"PropertyWindow", Qt::RightDockWidgetArea),
                                      addPalette(L"MatrixToolbarWindow", Qt::RightDockWidgetArea),
                                      addPalette(L"LayerWindow", Qt::RightDockWidgetArea)};
  // Called on one title bar, yet the loop below expects all three palettes to have auto-hide on.
  palettes[0]->verticalTitleBar()->onToggleAutohideState();
  settle();
  // True only if all three share the asked state. With a mixed group both all(true) and all(false)
  // are false, so a member left behind is caught.
  auto all = [&](bool collapsed) {
    return std::all_of(std::begin(palettes), std::end(palettes),
                       [&](OldCVyDockWidgetWin* p) { return p->isAutohidden() == collapsed; });
  };
  for (OldCVyDockWidgetWin* palette : palettes) {
    ASSERT_TRUE(palette->getAutohideEnabled());
    ASSERT_TRUE(palette->isSeparated());
    palette->hideNowAutohiddenContent();
  }
  ASSERT_TRUE(all(true));

  // The pointer touches one strip: after the show delay the whole group opens.
  QCursor::setPos(palettes[1]->mapToGlobal(palettes[1]->rect().center()));
  QEvent enter(QEvent::Enter);
  QCoreApplication::sendEvent(palettes[1], &enter);
  QTest::qWait(100);
  EXPECT_TRUE(all(true)) << "not before the show delay";
  ASSERT_TRUE(QTest::qWaitFor([&] { return all(false); }, 2000));
  for (OldCVyDockWidgetWin* palette : palettes)
    EXPECT_GT(palette->wrapperWidget()->width(), 0);

  // The group stays open while any other member keeps it so.
  struct Keeper
  {
    const char* name;
    std::function<void(P*)> hold;
    std::function<void(P*)> release;
  } keepers[] = {
    {"mouse inside",
     [](P* p) {
       QEvent e(QEvent::Enter);
       QCoreApplication::sendEvent(p, &e);
     },
     [](P* p) {
       QEvent e(QEvent::Leave);
       QCoreApplication::sendEvent(p, &e);
     }},
    {"auto-hiding blocked", [](P* p) { p->setBlockAutohiding(true); },
     [](P* p) { p->setBlockAutohiding(false); }},
    {"its own hide delay running", [](P* p) { p->hideOnTimerAutohiddenContent(); },
     [](P* p) {
       QEvent e(QEvent::Leave);
       QCoreApplication::sendEvent(p, &e);
       // The running delay is ended by calling its timeout directly, which saves waiting for the
       // 800 milliseconds.
       p->onLeaveTimeout();
     }},
  };
  for (const Keeper& keeper : keepers) {
    SCOPED_TRACE(keeper.name);
    keeper.hold(palettes[2]);
    // Stands for the end of another member's hide delay; palettes[2] alone must keep all three
    // open.
    palettes[1]->onLeaveTimeout();
    EXPECT_TRUE(all(false)) << "one member keeps the group open";
    keeper.release(palettes[2]);
    // A release may have closed the group, so all are opened again and the next row starts from
    // the same state.
    for (OldCVyDockWidgetWin* palette : palettes)
      palette->showNowAutohiddenContent();
  }

  // Nobody holds it: the hide delay of the one left closes all three.
  QCursor::setPos(window.mapToGlobal(QPoint(40, 40)));
  QEvent leave(QEvent::Leave);
  QCoreApplication::sendEvent(palettes[1], &leave);
  QTest::qWait(300);
  EXPECT_TRUE(all(false)) << "not before the hide delay";
  ASSERT_TRUE(QTest::qWaitFor([&] { return all(true); }, 3000));
  for (OldCVyDockWidgetWin* palette : palettes)
    EXPECT_EQ(palette->wrapperWidget()->width(), 0);
}

// The two widths are static and shared by all palettes. The test follows them through a resize, a
// change of side and a resize on the other side.
TEST_F(OldPaletteTest, TheSideWidthsFollowDockingAndResizing)
{
  // Neither side remembered: the first palette's own width becomes the left one, docked right;
  // the dock layout's resizes of the shown palette then give the right side its width.
  OldCVyDockWidgetWin* first = addPalette(L"PropertyWindow", Qt::RightDockWidgetArea);
  EXPECT_GT(P::sm_iWidthOnLeft, 24);
  EXPECT_EQ(P::sm_iWidthOnRight, first->width());

  // The user drags the right group wider: the right width follows and the tab neighbour takes it.
  OldCVyDockWidgetWin* second = addPalette(L"MatrixToolbarWindow", Qt::RightDockWidgetArea);
  // Only the palette in front is resized; the one behind must then take over its width.
  P* shown = first->IsOnTop() ? static_cast<P*>(first) : static_cast<P*>(second);
  P* other = shown == first ? static_cast<P*>(second) : static_cast<P*>(first);
  const int left = P::sm_iWidthOnLeft;
  window.resizeDocks({shown}, {260}, Qt::Horizontal);
  settle();
  EXPECT_EQ(P::sm_iWidthOnRight, shown->width());
  EXPECT_EQ(other->width(), shown->width()) << "one width for the tab group";
  EXPECT_EQ(P::sm_iWidthOnLeft, left) << "the other side keeps its width";

  // A palette dropped into an empty side takes the remembered width of that side, or of the
  // other one when that side has none (which then becomes that side's too).
  struct Case
  {
    const char* name;
    int left, right;
    int expectedWidth, leftAfter;
  } cases[] = {
    {"left remembered", 230, 300, 230, 230},
    {"only the right remembered", -1, 250, 250, 250},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Put back on the right first, so the left side is empty when the palette is dropped there.
    window.addDockWidget(Qt::RightDockWidgetArea, other);
    settle();
    // Set only after settling, since docking and resizing write these widths themselves. With -1
    // on the left and 250 on the right, the palette gets 250 and the left width becomes 250 too.
    P::sm_iWidthOnLeft = c.left;
    P::sm_iWidthOnRight = c.right;
    window.addDockWidget(Qt::LeftDockWidgetArea, other);
    settle();
    EXPECT_EQ(other->width(), c.expectedWidth);
    EXPECT_EQ(P::sm_iWidthOnLeft, c.leftAfter);
  }

  // Resizing the left group changes the left width only.
  const int right = P::sm_iWidthOnRight;
  window.resizeDocks({other}, {210}, Qt::Horizontal);
  settle();
  EXPECT_EQ(other->width(), 210);
  EXPECT_EQ(P::sm_iWidthOnLeft, 210);
  EXPECT_EQ(P::sm_iWidthOnRight, right);
}

// Compares the label with a plain one of the same font and text: a plain hint of 120 by 20 must
// come back as 20 by 120.
TEST(VerticalLabel, ItsHintsAreTurnedAndItsTextIsDrawnRotated)
{
  CVyVerticalLabel label;
  label.setText(QStringLiteral("Properties Properties"));
  QLabel plain;
  plain.setFont(label.font());
  plain.setText(label.text());
  EXPECT_EQ(label.sizeHint(), plain.sizeHint().transposed());
  EXPECT_EQ(label.minimumSizeHint(), plain.minimumSizeHint().transposed());
  EXPECT_EQ(label.font().pointSize(), 11);
  EXPECT_TRUE(label.font().bold());

  // Where the ink lies: a tall, narrow run starting at the bottom (upwards) or the top.
  auto inkRows = [&](bool topToBottom, int& first, int& last, int& wide) {
    label.setOrientation(topToBottom);
    label.resize(20, 200);
    QImage image(label.size(), QImage::Format_ARGB32);
    // Starts fully transparent, so that each pixel with some alpha counts as ink.
    image.fill(Qt::transparent);
    label.render(&image);
    // The bounds start reversed, so the first ink pixel sets them all. An image without ink leaves
    // last at -1, which the assertion after the first call catches.
    first = image.height();
    last = -1;
    int left = image.width(), right = -1;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if (qAlpha(image.pixel(x, y)) > 0) {
          first = std::min(first, y);
          last = std::max(last, y);
          left = std::min(left, x);
          right = std::max(right, x);
        }
    wide = right - left + 1;
  };
  int first = 0, last = 0, wide = 0;
  inkRows(false, first, last, wide);
  ASSERT_GE(last, 0) << "something was drawn";
  EXPECT_GT(last - first, 4 * wide) << "the text runs down the label";
  // The image is 200 high, so this asks for ink in the lowest 20 rows, and the check for the other
  // direction asks for it in the top 20.
  EXPECT_GT(last, 180) << "bottom to top: it starts at the bottom";
  inkRows(true, first, last, wide);
  EXPECT_LT(first, 20) << "top to bottom: it starts at the top";
}
} // namespace
} // namespace noru::test::docking
