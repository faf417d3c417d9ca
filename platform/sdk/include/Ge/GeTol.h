#pragma once

#include "OdExport.h"

// Tolerances of geometric comparisons: one for point coincidence, one for vector directions.
class OdGeTol
{
public:
  constexpr OdGeTol(double tol = 1e-10) : m_equalPoint(tol), m_equalVector(tol) {}
  constexpr OdGeTol(double equalPoint, double equalVector)
    : m_equalPoint(equalPoint), m_equalVector(equalVector)
  {}

  double equalPoint() const { return m_equalPoint; }
  double equalVector() const { return m_equalVector; }
  void setEqualPoint(double tol) { m_equalPoint = tol; }
  void setEqualVector(double tol) { m_equalVector = tol; }

private:
  double m_equalPoint;
  double m_equalVector;
};

// Process-wide geometry settings; gTol is the default tolerance of every comparison and may be changed.
struct ODSDK_EXPORT OdGeContext
{
  static OdGeTol gTol;
};
