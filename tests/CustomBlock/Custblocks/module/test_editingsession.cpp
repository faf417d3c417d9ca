// A block-editing session through the block service as the block editor reports it: authoring
// entities made from the graph and erased at the end, entities the user adds become elements,
// and BVMODE shows what the edited visibility state hides.
#include "moduletestsupport.h"

#include "Custblocks/ui/VyActionBarTracker.h"
#include "Custblocks/Database/VyCustBlockContext.h"
#include "Custblocks/Database/VyCustBlockPointParameter.h"
#include "Custblocks/Database/VyCustBlockVisibilityParameter.h"
#include "Custblocks/Database/Entities/VyDbCustBlockEntities.h"
#include "Custblocks/Database/VyDbCustBlockStorage.h"
#include "Custblocks/Utils/VyCustBlockElementUtils.h"

#include "DbBlockTableRecord.h"
#include "Editor.h"

#include <gtest/gtest.h>

#include <map>

using namespace noru::test::custblocks;

namespace
{
// element id -> (entity class, visible) of the live authoring entities of the block.
std::map<int, std::pair<std::string, bool>> authoring(const OdDbObjectId& blockId)
{
  // The key is the element id, so entities bound to the same element would share one entry and
  // size() counts elements. Objects in the block that are not authoring entities fail the cast
  // below and are left out.
  std::map<int, std::pair<std::string, bool>> found;
  OdDbBlockTableRecordPtr block = blockId.safeOpenObject();
  for (OdDbObjectIteratorPtr it = block->newIterator(); !it->done(); it->step()) {
    CVyDbCustBlockEntityPtr entity = CVyDbCustBlockEntity::cast(it->objectId().openObject().get());
    if (!entity.isNull())
      found[entity->GetAssociatedElement()] = std::make_pair(entity->isA()->name().toUtf8(),
                                                             entity->visibility() == OdDb::kVisible);
  }
  return found;
}

// Makes a drawing, a document on it and a master block, but starts no session. The tests call
// AfterBEDITStarted themselves, because its last argument and the BVMODE set before it are part of
// what they check.
class EditingSessionTest : public ModuleTest
{
protected:
  void SetUp() override
  {
    ModuleTest::SetUp();
    // The order matters: the document is opened on the drawing, and the master block is made
    // inside it.
    drawing = newDrawing();
    document = &openDocument(drawing);
    master = makeMaster(drawing);
    ASSERT_FALSE(master.isNull());
  }
  void setBVMode(short value)
  {
    // The value is stored before the notice is fired, so a reactor that reads BVMODE when told of
    // the change finds the new one.
    host->setBVMODE(value);
    // What the program's variable change tells the editor's reactors.
    odedEditor()->fire_sysVarChanged(drawing, L"BVMODE");
  }

  CVyDatabaseImplPtr drawing;
  // Points at the object that openDocument returned by reference; the fixture does not delete it.
  noru::test::documents::FakeDocument* document = nullptr;
  OdDbObjectId master;
};

TEST_F(EditingSessionTest, ASessionMakesOneAuthoringEntityPerElementAndItsEndErasesThem)
{
  // False as the last argument asks for new entities; the undo test passes true to take over those
  // already in the block.
  service()->AfterBEDITStarted(document, master, master, false);
  ASSERT_TRUE(service()->IsBEDITActive(document));
  const auto made = authoring(master);
  const std::map<int, std::string> expected = {
    {linear, "CVyDbCustBlockLinearParameterEntity"}, {linearGrip, "VyDbCustBlockLinearGripEntity"},
    {point, "CVyDbCustBlockPointParameterEntity"},   {pointGrip, "VyDbCustBlockBaseGripEntity"},
    {flip, "CVyDbCustBlockFlipParameterEntity"},     {flipGrip, "VyDbCustBlockFlipGripEntity"},
    {alignment, "CVyDbCustBlockAlignmentParameterEntity"},
    {alignmentGrip, "VyDbCustBlockAlignmentGripEntity"},
    {visibility, "CVyDbCustBlockVisibilityParameterEntity"}};
  // Besides these, one entity for each of the four actions.
  ASSERT_EQ(made.size(), expected.size() + 4);
  // Nine named rows and four actions make 13 entries. The count is asserted before at() is used,
  // because at() throws for an id that is not in the map.
  for (const auto& row : expected) {
    ASSERT_EQ(made.count(row.first), 1u) << row.second;
    EXPECT_EQ(made.at(row.first).first, row.second);
  }
  // The parameter's entity carries its definition points.
  CVyDbCustBlockParameterEntityPtr width = CVyDbCustBlockParameterEntity::cast(
    CVyCustBlockElementUtilsPE::SearchForEntity(master, linear).openObject().get());
  ASSERT_FALSE(width.isNull());
  // Asserted rather than expected, because the next line reads index 1.
  ASSERT_EQ(width->GetDefinitionPoints().size(), 2u);
  EXPECT_TRUE(width->GetDefinitionPoints()[1].isEqualTo(OdGePoint3d(10, 0, 0)));
  EXPECT_FALSE(width->GetAssociatedGraph().isNull());

  // True erases the session's entities; with false, as the undo test shows, they stay in the
  // block.
  service()->BeforeBEDITEnded(document, true);
  EXPECT_FALSE(service()->IsBEDITActive(document));
  EXPECT_TRUE(authoring(master).empty()) << "the session's entities go with it";
}

TEST_F(EditingSessionTest, BVModeOneShowsWhatTheEditedStateHides)
{
  // Set before the session starts, so the first checks see the visibility that the start itself
  // gives. The later ones see what a change gives while the session runs.
  setBVMode(0);
  service()->AfterBEDITStarted(document, master, master, false);
  EXPECT_FALSE(authoring(master).at(pointGrip).second) << "state A hides the corner's grip";
  EXPECT_TRUE(authoring(master).at(linearGrip).second);
  setBVMode(1);
  EXPECT_TRUE(authoring(master).at(pointGrip).second) << "BVMODE 1 shows every entity";
  setBVMode(0);
  EXPECT_FALSE(authoring(master).at(pointGrip).second);
  service()->BeforeBEDITEnded(document, true);
}

TEST_F(EditingSessionTest, AnEntityAddedInTheSessionBecomesAnElementAndErasingItRemovesTheElement)
{
  service()->AfterBEDITStarted(document, master, master, false);
  CVyDbCustBlockPointParameterEntityPtr entity = CVyDbCustBlockPointParameterEntity::createObject();
  OdArray<OdGePoint3d> points;
  points.append(OdGePoint3d(7, 7, 0));
  // The position is given before the entity goes into the block, since the new element is expected
  // at (7, 7, 0) without a later change to the entity.
  entity->SetDefinitionPoints(points);
  OdDbObjectId id;
  {
    OdDbBlockTableRecordPtr block = master.safeOpenObject(OdDb::kForWrite);
    id = block->appendOdDbEntity(entity);
  }
  // Lets go of the new entity before it is opened again by its id, so the binding is read from the
  // object as the block holds it.
  entity.release();
  CVyDbCustBlockEntityPtr bound = CVyDbCustBlockEntity::cast(id.openObject().get());
  // Kept as a plain number because it is still needed to search the graph once the entity is
  // erased.
  const int element = bound->GetAssociatedElement();
  ASSERT_GT(element, 0) << "bound to a new element";
  CVyDbCustBlockGraphPtr graph = service()->GetGraph(master, OdDb::kForRead);
  ASSERT_FALSE(graph.isNull());
  EXPECT_EQ(bound->GetAssociatedGraph(), graph->objectId());
  CVyCustBlockPointParameterPtr added = CVyCustBlockPointParameter::cast(graph->GetNode(element).get());
  ASSERT_FALSE(added.isNull());
  EXPECT_TRUE(added->GetDefinedPosition(0).isEqualTo(OdGePoint3d(7, 7, 0)));
  // A new element shows only in the state being edited.
  CVyDbCustBlockGraphPtr none;
  OdSmartPtr<CVyCustBlockVisibilityParameter> states =
    service()->GetVisibilityParameter(drawing, graph, OdDb::kForRead);
  ASSERT_FALSE(states.isNull());
  EXPECT_FALSE(states->GetHiddenElementIds(0).contains(element));
  EXPECT_TRUE(states->GetHiddenElementIds(1).contains(element));
  // Erasing the entity has to change the graph, so the pointers that hold the parameter, the graph
  // and the entity open for reading are dropped first.
  states.release();
  graph.release();
  bound.release();

  {
    CVyDbCustBlockEntityPtr gone = CVyDbCustBlockEntity::cast(id.openObject(OdDb::kForWrite).get());
    gone->erase();
  }
  // The graph is fetched again after the scope above has closed the erased entity, so the lookup
  // sees the graph after the removal.
  graph = service()->GetGraph(master, OdDb::kForRead);
  EXPECT_TRUE(graph->GetNode(element).isNull()) << "erasing the entity removes its element";
  graph.release();
  service()->BeforeBEDITEnded(document, true);
}

TEST_F(EditingSessionTest, AnUndoTakesTheSessionAwayAndBringsItBackWithoutNewEntities)
{
  service()->AfterBEDITStarted(document, master, master, false);
  // The number of entries to compare with, taken while the first session is still running.
  const size_t count = authoring(master).size();
  // Taken away while an undo runs: the entities stay as they are.
  service()->BeforeBEDITEnded(document, false);
  EXPECT_FALSE(service()->IsBEDITActive(document));
  EXPECT_EQ(authoring(master).size(), count);
  // Back again: the existing entities are the session's.
  service()->AfterBEDITStarted(document, master, master, true);
  EXPECT_EQ(authoring(master).size(), count);
  CVyCustBlockContext* context = service()->GetContext(document);
  ASSERT_NE(context, nullptr);
  EXPECT_TRUE(context->IsBegun());
  // One watched graph means that the session brought back follows the master block's graph again,
  // and follows it once.
  EXPECT_EQ(context->GetReactor().WatchedGraphs().size(), 1u);
  // Ending with true erases entities that the first start made, which shows that the second start
  // took them over.
  service()->BeforeBEDITEnded(document, true);
  EXPECT_TRUE(authoring(master).empty());
}
} // namespace
