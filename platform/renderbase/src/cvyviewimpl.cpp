/*
 * Holds a view's device size as doubles and passes a rounded whole-number copy to the base class.
 */
#include "cvyviewimpl.h"

#include <algorithm>
#include <cmath>

CVyViewImpl::CVyViewImpl() = default;
CVyViewImpl::~CVyViewImpl() = default;

OdDbObjectId CVyViewImpl::GetViewportObjectId() const { return GetViewportId(); }

void CVyViewImpl::SetViewportObjectId(const OdDbObjectId& id) { SetViewportId(id); }

double CVyViewImpl::GetDeviceWidth() const { return m_width; }

double CVyViewImpl::GetDeviceHeight() const { return m_height; }

void CVyViewImpl::SetDeviceSize(double width, double height)
{
  // NaN, infinite and negative sizes become 0; the cap of 1e9 below keeps the rounded value within
  // int, so 99.5 goes down as 100.
  m_width = std::isfinite(width) ? std::max(width, 0.0) : 0.0;
  m_height = std::isfinite(height) ? std::max(height, 0.0) : 0.0;
  // The base class is named because the unqualified call would come back here through the override
  // below, without end.
  CVyView::setDeviceSize(static_cast<int>(std::lround(std::min(m_width, 1e9))),
                         static_cast<int>(std::lround(std::min(m_height, 1e9))));
}

void CVyViewImpl::setDeviceSize(int width, int height) { SetDeviceSize(width, height); }
