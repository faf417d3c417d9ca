// The graph: id allocation and its wrap, appending and moving nodes, and the DWG form of the
// nodes, where kinds that are not registered stay proxies written back byte for byte.
#include "support/custblocks/custblocktestsupport.h"

#include "DbMemoryFiler.h"
#include "OdError.h"
#include "support/asserts.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace noru::test::custblocks;

namespace
{
class GraphTest : public CustBlockTest
{
protected:
  // The graph's bytes with the last id replaced: it follows the object part and the version.
  static std::string withLastId(const CVyDbCustBlockGraph* graph, OdInt32 lastId)
  {
    OdDbMemoryFilerPtr head = OdDbMemoryFiler::createNew(OdDbFiler::kFileFiler);
    graph->OdDbObject::dwgOutFields(head);
    std::string bytes = dwgBytes(graph);
    std::memcpy(&bytes[static_cast<std::size_t>(head->tell()) + 8], &lastId, 4);
    return bytes;
  }
};

TEST_F(GraphTest, IdsCountUpAndWrapToOne)
{
  CVyDbCustBlockGraphPtr graph = CVyDbCustBlockGraph::createObject();
  for (int expected = 1; expected <= 3; ++expected) {
    OdSmartPtr<TestKind> k = kind(expected);
    graph->AppendNode(k);
    EXPECT_EQ(k->GetElementId(), expected);
  }
  // The freed highest id is not handed out again before the counter wraps.
  graph->RemoveNode(3);
  OdSmartPtr<TestKind> next = kind(4);
  graph->AppendNode(next);
  EXPECT_EQ(next->GetElementId(), 4);

  struct Row
  {
    OdInt32 lastId;
    int expected;
  } rows[] = {{2147483647, 2}, {2147483646, 2147483647}, {0, 2}};
  for (const Row& r : rows) {
    CVyDbCustBlockGraphPtr g = CVyDbCustBlockGraph::createObject();
    OdSmartPtr<TestKind> k = kind(1);
    g->AppendNode(k);
    CVyDbCustBlockGraphPtr read = CVyDbCustBlockGraph::createObject();
    ASSERT_EQ(readDwg(read, withLastId(g, r.lastId)), eOk);
    OdSmartPtr<TestKind> added = kind(2);
    read->AppendNode(added);
    // Id 1 is taken by the node read, so a wrap goes on to 2; a last id below 1 reads as 1.
    EXPECT_EQ(added->GetElementId(), r.expected) << r.lastId;
  }
}

TEST_F(GraphTest, AppendingKeepsOrMovesTheElement)
{
  CVyDbCustBlockGraphPtr first = CVyDbCustBlockGraph::createObject();
  CVyDbCustBlockGraphPtr second = CVyDbCustBlockGraph::createObject();
  OdSmartPtr<TestKind> k = kind(1);
  second->AppendNode(kind(9));
  ASSERT_TRUE(first->AppendNode(k));
  EXPECT_TRUE(first->AppendNode(k));
  EXPECT_EQ(first->GetAllNodeIds().size(), 1u);
  ASSERT_TRUE(second->AppendNode(k));
  EXPECT_FALSE(first->HasNode(1));
  EXPECT_EQ(k->GetElementId(), 2);
  EXPECT_EQ(k->GetBlockGraph().get(), second.get());
  EXPECT_FALSE(first->AppendNode(nullptr));
}

TEST_F(GraphTest, NodesRoundTripThroughTheDwgForm)
{
  CVyDbCustBlockGraphPtr graph = CVyDbCustBlockGraph::createObject();
  OdSmartPtr<TestKind> a = kind(42, L"forty-two");
  OdSmartPtr<TestKind> b = kind(7);
  graph->AppendNode(a);
  graph->AppendNode(b);
  a->AddConnection(b->GetElementId(), false, true);
  b->SetVisible(false);
  CVyDbCustBlockGraphPtr read = CVyDbCustBlockGraph::createObject();
  ASSERT_EQ(readDwg(read, dwgBytes(graph)), eOk);
  OdSmartPtr<TestKind> ra = TestKind::cast(read->GetNode(1).get());
  OdSmartPtr<TestKind> rb = TestKind::cast(read->GetNode(2).get());
  ASSERT_FALSE(ra.isNull());
  ASSERT_FALSE(rb.isNull());
  EXPECT_EQ(ra->m_number, 42);
  EXPECT_EQ(ra->m_text, OdString(L"forty-two"));
  EXPECT_EQ(ra->GetName(), a->GetName());
  EXPECT_TRUE(ra->HasConnection(2, false, true));
  EXPECT_TRUE(rb->HasConnection(1, true, false));
  EXPECT_FALSE(rb->IsVisible());
  EXPECT_EQ(read->GetGraphIdentifier(), graph->GetGraphIdentifier());
  EXPECT_EQ(read->GetGraphIdentifier().getLength(), 38);
  EXPECT_EQ(dwgBytes(read), dwgBytes(graph));
}

TEST_F(GraphTest, UnregisteredKindsStayProxiesAndWriteBackTheSameBytes)
{
  CVyDbCustBlockGraphPtr graph = CVyDbCustBlockGraph::createObject();
  graph->AppendNode(kind(5, L"kept"));
  const std::string written = dwgBytes(graph);
  TestKind::rxUninit();
  CVyDbCustBlockGraphPtr read = CVyDbCustBlockGraph::createObject();
  const OdResult res = readDwg(read, written);
  const std::string again = dwgBytes(read);
  const bool proxy =
    !read->GetNode(1).isNull() && read->GetNode(1)->isKindOf(CVyCustBlockProxyElement::desc());
  TestKind::rxInit();
  ASSERT_EQ(res, eOk);
  EXPECT_TRUE(proxy);
  EXPECT_FALSE(read->IsEmpty()) << "a proxy counts as content";
  EXPECT_EQ(again, written);
  // Registered again, the kind comes back from the proxy's record.
  CVyDbCustBlockGraphPtr back = CVyDbCustBlockGraph::createObject();
  ASSERT_EQ(readDwg(back, again), eOk);
  OdSmartPtr<TestKind> k = TestKind::cast(back->GetNode(1).get());
  ASSERT_FALSE(k.isNull());
  EXPECT_EQ(k->m_text, OdString(L"kept"));
}

TEST_F(GraphTest, AnOlderGraphWritesItsKeptRecordsUntilChanged)
{
  CVyDbCustBlockGraphPtr graph = CVyDbCustBlockGraph::createObject();
  graph->AppendNode(kind(1));
  graph->GetImpl()->m_minor = 6;
  const std::string old = dwgBytes(graph);
  CVyDbCustBlockGraphPtr read = CVyDbCustBlockGraph::createObject();
  ASSERT_EQ(readDwg(read, old), eOk);
  EXPECT_EQ(read->GetMinorVersion(), 6);
  OdSmartPtr<TestKind> k = TestKind::cast(read->GetNode(1).get());
  ASSERT_FALSE(k.isNull());
  EXPECT_FALSE(k->GetProxyElement().isNull());
  // The kept record wins over the element's own state while the graph is old.
  k->m_number = 99;
  EXPECT_EQ(dwgBytes(read), old);
  read->UpdateToCurrentVersion();
  EXPECT_EQ(read->GetMinorVersion(), 7);
  EXPECT_TRUE(k->GetProxyElement().isNull());
  EXPECT_NE(dwgBytes(read), old);
}

TEST_F(GraphTest, AnOldCyclingOrderMovesIntoASettingsElement)
{
  // Version 0.4 carries the cycling order after the identifier, as the writer puts it.
  CVyDbCustBlockGraphPtr graph = CVyDbCustBlockGraph::createObject();
  graph->AppendNode(kind(1));
  graph->GetImpl()->m_minor = 4;
  graph->GetImpl()->m_cyclingOrder = {1};
  CVyDbCustBlockGraphPtr read = CVyDbCustBlockGraph::createObject();
  ASSERT_EQ(readDwg(read, dwgBytes(graph)), eOk);
  EXPECT_EQ(read->GetMinorVersion(), 7);
  EXPECT_EQ(read->GetImpl()->m_cyclingOrder, (std::vector<int>{1}));
  EXPECT_FALSE(read->CanNodeBeAdded(CVyCustBlockSettingsElement::desc()));
}

TEST_F(GraphTest, AFailedElementWriteKeepsThePreviousRecord)
{
  CVyDbCustBlockGraphPtr graph = CVyDbCustBlockGraph::createObject();
  OdSmartPtr<FailingKind> f = FailingKind::createObject();
  f->m_number = 3;
  graph->AppendNode(f);
  graph->GetImpl()->m_minor = 6;
  const std::string good = dwgBytes(graph);
  CVyDbCustBlockGraphPtr read = CVyDbCustBlockGraph::createObject();
  ASSERT_EQ(readDwg(read, good), eOk);
  OdSmartPtr<FailingKind> rf = FailingKind::cast(read->GetNode(1).get());
  ASSERT_FALSE(rf.isNull());
  rf->m_fail = true;
  EXPECT_EQ(dwgBytes(read), good) << "the kept record is written, not a part of the failed one";

  // Without a kept record a file is refused instead of taking half a record; a copy carries the
  // failure in its filer's status.
  CVyDbCustBlockGraphPtr fresh = CVyDbCustBlockGraph::createObject();
  OdSmartPtr<FailingKind> g = FailingKind::createObject();
  g->m_fail = true;
  fresh->AppendNode(g);
  EXPECT_TRUE(CVyCustBlockProxyElement::CreateProxyFromElement(g, fresh).isNull());
  noru::test::AssertRecorder::clearAll();
  OdDbMemoryFilerPtr file = OdDbMemoryFiler::createNew(OdDbFiler::kFileFiler);
  EXPECT_THROW(fresh->dwgOutFields(file), OdError);
  EXPECT_TRUE(noru::test::AssertRecorder::contains("could not be written"));
  OdDbMemoryFilerPtr copy = OdDbMemoryFiler::createNew(OdDbFiler::kCopyFiler);
  fresh->dwgOutFields(copy);
  EXPECT_EQ(copy->filerStatus(), eFilerError);
}

TEST_F(GraphTest, DamagedCountsFailTheReadWithoutAllocating)
{
  CVyDbCustBlockGraphPtr graph = CVyDbCustBlockGraph::createObject();
  graph->AppendNode(kind(1, L"x"));
  const std::string good = dwgBytes(graph);
  OdDbMemoryFilerPtr head = OdDbMemoryFiler::createNew(OdDbFiler::kFileFiler);
  graph->OdDbObject::dwgOutFields(head);
  // The node count follows major, minor, last id and the block's handle.
  const std::size_t count = static_cast<std::size_t>(head->tell()) + 12 + 8;
  const OdInt32 bad[] = {-1, 0x7fffffff, 1000000};
  for (OdInt32 value : bad) {
    std::string bytes = good;
    std::memcpy(&bytes[count], &value, 4);
    CVyDbCustBlockGraphPtr read = CVyDbCustBlockGraph::createObject();
    EXPECT_NE(readDwg(read, bytes), eOk) << value;
  }
  // Every single-byte change and every cut reads or fails, never crashes.
  for (std::size_t i = 0; i < good.size(); ++i) {
    std::string bytes = good;
    bytes[i] = static_cast<char>(bytes[i] ^ 0xa5);
    CVyDbCustBlockGraphPtr read = CVyDbCustBlockGraph::createObject();
    readDwg(read, bytes);
    CVyDbCustBlockGraphPtr cut = CVyDbCustBlockGraph::createObject();
    readDwg(cut, good.substr(0, i));
  }
}
} // namespace
