#pragma once

#include "Ge/Ge.h"
#include "Ge/GePoint3d.h"
#include "Ge/GeTol.h"

class OdGeMatrix3d;

// Root of the 3D geometric entities: a kind, a copy, comparison and transformation.
class ODSDK_EXPORT OdGeEntity3d
{
public:
  virtual ~OdGeEntity3d();

  virtual OdGe::EntityId type() const = 0;
  // True for the entity's own kind and each of its base kinds.
  virtual bool isKindOf(OdGe::EntityId entType) const;
  // A new copy on the heap; the caller deletes it.
  virtual OdGeEntity3d* copy() const = 0;
  // Same kind and same point set; see each class for how direction is treated.
  virtual bool isEqualTo(const OdGeEntity3d& other, const OdGeTol& tol = OdGeContext::gTol) const = 0;
  virtual OdGeEntity3d& transformBy(const OdGeMatrix3d& xfm) = 0;
  virtual bool isOn(const OdGePoint3d& point, const OdGeTol& tol = OdGeContext::gTol) const = 0;

  bool operator==(const OdGeEntity3d& other) const { return isEqualTo(other); }
  bool operator!=(const OdGeEntity3d& other) const { return !isEqualTo(other); }

protected:
  OdGeEntity3d() = default;
  OdGeEntity3d(const OdGeEntity3d&) = default;
  OdGeEntity3d& operator=(const OdGeEntity3d&) = default;
};
