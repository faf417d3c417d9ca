#pragma once

#include "Ge/GeEntity3d.h"

// A surface in space.
class ODSDK_EXPORT OdGeSurface : public OdGeEntity3d
{
public:
  bool isKindOf(OdGe::EntityId entType) const override;

protected:
  OdGeSurface() = default;
};
