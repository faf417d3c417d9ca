#pragma once

#include "VyDbCustBlockEntity.h"

// The authoring entities of each element kind. They keep the binding of their base and, for
// parameters, the definition points; their drawing belongs to the block editor.
#define VY_CUSTBLOCK_ENTITY(Name, Parent)   \
  class CUSTBLOCKS_EXPORT Name : public Parent \
  {                                         \
  public:                                   \
    ODRX_DECLARE_MEMBERS(Name);             \
  };                                        \
  using Name##Ptr = OdSmartPtr<Name>;

VY_CUSTBLOCK_ENTITY(CVyDbCustBlockGripEntity, CVyDbCustBlockEntity)
VY_CUSTBLOCK_ENTITY(CVyDbCustBlockBaseGripEntity, CVyDbCustBlockGripEntity)
VY_CUSTBLOCK_ENTITY(CVyDbCustBlockPolarGripEntity, CVyDbCustBlockGripEntity)
VY_CUSTBLOCK_ENTITY(CVyDbCustBlockXYGripEntity, CVyDbCustBlockGripEntity)
VY_CUSTBLOCK_ENTITY(CVyDbCustBlockLinearGripEntity, CVyDbCustBlockGripEntity)
VY_CUSTBLOCK_ENTITY(CVyDbCustBlockRotationGripEntity, CVyDbCustBlockGripEntity)
VY_CUSTBLOCK_ENTITY(CVyDbCustBlockFlipGripEntity, CVyDbCustBlockGripEntity)
VY_CUSTBLOCK_ENTITY(CVyDbCustBlockVisibilityGripEntity, CVyDbCustBlockGripEntity)
VY_CUSTBLOCK_ENTITY(CVyDbCustBlockLookupGripEntity, CVyDbCustBlockGripEntity)
VY_CUSTBLOCK_ENTITY(CVyDbCustBlockAlignmentGripEntity, CVyDbCustBlockGripEntity)

VY_CUSTBLOCK_ENTITY(CVyDbCustBlock1PointParameterEntity, CVyDbCustBlockParameterEntity)
VY_CUSTBLOCK_ENTITY(CVyDbCustBlock2PointParameterEntity, CVyDbCustBlockParameterEntity)
VY_CUSTBLOCK_ENTITY(CVyDbCustBlockPointParameterEntity, CVyDbCustBlock1PointParameterEntity)
VY_CUSTBLOCK_ENTITY(CVyDbCustBlockLinearParameterEntity, CVyDbCustBlock2PointParameterEntity)
VY_CUSTBLOCK_ENTITY(CVyDbCustBlockRotationParameterEntity, CVyDbCustBlockParameterEntity)
VY_CUSTBLOCK_ENTITY(CVyDbCustBlockPolarParameterEntity, CVyDbCustBlockParameterEntity)
VY_CUSTBLOCK_ENTITY(CVyDbCustBlockXYParameterEntity, CVyDbCustBlockParameterEntity)
VY_CUSTBLOCK_ENTITY(CVyDbCustBlockFlipParameterEntity, CVyDbCustBlockParameterEntity)
VY_CUSTBLOCK_ENTITY(CVyDbCustBlockVisibilityParameterEntity, CVyDbCustBlock1PointParameterEntity)
VY_CUSTBLOCK_ENTITY(CVyDbCustBlockLookupParameterEntity, CVyDbCustBlock1PointParameterEntity)
VY_CUSTBLOCK_ENTITY(CVyDbCustBlockBasePointParameterEntity, CVyDbCustBlock1PointParameterEntity)
VY_CUSTBLOCK_ENTITY(CVyDbCustBlockAlignmentParameterEntity, CVyDbCustBlockParameterEntity)

VY_CUSTBLOCK_ENTITY(CVyDbCustBlockBaseOverrideActionEntity, CVyDbCustBlockActionEntity)
VY_CUSTBLOCK_ENTITY(CVyDbCustBlockMoveActionEntity, CVyDbCustBlockActionEntity)
VY_CUSTBLOCK_ENTITY(CVyDbCustBlockStretchActionEntity, CVyDbCustBlockActionEntity)
VY_CUSTBLOCK_ENTITY(CVyDbCustBlockScaleActionEntity, CVyDbCustBlockBaseOverrideActionEntity)
VY_CUSTBLOCK_ENTITY(CVyDbCustBlockRotateActionEntity, CVyDbCustBlockBaseOverrideActionEntity)
VY_CUSTBLOCK_ENTITY(CVyDbCustBlockPolarStretchActionEntity, CVyDbCustBlockActionEntity)
VY_CUSTBLOCK_ENTITY(CVyDbCustBlockArrayActionEntity, CVyDbCustBlockActionEntity)
VY_CUSTBLOCK_ENTITY(CVyDbCustBlockFlipActionEntity, CVyDbCustBlockActionEntity)
VY_CUSTBLOCK_ENTITY(CVyDbCustBlockLookupActionEntity, CVyDbCustBlockActionEntity)
