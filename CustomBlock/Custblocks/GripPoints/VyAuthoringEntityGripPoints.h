#pragma once

#include "custblocks_export.h"
#include "cvygrips.h"

// The grip extensions of the block editor's authoring entities; their grips are the block
// editor's, so they answer through the extension they replaced.
#define VY_AUTHORING_GRIPS(Name)                       \
  class CUSTBLOCKS_EXPORT Name : public CVyGripPointsPE \
  {                                                    \
  public:                                              \
    ODRX_DECLARE_MEMBERS(Name);                        \
  };

VY_AUTHORING_GRIPS(CVyGripEntityGripPoints)
VY_AUTHORING_GRIPS(CVyParameterEntityGripPoints)
VY_AUTHORING_GRIPS(CVyActionEntityGripPoints)
#undef VY_AUTHORING_GRIPS
