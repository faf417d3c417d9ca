// The application object: a close request becomes the exit command, events stay on their
// thread, posted expressions run one per event 1267, and the watchdog waits for its deadline.
#include <atomic>

#include <QCloseEvent>
#include <QFileOpenEvent>
#include <QUrl>
#include <QWidget>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>
#include <QTranslator>

#include <gtest/gtest.h>

#include <QGuiApplication>

#include "apptestsupport.h"
#include "cvycloudstorageprotocolhandler.h"
#include "cvycustomevent.h"
#include "startup/cvyapplication.h"
#include "startup/cvyatfbomb.h"
#include "startup/vycustomevents.h"
#include "startup/vygraphicssettings.h"
#include "cvysystemservicesimpl.h"

#include <csignal>
#include <vector>

namespace noru::test::startup
{
namespace
{
CVyApplication& app()
{
  CVyApplication* application = GetApp();
  EXPECT_NE(application, nullptr);
  return *application;
}

// A result buffer of type kRtString with one string in it, the form in which AddPostedExpr takes
// an expression.
OdResBufPtr text(const wchar_t* value)
{
  OdResBufPtr rb = OdResBuf::newRb(OdResBuf::kRtString);
  rb->setString(OdString(value));
  return rb;
}

// Brings the SDK up before each test and down after it. The members' order matters: scope takes
// the address of hub, and members are destroyed in reverse, so scope ends while hub still exists.
class ApplicationTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    app().InitializeDWGDirect({});
  }
  void TearDown() override
  {
    app().UninitializeDWGDirect({});
    // The application object outlives the fixture, so an expression left in its queue would run in
    // a later test. GetPostedExpr takes out one entry per call and answers false on an empty
    // queue, which makes the empty loop body drain it.
    CVyPostedExpr entry;
    while (app().GetPostedExpr(entry)) {
    }
  }

  FakeMainFrame mainFrame;
  RecordingHub hub;
  SystemServicesScope scope{&hub};
};

TEST_F(ApplicationTest, CloseRequestSendsTheExitCommandBeforeTheApplicationHandlesIt)
{
  hub.mainFrame = &mainFrame;
  QCloseEvent close;
  QCoreApplication::sendEvent(&app(), &close);
  // Asserted before the indexing below, so that a hub without runs ends the test instead of
  // reading past the vector.
  ASSERT_GE(hub.runs.size(), 1u);
  EXPECT_EQ(hub.runs[0], "text:^C^C_EXIT");
  // The single-instance base then asks the same with the exit list, whose answer may refuse it.
  ASSERT_EQ(hub.runs.size(), 2u);
  EXPECT_EQ(hub.runs[1], "list:-5002,-5002,5005=_EXIT,");
}

TEST_F(ApplicationTest, RefusedQuitLeavesTheCloseEventIgnored)
{
  // The hub answers the exit list with RTCAN, which stands here for a user who refuses to quit.
  hub.answer = OdResBuf::newRb(RTCAN);
  QCloseEvent close;
  // Accepting the event first makes the final check meaningful: only the handling of the refused
  // request can have turned it to ignored.
  close.accept();
  QCoreApplication::sendEvent(&app(), &close);
  EXPECT_FALSE(close.isAccepted());
}

// The request goes to the main window's widget, not to the application object, and only the exit
// list runs: one entry in hub.runs, against the two that a close event gives.
TEST_F(ApplicationTest, QuitRequestOfTheMainWindowBecomesTheExitList)
{
  hub.mainFrame = &mainFrame;
  CVyCustomEvent quit(VyCustomEvents::QuitRequest);
  QCoreApplication::sendEvent(&mainFrame.widget, &quit);
  ASSERT_EQ(hub.runs.size(), 1u);
  EXPECT_EQ(hub.runs[0], "list:-5002,-5002,5005=_EXIT,");
}

// Counts the events 1267 that reach the main window, ahead of the application's filter.
class RunCounter : public QObject
{
public:
  // The filter sits on the application object and so sees the events of all main thread objects;
  // comparing with target keeps the other receivers out of the count.
  QObject* target = nullptr;
  int arrivals = 0;
  std::vector<int> waitingAtArrival;
  bool eventFilter(QObject* watched, QEvent* event) override
  {
    if (watched == target && event->type() == VyCustomEvents::qtType(VyCustomEvents::RunPostedExpression)) {
      ++arrivals;
      // Taken before the entry for this event leaves the queue, so the first of three expressions
      // is seen as 3 waiting and the last as 1.
      waitingAtArrival.push_back(GetApp()->GetPostedExprCount());
    }
    // False lets the event travel on; true would swallow it, and no expression would run.
    return false;
  }
};

// Three entries and a single event posted by hand: the arrivals find 3, 2 and 1 entries waiting,
// and the last run posts nothing more. A run that took the whole queue would give one arrival, and
// an event per entry on top of the chain would give more than three.
TEST_F(ApplicationTest, PostedExpressionsRunInOrderOnePerEvent)
{
  hub.mainFrame = &mainFrame;
  for (const wchar_t* expr : {L"(one)", L"(two)", L"(three)"})
    app().AddPostedExpr(CVySystemServices::CVyExpressionParserData(), text(expr));
  // The queue's first entry gets the one event; each run posts the next while entries wait.
  QCoreApplication::postEvent(&mainFrame.widget, new CVyCustomEvent(VyCustomEvents::RunPostedExpression));
  RunCounter counter;
  counter.target = &mainFrame.widget;
  // Qt asks the filter installed last first, so installing the counter now puts it before the
  // application's own filter, which takes the entry out.
  app().installEventFilter(&counter);
  // Repeated so that events posted by a run get delivered too. The totals below hold however many
  // of them one call delivers, and a call with nothing queued does nothing.
  QCoreApplication::sendPostedEvents();
  QCoreApplication::sendPostedEvents();
  QCoreApplication::sendPostedEvents();
  QCoreApplication::sendPostedEvents();
  app().removeEventFilter(&counter);
  EXPECT_EQ(hub.runs, (std::vector<std::string>{"chain:hidden:(one)", "chain:hidden:(two)", "chain:hidden:(three)"}));
  EXPECT_EQ(counter.arrivals, 3);
  EXPECT_EQ(counter.waitingAtArrival, (std::vector<int>{3, 2, 1}));
}

// The entry with the null chain uses up the posted event without a run, yet must still post the
// event for the next entry. Were that step skipped, "(after)" would stay in the queue for good.
TEST_F(ApplicationTest, PostedExpressionWithoutChainIsDroppedAndTheQueueGoesOn)
{
  hub.mainFrame = &mainFrame;
  app().AddPostedExpr(CVySystemServices::CVyExpressionParserData(), OdResBufPtr());
  app().AddPostedExpr(CVySystemServices::CVyExpressionParserData(), text(L"(after)"));
  QCoreApplication::postEvent(&mainFrame.widget, new CVyCustomEvent(VyCustomEvents::RunPostedExpression));
  QCoreApplication::sendPostedEvents();
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(hub.runs, (std::vector<std::string>{"chain:hidden:(after)"}));
}

// Qt's sendEvent calls the receiver in the sender's thread, so a worker could run the code of a
// main thread object. The application object refuses such an event: sendEvent answers false and
// the receiver's event() is not entered.
TEST(ApplicationThreads, EventSentFromAWorkerToAMainThreadObjectIsNotDelivered)
{
  class Receiver : public QObject
  {
  public:
    // Atomic because a wrongly delivered event would be counted on the worker thread while the
    // object belongs to the main one.
    std::atomic<int> seen{0};
    bool event(QEvent* e) override
    {
      if (e->type() == QEvent::User)
        ++seen;
      return QObject::event(e);
    }
  } receiver;
  // Starts as true, so the false expected below can only come from the answer of sendEvent.
  std::atomic<bool> delivered{true};
  std::unique_ptr<QThread> worker(QThread::create([&] {
    QEvent e(QEvent::User);
    delivered = QCoreApplication::sendEvent(&receiver, &e);
  }));
  worker->start();
  // Blocks the main thread until the worker is done, so both values are final when they are
  // checked.
  worker->wait();
  EXPECT_FALSE(delivered.load());
  EXPECT_EQ(receiver.seen.load(), 0);
  // Posted, it arrives on the main thread as usual.
  QCoreApplication::postEvent(&receiver, new QEvent(QEvent::User));
  QCoreApplication::sendPostedEvents(&receiver);
  EXPECT_EQ(receiver.seen.load(), 1);
}

// An event handled on a worker takes a reference to the active document. That reference must not
// be dropped on the worker, so it travels to the main window in a ReleaseDocumentReference event,
// and the receiver of the event lets it go.
TEST_F(ApplicationTest, WorkerThreadHandsTheActiveDocumentsReferenceToTheMainWindow)
{
  hub.mainFrame = &mainFrame;
  class Host : public FilterHost
  {
  public:
    CVyDocument* document = nullptr;
    CVyDocumentPtr ActiveDocumentReference() override { return CVyDocumentPtr(document); }
  };
  // Starts with one reference, which belongs to the test and is given back by the release() at the
  // end.
  OdRxObjectImpl<Document>* document = new OdRxObjectImpl<Document>();
  Host host;
  host.document = document;
  const CVyEventFilterHostScope hostScope(host);
  std::unique_ptr<QThread> worker(QThread::create([] {
    // The receiver lives on the worker itself, so this event stays on its thread and is delivered,
    // unlike one sent to a main thread object.
    QObject local;
    QEvent e(QEvent::User);
    QCoreApplication::sendEvent(&local, &e);
  }));
  worker->start();
  worker->wait();
  class Catcher : public QObject
  {
  public:
    std::vector<CVyDocumentPtr*> holders;
    bool eventFilter(QObject*, QEvent* e) override
    {
      if (e->type() == VyCustomEvents::qtType(VyCustomEvents::ReleaseDocumentReference))
        holders.push_back(static_cast<CVyDocumentPtr*>(static_cast<CVyCustomEvent*>(e)->GetData()));
      return false;
    }
  } catcher;
  // Installing the filter after the worker has ended is not too late: the main thread has
  // processed no events since, so the worker's posted ones are still queued.
  mainFrame.widget.installEventFilter(&catcher);
  QCoreApplication::sendPostedEvents(&mainFrame.widget);
  ASSERT_FALSE(catcher.holders.empty());
  // The worker kept no reference of its own; the main window's events hold those it took.
  EXPECT_EQ(document->numRefs(), 1 + static_cast<long>(catcher.holders.size()));
  for (CVyDocumentPtr* holder : catcher.holders) {
    EXPECT_EQ(holder->get(), document);
    // Deleting the holder destroys the smart pointer in it and drops its reference, which brings
    // the count back to 1 after the loop.
    delete holder;
  }
  EXPECT_EQ(document->numRefs(), 1);
  document->release();
}

// File opens from the desktop: a sheet group before the SDK waits for it, a drawing before the
// SDK keeps the start-up step from adding a new drawing, both reach the main window as messages.
class FileOpenTest : public ::testing::Test
{
protected:
  // The SDK is left down here on purpose: each test decides whether the file open comes before or
  // after InitializeDWGDirect. The start-up flag is static and shared by the whole process, so it
  // is reset before and after each test.
  void SetUp() override
  {
    CVySingleApplication::m_bOpenFileOnStartUp = false;
    app().setActivationWindow(&window);
    // The slot captures this, while the application object lives on after the fixture; the
    // connection is therefore kept and cut in TearDown.
    connection = QObject::connect(&app(), &CVySingleApplication::messageReceived,
                                  [this](const QString& message, bool&) { messages << message; });
  }
  void TearDown() override
  {
    QObject::disconnect(connection);
    // The window is a member of the fixture, so the application object must forget it before it is
    // destroyed.
    app().setActivationWindow(nullptr);
    CVySingleApplication::m_bOpenFileOnStartUp = false;
  }
  // The message has the form of a command line: the program's own path first, then the file as a
  // plain local path, not as a URL.
  static QString expected(const QString& file)
  {
    return CVySingleApplication::ComposeMessage({QCoreApplication::applicationFilePath(), file});
  }

  QWidget window;
  QStringList messages;
  QMetaObject::Connection connection;
};

TEST_F(FileOpenTest, SheetGroupBeforeTheSdkWaitsAndIsHandedOnOnceItIsUp)
{
  QFileOpenEvent open(QUrl::fromLocalFile(QStringLiteral("/plans/site.dst")));
  EXPECT_TRUE(QCoreApplication::sendEvent(&app(), &open));
  EXPECT_TRUE(app().HasPendingFileOpen());
  EXPECT_TRUE(messages.isEmpty());
  app().InitializeDWGDirect({});
  EXPECT_FALSE(app().HasPendingFileOpen());
  // Delivers FileOpen events still queued for the application object while the SDK is up; only
  // then is it taken down and the list of messages checked.
  QCoreApplication::sendPostedEvents(&app(), QEvent::FileOpen);
  app().UninitializeDWGDirect({});
  EXPECT_EQ(messages, QStringList{expected(QStringLiteral("/plans/site.dst"))});
}

// Unlike a sheet group, a drawing is not held back. Its message goes out at once, and the flag set
// here is the one that makes Startup leave out the new drawing once.
TEST_F(FileOpenTest, DrawingBeforeTheSdkIsPassedOnAndMarksAnOpenUnderWay)
{
  QFileOpenEvent open(QUrl::fromLocalFile(QStringLiteral("/plans/a.dwg")));
  QCoreApplication::sendEvent(&app(), &open);
  EXPECT_FALSE(app().HasPendingFileOpen());
  EXPECT_TRUE(CVySingleApplication::m_bOpenFileOnStartUp);
  EXPECT_EQ(messages, QStringList{expected(QStringLiteral("/plans/a.dwg"))});
}

TEST_F(FileOpenTest, SheetGroupAfterTheSdkTakesTheOrdinaryRoad)
{
  app().InitializeDWGDirect({});
  QFileOpenEvent open(QUrl::fromLocalFile(QStringLiteral("/plans/late.dst")));
  QCoreApplication::sendEvent(&app(), &open);
  app().UninitializeDWGDirect({});
  EXPECT_FALSE(app().HasPendingFileOpen());
  EXPECT_EQ(messages, QStringList{expected(QStringLiteral("/plans/late.dst"))});
}

// Of the three addresses only the https one gets to SetUrl. Since SetUrl answers true, Process
// follows once, which gives one URL and one processed call.
TEST_F(FileOpenTest, OnlyWebAddressesReachTheCloudHandler)
{
  class Handler : public CVyCloudStorageProtocolHandler
  {
  public:
    QStringList urls;
    int processed = 0;
    bool SetUrl(const QString& url) override
    {
      urls << url;
      return true;
    }
    void Process() override { ++processed; }
  } handler;
  SetVyCloudStorageProtocolHandler(&handler);
  for (const char* url : {"https://cloud.example/d/1", "file:///etc/passwd", "javascript:alert(1)"}) {
    QFileOpenEvent open{QUrl(QString::fromLatin1(url))};
    QCoreApplication::sendEvent(&app(), &open);
  }
  // The handler is a local object, so the global pointer is cleared before it goes out of scope.
  SetVyCloudStorageProtocolHandler(nullptr);
  EXPECT_EQ(handler.urls, QStringList{QStringLiteral("https://cloud.example/d/1")});
  EXPECT_EQ(handler.processed, 1);
}

TEST(ApplicationMainWindow, IdleTimeRunsFromTheMainWindowsCreationUntilItGoes)
{
  class Hub : public RecordingHub
  {
  public:
    int idle = 0;
    int created = 0;
    int destroying = 0;
    void OnIdle() override { ++idle; }
    void OnMainFrameCreated() override { ++created; }
    void OnMainFrameAboutToDestroy() override { ++destroying; }
  } hub;
  SystemServicesScope scope(&hub);
  QWidget window;
  QCoreApplication::processEvents();
  EXPECT_EQ(hub.idle, 0);
  app().MainWindowCreated(&window);
  EXPECT_EQ(hub.created, 1);
  // An empty timer gives the waiting processEvents below something to wake up for; with no event
  // at all it would block.
  QTimer::singleShot(0, [] {});
  QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  // At least one, not exactly one, since the number of idle turns depends on how many events the
  // platform delivers.
  EXPECT_GE(hub.idle, 1);
  app().MainWindowAboutToDestroy(&window);
  EXPECT_EQ(hub.destroying, 1);
  const int before = hub.idle;
  QTimer::singleShot(0, [] {});
  QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  EXPECT_EQ(hub.idle, before);
}

TEST(ApplicationTranslators, NewTranslatorsReplaceAndDeleteTheOldOnes)
{
  // A QPointer turns null when its object is deleted, so isNull() below proves the deletion and
  // not just the removal.
  QPointer<QTranslator> first = new QTranslator;
  app().SetTranslators({first.data()});
  auto* second = new QTranslator;
  app().SetTranslators({second});
  EXPECT_TRUE(first.isNull());
  // Clears the second translator as well, so that none stays installed in the application object
  // that the other tests share.
  app().SetTranslators({});
}

// The watchdog: fires only at its deadline, never earlier because of a stray wake-up.
TEST(Watchdog, StrayWakeUpDoesNotEndTheWaitBeforeTheDeadline)
{
  std::atomic<bool> fired{false};
  QElapsedTimer clock;
  clock.start();
  std::atomic<qint64> firedAt{-1};
  // Makes the base class's WakeWithoutDisarm callable from the test.
  class Bomb : public CVyATFBomb
  {
  public:
    using CVyATFBomb::CVyATFBomb;
    using CVyATFBomb::WakeWithoutDisarm;
  };
  Bomb bomb(400, [&] {
    fired = true;
    firedAt = clock.elapsed();
  });
  bomb.start();
  QThread::msleep(50);
  // Waking the condition without a disarm must not count as a disarm.
  for (int i = 0; i < 5; ++i) {
    bomb.WakeWithoutDisarm();
    QThread::msleep(10);
  }
  EXPECT_FALSE(fired.load());
  bomb.wait();
  EXPECT_TRUE(fired.load());
  // Leaves 10 ms of slack below the 400 for timer rounding; the starting value of -1 would fail
  // here too.
  EXPECT_GE(firedAt.load(), 390);
}

TEST(Watchdog, DisarmBeforeTheDeadlineKeepsTheProcessAlive)
{
  std::atomic<bool> fired{false};
  app().StartATFBomb(10000, [&] { fired = true; });
  EXPECT_TRUE(app().IsATFBombArmed());
  QElapsedTimer clock;
  clock.start();
  app().StopATFBomb();
  EXPECT_FALSE(app().IsATFBombArmed());
  QCoreApplication::processEvents();
  QThread::msleep(50);
  // Carries out deletions left to deleteLater, which processEvents does not run outside an event
  // loop. It happens while fired, captured by reference, is still in scope.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(fired.load());
  // Far below the 10000 ms deadline, so disarming cannot have waited for the bomb to run its time.
  EXPECT_LT(clock.elapsed(), 5000);
}
} // namespace
} // namespace noru::test::startup

namespace noru::test::startup
{
namespace
{
// The hub's emergency save, counted instead of offering copies.
class EmergencyCountingHub : public CVySystemServicesImpl
{
public:
  void SaveEmergency() override { ++saves; }
  int saves = 0;
};
} // namespace

// The crash handler's callback offers the emergency save while the application exists, not
// when memory ran out, and not where no window can be seen, since nobody could answer.
TEST(CrashCallback, OffersTheEmergencySaveWhereSomebodyCanAnswer)
{
  struct Case
  {
    bool outOfMemory;
    const char* platform;
    bool offered;
  };
  // Compared with the first row, the third changes only the memory flag and the last two only the
  // platform, so each reason for a refusal is tested by itself.
  const Case cases[] = {{false, "xcb", true},        {false, "wayland", true}, {true, "xcb", false},
                        {false, "offscreen", false}, {false, "minimal", false}};
  for (const Case& c : cases) {
    CrashFailure failure;
    failure.signal = SIGSEGV;
    failure.outOfMemory = c.outOfMemory;
    EXPECT_EQ(CVyApplication::OffersEmergencySave(failure, QString::fromLatin1(c.platform)), c.offered)
      << c.platform << " " << c.outOfMemory;
  }

  // These tests run offscreen: the callback returns at once, and the crash goes on.
  ASSERT_NE(GetApp(), nullptr);
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("offscreen"));
  for (int signal : {SIGSEGV, SIGABRT}) {
    // A new hub for each signal starts counting at 0, and it is unset again before it goes out of
    // scope.
    EmergencyCountingHub hub;
    SetVySystemServices(&hub);
    CrashFailure failure;
    failure.signal = signal;
    CVyApplication::CrashCallback(failure);
    SetVySystemServices(nullptr);
    EXPECT_EQ(hub.saves, 0) << signal;
  }
  // Without a hub there is nothing to save, and nothing fails.
  CVyApplication::CrashCallback(CrashFailure());
}

// A crash waits a while for the graphics information file, and cuts its writer short when the
// file is not ready by then.
TEST(CrashCallback, WaitsForTheGraphicsInformationFile)
{
  // Records each call's time limit and cancel flag, and answers with the value the test chose.
  class WaitingDriver : public CVyGraphicsDriver
  {
  public:
    bool WaitForGLInfoFileReady(int milliseconds, bool cancel) override
    {
      calls.push_back({milliseconds, cancel});
      return ready;
    }
    bool ready = false;
    std::vector<std::pair<int, bool>> calls;
  };
  for (const bool ready : {true, false}) {
    WaitingDriver driver;
    driver.ready = ready;
    const CVyGraphicsDriverScope scope(driver);
    CVyApplication::CrashCallback(CrashFailure());
    // A file that is ready ends the matter after one wait of up to 10000 ms. Otherwise a second
    // call follows with no waiting time and cancel set, giving {10000, false} and then {0, true}.
    const std::vector<std::pair<int, bool>> expected =
      ready ? std::vector<std::pair<int, bool>>{{10000, false}}
            : std::vector<std::pair<int, bool>>{{10000, false}, {0, true}};
    EXPECT_EQ(driver.calls, expected) << ready;
  }
}
} // namespace noru::test::startup
