/*
 * Drives the main input tracker with made-up Qt events and checks what it does when no command is
 * asking for input: selecting, grip editing, panning, zooming, right clicks, Escape and dragging
 * geometry in and out. The fixture binds an event to a document and view, hands it to DoAction and
 * looks at the return value, which tells whether the tracker took the event. Commands go to a
 * recording hub, which notes whether they were sent at once or queued. Settings and environment
 * come from a tracker host that a scope object puts in place, and tests swap in their own host
 * with an inner scope.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QUrl>
#include <QWheelEvent>

#include <cmath>

#include "DbBlockTableRecord.h"
#include "DbDictionary.h"
#include "DbGroup.h"
#include "DbLine.h"
#include "Ge/GeExtents3d.h"
#include "OdFileModes.h"
#include "OdStreamBuf.h"
#include "cvyhittestinfo.h"
#include "cvymousewheelaccumulator.h"
#include "support/userinput/trackertestsupport.h"

using namespace noru::test::userinput;

namespace
{
// Holds one tracker with its host, selection and hit-test data. A test that installs its own host
// must also give it the selection and temporary path it needs, since those are set on the
// fixture's host only.
class MainTrackerTest : public RecordingInputTest
{
protected:
  void SetUp() override
  {
    RecordingInputTest::SetUp();
    ASSERT_TRUE(temp.isValid());
    trackerHost.tempPath = temp.path();
    trackerHost.selection = &selection;
    selection.SetDatabase(drawing.get());
    // From here until the scope ends, the tracker asks trackerHost for its surroundings.
    scope = std::make_unique<CVyMainTrackerHostScope>(&trackerHost);
    document->context.quiescent = true;
    document->view.setFieldHeight(10.0);
    // The accumulator is one shared instance, so a partial notch left by one test would otherwise
    // add to the wheel of the next.
    CVyMouseWheelAccumulator::instance().setAccumulatedDelta(0, 0);
  }
  // The host scope ends before the base class takes its own set-up down, instead of lasting until
  // the members are destroyed.
  void TearDown() override
  {
    scope.reset();
    RecordingInputTest::TearDown();
  }

  // Takes the path of a real event: document first, then view and event, then the tracker. The
  // event needs to live only for the duration of this call.
  bool act(QEvent* event)
  {
    hit.SetVyDocument(document.get());
    hit.Initialize(&document->view, event);
    return tracker.DoAction(&hit);
  }
  // The screen position is fixed, so a test that cares about the picked point sets a rubber-line
  // or grip point instead.
  bool press(Qt::MouseButton button, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
             QEvent::Type type = QEvent::MouseButtonPress)
  {
    QMouseEvent event(type, QPointF(100, 100), button, button, modifiers);
    return act(&event);
  }
  bool wheel(int delta)
  {
    QWheelEvent event(QPointF(300, 50), QPointF(300, 50), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    return act(&event);
  }
  // Picks the recorded chains by how they were issued, "send" for at once and "queue" for later,
  // and writes each as code:value parts joined by bars.
  std::vector<std::string> sentAs(const std::string& how) const
  {
    std::vector<std::string> out;
    for (const SentChain& s : recordingHub.sent)
      if (s.how == how)
        out.push_back(describe(s.chain));
    return out;
  }

  QTemporaryDir temp;
  TrackerHost trackerHost;
  CVySelectionSetImplPrivate selection{nullptr, true};
  // Declared after the host and the selection, so it is destroyed before them even if TearDown did
  // not reset it.
  std::unique_ptr<CVyMainTrackerHostScope> scope;
  CVyHitTestInfoImpl hit;
  CVyMainTracker tracker;
};

// Wheel deltas in Qt's units, 120 to a notch. The factor is the old field height divided by the
// new one, so above 1 is zooming in, and the remainder is what the accumulator still holds
// afterwards.
struct WheelCase
{
  int zoomWheel;
  std::vector<int> deltas;
  double factor;
  int remainder;
};

class WheelTest : public MainTrackerTest, public ::testing::WithParamInterface<WheelCase>
{};

TEST_P(WheelTest, WholeNotchesZoomAboutTheCursorAndTheRestWaits)
{
  const WheelCase& c = GetParam();
  host->setZOOMFACTOR(60);
  host->setZOOMWHEEL(c.zoomWheel);
  // Taken before the zoom and at the same pixel that wheel() uses, to compare with the world point
  // found there afterwards.
  const OdGePoint3d underCursor = document->view.ScreenToWorld(QPointF(300, 50));
  const double before = document->view.fieldHeight();
  // Each event is taken, even one that does not yet complete a notch and so zooms nothing.
  for (int delta : c.deltas)
    EXPECT_TRUE(wheel(delta));
  // A smaller field height shows less of the drawing: going from 10 to 8 gives the factor 1.25.
  EXPECT_NEAR(c.factor, before / document->view.fieldHeight(), 1e-9);
  EXPECT_EQ(c.remainder, CVyMouseWheelAccumulator::instance().getAccumulatedDelta(0, 0));
  EXPECT_TRUE(document->view.ScreenToWorld(QPointF(300, 50)).isEqualTo(underCursor, OdGeTol(1e-6)))
    << "the point under the cursor stays put";
  EXPECT_TRUE(recordingHub.sent.empty()) << "the wheel sends no command";
}

// With ZOOMFACTOR 60 a notch scales by 1.25 or its inverse 0.8. A lone 60 is half a notch, so
// nothing zooms and 60 waits; a second 60 completes it. ZOOMWHEEL 1 turns the direction round. A
// delta of -250 is two whole notches, 0.8 * 0.8 = 0.64, with -10 left over.
INSTANTIATE_TEST_SUITE_P(Notches, WheelTest,
                         ::testing::Values(WheelCase{0, {60}, 1.0, 60}, WheelCase{0, {60, 60}, 1.25, 0},
                                           WheelCase{0, {-60, -60}, 0.8, 0}, WheelCase{1, {60, 60}, 0.8, 0},
                                           WheelCase{0, {360}, 1.25 * 1.25 * 1.25, 0},
                                           WheelCase{0, {-250}, 0.64, -10}));

TEST_F(MainTrackerTest, WheelWithoutAViewIsDeclined)
{
  struct NoView : TrackerHost
  {
    CVyView* GetViewForZoomPan(CVyDocument*) override { return nullptr; }
  } noView;
  CVyMainTrackerHostScope inner(&noView);
  // 120 is a whole notch, so the refusal comes from the missing view and not from too small a
  // delta.
  EXPECT_FALSE(wheel(120));
}

TEST_F(MainTrackerTest, LeftPressSelectsAtTheRubberLinePointAtOnce)
{
  const OdDbObjectId line = addLine(OdGePoint3d(0, 0, 0), OdGePoint3d(1, 1, 0));
  const OdGePoint3d rubber(1, 2, 0);
  // The command must carry this point and not the world position of the clicked pixel.
  document->io.SetRubberLinePoint(&rubber);
  // Plays the part of the selection command by changing the selection while the chain is being
  // sent. This works because a sent command has finished when the call returns, so the tracker can
  // tell whether the click changed anything.
  recordingHub.onSend = [&](const OdResBufPtr&) { selection.Add(line); };
  EXPECT_TRUE(press(Qt::LeftButton));
  EXPECT_EQ(std::vector<std::string>{"5005:._MAINSELECT |5009:1,2,0"}, sentAs("send"));
  EXPECT_TRUE(tracker.IsSelectionChangedByClick());

  // The same click without a change must also clear the flag left by the first one.
  recordingHub.onSend = nullptr;
  EXPECT_TRUE(press(Qt::LeftButton));
  EXPECT_FALSE(tracker.IsSelectionChangedByClick()) << "a click that changed nothing";
}

TEST_F(MainTrackerTest, LeftPressOnAGripQueuesGripEditing)
{
  // Grip editing needs three things: a selection, a grip under the cursor and no Shift key. The
  // checks below take away the last and then the first of them.
  selection.Add(addLine(OdGePoint3d(0, 0, 0), OdGePoint3d(1, 1, 0)));
  const OdGePoint3d grip(1, 1, 0);
  document->io.SetGripPoint(&grip);
  EXPECT_TRUE(press(Qt::LeftButton));
  ASSERT_EQ(std::vector<std::string>{"5005:._SNAPGRIP |5009:1,1,0"}, sentAs("queue"));
  EXPECT_TRUE(recordingHub.sent.front().data.hiddenCommandAllowed);
  EXPECT_TRUE(sentAs("send").empty()) << "a grip click selects nothing";

  recordingHub.sent.clear();
  EXPECT_TRUE(press(Qt::LeftButton, Qt::ShiftModifier));
  EXPECT_TRUE(recordingHub.sent.empty()) << "Shift on a grip sends nothing";

  selection.Clear();
  EXPECT_TRUE(press(Qt::LeftButton));
  EXPECT_TRUE(recordingHub.sent.empty()) << "a grip without a selection starts nothing";
}

TEST_F(MainTrackerTest, LeftPressForAnotherDocumentIsDeclined)
{
  // The document under the event is no longer the active one, so the press is not taken.
  testHost.active = nullptr;
  EXPECT_FALSE(press(Qt::LeftButton));
  EXPECT_TRUE(recordingHub.sent.empty());
}

TEST_F(MainTrackerTest, APressInAnotherViewportSwitchesToItAndSelectsNothing)
{
  // Reports a view other than the one the event was bound to, as if the pointer were over a
  // neighbouring viewport.
  struct TwoViews : TrackerHost
  {
    CVyView other;
    CVyView* HitTestView(CVyDocument*, const QPoint&) override { return &other; }
  } twoViews;
  twoViews.selection = &selection;
  CVyMainTrackerHostScope inner(&twoViews);
  EXPECT_TRUE(press(Qt::LeftButton));
  EXPECT_TRUE(recordingHub.sent.empty());

  // The other view is now marked as paper space; the press is still taken and still sends nothing.
  twoViews.other.SetPaperSpaceView(true);
  EXPECT_TRUE(press(Qt::LeftButton));
  EXPECT_TRUE(recordingHub.sent.empty()) << "the paper-space view takes the click and does nothing";
}

TEST_F(MainTrackerTest, DoubleClickRunsItsActionOrActivatesTheViewportUnderIt)
{
  EXPECT_TRUE(press(Qt::LeftButton, Qt::NoModifier, QEvent::MouseButtonDblClick));
  EXPECT_EQ(0, trackerHost.clicks);
  EXPECT_TRUE(recordingHub.sent.empty()) << "a double click in the active view runs its action only";

  struct TwoViews : TrackerHost
  {
    CVyView other;
    CVyView* HitTestView(CVyDocument*, const QPoint&) override { return &other; }
  } twoViews;
  // The number comes back as the 5003 entry of the queued chain, which is how the command learns
  // which viewport to activate.
  twoViews.other.SetViewportNumber(3);
  CVyMainTrackerHostScope inner(&twoViews);
  EXPECT_TRUE(press(Qt::LeftButton, Qt::NoModifier, QEvent::MouseButtonDblClick));
  EXPECT_EQ(std::vector<std::string>{"-5002|-5002|5005:_ACTIVATEVIEWPORT|5003:3|5000"}, sentAs("queue"));
}

TEST_F(MainTrackerTest, MiddleButtonPansZoomsOrRunsItsClick)
{
  EXPECT_TRUE(press(Qt::MiddleButton));
  // The leading apostrophe is the usual CAD mark of a transparent command, one that may run inside
  // another.
  ASSERT_EQ(std::vector<std::string>{"5005:'._PAN_INTERNAL|5000"}, sentAs("queue"));
  const auto& data = recordingHub.sent.front().data;
  // The pan must leave no trace: no output, no history entry and no change to the selection.
  EXPECT_TRUE(data.suppressSystemOutput && data.suppressCommandOutput && data.suppressCommandNames &&
              data.disableHistory && data.prohibitSelectionSetModifications && data.hiddenCommandAllowed);

  recordingHub.sent.clear();
  document->view.SetPanLocked(true);
  EXPECT_TRUE(press(Qt::MiddleButton));
  EXPECT_TRUE(recordingHub.sent.empty()) << "a pan-locked view does not pan";

  // With MBUTTONPAN at 0 the press goes to the host as a click, with button 3 and kind 0.
  host->setMBUTTONPAN(0);
  EXPECT_TRUE(press(Qt::MiddleButton));
  EXPECT_EQ(3, trackerHost.lastButton);
  EXPECT_EQ(0, trackerHost.lastKind);

  // The view is still pan-locked and MBUTTONPAN is still 0, yet a double click queues zoom to fit:
  // neither setting holds it back.
  EXPECT_TRUE(press(Qt::MiddleButton, Qt::NoModifier, QEvent::MouseButtonDblClick));
  EXPECT_EQ(std::vector<std::string>{"5005:'._ZOOM|5005:_FIT|5000"}, sentAs("queue"));
}

TEST_F(MainTrackerTest, QuickRightClickActsAsEnter)
{
  // With 16 the release alone is turned into Enter, a newline in the queue; with 32 the same
  // release is declined and sends nothing.
  host->setSHORTCUTMENU(16);
  EXPECT_TRUE(press(Qt::RightButton, Qt::NoModifier, QEvent::MouseButtonRelease));
  EXPECT_EQ(std::vector<std::string>{"5005:\n|5000"}, sentAs("queue"));

  recordingHub.sent.clear();
  host->setSHORTCUTMENU(32);
  EXPECT_FALSE(press(Qt::RightButton, Qt::NoModifier, QEvent::MouseButtonRelease));
  EXPECT_TRUE(recordingHub.sent.empty());
}

TEST_F(MainTrackerTest, AModifierRightPressRunsItsClickAndNoLongPressFollows)
{
  host->setSHORTCUTMENU(16);
  // Ctrl makes the press a click of its own, reported as button 2 and kind 2. The tracker
  // remembers that it handled the press and starts no long-press timer.
  EXPECT_TRUE(press(Qt::RightButton, Qt::ControlModifier));
  EXPECT_EQ(2, trackerHost.lastButton);
  EXPECT_EQ(2, trackerHost.lastKind);
  EXPECT_TRUE(tracker.IsRightPressHandled());
  EXPECT_FALSE(document->io.IsContinuousTimerActive());
  // The matching release is swallowed, although this menu setting would make it an Enter, and it
  // resets the flag so that the next right click starts afresh.
  EXPECT_TRUE(press(Qt::RightButton, Qt::NoModifier, QEvent::MouseButtonRelease));
  EXPECT_TRUE(recordingHub.sent.empty()) << "the release after a handled press is no Enter";
  EXPECT_FALSE(tracker.IsRightPressHandled());
}

TEST_F(MainTrackerTest, RegenerationAbortIgnoresTheCursorWhileTheSceneUpdates)
{
  struct Events : TrackerHost
  {
    bool updating = false;
    // Holds the arguments of the latest CheckEvents call, in the order cursor, keys, buttons,
    // other.
    std::vector<bool> asked;
    bool CheckEvents(bool cursor, bool keys, bool buttons, bool other) override
    {
      asked = {cursor, keys, buttons, other};
      return true;
    }
    bool IsSceneUpdating(CVyDocument*) override { return updating; }
  } events;
  CVyMainTrackerHostScope inner(&events);
  EXPECT_TRUE(tracker.CheckRegenAbort());
  EXPECT_EQ((std::vector<bool>{true, true, true, true}), events.asked);
  events.updating = true;
  tracker.CheckRegenAbort();
  // While the scene updates, just the keys are asked about, so neither mouse movement nor a button
  // can stop the regeneration.
  EXPECT_EQ((std::vector<bool>{false, true, false, false}), events.asked);
  // This host would still answer true, so the false below comes from the missing active document.
  testHost.active = nullptr;
  EXPECT_FALSE(tracker.CheckRegenAbort()) << "no active document, nothing to abort";
}

TEST_F(MainTrackerTest, EscapeClearsTheSelectionOnlyWhenIdle)
{
  selection.Add(addLine(OdGePoint3d(0, 0, 0), OdGePoint3d(1, 1, 0)));
  // The key is taken in both states, but the selection is cleared and the cancel prompt written
  // only when the context is quiescent.
  document->context.quiescent = false;
  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  EXPECT_TRUE(act(&escape));
  EXPECT_FALSE(selection.IsEmpty()) << "Escape during a command keeps the selection";
  EXPECT_TRUE(recordingHub.prompts.isEmpty());

  document->context.quiescent = true;
  EXPECT_TRUE(act(&escape));
  EXPECT_TRUE(selection.IsEmpty());
  ASSERT_EQ(1, recordingHub.prompts.size());
  EXPECT_TRUE(recordingHub.prompts.front().contains(QStringLiteral("Cancel")));
}

TEST_F(MainTrackerTest, AMouseHookGetsTheButtonsPickfirstLeavesIt)
{
  struct Hooked : TrackerHost
  {
    // Asks for all three buttons: 1 is left, 2 is right and 4 is middle, as the expected values
    // below show.
    int GetMouseHookButtons() override { return 1 | 2 | 4; }
  } hooked;
  hooked.selection = &selection;
  CVyMainTrackerHostScope inner(&hooked);
  // The prefix is 23 characters long, so position 23 is the button value, and one digit is enough
  // for 1, 2 and 4. A chain that is not a mouse hook gives an empty string.
  auto hookButton = [&](const std::string& chain) { return chain.rfind("5005:._MOUSEHOOK |5010:", 0) == 0 ? chain.substr(23, 1) : std::string(); };

  host->setPICKFIRST(true);
  press(Qt::LeftButton);
  ASSERT_EQ(1u, recordingHub.sent.size());
  EXPECT_EQ("send", recordingHub.sent[0].how) << "with PICKFIRST a left press selects";
  press(Qt::MiddleButton);
  press(Qt::RightButton, Qt::NoModifier, QEvent::MouseButtonRelease);
  const std::vector<std::string> queued = sentAs("queue");
  ASSERT_EQ(2u, queued.size());
  EXPECT_EQ("4", hookButton(queued[0]));
  EXPECT_EQ("2", hookButton(queued[1]));
  EXPECT_TRUE(recordingHub.sent[1].data.prohibitSelectionSetModifications);

  recordingHub.sent.clear();
  // Without PICKFIRST the left press no longer selects, so the hook gets this button too.
  host->setPICKFIRST(false);
  press(Qt::LeftButton);
  ASSERT_EQ(1u, sentAs("queue").size());
  EXPECT_EQ("1", hookButton(sentAs("queue")[0]));
}

TEST_F(MainTrackerTest, PinchZoomsByItsScaleAndAStillPinchChangesNothing)
{
  host->setZOOMFACTOR(60);
  const double before = document->view.fieldHeight();
  // A gesture value of zero is still taken as an event but must leave the view exactly as it was.
  QNativeGestureEvent still(Qt::ZoomNativeGesture, nullptr, QPointF(200, 150), QPointF(200, 150), QPointF(200, 150),
                            0.0, 1, 0);
  EXPECT_TRUE(act(&still));
  EXPECT_DOUBLE_EQ(before, document->view.fieldHeight());

  QNativeGestureEvent pinch(Qt::ZoomNativeGesture, nullptr, QPointF(200, 150), QPointF(200, 150), QPointF(200, 150),
                            0.5, 1, 0);
  EXPECT_TRUE(act(&pinch));
  // The scale is 1 + 0.5 * 60 / 300 = 1.1, so ZOOMFACTOR governs the pinch as it does the wheel.
  EXPECT_NEAR(1.1, before / document->view.fieldHeight(), 1e-9) << "60/300 of the half step";
}

TEST_F(MainTrackerTest, ADrawingDraggedInFromAFileIsPreviewedAtTheCursor)
{
  // The other drawing, written as a file the way a drag-out writes it.
  CVyDatabaseImplPtr other = newDrawing();
  {
    // The block releases model space and the line before the drawing is written out.
    OdDbBlockTableRecordPtr space = OdDbBlockTableRecord::cast(other->getModelSpaceId().openObject(OdDb::kForWrite));
    OdSmartPtr<OdDbLine> line = OdDbLine::createObject();
    line->setEndPoint(OdGePoint3d(2, 1, 0));
    space->appendOdDbEntity(line.get());
  }
  const QString file = temp.filePath(QStringLiteral("other.dxf"));
  {
    OdWrFileBufPtr stream = OdWrFileBuf::createObject();
    stream->open(CVyString(file).toOdString(), Oda::kShareDenyNo, Oda::kFileWrite, Oda::kCreateAlways);
    other->writeFile(stream.get(), OdDb::kDxf, OdDb::kDHL_1032, false, 16);
    // The file has to be closed before the tracker opens it for the preview.
    stream->close();
  }
  CVyHitTestInfoImpl::DragDropPayload payload;
  payload.sourceDatabase = other.get();
  payload.fileName = file;
  document->io.GetHitTestInfo().SetDragDropPayload(payload, CVyHitTestInfoImpl::kDropCopy);
  const OdGePoint3d cursor(5, 5, 0);
  document->io.SetRubberLinePoint(&cursor);
  CVyTrackerContext context(document.get(), &document->view);
  tracker.DrawDDTracker(&context);
  ASSERT_EQ(1u, context.DrawnItems().size());
  OdGeExtents3d drawn;
  ASSERT_EQ(eOk, context.DrawnItems()[0].drawable->getGeomExtents(drawn));
  // The line runs from 0,0 to 2,1 in its own drawing and is shown moved to the cursor at 5,5,
  // which gives 5,5 to 7,6.
  EXPECT_TRUE(drawn.minPoint().isEqualTo(OdGePoint3d(5, 5, 0)));
  EXPECT_TRUE(drawn.maxPoint().isEqualTo(OdGePoint3d(7, 6, 0)));

  // Items from the first preview would otherwise be counted in the checks below.
  context.ClearDrawn();
  host->setDRAGMODE(1);
  tracker.DrawDDTracker(&context);
  EXPECT_TRUE(context.DrawnItems().empty()) << "DRAGMODE below 2 shows nothing";

  // Puts dragging back on, so that an empty result can only come from the missing file.
  host->setDRAGMODE(2);
  payload.fileName = temp.filePath(QStringLiteral("missing.dxf"));
  document->io.GetHitTestInfo().SetDragDropPayload(payload, CVyHitTestInfoImpl::kDropCopy);
  tracker.DrawDDTracker(&context);
  EXPECT_TRUE(context.DrawnItems().empty()) << "a file that does not load draws nothing";
}

// Adds the gesture that starts a drag-out: the left button held down over a selection.
class DragOutTest : public MainTrackerTest
{
protected:
  // The move names no changed button, just the left one as held. It repeats the steps of act
  // because the continuous flag has to be set between Initialize and DoAction. The event is taken
  // even in the tests where no drag follows.
  void holdLeft()
  {
    QMouseEvent move(QEvent::MouseMove, QPointF(120, 120), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    hit.SetVyDocument(document.get());
    hit.Initialize(&document->view, &move);
    hit.SetContinuousEvent(true, 1);
    EXPECT_TRUE(tracker.DoAction(&hit));
  }
};

TEST_F(DragOutTest, WritesATemporaryDrawingAndOpaqueDragData)
{
  selection.Add(addLine(OdGePoint3d(0, 0, 0), OdGePoint3d(4, 0, 0)));
  selection.Add(addLine(OdGePoint3d(0, 0, 0), OdGePoint3d(0, 4, 0)));
  // Becomes the base point of the dragged geometry, which the reader must give back below.
  const OdGePoint3d base(2, 3, 0);
  document->io.SetRubberLinePoint(&base);
  holdLeft();
  ASSERT_TRUE(trackerHost.dragged) << "the drag was prepared";
  const QMimeData& data = *trackerHost.dragged;
  EXPECT_EQ(QStringLiteral("._DROPGEOMETRY"), data.text());
  // The file is there while the drag runs and gone afterwards, so whoever receives the drop has to
  // read it before the drag ends.
  EXPECT_TRUE(trackerHost.fileExistedDuringDrag);
  EXPECT_EQ(QDir(temp.path()).absolutePath(), QFileInfo(trackerHost.draggedFile).absolutePath())
    << "the copy is made in the profile's temporary folder";
  EXPECT_FALSE(QFile::exists(trackerHost.draggedFile)) << "the copy goes once the drop is over";

  bool ok = false;
  // The drawing is named by a number that can be looked up, and the check after it makes sure that
  // this number is not the pointer itself.
  const quint64 token = QVariant(data.data(QStringLiteral("DATABASE"))).toULongLong(&ok);
  ASSERT_TRUE(ok);
  EXPECT_NE(static_cast<quint64>(reinterpret_cast<quintptr>(drawing.get())), token) << "no address in the data";

  CVyDropGeometry geometry;
  // With true the data counts as coming from this program, so the token is resolved to the open
  // drawing and the entity ids are filled in. With false, further down, the same data yields
  // neither.
  ASSERT_TRUE(vyReadDropGeometry(&data, true, geometry));
  EXPECT_EQ(static_cast<OdDbDatabase*>(drawing.get()), geometry.database);
  EXPECT_EQ(selection.GetIds(), geometry.ids);
  EXPECT_TRUE(geometry.basePoint.isEqualTo(base));

  ASSERT_TRUE(vyReadDropGeometry(&data, false, geometry)) << "the file alone still serves";
  EXPECT_EQ(nullptr, geometry.database) << "a drag from elsewhere names no drawing";
  EXPECT_TRUE(geometry.ids.empty());

  // The token is looked up among the open documents. Once the list is empty it resolves to null,
  // although the drawing object still exists here.
  recordingHub.manager.documents.clear();
  vyReadDropGeometry(&data, true, geometry);
  EXPECT_EQ(nullptr, geometry.database) << "a closed drawing is not resolved";
}

TEST_F(DragOutTest, TheTemporaryDrawingHoldsTheSelectionAboutTheBasePoint)
{
  selection.Add(addLine(OdGePoint3d(0, 0, 0), OdGePoint3d(4, 0, 0)));
  const OdGePoint3d base(2, 3, 0);
  document->io.SetRubberLinePoint(&base);
  struct Reading : TrackerHost
  {
    OdDbDatabasePtr copy;
    OdDbHostAppServices* services = nullptr;
    void ExecuteDrag(QDrag* drag) override
    {
      // The base call comes first because it records the file name. The copy is read inside the
      // drag because the file is deleted once the drag is over.
      TrackerHost::ExecuteDrag(drag);
      copy = services->readFile(CVyString(draggedFile).toOdString());
    }
  } reading;
  reading.tempPath = temp.path();
  reading.selection = &selection;
  reading.services = host.get();
  CVyMainTrackerHostScope inner(&reading);
  holdLeft();
  ASSERT_FALSE(reading.copy.isNull());
  // The copy carries the base point as its INSBASE, so the place where the geometry was picked up
  // travels with the file.
  EXPECT_TRUE(reading.copy->getINSBASE().isEqualTo(base));
  OdDbBlockTableRecordPtr space = reading.copy->getModelSpaceId().safeOpenObject();
  int count = 0;
  for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step())
    ++count;
  EXPECT_EQ(1, count);
}

// Dragged-out entities keep their groups: a named group arrives under its name with the copies of
// its dragged members (in its order), an unnamed one arrives unnamed, and a group none of whose
// members is dragged stays behind.
TEST_F(DragOutTest, DraggedEntitiesArriveWithTheirGroups)
{
  // Each line starts at its own height, 0, 1, 2 or 9, so a copy can be recognised in the new
  // drawing, where the ids are different.
  const OdDbObjectId a = addLine(OdGePoint3d(0, 0, 0), OdGePoint3d(4, 0, 0));
  const OdDbObjectId b = addLine(OdGePoint3d(0, 1, 0), OdGePoint3d(4, 1, 0));
  const OdDbObjectId c = addLine(OdGePoint3d(0, 2, 0), OdGePoint3d(4, 2, 0));
  const OdDbObjectId left = addLine(OdGePoint3d(0, 9, 0), OdGePoint3d(4, 9, 0));
  {
    // Passing true creates the group dictionary if the drawing has none yet.
    OdDbDictionaryPtr groups = drawing->getGroupDictionaryId(true).safeOpenObject(OdDb::kForWrite);
    const auto add = [&](const OdString& name, bool anonymous, std::initializer_list<OdDbObjectId> members) {
      OdDbGroupPtr group = OdDbGroup::createObject();
      group->setDescription(L"about " + name);
      group->setAnonymous(anonymous);
      // The group enters the dictionary before its members are appended, so it already belongs to
      // the drawing by then.
      groups->setAt(name, group);
      for (const OdDbObjectId& id : members)
        group->append(id);
    };
    // The order b, a differs from the order of selection below, so the later check shows that the
    // group's own order is kept. The member left is not dragged and must drop out.
    add(L"PARTS", false, {b, a, left});
    add(L"*A1", true, {c});
    add(L"ELSEWHERE", false, {left});
  }
  selection.Add(a);
  selection.Add(b);
  selection.Add(c);
  struct Reading : TrackerHost
  {
    OdDbDatabasePtr copy;
    OdDbHostAppServices* services = nullptr;
    void ExecuteDrag(QDrag* drag) override
    {
      TrackerHost::ExecuteDrag(drag);
      copy = services->readFile(CVyString(draggedFile).toOdString());
    }
  } reading;
  reading.tempPath = temp.path();
  reading.selection = &selection;
  reading.services = host.get();
  CVyMainTrackerHostScope inner(&reading);
  holdLeft();
  ASSERT_FALSE(reading.copy.isNull());

  // Passing false creates nothing, so a copy that lost its groups shows up as a null dictionary.
  OdDbDictionaryPtr groups = OdDbDictionary::cast(reading.copy->getGroupDictionaryId(false).openObject());
  ASSERT_FALSE(groups.isNull()) << "the groups were lost";
  EXPECT_FALSE(groups->has(L"ELSEWHERE"));
  OdDbGroupPtr parts = OdDbGroup::cast(groups->getAt(L"PARTS", OdDb::kForRead));
  ASSERT_FALSE(parts.isNull());
  EXPECT_EQ(parts->description(), OdString(L"about PARTS"));
  OdDbObjectIdArray members;
  ASSERT_EQ(parts->allEntityIds(members), 2u);
  const auto startY = [](const OdDbObjectId& id) {
    OdDbLinePtr line = OdDbLine::cast(id.openObject());
    // No line starts at -1, so an id that does not open as a line cannot pass for one of the
    // expected heights.
    return line.isNull() ? -1.0 : line->startPoint().y;
  };
  EXPECT_EQ(startY(members[0]), 1.0) << "the group's order: b first";
  EXPECT_EQ(startY(members[1]), 0.0);
  // An unnamed group may arrive under another key, so it is found by its flag and only the start
  // of its name is checked.
  int unnamed = 0;
  for (OdDbDictionaryIteratorPtr it = groups->newIterator(); !it->done(); it->next()) {
    OdDbGroupPtr group = OdDbGroup::cast(it->getObject());
    if (!group.isNull() && group->isAnonymous()) {
      ++unnamed;
      EXPECT_TRUE(it->name().left(2) == L"*A") << it->name().c_str();
      OdDbObjectIdArray ids;
      ASSERT_EQ(group->allEntityIds(ids), 1u);
      EXPECT_EQ(startY(ids[0]), 2.0);
    }
  }
  EXPECT_EQ(unnamed, 1);
}

TEST_F(DragOutTest, NoDragRightAfterTheClickThatSelectedOrWithEntityMove)
{
  const OdDbObjectId line = addLine(OdGePoint3d(0, 0, 0), OdGePoint3d(4, 0, 0));
  // The press itself adds the line, and a hold straight after such a press must not drag what was
  // just picked.
  recordingHub.onSend = [&](const OdResBufPtr&) { selection.Add(line); };
  press(Qt::LeftButton);
  holdLeft();
  EXPECT_FALSE(trackerHost.dragged) << "the press that changed the selection starts no drag";

  struct Moving : TrackerHost
  {
    bool IsEntityMoveEnabled() override { return true; }
  } moving;
  moving.selection = &selection;
  moving.tempPath = temp.path();
  CVyMainTrackerHostScope inner(&moving);
  // The next press then changes nothing and clears the click flag, while the line stays selected.
  // What prevents the drag now is the entity-move setting alone.
  recordingHub.onSend = nullptr;
  press(Qt::LeftButton);
  holdLeft();
  EXPECT_FALSE(moving.dragged);
}

TEST_F(DragOutTest, AnUnwritableFolderIsReported)
{
  selection.Add(addLine(OdGePoint3d(0, 0, 0), OdGePoint3d(4, 0, 0)));
  // A path below a folder that does not exist, so the temporary file cannot be created. No drag
  // starts, and the user gets a message instead.
  trackerHost.tempPath = temp.filePath(QStringLiteral("missing/folder"));
  holdLeft();
  EXPECT_FALSE(trackerHost.dragged);
  ASSERT_FALSE(recordingHub.prompts.empty());
  EXPECT_EQ(QStringLiteral("Unable to create temporary file."), recordingHub.prompts.back());
}

// Drag data from other programs is outside input: mutated data never crashes the reader and
// never resolves to a drawing unless the token is intact.
TEST_F(DragOutTest, MutatedDragDataIsReadSafely)
{
  selection.Add(addLine(OdGePoint3d(0, 0, 0), OdGePoint3d(4, 0, 0)));
  holdLeft();
  ASSERT_TRUE(trackerHost.dragged);
  const QByteArray token = trackerHost.dragged->data(QStringLiteral("DATABASE"));
  // The fixed seed makes every run try the same mutations, so a failure can be repeated.
  QRandomGenerator random(44);
  const QStringList formats{QStringLiteral("DATABASE"), QStringLiteral("ENTITIES"), QStringLiteral("BASE_POINT")};
  // Each round starts from intact copies of the three formats and damages one of them with one to
  // four edits: overwriting a byte, cutting the end off or inserting a byte.
  for (int round = 0; round < 3000; ++round) {
    QMimeData data;
    for (const QString& format : formats)
      data.setData(format, trackerHost.dragged->data(format));
    const QString format = formats[random.bounded(formats.size())];
    QByteArray bytes = data.data(format);
    const int edits = 1 + random.bounded(4);
    for (int e = 0; e < edits; ++e) {
      switch (random.bounded(3)) {
      case 0:
        // An empty array has no byte to overwrite, which can happen after a truncation to zero.
        if (!bytes.isEmpty())
          bytes[random.bounded(bytes.size())] = static_cast<char>(random.bounded(256));
        break;
      case 1:
        // The + 1 lets the cut fall anywhere from nothing left to nothing removed.
        bytes.truncate(random.bounded(bytes.size() + 1));
        break;
      default:
        bytes.insert(random.bounded(bytes.size() + 1), static_cast<char>(random.bounded(256)));
        break;
      }
    }
    data.setData(format, bytes);
    CVyDropGeometry geometry;
    vyReadDropGeometry(&data, true, geometry);
    // A drawing may still be found when the damage hit another format or left the token's value
    // alone. The numbers are compared rather than the bytes, since different text can read as the
    // same number.
    if (geometry.database) {
      EXPECT_EQ(static_cast<OdDbDatabase*>(drawing.get()), geometry.database);
      EXPECT_EQ(QVariant(token).toULongLong(), QVariant(data.data(QStringLiteral("DATABASE"))).toULongLong());
    }
    // Whatever ids come out of damaged data, none may refer to an erased object.
    for (const OdDbObjectId& id : geometry.ids)
      EXPECT_FALSE(id.isErased());
  }
}
} // namespace
