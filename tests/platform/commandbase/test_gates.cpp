/*
 * Checks two global gates that treat ownership in opposite ways. The Qt gate points to an object
 * the test owns and becomes null when that object is destroyed, whereas the render gate deletes
 * the object it holds as soon as another one, or null, replaces it. Both tests expect a null gate
 * at the start and leave it null, so they can run in either order.
 */
#include <gtest/gtest.h>

#include "cvyimbraqtgate.h"
#include "support/programgate.h"
#include "cvyrenderbasegate.h"
#include "cvyrenderbasegateimpl.h"

namespace
{
using noru::test::ProgramGate;

class CountingGate : public CVyRenderBaseGateImpl
{
public:
  explicit CountingGate(int* destroyed) : m_destroyed(destroyed) {}
  ~CountingGate() override { ++*m_destroyed; }
  bool CanUseMultithreadedRendering() const override { return true; }

private:
  int* m_destroyed;
};

} // namespace

TEST(Gates, QtGateIsRegisteredAndWithdrawnWhenItGoes)
{
  EXPECT_EQ(GetVyIMBRAQTGate(), nullptr);
  {
    ProgramGate gate;
    SetVyIMBRAQTGate(&gate);
    ASSERT_EQ(GetVyIMBRAQTGate(), &gate);
    EXPECT_TRUE(GetVyIMBRAQTGate()->getUseNewDockWidgets());
  }
  EXPECT_EQ(GetVyIMBRAQTGate(), nullptr);
}

TEST(Gates, RenderGateIsOwnedAndReplacingDeletesThePrevious)
{
  EXPECT_EQ(GetVyRenderBaseGate(), nullptr);
  int destroyed = 0;
  auto* first = new CountingGate(&destroyed);
  SetVyRenderBaseGate(first);
  EXPECT_EQ(GetVyRenderBaseGate(), first);
  EXPECT_TRUE(GetVyRenderBaseGate()->CanUseMultithreadedRendering());
  SetVyRenderBaseGate(first); // the same gate again: kept, not deleted
  EXPECT_EQ(destroyed, 0);

  auto* second = new CountingGate(&destroyed);
  SetVyRenderBaseGate(second);
  EXPECT_EQ(destroyed, 1);
  EXPECT_EQ(GetVyRenderBaseGate(), second);

  // Null also replaces: it deletes the second gate, bringing the count to 2.
  SetVyRenderBaseGate(nullptr);
  EXPECT_EQ(destroyed, 2);
  EXPECT_EQ(GetVyRenderBaseGate(), nullptr);
}
