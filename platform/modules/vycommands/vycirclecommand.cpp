/*
 * Draws a circle from a centre and a radius asked of the user. The command opens an undo step,
 * asks for the centre, then keeps a tracker in scope while it asks for the radius. The tracker
 * turns the cursor's point into a radius held by its drawable, and draws that shape. The entity
 * itself is built from the prompt's answer, never from the previewed shape.
 */
#include "vycirclecommand.h"

#include <cmath>

#include "DbBlockTableRecord.h"
#include "DbCircle.h"
#include "EdExceptions.h"
#include "Gi/GiDrawable.h"
#include "Gi/GiWorldDraw.h"
#include "RxObjectImpl.h"
#include "cvycommandcontext.h"
#include "cvydatabase.h"
#include "cvydocument.h"
#include "cvyuserio.h"
#include "cvypointrequests.h"
#include "cvytracker.h"
#include "cvyusertrackers.h"
#include "vycommandsupport.h"

namespace vycommands
{
namespace
{
// The circle the rubber band shows.
class CircleShape : public OdGiDrawable
{
public:
  OdGePoint3d center;
  double radius = 0.0;
  OdGeVector3d normal = OdGeVector3d::kZAxis;

  bool worldDraw(OdGiWorldDraw* draw) const override
  {
    draw->geometry().circle(center, radius, normal);
    return true;
  }
  OdResult getGeomExtents(OdGeExtents3d& extents) const override
  {
    // A cube around the centre holds the circle whatever its normal, though it is larger than a
    // tight box.
    const OdGeVector3d r(radius, radius, radius);
    extents.set(center - r, center + r);
    return eOk;
  }
};

// Follows the cursor while the radius is asked: the circle through the cursor's point.
class CircleRubberBand : public CVyTracker
{
public:
  explicit CircleRubberBand(const OdGePoint3d& center)
    : CVyTracker(CVyString(QStringLiteral("CircleRubberBand"))),
      m_shape(OdRxObjectImpl<CircleShape>::createObject())
  {
    m_shape->center = center;
  }
  int Update(CVyTrackerContext*, CVyHitTestInfo* hit) override
  {
    OdGePoint3d at;
    if (!VyCursorPoint(hit, at))
      return 0;
    // In the plane of the circle.
    OdGeVector3d to = at - m_shape->center;
    // Takes out the part along the normal, which must have unit length: from centre (0,0,0) a
    // cursor at (3,4,7) leaves (3,4,0), radius 5.
    to -= m_shape->normal * to.dotProduct(m_shape->normal);
    m_shape->radius = to.length();
    return 0;
  }
  void DrawTracker(CVyTrackerContext* context) override
  {
    // The radius is zero until a cursor point has been read, so nothing is drawn before that.
    if (context && m_shape->radius > 0.0 && std::isfinite(m_shape->radius))
      context->DrawDrawable(m_shape.get());
  }

private:
  OdSmartPtr<CircleShape> m_shape;
};

} // namespace

int Circle(OdEdCommandContext* context)
{
  OdEdUserIO* io = context ? context->userIO() : nullptr;
  OdDbDatabase* db = databaseOf(context);
  if (!io || !db)
    return RTERROR;
  openUndoStep(db);
  // Null when this input has no such interface; the radius is then asked as a point.
  auto* requests = dynamic_cast<CVyPointRequests*>(io);
  const auto ask = [&](const OdString& prompt, const OdGePoint3d* base, OdGePoint3d& point) {
    return pointOrEmpty(io, requests, prompt, base, OdString::kEmpty, point);
  };
  OdGePoint3d center;
  if (!ask(L"Specify center point for circle: ", nullptr, center))
    return RTNORM;
  io->setLASTPOINT(center);
  CVyDocument* document = documentOf(context);
  // Declared before the scope, so the band outlives it when the locals are destroyed in reverse
  // order.
  CircleRubberBand band(center);
  // The rubber band is the input engine's while it lives.
  TrackerScope scope(document, &band);
  for (;;) {
    // A typed number is the radius; a point is one the circle passes through.
    double radius = 0.0;
    if (requests) {
      if (!requests->getDistOrEmpty(radius, L"Specify radius of circle: ", center))
        return RTNORM;
    } else {
      OdGePoint3d through;
      if (!ask(L"Specify radius of circle: ", &center, through))
        return RTNORM;
      OdGeVector3d to = through - center;
      // Height is ignored: centre (1,1,0) and point (4,5,9) give radius 5.
      to.z = 0.0;
      radius = to.length();
    }
    // Written as a negation so that NaN is refused too; the loop then asks again with the same
    // centre.
    if (!(radius > 0.0) || !std::isfinite(radius)) {
      refuse(context, io, QStringLiteral("The radius must be greater than zero."));
      continue;
    }
    OdDbBlockTableRecordPtr space = OdDbBlockTableRecord::cast(currentSpace(db).openObject(OdDb::kForWrite));
    if (space.isNull())
      return RTERROR;
    OdDbCirclePtr circle = OdDbCircle::createObject();
    circle->setDatabaseDefaults(db);
    circle->setCenter(center);
    circle->setRadius(radius);
    space->appendOdDbEntity(circle.get());
    return RTNORM;
  }
}
} // namespace vycommands
