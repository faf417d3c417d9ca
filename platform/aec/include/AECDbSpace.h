#pragma once

// Spaces and zones: a space has a name and its heights; a zone groups spaces and other zones
// under a name. Calculation modifiers of a space change what its areas count.
#include <vector>

#include "AECDbEntity.h"
#include "DbObject.h"

class AEC_EXPORT AECDbSpace : public AECDbGeo
{
  ODRX_DECLARE_MEMBERS(AECDbSpace);
  AEC_DECLARE_FILED

  OdString GetName() const { return m_name; }
  void SetName(const OdString& name);
  double GetCeilingHeight() const { return m_ceiling; }
  double GetFloorThickness() const { return m_floor; }
  double GetCeilingThickness() const { return m_ceilingThickness; }
  double GetDefaultDefaultHeight() const { return m_height; }
  void SetHeights(double height, double ceiling, double floorThickness, double ceilingThickness);
  // The base height (floor to ceiling as drawn), and the whole height with the floor and ceiling
  // thicknesses.
  double GetBaseHeight() const { return m_height; }
  void SetBaseHeight(double height) { SetHeights(height, m_ceiling, m_floor, m_ceilingThickness); }
  double GetOverallSpaceHeight() const { return m_floor + m_height + m_ceilingThickness; }
  // The floor outline, counter-clockwise or not.
  const std::vector<OdGePoint2d>& GetOutline() const { return m_outline; }
  void SetOutline(const std::vector<OdGePoint2d>& outline);
  double GetArea() const;
  double GetPerimeter() const;
  // The floor outline placed by the space's coordinate system: what the plan draws and picks.
  std::vector<OdGePoint3d> GetPlanOutline() const override;

private:
  OdString m_name;
  double m_height = 0.0;
  double m_ceiling = 0.0;
  double m_floor = 0.0;
  double m_ceilingThickness = 0.0;
  std::vector<OdGePoint2d> m_outline;
};
typedef OdSmartPtr<AECDbSpace> AECDbSpacePtr;

// A kind of calculation that changes what a space's areas count, kept as a record of a
// dictionary; a space names those that apply to it through its calculation modifier override.
class AEC_EXPORT AECDbCalculationModifierStyle : public OdDbObject
{
  ODRX_DECLARE_MEMBERS(AECDbCalculationModifierStyle);
  AEC_DECLARE_FILED

  double GetFactor() const { return m_factor; }
  void SetFactor(double factor);

private:
  double m_factor = 1.0;
};
typedef OdSmartPtr<AECDbCalculationModifierStyle> AECDbCalculationModifierStylePtr;

// The override of a space (among AECDbEntity's overrides) that lists its calculation
// modifiers, in order, by the ids of their records.
class AEC_EXPORT AECSpaceOverrideCalculationModifier : public AECImpObj
{
  ODRX_DECLARE_MEMBERS(AECSpaceOverrideCalculationModifier);

public:
  int GetModifierCount() const { return int(m_modifiers.size()); }
  // Null for an index outside the list.
  OdDbObjectId GetModifierByIndex(int index) const;
  void AddModifier(const OdDbObjectId& modifier) { m_modifiers.push_back(modifier); }
  void Clear() { m_modifiers.clear(); }

private:
  std::vector<OdDbObjectId> m_modifiers;
};
typedef OdSmartPtr<AECSpaceOverrideCalculationModifier> AECSpaceOverrideCalculationModifierPtr;

class AEC_EXPORT AECDbZone : public AECDbGeo
{
  ODRX_DECLARE_MEMBERS(AECDbZone);
  AEC_DECLARE_FILED

  OdString GetName() const { return m_name; }
  void SetName(const OdString& name);
  const std::vector<OdDbObjectId>& GetSpaces() const { return m_spaces; }
  const std::vector<OdDbObjectId>& GetZones() const { return m_zones; }
  void AddSpace(const OdDbObjectId& space);
  // A zone is not its own part: eInvalidInput.
  OdResult AddZone(const OdDbObjectId& zone);
  // The rectangle round the outlines of its spaces and of the zones it holds (as deep as zones
  // nest, each zone once): what the plan draws and picks.
  std::vector<OdGePoint3d> GetPlanOutline() const override;

private:
  OdString m_name;
  std::vector<OdDbObjectId> m_spaces;
  std::vector<OdDbObjectId> m_zones;
};
typedef OdSmartPtr<AECDbZone> AECDbZonePtr;
