/*
 * Checks OdSiSpatialIndex against brute force: a query's hits are compared with a linear scan over
 * the same boxes, using an overlap test written here. The entities are elements of a vector and
 * the index is given their addresses, so a test reserves the full size first, fills the index
 * second and queries last. Visitors receive the hits: one collects them, one stops the query early
 * and one removes entries while the query runs. Nearest queries are checked by distance instead,
 * or by how many entries they offer.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <random>
#include <set>
#include <thread>
#include <vector>

#include "Si/SiSpatialIndex.h"

namespace
{
struct Box : OdSiEntity
{
  OdGeExtents3d box;
  explicit Box(const OdGeExtents3d& b) : box(b) {}
  bool extents(OdGeExtents3d& e) const override
  {
    // The box is copied out even when it is invalid. Only the return value tells the caller that
    // there is nothing to file, and the empty box further down depends on that.
    e = box;
    return box.isValidExtents();
  }
};

// Records every offer twice. The set is what gets compared with the brute-force result, while the
// list keeps the sequence and any repeats, so a list longer than the set means that an entity was
// offered more than once.
struct Collect : OdSiVisitor
{
  std::set<OdSiEntity*> seen;
  std::vector<OdSiEntity*> order;
  int inside = 0;
  void visit(OdSiEntity* e, bool completelyInside) override
  {
    seen.insert(e);
    order.push_back(e);
    inside += completelyInside ? 1 : 0;
  }
};

// Boxes meet when they overlap or touch on every axis.
bool meets(const OdGeExtents3d& a, const OdGeExtents3d& b, bool planar)
{
  // A gap on one axis is enough to separate two boxes. The comparisons are strict, so a maximum of
  // 110 against a minimum of 110 still meets. The planar case stops before z.
  for (int i = 0; i < (planar ? 2 : 3); ++i)
    if (a.minPoint()[i] > b.maxPoint()[i] || a.maxPoint()[i] < b.minPoint()[i])
      return false;
  return true;
}

// Heights are a tenth of the plan size: with world 1000 and size 20, z starts between 0 and 100
// and a box is at most 2 high.
OdGeExtents3d randomBox(std::mt19937& rng, double world, double size)
{
  std::uniform_real_distribution<double> at(0.0, world), span(0.0, size);
  const OdGePoint3d p(at(rng), at(rng), at(rng) / 10.0);
  return OdGeExtents3d(p, p + OdGeVector3d(span(rng), span(rng), span(rng) / 10.0));
}

class SpatialIndexTest : public ::testing::Test
{
protected:
  // The caller must have reserved count + 2 elements in boxes. A reallocation would leave the
  // index with pointers to elements that have moved.
  void fill(bool planar, int count)
  {
    // The fixed seed makes a failure repeatable.
    std::mt19937 rng(7);
    index = OdSiSpatialIndex::createObject(planar, 0, 10000, 20, 1e-10);
    for (int i = 0; i < count; ++i)
      boxes.emplace_back(randomBox(rng, 1000.0, 20.0));
    // Boxes that meet the probes below exactly at their faces and corners.
    boxes.emplace_back(OdGeExtents3d(OdGePoint3d(100, 100, 0), OdGePoint3d(110, 110, 0)));
    // This box and the one before it share only the corner (110, 110, 0). They end up at positions
    // count and count + 1.
    boxes.emplace_back(OdGeExtents3d(OdGePoint3d(110, 110, 0), OdGePoint3d(120, 120, 0)));
    for (Box& b : boxes)
      EXPECT_TRUE(index->insert(&b));
  }
  // Only reads the boxes, so several threads may call it at once while nobody changes the vector.
  std::set<OdSiEntity*> expected(const OdGeExtents3d& q, bool planar)
  {
    std::set<OdSiEntity*> s;
    for (Box& b : boxes)
      if (meets(b.box, q, planar))
        s.insert(&b);
    return s;
  }

  OdSiSpatialIndexPtr index;
  std::vector<Box> boxes;
};
} // namespace

TEST_F(SpatialIndexTest, EveryMeetingBoxIsOfferedFromEightThreadsAtOnce)
{
  boxes.reserve(20002);
  fill(false, 20000);
  ASSERT_EQ(index->size(), boxes.size());
  // The threads only count, and the expectations run on the main thread after the joins.
  std::atomic<int> mismatches{0}, checked{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t)
    threads.emplace_back([&, t] {
      // Each thread has its own generator, seeded 100 to 107, so no random state is shared and the
      // probes differ.
      std::mt19937 rng(100 + t);
      for (int k = 0; k < 200; ++k) {
        OdGeExtents3d q = randomBox(rng, 1000.0, 150.0);
        if (k == 0)
          q = OdGeExtents3d(OdGePoint3d(110, 110, 0), OdGePoint3d(115, 115, 0)); // touches two
        Collect c;
        index->query(OdSiBoundingBox3d(q), c);
        if (c.seen != expected(q, false) || c.order.size() != c.seen.size())
          ++mismatches;
        ++checked;
      }
    });
  for (std::thread& th : threads)
    th.join();
  // 8 threads with 200 queries each. The total proves that no thread skipped its work.
  EXPECT_EQ(checked.load(), 1600);
  EXPECT_EQ(mismatches.load(), 0);
}

TEST_F(SpatialIndexTest, PlanarIndexIgnoresHeight)
{
  boxes.reserve(2002);
  fill(true, 2000);
  // The boxes reach a height of 102 at most, far below this probe at 500. A hit is therefore
  // possible only if z is ignored.
  const OdGeExtents3d q(OdGePoint3d(100, 100, 500), OdGePoint3d(300, 300, 600));
  Collect c;
  index->query(OdSiBoundingBox3d(q), c);
  EXPECT_EQ(c.seen, expected(q, true));
  // Without this, two empty sets would pass as equal.
  EXPECT_FALSE(c.seen.empty());
}

TEST_F(SpatialIndexTest, ContainmentRemovalAndEarlyStop)
{
  boxes.reserve(1002);
  fill(false, 1000);
  // Encloses the first fixed box (100 to 110) completely but cuts the second (110 to 120) at 111,
  // so at least one hit must be flagged as completely inside.
  const OdGeExtents3d q(OdGePoint3d(99, 99, -1), OdGePoint3d(111, 111, 1));
  Collect c;
  index->query(OdSiBoundingBox3d(q), c);
  ASSERT_TRUE(c.seen.count(&boxes[1000]));
  ASSERT_TRUE(c.seen.count(&boxes[1001]));
  EXPECT_GE(c.inside, 1);

  EXPECT_TRUE(index->remove(&boxes[1000]));
  EXPECT_FALSE(index->remove(&boxes[1000]));
  EXPECT_FALSE(index->insert(&boxes[1001])) << "already indexed";
  Collect after;
  index->query(OdSiBoundingBox3d(q), after);
  EXPECT_FALSE(after.seen.count(&boxes[1000]));

  struct StopAtFirst : OdSiVisitorEx
  {
    int calls = 0;
    // Returns true on the first call, which ends the query. If the index carried on, calls would
    // rise above 1.
    bool visitEx(OdSiEntity*, bool) override { return ++calls == 1; }
  } stop;
  index->query(OdSiBoundingBox3d(OdGeExtents3d(OdGePoint3d(0, 0, -10), OdGePoint3d(1000, 1000, 10))), stop);
  EXPECT_EQ(stop.calls, 1);

  // A default-constructed extents holds no points and is not valid, so the index refuses the
  // entity.
  Box empty{OdGeExtents3d()};
  EXPECT_FALSE(index->insert(&empty));
  index->clear();
  EXPECT_EQ(index->size(), 0u);
  OdGeExtents3d all;
  EXPECT_FALSE(index->extents(all));
}

TEST_F(SpatialIndexTest, NearestEntriesComeNearestFirst)
{
  boxes.reserve(5002);
  fill(false, 5000);
  const OdGePoint3d p(500, 500, 5);
  Collect c;
  index->queryNearest(p, 10, c);
  ASSERT_EQ(c.order.size(), 10u);
  // Squared distance from p to the nearest point of the box, 0 when p lies inside. On x, p = 500
  // and a box from 510 to 520 give v = 10 and add 100. Squaring keeps the order, so no root is
  // needed.
  auto distance = [&](const OdSiEntity* e) {
    const OdGeExtents3d& b = static_cast<const Box*>(e)->box;
    double d = 0.0;
    for (int i = 0; i < 3; ++i) {
      const double lo = b.minPoint()[i], hi = b.maxPoint()[i];
      const double v = p[i] < lo ? lo - p[i] : (p[i] > hi ? p[i] - hi : 0.0);
      d += v * v;
    }
    return d;
  };
  std::vector<double> all;
  for (const Box& b : boxes)
    all.push_back(distance(&b));
  std::sort(all.begin(), all.end());
  // Distances are compared rather than entities, because boxes equally far away may come in either
  // order.
  for (size_t i = 0; i < c.order.size(); ++i)
    EXPECT_DOUBLE_EQ(distance(c.order[i]), all[i]);
}

TEST(SpatialIndexFlat, FlatBoxesAndPointsInASpaceIndex)
{
  // Everything at z = 0, points among them: the exact boxes decide, padding never shows.
  std::mt19937 rng(3);
  std::uniform_real_distribution<double> at(0.0, 100.0);
  std::vector<Box> boxes;
  boxes.reserve(3000);
  for (int i = 0; i < 3000; ++i) {
    const OdGePoint3d p(at(rng), at(rng), 0.0);
    // Every third entry is a single point, and the others are up to 5 wide.
    boxes.emplace_back(OdGeExtents3d(p, i % 3 == 0 ? p : p + OdGeVector3d(at(rng) / 20, at(rng) / 20, 0)));
  }
  OdSiSpatialIndexPtr index = OdSiSpatialIndex::createObject(false, 0, 10000, 20, 0.0);
  for (Box& b : boxes)
    ASSERT_TRUE(index->insert(&b));
  for (int k = 0; k < 100; ++k) {
    // Even rounds probe at z = 1e-12, just above the flat boxes. The exact comparison finds a gap
    // there, so the expected set is empty.
    const OdGePoint3d p(at(rng), at(rng), k % 2 ? 0.0 : 1e-12);
    const OdGeExtents3d q(p, p + OdGeVector3d(at(rng) / 5, at(rng) / 5, 0));
    Collect c;
    index->query(OdSiBoundingBox3d(q), c);
    std::set<OdSiEntity*> want;
    for (Box& b : boxes)
      if (meets(b.box, q, false))
        want.insert(&b);
    EXPECT_EQ(c.seen, want);
  }
}

// A visitor may remove entries while a query offers them: what it removed is not offered any more
// and nothing is read after it is gone. A nearest query may ask for more entries than there are.
TEST_F(SpatialIndexTest, VisitorsMayRemoveEntriesAndNearestMayAskForAnyCount)
{
  boxes.reserve(2002);
  fill(false, 2000);
  struct Remover : OdSiVisitor
  {
    OdSiSpatialIndex* index;
    std::vector<Box>* boxes;
    std::set<OdSiEntity*> removed, offered;
    void visit(OdSiEntity* e, bool) override
    {
      // An entity that an earlier visit took out must not turn up again.
      EXPECT_EQ(removed.count(e), 0u);
      offered.insert(e);
      // Each visit takes the entity offered and the next one of the list out.
      for (OdSiEntity* victim : {e, static_cast<OdSiEntity*>(
                                      &(*boxes)[(static_cast<Box*>(e) - boxes->data() + 1) % boxes->size()])})
        if (index->remove(victim))
          removed.insert(victim);
    }
  } remover;
  // The visitor needs the vector as well as the index, since it finds the next victim by position.
  // The last element wraps round to the first.
  remover.index = index.get();
  remover.boxes = &boxes;
  const unsigned before = index->size();
  index->query(OdSiBoundingBox3d(OdGeExtents3d(OdGePoint3d(0, 0, -10), OdGePoint3d(1000, 1000, 100))),
               remover);
  EXPECT_FALSE(remover.offered.empty());
  // Only successful removals were recorded, so the index must have shrunk by exactly that number,
  // even where a neighbour was already gone.
  EXPECT_EQ(index->size(), before - remover.removed.size());

  Collect all;
  index->queryNearest(OdGePoint3d(500, 500, 0), 0xFFFFFFFFu, all);
  EXPECT_EQ(all.order.size(), index->size());
  // The copy keeps the pointers to the index and the vector. Only the record of removals starts
  // afresh.
  Remover again = remover;
  again.removed.clear();
  index->queryNearest(OdGePoint3d(500, 500, 0), 0xFFFFFFFFu, again);
  // With no limit on the count, each remaining entry is either offered and removed or was taken
  // out as a neighbour before its turn.
  EXPECT_EQ(index->size(), 0u);
}
