// The element model: two-sided connections and their slots, names, visibility, stretching, the
// audit of connections, removal and the attribute lookup.
#include "support/custblocks/custblocktestsupport.h"

#include "DbAttributeDefinition.h"
#include "DbAuditInfo.h"
#include "DbBlockTable.h"
#include "DbBlockTableRecord.h"

#include <gtest/gtest.h>

#include <vector>

using namespace noru::test::custblocks;

namespace
{
std::vector<int> connections(const CVyCustBlockElement* e, bool in)
{
  CVyIntArray ids;
  e->GetConnections(ids, in, !in);
  return std::vector<int>(ids.begin(), ids.end());
}

class ElementTest : public CustBlockTest
{
protected:
  CVyDbCustBlockGraphPtr graph = CVyDbCustBlockGraph::createObject();
  OdSmartPtr<TestKind> a = kind(1);
  OdSmartPtr<TestKind> b = kind(2);

  void SetUp() override
  {
    ASSERT_TRUE(graph->AppendNode(a));
    ASSERT_TRUE(graph->AppendNode(b));
  }
};

TEST_F(ElementTest, ConnectionsAreMultisetsKeptOnBothEnds)
{
  a->AddConnection(b->GetElementId(), true, false);
  a->AddConnection(b->GetElementId(), true, false);
  EXPECT_EQ(connections(a, true), (std::vector<int>{2, 2}));
  EXPECT_EQ(connections(b, false), (std::vector<int>{1, 1}));

  a->RemoveConnection(b->GetElementId(), true, false);
  EXPECT_EQ(connections(a, true), (std::vector<int>{2}));
  EXPECT_EQ(connections(b, false), (std::vector<int>{1}));
  EXPECT_TRUE(a->HasConnection(2, true, false));
  EXPECT_FALSE(a->HasConnection(2, false, true));

  // Towards an id that is not a node nothing is added; an element outside a graph changes nothing.
  a->AddConnection(99, true, true);
  a->AddConnection(0, true, true);
  EXPECT_EQ(connections(a, true), (std::vector<int>{2}));
  OdSmartPtr<TestKind> loose = kind(3);
  loose->AddConnection(1, true, true);
  EXPECT_TRUE(connections(loose, true).empty());
}

TEST_F(ElementTest, SlotSetMovesTheConnectionAndZeroOnlyRemoves)
{
  OdSmartPtr<TestKind> c = kind(3);
  ASSERT_TRUE(graph->AppendNode(c));
  CVyCustBlockElementIdInConnection slot;
  slot.Set(a, b->GetElementId());
  EXPECT_EQ(connections(a, true), (std::vector<int>{2}));
  slot.Set(a, c->GetElementId());
  EXPECT_EQ(connections(a, true), (std::vector<int>{3}));
  EXPECT_TRUE(connections(b, false).empty());
  EXPECT_EQ(connections(c, false), (std::vector<int>{1}));
  slot.Set(a, 0);
  EXPECT_TRUE(connections(a, true).empty());
  EXPECT_TRUE(connections(c, false).empty());

  CVyCustBlockElementIdOutConnection out;
  out.Set(nullptr, 2);
  CVyCustBlockElementIdInConnection in;
  in.Set(nullptr, 2);
  EXPECT_FALSE(in == out);
  EXPECT_TRUE(connections(a, false).empty());
}

TEST_F(ElementTest, NamesAreValidatedCaseSensitivelyAgainstOtherNodes)
{
  a->SetName(L"Move1");
  struct Row
  {
    const wchar_t* name;
    const CVyCustBlockElement* self;
    bool valid;
  } rows[] = {
    {L"Move1", a.get(), true},  {L"Move1", nullptr, false}, {L"move1", nullptr, true},
    {L"Move1", b.get(), false}, {L"", a.get(), false},
  };
  for (const Row& r : rows)
    EXPECT_EQ(CVyCustBlockElement::ValidateName(r.name, graph, r.self), r.valid) << OdString(r.name).toUtf8();
  EXPECT_TRUE(
    CVyCustBlockElement::ValidateName(L"Move1", static_cast<CVyDbCustBlockGraph*>(nullptr), nullptr));
  EXPECT_TRUE(a->GenerateName(static_cast<CVyDbCustBlockGraph*>(nullptr)).isEmpty());
}

TEST_F(ElementTest, AppendingNamesTheElementWithTheFirstFreeCounter)
{
  // Appending named the two Element1 and Element2; free the second.
  EXPECT_EQ(a->GetName(), OdString(L"Element1"));
  EXPECT_EQ(b->GetName(), OdString(L"Element2"));
  b->SetName(L"Element3");
  OdSmartPtr<TestKind> c = kind(3);
  ASSERT_TRUE(graph->AppendNode(c));
  EXPECT_EQ(c->GetName(), OdString(L"Element2"));
  // A valid name of its own is kept.
  OdSmartPtr<TestKind> d = kind(4);
  d->SetName(L"Lookup");
  ASSERT_TRUE(graph->AppendNode(d));
  EXPECT_EQ(d->GetName(), OdString(L"Lookup"));
}

TEST_F(ElementTest, VisibilityOfAnAlwaysVisibleElementDoesNotChange)
{
  OdSmartPtr<AlwaysVisibleKind> base = AlwaysVisibleKind::createObject();
  ASSERT_TRUE(graph->AppendNode(base));
  graph->GetImpl()->m_changes.clear();
  base->SetVisible(false);
  EXPECT_TRUE(base->IsVisible());
  EXPECT_TRUE(graph->GetImpl()->m_changes.empty());

  a->SetVisible(true);
  EXPECT_TRUE(graph->GetImpl()->m_changes.empty()) << "an unchanged value makes no write check";
  a->SetVisible(false);
  EXPECT_FALSE(a->IsVisible());
  ASSERT_EQ(graph->GetImpl()->m_changes.size(), 1u);
  EXPECT_EQ(graph->GetImpl()->m_changes[0], std::make_pair(OdUInt32(1), a->GetElementId()));
}

TEST_F(ElementTest, StretchingWithoutIndicesOrOffsetMovesNothing)
{
  CVyIntArray none;
  CVyIntArray one;
  one.append(0);
  EXPECT_TRUE(a->StretchPoints(none, OdGeVector3d(1, 0, 0), false));
  EXPECT_TRUE(a->StretchPoints(one, OdGeVector3d(0, 0, 0), false));
  EXPECT_EQ(a->m_transforms, 0);
  EXPECT_TRUE(a->StretchPoints(one, OdGeVector3d(1, 0, 0), false));
  EXPECT_EQ(a->m_transforms, 1);
}

TEST_F(ElementTest, AuditRemovesIncomingIdsWithoutTheirOtherEnd)
{
  struct Row
  {
    bool fix;
    int fixes;
    std::size_t left;
  } rows[] = {{false, 0, 2}, {true, 1, 1}};
  for (const Row& r : rows) {
    CVyDbCustBlockGraphPtr g = CVyDbCustBlockGraph::createObject();
    OdSmartPtr<TestKind> x = kind(1), y = kind(2);
    g->AppendNode(x);
    g->AppendNode(y);
    x->AddConnection(y->GetElementId(), true, false);
    // An incoming id of an element that left without telling.
    CVyCustBlockElementImpl::GetImplBase(x.get())->m_in.push_back(77);
    OdDbAuditInfo info;
    info.setFixErrors(r.fix);
    x->Audit(&info);
    EXPECT_EQ(info.numErrors(), 1);
    EXPECT_EQ(info.numFixes(), r.fixes);
    EXPECT_EQ(connections(x, true).size(), r.left);
  }
}

TEST_F(ElementTest, RemovalLeavesTheElementOutsideAnyGraph)
{
  a->AddConnection(b->GetElementId(), false, true);
  ASSERT_TRUE(graph->RemoveNode(a->GetElementId()));
  EXPECT_EQ(a->GetElementId(), 0);
  EXPECT_TRUE(a->GetBlockGraph().isNull());
  EXPECT_TRUE(a->GetBlockGraphId().isNull());
  EXPECT_FALSE(graph->HasNode(1));
  EXPECT_FALSE(graph->RemoveNode(1));
}

TEST_F(ElementTest, InstanceEntryIsTheVisibleFlag)
{
  a->SetVisible(false);
  OdResBufPtr saved = a->SaveInstance(nullptr);
  ASSERT_FALSE(saved.isNull());
  EXPECT_EQ(saved->restype(), 290);
  a->SetVisible(true);
  OdResBufPtr cursor = saved;
  EXPECT_TRUE(a->LoadInstance(cursor, nullptr));
  EXPECT_FALSE(a->IsVisible());
  EXPECT_TRUE(cursor.isNull());
  OdResBufPtr wrong = OdResBuf::newRb(5001);
  cursor = wrong;
  EXPECT_FALSE(a->LoadInstance(cursor, nullptr));
  EXPECT_EQ(cursor.get(), wrong.get());
}

TEST_F(ElementTest, AttributeOfABlockWithoutReferencesIsNotFound)
{
  OdDbDatabasePtr db = newDrawing();
  OdDbBlockTablePtr table = db->getBlockTableId().safeOpenObject(OdDb::kForWrite);
  OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::createObject();
  block->setName(L"B");
  table->add(block);
  OdDbAttributeDefinitionPtr def = OdDbAttributeDefinition::createObject();
  def->setTag(L"T");
  block->appendOdDbEntity(def);
  OdDbEntityPtr out;
  OdGeMatrix3d m;
  EXPECT_FALSE(CVyCustBlockElementImpl::GetAttribute(OdDbEntityPtr(def), out, m));
  EXPECT_FALSE(CVyCustBlockElementImpl::GetAttribute(OdDbEntityPtr(), out, m));
}
} // namespace
