// Plane and space geometry on points, and points between the world, user, display and
// paper-space display systems and the systems of entities and extrusion directions.
#include <cmath>

#include "DbArc.h"
#include "DbBlockReference.h"
#include "DbBlockTableRecord.h"
#include "DbCircle.h"
#include "DbDimension.h"
#include "DbEllipse.h"
#include "DbFace.h"
#include "DbHatch.h"
#include "DbLayout.h"
#include "DbLine.h"
#include "DbPoint.h"
#include "DbPolyline.h"
#include "DbPolylines.h"
#include "DbText.h"
#include "DbViewport.h"
#include "Ge/GeLine3d.h"
#include "Ge/GeLineSeg3d.h"
#include "Ge/GePlane.h"
#include "OdError.h"
#include "cvydatabase.h"
#include "cvyunitsformatter.h"
#include "cvyview.h"
#include "devapi/cvyapiimpl.h"

namespace
{
constexpr double kTwoPi = 6.283185307179586;
constexpr double kDirectionTolerance = 1e-10;

OdGePoint3d pointOf(const qpx_point xyz) { return OdGePoint3d(xyz[0], xyz[1], xyz[2]); }

void store(const OdGePoint3d& point, qpx_point out)
{
  out[0] = point.x;
  out[1] = point.y;
  out[2] = point.z;
}

// The distance of a point from the segment between two points.
double distanceToSegment(const OdGePoint3d& point, const OdGePoint3d& start, const OdGePoint3d& end)
{
  const OdGeVector3d along = end - start;
  const double squared = along.dotProduct(along);
  double t = squared > 0.0 ? (point - start).dotProduct(along) / squared : 0.0;
  t = std::max(0.0, std::min(1.0, t));
  return point.distanceTo(start + along * t);
}

// Whether a point that coincides with no segment end lies on the segment between them.
bool onSegment(const OdGePoint3d& point, const OdGePoint3d& start, const OdGePoint3d& end, bool bounded, double tol)
{
  if (distanceToSegment(point, start, end) > tol)
    return false;
  if (!bounded)
    return true;
  return std::fabs(start.distanceTo(end) - (point.distanceTo(start) + point.distanceTo(end))) <= tol;
}

bool isCodeNode(const qpx_resbufW& node) { return node.type == QPX_T_SHORT; }
bool isSystemNode(const qpx_resbufW& node)
{
  return node.type == QPX_T_SHORT || node.type == QPX_T_ENTITY_NAME || node.type == QPX_T_POINT3D;
}
} // namespace

int CVyAPIImpl::qpx_inters(const qpx_point first, const qpx_point second, const qpx_point third,
                           const qpx_point fourth, int onSegments, qpx_point result)
{
  if (!first || !second || !third || !fourth || !result)
    return QPX_ERROR;
  const OdGePoint3d a = pointOf(first), b = pointOf(second), c = pointOf(third), d = pointOf(fourth);
  const double tol = OdGeContext::gTol.equalPoint();
  const bool bounded = onSegments != 0;
  const bool firstIsPoint = a.isEqualTo(b), secondIsPoint = c.isEqualTo(d);
  if (firstIsPoint && secondIsPoint) {
    if (!a.isEqualTo(c))
      return QPX_ERROR;
    store(a, result);
    return QPX_OK;
  }
  if (firstIsPoint || secondIsPoint) {
    const OdGePoint3d& point = firstIsPoint ? a : c;
    const bool on = firstIsPoint ? onSegment(a, c, d, bounded, tol) : onSegment(c, a, b, bounded, tol);
    if (!on)
      return QPX_ERROR;
    store(point, result);
    return QPX_OK;
  }
  OdGePoint3d crossing;
  bool met = false;
  try {
    if (bounded)
      met = OdGeLineSeg3d(a, b).intersectWith(OdGeLineSeg3d(c, d), crossing);
    else
      met = OdGeLine3d(a, b).intersectWith(OdGeLine3d(c, d), crossing);
  } catch (const OdError&) {
    met = false;
  }
  if (!met)
    return QPX_ERROR;
  store(crossing, result);
  return QPX_OK;
}

double CVyAPIImpl::qpx_angle(const qpx_point from, const qpx_point to)
{
  if (!from || !to)
    return 0.0;
  const double dx = to[0] - from[0], dy = to[1] - from[1];
  if (std::fabs(dy) < 1e-10)
    return dx >= 0.0 ? 0.0 : kTwoPi / 2.0;
  if (std::fabs(dx) < 1e-10)
    return dy >= 0.0 ? kTwoPi / 4.0 : 3.0 * kTwoPi / 4.0;
  double angle = std::fmod(std::atan2(dy, dx), kTwoPi);
  if (angle < 0.0)
    angle += kTwoPi;
  return angle;
}

double CVyAPIImpl::qpx_distance(const qpx_point from, const qpx_point to)
{
  if (!from || !to)
    return 0.0;
  const double dx = to[0] - from[0], dy = to[1] - from[1], dz = to[2] - from[2];
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

int CVyAPIImpl::qpx_polar(const qpx_point point, double angle, double distance, qpx_point result)
{
  if (!point || !result)
    return QPX_ERROR;
  const double z = point[2];
  const double x = point[0] + distance * std::cos(angle), y = point[1] + distance * std::sin(angle);
  result[0] = x;
  result[1] = y;
  result[2] = z;
  return QPX_OK;
}

int CVyAPIImpl::qpx_transW(const qpx_point point, const qpx_resbufW* from, const qpx_resbufW* to,
                           int displacement, qpx_point result)
{
  ResetVCERRNO();
  OdGePoint3d at;
  const int read = CVyAPI::GetPoint3D(point, at);
  if (read != QPX_OK)
    return read;
  if (result)
    result[0] = result[1] = result[2] = 0.0;
  if (!from || !to || !isSystemNode(*from) || !isSystemNode(*to))
    return QPX_ERROR;
  int code = QPX_ERROR;
  if (isCodeNode(*from) && isCodeNode(*to))
    code = Transform(from->value.shortValue, to->value.shortValue, displacement, at);
  else if (isCodeNode(*from))
    code = Transform(from->value.shortValue, *to, displacement, at);
  else if (isCodeNode(*to))
    code = Transform(*from, to->value.shortValue, displacement, at);
  else
    code = Transform(*from, *to, displacement, at);
  if (code != QPX_OK)
    return code;
  return CVyAPI::GetPointQPX(at, result);
}

int CVyAPIImpl::qpx_transA(const qpx_point point, const qpx_resbufA* from, const qpx_resbufA* to,
                           int displacement, qpx_point result)
{
  qpx_resbufW* wideFrom = ConvertToW(from, 0);
  qpx_resbufW* wideTo = ConvertToW(to, 0);
  int code = QPX_NOMEM;
  if ((!from || wideFrom) && (!to || wideTo))
    code = qpx_transW(point, wideFrom, wideTo, displacement, result);
  qpx_relrbW(wideFrom);
  qpx_relrbW(wideTo);
  return code;
}

namespace
{
// The world-to-plane transformation of the active view's direction (world Z without a view).
OdGeMatrix3d displayMatrix(const CVyView* view)
{
  OdGeVector3d direction = view ? view->viewDir() : OdGeVector3d::kZAxis;
  if (direction.length() <= kDirectionTolerance)
    direction = OdGeVector3d::kZAxis;
  return OdGeMatrix3d::worldToPlane(direction.normal());
}

// User coordinates of a world point, or of a world displacement when asked: a displacement
// keeps out the user system's origin.
OdGePoint3d toUser(const CVyUnitsFormatter& units, const OdGePoint3d& world, const OdGePoint3d& origin,
                   bool displacement)
{
  if (!displacement)
    return units.PointToUCS(world);
  const OdGePoint3d shifted = units.PointToUCS(OdGePoint3d::kOrigin + (origin - world));
  return OdGePoint3d(-shifted.x, -shifted.y, -shifted.z);
}

OdGePoint3d fromUser(const CVyUnitsFormatter& units, const OdGePoint3d& user, const OdGePoint3d& origin,
                     bool displacement)
{
  const OdGePoint3d world = units.PointFromUCS(user);
  if (!displacement)
    return world;
  return OdGePoint3d::kOrigin + (world - origin);
}

bool modelLayoutActive(const OdDbDatabase* db) { return db->getActiveLayoutBTRId() == db->getModelSpaceId(); }
} // namespace

int CVyAPIImpl::Transform(short from, short to, int displacement, OdGePoint3d& point)
{
  CVyDatabase* db = GetVyDatabase();
  if (!db)
    return QPX_ERROR;
  const OdGePoint3d origin = db->getUCSORG();
  if (from < 0 || from > 3 || to < 0 || to > 3)
    return QPX_ERROR;
  if (from == to)
    return QPX_OK;
  const bool vector = displacement != 0;
  const CVyUnitsFormatter units(db);
  const OdGeMatrix3d display = displayMatrix(GetActiveVyView());
  // The paper-space display system is reached only from display coordinates, and only from
  // a paper layout: any other pair would hand back a point of another system as if converted.
  if (to == 3 || from == 3) {
    if ((to == 3 && from != 2) || (from == 3 && to != 2) || modelLayoutActive(db))
      return QPX_ERROR;
    OdGeMatrix3d toPaper;
    if (!modelToPaper(toPaper))
      return QPX_ERROR;
    if (from == 3) {
      if (toPaper.isSingular())
        return QPX_ERROR;
      toPaper.invert();
    }
    point.transformBy(toPaper);
    return QPX_OK;
  }
  if (from == 0 && to == 1)
    point = toUser(units, point, origin, vector);
  else if (from == 0 && to == 2)
    point.transformBy(display);
  else if (from == 1 && to == 0)
    point = fromUser(units, point, origin, vector);
  else if (from == 1 && to == 2)
    point = fromUser(units, point, origin, vector).transformBy(display);
  else if (from == 2 && to == 0)
    point.transformBy(display.inverse());
  else if (from == 2 && to == 1)
    point = toUser(units, OdGePoint3d(point).transformBy(display.inverse()), origin, vector);
  return QPX_OK;
}

namespace
{
int directionOf(CVyAPIImpl& api, const qpx_resbufW& node, OdGeVector3d& direction)
{
  direction = OdGeVector3d::kZAxis;
  if (node.type == QPX_T_POINT3D)
    return api.GetExtrusion(node.value.point, direction);
  if (node.type == QPX_T_ENTITY_NAME) {
    qpx_name name = {node.value.name[0], node.value.name[1]};
    return api.GetExtrusion(name, direction);
  }
  return QPX_ERROR;
}
} // namespace

int CVyAPIImpl::Transform(short from, const qpx_resbufW& to, int displacement, OdGePoint3d& point)
{
  CVyDatabase* db = GetVyDatabase();
  if (!db)
    return QPX_ERROR;
  if (from == 2)
    point.transformBy(displayMatrix(GetActiveVyView()).inverse());
  else if (from == 1)
    point = fromUser(CVyUnitsFormatter(db), point, db->getUCSORG(), displacement != 0);
  OdGeVector3d direction;
  const int code = directionOf(*this, to, direction);
  if (code != QPX_OK)
    return code;
  point.transformBy(OdGeMatrix3d::worldToPlane(direction));
  return QPX_OK;
}

int CVyAPIImpl::Transform(const qpx_resbufW& from, short to, int displacement, OdGePoint3d& point)
{
  CVyDatabase* db = GetVyDatabase();
  if (!db)
    return QPX_ERROR;
  OdGeVector3d direction;
  const int code = directionOf(*this, from, direction);
  if (code != QPX_OK)
    return code;
  point.transformBy(OdGeMatrix3d::planeToWorld(direction));
  if (to == 2)
    point.transformBy(displayMatrix(GetActiveVyView()));
  else if (to == 1)
    point = toUser(CVyUnitsFormatter(db), point, db->getUCSORG(), displacement != 0);
  return QPX_OK;
}

int CVyAPIImpl::Transform(const qpx_resbufW& from, const qpx_resbufW& to, int, OdGePoint3d& point)
{
  if (!GetVyDatabase())
    return QPX_ERROR;
  OdGeVector3d first, second;
  int code = directionOf(*this, from, first);
  if (code != QPX_OK)
    return code;
  code = directionOf(*this, to, second);
  if (code != QPX_OK)
    return code;
  point.transformBy(OdGeMatrix3d::planeToWorld(first));
  point.transformBy(OdGeMatrix3d::worldToPlane(second));
  return QPX_OK;
}

int CVyAPIImpl::GetExtrusion(const double* xyz, OdGeVector3d& direction)
{
  if (!xyz)
    return QPX_ERROR;
  const OdGeVector3d given(xyz[0], xyz[1], xyz[2]);
  if (!std::isfinite(given.x) || !std::isfinite(given.y) || !std::isfinite(given.z) ||
      given.length() <= kDirectionTolerance)
    return QPX_ERROR;
  direction = given / given.length();
  return QPX_OK;
}

namespace
{
// The normal of the plane of an entity that has one of its own; false where it keeps world Z.
bool planeNormalOf(const OdDbEntity* entity, OdGeVector3d& normal)
{
  if (entity->isKindOf(OdDbLine::desc()) || entity->isKindOf(OdDbFace::desc()) ||
      entity->isKindOf(OdDbPoint::desc()))
    return false;
  const bool planarKind = entity->isKindOf(OdDbPolyline::desc()) || entity->isKindOf(OdDb2dPolyline::desc()) ||
                          entity->isKindOf(OdDbCircle::desc()) || entity->isKindOf(OdDbEllipse::desc()) ||
                          entity->isKindOf(OdDbArc::desc()) || entity->isKindOf(OdDbDimension::desc()) ||
                          entity->isKindOf(OdDbText::desc()) || entity->isKindOf(OdDbHatch::desc()) ||
                          entity->isKindOf(OdDbBlockReference::desc());
  if (!planarKind || !entity->isPlanar())
    return false;
  OdGePlane plane;
  OdDb::Planarity planarity;
  if (entity->getPlane(plane, planarity) != eOk)
    return false;
  const OdGeVector3d found = plane.normal();
  if (found.length() <= kDirectionTolerance)
    return false;
  normal = found / found.length();
  return true;
}
} // namespace

int CVyAPIImpl::GetExtrusion(const qpx_name name, OdGeVector3d& direction)
{
  CVyDatabase* db = GetVyDatabase();
  if (!db)
    return QPX_ERROR;
  OdDbObjectId id;
  const int code = CVyAPI::GetObjectId(name, id);
  if (code != QPX_OK)
    return code;
  OdDbObjectPtr object;
  try {
    object = id.openObject(OdDb::kForRead);
  } catch (const OdError&) {
    object.release();
  }
  // The error number goes to the drawing the object belongs to.
  CVyDatabase* owner = object.get() ? dynamic_cast<CVyDatabase*>(object->database()) : db;
  auto refuse = [&]() {
    (owner ? owner : db)->setERRNO(2);
    return QPX_ERROR;
  };
  if (object.isNull())
    return refuse();
  if (object->isKindOf(OdDbBlockTableRecord::desc()))
    return QPX_OK; // a block definition has no plane of its own
  OdDbEntityPtr entity = OdDbEntity::cast(object);
  if (entity.isNull())
    return refuse();
  if (entity->isKindOf(OdDbVertex::desc())) {
    OdDbObjectPtr polyline;
    try {
      polyline = entity->ownerId().openObject(OdDb::kForRead);
    } catch (const OdError&) {
      polyline.release();
    }
    entity = OdDbEntity::cast(polyline);
    if (entity.isNull())
      return refuse();
  }
  planeNormalOf(entity.get(), direction);
  return QPX_OK;
}

bool CVyAPIImpl::modelToPaper(OdGeMatrix3d& matrix)
{
  matrix.setToIdentity();
  CVyDatabase* db = GetVyDatabase();
  if (!db)
    return false;
  try {
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(db->getActiveLayoutBTRId().openObject());
    if (block.isNull())
      return false;
    OdDbLayoutPtr layout = OdDbLayout::cast(block->getLayoutId().openObject());
    if (layout.isNull())
      return false;
    const OdDbObjectId overall = layout->overallVportId();
    OdDbObjectId chosen = layout->activeViewportId();
    if (chosen.isNull() || chosen == overall) {
      chosen = OdDbObjectId();
      for (const OdDbObjectId& id : layout->getViewportArray()) {
        if (id == overall)
          continue;
        OdDbViewportPtr candidate = OdDbViewport::cast(id.openObject());
        if (candidate.isNull() || candidate->viewHeight() <= 0.0 || candidate->height() <= 0.0)
          continue;
        chosen = id;
        break;
      }
    }
    OdDbViewportPtr viewport = OdDbViewport::cast(chosen.openObject());
    if (viewport.isNull() || viewport->viewHeight() <= 0.0)
      return false;
    OdGeVector3d direction = viewport->viewDirection();
    if (direction.length() <= kDirectionTolerance)
      direction = OdGeVector3d::kZAxis;
    // World to the viewport's eye: about its target, along its direction, turned by its twist.
    const OdGeMatrix3d worldToEye = OdGeMatrix3d::rotation(-viewport->twistAngle(), OdGeVector3d::kZAxis) *
                                    OdGeMatrix3d::worldToPlane(direction.normal()) *
                                    OdGeMatrix3d::translation(OdGePoint3d::kOrigin - viewport->viewTarget());
    // The eye to paper: the view's centre onto the viewport's centre at the viewport's scale.
    const double scale = viewport->height() / viewport->viewHeight();
    const OdGePoint2d centre = viewport->viewCenter();
    const OdGeMatrix3d eyeToPaper = OdGeMatrix3d::translation(viewport->centerPoint() - OdGePoint3d::kOrigin) *
                                    OdGeMatrix3d::scaling(scale) *
                                    OdGeMatrix3d::translation(OdGeVector3d(-centre.x, -centre.y, 0.0));
    matrix = eyeToPaper * worldToEye;
    return true;
  } catch (const OdError&) {
    return false;
  }
}

OdGeMatrix3d CVyAPIImpl::GetConversionMatrixModelToPaper()
{
  OdGeMatrix3d matrix;
  modelToPaper(matrix);
  return matrix;
}
