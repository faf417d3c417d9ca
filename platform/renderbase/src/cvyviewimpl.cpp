#include "cvyviewimpl.h"

#include <algorithm>

CVyViewImpl::CVyViewImpl() = default;
CVyViewImpl::~CVyViewImpl() = default;

OdDbObjectId CVyViewImpl::GetViewportObjectId() const { return m_viewportId; }

void CVyViewImpl::SetViewportObjectId(const OdDbObjectId& id) { m_viewportId = id; }

double CVyViewImpl::GetDeviceWidth() const { return m_width; }

double CVyViewImpl::GetDeviceHeight() const { return m_height; }

void CVyViewImpl::SetDeviceSize(double width, double height)
{
  m_width = std::max(width, 0.0);
  m_height = std::max(height, 0.0);
}
