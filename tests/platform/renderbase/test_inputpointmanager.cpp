/*
 * Drives an input point manager with synthetic Qt events and checks how it turns pointer positions
 * into points, hands events to trackers and draws their feedback. A fixture joins a manager
 * subclass to a test drawing and a small view, so pixel distances can be worked out by hand. Tests
 * set switches on the manager's context, send an event through UpdateTrackers, then read the
 * cursor or a log that stub trackers fill in call order. The manager is given plain pointers to
 * trackers, reactors and the view, which the tests own.
 */
#include <QMouseEvent>
#include <QWheelEvent>
#include <QTest>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "DbLine.h"
#include "DbPoint.h"
#include "OdaDefs.h"
#include "cvycustomevent.h"
#include "cvyinputcontextreactor.h"
#include "cvyinputpointmanagerimpl.h"
#include "cvyselectionsetimplprivate.h"
#include "cvytracker.h"
#include "cvyview.h"
#include "support/sdk/drawingfixture.h"

namespace
{
// The manager as the input engine derives it: its own drawing and innermost context.
class TestInputPointManager : public CVyInputPointManagerImpl
{
public:
  // SetUp points this at the fixture's drawing; a test sets it to null to show that snapping then
  // stops.
  OdDbDatabase* database = nullptr;
  CVyInputContext context{nullptr};
  // 1: nothing requested; more: a request waits.
  int contexts = 1;
  OdDbDatabase* GetDatabase() const override { return database; }
  CVyInputContext* GetCurrentInputContext() override { return &context; }
  // The count is independent of the context above: with contexts at 2, GetCurrentInputContext
  // still returns the same object. A test can thus pretend that a request waits without building a
  // second context.
  int GetInputContextCount() const override { return contexts; }
};

// Takes (or declines) the actions it is given and notes the kind of each.
class ActingTracker : public CVyTracker
{
public:
  // The log is held by reference and shared by several trackers, so its order shows the order of
  // calls between them. It must be declared before the trackers that write to it.
  ActingTracker(const char* name, std::vector<std::string>& log, bool takes)
    : CVyTracker(CVyString(name)), m_log(log), m_takes(takes)
  {}
  // The return value decides how far an action travels: true ends the round, false lets the next
  // tracker have it. The entry is logged either way, so a declined action is visible too.
  bool DoAction(CVyTrackerContext*, CVyHitTestInfo* hit) override
  {
    // The tests run from the first match down, so a left press wins over the rest. A left release
    // matches none of them and would be logged as "other".
    const char* kind = hit->IsLeftButtonPressed() ? "left" : hit->IsWheelEvent() ? "wheel"
                       : hit->IsRightButtonReleased()                           ? "right up"
                                                                                : "other";
    m_log.push_back(GetName().ansi_str() + std::string(" ") + kind);
    return m_takes;
  }

private:
  std::vector<std::string>& m_log;
  bool m_takes;
};

// Notes the pointer updates it receives and can run a callback in the middle of one, which lets a
// test change or query the manager while it is walking its trackers.
class RecordingTracker : public CVyTracker
{
public:
  RecordingTracker(const char* name, std::vector<std::string>& log, bool eager = false)
    : CVyTracker(CVyString(name)), m_log(log), m_eager(eager)
  {}
  // The name and point are stored before the callback runs, so the log entry is there even if the
  // callback removes trackers from the manager.
  int Update(CVyTrackerContext*, CVyHitTestInfo* hit) override
  {
    m_log.push_back(GetName().ansi_str());
    seen = hit->GetCursor().GetFinalPoint();
    // Calling an empty std::function throws, and most tests here leave the callback unset.
    if (onUpdate)
      onUpdate();
    return 0;
  }
  // An eager tracker is updated ahead of the others, whatever the order in which they were added.
  bool IsEager() const override { return m_eager; }
  std::function<void()> onUpdate;
  OdGePoint3d seen;

private:
  std::vector<std::string>& m_log;
  bool m_eager;
};

// A 200 x 100 pixel view of 20 x 10 units centred on (10, 5): 10 pixels per unit, so the
// 10-pixel aperture is one unit.
class InputPointManagerTest : public DrawingTest
{
protected:
  // The base fixture is set up first because db() is read further down. The view gets its size,
  // height and direction before the manager receives it, so the first pointer event already meets
  // the final scale.
  void SetUp() override
  {
    DrawingTest::SetUp();
    view.setDeviceSize(200, 100);
    view.setFieldHeight(10);
    view.setView(OdGePoint3d(10, 5, 0), OdGeVector3d::kZAxis, OdGeVector3d::kYAxis);
    manager.database = db();
    manager.SetActiveView(&view);
  }

  // Sends one mouse move without buttons through the same entry point as the other events and
  // returns the point after snapping and constraints. Trackers and the idle tracker are updated on
  // the way, so calling it also adds to their logs.
  OdGePoint3d moveTo(double x, double y)
  {
    // The position goes from world to screen here and back again inside the manager. At 10 pixels
    // per unit, a coordinate given in tenths falls on a pixel step: 0.3 units are 3 pixels.
    const QPointF at = view.WorldToScreen(OdGePoint3d(x, y, 0));
    QMouseEvent move(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    manager.UpdateTrackers(&move);
    return manager.GetCursor().GetFinalPoint();
  }

  CVyView view;
  TestInputPointManager manager;
};

// Compares x and y only; z is left to the working plane test. The small tolerance absorbs rounding
// from the trip through screen coordinates, and the text names the failing case.
void expectNear(const OdGePoint3d& actual, double x, double y, const char* what)
{
  EXPECT_NEAR(actual.x, x, 1e-6) << what;
  EXPECT_NEAR(actual.y, y, 1e-6) << what;
}
} // namespace

// Most aids need two things at once, a switch on the context and a setting such as OSMODE,
// SNAPMODE or ORTHOMODE. The table pairs cases where both are on with cases where one is missing
// and the pointer must come through unchanged.
TEST_F(InputPointManagerTest, FinalPointFollowsTheSwitchesOfTheCurrentContext)
{
  const OdDbObjectId line = addLine(0, 0, 10, 0);
  // Set once for the whole table. It has no effect on the other cases because grid snap also needs
  // SNAPMODE and the context's snap switch.
  db()->setSNAPUNIT(OdGePoint2d(1, 1));

  struct Case
  {
    const char* what;
    std::function<void(TestInputPointManager&, OdDbDatabase*)> arrange;
    double px, py; // pointer
    double fx, fy; // final point
  };
  const OdGePoint3d origin(0, 0, 0);
  // Worked distances: (10.3, 0.2) is about 0.36 units from the line's end, inside the one-unit
  // aperture, while (11.5, 0.2) is over 1.5 units away. In the polar case the pointer is projected
  // onto the vertical through the base point, and cos(atan2(0.3, 6)) * hypot(0.3, 6) comes to 6,
  // giving (0, 6). Ortho keeps the larger offset, so (7.3, 2.1) becomes (7.3, 0).
  const std::vector<Case> cases = {
    {"no switch: the pointer itself", [](auto&, auto*) {}, 10.3, 0.2, 10.3, 0.2},
    {"running end snap",
     [](auto& m, auto*) {
       m.context.EnableOsnapCalculation(true);
       m.SetCurrentOSMODE(1);
     },
     10.3, 0.2, 10, 0},
    {"running snaps switched off by 0x4000",
     [](auto& m, auto*) {
       m.context.EnableOsnapCalculation(true);
       m.SetCurrentOSMODE(1 | 0x4000);
     },
     10.3, 0.2, 10.3, 0.2},
    {"OSMODE without the object-snap switch", [](auto& m, auto*) { m.SetCurrentOSMODE(1); }, 10.3, 0.2, 10.3,
     0.2},
    {"end snap beyond the aperture",
     [](auto& m, auto*) {
       m.context.EnableOsnapCalculation(true);
       m.SetCurrentOSMODE(1);
     },
     11.5, 0.2, 11.5, 0.2},
    {"one-shot midpoint without the switch",
     [](auto& m, auto*) { m.context.AddOneShotOsnap(CVyOsnapPoint::kMid); }, 5.4, 0.3, 5, 0},
    {"grid snap",
     [](auto& m, OdDbDatabase* d) {
       m.context.EnableSnapCalculation(true);
       d->setSNAPMODE(true);
     },
     3.4, 7.6, 3, 8},
    {"snap switch while SNAPMODE is off", [](auto& m, auto*) { m.context.EnableSnapCalculation(true); }, 3.4,
     7.6, 3.4, 7.6},
    {"ortho from the base point",
     [origin](auto& m, OdDbDatabase* d) {
       m.context.EnableOrthoCalculation(true);
       d->setORTHOMODE(true);
       m.SetBasePoint(&origin);
     },
     7.3, 2.1, 7.3, 0},
    {"ortho switch while ORTHOMODE is off",
     [origin](auto& m, auto*) {
       m.context.EnableOrthoCalculation(true);
       m.SetBasePoint(&origin);
     },
     7.3, 2.1, 7.3, 2.1},
    {"grip under the cursor",
     [](auto& m, auto*) {
       m.context.EnableGripsCalculation(true);
       const OdGePoint3d grip(6, 6, 0);
       m.SetGripPoint(&grip);
     },
     6.4, 5.8, 6, 6},
    {"polar tracking at 90 degrees",
     [origin](auto& m, auto*) {
       m.context.EnablePolarCalculation(true);
       m.SetBasePoint(&origin);
     },
     0.3, 6, 0, std::cos(std::atan2(0.3, 6)) * std::hypot(0.3, 6)},
    {"object tracking aligns with an acquired point",
     [](auto& m, auto*) {
       m.context.EnableOtrackCalculation(true);
       m.AddOtrackBasePoint(OdGePoint3d(4, 8, 0), true);
     },
     4.2, 3, 4, 3},
  };
  for (const Case& c : cases) {
    // One manager and drawing serve the whole table, so the aids are cleared before each case.
    // Without this, a grip or base point from one row would bend the result of the next. An aid
    // added to the table needs its reset here.
    manager.context.EnableOsnapCalculation(false);
    manager.context.EnableSnapCalculation(false);
    manager.context.EnableOrthoCalculation(false);
    manager.context.EnableGripsCalculation(false);
    manager.context.EnablePolarCalculation(false);
    manager.context.EnableOtrackCalculation(false);
    manager.context.ClearOneShotOsnaps();
    manager.SetCurrentOSMODE(0);
    manager.SetBasePoint(nullptr);
    manager.SetGripPoint(nullptr);
    manager.ClearOtrackBasePoints();
    db()->setSNAPMODE(false);
    db()->setORTHOMODE(false);
    c.arrange(manager, db());
    expectNear(moveTo(c.px, c.py), c.fx, c.fy, c.what);
    // The raw point must stay at the pointer even when the final point has moved to a snap, grip
    // or axis.
    expectNear(manager.GetCursor().GetRawPoint(), c.px, c.py, c.what);
  }

  // The snap found at the last update is the manager's object-snap point, with its object.
  manager.context.EnableOsnapCalculation(true);
  manager.SetCurrentOSMODE(1 | 2);
  // The pointer is about 0.36 units from the line's start at (0, 0), so the end snap is in reach.
  // The midpoint at (5, 0) is not.
  moveTo(0.2, -0.3);
  OdGePoint3d snapped;
  int mode = 0;
  std::vector<OdDbObjectId> paths;
  ASSERT_TRUE(manager.GetOsnapPoint(snapped, &mode, &paths));
  EXPECT_EQ(mode, CVyOsnapPoint::kEnd);
  expectNear(snapped, 0, 0, "osnap point");
  ASSERT_EQ(paths.size(), 1u);
  EXPECT_EQ(paths[0], line);
  // Three units above the line nothing is within the aperture, so the snap found by the previous
  // move must no longer be reported.
  moveTo(3, 3);
  EXPECT_FALSE(manager.GetOsnapPoint(snapped));
}

TEST_F(InputPointManagerTest, NearestSnapWinsAndCentresAndNodesAreFound)
{
  addCircle(15, 5, 2);
  OdDbPointPtr node = OdDbPoint::createObject();
  node->setPosition(OdGePoint3d(15.6, 5.2, 0));
  append(node.get());
  manager.context.EnableOsnapCalculation(true);
  manager.SetCurrentOSMODE(4 | 8); // centre and node
  // Both candidates lie within one unit, so distance decides. From (15.1, 5.1) the centre is about
  // 0.14 away and the node 0.51; from (15.5, 5.3) it is 0.58 against 0.14.
  expectNear(moveTo(15.1, 5.1), 15, 5, "centre is nearer");
  expectNear(moveTo(15.5, 5.3), 15.6, 5.2, "node is nearer");
  // Without a drawing nothing snaps.
  manager.database = nullptr;
  expectNear(moveTo(15.1, 5.1), 15.1, 5.1, "no drawing");
}

TEST_F(InputPointManagerTest, TrackersAreKeptOnceAndUpdatedInOrder)
{
  std::vector<std::string> log;
  RecordingTracker a("A", log), b("B", log), c("C", log), eager("E", log, true), idle("idle", log);
  manager.SetDefaultTracker(&idle);

  moveTo(1, 1);
  EXPECT_EQ(log, std::vector<std::string>({"idle"})) << "the idle tracker while no other is added";

  const int status = manager.GetTrackersStatus();
  // The status is 100 with only the default tracker set and rises by one for each tracker held.
  // Five AddTracker calls with four distinct trackers therefore give 104.
  EXPECT_EQ(status, 100);
  manager.AddTracker(&a);
  manager.AddTracker(&b);
  manager.AddTracker(&c);
  manager.AddTracker(&a); // held once
  manager.AddTracker(&eager);
  EXPECT_EQ(manager.GetTrackers().size(), 4u);
  EXPECT_EQ(manager.GetTrackersStatus(), status + 4);

  log.clear();
  moveTo(2, 2);
  // E was added last but comes first because it is eager. The others keep the order of adding, and
  // the idle tracker is silent once others are present.
  EXPECT_EQ(log, std::vector<std::string>({"E", "A", "B", "C"}));
  expectNear(a.seen, 2, 2, "trackers see the final point");

  EXPECT_TRUE(manager.RemoveTracker(&b));
  // A second removal finds nothing and answers false, so callers can tell whether the tracker was
  // still held.
  EXPECT_FALSE(manager.RemoveTracker(&b));
  log.clear();
  moveTo(3, 3);
  EXPECT_EQ(log, std::vector<std::string>({"E", "A", "C"}));

  // A tracker that takes another off during the update: the removed one is skipped.
  a.onUpdate = [&] { manager.RemoveTracker(&c); };
  log.clear();
  moveTo(4, 4);
  // B is already gone and E runs before A. A's callback then removes C before its turn, so C must
  // leave no entry although it was held when the update began.
  EXPECT_EQ(log, std::vector<std::string>({"E", "A"}));

  manager.CleanUpTrackers();
  EXPECT_TRUE(manager.GetTrackers().empty());
}

// Actions travel in the opposite direction to updates: the tracker added last is asked first, and
// the idle tracker is asked at the end if nobody took the action.
TEST_F(InputPointManagerTest, ActionsGoToTheRequestsTrackersFirstThenToTheIdleTracker)
{
  std::vector<std::string> log;
  ActingTracker idle("idle", log, true), declines("declines", log, false), takes("takes", log, true);
  manager.SetDefaultTracker(&idle);
  const QPointF at = view.WorldToScreen(OdGePoint3d(5, 5, 0));
  QMouseEvent leftPress(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  // Qt leaves the button that caused a release out of the held buttons, hence LeftButton as the
  // cause and NoButton as the state.
  QMouseEvent leftRelease(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QMouseEvent rightRelease(QEvent::MouseButtonRelease, at, Qt::RightButton, Qt::NoButton, Qt::NoModifier);
  QMouseEvent move(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  // The angle delta is in eighths of a degree, so 120 is 15 degrees, one notch of a common wheel.
  QWheelEvent wheel(at, at, QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  struct Case
  {
    const char* name;
    std::vector<CVyTracker*> trackers;
    int contexts;
    QEvent* event;
    std::vector<std::string> expected;
  };
  // With contexts at 2, a declined left press stops short of the idle tracker, since the click
  // belongs to the waiting request. The wheel and the right button still reach it.
  const Case cases[] = {
    {"idle press", {}, 1, &leftPress, {"idle left"}},
    {"a move is no action", {}, 1, &move, {}},
    {"innermost first, the idle tracker last", {&takes, &declines}, 1, &leftPress,
     {"declines left", "takes left"}},
    {"declined by all", {&declines}, 1, &wheel, {"declines wheel", "idle wheel"}},
    {"a waiting request's left press", {&declines}, 2, &leftPress, {"declines left"}},
    {"a waiting request's left release", {}, 2, &leftRelease, {}},
    {"the wheel during a request", {}, 2, &wheel, {"idle wheel"}},
    {"the right button during a request", {}, 2, &rightRelease, {"idle right up"}},
  };
  for (const Case& c : cases) {
    for (CVyTracker* t : c.trackers)
      manager.AddTracker(t);
    manager.contexts = c.contexts;
    log.clear();
    manager.UpdateTrackers(c.event);
    EXPECT_EQ(c.expected, log) << c.name;
    // Takes off the trackers of this case but leaves the default one, which later cases rely on.
    manager.CleanUpTrackers();
    // A left press starts the timer that repeats events while the button is held. Left running, it
    // could send repeats into the next case.
    manager.StopContinuousEventTimer();
  }
  manager.contexts = 1;
  manager.SetDefaultTracker(nullptr);
  log.clear();
  manager.UpdateTrackers(&leftPress);
  EXPECT_TRUE(log.empty()) << "without an idle tracker nothing acts";
  manager.StopContinuousEventTimer();
}

TEST_F(InputPointManagerTest, PointsEventsAndSkipRequest)
{
  EXPECT_FALSE(manager.GetBasePoint());
  // The primary point stands in as the start of the rubber line until a base point is set, which
  // then takes precedence.
  manager.SetPrimaryPoint(OdGePoint3d(2, 3, 0), true);
  expectNear(manager.GetRubberLinePoint(), 2, 3, "primary point when no base");
  const OdGePoint3d base(7, 1, 0);
  manager.SetBasePoint(&base);
  expectNear(manager.GetRubberLinePoint(), 7, 1, "base point");

  manager.context.AddOneShotOsnap(CVyOsnapPoint::kEnd);
  CVyCustomEvent started(CVyInputPointManagerImpl::kWaitStarted);
  EXPECT_TRUE(manager.HandleCustomEvent(&started));
  EXPECT_TRUE(manager.IsPending());
  CVyCustomEvent ended(CVyInputPointManagerImpl::kWaitEnded);
  EXPECT_TRUE(manager.HandleCustomEvent(&ended));
  EXPECT_FALSE(manager.IsPending());
  EXPECT_TRUE(manager.context.GetOneShotOsnaps().empty()) << "a one-shot snap serves one point";
  // The wait has already ended, so this second end has no start to match. The pending count must
  // stay at 0, or the next start would not make the manager pending.
  manager.HandleCustomEvent(&ended);
  EXPECT_EQ(manager.context.GetPendingCount(), 0) << "never below zero";

  manager.AddGraphicVector({OdGePoint3d(0, 0, 0), OdGePoint3d(1, 1, 0), 1, false});
  manager.RequestSkipCurrentInput();
  CVyCustomEvent cancelled(CVyInputPointManagerImpl::kCommandCancelled);
  // One cancel event clears the state set up above together: base point, graphic vectors and skip
  // request. The drag mode reads -1 afterwards.
  EXPECT_TRUE(manager.HandleCustomEvent(&cancelled));
  EXPECT_FALSE(manager.GetBasePoint());
  EXPECT_TRUE(manager.GetGraphicVectors().empty());
  EXPECT_FALSE(manager.IsSkipCurrentInputRequested());
  EXPECT_EQ(manager.GetDragMode(), -1);
  // An event type the manager does not handle is answered with false.
  CVyCustomEvent unknown(1400);
  EXPECT_FALSE(manager.HandleCustomEvent(&unknown));

  // The switches of the current context, each change answered with the previous value.
  EXPECT_FALSE(manager.EnableOsnapCalculation(true));
  EXPECT_TRUE(manager.EnableOsnapCalculation(true));
  manager.context.SetOsnapResultValid(true);
  manager.EnableOsnapCalculation(false);
  EXPECT_FALSE(manager.context.IsOsnapResultValid()) << "a change drops the cached result";
}

TEST_F(InputPointManagerTest, WorkingPlaneProjectsThePointer)
{
  // The plane lies at z = 4, parallel to the XY plane. The view looks along Z, so the pointer
  // gains that height, and the world-to-plane matrix must bring it back to 0.
  manager.SetWorkingPlane(OdGePlane(OdGePoint3d(0, 0, 4), OdGeVector3d::kZAxis));
  const OdGePoint3d at = moveTo(3, 2);
  EXPECT_NEAR(at.z, 4, 1e-9);
  OdGePoint3d onPlane = manager.WorldToWorkingPlaneMatrix() * at;
  EXPECT_NEAR(onPlane.z, 0, 1e-9);
  manager.InvalidateWorkingPlane();
  EXPECT_NEAR(moveTo(3, 2).z, 0, 1e-9) << "back to the UCS plane";
}

TEST_F(InputPointManagerTest, ApertureSelectionAndReactors)
{
  const OdDbObjectId line = addLine(0, 0, 10, 0);
  addCircle(15, 5, 1);
  // The pointer is half a unit, 5 pixels, from the line and far from the circle, so exactly one
  // entity is under the aperture. At (4, 3) both are out of reach.
  moveTo(4, 0.5);
  CVySelectionSetImplPrivate* under = manager.GetSelectionSet(1);
  ASSERT_EQ(under, manager.GetSelectionSetPtr());
  ASSERT_EQ(under->Length(), 1);
  EXPECT_EQ(under->GetAt(0), line);
  moveTo(4, 3);
  EXPECT_EQ(manager.GetSelectionSet(1)->Length(), 0);

  // OdStaticRxObject lets a reference-counted class live on the stack, where releasing a reference
  // does not delete it.
  OdStaticRxObject<CVyInputContextReactor> first, second;
  manager.AddInputContextReactor(&first);
  manager.AddInputContextReactor(&second);
  // Adding the same reactor again neither creates a second entry nor moves the first, so after one
  // removal second is at index 0.
  manager.AddInputContextReactor(&first);
  ASSERT_EQ(manager.GetInputContextReactors().size(), 2u);
  EXPECT_EQ(manager.GetInputContextReactors()[0], &first);
  EXPECT_TRUE(manager.RemoveInputContextReactor(&first));
  EXPECT_EQ(manager.GetInputContextReactors()[0], &second);
}

TEST_F(InputPointManagerTest, HeldButtonSendsContinuousEvents)
{
  std::vector<std::string> log;
  RecordingTracker tracker("T", log);
  int continuous = 0, leftHeld = 0;
  // A reference to the manager's own hit-test data, so the callback reads the state of the event
  // being handled at that moment.
  CVyHitTestInfo& hit = manager.GetHitTestInfo();
  tracker.onUpdate = [&] {
    if (hit.IsContinuousEvent()) {
      ++continuous;
      leftHeld += hit.IsLeftButtonHeld() ? 1 : 0;
    }
  };
  manager.AddTracker(&tracker);
  manager.SetContinuousInterval(10);
  const QPointF at = view.WorldToScreen(OdGePoint3d(3, 3, 0));
  QMouseEvent press(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  manager.UpdateTrackers(&press);
  EXPECT_TRUE(manager.IsContinuousTimerActive());
  // qWait keeps the event loop running, which the timer needs in order to fire. Timers are not
  // exact, so the check asks for at least one repeat and not for a number.
  QTest::qWait(80);
  EXPECT_GT(continuous, 0);
  // Equal counts mean that the left button was reported as held in each repeated event, not just
  // in some.
  EXPECT_EQ(leftHeld, continuous);
  expectNear(tracker.seen, 3, 3, "the cursor stays while the button is held");

  QMouseEvent release(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  manager.UpdateTrackers(&release);
  EXPECT_FALSE(manager.IsContinuousTimerActive());
  // The count is taken after the release, so the second wait shows whether any repeat still
  // arrives once the timer has stopped.
  const int afterRelease = continuous;
  QTest::qWait(40);
  EXPECT_EQ(continuous, afterRelease);
}

namespace
{
// Each tracker draws its drawables over the view (DrawDDTracker) and then its own feedback,
// tracker by tracker; the default tracker too when no request runs, and while trackers run its
// own feedback (the selection's grips) lies under theirs.
TEST_F(InputPointManagerTest, EveryTrackerDrawsItsDrawablesBeforeItsFeedback)
{
  class DrawingTracker : public CVyTracker
  {
  public:
    DrawingTracker(const char* name, std::vector<std::string>& log) : CVyTracker(CVyString(name)), m_log(log) {}
    void DrawDDTracker(CVyTrackerContext*) override { m_log.push_back(GetName().ansi_str() + std::string(" dd")); }
    void DrawTracker(CVyTrackerContext*) override { m_log.push_back(GetName().ansi_str() + std::string(" own")); }

  private:
    std::vector<std::string>& m_log;
  };
  std::vector<std::string> log;
  DrawingTracker idle("idle", log), a("a", log), b("b", log);
  manager.SetDefaultTracker(&idle);
  CVyTrackerContext context(nullptr, &view);
  manager.DrawTrackers(&context);
  manager.AddTracker(&a);
  manager.AddTracker(&b);
  manager.DrawTrackers(&context);
  manager.SetDefaultTracker(nullptr);
  // The first two entries come from the idle drawing. In the second drawing the idle tracker adds
  // only "idle own", without its drawables, before a and b each draw both parts.
  EXPECT_EQ(log, (std::vector<std::string>{"idle dd", "idle own", "idle own", "a dd", "a own", "b dd", "b own"}));
}

TEST_F(InputPointManagerTest, DeveloperVectorsAreDrawnInTheirColoursAfterTheTrackers)
{
  std::vector<std::string> log;
  ActingTracker tracker("drawn", log, false);
  manager.AddGraphicVector({OdGePoint3d(0, 0, 0), OdGePoint3d(4, 0, 0), 1, false});
  manager.AddGraphicVector({OdGePoint3d(1, 1, 0), OdGePoint3d(2, 3, 0), 3, true});
  // A colour no palette holds draws in the foreground colour.
  manager.AddGraphicVector({OdGePoint3d(0, 0, 0), OdGePoint3d(0, 1, 0), 999, false});
  // The second pass repeats the drawing with a tracker that has no drawing of its own, so the same
  // three items are expected. Each pass uses a new context and thus starts with an empty list.
  for (bool withTracker : {false, true}) {
    SCOPED_TRACE(withTracker ? "with a tracker" : "idle");
    if (withTracker)
      manager.AddTracker(&tracker);
    CVyTrackerContext context(nullptr, &view);
    manager.DrawTrackers(&context);
    ASSERT_EQ(context.DrawnItems().size(), 3u);
    struct Expected
    {
      int colour;
      int decoration;
      OdGePoint3d from, to;
    };
    // The flag given as the last value of a vector decides the decoration: true becomes
    // kHighlighted, false kPlain. Colour 999 comes out as 7.
    const Expected expected[] = {{1, CVyTrackerContext::kPlain, {0, 0, 0}, {4, 0, 0}},
                                 {3, CVyTrackerContext::kHighlighted, {1, 1, 0}, {2, 3, 0}},
                                 {7, CVyTrackerContext::kPlain, {0, 0, 0}, {0, 1, 0}}};
    for (size_t i = 0; i < 3; ++i) {
      OdDbLinePtr line = OdDbLine::cast(context.DrawnItems()[i].drawable);
      // The cast yields null for anything but a line, so the test stops here before the pointer is
      // used.
      ASSERT_FALSE(line.isNull());
      EXPECT_EQ(line->colorIndex(), expected[i].colour);
      EXPECT_EQ(context.DrawnItems()[i].decoration, expected[i].decoration);
      EXPECT_TRUE(line->startPoint().isEqualTo(expected[i].from));
      EXPECT_TRUE(line->endPoint().isEqualTo(expected[i].to));
    }
  }
  CVyCustomEvent ended(CVyInputPointManagerImpl::kCommandEnded);
  manager.HandleCustomEvent(&ended);
  // A new context is needed because the earlier ones still hold the items drawn into them.
  CVyTrackerContext after(nullptr, &view);
  manager.DrawTrackers(&after);
  EXPECT_TRUE(after.DrawnItems().empty()) << "the end of a command takes the vectors away";
}
} // namespace

namespace
{
// What the display asks before it repaints: a tracker's reaction sees the update under way.
TEST_F(InputPointManagerTest, TheUpdateOfTheTrackersIsKnownWhileItRuns)
{
  std::vector<std::string> log;
  RecordingTracker tracker("T", log);
  std::vector<bool> during;
  // The flag is read from inside the update and stored; the checks before and after the move show
  // that it is off outside it.
  tracker.onUpdate = [&] { during.push_back(manager.IsUpdateTrackersActive()); };
  manager.AddTracker(&tracker, false);
  EXPECT_FALSE(manager.IsUpdateTrackersActive());
  moveTo(3, 3);
  // A single entry also shows that one move updates the tracker once.
  EXPECT_EQ(during, std::vector<bool>({true}));
  EXPECT_FALSE(manager.IsUpdateTrackersActive());
  // The manager belongs to the fixture and outlives this function's locals, so the tracker is
  // taken off before it goes out of scope.
  manager.RemoveTracker(&tracker);
}
} // namespace
