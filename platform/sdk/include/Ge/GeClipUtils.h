#pragma once

#include "Ge/GePoint2d.h"
#include "Ge/GeTol.h"
#include "OdPlatform.h"

namespace OdGeClipUtils
{
// Whether point lies inside the polygon of count vertices (closed from the last back to the
// first) or on its boundary within tol. Fewer than three vertices enclose nothing, though a
// point on one of their edges belongs to them.
ODSDK_EXPORT bool isPointBelongPoly(const OdGePoint2d& point, const OdGePoint2d* vertices, unsigned int count,
                                    const OdGeTol& tol = OdGeContext::gTol);
} // namespace OdGeClipUtils
