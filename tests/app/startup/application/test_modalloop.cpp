// The loop of a waiting input request: which events end it and with what answer, and how the
// application filter picks the loop of the event's document.
#include <QCoreApplication>
#include <QMouseEvent>
#include <QTimer>

#include <gtest/gtest.h>

#include "apptestsupport.h"
#include "cvycustomevent.h"
#include "startup/cvyapplication.h"
#include "startup/cvymodaleventloop.h"
#include "startup/vycustomevents.h"

namespace noru::test::startup
{
namespace
{
// Two open documents, of which the first is active, with a fake host for the filter. Both scopes
// are declared after the object they refer to, so they end before it is destroyed.
class ModalLoopTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    hub.documents.open = {&document, &other};
    hub.documents.active = &document;
    // The provider is a static function with no access to the fixture, so the active document is
    // handed over through the static s_active, and both are reset in TearDown.
    SetActiveDocumentProvider(&ModalLoopTest::active);
    s_active = &document;
    GetApp()->InitializeDWGDirect({});
  }
  void TearDown() override
  {
    GetApp()->UninitializeDWGDirect({});
    SetActiveDocumentProvider(nullptr);
    s_active = nullptr;
  }

  static CVyDocument* active() { return s_active; }

  // Sends the event to the receiver while the loop runs; answers the loop's result (null when
  // the loop was still waiting after the events).
  OdResBufPtr runWith(CVyModalEventLoop& loop, const std::function<void()>& send)
  {
    bool timedOut = false;
    // The timer fires only once exec() is running, so send acts on a loop that is really waiting.
    // The events are sent, not posted, and are fully handled when send returns; a loop not
    // finished by then will not be ended by them and is left with exit(1).
    QTimer::singleShot(0, [&] {
      send();
      if (!loop.IsFinished()) {
        timedOut = true;
        loop.exit(1);
      }
    });
    loop.exec();
    // Null stands for "still waiting", so tests of events that must not end the loop expect a null
    // result.
    return timedOut ? OdResBufPtr() : loop.GetResult();
  }

  // The same button serves as the cause and as the pressed state. The position is not what comes
  // back as the answer: the point expected in the pick test is (1, 2, 0), not (10.4, 20.5).
  static bool press(QObject* target, Qt::MouseButton button, QEvent::Type type = QEvent::MouseButtonPress)
  {
    QMouseEvent event(type, QPointF(10.4, 20.5), button, button, Qt::NoModifier);
    return QCoreApplication::sendEvent(target, &event);
  }

  static inline CVyDocument* s_active = nullptr;
  StaticDocument document;
  StaticDocument other;
  RecordingHub hub;
  SystemServicesScope scope{&hub};
  FilterHost filterHost;
  CVyEventFilterHostScope hostScope{filterHost};
};

// The press has three effects: it ends the loop with a point, it still reaches the window's own
// filter once, and it is reported once to the tracker. Swallowing it in the application filter
// would leave seen.presses at 0.
TEST_F(ModalLoopTest, LeftPressInTheDrawingWindowGivesTheSnappedPointAndStillReachesTheWindow)
{
  CVyModalEventLoop loop;
  loop.SetDocument(&document);
  loop.SetPickOnPress(true);
  class Seen : public QObject
  {
  public:
    int presses = 0;
    bool eventFilter(QObject*, QEvent* e) override
    {
      presses += e->type() == QEvent::MouseButtonPress;
      return false;
    }
  } seen;
  document.window.installEventFilter(&seen);
  const OdResBufPtr result = runWith(loop, [&] { press(&document.window, Qt::LeftButton); });
  ASSERT_FALSE(result.isNull());
  EXPECT_EQ(result->restype(), 5009);
  EXPECT_EQ(result->getPoint3d(), OdGePoint3d(1, 2, 0));
  EXPECT_EQ(seen.presses, 1);
  ASSERT_EQ(filterHost.trackerEvents.size(), 1u);
  EXPECT_EQ(filterHost.trackerEvents[0].second, QEvent::MouseButtonPress);
}

TEST_F(ModalLoopTest, PressesThatDoNotPickLeaveTheRequestWaiting)
{
  struct Case
  {
    const char* name;
    bool pickOnPress;
    bool touch;
    bool viewAccepts;
    Qt::MouseButton button;
    bool inDrawingWindow;
  };
  // Each row departs in one column from the case that picks: left button in the drawing window,
  // pick on press, no touch, and a view that accepts the position.
  const Case cases[] = {
    {"right button", true, false, true, Qt::RightButton, true},
    {"middle button", true, false, true, Qt::MiddleButton, true},
    {"outside the drawing window", true, false, true, Qt::LeftButton, false},
    {"view refuses the position", true, false, false, Qt::LeftButton, true},
    {"touch screen picks on release", true, true, true, Qt::LeftButton, true},
    {"only pick on release", false, false, true, Qt::LeftButton, true},
  };
  for (const Case& c : cases) {
    filterHost.touch = c.touch;
    filterHost.viewAccepts = c.viewAccepts;
    QWidget elsewhere;
    CVyModalEventLoop loop;
    loop.SetDocument(&document);
    loop.SetPickOnPress(c.pickOnPress);
    // Exactly one of the two settings is on. As runWith sends a press and no release, the touch
    // and release rows stay unanswered.
    loop.SetPickOnRelease(!c.pickOnPress);
    const OdResBufPtr result =
      runWith(loop, [&] { press(c.inDrawingWindow ? &document.window : &elsewhere, c.button); });
    EXPECT_TRUE(result.isNull()) << c.name;
  }
}

// With touch, a request set to pick on press is still answered by the release; without touch, the
// pick on release setting does the same. That the press alone is not enough in either case is
// covered by the last two rows of the test above.
TEST_F(ModalLoopTest, ReleaseEndsTheRequestWithTouchOrPickOnRelease)
{
  for (bool touch : {true, false}) {
    filterHost.touch = touch;
    CVyModalEventLoop loop;
    loop.SetDocument(&document);
    loop.SetPickOnPress(touch);
    loop.SetPickOnRelease(!touch);
    const OdResBufPtr result = runWith(loop, [&] {
      press(&document.window, Qt::LeftButton);
      press(&document.window, Qt::LeftButton, QEvent::MouseButtonRelease);
    });
    ASSERT_FALSE(result.isNull()) << touch;
    EXPECT_EQ(result->restype(), 5009);
  }
}

TEST_F(ModalLoopTest, ModelessAnswerEndsAnInterruptibleCommandsRequestAndIsConsumed)
{
  filterHost.interruptible = true;
  CVyModalEventLoop loop;
  loop.SetDocument(&document);
  bool delivered = true;
  const OdResBufPtr result = runWith(loop, [&] {
    CVyCustomEvent modeless(VyCustomEvents::ModelessAnswer, &document);
    QObject receiver;
    // A plain QObject answers false to a custom event it does not know, so true means that the
    // filter took the event before the receiver saw it.
    delivered = QCoreApplication::sendEvent(&receiver, &modeless);
  });
  ASSERT_FALSE(result.isNull());
  EXPECT_EQ(result->restype(), 5027);
  EXPECT_TRUE(delivered); // consumed by the filter
}

TEST_F(ModalLoopTest, ModelessAnswerDuringACommandThatIsNotInterruptibleHasNoEffect)
{
  filterHost.interruptible = false;
  CVyModalEventLoop loop;
  loop.SetDocument(&document);
  const OdResBufPtr result = runWith(loop, [&] {
    CVyCustomEvent modeless(VyCustomEvents::ModelessAnswer, &document);
    QObject receiver;
    QCoreApplication::sendEvent(&receiver, &modeless);
  });
  EXPECT_TRUE(result.isNull());
}

// The other document is among the open ones, so its event is not dropped as unknown. It fails to
// end the loop only because the loop belongs to a different document.
TEST_F(ModalLoopTest, EventsOfAnotherDocumentNeverReachTheLoop)
{
  filterHost.interruptible = true;
  CVyModalEventLoop loop;
  loop.SetDocument(&document);
  const OdResBufPtr result = runWith(loop, [&] {
    CVyCustomEvent modeless(VyCustomEvents::ModelessAnswer, &other);
    QObject receiver;
    QCoreApplication::sendEvent(&receiver, &modeless);
  });
  EXPECT_TRUE(result.isNull());
}

// The press still ends the loop, but the point of type 5009 that it would give is replaced by
// RTNONE.
TEST_F(ModalLoopTest, SkipRequestTurnsTheAnswerIntoNone)
{
  filterHost.skip = true;
  CVyModalEventLoop loop;
  loop.SetDocument(&document);
  loop.SetPickOnPress(true);
  const OdResBufPtr result = runWith(loop, [&] { press(&document.window, Qt::LeftButton); });
  ASSERT_FALSE(result.isNull());
  EXPECT_EQ(result->restype(), RTNONE);
}

// Only the inner loop is executed. The outer one is listed all the same, and both remain listed
// after the inner has finished, so a loop's place in the list does not depend on exec(). The later
// of two loops for one document gets the press.
TEST_F(ModalLoopTest, NestedLoopsTheTopMostOfTheDocumentGetsTheEvent)
{
  CVyModalEventLoop outer;
  outer.SetDocument(&document);
  outer.SetPickOnPress(true);
  CVyModalEventLoop inner;
  inner.SetDocument(&document);
  inner.SetPickOnPress(true);
  const OdResBufPtr result = runWith(inner, [&] { press(&document.window, Qt::LeftButton); });
  ASSERT_FALSE(result.isNull());
  EXPECT_FALSE(outer.IsFinished());
  ASSERT_EQ(GetApp()->GetVyEventFilter().ModalLoops().size(), 2u);
}

// The closed document is missing from hub.documents.open, so the filter consumes its event, hence
// true, without telling the tracker. The same kind of event for the other document, open but not
// active, is reported.
TEST_F(ModalLoopTest, DocumentEventForAClosedDocumentIsIgnored)
{
  StaticDocument closed;
  CVyCustomEvent event(VyCustomEvents::CommandEnded, &closed);
  QObject receiver;
  EXPECT_TRUE(QCoreApplication::sendEvent(&receiver, &event));
  EXPECT_TRUE(filterHost.trackerEvents.empty());
  CVyCustomEvent known(VyCustomEvents::CommandEnded, &other);
  QCoreApplication::sendEvent(&receiver, &known);
  ASSERT_EQ(filterHost.trackerEvents.size(), 1u);
  EXPECT_EQ(filterHost.trackerEvents[0].first, &other);
}

// No loop exists here, so nothing may consume the typed input: the receiver gets it once and the
// tracker is told as well.
TEST_F(ModalLoopTest, TypedInputWithoutAWaitingRequestReachesItsReceiver)
{
  class Receiver : public QObject
  {
  public:
    int typed = 0;
    bool event(QEvent* e) override
    {
      typed += e->type() == VyCustomEvents::qtType(VyCustomEvents::TypedInput);
      return true;
    }
  } receiver;
  CVyCustomEvent typed(VyCustomEvents::TypedInput, &document);
  QCoreApplication::sendEvent(&receiver, &typed);
  EXPECT_EQ(receiver.typed, 1);
  ASSERT_EQ(filterHost.trackerEvents.size(), 1u);
}
} // namespace
} // namespace noru::test::startup
