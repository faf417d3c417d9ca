// Runtime members of SDK interface classes whose implementations live elsewhere (modules, program).
#include "ModelerGeometryCreator.h"
#include "RxThreadPoolService.h"

ODRX_NO_CONS_DEFINE_MEMBERS(OdApcAtom, OdRxObject)
ODRX_NO_CONS_DEFINE_MEMBERS(OdApcQueue, OdRxObject)
ODRX_NO_CONS_DEFINE_MEMBERS(OdRxThreadPoolService, OdRxModule)
ODRX_NO_CONS_DEFINE_MEMBERS(OdModelerGeometryCreator, OdRxObject)

OdModelerGeometryCreatorPtr odrxGetModelerGeometryCreatorService() { return OdModelerGeometryCreatorPtr(); }
