// The elements' utility extensions in a block-editing session of the module: entities made from
// the graph and brought up to date in step with it, changes on entities reaching the elements,
// grip children, activities made and validated, selections filtered, and the kinds' facts.
#include "moduletestsupport.h"

#include "Custblocks/Database/VyCustBlockArrayAction.h"
#include "Custblocks/Utils/VyCustBlockElementUtils.h"
#include "Custblocks/Database/VyCustBlockGrip.h"
#include "Custblocks/Database/VyCustBlockLookupAction.h"
#include "Custblocks/Database/VyCustBlockLookupParameter.h"
#include "Custblocks/Database/VyCustBlockMoveAction.h"
#include "Custblocks/Database/VyCustBlockParameterValueInfo.h"
#include "Custblocks/Database/VyCustBlockPointParameter.h"
#include "Custblocks/Database/VyCustBlockRotationParameter.h"
#include "Custblocks/Database/VyCustBlockScaleAction.h"
#include "Custblocks/Database/VyCustBlockXYParameter.h"
#include "Custblocks/Database/Entities/VyDbCustBlockEntities.h"

#include "DbAttributeDefinition.h"
#include "DbBlockTableRecord.h"
#include "DbSortentsTable.h"
#include "DbLine.h"
#include "cvyuserio.h"

#include <gtest/gtest.h>

#include <set>

using namespace noru::test::custblocks;

namespace
{
// The class may be that of an element or of an entity, since the lookup answers for both. The
// result is null when the class has no extension or when its extension is of another kind than
// Utils, so a caller has to check it before the first call.
template <class Utils>
OdSmartPtr<Utils> utilsOf(OdRxClass* cls)
{
  return Utils::cast(CVyCustBlockElementUtilsPE::GetUtils(cls).get());
}

// Directions here come out of a normalisation, so they are compared within 1e-9 and not bit by
// bit. For example (3,4) scaled to unit length may miss (0.6,0.8) in the last digits.
bool near(const OdGeVector3d& a, const OdGeVector3d& b) { return a.isEqualTo(b, OdGeTol(1e-9)); }

// Each test runs inside an open editing session on a fresh master block, with that block's graph
// held open for reading. The helpers go from a node id to its entity or its element, and append
// new entities to the same block, so a test can compare both sides of one node.
class ElementUtilsTest : public ModuleTest
{
protected:
  // The order matters: the session needs the document and the master block, and the graph is
  // fetched only once the session is active. A failed assertion leaves this method at once and the
  // test body is skipped, but TearDown still runs, so it may meet members that were not set yet.
  void SetUp() override
  {
    ModuleTest::SetUp();
    drawing = newDrawing();
    document = &openDocument(drawing);
    master = makeMaster(drawing);
    ASSERT_FALSE(master.isNull());
    service()->AfterBEDITStarted(document, master, master, false);
    ASSERT_TRUE(service()->IsBEDITActive(document));
    // Elements are read while their graph is open.
    held = service()->GetGraph(master, OdDb::kForRead);
    ASSERT_FALSE(held.isNull());
  }
  // Undoes SetUp in reverse. The held graph is let go first, so that it is no longer open here
  // when the session is ended. The check of service and document covers a SetUp that stopped
  // half-way.
  void TearDown() override
  {
    held.release();
    if (service() && document)
      service()->BeforeBEDITEnded(document, true);
    ModuleTest::TearDown();
  }

  // Searches the edited block only. An id that leads to no entity shows up one step later, as a
  // null pointer from open().
  OdDbObjectId entityOf(int node) const { return CVyCustBlockElementUtilsPE::SearchForEntity(master, node); }
  template <class T>
  OdSmartPtr<T> open(const OdDbObjectId& id, OdDb::OpenMode mode = OdDb::kForRead) const
  {
    // Unlike safeOpenObject, openObject gives null for a null or erased id instead of throwing,
    // and the cast gives null for an object of another class. The object stays open as long as the
    // returned pointer lives, which is why tests that write put the pointer in a block of its own.
    return T::cast(id.openObject(mode).get());
  }
  CVyDbCustBlockGraph* graph() const { return held.get(); }
  template <class T>
  OdSmartPtr<T> node(int id) const
  {
    // Reads through the graph held since SetUp, so the result reflects what the session has
    // changed up to this call. It is null when the node is not of class T, which makes a wrong id
    // fail at the caller's check.
    return T::cast(graph()->GetNode(id).get());
  }
  // A parameter entity of the class on the points appended to the edited block, which makes its
  // element.
  OdDbObjectId append(OdRxClass* entityClass, const OdArray<OdGePoint3d>& points)
  {
    // The entity class picks the extension that builds the entity. A class without a parameter
    // extension yields a null id, which the tests check before going on where the id matters.
    CVyCustBlockParameterUtilsPEPtr utils = utilsOf<CVyCustBlockParameterUtilsPE>(entityClass);
    return utils.isNull() ? OdDbObjectId() : utils->CreateParameterEntity(points, master);
  }
  // The block is closed on return, but the entity stays open in the caller's pointer. Callers that
  // later use the entity by id therefore release their pointer first.
  OdDbObjectId appendEntity(OdDbEntity* entity)
  {
    OdDbBlockTableRecordPtr block = master.safeOpenObject(OdDb::kForWrite);
    return block->appendOdDbEntity(entity);
  }

  CVyDatabaseImplPtr drawing;
  // Null until SetUp has opened the document, which is what TearDown tests. The pointer does not
  // own the document.
  noru::test::documents::FakeDocument* document = nullptr;
  OdDbObjectId master;
  // Keeps the graph open for reading from SetUp to TearDown. graph() and node() go through it and
  // would fail on a null pointer without it.
  CVyDbCustBlockGraphPtr held;
};

// Builds the array type the entity calls expect from a braced list, since several calls below pass
// points written in place. The order is kept, and it counts: index 0 is the base point and index 1
// the end or opposite point.
OdArray<OdGePoint3d> pts(std::initializer_list<OdGePoint3d> list)
{
  OdArray<OdGePoint3d> result;
  for (const OdGePoint3d& p : list)
    result.append(p);
  return result;
}
} // namespace

TEST_F(ElementUtilsTest, OpeningTheEditorPlacesEveryGripAndLinksParametersToTheirGripsAndActivities)
{
  const struct
  {
    int parameter;
    int grip;
    // The index of the grip within its parameter, which is also the index of the point it sits on.
    // The linear parameter has its grip on the end point and so uses slot 1, while the other three
    // use slot 0.
    unsigned slot;
    OdGePoint3d at;
  } rows[] = {
    {linear, linearGrip, 1, OdGePoint3d(10, 0, 0)},
    {point, pointGrip, 0, OdGePoint3d(5, 5, 0)},
    {flip, flipGrip, 0, OdGePoint3d(0, 5, 0)},
    {alignment, alignmentGrip, 0, OdGePoint3d(0, -5, 0)},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.parameter);
    CVyDbCustBlockParameterEntityPtr parameter = open<CVyDbCustBlockParameterEntity>(entityOf(row.parameter));
    CVyDbCustBlockGripEntityPtr grip = open<CVyDbCustBlockGripEntity>(entityOf(row.grip));
    ASSERT_FALSE(parameter.isNull());
    ASSERT_FALSE(grip.isNull());
    // The link is checked from both ends, because each entity stores its own half: the parameter
    // an id per slot, the grip its parameter and its slot. A link set on one side only would pass
    // one of these lines and fail the next.
    EXPECT_EQ(parameter->GetGripEntityId(row.slot), grip->objectId());
    EXPECT_EQ(grip->GetConnectedParameterEntity(), parameter->objectId());
    EXPECT_EQ(grip->GetIndexInConnectedParameter(), row.slot);
    EXPECT_TRUE(grip->GetPosition().isEqualTo(row.at))
      << grip->GetPosition().x << "," << grip->GetPosition().y;
    // Every activity of the parameter is linked both ways.
    CVyCustBlockParameterPtr element = node<CVyCustBlockParameter>(row.parameter);
    const CVyIntArray connected = element->GetConnectedActions();
    // The set folds an activity listed twice into one, so the count compared below is that of
    // distinct activities: a list of 7, 7, 9 would count as 2. The assertion that it is not empty
    // keeps the loop from passing without checking anything.
    const std::set<int> actions(connected.begin(), connected.end());
    ASSERT_FALSE(actions.empty());
    EXPECT_EQ(parameter->GetActionEntityCount(), actions.size());
    for (int action : actions) {
      CVyDbCustBlockActionEntityPtr entity = open<CVyDbCustBlockActionEntity>(entityOf(action));
      ASSERT_FALSE(entity.isNull());
      EXPECT_EQ(entity->GetConnectedParameterEntity(), parameter->objectId());
      EXPECT_TRUE(parameter->HasActionEntityId(entity->objectId()));
    }
  }
  // The labels show the value infos' names.
  CVyDbCustBlockParameterEntityPtr width = open<CVyDbCustBlockParameterEntity>(entityOf(linear));
  CVyCustBlockParameterPtr widthElement = node<CVyCustBlockParameter>(linear);
  ASSERT_GT(width->GetLabelCount(), 0u);
  EXPECT_EQ(width->GetLabelText(0), widthElement->GetValueInfo(0)->GetName());
}

// Each change is made on an entity opened for write in a block of its own, and the element is read
// after the closing brace. By then the entity is closed and the change has to have reached the
// graph without any explicit conversion call.
TEST_F(ElementUtilsTest, ChangesOnEntitiesReachTheirElementsGripOffsetsIncluded)
{
  // The linear parameter's end moves: its element follows, and its grip (without an offset of
  // its own) is put back onto the new end.
  {
    CVyDbCustBlockParameterEntityPtr width =
      open<CVyDbCustBlockParameterEntity>(entityOf(linear), OdDb::kForWrite);
    width->SetDefinitionPoints(pts({OdGePoint3d(0, 0, 0), OdGePoint3d(20, 0, 0)}));
  }
  EXPECT_TRUE(node<CVyCustBlockParameter>(linear)->GetDefinedPosition(1).isEqualTo(OdGePoint3d(20, 0, 0)));
  // Opened only after the parameter has been closed, so it shows where the grip was put in answer
  // to the parameter's change. Both the entity and its element must report (20,0), or the two
  // sides have drifted apart.
  CVyDbCustBlockGripEntityPtr grip = open<CVyDbCustBlockGripEntity>(entityOf(linearGrip));
  EXPECT_TRUE(grip->GetPosition().isEqualTo(OdGePoint3d(20, 0, 0)));
  EXPECT_TRUE(node<CVyCustBlockGrip>(linearGrip)->GetDefindedPosition().isEqualTo(OdGePoint3d(20, 0, 0)));

  // The point grip is placed away from its point: the element keeps the offset, and converting
  // back puts the entity where it was.
  {
    CVyDbCustBlockGripEntityPtr corner = open<CVyDbCustBlockGripEntity>(entityOf(pointGrip), OdDb::kForWrite);
    corner->SetPosition(OdGePoint3d(6, 7, 0));
  }
  CVyCustBlockGripPtr cornerGrip = node<CVyCustBlockGrip>(pointGrip);
  // The offset is the entity's place minus the parameter's point: (6,7) - (5,5) = (1,2). The
  // defined position stays at (5,5), so the element keeps the point and the offset as two separate
  // values.
  EXPECT_TRUE(cornerGrip->GetDefinitionOffset().isEqualTo(OdGeVector3d(1, 2, 0)));
  EXPECT_TRUE(cornerGrip->GetDefindedPosition().isEqualTo(OdGePoint3d(5, 5, 0)));
  // The entity is moved to (0,0) and stays open while it is converted back. The expected (6,7) is
  // the element's point (5,5) plus its kept offset (1,2), so the element must not have taken over
  // (0,0) by the time of the conversion.
  CVyDbCustBlockGripEntityPtr corner = open<CVyDbCustBlockGripEntity>(entityOf(pointGrip), OdDb::kForWrite);
  corner->SetPosition(OdGePoint3d(0, 0, 0));
  CVyCustBlockGripUtilsPEPtr gripUtils = utilsOf<CVyCustBlockGripUtilsPE>(corner->isA());
  ASSERT_TRUE(gripUtils->UpdateEntityFromElement(cornerGrip, corner));
  EXPECT_TRUE(corner->GetPosition().isEqualTo(OdGePoint3d(6, 7, 0)));

  // A label renamed on the entity renames its value info, letter case alone included.
  const OdString name = node<CVyCustBlockParameter>(linear)->GetValueInfo(0)->GetName();
  {
    CVyDbCustBlockParameterEntityPtr width =
      open<CVyDbCustBlockParameterEntity>(entityOf(linear), OdDb::kForWrite);
    OdString upper = name;
    upper.makeUpper();
    width->SetLabelText(0, upper);
  }
  OdString expected = name;
  expected.makeUpper();
  EXPECT_EQ(node<CVyCustBlockParameter>(linear)->GetValueInfo(0)->GetName(), expected);
}

// Covers one entity taken through a series of grip counts. Slots are filled in the order 1, 0, 3,
// 2, so a single grip lands on the point opposite the base point, and two grips cover points 0 and
// 1 before slots 2 and 3 are used.
TEST_F(ElementUtilsTest, AnAppendedParameterEntityGetsAnElementAndItsGripsFillSlotsOneZeroThreeTwo)
{
  const OdDbObjectId xy = append(CVyDbCustBlockXYParameterEntity::desc(),
                                 pts({OdGePoint3d(0, 0, 0), OdGePoint3d(4, 3, 0), OdGePoint3d(6, 6, 0)}));
  ASSERT_FALSE(xy.isNull());
  CVyDbCustBlockParameterEntityPtr entity = open<CVyDbCustBlockParameterEntity>(xy, OdDb::kForWrite);
  const int element = entity->GetAssociatedElement();
  // Element ids start above 0; an id of 0 stands for no element, as in the SetGrip call that
  // clears a slot further down.
  ASSERT_GT(element, 0);
  CVyCustBlockXYParameterPtr parameter = node<CVyCustBlockXYParameter>(element);
  ASSERT_FALSE(parameter.isNull());
  EXPECT_TRUE(parameter->GetDefinedPosition(1).isEqualTo(OdGePoint3d(4, 3, 0)));
  // Label texts are names unique in the graph.
  ASSERT_GT(entity->GetLabelCount(), 0u);
  EXPECT_FALSE(entity->GetLabelText(0).isEmpty());
  EXPECT_EQ(parameter->GetValueInfo(0)->GetName(), entity->GetLabelText(0));

  CVyCustBlockParameterUtilsPEPtr utils = utilsOf<CVyCustBlockParameterUtilsPE>(entity->isA());
  // This is the number of slots the kind has and stays 4 however many are filled. The loop below
  // therefore walks all slots and skips the empty ones, while GetValidGripCount gives the number
  // of grips present.
  ASSERT_EQ(entity->GetGripCount(), 4u);
  const struct
  {
    OdUInt32 requested;
    OdUInt32 made;
    std::vector<unsigned> filled;
  } rows[] = {
    {1, 1, {1}}, {2, 2, {0, 1}}, {4, 4, {0, 1, 2, 3}}, {3, 2, {0, 1}}, {7, 4, {0, 1, 2, 3}}, {0, 0, {}},
  };
  // The rows run on the same entity one after another, so the counts go 1, 2, 4, 2, 4, 0 and cover
  // both adding and removing grips. A request of 3 is lowered to 2, and 7 is cut to the four slots
  // there are. Reordering the rows changes which transitions are tested.
  for (const auto& row : rows) {
    SCOPED_TRACE(row.requested);
    EXPECT_EQ(utils->SetEffectiveGripCount(entity, row.requested), row.made);
    std::vector<unsigned> filled;
    for (unsigned k = 0; k < entity->GetGripCount(); ++k) {
      CVyDbCustBlockGripEntityPtr grip = open<CVyDbCustBlockGripEntity>(entity->GetGripEntityId(k));
      if (grip.isNull())
        continue;
      filled.push_back(k);
      // Each grip sits on its point and its element records it for that point.
      EXPECT_EQ(grip->GetIndexInConnectedParameter(), k);
      // Slot k doubles as the index of a definition point. Once slots 2 and 3 are filled the
      // entity must hold at least four definition points, although only three were passed when it
      // was made.
      EXPECT_TRUE(grip->GetPosition().isEqualTo(entity->GetDefinitionPoints()[k]));
      EXPECT_EQ(node<CVyCustBlockXYParameter>(element)->GetGrip(k), grip->GetAssociatedElement());
    }
    EXPECT_EQ(filled, row.filled);
    EXPECT_EQ(utils->GetValidGripCount(entity), row.made);
  }
  // The same count again changes nothing.
  utils->SetEffectiveGripCount(entity, 2);
  // The id is compared and not the position, because a grip erased and made anew would sit on the
  // same point in the same slot and differ only by its id.
  const OdDbObjectId kept = entity->GetGripEntityId(1);
  EXPECT_EQ(utils->SetEffectiveGripCount(entity, 2), 2u);
  EXPECT_EQ(entity->GetGripEntityId(1), kept);

  // A two-slot kind's single grip goes to its end point.
  const OdDbObjectId line =
    append(CVyDbCustBlockLinearParameterEntity::desc(), pts({OdGePoint3d(0, 9, 0), OdGePoint3d(8, 9, 0)}));
  CVyDbCustBlockParameterEntityPtr linearEntity = open<CVyDbCustBlockParameterEntity>(line, OdDb::kForWrite);
  CVyCustBlockParameterUtilsPEPtr linearUtils = utilsOf<CVyCustBlockParameterUtilsPE>(linearEntity->isA());
  // With one grip the end point's slot 1 is filled and slot 0 stays null. Code that looks for a
  // parameter's only grip must not assume slot 0.
  EXPECT_EQ(linearUtils->SetEffectiveGripCount(linearEntity, 1), 1u);
  EXPECT_TRUE(linearEntity->GetGripEntityId(0).isNull());
  CVyDbCustBlockGripEntityPtr end = open<CVyDbCustBlockGripEntity>(linearEntity->GetGripEntityId(1));
  ASSERT_FALSE(end.isNull());
  EXPECT_TRUE(end->GetPosition().isEqualTo(OdGePoint3d(8, 9, 0)));
  // Label 0 of a two-point kind made on its two points alone lies on the midpoint.
  EXPECT_TRUE(linearEntity->GetLabelPosition(0).isEqualTo(OdGePoint3d(4, 9, 0)));
}

// Checks that validation and creation agree: what ValidateParameter refuses, CreateAction refuses
// too. The node count is taken before and after each attempt, so a refusal that leaves a half-made
// activity in the graph would be noticed.
TEST_F(ElementUtilsTest, CreateActionRefusesWithEitherMessageAndLeavesTheGraphAsItWas)
{
  const OdDbObjectId rotation =
    append(CVyDbCustBlockRotationParameterEntity::desc(),
           pts({OdGePoint3d(0, 0, 0), OdGePoint3d(3, 0, 0), OdGePoint3d(0, 3, 0)}));
  const OdDbObjectId table = append(CVyDbCustBlockLookupParameterEntity::desc(), pts({OdGePoint3d(2, 2, 0)}));
  ASSERT_FALSE(rotation.isNull());
  ASSERT_FALSE(table.isNull());
  CVyCustBlockActionUtilsPEPtr move = utilsOf<CVyCustBlockActionUtilsPE>(CVyCustBlockMoveAction::desc());
  CVyCustBlockActionUtilsPEPtr lookup = utilsOf<CVyCustBlockActionUtilsPE>(CVyCustBlockLookupAction::desc());
  ASSERT_FALSE(move.isNull());
  ASSERT_FALSE(lookup.isNull());

  // Filled beforehand so that the checks see what the call itself writes. The same string is used
  // again below, where a refusal without a reason has to empty it and may not leave the message of
  // the earlier call in place.
  CVyString error = L"stale";
  EXPECT_FALSE(move->ValidateParameter(rotation, &error));
  EXPECT_EQ(OdString(error), OdString(L"Move activity cannot be associated with Rotation element"));

  // Not an authoring entity: refused without a reason.
  OdDbLinePtr line = OdDbLine::createObject();
  const OdDbObjectId lineId = appendEntity(line);
  line.release();
  EXPECT_FALSE(move->ValidateParameter(lineId, &error));
  EXPECT_TRUE(OdString(error).isEmpty());

  // The baseline for the refused and the successful attempts. The point index tried first equals
  // the number of points, one past the last valid index, so it is the smallest index that must be
  // refused.
  const unsigned before = graph()->GetAllNodeIds().size();
  CVyCustBlockActionUtilsPE::ActionInputData input;
  input.parameterEntityId = table;
  // A point the element does not have.
  input.parameterPointIndex =
    node<CVyCustBlockParameter>(open<CVyDbCustBlockEntity>(table)->GetAssociatedElement())->GetPointCount();
  EXPECT_TRUE(lookup->CreateAction(&input).isNull());
  EXPECT_EQ(graph()->GetAllNodeIds().size(), before);

  input.parameterPointIndex = 0;
  // The same input now passes with only the point index changed to 0, which shows that the index
  // was the reason for the refusal. No selection set is given, since this kind requires none.
  CVyCustBlockActionPtr made = lookup->CreateAction(&input);
  ASSERT_FALSE(made.isNull());
  EXPECT_EQ(graph()->GetAllNodeIds().size(), before + 1);
  EXPECT_EQ(made->GetParameter(), open<CVyDbCustBlockEntity>(table)->GetAssociatedElement());

  // A table takes one table activity.
  EXPECT_FALSE(lookup->ValidateParameter(table, &error));
  EXPECT_EQ(OdString(error), OdString(L"Table activity is already associated with Table element"));
  // This very input succeeded a moment ago. It is refused now because the table already has its
  // activity, and the node count must stay one above the baseline.
  EXPECT_TRUE(lookup->CreateAction(&input).isNull());
  EXPECT_EQ(graph()->GetAllNodeIds().size(), before + 1);
}

TEST_F(ElementUtilsTest, SelectionsKeepAttributeDefinitionsByTheKindsFilterAndSayWhatTheyLeftOut)
{
  const OdDbObjectId pointEntity = entityOf(point);
  const OdDbObjectId linearEntity = entityOf(linear);
  // Appends an attribute definition and returns its id. The pointer is released before returning,
  // so the definition is closed when the activity's filter looks at it by id. The two unlocked
  // ones share a tag and are told apart by id alone.
  auto attribute = [this](bool locked) {
    OdDbAttributeDefinitionPtr definition = OdDbAttributeDefinition::createObject();
    definition->setTag(locked ? L"LOCKED" : L"LOOSE");
    definition->setLockPositionInBlock(locked);
    const OdDbObjectId id = appendEntity(definition);
    definition.release();
    return id;
  };
  const OdDbObjectId locked = attribute(true);
  const OdDbObjectId loose = attribute(false);
  const OdDbObjectId loose2 = attribute(false);
  OdDbLinePtr line = OdDbLine::createObject();
  const OdDbObjectId lineId = appendEntity(line);
  line.release();

  const struct
  {
    OdRxClass* action;
    OdDbObjectId parameter;
    std::vector<CVyString> lines;
    // The number of plain entities left after filtering. Five ids go in: one locked and two
    // unlocked definitions, a line and a parameter entity. Move drops the two unlocked ones and
    // keeps locked plus line, 2. Pattern drops all three definitions and keeps the line, 1. The
    // parameter entity is counted among the elements in both cases.
    unsigned entities;
  } rows[] = {
    // Move leaves out the unlocked ones only.
    {CVyCustBlockMoveAction::desc(),
     pointEntity,
     {L"2 Unlocked BlockAttribute definitions filtered from selection."},
     2},
    // Pattern leaves out every attribute definition.
    {CVyCustBlockArrayAction::desc(),
     linearEntity,
     {L"3 BlockAttribute definitions filtered from selection."},
     1},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.action->name().toUtf8());
    // The lines gathered by the hub run on from row to row. Without clearing them, the second row
    // would also find the first row's message and fail the exact comparison.
    hub.lines.clear();
    CVyCustBlockActionUtilsPEPtr utils = utilsOf<CVyCustBlockActionUtilsPE>(row.action);
    CVyCustBlockActionUtilsPE::ActionInputData input;
    input.parameterEntityId = row.parameter;
    CVyCustBlockActionUtilsPE::SelectionSetRecord record;
    for (const OdDbObjectId& id : {locked, loose, loose2, lineId, linearEntity})
      record.first.append(id);
    input.selectionSets.append(record);
    CVyCustBlockActionPtr action = utils->CreateAction(&input);
    ASSERT_FALSE(action.isNull());
    EXPECT_EQ(hub.lines, row.lines);
    EXPECT_EQ(action->GetEntities(0).size(), row.entities);
    EXPECT_TRUE(action->GetEntities(0).contains(lineId));
    // The parameter entity in the selection stands for its node.
    EXPECT_TRUE(action->GetElements(0).contains(linear));
    // Read back and stored again unchanged.
    CVyCustBlockActionUtilsPE::SelectionSetList list;
    ASSERT_TRUE(utils->GetActionSelection(action, list));
    ASSERT_EQ(list.size(), 1u);
    // Inside the activity the parameter is stored as a node, yet the list read back holds its
    // entity id again. The list can thus be handed straight to UpdateActionSelection, which turns
    // the id back into the node.
    EXPECT_TRUE(list[0].first.contains(linearEntity));
    ASSERT_TRUE(utils->UpdateActionSelection(action, list));
    EXPECT_EQ(action->GetEntities(0).size(), row.entities);
    EXPECT_TRUE(action->GetElements(0).contains(linear));
    // A list without one record per set is refused, the sets kept.
    EXPECT_FALSE(utils->UpdateActionSelection(action, CVyCustBlockActionUtilsPE::SelectionSetList()));
    EXPECT_EQ(action->GetEntities(0).size(), row.entities);
  }
}

// This kind takes two selection sets, the first stretched and the second only rotated. The line is
// offered in both to show that the first set wins.
TEST_F(ElementUtilsTest, APolarStretchKeepsAnEntityOnlyInItsFirstSetAndAFrameNeedsTwoCorners)
{
  const OdDbObjectId polar =
    append(CVyDbCustBlockPolarParameterEntity::desc(), pts({OdGePoint3d(0, 0, 0), OdGePoint3d(5, 0, 0)}));
  OdDbLinePtr line = OdDbLine::createObject();
  const OdDbObjectId lineId = appendEntity(line);
  line.release();
  CVyCustBlockActionUtilsPEPtr utils =
    utilsOf<CVyCustBlockActionUtilsPE>(CVyCustBlockPolarStretchAction::desc());
  CVyCustBlockActionUtilsPE::ActionInputData input;
  input.parameterEntityId = polar;
  // Polar Stretch is one of the kinds that need a point of their parameter. Index 1 picks the end
  // point at (5,0).
  input.parameterPointIndex = 1;
  CVyCustBlockActionUtilsPE::SelectionSetRecord first;
  first.first.append(lineId);
  first.second.first = CVyCustBlockActionUtilsPE::kRectangle;
  // Only one corner is given on purpose, while a rectangle needs two. The activity is still made,
  // but its first set ends up as a regular selection without a frame.
  first.second.second.append(OdGePoint3d(-1, -1, 0));
  CVyCustBlockActionUtilsPE::SelectionSetRecord second;
  second.first.append(lineId);
  // One record too few is refused.
  input.selectionSets.append(first);
  EXPECT_TRUE(utils->CreateAction(&input).isNull());
  input.selectionSets.append(second);
  CVyCustBlockActionPtr action = utils->CreateAction(&input);
  ASSERT_FALSE(action.isNull());
  EXPECT_TRUE(action->GetEntities(0).contains(lineId));
  EXPECT_FALSE(action->GetEntities(1).contains(lineId));
  // A rectangle of one corner is no area.
  EXPECT_TRUE(action->IsRegularSelection(0));
}

// Label names and element names follow different rules, and both are covered here. Both checks
// tell upper from lower case, so a name that differs from a taken one in case alone is accepted.
TEST_F(ElementUtilsTest, NamesLabelsValueSetsAndTheDoubleClickCommand)
{
  const OdDbObjectId first =
    append(CVyDbCustBlockLinearParameterEntity::desc(), pts({OdGePoint3d(0, 9, 0), OdGePoint3d(8, 9, 0)}));
  const OdDbObjectId second =
    append(CVyDbCustBlockLinearParameterEntity::desc(), pts({OdGePoint3d(0, 19, 0), OdGePoint3d(8, 19, 0)}));
  CVyDbCustBlockParameterEntityPtr a = open<CVyDbCustBlockParameterEntity>(first, OdDb::kForWrite);
  CVyDbCustBlockParameterEntityPtr b = open<CVyDbCustBlockParameterEntity>(second, OdDb::kForWrite);
  CVyCustBlockParameterUtilsPEPtr utils = utilsOf<CVyCustBlockParameterUtilsPE>(a->isA());
  const OdString own = a->GetLabelText(0);
  // Setting a label to the text it already has must succeed, so the search for duplicates may not
  // count the label itself. The next line shows the refusal for a text that another parameter
  // uses.
  EXPECT_TRUE(utils->SetLabelName(a, 0, own));
  EXPECT_FALSE(utils->SetLabelName(a, 0, b->GetLabelText(0)));
  OdString lower = b->GetLabelText(0);
  lower.makeLower();
  EXPECT_TRUE(utils->SetLabelName(a, 0, lower));
  EXPECT_EQ(a->GetLabelText(0), lower);

  // An element name taken by another element is replaced by a unique one.
  const OdString taken = node<CVyCustBlockElement>(b->GetAssociatedElement())->GetName();
  // A return of false does not mean that nothing happened: the element is given a unique name in
  // place of the taken one. Callers have to read the name back and cannot assume that it is the
  // old or the requested one.
  EXPECT_FALSE(utils->SetName(a, taken));
  EXPECT_NE(node<CVyCustBlockElement>(a->GetAssociatedElement())->GetName(), taken);
  EXPECT_FALSE(utils->SetName(a, CVyString()));
  EXPECT_TRUE(utils->SetName(a, L"Width"));
  // Refused although the name belongs to this very element. The call receives the graph and no
  // element, so it has no way to leave the owner out of the search, unlike SetLabelName above.
  EXPECT_FALSE(utils->ValidateName(L"Width", a->GetAssociatedGraph()));
  EXPECT_TRUE(utils->ValidateName(L"width", a->GetAssociatedGraph()));

  // A value set with an increment and no maximum.
  utils->ApplyValueInfoIncrement(a, 0, 2.0, nullptr, 0.5);
  const CVyCustBlockParameterValueInfo* info =
    node<CVyCustBlockParameter>(a->GetAssociatedElement())->GetValueInfo(0);
  // Shared by the three getters, so each return value has to be checked before the number is read.
  // A limit that was passed as nullptr is reported by false, as with the maximum here, while the
  // minimum 2.0 and the increment 0.5 come back as given.
  double value = 0;
  EXPECT_TRUE(info->GetIncrement(value));
  EXPECT_DOUBLE_EQ(value, 0.5);
  EXPECT_TRUE(info->GetMimimum(value));
  EXPECT_DOUBLE_EQ(value, 2.0);
  EXPECT_FALSE(info->GetMaximum(value));

  // The second argument picks the icon from the dark set when true. A kind without an icon answers
  // with an empty name, which the base point parameter shows next.
  EXPECT_EQ(OdString(utils->GetValueInfoIconName(0, true)),
            OdString(L":/images/svg_icons/dark/custom_block/instance_properties/linear_distance.svg"));
  EXPECT_TRUE(OdString(utilsOf<CVyCustBlockParameterUtilsPE>(CVyDbCustBlockBasePointParameterEntity::desc())
                         ->GetValueInfoIconName(0, false))
                .isEmpty());

  // Without an activity the double-click attaches one; with one it edits the label.
  EXPECT_EQ(OdString(utils->GetDoubleClickCommand(a)), OdString(L"_CBACTIVITY"));
  // The linear parameter from the prepared block already has activities, so its command differs
  // from that of the freshly appended one above. Its first activity is then used to look the
  // extension up from an object instead of a class.
  CVyDbCustBlockParameterEntityPtr width = open<CVyDbCustBlockParameterEntity>(entityOf(linear));
  EXPECT_EQ(OdString(utils->GetDoubleClickCommand(width)), OdString(L"_EDITANNOTATION"));
  CVyDbCustBlockActionEntityPtr action = open<CVyDbCustBlockActionEntity>(width->GetActionEntityId(0));
  EXPECT_EQ(OdString(CVyCustBlockElementUtilsPE::Of(action.get())->GetDoubleClickCommand(action)),
            OdString(L"_PROPERTIES"));
}

TEST_F(ElementUtilsTest, TheLabelOffsetSaverKeepsALabelsDistanceFromTheMidpoint)
{
  const OdDbObjectId id = append(CVyDbCustBlockLinearParameterEntity::desc(),
                                 pts({OdGePoint3d(0, 0, 0), OdGePoint3d(10, 0, 0), OdGePoint3d(5, 3, 0)}));
  CVyDbCustBlockParameterEntityPtr entity = open<CVyDbCustBlockParameterEntity>(id, OdDb::kForWrite);
  CVyCustBlockParameterUtilsPEPtr utils = utilsOf<CVyCustBlockParameterUtilsPE>(entity->isA());
  // The third point passed above is the label's location, (5,3), and the midpoint of the two
  // others is (5,0). The label therefore lies 3 above the midpoint, and that distance is what the
  // saver has to keep.
  const double offset = utils->GetLabelOffset(entity, 0);
  ASSERT_GT(offset, 0.0);
  {
    // Takes the offset when constructed and puts it back when it goes out of scope. The inner
    // block is essential: the definition points have to change while the saver lives, and the
    // checks have to run after its destructor.
    CVyCustBlockParameterLabelOffsetSaver saver(entity);
    entity->SetDefinitionPoints(pts({OdGePoint3d(0, 2, 0), OdGePoint3d(10, 2, 0)}));
  }
  EXPECT_NEAR(utils->GetLabelOffset(entity, 0), offset, 1e-9);
  // The new midpoint is (5,2), and adding the kept distance of 3 gives (5,5). The two points set
  // inside the block say nothing about the label, so its place comes from the saver alone.
  EXPECT_TRUE(entity->GetLabelPosition(0).isEqualTo(OdGePoint3d(5, 5, 0)));
  // Ignored: the move stays as it is.
  entity->SetLabelPosition(0, OdGePoint3d(15, 9, 0));
  const double moved = utils->GetLabelOffset(entity, 0);
  {
    CVyCustBlockParameterLabelOffsetSaver saver(entity);
    // From here on the destructor restores nothing. The midpoint goes from (5,2) to (20,0) and the
    // offset is free to change, which is why the check below expects a different value.
    saver.Ignore();
    entity->SetDefinitionPoints(pts({OdGePoint3d(0, 0, 0), OdGePoint3d(40, 0, 0)}));
  }
  EXPECT_NE(utils->GetLabelOffset(entity, 0), moved);
  // For an action entity there is nothing to keep.
  CVyDbCustBlockActionEntityPtr action = CVyDbCustBlockMoveActionEntity::createObject();
  // Constructing and destroying the saver is the whole test. It must accept an entity that is no
  // parameter, here one that was not even appended to a block.
  CVyCustBlockParameterLabelOffsetSaver none(action);
}

// ---------------------------------------------------------------------------------------------
// Point input through the document's input engine.
namespace
{
// Answers each question from a prepared list instead of asking anybody, and records what was
// written. One list serves points, distances and angles alike, so the answers must stand in the
// order in which the code under test asks.
class ScriptedUserIO : public CVyUserIO
{
public:
  struct Answer
  {
    // The code the question returns: 5100 for an answer given, 5000 for Enter, -5002 for a cancel.
    // The code under test branches on it before it looks at the value.
    int result;
    double value;
    OdGePoint3d point;
  };
  std::vector<Answer> answers;
  std::vector<CVyString> written;
  // ANGBASE as it stood at the moment of each angle question, not before or after the call. This
  // is the only way to see a setting that is changed for the question and put back afterwards.
  std::vector<double> angbaseSeen;
  // Not owned; the test sets it to the fixture's drawing, which outlives this object. While it is
  // null, angle questions record -1.
  OdDbDatabase* db = nullptr;

  void Write(const CVyString& text) override { written.push_back(text); }
  int AskPoint(const CVyString&, const OdGePoint3d*, CVyEdInputTracker*, bool, OdGePoint3d& point) override
  {
    const Answer a = next();
    point = a.point;
    return a.result;
  }
  int AskDist(const CVyString&, const OdGePoint3d*, CVyEdInputTracker*, bool, double& distance) override
  {
    const Answer a = next();
    distance = a.value;
    return a.result;
  }
  int AskAngle(const CVyString&, const OdGePoint3d*, CVyEdInputTracker*, bool, double& angle) override
  {
    angbaseSeen.push_back(db ? db->getANGBASE() : -1);
    const Answer a = next();
    angle = a.value;
    return a.result;
  }

private:
  Answer next()
  {
    // An exhausted list answers with a cancel. Code that keeps asking after a refusal would
    // otherwise never leave its loop, so a script that is too short ends in a failed check and not
    // in a hang.
    if (answers.empty())
      return {-5002, 0, OdGePoint3d()};
    Answer a = answers.front();
    answers.erase(answers.begin());
    return a;
  }
};

// A kind asking a distance for point 1 and an angle for point 2; a negative angle is no point.
class AskingUtils : public CVyCustBlockLinearParameterUtilsPE
{
public:
  bool IsDistanceRequired(unsigned index) const override { return index == 1; }
  // Lays the distance off along X from point 0: with point 0 at (1,1), a distance of 5 gives
  // (6,1). The point is written even when the distance is refused, so the caller must go by the
  // return value; distances of 100 and more are refused.
  bool ConvertDistanceToPoint(unsigned, const OdArray<OdGePoint3d>& points, double distance,
                              OdGePoint3d& point) const override
  {
    point = points[0] + OdGeVector3d(distance, 0, 0);
    return distance < 100;
  }
  bool IsAngleRequired(unsigned index) const override { return index == 2; }
  // Places the point one unit from point 0 in the direction of the angle, which is in radians.
  // Zero is accepted and only negative angles are refused, which gives the test a value that
  // parses as a number and still yields no point.
  bool ConvertAngleToPoint(unsigned, const OdArray<OdGePoint3d>& points, double angle,
                           OdGePoint3d& point) const override
  {
    point = points[0] + OdGeVector3d(std::cos(angle), std::sin(angle), 0);
    return angle >= 0;
  }
};

// A document whose questions go to the script. The script is a public member, so a test can fill
// in answers and read the records between two calls.
class InputDocument : public noru::test::documents::FakeDocument
{
public:
  ScriptedUserIO io;
  CVyUserIO* GetVyUserIO() override { return &io; }
};
} // namespace

TEST_F(ElementUtilsTest, PointInputRefusesTinyDistancesAndRestoresAngbaseAfterEveryAngleQuestion)
{
  // Both objects live on the stack. OdStaticRxObject keeps reference counting from deleting them,
  // so smart pointers may refer to them as long as they do not outlive this test.
  OdStaticRxObject<AskingUtils> utils;
  OdStaticRxObject<InputDocument> input;
  input.database = drawing.get();
  input.io.db = drawing.get();
  host->setDYNMODE(1);
  // Any value other than 0 would do: the test has to tell the cleared setting seen during a
  // question from the restored one seen afterwards.
  drawing->setANGBASE(0.5);

  // The number of points already present decides which point is asked for next. One point makes
  // the first call ask for point 1, a distance; after it succeeds there are two, so the second
  // call asks for point 2, an angle.
  OdArray<OdGePoint3d> points = pts({OdGePoint3d(1, 1, 0)});
  // 1e-10 and -1e-10 are refused as too small, 200 passes that check but is refused by the
  // conversion, and 2e-10 is accepted. That is three refusals, each followed by a new question
  // within the same call, and one added point.
  input.io.answers = {{5100, 1e-10, {}}, {5100, -1e-10, {}}, {5100, 200, {}}, {5100, 2e-10, {}}};
  EXPECT_EQ(utils.SpecifyParameterPoint(&input, nullptr, points), 5100);
  ASSERT_EQ(points.size(), 2u);
  const std::vector<CVyString> refusals = {L"Specify a value greater than zero.",
                                           L"Specify a value greater than zero.", L"Invalid value."};
  EXPECT_EQ(input.io.written, refusals);

  // The angle is asked with ANGBASE cleared, and ANGBASE is back after a refusal and a cancel.
  input.io.written.clear();
  input.io.answers = {{5100, -1.0, {}}, {-5002, 0, {}}};
  EXPECT_EQ(utils.SpecifyParameterPoint(&input, nullptr, points), -5002);
  // Two entries, one for the refused angle and one for the question asked after it. Both must be
  // 0, so the setting is also cleared for a repeated question.
  EXPECT_EQ(input.io.angbaseSeen, (std::vector<double>{0.0, 0.0}));
  EXPECT_DOUBLE_EQ(drawing->getANGBASE(), 0.5);
  // Neither the refused angle nor the cancel may leave a point behind, so the array still has the
  // two points from the distance question.
  EXPECT_EQ(points.size(), 2u);

  // Enter at the label location of a two-point kind: the default point beside the midpoint.
  OdStaticRxObject<CVyCustBlockLinearParameterUtilsPE> linearUtils;
  OdArray<OdGePoint3d> two = pts({OdGePoint3d(0, 0, 0), OdGePoint3d(10, 0, 0)});
  input.io.answers = {{5000, 0, {}}};
  // Enter is turned into a success: the call returns 5100 and appends the default point itself.
  // The caller then goes on as if a point had been picked. The X value of 5 is the midpoint of 0
  // and 10.
  EXPECT_EQ(linearUtils.SpecifyParameterPoint(&input, nullptr, two), 5100);
  ASSERT_EQ(two.size(), 3u);
  EXPECT_NEAR(two[2].x, 5.0, 1e-9);
  EXPECT_GE(two[2].y, 0.0);
  // Without an input engine nothing is asked.
  EXPECT_EQ(linearUtils.SpecifyParameterPoint(nullptr, nullptr, two), -5001);
}

// ---------------------------------------------------------------------------------------------
// Kind facts.
TEST_F(ElementUtilsTest, ActionKindsAnswerTheirFactsAndPrompts)
{
  // Each row lists the answers expected from one kind of activity. The facts are asked of the
  // extension alone, without any entity or drawing.
  const struct
  {
    OdRxClass* element;
    const wchar_t* name;
    OdUInt32 sets;
    // Asked for set 0 and set 1 separately, whatever the number of sets. Stretch has a single set
    // and still answers true for index 1, while Polar Stretch needs a frame for its first set
    // only.
    bool area0;
    bool area1;
    bool point;
    // Each of the eight kinds has its own value from 0 to 7, so two kinds sharing one would fail
    // here.
    int type;
    // Tells which attribute definitions a selection loses. Pattern, with 3, drops all of them, as
    // the selection test shows, while Move, with 1, drops only those that are not locked in
    // position.
    OdUInt32 filter;
    const wchar_t* set0;
    const wchar_t* set1;
    // Empty for the kinds that offer no frame. Move and Scale do have frame prompts although they
    // require no area, so a prompt is no sign that a frame is mandatory.
    const wchar_t* frame0;
    const wchar_t* frame1;
    const wchar_t* polygon1;
  } rows[] = {
    {CVyCustBlockMoveAction::desc(), L"Move", 1, false, false, true, 3, 1,
     L"Specify selection set for activity", L"Specify selection set for activity",
     L"Specify first corner of frame", L"Specify second corner of frame", L"Specify endpoint of line"},
    {CVyCustBlockStretchAction::desc(), L"Stretch", 1, true, true, true, 6, 1, L"Specify entities to stretch",
     L"Specify entities to stretch", L"Specify first corner of stretch frame",
     L"Specify second corner of stretch frame", L"Specify endpoint of line"},
    {CVyCustBlockScaleAction::desc(), L"Scale", 1, false, false, false, 5, 1, L"Specify entities to scale",
     L"Specify entities to scale", L"Specify first corner of frame", L"Specify second corner of frame",
     L"Specify endpoint of line"},
    {CVyCustBlockRotateAction::desc(), L"Rotate", 1, false, false, false, 4, 1, L"Specify entities to rotate",
     L"Specify entities to rotate", L"", L"", L""},
    {CVyCustBlockPolarStretchAction::desc(), L"Polar Stretch", 2, true, false, true, 7, 1,
     L"Specify entities to stretch", L"Specify entities to rotate only",
     L"Specify first corner of stretch frame", L"Specify second corner of stretch frame",
     L"Specify endpoint of line"},
    {CVyCustBlockArrayAction::desc(), L"Pattern", 1, false, false, false, 0, 3,
     L"Specify selection set for activity", L"Specify selection set for activity", L"", L"", L""},
    {CVyCustBlockFlipAction::desc(), L"Mirror", 1, false, false, false, 2, 1,
     L"Specify selection set for activity", L"Specify selection set for activity", L"", L"", L""},
    {CVyCustBlockLookupAction::desc(), L"Table", 0, false, false, false, 1, 1,
     L"Specify selection set for activity", L"Specify selection set for activity", L"", L"", L""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(OdString(row.name).toUtf8());
    CVyCustBlockActionUtilsPEPtr utils = utilsOf<CVyCustBlockActionUtilsPE>(row.element);
    ASSERT_FALSE(utils.isNull());
    // The same extension answers for the entity class.
    EXPECT_EQ(CVyCustBlockElementUtilsPE::GetUtils(utils->GetEntityClass()).get(), utils.get());
    EXPECT_EQ(OdString(utils->GetElementName()), OdString(row.name));
    EXPECT_EQ(utils->GetRequiredSelectionSetCount(), row.sets);
    EXPECT_EQ(utils->IsAreaRequired(0), row.area0);
    EXPECT_EQ(utils->IsAreaRequired(1), row.area1);
    EXPECT_EQ(utils->IsParameterPointRequired(), row.point);
    EXPECT_EQ(utils->GetActionType(), row.type);
    EXPECT_EQ(utils->GetEntityFilter(), row.filter);
    EXPECT_EQ(OdString(utils->GetPromptForSelectionSet(0)), OdString(row.set0));
    EXPECT_EQ(OdString(utils->GetPromptForSelectionSet(1)), OdString(row.set1));
    EXPECT_EQ(OdString(utils->GetPromptForSelectionSetArea(0, 0, false)), OdString(row.frame0));
    EXPECT_EQ(OdString(utils->GetPromptForSelectionSetArea(1, 1, false)), OdString(row.frame1));
    EXPECT_EQ(OdString(utils->GetPromptForSelectionSetArea(0, 3, true)), OdString(row.polygon1));
    // Passes a null entity on purpose: activities answer this without looking at the entity, so
    // the command can be asked for before one exists.
    EXPECT_EQ(OdString(utils->GetDoubleClickCommand(CVyDbCustBlockEntityPtr())), OdString(L"_PROPERTIES"));
  }
  EXPECT_TRUE(utilsOf<CVyCustBlockActionUtilsPE>(CVyCustBlockMoveAction::desc())
                ->GetRequiredParameterTypes()
                .contains(CVyCustBlockPointParameter::desc()));
  EXPECT_FALSE(utilsOf<CVyCustBlockActionUtilsPE>(CVyCustBlockScaleAction::desc())
                 ->GetRequiredParameterTypes()
                 .contains(CVyCustBlockPointParameter::desc()));
  // A null class and a class unrelated to the elements both give null, not some general extension.
  // Callers that look up arbitrary entities rely on this to tell them apart.
  EXPECT_TRUE(CVyCustBlockElementUtilsPE::GetUtils(nullptr).isNull());
  EXPECT_TRUE(CVyCustBlockElementUtilsPE::GetUtils(OdDbLine::desc()).isNull());
}

TEST_F(ElementUtilsTest, GripMarkersPointByTheirParametersLineAndGripsNameTheirPlace)
{
  struct Row
  {
    OdRxClass* parameter;
    OdRxClass* grip;
    OdGePoint3d p0, p1;
    unsigned slot;
    bool perpendicular;
    // For linear parameters the marker points away from the other end: slot 0 of (0,0)-(10,0)
    // gives (-1,0), slot 1 gives (1,0). Flip takes the line's direction turned a quarter to the
    // left, so (0,1) becomes (-1,0). Alignment follows the line, (3,4)/5 = (0.6,0.8), or with
    // perpendicular set its left turn, (-0.8,0.6).
    OdGeVector3d expected;
  };
  // The third row has both points at (2,2), so there is no line to take a direction from. The
  // expected result is the X axis with the sign that slot 0 has in the first row, and not a zero
  // vector.
  const Row rows[] = {
    {CVyDbCustBlockLinearParameterEntity::desc(),
     CVyDbCustBlockLinearGripEntity::desc(),
     {0, 0, 0},
     {10, 0, 0},
     0,
     false,
     {-1, 0, 0}},
    {CVyDbCustBlockLinearParameterEntity::desc(),
     CVyDbCustBlockLinearGripEntity::desc(),
     {0, 0, 0},
     {10, 0, 0},
     1,
     false,
     {1, 0, 0}},
    {CVyDbCustBlockLinearParameterEntity::desc(),
     CVyDbCustBlockLinearGripEntity::desc(),
     {2, 2, 0},
     {2, 2, 0},
     0,
     false,
     {-1, 0, 0}},
    {CVyDbCustBlockFlipParameterEntity::desc(),
     CVyDbCustBlockFlipGripEntity::desc(),
     {0, 0, 0},
     {0, 5, 0},
     0,
     false,
     {-1, 0, 0}},
    {CVyDbCustBlockAlignmentParameterEntity::desc(),
     CVyDbCustBlockAlignmentGripEntity::desc(),
     {0, 0, 0},
     {3, 4, 0},
     0,
     false,
     {0.6, 0.8, 0}},
    {CVyDbCustBlockAlignmentParameterEntity::desc(),
     CVyDbCustBlockAlignmentGripEntity::desc(),
     {0, 0, 0},
     {3, 4, 0},
     0,
     true,
     {-0.8, 0.6, 0}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.grip->name().toUtf8() + " " + std::to_string(row.slot));
    CVyDbCustBlockParameterEntityPtr parameter =
      CVyDbCustBlockParameterEntity::cast(row.parameter->create().get());
    // The existing points are read and only the first two replaced, so the array keeps the length
    // the kind was created with. This relies on a new parameter entity having at least two points.
    OdArray<OdGePoint3d> points = parameter->GetDefinitionPoints();
    points[0] = row.p0;
    points[1] = row.p1;
    parameter->SetDefinitionPoints(points);
    // Null for every other kind, so the flag is set on alignment parameters only. The raw pointer
    // stays valid because parameter still holds the object.
    if (CVyDbCustBlockAlignmentParameterEntity* a =
          CVyDbCustBlockAlignmentParameterEntity::cast(parameter.get()).get())
      a->SetPerpendicular(row.perpendicular);
    CVyDbCustBlockGripEntityPtr grip = CVyDbCustBlockGripEntity::cast(row.grip->create().get());
    // Ids exist only once the entities are in the block, so both are appended before either is
    // linked. Both halves of the link are set by hand, because the update below is given the grip
    // alone and has to find its parameter and slot through them.
    const OdDbObjectId parameterId = appendEntity(parameter);
    const OdDbObjectId gripId = appendEntity(grip);
    parameter->SetGripEntityId(row.slot, gripId);
    grip->SetConnectedParameterEntity(parameterId);
    CVyCustBlockGripUtilsPEPtr utils = utilsOf<CVyCustBlockGripUtilsPE>(row.grip);
    ASSERT_TRUE(utils->UpdateEntityFromParentEntity(grip));
    EXPECT_TRUE(near(grip->GetDirection(), row.expected))
      << grip->GetDirection().x << "," << grip->GetDirection().y;
    EXPECT_TRUE(grip->GetPosition().isEqualTo(row.slot == 0 ? row.p0 : row.p1));
    EXPECT_TRUE(OdString(utils->GetElementName()).isEmpty());
  }

  // Names of the places: the XY grips of a four-grip XY parameter, and a linear end grip.
  const OdDbObjectId xy =
    append(CVyDbCustBlockXYParameterEntity::desc(), pts({OdGePoint3d(0, 0, 0), OdGePoint3d(4, 3, 0)}));
  CVyDbCustBlockParameterEntityPtr entity = open<CVyDbCustBlockParameterEntity>(xy, OdDb::kForWrite);
  utilsOf<CVyCustBlockParameterUtilsPE>(entity->isA())->SetEffectiveGripCount(entity, 4);
  // In slot order, so the index is both the slot and the point: 0 and 1 are the two corners, 2 and
  // 3 the X and Y points. The order in which slots are filled plays no part here.
  const wchar_t* const names[] = {L"Start Point", L"Endpoint", L"X Point", L"Y Point"};
  for (unsigned k = 0; k < 4; ++k) {
    CVyDbCustBlockEntityPtr grip = open<CVyDbCustBlockEntity>(entity->GetGripEntityId(k));
    ASSERT_FALSE(grip.isNull());
    CVyCustBlockElementPtr element = graph()->GetNode(grip->GetAssociatedElement());
    CVyCustBlockGripUtilsPEPtr utils = utilsOf<CVyCustBlockGripUtilsPE>(grip->isA());
    EXPECT_EQ(OdString(utils->GetGripPosition(element)), OdString(names[k]));
  }
  CVyCustBlockGripUtilsPEPtr base = utilsOf<CVyCustBlockGripUtilsPE>(CVyDbCustBlockLinearGripEntity::desc());
  EXPECT_EQ(OdString(base->GetGripPosition(graph()->GetNode(linearGrip))), OdString(L"Endpoint"));
  // Given a parameter's node instead of a grip's, the call does not fail but falls back to the
  // name of the base point.
  EXPECT_EQ(OdString(base->GetGripPosition(graph()->GetNode(linear))), OdString(L"Base Point"));
}

TEST_F(ElementUtilsTest, ScaleAndRotateActivitiesCarryTheirBaseOffsetBetweenEntityAndElement)
{
  for (OdRxClass* entityClass :
       {CVyDbCustBlockScaleActionEntity::desc(), CVyDbCustBlockRotateActionEntity::desc()}) {
    SCOPED_TRACE(entityClass->name().toUtf8());
    CVyCustBlockActionUtilsPEPtr utils = utilsOf<CVyCustBlockActionUtilsPE>(entityClass);
    ASSERT_FALSE(utils.isNull());
    CVyDbCustBlockBaseOverrideActionEntityPtr entity =
      CVyDbCustBlockBaseOverrideActionEntity::cast(entityClass->create().get());
    // The element is created on its own and belongs to no graph, so the conversions are tested
    // without any session update taking part. The entity is likewise not in the block.
    CVyCustBlockActionPtr element = CVyCustBlockAction::cast(utils->GetElementClass()->create().get());
    // The second argument is the flag for a dependent base, which the entity reports as false
    // after the conversion. The way back uses other numbers and the opposite flag, so values left
    // over from the first conversion cannot pass.
    ASSERT_TRUE(element->SetBaseOffset(OdGeVector3d(3, 4, 0), false));
    ASSERT_TRUE(utils->UpdateEntityFromElement(element, entity));
    EXPECT_TRUE(entity->GetBaseOffset().isEqualTo(OdGeVector3d(3, 4, 0)));
    EXPECT_FALSE(entity->IsBaseDependent());

    entity->SetBaseOffset(OdGeVector3d(5, 6, 0));
    entity->SetBaseDependent(true);
    ASSERT_TRUE(utils->UpdateElementFromEntity(entity, element));
    OdGeVector3d offset;
    bool dependent = false;
    ASSERT_TRUE(element->HasBaseOffset(&offset, &dependent));
    EXPECT_TRUE(offset.isEqualTo(OdGeVector3d(5, 6, 0)));
    EXPECT_TRUE(dependent);

    // An activity without a base offset converts with false, the entity's offset kept.
    CVyCustBlockActionPtr move = CVyCustBlockMoveAction::createObject();
    // Tried in both directions with an element of another kind. The result must be false, and the
    // entity's (5,6) must survive, so a failed conversion may not reset the offset to zero.
    EXPECT_FALSE(utils->UpdateEntityFromElement(move, entity));
    EXPECT_FALSE(utils->UpdateElementFromEntity(entity, move));
    EXPECT_TRUE(entity->GetBaseOffset().isEqualTo(OdGeVector3d(5, 6, 0)));
  }
}

// Grips have to lie below their parameter in the draw order, and a grip missing from the element
// has to disappear from the drawing when the entity is converted.
TEST_F(ElementUtilsTest, GripsAreDrawnBelowTheirParameterAndAGripTheElementLostGoesWithItsEntity)
{
  const OdDbObjectId xy =
    append(CVyDbCustBlockXYParameterEntity::desc(), pts({OdGePoint3d(0, 30, 0), OdGePoint3d(4, 33, 0)}));
  CVyDbCustBlockParameterEntityPtr entity = open<CVyDbCustBlockParameterEntity>(xy, OdDb::kForWrite);
  CVyCustBlockParameterUtilsPEPtr utils = utilsOf<CVyCustBlockParameterUtilsPE>(entity->isA());
  ASSERT_EQ(utils->SetEffectiveGripCount(entity, 2), 2u);
  OdDbObjectIdArray order;
  {
    OdDbBlockTableRecordPtr block = master.safeOpenObject(OdDb::kForWrite);
    // Passing true creates the table if the block has none yet. The full order lists the ids from
    // the bottom up, so a smaller index means drawn earlier and covered by what follows. The inner
    // block closes the record again before the checks.
    block->getSortentsTable(true)->getFullDrawOrder(order);
  }
  const auto indexOf = [&order](const OdDbObjectId& id) {
    for (unsigned i = 0; i < order.size(); ++i)
      if (order[i] == id)
        return int(i);
    // Gives -1 for an id that is not in the order. The callers assert on it first, since -1 would
    // otherwise count as lying below everything and pass the comparison.
    return -1;
  };
  const int parameterAt = indexOf(xy);
  ASSERT_GE(parameterAt, 0);
  for (unsigned k : {0u, 1u}) {
    const int gripAt = indexOf(entity->GetGripEntityId(k));
    ASSERT_GE(gripAt, 0);
    EXPECT_LT(gripAt, parameterAt) << "grip " << k << " drawn before its parameter";
  }
  // Nothing owned by another block takes part in the order.
  OdDbObjectIdArray foreign;
  // The model space record is not owned by the edited block, so the list holds nothing that could
  // be sorted against the parameter.
  foreign.append(drawing->getModelSpaceId());
  utils->ApplyDrawOrder(xy, foreign);

  // The element's point 1 loses its grip: converting the entity from it erases the grip entity.
  const OdDbObjectId grip = entity->GetGripEntityId(1);
  CVyCustBlockParameterPtr element = node<CVyCustBlockParameter>(entity->GetAssociatedElement());
  // An element id of 0 clears the slot. Only the element is changed here; the grip entity exists
  // until the conversion below compares the two sides.
  element->SetGrip(1, 0);
  ASSERT_TRUE(utils->UpdateEntityFromElement(element, entity));
  EXPECT_TRUE(grip.openObject().isNull()) << "the grip entity is erased";
  // Slot 0's grip follows slot 1's in the fill order: without it the slots hold none.
  EXPECT_EQ(utils->GetEffectiveGripCount(entity), 0u);
  // A child list of an action entity is refused and left empty.
  OdDbObjectIdArray children;
  // Put in beforehand so that the emptiness checked below can only come from the call, which has
  // to clear the list even when it refuses.
  children.append(grip);
  CVyDbCustBlockEntityPtr action =
    open<CVyDbCustBlockEntity>(entityOf(node<CVyCustBlockParameter>(linear)->GetConnectedActions()[0]));
  EXPECT_FALSE(utils->GetChildEntities(action, children));
  EXPECT_TRUE(children.isEmpty());
}
