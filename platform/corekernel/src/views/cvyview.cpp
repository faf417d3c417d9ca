/*
 * Models a parallel view by a target point, a viewing direction, an up vector, a field height in
 * world units and a device size in pixels; scale, field width and matrices are computed from these
 * on each call. A framing can be left pending, and methods that read or change the camera call
 * MakePendingFraming first so that they work on the settled view. Points go to pixels through
 * worldToDevice and come back through ScreenToWorld.
 */
#include "cvyview.h"
#include "cvypickaperture.h"
#include "cvyaccessors.h"
#include "cvysystemservices.h"
#include "DbHostAppServices.h"

#include <algorithm>
#include <cmath>

#include "Ge/GeExtents3d.h"
#include "OdError.h"

CVyView::CVyView() = default;
CVyView::~CVyView() = default;

void CVyView::makeFraming() const
{
  // Taken first: the framing reads and moves the view itself.
  std::function<void(CVyView&)> framing = std::move(m_pendingFraming);
  // Emptied before the call, as a moved-from std::function has no specified content. The view's
  // own methods, when the framing uses them, ask for pending framings again and must not find this
  // one.
  m_pendingFraming = nullptr;
  framing(const_cast<CVyView&>(*this));
}

void CVyView::setView(const OdGePoint3d& target, const OdGeVector3d& direction, const OdGeVector3d& up)
{
  // A framing still waiting has to run before the change; run later, it would act on top of the
  // new view.
  MakePendingFraming();
  // Thrown before any member is set, so a refused view leaves the old one in place. Parallel
  // vectors would leave no up component below.
  if (direction.isZeroLength() || up.isZeroLength() || direction.isParallelTo(up))
    throw OdError(eInvalidInput);
  OdGeVector3d dir = direction;
  dir.normalize();
  // Keep up perpendicular to the direction.
  OdGeVector3d realUp = up - dir * up.dotProduct(dir);
  realUp.normalize();
  m_target = target;
  m_direction = dir;
  m_up = realUp;
}

// The width follows from the device's aspect: a field height of 100 on 800 by 400 pixels gives
// 200. Without a device height, the field counts as square.
double CVyView::fieldWidth() const
{
  MakePendingFraming();
  if (m_deviceHeight <= 0)
    return m_fieldHeight;
  return m_fieldHeight * m_deviceWidth / m_deviceHeight;
}

void CVyView::setFieldHeight(double height)
{
  MakePendingFraming();
  // Written as a negated comparison so that NaN is refused too.
  if (!(height > 0.0) || !std::isfinite(height))
    throw OdError(eInvalidInput);
  m_fieldHeight = height;
}

// Does not run a pending framing, so one that runs later finds this size already in place.
void CVyView::setDeviceSize(int width, int height)
{
  m_deviceWidth = std::max(width, 0);
  m_deviceHeight = std::max(height, 0);
}

double CVyView::PixelsPerUnit() const
{
  MakePendingFraming();
  // One scale serves both axes: 400 pixels over a height of 100 give 4. Zero means there is no
  // usable size, and ScreenToWorld tests for it before dividing.
  return m_deviceHeight > 0 ? m_deviceHeight / m_fieldHeight : 0.0;
}

OdGeMatrix3d CVyView::eyeToWorld() const
{
  MakePendingFraming();
  // Up cross direction points right on the screen: (0,1,0) x (0,0,1) = (1,0,0). It has unit length
  // because setView keeps both vectors normalized and perpendicular.
  const OdGeVector3d xAxis = m_up.crossProduct(m_direction);
  OdGeMatrix3d m;
  m.setCoordSystem(m_target, xAxis, m_up, m_direction);
  return m;
}

OdGeMatrix3d CVyView::worldToEye() const { return eyeToWorld().inverse(); }

OdGeMatrix3d CVyView::worldToDevice() const
{
  MakePendingFraming();
  // Eye x right and y up to device pixels with the origin top left and y down.
  const double ppu = PixelsPerUnit();
  OdGeMatrix3d eyeToDevice;
  eyeToDevice[0][0] = ppu;
  eyeToDevice[1][1] = -ppu;
  // The target lands in the middle of the device. On 800 by 400 at 4 pixels per unit, a point 10
  // right and 10 up of it goes to (440, 160).
  eyeToDevice[0][3] = m_deviceWidth / 2.0;
  eyeToDevice[1][3] = m_deviceHeight / 2.0;
  return eyeToDevice * worldToEye();
}

QPointF CVyView::WorldToScreen(const OdGePoint3d& point) const
{
  const OdGePoint3d d = worldToDevice() * point;
  return QPointF(d.x, d.y);
}

QPoint CVyView::WorldToDevice(const OdGePoint3d& point) const { return WorldToScreen(point).toPoint(); }

// A pixel fixes no depth, so the result lies in the plane through the target facing the viewer.
// Without a scale, the target itself is returned.
OdGePoint3d CVyView::ScreenToWorld(const QPointF& point) const
{
  MakePendingFraming();
  const double ppu = PixelsPerUnit();
  if (ppu <= 0.0)
    return m_target;
  const OdGePoint3d eye((point.x() - m_deviceWidth / 2.0) / ppu, (m_deviceHeight / 2.0 - point.y()) / ppu,
                        0.0);
  return eyeToWorld() * eye;
}

bool CVyView::DevicePointOnPlane(const QPointF& point, const OdGePlane& plane, OdGePoint3d& result) const
{
  MakePendingFraming();
  const OdGePoint3d onTarget = ScreenToWorld(point);
  const OdGeVector3d normal = plane.normal();
  const double along = m_direction.dotProduct(normal);
  // The plane is seen edge on, so the sight line never meets it at one point; result is left
  // untouched.
  if (std::fabs(along) < 1e-12)
    return false;
  // Distance to the plane along the sight line. Looking down Z from a target at height 0, a plane
  // at height 5 gives t = 5 / 1.
  const double t = (plane.pointOnPlane() - onTarget).dotProduct(normal) / along;
  result = onTarget + m_direction * t;
  return true;
}

void CVyView::Zoom(double factor)
{
  MakePendingFraming();
  // A factor of 2 halves the field, so things look twice as large. Unusable factors are ignored
  // here, whereas setFieldHeight throws.
  if (factor > 0.0 && std::isfinite(factor))
    m_fieldHeight /= factor;
}

void CVyView::ZoomToBox(const OdGePoint3d& min, const OdGePoint3d& max)
{
  MakePendingFraming();
  // A turned view sees the box's eight corners, not its two, on the screen's axes.
  OdGeExtents3d seen(min, max);
  seen.transformBy(worldToEye());
  const OdGePoint3d a = seen.minPoint(), b = seen.maxPoint();
  const double w = b.x - a.x, h = b.y - a.y;
  const double aspect =
    m_deviceHeight > 0 && m_deviceWidth > 0 ? double(m_deviceWidth) / m_deviceHeight : 1.0;
  // Takes whichever side needs more room: a box 300 by 100 at aspect 2 needs max(100, 150) = 150.
  const double height = std::max(h, w / aspect);
  // The corners were measured from the old target, so the matrix must still use it when the centre
  // is taken back to the world.
  m_target = eyeToWorld() * OdGePoint3d((a.x + b.x) / 2, (a.y + b.y) / 2, 0.0);
  // A box without any size only recentres the view and keeps its scale.
  if (height > 0.0)
    m_fieldHeight = height;
}

void CVyView::Dolly(const OdGeVector3d& eyeVector)
{
  MakePendingFraming();
  const OdGeVector3d xAxis = m_up.crossProduct(m_direction);
  // The components run along the screen's axes in world units. A positive x moves the target
  // right, so the drawing appears to slide left.
  m_target += xAxis * eyeVector.x + m_up * eyeVector.y + m_direction * eyeVector.z;
}

double VyPickAperture(const CVyView* view)
{
  CVySystemServices* hub = GetVySystemServices();
  OdDbHostAppServices* services = hub ? hub->GetHostAppServices() : nullptr;
  const int pixels = std::max(services ? int(services->getPICKBOX()) : 3, 1);
  const double ppu = view ? view->PixelsPerUnit() : 0.0;
  // Turns pixels into world units: 3 pixels at 4 pixels per unit give 0.75. With no view or no
  // usable scale, a pixel counts as one unit.
  return pixels * (ppu > 0.0 && std::isfinite(ppu) ? 1.0 / ppu : 1.0);
}
