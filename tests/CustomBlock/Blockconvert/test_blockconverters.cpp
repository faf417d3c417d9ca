// The parameter and grip converters as the module attaches them, driven by the conversion of a
// block the test builds: each kind's element data, the grips' points, the visibility states.
#include <cmath>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "DbBlockReference.h"
#include "DbBlockTable.h"
#include "DbBlockTableRecord.h"
#include "DynBlockFactory.h"
#include "StaticRxObject.h"
#include "Blockconvert/Converters/VyBlockConvert.h"
#include "Blockconvert/Converters/VyElementConverter.h"
#include "Blockconvert/Converters/VyActionConverters.h"
#include "Blockconvert/Converters/VyGripConverters.h"
#include "Blockconvert/Converters/VyParameterConverters.h"

#include "Custblocks/Database/VyCustBlockLookupParameter.h"
#include "Custblocks/Database/VyCustBlockAlignmentParameter.h"
#include "Custblocks/Database/VyCustBlockFlipParameter.h"
#include "Custblocks/Database/VyCustBlockPolarParameter.h"
#include "Custblocks/Database/VyCustBlockRotationParameter.h"

#include "support/custblocks/custblocktestsupport.h"

using namespace VyCustBlockConverter;

namespace
{
// These objects have static storage, and OdStaticRxObject keeps reference counting from deleting
// them, so the raw pointers handed to the class descriptors stay valid for the whole suite.
// g_dummy is the one converter left out of g_all, because SetUpTestSuite attaches it by hand.
OdStaticRxObject<DummyConverter> g_dummy;
OdStaticRxObject<PointParameterConverter> g_point;
OdStaticRxObject<LinearParameterConverter> g_linear;
OdStaticRxObject<XYParameterConverter> g_xy;
OdStaticRxObject<VisibilityParameterConverter> g_visibility;
OdStaticRxObject<XYGripConverter> g_xyGrip;
OdStaticRxObject<BaseGripConverter> g_baseGrip;
OdStaticRxObject<LinearGripConverter> g_linearGrip;
OdStaticRxObject<VisibilityGripConverter> g_visibilityGrip;
OdStaticRxObject<LookupParameterConverter> g_lookup;
OdStaticRxObject<PolarParameterConverter> g_polar;
OdStaticRxObject<RotationParameterConverter> g_rotation;
OdStaticRxObject<FlipParameterConverter> g_flipParameter;
OdStaticRxObject<AlignmentParameterConverter> g_alignment;
OdStaticRxObject<PolarGripConverter> g_polarGrip;
OdStaticRxObject<RotationGripConverter> g_rotationGrip;
OdStaticRxObject<FlipGripConverter> g_flipGrip;
OdStaticRxObject<LookupGripConverter> g_lookupGrip;
OdStaticRxObject<AlignmentGripConverter> g_alignmentGrip;
OdStaticRxObject<MoveActionConverter> g_move;
OdStaticRxObject<StretchActionConverter> g_stretch;
OdStaticRxObject<PolarStretchActionConverter> g_polarStretch;
OdStaticRxObject<ScaleActionConverter> g_scale;
OdStaticRxObject<RotateActionConverter> g_rotate;
OdStaticRxObject<ArrayActionConverter> g_array;
OdStaticRxObject<FlipActionConverter> g_flip;
OdStaticRxObject<LookupActionConverter> g_lookupAction;

// The converters that attach and detach themselves through InitPE and UninitPE. A new converter
// needs four entries to take part: a static object above, a pointer here, an rxInit in
// SetUpTestSuite and an rxUninit at the mirrored place in TearDownTestSuite. The order here
// differs from the rxInit order, which is fine because the loop over this array runs after the
// last rxInit.
ElementConverter* const g_all[] = {
  &g_point,      &g_linear,       &g_rotation,   &g_polar,        &g_xy,           &g_flipParameter,
  &g_visibility, &g_lookup,       &g_alignment,  &g_move,         &g_stretch,      &g_polarStretch,
  &g_scale,      &g_rotate,       &g_array,      &g_flip,         &g_lookupAction, &g_xyGrip,
  &g_baseGrip,   &g_polarGrip,    &g_linearGrip, &g_rotationGrip, &g_flipGrip,     &g_visibilityGrip,
  &g_lookupGrip, &g_alignmentGrip};

// Key under which a block's evaluation graph is looked up. build uses it to fill the graph, and
// the visibility test uses it to read the source states back, so both must pass the same key.
const OdChar* const kGraphKey = L"ACAD_ENHANCEDBLOCK";

// Compares coordinate by coordinate, so a failure names the axis that is off. The checks do not
// stop the test, and they report a line in this helper, which is why the loops that call it add a
// SCOPED_TRACE to tell their cases apart.
void expectPoint(const OdGePoint3d& actual, const OdGePoint3d& expected)
{
  EXPECT_NEAR(actual.x, expected.x, 1e-9);
  EXPECT_NEAR(actual.y, expected.y, 1e-9);
  EXPECT_NEAR(actual.z, expected.z, 1e-9);
}

class BlockConvertersTest : public noru::test::custblocks::CustBlockTest
{
protected:
  // Runs once for the suite. The order matters: the dynamic block module comes first because its
  // classes are what the converters attach to, then the converter base classes, then the derived
  // ones, since a class descriptor is registered with a parent that must exist already. The
  // converters attach themselves only at the end.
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
    // Attached under the ElementConverter descriptor, so asking a grip expression node for that
    // protocol finds g_dummy. It needs both descriptors and the DummyConverter class registered,
    // so it cannot move above the rxInit calls before it.
    OdDbBlockGripExpr::desc()->addX(ElementConverter::desc(), &g_dummy);
    PointParameterConverter::rxInit();
    LinearParameterConverter::rxInit();
    XYParameterConverter::rxInit();
    VisibilityParameterConverter::rxInit();
    XYGripConverter::rxInit();
    BaseGripConverter::rxInit();
    LinearGripConverter::rxInit();
    VisibilityGripConverter::rxInit();
    LookupParameterConverter::rxInit();
    PolarParameterConverter::rxInit();
    RotationParameterConverter::rxInit();
    FlipParameterConverter::rxInit();
    AlignmentParameterConverter::rxInit();
    PolarGripConverter::rxInit();
    RotationGripConverter::rxInit();
    FlipGripConverter::rxInit();
    LookupGripConverter::rxInit();
    AlignmentGripConverter::rxInit();
    MoveActionConverter::rxInit();
    StretchActionConverter::rxInit();
    PolarStretchActionConverter::rxInit();
    ScaleActionConverter::rxInit();
    RotateActionConverter::rxInit();
    ArrayActionConverter::rxInit();
    FlipActionConverter::rxInit();
    LookupActionConverter::rxInit();
    // By now every converter class has its descriptor. Calling InitPE earlier would let a
    // converter attach itself while its own class was still unregistered.
    for (ElementConverter* c : g_all)
      c->InitPE();
  }
  // Undoes SetUpTestSuite backwards: converters are detached while the descriptors still exist,
  // derived classes are unregistered before their bases, and the dynamic block module goes after
  // the last converter class. Keep the rxUninit list an exact mirror of the rxInit list when
  // adding to either.
  static void TearDownTestSuite()
  {
    for (ElementConverter* c : g_all)
      c->UninitPE();
    LookupActionConverter::rxUninit();
    FlipActionConverter::rxUninit();
    ArrayActionConverter::rxUninit();
    RotateActionConverter::rxUninit();
    ScaleActionConverter::rxUninit();
    PolarStretchActionConverter::rxUninit();
    StretchActionConverter::rxUninit();
    MoveActionConverter::rxUninit();
    AlignmentGripConverter::rxUninit();
    LookupGripConverter::rxUninit();
    FlipGripConverter::rxUninit();
    RotationGripConverter::rxUninit();
    PolarGripConverter::rxUninit();
    AlignmentParameterConverter::rxUninit();
    FlipParameterConverter::rxUninit();
    RotationParameterConverter::rxUninit();
    PolarParameterConverter::rxUninit();
    LookupParameterConverter::rxUninit();
    VisibilityGripConverter::rxUninit();
    LinearGripConverter::rxUninit();
    BaseGripConverter::rxUninit();
    XYGripConverter::rxUninit();
    VisibilityParameterConverter::rxUninit();
    XYParameterConverter::rxUninit();
    LinearParameterConverter::rxUninit();
    PointParameterConverter::rxUninit();
    // Has to run while OdDbBlockGripExpr and ElementConverter are both still registered, and
    // before DummyConverter is unregistered, since g_dummy is an instance of that class.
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
  void SetUp() override { m_db = newDrawing(); }
  void TearDown() override
  {
    // Comes before the release because it needs the database pointer: after release m_db holds
    // null, and graph data kept for this database could no longer be found by it.
    OdDbEvalGraph::forgetDatabase(m_db.get());
    m_db.release();
  }

  // A block of four lines with a graph of the given nodes (added in order; answers their ids)
  // and one reference.
  struct Built
  {
    // Ids a test needs to reach what build made. nodes[i] belongs to the i-th node passed to
    // build, so the link callbacks address nodes by their place in that list. Some tests also fill
    // in block alone, to pass an instance block to updated, which reads nothing else.
    OdDbObjectId block, reference;
    OdArray<OdDbObjectId> lines;
    std::vector<OdUInt64> nodes;
  };
  // Makes the block, adds the nodes, then calls link, then inserts the reference. Nodes refer to
  // one another by graph id, and an id exists only once addNode has returned, so associations
  // between nodes belong in link and not in the code that creates the nodes. Without link the
  // nodes stay unconnected.
  Built build(const std::vector<OdDbEvalExprPtr>& nodes,
              const std::function<void(Built&, OdDbEvalGraph*)>& link = nullptr)
  {
    OdDynBlockFactory factory(m_db);
    Built b;
    // The counter keeps block names apart when one test builds several blocks in the same drawing:
    // the first is B1, the next B2.
    b.block = factory.makeEmptyGraphBlock(L"B" + OdString(std::to_string(++m_count).c_str()));
    OdDbBlockTableRecordPtr record = b.block.safeOpenObject(OdDb::kForWrite);
    // Records the entities in block order, so lines[0] is the first one the iterator meets. It
    // runs before link, whose callbacks put these ids into selection sets and visibility states.
    for (OdDbObjectIteratorPtr it = record->newIterator(); !it->done(); it->step())
      b.lines.push_back(it->objectId());
    OdDbEvalGraphPtr graph = OdDbEvalGraph::getGraph(b.block, kGraphKey);
    for (const OdDbEvalExprPtr& node : nodes)
      b.nodes.push_back(graph->addNode(node));
    // At this point b holds the block, the line ids and the node ids; b.reference is still null.
    if (link)
      link(b, graph);
    OdDbBlockTableRecordPtr space = m_db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    OdDbBlockReferencePtr reference = OdDbBlockReference::createObject();
    reference->setBlockTableRecord(b.block);
    b.reference = space->appendOdDbEntity(reference);
    return b;
  }
  // Converts in place; answers the new graph.
  CVyDbCustBlockGraphPtr convert(const Built& b, unsigned* rejectedOut = nullptr)
  {
    // The result is null when the drawing has no storage or the storage has no graph for this
    // block, so callers assert on the pointer before using it. rejectedOut is optional, and a test
    // that leaves it out does not check the number of rejected elements.
    unsigned converted = 0, rejected = 0;
    // The same result code is expected whether or not elements were rejected: the tests that count
    // one rejection go through this line too. A rejected element therefore shows up in the counter
    // and by its absence from the graph, not in the return value.
    EXPECT_EQ(Convert(nullptr, b.block, CVyString(), nullptr, false, nullptr, &converted, &rejected), 5100);
    if (rejectedOut)
      *rejectedOut = rejected;
    OdSmartPtr<CVyDbCustBlockStorage> storage =
      CVyDbCustBlockStorage::GetStorage(m_db, OdDb::kForRead, false);
    OdDbObjectId graphId;
    // The null test comes first so that the storage is not dereferenced when the drawing has none.
    if (storage.isNull() || !storage->GetMasterBlockGraphId(b.block, graphId))
      return CVyDbCustBlockGraphPtr();
    return CVyDbCustBlockGraph::cast(graphId.openObject(OdDb::kForRead).get());
  }
  // The block's own state as the storage evaluates it for its references.
  CVyDbCustBlockGraphPtr updated(const Built& b)
  {
    // Unlike convert, this does not run a conversion and does not read the stored master graph: it
    // asks for the evaluated graph of whichever block is given. The tests call it after convert,
    // on the block a reference has been pointed at, to see the state shown there.
    OdSmartPtr<CVyDbCustBlockStorage> storage =
      CVyDbCustBlockStorage::GetStorage(m_db, OdDb::kForRead, false);
    CVyDbCustBlockGraphPtr graph;
    if (storage.isNull() || !storage->GetUpdatedGraph(b.block, graph))
      return CVyDbCustBlockGraphPtr();
    return graph;
  }
  // A reference in model space to a new anonymous representation of the block whose
  // representation context shows the graph; answers the reference.
  OdDbObjectId showRepresentation(const Built& b, const OdDbEvalGraphPtr& shownGraph)
  {
    // Declared outside the inner scope because it is the one thing needed later. Leaving that
    // scope releases the smart pointers, which closes the block table, both records and the
    // reference opened for writing before the representation context is set on that same
    // reference.
    OdDbObjectId shownReference;
    {
      OdDbBlockTablePtr table = m_db->getBlockTableId().safeOpenObject(OdDb::kForWrite);
      OdDbBlockTableRecordPtr record = OdDbBlockTableRecord::createObject();
      // The database turns this name into a numbered anonymous one when the record is added, so
      // repeated calls in one drawing do not collide.
      record->setName(L"*U");
      const OdDbObjectId representation = table->add(record);
      OdDbDynBlockTableRecord::addAnonymousBlock(b.block, representation);
      OdDbBlockTableRecordPtr space = m_db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
      OdDbBlockReferencePtr reference = OdDbBlockReference::createObject();
      reference->setBlockTableRecord(representation);
      shownReference = space->appendOdDbEntity(reference);
    }
    OdDbBlockRepresentationContextPtr context = OdDbBlockRepresentationContext::createObject();
    // Ties the reference to the source block and to the graph that holds the shown state. Callers
    // make sure that a node in shownGraph has the same id as its counterpart in the source block's
    // graph.
    context->init(shownReference, b.block, shownGraph, false);
    OdDbBlockRepresentationContext::setRepresentationContext(shownReference, context);
    return shownReference;
  }
  // Finds a converted element by the name its source node had, as ids are given out anew by the
  // destination graph. The search stops at the first element of that name, and the cast then gives
  // null if it is of another kind, so names must be unique within a test. To show that an element
  // was rejected, ask for a base class; otherwise a wrong kind would look like absence.
  template <class T>
  static OdSmartPtr<T> named(const CVyDbCustBlockGraphPtr& graph, const OdString& name)
  {
    if (graph.isNull())
      return OdSmartPtr<T>();
    for (int id : graph->GetAllNodeIds()) {
      CVyCustBlockElementPtr element = graph->GetNode(id);
      if (!element.isNull() && element->GetName() == name)
        return T::cast(element.get());
    }
    return OdSmartPtr<T>();
  }

  OdDbDatabasePtr m_db;
  // Starts at 0 for each test, since gtest makes a new fixture object per test; the drawing is new
  // as well, so names cannot clash between tests.
  int m_count = 0;
};

// Creates a source node that belongs to no graph yet. The name is set here because named later
// relies on it to find the converted element.
template <class T>
OdSmartPtr<T> make(const OdString& name)
{
  OdSmartPtr<T> node = T::createObject();
  node->setName(name);
  return node;
}

// The two sides number the corners differently: source components 0 and 1 keep their numbers,
// while 2 and 3 change places. Grip G2 on component 2 is thus expected at destination point 3, and
// G3 on component 3 at point 2.
TEST_F(BlockConvertersTest, XYGripsOnComponentsZeroToThreeLandOnPointsZeroOneThreeTwo)
{
  OdSmartPtr<OdDbBlockXYParameter> xy = make<OdDbBlockXYParameter>(L"XY");
  xy->setDefinitionPoints(OdGePoint3d(0, 0, 0), OdGePoint3d(4, 3, 0));
  std::vector<OdDbEvalExprPtr> nodes{xy};
  const wchar_t* const names[] = {L"G0", L"G1", L"G2", L"G3"};
  for (const wchar_t* name : names)
    nodes.push_back(make<OdDbBlockXYGrip>(name));
  const Built b = build(nodes, [](Built& built, OdDbEvalGraph* graph) {
    OdSmartPtr<OdDbBlockXYParameter> parameter =
      OdDbBlockXYParameter::cast(graph->getNode(built.nodes[0]).get());
    // The link is made from both ends: the parameter records the grip for component c, and the
    // grip records the parameter and the same c. Node 0 is the parameter, so the grip for
    // component c is node c + 1.
    for (int c = 0; c < 4; ++c) {
      parameter->setAssociatedGrip(c, built.nodes[c + 1]);
      OdDbBlockGrip::cast(graph->getNode(built.nodes[c + 1]).get())
        ->setAssociatedParameter(built.nodes[0], c);
    }
  });
  unsigned rejected = 99;
  CVyDbCustBlockGraphPtr graph = convert(b, &rejected);
  ASSERT_FALSE(graph.isNull());
  EXPECT_EQ(rejected, 0u);
  OdSmartPtr<CVyCustBlockXYParameter> dest = named<CVyCustBlockXYParameter>(graph, L"XY");
  ASSERT_FALSE(dest.isNull());
  ASSERT_EQ(dest->GetPointCount(), 4u);
  // Indexed by source component, giving the destination point. The ids compared below are those of
  // the converted elements, not the source graph's node ids.
  const unsigned expected[] = {0, 1, 3, 2};
  for (int c = 0; c < 4; ++c) {
    SCOPED_TRACE(c);
    OdSmartPtr<CVyCustBlockXYGrip> grip = named<CVyCustBlockXYGrip>(graph, names[c]);
    ASSERT_FALSE(grip.isNull());
    EXPECT_EQ(dest->GetGrip(expected[c]), grip->GetElementId());
  }
}

// Per kind, the data its element carries after the conversion.
TEST_F(BlockConvertersTest, EachParameterKindCarriesItsNamesLabelsAndValueSets)
{
  // source is a function so that the nodes are created afresh when the case runs. check returns
  // void, which the ASSERT macros require, and a failed ASSERT leaves only that lambda, so the
  // remaining cases still run.
  struct Case
  {
    const char* what;
    std::function<OdDbEvalExprPtr()> source;
    std::function<void(const CVyDbCustBlockGraphPtr&)> check;
  };
  // The lambdas below capture this value set and the list made from it by reference, so both must
  // live at least as long as the cases array.
  OdDbBlockParamValueSet limits;
  limits.flags =
    OdDbBlockParamValueSet::kIncrement | OdDbBlockParamValueSet::kMin | OdDbBlockParamValueSet::kMax;
  limits.increment = 2.5;
  limits.minimum = 5;
  limits.maximum = 20;
  // The copy keeps the increment, minimum and maximum flags next to the list flag. That is
  // deliberate input: the linear midpoint case expects the list to win and the limits to be
  // dropped.
  OdDbBlockParamValueSet list = limits;
  list.flags |= OdDbBlockParamValueSet::kList;
  list.values = {4, 8};
  const Case cases[] = {
    {"linear from its base point, with limits",
     [&] {
       OdSmartPtr<OdDbBlockLinearParameter> p = make<OdDbBlockLinearParameter>(L"P");
       p->setDefinitionPoints(OdGePoint3d(0, 0, 0), OdGePoint3d(10, 0, 0));
       p->setDistanceName(L"Width");
       p->setDistanceDescription(L"The width");
       p->setOffset(2);
       p->setValueSet(limits);
       p->setChainActions(true);
       p->setShowProperties(false);
       return OdDbEvalExprPtr(p);
     },
     [&](const CVyDbCustBlockGraphPtr& g) {
       OdSmartPtr<CVyCustBlockLinearParameter> d = named<CVyCustBlockLinearParameter>(g, L"P");
       ASSERT_FALSE(d.isNull());
       // No base location was set on the source node, so this pins what the default turns into;
       // the next case sets the midpoint explicitly.
       EXPECT_EQ(d->GetBasePosition(), CVyCustBlockLinearParameter::kStartpoint);
       EXPECT_TRUE(d->IsChain());
       EXPECT_FALSE(d->IsPropertyVisible());
       expectPoint(d->GetDefinedPosition(1), OdGePoint3d(10, 0, 0));
       const CVyCustBlockParameterValueInfo* info = d->GetValueInfo(0);
       ASSERT_NE(info, nullptr);
       EXPECT_EQ(info->GetName(), OdString(L"Width"));
       EXPECT_EQ(info->GetDescription(), OdString(L"The width"));
       // The midpoint moved to the left of base-to-end by the offset.
       expectPoint(info->GetPosition(), OdGePoint3d(5, 2, 0));
       double v = 0;
       EXPECT_TRUE(info->GetIncrement(v));
       EXPECT_DOUBLE_EQ(v, 2.5);
       EXPECT_TRUE(info->GetMimimum(v));
       EXPECT_DOUBLE_EQ(v, 5);
       EXPECT_TRUE(info->GetMaximum(v));
       EXPECT_DOUBLE_EQ(v, 20);
     }},
    {"linear from its midpoint, a list over limits",
     [&] {
       OdSmartPtr<OdDbBlockLinearParameter> p = make<OdDbBlockLinearParameter>(L"P");
       p->setDefinitionPoints(OdGePoint3d(0, 0, 0), OdGePoint3d(10, 0, 0));
       p->setBaseLocation(OdDbBlock2PtParameter::kMidpoint);
       p->setValueSet(list);
       return OdDbEvalExprPtr(p);
     },
     [&](const CVyDbCustBlockGraphPtr& g) {
       OdSmartPtr<CVyCustBlockLinearParameter> d = named<CVyCustBlockLinearParameter>(g, L"P");
       ASSERT_FALSE(d.isNull());
       EXPECT_EQ(d->GetBasePosition(), CVyCustBlockLinearParameter::kMidpoint);
       const CVyCustBlockParameterValueInfo* info = d->GetValueInfo(0);
       ASSERT_NE(info, nullptr);
       OdArray<double> values;
       EXPECT_TRUE(info->GetList(values));
       double v = 0;
       // The source had increment and minimum flags as well as a list, yet neither may be
       // reported. A converter that merely copied each flagged field would pass the list check
       // above and fail here.
       EXPECT_FALSE(info->GetIncrement(v));
       EXPECT_FALSE(info->GetMimimum(v));
     }},
    {"X/Y: each distance its own value set and label",
     [&] {
       OdSmartPtr<OdDbBlockXYParameter> p = make<OdDbBlockXYParameter>(L"P");
       p->setDefinitionPoints(OdGePoint3d(0, 0, 0), OdGePoint3d(4, 6, 0));
       p->setHorizontalName(L"Across");
       p->setVerticalName(L"Up");
       p->setXLabelOffset(1);
       p->setYLabelOffset(1);
       // The two distances get different value sets on purpose: X has the list and Y only the
       // limits, so a converter that swapped them or used one for both would fail the checks
       // below.
       p->setXValueSet(list);
       p->setYValueSet(limits);
       return OdDbEvalExprPtr(p);
     },
     [&](const CVyDbCustBlockGraphPtr& g) {
       OdSmartPtr<CVyCustBlockXYParameter> d = named<CVyCustBlockXYParameter>(g, L"P");
       ASSERT_FALSE(d.isNull());
       const CVyCustBlockParameterValueInfo* x = d->GetValueInfo(0);
       const CVyCustBlockParameterValueInfo* y = d->GetValueInfo(1);
       ASSERT_NE(x, nullptr);
       ASSERT_NE(y, nullptr);
       EXPECT_EQ(x->GetName(), OdString(L"Across"));
       EXPECT_EQ(y->GetName(), OdString(L"Up"));
       OdArray<double> values;
       double v = 0;
       EXPECT_TRUE(x->GetList(values));
       EXPECT_FALSE(y->GetList(values));
       EXPECT_TRUE(y->GetMaximum(v));
       // Horizontal from the base point, below it; vertical from the end point, to its right.
       expectPoint(x->GetPosition(), OdGePoint3d(-2, -1, 0));
       // The end point's x of 4 plus the offset 1 gives 5, and half the height of 6 gives 3. The
       // horizontal label has x -2 because half the width of 4 is taken off the base point, not
       // added to it.
       expectPoint(y->GetPosition(), OdGePoint3d(5, 3, 0));
     }},
    {"point: its name, description and label point",
     [&] {
       OdSmartPtr<OdDbBlockPointParameter> p = make<OdDbBlockPointParameter>(L"P");
       p->setDefinitionPoint(OdGePoint3d(1, 2, 0));
       p->setPositionName(L"Spot");
       p->setPositionDescription(L"Where");
       // A point parameter has its label point stored outright, so the value is expected to arrive
       // unchanged, with no offset worked into it.
       p->setDefinitionLabelPoint(OdGePoint3d(3, 3, 0));
       return OdDbEvalExprPtr(p);
     },
     [&](const CVyDbCustBlockGraphPtr& g) {
       OdSmartPtr<CVyCustBlockPointParameter> d = named<CVyCustBlockPointParameter>(g, L"P");
       ASSERT_FALSE(d.isNull());
       expectPoint(d->GetDefinedPosition(0), OdGePoint3d(1, 2, 0));
       const CVyCustBlockParameterValueInfo* info = d->GetValueInfo(0);
       ASSERT_NE(info, nullptr);
       EXPECT_EQ(info->GetName(), OdString(L"Spot"));
       EXPECT_EQ(info->GetDescription(), OdString(L"Where"));
       expectPoint(info->GetPosition(), OdGePoint3d(3, 3, 0));
     }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The block gets a single node and no links, so what the check sees comes from that node
    // alone.
    const Built b = build({c.source()});
    CVyDbCustBlockGraphPtr graph = convert(b);
    ASSERT_FALSE(graph.isNull());
    c.check(graph);
  }
}

TEST_F(BlockConvertersTest, LabelPointsOfDistancesAndAngles)
{
  // direction is a pointer because no direction (null) and a zero vector are separate inputs, both
  // expected to place the label beside the midpoint.
  struct Case
  {
    OdGePoint3d p0, p1;
    double offset;
    const OdGeVector3d* direction;
    OdGePoint3d expected;
  };
  const OdGeVector3d zero(0, 0, 0);
  // Without a usable direction, (0,0) to (10,0) with offset 2 gives the midpoint (5,0) moved left
  // to (5,2); coincident points move straight up, (1,1) to (1,4). Along X the label is half the
  // signed width back from the first point: width 4 gives x -2 and y -1, while width -4 from x 4
  // gives x 6 and y +1. Along Y it is taken from the second point: height 6 gives (5,3), height -6
  // gives (3,3), with the offset changing side.
  const Case cases[] = {
    {{0, 0, 0}, {10, 0, 0}, 2, nullptr, {5, 2, 0}},
    {{0, 0, 0}, {10, 0, 0}, 2, &zero, {5, 2, 0}},
    {{1, 1, 0}, {1, 1, 0}, 3, nullptr, {1, 4, 0}},
    {{0, 0, 0}, {4, 6, 0}, 1, &OdGeVector3d::kXAxis, {-2, -1, 0}},
    {{4, 0, 0}, {0, 6, 0}, 1, &OdGeVector3d::kXAxis, {6, 1, 0}},
    {{0, 0, 0}, {4, 6, 0}, 1, &OdGeVector3d::kYAxis, {5, 3, 0}},
    {{0, 6, 0}, {4, 0, 0}, 1, &OdGeVector3d::kYAxis, {3, 3, 0}},
  };
  for (const Case& c : cases) {
    // A null direction is traced as -1, since it has no x to print.
    SCOPED_TRACE(::testing::Message()
                 << c.p1.x << "," << c.p1.y << " " << (c.direction ? c.direction->x : -1));
    // The label functions are called directly on a bare destination parameter, so this test needs
    // neither a source block nor a conversion.
    OdSmartPtr<CVyCustBlockLinearParameter> p = CVyCustBlockLinearParameter::createObject();
    p->SetDefinedPosition(0, c.p0);
    p->SetDefinedPosition(1, c.p1);
    expectPoint(GetPointFromOffset(p, c.offset, c.direction), c.expected);
  }
  // With a single point there is no line to be beside: the distance label goes straight up, from
  // (1,2) by 3 to (1,5), and the angle label goes along X, to (4,2).
  OdSmartPtr<CVyCustBlockPointParameter> point = CVyCustBlockPointParameter::createObject();
  point->SetDefinedPosition(0, OdGePoint3d(1, 2, 0));
  expectPoint(GetPointFromOffset(point, 3, nullptr), OdGePoint3d(1, 5, 0));
  expectPoint(GetPointFromAngularOffset(point, 3), OdGePoint3d(4, 2, 0));
  OdSmartPtr<CVyCustBlockLinearParameter> linear = CVyCustBlockLinearParameter::createObject();
  linear->SetDefinedPosition(0, OdGePoint3d(0, 0, 0));
  linear->SetDefinedPosition(1, OdGePoint3d(0, 2, 0));
  // The angle label continues the line past its second point: the direction from (0,0) to (0,2) is
  // up, so offset 1 gives (0,3).
  expectPoint(GetPointFromAngularOffset(linear, 1), OdGePoint3d(0, 3, 0));
  // A null parameter is accepted and gives the origin.
  expectPoint(GetPointFromOffset(nullptr, 1, nullptr), OdGePoint3d::kOrigin);
}

// States carry over by name: the empty one is dropped, the second of a name adds nothing, what
// is visible becomes what is hidden, and a reference shows its state by name.
TEST_F(BlockConvertersTest, VisibilityStatesBecomeHiddenListsByName)
{
  OdSmartPtr<OdDbBlockVisibilityParameter> visibility = make<OdDbBlockVisibilityParameter>(L"V");
  visibility->setVisibilityName(L"Look");
  const Built b = build(
    {visibility, make<OdDbBlockVisibilityGrip>(L"VG"), make<OdDbBlockPointParameter>(L"Other")},
    [](Built& built, OdDbEvalGraph* graph) {
      OdSmartPtr<OdDbBlockVisibilityParameter> v =
        OdDbBlockVisibilityParameter::cast(graph->getNode(built.nodes[0]).get());
      OdDbBlockGrip::cast(graph->getNode(built.nodes[1]).get())->setAssociatedParameter(built.nodes[0], 0);
      v->setAssociatedGrip(built.nodes[1]);
      // The parameter and its grip are visible in every state, so they should never appear in a
      // hidden list. That leaves the Other node as the one element whose visibility differs
      // between states.
      OdArray<OdUInt64> own;
      own.push_back(built.nodes[0]);
      own.push_back(built.nodes[1]);
      OdArray<OdUInt64> all = own;
      all.push_back(built.nodes[2]);
      v->addState(L"Everything", built.lines, all);
      v->addState(L"", OdArray<OdDbObjectId>(), own);
      // This repeat shows none of the lines. If it replaced or merged into the first state of that
      // name, the hidden list checked for state 0 would no longer be empty.
      v->addState(L"Everything", OdArray<OdDbObjectId>(), own);
      v->addState(L"Nothing", OdArray<OdDbObjectId>(), own);
    });
  // A representation whose reference shows the fourth source state, the destination's second.
  OdDbEvalGraphPtr shownGraph = OdDbEvalGraph::createObject();
  OdSmartPtr<OdDbBlockVisibilityParameter> shownNode = make<OdDbBlockVisibilityParameter>(L"V");
  // The shown node repeats the four source states in the same order, so index 3 below means
  // Nothing here as it does in the source.
  for (const auto& st : OdDbBlockVisibilityParameter::cast(
                          OdDbEvalGraph::getGraph(b.block, kGraphKey)->getNode(b.nodes[0]).get())
                          ->states())
    shownNode->addState(st.name, st.visible, st.visibleNodes);
  ASSERT_TRUE(shownNode->setCurrentState(3));
  // The shown node has to carry the id of the node it stands for. Both are the first node added to
  // their graph, and the assertion stops the test if that no longer gives equal ids.
  ASSERT_EQ(shownGraph->addNode(shownNode), b.nodes[0]);
  // Must come before convert, because the conversion itself moves existing references over to the
  // converted block, and the end of this test looks at where this one was moved.
  const OdDbObjectId shownReference = showRepresentation(b, shownGraph);

  CVyDbCustBlockGraphPtr graph = convert(b);
  ASSERT_FALSE(graph.isNull());
  OdSmartPtr<CVyCustBlockVisibilityParameter> dest = named<CVyCustBlockVisibilityParameter>(graph, L"V");
  ASSERT_FALSE(dest.isNull());
  ASSERT_EQ(dest->GetStateCount(), 2u);
  EXPECT_EQ(dest->GetStateName(0), OdString(L"Everything"));
  EXPECT_EQ(dest->GetStateName(1), OdString(L"Nothing"));
  // Everything lists all the lines as visible, so nothing is hidden; Nothing lists none, so the
  // hidden list is as long as the whole block.
  EXPECT_TRUE(dest->GetDefinedHiddenEntities(0).isEmpty());
  EXPECT_EQ(dest->GetDefinedHiddenEntities(1).size(), b.lines.size());
  EXPECT_TRUE(dest->GetHiddenElementIds(0).isEmpty());
  OdSmartPtr<CVyCustBlockPointParameter> other = named<CVyCustBlockPointParameter>(graph, L"Other");
  ASSERT_FALSE(other.isNull());
  const CVyIntArray hidden = dest->GetHiddenElementIds(1);
  ASSERT_EQ(hidden.size(), 1u);
  EXPECT_EQ(hidden[0], other->GetElementId());
  EXPECT_EQ(dest->GetValueInfo(0)->GetName(), OdString(L"Look"));

  // The representation's reference now shows an instance block in the state of that name.
  const OdDbObjectId instance = OdDbBlockReferencePtr(shownReference.safeOpenObject())->blockTableRecord();
  // The reference shows a state other than the block's own, so it must not simply be pointed at
  // the converted source block.
  EXPECT_NE(instance, b.block);
  Built shown;
  shown.block = instance;
  CVyDbCustBlockGraphPtr state = updated(shown);
  OdSmartPtr<CVyCustBlockVisibilityParameter> current = named<CVyCustBlockVisibilityParameter>(state, L"V");
  ASSERT_FALSE(current.isNull());
  // Source state 3 is Nothing. With the empty name and the repeated one gone it is state 1 here,
  // so carrying the index over instead of the name would be wrong.
  EXPECT_EQ(current->GetCurrentState(), 1u);
}

TEST_F(BlockConvertersTest, GripsTakeTheirPointOffsetAndCyclingAndAGripWithoutParameterIsRejected)
{
  OdSmartPtr<OdDbBlockLinearParameter> linear = make<OdDbBlockLinearParameter>(L"P");
  linear->setDefinitionPoints(OdGePoint3d(0, 0, 0), OdGePoint3d(10, 0, 0));
  OdSmartPtr<OdDbBlockLinearGrip> end = make<OdDbBlockLinearGrip>(L"End");
  end->setParamBasePoint(OdGePoint3d(10, 0, 0));
  end->setDefinitionGripOffset(OdGeVector3d(0, 1, 0));
  end->setInsertionCycling(true);
  // The callback below never links this grip to a parameter, which makes it the single rejection
  // expected.
  OdSmartPtr<OdDbBlockLinearGrip> loose = make<OdDbBlockLinearGrip>(L"Loose");
  OdSmartPtr<OdDbBlockXYGrip> ofPoint = make<OdDbBlockXYGrip>(L"OfPoint");
  OdSmartPtr<OdDbBlockPointParameter> point = make<OdDbBlockPointParameter>(L"Pt");
  const Built b = build({linear, end, loose, point, ofPoint}, [](Built& built, OdDbEvalGraph* graph) {
    OdDbBlockLinearParameter::cast(graph->getNode(built.nodes[0]).get())
      ->setAssociatedGrip(1, built.nodes[1]);
    OdDbBlockGrip::cast(graph->getNode(built.nodes[1]).get())->setAssociatedParameter(built.nodes[0], 1);
    // Unlike the linear parameter, a point parameter takes its grip without a component index,
    // having one point only; the grip still names component 0.
    OdDbBlockPointParameter::cast(graph->getNode(built.nodes[3]).get())->setAssociatedGrip(built.nodes[4]);
    OdDbBlockGrip::cast(graph->getNode(built.nodes[4]).get())->setAssociatedParameter(built.nodes[3], 0);
  });
  unsigned rejected = 0;
  CVyDbCustBlockGraphPtr graph = convert(b, &rejected);
  ASSERT_FALSE(graph.isNull());
  EXPECT_EQ(rejected, 1u);
  // Asks for the grip base class, so that a Loose grip converted to some other kind would be
  // noticed as well.
  EXPECT_TRUE(named<CVyCustBlockGrip>(graph, L"Loose").isNull());
  OdSmartPtr<CVyCustBlockLinearGrip> grip = named<CVyCustBlockLinearGrip>(graph, L"End");
  ASSERT_FALSE(grip.isNull());
  // The parameter's point and the grip offset are kept apart: the position stays (10,0,0), not
  // (10,1,0), and the offset of 1 in y is checked on its own.
  expectPoint(grip->GetDefindedPosition(), OdGePoint3d(10, 0, 0));
  EXPECT_NEAR(grip->GetDefinitionOffset().y, 1.0, 1e-12);
  EXPECT_TRUE(grip->IsInsertionPointCyclingEnabled());
  EXPECT_EQ(grip->GetParameter(), named<CVyCustBlockLinearParameter>(graph, L"P")->GetElementId());
  // A point parameter's X/Y grip becomes a base grip.
  EXPECT_FALSE(named<CVyCustBlockBaseGrip>(graph, L"OfPoint").isNull());
}

// Which point of its parameter a move or stretch action follows: the one its delta connections
// are bound to, names compared without regard to case; a one-point parameter's only point.
TEST_F(BlockConvertersTest, AMoveActionFollowsThePointItsDeltasAreBoundTo)
{
  // point is looked at before xy when the parameter is built. A null deltaX or deltaY means that
  // the connection is left unbound, and expected is the index of the followed point in the
  // destination parameter.
  struct Case
  {
    const char* what;
    bool xy;    // an X/Y parameter, else linear
    bool point; // a point parameter
    const wchar_t* deltaX;
    const wchar_t* deltaY;
    bool stretch;
    int expected;
  };
  // A linear parameter gives point 1 if X is bound to the end and otherwise 0. For X/Y both deltas
  // bound to the end give 1, X alone 2, Y alone 3 and neither 0. The one-point case binds the end
  // delta too, and must still give 0 because there is no second point.
  const Case cases[] = {
    {"one point", false, true, L"EndXDelta", nullptr, false, 0},
    {"linear, bound to the end", false, false, L"EndXDelta", nullptr, false, 1},
    {"linear, lower case", false, false, L"endxdelta", nullptr, true, 1},
    {"linear, bound elsewhere", false, false, L"BaseXDelta", nullptr, false, 0},
    {"linear, unbound", false, false, nullptr, nullptr, true, 0},
    {"X/Y, both", true, false, L"EndXDelta", L"EndYDelta", false, 1},
    {"X/Y, X alone", true, false, L"EndXDelta", nullptr, false, 2},
    {"X/Y, Y alone", true, false, nullptr, L"EndYDelta", true, 3},
    {"X/Y, neither", true, false, nullptr, nullptr, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OdDbEvalExprPtr parameter;
    if (c.point)
      parameter = make<OdDbBlockPointParameter>(L"P");
    else if (c.xy)
      parameter = make<OdDbBlockXYParameter>(L"P");
    else
      parameter = make<OdDbBlockLinearParameter>(L"P");
    // The two branches create different smart pointer types, so the stretch action is converted to
    // the move action pointer for the conditional to have one type.
    OdSmartPtr<OdDbBlockMoveAction> action =
      c.stretch ? OdSmartPtr<OdDbBlockMoveAction>(make<OdDbBlockStretchAction>(L"A"))
                : make<OdDbBlockMoveAction>(L"A");
    const Built b = build({parameter, action}, [&](Built& built, OdDbEvalGraph* graph) {
      OdSmartPtr<OdDbBlockAction> a = OdDbBlockAction::cast(graph->getNode(built.nodes[1]).get());
      a->setParameter(built.nodes[0]);
      if (c.deltaX)
        a->bindConnection(L"DeltaX", built.nodes[0], c.deltaX);
      // The connection is bound as deltay while the X one is bound as DeltaX, so the connection's
      // own name is also tested without regard to case, not just the name it is bound to.
      if (c.deltaY)
        a->bindConnection(L"deltay", built.nodes[0], c.deltaY);
    });
    unsigned rejected = 0;
    CVyDbCustBlockGraphPtr graph = convert(b, &rejected);
    EXPECT_EQ(rejected, 0u);
    OdSmartPtr<CVyCustBlockAction> dest = named<CVyCustBlockAction>(graph, L"A");
    ASSERT_FALSE(dest.isNull());
    // Asserts the owner as well as the point index, as an index means nothing without the
    // parameter it counts in.
    EXPECT_EQ(dest->GetParameter(), named<CVyCustBlockParameter>(graph, L"P")->GetElementId());
    EXPECT_EQ(dest->GetParameterPointIndex(), c.expected);
  }
}

TEST_F(BlockConvertersTest, ActionsCarryTheirOwnDataAndOneWithoutParameterIsRejected)
{
  OdSmartPtr<OdDbBlockLinearParameter> linear = make<OdDbBlockLinearParameter>(L"P");
  linear->setDefinitionPoints(OdGePoint3d(0, 0, 0), OdGePoint3d(10, 0, 0));
  OdSmartPtr<OdDbBlockStretchAction> stretch = make<OdDbBlockStretchAction>(L"Stretch");
  // Source distance type 5 is expected to arrive as kDistanceY, and the -1 given to the move
  // action below as kDistanceXY.
  stretch->setDistanceType(5);
  stretch->setDistanceMultiplier(2);
  stretch->setAngleOffset(0.5);
  // Two points describe a rectangle by opposite corners, so the selection must not be reported as
  // a polygon. The polar stretch test gives three points and expects the opposite.
  OdArray<OdGePoint3d> frame;
  frame.push_back(OdGePoint3d(8, -1, 0));
  frame.push_back(OdGePoint3d(12, 6, 0));
  stretch->setFrame(frame);
  OdSmartPtr<OdDbBlockMoveAction> move = make<OdDbBlockMoveAction>(L"Move");
  move->setDistanceType(-1);
  OdSmartPtr<OdDbBlockArrayAction> array = make<OdDbBlockArrayAction>(L"Array");
  // Negative on purpose, while the row offset is usable, so one action shows both a refused and an
  // accepted spacing.
  array->setColumnOffset(-3);
  array->setRowOffset(4);
  OdSmartPtr<OdDbBlockScaleAction> dependent = make<OdDbBlockScaleAction>(L"Dependent");
  dependent->setDependent(true);
  dependent->setBasePointOffset(OdGeVector3d(1, 2, 0));
  OdSmartPtr<OdDbBlockScaleAction> independent = make<OdDbBlockScaleAction>(L"Independent");
  independent->setDependent(false);
  independent->setBasePoint(OdGePoint3d(5, 6, 0));
  OdSmartPtr<OdDbBlockMoveAction> loose = make<OdDbBlockMoveAction>(L"Loose");
  const Built b = build(
    {linear, stretch, move, array, dependent, independent, loose}, [](Built& built, OdDbEvalGraph* graph) {
      // Nodes 1 to 5 are the stretch, move, array and two scale actions. Node 6, Loose, is left
      // without a parameter and is the one rejection counted.
      for (int i = 1; i <= 5; ++i)
        OdDbBlockAction::cast(graph->getNode(built.nodes[i]).get())->setParameter(built.nodes[0]);
      OdSmartPtr<OdDbBlockStretchAction> s =
        OdDbBlockStretchAction::cast(graph->getNode(built.nodes[1]).get());
      OdArray<OdDbObjectId> selection;
      // The same line is both selected and stretched. It is expected once in the converted set,
      // together with its point indices.
      selection.push_back(built.lines[0]);
      s->setEntitySelectionSet(selection);
      OdArray<OdDbObjectId> stretched;
      stretched.push_back(built.lines[0]);
      s->setStretchEntities(stretched);
      OdArray<int> points;
      points.push_back(1);
      s->setStretchPointIndices(0, points);
      s->setDisplayLocation(OdGePoint3d(1, 1, 0));
      // Of several actions on one parameter, the last one handled places its icon.
      OdDbBlockAction::cast(graph->getNode(built.nodes[5]).get())->setDisplayLocation(OdGePoint3d(7, 7, 0));
    });
  unsigned rejected = 0;
  CVyDbCustBlockGraphPtr graph = convert(b, &rejected);
  ASSERT_FALSE(graph.isNull());
  EXPECT_EQ(rejected, 1u);
  EXPECT_TRUE(named<CVyCustBlockAction>(graph, L"Loose").isNull());

  OdSmartPtr<CVyCustBlockStretchAction> s = named<CVyCustBlockStretchAction>(graph, L"Stretch");
  ASSERT_FALSE(s.isNull());
  double multiplier = 0, angle = 0;
  // Starts at a value other than the expected one, so a call that left the output untouched would
  // fail the check. type is reset before the move action for the same reason.
  CVyCustBlockAction::DistanceType type = CVyCustBlockAction::kDistanceXY;
  ASSERT_TRUE(s->HasAngleOffsetAndDistanceMultiplier(&multiplier, &angle, &type));
  EXPECT_EQ(type, CVyCustBlockAction::kDistanceY);
  EXPECT_DOUBLE_EQ(multiplier, 2.0);
  EXPECT_FALSE(s->IsPolygonSelection(0));
  OdArray<CVyIntArray> indices;
  const OdDbObjectIdArray entities = s->GetEntities(0, &indices);
  ASSERT_EQ(entities.size(), 1u);
  EXPECT_EQ(entities[0], b.lines[0]);
  ASSERT_EQ(indices.size(), 1u);
  CVyIntArray one;
  one.push_back(1);
  EXPECT_EQ(indices[0], one);
  // The stretch action also gave a display location, (1,1), and node 5 replaced it, so the order
  // in which actions are handled decides the result.
  expectPoint(named<CVyCustBlockParameter>(graph, L"P")->GetActivityIconPosition(), OdGePoint3d(7, 7, 0));
  type = CVyCustBlockAction::kDistanceY;
  // Outputs the caller does not want may be passed as null.
  ASSERT_TRUE(named<CVyCustBlockMoveAction>(graph, L"Move")
                ->HasAngleOffsetAndDistanceMultiplier(nullptr, nullptr, &type));
  EXPECT_EQ(type, CVyCustBlockAction::kDistanceXY);

  OdSmartPtr<CVyCustBlockArrayAction> a = named<CVyCustBlockArrayAction>(graph, L"Array");
  ASSERT_FALSE(a.isNull());
  // A spacing of no use for repeating (here a negative one) is refused and the default stays.
  const double defaultSpacing = CVyCustBlockArrayAction::createObject()->GetColumnDistance();
  // The default is read from a new array action and not written as a number, so the test keeps
  // holding if that default changes.
  EXPECT_DOUBLE_EQ(a->GetColumnDistance(), defaultSpacing);
  EXPECT_DOUBLE_EQ(a->GetRowDistance(), 4.0);

  OdGeVector3d offset;
  bool dependentFlag = false;
  // One vector output serves both kinds: for a dependent scale it is the offset (1,2,0), for an
  // independent one the base point (5,6,0) itself. The flag tells which, so a caller must read the
  // two together.
  ASSERT_TRUE(named<CVyCustBlockScaleAction>(graph, L"Dependent")->HasBaseOffset(&offset, &dependentFlag));
  EXPECT_TRUE(dependentFlag);
  EXPECT_DOUBLE_EQ(offset.y, 2.0);
  ASSERT_TRUE(named<CVyCustBlockScaleAction>(graph, L"Independent")->HasBaseOffset(&offset, &dependentFlag));
  EXPECT_FALSE(dependentFlag);
  EXPECT_DOUBLE_EQ(offset.x, 5.0);
  EXPECT_DOUBLE_EQ(offset.y, 6.0);
}

// The lookup table moves into the lookup parameter: its states from the lookup column, each
// input column's cells typed as the value its parameter holds.
TEST_F(BlockConvertersTest, TheLookupTableIsRebuiltWithTypedCells)
{
  OdSmartPtr<OdDbBlockLookUpParameter> lookup = make<OdDbBlockLookUpParameter>(L"Lookup");
  lookup->setLookupName(L"Size");
  OdSmartPtr<OdDbBlockLinearParameter> linear = make<OdDbBlockLinearParameter>(L"Linear");
  linear->setDefinitionPoints(OdGePoint3d(0, 0, 0), OdGePoint3d(10, 0, 0));
  OdSmartPtr<OdDbBlockVisibilityParameter> visibility = make<OdDbBlockVisibilityParameter>(L"Vis");
  visibility->addState(L"A", OdArray<OdDbObjectId>());
  visibility->addState(L"B", OdArray<OdDbObjectId>());
  OdSmartPtr<OdDbBlockPointParameter> point = make<OdDbBlockPointParameter>(L"Point");
  OdSmartPtr<OdDbBlockLookupAction> action = make<OdDbBlockLookupAction>(L"Table");
  const Built b = build({lookup, linear, visibility, point, action}, [](Built& built, OdDbEvalGraph* graph) {
    OdSmartPtr<OdDbBlockLookupAction> a = OdDbBlockLookupAction::cast(graph->getNode(built.nodes[4]).get());
    // The lookup column is the one that is not an input. Its cells become the state names, its
    // unmatched text the unmatched state name, and forbidding unmatched makes the destination
    // parameter read-only.
    OdDbBlockLookupAction::Column state;
    state.parameter = built.nodes[0];
    state.isInput = false;
    state.unmatched = L"Custom";
    state.allowUnmatched = false;
    a->addColumn(state);
    a->addColumn({built.nodes[1], L"Distance", true});
    a->addColumn({built.nodes[2], L"Visibility", true});
    // Written in lower case to show that the connection name is matched without regard to case; it
    // selects value index 2 of the point parameter, as the parameter id check below expects.
    a->addColumn({built.nodes[3], L"updatedy", true});
    // Cells are text in the source. The first row tests a number with a unit after it and a state
    // name in the other case; the second tests a name that is no state and text that is no number.
    a->addRow({L"Small", L"10 mm", L"b", L"3.5"});
    a->addRow({L"Big", L"20", L"nope", L"x"});
    // This edge is what ties the action to the lookup parameter. The next test has the same edge
    // suppressed and expects the action to be rejected.
    graph->addEdge(built.nodes[0], built.nodes[4]);
  });
  unsigned rejected = 0;
  CVyDbCustBlockGraphPtr graph = convert(b, &rejected);
  ASSERT_FALSE(graph.isNull());
  EXPECT_EQ(rejected, 0u);
  OdSmartPtr<CVyCustBlockLookupParameter> dest = named<CVyCustBlockLookupParameter>(graph, L"Lookup");
  ASSERT_FALSE(dest.isNull());
  EXPECT_EQ(named<CVyCustBlockAction>(graph, L"Table")->GetParameter(), dest->GetElementId());
  ASSERT_EQ(dest->GetStateCount(), 2u);
  EXPECT_EQ(dest->GetStateName(0), OdString(L"Small"));
  EXPECT_EQ(dest->GetStateName(1), OdString(L"Big"));
  EXPECT_EQ(dest->GetUnmatchedStateName(), OdString(L"Custom"));
  EXPECT_TRUE(dest->IsReadOnly());
  // Destination columns count the inputs only, so source column 1 is column 0 here. The pair holds
  // the element id and the index of the value within that parameter.
  EXPECT_EQ(dest->GetParameterId(0),
            std::make_pair(named<CVyCustBlockParameter>(graph, L"Linear")->GetElementId(), 0));
  EXPECT_EQ(dest->GetParameterId(2),
            std::make_pair(named<CVyCustBlockParameter>(graph, L"Point")->GetElementId(), 2));
  struct Cell
  {
    unsigned column, row;
    int type;
    double value;
  };
  // The text "10 mm" becomes 10, and "x" becomes 0. In the visibility column "b" finds state B at
  // index 1, and "nope", which matches no state, becomes -1.
  const Cell cells[] = {{0, 0, 0, 10.0},  {0, 1, 0, 20.0}, {1, 0, 5010, 1},
                        {1, 1, 5010, -1}, {2, 0, 0, 3.5},  {2, 1, 0, 0.0}};
  for (const Cell& c : cells) {
    SCOPED_TRACE(::testing::Message() << c.column << "," << c.row);
    OdResBufPtr value = dest->GetParameterValue(c.column, c.row);
    ASSERT_FALSE(value.isNull());
    // The cells of the visibility column are checked for their result type and read as integers;
    // the others are read as doubles, without a check of their type.
    if (c.type == 5010) {
      EXPECT_EQ(value->restype(), 5010);
      EXPECT_EQ(value->getInt32(), static_cast<OdInt32>(c.value));
    } else {
      EXPECT_DOUBLE_EQ(value->getDouble(), c.value);
    }
  }
}

// Without an edge in use from a lookup parameter the action has nothing to drive and goes.
TEST_F(BlockConvertersTest, ALookupActionFedOnlyThroughASuppressedEdgeIsRejected)
{
  // The last argument suppresses the edge: it exists in the graph but must not count as a link
  // between the parameter and the action.
  const Built b =
    build({make<OdDbBlockLookUpParameter>(L"Lookup"), make<OdDbBlockLookupAction>(L"Table")},
          [](Built& built, OdDbEvalGraph* graph) { graph->addEdge(built.nodes[0], built.nodes[1], true); });
  unsigned rejected = 0;
  CVyDbCustBlockGraphPtr graph = convert(b, &rejected);
  EXPECT_EQ(rejected, 1u);
  EXPECT_TRUE(named<CVyCustBlockAction>(graph, L"Table").isNull());
  // The parameter itself survives the rejection of its action, just without states.
  EXPECT_EQ(named<CVyCustBlockLookupParameter>(graph, L"Lookup")->GetStateCount(), 0u);
}

// The kinds whose points differ from their source's: rotation, flip; and the few fields of
// polar and alignment parameters.
TEST_F(BlockConvertersTest, RotationFlipPolarAndAlignmentParametersTakeTheirOwnPoints)
{
  OdSmartPtr<OdDbBlockRotationParameter> rotation = make<OdDbBlockRotationParameter>(L"Rotation");
  rotation->setDefinitionPoints(OdGePoint3d(0, 0, 0), OdGePoint3d(0, 5, 0));
  // This point is 3 from the centre while the end point is 5 away. The destination keeps both on
  // one circle, so the test below checks only the direction of the end point, not its distance.
  rotation->setDefinitionBaseAnglePoint(OdGePoint3d(3, 0, 0));
  rotation->setOffset(2);
  OdSmartPtr<OdDbBlockRotationGrip> turn = make<OdDbBlockRotationGrip>(L"Turn");
  OdSmartPtr<OdDbBlockFlipParameter> flip = make<OdDbBlockFlipParameter>(L"Flip");
  flip->setDefinitionPoints(OdGePoint3d(0, 0, 0), OdGePoint3d(2, 1, 0));
  flip->setBaseStateLabel(L"Not flipped");
  flip->setFlippedStateLabel(L"Flipped");
  flip->setFlipLabel(L"Mirror");
  OdSmartPtr<OdDbBlockPolarParameter> polar = make<OdDbBlockPolarParameter>(L"Polar");
  polar->setDefinitionPoints(OdGePoint3d(0, 0, 0), OdGePoint3d(4, 0, 0));
  polar->setDistanceName(L"Reach");
  // The rotation grip's element is also called Turn. The two do not clash, because named compares
  // element names and this is the name of a value.
  polar->setAngleName(L"Turn");
  polar->setOffset(1);
  OdSmartPtr<OdDbBlockAlignmentParameter> alignment = make<OdDbBlockAlignmentParameter>(L"Align");
  alignment->setAlignPerpendicular(true);
  const Built b = build({rotation, turn, flip, polar, alignment}, [](Built& built, OdDbEvalGraph* graph) {
    OdDbBlockRotationParameter::cast(graph->getNode(built.nodes[0]).get())
      ->setAssociatedGrip(1, built.nodes[1]);
    OdDbBlockGrip::cast(graph->getNode(built.nodes[1]).get())->setAssociatedParameter(built.nodes[0], 1);
  });
  CVyDbCustBlockGraphPtr graph = convert(b);
  ASSERT_FALSE(graph.isNull());

  OdSmartPtr<CVyCustBlockRotationParameter> r = named<CVyCustBlockRotationParameter>(graph, L"Rotation");
  ASSERT_FALSE(r.isNull());
  // The end point and its grip are point 2 (on the circle the destination keeps its points on);
  // point 1 is the base angle point, without a grip.
  expectPoint(r->GetDefinedPosition(1), OdGePoint3d(3, 0, 0));
  EXPECT_NEAR(r->GetDefinedPosition(2).x, 0.0, 1e-9);
  // With x near 0 and y positive, the point lies straight above the centre, as the source end
  // point (0,5) does.
  EXPECT_GT(r->GetDefinedPosition(2).y, 0.0);
  EXPECT_EQ(r->GetGrip(1), 0);
  // The grip was attached to component 1 in the source, so the conversion has to renumber it along
  // with its point.
  EXPECT_EQ(r->GetGrip(2), named<CVyCustBlockGrip>(graph, L"Turn")->GetElementId());
  // The label: the base angle point moved by the offset away from the centre.
  expectPoint(r->GetValueInfo(0)->GetPosition(), OdGePoint3d(5, 0, 0));

  OdSmartPtr<CVyCustBlockFlipParameter> f = named<CVyCustBlockFlipParameter>(graph, L"Flip");
  ASSERT_FALSE(f.isNull());
  // Point 2 does not exist in the source: it is the second point (2,1) mirrored through the first,
  // which here is the origin.
  expectPoint(f->GetDefinedPosition(2), OdGePoint3d(-2, -1, 0));
  EXPECT_EQ(f->GetNotFlippedStateName(), OdString(L"Not flipped"));
  EXPECT_EQ(f->GetValueInfo(0)->GetName(), OdString(L"Mirror"));

  OdSmartPtr<CVyCustBlockPolarParameter> p = named<CVyCustBlockPolarParameter>(graph, L"Polar");
  ASSERT_FALSE(p.isNull());
  EXPECT_EQ(p->GetValueInfo(1)->GetName(), OdString(L"Turn"));
  expectPoint(p->GetValueInfo(0)->GetPosition(), OdGePoint3d(2, 1, 0));
  // Distance and angle share one label point: the midpoint (2,0) of the polar line moved left by
  // the offset 1.
  expectPoint(p->GetValueInfo(1)->GetPosition(), OdGePoint3d(2, 1, 0));

  OdSmartPtr<CVyCustBlockAlignmentParameter> a = named<CVyCustBlockAlignmentParameter>(graph, L"Align");
  ASSERT_FALSE(a.isNull());
  EXPECT_EQ(a->GetAlignmentType(), CVyCustBlockAlignmentParameter::kPerpendicular);
}

// A flip state of exactly 1 is flipped, in the state a representation's references show.
TEST_F(BlockConvertersTest, OnlyFlipStateOneIsFlipped)
{
  // State 2 is there to tell a comparison with 1 from a plain test for non-zero, which would treat
  // it as flipped. Each pass builds its own block in the same drawing.
  for (const int state : {0, 1, 2}) {
    SCOPED_TRACE(state);
    OdSmartPtr<OdDbBlockFlipParameter> flip = make<OdDbBlockFlipParameter>(L"Flip");
    flip->setDefinitionPoints(OdGePoint3d(0, 0, 0), OdGePoint3d(2, 1, 0));
    const Built b = build({flip});
    // The representation shows the flip in the given state.
    OdDbEvalGraphPtr shownGraph = OdDbEvalGraph::createObject();
    OdSmartPtr<OdDbBlockFlipParameter> shownNode = make<OdDbBlockFlipParameter>(L"Flip");
    shownNode->setDefinitionPoints(OdGePoint3d(0, 0, 0), OdGePoint3d(2, 1, 0));
    // Only the representation gets this state. The block's own flip node is left at its default,
    // so the result must come from what the reference shows.
    shownNode->setFlipState(state);
    // As in the visibility test, the shown node must have the id of the source node it stands for.
    ASSERT_EQ(shownGraph->addNode(shownNode), b.nodes[0]);
    const OdDbObjectId shownReference = showRepresentation(b, shownGraph);
    ASSERT_FALSE(convert(b).isNull());
    Built shown;
    // Read after the conversion, because the conversion may have given the reference another
    // block. The state is then evaluated for whichever block it now names.
    shown.block = OdDbBlockReferencePtr(shownReference.safeOpenObject())->blockTableRecord();
    OdSmartPtr<CVyCustBlockFlipParameter> f = named<CVyCustBlockFlipParameter>(updated(shown), L"Flip");
    ASSERT_FALSE(f.isNull());
    EXPECT_EQ(f->IsCurrentFlipped(), state == 1);
  }
}

// A polar stretch: what stretches comes first in set 0 with its points, then the rest of the
// selection; what only rotates goes to set 1 unless set 0 has it, repeats kept.
TEST_F(BlockConvertersTest, APolarStretchSplitsWhatStretchesFromWhatOnlyRotates)
{
  OdSmartPtr<OdDbBlockPolarParameter> polar = make<OdDbBlockPolarParameter>(L"P");
  polar->setDefinitionPoints(OdGePoint3d(0, 0, 0), OdGePoint3d(10, 0, 0));
  OdSmartPtr<OdDbBlockPolarStretchAction> action = make<OdDbBlockPolarStretchAction>(L"PS");
  action->setDistanceMultiplier(3);
  const Built b = build({polar, action}, [](Built& built, OdDbEvalGraph* graph) {
    OdSmartPtr<OdDbBlockPolarStretchAction> a =
      OdDbBlockPolarStretchAction::cast(graph->getNode(built.nodes[1]).get());
    a->setParameter(built.nodes[0]);
    // Only the X delta is bound. That is enough for a polar parameter to follow its end point,
    // index 1 below, whereas an X/Y parameter would give 2 for the same binding.
    a->bindConnection(L"DeltaX", built.nodes[0], L"EndXDelta");
    // The block holds one line: it is selected, stretched and listed as rotating only.
    OdArray<OdDbObjectId> selection;
    selection.push_back(built.lines[0]);
    a->setEntitySelectionSet(selection);
    OdArray<OdDbObjectId> stretched;
    stretched.push_back(built.lines[0]);
    a->setStretchEntities(stretched);
    OdArray<int> points;
    points.push_back(0);
    a->setStretchPointIndices(0, points);
    OdArray<OdDbObjectId> rotateOnly;
    rotateOnly.push_back(built.lines[0]);
    a->setRotateOnlySelectionSet(rotateOnly);
    OdArray<OdUInt64> rotateOnlyElements;
    // Listed twice on purpose, to show that repeats in the element list are carried over and not
    // merged.
    rotateOnlyElements.push_back(built.nodes[0]);
    rotateOnlyElements.push_back(built.nodes[0]);
    a->setRotateOnlyElementSelectionSet(rotateOnlyElements);
    OdArray<OdGePoint3d> frame;
    // Three points, so the frame is taken as a polygon, unlike the two-corner frame of the plain
    // stretch action.
    frame.push_back(OdGePoint3d(8, -1, 0));
    frame.push_back(OdGePoint3d(12, -1, 0));
    frame.push_back(OdGePoint3d(12, 6, 0));
    a->setFrame(frame);
  });
  unsigned rejected = 0;
  CVyDbCustBlockGraphPtr graph = convert(b, &rejected);
  ASSERT_FALSE(graph.isNull());
  EXPECT_EQ(rejected, 0u);
  OdSmartPtr<CVyCustBlockPolarStretchAction> dest = named<CVyCustBlockPolarStretchAction>(graph, L"PS");
  ASSERT_FALSE(dest.isNull());
  EXPECT_EQ(dest->GetParameterPointIndex(), 1);
  double multiplier = 0;
  CVyCustBlockAction::DistanceType type = CVyCustBlockAction::kDistanceY;
  ASSERT_TRUE(dest->HasAngleOffsetAndDistanceMultiplier(&multiplier, nullptr, &type));
  EXPECT_DOUBLE_EQ(multiplier, 3.0);
  EXPECT_EQ(type, CVyCustBlockAction::kDistanceXY);
  OdArray<CVyIntArray> indices;
  const OdDbObjectIdArray main = dest->GetEntities(0, &indices);
  // The line is in both the selection and the stretch list, yet must be entered once, with the
  // point index it was given as a stretching entity.
  ASSERT_EQ(main.size(), 1u);
  ASSERT_EQ(indices.size(), 1u);
  ASSERT_EQ(indices[0].size(), 1u);
  EXPECT_EQ(indices[0][0], 0);
  // The line stretches, so it does not also only rotate; the parameter, twice, only rotates.
  EXPECT_TRUE(dest->GetEntities(1).isEmpty());
  const CVyIntArray rotating = dest->GetElements(1);
  ASSERT_EQ(rotating.size(), 2u);
  EXPECT_EQ(rotating[0], named<CVyCustBlockParameter>(graph, L"P")->GetElementId());
  EXPECT_TRUE(dest->IsPolygonSelection(0));
}
} // namespace
