// The graph's evaluation passes and order, a block's instance state chain, and the order and
// points of insertion-point cycling.
#include "support/custblocks/custblocktestsupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace noru::test::custblocks;

namespace
{
using Log = std::vector<std::string>;

std::vector<int> ids(const CVyIntArray& a) { return std::vector<int>(a.begin(), a.end()); }

class EvaluationTest : public CustBlockTest
{
protected:
  void SetUp() override { PassKind::s_log.clear(); }

  // n pass-recording nodes with ids 1..n.
  std::vector<OdSmartPtr<PassKind>> nodes(int n)
  {
    std::vector<OdSmartPtr<PassKind>> out;
    for (int i = 0; i < n; ++i) {
      out.push_back(PassKind::createObject());
      graph->AppendNode(out.back());
    }
    return out;
  }

  CVyDbCustBlockGraphPtr graph = CVyDbCustBlockGraph::createObject();
};

TEST_F(EvaluationTest, TopologicalOrderFollowsConnectionsThenDescendingIdsThenPriority)
{
  auto n = nodes(3);
  EXPECT_EQ(ids(graph->TopologicalSort(graph->GetAllNodeIds())), (std::vector<int>{3, 2, 1}));
  n[0]->AddConnection(2, false, true);
  EXPECT_EQ(ids(graph->TopologicalSort(graph->GetAllNodeIds())), (std::vector<int>{3, 1, 2}));
  // A cycle is cut at the node in progress.
  n[1]->AddConnection(1, false, true);
  EXPECT_EQ(ids(graph->TopologicalSort(graph->GetAllNodeIds())), (std::vector<int>{3, 1, 2}));
  // Only the given ids come back.
  CVyIntArray some;
  some.append(2);
  some.append(3);
  EXPECT_EQ(ids(graph->TopologicalSort(some)), (std::vector<int>{3, 2}));
  // Priority overrides the dependency order.
  n[1]->m_priority = 4;
  EXPECT_EQ(ids(graph->TopologicalSort(graph->GetAllNodeIds())), (std::vector<int>{2, 3, 1}));
}

TEST_F(EvaluationTest, TheSortDoesNotFollowConnectionsToGrips)
{
  auto n = nodes(1);
  CVyCustBlockGripPtr grip = CVyCustBlockBaseGrip::createObject();
  graph->AppendNode(grip);
  n.push_back(PassKind::createObject());
  graph->AppendNode(n.back());
  // 1 -> grip 2: the grip keeps its place by its own id.
  n[0]->AddConnection(2, false, true);
  EXPECT_EQ(ids(graph->TopologicalSort(graph->GetAllNodeIds())), (std::vector<int>{3, 2, 1}));
}

TEST_F(EvaluationTest, EvaluateRunsEachPassOverThePendingNodesAndTheirDependants)
{
  auto n = nodes(3);
  graph->Evaluate(OdDbObjectId(), false);
  EXPECT_TRUE(PassKind::s_log.empty()) << "nothing needs evaluation";

  n[2]->m_need = true;
  n[2]->AddConnection(1, false, true);
  graph->Evaluate(OdDbObjectId(), false);
  EXPECT_EQ(PassKind::s_log, (Log{"B3", "B1", "E3", "E1", "N3", "N1"}));
}

TEST_F(EvaluationTest, EvaluationFromTheDefinitionSkipsParametersInItsFirstPhase)
{
  auto n = nodes(1);
  CVyCustBlockPointParameterPtr p = CVyCustBlockPointParameter::createObject();
  graph->AppendNode(p);
  n[0]->AddConnection(2, false, true);
  n[0]->m_need = true;
  graph->EvaluateFromBlockDefinition(OdDbObjectId(), false);
  // Phase one over 1 and 2 (the parameter gets no Evaluate), then phase two over all.
  EXPECT_EQ(PassKind::s_log, (Log{"B1", "E1", "N1", "B1", "E1", "N1"}));

  PassKind::s_log.clear();
  n[0]->m_need = false;
  graph->EvaluateFromBlockDefinition(OdDbObjectId(), true);
  EXPECT_EQ(PassKind::s_log, (Log{"B1", "E1", "N1"})) << "phase two runs even with nothing pending";
}

TEST_F(EvaluationTest, TheInstanceChainHasItsFrameAndVersionTrailer)
{
  auto n = nodes(2);
  n[1]->m_saveCount = 2;
  OdResBufPtr chain = graph->SaveInstance(nullptr);
  std::vector<std::pair<int, std::wstring>> seen;
  for (OdResBufPtr rb = chain; !rb.isNull(); rb = rb->next())
    seen.emplace_back(rb->restype(), rb->restype() == 5005 ? std::wstring(rb->getString().c_str())
                                                          : std::to_wstring(rb->getInt32()));
  const std::wstring identifier(graph->GetGraphIdentifier().c_str());
  ASSERT_FALSE(identifier.empty());
  const std::vector<std::pair<int, std::wstring>> expected{
    {5005, identifier}, {5010, L"1"},   {5010, L"2"},       {5010, L"2"},
    {5010, L"200"},     {5010, L"201"}, {5005, L"VERSION"}, {5010, L"7"}};
  EXPECT_EQ(seen, expected);
}

TEST_F(EvaluationTest, LoadingReadsEachRecordThroughItsOwnCursor)
{
  auto n = nodes(2);
  n[0]->m_saveCount = 3; // reads only its first entry
  n[1]->m_saveCount = 1;
  OdResBufPtr chain = graph->SaveInstance(nullptr);
  n[0]->m_loaded = n[1]->m_loaded = 0;

  CVyDbCustBlockGraphInstanceContext plain(nullptr, 0);
  EXPECT_TRUE(graph->LoadInstance(chain, &plain));
  EXPECT_EQ(n[0]->m_loaded, 100);
  EXPECT_EQ(n[1]->m_loaded, 200) << "the short read did not shift the next record";
  EXPECT_EQ(PassKind::s_log, (Log{"N1", "N2"})) << "a plain load ends with an end pass";

  // Without the leading identifier, and for evaluation: no end pass.
  PassKind::s_log.clear();
  n[1]->m_loaded = 0;
  CVyDbCustBlockGraphInstanceContext forEvaluate(nullptr, 7);
  EXPECT_TRUE(graph->LoadInstance(chain->next(), &forEvaluate));
  EXPECT_EQ(n[1]->m_loaded, 200);
  EXPECT_TRUE(PassKind::s_log.empty());

  // A record of an element the graph does not have is skipped.
  graph->RemoveNode(1);
  n[1]->m_loaded = 0;
  EXPECT_TRUE(graph->LoadInstance(chain, &forEvaluate));
  EXPECT_EQ(n[1]->m_loaded, 200);

  // An element that rejects its entries makes the answer false; the others still load.
  n[1]->m_reject = true;
  EXPECT_FALSE(graph->LoadInstance(chain, &forEvaluate));

  // A damaged frame: no count, or a record without its entry count.
  OdResBufPtr head = OdResBuf::newRb(5005);
  head->setString(L"x");
  EXPECT_FALSE(graph->LoadInstance(head, &forEvaluate));
  EXPECT_FALSE(graph->LoadInstance(OdResBufPtr(), &forEvaluate));
  OdResBufPtr count = OdResBuf::newRb(5010);
  count->setInt32(1);
  count->setNext(OdResBuf::newRb(5010))->setNext(OdResBuf::newRb(5005));
  EXPECT_FALSE(graph->LoadInstance(count, &forEvaluate));
}

// ---------------------------------------------------------------------------------------------
// Insertion-point cycling

class CyclingTest : public EvaluationTest
{
protected:
  // Grips at ids 3, 5 and 7 among other nodes, at p3, p5 and p7.
  void SetUp() override
  {
    for (int id = 1; id <= 7; ++id) {
      CVyCustBlockElementPtr node;
      if (id == 5 && alignmentAt5)
        node = CVyCustBlockAlignmentGrip::createObject();
      else if (id == 3 || id == 5 || id == 7)
        node = CVyCustBlockBaseGrip::createObject();
      else
        node = PassKind::createObject();
      graph->AppendNode(node);
    }
    grip(3)->SetUpdatedPosition(p3);
    grip(5)->SetUpdatedPosition(alignmentAt5 ? p3 : p5);
    grip(7)->SetUpdatedPosition(p7);
  }
  CVyCustBlockGripPtr grip(int id) { return CVyCustBlockGrip::cast(graph->GetNode(id).get()); }

  bool alignmentAt5 = false;
  const OdGePoint3d p3{3, 0, 0}, p5{5, 0, 0}, p7{7, 0, 0};
};

class AlignedCyclingTest : public CyclingTest
{
protected:
  void SetUp() override
  {
    alignmentAt5 = true;
    CyclingTest::SetUp();
  }
};

TEST_F(CyclingTest, TheCyclingPointsStartAtTheOriginAndFollowTheOrder)
{
  EXPECT_EQ(ids(graph->GetCyclingOrder(false)), (std::vector<int>{3, 5, 7}));
  CVyIntArray pointIds;
  pointIds.append(99);
  OdArray<OdGePoint3d> points = graph->GetCyclingPoints(&pointIds);
  EXPECT_EQ(ids(pointIds), (std::vector<int>{0, 3, 5, 7}));
  ASSERT_EQ(points.size(), 4u);
  EXPECT_TRUE(points[0].isEqualTo(OdGePoint3d::kOrigin));
  EXPECT_TRUE(points[2].isEqualTo(p5));

  grip(5)->SetInsertionPointCyclingEnabled(false);
  EXPECT_EQ(ids(graph->GetCyclingOrder(true)), (std::vector<int>{3, 7}));
  graph->GetCyclingPoints(&pointIds);
  EXPECT_EQ(ids(pointIds), (std::vector<int>{0, 3, 7}));
}

TEST_F(AlignedCyclingTest, GripsOnAnAlignmentGripCollapseIntoIt)
{
  CVyIntArray pointIds;
  OdArray<OdGePoint3d> points = graph->GetCyclingPoints(&pointIds);
  EXPECT_EQ(ids(pointIds), (std::vector<int>{0, 5, 7}));
  ASSERT_EQ(points.size(), 3u);
  EXPECT_TRUE(points[1].isEqualTo(p3));
}

TEST_F(CyclingTest, MovingInTheOrderStoresItWithASettingsElementAndRefusesPlacesOutsideIt)
{
  auto hasSettings = [this] {
    for (int id : graph->GetAllNodeIds())
      if (graph->GetNode(id)->isKindOf(CVyCustBlockSettingsElement::desc()))
        return true;
    return false;
  };
  EXPECT_FALSE(graph->MoveCyclingOrder(3, 0));
  EXPECT_FALSE(graph->MoveCyclingOrder(0, 3));
  EXPECT_FALSE(hasSettings()) << "a refused move changes nothing";
  EXPECT_EQ(ids(graph->GetCyclingOrder(false)), (std::vector<int>{3, 5, 7}));

  EXPECT_TRUE(graph->MoveCyclingOrder(0, 2));
  EXPECT_EQ(ids(graph->GetCyclingOrder(false)), (std::vector<int>{5, 7, 3}));
  EXPECT_TRUE(hasSettings());
  EXPECT_TRUE(graph->MoveCyclingOrder(1, 1));
  EXPECT_EQ(ids(graph->GetCyclingOrder(false)), (std::vector<int>{5, 7, 3}));
}
} // namespace

namespace
{
TEST_F(EvaluationTest, ParametersAndGripsComeBackFromTheGraphsRecords)
{
  OdDbDatabasePtr db = newDrawing();
  CVyDbCustBlockGraphPtr stored = residentGraph(db);
  CVyCustBlockGripPtr grip = CVyCustBlockBaseGrip::createObject();
  CVyCustBlockPointParameterPtr point = CVyCustBlockPointParameter::createObject();
  CVyCustBlockAlignmentParameterPtr line = CVyCustBlockAlignmentParameter::createObject();
  stored->AppendNode(grip);
  stored->AppendNode(point);
  stored->AppendNode(line);
  stored->AppendNode(CVyCustBlockBasePointParameter::createObject());
  point->SetGrip(0, grip->GetElementId());
  point->SetDefinedPosition(0, OdGePoint3d(4, 5, 0));
  grip->SetInsertionPointCyclingEnabled(false);
  line->SetAlignmentType(CVyCustBlockAlignmentParameter::kTangent);
  point->GetValueInfoForModify(1)->SetDescription(L"across");

  CVyDbCustBlockGraphPtr back = residentGraph(db, L"VY_TEST_BACK");
  ASSERT_EQ(readDwg(back, dwgBytes(stored)), eOk);
  CVyCustBlockPointParameterPtr p = CVyCustBlockPointParameter::cast(back->GetNode(point->GetElementId()).get());
  CVyCustBlockGripPtr g = CVyCustBlockGrip::cast(back->GetNode(grip->GetElementId()).get());
  CVyCustBlockAlignmentParameterPtr a =
    CVyCustBlockAlignmentParameter::cast(back->GetNode(line->GetElementId()).get());
  ASSERT_FALSE(p.isNull());
  ASSERT_FALSE(g.isNull());
  ASSERT_FALSE(a.isNull());
  EXPECT_TRUE(p->GetCurrentPosition(0).isEqualTo(OdGePoint3d(4, 5, 0)));
  EXPECT_EQ(g->GetParameter(), p->GetElementId());
  EXPECT_TRUE(g->GetCurrentPosition().isEqualTo(OdGePoint3d(4, 5, 0))) << "reset after reading";
  EXPECT_FALSE(g->IsInsertionPointCyclingEnabled());
  EXPECT_EQ(a->GetAlignmentType(), CVyCustBlockAlignmentParameter::kTangent);
  EXPECT_EQ(p->GetValueInfo(1)->GetDescription(), OdString(L"across"));
  EXPECT_EQ(p->GetValueInfo(0)->GetName(), point->GetValueInfo(0)->GetName());
}

TEST_F(EvaluationTest, AMoveInAStoredCyclingOrderMarksTheGraphChanged)
{
  OdDbDatabasePtr db = newDrawing();
  CVyDbCustBlockGraphPtr stored = residentGraph(db);
  for (int i = 0; i < 3; ++i)
    stored->AppendNode(CVyCustBlockBaseGrip::createObject());
  const OdDbObjectId id = stored->objectId();
  stored.release();
  {
    CVyDbCustBlockGraphPtr graph = id.safeOpenObject(OdDb::kForRead);
    EXPECT_FALSE(graph->MoveCyclingOrder(0, 5));
    EXPECT_FALSE(graph->isWriteEnabled()) << "a refused move does not open the graph";
    EXPECT_TRUE(graph->MoveCyclingOrder(2, 0));
    EXPECT_TRUE(graph->isModified());
  }
  CVyDbCustBlockGraphPtr graph = id.safeOpenObject(OdDb::kForRead);
  EXPECT_EQ(ids(graph->GetCyclingOrder(false)), (std::vector<int>{3, 1, 2}));
}
} // namespace
