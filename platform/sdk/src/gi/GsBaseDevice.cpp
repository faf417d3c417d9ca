/*
 * Keeps a device's views and redraws those that are out of date. A view holds its drawables, a
 * camera and a viewport; changing them clears its m_valid flag, and a change of the device's size
 * clears the flag of every listed view. update() then sends the drawables of each invalid view
 * through a vectorizer and an OdGiXform, loaded with the view's world-to-device matrix, into
 * m_output. A view has to be made by createView and then listed with addView before update() draws
 * it.
 */
#include "Gs/Gs.h"

#include <algorithm>
#include <cmath>

#include "RxObjectImpl.h"

namespace
{
// The view the device creates. m_device is a plain back pointer that does not keep the device
// alive. At first it looks from (0,0,1) at the origin, with a field of 1 by 1 and the whole device
// as viewport.
class BaseView : public OdGsView
{
public:
  OdGsBaseDevice* m_device = nullptr;
  std::vector<OdGiDrawablePtr> m_drawables;
  OdGePoint3d m_position{0, 0, 1};
  OdGePoint3d m_target;
  OdGeVector3d m_up{0, 1, 0};
  double m_fieldWidth = 1.0, m_fieldHeight = 1.0;
  OdGePoint2d m_lowerLeft{0, 0}, m_upperRight{1, 1};
  bool m_valid = false;

  OdGsDevice* device() const override { return m_device; }
  // A drawable is listed once; adding it again still returns true and has the view redrawn. The
  // model is not used.
  bool add(OdGiDrawable* drawable, OdGsModel*) override
  {
    if (!drawable)
      return false;
    if (std::none_of(m_drawables.begin(), m_drawables.end(),
                     [drawable](const OdGiDrawablePtr& d) { return d.get() == drawable; }))
      m_drawables.push_back(OdGiDrawablePtr(drawable));
    invalidate();
    return true;
  }
  // False for a drawable that is not listed, and the view then stays valid.
  bool erase(OdGiDrawable* drawable) override
  {
    const auto it = std::find_if(m_drawables.begin(), m_drawables.end(),
                                 [drawable](const OdGiDrawablePtr& d) { return d.get() == drawable; });
    if (it == m_drawables.end())
      return false;
    m_drawables.erase(it);
    invalidate();
    return true;
  }
  void eraseAll() override
  {
    m_drawables.clear();
    invalidate();
  }
  int numRootDrawables() const override { return static_cast<int>(m_drawables.size()); }
  OdGiDrawable* rootDrawableAt(int index) const override
  {
    return index >= 0 && index < numRootDrawables() ? m_drawables[index].get() : nullptr;
  }
  // Refuses a camera that worldToDeviceMatrix could not build axes from: eye on the target, no up
  // vector, or up along the line of sight. The tests are written as !(x > 0) so that NaN fails
  // them too. On false nothing has changed.
  bool setView(const OdGePoint3d& position, const OdGePoint3d& target, const OdGeVector3d& up, double width,
               double height) override
  {
    const OdGeVector3d direction = target - position;
    if (direction.isZeroLength() || up.isZeroLength() || direction.crossProduct(up).isZeroLength() ||
        !(width > 0.0) || !(height > 0.0) || !std::isfinite(width) || !std::isfinite(height))
      return false;
    m_position = position;
    m_target = target;
    m_up = up;
    m_fieldWidth = width;
    m_fieldHeight = height;
    invalidate();
    return true;
  }
  OdGePoint3d position() const override { return m_position; }
  OdGePoint3d target() const override { return m_target; }
  OdGeVector3d upVector() const override { return m_up; }
  double fieldWidth() const override { return m_fieldWidth; }
  double fieldHeight() const override { return m_fieldHeight; }
  // Takes any two opposite corners, as fractions of the device, sorts them and clamps them to
  // 0..1: (0.8,-0.2) and (0.2,1.5) become (0.2,0) and (0.8,1).
  void setViewport(const OdGePoint2d& lowerLeft, const OdGePoint2d& upperRight) override
  {
    m_lowerLeft = OdGePoint2d(std::clamp(std::min(lowerLeft.x, upperRight.x), 0.0, 1.0),
                              std::clamp(std::min(lowerLeft.y, upperRight.y), 0.0, 1.0));
    m_upperRight = OdGePoint2d(std::clamp(std::max(lowerLeft.x, upperRight.x), 0.0, 1.0),
                               std::clamp(std::max(lowerLeft.y, upperRight.y), 0.0, 1.0));
    invalidate();
  }
  void getViewport(OdGePoint2d& lowerLeft, OdGePoint2d& upperRight) const override
  {
    lowerLeft = m_lowerLeft;
    upperRight = m_upperRight;
  }
  // Puts the target at the middle of the viewport. On a device of 800 by 600 with the full
  // viewport and a field of 4 by 4 the scale is min(200,150) = 150, so the target lands on
  // (400,300) and a point one unit above it on (400,150).
  OdGeMatrix3d worldToDeviceMatrix() const override
  {
    // Eye axes: x to the right, y up, z towards the viewer.
    OdGeVector3d z = m_position - m_target;
    z.normalize();
    // Both z and x are normalized before y is formed, so y has unit length without a step of its
    // own; setView has ruled out an up vector parallel to z.
    OdGeVector3d x = m_up.crossProduct(z);
    x.normalize();
    const OdGeVector3d y = z.crossProduct(x);
    OdGeMatrix3d eye;
    eye.setCoordSystem(m_target, x, y, z);
    const OdGeMatrix3d worldToEye = eye.inverse();
    const double w = m_device ? m_device->width() : 0, h = m_device ? m_device->height() : 0;
    const double left = m_lowerLeft.x * w, right = m_upperRight.x * w;
    // Viewport fractions count from the bottom and device rows from the top, hence the 1 - y here
    // and the negative y scale below.
    const double top = (1.0 - m_upperRight.y) * h, bottom = (1.0 - m_lowerLeft.y) * h;
    // The field fits the viewport, the aspect kept.
    const double scale = std::min((right - left) / m_fieldWidth, (bottom - top) / m_fieldHeight);
    OdGeMatrix3d toDevice;
    toDevice(0, 0) = scale;
    toDevice(1, 1) = -scale;
    // Depth takes the same scale as x and y, so OdGiXform finds the matrix conformal and circles
    // reach the output as circles; another value here would turn them all into ellipses.
    toDevice(2, 2) = scale;
    toDevice(0, 3) = (left + right) / 2.0;
    toDevice(1, 3) = (top + bottom) / 2.0;
    return toDevice * worldToEye;
  }
  // A factor above 1 shows less of the world and so enlarges it: 2 turns a field 10 wide into one
  // 5 wide. Zero, negative and non-finite factors are ignored.
  void zoom(double factor) override
  {
    if (!(factor > 0.0) || !std::isfinite(factor))
      return;
    m_fieldWidth /= factor;
    m_fieldHeight /= factor;
    invalidate();
  }
  void invalidate() override { m_valid = false; }
  bool isValid() const override { return m_valid; }
};
} // namespace

OdSmartPtr<OdGsBaseDevice> OdGsBaseDevice::create()
{
  return OdSmartPtr<OdGsBaseDevice>(static_cast<OdGsBaseDevice*>(new OdRxObjectImpl<OdGsBaseDevice>()),
                                    kOdRxObjAttach);
}

// Listed views may be held elsewhere and outlive the device, so their back pointers are cleared.
// The cast needs each listed view to be a BaseView, as createView makes them.
OdGsBaseDevice::~OdGsBaseDevice()
{
  for (const OdGsViewPtr& view : m_views)
    static_cast<BaseView*>(view.get())->m_device = nullptr;
}

OdGsViewPtr OdGsBaseDevice::createView()
{
  OdSmartPtr<BaseView> view = OdRxObjectImpl<BaseView>::createObject();
  view->m_device = this;
  return OdGsViewPtr(view.get());
}

// Takes only views that belong to this device. One already listed is not listed twice, but it is
// drawn anew.
bool OdGsBaseDevice::addView(OdGsView* view)
{
  if (!view || view->device() != this)
    return false;
  if (std::none_of(m_views.begin(), m_views.end(), [view](const OdGsViewPtr& v) { return v.get() == view; }))
    m_views.push_back(OdGsViewPtr(view));
  view->invalidate();
  return true;
}

bool OdGsBaseDevice::eraseView(OdGsView* view)
{
  const auto it =
    std::find_if(m_views.begin(), m_views.end(), [view](const OdGsViewPtr& v) { return v.get() == view; });
  if (it == m_views.end())
    return false;
  m_views.erase(it);
  return true;
}

void OdGsBaseDevice::eraseAllViews() { m_views.clear(); }

OdGsView* OdGsBaseDevice::viewAt(int index) const
{
  return index >= 0 && index < numViews() ? m_views[index].get() : nullptr;
}

// A negative size counts as 0. The size enters each view's matrix, so all of them have to be
// redrawn.
void OdGsBaseDevice::onSize(int width, int height)
{
  m_width = std::max(width, 0);
  m_height = std::max(height, 0);
  invalidate();
}

void OdGsBaseDevice::invalidate()
{
  // Every view is drawn anew (a view's own invalidation leaves the others as they are).
  for (const OdGsViewPtr& view : m_views)
    static_cast<BaseView*>(view.get())->m_valid = false;
}

// True as well for a device without views.
bool OdGsBaseDevice::isValid() const
{
  return std::all_of(m_views.begin(), m_views.end(), [](const OdGsViewPtr& v) { return v->isValid(); });
}

void OdGsBaseDevice::update()
{
  for (const OdGsViewPtr& view : m_views) {
    auto* base = static_cast<BaseView*>(view.get());
    if (base->m_valid)
      continue;
    // The transform and the vectorizer are made afresh for each view, so no state passes from one
    // view to the next. Both must be set up before the first doDraw.
    OdGiXform toDevice;
    toDevice.setTransform(view->worldToDeviceMatrix());
    toDevice.setDestination(m_output);
    OdGiBaseVectorizer vectorizer;
    vectorizer.setContext(m_context.get());
    vectorizer.setFlags(m_flags);
    vectorizer.setOutput(&toDevice);
    for (const OdGiDrawablePtr& drawable : base->m_drawables)
      vectorizer.doDraw(drawable.get());
    // Set only after all drawables are through, so a view whose drawing throws stays invalid and
    // is tried again.
    base->m_valid = true;
  }
  // Counts calls, including those that found every view valid.
  ++m_updates;
}
