// A grip edit: hot grips picked from a set, copies that follow the cursor through the dragging
// preview (with the plug-ins' overrides), the move of the originals, the Ctrl turn through a
// multi-mode grip's modes and object snaps kept from a replaced grip extension.
#include <QKeyEvent>
#include <gtest/gtest.h>

#include "DbBlockReference.h"
#include "DbBlockTableRecord.h"
#include "DbLine.h"
#include "cvydraggingpreview.h"
#include "cvygrips.h"
#include "cvyselectiongrips.h"
#include "cvygriptracker.h"
#include "cvyhittestinfo.h"
#include "cvyosnaphelperentity.h"
#include "cvyproperties.h"
#include "cvytracker.h"
#include "support/documents/drawingtestsupport.h"
#include "support/sdk/dbtestsupport.h"

using namespace noru::test;

namespace
{
// The insertion point as the one plain grip: mode 0 moves the reference, mode 1 turns it
// towards the offset.
class InsertionGrips : public CVyGripPointsPE
{
public:
  // Appends the position as the only point, so the grip has index 0, the one index that
  // moveGripPointsAt answers to.
  OdResult getGripPoints(const OdDbEntity* entity, OdGePoint3dArray& points) const override
  {
    points.push_back(static_cast<const OdDbBlockReference*>(entity)->position());
    return eOk;
  }
  // Acts only on the index list {0}. An empty, longer or different list changes nothing and still
  // gives eOk, so a caller learns of no mismatch from the result.
  OdResult moveGripPointsAt(OdDbEntity* entity, const OdDbGripIndexArray& indices,
                            const OdGeVector3d& offset) override
  {
    auto* reference = static_cast<OdDbBlockReference*>(entity);
    if (indices.size() == 1 && indices[0] == 0) {
      // Mode 0 adds the offset to the position the reference has now, so calling it twice on the
      // same object adds up. The other mode sets an absolute angle and leaves the position: an
      // offset of (0, 4, 0) gives atan2(4, 0), a quarter turn.
      if (mode == 0)
        reference->setPosition(reference->position() + offset);
      else
        reference->setRotation(std::atan2(offset.y, offset.x));
    }
    return eOk;
  }
  using CVyGripPointsPE::getGripPoints;
  using CVyGripPointsPE::moveGripPointsAt;
  // Shared state: InsertionModes::setMode writes it and moveGripPointsAt reads it on every call,
  // so a change of mode affects the very next move. It belongs to the extension, not to one
  // entity, and so holds for every reference.
  unsigned mode = 0;
};

// Offers the two modes of InsertionGrips and keeps no mode of its own: the current one is read
// from and written to the grips object.
class InsertionModes : public CVyMultiModesGripPE
{
public:
  // Holds a plain pointer without a reference count, so the grips object has to outlive this one.
  // In the fixture it does, as it is released only in TearDown.
  explicit InsertionModes(InsertionGrips* grips) : m_grips(grips) {}
  bool getGripModes(OdDbEntity*, OdDbGripData*, std::vector<CVyGripMode>& modes, unsigned& current) const override
  {
    CVyGripMode move;
    move.Mode = 0;
    move.DisplayString = L"Move";
    move.CLIPromptString = L"Specify move point: ";
    CVyGripMode rotate;
    rotate.Mode = 1;
    rotate.DisplayString = L"Rotate";
    rotate.CLIPromptString = L"Specify rotation direction: ";
    // The order matches the Mode numbers, so a mode's place in the list equals its number, and
    // current can be read either way.
    modes = {move, rotate};
    current = m_grips->mode;
    return true;
  }
  bool setMode(OdDbEntity*, OdDbGripData*, unsigned mode) override
  {
    // A refused or unknown mode must leave the stored mode alone; the Ctrl test checks that it is
    // still 0 after a refusal.
    if (refuse || mode > 1)
      return false;
    m_grips->mode = mode;
    return true;
  }
  // Set by a test to make every setMode call fail, whatever the mode.
  bool refuse = false;

private:
  InsertionGrips* m_grips;
};

// Records the steps a preview runs and hides the entities it is told to.
struct Steps
{
  // The factory raises made; the other counters are raised by the override, one for each step the
  // preview calls on it.
  int made = 0, clones = 0, modifications = 0, evaluations = 0, reverts = 0;
  std::vector<OdDbObjectId> hide;
};

// Keeps a reference to the Steps it counts into, so the Steps object must outlive every preview
// that holds this override.
class RecordingOverride : public CVyDraggingPreviewOverride
{
public:
  RecordingOverride(Steps& steps, int state) : m_steps(steps), m_state(state) {}
  // The state is fixed at construction and decides how the preview treats the override: with 0 it
  // takes no part, with kOwnDrawing the preview gets a drawing of its own.
  int GetState(const CVyDraggingPreview*) override { return m_state; }
  void BeginClone(CVyDraggingPreview*) override { ++m_steps.clones; }
  void BeginModification(CVyDraggingPreview*) override { ++m_steps.modifications; }
  void Evaluate(CVyDraggingPreview*) override { ++m_steps.evaluations; }
  void Revert(CVyDraggingPreview*) override { ++m_steps.reverts; }
  // Adds to the list and leaves what is already there, so the ids of several overrides can gather
  // in it.
  void FilterModifiedEntities(const CVyDraggingPreview*, std::vector<OdDbObjectId>& ids) override
  {
    ids.insert(ids.end(), m_steps.hide.begin(), m_steps.hide.end());
  }

private:
  Steps& m_steps;
  int m_state;
};

class RecordingFactory : public CVyDraggingPreviewOverrideFactory
{
public:
  RecordingFactory(Steps& steps, int state) : m_steps(steps), m_state(state) {}
  CVyDraggingPreviewOverridePtr CreateDraggingPreviewOverride(const CVyDraggingPreview*) const override
  {
    // Counts each request, even when the override is dropped afterwards because its state is 0.
    // The method is const, but the counter lies behind a reference.
    ++m_steps.made;
    // A new object starts with one reference; kOdRxObjAttach hands that one to the smart pointer
    // instead of adding a second, which would keep the override alive for good.
    return CVyDraggingPreviewOverridePtr(new RecordingOverride(m_steps, m_state), kOdRxObjAttach);
  }

private:
  Steps& m_steps;
  int m_state;
};

// Gives each test an empty drawing and a fresh InsertionGrips attached to the block reference
// class, so a mode left by one test can't reach the next.
class GripEditTest : public DbTest
{
protected:
  static void SetUpTestSuite()
  {
    // The base suite is set up first and the property kit on top of it; TearDownTestSuite undoes
    // them in reverse.
    DbTest::SetUpTestSuite();
    vyPropertyKitInit();
  }
  static void TearDownTestSuite()
  {
    vyPropertyKitUninit();
    DbTest::TearDownTestSuite();
  }
  void SetUp() override
  {
    db = newDrawing();
    grips.attach(new InsertionGrips);
    // Attached to the class and not to one object, so it serves every block reference, the
    // preview's copies included, until TearDown detaches it.
    grips->AttachTo(OdDbBlockReference::desc());
  }
  void TearDown() override
  {
    // Detached before the release, so the class doesn't keep an extension that the fixture has
    // given up.
    grips->DetachFrom(OdDbBlockReference::desc());
    grips.release();
    db.release();
  }
  OdDbObjectId addReference(const OdGePoint3d& at)
  {
    OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    OdDbBlockReferencePtr reference = OdDbBlockReference::createObject();
    // The reference points at model space itself, which spares making a block definition; the
    // tests use only its position and rotation.
    reference->setBlockTableRecord(db->getModelSpaceId());
    reference->setPosition(at);
    return space->appendOdDbEntity(reference);
  }
  // The cast is unchecked: pass a block reference that is not null. The overload below reads the
  // drawing by id, while this one serves the preview's copies.
  static OdGePoint3d positionOf(const OdDbEntity* entity)
  {
    return static_cast<const OdDbBlockReference*>(entity)->position();
  }
  static OdGePoint3d positionOf(const OdDbObjectId& id)
  {
    return OdDbBlockReference::cast(id.openObject())->position();
  }

  OdDbDatabasePtr db;
  OdSmartPtr<InsertionGrips> grips;
};
} // namespace

TEST_F(GripEditTest, TheCopyFollowsTheCursorAndOnlyApplyMovesTheDrawing)
{
  const OdDbObjectId a = addReference(OdGePoint3d(5, 5, 0));
  const OdDbObjectId b = addReference(OdGePoint3d(5, 5, 0));
  const OdDbObjectId far = addReference(OdGePoint3d(40, 0, 0));
  CVyGripPointSetEx set;
  for (const OdDbObjectId& id : {a, b, far})
    ASSERT_TRUE(set.Add(OdDbEntity::cast(id.openObject())));
  ASSERT_EQ(set.GetCount(), 3);
  // The closest grip, at (40, 0), is more than 31 units away and the pick distance is 1.
  EXPECT_EQ(set.SetHotAt(OdGePoint3d(30, 30, 0), 1.0), 0) << "no grip near";
  // The pick lies 0.4 from (5, 5), where a and b both have their grip, so the count is two grips
  // for one place.
  ASSERT_EQ(set.SetHotAt(OdGePoint3d(5.4, 5, 0), 1.0), 2) << "one pick takes the shared grip of both";
  const std::vector<CVyGripPointEx> hot = set.GetActiveGrips();
  EXPECT_EQ(hot[0].entityId(), a);
  EXPECT_EQ(hot[1].entityId(), b);

  CVyGripTracker tracker(nullptr, hot, hot[0].point(), CVyGripTracker::kStretch);
  ASSERT_NE(tracker.GetPreview(), nullptr);
  EXPECT_EQ(tracker.GetPreview()->GetKind(), CVyDraggingPreview::kGripEdit);
  tracker.SetPoint(OdGePoint3d(8, 9, 0));
  // The offset from the base point (5, 5) is now (4, 7), which puts the copy at (9, 12). Had the
  // first step's (3, 4) been kept, it would stand at (12, 16).
  tracker.SetPoint(OdGePoint3d(9, 12, 0));
  EXPECT_TRUE(positionOf(tracker.GetPreview()->GetClone(a)).isEqualTo(OdGePoint3d(9, 12, 0)))
    << "each cursor point is taken from the original, not added up";
  // Only entities with a hot grip are copied.
  EXPECT_EQ(tracker.GetPreview()->GetClone(far), nullptr);
  EXPECT_TRUE(positionOf(a).isEqualTo(OdGePoint3d(5, 5, 0))) << "the drawing is untouched while dragging";

  CVyTrackerContext context;
  tracker.DrawTracker(&context);
  ASSERT_EQ(context.DrawnItems().size(), 3u) << "both copies and the rubber line";
  EXPECT_EQ(context.DrawnItems()[0].drawable.get(), tracker.GetPreview()->GetClone(a));

  ASSERT_EQ(tracker.Apply(OdGePoint3d(9, 12, 0)), eOk);
  EXPECT_TRUE(positionOf(a).isEqualTo(OdGePoint3d(9, 12, 0)));
  EXPECT_TRUE(positionOf(b).isEqualTo(OdGePoint3d(9, 12, 0)));
  EXPECT_TRUE(positionOf(far).isEqualTo(OdGePoint3d(40, 0, 0)));

  // The set asked anew keeps its hot grips, now at the new point.
  set.UpdateAllGrips(true);
  ASSERT_EQ(set.GetActiveGrips().size(), 2u);
  EXPECT_TRUE(set.GetActiveGrips()[0].point().isEqualTo(OdGePoint3d(9, 12, 0)));
  set.UpdateAllGrips(false);
  EXPECT_TRUE(set.GetActiveGrips().empty());
}

TEST_F(GripEditTest, DirectionsHoldTheDragAndAnErasedEntityFailsTheApply)
{
  const OdDbObjectId a = addReference(OdGePoint3d(0, 0, 0));
  CVyGripPointSetEx set;
  ASSERT_TRUE(set.Add(OdDbEntity::cast(a.openObject())));
  ASSERT_EQ(set.SetHotAt(OdGePoint3d(0, 0, 0), 1.0), 1);
  // The zero vector stands for a direction without length, which must not win over a real axis.
  const std::vector<OdGeVector3d> axes{OdGeVector3d::kXAxis, OdGeVector3d::kYAxis, OdGeVector3d()};
  CVyGripTracker tracker(nullptr, set.GetActiveGrips(), OdGePoint3d(), CVyGripTracker::kStretch, false, &axes, true);
  // The offset is 2 along X and 7 along Y. The Y axis fits better, so the copy moves by (0, 7) and
  // the X part is dropped.
  tracker.SetPoint(OdGePoint3d(2, 7, 0));
  EXPECT_TRUE(positionOf(tracker.GetPreview()->GetClone(a)).isEqualTo(OdGePoint3d(0, 7, 0)));
  tracker.SetPoint(OdGePoint3d(std::nan(""), 1, 0));
  // The tracker keeps the cursor point as given, (2, 7), and not the point held to the axis, (0,
  // 7).
  EXPECT_TRUE(tracker.GetCurrentPoint().isEqualTo(OdGePoint3d(2, 7, 0))) << "a point that is no number is ignored";
  CVyTrackerContext context;
  tracker.DrawTracker(&context);
  EXPECT_EQ(context.DrawnItems().size(), 1u) << "no rubber line asked";

  // The temporary pointer closes the entity at the end of the statement, so Apply meets an entity
  // that is erased and not one still open for write.
  OdDbEntity::cast(a.openObject(OdDb::kForWrite))->erase();
  EXPECT_NE(tracker.Apply(OdGePoint3d(2, 7, 0)), eOk) << "a failure is not reported as success";
}

TEST_F(GripEditTest, FactoriesGiveEachPreviewItsOverridesUntilRemoved)
{
  const OdDbObjectId a = addReference(OdGePoint3d(0, 0, 0));
  const OdDbObjectId b = addReference(OdGePoint3d(1, 0, 0));
  // Declared before the factories and previews that count into them, so they are destroyed last.
  Steps taking, idle;
  RecordingFactory takes(taking, 1), stays(idle, 0);
  CVyDraggingPreview::AddFactory(&takes);
  CVyDraggingPreview::AddFactory(&takes);
  CVyDraggingPreview::AddFactory(&stays);
  EXPECT_EQ(CVyDraggingPreview::FactoryCount(), 2) << "a factory is registered once";

  CVyDraggingPreviewPtr preview = CVyDraggingPreview::Create({a, b}, 1);
  ASSERT_FALSE(preview.isNull());
  EXPECT_EQ(preview->GetKind(), CVyDraggingPreview::kTransform);
  EXPECT_EQ(taking.made, 1);
  // A factory can't be judged before it is asked: the override is made first and dropped once its
  // state turns out to be 0.
  EXPECT_EQ(idle.made, 1);
  ASSERT_EQ(preview->GetOverrides().size(), 1u) << "an override of state 0 takes no part";
  // One BeginClone covers the whole preview, though two entities are copied.
  EXPECT_EQ(taking.clones, 1);

  ASSERT_TRUE(preview->Transform(OdGeMatrix3d::translation(OdGeVector3d(0, 3, 0))));
  EXPECT_EQ(taking.modifications, 1);
  EXPECT_EQ(taking.evaluations, 1);
  EXPECT_TRUE(positionOf(preview->GetClone(b)).isEqualTo(OdGePoint3d(1, 3, 0)));
  // Set after the preview was made, so this relies on the override being asked for its filter when
  // drawing.
  taking.hide = {a};
  CVyTrackerContext context;
  preview->Draw(&context);
  ASSERT_EQ(context.DrawnItems().size(), 1u);
  EXPECT_EQ(context.DrawnItems()[0].drawable.get(), preview->GetClone(b));
  preview->Revert();
  EXPECT_EQ(taking.reverts, 1);
  EXPECT_TRUE(positionOf(preview->GetClone(b)).isEqualTo(OdGePoint3d(1, 0, 0)));

  // The factories are locals registered by address, so they have to be removed before the test
  // returns.
  CVyDraggingPreview::RemoveFactory(&takes);
  CVyDraggingPreview::RemoveFactory(&stays);
  EXPECT_EQ(CVyDraggingPreview::FactoryCount(), 0);
  EXPECT_TRUE(CVyDraggingPreview::Create({a}, 0)->GetOverrides().empty());
  EXPECT_EQ(taking.made, 1);
  EXPECT_TRUE(CVyDraggingPreview::Create({OdDbObjectId()}, 0).isNull()) << "nothing to preview";

  // The entity preview scales its copies about the point.
  CVyEntityDraggingPreviewPtr entities = CVyEntityDraggingPreview::Create({a, b}, nullptr, 0, true);
  ASSERT_FALSE(entities.isNull());
  entities->Prepare();
  const OdGePoint3d centre(1, 0, 0);
  int touched = 0;
  // Scaling by 2 about (1, 0) takes a from (0, 0) to 1 + 2 * (0 - 1) = -1 along X. The callback
  // counts the copies it is given, so 1 shows that b was not visited.
  entities->Modify({a}, 2.0, [&touched](OdDbEntity*) { ++touched; }, nullptr, &centre);
  EXPECT_TRUE(positionOf(entities->GetClone(a)).isEqualTo(OdGePoint3d(-1, 0, 0)));
  EXPECT_TRUE(positionOf(entities->GetClone(b)).isEqualTo(OdGePoint3d(1, 0, 0))) << "only the ids given";
  EXPECT_EQ(touched, 1);
  CVyTrackerContext highlighted;
  entities->Draw(&highlighted);
  EXPECT_EQ(highlighted.DrawnItems()[0].decoration, CVyTrackerContext::kHighlighted);
}

namespace
{
// Counts what model space holds by walking it. The tests compare counts before and after a step,
// so they need not know what a new drawing contains.
int entityCount(OdDbDatabase* drawing)
{
  int n = 0;
  OdDbBlockTableRecordPtr space = drawing->getModelSpaceId().safeOpenObject();
  for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step())
    ++n;
  return n;
}
} // namespace

// An override that asks for a drawing of the preview's own: the copies live and change there,
// each step starts from them as first made (whatever a step added is gone), and the user's drawing
// is touched only by the apply.
TEST_F(GripEditTest, CopiesInAPreviewsOwnDrawingChangeThereAndEachStepStartsFromTheFirst)
{
  const OdDbObjectId a = addReference(OdGePoint3d(2, 0, 0));
  Steps steps;
  RecordingFactory own(steps, CVyDraggingPreviewOverride::kOwnDrawing);
  CVyDraggingPreview::AddFactory(&own);
  CVyGripPointSetEx set;
  ASSERT_TRUE(set.Add(OdDbEntity::cast(a.openObject())));
  ASSERT_EQ(set.SetHotAt(OdGePoint3d(2, 0, 0), 1.0), 1);
  {
    // The inner block ends the tracker, and with it the preview and its override, before the
    // factory is removed and steps goes away.
    CVyGripTracker tracker(nullptr, set.GetActiveGrips(), OdGePoint3d(2, 0, 0), CVyGripTracker::kStretch);
    CVyDraggingPreview* preview = tracker.GetPreview();
    ASSERT_NE(preview, nullptr);
    OdDbDatabase* drawing = preview->GetOwnDrawing();
    ASSERT_NE(drawing, nullptr);
    EXPECT_NE(drawing, db.get());
    const int made = entityCount(drawing);
    tracker.SetPoint(OdGePoint3d(4, 3, 0));
    // The offset from (2, 0) is (3, 1), giving (5, 1). Added to the first step's (2, 3) it would
    // give (7, 4).
    tracker.SetPoint(OdGePoint3d(5, 1, 0));
    ASSERT_NE(preview->GetClone(a), nullptr);
    EXPECT_EQ(preview->GetClone(a)->database(), drawing);
    EXPECT_TRUE(positionOf(preview->GetClone(a)).isEqualTo(OdGePoint3d(5, 1, 0)))
      << "each point from the copy as made, not added up";
    // A step that adds to the preview's drawing leaves nothing for the next.
    preview->Modify([](const OdDbObjectId&, OdDbEntity* copy) {
      // The space is reached through the copy's database, so the line lands in the preview's
      // drawing. With one copy the callback runs once, hence one entity more.
      OdDbBlockTableRecordPtr space = copy->database()->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
      space->appendOdDbEntity(OdDbLine::createObject());
    });
    EXPECT_EQ(entityCount(drawing), made + 1);
    preview->Revert();
    EXPECT_EQ(entityCount(drawing), made);
    EXPECT_TRUE(positionOf(preview->GetClone(a)).isEqualTo(OdGePoint3d(2, 0, 0)));
    EXPECT_EQ(entityCount(db), 1) << "the user's drawing holds only its own";
    EXPECT_TRUE(positionOf(a).isEqualTo(OdGePoint3d(2, 0, 0))) << "untouched while dragging";
    CVyTrackerContext context;
    // Revert has put the copy back at (2, 0), so the point is set again before drawing and
    // applying.
    tracker.SetPoint(OdGePoint3d(5, 1, 0));
    tracker.DrawTracker(&context);
    ASSERT_FALSE(context.DrawnItems().empty());
    EXPECT_EQ(context.DrawnItems()[0].drawable.get(), preview->GetClone(a));
    ASSERT_EQ(tracker.Apply(OdGePoint3d(5, 1, 0)), eOk);
  }
  EXPECT_TRUE(positionOf(a).isEqualTo(OdGePoint3d(5, 1, 0)));
  CVyDraggingPreview::RemoveFactory(&own);
}

TEST_F(GripEditTest, CtrlTurnsTheHotGripToItsNextModeAndTheDragFollowsIt)
{
  OdSmartPtr<InsertionModes> modes(new InsertionModes(grips.get()), kOdRxObjAttach);
  // Registered for the whole class, so it must be taken off again with delX before the test ends,
  // or later tests would see a multi-mode grip.
  OdDbBlockReference::desc()->addX(CVyMultiModesGripPE::desc(), modes);
  const OdDbObjectId a = addReference(OdGePoint3d(0, 0, 0));
  OdStaticRxObject<documents::FakeDocument> document;
  CVyGripPointSetEx set;
  ASSERT_TRUE(set.Add(OdDbEntity::cast(a.openObject())));
  ASSERT_EQ(set.SetHotAt(OdGePoint3d(), 1.0), 1);

  std::vector<CVyString> keywords;
  CVyString prompt, status;
  // The prompt comes from the current mode, the status line from its display name in capitals, and
  // the keywords hold one entry for each mode.
  ASSERT_TRUE(CVyMultiModesGripTracker::GetCurrentPrompt(set.GetActiveGrips(), keywords, prompt, status));
  EXPECT_EQ(prompt.str(), L"Specify move point: ");
  EXPECT_EQ(status.str(), L"** MOVE **");
  ASSERT_EQ(keywords.size(), 2u);
  EXPECT_EQ(keywords[1].str(), L"Rotate");

  // Built without grips of its own: NextMode finds the hot grips through the set registered for
  // the document, so it fails until SetInstance is called.
  CVyMultiModesGripTracker tracker(&document, {}, {}, CVyGripTracker::kStretch);
  EXPECT_FALSE(tracker.NextMode()) << "no grip edit runs in the document";
  CVyGripPointSetEx::SetInstance(&document, &set);
  ASSERT_EQ(CVyGripPointSetEx::GetInstance(&document), &set);

  QKeyEvent ctrl(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
  QKeyEvent letter(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
  CVyHitTestInfo hit;
  hit.Initialize(nullptr, &letter);
  EXPECT_FALSE(tracker.DoAction(nullptr, &hit)) << "other keys are the command line's";
  EXPECT_EQ(grips->mode, 0u);
  hit.Initialize(nullptr, &ctrl);
  EXPECT_TRUE(tracker.DoAction(nullptr, &hit));
  EXPECT_EQ(grips->mode, 1u);
  ASSERT_TRUE(CVyMultiModesGripTracker::GetCurrentPrompt(set.GetActiveGrips(), keywords, prompt, status));
  EXPECT_EQ(status.str(), L"** ROTATE **");

  // Made after the turn to mode 1, so the same kind of drag now rotates: the offset (0, 4) gives
  // an angle of pi / 2.
  CVyGripTracker drag(&document, set.GetActiveGrips(), OdGePoint3d(), CVyGripTracker::kStretch);
  drag.SetPoint(OdGePoint3d(0, 4, 0));
  EXPECT_NEAR(OdDbBlockReference::cast(drag.GetPreview()->GetClone(a))->rotation(), M_PI / 2, 1e-12);
  EXPECT_TRUE(positionOf(drag.GetPreview()->GetClone(a)).isEqualTo(OdGePoint3d())) << "rotated in place";
  EXPECT_TRUE(tracker.NextMode()) << "after the last mode comes the first";
  EXPECT_EQ(grips->mode, 0u);
  // With the extension refusing, NextMode has to report failure and leave the mode at 0.
  modes->refuse = true;
  EXPECT_FALSE(tracker.NextMode());
  EXPECT_EQ(grips->mode, 0u);

  {
    // Takes the place of set as the document's instance and is destroyed at the end of the block.
    // The document is then left with no set; it does not fall back to the earlier one.
    CVyGripPointSetEx gone;
    CVyGripPointSetEx::SetInstance(&document, &gone);
  }
  EXPECT_EQ(CVyGripPointSetEx::GetInstance(&document), nullptr) << "a destroyed set is no document's";
  OdDbBlockReference::desc()->delX(CVyMultiModesGripPE::desc());
  // Without the modes extension the call returns false but still fills the prompt with the general
  // stretch text, so the result and the prompt have to be checked separately.
  EXPECT_FALSE(CVyMultiModesGripTracker::GetCurrentPrompt(set.GetActiveGrips(), keywords, prompt, status));
  EXPECT_EQ(prompt.str(), L"Specify stretch point: ");
}

namespace
{
// Snaps of its own at the insertion point; silent for other modes.
class SnappingGrips : public CVyGripPointsPE
{
public:
  OdResult getOsnapPoints(const OdDbEntity* entity, OdDb::OsnapMode mode, OdGsMarker, const OdGePoint3d&,
                          const OdGePoint3d&, const OdGeMatrix3d&, OdGePoint3dArray& points) const override
  {
    // The error result, not an empty list with eOk, is what sends the helper on to the entity's
    // own snaps. Returning here also keeps the cast below from running on an entity that is no
    // block reference, such as the line in the next test.
    if (mode != OdDb::kOsModeIns)
      return eNotImplementedYet;
    points.push_back(static_cast<const OdDbBlockReference*>(entity)->position());
    return eOk;
  }
};
} // namespace

TEST_F(GripEditTest, OsnapHelperAsksTheOriginalExtensionThenTheEntity)
{
  OdDbLinePtr line = OdDbLine::createObject();
  line->setStartPoint(OdGePoint3d(0, 0, 0));
  line->setEndPoint(OdGePoint3d(4, 0, 0));
  OdDbBlockReferencePtr reference = OdDbBlockReference::createObject();
  reference->setPosition(OdGePoint3d(3, 3, 0));
  SnappingGrips original;

  OdGePoint3dArray points;
  CVyOsnapHelperEntity byExtension(&original, reference);
  ASSERT_EQ(byExtension.getOsnapPoints(OdDb::kOsModeIns, 0, OdGePoint3d(), OdGePoint3d(), OdGeMatrix3d(), points),
            eOk);
  ASSERT_EQ(points.size(), 1u);
  EXPECT_TRUE(points[0].isEqualTo(OdGePoint3d(3, 3, 0)));

  // Snap points are appended, so the insertion point from the first call would otherwise be
  // counted again.
  points.clear();
  CVyOsnapHelperEntity byEntity(&original, line);
  ASSERT_EQ(byEntity.getOsnapPoints(OdDb::kOsModeMid, 0, OdGePoint3d(), OdGePoint3d(), OdGeMatrix3d(), points), eOk);
  ASSERT_EQ(points.size(), 1u) << "the extension has no midpoints: the line's own";
  // Halfway between (0, 0) and (4, 0).
  EXPECT_TRUE(points[0].isEqualTo(OdGePoint3d(2, 0, 0)));

  CVyOsnapHelperEntity empty(nullptr, nullptr);
  // With neither an extension nor an entity to ask, the helper must return an error instead of
  // using a null pointer.
  EXPECT_NE(empty.getOsnapPoints(OdDb::kOsModeMid, 0, OdGePoint3d(), OdGePoint3d(), OdGeMatrix3d(), points), eOk);
}

namespace
{
TEST_F(GripEditTest, TheSelectionsGripsAreCollectedUpToTheObjectLimitAndFoundByPlace)
{
  std::vector<OdDbObjectId> selection;
  // The references stand 10 apart along X, so the one with index i has its grip at 10 * i, and 100
  // of them just reach the limit.
  for (int i = 0; i < 100; ++i)
    selection.push_back(addReference(OdGePoint3d(10.0 * i, 0, 0)));
  CVySelectionGrips shown;
  // Without host services the limit is GRIPOBJLIMIT's default, 100 objects.
  EXPECT_EQ(shown.Collect(selection, 1.0), 100);
  OdDbObjectId owner;
  // The point is about 1.41 from the grip at (30, 0), inside the distance of 2. That grip belongs
  // to index 3, and the owner is returned through the last argument.
  const OdDbGripData* near = shown.GripAt(OdGePoint3d(31, 1, 0), 2.0, &owner);
  ASSERT_NE(near, nullptr);
  EXPECT_TRUE(near->gripPoint().isEqualTo(OdGePoint3d(30, 0, 0)));
  EXPECT_EQ(owner, selection[3]);
  // Halfway between the grips at 30 and 40, so 5 from either.
  EXPECT_EQ(shown.GripAt(OdGePoint3d(35, 0, 0), 2.0), nullptr) << "nothing within the distance";
  selection.push_back(addReference(OdGePoint3d(-10, 0, 0)));
  // Above the limit nothing is collected at all, not the first 100, and the grips of the earlier
  // call are dropped too.
  EXPECT_EQ(shown.Collect(selection, 1.0), 0) << "one object more than the limit shows no grips";
  EXPECT_EQ(shown.GetCount(), 0);
  // A click edits only grips that show: the same limit.
  EXPECT_TRUE(CVySelectionGrips::ShownFor(100));
  EXPECT_FALSE(CVySelectionGrips::ShownFor(101));
}
} // namespace
