#pragma once

#include "Gi/GiWorldDraw.h"

// The geometry as it flows from the vectorizer to its output, in world coordinates: each node of
// the conveyor (a transform, a simplifier, a device's output) takes it and hands it on.
// Circles and arcs keep their form until a simplifier breaks them into points.
class ODSDK_EXPORT OdGiConveyorGeometry
{
public:
  virtual ~OdGiConveyorGeometry();
  virtual void polylineProc(OdInt32 count, const OdGePoint3d* points, const OdGeVector3d* normal = nullptr,
                            OdGsMarker marker = -1) = 0;
  virtual void polygonProc(OdInt32 count, const OdGePoint3d* points,
                           const OdGeVector3d* normal = nullptr) = 0;
  virtual void circleProc(const OdGePoint3d& center, double radius, const OdGeVector3d& normal) = 0;
  // startVector's length is ignored; the sweep is counter-clockwise about the normal.
  virtual void circularArcProc(const OdGePoint3d& center, double radius, const OdGeVector3d& normal,
                               const OdGeVector3d& startVector, double sweepAngle, OdGiArcType arcType) = 0;
  virtual void ellipArcProc(const OdGeEllipArc3d& arc, OdGiArcType arcType) = 0;
  // The full circle through three points; by default the centre form above (nothing for three
  // points on a line). The extrusion is not kept.
  virtual void circleProc(const OdGePoint3d& first, const OdGePoint3d& second, const OdGePoint3d& third,
                          const OdGeVector3d* extrusion = nullptr);
  // The arc from start through point to end; by default the centre form above.
  virtual void circularArcProc(const OdGePoint3d& start, const OdGePoint3d& point, const OdGePoint3d& end,
                               OdGiArcType arcType, const OdGeVector3d* extrusion = nullptr);
  // An elliptical arc drawn with a width; answers whether the node drew it (by default as the
  // arc without width: true).
  virtual bool ellipArcProc(const OdGeEllipArc3d& arc, double width);
  virtual void nurbsProc(const OdGeNurbCurve3d& curve) = 0;
  // The text's cell: direction runs along the baseline with the length of the height times
  // the width factor, upVector up the characters with the length of the height; the
  // obliquing angle and the flags come from the style (which may be null).
  virtual void textProc(const OdGePoint3d& position, const OdGeVector3d& direction,
                        const OdGeVector3d& upVector, const OdChar* message, OdInt32 length, bool raw,
                        const OdGiTextStyle* style) = 0;
  virtual void shellProc(OdInt32 numVertices, const OdGePoint3d* vertexList, OdInt32 faceListSize,
                         const OdInt32* faceList) = 0;
  // A shell with data per vertex (may be null); a node that keeps none of it draws the plain shell.
  virtual void shellProc(OdInt32 numVertices, const OdGePoint3d* vertexList, OdInt32 faceListSize,
                         const OdInt32* faceList, const OdGiVertexData* vertexData);
  virtual void meshProc(OdInt32 rows, OdInt32 columns, const OdGePoint3d* vertexList) = 0;
  virtual void xlineProc(const OdGePoint3d& first, const OdGePoint3d& second) = 0;
  virtual void rayProc(const OdGePoint3d& base, const OdGePoint3d& through) = 0;
  virtual void rasterImageProc(const OdGePoint3d& origin, const OdGeVector3d& u, const OdGeVector3d& v,
                               const OdGiRasterImage* image) = 0;
};

// A conveyor node that hands everything on unchanged to the next one (none: dropped).
class ODSDK_EXPORT OdGiConveyorPass : public OdGiConveyorGeometry
{
public:
  void setDestination(OdGiConveyorGeometry* next) { m_next = next; }
  OdGiConveyorGeometry* destination() const { return m_next; }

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
  void shellProc(OdInt32 numVertices, const OdGePoint3d* vertexList, OdInt32 faceListSize,
                 const OdInt32* faceList, const OdGiVertexData* vertexData) override;
  void meshProc(OdInt32 rows, OdInt32 columns, const OdGePoint3d* vertexList) override;
  void xlineProc(const OdGePoint3d& first, const OdGePoint3d& second) override;
  void rayProc(const OdGePoint3d& base, const OdGePoint3d& through) override;
  void rasterImageProc(const OdGePoint3d& origin, const OdGeVector3d& u, const OdGeVector3d& v,
                       const OdGiRasterImage* image) override;

private:
  OdGiConveyorGeometry* m_next = nullptr;
};
