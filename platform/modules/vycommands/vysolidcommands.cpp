/*
 * Implements the region, area, mass property, solid making, slicing and boolean commands, and
 * lists them for registration in addSolidCommands. The commands that change the drawing gather ids
 * from the user, check them, open an undo step and hand the work to the modeller extension, the
 * automation helper or the kernel. New entities enter the drawing through addToSpace, while
 * booleans give an existing entity a new body. modellerReason reads the kernel's last error, so
 * the error is cleared just before an operation it may have to explain. AREA and MASSPROP only
 * measure, though AREA stores its results in drawing variables.
 */
#include "vysolidcommands.h"

#include <algorithm>
#include <cmath>

#include "AcisModeler.h"
#include "DbArc.h"
#include "DbBlockTableRecord.h"
#include "DbCircle.h"
#include "DbCurve.h"
#include "DbEllipse.h"
#include "DbSpline.h"
#include "DbLine.h"
#include "DbModelerGeometry.h"
#include "DbPolyline.h"
#include "DbSelectionSet.h"
#include "EdExceptions.h"
#include "Ge/GeExtents3d.h"
#include "Ge/GePlane.h"
#include "ModelerExtension.h"
#include "OdError.h"
#include "ResBuf.h"
#include "cvyaccessors.h"
#include "cvydatabase.h"
#include "cvyimbramodelerextension.h"
#include "cvypointrequests.h"
#include "cvyvlapihelper.h"
#include "vycommandsupport.h"

namespace vycommands
{
namespace
{
constexpr double kPi = 3.14159265358979323846;
// Ends of curves this close meet in a loop.
constexpr double kJoinTol = 1e-6;
// Samples of a curved piece of a region's outline for its centroid and moments.
constexpr int kCurveSamples = 256;

OdString odText(const QString& value) { return OdString(value.toStdWString()); }

// Reads an integer of either width. A variable that is missing or of another type gives the
// fallback, so callers need no error path.
int intVariable(OdDbDatabase* db, const wchar_t* name, int fallback)
{
  OdResBufPtr rb = sysVar(db, name);
  if (rb.isNull())
    return fallback;
  if (rb->restype() == OdResBuf::kRtInt16)
    return rb->getInt16();
  if (rb->restype() == OdResBuf::kRtInt32)
    return rb->getInt32();
  return fallback;
}

// Numbers as the drawing shows lengths: LUPREC decimals.
struct Units
{
  int decimals = 4;
  // Clamping to 0 to 8 keeps an odd LUPREC from reaching the number formatting.
  explicit Units(OdDbDatabase* db) : decimals(std::clamp(intVariable(db, L"LUPREC", 4), 0, 8)) {}
  QString operator()(double v) const
  {
    // With 4 decimals, -0.00001 prints as "-0.0000"; the text after the sign equals that of zero,
    // so the sign is dropped. "-0.0001" differs from zero and keeps it.
    const QString s = QString::number(v, 'f', decimals);
    // No "-0.0000".
    return s.startsWith('-') && QString::number(0.0, 'f', decimals) == s.mid(1) ? s.mid(1) : s;
  }
};

// A null selection and an empty one look alike to callers: both give an empty list.
std::vector<OdDbObjectId> selected(OdEdUserIO* io, const wchar_t* prompt, int options = 0)
{
  std::vector<OdDbObjectId> ids;
  OdDbSelectionSetPtr selection = io->select(OdString(prompt), options);
  if (selection.isNull())
    return ids;
  for (const OdDbObjectId& id : selection->objectIdArray())
    ids.push_back(id);
  return ids;
}

// Keeps the order of the ids, on which LOFT depends for the sequence of its sections.
OdArray<OdDbObjectId> asArray(const std::vector<OdDbObjectId>& ids)
{
  OdArray<OdDbObjectId> out;
  for (const OdDbObjectId& id : ids)
    out.push_back(id);
  return out;
}

// A null id means the entity was not added, because the space could not be opened or there was no
// entity; callers count such an entity as not made.
OdDbObjectId addToSpace(OdDbDatabase* db, OdDbEntity* entity)
{
  OdDbBlockTableRecordPtr owner = OdDbBlockTableRecord::cast(currentSpace(db).openObject(OdDb::kForWrite));
  if (owner.isNull() || !entity)
    return OdDbObjectId();
  return owner->appendOdDbEntity(entity);
}

// The new entities an operation gave back, into the current space; how many went in.
int addAll(OdDbDatabase* db, const OdRxObjectPtrArray& made)
{
  int added = 0;
  for (const OdRxObjectPtr& object : made) {
    OdDbEntityPtr entity = OdDbEntity::cast(object);
    // An object that has an id already belongs to a database, so it is neither appended again nor
    // counted.
    if (!entity.isNull() && entity->objectId().isNull() && !addToSpace(db, entity).isNull())
      ++added;
  }
  return added;
}

QString plural(int n, const QString& one, const QString& many)
{
  return QStringLiteral("%1 %2").arg(n).arg(n == 1 ? one : many);
}

// The modeller's reason for the failure since the last clear, or an empty text.
QString modellerReason()
{
  // Meaningful only when api_clear_global_error ran just before the operation; otherwise the error
  // of an earlier command could be reported.
  const outcome last = api_get_last_error();
  return last.ok() ? QString() : QString::fromStdString(last.error_text());
}

// DELOBJ 0 keeps the source curves. Any other value lets REGION erase them, as does a missing
// variable, through the fallback 3.
bool deleteSources(OdDbDatabase* db) { return intVariable(db, L"DELOBJ", 3) != 0; }

// Null when the entity is not modeller geometry or holds no body of this kernel. The body remains
// the entity's own: callers here only measure it, or copy it first as combine does.
BODY* bodyOf(const OdDbEntity* entity)
{
  const OdDbModelerGeometry* geometry = OdDbModelerGeometry::cast(entity).get();
  const OdModelerBody* holder = geometry ? OdModelerBody::cast(geometry->body().get()).get() : nullptr;
  return holder ? holder->body() : nullptr;
}

// The distance at the end parameter is the whole length. A curve without an end parameter, or of
// infinite length, counts as 0 and so cannot spoil a sum.
double curveLength(const OdDbCurve* curve)
{
  double end = 0, length = 0;
  if (curve->getEndParam(end) != eOk || curve->getDistAtParam(end, length) != eOk || !std::isfinite(length))
    return 0;
  return length;
}

// Points along a curve from its start to its end.
std::vector<OdGePoint3d> samples(const OdDbCurve* curve)
{
  std::vector<OdGePoint3d> pts;
  double s = 0, e = 0;
  if (curve->getStartParam(s) != eOk || curve->getEndParam(e) != eOk)
    return pts;
  // A straight line is fully described by its two ends, so one step is enough for it.
  const int n = curve->isKindOf(OdDbLine::desc()) ? 1 : kCurveSamples;
  // Running to i = n includes both ends, so 256 steps give 257 points. The steps are equal in
  // parameter, not in length, and a point the curve cannot evaluate is left out.
  for (int i = 0; i <= n; ++i) {
    OdGePoint3d p;
    if (curve->getPointAtParam(s + (e - s) * i / n, p) == eOk)
      pts.push_back(p);
  }
  return pts;
}

// The length of all of a body's edges, each once: a region's perimeter.
double edgeLengths(BODY* body)
{
  ENTITY_LIST edges;
  api_get_edges(body, edges);
  double sum = 0;
  // The cast relies on api_get_edges listing edges and nothing else.
  for (int i = 0; i < edges.count(); ++i)
    sum += static_cast<EDGE*>(edges[i])->length();
  return sum;
}

// Area integrals of a region's contours in the XY plane: area, first and second moments.
struct PlaneMoments
{
  // Sums over the rings added so far, about the origin. sx and sy are centroid times area; ixx
  // integrates y squared and iyy x squared. addRing leaves perimeter alone, since the caller
  // gathers it from the curves.
  double area = 0, sx = 0, sy = 0, ixx = 0, iyy = 0, ixy = 0, perimeter = 0;
  void addRing(std::vector<OdGePoint3d> ring, bool hole)
  {
    // This is twice the signed area, and only its sign is used. The ring must repeat its first
    // point at the end, as no closing segment is added here. It is passed by value, so turning it
    // round leaves the caller's points alone.
    double signedArea = 0;
    for (size_t i = 0; i + 1 < ring.size(); ++i)
      signedArea += ring[i].x * ring[i + 1].y - ring[i + 1].x * ring[i].y;
    // Outlines anticlockwise, holes clockwise.
    if ((signedArea < 0) != hole)
      std::reverse(ring.begin(), ring.end());
    // Each segment adds the signed triangle it forms with the origin, so a hole's clockwise run
    // subtracts. A unit square from (0,0) gives c = 0, 1, 1, 0: area = 2/2 = 1, sx = 2/6 + 1/6 =
    // 0.5 and iyy = 3/12 + 1/12 = 1/3.
    for (size_t i = 0; i + 1 < ring.size(); ++i) {
      const double x0 = ring[i].x, y0 = ring[i].y, x1 = ring[i + 1].x, y1 = ring[i + 1].y;
      const double c = x0 * y1 - x1 * y0;
      area += c / 2;
      sx += (x0 + x1) * c / 6;
      sy += (y0 + y1) * c / 6;
      iyy += (x0 * x0 + x0 * x1 + x1 * x1) * c / 12;
      ixx += (y0 * y0 + y0 * y1 + y1 * y1) * c / 12;
      ixy += (x0 * y1 + 2 * x0 * y0 + 2 * x1 * y1 + x1 * y0) * c / 24;
    }
  }
};

// The closed ring of a contour's curves, end to end.
std::vector<OdGePoint3d> ringOf(const VyContour& contour, double& length)
{
  std::vector<OdGePoint3d> ring;
  for (const OdDbCurvePtr& curve : contour.curves) {
    if (curve.isNull())
      continue;
    // length is added to, not set, so one variable can gather an outline and its holes. It comes
    // from the curve itself and not from the samples, so the sampling does not shorten it.
    length += curveLength(curve.get());
    std::vector<OdGePoint3d> pts = samples(curve.get());
    if (pts.empty())
      continue;
    // Each curve runs on from where the ring stands.
    if (!ring.empty() && ring.back().distanceTo(pts.back()) < ring.back().distanceTo(pts.front()))
      std::reverse(pts.begin(), pts.end());
    // The first point of each later curve is the joint already at the ring's end, so it is
    // skipped.
    ring.insert(ring.end(), pts.begin() + (ring.empty() ? 0 : 1), pts.end());
  }
  // Repeats the first point, as addRing requires. If the last curve already ended there, the extra
  // segment has no length and adds 0 to the sums.
  if (!ring.empty())
    ring.push_back(ring.front());
  return ring;
}

bool regionMoments(CVyImbraModelerExtension* ext, const OdDbRegionPtr& region, PlaneMoments& m)
{
  std::vector<VyRegion> areas;
  if (ext->getAllContoursFromRegion(region, areas) != eOk || areas.empty())
    return false;
  // One region can consist of several separate areas, each with its own holes; all of them go into
  // the same sums.
  for (const VyRegion& a : areas) {
    m.addRing(ringOf(a.outer, m.perimeter), false);
    for (const VyContour& hole : a.holes)
      m.addRing(ringOf(hole, m.perimeter), true);
  }
  return true;
}

void sayExtents(OdEdUserIO* io, const Units& u, const OdGeExtents3d& box, bool withZ)
{
  const OdGePoint3d lo = box.minPoint(), hi = box.maxPoint();
  say(io, QStringLiteral("Bounding box:          X: %1  --  %2").arg(u(lo.x), u(hi.x)));
  say(io, QStringLiteral("                       Y: %1  --  %2").arg(u(lo.y), u(hi.y)));
  if (withZ)
    say(io, QStringLiteral("                       Z: %1  --  %2").arg(u(lo.z), u(hi.z)));
}

void regionReport(OdEdUserIO* io, const Units& u, CVyImbraModelerExtension* ext, const OdDbRegionPtr& region)
{
  OdResult status = eOk;
  // This is the area that gets printed. m.area, from the samples or the kernel, serves as the
  // divisor for the centroid and the radii.
  const double area = ext->getAreaRegion(region, status);
  PlaneMoments m;
  // A sampled area of 0 would make the centroid a division by zero, so it counts as not sampled.
  const bool sampled = regionMoments(ext, region, m) && std::fabs(m.area) > 0;
  // The exact centroid and moments from the kernel where it measures the region.
  mass_props exact;
  BODY* body = bodyOf(region.get());
  const bool measured = body && api_sheet_area_props(body, exact).ok();
  if (status != eOk || (!sampled && !measured)) {
    say(io, QStringLiteral("The modeller gives no properties of this region."));
    return;
  }
  // The kernel's figures replace the sampled ones. For a sheet body the area is read from the
  // volume field. sx and sy are rebuilt as centroid times area, so that the divisions below give
  // the centroid back. moments[1][1] goes to ixx because ixx integrates y squared.
  if (measured) {
    m.area = exact.volume, m.sx = exact.centroid.x * m.area, m.sy = exact.centroid.y * m.area;
    m.ixx = exact.moments[1][1], m.iyy = exact.moments[0][0], m.ixy = exact.moments[0][1];
    m.perimeter = edgeLengths(body);
  }
  OdGeExtents3d box;
  ext->getBBox(OdDbEntityPtr(region.get()), box);
  say(io, QStringLiteral("----------------   REGIONS   ----------------"));
  say(io, QStringLiteral("Area:                    %1").arg(u(area)));
  say(io, QStringLiteral("Perimeter:               %1").arg(u(m.perimeter)));
  sayExtents(io, u, box, false);
  const double cx = m.sx / m.area, cy = m.sy / m.area;
  say(io, QStringLiteral("Centroid:              X: %1").arg(u(cx)));
  say(io, QStringLiteral("                       Y: %1").arg(u(cy)));
  // Only the box's depth in Z is tested, so a region parallel to the XY plane at another height
  // still gets its moments.
  if (box.isValidExtents() && std::fabs(box.maxPoint().z - box.minPoint().z) > 1e-9) {
    say(io, QStringLiteral("The region is not in the XY plane: its moments are not given."));
    return;
  }
  say(io, QStringLiteral("Moments of inertia:    X: %1").arg(u(m.ixx)));
  say(io, QStringLiteral("                       Y: %1").arg(u(m.iyy)));
  say(io, QStringLiteral("Product of inertia:   XY: %1").arg(u(m.ixy)));
  // Rounding could leave a tiny negative quotient; the clamp keeps it out of sqrt.
  say(io, QStringLiteral("Radii of gyration:     X: %1").arg(u(std::sqrt(std::max(0.0, m.ixx / m.area)))));
  say(io, QStringLiteral("                       Y: %1").arg(u(std::sqrt(std::max(0.0, m.iyy / m.area)))));
  // About the centroid, and the directions of the principal axes.
  const double a = m.iyy - m.area * cx * cx, b = m.ixx - m.area * cy * cy, c = m.ixy - m.area * cx * cy;
  const double mean = (a + b) / 2, half = std::hypot((a - b) / 2, c);
  // atan2 yields twice the axis angle and copes with b equal to a, where a plain quotient would
  // divide by zero.
  const double angle = 0.5 * std::atan2(-2 * c, b - a);
  say(io, QStringLiteral("Principal moments and X-Y directions about centroid:"));
  // angle is the direction of the larger moment.
  say(io, QStringLiteral("                       I: %1 along [%2 %3]")
            .arg(u(mean - half), u(std::sin(angle)), u(-std::cos(angle))));
  say(io, QStringLiteral("                       J: %1 along [%2 %3]")
            .arg(u(mean + half), u(std::cos(angle)), u(std::sin(angle))));
}

// The eigenvalues of a symmetric 3 x 3 matrix, ascending, and their unit eigenvectors (columns of
// vectors), by Jacobi rotations; each vector's largest component made positive.
void symmetricEigen(double a[3][3], double values[3], double vectors[3][3])
{
  // Starts from the identity. Each rotation applied to a is applied here too, so the columns end
  // up as the eigenvectors. The caller's matrix a is overwritten along the way.
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      vectors[i][j] = i == j ? 1 : 0;
  for (int sweep = 0; sweep < 50; ++sweep) {
    const double off = std::fabs(a[0][1]) + std::fabs(a[0][2]) + std::fabs(a[1][2]);
    const double scale = std::fabs(a[0][0]) + std::fabs(a[1][1]) + std::fabs(a[2][2]);
    // Done once the off-diagonal part is negligible beside the diagonal; the limit of 50 sweeps
    // ends the loop in any case.
    if (off <= 1e-15 * scale || off == 0)
      break;
    for (int p = 0; p < 2; ++p)
      for (int q = p + 1; q < 3; ++q) {
        // An entry that is 0 needs no rotation, and theta would divide by it.
        if (a[p][q] == 0)
          continue;
        // t is the tangent of the smaller of the two rotations that clear a[p][q], so its size
        // stays within 1. With both diagonal entries 2 and a[p][q] = 1, theta is 0, t is 1, c and
        // sn are 0.7071, and the diagonal entries become 1 and 3.
        const double theta = (a[q][q] - a[p][p]) / (2 * a[p][q]);
        const double t = (theta >= 0 ? 1 : -1) / (std::fabs(theta) + std::sqrt(theta * theta + 1));
        const double c = 1 / std::sqrt(t * t + 1), sn = t * c;
        // Columns p and q are turned first, then rows p and q; a stays symmetric only when both
        // are done. The old pair is saved because the second assignment needs the value that the
        // first one overwrites.
        for (int k = 0; k < 3; ++k) {
          const double akp = a[k][p], akq = a[k][q];
          a[k][p] = c * akp - sn * akq, a[k][q] = sn * akp + c * akq;
        }
        for (int k = 0; k < 3; ++k) {
          const double apk = a[p][k], aqk = a[q][k];
          a[p][k] = c * apk - sn * aqk, a[q][k] = sn * apk + c * aqk;
        }
        for (int k = 0; k < 3; ++k) {
          const double vkp = vectors[k][p], vkq = vectors[k][q];
          vectors[k][p] = c * vkp - sn * vkq, vectors[k][q] = sn * vkp + c * vkq;
        }
      }
  }
  int order[3] = {0, 1, 2};
  // The diagonal now holds the eigenvalues. Only the indices are sorted, so each value can still
  // find its own column in vectors.
  std::sort(order, order + 3, [&](int x, int y) { return a[x][x] < a[y][y]; });
  double sorted[3][3];
  for (int j = 0; j < 3; ++j) {
    values[j] = a[order[j]][order[j]];
    int big = 0;
    // The margin lets the earlier component win when two are equal but for rounding, so the sign
    // chosen below does not hang on the last digit.
    for (int k = 1; k < 3; ++k)
      if (std::fabs(vectors[k][order[j]]) > std::fabs(vectors[big][order[j]]) + 1e-12)
        big = k;
    const double sign = vectors[big][order[j]] < 0 ? -1 : 1;
    for (int k = 0; k < 3; ++k)
      sorted[k][j] = sign * vectors[k][order[j]] + 0.0; // no -0
  }
  // The columns are read in permuted order, so writing them straight into vectors would overwrite
  // some still to be read; hence the separate array.
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      vectors[i][j] = sorted[i][j];
}

void solidReport(OdEdUserIO* io, const Units& u, CVyImbraModelerExtension* ext, const OdDb3dSolidPtr& solid)
{
  BODY* body = nullptr;
  ext->getSpaBody(solid, body);
  mass_props props;
  // A missing body becomes a failed outcome, so the one test below covers it along with a failure
  // of the kernel.
  const outcome o = body ? api_body_mass_props(body, props) : outcome(ACIS_NULL_ENTITY);
  const double volume = ext->getVolume(solid);
  bool found = false;
  const OdGePoint3d c = ext->getCentroid(solid, found);
  // Written as !(volume > 0) so that NaN is refused too; everything below may then divide by
  // volume.
  if (!o.ok() || !found || !(volume > 0)) {
    say(io, QStringLiteral("The modeller gives no properties of this solid%1.")
              .arg(o.ok() ? QString() : QStringLiteral(": ") + QString::fromStdString(o.error_text())));
    return;
  }
  OdGeExtents3d box;
  ext->getBBox(OdDbEntityPtr(solid.get()), box);
  const double(&s)[3][3] = props.moments;
  say(io, QStringLiteral("----------------   SOLIDS    ----------------"));
  // Mass equals volume, which amounts to a density of 1.
  say(io, QStringLiteral("Mass:                    %1").arg(u(volume)));
  say(io, QStringLiteral("Volume:                  %1").arg(u(volume)));
  sayExtents(io, u, box, true);
  say(io, QStringLiteral("Centroid:              X: %1").arg(u(c.x)));
  say(io, QStringLiteral("                       Y: %1").arg(u(c.y)));
  say(io, QStringLiteral("                       Z: %1").arg(u(c.z)));
  // s holds the integrals of the coordinate products about the origin, so the moment about X is
  // the y squared term plus the z squared term.
  const double ix = s[1][1] + s[2][2], iy = s[0][0] + s[2][2], iz = s[0][0] + s[1][1];
  say(io, QStringLiteral("Moments of inertia:    X: %1").arg(u(ix)));
  say(io, QStringLiteral("                       Y: %1").arg(u(iy)));
  say(io, QStringLiteral("                       Z: %1").arg(u(iz)));
  say(io, QStringLiteral("Products of inertia:  XY: %1").arg(u(s[0][1])));
  say(io, QStringLiteral("                      YZ: %1").arg(u(s[1][2])));
  say(io, QStringLiteral("                      ZX: %1").arg(u(s[2][0])));
  say(io, QStringLiteral("Radii of gyration:     X: %1").arg(u(std::sqrt(std::max(0.0, ix / volume)))));
  say(io, QStringLiteral("                       Y: %1").arg(u(std::sqrt(std::max(0.0, iy / volume)))));
  say(io, QStringLiteral("                       Z: %1").arg(u(std::sqrt(std::max(0.0, iz / volume)))));
  // The inertia tensor about the centroid, its principal moments and their axes.
  const double at[3] = {c.x, c.y, c.z};
  double central[3][3];
  // Parallel axis shift to the centroid. A unit cube with one corner at the origin has s[0][0] =
  // 1/3 and its centroid at 0.5, so central[0][0] = 1/3 - 1/4 = 1/12.
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      central[i][j] = s[i][j] - volume * at[i] * at[j];
  // The inertia tensor is the trace on the diagonal minus the central matrix. For that cube the
  // trace is 3/12, so each diagonal entry is 3/12 - 1/12 = 1/6 and the others are 0.
  const double trace = central[0][0] + central[1][1] + central[2][2];
  double tensor[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      tensor[i][j] = (i == j ? trace : 0) - central[i][j];
  double moments[3], axes[3][3];
  // tensor is overwritten here and not needed afterwards. The axes come back as columns, which is
  // why the lines below read axes[0][j], axes[1][j] and axes[2][j] for one direction.
  symmetricEigen(tensor, moments, axes);
  say(io, QStringLiteral("Principal moments and X-Y-Z directions about centroid:"));
  const char* const names[3] = {"I", "J", "K"};
  // Anything that would round to zero at four decimals is set to 0, so "-0.0000" is not printed.
  auto component = [](double v) { return QString::number(std::fabs(v) < 5e-5 ? 0.0 : v, 'f', 4); };
  for (int j = 0; j < 3; ++j)
    say(io, QStringLiteral("                 %1: %2 along [%3 %4 %5]")
              .arg(QLatin1String(names[j]), u(moments[j]), component(axes[0][j]), component(axes[1][j]),
                   component(axes[2][j])));
}

// On null the user has already been told, so callers simply return RTERROR.
CVyImbraModelerExtension* modellerOr(OdEdUserIO* io)
{
  CVyImbraModelerExtension* ext = GetVyImbraModelerExtension();
  if (!ext)
    say(io, QStringLiteral("The solid modeller is not loaded."));
  return ext;
}

// A real the user typed: finite and within the bound, or asked again (a script ends there).
bool askNumber(OdEdCommandContext* context, OdEdUserIO* io, const OdString& prompt, double fallback, double low,
               double high, bool nonZero, const QString& rule, double& value)
{
  // The loop is left only with a valid value or by refuse not returning, so the result is never
  // false. NaN and infinities fail the isfinite test whatever the bounds are.
  for (;;) {
    value = io->getReal(prompt, 0, fallback);
    if (std::isfinite(value) && value >= low && value <= high && (!nonZero || value != 0.0))
      return true;
    refuse(context, io, rule);
  }
}

// What the automation helper's 3D commands start from: the command's input, drawing, document
// and helper, and the objects picked. ok is false when the command cannot run (result RTERROR)
// or nothing was picked (RTNORM).
struct Start
{
  // Extrude, Revolve and Loft take this struct apart with structured bindings, which go by
  // position: a member added, removed or moved here must be matched in all three.
  OdEdUserIO* io = nullptr;
  OdDbDatabase* db = nullptr;
  CVyDocument* document = nullptr;
  CVyVLAPIHelper* helper = nullptr;
  std::vector<OdDbObjectId> ids;
  bool ok = false;
  int result = RTERROR;
};

Start startWith(OdEdCommandContext* context, const wchar_t* prompt)
{
  Start s;
  s.io = context ? context->userIO() : nullptr;
  s.db = databaseOf(context);
  s.document = documentOf(context);
  s.helper = GetVyVLAPIHelper();
  // Returning here leaves result at RTERROR. Past this point only an empty pick can stop the
  // command, and that counts as an ordinary end, RTNORM.
  if (!s.io || !s.db || !s.helper)
    return s;
  s.ids = selected(s.io, prompt);
  s.result = RTNORM;
  s.ok = !s.ids.empty();
  return s;
}

// A loop's curves as the user knows them: their kinds and handles.
QString loopName(const std::vector<std::pair<OdDbObjectId, OdDbCurvePtr>>& curves)
{
  QStringList names;
  for (const auto& [id, curve] : curves) {
    const char* kind = curve->isKindOf(OdDbPolyline::desc())  ? "polyline"
                       : curve->isKindOf(OdDbLine::desc())    ? "line"
                       : curve->isKindOf(OdDbArc::desc())     ? "arc"
                       : curve->isKindOf(OdDbCircle::desc())  ? "circle"
                       : curve->isKindOf(OdDbEllipse::desc()) ? "ellipse"
                       : curve->isKindOf(OdDbSpline::desc())  ? "spline"
                                                              : "curve";
    // The handle tells apart several curves of the same kind.
    names << QStringLiteral("%1 %2").arg(QLatin1String(kind),
                                         QString::fromStdWString(id.getHandle().ascii().c_str()));
  }
  return names.join(QStringLiteral(", "));
}

// Ends of a curve, for joining loops.
bool endsOf(const OdDbCurve* curve, OdGePoint3d& s, OdGePoint3d& e)
{
  // False when either end is missing, in which case REGION rejects the curve.
  return curve->getStartPoint(s) == eOk && curve->getEndPoint(e) == eOk;
}
} // namespace

// ---- REGION ------------------------------------------------------------------------------------
int Region(OdEdCommandContext* context)
{
  OdEdUserIO* io = context ? context->userIO() : nullptr;
  OdDbDatabase* db = databaseOf(context);
  if (!io || !db)
    return RTERROR;
  // Checked before the selection, so that nobody picks curves for a modeller that is not there.
  CVyImbraModelerExtension* ext = modellerOr(io);
  if (!ext)
    return RTERROR;
  const std::vector<OdDbObjectId> ids = selected(io, L"Select objects: ");
  if (ids.empty())
    return RTNORM;
  // Opened once, after the selection: making the regions and erasing their curves share the step,
  // and an empty selection opens none.
  openUndoStep(db);
  struct Piece
  {
    OdDbObjectId id;
    OdDbCurvePtr curve;
    OdGePoint3d start, end;
    // Set as soon as a loop or chain takes the piece, so that no curve lands in two of them.
    bool used = false;
  };
  std::vector<Piece> open;
  std::vector<std::vector<size_t>> loops;
  std::vector<Piece> pieces;
  int rejected = 0;
  for (const OdDbObjectId& id : ids) {
    OdDbCurvePtr curve = OdDbCurve::cast(id.openObject());
    OdGePoint3d s, e;
    // Objects that are not curves, and curves without both ends, are only counted here and
    // reported in the summary.
    if (curve.isNull() || !endsOf(curve.get(), s, e)) {
      ++rejected;
      continue;
    }
    pieces.push_back(Piece{id, curve, s, e});
  }
  // Closed curves are loops of their own; open ones join end to end.
  for (size_t i = 0; i < pieces.size(); ++i)
    if (pieces[i].curve->isClosed() || pieces[i].start.distanceTo(pieces[i].end) <= kJoinTol) {
      // Marked as used so that the chaining below passes over it.
      pieces[i].used = true;
      loops.push_back({i});
    }
  for (size_t seed = 0; seed < pieces.size(); ++seed) {
    if (pieces[seed].used)
      continue;
    pieces[seed].used = true;
    std::vector<size_t> chain{seed};
    // head and tail are the chain's free ends. With lines AB, CB and CA, the seed AB gives head A
    // and tail B; CB touches B with its end, so tail becomes C; CA then carries tail to A, which
    // meets head and closes the loop.
    OdGePoint3d head = pieces[seed].start, tail = pieces[seed].end;
    // The passes repeat as long as one of them added a piece, because a piece that did not fit
    // earlier may fit an end that has since moved.
    for (bool grew = true; grew && head.distanceTo(tail) > kJoinTol;) {
      grew = false;
      for (size_t i = 0; i < pieces.size(); ++i) {
        Piece& p = pieces[i];
        if (p.used)
          continue;
        if (p.start.distanceTo(tail) <= kJoinTol || p.end.distanceTo(tail) <= kJoinTol) {
          // The new free end is the one that did not touch, so curves may run in either direction.
          tail = p.start.distanceTo(tail) <= kJoinTol ? p.end : p.start;
          chain.push_back(i);
        } else if (p.start.distanceTo(head) <= kJoinTol || p.end.distanceTo(head) <= kJoinTol) {
          // Pieces that meet the head go in at the front, which keeps the chain in order along the
          // loop.
          head = p.start.distanceTo(head) <= kJoinTol ? p.end : p.start;
          chain.insert(chain.begin(), i);
        } else {
          continue;
        }
        p.used = grew = true;
        // Stops as soon as the loop closes; otherwise further curves that touch the closing point
        // would be drawn into it.
        if (head.distanceTo(tail) <= kJoinTol)
          break;
      }
    }
    // A chain of one is an open curve here, as the closed ones were taken out above. Every curve
    // of a chain that stays open counts as rejected.
    if (chain.size() > 1 && head.distanceTo(tail) <= kJoinTol) {
      loops.push_back(chain);
    } else {
      rejected += int(chain.size());
      std::vector<std::pair<OdDbObjectId, OdDbCurvePtr>> named;
      for (size_t i : chain)
        named.emplace_back(pieces[i].id, pieces[i].curve);
      say(io, QStringLiteral("The loop of %1 does not close.").arg(loopName(named)));
    }
  }

  int made = 0;
  std::vector<OdDbObjectId> usedUp;
  for (const std::vector<size_t>& loop : loops) {
    OdArray<OdRxObjectPtr> curves;
    // The modeller gets copies, so the originals are unchanged if the region fails and can still
    // be named in the message.
    for (size_t i : loop)
      curves.push_back(OdRxObjectPtr(pieces[i].curve->clone()));
    OdDbRegionPtr region;
    bool ok = false;
    // Cleared for each loop, so that a reason given below belongs to this loop and not to the one
    // before.
    api_clear_global_error();
    try {
      ok = ext->regionFromCurves(curves, region) && !region.isNull();
    } catch (const OdError&) {
      // A throw counts as a failure of this loop alone; the remaining loops are still tried.
      ok = false;
    }
    if (!ok) {
      std::vector<std::pair<OdDbObjectId, OdDbCurvePtr>> named;
      for (size_t i : loop)
        named.emplace_back(pieces[i].id, pieces[i].curve);
      const QString reason = modellerReason();
      say(io, QStringLiteral("The loop of %1 was not made a region%2.")
                .arg(loopName(named), reason.isEmpty() ? QString() : QStringLiteral(": ") + reason));
      continue;
    }
    // The region takes its layer, colour and other common properties from the loop's first curve.
    region->setPropertiesFrom(pieces[loop.front()].curve.get());
    if (addToSpace(db, region).isNull())
      continue;
    ++made;
    // Only curves whose region has reached the drawing are listed for erasing.
    for (size_t i : loop)
      usedUp.push_back(pieces[i].id);
  }
  // Erasing waits until all loops are done, since the curves are read for cloning and naming until
  // then.
  if (deleteSources(db))
    for (const OdDbObjectId& id : usedUp)
      if (OdDbEntityPtr e = OdDbEntity::cast(id.openObject(OdDb::kForWrite)))
        e->erase();
  say(io, plural(int(loops.size()), QStringLiteral("loop extracted."), QStringLiteral("loops extracted.")));
  say(io, plural(made, QStringLiteral("region created."), QStringLiteral("regions created.")));
  if (rejected > 0)
    say(io, plural(rejected, QStringLiteral("object is not part of a closed loop and was skipped."),
                   QStringLiteral("objects are not part of a closed loop and were skipped.")));
  if (made < int(loops.size()))
    say(io, plural(int(loops.size()) - made, QStringLiteral("loop could not be made into a region."),
                   QStringLiteral("loops could not be made into regions.")));
  return RTNORM;
}

// ---- AREA --------------------------------------------------------------------------------------
namespace
{
// The area and perimeter of one selected object; false with the reason.
bool objectArea(CVyImbraModelerExtension* ext, const OdDbObjectId& id, double& area, double& perimeter,
                QString& why)
{
  OdDbObjectPtr object = id.openObject();
  if (OdDbRegionPtr region = OdDbRegion::cast(object)) {
    OdResult status = eOk;
    area = ext ? ext->getAreaRegion(region, status) : 0;
    PlaneMoments m;
    // The lengths of the body's edges are preferred. A region without a body falls through to its
    // contours, and without ext the area is just 0 and the next test refuses it.
    if (BODY* body = bodyOf(region.get()); ext && status == eOk && body) {
      perimeter = edgeLengths(body);
      return true;
    }
    // The order of the tests matters: regionMoments uses ext and runs only when ext exists and the
    // area was obtained.
    if (!ext || status != eOk || !regionMoments(ext, region, m)) {
      why = QStringLiteral("The modeller gives no area of this region.");
      return false;
    }
    perimeter = m.perimeter;
    return true;
  }
  if (OdDbCurvePtr curve = OdDbCurve::cast(object)) {
    if (curve->getArea(area) != eOk || !std::isfinite(area)) {
      why = QStringLiteral("That object has no area.");
      return false;
    }
    // The sign is dropped, so that the way a curve runs cannot turn an added area into a
    // subtracted one.
    area = std::fabs(area);
    perimeter = curveLength(curve.get());
    return true;
  }
  why = object.isNull() ? QStringLiteral("Nothing selected.")
                        : QStringLiteral("Select a closed curve or a region: a %1 has no area.")
                            .arg(QString::fromStdWString(object->isA()->dxfName().c_str()));
  return false;
}
} // namespace

int Area(OdEdCommandContext* context)
{
  OdEdUserIO* io = context ? context->userIO() : nullptr;
  OdDbDatabase* db = databaseOf(context);
  if (!io || !db)
    return RTERROR;
  const Units u(db);
  auto* requests = dynamic_cast<CVyPointRequests*>(io);
  // May be null. Curves and picked points are still measured without the modeller, and objectArea
  // then refuses only regions.
  CVyImbraModelerExtension* ext = GetVyImbraModelerExtension();
  // 0 single, 1 adding, -1 subtracting.
  int mode = 0;
  // Lasts for the whole command: changing between Add and Subtract does not reset it.
  double total = 0;
  CVyDatabase* drawing = dynamic_cast<CVyDatabase*>(db);
  // AREA keeps the last area, or the total while adding or subtracting; PERIMETER the last perimeter.
  auto report = [&](double area, double perimeter) {
    say(io, QStringLiteral("Area = %1, Perimeter = %2").arg(u(area), u(perimeter)));
    if (mode != 0) {
      // mode doubles as the sign. Adding 10 and then subtracting 4 makes the total 10 and then 6;
      // AREA ends as 6, while PERIMETER holds that of the second object alone.
      total += mode * area;
      say(io, QStringLiteral("Total area = %1").arg(u(total)));
    }
    if (drawing)
      drawing->setAREA(mode != 0 ? total : area), drawing->setPERIMETER(perimeter);
  };
  for (;;) {
    const OdString prompt = mode == 0    ? OdString(L"Specify first corner point or [Object/Add/Subtract] <Object>: ")
                            : mode == 1  ? OdString(L"(ADD mode) Specify first corner point or [Object/Subtract]: ")
                                         : OdString(L"(SUBTRACT mode) Specify first corner point or [Object/Add]: ");
    OdGePoint3d first;
    int keyword = -1;
    bool gotPoint = false;
    try {
      gotPoint = pointOrEmpty(io, requests, prompt, nullptr, OdString(L"Object Add Subtract"), first);
    } catch (const OdEdKeyword& k) {
      // The index follows the order of the keyword list above: 0 is Object, 1 Add and 2 Subtract.
      keyword = k.keywordIndex();
    }
    if (!gotPoint && keyword < 0) {
      if (mode != 0)
        return RTNORM; // Enter ends adding and subtracting
      keyword = 0;      // <Object>
    }
    if (keyword == 1 || keyword == 2) {
      mode = keyword == 1 ? 1 : -1;
      continue;
    }
    if (keyword == 0) {
      // One object a pick; adding or subtracting, picks until Enter.
      for (;;) {
        const std::vector<OdDbObjectId> ids =
          selected(io,
                   mode == 0   ? L"Select objects: "
                   : mode == 1 ? L"(ADD mode) Select objects: "
                               : L"(SUBTRACT mode) Select objects: ",
                   OdEd::kSelSinglePass);
        // An empty pick ends only the picking. While adding or subtracting, the corner prompt
        // comes back, and Enter there ends the command.
        if (ids.empty())
          break;
        double area = 0, perimeter = 0;
        QString why;
        if (objectArea(ext, ids.front(), area, perimeter, why))
          report(area, perimeter);
        else
          say(io, why);
        // A single measurement ends after one pick, whether or not the object had an area.
        if (mode == 0)
          return RTNORM;
      }
      if (mode == 0)
        return RTNORM;
      continue;
    }
    // Points until Enter: the polygon through them, closed.
    std::vector<OdGePoint3d> pts{first};
    OdGePoint3d next;
    // The base point's address is taken anew on each turn, because push_back may move the stored
    // points.
    while (pointOrEmpty(io, requests, L"Specify next point or press ENTER for total: ", &pts.back(),
                        OdString::kEmpty, next)) {
      if (!std::isfinite(next.x) || !std::isfinite(next.y) || !std::isfinite(next.z)) {
        say(io, QStringLiteral("The point must be finite."));
        continue;
      }
      pts.push_back(next);
    }
    // The modulo joins the last point to the first, which closes the polygon. (0,0), (4,0), (4,3),
    // (0,3) give twice = 0 + 12 + 12 + 0 = 24, so the area is 12, and the perimeter is 4 + 3 + 4 +
    // 3 = 14. Only x and y enter the area, while the distances count z as well.
    double twice = 0, perimeter = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
      const OdGePoint3d& a = pts[i];
      const OdGePoint3d& b = pts[(i + 1) % pts.size()];
      twice += a.x * b.y - b.x * a.y;
      perimeter += a.distanceTo(b);
    }
    // Too few points are refused before report runs, so the total and the drawing variables keep
    // their values.
    if (pts.size() < 3)
      say(io, QStringLiteral("An area needs three points or more."));
    else
      report(std::fabs(twice) / 2, perimeter);
    if (mode == 0)
      return RTNORM;
  }
}

// ---- MASSPROP ----------------------------------------------------------------------------------
int MassProp(OdEdCommandContext* context)
{
  OdEdUserIO* io = context ? context->userIO() : nullptr;
  OdDbDatabase* db = databaseOf(context);
  if (!io || !db)
    return RTERROR;
  CVyImbraModelerExtension* ext = modellerOr(io);
  if (!ext)
    return RTERROR;
  const Units u(db);
  const std::vector<OdDbObjectId> ids = selected(io, L"Select objects: ");
  int reported = 0, other = 0;
  for (const OdDbObjectId& id : ids) {
    OdDbObjectPtr object = id.openObject();
    if (OdDbRegionPtr region = OdDbRegion::cast(object)) {
      regionReport(io, u, ext, region);
      ++reported;
    } else if (OdDb3dSolidPtr solid = OdDb3dSolid::cast(object)) {
      solidReport(io, u, ext, solid);
      ++reported;
    } else {
      ++other;
    }
  }
  if (other > 0)
    say(io, plural(other, QStringLiteral("object is not a solid or a region and was skipped."),
                   QStringLiteral("objects are not solids or regions and were skipped.")));
  // An empty selection ends without a word; this line is for a selection in which nothing could be
  // measured.
  if (reported == 0 && !ids.empty())
    say(io, QStringLiteral("Select solids or regions."));
  return RTNORM;
}

// ---- EXTRUDE -----------------------------------------------------------------------------------
int Extrude(OdEdCommandContext* context)
{
  Start start = startWith(context, L"Select objects to extrude: ");
  if (!start.ok)
    return start.result;
  // These are references into start, named in the order of its members. ok and result are listed
  // because a structured binding has to name every member.
  auto& [io, db, document, helper, ids, ok, result] = start;
  double taper = 0; // degrees
  double height = 0;
  OdDbObjectId path;
  for (;;) {
    try {
      // A keyword arrives as an exception, with index 0 for Path and 1 for Taper. The default
      // height of 0 is refused below, so Enter alone does not extrude.
      height = io->getDist(L"Specify height of extrusion or [Path/Taper angle]: ", 0, 0.0, L"Path Taper");
    } catch (const OdEdKeyword& k) {
      if (k.keywordIndex() == 0) {
        const std::vector<OdDbObjectId> picked = selected(io, L"Select extrusion path: ");
        if (picked.empty())
          return RTNORM;
        path = picked.front();
        if (std::find(ids.begin(), ids.end(), path) != ids.end()) {
          say(io, QStringLiteral("The path cannot be one of the profiles."));
          return RTERROR;
        }
        if (OdDbCurve::cast(path.openObject()).isNull()) {
          say(io, QStringLiteral("The path must be a curve."));
          return RTERROR;
        }
        // With a path no height is needed; from here on, path being set decides which helper call
        // is made.
        break;
      }
      // The fallback is passed by value, so the earlier taper stays on offer while replies are
      // written into taper. Afterwards the height is asked again.
      askNumber(context, io, odText(QStringLiteral("Specify angle of taper for extrusion <%1>: ").arg(taper)),
                taper, -89.999, 89.999, false,
                QStringLiteral("The taper angle must be a number of degrees between -90 and 90."), taper);
      continue;
    }
    // A negative height passes; only 0, values that are not finite and sizes above 1e10 are
    // refused.
    if (std::isfinite(height) && height != 0.0 && std::fabs(height) <= 1e10)
      break;
    refuse(context, io, QStringLiteral("The height must be a nonzero number."));
  }
  openUndoStep(db);
  api_clear_global_error();
  bool created = false;
  // The user types degrees and the helper is given radians: 15 becomes 0.2618.
  const double taperRadians = taper * kPi / 180;
  CVyDatabase* cdb = dynamic_cast<CVyDatabase*>(db);
  const OdRxObjectPtrArray made =
    path.isNull()
      ? helper->ExtrudeEntitiesByHeight(document, cdb, asArray(ids), height, taperRadians, false, created)
      : helper->ExtrudeEntitiesByPath(document, cdb, asArray(ids), path, taperRadians, 0.0, created);
  const int added = addAll(db, made);
  // Success needs both the helper's flag and at least one entity that was really added to the
  // space.
  if (!created || added == 0) {
    const QString reason = modellerReason();
    // The modeller's own reason comes first. Failing that, the message follows from the options
    // used, taper before path.
    if (!reason.isEmpty())
      say(io, QStringLiteral("No solid was made: %1.").arg(reason));
    else if (taper != 0.0)
      say(io, QStringLiteral("No solid was made: the modeller cannot taper the selected profiles."));
    else if (!path.isNull())
      say(io, QStringLiteral("No solid was made: the modeller cannot sweep the selected profiles along that "
                             "path."));
    else
      say(io, QStringLiteral("No solid was made: select closed planar curves or regions that do not cross "
                             "themselves."));
    return RTERROR;
  }
  say(io, plural(added, QStringLiteral("solid created."), QStringLiteral("solids created.")));
  // Compares the solids with the objects picked: 3 picked and 2 solids added report 1 object not
  // extruded.
  if (added < int(ids.size()))
    say(io, plural(int(ids.size()) - added, QStringLiteral("object was not extruded."),
                   QStringLiteral("objects were not extruded.")));
  return RTNORM;
}

// ---- REVOLVE -----------------------------------------------------------------------------------
int Revolve(OdEdCommandContext* context)
{
  Start start = startWith(context, L"Select objects to revolve: ");
  if (!start.ok)
    return start.result;
  auto& [io, db, document, helper, ids, ok, result] = start;
  const OdGePoint3d from = io->getPoint(L"Specify axis start point: ");
  const OdGePoint3d to = io->getPoint(L"Specify axis endpoint: ", 0, &from);
  // A NaN distance passes the first test, as comparisons with NaN are false, so isfinite is needed
  // to stop it.
  if (from.distanceTo(to) < 1e-10 || !std::isfinite(from.distanceTo(to))) {
    say(io, QStringLiteral("The axis needs two different points."));
    return RTERROR;
  }
  double angle = 360;
  askNumber(context, io, L"Specify angle of revolution <360>: ", 360, -360, 360, true,
            QStringLiteral("The angle must be a nonzero number of degrees between -360 and 360."), angle);
  openUndoStep(db);
  api_clear_global_error();
  // The axis is given as the point from and the direction to - from, and the angle in radians.
  const OdRxObjectPtrArray made = helper->RevolveEntities(document, dynamic_cast<CVyDatabase*>(db), asArray(ids), from,
                                                          to - from, angle * kPi / 180, false);
  const int added = addAll(db, made);
  // The helper returns no success flag here, so the number of solids added decides.
  if (added == 0) {
    const QString reason = modellerReason();
    say(io, reason.isEmpty() ? QStringLiteral("No solid was made: the modeller cannot revolve the selected profiles.")
                             : QStringLiteral("No solid was made: %1.").arg(reason));
    return RTERROR;
  }
  say(io, plural(added, QStringLiteral("solid created."), QStringLiteral("solids created.")));
  return RTNORM;
}

// ---- LOFT --------------------------------------------------------------------------------------
int Loft(OdEdCommandContext* context)
{
  Start start = startWith(context, L"Select cross sections in lofting order: ");
  if (!start.ok)
    return start.result;
  auto& [io, db, document, helper, sections, ok, result] = start;
  // sections is Start's ids under another name, in the order of the selection.
  if (sections.size() < 2) {
    say(io, QStringLiteral("A loft needs two cross sections or more."));
    return RTERROR;
  }
  // 0 is Guides, 1 Path and 2 Cross, the default; -1 is treated like 2 below.
  const int option = io->getKeyword(L"Enter an option [Guides/Path/Cross sections only] <Cross sections only>: ",
                                    L"Guides Path Cross", 2);
  std::vector<OdDbObjectId> more;
  if (option == 0)
    more = selected(io, L"Select guide curves: ");
  else if (option == 1)
    more = selected(io, L"Select path curve: ");
  if (option != 2 && option != -1 && more.empty())
    return RTNORM;
  // The curves are asked for before the option is refused, so a script's answer to that prompt is
  // used up with it.
  if (option == 0 || option == 1) {
    say(io, QStringLiteral("No solid was made: the modeller lofts through cross sections only, not along guides "
                           "or a path."));
    return RTERROR;
  }
  openUndoStep(db);
  api_clear_global_error();
  bool created = false;
  // At this point option is 2 or -1 and more is empty, as the two other options have returned
  // above.
  const OdDbEntityPtr made = helper->LoftEntities(
    document, dynamic_cast<CVyDatabase*>(db), asArray(sections), asArray(more), 1, 0, option == 2 || option == -1,
    0.0, 0.0, 0.0, 0.0, false, option == 1, created);
  if (!created || made.isNull() || addToSpace(db, made).isNull()) {
    const QString reason = modellerReason();
    say(io, reason.isEmpty() ? QStringLiteral("No solid was made: the modeller lofts closed cross sections of "
                                              "straight edges with equal corner counts.")
                             : QStringLiteral("No solid was made: %1.").arg(reason));
    return RTERROR;
  }
  say(io, QStringLiteral("1 solid created."));
  return RTNORM;
}

// ---- SLICE -------------------------------------------------------------------------------------
int Slice(OdEdCommandContext* context)
{
  OdEdUserIO* io = context ? context->userIO() : nullptr;
  OdDbDatabase* db = databaseOf(context);
  CVyVLAPIHelper* helper = GetVyVLAPIHelper();
  if (!io || !db || !helper)
    return RTERROR;
  std::vector<OdDbObjectId> solids;
  // Objects that are not solids drop out without a message; the command ends early only when no
  // solid is left.
  for (const OdDbObjectId& id : selected(io, L"Select objects to slice: "))
    if (!OdDb3dSolid::cast(id.openObject()).isNull())
      solids.push_back(id);
  if (solids.empty()) {
    say(io, QStringLiteral("No solids selected."));
    return RTNORM;
  }
  const int by = io->getKeyword(L"Specify slicing plane by [XY/YZ/ZX/3points] <3points>: ", L"XY YZ ZX 3points", 3);
  OdGePlane plane;
  // 0 to 2 index both the prompts and the normals below, so the three lists must keep the same
  // order. Any other value takes the three points.
  if (by >= 0 && by <= 2) {
    static const wchar_t* const kPrompts[3] = {L"Specify a point on the XY-plane <0,0,0>: ",
                                               L"Specify a point on the YZ-plane <0,0,0>: ",
                                               L"Specify a point on the ZX-plane <0,0,0>: "};
    // The normal is the axis that the plane's name lacks: Z for XY, X for YZ and Y for ZX.
    const OdGeVector3d normals[3] = {OdGeVector3d::kZAxis, OdGeVector3d::kXAxis, OdGeVector3d::kYAxis};
    OdGePoint3d p;
    // Enter takes the origin, as the prompt offers.
    if (!pointOrEmpty(io, dynamic_cast<CVyPointRequests*>(io), kPrompts[by], nullptr, OdString::kEmpty, p))
      p = OdGePoint3d::kOrigin;
    plane.set(p, normals[by]);
  } else {
    const OdGePoint3d a = io->getPoint(L"Specify first point on plane: ");
    const OdGePoint3d b = io->getPoint(L"Specify second point on plane: ", 0, &a);
    const OdGePoint3d c = io->getPoint(L"Specify third point on plane: ", 0, &b);
    // The cross product is normal to the plane, and its length falls to 0 when the points lie on
    // one line. (0,0,0), (1,0,0) and (0,1,0) give (0,0,1). The test is written as !(length >
    // 1e-12) so that NaN is refused too.
    const OdGeVector3d n = (b - a).crossProduct(c - a);
    if (!(n.length() > 1e-12) || !std::isfinite(n.length())) {
      say(io, QStringLiteral("The three points lie on one line: they make no plane."));
      return RTERROR;
    }
    plane.set(a, n.normal());
  }
  bool both = false;
  OdGePoint3d side;
  try {
    // Enter keeps both sides, and so does the keyword, which arrives as an exception. side holds a
    // picked point only when both is false.
    both = !pointOrEmpty(io, dynamic_cast<CVyPointRequests*>(io),
                         L"Specify a point on desired side or [keep Both sides] <Both>: ", nullptr, L"Both", side);
  } catch (const OdEdKeyword&) {
    both = true;
  }
  openUndoStep(db);
  api_clear_global_error();
  const OdRxObjectPtrArray result = helper->SliceEntities(asArray(solids), OdDbObjectId(), plane, both, side);
  if (result.isEmpty()) {
    const QString reason = modellerReason();
    say(io, reason.isEmpty() ? QStringLiteral("The solids were not sliced: the plane does not pass through them.")
                             : QStringLiteral("The solids were not sliced: %1.").arg(reason));
    return RTERROR;
  }
  // addAll passes over pieces that are in the drawing already and appends only the new ones.
  addAll(db, result);
  return RTNORM;
}

// ---- UNION, SUBTRACT, INTERSECT ----------------------------------------------------------------
namespace
{
// Anything but UNION and SUBTRACTION reads as intersected, which fits the three operations the
// commands pass.
const char* verbOf(BOOL_TYPE op)
{
  return op == UNION ? "united" : op == SUBTRACTION ? "subtracted" : "intersected";
}

// Solids and regions of the selection, each kind apart; the rest counted.
struct Operands
{
  std::vector<OdDbObjectId> solids, regions;
  int other = 0;
};

Operands operandsOf(const std::vector<OdDbObjectId>& ids)
{
  // The order of the selection is kept within each kind; it matters because the first of a list
  // becomes the blank that survives.
  Operands o;
  for (const OdDbObjectId& id : ids) {
    OdDbObjectPtr object = id.openObject();
    if (!OdDb3dSolid::cast(object).isNull())
      o.solids.push_back(id);
    else if (!OdDbRegion::cast(object).isNull())
      o.regions.push_back(id);
    else
      ++o.other;
  }
  return o;
}

// The blank's body combined with each tool's, on copies; the blank takes the result and the tools
// go only when every step worked. False, with the modeller's reason, leaves all as they were.
bool combine(OdDbDatabase* db, OdEdUserIO* io, const OdDbObjectId& blankId, const std::vector<OdDbObjectId>& tools,
             BOOL_TYPE op)
{
  OdDbEntityPtr blank = OdDbEntity::cast(blankId.openObject(OdDb::kForWrite));
  BODY* source = bodyOf(blank.get());
  BODY* result = nullptr;
  if (!source || !api_copy_body(source, result).ok()) {
    say(io, QStringLiteral("The objects were not %1: the object has no body of the modeller.").arg(verbOf(op)));
    return false;
  }
  for (const OdDbObjectId& id : tools) {
    OdDbEntityPtr tool = OdDbEntity::cast(id.openObject());
    BODY* toolBody = bodyOf(tool.get());
    BODY* copy = nullptr;
    outcome o = toolBody ? api_copy_body(toolBody, copy) : outcome(ACIS_NULL_ENTITY);
    // The tool goes first and the blank second; the blank takes the outcome, so result gathers one
    // tool after another. A successful call uses up the tool's copy, and after a failure both
    // copies are deleted here.
    if (o.ok())
      o = api_boolean(copy, result, op);
    if (!o.ok()) {
      if (copy)
        api_del_entity(copy);
      api_del_entity(result);
      say(io, QStringLiteral("The objects were not %1: %2.").arg(verbOf(op), QString::fromStdString(o.error_text())));
      return false;
    }
  }
  // A body with neither lump nor wire is empty, as when a tool covers the whole blank or two
  // solids do not meet. The blank is then erased instead of staying without geometry.
  if (!result->lump() && !result->wire()) {
    api_del_entity(result);
    say(io, QStringLiteral("Nothing is left of the object: it was deleted."));
    blank->erase();
  } else {
    // From here on the entity holds result, so it is not deleted on this path.
    OdDbModelerGeometry::cast(blank)->setBody(OdModelerBody::wrap(result));
  }
  // Reached only when every tool went through, also when nothing was left of the blank. The tools
  // were opened just for reading above and are opened for writing only now.
  for (const OdDbObjectId& id : tools)
    if (OdDbEntityPtr tool = OdDbEntity::cast(id.openObject(OdDb::kForWrite)))
      tool->erase();
  (void)db;
  return true;
}

// UNION and INTERSECT: every solid into the first, every region into the first.
int combineSelected(OdEdCommandContext* context, BOOL_TYPE op)
{
  OdEdUserIO* io = context ? context->userIO() : nullptr;
  OdDbDatabase* db = databaseOf(context);
  if (!io || !db)
    return RTERROR;
  const Operands o = operandsOf(selected(io, L"Select objects: "));
  if (o.other > 0)
    say(io, plural(o.other, QStringLiteral("object is not a solid or a region and was skipped."),
                   QStringLiteral("objects are not solids or regions and were skipped.")));
  // One solid and one region make no pair, as the two kinds are not combined with each other.
  if (o.solids.size() < 2 && o.regions.size() < 2) {
    say(io, QStringLiteral("Select two solids or two regions or more."));
    return RTNORM;
  }
  openUndoStep(db);
  bool ok = true;
  // combine stands before && ok, so the regions are tried even when the solids failed. With 3
  // solids and 1 region, the solids are combined and the region is left as it is.
  for (const std::vector<OdDbObjectId>* kind : {&o.solids, &o.regions})
    if (kind->size() >= 2)
      ok = combine(db, io, kind->front(), std::vector<OdDbObjectId>(kind->begin() + 1, kind->end()), op) && ok;
  return ok ? RTNORM : RTERROR;
}
} // namespace

int Union(OdEdCommandContext* context) { return combineSelected(context, UNION); }

int Intersect(OdEdCommandContext* context) { return combineSelected(context, INTERSECTION); }

int Subtract(OdEdCommandContext* context)
{
  OdEdUserIO* io = context ? context->userIO() : nullptr;
  OdDbDatabase* db = databaseOf(context);
  if (!io || !db)
    return RTERROR;
  say(io, QStringLiteral("Select solids and regions to subtract from .."));
  const Operands from = operandsOf(selected(io, L"Select objects: "));
  if (from.solids.empty() && from.regions.empty()) {
    say(io, QStringLiteral("No solids or regions selected."));
    return RTNORM;
  }
  say(io, QStringLiteral("Select solids and regions to subtract .."));
  Operands tools = operandsOf(selected(io, L"Select objects: "));
  // What is subtracted from is no tool.
  for (std::vector<OdDbObjectId>* kind : {&tools.solids, &tools.regions})
    kind->erase(std::remove_if(kind->begin(), kind->end(),
                               [&](const OdDbObjectId& id) {
                                 // Without this, an object picked in both selections would be
                                 // subtracted from itself or its group and then erased as a tool.
                                 return std::count(from.solids.begin(), from.solids.end(), id) > 0 ||
                                        std::count(from.regions.begin(), from.regions.end(), id) > 0;
                               }),
                kind->end());
  if (tools.solids.empty() && tools.regions.empty()) {
    say(io, QStringLiteral("Nothing to subtract."));
    return RTNORM;
  }
  openUndoStep(db);
  bool ok = true;
  const std::pair<const std::vector<OdDbObjectId>*, const std::vector<OdDbObjectId>*> kinds[2] = {
    {&from.solids, &tools.solids}, {&from.regions, &tools.regions}};
  // Solids cut solids and regions cut regions; a kind that lacks blanks or tools is passed over.
  for (const auto& [blanks, cutters] : kinds) {
    if (blanks->empty() || cutters->empty())
      continue;
    // More than one blank are united first, as one object.
    if (blanks->size() > 1 &&
        !combine(db, io, blanks->front(), std::vector<OdDbObjectId>(blanks->begin() + 1, blanks->end()), UNION)) {
      // Without the union there is no single object to cut, so this kind is given up while the
      // other one still runs.
      ok = false;
      continue;
    }
    // By now the first blank carries the union of them all, as combine has erased the others.
    ok = combine(db, io, blanks->front(), *cutters, SUBTRACTION) && ok;
  }
  return ok ? RTNORM : RTERROR;
}

void addSolidCommands(const OdString& group, std::vector<OdSmartPtr<VyModuleCommand>>& list)
{
  // They take the pick-first set as their selection.
  constexpr OdInt32 kUsesPickfirstSet = 0x00000002;
  // Each row pairs a command name with the function that runs it, and the list is filled in this
  // order.
  const std::pair<const wchar_t*, VyModuleCommand::Body> rows[] = {
    {L"_REGION", Region},   {L"_AREA", Area},         {L"_MASSPROP", MassProp},   {L"_EXTRUDE", Extrude},
    {L"_REVOLVE", Revolve}, {L"_LOFT", Loft},         {L"_SLICE", Slice},         {L"_UNION", Union},
    {L"_SUBTRACT", Subtract}, {L"_INTERSECT", Intersect}};
  for (const auto& [name, body] : rows)
    list.push_back(VyModuleCommand::create(group, name, body, kUsesPickfirstSet));
}
} // namespace vycommands
