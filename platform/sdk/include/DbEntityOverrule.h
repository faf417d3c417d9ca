#pragma once

#include "DbEntity.h"
#include "OdRxObjectPtrArray.h"
#include "RxOverrule.h"

// Takes over how entities of a class move, copy and explode. The base forms do what the entity
// itself does, so an overrule overrides only what it changes.
class ODSDK_EXPORT OdDbTransformOverrule : public OdRxOverrule
{
  ODRX_DECLARE_MEMBERS(OdDbTransformOverrule);

public:
  bool isApplicable(const OdRxObject* overruledSubject) const override { return true; }
  virtual OdResult transformBy(OdDbEntity* entity, const OdGeMatrix3d& xform);
  virtual OdResult getTransformedCopy(const OdDbEntity* entity, const OdGeMatrix3d& xform,
                                      OdDbEntityPtr& copy);
  // Appends the simpler entities the entity breaks into; eNotApplicable when it does not.
  virtual OdResult explode(const OdDbEntity* entity, OdRxObjectPtrArray& entities);
  virtual bool cloneMeForDragging(OdDbEntity* entity);
  virtual bool hideMeForDragging(const OdDbEntity* entity);
};
