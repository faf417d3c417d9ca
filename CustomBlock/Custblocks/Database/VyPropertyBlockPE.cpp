/*
 * Supplies runtime type information for CVyPropertyBlockInstancePE, without a pseudo-constructor.
 */
#include "VyPropertyBlockPE.h"

ODRX_NO_CONS_DEFINE_MEMBERS(CVyPropertyBlockInstancePE, OdRxObject)
