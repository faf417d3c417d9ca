// The dynamic-block model and its factory, the converter framework and the conversion driver.
#include <map>
#include <vector>

#include <gtest/gtest.h>

#include "DbBlockReference.h"
#include "DbBlockTable.h"
#include "DbBlockTableRecord.h"
#include "DynBlockFactory.h"
#include "OdError.h"
#include "StaticRxObject.h"
#include "Blockconvert/Converters/VyBlockConvert.h"
#include "Blockconvert/ui/VyCustBlockConverterUtilsImpl.h"
#include "Custblocks/Database/VyCustBlockParameter.h"
#include "Custblocks/Database/VyDbCustBlockGraph.h"
#include "Custblocks/Database/VyDbCustBlockStorage.h"
#include "Blockconvert/Converters/VyElementConverter.h"

#include "support/custblocks/custblocktestsupport.h"

using namespace VyCustBlockConverter;

namespace
{
// Makes linear parameters of linear parameter nodes.
// Keeps the end point each reference's evaluated graph shows, and notes what every
// per-reference step was handed.
class TestLinearConverter : public ParameterConverter
{
public:
  OdRxClass* GetSrcClass() const override { return OdDbBlockLinearParameter::desc(); }
  OdRxClass* GetDestClass(OdDbEvalExprPtr) const override { return CVyCustBlockLinearParameter::desc(); }
  // Copies the end point of the node it is handed to position 1 of the destination parameter. A
  // node stretched to x = 15 therefore leaves 15 there, while the definition's gives 10. It
  // returns false when the node is of another class or has no destination element.
  bool UpdateCustomData(Context* context, OdDbEvalExprPtr source) const override
  {
    OdSmartPtr<OdDbBlockLinearParameter> linear = OdDbBlockLinearParameter::cast(source.get());
    OdSmartPtr<CVyCustBlockParameter> dest =
      CVyCustBlockParameter::cast(context->GetDestNode(static_cast<unsigned long>(source->nodeId())).get());
    if (linear.isNull() || dest.isNull())
      return false;
    dest->SetCurrentPosition(1, linear->endPoint());
    return true;
  }
  void OnCustomDataCreated(Context* context, OdDbEvalExprPtr source) const override
  {
    OdDbBlockRepresentationContext* representation = context->GetRepresentationContext();
    // A null reference id marks the pass for the block's own instance, which has no
    // representation.
    s_seen.push_back({representation ? representation->referenceId() : OdDbObjectId(), source.get()});
  }
  struct Seen
  {
    OdDbObjectId reference;
    // Kept for comparing addresses only. It owns nothing, so a test that reads it must hold the
    // graph the node belongs to.
    const OdDbEvalExpr* node;
  };
  // Static because the callbacks are const and the converter is one shared object. The entries
  // outlive a test, so SetUp clears them, as does a test that converts more than once.
  static std::vector<Seen> s_seen;
};
std::vector<TestLinearConverter::Seen> TestLinearConverter::s_seen;

// Makes stretch actions and rejects them in the definition pass; throws when asked to.
class TestStretchConverter : public ActionConverter
{
public:
  OdRxClass* GetSrcClass() const override { return OdDbBlockStretchAction::desc(); }
  OdRxClass* GetDestClass(OdDbEvalExprPtr) const override { return CVyCustBlockStretchAction::desc(); }
  // The throw comes before anything is rejected, so it breaks off the conversion partway.
  // Otherwise the same node is rejected twice on purpose, to show that it is counted once.
  bool UpdateDefinitionData(Context* context, OdDbEvalExprPtr source) const override
  {
    if (s_throw)
      throw OdError(eInvalidInput);
    context->RejectElement(static_cast<unsigned long>(source->nodeId()));
    context->RejectElement(static_cast<unsigned long>(source->nodeId()));
    return false;
  }
  // One flag for the shared converter, so a test that sets it relies on SetUp to clear it for the
  // next.
  static bool s_throw;
};
bool TestStretchConverter::s_throw = false;

OdStaticRxObject<DummyConverter> g_dummy;
OdStaticRxObject<TestLinearConverter> g_linear;
OdStaticRxObject<TestStretchConverter> g_stretch;

class BlockConvertTest : public noru::test::custblocks::CustBlockTest
{
protected:
  static void SetUpTestSuite()
  {
    CustBlockTest::SetUpTestSuite();
    odDynBlocksInit();
    ElementConverter::rxInit();
    ParameterConverter::rxInit();
    ActionConverter::rxInit();
    BaseOverrideActionConverter::rxInit();
    GripConverter::rxInit();
    DummyConverter::rxInit();
    // The dummy converter is attached by hand to the grip expression class, while the other two
    // attach themselves through InitPE. The matching delX has to run before the classes are
    // unregistered.
    OdDbBlockGripExpr::desc()->addX(ElementConverter::desc(), &g_dummy);
    g_linear.InitPE();
    g_stretch.InitPE();
  }
  static void TearDownTestSuite()
  {
    g_stretch.UninitPE();
    g_linear.UninitPE();
    OdDbBlockGripExpr::desc()->delX(ElementConverter::desc());
    DummyConverter::rxUninit();
    GripConverter::rxUninit();
    BaseOverrideActionConverter::rxUninit();
    ActionConverter::rxUninit();
    ParameterConverter::rxUninit();
    ElementConverter::rxUninit();
    odDynBlocksUninit();
    CustBlockTest::TearDownTestSuite();
  }
  void SetUp() override
  {
    // Both statics outlive a test, so without this a set throw flag or old entries would carry
    // over into the next one.
    TestStretchConverter::s_throw = false;
    TestLinearConverter::s_seen.clear();
    m_db = newDrawing();
  }
  void TearDown() override
  {
    // Must come before the release, while m_db still holds the drawing whose raw pointer is
    // passed.
    OdDbEvalGraph::forgetDatabase(m_db.get());
    m_db.release();
  }
  OdDbObjectId blockOf(const OdDbObjectId& reference) const
  {
    return OdDbBlockReferencePtr(reference.safeOpenObject())->blockTableRecord();
  }
  OdString nameOf(const OdDbObjectId& block) const
  {
    return OdDbBlockTableRecordPtr(block.safeOpenObject())->getName();
  }
  // A drawing with no storage at all counts as having no customizable block, so this can be asked
  // before any conversion has run.
  bool customizable(const OdDbObjectId& block) const
  {
    OdSmartPtr<CVyDbCustBlockStorage> storage =
      CVyDbCustBlockStorage::GetStorage(m_db, OdDb::kForRead, false);
    return !storage.isNull() && storage->IsBlockCustomizable(block);
  }
  OdDbDatabasePtr m_db;
};

TEST_F(BlockConvertTest, TheFactoryBuildsALinearParameterAStretchActionAndVisibilityStates)
{
  OdDynBlockFactory factory(m_db);
  // The arguments ask for two references that show the block itself and one that shows a
  // representation.
  const OdDynBlockFactoryResult r = factory.makeStretchBlock(L"DOOR", 2, 1);
  EXPECT_TRUE(OdDbDynBlockTableRecord(r.block).isDynamicBlock());
  OdDbEvalGraphPtr graph = OdDbEvalGraph::getGraph(r.block, L"ACAD_ENHANCEDBLOCK");
  ASSERT_FALSE(graph.isNull());
  OdArray<OdUInt64> ids;
  graph->getAllNodes(ids);
  // Seven nodes: the linear parameter with its two grips, the stretch action, the visibility
  // parameter with its grip, and the grip expression. The rejection counts expected in later tests
  // rest on this make-up.
  ASSERT_EQ(ids.size(), 7u);
  // The graph's own order is the order nodes were made in.
  EXPECT_EQ(ids[0], r.linearParameter);

  OdSmartPtr<OdDbBlockLinearParameter> linear =
    OdDbBlockLinearParameter::cast(graph->getNode(r.linearParameter).get());
  ASSERT_FALSE(linear.isNull());
  EXPECT_EQ(linear->name(), OdString(L"Linear"));
  EXPECT_DOUBLE_EQ(linear->distance(), 10.0);
  EXPECT_EQ(linear->getAssociatedGrip(0), r.baseGrip);
  EXPECT_EQ(linear->getAssociatedGrip(1), r.endGrip);
  // An index past the two grips gives 0, which stands for no grip, and not an error.
  EXPECT_EQ(linear->getAssociatedGrip(7), 0u);
  EXPECT_DOUBLE_EQ(linear->valueSet().increment, 5.0);
  // Starts at a value that is no component, so the 1 found below must have been written by the
  // call. It matches the index under which the parameter names the end grip.
  int component = -1;
  EXPECT_EQ(OdDbBlockGrip::cast(graph->getNode(r.endGrip).get())->getAssociatedParameter(&component),
            r.linearParameter);
  EXPECT_EQ(component, 1);

  OdSmartPtr<OdDbBlockStretchAction> stretch =
    OdDbBlockStretchAction::cast(graph->getNode(r.stretchAction).get());
  ASSERT_FALSE(stretch.isNull());
  EXPECT_TRUE(stretch->isKindOf(OdDbBlockAction::desc()));
  EXPECT_EQ(stretch->parameter(), r.linearParameter);
  EXPECT_EQ(stretch->frame().size(), 4u);
  EXPECT_EQ(stretch->entitySelectionSet().size(), 3u);
  EXPECT_EQ(stretch->connectionName(0), OdString(L"UpdatedEnd"));
  OdArray<OdDbEvalEdgeInfo> edges;
  graph->getIncomingEdges(r.stretchAction, edges);
  // The single incoming edge comes from the linear parameter and is active, so the parameter is
  // what drives the stretch.
  ASSERT_EQ(edges.size(), 1u);
  EXPECT_EQ(edges[0].from(), r.linearParameter);
  EXPECT_FALSE(edges[0].isSuppressed());

  OdSmartPtr<OdDbBlockVisibilityParameter> vis =
    OdDbBlockVisibilityParameter::cast(graph->getNode(r.visibilityParameter).get());
  ASSERT_FALSE(vis.isNull());
  ASSERT_EQ(vis->states().size(), 2u);
  EXPECT_EQ(vis->states()[1].name, OdString(L"Frame only"));
  EXPECT_EQ(vis->states()[1].visible.size(), 2u);
  // There are two states, so index 2 is one past the end and is refused, while index 1 is the last
  // valid one.
  EXPECT_FALSE(vis->setCurrentState(2));
  EXPECT_TRUE(vis->setCurrentState(1));

  EXPECT_FALSE(OdDbBlockGripExpr::cast(graph->getNode(r.gripExpr).get()).isNull());
  // A grip expression is a node of the graph but not a block element, so code walking the nodes
  // must allow for this cast giving null.
  EXPECT_TRUE(OdDbBlockElement::cast(graph->getNode(r.gripExpr).get()).isNull());

  // References: two of the block, one of its representation, each known as the dynamic block's.
  ASSERT_EQ(r.references.size(), 2u);
  ASSERT_EQ(r.representations.size(), 1u);
  OdArray<OdDbObjectId> anonymous;
  OdDbDynBlockTableRecord(r.block).getAnonymousBlockIds(anonymous);
  ASSERT_EQ(anonymous.size(), 1u);
  // The link holds in both directions: the dynamic block lists its anonymous block, and the
  // anonymous block leads back to it.
  EXPECT_EQ(OdDbDynBlockTableRecord(anonymous[0]).blockTableRecordId(), r.block);
  EXPECT_EQ(OdDbDynBlockReference(r.representationReferences[0]).dynamicBlockTableRecord(), r.block);
  EXPECT_TRUE(OdDbDynBlockReference(r.references[1]).isDynamicBlock());

  // The name is already taken in this drawing, and the factory throws instead of reusing or
  // replacing the block.
  EXPECT_THROW(factory.makeStretchBlock(L"DOOR"), OdError);
}

TEST_F(BlockConvertTest, ConverterLookupAndTheContextsTables)
{
  EXPECT_TRUE(ElementConverter::GetConverter(nullptr).isNull());
  EXPECT_EQ(ElementConverter::GetConverter(OdDbBlockGripExpr::desc()).get(), &g_dummy);
  EXPECT_EQ(ElementConverter::GetConverter(OdDbBlockLinearParameter::desc()).get(), &g_linear);
  // The lookup works from the destination class as well, so a converted element leads to the same
  // converter as its source node.
  EXPECT_EQ(ElementConverter::GetConverter(CVyCustBlockLinearParameter::desc()).get(), &g_linear);
  // A class that has no converter of its own gives null, which is how a conversion comes to reject
  // such nodes.
  EXPECT_TRUE(ElementConverter::GetConverter(OdDbBlockVisibilityParameter::desc()).isNull());
  EXPECT_EQ(g_dummy.GetPriority(), 0u);
  EXPECT_EQ(g_linear.GetPriority(), 1u);
  // Parameters have priority 1 and actions 3, while the dummy has 0. The test converters don't set
  // these values themselves but take them from their base classes.
  EXPECT_EQ(g_stretch.GetPriority(), 3u);

  CVyDbCustBlockGraphPtr graph = residentGraph(m_db);
  OdSmartPtr<OdDbBlockGripExpr> expr = OdDbBlockGripExpr::createObject();
  ObjectIdMap empty;
  NodeMap nodes;
  RejectedSet rejected;
  // The empty object map makes this a context for converting in place, and the source graph can be
  // null because nothing below reads it.
  Context inPlace(nullptr, graph, nullptr, empty, nodes, rejected);
  // The dummy converter makes nothing of a grip expression.
  EXPECT_TRUE(g_dummy.CreateDestElement(&inPlace, OdDbEvalExprPtr(expr)).isNull());
  EXPECT_TRUE(g_dummy.IsSuppressed());

  const OdDbObjectId some = m_db->getModelSpaceId();
  // With an empty map an id stands for itself.
  EXPECT_EQ(inPlace.GetDestObjectId(some), some);
  ObjectIdMap copied{{m_db->getBlockTableId(), some}};
  Context copy(nullptr, graph, nullptr, copied, nodes, rejected);
  EXPECT_EQ(copy.GetDestObjectId(m_db->getBlockTableId()), some);
  // Once the map has an entry, an id that is not in it gives null and no longer itself. One entry
  // is therefore enough to change the answer for all other ids.
  EXPECT_TRUE(copy.GetDestObjectId(some).isNull());
  ASSERT_EQ(copy.GetAllOriginalEntities().size(), 1u);

  copy.RejectElement(4);
  copy.RejectElement(4);
  // The rejected nodes form a set, so repeating a rejection does not raise the count.
  EXPECT_EQ(rejected.size(), 1u);
  EXPECT_TRUE(copy.GetDestNode(4ul).isNull());
}

TEST_F(BlockConvertTest, AnEmptyGraphBlockConvertsInPlaceWithNothingCountedAndABlockWithoutGraphIsRefused)
{
  OdDynBlockFactory factory(m_db);
  const OdDbObjectId empty = factory.makeEmptyGraphBlock(L"EMPTY");
  // The 99 shows that the converted count is overwritten, since it has to come back as 0 even when
  // no node was converted.
  unsigned int converted = 99, rejected = 0;
  OdDbObjectId id;
  // The new name differs from the block's only in case, so this is a conversion in place and the
  // block keeps its own spelling, EMPTY.
  EXPECT_EQ(Convert(nullptr, empty, CVyString(L"empty"), nullptr, false, &id, &converted, &rejected), 5100);
  EXPECT_EQ(converted, 0u);
  EXPECT_EQ(rejected, 0u);
  EXPECT_EQ(id, empty);
  EXPECT_EQ(nameOf(empty), OdString(L"EMPTY"));
  EXPECT_TRUE(customizable(empty));
  // The conversion takes the dynamic graph away, which is why a second call on the same block is
  // refused below.
  EXPECT_FALSE(OdDbDynBlockTableRecord(empty).isDynamicBlock());

  // Now it has no graph: refused, out values untouched.
  converted = 7;
  EXPECT_EQ(Convert(nullptr, empty, CVyString(), nullptr, false, &id, &converted, &rejected), -5001);
  // A refused call returns before writing its results, so the caller's 7 is still there.
  EXPECT_EQ(converted, 7u);
}

TEST_F(BlockConvertTest, CountsGripExpressionsNeitherWayAndAccumulatesTheRejected)
{
  OdDynBlockFactory factory(m_db);
  const OdDynBlockFactoryResult r = factory.makeStretchBlock(L"DOOR", 1, 0);
  // The rejected count starts at 3 to show that the call adds to it, unlike the converted count,
  // which is set anew.
  unsigned int converted = 0, rejected = 3;
  ASSERT_EQ(Convert(nullptr, r.block, CVyString(), nullptr, false, nullptr, &converted, &rejected), 5100);
  // Four nodes without a converter (two linear grips, the visibility parameter and its grip)
  // and the stretch action its converter rejected twice; the grip expression is neither.
  EXPECT_EQ(rejected, 3u + 5u);
  // The linear parameter is the only node that comes through. With five rejected and the grip
  // expression left out, that accounts for all seven nodes.
  EXPECT_EQ(converted, 1u);
}

TEST_F(BlockConvertTest, InPlaceKeepsTheBlockAndACopyTakesOnlyTheListedReferences)
{
  // One row for each way the arguments combine: no new name, the block's own name in another case,
  // a new name with a list, and a new name with reset and no list.
  struct Case
  {
    const wchar_t* newName;
    bool listFirstOnly;
    bool reset;
  };
  const Case cases[] = {
    {L"", false, false}, {L"door", true, false}, {L"DOOR2", true, false}, {L"DOOR2", false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << OdString(c.newName).c_str() << c.listFirstOnly << c.reset);
    // Each case needs an untouched drawing, because a conversion changes the block and its
    // references. The old drawing is forgotten before m_db lets go of it.
    OdDbEvalGraph::forgetDatabase(m_db.get());
    m_db = newDrawing();
    OdDynBlockFactory factory(m_db);
    const OdDynBlockFactoryResult r = factory.makeStretchBlock(L"DOOR", 2, 1);
    OdArray<OdDbObjectId> list;
    // The list names one plain reference and the one that shows the representation. The second
    // plain reference is left out, so its block tells whether the list was followed.
    list.push_back(r.references[0]);
    list.push_back(r.representationReferences[0]);
    OdDbObjectId id;
    unsigned int rejected = 0;
    ASSERT_EQ(Convert(nullptr, r.block, CVyString(c.newName), c.listFirstOnly ? &list : nullptr, c.reset, &id,
                      nullptr, &rejected),
              5100);
    // Repeats the rule under test: an empty name, or the block's own name in any case, converts in
    // place.
    const bool inPlace = OdString(c.newName).isEmpty() || OdString(c.newName).iCompare(L"DOOR") == 0;
    if (inPlace) {
      EXPECT_EQ(id, r.block);
      EXPECT_EQ(nameOf(id), OdString(L"DOOR"));
      EXPECT_FALSE(OdDbDynBlockTableRecord(r.block).isDynamicBlock());
      // Every reference stays or comes to the converted block (the list counts for nothing).
      EXPECT_EQ(blockOf(r.references[0]), r.block);
      EXPECT_EQ(blockOf(r.references[1]), r.block);
      // The representation's anonymous block goes away, so the reference that showed it must have
      // been moved to a block that still exists, which the next check confirms.
      EXPECT_TRUE(r.representations[0].isErased());
      EXPECT_FALSE(blockOf(r.representationReferences[0]).isErased());
    } else {
      EXPECT_NE(id, r.block);
      EXPECT_EQ(nameOf(id), OdString(L"DOOR2"));
      // A copy leaves the source block dynamic and under its own name, so references that were not
      // listed go on working with it.
      EXPECT_TRUE(OdDbDynBlockTableRecord(r.block).isDynamicBlock());
      EXPECT_EQ(nameOf(r.block), OdString(L"DOOR"));
      EXPECT_EQ(blockOf(r.references[0]), id);
      // With the list this reference stays on DOOR because it is not named there. Without a list
      // it moves to the copy like the others.
      EXPECT_EQ(blockOf(r.references[1]), c.listFirstOnly ? r.block : id);
      const OdDbObjectId repBlock = blockOf(r.representationReferences[0]);
      // Reset drops the reference's own state, so it can show the converted block directly.
      // Without reset it only has to have left the old representation block.
      if (c.reset)
        EXPECT_EQ(repBlock, id);
      else
        EXPECT_NE(repBlock, r.representations[0]);
    }
    EXPECT_TRUE(customizable(id));
    // The converted block carries the state of its definition.
    OdResBufPtr data;
    OdSmartPtr<CVyDbCustBlockStorage> storage =
      CVyDbCustBlockStorage::GetStorage(m_db, OdDb::kForRead, false);
    ASSERT_FALSE(storage.isNull());
    // The call has to report success and also hand over data, so both are checked.
    EXPECT_TRUE(storage->GetCustomData(id, data));
    EXPECT_FALSE(data.isNull());
  }
}

TEST_F(BlockConvertTest, AnErrorInsideAConversionTakesBackEverythingItChanged)
{
  OdDynBlockFactory factory(m_db);
  const OdDynBlockFactoryResult r = factory.makeStretchBlock(L"DOOR", 1, 0);
  // The stretch converter throws during the definition pass, when the conversion to a copy is
  // already under way.
  TestStretchConverter::s_throw = true;
  unsigned int rejected = 0;
  EXPECT_THROW(Convert(nullptr, r.block, CVyString(L"COPY"), nullptr, false, nullptr, nullptr, &rejected),
               OdError);
  // The caller's count must not show a part of the work when the call ends in an exception.
  EXPECT_EQ(rejected, 0u);
  OdDbBlockTablePtr table = m_db->getBlockTableId().safeOpenObject();
  EXPECT_FALSE(table->has(L"COPY"));
  EXPECT_EQ(blockOf(r.references[0]), r.block);
  EXPECT_FALSE(customizable(r.block));
  // Nothing of the copy is left: only the block, the spaces and nothing anonymous.
  int anonymous = 0;
  // The factory was asked for no representations here, so an anonymous block found now could only
  // be a leftover of the failed conversion.
  for (OdDbSymbolTableIteratorPtr it = table->newIterator(); !it->done(); it->step())
    if (nameOf(it->getRecordId()).left(2) == L"*U")
      ++anonymous;
  EXPECT_EQ(anonymous, 0);
}

// A reference that shows a representation keeps its own values: its evaluated graph is walked
// for each, the definition's nodes are handed to the second walk, and without reset the
// references of each representation land on an instance block that carries their state.
TEST_F(BlockConvertTest, EachRepresentationKeepsItsReferencesStateOnAnInstanceBlockUnlessReset)
{
  for (const bool reset : {false, true}) {
    SCOPED_TRACE(reset);
    OdDbEvalGraph::forgetDatabase(m_db.get());
    m_db = newDrawing();
    // The entries of the previous round belong to a drawing that is gone, and they would also
    // upset the count of three expected below.
    TestLinearConverter::s_seen.clear();
    OdDynBlockFactory factory(m_db);
    const OdDynBlockFactoryResult r = factory.makeStretchBlock(L"DOOR", 1, 2);
    // Held until the end of the round, because the recorded node addresses are compared with this
    // graph's nodes after the conversion.
    OdDbEvalGraphPtr definition = OdDbEvalGraph::getGraph(r.block, L"ACAD_ENHANCEDBLOCK");
    // The first representation is stretched to 15: a graph of its own with the node ids of the
    // definition's (nodes are numbered in the order they are added).
    OdDbEvalGraphPtr stretched = OdDbEvalGraph::createObject();
    OdSmartPtr<OdDbBlockLinearParameter> linear = OdDbBlockLinearParameter::createObject();
    linear->setDefinitionPoints(OdGePoint3d(0, 0, 0), OdGePoint3d(10, 0, 0));
    // Only the current points differ from the definition points, so 15 is the state of this one
    // reference and the definition stays at 10.
    linear->setPoints(OdGePoint3d(0, 0, 0), OdGePoint3d(15, 0, 0));
    // The linear parameter is the first node in both graphs, so both give it the same id. The
    // conversion matches evaluated nodes to the definition's by id, and a different number would
    // break that.
    ASSERT_EQ(stretched->addNode(linear), r.linearParameter);
    OdDbBlockRepresentationContextPtr shown = OdDbBlockRepresentationContext::createObject();
    shown->init(r.representationReferences[0], r.block, stretched, false);
    // Only the first reference gets the stretched graph. The second keeps what the factory gave
    // it, which is why it is expected to end at 10.
    OdDbBlockRepresentationContext::setRepresentationContext(r.representationReferences[0], shown);

    OdDbObjectId id;
    ASSERT_EQ(Convert(nullptr, r.block, CVyString(L"DOOR2"), nullptr, reset, &id, nullptr, nullptr), 5100);
    // The block itself first, without a representation, then each representation by its first
    // reference; the second walk always reads the definition's node.
    ASSERT_EQ(TestLinearConverter::s_seen.size(), 3u);
    EXPECT_TRUE(TestLinearConverter::s_seen[0].reference.isNull());
    EXPECT_EQ(TestLinearConverter::s_seen[1].reference, r.representationReferences[0]);
    EXPECT_EQ(TestLinearConverter::s_seen[2].reference, r.representationReferences[1]);
    for (const auto& seen : TestLinearConverter::s_seen)
      EXPECT_EQ(seen.node, definition->getNode(r.linearParameter).get());

    const OdDbObjectId first = blockOf(r.representationReferences[0]);
    const OdDbObjectId second = blockOf(r.representationReferences[1]);
    // A reference without a representation goes to the converted block itself, with or without
    // reset.
    EXPECT_EQ(blockOf(r.references[0]), id);
    if (reset) {
      EXPECT_EQ(first, id);
      EXPECT_EQ(second, id);
      // After a reset there are no instance blocks, so there is no state left to compare.
      continue;
    }
    ASSERT_NE(first, id);
    ASSERT_NE(second, id);
    // The two references show different representations, so each needs an instance block of its
    // own. A shared one could hold only one of the ends 15 and 10.
    EXPECT_NE(first, second);
    EXPECT_NE(first, r.representations[0]);
    OdSmartPtr<CVyDbCustBlockStorage> storage =
      CVyDbCustBlockStorage::GetStorage(m_db, OdDb::kForRead, false);
    ASSERT_FALSE(storage.isNull());
    // Pairs each instance block with the end point its reference showed before the conversion.
    const struct
    {
      OdDbObjectId block;
      double end;
    } expected[] = {{first, 15.0}, {second, 10.0}};
    for (const auto& e : expected) {
      CVyDbCustBlockGraphPtr graph;
      ASSERT_TRUE(storage->GetUpdatedGraph(e.block, graph));
      OdSmartPtr<CVyCustBlockParameter> parameter;
      // Takes the first parameter found. That is enough because the linear parameter is the only
      // node of the factory's block that these converters turn into an element.
      for (int node : graph->GetAllNodeIds())
        if (parameter.isNull())
          parameter = CVyCustBlockParameter::cast(graph->GetNode(node).get());
      ASSERT_FALSE(parameter.isNull());
      // Position 1 is the one TestLinearConverter fills from the evaluated node, so this shows
      // that each representation's own graph was read and not the definition's.
      EXPECT_DOUBLE_EQ(parameter->GetCurrentPosition(1).x, e.end);
    }
    // The dynamic block and its representations stay as they were.
    EXPECT_TRUE(OdDbDynBlockTableRecord(r.block).isDynamicBlock());
    EXPECT_FALSE(r.representations[0].isErased());
  }
}

// The host interface's block checks and its conversion without questions.
TEST_F(BlockConvertTest, TheHostInterfaceFindsConvertsAndDropsDynamicBlocks)
{
  // Constructing the object is enough to make it the one that Get() returns.
  CVyCustBlockConverterUtilsImpl utils;
  ASSERT_EQ(CVyCustBlockConverterUtilsImpl::Get(), &utils);
  OdDynBlockFactory factory(m_db);
  const OdDynBlockFactoryResult door = factory.makeStretchBlock(L"DOOR", 1, 2);
  const OdDynBlockFactoryResult gate = factory.makeStretchBlock(L"GATE", 1, 0);
  // The block table is opened for writing in a scope of its own, so that it is closed again before
  // the checks read it.
  OdDbObjectId plain;
  {
    OdDbBlockTablePtr table = m_db->getBlockTableId().safeOpenObject(OdDb::kForWrite);
    OdDbBlockTableRecordPtr record = OdDbBlockTableRecord::createObject();
    record->setName(L"PLAIN");
    plain = table->add(record);
  }

  EXPECT_TRUE(utils.NeedConversion(door.block));
  EXPECT_TRUE(utils.NeedConversion(door.representations[0]));
  EXPECT_FALSE(utils.NeedConversion(plain));
  // The id of a reference is not the id of a block, and the answer is false without an error.
  EXPECT_FALSE(utils.NeedConversion(door.references[0]));

  // Starts with some text to show that the call replaces it with the block's name on success and
  // empties it on failure.
  CVyString name(L"stale");
  // An anonymous representation block is traced back to its dynamic block, and the name given is
  // that block's and not the anonymous one.
  EXPECT_EQ(utils.CheckBlockId(door.representations[0], &name, false, false), door.block);
  EXPECT_EQ(name, CVyString(L"DOOR"));
  EXPECT_TRUE(utils.CheckBlockId(plain, &name, true, true).isNull());
  EXPECT_TRUE(name.isEmpty());
  EXPECT_EQ(utils.CheckBlockRefId(door.representationReferences[1], &name), door.block);
  // An entity that is not a block reference gives a null id, and the name may be left out by
  // passing null.
  EXPECT_TRUE(utils.CheckBlockRefId(door.entities[0], nullptr).isNull());

  std::map<CVyString, OdDbObjectId> convertible = utils.CollectBlocks(m_db, false);
  // DOOR and GATE only: the two representations of DOOR don't appear as entries of their own, and
  // the plain block is listed only when the flag is true.
  EXPECT_EQ(convertible.size(), 2u);
  EXPECT_EQ(convertible[CVyString(L"DOOR")], door.block);
  EXPECT_EQ(utils.CollectBlocks(m_db, true).count(CVyString(L"PLAIN")), 1u);

  const OdArray<OdDbObjectId> refs = utils.GetBlockRefIds(door.block);
  // Two references show representations and one shows the block itself. The list gives those of
  // the representations first and the direct one last.
  ASSERT_EQ(refs.size(), 3u);
  EXPECT_EQ(refs[0], door.representationReferences[0]);
  EXPECT_EQ(refs[2], door.references[0]);

  // In place, for every reference; converted, it no longer needs it nor counts as convertible.
  EXPECT_EQ(utils.FastConvert(nullptr, gate.block), 5u);
  // The 5 just returned equals the nodes rejected in the counting test for a block of the same
  // make: four without a converter and the stretch action.
  EXPECT_FALSE(utils.NeedConversion(gate.block));
  EXPECT_TRUE(customizable(gate.block));
  EXPECT_EQ(utils.CollectBlocks(m_db, false).count(CVyString(L"GATE")), 0u);
  // A block without a graph converts nothing and says nothing.
  EXPECT_EQ(utils.FastConvert(nullptr, plain), 0u);

  // One representation, then the rest through the definition: references come to the definition.
  utils.ResetDynBlockAndRemoveCustomization(door.representations[0]);
  // Given a representation's block, the reset stays with that one: its reference goes back to the
  // dynamic block while the other representation is left alone.
  EXPECT_TRUE(door.representations[0].isErased());
  EXPECT_FALSE(door.representations[1].isErased());
  EXPECT_EQ(blockOf(door.representationReferences[0]), door.block);
  utils.ResetDynBlockAndRemoveCustomization(door.block);
  // Given the dynamic block itself, the reset reaches the representations that remain.
  EXPECT_TRUE(door.representations[1].isErased());
  EXPECT_EQ(blockOf(door.representationReferences[1]), door.block);
  utils.ResetDynBlockAndRemoveCustomization(plain);
  // A plain block has nothing to reset, and the call must leave it in the drawing.
  EXPECT_FALSE(plain.isErased());
}
} // namespace
