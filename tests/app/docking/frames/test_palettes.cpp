// The new dock frames in an offscreen main window: palettes docked in one area become tabs, the
// pin separates the content into the wrapper panel, the content opens after the show delay and
// closes after the hide delay, state records survive a save and restore, closing the command
// window asks first, and restoring records mutated at random never breaks a frame.
#include <algorithm>
#include <climits>
#include <random>

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "StaticRxObject.h"
#include "cvyaccessors.h"
#include "cvyscriptedanswers.h"
#include "docking/newcvyautohidehandler.h"
#include "docking/newcvypalettedragsupport.h"
#include "docking/newcvydockwidgetwin.h"
#include "docking/newcvypalettetitlebarwidget.h"
#include "docking/newcvywrapperwidget.h"
#include "fakesystemservices.h"
#include "support/documents/drawingtestsupport.h"

namespace noru::test::docking
{
namespace
{
using P = NewCVyPaletteWidget;

// Stands for the drawing that is open; null means none. Tests point it at a document of their own
// and may switch it halfway through, and TearDown clears it, because the variable outlives the
// test that set it.
documents::FakeDocument* g_active = nullptr;
// A plain function, so its address can be installed as the provider. It reads g_active on every
// call, so a test changes the active drawing by assigning the pointer, without installing the
// provider again.
CVyDocument* activeDocument() { return g_active; }

// Gives each test a shown 1200 by 800 main window, fake system services and an empty queue of
// scripted answers. Palettes go in through addPalette, and the pointer helpers drive auto-hide
// without real mouse input.
class PaletteTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // Answers are kept outside the fixture, so they are emptied before the test as well as after
    // it. An answer left by an earlier test would otherwise be taken by the first question asked
    // here.
    CVyScriptedAnswers::Clear();
    SetActiveDocumentProvider(&activeDocument);
    window.setCentralWidget(new QWidget);
    // Setting the options replaces Qt's defaults, which include AnimatedDocks. Without the
    // animation, the geometry checks don't read a dock that is still sliding to its place.
    window.setDockOptions(QMainWindow::ForceTabbedDocks);
    // Tabs beside the docks, as the program's main window has them.
    window.setTabPosition(Qt::LeftDockWidgetArea, QTabWidget::West);
    window.setTabPosition(Qt::RightDockWidgetArea, QTabWidget::East);
    window.resize(1200, 800);
    window.show();
    // Auto-hide depends on where the pointer is, so each test starts with it in the same corner
    // and not where the previous test left it.
    QCursor::setPos(window.mapToGlobal(QPoint(5, 5)));
  }
  void TearDown() override
  {
    // The provider goes first, so nothing can ask for the active document through it while the
    // pointer is being cleared.
    SetActiveDocumentProvider(nullptr);
    g_active = nullptr;
    // An answer still queued means that a question the test prepared for was never asked. That
    // fails the test even when its other checks pass.
    EXPECT_TRUE(CVyScriptedAnswers::Leftovers().isEmpty())
      << CVyScriptedAnswers::Leftovers().join(' ').toStdString();
    CVyScriptedAnswers::Clear();
  }

  // Builds a frame with one line edit as its content, docks it in the area and shows it. The name
  // serves as both object name and window title. The frame is a child of the main window it is
  // docked in, so that window deletes it and callers must not.
  NewCVyDockWidgetWin* addPalette(const wchar_t* name, Qt::DockWidgetArea area, QMainWindow* into = nullptr)
  {
    QMainWindow* target = into ? into : &window;
    auto* frame = new NewCVyDockWidgetWin(target);
    frame->SetObjectName(CVyString(name));
    // The frame stays hidden until it has its content, its minimum size and its dock area, so its
    // first show already happens as a docked palette.
    frame->hide();
    frame->setWindowTitle(QString::fromWCharArray(name));
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    // The line edit gives the content something that can take the keyboard focus; the test of the
    // delays looks it up with findChild.
    layout->addWidget(new QLineEdit(content));
    frame->SetInternalWidget(content);
    // Other tests calculate with this width of 200: it is the limit stored while the content is
    // separated, and the one the palette must get back when joined. Changing it means changing
    // their expected widths too.
    frame->setMinimumSize(200, 100);
    target->addDockWidget(area, frame);
    frame->show();
    // Delivers the events posted by docking and showing, so callers get a frame that is laid out
    // and already part of its tab group.
    QCoreApplication::processEvents();
    return frame;
  }

  // The pointer over the palette or away from it, as the handler sees it on Enter and Leave.
  void pointerInto(QWidget* widget)
  {
    // The cursor moves before the event is sent, so a handler that asks QCursor for the position
    // during Enter finds it inside the widget. sendEvent delivers at once, without waiting for the
    // event loop.
    QCursor::setPos(widget->mapToGlobal(widget->rect().center()));
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(widget, &enter);
  }
  void pointerOutOf(QWidget* widget)
  {
    // In a window of 1200 by 800 this is the point (400, 400), in the central area and well clear
    // of a palette docked right and of the wrapper beside it.
    QCursor::setPos(window.mapToGlobal(QPoint(window.width() / 3, window.height() / 2)));
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(widget, &leave);
  }

  // The order of these members matters. They are destroyed from last to first, so the window and
  // the frames it owns go while the fake services are still installed, then the scope ends, and
  // the hub goes last.
  FakeSystemServices hub;
  SystemServicesScope hubScope{&hub};
  QMainWindow window;
};

TEST_F(PaletteTest, TwoPalettesDockedRightBecomeTabsWithVerticalTitleBars)
{
  NewCVyDockWidgetWin* first = addPalette(L"PropertyWindow", Qt::RightDockWidgetArea);
  // The spy must exist before the second palette is added, because the signal is emitted during
  // that call.
  QSignalSpy firstTabified(first, &P::tabified);
  NewCVyDockWidgetWin* second = addPalette(L"MatrixToolbarWindow", Qt::RightDockWidgetArea);

  EXPECT_TRUE(window.tabifiedDockWidgets(first).contains(second));
  for (P* palette : {static_cast<P*>(first), static_cast<P*>(second)}) {
    EXPECT_TRUE(palette->verifyState(P::kDockedCombo | P::DockedRight | P::VerticalTitleBar |
                                     P::VerticalTitleBarRight));
    EXPECT_EQ(palette->titleBarWidget(), palette->verticalTitleBar());
    EXPECT_EQ(window.dockWidgetArea(palette), Qt::RightDockWidgetArea);
  }
  ASSERT_EQ(firstTabified.count(), 1) << "the group had one member: the first hears it too";
  // The signal's argument tells the direction: true when the palette has joined a tab group, false
  // when it is alone again, as checked at the end of this test.
  EXPECT_TRUE(firstTabified.at(0).at(0).toBool());
  EXPECT_NE(P::getTabPos(second), -1);

  // A palette at the bottom carries the horizontal title bar and stays alone.
  NewCVyDockWidgetWin* bottom = addPalette(L"CommandWindow", Qt::BottomDockWidgetArea);
  EXPECT_TRUE(bottom->checkFlag(P::HorizontalTitleBar));
  EXPECT_TRUE(window.tabifiedDockWidgets(bottom).isEmpty());

  // The pin's menu of a tabbed palette offers the whole group and only the other side.
  std::unique_ptr<QMenu> menu(second->verticalTitleBar()->buildAutohideMenu());
  QStringList texts;
  for (QAction* action : menu->actions())
    if (!action->isSeparator())
      texts << action->text();
  EXPECT_EQ(texts, (QStringList{"Auto-hide All", "Dock Left", "Close"}));

  // Hiding the only other palette of the area leaves the first untabbed once the hide is real.
  firstTabified.clear();
  second->hide();
  QCoreApplication::processEvents();
  ASSERT_EQ(firstTabified.count(), 1);
  EXPECT_FALSE(firstTabified.at(0).at(0).toBool());
}

TEST_F(PaletteTest, ThePinSeparatesTheTabGroupIntoWrappers)
{
  NewCVyDockWidgetWin* first = addPalette(L"PropertyWindow", Qt::RightDockWidgetArea);
  NewCVyDockWidgetWin* second = addPalette(L"MatrixToolbarWindow", Qt::RightDockWidgetArea);
  QSignalSpy autohide(second, &P::autohideStateChanged);
  QWidget* content = second->GetInternalWidget();
  // Measured before the click, since separating the content gives it a new parent and a new size.
  const int contentWidth = content->width();

  // Only the second palette's pin is clicked, yet the loop below expects both palettes to change:
  // the pin acts on the whole tab group.
  QTest::mouseClick(second->verticalTitleBar()->pinButton(), Qt::LeftButton);

  ASSERT_EQ(autohide.count(), 1);
  EXPECT_TRUE(autohide.at(0).at(0).toBool());
  for (P* palette : {static_cast<P*>(first), static_cast<P*>(second)}) {
    EXPECT_TRUE(palette->getAutohideEnabled());
    EXPECT_TRUE(palette->isSeparated());
    // While separated, the dock holds a placeholder and the content is a child of the wrapper. The
    // wrapper is a child of the main window and not of the dock, which lets it lie over the
    // central area.
    EXPECT_EQ(palette->widget(), palette->emptyWidget());
    EXPECT_EQ(palette->GetContentWidget()->parentWidget(), palette->wrapperWidget());
    EXPECT_TRUE(palette->verticalTitleBar()->pinButton()->isChecked());
    EXPECT_EQ(palette->wrapperWidget()->parentWidget(), &window);
  }
  // The wrapper lies over the central area, left of the collapsed title bar, separator first.
  NewCVyWrapperWidget* wrapper = second->wrapperWidget();
  EXPECT_TRUE(wrapper->isVisible());
  EXPECT_TRUE(wrapper->separatorFirst());
  // Both are children of the main window, so their geometries share one coordinate system.
  // QRect::right() is left + width - 1, hence the + 1 for two widgets that touch without a gap.
  EXPECT_EQ(wrapper->geometry().right() + 1, second->geometry().left());
  EXPECT_EQ(wrapper->height(), second->height());
  // The title bar takes its part of the palette's minimum of 200. If it were 25 wide, the wrapper
  // would need at least 175, or just the content's former width if that was smaller.
  EXPECT_GE(wrapper->width(), std::min(contentWidth, 200 - second->getTitleBarWidth()));
  // The dock area is laid out again in the event loop, so the narrow width can be read only after
  // this.
  QCoreApplication::processEvents();
  EXPECT_LT(second->width(), 60) << "the dock keeps only the title bar";

  // The pin again joins the content back into the dock.
  QTest::mouseClick(second->verticalTitleBar()->pinButton(), Qt::LeftButton);
  for (P* palette : {static_cast<P*>(first), static_cast<P*>(second)}) {
    EXPECT_FALSE(palette->getAutohideEnabled());
    EXPECT_FALSE(palette->isSeparated());
    EXPECT_EQ(palette->widget(), palette->GetContentWidget());
    EXPECT_FALSE(palette->wrapperWidget()->isVisible());
  }
}

TEST_F(PaletteTest, ContentOpensAfterTheShowDelayAndClosesAfterTheHideDelay)
{
  // These two values are the base of every wait below. If a delay changes, the waits must change
  // with it, or they no longer fall on the intended side of it.
  EXPECT_EQ(NewCVyAutohideHandler::showDelay(), 300);
  EXPECT_EQ(NewCVyAutohideHandler::hideDelay(), 800);
  NewCVyDockWidgetWin* palette = addPalette(L"PropertyWindow", Qt::RightDockWidgetArea);
  QTest::mouseClick(palette->verticalTitleBar()->pinButton(), Qt::LeftButton);
  pointerOutOf(palette);
  ASSERT_TRUE(palette->isSeparated());
  // Switched on with the pointer away: it collapses after the hide delay.
  QTRY_VERIFY_WITH_TIMEOUT(palette->isHiddenContentWidget(), 3000);
  EXPECT_FALSE(palette->wrapperWidget()->isVisible());

  QElapsedTimer clock;
  clock.start();
  pointerInto(palette);
  // Half the show delay: long enough to catch content that opens at once, short enough that a
  // correct show cannot have happened yet.
  QTest::qWait(150);
  EXPECT_TRUE(palette->isHiddenContentWidget()) << "not before the show delay";
  QTRY_VERIFY_WITH_TIMEOUT(!palette->isHiddenContentWidget(), 3000);
  // The clock started before the Enter event, so it can't read less than the real delay. The 10 ms
  // below 300 allow for a timer that fires slightly early; there is no tight upper bound, since a
  // busy machine may be late.
  EXPECT_GE(clock.elapsed(), 290);
  EXPECT_TRUE(palette->wrapperWidget()->isVisible());

  clock.restart();
  pointerOutOf(palette);
  QTest::qWait(500);
  EXPECT_FALSE(palette->isHiddenContentWidget()) << "not before the hide delay";
  QTRY_VERIFY_WITH_TIMEOUT(palette->isHiddenContentWidget(), 3000);
  EXPECT_GE(clock.elapsed(), 790);

  // In and out faster than the show delay: the show is superseded and never happens.
  pointerInto(palette);
  // Leaving at 100 ms comes before the show at 300. The check follows at about 700 ms, when a show
  // that was not cancelled would have happened, while a hide counted from the leave would not be
  // due before 900. Wrongly opened content would therefore still be seen open.
  QTest::qWait(100);
  pointerOutOf(palette);
  QTest::qWait(600);
  EXPECT_TRUE(palette->isHiddenContentWidget());

  // A field of the panel with the keyboard focus keeps the content open after the pointer left.
  pointerInto(palette);
  QTRY_VERIFY_WITH_TIMEOUT(!palette->isHiddenContentWidget(), 3000);
  auto* field = palette->GetInternalWidget()->findChild<QLineEdit*>();
  ASSERT_NE(field, nullptr);
  window.activateWindow();
  field->setFocus(Qt::OtherFocusReason);
  QCoreApplication::processEvents();
  // Whether the window can become active depends on the platform the test runs on. Where the field
  // doesn't get the focus, this part is skipped and does not fail.
  if (QApplication::focusWidget() == field) {
    EXPECT_TRUE(palette->autohideHandler()->focusInside());
    pointerOutOf(palette);
    // The hide delay of 800 plus a margin of 300, so a hide that ignored the focus would have
    // happened by now.
    QTest::qWait(1100);
    EXPECT_FALSE(palette->isHiddenContentWidget());
  }
}

TEST_F(PaletteTest, SaveAndRestoreRoundTripTheRecord)
{
  // A record restored and saved before any new show comes back unchanged.
  {
    NewCVyDockWidgetWin* palette = addPalette(L"LayerManager", Qt::LeftDockWidgetArea);
    DockWidgetData record;
    // The numbers all differ, so two fields swapped while saving or restoring would show up in the
    // comparison.
    record.left = 11, record.top = 12, record.width = 313, record.height = 414, record.contentWidth = 215;
    record.contentHeight = 216, record.visible = false, record.onTop = true, record.tabIndex = 2;
    // Area 2 is Qt::RightDockWidgetArea, while the palette was docked left. The record can only
    // come back unchanged if RestoreState really takes it over.
    record.floating = false, record.dockArea = 2, record.autoHide = true;
    palette->RestoreState(record);
    EXPECT_EQ(palette->SaveState(), record);
    EXPECT_FALSE(palette->isVisible());
  }

  // A docked auto-hide palette saved here and restored in another window saves the same record.
  NewCVyDockWidgetWin* palette = addPalette(L"PropertyWindow", Qt::RightDockWidgetArea);
  QTest::mouseClick(palette->verticalTitleBar()->pinButton(), Qt::LeftButton);
  // Taken while the content is separated, so contentWidth is the width of the wrapper and not that
  // of the collapsed dock.
  const DockWidgetData saved = palette->SaveState();
  EXPECT_TRUE(saved.visible);
  EXPECT_TRUE(saved.autoHide);
  EXPECT_FALSE(saved.floating);
  EXPECT_EQ(saved.dockArea, int(Qt::RightDockWidgetArea));
  EXPECT_EQ(saved.contentWidth, palette->wrapperWidget()->width());
  // A palette alone in its area belongs to no tab group, and the record shows that as -1.
  EXPECT_EQ(saved.tabIndex, -1);

  QMainWindow other;
  other.setCentralWidget(new QWidget);
  other.resize(1200, 800);
  other.show();
  // Docked on the left on purpose: the right area found below can only come from the restored
  // record.
  NewCVyDockWidgetWin* copy = addPalette(L"PropertyWindow", Qt::LeftDockWidgetArea, &other);
  copy->RestoreState(saved);
  QCoreApplication::processEvents();
  EXPECT_EQ(other.dockWidgetArea(copy), Qt::RightDockWidgetArea);
  EXPECT_TRUE(copy->isSeparated());
  EXPECT_EQ(copy->wrapperWidget()->width(), saved.contentWidth);
  DockWidgetData again = copy->SaveState();
  // These three sizes depend on how each main window lays out its docks, so they are copied over.
  // The comparison then covers the remaining fields, with contentWidth among them.
  again.height = saved.height;
  again.contentHeight = saved.contentHeight;
  again.width = saved.width;
  EXPECT_EQ(again, saved);

  // A floating record: position and size come back.
  DockWidgetData floating;
  floating.left = 120, floating.top = 130, floating.width = 300, floating.height = 400;
  floating.visible = true, floating.floating = true, floating.dockArea = 1;
  NewCVyDockWidgetWin* loose = addPalette(L"Floater", Qt::LeftDockWidgetArea, &other);
  loose->RestoreState(floating);
  QCoreApplication::processEvents();
  const DockWidgetData looseSaved = loose->SaveState();
  EXPECT_TRUE(looseSaved.floating);
  EXPECT_EQ(QPoint(looseSaved.left, looseSaved.top), QPoint(120, 130));
  EXPECT_EQ(QSize(looseSaved.width, looseSaved.height), QSize(300, 400));

  // A hidden record still shows a palette that must be visible at restart.
  NewCVyDockWidgetWin* forced = addPalette(L"Forced", Qt::LeftDockWidgetArea, &other);
  forced->SetForceVisibleRestart(true);
  DockWidgetData hidden;
  hidden.dockArea = 1;
  forced->RestoreState(hidden);
  EXPECT_TRUE(forced->isVisible());
}

TEST_F(PaletteTest, ClosingTheCommandWindowAsksFirst)
{
  // OdStaticRxObject lets an object of a reference-counted class live on the stack, so the
  // document ends with the test body and not with its last reference.
  OdStaticRxObject<documents::FakeDocument> document;
  g_active = &document;
  NewCVyDockWidgetWin* frame = addPalette(L"COMMANDWINDOW", Qt::BottomDockWidgetArea);
  frame->setWindowTitle(QStringLiteral("Command Window"));
  // The name was set in upper case. GetObjectName gives the lower-case form, while Qt's objectName
  // keeps the spelling as set, so code that looks up a palette must know which of the two it
  // compares.
  EXPECT_EQ(frame->GetObjectName(), CVyString(L"commandwindow"));
  EXPECT_EQ(frame->objectName(), QStringLiteral("COMMANDWINDOW"));

  // The answer must be queued before close(), because the question is asked and answered inside
  // that call.
  CVyScriptedAnswers::PushResult(CVyScriptedAnswers::kMessageBox, QMessageBox::Cancel);
  frame->close();
  EXPECT_TRUE(frame->isVisible()) << "Cancel keeps it open";
  EXPECT_TRUE(hub.writtenLines.isEmpty());

  CVyScriptedAnswers::PushResult(CVyScriptedAnswers::kMessageBox, QMessageBox::Ok);
  frame->close();
  EXPECT_FALSE(frame->isVisible());
  EXPECT_EQ(hub.writtenLines, QStringList{QStringLiteral("\"Command Window\" palette closed ")});

  // While LISP runs, or with no drawing open, it closes without a question.
  struct Case
  {
    bool document;
    bool lisp;
  } cases[] = {{true, true}, {false, false}};
  // No answer is queued for either case. The first has a drawing with LISP running, the second has
  // no drawing at all, and each must close the frame again after it was shown.
  for (const Case& c : cases) {
    document.context.lisp = c.lisp;
    g_active = c.document ? &document : nullptr;
    frame->show();
    frame->close();
    EXPECT_FALSE(frame->isVisible());
  }
  // Another palette never asks; its line names the content's title when it has one.
  g_active = &document;
  // The closings above may have written lines of their own, and the check below compares the whole
  // list.
  hub.writtenLines.clear();
  NewCVyDockWidgetWin* layers = addPalette(L"LayerManager", Qt::LeftDockWidgetArea);
  // The frame itself is titled LayerManager, so the expected line shows that the content's title
  // goes before the frame's.
  layers->GetInternalWidget()->setWindowTitle(QStringLiteral("Layers"));
  layers->close();
  EXPECT_EQ(hub.writtenLines, QStringList{QStringLiteral("\"Layers\" palette closed ")});
}

TEST_F(PaletteTest, APaletteJoiningAnAutoHideGroupAdoptsItAndNoDocumentModeSwitchesItOff)
{
  NewCVyDockWidgetWin* first = addPalette(L"PropertyWindow", Qt::RightDockWidgetArea);
  QTest::mouseClick(first->verticalTitleBar()->pinButton(), Qt::LeftButton);
  // Hides the content directly, so the test doesn't have to wait for the hide delay.
  first->hideContentWidget();
  ASSERT_TRUE(first->isHiddenContentWidget());

  NewCVyDockWidgetWin* second = addPalette(L"MatrixToolbarWindow", Qt::RightDockWidgetArea);
  EXPECT_TRUE(window.tabifiedDockWidgets(first).contains(second));
  EXPECT_TRUE(second->getAutohideEnabled());
  EXPECT_TRUE(second->isSeparated());
  EXPECT_TRUE(second->isHiddenContentWidget()) << "the group's content is hidden: so is the newcomer's";
  EXPECT_EQ(second->wrapperWidget()->width(), first->wrapperWidget()->width());

  // Hiding is refused for a group in which one member already has its content hidden.
  second->showContentWidget();
  second->hideContentWidgetEx();
  EXPECT_FALSE(second->isHiddenContentWidget());

  // No drawing open: the group shows its content, drops auto-hide and disables the pin.
  const DockWidgetData before = second->SaveState();
  // Called on one member only; the loop shows that the mode reaches the whole group.
  second->setNoDocModeEx(true);
  for (P* palette : {static_cast<P*>(first), static_cast<P*>(second)}) {
    EXPECT_TRUE(palette->checkFlag(P::NoDocMode));
    EXPECT_FALSE(palette->getAutohideEnabled());
    EXPECT_FALSE(palette->isSeparated());
    EXPECT_FALSE(palette->isHiddenContentWidget());
    EXPECT_FALSE(palette->verticalTitleBar()->pinButton()->isEnabled());
  }
  EXPECT_NE(second->SaveState(), before) << "saved as it is once shown since the last restore";
  second->setNoDocModeEx(false);
  for (P* palette : {static_cast<P*>(first), static_cast<P*>(second)}) {
    EXPECT_FALSE(palette->checkFlag(P::NoDocMode));
    EXPECT_TRUE(palette->verticalTitleBar()->pinButton()->isEnabled());
  }
}

TEST_F(PaletteTest, SizePropertiesLimitTheWrapperOnlyWhileLimitsAreStored)
{
  NewCVyDockWidgetWin* palette = addPalette(L"PropertyWindow", Qt::RightDockWidgetArea);
  // Joined: the limits are the palette's own, and the properties are left alone.
  palette->setProperty("VyMaxSizeW", 150);
  EXPECT_TRUE(palette->property("VyMaxSizeW").isValid());
  // An invalid QVariant removes a dynamic property. If 150 stayed, it would still be there when
  // the content is separated below and could disturb the widths expected from then on.
  palette->setProperty("VyMaxSizeW", QVariant());

  QTest::mouseClick(palette->verticalTitleBar()->pinButton(), Qt::LeftButton);
  ASSERT_TRUE(palette->isSeparated());
  EXPECT_TRUE(palette->property("VyStoreMinMaxSize").toBool());
  // The wrapper's width includes its separator, so each expected width below is the separator plus
  // the limit of the content.
  const int separator = palette->wrapperWidget()->getSeparatorWidth();
  palette->setWrapperWidgetSize(QSize(1, 300));
  // The width of 1 is raised to the minimum. With a separator of 5 and a title bar of 25, for
  // example, that would be 5 + 200 - 25 = 180.
  EXPECT_EQ(palette->wrapperWidget()->width(), separator + 200 - palette->getTitleBarWidth())
    << "the stored minimum";
  palette->setWrapperWidgetSize(QSize(1000, 300));
  EXPECT_EQ(palette->wrapperWidget()->width(), 1000) << "no stored maximum: only a lower bound";
  // setProperty notifies the object before it returns, so the frame has already taken the value
  // and removed the property when the next line looks for it.
  palette->setProperty("VyMaxSizeW", 250);
  EXPECT_FALSE(palette->property("VyMaxSizeW").isValid()) << "taken and removed";
  palette->setWrapperWidgetSize(QSize(1000, 300));
  // The maximum limits the content alone: the separator is added to the 250, and the title bar is
  // not subtracted as it is for the minimum.
  EXPECT_EQ(palette->wrapperWidget()->width(), separator + 250);

  // Joined again, the palette gets its limits back.
  QTest::mouseClick(palette->verticalTitleBar()->pinButton(), Qt::LeftButton);
  EXPECT_FALSE(palette->isSeparated());
  // The limits were stored during separation so that the dock could shrink to its title bar.
  // Joining has to put them back and remove the marker property.
  EXPECT_EQ(palette->minimumWidth(), 200);
  EXPECT_FALSE(palette->property("VyStoreMinMaxSize").isValid());
}

TEST_F(PaletteTest, FloatingPalettesCollapseInPlaceAndForwardKeys)
{
  // Frames show only while the hub's main window is visible.
  FakeMainFrame mainFrame;
  mainFrame.widget.show();
  hub.mainFrame = &mainFrame;
  // Counts key presses that arrive at the main frame's widget. The filter returns false, so the
  // events go on to the widget as if nobody were watching.
  struct KeyCounter : QObject
  {
    int keys = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
      keys += event->type() == QEvent::KeyPress;
      return false;
    }
  } counter;
  mainFrame.widget.installEventFilter(&counter);

  NewCVyDockWidgetWin* palette = addPalette(L"LayerManager", Qt::LeftDockWidgetArea);
  QKeyEvent docked(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
  QCoreApplication::sendEvent(palette, &docked);
  EXPECT_EQ(counter.keys, 0) << "a docked palette keeps its keys";

  palette->setFloating(true);
  QCoreApplication::processEvents();
  ASSERT_TRUE(palette->isWindow());
  EXPECT_TRUE(palette->checkFlag(P::Floating));
  // A new event and not the one sent before, because an event keeps its accepted flag from the
  // earlier delivery.
  QKeyEvent floating(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
  QCoreApplication::sendEvent(palette, &floating);
  EXPECT_EQ(counter.keys, 1) << "keys typed into a floating palette reach the main window";

  palette->resize(300, 400);
  const QRect before = palette->geometry();
  QTest::mouseClick(palette->verticalTitleBar()->pinButton(), Qt::LeftButton);
  ASSERT_TRUE(palette->getAutohideEnabled());
  EXPECT_FALSE(palette->isSeparated()) << "a floating palette hides its content in place";
  palette->hideContentWidget();
  EXPECT_TRUE(palette->isHiddenContentWidget());
  EXPECT_LT(palette->width(), 40);
  EXPECT_EQ(palette->geometry().left(), before.left()) << "the title bar stays where it was";
  const DockWidgetData collapsed = palette->SaveState();
  // At this moment the palette is less than 40 wide. Saving that width would bring it back as a
  // mere strip, so the record must hold the open width; 2 pixels of difference are allowed.
  EXPECT_GE(collapsed.width, before.width() - 2) << "the record keeps the open width";
  palette->showContentWidget();
  EXPECT_FALSE(palette->isHiddenContentWidget());
  EXPECT_EQ(palette->geometry().left(), before.left());
  EXPECT_GE(palette->width(), before.width() - 2);
  // The hub holds a plain pointer to a local of this test and outlives it, so the pointer must be
  // cleared before the local is destroyed.
  hub.mainFrame = nullptr;
}

// Records as a settings file might hold them, mutated at random: restoring never breaks a frame,
// it always keeps exactly one title bar and sizes a widget can take.
TEST_F(PaletteTest, MutatedRecordsRestoreWithoutBreakingTheFrame)
{
  // Two palettes share the right area and form a tab group, the third is alone on the left, so the
  // records reach both grouped and single frames.
  NewCVyDockWidgetWin* palettes[] = {addPalette(L"PropertyWindow", Qt::RightDockWidgetArea),
                                     addPalette(L"MatrixToolbarWindow", Qt::RightDockWidgetArea),
                                     addPalette(L"LayerManager", Qt::LeftDockWidgetArea)};
  QTest::mouseClick(palettes[0]->verticalTitleBar()->pinButton(), Qt::LeftButton);
  std::vector<DockWidgetData> fixtures;
  for (NewCVyDockWidgetWin* palette : palettes)
    fixtures.push_back(palette->SaveState());
  // None of the saved records is floating, so this one is written by hand, with auto-hide on as
  // well.
  DockWidgetData floating;
  floating.left = 50, floating.top = 60, floating.width = 240, floating.height = 300, floating.visible = true;
  floating.floating = true, floating.dockArea = 2, floating.autoHide = true;
  fixtures.push_back(floating);

  const QSize desktop = QGuiApplication::primaryScreen()->availableVirtualGeometry().size();
  // The seed is fixed, and the values come straight from the engine, whose sequence the C++
  // standard defines. A failing round therefore gets the same record on the next run.
  std::mt19937 random(20261227);
  // 16777215 is the largest size Qt allows a widget, and 16777216 is one beyond it. Read as a dock
  // area, 3 and 15 set several area bits at once, which names no single area.
  const int extremes[] = {0, -1, 1, INT_MIN, INT_MAX, 16777215, 16777216, 3, 4, 8, 15, -100000};
  // Picks one of four equally likely outcomes: an extreme value, any 32-bit number, a step of at
  // most 1000 up or down, or the value unchanged.
  auto mutateInt = [&](int value) {
    switch (random() % 4) {
    case 0:
      return extremes[random() % (sizeof(extremes) / sizeof(*extremes))];
    case 1:
      return static_cast<int>(random());
    case 2:
      // The sum is formed in long long because INT_MAX + 1000 would overflow an int. It is clamped
      // before the cast, so that example ends as INT_MAX.
      return static_cast<int>(std::clamp<long long>(
        static_cast<long long>(value) + static_cast<long long>(random() % 2001) - 1000, INT_MIN, INT_MAX));
    default:
      return value;
    }
  };
  for (int i = 0; i < 2000; ++i) {
    DockWidgetData record = fixtures[random() % fixtures.size()];
    // One to four edits per record. The same field may be drawn twice, so a flag can also flip
    // back to its old value.
    for (int k = 0, edits = 1 + random() % 4; k < edits; ++k) {
      switch (random() % 12) {
      case 0:
        record.left = mutateInt(record.left);
        break;
      case 1:
        record.top = mutateInt(record.top);
        break;
      case 2:
        record.width = mutateInt(record.width);
        break;
      case 3:
        record.height = mutateInt(record.height);
        break;
      case 4:
        record.contentWidth = mutateInt(record.contentWidth);
        break;
      case 5:
        record.contentHeight = mutateInt(record.contentHeight);
        break;
      case 6:
        record.visible = !record.visible;
        break;
      case 7:
        record.onTop = !record.onTop;
        break;
      case 8:
        record.tabIndex = mutateInt(record.tabIndex);
        break;
      case 9:
        record.floating = !record.floating;
        break;
      case 10:
        record.dockArea = mutateInt(record.dockArea);
        break;
      default:
        record.autoHide = !record.autoHide;
        break;
      }
    }
    // Chosen independently of the fixture, so a palette often gets a record that was saved from
    // another one.
    NewCVyDockWidgetWin* palette = palettes[random() % 3];
    palette->RestoreState(record);
    // Events run only in every sixteenth round. In between, restores follow each other before the
    // posted work of the earlier ones is done.
    if (i % 16 == 0)
      QCoreApplication::processEvents();
    SCOPED_TRACE(i);
    // Keeps only the three bits that name the kind of title bar and drops additions such as
    // VerticalTitleBarRight. The assertion then compares for equality, so two bits at once fail
    // just as none does.
    const std::uint32_t bars =
      palette->state() & P::kTitleBarBits & (P::VerticalTitleBar | P::HorizontalTitleBar | P::NoTitleBar);
    ASSERT_TRUE(bars == P::VerticalTitleBar || bars == P::HorizontalTitleBar || bars == P::NoTitleBar);
    ASSERT_LE(palette->width(), 16777215);
    if (palette->isWindow())
      ASSERT_LE(palette->width(), std::max(desktop.width(), 1)) << "a floating palette fits the desktop";
    ASSERT_LE(palette->wrapperWidget()->width(), 16777215);
    ASSERT_GE(palette->wrapperWidget()->width(), 0);
    // The separated flag and the content's real parent must agree in both directions; a flag
    // without the move, or a move without the flag, fails.
    ASSERT_EQ(palette->isSeparated(),
              palette->GetInternalWidget()->parentWidget() == palette->wrapperWidget());
    // The result is not needed: saving must simply work from whatever state the mutated record
    // produced.
    palette->SaveState();
  }
}
TEST_F(PaletteTest, ATitleBarPressStartsADragOnlyWhenThePaletteMoves)
{
  NewCVyDockWidgetWin* first = addPalette(L"PropertyWindow", Qt::RightDockWidgetArea);
  // Docked on the other side, so the two palettes are not tabbed together and each is pressed on
  // its own.
  NewCVyDockWidgetWin* second = addPalette(L"MatrixToolbarWindow", Qt::LeftDockWidgetArea);
  QSignalSpy started(first, &P::dragStarted);
  QSignalSpy finished(first, &P::dragFinished);
  // One shared object follows the press for every palette, so its state outlasts a single test.
  // The test has to leave it idle, without a palette and without its event filter.
  NewCVyPaletteDragSupport* drag = NewCVyPaletteDragSupport::instance();

  // Press and release without a move: no drag at all.
  QTest::mousePress(first->verticalTitleBar(), Qt::LeftButton, Qt::NoModifier, QPoint(12, 60));
  EXPECT_EQ(drag->internalState(), NewCVyPaletteDragSupport::Pressed);
  EXPECT_TRUE(drag->filterInstalled());
  QTest::mouseRelease(first->verticalTitleBar(), Qt::LeftButton, Qt::NoModifier, QPoint(12, 60));
  EXPECT_EQ(started.count(), 0);
  EXPECT_EQ(finished.count(), 0);
  EXPECT_EQ(drag->internalState(), NewCVyPaletteDragSupport::Idle);
  EXPECT_FALSE(drag->filterInstalled());

  // A move of the pressed palette is a drag, once; a press on another palette finishes it.
  QTest::mousePress(first->verticalTitleBar(), Qt::LeftButton, Qt::NoModifier, QPoint(12, 60));
  // The event is made by hand and the palette stays where it is. Sending it twice shows that only
  // the first move after a press starts the drag.
  QMoveEvent move(QPoint(5, 5), first->pos());
  QCoreApplication::sendEvent(first, &move);
  QCoreApplication::sendEvent(first, &move);
  EXPECT_EQ(started.count(), 1);
  EXPECT_TRUE(first->isInsideDrag());
  // Pressing the second palette while the first is being dragged ends the first drag before the
  // press is taken over, so dragFinished can't be lost.
  drag->handlePress(second);
  EXPECT_EQ(finished.count(), 1);
  EXPECT_FALSE(first->isInsideDrag());
  EXPECT_EQ(drag->palette(), second);
  drag->handleDBlClick(second);
  EXPECT_EQ(drag->palette(), nullptr);
  EXPECT_FALSE(drag->filterInstalled());
  // The dock widget's own press ends as every press does.
  QTest::mouseRelease(first->verticalTitleBar(), Qt::LeftButton, Qt::NoModifier, QPoint(12, 60));
}

TEST_F(PaletteTest, FloatingGeometryHistorySurvivesADrag)
{
  NewCVyDockWidgetWin* palette = addPalette(L"PropertyWindow", Qt::RightDockWidgetArea);
  NewCVyPreservedGeometrySupport* geometry = palette->preservedGeometry();
  ASSERT_NE(geometry, nullptr);
  palette->setFloating(true);
  QCoreApplication::processEvents();
  ASSERT_TRUE(palette->isWindow());
  // Three floating resizes: the history keeps the last two.
  for (const QSize& size : {QSize(300, 400), QSize(320, 410), QSize(340, 420)}) {
    palette->resize(size);
    // Each size is processed before the next one, so the history sees three separate resizes and
    // not just the last.
    QCoreApplication::processEvents();
  }
  EXPECT_EQ(geometry->newestSize(), QSize(340, 420));
  palette->move(150, 160);
  QCoreApplication::processEvents();
  // A drag that ends floating adds its position; the geometry comes back after docking.
  palette->setInsideDrag(true);
  emit palette->dragFinished();
  palette->setInsideDrag(false);
  QCoreApplication::processEvents();
  // Kept for later: after a drag that ends docked, the history must be back at this position.
  const QPoint dropped = geometry->newestPos();
  EXPECT_TRUE(geometry->hasPos());

  // A drag that ends docked forgets what that drag recorded: the earlier floating place holds.
  palette->resize(500, 500);
  QCoreApplication::processEvents();
  ASSERT_EQ(geometry->newestSize(), QSize(500, 500));
  palette->move(400, 300);
  palette->setInsideDrag(true);
  emit palette->dragFinished();
  palette->setInsideDrag(false);
  palette->setFloating(false);
  QCoreApplication::processEvents();
  // The second call runs work that was posted while the first one was processing events.
  QCoreApplication::processEvents();
  ASSERT_FALSE(palette->isWindow());
  EXPECT_EQ(geometry->newestPos(), dropped);
  // Two remembered sizes are enough for this. After 320 by 410 and 340 by 420, the resize to 500
  // by 500 pushes out the oldest, and dropping the newest again leaves 340 by 420.
  EXPECT_EQ(geometry->newestSize(), QSize(340, 420));

  // Floated again by the program: back at that size and place.
  palette->setFloating(true);
  QCoreApplication::processEvents();
  EXPECT_EQ(palette->size(), QSize(340, 420));
}

TEST_F(PaletteTest, DockedWidthsAreRememberedPerSide)
{
  // The widths are static and shared by all palettes, so values from earlier tests must go first,
  // or the -1 expected for the right side could not be relied on.
  NewCVyPreservedGeometrySupport::forgetDockedWidths();
  NewCVyDockWidgetWin* palette = addPalette(L"PropertyWindow", Qt::LeftDockWidgetArea);
  window.resizeDocks({palette}, {333}, Qt::Horizontal);
  QCoreApplication::processEvents();
  // The 333 asked for is only a request to the layout, so the remembered width is compared with
  // the one the palette really got. The argument is false for the left side and true for the
  // right.
  EXPECT_EQ(NewCVyPreservedGeometrySupport::dockedWidth(false), palette->width());
  EXPECT_EQ(NewCVyPreservedGeometrySupport::dockedWidth(true), -1);
}

TEST_F(PaletteTest, TheSeparatorsResizeHandlerKeepsTheMinimumSizes)
{
  NewCVyDockWidgetWin* palette = addPalette(L"PropertyWindow", Qt::RightDockWidgetArea);
  QTest::mouseClick(palette->verticalTitleBar()->pinButton(), Qt::LeftButton);
  ASSERT_TRUE(palette->isSeparated());
  NewCVyWrapperWidget* wrapper = palette->wrapperWidget();
  NewCVySeparatorWidget* separator = wrapper->separator();
  NewCVyDockWidgetResizeHandler* handler = wrapper->resizeHandler();
  ASSERT_NE(handler, nullptr);
  EXPECT_TRUE(handler->isEnabled());
  EXPECT_TRUE(QTest::qWaitFor([&] { return wrapper->isVisible(); }, 2000));
  const int minimum = wrapper->getSeparatorWidth() + 200 - palette->getTitleBarWidth();
  const int before = wrapper->width();

  // Takes the position in global coordinates and works out the local one at each call. The
  // separator moves along while the wrapper is resized, so a local position calculated once would
  // soon be wrong.
  auto send = [&](QEvent::Type type, const QPoint& global, Qt::MouseButton button, Qt::MouseButtons buttons) {
    QMouseEvent event(type, separator->mapFromGlobal(global), global, button, buttons, Qt::NoModifier);
    return QCoreApplication::sendEvent(separator, &event);
  };
  const QPoint grip = separator->mapToGlobal(separator->rect().center());
  EXPECT_TRUE(send(QEvent::MouseButtonPress, grip, Qt::LeftButton, Qt::LeftButton));
  EXPECT_TRUE(handler->isPressed());
  // Moving the grip 80 to the left widens the wrapper by 80, since its right edge stays at the
  // title bar.
  send(QEvent::MouseMove, grip - QPoint(80, 0), Qt::NoButton, Qt::LeftButton);
  EXPECT_EQ(wrapper->width(), before + 80) << "docked right: the left edge moves out";
  EXPECT_EQ(wrapper->geometry().right() + 1, palette->geometry().left()) << "beside the title bar";
  // Moving right by the whole starting width plus 40 asks for a width of -40, which must end at
  // the minimum.
  send(QEvent::MouseMove, grip + QPoint(before + 40, 0), Qt::NoButton, Qt::LeftButton);
  EXPECT_EQ(wrapper->width(), minimum) << "never narrower than the stored minimum";
  // Beyond the main window's left edge the edge stops there.
  send(QEvent::MouseMove, window.mapToGlobal(QPoint(-300, 50)), Qt::NoButton, Qt::LeftButton);
  EXPECT_LE(wrapper->geometry().left(), 1);
  EXPECT_GE(wrapper->geometry().left(), -wrapper->getSeparatorWidth()) << "held where the grip was pressed";
  QKeyEvent shortcut(QEvent::ShortcutOverride, Qt::Key_S, Qt::ControlModifier);
  EXPECT_TRUE(QCoreApplication::sendEvent(separator, &shortcut)) << "no shortcut fires while it is held";
  // On a release, the button that changed is the left one while the set of buttons still held is
  // already empty, as Qt reports it.
  send(QEvent::MouseButtonRelease, window.mapToGlobal(QPoint(-300, 50)), Qt::LeftButton, Qt::NoButton);
  EXPECT_FALSE(handler->isPressed()) << "a release outside still ends the resize";

  QTest::mouseClick(palette->verticalTitleBar()->pinButton(), Qt::LeftButton);
  EXPECT_FALSE(handler->isEnabled()) << "joined: the handler rests";
}

} // namespace
} // namespace noru::test::docking
