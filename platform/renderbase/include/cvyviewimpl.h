#pragma once

#include "DbObjectId.h"
#include "renderbase_export.h"

// A view of a display device: one rectangle of the drawing window that shows one viewport of
// the drawing. Its client view information names that viewport.
class RENDERBASE_EXPORT CVyViewImpl
{
public:
  CVyViewImpl();
  virtual ~CVyViewImpl();
  CVyViewImpl(const CVyViewImpl&) = delete;
  CVyViewImpl& operator=(const CVyViewImpl&) = delete;

  // The viewport object the view shows; null while it shows none.
  OdDbObjectId GetViewportObjectId() const;
  void SetViewportObjectId(const OdDbObjectId& id);

  // The size of the view on its device, in pixels; 0 by 0 until the device lays it out.
  double GetDeviceWidth() const;
  double GetDeviceHeight() const;
  // Negative sizes count as 0.
  void SetDeviceSize(double width, double height);

private:
  OdDbObjectId m_viewportId;
  double m_width = 0.0;
  double m_height = 0.0;
};
