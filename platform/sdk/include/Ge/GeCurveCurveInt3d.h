#pragma once

#include "Ge/GeCurve3d.h"

// The points two curves have in common. Lines and circular arcs meet exactly; any other pair
// is searched on sampled chords and refined on the curves themselves. The curves must outlive
// this object.
class ODSDK_EXPORT OdGeCurveCurveInt3d
{
public:
  OdGeCurveCurveInt3d(const OdGeCurve3d& curve1, const OdGeCurve3d& curve2,
                      const OdGeTol& tol = OdGeContext::gTol);

  int numIntPoints() const { return static_cast<int>(m_points.size()); }
  // An index beyond the points raises OdError_InvalidIndex.
  OdGePoint3d intPoint(int index) const { return m_points[index]; }
  void getIntParams(int index, double& param1, double& param2) const;
  const OdGePoint3dArray& intPoints() const { return m_points; }

private:
  void add(const OdGePoint3d& point, double param1, double param2);

  const OdGeCurve3d* m_curve1;
  const OdGeCurve3d* m_curve2;
  OdGeTol m_tol;
  OdGePoint3dArray m_points;
  OdGeDoubleArray m_params1;
  OdGeDoubleArray m_params2;
};
