#pragma once

// Roofs: a thickness and a profile of rings, each ring a composite curve of edge segments that
// carry the overhang of that edge.
#include <vector>

#include "AECDbEntity.h"
#include "FacetModeler/FMContour2D.h"
#include "FacetModeler/FMProfile2D.h"
#include "Ge/GePoint2d.h"

class AEC_EXPORT AECGeSegment2d : public OdRxObject
{
  ODRX_DECLARE_MEMBERS(AECGeSegment2d);

public:
  OdGePoint2d GetStartPoint() const { return m_start; }
  OdGePoint2d GetEndPoint() const { return m_end; }
  void Set(const OdGePoint2d& start, const OdGePoint2d& end)
  {
    m_start = start;
    m_end = end;
  }
  double GetLength() const { return (m_end - m_start).length(); }

private:
  OdGePoint2d m_start;
  OdGePoint2d m_end;
};
typedef OdSmartPtr<AECGeSegment2d> AECGeSegment2dPtr;

class AEC_EXPORT AECGeRoofSegment : public AECGeSegment2d
{
  ODRX_DECLARE_MEMBERS(AECGeRoofSegment);

public:
  double GetOverhang() const { return m_overhang; }
  void SetOverhang(double overhang) { m_overhang = overhang; }
  double GetSlope() const { return m_slope; }
  void SetSlope(double slope) { m_slope = slope; }

private:
  double m_overhang = 0.0;
  double m_slope = 0.0;
};
typedef OdSmartPtr<AECGeRoofSegment> AECGeRoofSegmentPtr;

class AEC_EXPORT AECGeCompCurve2d : public OdRxObject
{
  ODRX_DECLARE_MEMBERS(AECGeCompCurve2d);

public:
  int GetSegmentCount() const { return int(m_segments.size()); }
  // Null for an index outside the curve.
  AECGeSegment2dPtr GetSegmentByIndex(int index) const;
  void AppendSegment(const AECGeSegment2dPtr& segment);
  void Clear() { m_segments.clear(); }
  // Segments along the contour's points (closed: back to the first), of the class given when it
  // is a segment class, else plain segments.
  void Init(const FacetModeler::Contour2D& contour, const OdRxClass* segmentClass = nullptr);

private:
  std::vector<AECGeSegment2dPtr> m_segments;
};
typedef OdSmartPtr<AECGeCompCurve2d> AECGeCompCurve2dPtr;

class AEC_EXPORT AECGeProfile : public OdRxObject
{
  ODRX_DECLARE_MEMBERS(AECGeProfile);

public:
  int GetRingCount() const { return int(m_rings.size()); }
  AECGeCompCurve2dPtr GetRingByIndex(int index) const;
  void AppendRing(const AECGeCompCurve2dPtr& ring);
  void Clear() { m_rings.clear(); }
  // The rings as closed facet contours through their segments' start points, in ring order.
  void GetRawProfile(FacetModeler::Profile2D& profile) const;

private:
  std::vector<AECGeCompCurve2dPtr> m_rings;
};
typedef OdSmartPtr<AECGeProfile> AECGeProfilePtr;

class AEC_EXPORT AECDbRoof : public AECDbGeo
{
  ODRX_DECLARE_MEMBERS(AECDbRoof);
  AEC_DECLARE_FILED

  AECDbRoof();
  double GetThickness() const { return m_thickness; }
  void SetThickness(double thickness);
  // Never null; edited in place after the roof is opened for write.
  AECGeProfilePtr GetProfile() const { return m_profile; }
  // Rings of edges along the points in order, closed, each edge with the same overhang.
  void SetOutline(const std::vector<std::vector<OdGePoint2d>>& rings, double overhang);

private:
  double m_thickness = 0.0;
  AECGeProfilePtr m_profile;
};
typedef OdSmartPtr<AECDbRoof> AECDbRoofPtr;
