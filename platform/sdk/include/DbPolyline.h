#pragma once

#include <vector>

#include "DbCurve.h"
#include "Ge/GeCircArc2d.h"
#include "Ge/GeCircArc3d.h"
#include "Ge/GeLineSeg2d.h"
#include "Ge/GeLinearEnt3d.h"
#include "Ge/GePoint2d.h"
#include "Ge/GePoint3d.h"
#include "Ge/GeVector3d.h"

// Lightweight polyline: 2D vertices in its own plane with bulges (tan of a quarter of the arc's
// angle, positive counter-clockwise) and widths.
class ODSDK_EXPORT OdDbPolyline : public OdDbCurve
{
  ODRX_DECLARE_MEMBERS(OdDbPolyline);

public:
  enum SegType
  {
    kLine = 0,
    kArc = 1,
    kCoincident = 2,
    kPoint = 3,
    kEmpty = 4
  };

  OdDbPolyline();
  // Its geometry through the graphics system.
  bool subWorldDraw(OdGiWorldDraw* draw) const override;

  unsigned int numVerts() const;
  // Inserts before index (index == numVerts() appends); negative widths keep the constant width.
  void addVertexAt(unsigned int index, const OdGePoint2d& point, double bulge = 0.0, double startWidth = -1.0,
                   double endWidth = -1.0);
  void removeVertexAt(unsigned int index);
  void reset(bool reuse, unsigned int numVerts);

  // Index beyond the vertices raises OdError_InvalidIndex.
  void getPointAt(unsigned int index, OdGePoint2d& point) const;
  void getPointAt(unsigned int index, OdGePoint3d& point) const;
  void setPointAt(unsigned int index, const OdGePoint2d& point);
  double getBulgeAt(unsigned int index) const;
  void setBulgeAt(unsigned int index, double bulge);
  void getWidthsAt(unsigned int index, double& startWidth, double& endWidth) const;
  void setWidthsAt(unsigned int index, double startWidth, double endWidth);
  SegType segType(unsigned int index) const;
  // The segment from vertex index to the next (the closing one for the last vertex of a closed
  // polyline), in the polyline's plane or in world coordinates. An index without such a
  // segment raises OdError_InvalidIndex; asking an arc for a line or a line for an arc raises
  // OdError(eNotApplicable).
  void getLineSegAt(unsigned int index, OdGeLineSeg2d& line) const;
  void getLineSegAt(unsigned int index, OdGeLineSeg3d& line) const;
  void getArcSegAt(unsigned int index, OdGeCircArc2d& arc) const;
  void getArcSegAt(unsigned int index, OdGeCircArc3d& arc) const;

  bool isClosed() const override;
  void setClosed(bool closed);
  double elevation() const;
  void setElevation(double elevation);
  OdGeVector3d normal() const;
  void setNormal(const OdGeVector3d& normal);
  double thickness() const;
  void setThickness(double thickness);
  double getConstantWidth() const;
  void setConstantWidth(double width);
  bool hasWidth() const;
  bool hasBulges() const;

  OdResult getStartPoint(OdGePoint3d& point) const override;
  OdResult getEndPoint(OdGePoint3d& point) const override;

  OdResult dwgInFields(OdDbDwgFiler* pFiler) override;
  void dwgOutFields(OdDbDwgFiler* pFiler) const override;
  OdResult dxfInFields(OdDbDxfFiler* pFiler) override;
  void dxfOutFields(OdDbDxfFiler* pFiler) const override;
  OdResult subTransformBy(const OdGeMatrix3d& xfm) override;
  OdResult subGetGeomExtents(OdGeExtents3d& extents) const override;
  bool isPlanar() const override { return true; }
  OdResult getPlane(OdGePlane& plane, OdDb::Planarity& planarity) const override;
  // An old-form 2D polyline of the same vertices, bulges, widths, plane and properties, put in
  // the block in front of this one, which is erased; both must be open for write and this in a
  // drawing. The new polyline gets its own id: the ids of this kind of drawing are tied to the
  // object's class.
  OdResult convertTo(OdSmartPtr<class OdDb2dPolyline>& polyline);

private:
  struct Vertex
  {
    OdGePoint2d point;
    double bulge = 0.0;
    double startWidth = 0.0;
    double endWidth = 0.0;
  };
  const Vertex& vertexAt(unsigned int index) const;
  Vertex& vertexAt(unsigned int index);
  OdGePoint3d toWorld(const OdGePoint2d& point) const;

  std::vector<Vertex> m_vertices;
  bool m_closed = false;
  double m_elevation = 0.0;
  OdGeVector3d m_normal;
  double m_thickness = 0.0;
  double m_constantWidth = 0.0;
};

using OdDbPolylinePtr = OdSmartPtr<OdDbPolyline>;
