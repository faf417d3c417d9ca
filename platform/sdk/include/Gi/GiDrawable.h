#pragma once

#include "DbObjectId.h"
#include "Ge/GeExtents3d.h"
#include "Ge/GePoint3d.h"
#include "OdResult.h"
#include "RxObject.h"
#include "SmartPtr.h"

class OdGiWorldDraw;
class OdGiViewportDraw;
class OdGiDrawableTraits;
class OdGsCache;

// Anything the graphics system can draw: entities, tracker shapes, symbols.
class ODSDK_EXPORT OdGiDrawable : public OdRxObject
{
public:
  // What setAttributes tells the vectorizer of the drawable.
  enum SetAttributesFlags
  {
    kDrawableNone = 0,
    kDrawableIsAnEntity = 1,
    kDrawableUsesNesting = 2,
    kDrawableIsCompoundObject = 4,
    kDrawableIsInvisible = 0x10,
    // Drawn anew on every regeneration rather than kept by the graphics cache.
    kDrawableRegenDraw = 0x100,
    kDrawableIsExternalReference = 0x200,
    // Drawn per view (sizes in pixels): viewportDraw gives what it looks like.
    kDrawableViewDependentViewportDraw = 0x800
  };

  // A drawable that knows its geometry answers eOk with the box; one that does not answers
  // eInvalidExtents and leaves the box alone.
  virtual OdResult getGeomExtents(OdGeExtents3d& extents) const;
  // Sets the traits its geometry is drawn with (layer, colour, linetype, …) and answers the
  // SetAttributesFlags that apply.
  virtual OdUInt32 setAttributes(OdGiDrawableTraits* traits) const;
  // Draws the geometry that does not depend on the view; false for a drawable that needs the
  // view (viewportDraw is then asked) or has none to draw this way (the device then shows its box).
  virtual bool worldDraw(OdGiWorldDraw* draw) const;
  // Draws the geometry that depends on the view.
  virtual void viewportDraw(OdGiViewportDraw* draw) const;
  // What the viewport draw depends on, and which regenerations the drawable supports (bits of the
  // graphics system; 0 for none).
  virtual OdUInt32 viewportDrawLogicalFlags(OdGiViewportDraw* draw) const { return 0; }
  virtual OdUInt32 regenSupportFlags() const { return 0; }
  // Whether it lives in a drawing (its id is then not null).
  virtual bool isPersistent() const;
  virtual OdDbObjectId id() const;
  // The graphics cache a graphics system keeps for the drawable; null while none does.
  virtual void setGsNode(OdGsCache* node);
  virtual OdGsCache* gsNode() const;
};
using OdGiDrawablePtr = OdSmartPtr<OdGiDrawable>;

// A drawable that keeps the graphics cache given to it.
template <class T = OdGiDrawable>
class OdGiDrawableImpl : public T
{
public:
  void setGsNode(OdGsCache* node) override { m_gsNode = node; }
  OdGsCache* gsNode() const override { return m_gsNode; }

private:
  OdGsCache* m_gsNode = nullptr;
};

#include "Gi/GiWorldDraw.h"
