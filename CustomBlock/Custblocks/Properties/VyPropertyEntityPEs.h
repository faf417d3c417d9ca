#pragma once

#include "VyPropertyBlockPE.h"

// The property palette's extensions of the authoring entities, one per family and per kind. The
// palette's pages for them are the block editor's; here they are the classes the palette and
// the block service find on the entities.
#define VY_PROPERTY_PE(Name, Parent)           \
  class CUSTBLOCKS_EXPORT Name : public Parent \
  {                                            \
  public:                                      \
    ODRX_DECLARE_MEMBERS(Name);                \
  };

VY_PROPERTY_PE(CVyPropertyParameterEntityPE, CVyPropertyBlockEditorEntityPE)
VY_PROPERTY_PE(CVyPropertyGripEntityPE, CVyPropertyBlockEditorEntityPE)
VY_PROPERTY_PE(CVyPropertyActionEntityPE, CVyPropertyBlockEditorEntityPE)
VY_PROPERTY_PE(CVyProperty1PtParameterEntityPE, CVyPropertyParameterEntityPE)
VY_PROPERTY_PE(CVyProperty2PtParameterEntityPE, CVyPropertyParameterEntityPE)

VY_PROPERTY_PE(CVyPropertyPointParameterEntityPE, CVyPropertyParameterEntityPE)
VY_PROPERTY_PE(CVyPropertyLinearParameterEntityPE, CVyProperty2PtParameterEntityPE)
VY_PROPERTY_PE(CVyPropertyRotationParameterEntityPE, CVyPropertyParameterEntityPE)
VY_PROPERTY_PE(CVyPropertyPolarParameterEntityPE, CVyPropertyParameterEntityPE)
VY_PROPERTY_PE(CVyPropertyXYParameterEntityPE, CVyPropertyParameterEntityPE)
VY_PROPERTY_PE(CVyPropertyFlipParameterEntityPE, CVyPropertyParameterEntityPE)
VY_PROPERTY_PE(CVyPropertyVisibilityParameterEntityPE, CVyProperty1PtParameterEntityPE)
VY_PROPERTY_PE(CVyPropertyLookupParameterEntityPE, CVyProperty1PtParameterEntityPE)
VY_PROPERTY_PE(CVyPropertyBasePointParameterEntityPE, CVyProperty1PtParameterEntityPE)
VY_PROPERTY_PE(CVyPropertyAlignmentParameterEntityPE, CVyPropertyParameterEntityPE)

VY_PROPERTY_PE(CVyPropertyMoveActionEntityPE, CVyPropertyActionEntityPE)
VY_PROPERTY_PE(CVyPropertyStretchActionEntityPE, CVyPropertyActionEntityPE)
VY_PROPERTY_PE(CVyPropertyScaleActionEntityPE, CVyPropertyActionEntityPE)
VY_PROPERTY_PE(CVyPropertyRotateActionEntityPE, CVyPropertyActionEntityPE)
VY_PROPERTY_PE(CVyPropertyPolarStretchActionEntityPE, CVyPropertyActionEntityPE)
VY_PROPERTY_PE(CVyPropertyArrayActionEntityPE, CVyPropertyActionEntityPE)
VY_PROPERTY_PE(CVyPropertyFlipActionEntityPE, CVyPropertyActionEntityPE)
VY_PROPERTY_PE(CVyPropertyLookupActionEntityPE, CVyPropertyActionEntityPE)

VY_PROPERTY_PE(CVyPropertyBaseGripEntityPE, CVyPropertyGripEntityPE)
VY_PROPERTY_PE(CVyPropertyPolarGripEntityPE, CVyPropertyGripEntityPE)
VY_PROPERTY_PE(CVyPropertyXYGripEntityPE, CVyPropertyGripEntityPE)
VY_PROPERTY_PE(CVyPropertyLinearGripEntityPE, CVyPropertyGripEntityPE)
VY_PROPERTY_PE(CVyPropertyRotationGripEntityPE, CVyPropertyGripEntityPE)
VY_PROPERTY_PE(CVyPropertyFlipGripEntityPE, CVyPropertyGripEntityPE)
VY_PROPERTY_PE(CVyPropertyVisibilityGripEntityPE, CVyPropertyGripEntityPE)
VY_PROPERTY_PE(CVyPropertyLookupGripEntityPE, CVyPropertyGripEntityPE)
VY_PROPERTY_PE(CVyPropertyAlignmentGripEntityPE, CVyPropertyGripEntityPE)
#undef VY_PROPERTY_PE
