/*
 * Registers the manager class with the runtime and keeps the host services pointer it is given for
 * later callers to fetch.
 */
#include "HatchPatternManager.h"

#include "RxInit.h"
#include "RxObjectImpl.h"

ODRX_CONS_DEFINE_MEMBERS(OdHatchPatternManager, OdRxObject, RXIMPL_CONSTR)
ODRX_REGISTER_BUILTIN_CLASS(OdHatchPatternManager, 1);

void OdHatchPatternManager::setApplicationService(OdDbBaseHostAppServices* services)
{
  m_services = services;
}

OdDbBaseHostAppServices* OdHatchPatternManager::applicationService() const { return m_services; }
