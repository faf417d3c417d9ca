#include "VyAuthoringEntityGripPoints.h"

#include "RxObjectImpl.h"

ODRX_DEFINE_MEMBERS(CVyGripEntityGripPoints, OdDbGripPointsPE)
ODRX_DEFINE_MEMBERS(CVyParameterEntityGripPoints, OdDbGripPointsPE)
ODRX_DEFINE_MEMBERS(CVyActionEntityGripPoints, OdDbGripPointsPE)
