// The settings element files the graph's cycling order; the graph reactor hears of node changes.
#include "support/custblocks/custblocktestsupport.h"

#include "DbMemoryFiler.h"

#include <gtest/gtest.h>

#include <vector>

using namespace noru::test::custblocks;

namespace
{
class SettingsTest : public CustBlockTest
{};

// Records what the graph tells.
class RecordingReactor : public CVyCustBlockGraphReactor
{
public:
  void OnElementAppended(const CVyDbCustBlockGraph*, const CVyCustBlockElement* e) override
  {
    log.push_back("appended " + std::to_string(e->GetElementId()));
  }
  // A removal passes just the id, while the other two calls hand over the element itself.
  void OnElementRemoved(const CVyDbCustBlockGraph*, const int& id) override
  {
    log.push_back("removed " + std::to_string(id));
  }
  void OnElementModified(const CVyDbCustBlockGraph*, const CVyCustBlockElement* e) override
  {
    log.push_back("modified " + std::to_string(e->GetElementId()));
  }
  std::vector<std::string> log;
};

TEST_F(SettingsTest, PayloadIsTheGraphsCyclingOrder)
{
  CVyDbCustBlockGraphPtr graph = CVyDbCustBlockGraph::createObject();
  CVyCustBlockSettingsElementPtr settings = CVyCustBlockSettingsElement::createObject();
  ASSERT_TRUE(graph->AppendNode(settings));
  // The payload comes from the graph passed in, not from the settings element: the same element
  // gives another payload once the graph's m_cyclingOrder is set below.
  CVyCustBlockProxyElementPtr empty = CVyCustBlockProxyElement::CreateProxyFromElement(settings, graph);
  ASSERT_FALSE(empty.isNull());
  EXPECT_EQ(empty->GetPayload().size(), 4u) << "one Int32 0";
  EXPECT_EQ(empty->GetClassName(), OdString(L"CVyCustBlockSettingsElement"));

  graph->GetImpl()->m_cyclingOrder = {3, 1, 2};
  CVyCustBlockProxyElementPtr filled = CVyCustBlockProxyElement::CreateProxyFromElement(settings, graph);
  // Reading replaces an order the graph already had, entirely.
  CVyDbCustBlockGraphPtr other = CVyDbCustBlockGraph::createObject();
  // Four entries against the three that are read, so a merge or a partial overwrite would leave a
  // 9 behind.
  other->GetImpl()->m_cyclingOrder = {9, 9, 9, 9};
  CVyCustBlockElementPtr read = filled->CreateElement(other);
  ASSERT_FALSE(read.isNull());
  EXPECT_TRUE(read->isKindOf(CVyCustBlockSettingsElement::desc()));
  EXPECT_EQ(other->GetImpl()->m_cyclingOrder, (std::vector<int>{3, 1, 2}));
}

TEST_F(SettingsTest, AGraphHoldsOneSettingsElement)
{
  CVyDbCustBlockGraphPtr graph = CVyDbCustBlockGraph::createObject();
  EXPECT_TRUE(graph->CanNodeBeAdded(CVyCustBlockSettingsElement::desc()));
  graph->AppendNode(CVyCustBlockSettingsElement::createObject());
  EXPECT_FALSE(graph->CanNodeBeAdded(CVyCustBlockSettingsElement::desc()));
  EXPECT_TRUE(graph->CanNodeBeAdded(TestKind::desc()));
  // A null class is refused with false, not with an error.
  EXPECT_FALSE(graph->CanNodeBeAdded(nullptr));
  EXPECT_TRUE(graph->IsEmpty()) << "a settings element alone leaves the graph empty";
  graph->AppendNode(TestParameter::createObject());
  EXPECT_FALSE(graph->IsEmpty());
}

TEST_F(SettingsTest, ReactorsHearOfChangesWhenTheGraphCloses)
{
  OdDbDatabasePtr db = newDrawing();
  OdDbObjectId id;
  int modifiedId = 0;
  {
    CVyDbCustBlockGraphPtr graph = residentGraph(db);
    // The id outlives this block, whose end closes the graph. The later blocks reopen the graph by
    // it.
    id = graph->objectId();
    graph->AppendNode(kind(1));
    graph->AppendNode(kind(2));
  }
  // Static Rx objects live on the stack and aren't freed by reference counting, so the graph must
  // drop both reactors before they go out of scope. The end of the test does that.
  OdStaticRxObject<RecordingReactor> recording;
  // The base class with no override: a reactor that handles nothing must be accepted too.
  OdStaticRxObject<CVyCustBlockGraphReactor> silent;
  {
    CVyDbCustBlockGraphPtr graph = id.safeOpenObject(OdDb::kForWrite);
    graph->addReactor(&recording);
    graph->addReactor(&silent);
    // Nodes 1 and 2 were appended before the reactor was attached, so this third one is the first
    // append it logs.
    OdSmartPtr<TestKind> third = kind(3);
    graph->AppendNode(third);
    graph->GetNode(1)->SetName(L"First");
    modifiedId = 1;
    graph->RemoveNode(2);
  }
  EXPECT_EQ(recording.log,
            (std::vector<std::string>{"appended 3", "modified " + std::to_string(modifiedId), "removed 2"}));
  recording.log.clear();
  {
    CVyDbCustBlockGraphPtr graph = id.safeOpenObject(OdDb::kForWrite);
    // Erasing the graph reports each node still in it as removed. Node 2 went earlier, which
    // leaves 1 and 3.
    graph->erase();
  }
  EXPECT_EQ(recording.log, (std::vector<std::string>{"removed 1", "removed 3"}));
  // The last argument allows opening an erased object. Without it the graph couldn't be reached to
  // detach the reactors.
  CVyDbCustBlockGraphPtr graph = id.safeOpenObject(OdDb::kForWrite, true);
  graph->removeReactor(&recording);
  graph->removeReactor(&silent);
}
} // namespace
