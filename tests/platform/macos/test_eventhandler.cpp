/*
 * Sends synthetic Qt events to a plain widget through QApplication::sendEvent and checks which
 * kinds (move, wheel, button, key) the handler then reports. The tests do not hand it an event
 * directly, so it has to observe them at application level and must exist before an event is sent.
 * What it records stays until ResetEvents, and each test starts with a fresh fixture, hence a
 * fresh handler.
 */
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTabletEvent>
#include <QWheelEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

#include "cvyuiimpleventhandler.h"

namespace
{
class EventHandlerTest : public ::testing::Test
{
protected:
  void send(QEvent* event) { QApplication::sendEvent(&m_widget, event); }
  void key(int code, QEvent::Type type = QEvent::KeyPress)
  {
    QKeyEvent event(type, code, Qt::NoModifier);
    send(&event);
  }
  void mouse(QEvent::Type type, Qt::MouseButtons buttons)
  {
    QMouseEvent event(type, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, buttons, Qt::NoModifier);
    send(&event);
  }

  QWidget m_widget;
  // Created with the fixture, before the test body can send anything; declared after m_widget, so
  // it is destroyed first.
  std::unique_ptr<CVyUIImplEventHandler> m_handler{CreateEventHandler()};
};

// (move, wheel, button, key) asked one at a time.
struct Asked
{
  bool move, wheel, button, key;
};
constexpr Asked kMove{true, false, false, false};
constexpr Asked kWheel{false, true, false, false};
constexpr Asked kButton{false, false, true, false};
constexpr Asked kKey{false, false, false, true};

bool check(CVyUIImplEventHandler& handler, Asked a)
{
  return handler.CheckEvents(a.move, a.wheel, a.button, a.key);
}
} // namespace

TEST_F(EventHandlerTest, NothingRecordedAtStart)
{
  EXPECT_FALSE(m_handler->CheckEvents(true, true, true, true));
}

TEST_F(EventHandlerTest, KeyPressAnswersOnlyTheKeyKindUntilReset)
{
  key(Qt::Key_A);
  EXPECT_TRUE(check(*m_handler, kKey));
  EXPECT_FALSE(check(*m_handler, kWheel));
  EXPECT_FALSE(check(*m_handler, kMove));
  EXPECT_TRUE(check(*m_handler, kKey)); // asking does not consume

  m_handler->ResetEvents();
  EXPECT_FALSE(check(*m_handler, kKey));
}

TEST_F(EventHandlerTest, ModifierAloneAndTabletProximityRecordNothing)
{
  key(Qt::Key_Shift);
  key(Qt::Key_Control, QEvent::KeyRelease);
  QTabletEvent proximity(QEvent::TabletEnterProximity, QPointF(), QPointF(), QTabletEvent::Stylus,
                         QTabletEvent::Pen, 0, 0, 0, 0, 0, 0, Qt::NoModifier, 0, Qt::NoButton, Qt::NoButton);
  send(&proximity);
  EXPECT_FALSE(m_handler->CheckEvents(true, true, true, true));
}

TEST_F(EventHandlerTest, DragRecordsMovementAndThePressAroundItTheButton)
{
  // The held left button makes this a drag, yet the event type decides: it counts as movement, not
  // as a button.
  mouse(QEvent::MouseMove, Qt::LeftButton);
  EXPECT_TRUE(check(*m_handler, kMove));
  EXPECT_FALSE(check(*m_handler, kButton));

  // Qt's buttons argument holds the state after the event, so a release of the only pressed button
  // passes NoButton.
  mouse(QEvent::MouseButtonRelease, Qt::NoButton);
  EXPECT_TRUE(check(*m_handler, kButton));
}

TEST_F(EventHandlerTest, WheelIsItsOwnKind)
{
  QWheelEvent wheel(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  send(&wheel);
  EXPECT_TRUE(check(*m_handler, kWheel));
  EXPECT_FALSE(check(*m_handler, kKey));
  EXPECT_FALSE(check(*m_handler, kButton));
}

TEST_F(EventHandlerTest, EventsStillReachTheirReceiver)
{
  // A second receiver, unrelated to the fixture's widget: the count of 1 shows the event was
  // delivered once and not swallowed by the monitoring.
  struct Counter : QWidget
  {
    int keys = 0;
    void keyPressEvent(QKeyEvent*) override { ++keys; }
  } counter;
  QKeyEvent event(QEvent::KeyPress, Qt::Key_B, Qt::NoModifier);
  QApplication::sendEvent(&counter, &event);
  EXPECT_EQ(counter.keys, 1);
  EXPECT_TRUE(check(*m_handler, kKey));
}

TEST_F(EventHandlerTest, DestroyedMonitorLeavesTheApplicationWorking)
{
  // An observer still registered after its destruction would be called by the next key event;
  // returning from that send is the whole check.
  m_handler.reset();
  key(Qt::Key_C);
  SUCCEED();
}
