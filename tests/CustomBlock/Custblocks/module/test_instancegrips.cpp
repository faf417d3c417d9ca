// The grips of a customizable block reference: its custom grips listed and dragged (grips at one
// place kept once, rotation and polar drags measured from their base), a flip
// click as one "_GRIP_EDIT" undo step, and the alignment grip's drag widening the object snaps
// until the outermost command ends.
#include "moduletestsupport.h"

#include "Custblocks/GripPoints/VyBlockInstanceGripPoints.h"
#include "Custblocks/Database/VyCustBlockEditorHelper.h"
#include "Custblocks/Database/VyCustBlockGrip.h"
#include "Custblocks/Database/VyCustBlockFlipParameter.h"
#include "Custblocks/Database/VyCustBlockMoveAction.h"
#include "Custblocks/Database/VyCustBlockPointParameter.h"
#include "DbDimData.h"
#include "Custblocks/Database/VyCustBlockPolarParameter.h"
#include "Custblocks/Database/VyCustBlockRotationParameter.h"
#include "Custblocks/Database/VyCustBlockScaleAction.h"
#include "Custblocks/Database/VyCustBlockVisibilityParameter.h"
#include "Custblocks/Database/VyDbCustBlockStorage.h"

#include "DbBlockTable.h"
#include "DbBlockTableRecord.h"
#include "DbGripPoints.h"
#include "DbLine.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace noru::test::custblocks;

namespace
{
// Owns the grip data that getGripPoints hands out as bare pointers and deletes it with the struct.
// A pointer taken from custom() is only borrowed, so a test has to keep its Grips alive for as
// long as it uses the grip.
struct Grips
{
  std::vector<std::unique_ptr<OdDbGripData>> owned;
  // Finds a grip by the id of its graph element and passes over ordinary grips, for which the cast
  // gives null. A null result means the element has no custom grip in this listing, which is what
  // the test of a dropped grip looks for.
  CVyCustBlockCustomGrip* custom(int element) const
  {
    for (const auto& grip : owned)
      if (auto* c = dynamic_cast<CVyCustBlockCustomGrip*>(grip.get()))
        if (c->GetElementId() == element)
          return c;
    return nullptr;
  }
  // Counts by type alone, so two custom grips of one element would count twice here while custom()
  // returns just the first.
  int customCount() const
  {
    int n = 0;
    for (const auto& grip : owned)
      n += dynamic_cast<CVyCustBlockCustomGrip*>(grip.get()) ? 1 : 0;
    return n;
  }
};

// Asks for the grips through the protocol extension found for the entity's class, so a missing
// registration shows up as an empty list. In that case result is left as the caller set it.
Grips gripsOf(const OdDbObjectId& id, OdResult* result = nullptr)
{
  Grips grips;
  OdDbEntityPtr entity = OdDbEntity::cast(id.openObject().get());
  OdDbGripPointsPEPtr pe = OdDbGripPointsPE::cast(entity.get());
  if (pe.isNull())
    return grips;
  OdDbGripDataPtrArray list;
  // Fixed values take the place of a real viewport: a unit size of 1.0, a grip size of 5, a view
  // direction along Z and no flags.
  const OdResult r = pe->getGripPoints(entity, list, 1.0, 5, OdGeVector3d::kZAxis, 0);
  if (result)
    *result = r;
  // The array only carries the pointers. From here on the unique_ptrs delete them, so nothing else
  // may.
  for (unsigned i = 0; i < list.size(); ++i)
    grips.owned.emplace_back(list[i]);
  return grips;
}

// Gives each test a fresh drawing with one master block and one reference to it. The tests change
// the reference and then read it back from the database instead of trusting the pointers they
// changed it through.
class InstanceGripsTest : public ModuleTest
{
protected:
  void SetUp() override
  {
    ModuleTest::SetUp();
    drawing = newDrawing();
    openDocument(drawing);
    master = makeMaster(drawing);
    // The insertion point sets world coordinates apart from block coordinates by 100 along X: a
    // grip at (10, 0) in the block is expected at (110, 0) in the drawing.
    reference = makeReference(drawing, master, OdGePoint3d(100, 0, 0));
  }
  // The grip element of the reference's own graph.
  CVyCustBlockGripPtr elementOf(int id)
  {
    // Opens the reference anew on each call, so the answer is what was stored with it. Tests end
    // their own write access in an inner scope before calling this.
    OdDbBlockReferencePtr ref = reference.safeOpenObject(OdDb::kForWrite);
    std::unique_ptr<CVyCustBlockEditorHelper> helper(service()->CreateEditorHelper(ref));
    CVyDbCustBlockGraphPtr graph = helper->GetRepresentation(OdDb::kForRead);
    // Null covers two cases: the reference has no graph of its own, or the node with this id is
    // not a grip.
    return graph.isNull() ? CVyCustBlockGripPtr() : CVyCustBlockGrip::cast(graph->GetNode(id).get());
  }

  // The flip parameter of the reference's own values.
  bool isFlipped()
  {
    OdDbBlockReferencePtr ref = reference.safeOpenObject(OdDb::kForWrite);
    std::unique_ptr<CVyCustBlockEditorHelper> helper(service()->CreateEditorHelper(ref));
    CVyDbCustBlockGraphPtr graph = helper->GetRepresentation(OdDb::kForRead);
    CVyCustBlockFlipParameterPtr parameter =
      graph.isNull() ? CVyCustBlockFlipParameterPtr() : CVyCustBlockFlipParameter::cast(graph->GetNode(flip).get());
    // False also covers a missing graph or parameter, so only a true answer proves that the
    // parameter was found.
    return !parameter.isNull() && parameter->IsCurrentFlipped();
  }

  CVyDatabaseImplPtr drawing;
  OdDbObjectId master;
  OdDbObjectId reference;
};

TEST_F(InstanceGripsTest, AReferenceShowsACustomGripPerVisibleGripElementAtItsPlace)
{
  const Grips grips = gripsOf(reference);
  // The corner's grip is visible too: visibility states hide entities of the block, not grips.
  EXPECT_EQ(grips.customCount(), 4);
  // Places are in world coordinates, the block's own shifted by 100 along X. The point grip at (5,
  // 5) in the block is thus looked for at (105, 5).
  const struct
  {
    int element;
    OdGePoint3d at;
    unsigned shape;
    // Whether the grip carries a hot-grip function, which acts on the click itself. The linear and
    // the point grip have none and are plainly dragged.
    bool clicks;
  } rows[] = {{linearGrip, {110, 0, 0}, 2, false},
              {pointGrip, {105, 5, 0}, 0, false},
              {flipGrip, {100, 5, 0}, 4, true},
              {alignmentGrip, {100, -5, 0}, 7, true}};
  for (const auto& row : rows) {
    CVyCustBlockCustomGrip* grip = grips.custom(row.element);
    // Element ids are handed out while the graph is built, so the message prints all four to show
    // which row failed.
    ASSERT_NE(grip, nullptr) << row.element << " of " << linearGrip << " " << pointGrip << " " << flipGrip << " "
                             << alignmentGrip;
    EXPECT_TRUE(grip->gripPoint().isEqualTo(row.at)) << row.element;
    EXPECT_EQ(grip->GetShape(), row.shape) << row.element;
    EXPECT_EQ(grip->hotGripFunc() != nullptr, row.clicks) << row.element;
  }

  // A reference of a plain block gets no custom grip; a line is not the extension's.
  OdDbObjectId plain;
  {
    // Model space serves as the plain block, which saves making another record. The scope closes
    // both the space and the new reference before their grips are asked for.
    OdDbBlockTableRecordPtr space = drawing->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    OdDbBlockReferencePtr ref = OdDbBlockReference::createObject();
    ref->setDatabaseDefaults(drawing);
    ref->setBlockTableRecord(drawing->getModelSpaceId());
    plain = space->appendOdDbEntity(ref);
  }
  EXPECT_EQ(gripsOf(plain).customCount(), 0);
  // Calls the extension object directly, because the lookup in gripsOf would pick whatever is
  // registered for a line and never reach this refusal.
  CVyBlockInstanceGripPoints grips2;
  OdDbGripDataPtrArray none;
  OdDbLinePtr line = OdDbLine::createObject();
  EXPECT_EQ(grips2.getGripPoints(line, none, 1.0, 5, OdGeVector3d::kZAxis, 0), eNotThatKindOfClass);
}

TEST_F(InstanceGripsTest, AReferenceScaledUnevenlyShowsOnlyItsOrdinaryGrips)
{
  {
    // Only X is scaled, to 2, while Y and Z stay at 1. The scope closes the reference so that the
    // listing below sees the stored scale.
    OdDbBlockReferencePtr ref = reference.safeOpenObject(OdDb::kForWrite);
    ref->setScaleFactors(OdGeScale3d(2, 1, 1));
  }
  EXPECT_EQ(gripsOf(reference).customCount(), 0);
}

TEST_F(InstanceGripsTest, DraggingAPointGripStoresTheGripsNewPlaceWithTheReference)
{
  // Must outlive the move below, since corner points into it.
  Grips grips = gripsOf(reference);
  CVyCustBlockCustomGrip* corner = grips.custom(pointGrip);
  ASSERT_NE(corner, nullptr);
  {
    OdDbEntityPtr ref = reference.safeOpenObject(OdDb::kForWrite);
    OdDbGripPointsPEPtr pe = OdDbGripPointsPE::cast(ref.get());
    OdDbVoidPtrArray moved;
    // A move names its grips by their application data, not by the grip data objects, so this
    // pointer is what ties the drag to the element.
    moved.push_back(corner->appData());
    // The offset is a world vector added to the grip's old place: (105, 5) plus (2, 3) gives (107,
    // 8), which is (7, 8) in block space. Both results are checked below, the first on the stored
    // element and the second on a new listing.
    EXPECT_EQ(pe->moveGripPointsAt(ref, moved, OdGeVector3d(2, 3, 0), 0), eOk);
  }
  CVyCustBlockGripPtr after = elementOf(pointGrip);
  ASSERT_FALSE(after.isNull());
  EXPECT_TRUE(after->GetUpdatedPosition().isEqualTo(OdGePoint3d(7, 8, 0)))
    << after->GetUpdatedPosition().x << "," << after->GetUpdatedPosition().y;
  // Asked again, the grip stands at its new place.
  Grips again = gripsOf(reference);
  // A new listing is needed because the grip data in grips still describes the place before the
  // drag.
  ASSERT_NE(again.custom(pointGrip), nullptr);
  EXPECT_TRUE(again.custom(pointGrip)->gripPoint().isEqualTo(OdGePoint3d(107, 8, 0)));
}

TEST_F(InstanceGripsTest, AFlipClickFlipsTheReferenceAsOneGripEditUndoStep)
{
  Grips grips = gripsOf(reference);
  CVyCustBlockCustomGrip* mirror = grips.custom(flipGrip);
  ASSERT_NE(mirror, nullptr);
  ASSERT_NE(mirror->hotGripFunc(), nullptr);
  // Calls the function as a click would, with the grip, the reference's id and no flags. The
  // reference is not held open here, as the function gets only its id.
  EXPECT_EQ(mirror->hotGripFunc()(mirror, reference, 0), eOk);
  EXPECT_TRUE(isFlipped()) << "the reference shows its block flipped";
  // Fatal on failure, so that undo() is not called with nothing recorded.
  ASSERT_TRUE(drawing->hasUndo());
  // A single call has to bring back the whole flip. Had the click been recorded as several steps,
  // the reference could still read as flipped afterwards.
  drawing->undo();
  EXPECT_FALSE(isFlipped()) << "one undo takes the flip back";
}

TEST_F(InstanceGripsTest, AnAlignmentDragWidensTheSnapsUntilTheOutermostCommandEnds)
{
  // The drag adds the 512 bit to the snap modes and doubles the aperture: 3 becomes 515 and 10
  // becomes 20. With 0x4000 set, the other modes are dropped and 512 is left alone. In the last
  // row 33 becomes 545, and twice 30 would be 60 but is held at 50.
  const struct
  {
    short osmode, aperture;
    short dragOsmode, dragAperture;
  } rows[] = {
    {3, 10, 515, 20},
    {0x4000 | 3, 10, 512, 20},
    // The target box takes at most 50 pixels.
    {33, 30, 545, 50},
  };
  for (const auto& row : rows) {
    host->setOSMODE(row.osmode);
    host->setAPERTURE(row.aperture);
    // Switched on beforehand so that both the drag turning it off and the restore turning it on
    // again can be seen.
    host->setAPBOX(true);
    Grips grips = gripsOf(reference);
    CVyCustBlockCustomGrip* align = grips.custom(alignmentGrip);
    ASSERT_NE(align, nullptr);
    // Shared with another entity's grip, or one of several hot grips: no drag.
    EXPECT_EQ(align->hotGripFunc()(align, reference, 1), eOk);
    // The refused calls come before the real one, so the check that no drag is running covers both
    // of them.
    EXPECT_EQ(align->hotGripFunc()(align, reference, 2), eGripOpGripHotToWarm);
    EXPECT_FALSE(VyBlockInstanceAlignmentGrip::IsDragging());
    EXPECT_EQ(align->hotGripFunc()(align, reference, 0), eOk);
    // The drag state and its reactor are static, shared by all alignment grips and not tied to
    // this grip object. Each row therefore has to end its drag, or the next one would start from
    // widened settings.
    EXPECT_TRUE(VyBlockInstanceAlignmentGrip::IsDragging());
    EXPECT_EQ(host->getOSMODE(), row.dragOsmode);
    EXPECT_EQ(host->getAPERTURE(), row.dragAperture);
    EXPECT_FALSE(host->getAPBOX());

    // A nested command's end leaves the drag; the outermost one ends it.
    OdStaticRxObject<noru::test::documents::FakeCommandContext> nested;
    // The number of tokens is the command depth: two entries mean that a command inside another is
    // ending, one entry means the outermost.
    nested.tokens.emplace_back();
    nested.tokens.emplace_back();
    VyBlockInstanceAlignmentGrip::EditReactor()->commandEnded(nullptr, &nested);
    EXPECT_EQ(host->getOSMODE(), row.dragOsmode);
    OdStaticRxObject<noru::test::documents::FakeCommandContext> outer;
    outer.tokens.emplace_back();
    // Ends by a cancel where the nested command ended normally, so both reactor callbacks are
    // exercised.
    VyBlockInstanceAlignmentGrip::EditReactor()->commandCancelled(nullptr, &outer);
    EXPECT_FALSE(VyBlockInstanceAlignmentGrip::IsDragging());
    // The exact saved value has to return. In the second row that is 0x4000 | 3, which could not
    // be worked out again from the 512 used during the drag.
    EXPECT_EQ(host->getOSMODE(), row.osmode);
    EXPECT_EQ(host->getAPERTURE(), row.aperture);
    EXPECT_TRUE(host->getAPBOX());
  }
}

TEST_F(InstanceGripsTest, AnAlignmentDragMovesTheReferenceWithThePointer)
{
  Grips grips = gripsOf(reference);
  CVyCustBlockCustomGrip* align = grips.custom(alignmentGrip);
  ASSERT_NE(align, nullptr);
  {
    OdDbEntityPtr ref = reference.safeOpenObject(OdDb::kForWrite);
    OdDbVoidPtrArray moved;
    moved.push_back(align->appData());
    // The grip stands at (100, -5), but the offset goes to the insertion point: (100, 0) plus (0,
    // 20) gives (100, 20).
    EXPECT_EQ(OdDbGripPointsPE::cast(ref.get())->moveGripPointsAt(ref, moved, OdGeVector3d(0, 20, 0), 0), eOk);
  }
  OdDbBlockReferencePtr ref = reference.safeOpenObject();
  EXPECT_TRUE(ref->position().isEqualTo(OdGePoint3d(100, 20, 0)));
}
} // namespace

namespace
{
TEST_F(InstanceGripsTest, GripTipsAreOfferedOnlyWhenGripTipsIsOn)
{
  host->setGRIPTIPS(0);
  {
    // The grips are listed again after each change of the setting, so the test does not ask old
    // grip data to follow it.
    Grips grips = gripsOf(reference);
    ASSERT_NE(grips.custom(alignmentGrip), nullptr);
    EXPECT_EQ(grips.custom(alignmentGrip)->toolTipFunc(), nullptr);
  }
  host->setGRIPTIPS(1);
  Grips grips = gripsOf(reference);
  CVyCustBlockCustomGrip* align = grips.custom(alignmentGrip);
  ASSERT_NE(align, nullptr);
  ASSERT_NE(align->toolTipFunc(), nullptr);
  EXPECT_EQ(OdString(align->toolTipFunc()(align)), OdString(L"Aligns block to entity"))
    << "an alignment parameter without value-set descriptions";
}
} // namespace

namespace
{
// "Turns": a line from (0,0) to (10,0); a point parameter whose grip stands on the insertion
// point and a second one with its grip at the same place; a rotation parameter about the origin
// with its grip at (10,0) and a polar parameter from (0,-5) with its grip at (10,-5).
class GripsAtOnePlaceTest : public InstanceGripsTest
{
protected:
  // Builds on the base fixture, whose drawing it uses. The reference made there stays in the
  // drawing beside the one placed here.
  void SetUp() override
  {
    InstanceGripsTest::SetUp();
    OdDbObjectId turns;
    {
      OdDbBlockTablePtr table = drawing->getBlockTableId().safeOpenObject(OdDb::kForWrite);
      OdDbBlockTableRecordPtr record = OdDbBlockTableRecord::createObject();
      record->setName(L"Turns");
      turns = table->add(record);
      OdDbLinePtr line = OdDbLine::createObject();
      line->setEndPoint(OdGePoint3d(10, 0, 0));
      // The scope ends here so that the table and the record are closed before the graph is
      // attached to the block by its id.
      record->appendOdDbEntity(line);
    }
    CVyDbCustBlockStoragePtr storage = CVyDbCustBlockStorage::GetStorage(drawing, OdDb::kForWrite, true);
    CVyDbCustBlockGraphPtr graph = CVyDbCustBlockGraph::createObject();
    // Both passes build the same parameter at the origin and differ only in the id they store. The
    // first one appended has the lower element id, which decides whose grip survives.
    for (int* grip : {&first, &second}) {
      CVyCustBlockPointParameterPtr corner = CVyCustBlockPointParameter::createObject();
      graph->AppendNode(corner);
      place(corner, 0, OdGePoint3d::kOrigin);
      *grip = gripAt<CVyCustBlockBaseGrip>(graph, corner, 0, OdGePoint3d::kOrigin)->GetElementId();
      drive<CVyCustBlockMoveAction>(graph, corner);
    }
    // Point 0 is the centre. Points 1 and 2 start together at (10, 0), so the angle between them
    // is zero until the grip, tied to point 2, is dragged.
    CVyCustBlockRotationParameterPtr turn = CVyCustBlockRotationParameter::createObject();
    graph->AppendNode(turn);
    place(turn, 0, OdGePoint3d::kOrigin);
    place(turn, 1, OdGePoint3d(10, 0, 0));
    place(turn, 2, OdGePoint3d(10, 0, 0));
    rotation = gripAt<CVyCustBlockRotationGrip>(graph, turn, 2, OdGePoint3d(10, 0, 0))->GetElementId();
    drive<CVyCustBlockRotateAction>(graph, turn, 2);
    // Point 0 is the fixed end and point 1 carries the grip, 10 units away along X. Lying at Y =
    // -5 keeps this grip clear of the others.
    CVyCustBlockPolarParameterPtr length = CVyCustBlockPolarParameter::createObject();
    graph->AppendNode(length);
    place(length, 0, OdGePoint3d(0, -5, 0));
    place(length, 1, OdGePoint3d(10, -5, 0));
    polar = gripAt<CVyCustBlockPolarGrip>(graph, length, 1, OdGePoint3d(10, -5, 0))->GetElementId();
    drive<CVyCustBlockMoveAction>(graph, length, 1);
    CVyCustBlockVisibilityParameterPtr shown = CVyCustBlockVisibilityParameter::createObject();
    graph->AppendNode(shown);
    place(shown, 0, OdGePoint3d(5, 5, 0));
    // The states hold no entities, as the menu test needs only their names and order: A, B and C
    // get the indices 0, 1 and 2.
    for (const wchar_t* name : {L"A", L"B", L"C"})
      shown->AddState(name, OdDbObjectIdArray(), CVyIntArray());
    states = shown->GetElementId();
    statesGrip = gripAt<CVyCustBlockVisibilityGrip>(graph, shown, 0, OdGePoint3d(5, 5, 0))->GetElementId();
    // A fatal failure in SetUp makes the test framework skip the test body, so no test runs on a
    // block without its graph.
    ASSERT_TRUE(storage->AppendMasterBlock(turns, graph));
    // Gives up write access to the storage before the reference is made.
    storage.release();
    placed = makeReference(drawing, turns, OdGePoint3d(100, 0, 0));
  }

  // Ids within the graph of the block. All are grip elements except states, which is the
  // visibility parameter itself.
  int first = 0, second = 0, rotation = 0, polar = 0, states = 0, statesGrip = 0;
  OdDbObjectId placed;
};

TEST_F(GripsAtOnePlaceTest, AnOrdinaryGripUnderACustomGripGoesAndASecondCustomGripThereIsDropped)
{
  const Grips grips = gripsOf(placed);
  int atInsertion = 0;
  // Counts grips of either kind. Three compete for (100, 0): the reference's own insertion grip
  // and the grips of first and second, both at the block's origin.
  for (const auto& grip : grips.owned)
    atInsertion += grip && grip->gripPoint().isEqualTo(OdGePoint3d(100, 0, 0)) ? 1 : 0;
  EXPECT_EQ(atInsertion, 1) << "one grip on the insertion point";
  ASSERT_NE(grips.custom(first), nullptr) << "the lower element's grip stays";
  EXPECT_EQ(grips.custom(second), nullptr);
  // Five grip elements less the dropped second one: first, rotation, polar and visibility.
  EXPECT_EQ(grips.customCount(), 4);
}

TEST_F(GripsAtOnePlaceTest, RotationAndPolarGripsMeasureTheirDragFromTheirAlternateBasePoint)
{
  // The offset passed on is dropped minus base, not dropped minus the grip's old place. For the
  // rotation grip that is (0, 10), a quarter turn at radius 10, where its own place at (110, 0)
  // would give (-10, 10). For the polar grip it is (10, 5), which from the fixed end (0, -5) lands
  // on (10, 0).
  const struct
  {
    const int* element;
    OdGePoint3d base;    // the alternate base point, world
    OdGePoint3d dropped; // where the user lets go
    OdGePoint3d landed;  // the grip element afterwards, block space
  } rows[] = {
    // A quarter turn about the centre.
    {&rotation, {100, 0, 0}, {100, 10, 0}, {0, 10, 0}},
    // Straight up from the polar line's end, measured from its other end.
    {&polar, {100, -5, 0}, {110, 0, 0}, {10, 0, 0}},
  };
  for (const auto& row : rows) {
    // Both rows act on the same reference, so the polar row starts with the rotation already
    // turned. The grips are listed afresh to match.
    Grips grips = gripsOf(placed);
    CVyCustBlockCustomGrip* grip = grips.custom(*row.element);
    ASSERT_NE(grip, nullptr) << *row.element;
    ASSERT_NE(grip->alternateBasePoint(), nullptr) << "the grip data holds its base";
    EXPECT_TRUE(grip->alternateBasePoint()->isEqualTo(row.base)) << *row.element;
    {
      OdDbEntityPtr ref = placed.safeOpenObject(OdDb::kForWrite);
      OdDbVoidPtrArray moved;
      moved.push_back(grip->appData());
      EXPECT_EQ(OdDbGripPointsPE::cast(ref.get())->moveGripPointsAt(ref, moved, row.dropped - row.base, 0), eOk);
    }
    OdDbBlockReferencePtr ref = placed.safeOpenObject(OdDb::kForWrite);
    std::unique_ptr<CVyCustBlockEditorHelper> helper(service()->CreateEditorHelper(ref));
    CVyDbCustBlockGraphPtr graph = helper->GetRepresentation(OdDb::kForRead);
    CVyCustBlockGripPtr element = CVyCustBlockGrip::cast(graph->GetNode(*row.element).get());
    ASSERT_FALSE(element.isNull());
    // The turned point comes out of floating-point trigonometry, hence a tolerance instead of
    // exact coordinates.
    EXPECT_TRUE(element->GetUpdatedPosition().isEqualTo(row.landed, OdGeTol(1e-6)))
      << *row.element << ": " << element->GetUpdatedPosition().x << "," << element->GetUpdatedPosition().y;
  }
}

TEST_F(GripsAtOnePlaceTest, TheVisibilityGripsMenuListsTheStatesAndAPickShowsOne)
{
  Grips grips = gripsOf(placed);
  CVyCustBlockCustomGrip* grip = grips.custom(statesGrip);
  ASSERT_NE(grip, nullptr);
  // The caller owns the returned menu. The grip it was made from stays alive in grips until the
  // test ends.
  std::unique_ptr<CVyGripMenuEx> menu = CVyCustomGrip::ContextMenuOf(grip, placed);
  ASSERT_NE(menu, nullptr) << "a visibility grip offers its states";
  ASSERT_EQ(menu->GetItemCount(), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(menu->GetItemText(i), CVyString(QString(QChar('A' + i)))) << i;
    // No state has been picked yet, so the first one, A, is the current state and the only one
    // checked.
    EXPECT_EQ(menu->IsChecked(i), i == 0) << i;
  }
  // Item positions match state indices, so item 1 is B. The result is read from the reference's
  // own graph below, not from the menu.
  EXPECT_EQ(menu->Choose(1), CVyGripMenu::kDone);
  OdDbBlockReferencePtr ref = placed.safeOpenObject(OdDb::kForWrite);
  std::unique_ptr<CVyCustBlockEditorHelper> helper(service()->CreateEditorHelper(ref));
  CVyDbCustBlockGraphPtr graph = helper->GetRepresentation(OdDb::kForRead);
  CVyCustBlockVisibilityParameterPtr shown = CVyCustBlockVisibilityParameter::cast(graph->GetNode(states).get());
  ASSERT_FALSE(shown.isNull());
  EXPECT_EQ(shown->GetCurrentState(), 1u) << "B is shown";
  // A rotation grip has no menu.
  EXPECT_EQ(CVyCustomGrip::ContextMenuOf(grips.custom(rotation), placed), nullptr);
}
} // namespace

namespace
{
// Runs the grip's hover or drag callback and takes ownership of the dimension data it appends. The
// grip must not be null. A grip with no callback and one whose callback adds nothing both give an
// empty list.
std::vector<std::unique_ptr<OdDbDimData>> dimensionsOf(OdDbGripData* grip, const OdDbObjectId& id, bool hover)
{
  std::vector<std::unique_ptr<OdDbDimData>> owned;
  GripDimensionPtr callback = hover ? grip->hoverDimensionFunc() : grip->hotGripDimensionFunc();
  if (!callback)
    return owned;
  OdDbDimDataPtrArray list;
  callback(grip, id, 1.0, list);
  for (unsigned i = 0; i < list.size(); ++i)
    owned.emplace_back(list[i]);
  return owned;
}
} // namespace

// Hovered or dragged, a rotation grip measures its turn about the centre and a polar grip its
// length and its angle; a visibility grip measures nothing.
TEST_F(GripsAtOnePlaceTest, RotationAndPolarGripsShowWhatTheyMeasureWhileHoveringAndDragging)
{
  Grips grips = gripsOf(placed);
  // Hovering and dragging use separate callbacks but must show the same dimensions, so one set of
  // checks serves both.
  for (bool hover : {true, false}) {
    const auto turned = dimensionsOf(grips.custom(rotation), placed, hover);
    ASSERT_EQ(turned.size(), 1u) << hover;
    // A bare pointer into the dimension data, usable only while turned is alive.
    const auto* angle = OdDb3PointAngularDimension::cast(turned[0]->dimension()).get();
    ASSERT_NE(angle, nullptr);
    EXPECT_EQ(turned[0]->bitFlags(), 0x85u);
    EXPECT_TRUE(angle->centerPoint().isEqualTo(OdGePoint3d(100, 0, 0)));
    EXPECT_TRUE(angle->xLine1Point().isEqualTo(OdGePoint3d(110, 0, 0)));

    const auto stretched = dimensionsOf(grips.custom(polar), placed, hover);
    // The order is part of the check: entry 0 is read as the length and entry 1 as the angle.
    ASSERT_EQ(stretched.size(), 2u) << "its length, then its angle";
    const auto* length = OdDbAlignedDimension::cast(stretched[0]->dimension()).get();
    ASSERT_NE(length, nullptr);
    EXPECT_EQ(stretched[0]->bitFlags(), 0x21u);
    EXPECT_TRUE(length->xLine1Point().isEqualTo(OdGePoint3d(100, -5, 0))) << "from the other end";
    EXPECT_TRUE(length->xLine2Point().isEqualTo(OdGePoint3d(110, -5, 0)));
    ASSERT_NE(OdDb3PointAngularDimension::cast(stretched[1]->dimension()).get(), nullptr);
    // The angle turns about the polar parameter's fixed end, (0, -5) in the block, the same point
    // the length starts from.
    EXPECT_TRUE(OdDb3PointAngularDimension::cast(stretched[1]->dimension())->centerPoint().isEqualTo(OdGePoint3d(100, -5, 0)));
  }
  EXPECT_TRUE(dimensionsOf(grips.custom(statesGrip), placed, true).empty());
  EXPECT_TRUE(dimensionsOf(grips.custom(statesGrip), placed, false).empty());
}
