// What the render framework's passes use of the devices and their views.
#include <algorithm>
#include <cmath>

#include "cvydisplaydevicebase.h"
#include "cvyviewimpl.h"

void CVyDisplayDeviceBase::DrawHook(CVyViewImpl*) { ++m_drawHooks; }

QImage CVyDisplayDeviceBase::GetTrackerCache(const CVyViewImpl* view) const
{
  auto it = m_trackerCaches.find(view);
  return it == m_trackerCaches.end() ? QImage() : it->second;
}

void CVyDisplayDeviceBase::SetTrackerCache(const CVyViewImpl* view, const QImage& picture)
{
  if (!view)
    return;
  // A null picture removes the entry, so GetTrackerCache answers with the same null QImage as for
  // a view that was never stored.
  if (picture.isNull())
    m_trackerCaches.erase(view);
  else
    m_trackerCaches[view] = picture;
}

void CVyDisplayDeviceBase::CleanUpTrackerCache() { m_trackerCaches.clear(); }

namespace
{
int scaled(int size, double ratio)
{
  // Zero, negative, infinite and NaN ratios count as 1.0, which leaves the device size unchanged.
  if (!std::isfinite(ratio) || ratio <= 0.0)
    ratio = 1.0;
  // The cap keeps the product within int before the cast; 1001 at 1.25 is 1251.25 and gives 1251.
  return static_cast<int>(std::lround(std::min(size * ratio, 1e9)));
}
} // namespace

int CVyViewImpl::GetGLScreenWidth(double pixelRatio) const { return scaled(deviceWidth(), pixelRatio); }

int CVyViewImpl::GetGLScreenHeight(double pixelRatio) const { return scaled(deviceHeight(), pixelRatio); }
