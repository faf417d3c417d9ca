#include "cvyshading.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "DbDatabase.h"
#include "DbViewport.h"
#include "DbViewportTableRecord.h"
#include "cvyview.h"

namespace vyshading
{
std::vector<Triangle> ShellTriangles(const OdGePoint3d* points, OdInt32 count, OdInt32 size, const OdInt32* faces)
{
  std::vector<Triangle> out;
  if (!points || !faces || count <= 0)
    return out;
  std::vector<OdInt32> used;
  std::map<OdInt32, OdGeVector3d> sums;
  for (OdInt32 i = 0; i < size;) {
    const OdInt32 n = std::abs(faces[i]);
    if (n == 0 || n > size - i - 1)
      break;
    const OdInt32* face = faces + i + 1;
    i += 1 + n;
    if (faces[i - 1 - n] < 0 || n != 3 ||
        std::any_of(face, face + 3, [count](OdInt32 v) { return v < 0 || v >= count; }))
      continue;
    Triangle t;
    for (int k = 0; k < 3; ++k)
      t.corners[k] = points[face[k]];
    const OdGeVector3d n3 = (t.corners[1] - t.corners[0]).crossProduct(t.corners[2] - t.corners[0]);
    if (n3.isZeroLength())
      continue;
    t.flat = n3.normal();
    for (int k = 0; k < 3; ++k) {
      sums[face[k]] += n3;
      used.push_back(face[k]);
    }
    out.push_back(t);
  }
  for (size_t k = 0; k < used.size(); ++k) {
    const OdGeVector3d& s = sums[used[k]];
    out[k / 3].smooth[k % 3] = s.isZeroLength() ? out[k / 3].flat : s.normal();
  }
  return out;
}

ODCOLORREF Lit(ODCOLORREF color, const OdGeVector3d& normal)
{
  // From above, a little from the front left, as a desk lamp stands.
  static const OdGeVector3d light = OdGeVector3d(-0.3, -0.5, 1.0).normal();
  constexpr double kAmbient = 0.35;
  // Both sides are lit: a region's face is seen from either side, and a solid's far sides lie
  // behind its near ones.
  const double diffuse = normal.isZeroLength() ? 0.0 : std::fabs(normal.normal().dotProduct(light));
  const double share = kAmbient + (1.0 - kAmbient) * diffuse;
  const auto scaled = [share](int c) {
    return static_cast<OdUInt8>(std::clamp<long>(std::lround(c * share), 0, 255));
  };
  return ODRGB(scaled(ODGETRED(color)), scaled(ODGETGREEN(color)), scaled(ODGETBLUE(color)));
}

int ViewMode(const CVyView* view, OdDbDatabase* db)
{
  if (!db || (view && view->IsPaperSpaceView()))
    return k2DWireframe;
  // The model view inside a sheet's floating viewport: the viewport's own mode.
  if (view && !view->GetViewportId().isNull())
    if (OdDbViewportPtr viewport = OdDbViewport::cast(view->GetViewportId().openObject()); !viewport.isNull())
      return viewport->renderMode();
  if (!db->getTILEMODE())
    return k2DWireframe;
  OdDbViewportTableRecordPtr record = OdDbViewportTableRecord::cast(db->activeViewportId().openObject());
  return record.isNull() ? int(k2DWireframe) : int(record->renderMode());
}
} // namespace vyshading
