#pragma once

#include <vector>

#include "Gi/GiConveyorGeometry.h"
#include "Gi/GiVertexData.h"

// The end of a conveyor that breaks every kind of geometry into points: curves into chords,
// meshes and shells into their faces, text into the strokes of a simple vector font. What it
// makes comes out through polylineOut (open strokes) and polygonOut (closed areas: filled or
// outlined as the device's fill type says).
class ODSDK_EXPORT OdGiGeometrySimplifier : public OdGiConveyorGeometry
{
public:
  OdGiGeometrySimplifier();
  ~OdGiGeometrySimplifier() override;

  // The largest distance a chord may keep from its curve, in world units; 0 or less gives every
  // full circle the fixed segment count.
  void setDeviation(double deviation) { m_deviation = deviation; }
  double deviation() const { return m_deviation; }
  void setCircleSegments(int segments);
  int circleSegments() const { return m_circleSegments; }
  // The chords of a circular arc of the radius and sweep: at least one (and 4 for a full
  // circle), at most 4096.
  int arcSegments(double radius, double sweepAngle) const;

  virtual void polylineOut(OdInt32 count, const OdGePoint3d* points) = 0;
  virtual void polygonOut(OdInt32 count, const OdGePoint3d* points, const OdGeVector3d* normal);
  // A text's outline box (its corners counter-clockwise from the baseline start), before its
  // strokes come out; nothing by default.
  virtual void textBoxOut(const OdGePoint3d corners[4]) {}

  void polylineProc(OdInt32 count, const OdGePoint3d* points, const OdGeVector3d* normal,
                    OdGsMarker marker) override;
  void polygonProc(OdInt32 count, const OdGePoint3d* points, const OdGeVector3d* normal) override;
  void circleProc(const OdGePoint3d& center, double radius, const OdGeVector3d& normal) override;
  void circularArcProc(const OdGePoint3d& center, double radius, const OdGeVector3d& normal,
                       const OdGeVector3d& startVector, double sweepAngle, OdGiArcType arcType) override;
  void ellipArcProc(const OdGeEllipArc3d& arc, OdGiArcType arcType) override;
  // The three-point circle and arc and the arc with a width keep the conveyor's defaults.
  using OdGiConveyorGeometry::circleProc;
  using OdGiConveyorGeometry::circularArcProc;
  using OdGiConveyorGeometry::ellipArcProc;
  void nurbsProc(const OdGeNurbCurve3d& curve) override;
  void textProc(const OdGePoint3d& position, const OdGeVector3d& direction, const OdGeVector3d& upVector,
                const OdChar* message, OdInt32 length, bool raw, const OdGiTextStyle* style) override;
  void shellProc(OdInt32 numVertices, const OdGePoint3d* vertexList, OdInt32 faceListSize,
                 const OdInt32* faceList) override;
  void meshProc(OdInt32 rows, OdInt32 columns, const OdGePoint3d* vertexList) override;
  // A shell or mesh with data per vertex (may be null): the vertex list and the data are kept
  // while its faces are generated.
  void shellProc(OdInt32 numVertices, const OdGePoint3d* vertexList, OdInt32 faceListSize,
                 const OdInt32* faceList, const OdGiVertexData* vertexData) override;
  virtual void meshProc(OdInt32 rows, OdInt32 columns, const OdGePoint3d* vertexList,
                        const OdGiVertexData* vertexData);
  // The faces of the current shell or mesh, each out through polygonOut.
  virtual void generateShellFaces(OdInt32 faceListSize, const OdInt32* faceList);
  virtual void generateMeshFaces(OdInt32 rows, OdInt32 columns);
  // The current shell's or mesh's vertices and their data (null outside one, or without data).
  const OdGePoint3d* vertexDataList() const { return m_vertexList; }
  OdInt32 vertexDataCount() const { return m_vertexCount; }
  const OdGiVertexData* vertexData() const { return m_vertexData; }
  // Infinite lines come out as a long segment (a million units each way).
  void xlineProc(const OdGePoint3d& first, const OdGePoint3d& second) override;
  void rayProc(const OdGePoint3d& base, const OdGePoint3d& through) override;
  // An image shows its frame.
  void rasterImageProc(const OdGePoint3d& origin, const OdGeVector3d& u, const OdGeVector3d& v,
                       const OdGiRasterImage* image) override;

  // Whether TrueType text comes out as the faces of a shell (the glyphs' areas, which the device
  // fills or outlines as its fill type says) instead of strokes; off by default.
  void setTrueTypeAreas(bool on) { m_trueTypeAreas = on; }
  bool trueTypeAreas() const { return m_trueTypeAreas; }
  // The areas of a text's glyphs in its cell: each stroke a band 0.12 of the height wide, as
  // points and a face list of four-sided faces (see shellProc).
  static void textAreas(const OdGePoint3d& position, const OdGeVector3d& direction,
                        const OdGeVector3d& upVector, const OdChar* message, OdInt32 length,
                        const OdGiTextStyle* style, bool raw, std::vector<OdGePoint3d>& points,
                        std::vector<OdInt32>& faces);

  // The strokes of a text in its cell (see textProc), as polylines; what the simplifier draws.
  static std::vector<std::vector<OdGePoint3d>>
  textStrokes(const OdGePoint3d& position, const OdGeVector3d& direction, const OdGeVector3d& upVector,
              const OdChar* message, OdInt32 length, const OdGiTextStyle* style, bool raw = false);

private:
  void arcOut(const OdGePoint3d& center, const OdGeVector3d& xAxis, const OdGeVector3d& yAxis, double start,
              double sweep, double radius, OdGiArcType arcType);

  double m_deviation = 0.0;
  int m_circleSegments = 64;
  bool m_trueTypeAreas = false;
  std::vector<OdGePoint3d> m_points;
  const OdGePoint3d* m_vertexList = nullptr;
  OdInt32 m_vertexCount = 0;
  const OdGiVertexData* m_vertexData = nullptr;
};
