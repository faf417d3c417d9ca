/*
 * Feeds trackers, a frame selection, typed keys and a colour request by hand, with no window
 * shown. Made-up Qt mouse events are wrapped as hit-test infos and passed to Update. The outcome
 * is then read from getters, from the items a tracker context collects, or from a selection set. A
 * context keeps its drawn items until they are cleared, so the order of draws and clears matters
 * to the counts. The colour chooser is shared state too, set for one test and emptied at its end.
 */
#include <QKeyEvent>
#include <QMouseEvent>

#include <vector>

#include "support/sdk/drawingfixture.h"
#include "cvycolorrequest.h"
#include "cvydynamicinputtracker.h"
#include "cvyhittestinfo.h"
#include "cvyselectionsetimplprivate.h"
#include "cvyuserio.h"
#include "cvyusertrackers.h"
#include "cvyview.h"

namespace
{
// The cursor as the input point manager leaves it after an update.
CVyHitTestInfoImpl cursorAt(double x, double y, QEvent::Type type = QEvent::MouseMove,
                            Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
  CVyHitTestInfoImpl hit;
  // A move carries no button. The other types get the left one, so a press reads as a left click.
  QMouseEvent event(type, QPointF(0, 0), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                    Qt::NoButton, modifiers);
  hit.Initialize(nullptr, &event);
  // Raw and final point are set alike, so a result does not depend on which of the two a tracker
  // reads.
  hit.GetCursor().SetRawPoint(OdGePoint3d(x, y, 0));
  hit.GetCursor().SetFinalPoint(OdGePoint3d(x, y, 0));
  return hit;
}

// Plays the caller's tracker behind a line tracker. Update returns the running count, so the first
// forwarded update answers 1, the value the line is expected to hand back.
class CountingTracker : public CVyTracker
{
public:
  int updates = 0, draws = 0;
  int Update(CVyTrackerContext*, CVyHitTestInfo*) override { return ++updates; }
  void DrawTracker(CVyTrackerContext*) override { ++draws; }
};

// Keeps the written texts, so that a test can count the messages a request gives.
class WrittenLines : public CVyUserIO
{
public:
  std::vector<QString> lines;
  void Write(const CVyString& text) override { lines.push_back(text.toQString()); }
};

using FrameSelectionTest = DrawingTest;
} // namespace

TEST(UserIOTrackers, LineFollowsTheCursorAndForwardsToTheCaller)
{
  CountingTracker caller;
  CVyUserIOLineTracker line(&caller, OdGePoint3d(1, 1, 0), true);
  EXPECT_EQ(line.GetName().ansi_str(), "CVyUserIOTracker");
  EXPECT_EQ(line.GetUserTracker(), &caller);
  CVyTrackerContext context;
  // Drawn before the first update: no line comes out, but the call still reaches the caller's
  // tracker.
  line.DrawTracker(&context);
  EXPECT_TRUE(context.DrawnItems().empty()) << "no line while the cursor is on the base";

  CVyHitTestInfoImpl hit = cursorAt(4, 5);
  EXPECT_EQ(line.Update(&context, &hit), 1);
  EXPECT_TRUE(line.GetEndPoint().isEqualTo(OdGePoint3d(4, 5, 0)));
  line.DrawTracker(&context);
  ASSERT_EQ(context.DrawnItems().size(), 1u);
  EXPECT_EQ(context.DrawnItems()[0].decoration, CVyTrackerContext::kHighlighted) << "dashed";
  OdGeExtents3d ext;
  ASSERT_EQ(line.GetLine()->getGeomExtents(ext), eOk);
  EXPECT_TRUE(ext.maxPoint().isEqualTo(OdGePoint3d(4, 5, 0)));
  // Two draws, one without a line and one with it: forwarding does not depend on there being a
  // line.
  EXPECT_EQ(caller.draws, 2);

  // With no tracker behind it, an update answers 0 and an action is refused.
  CVyUserIOTracker orphan(nullptr);
  EXPECT_EQ(orphan.Update(&context, &hit), 0);
  EXPECT_FALSE(orphan.DoAction(&context, &hit));
}

TEST_F(FrameSelectionTest, FrameIsAWindowLeftToRightAndACrossingBack)
{
  // Both frames below span x from -1 to 5 and y from -2 to 7. This line lies wholly inside. The
  // next runs on to x = 12, so a window takes one entity and a crossing takes two.
  addLine(0, 0, 4, 0);
  addLine(3, -1, 12, 3);
  CVySelectionSetImplPrivate set;
  set.SetDatabase(db());

  CVyFrameTracker frame(OdGePoint3d(-1, -2, 0));
  CVyHitTestInfoImpl right = cursorAt(5, 7);
  frame.Update(nullptr, &right);
  EXPECT_FALSE(frame.IsCrossing());
  EXPECT_FALSE(frame.GetFrame()->isDashed());
  EXPECT_EQ(frame.DoCustomSelection(&set), 1);

  // The same rectangle from the opposite corner: the cursor now goes left, from 5 to -1, and that
  // alone makes it a crossing.
  CVyFrameTracker back(OdGePoint3d(5, 7, 0));
  CVyHitTestInfoImpl left = cursorAt(-1, -2);
  back.Update(nullptr, &left);
  EXPECT_TRUE(back.IsCrossing());
  EXPECT_TRUE(back.GetFrame()->isDashed());
  // Emptied first, as the line the window took would otherwise still be in the set.
  set.Clear();
  EXPECT_EQ(back.DoCustomSelection(&set), 2);

  // Dragged to the left like the crossing above, but the second argument turns crossings off.
  // Selecting into no set yields 0.
  CVyFrameTracker plain(OdGePoint3d(5, 7, 0), false);
  plain.Update(nullptr, &left);
  EXPECT_FALSE(plain.IsCrossing()) << "a plain rectangle has no crossing";
  EXPECT_EQ(plain.DoCustomSelection(nullptr), 0);
}

TEST(InputCursors, ClicksShiftPickboxAndLastPoint)
{
  CVyClickTracker clicks;
  CVyHitTestInfoImpl move = cursorAt(1, 1);
  // A move is no click, so there is no last click to report until the press.
  clicks.Update(nullptr, &move);
  OdGePoint3d at;
  EXPECT_FALSE(clicks.GetLastClick(at));
  // This one press also drives the shift, pick box and cross checks below.
  CVyHitTestInfoImpl press = cursorAt(2, 3, QEvent::MouseButtonPress, Qt::ShiftModifier);
  clicks.Update(nullptr, &press);
  EXPECT_EQ(clicks.GetClickCount(), 1);
  ASSERT_TRUE(clicks.GetLastClick(at));
  EXPECT_TRUE(at.isEqualTo(OdGePoint3d(2, 3, 0)));

  CVyShiftTracker shift;
  shift.Update(nullptr, &press);
  EXPECT_TRUE(shift.IsShiftPressed());
  // The shift state follows the latest event: a move without the modifier clears it.
  shift.Update(nullptr, &move);
  EXPECT_FALSE(shift.IsShiftPressed());

  // A 3-pixel pick box in a view of 10 pixels per unit spans 0.3 units each way.
  CVyView view;
  view.setDeviceSize(100, 100);
  view.setFieldHeight(10);
  CVyTrackerContext context(nullptr, &view);
  CVyPickboxCursor pickbox(3);
  EXPECT_TRUE(pickbox.IsEager());
  pickbox.Update(&context, &press);
  OdGeExtents3d ext;
  ASSERT_EQ(pickbox.GetBox()->getGeomExtents(ext), eOk);
  // The box is centred on the press at (2, 3): 2 - 0.3 = 1.7 and 3 + 0.3 = 3.3.
  EXPECT_TRUE(ext.minPoint().isEqualTo(OdGePoint3d(1.7, 2.7, 0)));
  EXPECT_TRUE(ext.maxPoint().isEqualTo(OdGePoint3d(2.3, 3.3, 0)));
  // A size below one pixel is raised to 1.
  pickbox.SetSize(0);
  EXPECT_EQ(pickbox.GetSize(), 1);

  CVyBigCrossCursor cross;
  cross.Update(&context, &press);
  cross.DrawTracker(&context);
  // The pick box was updated with this context but not drawn, so both items belong to the cross.
  EXPECT_EQ(context.DrawnItems().size(), 2u);

  CVyLastPointTracker last;
  // The two items of the cross must go, or the check for an empty context would fail.
  context.ClearDrawn();
  last.DrawTracker(&context);
  EXPECT_TRUE(context.DrawnItems().empty());
  const OdGePoint3d browsed(5, 5, 0);
  last.SetPoint(&browsed);
  last.DrawTracker(&context);
  EXPECT_EQ(context.DrawnItems().size(), 2u);
  EXPECT_EQ(last.GetName().ansi_str(), "CVyLastPointTracker");
}

TEST(DynamicInput, OneTrackerPerDocumentKeepsTheTypedText)
{
  // A made-up address is enough here, as the test needs the document only as the key to look its
  // tracker up by.
  auto* document = reinterpret_cast<CVyDocument*>(0x1000);
  EXPECT_EQ(CVyDynamicInputTracker::GetTracker(document), nullptr);
  {
    // The tracker registers itself under the document for its lifetime. The inner block ends that
    // lifetime, so the last lookup finds nothing.
    CVyDynamicInputTracker tracker(document);
    EXPECT_EQ(CVyDynamicInputTracker::GetTracker(document), &tracker);
    tracker.updatePrompt(CVyString("Specify first point"));
    QKeyEvent three(QEvent::KeyPress, Qt::Key_3, Qt::NoModifier, "3");
    QKeyEvent comma(QEvent::KeyPress, Qt::Key_Comma, Qt::NoModifier, ",");
    QKeyEvent back(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
    EXPECT_TRUE(tracker.processEvent(&three));
    EXPECT_TRUE(tracker.processEvent(&comma));
    EXPECT_EQ(tracker.GetText(), "3,");
    EXPECT_TRUE(tracker.processEvent(&back));
    EXPECT_EQ(tracker.GetText(), "3");
    tracker.IncrementSuppression();
    EXPECT_FALSE(tracker.processEvent(&three)) << "suppressed";
    // Two decrements against one increment: the count stops at 0 and does not go negative.
    tracker.DecrementSuppression();
    tracker.DecrementSuppression();
    EXPECT_EQ(tracker.GetSuppressionCount(), 0);
    // Starting over for another kind of input drops the "3" typed so far.
    tracker.reInitializeTracker(CVyDynamicInputTracker::kDistance);
    EXPECT_EQ(tracker.GetInputKind(), 9);
    EXPECT_TRUE(tracker.GetText().isEmpty());
  }
  EXPECT_EQ(CVyDynamicInputTracker::GetTracker(document), nullptr);
}

TEST(ColorRequest, ChooserAnswersAndTheSwitchesAreKept)
{
  WrittenLines io;
  OdCmColor color;
  color.setColorIndex(3);
  // With no chooser set, the request fails with -5001, writes one message and leaves the colour at
  // 3.
  SetVyColorChooser({});
  EXPECT_EQ(GetColor(&io, color, true, true, CVyString("Color"), true, false), -5001);
  ASSERT_EQ(io.lines.size(), 1u);
  EXPECT_EQ(color.colorIndex(), 3);

  OdCmColor next;
  int startedFrom = 0;
  // The chooser reads next by reference, so the steps below change its answer without setting it
  // again.
  SetVyColorChooser([&](const CVyString&, const OdCmColor& initial, OdCmColor& chosen) {
    startedFrom = initial.colorIndex();
    chosen = next;
    return 5100;
  });
  next.setColorIndex(5);
  EXPECT_EQ(GetColor(&io, color, true, true, CVyString("Color"), true, false), 5100);
  EXPECT_EQ(startedFrom, 3) << "the chooser starts from the given colour";
  EXPECT_EQ(color.colorIndex(), 5);

  // The third argument is false in the next call, so a ByLayer answer is refused although the
  // chooser returned 5100.
  next.setColorMethod(OdCmEntityColor::kByLayer);
  EXPECT_EQ(GetColor(&io, color, false, true, CVyString("Color"), true, false), -5001)
    << "ByLayer not allowed";
  EXPECT_EQ(color.colorIndex(), 5);
  next.setRGB(10, 20, 30);
  EXPECT_EQ(GetColor(&io, color, true, true, CVyString("Color"), false, false), -5001) << "no true colours";

  // The chooser's own failure code comes back unchanged, and no output object is needed for that.
  SetVyColorChooser([](const CVyString&, const OdCmColor&, OdCmColor&) { return -5002; });
  EXPECT_EQ(GetColor(nullptr, color, true, true, CVyString("Color"), true, false), -5002);
  SetVyColorChooser({});
}
