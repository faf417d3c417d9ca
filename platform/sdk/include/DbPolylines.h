#pragma once

#include "DbBlockTableRecord.h"
#include "DbCurve.h"
#include "DbKeptGroups.h"

class OdDbVertex;

// The polylines of the old form (POLYLINE, its VERTEX entities and a SEQEND): flags of group 70
// say which: 8 a 3D polyline, 16 a polygon mesh, 64 a polyface mesh, else a 2D polyline (bit 1
// closed in each). The vertices are entities of their own that the polyline owns; they follow it
// in its block.
class ODSDK_EXPORT OdDbOldPolylineBase : public OdDbKeptGroupsT<OdDbCurve>
{
  ODRX_DECLARE_MEMBERS(OdDbOldPolylineBase);

public:
  bool subWorldDraw(OdGiWorldDraw* draw) const override;
  OdDbOldPolylineBase();
  int polylineFlags() const;
  bool isClosed() const override;
  void makeClosed();
  void makeOpen();
  OdGeVector3d normal() const;
  // Its vertices in order (face records of a polyface mesh among them), not the SEQEND.
  OdDbObjectIteratorPtr vertexIterator() const;
  OdResult getStartPoint(OdGePoint3d& point) const override;
  OdResult getEndPoint(OdGePoint3d& point) const override;
  std::vector<const char*> impliedMarkers(int flags) const override;
  // The vertices and the SEQEND it owns are erased and restored with it.
  OdResult subErase(bool erasing) override;
};

class ODSDK_EXPORT OdDb2dPolyline : public OdDbOldPolylineBase
{
  ODRX_DECLARE_MEMBERS(OdDb2dPolyline);

public:
  OdDb2dPolyline();
  double elevation() const;
  double defaultStartWidth() const;
  double defaultEndWidth() const;
  // 0 none, 5 quadratic, 6 cubic, 8 Bezier (group 75).
  int curveFitType() const;
  // Group 39; 0 when the polyline has none.
  double thickness() const;
  // 0 simple, 1 curve-fit (flag 2), 2 quadratic and 3 cubic spline (flag 4, group 75 5 or 6).
  int polyType() const;
  void setPolyType(int type);
  // Adds a vertex after the last one (in front of the SEQEND) in the polyline's block; the
  // polyline must be in a drawing.
  OdDbObjectId appendVertex(OdDbVertex* vertex);
  // Fits a B-spline of that type (2 quadratic, 3 cubic) to the vertices: they become its frame
  // (control vertices), and segments points per span are added as spline-fit vertices after
  // them; a closed polyline gets a closed curve. Vertices an earlier fit generated go first.
  // eInvalidInput for another type or fewer than two frame vertices; the polyline must be in a
  // drawing and open for write.
  OdResult splineFit(int type, int segments);
  void setElevation(double elevation);
  void setNormal(const OdGeVector3d& normal);
  void setThickness(double thickness);
};

class ODSDK_EXPORT OdDb3dPolyline : public OdDbOldPolylineBase
{
  ODRX_DECLARE_MEMBERS(OdDb3dPolyline);

public:
  OdDb3dPolyline();
};

class ODSDK_EXPORT OdDbPolygonMesh : public OdDbOldPolylineBase
{
  ODRX_DECLARE_MEMBERS(OdDbPolygonMesh);

public:
  OdDbPolygonMesh();
  int mSize() const;
  int nSize() const;
  bool isMClosed() const;
  bool isNClosed() const;
};

class ODSDK_EXPORT OdDbPolyFaceMesh : public OdDbOldPolylineBase
{
  ODRX_DECLARE_MEMBERS(OdDbPolyFaceMesh);

public:
  OdDbPolyFaceMesh();
  int numVertices() const;
  int numFaces() const;
};

// A vertex of an old-form polyline (flags of group 70: 32 of a 3D polyline, 64 of a mesh,
// 128 of a polyface mesh; 128 without 64 a face record).
class ODSDK_EXPORT OdDbVertex : public OdDbKeptGroupsEntity
{
  ODRX_DECLARE_MEMBERS(OdDbVertex);

public:
  bool subWorldDraw(OdGiWorldDraw* draw) const override;
  OdDbVertex();
  OdGePoint3d position() const;
  void setPosition(const OdGePoint3d& point);
  int vertexFlags() const;
  std::vector<const char*> impliedMarkers(int flags) const override;
};

class ODSDK_EXPORT OdDb2dVertex : public OdDbVertex
{
  ODRX_DECLARE_MEMBERS(OdDb2dVertex);

public:
  OdDb2dVertex();
  double bulge() const;
  double startWidth() const;
  double endWidth() const;
  void setStartWidth(double width);
  void setEndWidth(double width);
  void setBulge(double bulge);
  // 0 plain, 1 spline control vertex (flag 16), 2 spline-fit (flag 8), 3 curve-fit (flag 1).
  int vertexType() const;
  void setVertexType(int type);
};

class ODSDK_EXPORT OdDb3dPolylineVertex : public OdDbVertex
{
  ODRX_DECLARE_MEMBERS(OdDb3dPolylineVertex);

public:
  OdDb3dPolylineVertex();
};

class ODSDK_EXPORT OdDbPolygonMeshVertex : public OdDbVertex
{
  ODRX_DECLARE_MEMBERS(OdDbPolygonMeshVertex);

public:
  OdDbPolygonMeshVertex();
};

class ODSDK_EXPORT OdDbPolyFaceMeshVertex : public OdDbVertex
{
  ODRX_DECLARE_MEMBERS(OdDbPolyFaceMeshVertex);

public:
  OdDbPolyFaceMeshVertex();
};

// A face of a polyface mesh: the indices (from 1, negative where the edge is invisible) of its
// up to four vertices.
class ODSDK_EXPORT OdDbFaceRecord : public OdDbVertex
{
  ODRX_DECLARE_MEMBERS(OdDbFaceRecord);

public:
  OdDbFaceRecord();
  // Index outside 0..3 raises OdError_InvalidIndex; 0 where the face has no such vertex.
  int getVertexAt(int index) const;
};

// The end of a polyline's vertices (or of an insert's attributes).
class ODSDK_EXPORT OdDbSequenceEnd : public OdDbKeptGroupsEntity
{
  ODRX_DECLARE_MEMBERS(OdDbSequenceEnd);

public:
  bool subWorldDraw(OdGiWorldDraw* draw) const override;
  OdDbSequenceEnd();
};

// The class of a POLYLINE or VERTEX of those flags (group 70).
ODSDK_EXPORT OdRxClass* oddbPolylineClassOfFlags(int flags);
ODSDK_EXPORT OdRxClass* oddbVertexClassOfFlags(int flags);

using OdDb2dPolylinePtr = OdSmartPtr<OdDb2dPolyline>;
using OdDb3dPolylinePtr = OdSmartPtr<OdDb3dPolyline>;
using OdDbPolygonMeshPtr = OdSmartPtr<OdDbPolygonMesh>;
using OdDbPolyFaceMeshPtr = OdSmartPtr<OdDbPolyFaceMesh>;
using OdDbVertexPtr = OdSmartPtr<OdDbVertex>;
using OdDbSequenceEndPtr = OdSmartPtr<OdDbSequenceEnd>;
