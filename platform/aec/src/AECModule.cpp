/*
 * Defines the module class's destructor, defaulted, out of line in this source.
 */
#include "AECModule.h"

AECModule::~AECModule() = default;
