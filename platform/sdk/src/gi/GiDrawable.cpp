#include "Gi/GiDrawable.h"

OdResult OdGiDrawable::getGeomExtents(OdGeExtents3d&) const { return eInvalidExtents; }
