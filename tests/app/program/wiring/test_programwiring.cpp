// The program's hosts wired to the real areas: commands and their answers land in the
// document's own history, DisableUI reaches the main window's docks through the hub's host,
// the command line completes the registered command names, the main tracker's host answers
// from the document's input engine and the main window, and the event filter's host hands the
// document's events to its engine.
#include <QCoreApplication>
#include <QDockWidget>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTimer>

#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "EdCommand.h"
#include "EdCommandStack.h"
#include "RxInit.h"
#include "RxObjectImpl.h"
#include "RxSystemServices.h"
#include "cvyaccessors.h"
#include "cvyautocompletehandler.h"
#include "cvycustomevent.h"
#include "documents/cvycommandshistoryimpl.h"
#include "documents/cvydocumentimpl.h"
#include "cvydocumentmanagerimpl.h"
#include "startup/cvyeventfilter.h"
#include "startup/cvyeventfilterhost.h"
#include "startup/cvymodaleventloop.h"
#include "startup/vycustomevents.h"
#include "mainwindow/cvymainwindowimpl.h"
#include "preferences/cvypreferenceshost.h"
#include "preferences/cvypreferencesdisplayimpl.h"
#include "preferences/cvypreferencessystemimpl.h"
#include "mainwindow/cvydocumentwindowimpl.h"
#include "docking/newcvypalettewidget.h"
#include "docking/oldcvydockwidgetwin.h"
#include "moduleservices/cvyimbraqtgateimpl.h"
#include "program/cvyprogramcommandshost.h"
#include "program/cvyprogramgatehost.h"
#include "program/cvyprogrampreferenceshost.h"
#include "program/cvyprogrameventfilterhost.h"
#include "program/cvyprogrammaintrackerhost.h"
#include "program/cvyprogramsystemserviceshost.h"
#include "program/cvyprogramuserinput.h"
#include "services/cvysystemservicesimpl.h"
#include "startup/cvyapplication.h"
#include "support/fakesystemservices.h"
#include "userinput/cvymainselectionset.h"

namespace noru::test::program
{
namespace
{
// Dereferences without a check: the application object must exist before any of these tests runs.
CVyApplication& app() { return *GetApp(); }

// The record of a command starts with its name, and the answers given while it runs follow in
// order.
TEST(ProgramWiring, CommandsAndAnswersLandInTheDocumentsOwnHistory)
{
  OdSmartPtr<CVyDocumentImpl> document = OdRxObjectImpl<CVyDocumentImpl>::createObject();
  CVyProgramCommandsHost commands(app());
  CVyProgramUserIOHost userIO;
  CVyCommandsHistoryImpl* history = VyCommandsHistoryOf(document.get());
  ASSERT_NE(history, nullptr);

  commands.SetCurrentCommandName(document.get(), CVyString(L"FOO"));
  OdResBufPtr answer = OdResBuf::newRb(5005);
  answer->setString(OdString(L"Yes"));
  userIO.RecordHistoryArgument(document.get(), answer);
  // A command started inside another is part of its record, not a second one.
  commands.SetCurrentCommandName(document.get(), CVyString(L"NESTED"));
  // Closes NESTED only, so FOO is still current afterwards. Each SetCurrentCommandName needs its
  // own CloseCurrentCommand; the second close below ends FOO.
  commands.CloseCurrentCommand(document.get());
  ASSERT_NE(history->GetCurrentCommand(), nullptr);
  // A copy, which stays valid after the command is closed.
  const std::vector<CVyString> arguments = history->GetCurrentCommand()->GetArguments();
  ASSERT_EQ(arguments.size(), 2u);
  EXPECT_EQ(arguments[0].toQString(), QStringLiteral("FOO"));
  EXPECT_EQ(arguments[1].toQString(), QStringLiteral("Yes"));
  commands.CloseCurrentCommand(document.get());
  EXPECT_EQ(history->GetCurrentCommand(), nullptr);
  // FOO and NESTED together leave a single entry.
  EXPECT_EQ(history->GetHistoryImpl().size(), 1u);

  // No document, no history: nothing happens.
  commands.SetCurrentCommandName(nullptr, CVyString(L"BAR"));
  userIO.RecordHistoryArgument(nullptr, answer);
  EXPECT_TRUE(commands.GetLastCommandName(nullptr).isEmpty());
}

TEST(ProgramWiring, AnswersAreWrittenAsTheUserTypesThem)
{
  struct Case
  {
    int type;
    QString expected;
  };
  // The point shows the format: coordinates joined by commas, no spaces and no trailing zeros.
  // 70000 does not fit into 16 bits, so it covers the 32-bit type. Type 5000 gets no value and
  // must give an empty text.
  const Case cases[] = {
    {5005, QStringLiteral("text")},  {5001, QStringLiteral("2.5")},       {5003, QStringLiteral("7")},
    {5010, QStringLiteral("70000")}, {5009, QStringLiteral("1,-2,0.25")}, {5000, QString()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    OdResBufPtr rb = OdResBuf::newRb(c.type);
    // Each type is filled through the setter for its own kind of value; 5000 falls to the default
    // branch and stays without one.
    switch (c.type) {
    case 5005:
      rb->setString(OdString(L"text"));
      break;
    case 5001:
      rb->setDouble(2.5);
      break;
    case 5003:
      rb->setInt16(7);
      break;
    case 5010:
      rb->setInt32(70000);
      break;
    case 5009:
      rb->setPoint3d(OdGePoint3d(1, -2, 0.25));
      break;
    default:
      break;
    }
    EXPECT_EQ(CVyProgramUserIOHost::AnswerText(rb), c.expected);
  }
  EXPECT_TRUE(CVyProgramUserIOHost::AnswerText(OdResBufPtr()).isEmpty());
}

// A command that does nothing when run; the tests need only its name in the command stack. All of
// them share one group, so SdkRunning can remove them with a single call.
class TestCommand : public OdEdCommand
{
public:
  // Creation takes no arguments, so the name is set afterwards, before anyone else sees the
  // command.
  static OdSmartPtr<TestCommand> make(const wchar_t* name)
  {
    OdSmartPtr<TestCommand> command = OdRxObjectImpl<TestCommand>::createObject();
    command->m_name = name;
    return command;
  }
  const OdString groupName() const override { return OdString(L"WIRINGTEST"); }
  const OdString globalName() const override { return m_name; }
  void execute(OdEdCommandContext*) override {}

private:
  OdString m_name;
};

class ProgramWiringWithHub : public ::testing::Test
{
protected:
  // The main frame and the hub are in place before the drawing library starts, and TearDown takes
  // the hub away only after the library has stopped, so both steps run with the hub available.
  void SetUp() override
  {
    host.SetMainFrame(&frame);
    SetVySystemServices(&hub);
    app().InitializeDWGDirect({});
  }
  void TearDown() override
  {
    app().UninitializeDWGDirect({});
    SetVySystemServices(nullptr);
  }

  FakeMainFrame frame;
  // Keeps the address of frame from SetUp on and is itself handed to hub, so the order frame,
  // host, hub must stay: destruction runs backwards and nothing outlives what it points to.
  CVyProgramSystemServicesHost host{app()};
  CVySystemServicesImpl hub{&host};
};

// The drawing library's own start, for its command stack.
struct SdkRunning
{
  // Members are built before the constructor body runs, so services is ready here although it is
  // declared further down.
  SdkRunning() { odInitialize(&services); }
  // The group is removed while the library still runs. The stack pointer lives only inside the if,
  // so it is released before odUninitialize.
  ~SdkRunning()
  {
    if (OdEdCommandStackPtr stack = odedRegCmds())
      stack->removeGroup(OdString(L"WIRINGTEST"));
    odUninitialize();
  }
  OdStaticRxObject<OdRxSystemServices> services;
};

TEST_F(ProgramWiringWithHub, CompletionListFollowsTheRegisteredCommands)
{
  // Declared first and so destroyed last: the stack pointer and the commands below are released
  // before the library stops.
  const SdkRunning sdk;
  // The handler is a single shared instance that an earlier test may have created already.
  if (!CVyAutocompleteHandler::getInstance())
    CVyAutocompleteHandler::create();
  OdEdCommandStackPtr stack = odedRegCmds();
  ASSERT_FALSE(stack.isNull());
  stack->addCommand(TestCommand::make(L"WIRELINE"));
  stack->addCommand(TestCommand::make(L"._WIREHIDDEN"));
  // This step fills the list from the commands registered so far and starts following the stack.
  // The name that begins with "._" is left out.
  host.RunStep(CVyHubStep::InitializeApplications);
  QStringList names = CVyAutocompleteHandler::getInstance()->candidates();
  EXPECT_TRUE(names.contains(QStringLiteral("WIRELINE")));
  EXPECT_FALSE(names.contains(QStringLiteral("._WIREHIDDEN")));

  // Commands a module adds or removes later follow at once.
  OdSmartPtr<TestCommand> later = TestCommand::make(L"WIRECIRCLE");
  // The command is kept in a variable because removeCmd needs the same object again.
  stack->addCommand(later);
  EXPECT_TRUE(CVyAutocompleteHandler::getInstance()->candidates().contains(QStringLiteral("WIRECIRCLE")));
  stack->removeCmd(later);
  EXPECT_FALSE(CVyAutocompleteHandler::getInstance()->candidates().contains(QStringLiteral("WIRECIRCLE")));

  // Once the registry stops, the list no longer follows.
  host.RunStep(CVyHubStep::UninitializeApplications);
  // Registered like the others, but after the step that ends the following, so the list must not
  // show it.
  stack->addCommand(TestCommand::make(L"WIREARC"));
  EXPECT_FALSE(CVyAutocompleteHandler::getInstance()->candidates().contains(QStringLiteral("WIREARC")));
  stack.release();
}

TEST_F(ProgramWiringWithHub, DisableUILocksTheMainWindowsDocksThroughTheHost)
{
  CVySystemServicesHost::LockableParts none;
  // No main window is set yet, so there are no parts to lock and the answer is false.
  EXPECT_FALSE(host.GetLockableParts(none));

  CVyMainWindowImpl window;
  host.SetMainWindow(&window);
  CVySystemServicesHost::LockableParts parts;
  ASSERT_TRUE(host.GetLockableParts(parts));
  EXPECT_EQ(parts.window, &window);
  QWidget* commandDock = nullptr;
  // The frame is found by its flag rather than by its name; the name is then checked separately.
  for (const CVySystemServicesHost::LockableDock& dock : parts.docks)
    if (dock.holdsCommandWindow)
      commandDock = dock.frame;
  ASSERT_NE(commandDock, nullptr);
  EXPECT_EQ(commandDock->objectName(), QStringLiteral("CommandWindow"));

  // The count is static and outlives the fixture, so a lock left by another test would upset this
  // one. The reset at the end does the same for later tests.
  CVySystemServicesImpl::ResetDisableUICount();
  // The first argument locks or unlocks, the second says whether the command window is included.
  // Each locking call is paired with an unlocking one that has the same other arguments.
  hub.DisableUI(true, true, true, true);
  EXPECT_FALSE(commandDock->isEnabled());
  EXPECT_EQ(window.contextMenuPolicy(), Qt::NoContextMenu);
  hub.DisableUI(false, true, true, true);
  EXPECT_TRUE(commandDock->isEnabled());
  // Without the command window only the other docks are locked.
  hub.DisableUI(true, false, true, true);
  EXPECT_TRUE(commandDock->isEnabled());
  hub.DisableUI(false, false, true, true);
  CVySystemServicesImpl::ResetDisableUICount();
  // The host belongs to the fixture and outlives the local window, so it must let go of the
  // pointer here.
  host.SetMainWindow(nullptr);
}

TEST_F(ProgramWiringWithHub, MainTrackerHostAnswersFromTheEngineAndTheMainWindow)
{
  CVyProgramMainTrackerHost tracker(host);
  OdSmartPtr<CVyDocumentImpl> document = OdRxObjectImpl<CVyDocumentImpl>::createObject();
  // A new document has no selection set attached to its engine, and no document at all gives the
  // same null answer.
  EXPECT_EQ(tracker.GetMainSelection(document.get()), nullptr);
  EXPECT_EQ(tracker.GetMainSelection(nullptr), nullptr);
  CVyMainSelectionSet set(document.get());
  // The document hands out its engine as an interface; attaching a selection set needs the
  // concrete class.
  auto* engine = dynamic_cast<CVyUserIOImpl*>(document->GetVyUserIO());
  ASSERT_NE(engine, nullptr);
  engine->SetMainSelectionSet(&set);
  EXPECT_EQ(tracker.GetMainSelection(document.get()), &set);
  // The engine holds only a pointer to the local set, and set is destroyed before document, so it
  // is detached first.
  engine->SetMainSelectionSet(nullptr);

  frame.SetInput(CVyString(L"LIN"));
  // Compared with what the frame itself answers, so the test does not depend on how the frame
  // stores its input.
  EXPECT_EQ(tracker.GetCommandLineInput().toQString(), frame.GetInput().toQString());
  EXPECT_FALSE(tracker.GetTempPath().isEmpty());
  EXPECT_FALSE(tracker.CheckEvents(true, true, true, true));
}
// Watches the main window for the hand-off of a document reference from a worker thread.
class HandOffWatcher : public QObject
{
public:
  // Returns false so that the event goes on to the window, which still has to drop the reference
  // it carries. The watcher stores a bare pointer and takes no reference of its own.
  bool eventFilter(QObject*, QEvent* event) override
  {
    if (event->type() == QEvent::Type(VyCustomEvents::ReleaseDocumentReference))
      documents.push_back(static_cast<CVyCustomEvent*>(event)->GetDocument());
    return false;
  }
  std::vector<CVyDocument*> documents;
};

TEST_F(ProgramWiringWithHub, WorkerThreadsHandTheActiveDocumentToTheMainWindowUnderTheManagersLock)
{
  CVyProgramEventFilterHost filter;
  // Makes filter the active host for the length of the test; without it the worker's event would
  // not reach this object.
  const CVyEventFilterHostScope filterScope(filter);
  CVyMainWindowImpl window;
  host.SetMainWindow(&window);
  auto* manager = dynamic_cast<CVyDocumentManagerImpl*>(host.GetDocumentManager());
  ASSERT_NE(manager, nullptr);
  OdSmartPtr<CVyDocumentImpl> document = OdRxObjectImpl<CVyDocumentImpl>::createObject();
  manager->AdoptDocument(document.get());
  manager->SetActiveDocument(document.get());
  ASSERT_EQ(manager->GetActiveDocument(), document.get());
  HandOffWatcher watcher;
  window.installEventFilter(&watcher);

  // An event dispatched on a worker thread takes the active document there and hands it over.
  const int before = document->numRefs();
  int heldWhilePending = 0;
  std::thread worker([&] {
    // Created inside the worker, because sendEvent may only be used on an object that belongs to
    // the calling thread.
    QObject local;
    QEvent ping(QEvent::User);
    QCoreApplication::sendEvent(&local, &ping);
    // The main thread is blocked in join, so it cannot deliver the waiting event yet and the extra
    // reference must still be there. The value is read on the main thread only after join, so the
    // two threads do not race for it.
    heldWhilePending = document->numRefs();
    // Without an active document there is nothing to hand over.
  });
  worker.join();
  EXPECT_EQ(heldWhilePending, before + 1);
  // Delivers only this type of event for this window, on the main thread, without running a full
  // event loop.
  QCoreApplication::sendPostedEvents(&window, VyCustomEvents::ReleaseDocumentReference);
  EXPECT_EQ(watcher.documents, std::vector<CVyDocument*>{document.get()});
  // The main window dropped the reference on the main thread.
  EXPECT_EQ(document->numRefs(), before);

  // The smart pointer returned here is a temporary and gives its reference back at the end of the
  // statement.
  EXPECT_EQ(filter.ActiveDocumentReference().get(), document.get());
  window.removeEventFilter(&watcher);
  host.CloseDocuments();
  // Closing the documents also ends the active one, so there is nothing left to refer to.
  EXPECT_TRUE(filter.ActiveDocumentReference().isNull());
  host.SetMainWindow(nullptr);
}

// A request's wait is the application's own modal loop, which the application event filter knows.
TEST_F(ProgramWiringWithHub, AWaitingRequestRunsTheApplicationsModalLoop)
{
  CVyProgramUserIOHost userIO;
  OdSmartPtr<CVyDocumentImpl> document = OdRxObjectImpl<CVyDocumentImpl>::createObject();
  auto* engine = dynamic_cast<CVyUserIOImpl*>(document->GetVyUserIO());
  ASSERT_NE(engine, nullptr);
  size_t seen = 0;
  CVyDocument* waiting = nullptr;
  // A timer with 0 delay fires only when an event loop runs, which here is the loop inside
  // RunModalWait. From within it the handler looks at the innermost registered loop and ends it;
  // otherwise the call below would not return.
  QTimer::singleShot(0, [&] {
    const std::vector<CVyModalEventLoop*>& loops = app().GetVyEventFilter().ModalLoops();
    seen = loops.size();
    if (!loops.empty()) {
      waiting = loops.back()->GetDocument();
      loops.back()->exit(0);
    }
  });
  const OdResBufPtr answer = userIO.RunModalWait(engine, true, false);
  ASSERT_EQ(seen, 1u);
  EXPECT_EQ(waiting, document.get());
  // A wait that ends without an answer is a cancel.
  ASSERT_FALSE(answer.isNull());
  EXPECT_EQ(answer->restype(), RTCAN);
  // The loop has taken itself off the filter's list by the time the wait returns.
  EXPECT_TRUE(app().GetVyEventFilter().ModalLoops().empty());
}

// The system page's output line cap reaches the command output of every open document through
// the program's preferences host, in the document manager's order, and the display page's scroll
// bars every document's window.
TEST_F(ProgramWiringWithHub, TheOutputLineCapAndScrollBarsReachEveryOpenDocument)
{
  CVyProgramPreferencesHost preferencesHost(host);
  const CVyPreferencesHostScope preferences(&preferencesHost);
  // Installed before the documents are made so that they can have real document windows. The
  // factory is a static setting and is cleared at the end, so later tests do not inherit it.
  CVyDocumentWindowImpl::InstallFactory();
  auto* manager = dynamic_cast<CVyDocumentManagerImpl*>(host.GetDocumentManager());
  ASSERT_NE(manager, nullptr);
  std::vector<OdSmartPtr<CVyDocumentImpl>> documents;
  for (int i = 0; i < 3; ++i) {
    documents.push_back(OdRxObjectImpl<CVyDocumentImpl>::createObject());
    manager->AdoptDocument(documents.back().get());
  }
  // Confirms that the host counts the manager's documents, so the checks below do cover all three.
  ASSERT_EQ(preferencesHost.GetDocumentCount(), 3);
  CVyPreferencesSystemImpl system;
  // One call on the system page must change all three command outputs; the documents themselves
  // are not touched here.
  system.SetOutputMaxLineCount(30);
  for (const auto& document : documents)
    EXPECT_EQ(document->GetOutputContent()->maximumBlockCount(), 30);
  CVyPreferencesDisplayImpl display;
  display.SetDisplayScrollBars(false);
  for (const auto& document : documents) {
    auto* window = dynamic_cast<CVyDocumentWindowImpl*>(document->GetVyDocumentWindow());
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->GetHorizontalScroller()->isHidden());
    EXPECT_TRUE(window->GetVerticalScroller()->isHidden());
  }
  display.SetDisplayScrollBars(true);
  // The loop above has already asserted that every window is of this class, so the cast result is
  // used directly.
  for (const auto& document : documents)
    EXPECT_FALSE(dynamic_cast<CVyDocumentWindowImpl*>(document->GetVyDocumentWindow())
                   ->GetVerticalScroller()
                   ->isHidden());
  // Valid indexes run from 0 to 2 here. One past the end and a negative index both give null.
  EXPECT_EQ(preferencesHost.GetOutputContent(3), nullptr);
  EXPECT_EQ(preferencesHost.GetOutputContent(-1), nullptr);
  host.CloseDocuments();
  // The vector still holds references to the three documents, so the count follows the manager's
  // list and not the life of the objects.
  EXPECT_EQ(preferencesHost.GetDocumentCount(), 0);
  CVyDocumentWindow::SetFactory(nullptr);
}

TEST(ProgramWiring, TheEventFilterHostHandsTheDocumentsEventsToItsEngine)
{
  CVyProgramEventFilterHost filter;
  OdSmartPtr<CVyDocumentImpl> document = OdRxObjectImpl<CVyDocumentImpl>::createObject();
  auto* engine = dynamic_cast<CVyUserIOImpl*>(document->GetVyUserIO());
  ASSERT_NE(engine, nullptr);
  EXPECT_TRUE(filter.HasInputPointManager(document.get()));
  EXPECT_FALSE(filter.HasInputPointManager(nullptr));
  // Without a document and an event the call must simply return.
  filter.UpdateTrackers(nullptr, nullptr);

  // The end of a command takes the rubber line's base away.
  const OdGePoint3d base(1, 1, 0);
  // The engine takes a pointer, so null can stand for no base point, which is what the end of a
  // command must leave.
  engine->SetBasePoint(&base);
  CVyCustomEvent ended(CVyInputPointManagerImpl::kCommandEnded, document.get());
  filter.UpdateTrackers(document.get(), &ended);
  EXPECT_EQ(engine->GetBasePoint(), nullptr);

  // Without a view device pixels count as drawing units.
  QMouseEvent move(QEvent::MouseMove, QPointF(3, 4), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  // The mouse position (3, 4) becomes the drawing point (3, 4) without any scaling.
  filter.UpdateTrackers(document.get(), &move);
  EXPECT_DOUBLE_EQ(filter.GetFinalPoint(document.get()).x, 3.0);
  EXPECT_DOUBLE_EQ(filter.GetFinalPoint(document.get()).y, 4.0);

  // Nothing has been requested yet. After one request the first call answers true and clears it,
  // so the same request cannot skip a second input.
  EXPECT_FALSE(filter.TakeSkipCurrentInputPoint(document.get()));
  engine->RequestSkipCurrentInput();
  EXPECT_TRUE(filter.TakeSkipCurrentInputPoint(document.get()));
  EXPECT_FALSE(filter.TakeSkipCurrentInputPoint(document.get())) << "taking it clears the request";
  filter.AllowAbortOperation(document.get(), true);
  EXPECT_TRUE(engine->IsAbortAllowed());
  filter.AllowAbortOperation(document.get(), false);
  EXPECT_FALSE(engine->IsAbortAllowed());
}
TEST_F(ProgramWiringWithHub, TheCommandLibrariesGateTellsTheMainWindowsPaletteFrames)
{
  CVyProgramGateHost gateHost;
  const CVyIMBRAQTGateHostScope scope(&gateHost);
  CVyMainWindowImpl window;
  const QList<NewCVyPaletteWidget*> palettes = window.findChildren<NewCVyPaletteWidget*>();
  // The lines below use the first palette, so the main window must have created at least one.
  ASSERT_FALSE(palettes.empty());
  // A child of window, but also a local object. It is declared after window and so destroyed
  // before it, which takes it off the parent's list; in the other order the parent would try to
  // delete it.
  OldCVyDockWidgetWin old(&window);
  // A dock of neither palette class, which must be told apart from both just as null is.
  QDockWidget plain;
  EXPECT_EQ(gateHost.GetPaletteKind(palettes.front()), CVyIMBRAQTGateHost::kNewPalette);
  EXPECT_EQ(gateHost.GetPaletteKind(&old), CVyIMBRAQTGateHost::kOldPalette);
  EXPECT_EQ(gateHost.GetPaletteKind(&plain), CVyIMBRAQTGateHost::kNoPalette);
  EXPECT_EQ(gateHost.GetPaletteKind(nullptr), CVyIMBRAQTGateHost::kNoPalette);

  // The gate asks the frame itself; an old-frame call on a new frame changes nothing.
  CVyIMBRAQTGateImpl& gate = CVyIMBRAQTGateImpl::Instance();
  // The gate and the frame are compared with each other, so the check holds whichever state the
  // frame starts in.
  EXPECT_EQ(gate.getAutoHidePaletteNew(palettes.front()), palettes.front()->getAutohideEnabledEx());
  gateHost.SetAutohideEnabled(palettes.front(), true);
  // The call above is meant for old frames, so the new one keeps the auto-hide state it started
  // with, which is off.
  EXPECT_FALSE(palettes.front()->getAutohideEnabledEx());

  // Without host services the variables keep their defaults.
  EXPECT_EQ(gateHost.GetDEBUGMODE2(), 0);
  EXPECT_EQ(gateHost.GetFILETABSTATE(), 1);
}
} // namespace
} // namespace noru::test::program
