#pragma once

#include "cvycustomimagetransformhelper.h"

// Holds the one calculator that transforms images in a custom way. The holder neither owns nor
// deletes it: whoever installs a calculator keeps it alive while it is installed.
class CVyCustomImageTransformHelperImpl : public CVyCustomImageTransformHelper
{
public:
  // Replaces any earlier calculator without telling it.
  void installCustomImageTransformCalculator(CVyCustomImageTransformCalculator* calculator) override
  {
    m_calculator = calculator;
  }
  void uninstallCustomImageTransformCalculator() override { m_calculator = nullptr; }
  // Null while none is installed.
  CVyCustomImageTransformCalculator* getCustomImageTransformCalculator() override { return m_calculator; }
  const CVyCustomImageTransformCalculator* getCustomImageTransformCalculator() const override
  {
    return m_calculator;
  }

private:
  CVyCustomImageTransformCalculator* m_calculator = nullptr;
};
