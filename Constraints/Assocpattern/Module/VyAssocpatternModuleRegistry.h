#pragma once

#include "Assocpattern/Service/assocpattern_export.h"

class CAssocpatternUtilsImpl;
class CVyCommandMultiGripPattern;

// Everything the associative array module puts into the SDK and the kernel while it is loaded:
// the array service (published as CAssocpatternUtils::Get()), the LIST report of arrays on the
// block reference class, the dragging preview's override factory and the sixteen grip commands
// in the SDK command stack. Uninit takes it back: the service first, then the report (the
// class's own back in its place), the factory, then the commands that Init registered, and only
// those.
namespace VyAssocpatternModuleRegistry
{
ASSOCPATTERN_EXPORT void Init();
ASSOCPATTERN_EXPORT void Uninit();
ASSOCPATTERN_EXPORT bool IsInitialized();
ASSOCPATTERN_EXPORT CAssocpatternUtilsImpl* Service();
// The sixteen commands in the order of registration.
ASSOCPATTERN_EXPORT int CommandCount();
ASSOCPATTERN_EXPORT CVyCommandMultiGripPattern* Command(int index);
} // namespace VyAssocpatternModuleRegistry
