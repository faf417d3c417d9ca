// The application object: a close request becomes the exit command, events stay on their
// thread, posted expressions run one per event 1267, and the watchdog waits for its deadline.
#include <atomic>

#include <QCloseEvent>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QTranslator>

#include <gtest/gtest.h>

#include "apptestsupport.h"
#include "cvycustomevent.h"
#include "startup/cvyapplication.h"
#include "startup/cvyatfbomb.h"
#include "startup/vycustomevents.h"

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

OdResBufPtr text(const wchar_t* value)
{
  OdResBufPtr rb = OdResBuf::newRb(OdResBuf::kRtString);
  rb->setString(OdString(value));
  return rb;
}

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
  ASSERT_GE(hub.runs.size(), 1u);
  EXPECT_EQ(hub.runs[0], "text:^C^C_EXIT");
  // The single-instance base then asks the same with the exit list, whose answer may refuse it.
  ASSERT_EQ(hub.runs.size(), 2u);
  EXPECT_EQ(hub.runs[1], "list:-5002,-5002,5005=_EXIT,");
}

TEST_F(ApplicationTest, RefusedQuitLeavesTheCloseEventIgnored)
{
  hub.answer = OdResBuf::newRb(RTCAN);
  QCloseEvent close;
  close.accept();
  QCoreApplication::sendEvent(&app(), &close);
  EXPECT_FALSE(close.isAccepted());
}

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
  QObject* target = nullptr;
  int arrivals = 0;
  std::vector<int> waitingAtArrival;
  bool eventFilter(QObject* watched, QEvent* event) override
  {
    if (watched == target && event->type() == VyCustomEvents::RunPostedExpression) {
      ++arrivals;
      waitingAtArrival.push_back(GetApp()->GetPostedExprCount());
    }
    return false;
  }
};

TEST_F(ApplicationTest, PostedExpressionsRunInOrderOnePerEvent)
{
  hub.mainFrame = &mainFrame;
  for (const wchar_t* expr : {L"(one)", L"(two)", L"(three)"})
    app().AddPostedExpr(CVySystemServices::CVyExpressionParserData(), text(expr));
  // The queue's first entry gets the one event; each run posts the next while entries wait.
  QCoreApplication::postEvent(&mainFrame.widget, new CVyCustomEvent(VyCustomEvents::RunPostedExpression));
  RunCounter counter;
  counter.target = &mainFrame.widget;
  app().installEventFilter(&counter);
  QCoreApplication::sendPostedEvents();
  QCoreApplication::sendPostedEvents();
  QCoreApplication::sendPostedEvents();
  QCoreApplication::sendPostedEvents();
  app().removeEventFilter(&counter);
  EXPECT_EQ(hub.runs, (std::vector<std::string>{"chain:hidden:(one)", "chain:hidden:(two)", "chain:hidden:(three)"}));
  EXPECT_EQ(counter.arrivals, 3);
  EXPECT_EQ(counter.waitingAtArrival, (std::vector<int>{3, 2, 1}));
}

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

TEST(ApplicationThreads, EventSentFromAWorkerToAMainThreadObjectIsNotDelivered)
{
  class Receiver : public QObject
  {
  public:
    std::atomic<int> seen{0};
    bool event(QEvent* e) override
    {
      if (e->type() == QEvent::User)
        ++seen;
      return QObject::event(e);
    }
  } receiver;
  std::atomic<bool> delivered{true};
  std::unique_ptr<QThread> worker(QThread::create([&] {
    QEvent e(QEvent::User);
    delivered = QCoreApplication::sendEvent(&receiver, &e);
  }));
  worker->start();
  worker->wait();
  EXPECT_FALSE(delivered.load());
  EXPECT_EQ(receiver.seen.load(), 0);
  // Posted, it arrives on the main thread as usual.
  QCoreApplication::postEvent(&receiver, new QEvent(QEvent::User));
  QCoreApplication::sendPostedEvents(&receiver);
  EXPECT_EQ(receiver.seen.load(), 1);
}

TEST_F(ApplicationTest, WorkerThreadHandsTheActiveDocumentsReferenceToTheMainWindow)
{
  hub.mainFrame = &mainFrame;
  class Host : public FilterHost
  {
  public:
    CVyDocument* document = nullptr;
    CVyDocumentPtr ActiveDocumentReference() override { return CVyDocumentPtr(document); }
  };
  OdRxObjectImpl<Document>* document = new OdRxObjectImpl<Document>();
  Host host;
  host.document = document;
  const CVyEventFilterHostScope hostScope(host);
  std::unique_ptr<QThread> worker(QThread::create([] {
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
      if (e->type() == VyCustomEvents::ReleaseDocumentReference)
        holders.push_back(static_cast<CVyDocumentPtr*>(static_cast<CVyCustomEvent*>(e)->GetData()));
      return false;
    }
  } catcher;
  mainFrame.widget.installEventFilter(&catcher);
  QCoreApplication::sendPostedEvents(&mainFrame.widget);
  ASSERT_FALSE(catcher.holders.empty());
  // The worker kept no reference of its own; the main window's events hold those it took.
  EXPECT_EQ(document->numRefs(), 1 + static_cast<long>(catcher.holders.size()));
  for (CVyDocumentPtr* holder : catcher.holders) {
    EXPECT_EQ(holder->get(), document);
    delete holder;
  }
  EXPECT_EQ(document->numRefs(), 1);
  document->release();
}

TEST(ApplicationTranslators, NewTranslatorsReplaceAndDeleteTheOldOnes)
{
  QPointer<QTranslator> first = new QTranslator;
  app().SetTranslators({first.data()});
  auto* second = new QTranslator;
  app().SetTranslators({second});
  EXPECT_TRUE(first.isNull());
  app().SetTranslators({});
}

// The watchdog: fires only at its deadline, never earlier because of a stray wake-up.
TEST(Watchdog, StrayWakeUpDoesNotEndTheWaitBeforeTheDeadline)
{
  std::atomic<bool> fired{false};
  QElapsedTimer clock;
  clock.start();
  std::atomic<qint64> firedAt{-1};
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
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(fired.load());
  EXPECT_LT(clock.elapsed(), 5000);
}
} // namespace
} // namespace noru::test::startup
