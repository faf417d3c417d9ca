#pragma once

#include "VyCustBlockElementUtils.h"

// The utility extension of the grip kinds: a grip entity's position and direction against its
// element's defined position, offset and direction, and the grip's place on its parameter entity.
class CUSTBLOCKS_EXPORT CVyCustBlockGripUtilsPE : public CVyCustBlockElementUtilsPE
{
public:
  ODRX_DECLARE_MEMBERS(CVyCustBlockGripUtilsPE);

  bool UpdateElementFromEntity(const EntityPtr& entity, const ElementPtr& element) const override;
  bool UpdateEntityFromElement(const ElementPtr& element, const EntityPtr& entity) const override;
  // Onto the parameter entity's point, unless the grip carries an offset of its own.
  bool UpdateEntityFromParentEntity(const EntityPtr& entity) const override;
  // Grips have no display name of their own.
  CVyString GetElementName() const override;

  // The name of the place the grip takes on its parameter: "Base Point" or "Endpoint".
  virtual CVyString GetGripPosition(const ElementPtr& element) const;
};
using CVyCustBlockGripUtilsPEPtr = OdSmartPtr<CVyCustBlockGripUtilsPE>;

#include "VyCustBlockGripUtilsImpl.h"
