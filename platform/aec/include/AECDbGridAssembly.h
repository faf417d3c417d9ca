#pragma once

// Grid assemblies (curtain wall units and layouts): a width and height divided into cells by
// edges, laid along a base curve, straight or an arc of a radius. Layout and ceiling and column
// grids place points in space for other objects.
#include "AECDbEntity.h"

class AEC_EXPORT AECDbGridAssembly : public AECDbGeo
{
  ODRX_DECLARE_MEMBERS(AECDbGridAssembly);
  AEC_DECLARE_FILED

  double GetWidth() const { return m_width; }
  void SetWidth(double width);
  double GetHeight() const { return m_height; }
  void SetHeight(double height);
  double GetRise() const { return m_rise; }
  void SetRise(double rise);
  int GetCellCount() const { return m_cells; }
  int GetEdgeCount() const { return m_edges; }
  // Counts below 0 are refused with eInvalidInput.
  OdResult SetCounts(int cells, int edges);
  // 0 for a straight base curve.
  virtual double GetBaseCurveRadius() const { return m_radius; }
  void SetBaseCurveRadius(double radius);

private:
  double m_width = 0.0;
  double m_height = 0.0;
  double m_rise = 0.0;
  int m_cells = 0;
  int m_edges = 0;
  double m_radius = 0.0;
};
typedef OdSmartPtr<AECDbGridAssembly> AECDbGridAssemblyPtr;

class AEC_EXPORT AECDbCurtainWallUnit : public AECDbGridAssembly
{
  ODRX_DECLARE_MEMBERS(AECDbCurtainWallUnit);
};
typedef OdSmartPtr<AECDbCurtainWallUnit> AECDbCurtainWallUnitPtr;

class AEC_EXPORT AECDbCurtainWallLayout : public AECDbGridAssembly
{
  ODRX_DECLARE_MEMBERS(AECDbCurtainWallLayout);
  AEC_DECLARE_FILED

  // A base curve of one line or arc; a polyline or spline base curve is not simple.
  bool IsSimpleCurve() const { return m_simple; }
  void SetSimpleCurve(bool simple);

private:
  bool m_simple = true;
};
typedef OdSmartPtr<AECDbCurtainWallLayout> AECDbCurtainWallLayoutPtr;

class AEC_EXPORT AECDbLayoutGrid3d : public AECDbGeo
{
  ODRX_DECLARE_MEMBERS(AECDbLayoutGrid3d);
};
class AEC_EXPORT AECDbCeilingGrid : public AECDbGeo
{
  ODRX_DECLARE_MEMBERS(AECDbCeilingGrid);
};
class AEC_EXPORT AECDbColumnGrid : public AECDbGeo
{
  ODRX_DECLARE_MEMBERS(AECDbColumnGrid);
};
typedef OdSmartPtr<AECDbLayoutGrid3d> AECDbLayoutGrid3dPtr;
typedef OdSmartPtr<AECDbCeilingGrid> AECDbCeilingGridPtr;
typedef OdSmartPtr<AECDbColumnGrid> AECDbColumnGridPtr;

// Objects of the documentation side that carry only the common values here: display themes,
// 2D sections, building elevation and section lines and dimension groups.
class AEC_EXPORT AECDbDisplayTheme : public AECDbGeo
{
  ODRX_DECLARE_MEMBERS(AECDbDisplayTheme);
};
class AEC_EXPORT AECDb2dSection : public AECDbGeo
{
  ODRX_DECLARE_MEMBERS(AECDb2dSection);
};
class AEC_EXPORT AECDbBdgElevLine : public AECDbGeo
{
  ODRX_DECLARE_MEMBERS(AECDbBdgElevLine);
};
class AEC_EXPORT AECDbBdgSectionLine : public AECDbGeo
{
  ODRX_DECLARE_MEMBERS(AECDbBdgSectionLine);
};
class AEC_EXPORT AECDbDimensionGroup : public AECDbGeo
{
  ODRX_DECLARE_MEMBERS(AECDbDimensionGroup);
};
typedef OdSmartPtr<AECDbDisplayTheme> AECDbDisplayThemePtr;
typedef OdSmartPtr<AECDb2dSection> AECDb2dSectionPtr;
typedef OdSmartPtr<AECDbBdgElevLine> AECDbBdgElevLinePtr;
typedef OdSmartPtr<AECDbBdgSectionLine> AECDbBdgSectionLinePtr;
typedef OdSmartPtr<AECDbDimensionGroup> AECDbDimensionGroupPtr;
