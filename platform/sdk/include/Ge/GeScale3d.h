/*
 * Holds three axis factors and combines them component by component, either into a new scale or in
 * place through set. Scales here multiply only with each other or with a number; no operator in
 * this class applies them to a point or vector.
 */
#pragma once

#include "Ge/GeTol.h"

// Scale factors along X, Y and Z.
class ODSDK_EXPORT OdGeScale3d
{
public:
  // Starts at 1 rather than 0, so an unset scale is neutral in a product.
  constexpr OdGeScale3d() : sx(1.0), sy(1.0), sz(1.0) {}
  constexpr explicit OdGeScale3d(double factor) : sx(factor), sy(factor), sz(factor) {}
  constexpr OdGeScale3d(double xFactor, double yFactor, double zFactor)
    : sx(xFactor), sy(yFactor), sz(zFactor)
  {}

  static const OdGeScale3d kIdentity;

  OdGeScale3d& set(double xFactor, double yFactor, double zFactor)
  {
    sx = xFactor;
    sy = yFactor;
    sz = zFactor;
    return *this;
  }
  double operator[](unsigned int i) const { return i == 0 ? sx : (i == 1 ? sy : sz); }
  // Returns the member itself, so s[2] = 5 changes sz; any index above 1 also reaches sz.
  double& operator[](unsigned int i) { return i == 0 ? sx : (i == 1 ? sy : sz); }

  // For example, (2, 3, 4) * (1, 2, 0.5) gives (2, 6, 2).
  OdGeScale3d operator*(const OdGeScale3d& s) const { return OdGeScale3d(sx * s.sx, sy * s.sy, sz * s.sz); }
  OdGeScale3d operator*(double f) const { return OdGeScale3d(sx * f, sy * f, sz * f); }
  OdGeScale3d& operator*=(const OdGeScale3d& s) { return set(sx * s.sx, sy * s.sy, sz * s.sz); }
  OdGeScale3d& operator*=(double f) { return set(sx * f, sy * f, sz * f); }
  OdGeScale3d& setToProduct(const OdGeScale3d& a, const OdGeScale3d& b)
  {
    return set(a.sx * b.sx, a.sy * b.sy, a.sz * b.sz);
  }

  // All factors equal within tol.equalVector().
  bool isProportional(const OdGeTol& tol = OdGeContext::gTol) const;
  bool isEqualTo(const OdGeScale3d& s, const OdGeTol& tol = OdGeContext::gTol) const;
  bool operator==(const OdGeScale3d& s) const { return isEqualTo(s); }
  bool operator!=(const OdGeScale3d& s) const { return !isEqualTo(s); }

  double sx;
  double sy;
  double sz;
};

inline OdGeScale3d operator*(double f, const OdGeScale3d& s) { return s * f; }
