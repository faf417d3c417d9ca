#pragma once

#include <vector>

#include "Ge/GeMatrix3d.h"
#include "Gi/GiConveyorGeometry.h"

// A conveyor node that carries the geometry through a transform. A circle stays a circle while
// the transform keeps its shape (turns, moves, equal scaling, mirrors); otherwise it goes on as
// the ellipse it becomes.
class ODSDK_EXPORT OdGiXform : public OdGiConveyorGeometry
{
public:
  void setDestination(OdGiConveyorGeometry* next) { m_next = next; }
  OdGiConveyorGeometry* destination() const { return m_next; }
  void setTransform(const OdGeMatrix3d& xform);
  // setTransform(OdGeMatrix3d::kIdentity) without its tests: a vectorizer starts every entity so.
  void setIdentity();
  const OdGeMatrix3d& transform() const { return m_xform; }
  bool isIdentity() const { return m_identity; }

  void polylineProc(OdInt32 count, const OdGePoint3d* points, const OdGeVector3d* normal,
                    OdGsMarker marker) override;
  void polygonProc(OdInt32 count, const OdGePoint3d* points, const OdGeVector3d* normal) override;
  void circleProc(const OdGePoint3d& center, double radius, const OdGeVector3d& normal) override;
  void circularArcProc(const OdGePoint3d& center, double radius, const OdGeVector3d& normal,
                       const OdGeVector3d& startVector, double sweepAngle, OdGiArcType arcType) override;
  void ellipArcProc(const OdGeEllipArc3d& arc, OdGiArcType arcType) override;
  // The three-point forms go on as such (a transform that keeps shapes moves the points).
  void circleProc(const OdGePoint3d& first, const OdGePoint3d& second, const OdGePoint3d& third,
                  const OdGeVector3d* extrusion) override;
  void circularArcProc(const OdGePoint3d& start, const OdGePoint3d& point, const OdGePoint3d& end,
                       OdGiArcType arcType, const OdGeVector3d* extrusion) override;
  bool ellipArcProc(const OdGeEllipArc3d& arc, double width) override;
  using OdGiConveyorGeometry::circleProc;
  using OdGiConveyorGeometry::circularArcProc;
  using OdGiConveyorGeometry::ellipArcProc;
  void nurbsProc(const OdGeNurbCurve3d& curve) override;
  void textProc(const OdGePoint3d& position, const OdGeVector3d& direction, const OdGeVector3d& upVector,
                const OdChar* message, OdInt32 length, bool raw, const OdGiTextStyle* style) override;
  void shellProc(OdInt32 numVertices, const OdGePoint3d* vertexList, OdInt32 faceListSize,
                 const OdInt32* faceList) override;
  // The normals per vertex turn with the points; the colours go on as they are.
  void shellProc(OdInt32 numVertices, const OdGePoint3d* vertexList, OdInt32 faceListSize,
                 const OdInt32* faceList, const OdGiVertexData* vertexData) override;
  void meshProc(OdInt32 rows, OdInt32 columns, const OdGePoint3d* vertexList) override;
  void xlineProc(const OdGePoint3d& first, const OdGePoint3d& second) override;
  void rayProc(const OdGePoint3d& base, const OdGePoint3d& through) override;
  void rasterImageProc(const OdGePoint3d& origin, const OdGeVector3d& u, const OdGeVector3d& v,
                       const OdGiRasterImage* image) override;

private:
  // The ellipse a circular arc becomes under a transform that does not keep its shape.
  void arcAsEllipse(const OdGePoint3d& center, double radius, const OdGeVector3d& normal,
                    const OdGeVector3d& startVector, double sweepAngle, OdGiArcType arcType);
  std::vector<OdGePoint3d>& transformed(OdInt32 count, const OdGePoint3d* points);

  OdGiConveyorGeometry* m_next = nullptr;
  OdGeMatrix3d m_xform;
  bool m_identity = true;
  bool m_conformal = true;
  double m_scale = 1.0;
  std::vector<OdGePoint3d> m_points;
};
