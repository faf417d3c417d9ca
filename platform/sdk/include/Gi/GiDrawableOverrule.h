#pragma once

#include "Gi/GiDrawable.h"
#include "RxOverrule.h"

// Takes over how drawables of a class are drawn. The base forms draw as the drawable itself
// does, so an overrule can add to that drawing rather than replace it.
class ODSDK_EXPORT OdGiDrawableOverrule : public OdRxOverrule
{
  ODRX_DECLARE_MEMBERS(OdGiDrawableOverrule);

public:
  bool isApplicable(const OdRxObject* overruledSubject) const override { return true; }
  virtual OdUInt32 setAttributes(const OdGiDrawable* drawable, OdGiDrawableTraits* traits);
  virtual bool worldDraw(const OdGiDrawable* drawable, OdGiWorldDraw* draw);
  virtual void viewportDraw(const OdGiDrawable* drawable, OdGiViewportDraw* draw);
  virtual OdUInt32 viewportDrawLogicalFlags(const OdGiDrawable* drawable, OdGiViewportDraw* draw);
  virtual OdUInt32 regenSupportFlags(const OdGiDrawable* drawable);
};
