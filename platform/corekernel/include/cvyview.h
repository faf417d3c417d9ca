#pragma once

#include <QPoint>
#include <QPointF>

#include <functional>

#include "DbObjectId.h"
#include "Ge/GeMatrix3d.h"
#include "Ge/GePlane.h"
#include "Ge/GePoint3d.h"
#include "Ge/GeVector3d.h"
#include "corekernel_export.h"

// A view of a drawing: looks along its direction at a target, shows fieldHeight() drawing units
// over the device height. Device points have their origin top left, y pointing down.
class COREKERNEL_EXPORT CVyView
{
public:
  CVyView();
  virtual ~CVyView();
  CVyView(const CVyView&) = delete;
  CVyView& operator=(const CVyView&) = delete;

  // A framing made when it is first needed: a drawing opens with all of it in sight, but a large
  // drawing takes long to measure and a batch run may end without anything reading or showing
  // the view. Whatever reads or moves the view makes the framing first; a new device size does
  // not (the framing fits the size the view has when it is made). On the view's own thread.
  void SetPendingFraming(std::function<void(CVyView&)> framing) { m_pendingFraming = std::move(framing); }
  bool HasPendingFraming() const { return static_cast<bool>(m_pendingFraming); }
  void MakePendingFraming() const
  {
    if (m_pendingFraming)
      makeFraming();
  }

  OdGePoint3d target() const
  {
    MakePendingFraming();
    return m_target;
  }
  OdGeVector3d viewDir() const
  {
    MakePendingFraming();
    return m_direction;
  }
  OdGeVector3d upVector() const
  {
    MakePendingFraming();
    return m_up;
  }
  // Direction and up are made unit and perpendicular; a zero or parallel pair is refused
  // (eInvalidInput) and the view stays as it was.
  void setView(const OdGePoint3d& target, const OdGeVector3d& direction, const OdGeVector3d& up);
  double fieldWidth() const;
  double fieldHeight() const
  {
    MakePendingFraming();
    return m_fieldHeight;
  }
  // Non-positive heights are refused (eInvalidInput).
  void setFieldHeight(double height);

  int deviceWidth() const { return m_deviceWidth; }
  int deviceHeight() const { return m_deviceHeight; }
  virtual void setDeviceSize(int width, int height);

  // Device pixels per drawing unit; 0 while the device has no size.
  double PixelsPerUnit() const;
  OdGeMatrix3d worldToEye() const;
  OdGeMatrix3d eyeToWorld() const;
  OdGeMatrix3d worldToDevice() const;
  QPointF WorldToScreen(const OdGePoint3d& point) const;
  QPoint WorldToDevice(const OdGePoint3d& point) const;
  // The world point of a device point on the view's target plane.
  OdGePoint3d ScreenToWorld(const QPointF& point) const;
  // The device point projected along the view direction onto a plane; false when the plane is
  // parallel to the view direction.
  bool DevicePointOnPlane(const QPointF& point, const OdGePlane& plane, OdGePoint3d& result) const;

  // factor > 1 zooms in; non-positive factors change nothing.
  void Zoom(double factor);
  // Fits the box spanned by the two world points (its eight corners as the view sees them) into
  // the device, centred.
  void ZoomToBox(const OdGePoint3d& min, const OdGePoint3d& max);
  // Moves target along the eye axes (x right, y up, z towards the viewer).
  void Dolly(const OdGeVector3d& eyeVector);

  bool IsPaperSpaceView() const { return m_paperSpace; }
  void SetPaperSpaceView(bool paper) { m_paperSpace = paper; }
  bool IsPanLocked() const { return m_panLocked; }
  void SetPanLocked(bool locked) { m_panLocked = locked; }
  short GetViewportNumber() const { return m_number; }
  void SetViewportNumber(short number) { m_number = number; }
  OdDbObjectId GetViewportId() const { return m_viewportId; }
  void SetViewportId(const OdDbObjectId& id) { m_viewportId = id; }

private:
  void makeFraming() const;

  OdGePoint3d m_target;
  OdGeVector3d m_direction = OdGeVector3d::kZAxis;
  OdGeVector3d m_up = OdGeVector3d::kYAxis;
  double m_fieldHeight = 10.0;
  int m_deviceWidth = 0;
  int m_deviceHeight = 0;
  bool m_paperSpace = false;
  bool m_panLocked = false;
  short m_number = 2;
  OdDbObjectId m_viewportId;
  mutable std::function<void(CVyView&)> m_pendingFraming;
};
