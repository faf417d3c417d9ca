#pragma once

#include "FacetModeler/FMProfile2D.h"

namespace FacetModeler
{
enum BooleanOperation
{
  eNoOperation = 0,
  eUnion = 1
};

// Boolean operations on planar regions. Arcs are flattened to chords within the tolerance's
// reach (a millionth of the operands' size at least), so results hold lines only; outer
// contours come out counter-clockwise, holes clockwise.
class ODSDK_EXPORT Profile2DBool
{
public:
  explicit Profile2DBool(const OdGeTol& tol = FMGeGbl::gTol) : m_tol(tol) {}

  // Operations other than the union answer erNotImplemented; open contours erWrongParameters.
  Result evaluate(BooleanOperation operation, const Contour2D& a, const Contour2D& b,
                  Profile2D& result) const;
  Result evaluate(BooleanOperation operation, const Profile2D& a, const Profile2D& b,
                  Profile2D& result) const;

private:
  OdGeTol m_tol;
};
} // namespace FacetModeler
