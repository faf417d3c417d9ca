// The base point parameter converter's own steps: the shift of the converted definition by the
// base point, and the translation each reference's base point gets.
#include <vector>

#include <gtest/gtest.h>

#include "DbBlockTableRecord.h"
#include "DynBlockFactory.h"
#include "Ge/GeMatrix3d.h"
#include "StaticRxObject.h"
#include "Blockconvert/Converters/VyBasepointParameterConverter.h"
#include "Custblocks/Database/VyCustBlockBasePointParameter.h"
#include "Custblocks/Database/VyCustBlockGrip.h"
#include "DbBlockReference.h"
#include "Custblocks/Database/VyCustBlockMoveAction.h"
#include "Custblocks/Database/VyCustBlockPointParameter.h"
#include "Custblocks/Database/VyCustBlockScaleAction.h"
#include "Custblocks/Database/VyDbCustBlockGraph.h"
#include "Blockconvert/Converters/VyParameterConverters.h"

#include "support/custblocks/custblocktestsupport.h"

using namespace VyCustBlockConverter;

namespace
{
// These statics are attached by InitPE and taken off by UninitPE, so the same objects serve all
// tests of the suite and a lookup by class can be compared with their addresses.
OdStaticRxObject<BasepointParameterConverter> g_basepoint;
OdStaticRxObject<PointParameterConverter> g_point;
// SetUp looks the source graph up under this key, so it has to be the key the factory stored the
// graph under.
const OdChar* const kGraphKey = L"ACAD_ENHANCEDBLOCK";

void expectPoint(const OdGePoint3d& actual, const OdGePoint3d& expected)
{
  EXPECT_NEAR(actual.x, expected.x, 1e-9);
  EXPECT_NEAR(actual.y, expected.y, 1e-9);
  EXPECT_NEAR(actual.z, expected.z, 1e-9);
}

// Adding both vectors to the origin turns them into points, so the one tolerance in expectPoint
// covers vectors too.
void expectVector(const OdGeVector3d& actual, const OdGeVector3d& expected)
{
  expectPoint(OdGePoint3d::kOrigin + actual, OdGePoint3d::kOrigin + expected);
}

class BasepointConverterTest : public noru::test::custblocks::CustBlockTest
{
protected:
  static void SetUpTestSuite()
  {
    // Base classes are registered before the classes derived from them, and the converters are
    // attached only once their classes exist. TearDownTestSuite undoes these steps in the opposite
    // order.
    CustBlockTest::SetUpTestSuite();
    odDynBlocksInit();
    ElementConverter::rxInit();
    ParameterConverter::rxInit();
    BasepointParameterConverter::rxInit();
    PointParameterConverter::rxInit();
    g_basepoint.InitPE();
    g_point.InitPE();
  }
  static void TearDownTestSuite()
  {
    g_point.UninitPE();
    g_basepoint.UninitPE();
    PointParameterConverter::rxUninit();
    BasepointParameterConverter::rxUninit();
    ParameterConverter::rxUninit();
    ElementConverter::rxUninit();
    odDynBlocksUninit();
    CustBlockTest::TearDownTestSuite();
  }
  void SetUp() override
  {
    m_db = newDrawing();
    OdDynBlockFactory factory(m_db);
    m_block = factory.makeEmptyGraphBlock(L"B");
    m_source = OdDbEvalGraph::getGraph(m_block, kGraphKey);
    m_dest = residentGraph(m_db);
  }
  // The graph pointers go first, and the database last, because forgetDatabase is handed the raw
  // pointer and m_db must still be holding the drawing at that moment.
  void TearDown() override
  {
    m_dest.release();
    m_source.release();
    OdDbEvalGraph::forgetDatabase(m_db.get());
    m_db.release();
  }

  // A source node and the element it stands for in the destination.
  OdUInt64 pair(const OdDbEvalExprPtr& node, CVyCustBlockElement* element)
  {
    const OdUInt64 id = m_source->addNode(node);
    EXPECT_TRUE(m_dest->AppendNode(element));
    // The element's id is read only after AppendNode has put it in the graph. This entry is what
    // leads a converter step from the source node to its destination element, so a node added
    // without pair() has no counterpart.
    m_nodes[static_cast<unsigned long>(id)] = static_cast<unsigned int>(element->GetElementId());
    return id;
  }
  // Only the source side receives the position. The destination element is left as created and
  // kept in m_base, so a position found there later was written by the converter.
  OdUInt64 basePoint(const OdGePoint3d& at)
  {
    OdSmartPtr<OdDbBlockBasepointParameter> source = OdDbBlockBasepointParameter::createObject();
    source->setName(L"Base");
    source->setDefinitionPoint(at);
    m_base = CVyCustBlockBasePointParameter::createObject();
    return pair(source, m_base);
  }
  // The representation a reference of the block shows, with a copy of the source graph as it is now.
  OdDbBlockRepresentationContextPtr represent()
  {
    // The reference is put in model space first because the representation is initialised with its
    // object id, which it gets on being appended.
    OdDbBlockTableRecordPtr space = m_db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    OdDbBlockReferencePtr reference = OdDbBlockReference::createObject();
    reference->setBlockTableRecord(m_block);
    const OdDbObjectId id = space->appendOdDbEntity(reference);
    OdDbBlockRepresentationContextPtr representation = OdDbBlockRepresentationContext::createObject();
    representation->init(id, m_block, m_source, false);
    return representation;
  }
  // Without a representation the steps work on the block's own instance. With one they work for
  // the reference it belongs to. The maps are the fixture's, so fill them before asking for a
  // context.
  Context context(OdDbBlockRepresentationContext* representation = nullptr)
  {
    return Context(m_source, m_dest, representation, m_objectIds, m_nodes, m_rejected);
  }

  OdDbDatabasePtr m_db;
  OdDbObjectId m_block;
  OdDbEvalGraphPtr m_source;
  CVyDbCustBlockGraphPtr m_dest;
  OdSmartPtr<CVyCustBlockBasePointParameter> m_base;
  ObjectIdMap m_objectIds;
  NodeMap m_nodes;
  RejectedSet m_rejected;
};

TEST_F(BasepointConverterTest, TheDefinitionMovesByTheBasePointWhileGripOffsetsAndRelativeOffsetsStay)
{
  // The converted base point starts at this offset, and the whole definition is expected to move
  // by the same amount.
  const OdGeVector3d by(2, 3, 0);
  const OdUInt64 baseNode = basePoint(OdGePoint3d::kOrigin + by);

  OdSmartPtr<CVyCustBlockPointParameter> point = CVyCustBlockPointParameter::createObject();
  OdSmartPtr<OdDbBlockPointParameter> pointSource = OdDbBlockPointParameter::createObject();
  pointSource->setName(L"P");
  pair(pointSource, point);
  OdSmartPtr<CVyCustBlockGrip> grip = CVyCustBlockXYGrip::createObject();
  pair(OdDbBlockXYGrip::createObject(), grip);
  // This absolute position has to move: (5, 1, 0) plus (2, 3, 0) gives (7, 4, 0). The grip set
  // below stores only its offset from the point, so shifting that as well would count the move
  // twice.
  point->SetDefinedPosition(0, OdGePoint3d(5, 1, 0));
  point->SetGrip(0, grip->GetElementId());
  grip->SetDefinitionOffset(OdGeVector3d(0.5, 0.25, 0));

  // A stretch frame, which a stretch action keeps as its selection's definition.
  OdSmartPtr<CVyCustBlockStretchAction> move = CVyCustBlockStretchAction::createObject();
  pair(OdDbBlockStretchAction::createObject(), move);
  const OdArray<OdGePoint3d> frame{OdGePoint3d(0, 0, 0), OdGePoint3d(4, 0, 0), OdGePoint3d(4, 4, 0)};
  move->SetSelectionDefinition(0, &frame, true);
  OdSmartPtr<CVyCustBlockScaleAction> fixed = CVyCustBlockScaleAction::createObject();
  pair(OdDbBlockScaleAction::createObject(), fixed);
  // The second argument tells whether the offset is relative. This one is not, so it is treated
  // like a position and goes from (1, 1, 0) to (3, 4, 0).
  ASSERT_TRUE(fixed->SetBaseOffset(OdGeVector3d(1, 1, 0), false));
  OdSmartPtr<CVyCustBlockScaleAction> relative = CVyCustBlockScaleAction::createObject();
  pair(OdDbBlockScaleAction::createObject(), relative);
  // The same numbers as a relative offset have to come through unchanged, which shows that the
  // flag decides and not the value.
  ASSERT_TRUE(relative->SetBaseOffset(OdGeVector3d(1, 1, 0), true));

  Context steps = context();
  // The order matters: this step writes the base point's own position to the destination, and
  // OnDefinitionDataCreated then shifts the finished definition. Checking (2, 3, 0) in between
  // separates the two effects.
  ASSERT_TRUE(g_basepoint.UpdateDefinitionData(&steps, m_source->getNode(baseNode)));
  expectPoint(m_base->GetDefinedPosition(0), OdGePoint3d(2, 3, 0));
  g_basepoint.OnDefinitionDataCreated(&steps, m_source->getNode(baseNode));

  // The base point is shifted along with the rest, so (2, 3, 0) becomes (4, 6, 0).
  expectPoint(m_base->GetDefinedPosition(0), OdGePoint3d(4, 6, 0));
  expectPoint(point->GetDefinedPosition(0), OdGePoint3d(7, 4, 0));
  expectVector(grip->GetDefinitionOffset(), OdGeVector3d(0.5, 0.25, 0));
  const OdArray<OdGePoint3d> moved = move->GetSelectionDefinition(0);
  // The size is asserted first because the loop below indexes three points.
  ASSERT_EQ(moved.size(), 3u);
  for (unsigned i = 0; i < 3; ++i)
    expectPoint(moved[i], frame[i] + by);
  OdGeVector3d offset;
  // Starting from true makes the EXPECT_FALSE below prove that HasBaseOffset wrote the flag. The
  // second call then starts from false and has to turn it back to true.
  bool dependent = true;
  ASSERT_TRUE(fixed->HasBaseOffset(&offset, &dependent));
  EXPECT_FALSE(dependent);
  expectVector(offset, OdGeVector3d(3, 4, 0));
  ASSERT_TRUE(relative->HasBaseOffset(&offset, &dependent));
  EXPECT_TRUE(dependent);
  expectVector(offset, OdGeVector3d(1, 1, 0));
}

TEST_F(BasepointConverterTest, AReferenceWhoseBasePointNothingDrivesIsTranslatedBackByIt)
{
  const OdUInt64 baseNode = basePoint(OdGePoint3d(2, 3, 0));
  // The block's own instance: no representation.
  {
    Context steps = context();
    ASSERT_TRUE(g_basepoint.UpdateCustomData(&steps, m_source->getNode(baseNode)));
    // Before the translation is worked out, the current position is the origin and not the
    // definition point (2, 3, 0).
    expectPoint(m_base->GetCurrentPosition(0), OdGePoint3d::kOrigin);
    g_basepoint.OnCustomDataCreated(&steps, m_source->getNode(baseNode));
    expectVector(m_base->GetCurrentTranslate(), OdGeVector3d(-2, -3, 0));
  }
  // A representation whose graph leads no edge into the base point.
  m_base->SetCurrentTranslate(OdGeVector3d());
  OdSmartPtr<OdDbBlockPointParameter> other = OdDbBlockPointParameter::createObject();
  const OdUInt64 otherNode = m_source->addNode(other);
  // The edge runs from the base point to the other parameter. It is an outgoing edge, so the base
  // point still counts as undriven. It is added before represent() so that the representation's
  // graph contains it.
  m_source->addEdge(baseNode, otherNode);
  OdDbBlockRepresentationContextPtr representation = represent();
  Context steps = context(representation);
  g_basepoint.OnCustomDataCreated(&steps, m_source->getNode(baseNode));
  // The translation was cleared before this pass, so the value comes from this call and is not
  // left over from the block's own instance.
  expectVector(m_base->GetCurrentTranslate(), OdGeVector3d(-2, -3, 0));
}

// Driven by an edge, with every line's stretch points free: the representation shows the lines
// where the definition has them, so the base point has not moved the block.
TEST_F(BasepointConverterTest, ADrivenBasePointMeasuresTheShiftAtAStretchPointNoActionMoves)
{
  const OdUInt64 baseNode = basePoint(OdGePoint3d(2, 3, 0));
  OdSmartPtr<OdDbBlockPointParameter> driver = OdDbBlockPointParameter::createObject();
  const OdUInt64 driverNode = m_source->addNode(driver);
  // Here the edge leads into the base point, the reverse of the undriven case, and that is what
  // sends the converter to measure the shift.
  m_source->addEdge(driverNode, baseNode);
  OdDbObjectId line;
  {
    OdDbBlockTableRecordPtr block = m_block.safeOpenObject();
    OdDbObjectIteratorPtr it = block->newIterator();
    // The block's graph is empty but the block must hold at least one entity, or there would be no
    // stretch point to measure at.
    ASSERT_FALSE(it->done());
    line = it->objectId();
  }
  // Mapping the line to itself makes it its own counterpart, as in a conversion in place, and
  // gives the converter one original entity to compare with the representation.
  m_objectIds[line] = line;
  OdDbBlockRepresentationContextPtr representation = represent();
  Context steps = context(representation);
  g_basepoint.OnCustomDataCreated(&steps, m_source->getNode(baseNode));
  expectVector(m_base->GetCurrentTranslate(), OdGeVector3d(-2, -3, 0));
}

TEST_F(BasepointConverterTest, TheFakePointFollowsATransformAndCountsNoReferences)
{
  // The object lives on the stack, so neither release() nor a smart pointer letting go of it may
  // delete it.
  FakePointParameter fake;
  fake.SetCurrentPosition(0, OdGePoint3d(1, 2, 0));
  fake.addRef();
  fake.release();
  EXPECT_TRUE(fake.Transform(OdGeMatrix3d().setToTranslation(OdGeVector3d(3, 0, 0)), false));
  // Transform acts on the current position: x goes from 1 to 4 and y stays at 2.
  expectPoint(fake.GetCurrentPosition(0), OdGePoint3d(4, 2, 0));
  {
    CVyCustBlockElementPtr held(&fake);
    // The count is still 1 while a smart pointer holds the object, and the end of this scope must
    // leave it usable.
    EXPECT_EQ(fake.numRefs(), 1);
  }
  EXPECT_EQ(g_basepoint.GetSrcClass(), OdDbBlockBasepointParameter::desc());
  // A null expression is enough here, because the destination class does not depend on the node.
  EXPECT_EQ(g_basepoint.GetDestClass(OdDbEvalExprPtr()), CVyCustBlockBasePointParameter::desc());
  EXPECT_EQ(g_basepoint.GetPriority(), 1u);
  EXPECT_EQ(ElementConverter::GetConverter(OdDbBlockBasepointParameter::desc()).get(), &g_basepoint);
}

// Every stretch point is moved by an action that also lists the base point: the translation comes
// from a scratch evaluation with a point parameter in the base point's place, which leaves the
// converted graph as it was.
TEST_F(BasepointConverterTest, ADrivenBasePointWithEveryStretchPointMovedFallsBackToAScratchEvaluation)
{
  const OdUInt64 baseNode = basePoint(OdGePoint3d(2, 3, 0));
  OdSmartPtr<OdDbBlockPointParameter> driver = OdDbBlockPointParameter::createObject();
  const OdUInt64 driverNode = m_source->addNode(driver);
  m_source->addEdge(driverNode, baseNode);
  OdDbObjectIdArray lines;
  {
    OdDbBlockTableRecordPtr block = m_block.safeOpenObject();
    for (OdDbObjectIteratorPtr it = block->newIterator(); !it->done(); it->step())
      lines.push_back(it->objectId());
  }
  ASSERT_FALSE(lines.isEmpty());
  // With all the block's entities mapped, and all of them given to the move action below, no free
  // stretch point is left to measure the shift at.
  for (const OdDbObjectId& id : lines)
    m_objectIds[id] = id;
  OdSmartPtr<CVyCustBlockMoveAction> move = CVyCustBlockMoveAction::createObject();
  pair(OdDbBlockMoveAction::createObject(), move);
  move->SetEntities(0, lines);
  CVyIntArray elements;
  // Listing the base point among the moved elements ties it to the same action. The scratch
  // evaluation has to put its point parameter in this place for the time it runs.
  elements.push_back(m_base->GetElementId());
  move->SetElements(0, elements);
  // Taken just before the conversion step, so a scratch node left behind or a node lost would show
  // up in the comparison at the end.
  const CVyIntArray before = m_dest->GetAllNodeIds();

  OdDbBlockRepresentationContextPtr representation = represent();
  Context steps = context(representation);
  g_basepoint.OnCustomDataCreated(&steps, m_source->getNode(baseNode));
  // Nothing moves the stand-in for the base point, so the reference is translated back by it.
  expectVector(m_base->GetCurrentTranslate(), OdGeVector3d(-2, -3, 0));
  EXPECT_EQ(m_dest->GetAllNodeIds(), before);
  // Equal node ids alone would not reveal an action still pointing at the scratch parameter, so
  // its element list is compared as well.
  EXPECT_EQ(move->GetElements(0), elements);
}
} // namespace
