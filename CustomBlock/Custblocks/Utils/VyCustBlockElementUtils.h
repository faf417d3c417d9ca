#pragma once

#include "DbObjectId.h"
#include "RxObject.h"
#include "SmartPtr.h"
#include "custblocks_export.h"

class CVyCustBlockElement;
class CVyCustBlockParameter;
class CVyDbCustBlockEntity;
class CVyDbCustBlockParameterEntity;

// Turns elements into the block editor's authoring entities and back. One extension per element
// kind, attached to the kind's element class and to its authoring-entity class.
class CUSTBLOCKS_EXPORT CVyCustBlockElementUtilsPE : public OdRxObject
{
public:
  ODRX_DECLARE_MEMBERS(CVyCustBlockElementUtilsPE);

  // The extension attached to the object's class; null when there is none.
  static OdSmartPtr<CVyCustBlockElementUtilsPE> Of(const OdRxObject* object);
  // A new authoring entity (not in a drawing) bound to the element; false when the element's
  // kind has no extension or no entity class.
  static bool CreateEntityFromElement(const CVyCustBlockElement* element, OdSmartPtr<CVyDbCustBlockEntity>& entity);
  // A new element (not in a graph) filled from the entity; false without an extension.
  static bool CreateElementFromEntity(const CVyDbCustBlockEntity* entity, OdSmartPtr<CVyCustBlockElement>& element);
  // The first authoring entity of the block (erased ones skipped) bound to the element; the null
  // id when there is none or the block does not open.
  static OdDbObjectId SearchForEntity(const OdDbObjectId& blockId, int elementId);

  // Binds the entity to the element (its graph and id); kinds add their definition data.
  virtual bool UpdateEntityFromElement(const CVyCustBlockElement* element, CVyDbCustBlockEntity* entity);
  // Writes the entity's data into the element, open for write through its graph.
  virtual bool UpdateElementFromEntity(const CVyDbCustBlockEntity* entity, CVyCustBlockElement* element);

  virtual OdRxClass* GetEntityClass() const;
  virtual OdRxClass* GetElementClass() const;
  virtual int GetType() const;
  virtual int GetDimensionType() const;
};
using CVyCustBlockElementUtilsPEPtr = OdSmartPtr<CVyCustBlockElementUtilsPE>;

class CUSTBLOCKS_EXPORT CVyCustBlockParameterUtilsPE : public CVyCustBlockElementUtilsPE
{
public:
  ODRX_DECLARE_MEMBERS(CVyCustBlockParameterUtilsPE);

  // The definition points travel between the parameter and its entity.
  bool UpdateEntityFromElement(const CVyCustBlockElement* element, CVyDbCustBlockEntity* entity) override;
  bool UpdateElementFromEntity(const CVyDbCustBlockEntity* entity, CVyCustBlockElement* element) override;

  // The parameter takes the entity's current action-bar position, which the entity then keeps as
  // its defined one; false when either is of another kind.
  bool UpdateElementDefinedActivityPositionFromEntity(CVyDbCustBlockParameterEntity* entity,
                                                      CVyCustBlockParameter* parameter);
  // The entity's defined action-bar position from a parameter with connected actions.
  bool UpdateEntityDefinedActivityPositionFromElement(const CVyCustBlockParameter* parameter,
                                                      CVyDbCustBlockParameterEntity* entity);
};

#define VY_CUSTBLOCK_UTILS_BASE(Name, Parent) \
  class CUSTBLOCKS_EXPORT Name : public Parent   \
  {                                           \
  public:                                     \
    ODRX_DECLARE_MEMBERS(Name);               \
  };

VY_CUSTBLOCK_UTILS_BASE(CVyCustBlock2PointParameterUtilsPE, CVyCustBlockParameterUtilsPE)
VY_CUSTBLOCK_UTILS_BASE(CVyCustBlockActionUtilsPE, CVyCustBlockElementUtilsPE)
VY_CUSTBLOCK_UTILS_BASE(CVyCustBlockBaseOverrideActionUtilsPE, CVyCustBlockActionUtilsPE)
VY_CUSTBLOCK_UTILS_BASE(CVyCustBlockGripUtilsPE, CVyCustBlockElementUtilsPE)
#undef VY_CUSTBLOCK_UTILS_BASE

// One kind: the entity and element classes it pairs, and its type numbers.
#define VY_CUSTBLOCK_UTILS_KIND(Name, Parent)                 \
  class CUSTBLOCKS_EXPORT Name : public Parent                   \
  {                                                           \
  public:                                                     \
    ODRX_DECLARE_MEMBERS(Name);                               \
    OdRxClass* GetEntityClass() const override;               \
    OdRxClass* GetElementClass() const override;              \
    int GetType() const override;                             \
    int GetDimensionType() const override;                    \
  };

VY_CUSTBLOCK_UTILS_KIND(CVyCustBlockPointParameterUtilsPE, CVyCustBlockParameterUtilsPE)
VY_CUSTBLOCK_UTILS_KIND(CVyCustBlockLinearParameterUtilsPE, CVyCustBlock2PointParameterUtilsPE)
VY_CUSTBLOCK_UTILS_KIND(CVyCustBlockRotationParameterUtilsPE, CVyCustBlockParameterUtilsPE)
VY_CUSTBLOCK_UTILS_KIND(CVyCustBlockPolarParameterUtilsPE, CVyCustBlock2PointParameterUtilsPE)
VY_CUSTBLOCK_UTILS_KIND(CVyCustBlockXYParameterUtilsPE, CVyCustBlockParameterUtilsPE)
VY_CUSTBLOCK_UTILS_KIND(CVyCustBlockFlipParameterUtilsPE, CVyCustBlockParameterUtilsPE)
VY_CUSTBLOCK_UTILS_KIND(CVyCustBlockVisibilityParameterUtilsPE, CVyCustBlockParameterUtilsPE)
VY_CUSTBLOCK_UTILS_KIND(CVyCustBlockLookupParameterUtilsPE, CVyCustBlockParameterUtilsPE)
VY_CUSTBLOCK_UTILS_KIND(CVyCustBlockBasePointParameterUtilsPE, CVyCustBlockParameterUtilsPE)
VY_CUSTBLOCK_UTILS_KIND(CVyCustBlockAlignmentParameterUtilsPE, CVyCustBlockParameterUtilsPE)
VY_CUSTBLOCK_UTILS_KIND(CVyCustBlockMoveActionUtilsPE, CVyCustBlockActionUtilsPE)
VY_CUSTBLOCK_UTILS_KIND(CVyCustBlockStretchActionUtilsPE, CVyCustBlockActionUtilsPE)
VY_CUSTBLOCK_UTILS_KIND(CVyCustBlockScaleActionUtilsPE, CVyCustBlockBaseOverrideActionUtilsPE)
VY_CUSTBLOCK_UTILS_KIND(CVyCustBlockRotateActionUtilsPE, CVyCustBlockBaseOverrideActionUtilsPE)
VY_CUSTBLOCK_UTILS_KIND(CVyCustBlockPolarStretchActionUtilsPE, CVyCustBlockActionUtilsPE)
VY_CUSTBLOCK_UTILS_KIND(CVyCustBlockArrayActionUtilsPE, CVyCustBlockActionUtilsPE)
VY_CUSTBLOCK_UTILS_KIND(CVyCustBlockFlipActionUtilsPE, CVyCustBlockActionUtilsPE)
VY_CUSTBLOCK_UTILS_KIND(CVyCustBlockLookupActionUtilsPE, CVyCustBlockActionUtilsPE)
VY_CUSTBLOCK_UTILS_KIND(CVyCustBlockBaseGripUtilsPE, CVyCustBlockGripUtilsPE)
VY_CUSTBLOCK_UTILS_KIND(CVyCustBlockPolarGripUtilsPE, CVyCustBlockGripUtilsPE)
VY_CUSTBLOCK_UTILS_KIND(CVyCustBlockXYGripUtilsPE, CVyCustBlockGripUtilsPE)
VY_CUSTBLOCK_UTILS_KIND(CVyCustBlockLinearGripUtilsPE, CVyCustBlockGripUtilsPE)
VY_CUSTBLOCK_UTILS_KIND(CVyCustBlockRotationGripUtilsPE, CVyCustBlockGripUtilsPE)
VY_CUSTBLOCK_UTILS_KIND(CVyCustBlockFlipGripUtilsPE, CVyCustBlockGripUtilsPE)
VY_CUSTBLOCK_UTILS_KIND(CVyCustBlockVisibilityGripUtilsPE, CVyCustBlockGripUtilsPE)
VY_CUSTBLOCK_UTILS_KIND(CVyCustBlockLookupGripUtilsPE, CVyCustBlockGripUtilsPE)
VY_CUSTBLOCK_UTILS_KIND(CVyCustBlockAlignmentGripUtilsPE, CVyCustBlockGripUtilsPE)
#undef VY_CUSTBLOCK_UTILS_KIND
