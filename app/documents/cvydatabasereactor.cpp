/*
 * Defines the reactor's run-time class members, without a pseudo-constructor to create it.
 */
#include "cvydatabasereactor.h"

#include "OdError.h"

ODRX_NO_CONS_DEFINE_MEMBERS(CVyDatabaseReactor, OdDbDatabaseReactor)
