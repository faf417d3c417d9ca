/*
 * Keeps a view's camera, frame, clipping and UCS as private fields reached through getters and
 * setters, and passes them through the DWG filer. The frame is a centre with a height and width,
 * while the camera is a target, a direction, a twist and a lens length. The DWG pair is the one
 * filing override declared here, so classes built on this one start from it.
 */
#pragma once

#include "DbSymbolTable.h"
#include "Ge/GePoint2d.h"
#include "Ge/GePoint3d.h"
#include "Ge/GeVector3d.h"

// What views and viewports share: the view's centre and size in the view plane, target,
// direction, twist and lens.
class ODSDK_EXPORT OdDbAbstractViewTableRecord : public OdDbSymbolTableRecord
{
  ODRX_DECLARE_MEMBERS(OdDbAbstractViewTableRecord);

public:
  OdDbAbstractViewTableRecord();

  OdGePoint2d centerPoint() const;
  void setCenterPoint(const OdGePoint2d& point);
  double height() const;
  void setHeight(double height);
  double width() const;
  void setWidth(double width);
  OdGePoint3d target() const;
  void setTarget(const OdGePoint3d& target);
  OdGeVector3d viewDirection() const;
  void setViewDirection(const OdGeVector3d& direction);
  double viewTwist() const;
  void setViewTwist(double angle);
  double lensLength() const;
  void setLensLength(double length);
  bool perspectiveEnabled() const;
  void setPerspectiveEnabled(bool enabled);
  OdGePoint3d ucsOrigin() const;
  OdGeVector3d ucsXAxis() const;
  OdGeVector3d ucsYAxis() const;
  // Takes no Z axis, because X cross Y gives it: (1,0,0) and (0,1,0) give (0,0,1). Parallel axes
  // would leave no plane.
  void setUcs(const OdGePoint3d& origin, const OdGeVector3d& xAxis, const OdGeVector3d& yAxis);
  OdInt16 renderMode() const;
  void setRenderMode(OdInt16 mode);
  double frontClipDistance() const;
  void setFrontClipDistance(double distance);
  double backClipDistance() const;
  void setBackClipDistance(double distance);
  double elevation() const;
  void setElevation(double elevation);
  // The named UCS the view keeps (null for none) and the orthographic UCS kind (0 none, 1 top
  // to 6 right).
  OdDbObjectId ucsName() const;
  void setUcsName(OdDbObjectId ucsId);
  OdInt16 orthographicUcs() const;
  void setOrthographicUcs(OdInt16 kind);

  // DWG fields carry no tags, so reading must follow the order in which dwgOutFields writes.
  OdResult dwgInFields(OdDbDwgFiler* pFiler) override;
  void dwgOutFields(OdDbDwgFiler* pFiler) const override;

private:
  OdGePoint2d m_center;
  // With the width of 12 this gives a 4:3 frame, 12 / 9 = 1.33.
  double m_height = 9.0;
  double m_width = 12.0;
  OdGePoint3d m_target;
  OdGeVector3d m_direction;
  double m_twist = 0.0;
  double m_lens = 50.0;
  bool m_perspective = false;
  OdGePoint3d m_ucsOrigin;
  OdGeVector3d m_ucsX;
  OdGeVector3d m_ucsY;
  OdInt16 m_renderMode = 0;
  double m_front = 0.0;
  double m_back = 0.0;
  double m_elevation = 0.0;
  OdDbObjectId m_ucsName;
  OdInt16 m_orthoUcs = 0;
};
