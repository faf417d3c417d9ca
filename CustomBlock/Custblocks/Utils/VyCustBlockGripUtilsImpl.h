#pragma once

// The grip kinds: their entity and element classes; linear, flip and alignment grips also set
// the way their marker points, and the XY grip names its four places.
#define VY_CUSTBLOCK_GRIP_UTILS(Name, Extra)                \
  class CUSTBLOCKS_EXPORT Name : public CVyCustBlockGripUtilsPE \
  {                                                         \
  public:                                                   \
    ODRX_DECLARE_MEMBERS(Name);                             \
    OdRxClass* GetEntityClass() const override;             \
    OdRxClass* GetElementClass() const override;            \
    Extra                                                   \
  };

#define VY_CUSTBLOCK_GRIP_DIRECTION bool UpdateEntityFromParentEntity(const EntityPtr& entity) const override;

VY_CUSTBLOCK_GRIP_UTILS(CVyCustBlockBaseGripUtilsPE, )
VY_CUSTBLOCK_GRIP_UTILS(CVyCustBlockPolarGripUtilsPE, )
VY_CUSTBLOCK_GRIP_UTILS(CVyCustBlockXYGripUtilsPE, CVyString GetGripPosition(const ElementPtr& element) const override;)
VY_CUSTBLOCK_GRIP_UTILS(CVyCustBlockLinearGripUtilsPE, VY_CUSTBLOCK_GRIP_DIRECTION)
VY_CUSTBLOCK_GRIP_UTILS(CVyCustBlockRotationGripUtilsPE, )
VY_CUSTBLOCK_GRIP_UTILS(CVyCustBlockFlipGripUtilsPE, VY_CUSTBLOCK_GRIP_DIRECTION)
VY_CUSTBLOCK_GRIP_UTILS(CVyCustBlockVisibilityGripUtilsPE, )
VY_CUSTBLOCK_GRIP_UTILS(CVyCustBlockLookupGripUtilsPE, )
VY_CUSTBLOCK_GRIP_UTILS(CVyCustBlockAlignmentGripUtilsPE, VY_CUSTBLOCK_GRIP_DIRECTION)
#undef VY_CUSTBLOCK_GRIP_DIRECTION
#undef VY_CUSTBLOCK_GRIP_UTILS
