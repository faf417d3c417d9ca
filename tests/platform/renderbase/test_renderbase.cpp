/*
 * Checks three parts of the render base: which highlight kinds the gate offers, the static switch
 * that holds back scene updates, and the search for zero-length segments in grouped index data.
 * The switch is shared by the whole process, so the scene lock tests must leave it off: the first
 * one asserts that state before it starts. The grouped data test builds its arrays by hand and
 * compares one answer per case.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "cvygsgroupeddata.h"
#include "cvyrenderbasegateimpl.h"
#include "cvyviewdrawcontextimpl.h"

TEST(RenderGateBase, PlainHighlightsOnOneThread)
{
  CVyRenderBaseGateImpl gate;
  EXPECT_TRUE(gate.IsHighlightSupported(CVyRenderBaseGateImpl::kHighlightDashed));
  EXPECT_TRUE(gate.IsHighlightSupported(CVyRenderBaseGateImpl::kHighlightThick));
  EXPECT_FALSE(gate.IsHighlightSupported(CVyRenderBaseGateImpl::kHighlightGlow));
  EXPECT_FALSE(gate.IsHighlightSupported(static_cast<CVyRenderBaseGateImpl::HighlightType>(9)));
  EXPECT_FALSE(gate.CanUseMultithreadedRendering());
}

TEST(SceneLock, IsASwitchTheOutermostScopeOwns)
{
  ASSERT_FALSE(CVyViewDrawContextImpl::IsSceneUpdatingLocked());
  {
    CVyViewDrawContextImpl::SceneLockScope outer;
    EXPECT_TRUE(outer.tookLock());
    EXPECT_TRUE(CVyViewDrawContextImpl::IsSceneUpdatingLocked());
    {
      CVyViewDrawContextImpl::SceneLockScope inner;
      // The inner scope finds the switch on already and takes nothing, so its end must leave the
      // lock to the outer scope.
      EXPECT_FALSE(inner.tookLock());
    }
    EXPECT_TRUE(CVyViewDrawContextImpl::IsSceneUpdatingLocked());
  }
  EXPECT_FALSE(CVyViewDrawContextImpl::IsSceneUpdatingLocked());

  // Two locks and one unlock end unlocked: the plain call sets a flag. Called with false inside a
  // SceneLockScope, it would therefore end that scope's lock early.
  CVyViewDrawContextImpl::LockSceneUpdate(true);
  CVyViewDrawContextImpl::LockSceneUpdate(true);
  CVyViewDrawContextImpl::LockSceneUpdate(false); // not counted
  EXPECT_FALSE(CVyViewDrawContextImpl::IsSceneUpdatingLocked());
}

TEST(SceneLock, ReleasedWhenTheChangeThrows)
{
  try {
    CVyViewDrawContextImpl::SceneLockScope scope;
    throw std::runtime_error("change failed");
  } catch (const std::runtime_error&) {
  }
  EXPECT_FALSE(CVyViewDrawContextImpl::IsSceneUpdatingLocked());
}

TEST(GroupedData, ZeroLengthSegmentsAreFoundByKindAndAgainAfterAChange)
{
  const OdGePoint3d a(0, 0, 0), b(5, 0, 0), c(5, 5, 0);
  struct Case
  {
    const char* name;
    CVyIndexedVertexData::Kind kind;
    std::vector<OdGePoint3d> points;
    std::vector<OdUInt32> indices;
    bool zeroLength;
  };
  // Lines read their indices in pairs: {0, 1, 1, 1} ends in the pair 1-1, which has no length. In
  // a strip, {1, 2, 0, 2} is the segment 1-2 and then a lone 2, which counts as zero length too.
  const Case cases[] = {
    {"segments of length", CVyIndexedVertexData::kLines, {a, b, b, c}, {0, 1, 2, 3}, false},
    // Indices 1 and 2 name one point but lie in two segments.
    {"shared ends across segments", CVyIndexedVertexData::kLines, {a, b, c}, {0, 1, 1, 2}, false},
    {"a segment of two equal points", CVyIndexedVertexData::kLines, {a, b, c, c}, {0, 1, 2, 3}, true},
    {"a segment naming one index twice", CVyIndexedVertexData::kLines, {a, b}, {0, 1, 1, 1}, true},
    {"an index beyond the points", CVyIndexedVertexData::kLines, {a, b}, {0, 1, 7, 7}, false},
    // Index 0 separates strips.
    {"strips of length", CVyIndexedVertexData::kLineStrip, {a, a, b, c}, {1, 2, 0, 2, 3}, false},
    {"a strip that stops", CVyIndexedVertexData::kLineStrip, {a, b, b}, {1, 2, 2}, true},
    {"a strip of one vertex", CVyIndexedVertexData::kLineStrip, {a, b, c}, {1, 2, 0, 2}, true},
    {"a strip of one vertex first", CVyIndexedVertexData::kLineStrip, {a, b, c}, {1, 0, 1, 2}, true},
    {"triangles", CVyIndexedVertexData::kTriangles, {a, a, a}, {0, 1, 2}, false},
  };
  for (const Case& t : cases) {
    CVyGsGroupedData data;
    data.m_kind = t.kind;
    data.m_points = std::make_shared<const std::vector<OdGePoint3d>>(t.points);
    data.m_indices = std::make_shared<const std::vector<OdUInt32>>(t.indices);
    EXPECT_EQ(data.HasZeroLengthSegments(), t.zeroLength) << t.name;
  }

  // A changed node is judged anew.
  CVyGsGroupedData data;
  data.m_points = std::make_shared<const std::vector<OdGePoint3d>>(std::vector<OdGePoint3d>{a, b});
  data.m_indices = std::make_shared<const std::vector<OdUInt32>>(std::vector<OdUInt32>{0, 1});
  EXPECT_FALSE(data.HasZeroLengthSegments());
  data.m_points = std::make_shared<const std::vector<OdGePoint3d>>(std::vector<OdGePoint3d>{a, a});
  // Touch comes after the points are swapped, and the answer turns from false for a-b to true for
  // a-a.
  data.Touch();
  EXPECT_TRUE(data.HasZeroLengthSegments());
  EXPECT_FALSE(CVyGsGroupedData().HasZeroLengthSegments()) << "no arrays";
}
