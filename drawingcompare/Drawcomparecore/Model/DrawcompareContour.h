#pragma once

#include "Drawcomparecore/Core/drawcomparecore_export.h"

#include "Drawcomparecore/Model/DrawcompareSiBase.h"

namespace Drawcompare
{
// The outline of one revision cloud; its box is the cloud's extents.
class DRAWCOMPARECORE_EXPORT Contour : public SiBase
{
public:
  explicit Contour(const OdGeExtents3d& box)
  {
    m_extents = box;
    m_extentsCalculated = true;
  }
};
} // namespace Drawcompare
