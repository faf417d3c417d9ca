#pragma once

// Display representations and their properties: a representation is named by its class (and a
// name of its own, mostly empty); an object shows, for each, the display properties its own
// override gives, else its style's. The display manager of a drawing hands out the
// representations and makes sure one exists.
#include "AECDbEntity.h"
#include "DbDatabase.h"
#include "DbObject.h"

// The plan representation of stairs.
class AEC_EXPORT AECDbDispRepStairPlan : public OdRxObject
{
  ODRX_DECLARE_MEMBERS(AECDbDispRepStairPlan);
};

// The plan display of a stair: whether the plan has a cut plane of its own and at what height.
class AEC_EXPORT AECDbDispPropsStairPlan : public OdDbObject
{
  ODRX_DECLARE_MEMBERS(AECDbDispPropsStairPlan);
  AEC_DECLARE_FILED

  bool IsOverrideCutPlane() const { return m_overrideCutPlane; }
  void SetIsOverrideCutPlane(bool on);
  double GetCutplaneElevation() const { return m_cutPlaneElevation; }
  void SetCutplaneElevation(double elevation);

private:
  bool m_overrideCutPlane = false;
  double m_cutPlaneElevation = 1100.0;
};
typedef OdSmartPtr<AECDbDispPropsStairPlan> AECDbDispPropsStairPlanPtr;

class AEC_EXPORT AECDisplayManager
{
public:
  explicit AECDisplayManager(OdDbDatabase* db) : m_db(db) {}
  // The representation's key in the objects' display lists; empty for no class.
  OdString GetDisplayRepresentation(const OdRxClass* repClass, const OdString& name = OdString()) const;
  // The same key, the representation made known to the drawing's display set first.
  OdString UpdateDisplayRepresentation(const OdRxClass* repClass, const OdString& name = OdString());
  // The class of display properties an object gets when it overrides the representation; null
  // for a representation without one.
  static OdRxClass* PropsClassOf(const OdString& representation);

private:
  OdDbDatabase* m_db;
};
