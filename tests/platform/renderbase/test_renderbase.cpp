#include <gtest/gtest.h>

#include <stdexcept>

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
      EXPECT_FALSE(inner.tookLock());
    }
    EXPECT_TRUE(CVyViewDrawContextImpl::IsSceneUpdatingLocked());
  }
  EXPECT_FALSE(CVyViewDrawContextImpl::IsSceneUpdatingLocked());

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
