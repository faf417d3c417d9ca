#pragma once

#include <QPainterPath>
#include <QRect>

#include <vector>

#include "Ge/GePoint2d.h"
#include "cvypicturebase.h"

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

public:
  // The view's rectangle on its device in pixels, and its size in the pixels of a screen with
  // the given device pixel ratio (what GL draws into).
  QRect GetScreenRect() const { return GetDeviceRect(); }
  int GetGLScreenWidth(double pixelRatio = 1.0) const;
  int GetGLScreenHeight(double pixelRatio = 1.0) const;

  // The picture the device is making of the view, and the last one it finished; null until set.
  const CVyPicturePtr& GetLastWorkingPicture() const { return m_workingPicture; }
  void SetLastWorkingPicture(const CVyPicturePtr& picture) { m_workingPicture = picture; }
  const CVyPicturePtr& GetLastCompletePicture() const { return m_completePicture; }
  void SetLastCompletePicture(const CVyPicturePtr& picture) { m_completePicture = picture; }

  // The outline a viewport clips its view to (device pixels), and the same as a boundary of
  // points; empty while the view is not clipped.
  const QPainterPath& GetClipPath() const { return m_clipPath; }
  void SetClipPath(const QPainterPath& path) { m_clipPath = path; }
  const std::vector<OdGePoint2d>& GetClipBoundary() const { return m_clipBoundary; }
  void SetClipBoundary(const std::vector<OdGePoint2d>& boundary) { m_clipBoundary = boundary; }
  bool IsClipped() const { return !m_clipPath.isEmpty() || m_clipBoundary.size() >= 3; }

  // 0x00BBGGRR; the device's background unless the view has its own.
  bool HasBackground() const { return m_hasBackground; }
  unsigned int GetBackground() const { return m_background; }
  void SetBackground(unsigned int color)
  {
    m_background = color & 0x00ffffffu;
    m_hasBackground = true;
  }
  // A view that is off is not drawn; an excluded one is left out of plots and pictures.
  bool IsViewOn() const { return m_on; }
  void SetViewOn(bool on) { m_on = on; }
  bool IsExcluded() const { return m_excluded; }
  void SetExcluded(bool excluded) { m_excluded = excluded; }

private:
  CVyPicturePtr m_workingPicture;
  CVyPicturePtr m_completePicture;
  QPainterPath m_clipPath;
  std::vector<OdGePoint2d> m_clipBoundary;
  unsigned int m_background = 0;
  bool m_hasBackground = false;
  bool m_on = true;
  bool m_excluded = false;
};
