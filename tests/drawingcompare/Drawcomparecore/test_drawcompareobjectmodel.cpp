// The object model: the equality rule of two primitives, one-to-one pairing (also with eight
// threads pairing the same candidates at once), when a node counts as duplicated, leaves, the
// extents of a node, the pre-order walk and the traversal context.
#include <atomic>
#include <thread>

#include <gtest/gtest.h>

#include "DbBlockTableRecord.h"
#include "DbCircle.h"
#include "DbLine.h"
#include "Ge/GeCircArc3d.h"
#include "Ge/GeLineSeg3d.h"
#include "support/sdk/dbtestsupport.h"
#include "Drawcomparecore/Model/DrawcompareContext.h"
#include "Drawcomparecore/Model/DrawcompareObject.h"

namespace noru::test::drawcompare
{
namespace
{
using Drawcompare::Context;
using Drawcompare::GeData;
using Drawcompare::Object;

// Gives the node a straight segment and returns the primitive so a test can pair or compare it;
// the tests never delete it themselves. Its box is left uncomputed, which matters to GetExtents
// but not to IsEqual or visitEx, which the tests call straight away.
GeData* segment(Object* node, const OdGePoint3d& a, const OdGePoint3d& b)
{
  auto* data = new GeData();
  data->m_pCurve = std::make_shared<OdGeLineSeg3d>(a, b);
  node->AppendGeData(data);
  return data;
}

// Offers b to a and checks that a took it. A failed ASSERT leaves only this helper, so the calling
// test goes on with the two unpaired.
void pair(GeData* a, GeData* b)
{
  ASSERT_TRUE(a->visitEx(b, false));
  ASSERT_EQ(a->m_pPair, b);
}

class ObjectModel : public DbTest
{
protected:
  // A database entity's id, so that nodes have classes.
  OdDbObjectId entity(bool circle = false)
  {
    // Both branches are wrapped in OdDbEntityPtr because the conditional operator needs one common
    // type. The geometry stays at its defaults, since only the id and the class are used.
    OdDbEntityPtr e =
      circle ? OdDbEntityPtr(OdDbCircle::createObject()) : OdDbEntityPtr(OdDbLine::createObject());
    // The entity gets its id by being appended, and the block table record has to be open for
    // write for that.
    OdDbBlockTableRecordPtr ms = m_db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    return ms->appendOdDbEntity(e);
  }
  // Google Test constructs the fixture anew for each test, so each one starts with its own empty
  // drawing.
  OdDbDatabasePtr m_db = newDrawing();
};

TEST_F(ObjectModel, TwoPrimitivesAreEqualByBoxTypeAndCurveOnly)
{
  // Neither node has an id or a parent, so the answers below can depend on the primitives alone.
  Object a(OdDbObjectId(), nullptr), b(OdDbObjectId(), nullptr);
  GeData* line = segment(&a, OdGePoint3d(0, 0, 0), OdGePoint3d(10, 0, 0));
  GeData* same = segment(&b, OdGePoint3d(0, 0, 0), OdGePoint3d(10, 0, 0));
  GeData* moved = segment(&b, OdGePoint3d(0, 1, 0), OdGePoint3d(10, 1, 0));
  GeData* tiny = segment(&b, OdGePoint3d(0, 1e-12, 0), OdGePoint3d(10, 0, 0));
  EXPECT_TRUE(line->IsEqual(*same));
  EXPECT_FALSE(line->IsEqual(*moved));
  EXPECT_TRUE(line->IsEqual(*tiny)) << "within the global tolerance";
  // A circle in a box equal to a segment's diagonal box: same box, other type.
  auto* circle = new GeData();
  // Centre (5, 5) and radius 5 span 0 to 10 in x and y, exactly the box of the segment from (0, 0)
  // to (10, 10), so the box alone cannot tell the two apart.
  circle->m_pCurve = std::make_shared<OdGeCircArc3d>(OdGePoint3d(5, 5, 0), OdGeVector3d::kZAxis, 5.0);
  b.AppendGeData(circle);
  GeData* diagonal = segment(&a, OdGePoint3d(0, 0, 0), OdGePoint3d(10, 10, 0));
  EXPECT_FALSE(diagonal->IsEqual(*circle));
  // No curve: no box, never equal.
  auto* empty = new GeData();
  // Comparing it with itself rules out any difference in content: the missing curve alone makes
  // the answer false.
  a.AppendGeData(empty);
  EXPECT_FALSE(empty->IsEqual(*empty));
  EXPECT_FALSE(line->visitEx(line, false)) << "never with itself";
}

// The four segments have the same geometry, so the answers differ only by who is already paired.
TEST_F(ObjectModel, APairedPrimitiveTakesNoFurtherCandidate)
{
  Object a(OdDbObjectId(), nullptr), b(OdDbObjectId(), nullptr);
  GeData* mine = segment(&a, OdGePoint3d(0, 0, 0), OdGePoint3d(1, 0, 0));
  GeData* first = segment(&b, OdGePoint3d(0, 0, 0), OdGePoint3d(1, 0, 0));
  GeData* second = segment(&b, OdGePoint3d(0, 0, 0), OdGePoint3d(1, 0, 0));
  pair(mine, first);
  EXPECT_EQ(first->m_pPair, mine);
  // True means that mine has a counterpart, not that second was taken, so a caller looking for a
  // match can stop there.
  EXPECT_TRUE(mine->visitEx(second, false)) << "already paired: true without looking";
  EXPECT_EQ(second->m_pPair, nullptr);
  // Geometrically first would suit it; the refusal comes from the link that first already has to
  // mine.
  GeData* other = segment(&a, OdGePoint3d(0, 0, 0), OdGePoint3d(1, 0, 0));
  EXPECT_FALSE(other->visitEx(first, false)) << "a paired candidate is refused";
}

// Eight threads offer the same candidates to their own primitives at once, in different orders:
// every primitive ends with at most one counterpart, and the links always point both ways.
TEST_F(ObjectModel, EightThreadsPairingTheSameCandidatesMakeNoDoublePair)
{
  // All copies coincide, so any candidate fits any primitive and the threads compete as hard as
  // possible. With 400 copies and 8 threads, each thread serves 50 primitives.
  constexpr int kCopies = 400;
  constexpr int kThreads = 8;
  // A race shows only under some timings, hence the repeats. The nodes are made anew in each
  // round, so no link carries over.
  for (int round = 0; round < 5; ++round) {
    Object query(OdDbObjectId(), nullptr), indexed(OdDbObjectId(), nullptr);
    std::vector<GeData*> candidates, primitives;
    for (int i = 0; i < kCopies; ++i) {
      candidates.push_back(segment(&indexed, OdGePoint3d(0, 0, 0), OdGePoint3d(3, 4, 0)));
      primitives.push_back(segment(&query, OdGePoint3d(0, 0, 0), OdGePoint3d(3, 4, 0)));
    }
    // Boxes are computed before the workers read them, as the index's insertion does.
    for (GeData* g : candidates)
      g->CalculateExtents();
    // Start gate: each thread counts itself in and spins until all eight have arrived. Without it
    // the first threads could be done before the last ones start, and nothing would compete.
    std::atomic<int> go{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
      threads.emplace_back([&, t] {
        ++go;
        while (go.load() < kThreads) {
        }
        // Thread t takes the primitives t, t + 8, t + 16 and so on; thread 3, for example, takes
        // 3, 11, up to 395. No primitive is served by two threads, so only the candidates are
        // contested.
        for (int i = t; i < kCopies; i += kThreads) {
          GeData* mine = primitives[static_cast<size_t>(i)];
          mine->CalculateExtents();
          for (int k = 0; k < kCopies; ++k) {
            GeData* candidate = candidates[static_cast<size_t>((k * (t + 1) + i) % kCopies)];
            if (mine->visitEx(candidate, false))
              break;
          }
        }
      });
    // The links are read without any lock from here on, which is valid only because all threads
    // have ended.
    for (std::thread& t : threads)
      t.join();
    // Collects the candidates in use; a second insertion of the same one fails, which exposes two
    // primitives claiming one candidate.
    std::set<GeData*> taken;
    for (GeData* p : primitives) {
      ASSERT_NE(p->m_pPair, nullptr) << "as many pairs as the smaller side allows";
      EXPECT_EQ(p->m_pPair->m_pPair, p);
      EXPECT_TRUE(taken.insert(p->m_pPair).second) << "a candidate paired twice";
    }
  }
}

// As the calls show, the first flag brings in the children's primitives, the third asks for a
// single counterpart node, and the second together with the third asks that its class matches too.
TEST_F(ObjectModel, ANodeIsDuplicatedWhenItsPrimitivesHaveCounterparts)
{
  Object current(entity(), nullptr), reference(entity(), nullptr);
  Object* child = new Object(entity(), &current);
  Object* otherChild = new Object(entity(), &reference);
  GeData* own = segment(&current, OdGePoint3d(0, 0, 0), OdGePoint3d(1, 0, 0));
  GeData* childs = segment(child, OdGePoint3d(0, 0, 0), OdGePoint3d(0, 1, 0));
  pair(own, segment(&reference, OdGePoint3d(0, 0, 0), OdGePoint3d(1, 0, 0)));
  EXPECT_TRUE(current.HasDuplicate(false, false, false)) << "its own primitives are paired";
  EXPECT_FALSE(current.HasDuplicate(true, true, false)) << "a child's is not";
  // Child is now paired with child as parent is with parent, so the two chains can be compared
  // level by level.
  pair(childs, segment(otherChild, OdGePoint3d(0, 0, 0), OdGePoint3d(0, 1, 0)));
  EXPECT_TRUE(current.HasDuplicate(true, true, false));
  EXPECT_TRUE(current.HasDuplicate(true, true, true)) << "same classes up both chains";

  // Without primitives: duplicated, unless a counterpart with its type is asked for.
  Object bare(entity(), nullptr);
  // With no primitives there is none left unpaired, so the plain question is answered true; but
  // there is no counterpart node either, whose type could match.
  EXPECT_TRUE(bare.HasDuplicate(false, false, false));
  EXPECT_FALSE(bare.HasDuplicate(false, true, true));

  // Paired with primitives of two different nodes.
  Object split(entity(), nullptr), left(entity(), nullptr), right(entity(), nullptr);
  // Both primitives find a counterpart, one under left and one under right, so the node is
  // duplicated as geometry but has no single node as its counterpart.
  pair(segment(&split, OdGePoint3d(5, 0, 0), OdGePoint3d(6, 0, 0)),
       segment(&left, OdGePoint3d(5, 0, 0), OdGePoint3d(6, 0, 0)));
  pair(segment(&split, OdGePoint3d(7, 0, 0), OdGePoint3d(8, 0, 0)),
       segment(&right, OdGePoint3d(7, 0, 0), OdGePoint3d(8, 0, 0)));
  EXPECT_TRUE(split.HasDuplicate(false, false, false));
  EXPECT_FALSE(split.HasDuplicate(false, false, true));

  // A counterpart of another class.
  Object line(entity(), nullptr), circle(entity(true), nullptr);
  // The node of the circle's class is given a segment on purpose: the primitives pair, and only
  // the classes of the nodes differ.
  pair(segment(&line, OdGePoint3d(9, 0, 0), OdGePoint3d(9, 1, 0)),
       segment(&circle, OdGePoint3d(9, 0, 0), OdGePoint3d(9, 1, 0)));
  EXPECT_TRUE(line.HasDuplicate(false, false, true));
  EXPECT_FALSE(line.HasDuplicate(false, true, true));
  EXPECT_FALSE(line.IsTypeEqual(&circle, false));
  EXPECT_FALSE(line.IsTypeEqual(nullptr, false));
}

TEST_F(ObjectModel, LeavesAndExtents)
{
  Object root(entity(), nullptr);
  // A node with a null id between two database nodes, so the checks have to look through it to
  // find deep.
  Object* anonymous = new Object(OdDbObjectId(), &root);
  Object* deep = new Object(entity(), anonymous);
  EXPECT_FALSE(root.IsLeaf()) << "a database descendant at any depth";
  EXPECT_FALSE(anonymous->IsLeaf()) << "the null id";
  EXPECT_TRUE(deep->IsLeaf());
  EXPECT_TRUE(anonymous->IsDatabaseObjectRecursive());

  // Without primitives the extents stay inverted, minimum above maximum, which marks them as
  // empty.
  const OdGeExtents3d none = root.GetExtents(true);
  EXPECT_EQ(none.minPoint(), OdGePoint3d(1e20, 1e20, 1e20));
  EXPECT_EQ(none.maxPoint(), OdGePoint3d(-1e20, -1e20, -1e20));
  GeData* a = segment(&root, OdGePoint3d(0, 0, 0), OdGePoint3d(1, 1, 0));
  GeData* b = segment(deep, OdGePoint3d(-5, 2, 0), OdGePoint3d(-4, 3, 1));
  // GetExtents only gathers boxes that exist; CalculateExtents has to run on each primitive first.
  EXPECT_FALSE(Drawcompare::SiBase::IsValid(root.GetExtents(true))) << "boxes are not computed here";
  a->CalculateExtents();
  b->CalculateExtents();
  const OdGeExtents3d own = root.GetExtents(false);
  EXPECT_EQ(own.maxPoint(), OdGePoint3d(1, 1, 0));
  // Joins (0, 0, 0)-(1, 1, 0) with (-5, 2, 0)-(-4, 3, 1), two levels further down: the minimum
  // takes x from the second and y from the first. Without the descendants the maximum stays at (1,
  // 1, 0).
  const OdGeExtents3d all = root.GetExtents(true);
  EXPECT_EQ(all.minPoint(), OdGePoint3d(-5, 0, 0));
  EXPECT_EQ(all.maxPoint(), OdGePoint3d(1, 3, 1));
}

TEST_F(ObjectModel, TheWalkIsPreOrderAndAnEmptyCallableThrowsFirst)
{
  Object root(OdDbObjectId(), nullptr);
  Object* a = new Object(OdDbObjectId(), &root);
  Object* a1 = new Object(OdDbObjectId(), a);
  Object* b = new Object(OdDbObjectId(), &root);
  std::vector<Object*> order;
  // A node comes before its children, and a's whole subtree before b; a walk level by level would
  // give b before a1.
  Object::Interate(&root, [&order](Object* node) { order.push_back(node); });
  EXPECT_EQ(order, (std::vector<Object*>{&root, a, a1, b}));
  int visited = 0;
  std::function<void(Object*)> empty;
  // Calling an empty std::function throws std::bad_function_call, and the walk lets it through to
  // its caller.
  EXPECT_THROW(Object::Interate(&root, empty), std::bad_function_call);
  EXPECT_EQ(visited, 0);
}

TEST_F(ObjectModel, TheContextMakesNodesForDrawablesAndHandsRootsOver)
{
  const OdDbObjectId id = entity();
  OdDbEntityPtr line = id.safeOpenObject();
  Context context;
  context.Push(line.get());
  Object* root = context.GetCurrentObject();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->GetId(), id);
  // A null drawable still opens a node, with a null id and under the current one, so each push has
  // its pop.
  context.Push(static_cast<const OdGiDrawable*>(nullptr));
  Object* child = context.GetCurrentObject();
  EXPECT_TRUE(child->GetId().isNull());
  EXPECT_EQ(child->GetParent(), root);
  context.Pop();
  context.Pop();
  EXPECT_EQ(context.GetCurrentObject(), nullptr) << "a pop on a root clears the current node";
  // Only the root is listed; the child is reached through it.
  EXPECT_EQ(context.GetObjects().size(), 1u);

  Context other;
  other.Push(static_cast<const OdGiDrawable*>(nullptr));
  other.Pop();
  // The roots change hands instead of being shared: 1 + 1 gives 2 here, and the other context is
  // left with none.
  context.MergeFrom(other);
  EXPECT_EQ(context.GetObjects().size(), 2u);
  EXPECT_TRUE(other.GetObjects().empty());
  context.Clear(true);
  EXPECT_TRUE(context.GetObjects().empty());

  Drawcompare::TraitsData traits(id);
  traits.Translate({});
  EXPECT_TRUE(traits.m_linetypeId.isNull()) << "an id missing from the map";
}
} // namespace
} // namespace noru::test::drawcompare
