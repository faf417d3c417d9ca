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
#include "VyBlockConvert.h"
#include "VyElementConverter.h"
#include "VyGripConverters.h"
#include "VyParameterConverters.h"

#include "../Custblocks/custblocktestsupport.h"

using namespace VyCustBlockConverter;

namespace
{
OdStaticRxObject<DummyConverter> g_dummy;
OdStaticRxObject<PointParameterConverter> g_point;
OdStaticRxObject<LinearParameterConverter> g_linear;
OdStaticRxObject<XYParameterConverter> g_xy;
OdStaticRxObject<VisibilityParameterConverter> g_visibility;
OdStaticRxObject<XYGripConverter> g_xyGrip;
OdStaticRxObject<BaseGripConverter> g_baseGrip;
OdStaticRxObject<LinearGripConverter> g_linearGrip;
OdStaticRxObject<VisibilityGripConverter> g_visibilityGrip;

ElementConverter* const g_all[] = {&g_point, &g_linear, &g_xy, &g_visibility,
                                   &g_xyGrip, &g_baseGrip, &g_linearGrip, &g_visibilityGrip};

const OdChar* const kGraphKey = L"ACAD_ENHANCEDBLOCK";

void expectPoint(const OdGePoint3d& actual, const OdGePoint3d& expected)
{
  EXPECT_NEAR(actual.x, expected.x, 1e-9);
  EXPECT_NEAR(actual.y, expected.y, 1e-9);
  EXPECT_NEAR(actual.z, expected.z, 1e-9);
}

class BlockConvertersTest : public noru::test::custblocks::CustBlockTest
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
    OdDbBlockGripExpr::desc()->addX(ElementConverter::desc(), &g_dummy);
    PointParameterConverter::rxInit();
    LinearParameterConverter::rxInit();
    XYParameterConverter::rxInit();
    VisibilityParameterConverter::rxInit();
    XYGripConverter::rxInit();
    BaseGripConverter::rxInit();
    LinearGripConverter::rxInit();
    VisibilityGripConverter::rxInit();
    for (ElementConverter* c : g_all)
      c->InitPE();
  }
  static void TearDownTestSuite()
  {
    for (ElementConverter* c : g_all)
      c->UninitPE();
    VisibilityGripConverter::rxUninit();
    LinearGripConverter::rxUninit();
    BaseGripConverter::rxUninit();
    XYGripConverter::rxUninit();
    VisibilityParameterConverter::rxUninit();
    XYParameterConverter::rxUninit();
    LinearParameterConverter::rxUninit();
    PointParameterConverter::rxUninit();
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
    OdDbEvalGraph::forgetDatabase(m_db.get());
    m_db.release();
  }

  // A block of four lines with a graph of the given nodes (added in order; answers their ids)
  // and one reference.
  struct Built
  {
    OdDbObjectId block, reference;
    OdArray<OdDbObjectId> lines;
    std::vector<OdUInt64> nodes;
  };
  Built build(const std::vector<OdDbEvalExprPtr>& nodes,
              const std::function<void(Built&, OdDbEvalGraph*)>& link = nullptr)
  {
    OdDynBlockFactory factory(m_db);
    Built b;
    b.block = factory.makeEmptyGraphBlock(L"B" + OdString(std::to_string(++m_count).c_str()));
    OdDbBlockTableRecordPtr record = b.block.safeOpenObject(OdDb::kForWrite);
    for (OdDbObjectIteratorPtr it = record->newIterator(); !it->done(); it->step())
      b.lines.push_back(it->objectId());
    OdDbEvalGraphPtr graph = OdDbEvalGraph::getGraph(b.block, kGraphKey);
    for (const OdDbEvalExprPtr& node : nodes)
      b.nodes.push_back(graph->addNode(node));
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
    unsigned converted = 0, rejected = 0;
    EXPECT_EQ(Convert(nullptr, b.block, CVyString(), nullptr, false, nullptr, &converted, &rejected), 5100);
    if (rejectedOut)
      *rejectedOut = rejected;
    OdSmartPtr<CVyDbCustBlockStorage> storage = CVyDbCustBlockStorage::GetStorage(m_db, OdDb::kForRead, false);
    OdDbObjectId graphId;
    if (storage.isNull() || !storage->GetMasterBlockGraphId(b.block, graphId))
      return CVyDbCustBlockGraphPtr();
    return CVyDbCustBlockGraph::cast(graphId.openObject(OdDb::kForRead).get());
  }
  // The block's own state as the storage evaluates it for its references.
  CVyDbCustBlockGraphPtr updated(const Built& b)
  {
    OdSmartPtr<CVyDbCustBlockStorage> storage = CVyDbCustBlockStorage::GetStorage(m_db, OdDb::kForRead, false);
    CVyDbCustBlockGraphPtr graph;
    if (storage.isNull() || !storage->GetUpdatedGraph(b.block, graph))
      return CVyDbCustBlockGraphPtr();
    return graph;
  }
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
  int m_count = 0;
};

template <class T>
OdSmartPtr<T> make(const OdString& name)
{
  OdSmartPtr<T> node = T::createObject();
  node->setName(name);
  return node;
}

TEST_F(BlockConvertersTest, XYGripsOnComponentsZeroToThreeLandOnPointsZeroOneThreeTwo)
{
  OdSmartPtr<OdDbBlockXYParameter> xy = make<OdDbBlockXYParameter>(L"XY");
  xy->setDefinitionPoints(OdGePoint3d(0, 0, 0), OdGePoint3d(4, 3, 0));
  std::vector<OdDbEvalExprPtr> nodes{xy};
  const wchar_t* const names[] = {L"G0", L"G1", L"G2", L"G3"};
  for (const wchar_t* name : names)
    nodes.push_back(make<OdDbBlockXYGrip>(name));
  const Built b = build(nodes, [](Built& built, OdDbEvalGraph* graph) {
    OdSmartPtr<OdDbBlockXYParameter> parameter = OdDbBlockXYParameter::cast(graph->getNode(built.nodes[0]).get());
    for (int c = 0; c < 4; ++c) {
      parameter->setAssociatedGrip(c, built.nodes[c + 1]);
      OdDbBlockGrip::cast(graph->getNode(built.nodes[c + 1]).get())->setAssociatedParameter(built.nodes[0], c);
    }
  });
  unsigned rejected = 99;
  CVyDbCustBlockGraphPtr graph = convert(b, &rejected);
  ASSERT_FALSE(graph.isNull());
  EXPECT_EQ(rejected, 0u);
  OdSmartPtr<CVyCustBlockXYParameter> dest = named<CVyCustBlockXYParameter>(graph, L"XY");
  ASSERT_FALSE(dest.isNull());
  ASSERT_EQ(dest->GetPointCount(), 4u);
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
  struct Case
  {
    const char* what;
    std::function<OdDbEvalExprPtr()> source;
    std::function<void(const CVyDbCustBlockGraphPtr&)> check;
  };
  OdDbBlockParamValueSet limits;
  limits.flags = OdDbBlockParamValueSet::kIncrement | OdDbBlockParamValueSet::kMin | OdDbBlockParamValueSet::kMax;
  limits.increment = 2.5;
  limits.minimum = 5;
  limits.maximum = 20;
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
       expectPoint(y->GetPosition(), OdGePoint3d(5, 3, 0));
     }},
    {"point: its name, description and label point",
     [&] {
       OdSmartPtr<OdDbBlockPointParameter> p = make<OdDbBlockPointParameter>(L"P");
       p->setDefinitionPoint(OdGePoint3d(1, 2, 0));
       p->setPositionName(L"Spot");
       p->setPositionDescription(L"Where");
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
    const Built b = build({c.source()});
    CVyDbCustBlockGraphPtr graph = convert(b);
    ASSERT_FALSE(graph.isNull());
    c.check(graph);
  }
}

TEST_F(BlockConvertersTest, LabelPointsOfDistancesAndAngles)
{
  struct Case
  {
    OdGePoint3d p0, p1;
    double offset;
    const OdGeVector3d* direction;
    OdGePoint3d expected;
  };
  const OdGeVector3d zero(0, 0, 0);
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
    SCOPED_TRACE(::testing::Message() << c.p1.x << "," << c.p1.y << " " << (c.direction ? c.direction->x : -1));
    OdSmartPtr<CVyCustBlockLinearParameter> p = CVyCustBlockLinearParameter::createObject();
    p->SetDefinedPosition(0, c.p0);
    p->SetDefinedPosition(1, c.p1);
    expectPoint(GetPointFromOffset(p, c.offset, c.direction), c.expected);
  }
  OdSmartPtr<CVyCustBlockPointParameter> point = CVyCustBlockPointParameter::createObject();
  point->SetDefinedPosition(0, OdGePoint3d(1, 2, 0));
  expectPoint(GetPointFromOffset(point, 3, nullptr), OdGePoint3d(1, 5, 0));
  expectPoint(GetPointFromAngularOffset(point, 3), OdGePoint3d(4, 2, 0));
  OdSmartPtr<CVyCustBlockLinearParameter> linear = CVyCustBlockLinearParameter::createObject();
  linear->SetDefinedPosition(0, OdGePoint3d(0, 0, 0));
  linear->SetDefinedPosition(1, OdGePoint3d(0, 2, 0));
  expectPoint(GetPointFromAngularOffset(linear, 1), OdGePoint3d(0, 3, 0));
  expectPoint(GetPointFromOffset(nullptr, 1, nullptr), OdGePoint3d::kOrigin);
}

// States carry over by name: the empty one is dropped, the second of a name adds nothing, what
// is visible becomes what is hidden, and a reference shows its state by name.
TEST_F(BlockConvertersTest, VisibilityStatesBecomeHiddenListsByName)
{
  OdSmartPtr<OdDbBlockVisibilityParameter> visibility = make<OdDbBlockVisibilityParameter>(L"V");
  visibility->setVisibilityName(L"Look");
  const Built b = build({visibility, make<OdDbBlockVisibilityGrip>(L"VG"), make<OdDbBlockPointParameter>(L"Other")},
                        [](Built& built, OdDbEvalGraph* graph) {
                          OdSmartPtr<OdDbBlockVisibilityParameter> v =
                            OdDbBlockVisibilityParameter::cast(graph->getNode(built.nodes[0]).get());
                          OdDbBlockGrip::cast(graph->getNode(built.nodes[1]).get())->setAssociatedParameter(built.nodes[0], 0);
                          v->setAssociatedGrip(built.nodes[1]);
                          OdArray<OdUInt64> own;
                          own.push_back(built.nodes[0]);
                          own.push_back(built.nodes[1]);
                          OdArray<OdUInt64> all = own;
                          all.push_back(built.nodes[2]);
                          v->addState(L"Everything", built.lines, all);
                          v->addState(L"", OdArray<OdDbObjectId>(), own);
                          v->addState(L"Everything", OdArray<OdDbObjectId>(), own);
                          v->addState(L"Nothing", OdArray<OdDbObjectId>(), own);
                        });
  // A representation whose reference shows the fourth source state, the destination's second.
  OdDbEvalGraphPtr shownGraph = OdDbEvalGraph::createObject();
  OdSmartPtr<OdDbBlockVisibilityParameter> shownNode = make<OdDbBlockVisibilityParameter>(L"V");
  for (const auto& st : OdDbBlockVisibilityParameter::cast(
                          OdDbEvalGraph::getGraph(b.block, kGraphKey)->getNode(b.nodes[0]).get())
                          ->states())
    shownNode->addState(st.name, st.visible, st.visibleNodes);
  ASSERT_TRUE(shownNode->setCurrentState(3));
  ASSERT_EQ(shownGraph->addNode(shownNode), b.nodes[0]);
  OdDbObjectId representation, shownReference;
  {
    OdDbBlockTablePtr table = m_db->getBlockTableId().safeOpenObject(OdDb::kForWrite);
    OdDbBlockTableRecordPtr record = OdDbBlockTableRecord::createObject();
    record->setName(L"*U");
    representation = table->add(record);
    OdDbDynBlockTableRecord::addAnonymousBlock(b.block, representation);
    OdDbBlockTableRecordPtr space = m_db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    OdDbBlockReferencePtr reference = OdDbBlockReference::createObject();
    reference->setBlockTableRecord(representation);
    shownReference = space->appendOdDbEntity(reference);
  }
  OdDbBlockRepresentationContextPtr context = OdDbBlockRepresentationContext::createObject();
  context->init(shownReference, b.block, shownGraph, false);
  OdDbBlockRepresentationContext::setRepresentationContext(shownReference, context);

  CVyDbCustBlockGraphPtr graph = convert(b);
  ASSERT_FALSE(graph.isNull());
  OdSmartPtr<CVyCustBlockVisibilityParameter> dest = named<CVyCustBlockVisibilityParameter>(graph, L"V");
  ASSERT_FALSE(dest.isNull());
  ASSERT_EQ(dest->GetStateCount(), 2u);
  EXPECT_EQ(dest->GetStateName(0), OdString(L"Everything"));
  EXPECT_EQ(dest->GetStateName(1), OdString(L"Nothing"));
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
  EXPECT_NE(instance, b.block);
  Built shown;
  shown.block = instance;
  CVyDbCustBlockGraphPtr state = updated(shown);
  OdSmartPtr<CVyCustBlockVisibilityParameter> current = named<CVyCustBlockVisibilityParameter>(state, L"V");
  ASSERT_FALSE(current.isNull());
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
  OdSmartPtr<OdDbBlockLinearGrip> loose = make<OdDbBlockLinearGrip>(L"Loose");
  OdSmartPtr<OdDbBlockXYGrip> ofPoint = make<OdDbBlockXYGrip>(L"OfPoint");
  OdSmartPtr<OdDbBlockPointParameter> point = make<OdDbBlockPointParameter>(L"Pt");
  const Built b = build({linear, end, loose, point, ofPoint}, [](Built& built, OdDbEvalGraph* graph) {
    OdDbBlockLinearParameter::cast(graph->getNode(built.nodes[0]).get())->setAssociatedGrip(1, built.nodes[1]);
    OdDbBlockGrip::cast(graph->getNode(built.nodes[1]).get())->setAssociatedParameter(built.nodes[0], 1);
    OdDbBlockPointParameter::cast(graph->getNode(built.nodes[3]).get())->setAssociatedGrip(built.nodes[4]);
    OdDbBlockGrip::cast(graph->getNode(built.nodes[4]).get())->setAssociatedParameter(built.nodes[3], 0);
  });
  unsigned rejected = 0;
  CVyDbCustBlockGraphPtr graph = convert(b, &rejected);
  ASSERT_FALSE(graph.isNull());
  EXPECT_EQ(rejected, 1u);
  EXPECT_TRUE(named<CVyCustBlockGrip>(graph, L"Loose").isNull());
  OdSmartPtr<CVyCustBlockLinearGrip> grip = named<CVyCustBlockLinearGrip>(graph, L"End");
  ASSERT_FALSE(grip.isNull());
  expectPoint(grip->GetDefindedPosition(), OdGePoint3d(10, 0, 0));
  EXPECT_NEAR(grip->GetDefinitionOffset().y, 1.0, 1e-12);
  EXPECT_TRUE(grip->IsInsertionPointCyclingEnabled());
  EXPECT_EQ(grip->GetParameter(), named<CVyCustBlockLinearParameter>(graph, L"P")->GetElementId());
  // A point parameter's X/Y grip becomes a base grip.
  EXPECT_FALSE(named<CVyCustBlockBaseGrip>(graph, L"OfPoint").isNull());
}
} // namespace
