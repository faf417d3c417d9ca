/*
 * Builds and draws the curve that a polar array's items lie on. DrawDDTracker asks MakeCurve for a
 * new entity at each call, draws it and lets it go, while Update and DrawTracker do nothing.
 * MakeCurve goes from the block reference to its controlling body and the polar parameters, then
 * returns a circle for a whole turn and an arc otherwise. Between calls the class itself keeps
 * nothing but the array's id.
 */
#include "VyCircularArrayTracker.h"

#include <cmath>

#include "DbArc.h"
#include "DbAssocArrays.h"
#include "DbBlockReference.h"
#include "DbCircle.h"
#include "DbDatabase.h"
#include "OdError.h"

namespace
{
const double kTwoPi = 6.283185307179586;

// The X axis of the plane an arc of this normal is drawn in (the drawing's arbitrary axis rule).
OdGeVector3d planeXAxis(const OdGeVector3d& normal)
{
  // A normal close to Z would make the cross product with Z vanish, so Y is crossed instead:
  // normal (0,0,1) gives (1,0,0), while normal (1,0,0) takes the other branch and gives (0,1,0).
  const OdGeVector3d axis = std::fabs(normal.x) < 1.0 / 64.0 && std::fabs(normal.y) < 1.0 / 64.0
                              ? OdGeVector3d::kYAxis.crossProduct(normal)
                              : OdGeVector3d::kZAxis.crossProduct(normal);
  return axis.normal();
}
} // namespace

CVyCircularArrayTracker::CVyCircularArrayTracker(const OdDbObjectId& arrayId)
  : CVyTracker(CVyString(L"CVyCircularArrayTracker")), m_arrayId(arrayId)
{}

int CVyCircularArrayTracker::Update(CVyTrackerContext*, CVyHitTestInfo*) { return 0; }

void CVyCircularArrayTracker::DrawTracker(CVyTrackerContext*) {}

OdSmartPtr<OdDbEntity> CVyCircularArrayTracker::MakeCurve() const
{
  // An SDK error in any step ends as a null curve, so a redraw simply shows nothing.
  try {
    OdDbBlockReferencePtr reference = OdDbBlockReference::cast(m_arrayId.openObject());
    if (reference.isNull())
      return OdSmartPtr<OdDbEntity>();
    const OdDbObjectId bodyId = OdDbAssocArrayActionBody::getControllingActionBody(reference);
    OdDbAssocArrayActionBodyPtr body =
      bodyId.isNull() ? OdDbAssocArrayActionBodyPtr() : OdDbAssocArrayActionBody::cast(bodyId.openObject());
    OdDbAssocArrayPolarParametersPtr polar = body.isNull()
                                               ? OdDbAssocArrayPolarParametersPtr()
                                               : OdDbAssocArrayPolarParameters::cast(body->parameters());
    if (polar.isNull())
      return OdSmartPtr<OdDbEntity>();
    OdDbVertexRef planeOrigin, origin, source;
    OdGeVector3d normal;
    polar->getBasePlane(planeOrigin, normal);
    if (normal.isZeroLength())
      normal = OdGeVector3d::kZAxis;
    normal.normalize();
    if (polar->getGeomParam(OdString(L"Origin"), origin) != eOk)
      return OdSmartPtr<OdDbEntity>();
    OdGePoint3d centre = origin.point();
    const double fill = polar->fillAngle();
    body->getSourceBasePoint(source);
    // An array made without a radius of its own lies on the circle through its source.
    const double radius = polar->radius() > 0.0 ? polar->radius() : source.point().distanceTo(centre);
    if (radius <= 0.0)
      return OdSmartPtr<OdDbEntity>();
    const OdGeMatrix3d place = reference->blockTransform();
    OdDbDatabase* database = reference->database();
    // The comparison is exact: a fill that is only nearly a whole turn is drawn as an arc.
    if (fill == kTwoPi) {
      OdDbCirclePtr circle = OdDbCircle::createObject();
      if (database)
        circle->setDatabaseDefaults(database);
      circle->setCenter(centre.transformBy(place));
      circle->setRadius(radius);
      circle->setNormal(normal);
      circle->setColor(OdCmEntityColor(kGrey, kGrey, kGrey));
      return circle;
    }
    OdGeVector3d toSource = source.point() - centre;
    // With the source on the centre, only an array with a radius of its own gets this far; the
    // plane's X axis then gives the start direction.
    if (toSource.isZeroLength(OdGeContext::gTol))
      toSource = planeXAxis(normal);
    OdGePoint3d start = centre + toSource.normal() * radius;
    // A clockwise array runs back from its source: the arc ends there.
    if (polar->direction() == OdDbAssocArrayPolarParameters::kClockwise)
      start.rotateBy(-fill, normal, centre);
    // Taken while start and centre are both in the array's own coordinates, because transformBy
    // below changes centre itself.
    const OdGeVector3d reference0 = start - centre;
    const OdGeVector3d x = planeXAxis(normal);
    const OdGeVector3d y = normal.crossProduct(x);
    const double startAngle = std::atan2(reference0.dotProduct(y), reference0.dotProduct(x));
    OdDbArcPtr arc = OdDbArc::createObject();
    if (database)
      arc->setDatabaseDefaults(database);
    arc->setCenter(centre.transformBy(place));
    arc->setRadius(radius);
    arc->setNormal(normal);
    arc->setStartAngle(startAngle);
    // The arc runs counterclockwise from its start. A clockwise array with its source at 90
    // degrees and a fill of 60 starts at 30 and ends at 90.
    arc->setEndAngle(startAngle + fill);
    arc->setColor(OdCmEntityColor(kGrey, kGrey, kGrey));
    return arc;
  } catch (const OdError&) {
    return OdSmartPtr<OdDbEntity>();
  }
}

void CVyCircularArrayTracker::DrawDDTracker(CVyTrackerContext* context)
{
  if (!context)
    return;
  OdSmartPtr<OdDbEntity> curve = MakeCurve();
  if (!curve.isNull())
    context->DrawDrawable(curve.get());
}
