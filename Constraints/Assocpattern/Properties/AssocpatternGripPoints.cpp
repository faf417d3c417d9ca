/*
 * Gives block references that are associative arrays their own keyed grips, draws them and turns
 * the drag of one into an edit of the array. The grip and move calls ask IsArrayCase first: an
 * array goes to ArrayGrips, which takes keyed points from CAssocpatternUtils, brings them into the
 * drawing and picks a shape by key, while other block references go to the predecessor. A drag
 * returns through moveGripPointsAt as app data and is handed to VyAssocGripEdit::MoveGripAt. The
 * key is what ties point, shape and edit together, so a key must mean the same in the point layout
 * and here.
 */
#include "AssocpatternGripPoints.h"

#include "Assocpattern/Properties/AssocpatternGripEdit.h"

#include <cmath>

#include "DbAssocArrays.h"
#include "DbBlockReference.h"
#include "Gi/GiWorldDraw.h"
#include "OdError.h"
#include "cassocpatternutils.h"
#include "cvyhostappservices.h"
#include "cvyselectiongrips.h"
#include "cvysystemservices.h"

namespace
{
// The closest double to a full circle: a fill angle equal to it (no tolerance) is one.
const double kTwoPi = 6.283185307179586;

// True while a reference or a block is open for in-place editing, told by a non-empty edit name.
// Without system services or a matching host application the answer is false, since dynamic_cast
// of a null pointer gives null.
bool editingInPlace()
{
  CVySystemServices* hub = GetVySystemServices();
  auto* app = dynamic_cast<CVyHostAppServices*>(hub ? hub->GetHostAppServices() : nullptr);
  return app && (!app->getREFEDITNAME().isEmpty() || !app->getBEDITNAME().isEmpty());
}

// The vector from one keyed grip to another, used as a triangle's direction. The nearer grip
// exists only from three rows, columns or levels on, so with two rows key 4 is absent and the
// vector runs from the fallback key 1 to key 2. A missing end gives a zero vector.
OdGeVector3d along(const CAssocpatternUtils::GripPointMap& at, int to, int from, int fallback)
{
  const auto tip = at.find(to);
  auto base = at.find(from);
  if (base == at.end())
    base = at.find(fallback);
  if (tip == at.end() || base == at.end())
    return OdGeVector3d();
  return tip->second - base->second;
}

struct Polar
{
  OdGePoint3d centre;
  OdGePoint3d base;
  OdGeVector3d normal = OdGeVector3d::kZAxis;
  double radius = 0.0;
  double fill = 0.0;
  double step = 0.0;
  int items = 0;
  bool clockwise = false;
};

// Reads the polar parameters in the array's own coordinates, before any block transform. It
// returns false before writing to out when the reference has no polar parameters or its centre or
// base point cannot be read.
bool polarOf(const OdDbBlockReference* reference, Polar& out)
{
  const OdDbObjectId bodyId = OdDbAssocArrayActionBody::getControllingActionBody(reference);
  OdDbAssocArrayActionBodyPtr body =
    bodyId.isNull() ? OdDbAssocArrayActionBodyPtr() : OdDbAssocArrayActionBody::cast(bodyId.openObject());
  OdDbAssocArrayPolarParametersPtr polar = body.isNull()
                                             ? OdDbAssocArrayPolarParametersPtr()
                                             : OdDbAssocArrayPolarParameters::cast(body->parameters());
  if (polar.isNull())
    return false;
  OdDbVertexRef origin, base;
  if (polar->getGeomParam(OdString(L"Origin"), origin) != eOk || body->getSourceBasePoint(base) != eOk)
    return false;
  OdDbVertexRef planeOrigin;
  polar->getBasePlane(planeOrigin, out.normal);
  if (out.normal.isZeroLength())
    out.normal = OdGeVector3d::kZAxis;
  out.centre = origin.point();
  out.base = base.point();
  // An array made without a radius of its own lies on the circle through its source base point.
  out.radius = polar->radius() > 0.0 ? polar->radius() : out.base.distanceTo(out.centre);
  out.fill = polar->fillAngle();
  out.step = polar->angleBetweenItems();
  out.items = polar->itemCount();
  out.clockwise = polar->direction() == OdDbAssocArrayPolarParameters::kClockwise;
  return true;
}

OdGeVector3d radialOf(const Polar& p)
{
  // A base point on the centre has no direction to normalise, so the X axis stands in for it.
  OdGeVector3d radial = p.base - p.centre;
  return radial.isZeroLength() ? OdGeVector3d::kXAxis : radial.normal();
}

// The tangent at the last item (or at the second), the way the items run.
OdGeVector3d tangentOf(const Polar& p, bool last)
{
  // Two items round a full circle: the grip with the last item's key sits on the second item, one
  // step away. Turning by the fill angle would lead back to the first item, so the step is used,
  // for example half a turn instead of a whole one.
  if (p.items == 2 && last)
    last = std::fabs(p.fill - kTwoPi) > 1e-10;
  OdGeVector3d v = radialOf(p) * p.radius;
  // With normal Z, a base on the X axis and a step of 90 degrees, v becomes +Y and the cross
  // product gives -X. Clockwise, v turns to -Y, is negated to +Y and gives -X again, which is the
  // way a clockwise array leaves its lowest point.
  v.rotateBy(p.clockwise ? -(last ? p.fill : p.step) : (last ? p.fill : p.step), p.normal);
  if (p.clockwise)
    v = -v;
  return p.normal.crossProduct(v);
}

void polarCircle(const Polar& p, const OdGeMatrix3d& toDrawing, CAssocpatternCustomGrip& grip)
{
  const OdGePoint3d centre = OdGePoint3d(p.centre).transformBy(toDrawing);
  // A full circle needs no start vector. The constant itself is handed on as the sweep, because
  // Draw compares the sweep with it exactly to choose between circle and arc.
  if (p.fill == kTwoPi) {
    grip.SetPolarCircle(centre, p.radius, p.normal, OdGeVector3d(), kTwoPi);
    return;
  }
  // The arc is swept by the positive fill angle from this vector. Clockwise over 90 degrees from a
  // base on +X, the start is turned to -Y, and the sweep then ends at +X, on the source item.
  OdGeVector3d start = radialOf(p) * p.radius;
  // A clockwise array runs back from its source item: the arc ends there.
  if (p.clockwise)
    start.rotateBy(-p.fill, p.normal);
  grip.SetPolarCircle(centre, p.radius, p.normal, start, p.fill);
}
} // namespace

// ---------------------------------------------------------------------------------------------

CAssocpatternCustomGrip::CAssocpatternCustomGrip(const OdGePoint3d& point, int key)
  : CVyCustomGrip(point, kDraw), m_key(key)
{}

void CAssocpatternCustomGrip::SetShape(Shape shape, const OdGeVector3d& direction)
{
  m_shape = shape;
  m_direction = direction;
}

// Until this is called m_hasCircle stays false, and a kSquareAndCircle grip draws just its square.
void CAssocpatternCustomGrip::SetPolarCircle(const OdGePoint3d& centre, double radius,
                                             const OdGeVector3d& normal, const OdGeVector3d& start,
                                             double sweep)
{
  m_hasCircle = true;
  m_centre = centre;
  m_radius = radius;
  m_normal = normal;
  m_start = start;
  m_sweep = sweep;
}

bool CAssocpatternCustomGrip::Draw(OdGiWorldDraw* worldDraw, const OdDbObjectId&,
                                   OdDbGripOperations::DrawType type, const OdGePoint3d* imageGripPoint,
                                   double gripSize)
{
  // False tells the caller that nothing was drawn, which is how a kNothing grip stays invisible.
  if (!worldDraw || m_shape == kNothing)
    return false;
  // An image point moves the square or triangle only; the circle or arc below stays on its stored
  // centre.
  const OdGePoint3d at = imageGripPoint ? *imageGripPoint : gripPoint();
  // Array grips are drawn filled, whatever their state, in the colour of their state.
  worldDraw->subEntityTraits().setColor(static_cast<OdUInt16>(CVyGripLook::Current().ColorOf(type)));
  worldDraw->subEntityTraits().setFillType(kOdGiFillAlways);
  if (m_shape == kTriangle)
    DrawTriangle(worldDraw, at, gripSize, m_direction, true);
  else
    DrawSquare(worldDraw, at, gripSize, true);
  if (m_shape == kSquareAndCircle && m_hasCircle && m_radius > 0.0) {
    // The traits still ask for filling at this point, and a filled circle would cover the array it
    // surrounds.
    worldDraw->subEntityTraits().setFillType(kOdGiFillNever);
    if (m_sweep == kTwoPi)
      worldDraw->geometry().circle(m_centre, m_radius, m_normal);
    else
      worldDraw->geometry().circularArc(m_centre, m_radius, m_normal, m_start, m_sweep, kOdGiArcSimple);
  }
  return true;
}

// ---------------------------------------------------------------------------------------------

void CVyAssocBlockRefGripPointsPE::Init()
{
  // A second call does nothing, so the extension is not attached twice. It also waits until the
  // block reference class is registered, leaving m_attached false so that a later call can still
  // succeed.
  if (m_attached || !OdDbBlockReference::desc())
    return;
  AttachTo(OdDbBlockReference::desc());
  m_attached = true;
}

void CVyAssocBlockRefGripPointsPE::Uninit()
{
  if (!m_attached)
    return;
  DetachFrom(OdDbBlockReference::desc());
  m_attached = false;
}

bool CVyAssocBlockRefGripPointsPE::IsArrayCase(const OdDbEntity* entity)
{
  // The in-place test comes last: an array inside an edit session counts as an ordinary block
  // reference, and the callers then use the predecessor's behaviour for it.
  CAssocpatternUtils* service = CAssocpatternUtils::Get();
  return entity && OdDbBlockReference::cast(entity).get() && service && service->IsAssocArrayBlock(entity) &&
         !editingInPlace();
}

void CVyAssocBlockRefGripPointsPE::ArrayGrips(const OdDbBlockReference* reference,
                                              const OdGeVector3d& viewDirection, OdDbGripDataPtrArray& grips)
{
  CAssocpatternUtils* service = CAssocpatternUtils::Get();
  // An unevenly scaled array has no grips: none of them would move what it shows.
  if (!service || !reference || !reference->scaleFactors().isProportional(OdGeContext::gTol))
    return;
  CAssocpatternUtils::GripPointMap at;
  service->GetGripPointArray(reference, viewDirection, at);
  const OdGeMatrix3d toDrawing = reference->blockTransform();
  // The points are moved into the drawing before any shape is set, so the vectors that along takes
  // between them are drawing directions too.
  for (auto& entry : at)
    entry.second.transformBy(toDrawing);
  const bool rect = service->IsRectangularAssocArrayBlock(reference);
  const bool polar = !rect && service->IsPolarAssocArrayBlock(reference);
  const bool path = !rect && !polar && service->IsPathAssocArrayBlock(reference);
  Polar circle;
  const bool circleRead = polar && polarOf(reference, circle);
  for (const auto& entry : at) {
    const int key = entry.first;
    // A new grip starts as a square. Keys without a branch below keep it: 1 and 128 of a
    // rectangular array, and the grips of a path array.
    auto* grip = new CAssocpatternCustomGrip(entry.second, key);
    if (rect) {
      if (key == 2 || key == 4)
        grip->SetShape(CAssocpatternCustomGrip::kTriangle, along(at, 2, 4, 1));
      else if (key == 16 || key == 32)
        grip->SetShape(CAssocpatternCustomGrip::kTriangle, along(at, 16, 32, 1));
      else if (key == 2048 || key == 4096)
        grip->SetShape(CAssocpatternCustomGrip::kTriangle, along(at, 2048, 4096, 1));
    } else if (polar) {
      // Centre and first item both show the circle. If polarOf failed they are still made, as
      // plain squares.
      if (key == 1 || key == 2) {
        grip->SetShape(CAssocpatternCustomGrip::kSquareAndCircle);
        if (circleRead)
          polarCircle(circle, toDrawing, *grip);
      } else if (key == 4 || key == 8) {
        // The fallback is key 2, the first item, because key 1 of a polar array is the centre and
        // not an item.
        grip->SetShape(CAssocpatternCustomGrip::kTriangle, along(at, 4, 8, 2));
      } else if (key == 32 || key == 64) {
        grip->SetShape(CAssocpatternCustomGrip::kTriangle, along(at, 32, 64, 2));
      } else if (key == 256 || key == 512) {
        // tangentOf works in the array's coordinates, so its result is transformed here, unlike
        // the vectors from along, which are already in the drawing. Key 256 asks for the last
        // item, 512 for the second.
        const OdGeVector3d tangent = circleRead ? tangentOf(circle, key == 256) : OdGeVector3d();
        grip->SetShape(CAssocpatternCustomGrip::kTriangle, OdGeVector3d(tangent).transformBy(toDrawing));
      } else {
        grip->SetShape(CAssocpatternCustomGrip::kNothing);
      }
    } else if (!path) {
      grip->SetShape(CAssocpatternCustomGrip::kNothing);
    }
    grips.append(grip);
  }
}

OdResult CVyAssocBlockRefGripPointsPE::getGripPoints(const OdDbEntity* entity, OdGePoint3dArray& points) const
{
  // The plain point list stays empty for an array; its grips come through the overload that fills
  // grip data.
  if (IsArrayCase(entity))
    return eOk;
  return CVyGripPointsPE::getGripPoints(entity, points);
}

OdResult CVyAssocBlockRefGripPointsPE::moveGripPointsAt(OdDbEntity* entity, const OdDbGripIndexArray& indices,
                                                        const OdGeVector3d& offset)
{
  // An array offers no index grips, so a move by index has nothing to act on and reports success.
  if (IsArrayCase(entity))
    return eOk;
  return CVyGripPointsPE::moveGripPointsAt(entity, indices, offset);
}

OdResult CVyAssocBlockRefGripPointsPE::getGripPoints(const OdDbEntity* entity, OdDbGripDataPtrArray& grips,
                                                     double curViewUnitSize, int gripSize,
                                                     const OdGeVector3d& curViewDir, int bitFlags) const
{
  if (!entity || !OdDbBlockReference::cast(entity).get())
    return eInvalidInput;
  if (!IsArrayCase(entity))
    return GetPredecessor()
             ? VyGetGripData(GetPredecessor(), entity, grips, curViewUnitSize, gripSize, curViewDir, bitFlags)
             : eOk;
  try {
    ArrayGrips(OdDbBlockReference::cast(entity).get(), curViewDir, grips);
  } catch (const OdError&) {
    // An array that cannot be read shows no grips rather than stopping the grip set.
  }
  return eOk;
}

OdResult CVyAssocBlockRefGripPointsPE::moveGripPointsAt(OdDbEntity* entity, const OdDbVoidPtrArray& appData,
                                                        const OdGeVector3d& offset, int bitFlags)
{
  if (!entity || !OdDbBlockReference::cast(entity).get())
    return eInvalidInput;
  if (IsArrayCase(entity)) {
    // One dragged array grip edits the array in its current mode. A copy that only shows the
    // drag (no id of its own) is left as it is: its action body is the array's.
    auto* reference = OdDbBlockReference::cast(entity).get();
    // The order of these tests matters: the array must hold one entry before entry 0 is read, and
    // the pointer must be known as custom grip data before it is cast.
    if (appData.size() != 1 || reference->objectId().isNull() || !CVyCustomGrip::IsCustomGripData(appData[0]))
      return eOk;
    // A void pointer carries no type for dynamic_cast, so it is first cast to the common base.
    // Custom grips of another class give null and change nothing.
    auto* grip = dynamic_cast<CAssocpatternCustomGrip*>(static_cast<CVyCustomGrip*>(appData[0]));
    if (grip) {
      try {
        // The block transform goes along because the offset is in the drawing while the array's
        // parameters are in its own coordinates.
        VyAssocGripEdit::MoveGripAt(*grip, reference, offset, reference->blockTransform());
      } catch (const OdError&) {
        return eInvalidInput;
      }
    }
    return eOk;
  }
  return GetPredecessor() ? VyMoveGripData(GetPredecessor(), entity, appData, offset, bitFlags) : eOk;
}

OdResult CVyAssocBlockRefGripPointsPE::getStretchPoints(const OdDbEntity* entity,
                                                        OdGePoint3dArray& points) const
{
  // Stretch points get no array case: arrays are passed on like other block references.
  return CVyGripPointsPE::getStretchPoints(entity, points);
}

OdResult CVyAssocBlockRefGripPointsPE::moveStretchPointsAt(OdDbEntity* entity,
                                                           const OdDbGripIndexArray& indices,
                                                           const OdGeVector3d& offset)
{
  return CVyGripPointsPE::moveStretchPointsAt(entity, indices, offset);
}

void CVyAssocBlockRefGripPointsPE::gripStatus(OdDbEntity* entity, OdDbGripOperations::GripStatus status)
{
  // The predecessor made no grips for an array, so it is not told about their status either.
  if (!IsArrayCase(entity))
    CVyGripPointsPE::gripStatus(entity, status);
}
