#include "VyPropertyBlockPE.h"

// The classes of this header are defined with their extensions in Properties/.
