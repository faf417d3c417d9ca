#include <gtest/gtest.h>

#include "documents/cvycustomimagetransformhelperimpl.h"

namespace
{
TEST(CustomImageTransformHelper, HoldsTheLastInstalledCalculator)
{
  CVyCustomImageTransformHelperImpl holder;
  EXPECT_EQ(holder.getCustomImageTransformCalculator(), nullptr);
  int first = 0, second = 0;
  auto* a = reinterpret_cast<CVyCustomImageTransformCalculator*>(&first);
  auto* b = reinterpret_cast<CVyCustomImageTransformCalculator*>(&second);
  holder.installCustomImageTransformCalculator(a);
  EXPECT_EQ(holder.getCustomImageTransformCalculator(), a);
  holder.installCustomImageTransformCalculator(b);
  const CVyCustomImageTransformHelperImpl& view = holder;
  EXPECT_EQ(view.getCustomImageTransformCalculator(), b);
  holder.uninstallCustomImageTransformCalculator();
  EXPECT_EQ(holder.getCustomImageTransformCalculator(), nullptr);
}
} // namespace
