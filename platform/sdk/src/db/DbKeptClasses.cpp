// The entity and object classes whose own data is kept group by group: their members read and
// write those groups.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbSymbolTable.h"
#include "DbDimension.h"
#include "DbExtension.h"
#include "DbEllipse.h"
#include "DbFace.h"
#include "DbFiler.h"
#include "DbIdListIterator.h"
#include "DbLeader.h"
#include "DbMInsertBlock.h"
#include "DbMPolygon.h"
#include "DbMText.h"
#include "DbMline.h"
#include "DbPolylines.h"
#include "DbProxyEntity.h"
#include "DbShape.h"
#include "DbSolid.h"
#include "DbSpline.h"
#include "DbTrace.h"
#include "DbXline.h"
#include "../dxf/DxfOcs.h"
#include "Ge/GeKnotVector.h"
#include "Ge/GeNurbCurve3d.h"
#include "Gi/GiWorldDraw.h"
#include "OdError.h"
#include "RxInit.h"

// Defines drawing entities whose state is, for nearly all of them, an ordered list of DXF groups,
// each a code with a text value. Getters look a group up by its code, usually within the part
// opened by a subclass marker (code 100), and fall back on a default when it is absent. Setters
// put one value back under the same marker, while larger edits copy the list, change the copy and
// hand it whole to setKeptGroups. Polylines do not hold their vertices: these follow the polyline
// in its block and are tied to it by owner id. The flag bits of dimensions, polylines and vertices
// choose both the marker and the runtime class, so the tables for the two have to agree.
ODRX_DXF_DEFINE_MEMBERS(OdDbEllipse, OdDbCurve, NEWOBJ_CONSTR, OdDb::kDHL_CURRENT, 0, 0, "ELLIPSE", "")
ODRX_DXF_DEFINE_MEMBERS(OdDbSpline, OdDbCurve, NEWOBJ_CONSTR, OdDb::kDHL_CURRENT, 0, 0, "SPLINE", "")
ODRX_DXF_DEFINE_MEMBERS(OdDbMText, OdDbEntity, NEWOBJ_CONSTR, OdDb::kDHL_CURRENT, 0, 0, "MTEXT", "")
ODRX_DXF_DEFINE_MEMBERS(OdDbFace, OdDbEntity, NEWOBJ_CONSTR, OdDb::kDHL_CURRENT, 0, 0, "3DFACE", "")
ODRX_DXF_DEFINE_MEMBERS(OdDbSolid, OdDbEntity, NEWOBJ_CONSTR, OdDb::kDHL_CURRENT, 0, 0, "SOLID", "")
ODRX_DXF_DEFINE_MEMBERS(OdDbTrace, OdDbSolid, NEWOBJ_CONSTR, OdDb::kDHL_CURRENT, 0, 0, "TRACE", "")
ODRX_DXF_DEFINE_MEMBERS(OdDbShape, OdDbEntity, NEWOBJ_CONSTR, OdDb::kDHL_CURRENT, 0, 0, "SHAPE", "")
ODRX_DXF_DEFINE_MEMBERS(OdDbMPolygon, OdDbEntity, NEWOBJ_CONSTR, OdDb::kDHL_CURRENT, 0, 0, "MPOLYGON", "")
ODRX_DXF_DEFINE_MEMBERS(OdDbMline, OdDbEntity, NEWOBJ_CONSTR, OdDb::kDHL_CURRENT, 0, 0, "MLINE", "")
ODRX_DXF_DEFINE_MEMBERS(OdDbLeader, OdDbCurve, NEWOBJ_CONSTR, OdDb::kDHL_CURRENT, 0, 0, "LEADER", "")
ODRX_DXF_DEFINE_MEMBERS(OdDbDimension, OdDbEntity, NEWOBJ_CONSTR, OdDb::kDHL_CURRENT, 0, 0, "DIMENSION", "")
ODRX_DXF_DEFINE_MEMBERS(OdDbRotatedDimension, OdDbDimension, NEWOBJ_CONSTR, OdDb::kDHL_CURRENT, 0, 0,
                        "DIMENSION", "")
ODRX_DXF_DEFINE_MEMBERS(OdDbAlignedDimension, OdDbDimension, NEWOBJ_CONSTR, OdDb::kDHL_CURRENT, 0, 0,
                        "DIMENSION", "")
ODRX_DXF_DEFINE_MEMBERS(OdDb2LineAngularDimension, OdDbDimension, NEWOBJ_CONSTR, OdDb::kDHL_CURRENT, 0, 0,
                        "DIMENSION", "")
ODRX_DXF_DEFINE_MEMBERS(OdDbDiametricDimension, OdDbDimension, NEWOBJ_CONSTR, OdDb::kDHL_CURRENT, 0, 0,
                        "DIMENSION", "")
ODRX_DXF_DEFINE_MEMBERS(OdDbRadialDimension, OdDbDimension, NEWOBJ_CONSTR, OdDb::kDHL_CURRENT, 0, 0,
                        "DIMENSION", "")
ODRX_DXF_DEFINE_MEMBERS(OdDb3PointAngularDimension, OdDbDimension, NEWOBJ_CONSTR, OdDb::kDHL_CURRENT, 0, 0,
                        "DIMENSION", "")
ODRX_DXF_DEFINE_MEMBERS(OdDbOrdinateDimension, OdDbDimension, NEWOBJ_CONSTR, OdDb::kDHL_CURRENT, 0, 0,
                        "DIMENSION", "")
ODRX_DXF_DEFINE_MEMBERS(OdDbOldPolylineBase, OdDbCurve, NEWOBJ_CONSTR, OdDb::kDHL_CURRENT, 0, 0, "POLYLINE",
                        "")
ODRX_DXF_DEFINE_MEMBERS(OdDb2dPolyline, OdDbOldPolylineBase, NEWOBJ_CONSTR, OdDb::kDHL_CURRENT, 0, 0,
                        "POLYLINE", "")
ODRX_DXF_DEFINE_MEMBERS(OdDb3dPolyline, OdDbOldPolylineBase, NEWOBJ_CONSTR, OdDb::kDHL_CURRENT, 0, 0,
                        "POLYLINE", "")
ODRX_DXF_DEFINE_MEMBERS(OdDbPolygonMesh, OdDbOldPolylineBase, NEWOBJ_CONSTR, OdDb::kDHL_CURRENT, 0, 0,
                        "POLYLINE", "")
ODRX_DXF_DEFINE_MEMBERS(OdDbPolyFaceMesh, OdDbOldPolylineBase, NEWOBJ_CONSTR, OdDb::kDHL_CURRENT, 0, 0,
                        "POLYLINE", "")
ODRX_DXF_DEFINE_MEMBERS(OdDbVertex, OdDbEntity, NEWOBJ_CONSTR, OdDb::kDHL_CURRENT, 0, 0, "VERTEX", "")
ODRX_DXF_DEFINE_MEMBERS(OdDb2dVertex, OdDbVertex, NEWOBJ_CONSTR, OdDb::kDHL_CURRENT, 0, 0, "VERTEX", "")
ODRX_DXF_DEFINE_MEMBERS(OdDb3dPolylineVertex, OdDbVertex, NEWOBJ_CONSTR, OdDb::kDHL_CURRENT, 0, 0, "VERTEX",
                        "")
ODRX_DXF_DEFINE_MEMBERS(OdDbPolygonMeshVertex, OdDbVertex, NEWOBJ_CONSTR, OdDb::kDHL_CURRENT, 0, 0, "VERTEX",
                        "")
ODRX_DXF_DEFINE_MEMBERS(OdDbPolyFaceMeshVertex, OdDbVertex, NEWOBJ_CONSTR, OdDb::kDHL_CURRENT, 0, 0, "VERTEX",
                        "")
ODRX_DXF_DEFINE_MEMBERS(OdDbFaceRecord, OdDbVertex, NEWOBJ_CONSTR, OdDb::kDHL_CURRENT, 0, 0, "VERTEX", "")
ODRX_DXF_DEFINE_MEMBERS(OdDbSequenceEnd, OdDbEntity, NEWOBJ_CONSTR, OdDb::kDHL_CURRENT, 0, 0, "SEQEND", "")
ODRX_DXF_DEFINE_MEMBERS(OdDbMInsertBlock, OdDbBlockReference, NEWOBJ_CONSTR, OdDb::kDHL_CURRENT, 0, 0,
                        "INSERT", "")
ODRX_DXF_DEFINE_MEMBERS(OdDbProxyEntity, OdDbEntity, NEWOBJ_CONSTR, OdDb::kDHL_CURRENT, 0, 0,
                        "ACAD_PROXY_ENTITY", "")
ODRX_DXF_DEFINE_MEMBERS(OdDbProxyObject, OdDbObject, NEWOBJ_CONSTR, OdDb::kDHL_CURRENT, 0, 0,
                        "ACAD_PROXY_OBJECT", "")

ODRX_DXF_DEFINE_MEMBERS(OdDbXline, OdDbCurve, NEWOBJ_CONSTR, OdDb::kDHL_CURRENT, 0, 0, "XLINE", "")
ODRX_DXF_DEFINE_MEMBERS(OdDbRay, OdDbCurve, NEWOBJ_CONSTR, OdDb::kDHL_CURRENT, 0, 0, "RAY", "")

ODRX_REGISTER_BUILTIN_CLASS(OdDbEllipse, 4);
ODRX_REGISTER_BUILTIN_CLASS(OdDbXline, 4);
ODRX_REGISTER_BUILTIN_CLASS(OdDbRay, 4);
ODRX_REGISTER_BUILTIN_CLASS(OdDbSpline, 4);
ODRX_REGISTER_BUILTIN_CLASS(OdDbMText, 3);
ODRX_REGISTER_BUILTIN_CLASS(OdDbFace, 3);
ODRX_REGISTER_BUILTIN_CLASS(OdDbSolid, 3);
// Where a base and its derived class are both registered here, the derived one carries its base's
// number plus one: OdDbSolid 3 and OdDbTrace 4, OdDbOldPolylineBase 4 and OdDb2dPolyline 5. Keep
// that step when adding a class.
ODRX_REGISTER_BUILTIN_CLASS(OdDbTrace, 4);
ODRX_REGISTER_BUILTIN_CLASS(OdDbShape, 3);
ODRX_REGISTER_BUILTIN_CLASS(OdDbMPolygon, 3);
ODRX_REGISTER_BUILTIN_CLASS(OdDbMline, 3);
ODRX_REGISTER_BUILTIN_CLASS(OdDbLeader, 4);
ODRX_REGISTER_BUILTIN_CLASS(OdDbDimension, 3);
ODRX_REGISTER_BUILTIN_CLASS(OdDbRotatedDimension, 4);
ODRX_REGISTER_BUILTIN_CLASS(OdDbAlignedDimension, 4);
ODRX_REGISTER_BUILTIN_CLASS(OdDb2LineAngularDimension, 4);
ODRX_REGISTER_BUILTIN_CLASS(OdDbDiametricDimension, 4);
ODRX_REGISTER_BUILTIN_CLASS(OdDbRadialDimension, 4);
ODRX_REGISTER_BUILTIN_CLASS(OdDb3PointAngularDimension, 4);
ODRX_REGISTER_BUILTIN_CLASS(OdDbOrdinateDimension, 4);
ODRX_REGISTER_BUILTIN_CLASS(OdDbOldPolylineBase, 4);
ODRX_REGISTER_BUILTIN_CLASS(OdDb2dPolyline, 5);
ODRX_REGISTER_BUILTIN_CLASS(OdDb3dPolyline, 5);
ODRX_REGISTER_BUILTIN_CLASS(OdDbPolygonMesh, 5);
ODRX_REGISTER_BUILTIN_CLASS(OdDbPolyFaceMesh, 5);
ODRX_REGISTER_BUILTIN_CLASS(OdDbVertex, 3);
ODRX_REGISTER_BUILTIN_CLASS(OdDb2dVertex, 4);
ODRX_REGISTER_BUILTIN_CLASS(OdDb3dPolylineVertex, 4);
ODRX_REGISTER_BUILTIN_CLASS(OdDbPolygonMeshVertex, 4);
ODRX_REGISTER_BUILTIN_CLASS(OdDbPolyFaceMeshVertex, 4);
ODRX_REGISTER_BUILTIN_CLASS(OdDbFaceRecord, 4);
ODRX_REGISTER_BUILTIN_CLASS(OdDbSequenceEnd, 3);
ODRX_REGISTER_BUILTIN_CLASS(OdDbMInsertBlock, 4);
ODRX_REGISTER_BUILTIN_CLASS(OdDbProxyEntity, 3);
ODRX_REGISTER_BUILTIN_CLASS(OdDbProxyObject, 2);

namespace
{
// The normal used when a record files none, or one too short to give a direction.
const OdGeVector3d kZ(0.0, 0.0, 1.0);
const double kTwoPi = 6.283185307179586;

// Throws for a negative index and for one equal to count, so a count of 0 refuses every index.
// Callers with four corners pass 4 and accept 0 to 3.
void checkIndex(int index, int count)
{
  if (index < 0 || index >= count)
    throw OdError_InvalidIndex();
}

// Scales v to length 1. A vector of length 1e-12 or less, or one whose length is infinite or not a
// number, gives the fallback instead, so a damaged normal in a record cannot spread through later
// products.
OdGeVector3d unit(const OdGeVector3d& v, const OdGeVector3d& fallback)
{
  const double len = v.length();
  return len > 1e-12 && std::isfinite(len) ? v / len : fallback;
}
} // namespace

// ---------------------------------------------------------------------------------------------
OdDbEllipse::OdDbEllipse()
{
  // A new ellipse: a unit circle about the origin, as the file form holds it.
  setKeptGroups({{100, "AcDbEllipse", {}},
                 {10, "0.0", {}},
                 {20, "0.0", {}},
                 {30, "0.0", {}},
                 {11, "1.0", {}},
                 {21, "0.0", {}},
                 {31, "0.0", {}},
                 {210, "0.0", {}},
                 {220, "0.0", {}},
                 {230, "1.0", {}},
                 {40, "1.0", {}},
                 {41, "0.0", {}},
                 {42, oddbFormatReal(kTwoPi), {}}});
}
OdGePoint3d OdDbEllipse::center() const { return groupPoint(10, "AcDbEllipse"); }
void OdDbEllipse::setCenter(const OdGePoint3d& center) { setGroupPoint(10, center, "AcDbEllipse"); }
// Not normalised: the length of this vector is the major radius, and pointAt relies on that.
OdGeVector3d OdDbEllipse::majorAxis() const
{
  return groupVector(11, OdGeVector3d(1.0, 0.0, 0.0), "AcDbEllipse");
}
OdGeVector3d OdDbEllipse::normal() const { return unit(groupVector(210, kZ, "AcDbEllipse"), kZ); }
OdResult OdDbEllipse::getPlane(OdGePlane& plane, OdDb::Planarity& planarity) const
{
  plane = OdGePlane(center(), normal());
  planarity = OdDb::kPlanar;
  return eOk;
}
double OdDbEllipse::radiusRatio() const { return groupDouble(40, 1.0, "AcDbEllipse"); }
void OdDbEllipse::setRadiusRatio(double ratio)
{
  // Written as a negated range test so that a value that is not a number fails it too.
  if (!(ratio > 0.0 && ratio <= 1.0))
    throw OdError(eInvalidInput);
  setGroupDouble(40, ratio, "AcDbEllipse");
}
double OdDbEllipse::startParam() const { return groupDouble(41, 0.0, "AcDbEllipse"); }
double OdDbEllipse::endParam() const { return groupDouble(42, kTwoPi, "AcDbEllipse"); }
// Replaces the whole shape. All checks come before the first group is written, so refused input
// leaves the ellipse as it was. The normal is stored at length 1, while the major axis keeps its
// length because that is the radius. The two parameters are stored as given, in radians.
void OdDbEllipse::set(const OdGePoint3d& center, const OdGeVector3d& normal, const OdGeVector3d& majorAxis,
                      double radiusRatio, double startParam, double endParam)
{
  if (normal.isZeroLength() || majorAxis.isZeroLength() || !(radiusRatio > 0.0 && radiusRatio <= 1.0))
    throw OdError(eInvalidInput);
  const OdGeVector3d n = unit(normal, kZ);
  setGroupPoint(10, center, "AcDbEllipse");
  setGroupPoint(11, OdGePoint3d(majorAxis.x, majorAxis.y, majorAxis.z), "AcDbEllipse");
  setGroupPoint(210, OdGePoint3d(n.x, n.y, n.z), "AcDbEllipse");
  setGroupDouble(40, radiusRatio, "AcDbEllipse");
  setGroupDouble(41, startParam, "AcDbEllipse");
  setGroupDouble(42, endParam, "AcDbEllipse");
}
namespace
{
// Moves a towards near by whole turns, so that the two lie on the same turn.
double sameTurn(double a, double near)
{
  // The result of atan2 lies between -pi and pi, while a parameter may lie on any turn. For a =
  // -pi/2 and near = 3pi/2 the difference is one whole turn, round gives 1, and the result is
  // 3pi/2. An end at 2pi likewise stays 2pi and does not fall back to 0, which would empty a full
  // ellipse.
  return a + kTwoPi * std::round((near - a) / kTwoPi);
}
} // namespace
// The file holds the parameter, not the angle seen from the centre. The point at parameter p lies
// at (cos p, ratio * sin p) in units of the major radius, and its direction is the angle. With
// ratio 0.5 and p = pi/4 this gives atan2(0.354, 0.707), about 0.464.
double OdDbEllipse::startAngle() const
{
  const double p = startParam();
  return sameTurn(std::atan2(radiusRatio() * std::sin(p), std::cos(p)), p);
}
double OdDbEllipse::endAngle() const
{
  const double p = endParam();
  return sameTurn(std::atan2(radiusRatio() * std::sin(p), std::cos(p)), p);
}
// The inverse of startAngle: dividing the sine by the ratio is done by multiplying the cosine
// instead, which keeps the quadrant. With ratio 0.5, an angle of about 0.464 gives back pi/4. The
// ratio in force now is used, so set the ratio before the angles.
void OdDbEllipse::setStartAngle(double angle)
{
  const double param = std::atan2(std::sin(angle), radiusRatio() * std::cos(angle));
  setGroupDouble(41, sameTurn(param, angle), "AcDbEllipse");
}
void OdDbEllipse::setEndAngle(double angle)
{
  const double param = std::atan2(std::sin(angle), radiusRatio() * std::cos(angle));
  setGroupDouble(42, sameTurn(param, angle), "AcDbEllipse");
}
// The minor axis is not filed: it is the normal crossed with the major axis, shortened by the
// ratio. With normal (0,0,1), major (2,0,0) and ratio 0.5 it is (0,1,0), so parameter pi/2 gives
// the centre plus (0,1,0). The direction of the normal therefore decides which way the parameter
// runs.
OdGePoint3d OdDbEllipse::pointAt(double param) const
{
  const OdGeVector3d major = majorAxis();
  const OdGeVector3d minor = normal().crossProduct(major) * radiusRatio();
  return center() + major * std::cos(param) + minor * std::sin(param);
}
OdResult OdDbEllipse::getStartPoint(OdGePoint3d& point) const
{
  point = pointAt(startParam());
  return eOk;
}
OdResult OdDbEllipse::getEndPoint(OdGePoint3d& point) const
{
  point = pointAt(endParam());
  return eOk;
}
// Closed means a sweep of one whole turn, in either direction, to within 1e-9. Equal start and end
// parameters do not count as closed.
bool OdDbEllipse::isClosed() const { return std::fabs(std::fabs(endParam() - startParam()) - kTwoPi) < 1e-9; }

// ---------------------------------------------------------------------------------------------
OdDbSpline::OdDbSpline() { setKeptGroups({{100, "AcDbSpline", {}}, {70, "8", {}}, {71, "3", {}}}); }
int OdDbSpline::degree() const { return static_cast<int>(groupInt(71, 3, "AcDbSpline")); }
// The same bits that setNurbsData writes: 1 closed, 2 periodic, 4 rational.
int OdDbSpline::flags() const { return static_cast<int>(groupInt(70, 0, "AcDbSpline")); }
// Collects, in file order, the points whose x group has the given code: 10 for control points, 11
// for fit points, 12 and 13 for the end tangents. No match gives an empty vector.
std::vector<OdGePoint3d> OdDbSpline::points(int code) const
{
  std::vector<OdGePoint3d> out;
  for (int k : findGroups(code, "AcDbSpline"))
    out.push_back(pointAt(k));
  return out;
}
std::vector<double> OdDbSpline::reals(int code) const
{
  std::vector<double> out;
  for (int k : findGroups(code, "AcDbSpline"))
    out.push_back(realAt(k, 0.0));
  return out;
}
std::vector<OdGePoint3d> OdDbSpline::controlPoints() const { return points(10); }
std::vector<OdGePoint3d> OdDbSpline::fitPoints() const { return points(11); }
std::vector<double> OdDbSpline::knots() const { return reals(40); }
std::vector<double> OdDbSpline::weights() const { return reals(41); }
int OdDbSpline::numControlPoints() const { return static_cast<int>(findGroups(10, "AcDbSpline").size()); }
int OdDbSpline::numFitPoints() const { return static_cast<int>(findGroups(11, "AcDbSpline").size()); }
int OdDbSpline::numKnots() const { return static_cast<int>(findGroups(40, "AcDbSpline").size()); }
// Reads every control point to return one, so a loop over all indices costs the square of their
// number. Call controlPoints once for that.
OdGePoint3d OdDbSpline::controlPointAt(int index) const
{
  const std::vector<OdGePoint3d> p = points(10);
  checkIndex(index, static_cast<int>(p.size()));
  return p[static_cast<std::size_t>(index)];
}
OdGePoint3d OdDbSpline::fitPointAt(int index) const
{
  const std::vector<OdGePoint3d> p = points(11);
  checkIndex(index, static_cast<int>(p.size()));
  return p[static_cast<std::size_t>(index)];
}
double OdDbSpline::knotAt(int index) const
{
  const std::vector<double> k = reals(40);
  if (index < 0 || index >= static_cast<int>(k.size()))
    throw OdError_InvalidIndex();
  return k[static_cast<std::size_t>(index)];
}
// The plain form: no weights, neither closed nor periodic. The tolerance of -1.0 is not positive,
// so no tolerance group is written.
void OdDbSpline::setNurbsData(int degree, const std::vector<OdGePoint3d>& controlPoints,
                              const std::vector<double>& knots)
{
  setNurbsData(degree, false, false, false, controlPoints, knots, std::vector<double>(), -1.0);
}
// Replaces all the groups of the spline, fit points and end tangents included, so afterwards
// type() reports kControlPoints. Knots may be empty, in which case a knot vector is made here;
// otherwise there must be one for each control point plus degree + 1.
void OdDbSpline::setNurbsData(int degree, bool rational, bool closed, bool periodic,
                              const std::vector<OdGePoint3d>& controlPoints,
                              const std::vector<double>& knots, const std::vector<double>& weights,
                              double controlPtTol)
{
  // A curve of degree d needs at least d + 1 control points: four for a cubic. Six control points
  // of a cubic need 6 + 3 + 1 = 10 knots. Weights matter only when rational is set and are
  // otherwise ignored, whatever their number.
  const std::size_t n = controlPoints.size();
  if (degree < 1 || n < static_cast<std::size_t>(degree) + 1 ||
      (!knots.empty() && knots.size() != n + static_cast<std::size_t>(degree) + 1) ||
      (rational && weights.size() != n))
    throw OdError(eInvalidInput);
  // Each weight has to be above zero; the negated test also refuses a value that is not a number.
  for (double w : weights)
    if (rational && !(w > 0.0))
      throw OdError(eInvalidInput);
  std::vector<double> k = knots;
  if (k.empty()) {
    // Clamped and uniform: degree + 1 zeros, the inner knots, degree + 1 ones.
    const std::size_t inner = n - static_cast<std::size_t>(degree) - 1;
    // For degree 3 and six control points, inner is 2 and the knots come out as 0, 0, 0, 0, 1/3,
    // 2/3, 1, 1, 1, 1, which is the required ten. With only degree + 1 points inner is 0 and the
    // curve is a single span.
    for (int i = 0; i <= degree; ++i)
      k.push_back(0.0);
    for (std::size_t i = 1; i <= inner; ++i)
      k.push_back(static_cast<double>(i) / static_cast<double>(inner + 1));
    for (int i = 0; i <= degree; ++i)
      k.push_back(1.0);
  }
  OdDbKeptGroups g;
  g.push_back({100, "AcDbSpline", {}});
  g.push_back({210, "0.0", {}});
  g.push_back({220, "0.0", {}});
  g.push_back({230, "1.0", {}});
  // Bit 8 is set in each case and the others follow the arguments: a closed rational curve that is
  // not periodic gives 8 + 1 + 4 = 13. isClosed and getNurbsData read these bits back, so closing
  // is recorded here and no control points are repeated for it.
  g.push_back({70, std::to_string(8 | (closed ? 1 : 0) | (periodic ? 2 : 0) | (rational ? 4 : 0)), {}});
  g.push_back({71, std::to_string(degree), {}});
  g.push_back({72, std::to_string(k.size()), {}});
  g.push_back({73, std::to_string(n), {}});
  g.push_back({74, "0", {}});
  // Left out unless positive; getNurbsData then reports its own default of 1e-10.
  if (controlPtTol > 0.0)
    g.push_back({43, oddbFormatReal(controlPtTol), {}});
  for (double v : k)
    g.push_back({40, oddbFormatReal(v), {}});
  // Each weight directly follows the coordinates of its point. The n-th 41 group thus belongs to
  // the n-th 10 group, which is how weights() and controlPoints() are matched by index.
  for (std::size_t i = 0; i < n; ++i) {
    const OdGePoint3d& p = controlPoints[i];
    g.push_back({10, oddbFormatReal(p.x), {}});
    g.push_back({20, oddbFormatReal(p.y), {}});
    g.push_back({30, oddbFormatReal(p.z), {}});
    if (rational)
      g.push_back({41, oddbFormatReal(weights[i]), {}});
  }
  setKeptGroups(std::move(g));
}
// Takes the first control point, or the first fit point for a curve filed with fit points alone.
// With neither, the output is left untouched and an error code is returned.
OdResult OdDbSpline::getStartPoint(OdGePoint3d& point) const
{
  std::vector<OdGePoint3d> p = points(10);
  if (p.empty())
    p = points(11);
  if (p.empty())
    return eDegenerateGeometry;
  point = p.front();
  return eOk;
}
OdResult OdDbSpline::getEndPoint(OdGePoint3d& point) const
{
  std::vector<OdGePoint3d> p = points(10);
  if (p.empty())
    p = points(11);
  if (p.empty())
    return eDegenerateGeometry;
  point = p.back();
  return eOk;
}
namespace
{
// The four cubic basis functions not zero at u, in the span that starts at knot span.
int cubicBasis(const std::vector<double>& knots, int count, double u, double basis[4])
{
  // Only the first count knots are searched, so the closing run of equal knots is not entered.
  // upper_bound finds the first knot above u, and the span starts one before it.
  const int above = static_cast<int>(std::upper_bound(knots.begin(), knots.begin() + count, u) - knots.begin());
  // Held between 3 and count - 1, the first and last spans of a clamped cubic, so the knot reads
  // below stay in range even at the ends. With knots 0,0,0,0,0.5,1,1,1,1, count 5 and u = 0.5,
  // above is 5 and the span is 4.
  const int span = std::max(3, std::min(count - 1, above - 1));
  double left[4], right[4];
  // The Cox-de Boor recurrence raised in place from degree 0 to 3. In the example of span 4 and u
  // = 0.5 the values become 1, 0, then 0.5, 0.5, 0, and at last 0.25, 0.5, 0.25, 0. They sum to 1
  // at each degree.
  basis[0] = 1.0;
  for (int j = 1; j <= 3; ++j) {
    left[j] = u - knots[static_cast<std::size_t>(span + 1 - j)];
    right[j] = knots[static_cast<std::size_t>(span + j)] - u;
    double saved = 0.0;
    for (int r = 0; r < j; ++r) {
      const double denominator = right[r + 1] + left[j - r];
      // Repeated knots can make a zero-width denominator; the term then counts as 0 by the usual
      // convention.
      const double temp = denominator != 0.0 ? basis[r] / denominator : 0.0;
      basis[r] = saved + right[r + 1] * temp;
      saved = left[j - r] * temp;
    }
    basis[j] = saved;
  }
  // The index of the first control point that the four values apply to: 1 for span 4.
  return span - 3;
}
} // namespace

// Moves the existing fit points; it cannot add or remove any, as the number given has to equal the
// number filed. Coordinates are checked before anything is written. If the spline also has control
// points, these and the knots are then computed anew through getFitCurve so that both descriptions
// match.
void OdDbSpline::setFitPoints(const std::vector<OdGePoint3d>& points)
{
  const std::vector<int> at = findGroups(11, "AcDbSpline");
  if (points.size() != at.size())
    throw OdError(eInvalidInput);
  for (const OdGePoint3d& p : points)
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
      throw OdError(eInvalidInput);
  // The edits go into a copy of the list, at the positions found above. Only values change in this
  // loop, so those positions stay valid throughout.
  OdDbKeptGroups g = keptGroups().list();
  for (std::size_t i = 0; i < at.size(); ++i) {
    std::size_t k = static_cast<std::size_t>(at[i]);
    g[k].value = oddbFormatReal(points[i].x);
    // The y and z groups are changed only where they directly follow the x group. A point filed
    // without z keeps that form, and its new z is not stored.
    if (k + 1 < g.size() && g[k + 1].code == 21)
      g[++k].value = oddbFormatReal(points[i].y);
    if (k + 1 < g.size() && g[k + 1].code == 31)
      g[k + 1].value = oddbFormatReal(points[i].z);
  }
  setKeptGroups(g);
  if (numControlPoints() == 0)
    return; // drawn from its fit points alone
  // The control data from the fit, in place of the old: knots and points before the fit points.
  OdGeNurbCurve3d fit;
  // Reads the fit points just stored, so the setKeptGroups call above has to come first. When no
  // curve can be made, the new fit points stay and the control data is left as it was.
  if (!getFitCurve(fit))
    return;
  int degree = 0;
  bool rational = false, periodic = false;
  OdGeKnotVector knots;
  OdGePoint3dArray control;
  OdGeDoubleArray weights;
  fit.getDefinitionData(degree, rational, periodic, knots, control, weights);
  OdDbKeptGroups out;
  bool placed = false;
  // Writes the new knots and control points in one block. The flag keeps a second fit point from
  // writing them again.
  auto place = [&] {
    for (int i = 0; i < knots.length(); ++i)
      out.push_back({40, oddbFormatReal(knots[i]), {}});
    for (const OdGePoint3d& p : control) {
      out.push_back({10, oddbFormatReal(p.x), {}});
      out.push_back({20, oddbFormatReal(p.y), {}});
      out.push_back({30, oddbFormatReal(p.z), {}});
    }
    placed = true;
  };
  // Copies the list in order while dropping the old control points, knots and weights and
  // rewriting the counts that describe them. All other groups, the end tangents included, pass
  // through unchanged.
  for (const OdDbKeptGroup& group : g) {
    switch (group.code) {
    case 10:
    case 20:
    case 30:
    case 40:
    case 41:
      continue;
    case 70:
      // Clears the rational bit, since the fitted curve has no weights and the 41 groups are
      // dropped: 12 becomes 8.
      out.push_back({70, std::to_string(std::atoi(group.value.c_str()) & ~4), {}});
      continue;
    case 71:
      out.push_back({71, std::to_string(degree), {}});
      continue;
    case 72:
      out.push_back({72, std::to_string(knots.length()), {}});
      continue;
    case 73:
      out.push_back({73, std::to_string(control.size()), {}});
      continue;
    case 11:
      // The new data goes in before the first fit point, and break then lets the fit point itself
      // be copied after it.
      if (!placed)
        place();
      break;
    default:
      break;
    }
    out.push_back(group);
  }
  if (!placed)
    place();
  setKeptGroups(std::move(out));
}

// Builds the cubic that passes through the fit points, with parameters spaced by chord length and
// a given direction at each end. It sets up one linear equation for each control point and solves
// them directly. On false the curve argument has not been touched, as it is assigned only in the
// last step.
bool OdDbSpline::getFitCurve(OdGeNurbCurve3d& curve) const
{
  std::vector<OdGePoint3d> fit;
  for (const OdGePoint3d& p : fitPoints()) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
      return false;
    // A point that repeats the one before it would give a chord of length 0 and two equal
    // parameters, hence two equations for one place. Such points are dropped, so the curve may
    // rest on fewer points than are filed.
    if (fit.empty() || fit.back().distanceTo(p) > 1e-12)
      fit.push_back(p);
  }
  // A bound on the work: the solve is linear in the points, the drawing of them too.
  if (fit.size() < 2 || fit.size() > 100000)
    return false;
  // From here n is the number of chords, one less than the number of points.
  const int n = static_cast<int>(fit.size()) - 1;
  // Running chord lengths, later divided by their sum. Points at 0, 1 and 4 on a line give
  // parameters 0, 0.25 and 1.
  std::vector<double> t(fit.size(), 0.0);
  double total = 0.0;
  for (int k = 1; k <= n; ++k)
    t[static_cast<std::size_t>(k)] = total += fit[static_cast<std::size_t>(k)].distanceTo(fit[static_cast<std::size_t>(k - 1)]);
  // Coordinates that are finite by themselves can still sum to an infinite length, which would
  // spoil each parameter.
  if (!(total > 0.0) || !std::isfinite(total))
    return false;
  for (double& value : t)
    value /= total;
  // Set exactly, so that rounding in the division cannot leave the last parameter beside the
  // closing knots of 1.
  t.back() = 1.0;
  // End tangents: as filed, else from the points next to the ends (across the seam of a curve
  // that closes on itself), as long as the whole run of chords.
  const std::vector<OdGePoint3d> filedStart = points(12), filedEnd = points(13);
  auto pointAtIndex = [&fit](int k) { return fit[static_cast<std::size_t>(k)]; };
  auto estimate = [&](bool atStart) {
    if (n == 1)
      return pointAtIndex(1) - pointAtIndex(0);
    // A closed run ends where it starts, so point n is the same place as point 0. Both ends then
    // take the direction from point n - 1 to point 1, and the curve passes the seam without a
    // corner.
    if (n >= 3 && pointAtIndex(0).distanceTo(pointAtIndex(n)) <= 1e-10 * total)
      return pointAtIndex(1) - pointAtIndex(n - 1);
    // The end chord carried on past the end by the change to the next chord (the five-point
    // estimate with chords extended past the ends, as other CAD readers take it): one and a half
    // end chords less half the next, whatever their lengths.
    const int a = atStart ? 0 : n, b = atStart ? 1 : n - 1, c = atStart ? 2 : n - 2;
    // For (0,0), (1,0), (2,1) the chords are (1,0) and (1,1), so the start direction is (1.5,0) -
    // (0.5,0.5) = (1,-0.5). At the far end the indices run backwards and give (-1,-1.5), which is
    // turned round below to (1,1.5) to point along the curve.
    const OdGeVector3d d =
      (pointAtIndex(b) - pointAtIndex(a)) * 1.5 - (pointAtIndex(c) - pointAtIndex(b)) * 0.5;
    return atStart ? d : -d;
  };
  auto tangent = [&](const std::vector<OdGePoint3d>& filed, bool atStart) {
    // A filed tangent counts only if there is exactly one for this end. Its length is not used,
    // only its direction.
    OdGeVector3d d = filed.size() == 1 ? filed[0].asVector() : OdGeVector3d();
    if (!(d.length() > 1e-12) || !std::isfinite(d.length()))
      d = estimate(atStart);
    // The estimate can cancel to nothing, for instance on a closed run whose second and second
    // last points coincide. The end chord is then taken, which cannot be zero since repeated
    // points were dropped.
    if (!(d.length() > 0.0))
      d = pointAtIndex(atStart ? 1 : n) - pointAtIndex(atStart ? 0 : n - 1);
    // The parameter covers 0 to 1 while the curve covers about the total chord length, so a speed
    // equal to that total suits the spacing of the parameters.
    return d.normal() * total;
  };
  const OdGeVector3d startTangent = tangent(filedStart, true), endTangent = tangent(filedEnd, false);
  // Cubic with n + 3 control points: four zeros, the inner parameters, four ones.
  const int count = n + 3;
  std::vector<double> knots(4, 0.0);
  for (int k = 1; k < n; ++k)
    knots.push_back(t[static_cast<std::size_t>(k)]);
  knots.insert(knots.end(), 4, 1.0);
  // Rows: the start point, the start tangent, the inner points, the end tangent, the end point;
  // each row touches at most four neighbouring columns, so the elimination stays in the band.
  const int width = 4;
  // Only the diagonal and four columns on each side of it are stored, nine numbers a row, so
  // memory grows with the points and not with their square.
  std::vector<std::vector<double>> band(static_cast<std::size_t>(count), std::vector<double>(2 * width + 1, 0.0));
  std::vector<OdGeVector3d> rhs(static_cast<std::size_t>(count));
  // Maps a matrix position to its place in the band. It is valid only while column and row differ
  // by at most width; there is no check here, so the loops below have to keep to that.
  auto at = [&](int row, int column) -> double& {
    return band[static_cast<std::size_t>(row)][static_cast<std::size_t>(column - row + width)];
  };
  at(0, 0) = 1.0;
  rhs[0] = fit[0].asVector();
  at(1, 0) = -1.0;
  at(1, 1) = 1.0;
  // At a clamped start the derivative is 3 * (P1 - P0) / (first inner knot), so P1 - P0 is the
  // tangent times that knot over 3. For two points 3 apart, knots[4] is 1 and the tangent has
  // length 3, which puts P1 exactly 1 along the chord.
  rhs[1] = startTangent * (knots[4] / 3.0);
  for (int k = 1; k < n; ++k) {
    double basis[4];
    // With distinct parameters the first column is k, so row k + 1 fills columns k to k + 3 and
    // its diagonal is the second of the four values.
    const int first = cubicBasis(knots, count, t[static_cast<std::size_t>(k)], basis);
    for (int j = 0; j < 4; ++j) {
      // Parameters that fall together after the division can shift the span away from its row. A
      // value outside the band has no place to be stored, so the fit is given up.
      if (std::abs(first + j - (k + 1)) > width)
        return false;
      at(k + 1, first + j) = basis[j];
    }
    rhs[static_cast<std::size_t>(k + 1)] = fit[static_cast<std::size_t>(k)].asVector();
  }
  at(count - 2, count - 2) = -1.0;
  at(count - 2, count - 1) = 1.0;
  // The mirror of the start row: the width is from the last inner knot to 1. In the two-point case
  // knots[3] is 0, the width is 1, and the last control point but one lies a third of the way back
  // from the end.
  rhs[static_cast<std::size_t>(count - 2)] = endTangent * ((1.0 - knots[knots.size() - 5]) / 3.0);
  at(count - 1, count - 1) = 1.0;
  rhs[static_cast<std::size_t>(count - 1)] = fit.back().asVector();
  // Forward elimination without exchanging rows, which would push values out of the band. The
  // right-hand side is changed together with its row.
  for (int c = 0; c < count; ++c) {
    const double pivot = at(c, c);
    // Also false for a pivot that is not a number, so the divisions that follow have a usable
    // divisor.
    if (!(std::fabs(pivot) > 1e-300))
      return false;
    for (int r = c + 1; r <= std::min(count - 1, c + width); ++r) {
      const double factor = at(r, c) / pivot;
      if (factor == 0.0)
        continue;
      // Row c has nothing stored beyond c + width, so the inner test skips those columns and keeps
      // the read within its row.
      for (int col = c; col <= std::min(count - 1, r + width); ++col)
        if (col - c <= width)
          at(r, col) -= factor * at(c, col);
      rhs[static_cast<std::size_t>(r)] -= rhs[static_cast<std::size_t>(c)] * factor;
    }
  }
  OdGePoint3dArray control;
  control.resize(static_cast<unsigned>(count));
  // Back substitution from the last row up: the columns to the right are control points already
  // solved, so the order cannot be turned round.
  for (int r = count - 1; r >= 0; --r) {
    OdGeVector3d v = rhs[static_cast<std::size_t>(r)];
    for (int col = r + 1; col <= std::min(count - 1, r + width); ++col)
      v -= control[static_cast<unsigned>(col)].asVector() * at(r, col);
    v /= at(r, r);
    if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z))
      return false;
    control[static_cast<unsigned>(r)] = OdGePoint3d::kOrigin + v;
  }
  OdGeDoubleArray knotArray;
  for (double k : knots)
    knotArray.append(k);
  // The curve's constructor may refuse its data by throwing. That is reported as a failed fit, and
  // the caller's curve keeps its old value because the assignment is then not reached.
  try {
    curve = OdGeNurbCurve3d(3, OdGeKnotVector(knotArray), control, OdGeDoubleArray());
  } catch (const OdError&) {
    return false;
  }
  return true;
}
bool OdDbSpline::isClosed() const { return (flags() & 1) != 0; }
// Fit points win: a spline that files both kinds of point is reported as kFitPoints.
OdDbSpline::SplineType OdDbSpline::type() const { return numFitPoints() > 0 ? kFitPoints : kControlPoints; }
bool OdDbSpline::cvFrame() const { return m_cvFrame; }
// Kept in a member and not in the groups, so replacing the groups leaves it alone.
void OdDbSpline::setCvFrame(bool show)
{
  assertWriteEnabled();
  m_cvFrame = show;
}
// Clears and refills the caller's arrays. Weights are returned only when the rational bit is set,
// so for other curves the array comes back empty even if 41 groups are present.
void OdDbSpline::getNurbsData(int& degreeOut, bool& rational, bool& closed, bool& periodic,
                              OdGePoint3dArray& controlPointsOut, OdGeDoubleArray& knotsOut,
                              OdGeDoubleArray& weightsOut, double& controlPtTol) const
{
  degreeOut = degree();
  const int f = flags();
  rational = (f & 4) != 0;
  closed = (f & 1) != 0;
  periodic = (f & 2) != 0;
  controlPointsOut.clear();
  for (const OdGePoint3d& p : controlPoints())
    controlPointsOut.push_back(p);
  knotsOut.clear();
  for (double k : knots())
    knotsOut.push_back(k);
  weightsOut.clear();
  if (rational)
    for (double w : weights())
      weightsOut.push_back(w);
  controlPtTol = groupDouble(43, 1e-10, "AcDbSpline");
}
// A curve lying on one straight line counts as planar too, as getPlane then reports kLinear.
bool OdDbSpline::isPlanar() const
{
  OdGePlane plane;
  OdDb::Planarity planarity;
  return getPlane(plane, planarity) == eOk && planarity != OdDb::kNonPlanar;
}
// Tries the filed normal first, then one worked out from the points, and then tests each point
// against the plane. For a curve that leaves the plane it still returns eOk and sets the plane, so
// callers have to look at planarity and not only at the result.
OdResult OdDbSpline::getPlane(OdGePlane& plane, OdDb::Planarity& planarity) const
{
  std::vector<OdGePoint3d> p = points(10);
  if (p.empty())
    p = points(11);
  planarity = OdDb::kNonPlanar;
  if (p.empty())
    return eDegenerateGeometry;
  const OdGePoint3d origin = p.front();
  OdGeVector3d normal = groupVector(210, OdGeVector3d(0, 0, 0), "AcDbSpline");
  if (normal.length() < 1e-12) {
    // The first pair of directions from the first point that span a plane.
    normal = OdGeVector3d(0, 0, 0);
    // Both loops stop as soon as a cross product is long enough. For points that really span a
    // plane this ends early; only points all on one line make it try each pair.
    for (std::size_t i = 1; i < p.size() && normal.length() < 1e-12; ++i)
      for (std::size_t j = i + 1; j < p.size() && normal.length() < 1e-12; ++j)
        normal = (p[i] - origin).crossProduct(p[j] - origin);
  }
  if (normal.length() < 1e-12) {
    // Every point on one line (or one point): any plane through them, the Z axis's by preference.
    planarity = OdDb::kLinear;
    OdGeVector3d along(0, 0, 0);
    for (const OdGePoint3d& q : p)
      if ((q - origin).length() > 1e-12) {
        along = q - origin;
        break;
      }
    normal = along.length() < 1e-12 ? OdGeVector3d::kZAxis : along.perpVector();
    // The line is at a right angle to Z, so a plane with normal Z contains it. A line along
    // (1,1,0) therefore gets the horizontal plane, and not whichever plane perpVector would pick.
    if (along.length() >= 1e-12 && std::fabs(along.dotProduct(OdGeVector3d::kZAxis)) < 1e-9 * along.length())
      normal = OdGeVector3d::kZAxis;
    plane.set(origin, normal);
    return eOk;
  }
  normal.normalize();
  plane.set(origin, normal);
  // The tolerance grows with the curve: for points reaching 500 from the first one it is 5e-7, and
  // for anything smaller than 1 it stays at 1e-9.
  double size = 1.0;
  for (const OdGePoint3d& q : p)
    size = std::max(size, (q - origin).length());
  for (const OdGePoint3d& q : p)
    if (std::fabs(plane.signedDistanceTo(q)) > 1e-9 * size)
      return eOk;
  planarity = OdDb::kPlanar;
  return eOk;
}

// ---------------------------------------------------------------------------------------------
OdDbMText::OdDbMText()
{
  setKeptGroups({{100, "AcDbMText", {}},
                 {10, "0.0", {}},
                 {20, "0.0", {}},
                 {30, "0.0", {}},
                 {40, "2.5", {}},
                 {41, "0.0", {}},
                 {71, "1", {}},
                 {72, "5", {}},
                 {1, "", {}}});
}
OdGePoint3d OdDbMText::location() const { return groupPoint(10, "AcDbMText"); }
void OdDbMText::setLocation(const OdGePoint3d& point) { setGroupPoint(10, point, "AcDbMText"); }
double OdDbMText::textHeight() const { return groupDouble(40, 0.0, "AcDbMText"); }
// Zero, negative and non-finite heights throw before the group is touched.
void OdDbMText::setTextHeight(double height)
{
  if (!(height > 0.0) || !std::isfinite(height))
    throw OdError(eInvalidInput);
  setGroupDouble(40, height, "AcDbMText");
}
double OdDbMText::width() const { return groupDouble(41, 0.0, "AcDbMText"); }
void OdDbMText::setWidth(double width) { setGroupDouble(41, width, "AcDbMText"); }
int OdDbMText::attachment() const { return static_cast<int>(groupInt(71, 1, "AcDbMText")); }
// Accepts the nine attachment positions, 1 to 9, and throws for anything else.
void OdDbMText::setAttachment(int attachment)
{
  if (attachment < 1 || attachment > 9)
    throw OdError(eInvalidInput);
  setGroupInt(71, attachment, "AcDbMText");
}
// Long text is filed as several pieces with code 3 and a final one with code 1. The final piece is
// appended last wherever it stands among the groups, and pieces outside the AcDbMText part are
// passed over.
OdString OdDbMText::contents() const
{
  assertReadEnabled();
  // One pass over the groups: the pieces (3) in order, then the last part (1), the first one of
  // the part; a text of millions of pieces costs its length, not its length squared.
  const auto& groups = keptGroups();
  std::string text;
  std::size_t size = 0;
  // A position equal to the number of groups means that no final piece was found.
  std::size_t last = groups.size();
  bool inPart = false;
  // This walk only measures the pieces and finds the last one. Each 100 group opens a new part, so
  // inPart is set anew there.
  for (std::size_t k = 0; k < groups.size(); ++k) {
    const int code = groups.code(k);
    if (code == 100)
      inPart = groups.value(k) == "AcDbMText";
    else if (inPart && code == 3)
      size += groups.value(k).size();
    else if (inPart && code == 1 && last == groups.size())
      last = k;
  }
  // Reserving the full size at once avoids copying the text again and again as it grows.
  text.reserve(size + (last < groups.size() ? groups.value(last).size() : 0));
  inPart = false;
  for (std::size_t k = 0; k < groups.size(); ++k) {
    const int code = groups.code(k);
    if (code == 100)
      inPart = groups.value(k) == "AcDbMText";
    else if (inPart && code == 3)
      text += groups.value(k);
  }
  if (last < groups.size())
    text += groups.value(last);
  return OdString(text);
}
// Splits the text into pieces that contents() joins again. The list is changed in a copy and
// stored once at the end.
void OdDbMText::setContents(const OdString& text)
{
  const std::string utf8 = text.toUtf8();
  OdDbKeptGroups g = keptGroups().list();
  // The old text groups go; the new ones stand where the first did.
  std::size_t at = g.size();
  bool inPart = false;
  // The index moves on only when nothing was erased, since after an erase the next group already
  // stands at k.
  for (std::size_t k = 0; k < g.size();) {
    if (g[k].code == 100)
      inPart = g[k].value == "AcDbMText";
    if (inPart && (g[k].code == 1 || g[k].code == 3)) {
      at = std::min(at, k);
      g.erase(g.begin() + static_cast<std::ptrdiff_t>(k));
      continue;
    }
    ++k;
  }
  if (at == g.size()) {
    at = 0;
    for (std::size_t k = 0; k < g.size(); ++k)
      if (g[k].code == 100 && g[k].value == "AcDbMText")
        at = k + 1;
  }
  // Pieces of at most 250 bytes, never splitting a character.
  std::vector<OdDbKeptGroup> parts;
  std::size_t pos = 0;
  // Text of 600 plain bytes gives two pieces of 250 with code 3 and a rest of 100 with code 1.
  // Exactly 250 bytes need no split. More than 250 bytes remain inside the loop, so the byte at
  // pos + 250 can be read.
  while (utf8.size() - pos > 250) {
    std::size_t len = 250;
    // In UTF-8 a byte of the form 10xxxxxx continues a character. While the byte after the cut is
    // one, the cut moves back, so each piece ends on a whole character.
    while (len > 0 && (static_cast<unsigned char>(utf8[pos + len]) & 0xC0) == 0x80)
      --len;
    parts.push_back({3, utf8.substr(pos, len), {}});
    pos += len;
  }
  // Written even for empty text, so there is always a final piece.
  parts.push_back({1, utf8.substr(pos), {}});
  g.insert(g.begin() + static_cast<std::ptrdiff_t>(at), parts.begin(), parts.end());
  setKeptGroups(std::move(g));
}
// The style is filed by name and looked up in the text style table at each call. An absent name
// means Standard; without a database, or without the table, the id is null.
OdDbObjectId OdDbMText::textStyle() const
{
  OdString name = groupString(7, "AcDbMText");
  if (name.isEmpty())
    name = L"Standard";
  OdDbDatabase* db = database();
  OdDbSymbolTablePtr styles = db ? OdDbSymbolTable::cast(db->getTextStyleTableId().openObject()) : OdDbSymbolTablePtr();
  return styles.isNull() ? OdDbObjectId() : styles->getAt(name);
}
OdGeVector3d OdDbMText::normal() const { return unit(groupVector(210, kZ, "AcDbMText"), kZ); }
int OdDbMText::columnType() const { return static_cast<int>(groupInt(75, 0, "AcDbMText")); }
// Without a count group, text that has a column type counts as one column and text without one as
// none.
int OdDbMText::columnCount() const
{
  const int k = findGroup(76, "AcDbMText");
  return k < 0 ? (columnType() ? 1 : 0) : static_cast<int>(groupInt(76, 0, "AcDbMText"));
}

// ---------------------------------------------------------------------------------------------
OdDbFace::OdDbFace()
{
  OdDbKeptGroups g{{100, "AcDbFace", {}}};
  // A corner's y and z codes are its x code plus 10 and 20, so corner 3 is held in 13, 23 and 33.
  // Twelve groups follow the marker.
  for (int c = 10; c <= 13; ++c)
    for (int axis = 0; axis < 3; ++axis)
      g.push_back({c + axis * 10, "0.0", {}});
  setKeptGroups(std::move(g));
}
// Corner index 0 to 3 maps to codes 10 to 13. Unlike the corners of OdDbSolid, these are used as
// filed, with no change of plane.
OdGePoint3d OdDbFace::getVertexAt(int index) const
{
  checkIndex(index, 4);
  return groupPoint(10 + index, "AcDbFace");
}
void OdDbFace::setVertexAt(int index, const OdGePoint3d& point)
{
  checkIndex(index, 4);
  setGroupPoint(10 + index, point, "AcDbFace");
}
std::vector<const char*> OdDbFace::impliedMarkers(int) const { return {"AcDbFace"}; }
int OdDbFace::invisibleEdges() const { return static_cast<int>(groupInt(70, 0, "AcDbFace")); }

OdDbSolid::OdDbSolid()
{
  // OdDbSolid files its data under the AcDbTrace marker, and so does OdDbTrace, which inherits
  // everything from it. Each lookup in this class has to use that name.
  OdDbKeptGroups g{{100, "AcDbTrace", {}}};
  for (int c = 10; c <= 13; ++c)
    for (int axis = 0; axis < 3; ++axis)
      g.push_back({c + axis * 10, "0.0", {}});
  setKeptGroups(std::move(g));
}
// The file holds the corner in the plane given by the normal; callers get a world point.
// setPointAt makes the opposite change with the same normal, so a changed normal would move the
// corners in the world.
OdGePoint3d OdDbSolid::getPointAt(int index) const
{
  checkIndex(index, 4);
  return oddxf::planeToWorld(normal(), groupPoint(10 + index, "AcDbTrace"));
}
void OdDbSolid::setPointAt(int index, const OdGePoint3d& point)
{
  checkIndex(index, 4);
  setGroupPoint(10 + index, oddxf::worldToPlane(normal(), point), "AcDbTrace");
}
double OdDbSolid::thickness() const { return groupDouble(39, 0.0, "AcDbTrace"); }
OdGeVector3d OdDbSolid::normal() const { return unit(groupVector(210, kZ, "AcDbTrace"), kZ); }
std::vector<const char*> OdDbSolid::impliedMarkers(int) const { return {"AcDbTrace"}; }
OdDbTrace::OdDbTrace() = default;

OdDbShape::OdDbShape()
{
  setKeptGroups({{100, "AcDbShape", {}},
                 {10, "0.0", {}},
                 {20, "0.0", {}},
                 {30, "0.0", {}},
                 {40, "1.0", {}},
                 {2, "", {}}});
}
// The file's point lies in the shape's plane; callers are given and give the world's.
OdGeVector3d OdDbShape::normal() const { return unit(groupVector(210, kZ, "AcDbShape"), kZ); }
OdGePoint3d OdDbShape::position() const { return oddxf::planeToWorld(normal(), groupPoint(10, "AcDbShape")); }
// The point is taken into the plane of the normal in force now, so the normal has to be right
// before this call.
void OdDbShape::setPosition(const OdGePoint3d& point)
{
  setGroupPoint(10, oddxf::worldToPlane(normal(), point), "AcDbShape");
}
double OdDbShape::size() const { return groupDouble(40, 1.0, "AcDbShape"); }
void OdDbShape::setSize(double size) { setGroupDouble(40, size, "AcDbShape"); }
OdString OdDbShape::name() const { return groupString(2, "AcDbShape"); }
void OdDbShape::setName(const OdString& name) { setGroupText(2, name.toUtf8(), "AcDbShape"); }
std::vector<const char*> OdDbShape::impliedMarkers(int) const { return {"AcDbShape"}; }
// Filed in degrees and returned in radians: 90 becomes pi/2.
double OdDbShape::rotation() const { return groupDouble(50, 0.0, "AcDbShape") * M_PI / 180.0; }

// ---------------------------------------------------------------------------------------------
OdDbMPolygon::OdDbMPolygon() = default;
OdString OdDbMPolygon::patternName() const { return groupString(2, "AcDbMPolygon"); }
bool OdDbMPolygon::isSolidFill() const { return groupInt(70, 0, "AcDbMPolygon") != 0; }

namespace
{
// Where each loop's groups lie: from its 92 group to the group after its last vertex.
struct MPolygonLoopSpan
{
  std::size_t begin = 0;
  std::size_t end = 0;
};

// Finds the loops by walking the groups after the loop count. For a bulged loop of two vertices
// the groups are 92, 73, 72, 93 and then 10, 20, 42 twice; its span starts at the 92 and ends just
// after the second 42. Reading and appending loops both rest on these positions. A negative
// countAt, meaning no count group, gives no loops.
std::vector<MPolygonLoopSpan> mpolygonLoopSpans(const OdDbKeptGroupStore& g, int countAt)
{
  std::vector<MPolygonLoopSpan> spans;
  if (countAt < 0)
    return spans;
  const std::size_t n = g.size();
  auto value = [&](std::size_t k) { return std::strtod(g.c_str(k), nullptr); };
  // Counts of a damaged file are held to what the groups can hold.
  auto count = [&](std::size_t k) {
    // Negative values and ones that are not numbers count as 0, and large ones are cut to the
    // number of groups before the cast to an integer.
    const double v = value(k);
    return v > 0.0 ? static_cast<std::size_t>(std::min(v, static_cast<double>(n))) : std::size_t(0);
  };
  const std::size_t loopCount = count(static_cast<std::size_t>(countAt));
  std::size_t at = static_cast<std::size_t>(countAt) + 1;
  for (std::size_t l = 0; l < loopCount && at < n; ++l) {
    // Skips whatever stands between two loops, such as the groups that trail the first one.
    while (at < n && g.code(at) != 92)
      ++at;
    if (at >= n)
      break;
    MPolygonLoopSpan span;
    span.begin = at++;
    bool bulged = false;
    std::size_t vertices = 0;
    // Reads the loop's header up to its first vertex. Meeting another 92 first means that this
    // loop has no vertices, and its span ends there.
    while (at < n && g.code(at) != 10 && g.code(at) != 92) {
      if (g.code(at) == 72)
        bulged = value(at) != 0.0;
      else if (g.code(at) == 93)
        vertices = count(at);
      ++at;
    }
    // Ends at the stated number of vertices or at the first group that is not an x, whichever
    // comes first. The y and the bulge are optional, and a 42 is taken as a bulge only if the
    // header announced bulges.
    for (std::size_t v = 0; v < vertices && at < n && g.code(at) == 10; ++v) {
      ++at;
      if (at < n && g.code(at) == 20)
        ++at;
      if (bulged && at < n && g.code(at) == 42)
        ++at;
    }
    span.end = at;
    spans.push_back(span);
  }
  return spans;
}
} // namespace

// The loops the groups hold: a damaged file may count more (or fewer) than it has.
int OdDbMPolygon::numMPolygonLoops() const
{
  return static_cast<int>(mpolygonLoopSpans(keptGroups(), findGroup(91, "AcDbMPolygon")).size());
}

// The index is checked before the output arrays are cleared, so a throw leaves them alone. For a
// loop with bulges both arrays have the same length, with 0.0 where a vertex files none; for other
// loops the bulge array is empty.
void OdDbMPolygon::getMPolygonLoopAt(int loopIndex, OdGePoint2dArray& vertices, OdGeDoubleArray& bulges) const
{
  const OdDbKeptGroupStore& g = keptGroups();
  const std::vector<MPolygonLoopSpan> spans = mpolygonLoopSpans(g, findGroup(91, "AcDbMPolygon"));
  if (loopIndex < 0 || loopIndex >= static_cast<int>(spans.size()))
    throw OdError_InvalidIndex();
  vertices.clear();
  bulges.clear();
  auto value = [&](std::size_t k) { return std::strtod(g.c_str(k), nullptr); };
  const MPolygonLoopSpan& span = spans[static_cast<std::size_t>(loopIndex)];
  bool bulged = false;
  // The bulge flag stands in the header, so the search ends at the first vertex.
  for (std::size_t k = span.begin; k < span.end && g.code(k) != 10; ++k)
    if (g.code(k) == 72)
      bulged = value(k) != 0.0;
  for (std::size_t k = span.begin; k < span.end; ++k) {
    if (g.code(k) != 10)
      continue;
    const double x = value(k);
    const double y = k + 1 < span.end && g.code(k + 1) == 20 ? value(k + 1) : 0.0;
    vertices.append(OdGePoint2d(x, y));
    if (bulged) {
      // The bulge comes after the y if there is one, else directly after the x.
      std::size_t b = k + 1 < span.end && g.code(k + 1) == 20 ? k + 2 : k + 1;
      bulges.append(b < span.end && g.code(b) == 42 ? value(b) : 0.0);
    }
  }
}

// Adds one loop after the last and raises the count. It needs two or more vertices and either no
// bulges or one for each vertex. All numbers are checked before the object is changed, so
// eInvalidInput means that nothing happened.
OdResult OdDbMPolygon::appendMPolygonLoop(const OdGePoint2dArray& vertices, const OdGeDoubleArray& bulges)
{
  if (vertices.size() < 2 || (!bulges.empty() && bulges.size() != vertices.size()))
    return eInvalidInput;
  for (const OdGePoint2d& p : vertices)
    if (!std::isfinite(p.x) || !std::isfinite(p.y))
      return eInvalidInput;
  for (double b : bulges)
    if (!std::isfinite(b))
      return eInvalidInput;
  assertWriteEnabled();
  OdDbKeptGroups groups = keptGroups().list();
  auto group = [](int code, const std::string& value) { return OdDbKeptGroup{code, value, OdDbObjectId()}; };
  // Without a loop count there is no place to insert, so a full part with a count of 0 is written
  // first. The trailing groups come after the count, and the loop goes in between.
  if (findGroup(91, "AcDbMPolygon") < 0) {
    // A polygon without its own groups gets the layout a drawing file gives it.
    groups.push_back(group(100, "AcDbMPolygon"));
    groups.push_back(group(70, "1"));
    for (int code : {10, 20, 30, 210, 220})
      groups.push_back(group(code, "0.0"));
    groups.push_back(group(230, "1.0"));
    groups.push_back(group(2, "SOLID"));
    groups.push_back(group(71, "0"));
    groups.push_back(group(91, "0"));
    for (const auto& tail : {std::make_pair(76, "1"), std::make_pair(52, "0.0"), std::make_pair(41, "1.0"),
                             std::make_pair(77, "0"), std::make_pair(78, "0"), std::make_pair(11, "0.0"),
                             std::make_pair(21, "0.0"), std::make_pair(99, "0")})
      groups.push_back(group(tail.first, tail.second));
    // Stored now because the lookups below search the object's own groups. Their positions are
    // then used on the local copy, so the two lists have to be the same.
    setKeptGroups(groups);
  }
  const int countAt = findGroup(91, "AcDbMPolygon");
  const std::vector<MPolygonLoopSpan> spans = mpolygonLoopSpans(keptGroups(), countAt);
  // The first loop goes directly after the count, later ones after the end of the last loop.
  const std::size_t at = spans.empty() ? static_cast<std::size_t>(countAt) + 1 : spans.back().end;
  OdDbKeptGroups loop;
  loop.push_back(group(92, "2"));
  loop.push_back(group(73, "1"));
  loop.push_back(group(72, bulges.empty() ? "0" : "1"));
  loop.push_back(group(93, std::to_string(vertices.size())));
  for (unsigned int v = 0; v < vertices.size(); ++v) {
    loop.push_back(group(10, oddbFormatReal(vertices[v].x)));
    loop.push_back(group(20, oddbFormatReal(vertices[v].y)));
    if (!bulges.empty())
      loop.push_back(group(42, oddbFormatReal(bulges[v])));
  }
  groups.insert(groups.begin() + static_cast<std::ptrdiff_t>(at), loop.begin(), loop.end());
  // The insertion lies behind the count group, so countAt still points at it. The new value is the
  // number of loops really found plus one, which also sets right a count that did not match its
  // loops.
  groups[static_cast<std::size_t>(countAt)].value = std::to_string(spans.size() + 1);
  setKeptGroups(std::move(groups));
  return eOk;
}

// Judged by the loop count alone: present even at 0 means yes, and the loops are not looked at.
bool OdDbMPolygon::hasHatch() const { return findGroup(91, "AcDbMPolygon") >= 0; }

// The plane's height is the z of the part's point, which stands before the loops; the vertices use
// code 10 as well but have no z.
double OdDbMPolygon::elevation() const { return groupPoint(10, "AcDbMPolygon").z; }

OdGeVector3d OdDbMPolygon::normal() const { return unit(groupVector(210, kZ, "AcDbMPolygon"), kZ); }

OdGeVector2d OdDbMPolygon::offset() const
{
  const int k = findGroup(11, "AcDbMPolygon");
  if (k < 0)
    return OdGeVector2d();
  const OdGePoint3d p = groupPoint(11, "AcDbMPolygon", k);
  return OdGeVector2d(p.x, p.y);
}

// The measuring is done by the extension; without one the answer is 0.0, which a caller cannot
// tell from a real length of zero.
double OdDbMPolygon::perimeter() const
{
  CVyDbExtension* extension = GetVyDbExtension();
  return extension ? extension->GetMPolygonPerimeter(this) : 0.0;
}

// Returns -1 when there is no extension to ask.
int OdDbMPolygon::getClosestLoopTo(const OdGePoint3d& point) const
{
  CVyDbExtension* extension = GetVyDbExtension();
  return extension ? extension->GetMPolygonClosestLoopTo(this, point) : -1;
}

OdDbMline::OdDbMline() = default;
OdString OdDbMline::styleName() const { return groupString(2, "AcDbMline"); }
// Follows the group that refers to the style object, while styleName reads the filed name; the id
// is null when that group is absent.
OdDbObjectId OdDbMline::style() const
{
  const int k = findGroup(340, "AcDbMline");
  return k < 0 ? OdDbObjectId() : keptGroups().id(static_cast<std::size_t>(k));
}
double OdDbMline::scale() const { return groupDouble(40, 1.0, "AcDbMline"); }
int OdDbMline::justification() const { return static_cast<int>(groupInt(70, 0, "AcDbMline")); }
bool OdDbMline::isClosed() const { return (groupInt(71, 0, "AcDbMline") & 2) != 0; }
// The filed count, not a count of the vertex groups; vertexAt walks the groups themselves and
// throws when the index goes beyond them.
int OdDbMline::numVertices() const { return static_cast<int>(groupInt(72, 0, "AcDbMline")); }
// Walks from one 11 group to the next until the index is reached. A negative index never matches
// and ends in the throw, as does one past the last vertex.
OdGePoint3d OdDbMline::vertexAt(int index) const
{
  int n = 0;
  for (int k = findGroup(11, "AcDbMline"); k >= 0; k = findGroup(11, "AcDbMline", k + 1), ++n)
    if (n == index)
      return groupPoint(11, "AcDbMline", k);
  throw OdError_InvalidIndex();
}
OdGeVector3d OdDbMline::normal() const { return unit(groupVector(210, kZ, "AcDbMline"), kZ); }

OdDbLeader::OdDbLeader() = default;
int OdDbLeader::numVertices() const
{
  int n = 0;
  for (int k = findGroup(10, "AcDbLeader"); k >= 0; k = findGroup(10, "AcDbLeader", k + 1))
    ++n;
  return n;
}
// Starts from the first vertex at each call, so reading all vertices this way takes time with the
// square of their number.
OdGePoint3d OdDbLeader::vertexAt(int index) const
{
  int n = 0;
  for (int k = findGroup(10, "AcDbLeader"); k >= 0; k = findGroup(10, "AcDbLeader", k + 1), ++n)
    if (n == index)
      return groupPoint(10, "AcDbLeader", k);
  throw OdError_InvalidIndex();
}
// An absent group means that there is an arrow head, unlike the other flags here, which default to
// off.
bool OdDbLeader::hasArrowHead() const { return groupInt(71, 1, "AcDbLeader") != 0; }
bool OdDbLeader::isSplined() const { return groupInt(72, 0, "AcDbLeader") != 0; }
OdString OdDbLeader::dimensionStyleName() const { return groupString(3, "AcDbLeader"); }
OdDbObjectId OdDbLeader::annotationObjId() const
{
  const int k = findGroup(340, "AcDbLeader");
  return k < 0 ? OdDbObjectId() : keptGroups().id(static_cast<std::size_t>(k));
}
OdGeVector3d OdDbLeader::normal() const { return unit(groupVector(210, kZ, "AcDbLeader"), kZ); }
OdResult OdDbLeader::getStartPoint(OdGePoint3d& point) const
{
  if (numVertices() == 0)
    return eDegenerateGeometry;
  point = vertexAt(0);
  return eOk;
}
OdResult OdDbLeader::getEndPoint(OdGePoint3d& point) const
{
  const int n = numVertices();
  if (n == 0)
    return eDegenerateGeometry;
  point = vertexAt(n - 1);
  return eOk;
}

// ---------------------------------------------------------------------------------------------
OdDbDimension::OdDbDimension() = default;

// Brings a dimension filed without subclass markers into the marked form that the getters and
// setters look for. The base class reads the groups first; a failed read, an empty list or one
// that already has a marker is left as it is. Otherwise the kind is taken from the flags and the
// groups are sorted into a common part and a part for that kind.
OdResult OdDbDimension::dxfInFields(OdDbDxfFiler* pFiler)
{
  const OdResult res = OdDbKeptGroupsEntity::dxfInFields(pFiler);
  const OdDbKeptGroupStore& groups = keptGroups();
  if (res != eOk || groups.empty() ||
      std::any_of(groups.begin(), groups.end(), [](const OdDbKeptGroupView& g) { return g.code == 100; }))
    return res;
  OdInt64 flags = 0;
  for (std::size_t k = 0; k < groups.size(); ++k)
    if (groups.code(k) == 70) {
      flags = std::strtoll(groups.c_str(k), nullptr, 10);
      break;
    }
  // The kind's part: its marker(s) and the groups that stand in it; the rest is the dimension's.
  struct Part
  {
    std::vector<const char*> markers;
    std::vector<int> codes;
  };
  static const Part kParts[] = {
    {{"AcDbAlignedDimension", "AcDbRotatedDimension"}, {12, 13, 14, 50, 52}},
    {{"AcDbAlignedDimension"}, {12, 13, 14, 50, 52}},
    {{"AcDb2LineAngularDimension"}, {13, 14, 15, 16}},
    {{"AcDbDiametricDimension"}, {15, 40}},
    {{"AcDbRadialDimension"}, {15, 40}},
    {{"AcDb3PointAngularDimension"}, {13, 14, 15}},
    {{"AcDbOrdinateDimension"}, {13, 14}},
  };
  // The low three bits give the kind and the rest are separate flags: 36 gives 4, the radial row.
  // The table's order has to follow these numbers. A 7 has no row of its own and uses the last.
  const Part& part = kParts[std::min<OdInt64>(flags & 7, 6)];
  // A point's y and z groups go with its x.
  auto inPart = [&](int code) {
    // Brings y and z codes back to the x code of their point: 23 and 33 both become 13. Codes from
    // 40 on are not coordinates and stay as they are.
    const int x = code >= 10 && code < 40 ? 10 + code % 10 : code;
    return std::find(part.codes.begin(), part.codes.end(), x) != part.codes.end();
  };
  OdDbKeptGroups out;
  // The room for three more covers the common marker and at most two markers of the kind.
  out.reserve(groups.size() + 3);
  out.push_back(OdDbKeptGroup{100, "AcDbDimension", OdDbObjectId()});
  auto ofAKind = [](int code) {
    const int x = code >= 10 && code < 40 ? 10 + code % 10 : code;
    return x == 13 || x == 14 || x == 15 || x == 16 || x == 40 || x == 50 || x == 52;
  };
  // A radial dimension with 10, 11, 13, 15, 40 and 70 keeps 10, 11 and 70 here. The 15 and 40 go
  // into its own part below, and the 13 is in neither and is dropped.
  for (const OdDbKeptGroupView g : groups)
    if (!inPart(g.code) && !ofAKind(g.code))
      out.push_back(OdDbKeptGroup(g));
  // R12 puts the points of every kind in each dimension: those of other kinds are zeros that no
  // reader of the current form takes, and stay out.
  // The kind's groups stand in its first part (a rotated dimension's in the aligned one's).
  out.push_back(OdDbKeptGroup{100, part.markers.front(), OdDbObjectId()});
  for (const OdDbKeptGroupView g : groups)
    if (inPart(g.code))
      out.push_back(OdDbKeptGroup(g));
  // Only the rotated kind has a second marker; it follows the points and has no groups after it.
  for (std::size_t k = 1; k < part.markers.size(); ++k)
    out.push_back(OdDbKeptGroup{100, part.markers[k], OdDbObjectId()});
  setKeptGroups(std::move(out));
  return res;
}
// Masks off the flag bits above the kind: 160, which is 128 + 32, is kind 0.
int OdDbDimension::dimensionKind() const { return static_cast<int>(groupInt(70, 0, "AcDbDimension") & 7); }
OdString OdDbDimension::dimBlockName() const { return groupString(2, "AcDbDimension"); }
OdString OdDbDimension::dimensionStyleName() const { return groupString(3, "AcDbDimension"); }
OdString OdDbDimension::dimensionText() const { return groupString(1, "AcDbDimension"); }
void OdDbDimension::setDimensionText(const OdString& text)
{
  setGroupText(1, text.toUtf8(), "AcDbDimension");
}
// The text's middle (11) and the clones' insertion point (12, 16) lie in the dimension's plane;
// the others are world points.
OdGePoint3d OdDbDimension::textPosition() const
{
  return oddxf::planeToWorld(normal(), groupPoint(11, "AcDbDimension"));
}
OdGePoint3d OdDbDimension::dimLinePoint() const { return groupPoint(10, "AcDbDimension"); }
// Returns -1.0 when no measurement is filed.
double OdDbDimension::measurement() const { return groupDouble(42, -1.0, "AcDbDimension"); }
OdGeVector3d OdDbDimension::normal() const { return unit(groupVector(210, kZ, "AcDbDimension"), kZ); }
// Looks for the code in any part, since the kinds keep their points under different markers, and
// returns a world point for each code.
OdGePoint3d OdDbDimension::definingPoint(int code) const
{
  const OdGePoint3d p = groupPoint(code);
  return code == 11 || code == 12 || code == 16 ? oddxf::planeToWorld(normal(), p) : p;
}
// A filed text position counts only with bit 128 set, and the bit counts only with a point
// present.
bool OdDbDimension::isUsingDefaultTextPosition() const
{
  return (groupInt(70, 0, "AcDbDimension") & 128) == 0 || findGroup(11, "AcDbDimension") < 0;
}
// Stores the point in the dimension's plane and then sets bit 128, without which the point would
// be ignored: flags of 32 become 160. As the normal is used here, set it first.
void OdDbDimension::setTextPosition(const OdGePoint3d& point)
{
  if (!std::isfinite(point.x) || !std::isfinite(point.y) || !std::isfinite(point.z))
    throw OdError(eInvalidInput);
  setGroupPoint(11, oddxf::worldToPlane(normal(), point), "AcDbDimension");
  setGroupInt(70, groupInt(70, 0, "AcDbDimension") | 128, "AcDbDimension");
}
// Clears only the bit. The old point stays in the groups but is no longer in force.
void OdDbDimension::useDefaultTextPosition()
{
  setGroupInt(70, groupInt(70, 0, "AcDbDimension") & ~OdInt64(128), "AcDbDimension");
}
// A direction too short to use becomes the Z axis. The points held in the dimension's plane are
// not recomputed, so they read back as other world points after a change of normal.
void OdDbDimension::setNormal(const OdGeVector3d& n)
{
  const OdGeVector3d u = unit(n, kZ);
  setGroupPoint(210, OdGePoint3d(u.x, u.y, u.z), "AcDbDimension");
}
// Gives a dimension that has no groups yet the common part and an empty part for its kind, so that
// the setters find the markers they write under. A dimension that already has groups is left
// alone, whatever its kind.
void OdDbDimension::ensureForm(int kind, const char* marker)
{
  if (!keptGroups().empty())
    return;
  setKeptGroups({{100, "AcDbDimension", {}},
                 {10, "0.0", {}},
                 {20, "0.0", {}},
                 {30, "0.0", {}},
                 {70, std::to_string(kind), {}},
                 {3, "Standard", {}},
                 {100, marker, {}}});
}

OdDbRotatedDimension::OdDbRotatedDimension() = default;
double OdDbRotatedDimension::rotation() const { return groupDouble(50, 0.0) * M_PI / 180.0; }
OdGePoint3d OdDbRotatedDimension::xLine1Point() const { return groupPoint(13); }
OdGePoint3d OdDbRotatedDimension::xLine2Point() const { return groupPoint(14); }
namespace
{
// A rotated dimension's points stand in the aligned part, followed by its own marker.
void rotatedForm(OdDbRotatedDimension* d)
{
  // Does nothing if the marker is already there, so each setter can call this without adding it
  // twice.
  for (const OdDbKeptGroupView g : d->keptGroups())
    if (g.code == 100 && g.value == "AcDbRotatedDimension")
      return;
  OdDbKeptGroups list = d->keptGroups().list();
  list.push_back({100, "AcDbRotatedDimension", {}});
  d->setKeptGroups(list);
}
} // namespace
// Takes radians and files degrees: pi/2 becomes 90. The value goes into the aligned part, where
// the points of a rotated dimension stand too. ensureForm has to run before rotatedForm, because
// that one only appends and does not write the common part.
void OdDbRotatedDimension::setRotation(double angle)
{
  if (!std::isfinite(angle))
    throw OdError(eInvalidInput);
  ensureForm(0, "AcDbAlignedDimension");
  rotatedForm(this);
  setGroupDouble(50, angle * 180.0 / M_PI, "AcDbAlignedDimension");
}
void OdDbRotatedDimension::setXLine1Point(const OdGePoint3d& point)
{
  ensureForm(0, "AcDbAlignedDimension");
  rotatedForm(this);
  setGroupPoint(13, point, "AcDbAlignedDimension");
}
void OdDbRotatedDimension::setXLine2Point(const OdGePoint3d& point)
{
  ensureForm(0, "AcDbAlignedDimension");
  rotatedForm(this);
  setGroupPoint(14, point, "AcDbAlignedDimension");
}
// Unlike the two extension line points, this one belongs to the common part.
void OdDbRotatedDimension::setDimLinePoint(const OdGePoint3d& point)
{
  ensureForm(0, "AcDbAlignedDimension");
  rotatedForm(this);
  setGroupPoint(10, point, "AcDbDimension");
}
OdDbAlignedDimension::OdDbAlignedDimension() = default;
OdGePoint3d OdDbAlignedDimension::xLine1Point() const { return groupPoint(13); }
OdGePoint3d OdDbAlignedDimension::xLine2Point() const { return groupPoint(14); }
void OdDbAlignedDimension::setXLine1Point(const OdGePoint3d& point)
{
  ensureForm(1, "AcDbAlignedDimension");
  setGroupPoint(13, point, "AcDbAlignedDimension");
}
void OdDbAlignedDimension::setXLine2Point(const OdGePoint3d& point)
{
  ensureForm(1, "AcDbAlignedDimension");
  setGroupPoint(14, point, "AcDbAlignedDimension");
}
void OdDbAlignedDimension::setDimLinePoint(const OdGePoint3d& point)
{
  ensureForm(1, "AcDbAlignedDimension");
  setGroupPoint(10, point, "AcDbDimension");
}
OdDb2LineAngularDimension::OdDb2LineAngularDimension() = default;
OdDbDiametricDimension::OdDbDiametricDimension() = default;
OdGePoint3d OdDbDiametricDimension::chordPoint() const { return groupPoint(15); }
OdDbRadialDimension::OdDbRadialDimension() = default;
OdGePoint3d OdDbRadialDimension::center() const { return groupPoint(10, "AcDbDimension"); }
OdGePoint3d OdDbRadialDimension::chordPoint() const { return groupPoint(15); }
OdDb3PointAngularDimension::OdDb3PointAngularDimension() = default;
OdGePoint3d OdDb3PointAngularDimension::centerPoint() const { return groupPoint(15); }
OdGePoint3d OdDb3PointAngularDimension::xLine1Point() const { return groupPoint(13); }
OdGePoint3d OdDb3PointAngularDimension::xLine2Point() const { return groupPoint(14); }
OdGePoint3d OdDb3PointAngularDimension::arcPoint() const { return groupPoint(10, "AcDbDimension"); }
// The four setters of this class create kind 5 when the dimension is still empty. The centre and
// the two line points go under the class's own marker, and only the arc point goes into the common
// part.
void OdDb3PointAngularDimension::setCenterPoint(const OdGePoint3d& point)
{
  ensureForm(5, "AcDb3PointAngularDimension");
  setGroupPoint(15, point, "AcDb3PointAngularDimension");
}
void OdDb3PointAngularDimension::setXLine1Point(const OdGePoint3d& point)
{
  ensureForm(5, "AcDb3PointAngularDimension");
  setGroupPoint(13, point, "AcDb3PointAngularDimension");
}
void OdDb3PointAngularDimension::setXLine2Point(const OdGePoint3d& point)
{
  ensureForm(5, "AcDb3PointAngularDimension");
  setGroupPoint(14, point, "AcDb3PointAngularDimension");
}
void OdDb3PointAngularDimension::setArcPoint(const OdGePoint3d& point)
{
  ensureForm(5, "AcDb3PointAngularDimension");
  setGroupPoint(10, point, "AcDbDimension");
}
OdDbOrdinateDimension::OdDbOrdinateDimension() = default;
bool OdDbOrdinateDimension::isUsingXAxis() const { return (groupInt(70, 0, "AcDbDimension") & 64) != 0; }

// Picks the class from the same low three bits that dimensionKind reads, so the whole flag value
// may be passed in. The one number without a kind of its own, 7, gives the general class.
OdRxClass* oddbDimensionClassOfKind(int kind)
{
  switch (kind & 7) {
  case 0:
    return OdDbRotatedDimension::desc();
  case 1:
    return OdDbAlignedDimension::desc();
  case 2:
    return OdDb2LineAngularDimension::desc();
  case 3:
    return OdDbDiametricDimension::desc();
  case 4:
    return OdDbRadialDimension::desc();
  case 5:
    return OdDb3PointAngularDimension::desc();
  case 6:
    return OdDbOrdinateDimension::desc();
  default:
    return OdDbDimension::desc();
  }
}

// ---------------------------------------------------------------------------------------------
namespace
{
// The tests are made in order and the first set bit wins; with none of the three bits it is a 2D
// polyline. Flags of 9 are a closed 3D polyline. oddbPolylineClassOfFlags makes the same choice
// for the class, so the two have to be changed together.
const char* polylineMarker(int flags)
{
  return flags & 8    ? "AcDb3dPolyline"
         : flags & 16 ? "AcDbPolygonMesh"
         : flags & 64 ? "AcDbPolyFaceMesh"
                      : "AcDb2dPolyline";
}
} // namespace

OdDbOldPolylineBase::OdDbOldPolylineBase() = default;
int OdDbOldPolylineBase::polylineFlags() const { return static_cast<int>(groupInt(70, 0)); }
bool OdDbOldPolylineBase::isClosed() const { return (polylineFlags() & 1) != 0; }
// Sets bit 1 and keeps the rest, so 8 becomes 9. That bit has no part in the choice of marker, so
// the flags go back under the marker they belong to.
void OdDbOldPolylineBase::makeClosed()
{
  setGroupInt(70, polylineFlags() | 1, polylineMarker(polylineFlags()));
}
void OdDbOldPolylineBase::makeOpen()
{
  setGroupInt(70, polylineFlags() & ~1, polylineMarker(polylineFlags()));
}
OdGeVector3d OdDbOldPolylineBase::normal() const { return unit(groupVector(210, kZ), kZ); }
// Walks the block from its start, as the polyline itself has no list of its vertices. After
// passing its own id it collects entities until one is not a vertex or has another owner; the
// SEQEND thus ends the list. Erased vertices are opened and collected too. Without an owning block
// the iterator is empty.
OdDbObjectIteratorPtr OdDbOldPolylineBase::vertexIterator() const
{
  assertReadEnabled();
  // What it owns follows it in its block: the vertices, then the SEQEND.
  OdSmartPtr<OdRxObjectImpl<OdDbIdListIterator>> it = OdRxObjectImpl<OdDbIdListIterator>::createObject();
  OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(ownerId().openObject());
  bool inside = false;
  for (OdDbObjectIteratorPtr walk = block.isNull() ? OdDbObjectIteratorPtr() : block->newIterator(true, false);
       !walk.isNull() && !walk->done(); walk->step(true, false)) {
    const OdDbObjectId id = walk->objectId();
    if (!inside) {
      inside = id == objectId();
      continue;
    }
    OdDbObjectPtr part = id.openObject(OdDb::kForRead, true);
    if (part.isNull() || part->ownerId() != objectId() || !part->isKindOf(OdDbVertex::desc()))
      break;
    it->m_ids.push_back(id);
  }
  // The list has to be complete before the iterator is put at its start.
  it->start(true, true);
  return OdDbObjectIteratorPtr(it.get());
}
OdResult OdDbOldPolylineBase::getStartPoint(OdGePoint3d&) const { return eNotApplicable; }
OdResult OdDbOldPolylineBase::getEndPoint(OdGePoint3d&) const { return eNotApplicable; }
std::vector<const char*> OdDbOldPolylineBase::impliedMarkers(int flags) const
{
  return {polylineMarker(flags)};
}
// Erases or restores the vertices and the SEQEND along with the polyline. An object that is not in
// the database has nothing following it, so only the base class acts.
OdResult OdDbOldPolylineBase::subErase(bool erasing)
{
  if (isDBRO()) {
    // What it owns follows it in its block, erased or not.
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(ownerId().openObject());
    std::vector<OdDbObjectId> sequence;
    bool inside = false;
    for (OdDbObjectIteratorPtr it = block.isNull() ? OdDbObjectIteratorPtr()
                                                   : block->newIterator(true, false);
         !it.isNull() && !it->done(); it->step(true, false)) {
      const OdDbObjectId id = it->objectId();
      if (!inside) {
        inside = id == objectId();
        continue;
      }
      OdDbObjectPtr part = id.openObject(OdDb::kForRead, true);
      // Owner alone decides here, without the test for a vertex that vertexIterator makes, so that
      // the SEQEND is taken along.
      if (part.isNull() || part->ownerId() != objectId())
        break;
      sequence.push_back(id);
    }
    // Done after the walk, so the block is not changed while it is being iterated.
    for (const OdDbObjectId& id : sequence)
      if (OdDbObjectPtr part = id.openObject(OdDb::kForWrite, true))
        part->erase(erasing);
  }
  return OdDbKeptGroupsT<OdDbCurve>::subErase(erasing);
}

OdDb2dPolyline::OdDb2dPolyline() = default;
double OdDb2dPolyline::elevation() const { return groupPoint(10).z; }
double OdDb2dPolyline::defaultStartWidth() const { return groupDouble(40, 0.0); }
double OdDb2dPolyline::defaultEndWidth() const { return groupDouble(41, 0.0); }
int OdDb2dPolyline::curveFitType() const { return static_cast<int>(groupInt(75, 0)); }
double OdDb2dPolyline::thickness() const { return groupDouble(39, 0.0); }
// Bit 4 marks a spline fit, and group 75 tells its two kinds apart: 5 gives type 2 and any other
// value type 3. Bit 2 alone gives type 1. Bit 4 is tested first, so it wins if both are set.
int OdDb2dPolyline::polyType() const
{
  const int flags = polylineFlags();
  if (flags & 4)
    return groupInt(75, 0) == 5 ? 2 : 3;
  return (flags & 2) ? 1 : 0;
}
// Puts the vertex into the polyline's block, directly after the vertices it already has. The
// polyline has to be in a block; otherwise this throws, as it does for a null vertex.
OdDbObjectId OdDb2dPolyline::appendVertex(OdDbVertex* vertex)
{
  if (!vertex)
    throw OdError(eNullObjectPointer);
  OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(ownerId().openObject(OdDb::kForWrite));
  if (block.isNull())
    throw OdError(eNoDatabase);
  // What follows the polyline's last owned entity (its vertices, then the SEQEND).
  OdDbObjectId before;
  bool inside = false;
  for (OdDbObjectIteratorPtr walk = block->newIterator(true, false); !walk->done(); walk->step(true, false)) {
    const OdDbObjectId id = walk->objectId();
    if (!inside) {
      inside = id == objectId();
      continue;
    }
    OdDbObjectPtr part = id.openObject(OdDb::kForRead, true);
    // The first entity that is not one of this polyline's vertices, as a rule its SEQEND, is the
    // one to insert before. If the walk ends first, the id stays null.
    if (part.isNull() || part->ownerId() != objectId() || !part->isKindOf(OdDbVertex::desc())) {
      before = id;
      break;
    }
  }
  const OdDbObjectId added = block->insertOdDbEntity(vertex, before);
  // The owner has to be the polyline and not the block: the walks in vertexIterator and subErase
  // stop at the first entity owned by another.
  vertex->setOwnerId(objectId());
  return added;
}
// Writes what polyType reads back. Type 3 on a closed polyline with flags 1 gives flags 5 and a 75
// group of 6. Types 0 and 1 set that group to 0, so no earlier spline kind is left behind.
void OdDb2dPolyline::setPolyType(int type)
{
  if (type < 0 || type > 3)
    throw OdError(eInvalidInput);
  assertWriteEnabled();
  int flags = polylineFlags() & ~(2 | 4);
  if (type == 1)
    flags |= 2;
  else if (type > 1)
    flags |= 4;
  const char* marker = polylineMarker(flags);
  setGroupInt(70, flags, marker);
  setGroupInt(75, type == 2 ? 5 : type == 3 ? 6 : 0, marker);
}
OdDb3dPolyline::OdDb3dPolyline() = default;
OdDbPolygonMesh::OdDbPolygonMesh() = default;
int OdDbPolygonMesh::mSize() const { return static_cast<int>(groupInt(71, 0)); }
int OdDbPolygonMesh::nSize() const { return static_cast<int>(groupInt(72, 0)); }
// The closing bit in the M direction is the one that other polylines use for closed, so isClosed
// and makeClosed act on it as well.
bool OdDbPolygonMesh::isMClosed() const { return (polylineFlags() & 1) != 0; }
bool OdDbPolygonMesh::isNClosed() const { return (polylineFlags() & 32) != 0; }
OdDbPolyFaceMesh::OdDbPolyFaceMesh() = default;
int OdDbPolyFaceMesh::numVertices() const { return static_cast<int>(groupInt(71, 0)); }
int OdDbPolyFaceMesh::numFaces() const { return static_cast<int>(groupInt(72, 0)); }

OdDbVertex::OdDbVertex() = default;
OdGePoint3d OdDbVertex::position() const { return groupPoint(10); }
void OdDbVertex::setPosition(const OdGePoint3d& point) { setGroupPoint(10, point); }
int OdDbVertex::vertexFlags() const { return static_cast<int>(groupInt(70, 0)); }
// A vertex with bit 128 but not 64 is a face record; with both, 192, it is a position in a
// polyface mesh. That test has to come first, because the later one for 128 would take both.
// oddbVertexClassOfFlags follows the same order.
std::vector<const char*> OdDbVertex::impliedMarkers(int flags) const
{
  if ((flags & 128) && !(flags & 64))
    return {"AcDbVertex", "AcDbFaceRecord"};
  return {"AcDbVertex", flags & 32    ? "AcDb3dPolylineVertex"
                        : flags & 128 ? "AcDbPolyFaceMeshVertex"
                        : flags & 64  ? "AcDbPolygonMeshVertex"
                                      : "AcDb2dVertex"};
}
OdDb2dVertex::OdDb2dVertex() = default;
double OdDb2dVertex::bulge() const { return groupDouble(42, 0.0); }
double OdDb2dVertex::startWidth() const { return groupDouble(40, 0.0); }
double OdDb2dVertex::endWidth() const { return groupDouble(41, 0.0); }
void OdDb2dVertex::setStartWidth(double width) { setGroupDouble(40, width, "AcDb2dVertex"); }
void OdDb2dVertex::setEndWidth(double width) { setGroupDouble(41, width, "AcDb2dVertex"); }
// Bits 16, 8 and 1 are tested in that order and give types 1, 2 and 3, so the first wins when
// several are set.
int OdDb2dVertex::vertexType() const
{
  const int flags = vertexFlags();
  if (flags & 16)
    return 1;
  if (flags & 8)
    return 2;
  return (flags & 1) ? 3 : 0;
}
void OdDb2dVertex::setVertexType(int type)
{
  if (type < 0 || type > 3)
    throw OdError(eInvalidInput);
  assertWriteEnabled();
  static const int kFlags[] = {0, 16, 8, 1};
  // All three type bits are cleared before one is set, so that only one remains: type 1 on flags
  // of 1 gives 16. The table is indexed by type and has to mirror vertexType.
  setGroupInt(70, (vertexFlags() & ~(1 | 8 | 16)) | kFlags[type], "AcDb2dVertex");
}
OdDb3dPolylineVertex::OdDb3dPolylineVertex() = default;
OdDbPolygonMeshVertex::OdDbPolygonMeshVertex() = default;
OdDbPolyFaceMeshVertex::OdDbPolyFaceMeshVertex() = default;
OdDbFaceRecord::OdDbFaceRecord() = default;
// Codes 71 to 74 hold the four corners. The number is returned as filed, sign included, and an
// absent corner reads as 0.
int OdDbFaceRecord::getVertexAt(int index) const
{
  checkIndex(index, 4);
  return static_cast<int>(groupInt(71 + index, 0));
}
OdDbSequenceEnd::OdDbSequenceEnd() = default;

// Has to make the same choice as polylineMarker, or an object would look for its data under
// another class's marker.
OdRxClass* oddbPolylineClassOfFlags(int flags)
{
  return flags & 8    ? OdDb3dPolyline::desc()
         : flags & 16 ? OdDbPolygonMesh::desc()
         : flags & 64 ? OdDbPolyFaceMesh::desc()
                      : OdDb2dPolyline::desc();
}

OdRxClass* oddbVertexClassOfFlags(int flags)
{
  if ((flags & 128) && !(flags & 64))
    return OdDbFaceRecord::desc();
  return flags & 32    ? OdDb3dPolylineVertex::desc()
         : flags & 128 ? OdDbPolyFaceMeshVertex::desc()
         : flags & 64  ? OdDbPolygonMeshVertex::desc()
                       : OdDb2dVertex::desc();
}

// ---------------------------------------------------------------------------------------------
OdDbMInsertBlock::OdDbMInsertBlock() = default;
// The array data of this class lives in members and not in groups, so its accessors make the read
// and write checks themselves.
OdUInt16 OdDbMInsertBlock::columns() const
{
  assertReadEnabled();
  return m_columns;
}
OdUInt16 OdDbMInsertBlock::rows() const
{
  assertReadEnabled();
  return m_rows;
}
double OdDbMInsertBlock::columnSpacing() const
{
  assertReadEnabled();
  return m_columnSpacing;
}
double OdDbMInsertBlock::rowSpacing() const
{
  assertReadEnabled();
  return m_rowSpacing;
}
// There is at least one column; a 0 throws before the object is changed. setRows keeps the same
// rule.
void OdDbMInsertBlock::setColumns(OdUInt16 columns)
{
  if (columns < 1)
    throw OdError(eInvalidInput);
  assertWriteEnabled();
  m_columns = columns;
}
void OdDbMInsertBlock::setRows(OdUInt16 rows)
{
  if (rows < 1)
    throw OdError(eInvalidInput);
  assertWriteEnabled();
  m_rows = rows;
}
void OdDbMInsertBlock::setColumnSpacing(double spacing)
{
  assertWriteEnabled();
  m_columnSpacing = spacing;
}
void OdDbMInsertBlock::setRowSpacing(double spacing)
{
  assertWriteEnabled();
  m_rowSpacing = spacing;
}
// The values have no tags, so their order and types must match dwgOutFields exactly: the base
// class's data, columns, rows and then the two spacings.
OdResult OdDbMInsertBlock::dwgInFields(OdDbDwgFiler* pFiler)
{
  OdDbBlockReference::dwgInFields(pFiler);
  m_columns = pFiler->rdUInt16();
  m_rows = pFiler->rdUInt16();
  m_columnSpacing = pFiler->rdDouble();
  m_rowSpacing = pFiler->rdDouble();
  return eOk;
}
void OdDbMInsertBlock::dwgOutFields(OdDbDwgFiler* pFiler) const
{
  OdDbBlockReference::dwgOutFields(pFiler);
  pFiler->wrUInt16(m_columns);
  pFiler->wrUInt16(m_rows);
  pFiler->wrDouble(m_columnSpacing);
  pFiler->wrDouble(m_rowSpacing);
}

// ---------------------------------------------------------------------------------------------
OdDbProxyEntity::OdDbProxyEntity() = default;
int OdDbProxyEntity::originalClassId() const { return static_cast<int>(groupInt(91, 0, "AcDbProxyEntity")); }
OdDbProxyObject::OdDbProxyObject() = default;
int OdDbProxyObject::originalClassId() const { return static_cast<int>(groupInt(91, 0, "AcDbProxyObject")); }

// ---------------------------------------------------------------------------------------------
namespace
{
// The starting form shared by OdDbXline and OdDbRay: through the origin along X, under the marker
// passed in.
OdDbKeptGroups endlessLineGroups(const char* marker)
{
  return {{100, marker, {}}, {10, "0.0", {}}, {20, "0.0", {}}, {30, "0.0", {}},
          {11, "1.0", {}},   {21, "0.0", {}}, {31, "0.0", {}}};
}
const OdGeVector3d kX(1.0, 0.0, 0.0);
} // namespace

OdDbXline::OdDbXline() { setKeptGroups(endlessLineGroups("AcDbXline")); }
OdGePoint3d OdDbXline::basePoint() const { return groupPoint(10, "AcDbXline"); }
void OdDbXline::setBasePoint(const OdGePoint3d& point) { setGroupPoint(10, point, "AcDbXline"); }
OdGeVector3d OdDbXline::unitDir() const { return unit(groupVector(11, kX, "AcDbXline"), kX); }
// Stores the direction at length 1. One too short to have a direction is ignored without an error,
// and the old direction stays.
void OdDbXline::setUnitDir(const OdGeVector3d& direction)
{
  if (direction.length() > 1e-12)
    setGroupPoint(11, OdGePoint3d::kOrigin + direction.normal(), "AcDbXline");
}

OdDbRay::OdDbRay() { setKeptGroups(endlessLineGroups("AcDbRay")); }
OdGePoint3d OdDbRay::basePoint() const { return groupPoint(10, "AcDbRay"); }
void OdDbRay::setBasePoint(const OdGePoint3d& point) { setGroupPoint(10, point, "AcDbRay"); }
OdGeVector3d OdDbRay::unitDir() const { return unit(groupVector(11, kX, "AcDbRay"), kX); }
void OdDbRay::setUnitDir(const OdGeVector3d& direction)
{
  if (direction.length() > 1e-12)
    setGroupPoint(11, OdGePoint3d::kOrigin + direction.normal(), "AcDbRay");
}
OdResult OdDbXline::getStartPoint(OdGePoint3d&) const { return eNotApplicable; }
OdResult OdDbXline::getEndPoint(OdGePoint3d&) const { return eNotApplicable; }
// A ray has a start, its base point, but no end; an xline has neither, and its calls return
// eNotApplicable.
OdResult OdDbRay::getStartPoint(OdGePoint3d& point) const
{
  point = basePoint();
  return eOk;
}
OdResult OdDbRay::getEndPoint(OdGePoint3d&) const { return eNotApplicable; }
namespace
{
// An endless line drawn from its base point along its direction; one of no finite place or no
// direction draws nothing.
bool drawEndless(OdGiWorldDraw* draw, const OdGePoint3d& base, const OdGeVector3d& direction, bool bothWays)
{
  const bool finite = std::isfinite(base.x) && std::isfinite(base.y) && std::isfinite(base.z) &&
                      std::isfinite(direction.x) && std::isfinite(direction.y) && std::isfinite(direction.z);
  // Returns true here as well, so that a damaged line counts as drawn and simply shows nothing.
  if (!finite || direction.isZeroLength())
    return true;
  if (bothWays)
    draw->geometry().xline(base, base + direction.normal());
  else
    draw->geometry().ray(base, base + direction.normal());
  return true;
}
} // namespace

bool OdDbXline::subWorldDraw(OdGiWorldDraw* draw) const { return drawEndless(draw, basePoint(), unitDir(), true); }
bool OdDbRay::subWorldDraw(OdGiWorldDraw* draw) const { return drawEndless(draw, basePoint(), unitDir(), false); }
// Many planes contain a line, so the result is marked kLinear. The plane returned is just one of
// them, with a normal at a right angle to the direction.
OdResult OdDbXline::getPlane(OdGePlane& plane, OdDb::Planarity& planarity) const
{
  planarity = OdDb::kLinear;
  plane = OdGePlane(basePoint(), unitDir().perpVector());
  return eOk;
}
OdResult OdDbRay::getPlane(OdGePlane& plane, OdDb::Planarity& planarity) const
{
  planarity = OdDb::kLinear;
  plane = OdGePlane(basePoint(), unitDir().perpVector());
  return eOk;
}
