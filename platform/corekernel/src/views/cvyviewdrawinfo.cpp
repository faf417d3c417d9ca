/*
 * Collects what is needed to draw a view: database, output size, target, axes, field, palette and
 * the ids kept off screen. The view part is filled from extents, from a live CVyView or from a
 * stored view or viewport. Points then pass through three matrices, world to eye, eye to a field
 * running from -1 to 1, and that field to pixels. m_eyeToDevice keeps the product of the last two
 * and is renewed by those three initializers, while GetWorldToDevice computes the whole chain
 * afresh.
 */
#include "cvyviewdrawinfo.h"

#include <algorithm>

#include "DbObject.h"
#include "cvyview.h"
#include "DbViewport.h"
#include "DbViewportTableRecord.h"

namespace
{
// Widens one side of a field so that it has the output's aspect (none for an empty output).
void widenToAspect(double& w, double& h, int width, int height)
{
  // The field only grows, so nothing that was visible gets cut: 300 by 100 on an 800 by 400 output
  // has ratio 3 against 2, and the height becomes 150. Callers pass sides of at least 1e-10, which
  // keeps the division valid.
  if (width > 0 && height > 0) {
    const double aspect = double(width) / height;
    if (w / h > aspect)
      h = w / aspect;
    else
      w = h * aspect;
  }
}
} // namespace

CVyViewDrawInfo::CVyViewDrawInfo() { InitializePalette(m_background); }
CVyViewDrawInfo::~CVyViewDrawInfo() = default;

void CVyViewDrawInfo::InitializeDatabase(OdDbDatabase* db, OdGsModel* model)
{
  m_database = db;
  m_model = model;
}

// Uses the direction, up vector and output size already set, so those must come first. Invalid
// extents are remembered but leave the view as it was.
void CVyViewDrawInfo::InitializeViewByExtents(const OdGeExtents3d& extents)
{
  m_extents = extents;
  if (!extents.isValidExtents())
    return;
  const OdGeMatrix3d toEye = GetWorldToEye();
  OdGeExtents3d eye = extents;
  eye.transformBy(toEye);
  // The centre is found in eye axes and taken back with the inverse of the same matrix; assigning
  // the target earlier would break that pairing. Zero depth keeps the target in its former view
  // plane.
  m_target = toEye.inverse() * OdGePoint3d(eye.center().x, eye.center().y, 0.0);
  // The floor keeps a flat or single-point drawing from giving a zero field, which would later be
  // divided by.
  double w = std::max(eye.maxPoint().x - eye.minPoint().x, 1e-10);
  double h = std::max(eye.maxPoint().y - eye.minPoint().y, 1e-10);
  widenToAspect(w, h, m_width, m_height);
  m_fieldWidth = w;
  m_fieldHeight = h;
  m_eyeToDevice = GetAdjustedViewportMatrix(m_width, m_height) *
                  GetAdjustedProjectionMatrix(m_fieldWidth, m_fieldHeight, m_width, m_height);
}

void CVyViewDrawInfo::InitializeFromVyView(const CVyView* view)
{
  if (!view)
    return;
  m_target = view->target();
  m_direction = view->viewDir();
  m_up = view->upVector();
  m_fieldHeight = view->fieldHeight();
  m_fieldWidth = view->fieldWidth();
  // A view without a size yet does not wipe out an output size set earlier.
  if (view->deviceWidth() > 0 && view->deviceHeight() > 0)
    InitializeOutputSize(view->deviceWidth(), view->deviceHeight());
  m_eyeToDevice = GetAdjustedViewportMatrix(m_width, m_height) *
                  GetAdjustedProjectionMatrix(m_fieldWidth, m_fieldHeight, m_width, m_height);
}

void CVyViewDrawInfo::InitializePalette(ODCOLORREF background)
{
  m_background = background;
  const ODCOLORREF* palette = odcmAcadPalette(background);
  m_palette.assign(palette, palette + 256);
}

bool CVyViewDrawInfo::IsOffScreen(const OdDbObjectId& id) const
{
  // The binary search needs m_offScreen sorted by id; whoever fills it must keep that order, or
  // ids are missed.
  return !m_offScreen.empty() && std::binary_search(m_offScreen.begin(), m_offScreen.end(), id);
}

bool VyIsOffScreen(const std::vector<OdDbObjectId>& offScreen, const OdGiDrawable* drawable)
{
  if (offScreen.empty())
    return false;
  // A null drawable, or one that is not a database object, gives null here and so counts as not
  // off screen.
  const auto* object = dynamic_cast<const OdDbObject*>(drawable);
  return object && std::binary_search(offScreen.begin(), offScreen.end(), object->objectId());
}

// Leaves m_eyeToDevice alone, so set the size before the initializer that computes it.
void CVyViewDrawInfo::InitializeOutputSize(int width, int height)
{
  m_width = std::max(width, 0);
  m_height = std::max(height, 0);
}

OdGeMatrix3d CVyViewDrawInfo::GetWorldToDevice() const
{
  // Applied right to left. With a field of 200 by 100 on 800 by 400 pixels, an eye point (10, 10)
  // becomes (0.1, 0.2) and then pixel (440, 160).
  return GetAdjustedViewportMatrix(m_width, m_height) *
         GetAdjustedProjectionMatrix(m_fieldWidth, m_fieldHeight, m_width, m_height) * GetWorldToEye();
}

OdGeMatrix3d CVyViewDrawInfo::GetWorldToEyeMatrix(const OdGePoint3d& target, const OdGeVector3d& direction,
                                                  const OdGeVector3d& up)
{
  OdGeVector3d z = direction;
  OdGeVector3d y = up;
  // Axes that define no orientation fall back to a plain shift to the target instead of throwing.
  if (z.isZeroLength() || y.isZeroLength() || z.isParallelTo(y))
    return OdGeMatrix3d::translation(OdGePoint3d::kOrigin - target);
  z.normalize();
  // Removes the part of up that lies along z, which works only because z was normalized first.
  y = y - z * y.dotProduct(z);
  y.normalize();
  OdGeMatrix3d eyeToWorld;
  eyeToWorld.setCoordSystem(target, y.crossProduct(z), y, z);
  return eyeToWorld.inverse();
}

OdGeMatrix3d CVyViewDrawInfo::GetAdjustedProjectionMatrix(double fieldWidth, double fieldHeight, int width,
                                                          int height)
{
  double w = std::max(fieldWidth, 1e-10), h = std::max(fieldHeight, 1e-10);
  // Fitting again lets callers pass a raw field, as InitializeFromDbViewport does; one already in
  // proportion stays the same apart from rounding.
  widenToAspect(w, h, width, height);
  OdGeMatrix3d m;
  m[0][0] = 2.0 / w;
  m[1][1] = 2.0 / h;
  return m;
}

OdGeMatrix3d CVyViewDrawInfo::GetAdjustedViewportMatrix(int width, int height)
{
  OdGeMatrix3d m;
  m[0][0] = width / 2.0;
  // The sign turns y over, since pixel rows count downwards: field y = 1 lands on row 0 and y = -1
  // on row height.
  m[1][1] = -height / 2.0;
  m[0][3] = width / 2.0;
  m[1][3] = height / 2.0;
  return m;
}

unsigned int CVyViewDrawInfo::GetCadWindowId(const OdDbObjectId& viewportId)
{
  if (viewportId.isNull())
    return 0;
  // Keeps the low 32 bits of the handle, so handle 0x1A gives 26; 0 is the answer for a null id.
  return static_cast<unsigned int>(static_cast<OdUInt64>(viewportId.getHandle()) & 0xffffffffu);
}

bool CVyViewDrawInfo::InitializeFromDbViewport(const OdDbObjectId& viewportId, int width, int height, bool)
{
  // The size is taken over even when the object then cannot be used and false is returned.
  InitializeOutputSize(width, height);
  OdDbObjectPtr object = viewportId.openObject();
  if (object.isNull())
    return false;
  if (const OdDbAbstractViewTableRecord* record = dynamic_cast<const OdDbAbstractViewTableRecord*>(object.get())) {
    InitializeDatabase(record->database());
    m_direction = record->viewDirection().isZeroLength() ? OdGeVector3d::kZAxis : record->viewDirection();
    // World y points up unless the view looks along it.
    m_up = m_direction.isParallelTo(OdGeVector3d::kYAxis) ? OdGeVector3d::kZAxis : OdGeVector3d::kYAxis;
    // The centre is kept in the view plane, relative to the target.
    const OdGeMatrix3d eyeToWorld = GetWorldToEyeMatrix(record->target(), m_direction, m_up).inverse();
    const OdGePoint2d c = record->centerPoint();
    // The stored centre is an offset in the view's axes: in plan view, target (100, 0, 0) with
    // centre (5, 7) gives (105, 7, 0).
    m_target = eyeToWorld * OdGePoint3d(c.x, c.y, 0.0);
    m_fieldHeight = std::max(record->height(), 1e-10);
    m_fieldWidth = std::max(record->width(), 1e-10);
  } else if (const OdDbViewport* viewport = dynamic_cast<const OdDbViewport*>(object.get())) {
    InitializeDatabase(viewport->database());
    // A viewport is framed as a rectangle on its sheet, seen straight from above; the view shown
    // inside it plays no part here.
    m_direction = OdGeVector3d::kZAxis;
    m_up = OdGeVector3d::kYAxis;
    m_target = viewport->centerPoint();
    m_fieldWidth = std::max(viewport->width(), 1e-10);
    m_fieldHeight = std::max(viewport->height(), 1e-10);
  } else {
    return false;
  }
  m_eyeToDevice = GetAdjustedViewportMatrix(m_width, m_height) *
                  GetAdjustedProjectionMatrix(m_fieldWidth, m_fieldHeight, m_width, m_height);
  return true;
}
