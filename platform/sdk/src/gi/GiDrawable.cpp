#include "Gi/GiDrawable.h"

OdGiGeometry::~OdGiGeometry() = default;
OdGiWorldDraw::~OdGiWorldDraw() = default;

OdResult OdGiDrawable::getGeomExtents(OdGeExtents3d&) const { return eInvalidExtents; }

bool OdGiDrawable::worldDraw(OdGiWorldDraw*) const { return false; }
