// The SDK's view extension of viewport records, view records and viewports.
#include "AbstractViewPE.h"

#include <algorithm>
#include <cmath>

#include "DbAbstractViewTableRecord.h"
#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbEntity.h"
#include "DbViewBasis.h"
#include "DbViewport.h"
#include "OdError.h"
#include "RxInit.h"
#include "StaticRxObject.h"

ODRX_NO_CONS_DEFINE_MEMBERS(OdAbstractViewPE, OdRxObject)
ODRX_REGISTER_BUILTIN_CLASS(OdAbstractViewPE, 1);

namespace
{
// The view's values of either kind of object, read and written alike.
struct View
{
  // A default-built View is a usable plan view: it looks along z at the origin, with a field one
  // unit high and square.
  OdGePoint3d target;
  OdGeVector3d direction{0, 0, 1};
  double twist = 0.0;
  double height = 1.0;
  double aspect = 1.0; // width / height of the window
  // Centre of the window in eye coordinates; viewExtents() builds its box around this point and
  // zoomExtents() moves it.
  OdGeVector2d offset;
  double lens = 50.0;
  bool perspective = false;
  OdDbDatabase* db = nullptr;
};

// Fills v from a view or viewport record or from a viewport. For anything else, null included, it
// returns false and leaves v alone, so viewOf() then answers with the defaults of a new View.
bool read(const OdRxObject* obj, View& v)
{
  if (const OdDbAbstractViewTableRecord* rec = dynamic_cast<const OdDbAbstractViewTableRecord*>(obj)) {
    v.target = rec->target();
    // A direction shorter than 1e-12 defines no view axes, so the default z direction takes its
    // place.
    v.direction = rec->viewDirection().length() > 1e-12 ? rec->viewDirection() : OdGeVector3d(0, 0, 1);
    v.twist = rec->viewTwist();
    v.height = rec->height();
    // A record stores width and height, so the ratio is derived; a height of zero or less gives 1
    // instead of a division by zero.
    v.aspect = rec->height() > 0.0 ? rec->width() / rec->height() : 1.0;
    v.offset = rec->centerPoint().asVector();
    v.lens = rec->lensLength();
    v.perspective = rec->perspectiveEnabled();
    v.db = rec->database();
    return true;
  }
  if (const OdDbViewport* vp = dynamic_cast<const OdDbViewport*>(obj)) {
    v.target = vp->viewTarget();
    v.direction = vp->viewDirection();
    v.twist = vp->twistAngle();
    v.height = vp->viewHeight();
    v.aspect = vp->width() / vp->height();
    v.offset = vp->viewCenter().asVector();
    v.lens = vp->lensLength();
    v.perspective = vp->isPerspectiveOn();
    v.db = vp->database();
    return true;
  }
  return false;
}

// Puts the values back by the same two branches as read(). A record gets its width from height *
// aspect, while a viewport keeps its own width and height and changes only the height of the view
// shown in it.
void write(OdRxObject* obj, const View& v)
{
  if (OdDbAbstractViewTableRecord* rec = dynamic_cast<OdDbAbstractViewTableRecord*>(obj)) {
    rec->setTarget(v.target);
    rec->setViewDirection(v.direction);
    rec->setViewTwist(v.twist);
    rec->setHeight(v.height);
    rec->setWidth(v.height * v.aspect);
    rec->setCenterPoint(OdGePoint2d(v.offset.x, v.offset.y));
    rec->setPerspectiveEnabled(v.perspective);
  } else if (OdDbViewport* vp = dynamic_cast<OdDbViewport*>(obj)) {
    vp->setViewTarget(v.target);
    vp->setViewDirection(v.direction);
    vp->setTwistAngle(v.twist);
    vp->setViewHeight(v.height);
    vp->setViewCenter(OdGePoint2d(v.offset.x, v.offset.y));
    vp->setPerspectiveOn(v.perspective);
  }
}

View viewOf(const OdRxObject* obj)
{
  View v;
  read(obj, v);
  return v;
}

struct ViewPERegistration
{
  static void rxInit()
  {
    // Both classes get the same object from pe(). That works because the methods take the view
    // from the object passed in and keep nothing between calls.
    OdDbAbstractViewTableRecord::desc()->addX(OdAbstractViewPE::desc(), &pe());
    OdDbViewport::desc()->addX(OdAbstractViewPE::desc(), &pe());
  }
  static void rxUninit()
  {
    OdDbAbstractViewTableRecord::desc()->delX(OdAbstractViewPE::desc());
    OdDbViewport::desc()->delX(OdAbstractViewPE::desc());
  }
  static OdAbstractViewPE& pe()
  {
    static OdStaticRxObject<OdAbstractViewPE> s;
    return s;
  }
};
ODRX_REGISTER_BUILTIN_CLASS(ViewPERegistration, 5);
} // namespace

OdAbstractViewPEPtr OdAbstractViewPE::of(const OdRxObject* pViewport)
{
  if (!pViewport)
    return OdAbstractViewPEPtr();
  // The smart pointer takes over the reference that queryX() returns, hence the attach flag;
  // adding another reference here would never be released.
  return OdAbstractViewPEPtr(OdAbstractViewPE::cast(pViewport->queryX(OdAbstractViewPE::desc())),
                             kOdRxObjAttach);
}

OdGePoint3d OdAbstractViewPE::target(const OdRxObject* pViewport) const { return viewOf(pViewport).target; }
OdGeVector3d OdAbstractViewPE::direction(const OdRxObject* pViewport) const
{
  return viewOf(pViewport).direction;
}
OdGeVector3d OdAbstractViewPE::upVector(const OdRxObject* pViewport) const
{
  const View v = viewOf(pViewport);
  OdGeVector3d x, y, z;
  // The up vector is not stored: it is the y axis that follows from the direction and the twist.
  oddbview::axes(v.direction, v.twist, x, y, z);
  return y;
}
double OdAbstractViewPE::fieldWidth(const OdRxObject* pViewport) const
{
  const View v = viewOf(pViewport);
  return v.height * v.aspect;
}
double OdAbstractViewPE::fieldHeight(const OdRxObject* pViewport) const { return viewOf(pViewport).height; }
bool OdAbstractViewPE::isPerspective(const OdRxObject* pViewport) const
{
  return viewOf(pViewport).perspective;
}
double OdAbstractViewPE::lensLength(const OdRxObject* pViewport) const { return viewOf(pViewport).lens; }
OdGeVector2d OdAbstractViewPE::viewOffset(const OdRxObject* pViewport) const
{
  return viewOf(pViewport).offset;
}

void OdAbstractViewPE::setView(OdRxObject* pViewport, const OdGePoint3d& target,
                               const OdGeVector3d& direction, const OdGeVector3d& upVector, double fieldWidth,
                               double fieldHeight, bool isPerspective, const OdGeVector2d& viewOffset)
{
  // The current view is read first because its aspect is needed below and its other values must
  // survive the write. An object that is neither record nor viewport is left alone without an
  // error, even when the arguments are bad.
  View v;
  if (!read(pViewport, v))
    return;
  // One positive field size is enough, as the height below is taken from whichever size asks for
  // more. The negated comparisons also refuse NaN, which fails every ordering test.
  if (!(direction.length() > 1e-12) || !(fieldWidth > 0.0 || fieldHeight > 0.0) ||
      !std::isfinite(fieldWidth) || !std::isfinite(fieldHeight))
    throw OdError(eInvalidInput);
  v.target = target;
  v.direction = direction.normal();
  // The twist that turns the view's default up to the one asked for.
  OdGeVector3d x0, y0, z0;
  oddbview::axes(v.direction, 0.0, x0, y0, z0);
  // Only the part of the up vector that lies in the view plane can set the twist, so the part
  // along the view direction is taken out. If nothing is left, because up runs along the
  // direction, the twist becomes 0.
  const OdGeVector3d up = upVector - z0 * upVector.dotProduct(z0);
  // With x0 = (1,0,0) and y0 = (0,1,0), an up of (0,1,0) gives atan2(0, 1), no twist, and an up of
  // (1,0,0) gives atan2(-1, 0), a twist of -90 degrees in radians.
  v.twist = up.length() > 1e-12 ? std::atan2(-up.dotProduct(x0), up.dotProduct(y0)) : 0.0;
  // The window keeps its shape, so the height grows until both sizes fit. A field of 10 by 3 in a
  // window of aspect 2 gives max(3, 10 / 2) = 5, and so a width of 10.
  v.height = std::max(fieldHeight, fieldWidth / v.aspect);
  v.offset = viewOffset;
  v.perspective = isPerspective;
  write(pViewport, v);
}

OdGeMatrix3d OdAbstractViewPE::eyeToWorld(const OdRxObject* pViewport) const
{
  const View v = viewOf(pViewport);
  return oddbview::eyeToWorld(v.target, v.direction, v.twist);
}

OdGeMatrix3d OdAbstractViewPE::worldToEye(const OdRxObject* pViewport) const
{
  return eyeToWorld(pViewport).inverse();
}

bool OdAbstractViewPE::viewExtents(const OdRxObject* pViewport, OdGeBoundBlock3d& extents) const
{
  View v;
  if (!read(pViewport, v))
    return false;
  const double w = v.height * v.aspect;
  // The box is in eye coordinates and practically unbounded in depth. An offset of (5,5), height
  // 10 and aspect 2 give x from -5 to 15 and y from 0 to 10.
  extents.set(OdGePoint3d(v.offset.x - w / 2.0, v.offset.y - v.height / 2.0, -1e20),
              OdGePoint3d(v.offset.x + w / 2.0, v.offset.y + v.height / 2.0, 1e20));
  return true;
}

// Moves and resizes the window to fit the extents times coef; target, direction and twist stay as
// they are. Every false return comes before write(), so a failed call changes nothing.
bool OdAbstractViewPE::zoomExtents(OdRxObject* pViewport, const OdGeBoundBlock3d* pOverrideExtents,
                                   double coef) const
{
  View v;
  if (!read(pViewport, v) || !(coef > 0.0) || !std::isfinite(coef))
    return false;
  OdGePoint3d lo, hi;
  if (pOverrideExtents) {
    // The caller's box is used without a transform, so its x and y count as eye coordinates, as in
    // the box from viewExtents().
    pOverrideExtents->getMinMaxPoints(lo, hi);
  } else {
    if (!v.db)
      return false;
    OdGeExtents3d ext;
    const OdGeMatrix3d toEye = worldToEye(pViewport);
    OdDbBlockTableRecordPtr ms = OdDbBlockTableRecord::cast(v.db->getModelSpaceId().openObject());
    // Without a model space the iterator is null, the loop ends at once and the empty extents make
    // the call return false.
    for (OdDbObjectIteratorPtr it = ms ? ms->newIterator() : OdDbObjectIteratorPtr(); it && !it->done();
         it->step()) {
      OdGeExtents3d e;
      if (OdDbEntityPtr ent = it->entity())
        if (ent->getGeomExtents(e) == eOk && e.isValidExtents())
          ext.addExt(e.transformBy(toEye));
    }
    if (!ext.isValidExtents())
      return false;
    lo = ext.minPoint();
    hi = ext.maxPoint();
  }
  // Refuses a box whose minimum lies beyond its maximum, and one with NaN in x or y.
  if (!(lo.x <= hi.x && lo.y <= hi.y))
    return false;
  // A point or a line along one axis still gets a field.
  const double w = std::max((hi.x - lo.x) * coef, 1e-9), h = std::max((hi.y - lo.y) * coef, 1e-9);
  v.offset = OdGeVector2d((lo.x + hi.x) / 2.0, (lo.y + hi.y) / 2.0);
  // A box of 20 by 5 with coef 1.1 needs 22 by 5.5; at aspect 2 the height becomes max(5.5, 11) =
  // 11.
  v.height = std::max(h, w / v.aspect);
  write(pViewport, v);
  return true;
}

bool OdAbstractViewPE::getUcs(const OdRxObject* pViewport, OdGePoint3d& origin, OdGeVector3d& xAxis,
                              OdGeVector3d& yAxis) const
{
  if (const OdDbAbstractViewTableRecord* rec = dynamic_cast<const OdDbAbstractViewTableRecord*>(pViewport)) {
    origin = rec->ucsOrigin();
    // An axis of no length is replaced by the world axis, each on its own.
    xAxis = rec->ucsXAxis().length() > 1e-12 ? rec->ucsXAxis() : OdGeVector3d(1, 0, 0);
    yAxis = rec->ucsYAxis().length() > 1e-12 ? rec->ucsYAxis() : OdGeVector3d(0, 1, 0);
    return true;
  }
  if (dynamic_cast<const OdDbViewport*>(pViewport)) {
    origin = OdGePoint3d();
    xAxis = OdGeVector3d(1, 0, 0);
    yAxis = OdGeVector3d(0, 1, 0);
    return true;
  }
  return false;
}
