// Solids, regions and surfaces: entities that hold a body of the installed modeller, and the rays
// and construction lines that profile checks must recognise.
#include "DbModelerGeometry.h"

#include <string>

#include "DbDxfFiler.h"
#include "Ge/GeExtents3d.h"
#include "Gi/GiVertexData.h"
#include "Gi/GiWorldDraw.h"
#include "ModelerGeometryCreator.h"
#include "OdError.h"
#include "RxInit.h"

ODRX_DXF_DEFINE_MEMBERS(OdDbModelerGeometry, OdDbEntity, NEWOBJ_CONSTR, OdDb::kDHL_CURRENT, 0, 0, "BODY", "")
ODRX_DXF_DEFINE_MEMBERS(OdDb3dSolid, OdDbModelerGeometry, NEWOBJ_CONSTR, OdDb::kDHL_CURRENT, 0, 0, "3DSOLID", "")
ODRX_DXF_DEFINE_MEMBERS(OdDbRegion, OdDbModelerGeometry, NEWOBJ_CONSTR, OdDb::kDHL_CURRENT, 0, 0, "REGION", "")
ODRX_DXF_DEFINE_MEMBERS(OdDbSurface, OdDbModelerGeometry, NEWOBJ_CONSTR, OdDb::kDHL_CURRENT, 0, 0, "SURFACE", "")
ODRX_DXF_DEFINE_MEMBERS(OdDbExtrudedSurface, OdDbSurface, NEWOBJ_CONSTR, OdDb::kDHL_CURRENT, 0, 0,
                        "EXTRUDEDSURFACE", "")
ODRX_DXF_DEFINE_MEMBERS(OdDbSweptSurface, OdDbSurface, NEWOBJ_CONSTR, OdDb::kDHL_CURRENT, 0, 0, "SWEPTSURFACE", "")
ODRX_DXF_DEFINE_MEMBERS(OdDbLoftedSurface, OdDbSurface, NEWOBJ_CONSTR, OdDb::kDHL_CURRENT, 0, 0, "LOFTEDSURFACE",
                        "")
ODRX_DXF_DEFINE_MEMBERS(OdDbRevolvedSurface, OdDbSurface, NEWOBJ_CONSTR, OdDb::kDHL_CURRENT, 0, 0,
                        "REVOLVEDSURFACE", "")

ODRX_REGISTER_BUILTIN_CLASS(OdDbModelerGeometry, 3);
ODRX_REGISTER_BUILTIN_CLASS(OdDb3dSolid, 4);
ODRX_REGISTER_BUILTIN_CLASS(OdDbRegion, 4);
ODRX_REGISTER_BUILTIN_CLASS(OdDbSurface, 4);
ODRX_REGISTER_BUILTIN_CLASS(OdDbExtrudedSurface, 5);
ODRX_REGISTER_BUILTIN_CLASS(OdDbSweptSurface, 5);
ODRX_REGISTER_BUILTIN_CLASS(OdDbLoftedSurface, 5);
ODRX_REGISTER_BUILTIN_CLASS(OdDbRevolvedSurface, 5);

namespace
{
// The service is asked for at each use, not cached. A null result means that no modeller is
// installed, and each caller has to handle that.
OdModelerGeometryCreatorPtr modeller() { return odrxGetModelerGeometryCreatorService(); }

// Keeps the body only when the modeller made one.
OdResult made(OdDbModelerGeometry* entity, OdResult res, const OdRxObjectPtr& body)
{
  // Success without a body counts as a failure, so the entity keeps the body it had and the caller
  // gets an error code.
  if (res == eOk && body.isNull())
    res = eGeneralModelingFailure;
  if (res == eOk)
    entity->setBody(body);
  return res;
}
} // namespace

OdDbModelerGeometry::OdDbModelerGeometry() = default;

void OdDbModelerGeometry::setBody(const OdRxObjectPtr& body)
{
  assertWriteEnabled();
  m_body = body;
}

OdResult OdDbModelerGeometry::subTransformBy(const OdGeMatrix3d& xfm)
{
  // With no body there is nothing to move, which is a success even without a modeller.
  if (m_body.isNull())
    return eOk;
  OdModelerGeometryCreatorPtr m = modeller();
  if (m.isNull())
    return eNotApplicable;
  // The modeller gets a separate pointer, and m_body takes over what it holds only on success, so
  // a failed call cannot replace or clear the member.
  OdRxObjectPtr body = m_body;
  const OdResult res = m->transform(body, xfm);
  if (res == eOk)
    m_body = body;
  return res;
}

namespace
{
// Lines longer than a group holds go on in groups 3.
constexpr int kGroupChars = 255;
// More lines than any body of a drawing holds: the rest of such a list is not read.
constexpr unsigned kMaxBodyLines = 4000000;

// The entity's handle as its groups give it (the reader hands it to the object only after the
// read), for naming the entity in a note; empty where the filer cannot go back.
OdString handleText(OdDbDxfFiler* filer, OdUInt64 start)
{
  OdString handle;
  // The filer's position is noted before going back, because reading has to go on from where it
  // stood.
  const OdUInt64 end = filer->tell();
  try {
    filer->seek(OdInt64(start), OdDb::kSeekFromStart);
    while (!filer->atEOF()) {
      const int code = filer->nextItem();
      if (code == 5) {
        handle = filer->rdString();
        break;
      }
      // The handle stands before the first subclass marker (100), and a 0 would begin the next
      // object, so the search ends at either one.
      if (code == 100 || code == 0)
        break;
    }
  } catch (const OdError&) {
  }
  // Runs whether or not the search succeeded. Errors of the filer are swallowed here and above,
  // since a missing name in a note must not make the read fail.
  try {
    filer->seek(OdInt64(end), OdDb::kSeekFromStart);
  } catch (const OdError&) {
  }
  return handle;
}
} // namespace

OdResult OdDbModelerGeometry::dxfInFields(OdDbDxfFiler* pFiler)
{
  // Taken before the base class reads, because the handle group lies in the part that the base
  // class consumes.
  const OdUInt64 start = pFiler->tell();
  const OdResult res = OdDbEntity::dxfInFields(pFiler);
  if (res != eOk)
    return res;
  OdArray<OdString> lines;
  bool tooLong = false;
  // Stops in front of extended data and leaves it to be read elsewhere.
  while (!pFiler->atEOF() && !pFiler->atExtendedData()) {
    const int code = pFiler->nextItem();
    if (code == 1 || code == 3) {
      // The text is read even when it will be dropped, so that the filer moves on past the group.
      const OdString text = pFiler->rdString();
      // Once 4000000 lines are held, a further group 1 or 3 marks the body as too long. Otherwise
      // group 1 begins a line and group 3 extends the last one: 255, 255 and 90 characters in
      // groups 1, 3, 3 become one line of 600. A group 3 with nothing before it begins a line,
      // because last() needs an element.
      if (lines.size() >= kMaxBodyLines)
        tooLong = true;
      else if (code == 1 || lines.isEmpty())
        lines.push_back(text);
      else
        lines.last() += text;
    } else if (code == 70) {
      pFiler->rdInt16();
    }
  }
  // An object that is read again must not keep its earlier body beside the new text.
  m_body.release();
  // A list that is too long is dropped as a whole, since a part of it would not describe a body.
  m_bodyText = tooLong ? OdArray<OdString>() : lines;
  // A lambda, so that the search back through the file for the handle happens only when a note is
  // written.
  auto named = [&] {
    const OdString handle = handleText(pFiler, start);
    return isA()->dxfName() + (handle.isEmpty() ? OdString() : L" " + handle);
  };
  if (tooLong)
    pFiler->noteRepair(named() + L": its body holds more than " + OdString(std::to_string(kMaxBodyLines)) +
                       L" lines; the body is left out");
  OdModelerGeometryCreatorPtr m = modeller();
  OdRxObjectPtr body;
  if (!m_bodyText.isEmpty() && !m.isNull()) {
    OdString why;
    if (m->restoreText(m_bodyText, body, why) == eOk && !body.isNull()) {
      m_body = body;
      // The text is kept only while no body could be made of it. After a successful restore,
      // m_body is the source for dxfOutFields.
      m_bodyText.clear();
    } else {
      // Kept as it came, and written back so: nothing of the file is lost, and the user is told.
      pFiler->noteRepair(named() + L": its body is not read" +
                         (why.isEmpty() ? OdString() : L" (" + why + L")") +
                         L"; it is kept as it came and saved unchanged");
    }
  }
  // A body that could not be read does not fail the entity, so the rest of the drawing still
  // loads.
  return eOk;
}

void OdDbModelerGeometry::dxfOutFields(OdDbDxfFiler* pFiler) const
{
  OdDbEntity::dxfOutFields(pFiler);
  pFiler->wrSubclassMarker(L"AcDbModelerGeometry");
  pFiler->wrInt16(70, 1);
  OdArray<OdString> lines;
  OdModelerGeometryCreatorPtr m = modeller();
  // The tests run in order, so saveText is called only with both a body and a modeller. If it
  // fails, the assignment also discards lines it may already have filled in.
  if (m_body.isNull() || m.isNull() || m->saveText(m_body.get(), lines) != eOk)
    lines = m_bodyText; // as read, where no modeller made a body of it
  for (const OdString& line : lines) {
    int from = 0;
    // The test at the end lets an empty line still produce its one group 1. A line of 600
    // characters is cut at 0, 255 and 510 into groups 1, 3, 3, while one of exactly 510 gives two
    // groups and no empty third.
    do {
      pFiler->wrString(from == 0 ? 1 : 3, line.mid(from, kGroupChars));
      from += kGroupChars;
    } while (from < line.getLength());
  }
}

// Draws the edges in each mode and adds the faces for shaded ones. It returns true even when
// nothing can be drawn, which tells the caller that no drawing per viewport is needed.
bool OdDbModelerGeometry::subWorldDraw(OdGiWorldDraw* draw) const
{
  OdModelerGeometryCreatorPtr m = modeller();
  OdArray<OdArray<OdGePoint3d>> polylines;
  if (m_body.isNull() || m.isNull() || m->wireframe(m_body.get(), polylines) != eOk)
    return true;
  // A shaded view takes the faces too, as a shell with the surface's normals, under the edges.
  const OdGiRegenType regen = draw->regenType();
  if (regen == kOdGiHideOrShadeCommand || regen == kOdGiRenderCommand) {
    OdArray<OdGePoint3d> vertices;
    OdArray<OdInt32> faces;
    OdArray<OdGeVector3d> normals;
    // As fine as the view shows: its deviation at the body's middle.
    OdGeExtents3d box;
    // Stays 0 when the body has no valid extents. Otherwise the view is asked at the centre of the
    // box, for example at 5 on an axis running from 0 to 10.
    double deviation = 0.0;
    if (subGetGeomExtents(box) == eOk)
      deviation = draw->deviation(box.minPoint() + (box.maxPoint() - box.minPoint()) * 0.5);
    // The vertex data must hold one normal for each vertex, so facets with a different count are
    // not used and the edges are drawn alone.
    if (m->facets(m_body.get(), deviation, vertices, faces, normals) == eOk && !faces.isEmpty() &&
        normals.size() == vertices.size()) {
      OdGiVertexData data;
      // The vertex data refers to the array by pointer, so normals has to live until the shell
      // call returns.
      data.setNormals(normals.asArrayPtr());
      draw->geometry().shell(OdInt32(vertices.size()), vertices.asArrayPtr(), OdInt32(faces.size()),
                             faces.asArrayPtr(), nullptr, nullptr, &data);
    }
  }
  // A polyline needs two points, so shorter ones are passed over.
  for (const OdArray<OdGePoint3d>& p : polylines)
    if (p.size() >= 2)
      draw->geometry().polyline(OdInt32(p.size()), p.asArrayPtr());
  return true;
}

// The box is built from the wireframe's points, so it is as exact as they are. The caller's
// extents are written only on success.
OdResult OdDbModelerGeometry::subGetGeomExtents(OdGeExtents3d& extents) const
{
  OdModelerGeometryCreatorPtr m = modeller();
  OdArray<OdArray<OdGePoint3d>> polylines;
  if (m_body.isNull() || m.isNull() || m->wireframe(m_body.get(), polylines) != eOk)
    return eInvalidExtents;
  OdGeExtents3d box;
  for (const OdArray<OdGePoint3d>& p : polylines)
    for (const OdGePoint3d& q : p)
      box.addPoint(q);
  // A wireframe without points leaves the box invalid, which is reported instead of returning an
  // empty box.
  if (!box.isValidExtents())
    return eInvalidExtents;
  extents = box;
  return eOk;
}

OdRxObjectPtr OdDbModelerGeometry::clone() const
{
  OdRxObjectPtr copy = OdDbEntity::clone();
  // The body pointer is copied, so original and clone refer to the same body object. The text is
  // copied too, so that an unread body is still written out by the clone. The raw pointer stays
  // valid because copy holds the object.
  if (OdDbModelerGeometry* geometry = OdDbModelerGeometry::cast(copy.get()).get())
    geometry->m_body = m_body, geometry->m_bodyText = m_bodyText;
  return copy;
}

OdDb3dSolid::OdDb3dSolid() = default;

OdResult OdDb3dSolid::createSweptSolid(OdDbEntity* profile, OdDbEntity* path, const OdDbSweepOptions& options)
{
  assertWriteEnabled();
  OdModelerGeometryCreatorPtr m = modeller();
  if (m.isNull())
    return eNotApplicable;
  if (!profile || !path)
    return eInvalidInput;
  OdRxObjectPtr body;
  // The flag true asks the modeller for a solid; the surface classes pass false to the same
  // functions. made receives body by reference, so it sees what the sweep stored there, in
  // whichever order the arguments are evaluated.
  return made(this, m->sweep(profile, path, options, true, body), body);
}

OdResult OdDb3dSolid::createLoftedSolid(OdArray<OdDbEntityPtr>& crossSections, OdArray<OdDbEntityPtr>& guides,
                                        OdDbEntity* path, OdDbLoftOptions& options)
{
  assertWriteEnabled();
  OdModelerGeometryCreatorPtr m = modeller();
  if (m.isNull())
    return eNotApplicable;
  OdRxObjectPtr body;
  // Sections, guides and path are passed on unchecked, so a null path or an empty array is for the
  // modeller to accept or refuse.
  return made(this, m->loft(crossSections, guides, path, options, true, body), body);
}

OdResult OdDb3dSolid::createExtrudedSolid(OdDbEntity* profile, double height, const OdGeVector3d& direction,
                                          double taperAngle)
{
  assertWriteEnabled();
  OdModelerGeometryCreatorPtr m = modeller();
  if (m.isNull())
    return eNotApplicable;
  if (!profile)
    return eInvalidInput;
  OdRxObjectPtr body;
  return made(this, m->extrude(profile, height, direction, taperAngle, true, body), body);
}

OdResult OdDb3dSolid::createRevolvedSolid(OdDbEntity* profile, const OdGePoint3d& axisPoint,
                                          const OdGeVector3d& axisDir, double angle, double startAngle,
                                          const OdDbRevolveOptions& options)
{
  assertWriteEnabled();
  OdModelerGeometryCreatorPtr m = modeller();
  if (m.isNull())
    return eNotApplicable;
  if (!profile)
    return eInvalidInput;
  OdRxObjectPtr body;
  return made(this, m->revolve(profile, axisPoint, axisDir, angle, startAngle, options, true, body), body);
}

OdResult OdDb3dSolid::getSlice(const OdGePlane& plane, bool getNegHalfToo, OdDb3dSolidPtr& negHalf)
{
  assertWriteEnabled();
  // Cleared before the first check, so that negHalf is null after each early return and no earlier
  // result is mistaken for a new one.
  negHalf.release();
  OdModelerGeometryCreatorPtr m = modeller();
  if (m.isNull())
    return eNotApplicable;
  if (m_body.isNull())
    return eInvalidInput;
  // Slicing works on a separate pointer, and the solid takes the remaining half only after
  // success.
  OdRxObjectPtr body = m_body, negative;
  const OdResult res = m->slice(body, plane, getNegHalfToo, negative);
  if (res != eOk)
    return res;
  m_body = body;
  // The negative half needs both the request and a body from the modeller. A null negHalf together
  // with eOk means that it was not asked for or that none was made.
  if (getNegHalfToo && !negative.isNull()) {
    negHalf = OdDb3dSolid::createObject();
    negHalf->m_body = negative;
  }
  return eOk;
}

OdResult OdDb3dSolid::getSlice(OdDbSurface* surface, bool getNegHalfToo, OdDb3dSolidPtr& negHalf)
{
  assertWriteEnabled();
  negHalf.release();
  OdModelerGeometryCreatorPtr m = modeller();
  if (m.isNull())
    return eNotApplicable;
  // Cutting by a surface needs a body on both sides, as the modeller works on the surface's body
  // and not on the entity.
  if (m_body.isNull() || !surface || surface->isNull())
    return eInvalidInput;
  OdRxObjectPtr body = m_body, negative;
  const OdResult res = m->slice(body, surface->body().get(), getNegHalfToo, negative);
  if (res != eOk)
    return res;
  m_body = body;
  if (getNegHalfToo && !negative.isNull()) {
    negHalf = OdDb3dSolid::createObject();
    negHalf->m_body = negative;
  }
  return eOk;
}

OdResult OdDb3dSolid::getSection(const OdGePlane& plane, OdDbRegionPtr& sectionRegion) const
{
  sectionRegion.release();
  OdModelerGeometryCreatorPtr m = modeller();
  if (m.isNull())
    return eNotApplicable;
  if (m_body.isNull())
    return eInvalidInput;
  OdRxObjectPtr region;
  const OdResult res = m->section(m_body.get(), plane, region);
  if (res != eOk)
    return res;
  // A missing region is an error here, unlike a missing negative half in getSlice, because the
  // region is the only result. The solid itself is not changed.
  if (region.isNull())
    return eGeneralModelingFailure;
  sectionRegion = OdDbRegion::createObject();
  sectionRegion->setBody(region);
  return eOk;
}

OdDbRegion::OdDbRegion() = default;

OdResult OdDbRegion::createFromCurves(const OdArray<OdDbEntityPtr>& curveSegments, OdArray<OdDbRegionPtr>& regions)
{
  OdModelerGeometryCreatorPtr m = modeller();
  if (m.isNull())
    return eNotApplicable;
  OdResult last = eOk;
  // Each curve is tried by itself, and a null or unsuitable one does not stop the others: of three
  // curves with the second null, the other two can still give regions. New regions are appended to
  // the caller's array.
  for (const OdDbEntityPtr& curve : curveSegments) {
    OdRxObjectPtr body;
    last = curve.isNull() ? eInvalidInput : m->createRegion(curve.get(), body);
    if (last == eOk && !body.isNull()) {
      OdDbRegionPtr region = OdDbRegion::createObject();
      region->setBody(body);
      regions.push_back(region);
    }
  }
  // Errors count only if the array is empty at the end, and then the code of the last curve is
  // returned. An empty input leaves last at eOk, which is turned into eGeneralModelingFailure so
  // that no result is not reported as success.
  return regions.empty() ? (last == eOk ? eGeneralModelingFailure : last) : eOk;
}

OdDbSurface::OdDbSurface() = default;
OdDbExtrudedSurface::OdDbExtrudedSurface() = default;
OdDbSweptSurface::OdDbSweptSurface() = default;
OdDbLoftedSurface::OdDbLoftedSurface() = default;
OdDbRevolvedSurface::OdDbRevolvedSurface() = default;

OdResult OdDbExtrudedSurface::createExtrudedSurface(OdDbEntity* profile, double height,
                                                    const OdGeVector3d& direction, double taperAngle)
{
  assertWriteEnabled();
  OdModelerGeometryCreatorPtr m = modeller();
  if (m.isNull())
    return eNotApplicable;
  if (!profile)
    return eInvalidInput;
  OdRxObjectPtr body;
  // The same modeller call as for an extruded solid, but false asks for a surface. On failure the
  // surface keeps its former body.
  return made(this, m->extrude(profile, height, direction, taperAngle, false, body), body);
}

OdResult OdDbSweptSurface::createSweptSurface(OdDbEntity* profile, OdDbEntity* path, const OdDbSweepOptions& options)
{
  assertWriteEnabled();
  OdModelerGeometryCreatorPtr m = modeller();
  if (m.isNull())
    return eNotApplicable;
  if (!profile || !path)
    return eInvalidInput;
  OdRxObjectPtr body;
  return made(this, m->sweep(profile, path, options, false, body), body);
}

// The unnamed last parameter is ignored. As with the lofted solid, the sections, guides and path
// go to the modeller without checks.
OdResult OdDbLoftedSurface::createLoftedSurface(OdArray<OdDbEntityPtr>& crossSections,
                                                OdArray<OdDbEntityPtr>& guides, OdDbEntity* path,
                                                OdDbLoftOptions& options, const void*)
{
  assertWriteEnabled();
  OdModelerGeometryCreatorPtr m = modeller();
  if (m.isNull())
    return eNotApplicable;
  OdRxObjectPtr body;
  return made(this, m->loft(crossSections, guides, path, options, false, body), body);
}

OdResult OdDbRevolvedSurface::createRevolvedSurface(OdDbEntity* profile, const OdGePoint3d& axisPoint,
                                                    const OdGeVector3d& axisDir, double angle, double startAngle,
                                                    const OdDbRevolveOptions& options, const void*)
{
  assertWriteEnabled();
  OdModelerGeometryCreatorPtr m = modeller();
  if (m.isNull())
    return eNotApplicable;
  if (!profile)
    return eInvalidInput;
  OdRxObjectPtr body;
  // Angles and axis are passed on as given, without a range check here; an error code from the
  // modeller goes back to the caller through made.
  return made(this, m->revolve(profile, axisPoint, axisDir, angle, startAngle, options, false, body), body);
}
