#pragma once

#include "Ge/Ge.h"
#include "Ge/GePoint2d.h"
#include "Ge/GeTol.h"

class OdGeMatrix2d;

// Root of the 2D geometric entities.
class ODSDK_EXPORT OdGeEntity2d
{
public:
  virtual ~OdGeEntity2d();

  virtual OdGe::EntityId type() const = 0;
  virtual bool isKindOf(OdGe::EntityId entType) const;
  // A new copy on the heap; the caller deletes it.
  virtual OdGeEntity2d* copy() const = 0;
  virtual bool isEqualTo(const OdGeEntity2d& other, const OdGeTol& tol = OdGeContext::gTol) const = 0;
  virtual OdGeEntity2d& transformBy(const OdGeMatrix2d& xfm) = 0;
  virtual bool isOn(const OdGePoint2d& point, const OdGeTol& tol = OdGeContext::gTol) const = 0;

  bool operator==(const OdGeEntity2d& other) const { return isEqualTo(other); }
  bool operator!=(const OdGeEntity2d& other) const { return !isEqualTo(other); }

protected:
  OdGeEntity2d() = default;
  OdGeEntity2d(const OdGeEntity2d&) = default;
  OdGeEntity2d& operator=(const OdGeEntity2d&) = default;
};
