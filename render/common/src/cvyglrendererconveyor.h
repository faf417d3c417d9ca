#pragma once

#include "Gi/GiGeometrySimplifier.h"
#include "glcommon_export.h"

class CVyGLRenderer;

// The renderer's end of the SDK's geometry conveyor. Geometry arrives in the model coordinates
// of the pass (the renderer places it as its other paths do); each primitive is drawn straight
// with GL where the renderer can (convex polygon pieces, the shared unit circles inside
// shapes), and otherwise broken down by the simplifier, whose output comes back into
// polylineOut and polygonOut.
class GLCOMMON_EXPORT CVyGLRendererConveyor : public OdGiGeometrySimplifier
{
public:
  explicit CVyGLRendererConveyor(CVyGLRenderer& renderer) : m_renderer(renderer) { setTrueTypeAreas(true); }

  void polylineOut(OdInt32 count, const OdGePoint3d* points) override;
  void polygonOut(OdInt32 count, const OdGePoint3d* points, const OdGeVector3d* normal) override;

  void polylineProc(OdInt32 count, const OdGePoint3d* points, const OdGeVector3d* normal,
                    OdGsMarker marker) override;
  void circleProc(const OdGePoint3d& center, double radius, const OdGeVector3d& normal) override;
  void circularArcProc(const OdGePoint3d& center, double radius, const OdGeVector3d& normal,
                       const OdGeVector3d& startVector, double sweepAngle, OdGiArcType arcType) override;
  void ellipArcProc(const OdGeEllipArc3d& arc, OdGiArcType arcType) override;
  // Shells and meshes with their vertex arrays set while their faces are drawn; faces with
  // colours per vertex are drawn from the arrays, the rest through the simplifier.
  using OdGiGeometrySimplifier::meshProc;
  using OdGiGeometrySimplifier::shellProc;
  void shellProc(OdInt32 numVertices, const OdGePoint3d* vertexList, OdInt32 faceListSize,
                 const OdInt32* faceList, const OdGiVertexData* vertexData) override;
  void meshProc(OdInt32 rows, OdInt32 columns, const OdGePoint3d* vertexList,
                const OdGiVertexData* vertexData) override;
  void generateShellFaces(OdInt32 faceListSize, const OdInt32* faceList) override;
  // The closed edges of the current shell's faces, as polylines.
  void generateShellWires(OdInt32 faceListSize, const OdInt32* faceList);
  void generateMeshFaces(OdInt32 rows, OdInt32 columns) override;
  void textProc(const OdGePoint3d& position, const OdGeVector3d& direction, const OdGeVector3d& upVector,
                const OdChar* message, OdInt32 length, bool raw, const OdGiTextStyle* style) override;
  // Images at the neutral brightness, contrast and fade.
  void rasterImageProc(const OdGePoint3d& origin, const OdGeVector3d& u, const OdGeVector3d& v,
                       const OdGiRasterImage* image) override;

private:
  CVyGLRenderer& m_renderer;
};
