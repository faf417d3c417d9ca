// The kernel's modeller extension asked the way outside 3D commands ask it, from the test module
// loaded with "-ld".
// NORUTESTREGIONS takes the lines of model space (a closed chain) and writes
//   "region <made|none> area <a> status <s>" (all the lines), "open chain <made|none>" (all but
//   the last), "outline point inside <yes|no> boundary <yes|no>" (the middle of the first line,
//   tolerance 1e-6), "intersections <n> crossing <yes|no> at <x,y,z>" (two diagonals of its own),
// then makes a 10 x 20 x 30 box at the origin, adds it to model space and writes
//   "facets <n> triangles <n>", "ray <hit|miss> face kind <k> at <x,y,z> normal <x,y,z>" (from
//   (5,5,-10) along Z; the hit face's outward normal)
//   and "slice <kept|none> volume <v> z <low>-<high>" (the plane z = 5; the box keeps the top).
// NORUTESTOFFSETCURVE makes a closed slot of two lines and two half circles (0,0)-(20,10), offsets
// it by 2 and adds what comes back to model space: "offset <yes|no> curves <n> <DXF name> closed
// <yes|no> bulges <n>".
#include <QString>

#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbLine.h"
#include "DbPolyline.h"
#include "EdCommandContext.h"
#include "EdUserIO.h"
#include "cvyaccessors.h"
#include "cvyimbramodelerextension.h"
#include "vycommandmodule.h"
#include "vygeometryhelpers.h"

namespace
{
void tell(OdEdCommandContext* context, const QString& line)
{
  if (OdEdUserIO* io = context ? context->userIO() : nullptr)
    io->putString(OdString(line.toStdWString().c_str()));
}

QString yes(bool value) { return value ? QStringLiteral("yes") : QStringLiteral("no"); }
QString pointText(const OdGePoint3d& p) { return QStringLiteral("%1,%2,%3").arg(p.x).arg(p.y).arg(p.z); }

OdDbDatabase* databaseOf(OdEdCommandContext* context)
{
  return context ? OdDbDatabase::cast(context->baseDatabase()).get() : nullptr;
}

OdDbLinePtr lineOf(const OdGePoint3d& a, const OdGePoint3d& b)
{
  OdDbLinePtr line = OdDbLine::createObject();
  line->setStartPoint(a);
  line->setEndPoint(b);
  return line;
}
} // namespace

int noruTestRegions(OdEdCommandContext* context)
{
  CVyImbraModelerExtension* ext = GetVyImbraModelerExtension();
  OdDbDatabase* db = databaseOf(context);
  if (!ext || !db) {
    tell(context, QStringLiteral("no modeller"));
    return RTERROR;
  }
  OdArray<OdRxObjectPtr> lines;
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject();
  for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step())
    if (OdDbLinePtr line = OdDbLine::cast(it->objectId().openObject()))
      lines.push_back(OdRxObjectPtr(line.get()));
  OdDbRegionPtr region;
  const bool made = !lines.empty() && ext->regionFromCurves(lines, region);
  OdResult status = eOk;
  const double area = ext->getAreaRegion(region, status);
  tell(context, QStringLiteral("region %1 area %2 status %3")
                  .arg(made ? QStringLiteral("made") : QStringLiteral("none"))
                  .arg(area)
                  .arg(int(status)));
  OdArray<OdRxObjectPtr> open = lines;
  if (!open.empty())
    open.removeLast();
  OdDbRegionPtr openRegion;
  tell(context, QStringLiteral("open chain %1")
                  .arg(!open.empty() && ext->regionFromCurves(open, openRegion) ? QStringLiteral("made")
                                                                                : QStringLiteral("none")));
  if (!lines.empty() && !region.isNull()) {
    OdDbLinePtr first = OdDbLine::cast(lines[0].get());
    OdGePoint3d s, e;
    first->getStartPoint(s), first->getEndPoint(e);
    CONTAINMENTDATA data;
    ext->pointInsideRegion(region, s + (e - s) / 2, data, 1e-6);
    tell(context,
         QStringLiteral("outline point inside %1 boundary %2").arg(yes(data.inside), yes(data.onBoundary)));
  }
  std::vector<OdGePoint3d> points;
  std::vector<CVyImbraModelerExtension::IntersectionData> records;
  ext->intersectCurves(lineOf({0, 0, 0}, {10, 20, 0}), lineOf({0, 20, 0}, {10, 0, 0}), points, records);
  tell(context, QStringLiteral("intersections %1 crossing %2 at %3")
                  .arg(records.size())
                  .arg(yes(!records.empty() && records[0].crossing))
                  .arg(points.empty() ? QStringLiteral("none") : pointText(points[0])));

  // The box: a 10 x 20 rectangle swept 30 up.
  OdDbPolylinePtr rect = OdDbPolyline::createObject();
  const OdGePoint2d corners[4] = {{0, 0}, {10, 0}, {10, 20}, {0, 20}};
  for (unsigned int i = 0; i < 4; ++i)
    rect->addVertexAt(i, corners[i]);
  rect->setClosed(true);
  OdDb3dSolidPtr box =
    VySolids::MakeSolidExtrude(rect, OdGePlane::kXYPlane, 30, OdGeVector3d::kZAxis, 0.0, status, true);
  if (box.isNull()) {
    tell(context, QStringLiteral("box not made"));
    return RTERROR;
  }
  OdDbBlockTableRecordPtr target = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  target->appendOdDbEntity(box);
  std::vector<VySolids::CFaceTriangles> meshes;
  ext->facetAllFacesOfSolid(box, meshes);
  size_t triangles = 0;
  for (const VySolids::CFaceTriangles& m : meshes)
    triangles += m.triangles.size();
  tell(context, QStringLiteral("facets %1 triangles %2").arg(meshes.size()).arg(triangles));
  OdGePoint3d origin(5, 5, -10), at;
  OdGeVector3d along(0, 0, 1);
  OdDbSubentId hit;
  const bool shot = ext->shootRay(box, origin, along, 0.0, hit, at) && hit.index() > 0;
  CVyImbraModelerExtension::FaceType type = CVyImbraModelerExtension::kNoFace;
  OdGePoint3d root;
  OdGeVector3d normal;
  ext->getNormalNPointOfFlatFace(box, hit, type, root, normal);
  tell(context, QStringLiteral("ray %1 face kind %2 at %3 normal %4")
                  .arg(shot ? QStringLiteral("hit") : QStringLiteral("miss"))
                  .arg(int(hit.type()))
                  .arg(pointText(at), pointText(OdGePoint3d::kOrigin + normal)));
  OdDb3dSolidPtr sliced = box, other;
  const bool kept =
    ext->getSliceFromPlane(sliced, false, OdGePlane(OdGePoint3d(0, 0, 5), OdGeVector3d::kZAxis), other);
  OdGeExtents3d extents;
  ext->getBBox(sliced, extents);
  tell(context, QStringLiteral("slice %1 volume %2 z %3-%4")
                  .arg(kept ? QStringLiteral("kept") : QStringLiteral("none"))
                  .arg(ext->getVolume(sliced))
                  .arg(extents.minPoint().z)
                  .arg(extents.maxPoint().z));
  return RTNORM;
}

int noruTestOffsetCurve(OdEdCommandContext* context)
{
  CVyImbraModelerExtension* ext = GetVyImbraModelerExtension();
  OdDbDatabase* db = databaseOf(context);
  if (!ext || !db) {
    tell(context, QStringLiteral("no modeller"));
    return RTERROR;
  }
  OdDbPolylinePtr slot = OdDbPolyline::createObject();
  slot->addVertexAt(0, OdGePoint2d(0, 0), 0);
  slot->addVertexAt(1, OdGePoint2d(20, 0), 1);
  slot->addVertexAt(2, OdGePoint2d(20, 10), 0);
  slot->addVertexAt(3, OdGePoint2d(0, 10), 1);
  slot->setClosed(true);
  std::vector<OdDbCurvePtr> result;
  const bool offset = ext->offsetCurve(slot, 2, 0, result);
  OdDbBlockTableRecordPtr target = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  QString name = QStringLiteral("none");
  bool closed = false;
  int bulges = 0;
  for (const OdDbCurvePtr& curve : result) {
    curve->setDatabaseDefaults(db);
    target->appendOdDbEntity(curve);
    name = QString::fromStdWString(curve->isA()->dxfName().str());
    closed = curve->isClosed();
    if (OdDbPolylinePtr pline = OdDbPolyline::cast(curve.get()))
      for (unsigned int i = 0; i < pline->numVerts(); ++i)
        bulges += pline->getBulgeAt(i) != 0.0;
  }
  tell(context, QStringLiteral("offset %1 curves %2 %3 closed %4 bulges %5")
                  .arg(yes(offset))
                  .arg(result.size())
                  .arg(name, yes(closed))
                  .arg(bulges));
  return RTNORM;
}
