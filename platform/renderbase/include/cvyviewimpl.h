#pragma once

#include <QRect>

#include "DbObjectId.h"
#include "cvyview.h"
#include "renderbase_export.h"

// A view of a display device: one rectangle of the drawing window that shows one viewport of
// the drawing. Its client view information names that viewport.
class RENDERBASE_EXPORT CVyViewImpl : public CVyView
{
public:
  CVyViewImpl();
  ~CVyViewImpl() override;

  // The viewport object the view shows; null while it shows none.
  OdDbObjectId GetViewportObjectId() const;
  void SetViewportObjectId(const OdDbObjectId& id);

  // The size of the view on its device, in pixels; 0 by 0 until the device lays it out.
  double GetDeviceWidth() const;
  double GetDeviceHeight() const;
  // Negative sizes count as 0.
  void SetDeviceSize(double width, double height);
  void setDeviceSize(int width, int height) override;

  // Where the view lies on its device; its size follows the device size.
  QRect GetDeviceRect() const { return QRect(m_origin, QSize(deviceWidth(), deviceHeight())); }
  void SetDeviceOrigin(const QPoint& origin) { m_origin = origin; }
  bool ContainsDevicePoint(const QPoint& point) const { return GetDeviceRect().contains(point); }

private:
  double m_width = 0.0;
  double m_height = 0.0;
  QPoint m_origin;
};
