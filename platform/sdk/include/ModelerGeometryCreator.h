#pragma once

#include "DbEntity.h"
#include "Ge/GePlane.h"
#include "Ge/GePoint3d.h"
#include "Ge/GeVector3d.h"
#include "OdArray.h"
#include "OdResult.h"
#include "RxObject.h"

class OdDbSweepOptions;
class OdDbLoftOptions;
class OdDbRevolveOptions;
class OdGeMatrix3d;

// The modeller's geometry creator service: the one way solids, regions and surfaces get a body.
// A body is an object of the modeller's own kind; the entities only hold it. This SDK has no
// modeller of its own, so the probe answers null and every operation of those entities answers
// eNotApplicable (the "no modeller" path, kind 0). A modeller (or a test) installs itself with
// odrxSetModelerGeometryCreatorService. Bodies are values: an operation answers new bodies and
// never changes one it is given, so entities may share them.
class ODSDK_EXPORT OdModelerGeometryCreator : public OdRxObject
{
  ODRX_DECLARE_MEMBERS(OdModelerGeometryCreator);

public:
  // Each operation answers eNotApplicable unless the modeller implements it.
  virtual OdResult createRegion(const OdDbEntity* boundary, OdRxObjectPtr& body);
  virtual OdResult extrude(const OdDbEntity* profile, double height, const OdGeVector3d& direction,
                           double taperAngle, bool solid, OdRxObjectPtr& body);
  virtual OdResult sweep(const OdDbEntity* profile, const OdDbEntity* path, const OdDbSweepOptions& options,
                         bool solid, OdRxObjectPtr& body);
  virtual OdResult loft(const OdArray<OdDbEntityPtr>& sections, const OdArray<OdDbEntityPtr>& guides,
                        const OdDbEntity* path, const OdDbLoftOptions& options, bool solid, OdRxObjectPtr& body);
  virtual OdResult revolve(const OdDbEntity* profile, const OdGePoint3d& axisPoint, const OdGeVector3d& axisDir,
                           double angle, double startAngle, const OdDbRevolveOptions& options, bool solid,
                           OdRxObjectPtr& body);
  // Leaves the positive half in body; the negative half in negative when asked for.
  virtual OdResult slice(OdRxObjectPtr& body, const OdGePlane& plane, bool getNegative, OdRxObjectPtr& negative);
  virtual OdResult slice(OdRxObjectPtr& body, const OdRxObject* surface, bool getNegative, OdRxObjectPtr& negative);
  virtual OdResult section(const OdRxObject* body, const OdGePlane& plane, OdRxObjectPtr& region);
  virtual OdResult transform(OdRxObjectPtr& body, const OdGeMatrix3d& xfm);
  // The body's edges as polylines, for drawing it and for its extents.
  virtual OdResult wireframe(const OdRxObject* body, OdArray<OdArray<OdGePoint3d>>& polylines);
  // The body's faces as triangles for a shaded view: a shell's face list (3 and three vertex
  // indices per triangle, anticlockwise seen from outside) and one normal per vertex, smooth
  // within a face and apart at the edges between faces.
  virtual OdResult facets(const OdRxObject* body, OdArray<OdGePoint3d>& vertices, OdArray<OdInt32>& faceList,
                          OdArray<OdGeVector3d>& normals);
  // The same, the triangles within deviation (drawing units, the view's resolution; 0 or less:
  // the modeller's own choice) of the faces. Answers facets() unless a modeller does better.
  virtual OdResult facets(const OdRxObject* body, double deviation, OdArray<OdGePoint3d>& vertices,
                          OdArray<OdInt32>& faceList, OdArray<OdGeVector3d>& normals);
  // The body as lines of the modeller's own text, as a drawing file keeps it, and back.
  virtual OdResult saveText(const OdRxObject* body, OdArray<OdString>& lines);
  virtual OdResult restoreText(const OdArray<OdString>& lines, OdRxObjectPtr& body);
  // The same, with the modeller's reason where it refuses the text (empty where it gives none).
  virtual OdResult restoreText(const OdArray<OdString>& lines, OdRxObjectPtr& body, OdString& why);
};

using OdModelerGeometryCreatorPtr = OdSmartPtr<OdModelerGeometryCreator>;

ODSDK_EXPORT OdModelerGeometryCreatorPtr odrxGetModelerGeometryCreatorService();
// Null removes the installed modeller.
ODSDK_EXPORT void odrxSetModelerGeometryCreatorService(OdModelerGeometryCreator* creator);
