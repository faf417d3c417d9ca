/*
 * Holds two axis factors that combine by multiplying component by component, so the order of two
 * scales does not matter. The default is (1, 1), which leaves the other operand unchanged.
 */
#pragma once

#include "Ge/GeTol.h"

// Scale factors along X and Y.
class ODSDK_EXPORT OdGeScale2d
{
public:
  constexpr OdGeScale2d() : sx(1.0), sy(1.0) {}
  // Explicit, so a plain double is not silently turned into a scale.
  constexpr explicit OdGeScale2d(double factor) : sx(factor), sy(factor) {}
  constexpr OdGeScale2d(double xFactor, double yFactor) : sx(xFactor), sy(yFactor) {}

  static const OdGeScale2d kIdentity;

  OdGeScale2d& set(double xFactor, double yFactor)
  {
    sx = xFactor;
    sy = yFactor;
    return *this;
  }
  double operator[](unsigned int i) const { return i == 0 ? sx : sy; }
  double& operator[](unsigned int i) { return i == 0 ? sx : sy; }

  OdGeScale2d operator*(const OdGeScale2d& s) const { return OdGeScale2d(sx * s.sx, sy * s.sy); }
  // Multiplies both factors: (2, 3) * 2 gives (4, 6).
  OdGeScale2d operator*(double f) const { return OdGeScale2d(sx * f, sy * f); }
  OdGeScale2d& operator*=(const OdGeScale2d& s) { return set(sx * s.sx, sy * s.sy); }
  OdGeScale2d& operator*=(double f) { return set(sx * f, sy * f); }
  OdGeScale2d& setToProduct(const OdGeScale2d& a, const OdGeScale2d& b)
  {
    // Both products are ready before set stores them, so a or b may be this object.
    return set(a.sx * b.sx, a.sy * b.sy);
  }

  // All factors equal within tol.equalVector().
  bool isProportional(const OdGeTol& tol = OdGeContext::gTol) const;
  bool isEqualTo(const OdGeScale2d& s, const OdGeTol& tol = OdGeContext::gTol) const;
  bool operator==(const OdGeScale2d& s) const { return isEqualTo(s); }
  bool operator!=(const OdGeScale2d& s) const { return !isEqualTo(s); }

  double sx;
  double sy;
};

inline OdGeScale2d operator*(double f, const OdGeScale2d& s) { return s * f; }
