#pragma once

#include <memory>

#include "DbEntity.h"
#include "Ge/GePoint2d.h"

class OdDbAnnotationScale;
namespace oddbdxf
{
class KeptGroups;
}

// A viewport of a paper layout: a window (centre and size on the sheet) onto model space with its
// own view, scale, frozen layers, clipping and shade plot.
class ODSDK_EXPORT OdDbViewport : public OdDbEntity
{
  ODRX_DECLARE_MEMBERS(OdDbViewport);

public:
  enum StandardScaleType
  {
    kScaleToFit = 0,
    kCustomScale = 1,
    k1_1 = 2,
    k1_2 = 3,
    k1_4 = 4,
    k1_5 = 5,
    k1_8 = 6,
    k1_10 = 7,
    k1_16 = 8,
    k1_20 = 9,
    k1_30 = 10,
    k1_40 = 11,
    k1_50 = 12,
    k1_100 = 13,
    k2_1 = 14,
    k4_1 = 15,
    k8_1 = 16,
    k10_1 = 17,
    k100_1 = 18
  };
  enum ShadePlotType
  {
    kAsDisplayed = 0,
    kWireframe = 1,
    kHidden = 2,
    kRendered = 3
  };

  OdDbViewport();

  // The viewport's number in its layout (1 the layout's own); 0 until set.
  OdInt16 number() const;
  void setNumber(OdInt16 number);
  OdGePoint3d centerPoint() const;
  void setCenterPoint(const OdGePoint3d& center);
  // Sizes on the sheet; at or below zero: eInvalidInput.
  double width() const;
  void setWidth(double width);
  double height() const;
  void setHeight(double height);
  bool isOn() const;
  void setOn();
  void setOff();
  bool isLocked() const;
  void setLocked(bool locked);

  // Sheet units per model unit: the view's height shows height() / customScale() of the model.
  double customScale() const;
  void setCustomScale(double scale);
  StandardScaleType standardScale() const;
  // kScaleToFit fits the model's extents; kCustomScale keeps the scale as it is.
  void setStandardScale(StandardScaleType scale);
  static double standardScaleValue(StandardScaleType scale);
  // The annotation scale of the viewport (a scale of the list) and its factor as the scale.
  OdDbObjectId annotationScaleId() const;
  void setAnnotationScale(const OdDbAnnotationScale* pScale);

  // The mode the viewport's model view is drawn in on screen (0 2D wireframe to 6), as the
  // model's viewport records keep theirs; others raise eInvalidInput.
  OdInt16 renderMode() const;
  void setRenderMode(OdInt16 mode);

  OdInt16 shadePlot() const;
  // 0 to 3; others raise eInvalidInput.
  void setShadePlot(OdInt16 type);
  OdDbObjectId nonRectClipEntityId() const;
  void setNonRectClipEntityId(const OdDbObjectId& clipId);
  bool isNonRectClipOn() const;
  void setNonRectClipOn(bool on);
  OdUInt16 circleSides() const;
  void setCircleSides(OdUInt16 sides);

  // Layers frozen in this viewport only.
  void freezeLayersInViewport(const OdDbObjectIdArray& layerIds);
  void thawLayersInViewport(const OdDbObjectIdArray& layerIds);
  void thawAllLayersInViewport();
  bool isLayerFrozenInViewport(const OdDbObjectId& layerId) const;
  void getFrozenLayerList(OdDbObjectIdArray& layerIds) const;

  // The model view: centre in the view plane, height, target, direction, twist, lens.
  OdGePoint2d viewCenter() const;
  void setViewCenter(const OdGePoint2d& center);
  double viewHeight() const;
  void setViewHeight(double height);
  OdGePoint3d viewTarget() const;
  void setViewTarget(const OdGePoint3d& target);
  OdGeVector3d viewDirection() const;
  void setViewDirection(const OdGeVector3d& direction);
  double twistAngle() const;
  void setTwistAngle(double angle);
  double lensLength() const;
  void setLensLength(double length);
  bool isPerspectiveOn() const;
  void setPerspectiveOn(bool on);

  OdResult subGetGeomExtents(OdGeExtents3d& extents) const override;
  OdResult subTransformBy(const OdGeMatrix3d& xfm) override;
  OdResult dwgInFields(OdDbDwgFiler* pFiler) override;
  void dwgOutFields(OdDbDwgFiler* pFiler) const override;
  OdResult dxfInFields(OdDbDxfFiler* pFiler) override;
  void dxfOutFields(OdDbDxfFiler* pFiler) const override;

private:
  OdInt16 m_number = 0;
  OdGePoint3d m_center;
  double m_width = 12.0;
  double m_height = 9.0;
  bool m_on = true;
  bool m_locked = false;
  StandardScaleType m_standard = kCustomScale;
  OdDbObjectId m_annoScale;
  OdInt16 m_shadePlot = kAsDisplayed;
  OdInt16 m_renderMode = 0;
  OdDbObjectId m_clip;
  bool m_clipOn = false;
  OdUInt16 m_circleSides = 1000;
  OdDbObjectIdArray m_frozen;
  OdGePoint2d m_viewCenter;
  double m_viewHeight = 9.0;
  OdGePoint3d m_viewTarget;
  OdGeVector3d m_viewDirection;
  double m_twist = 0.0;
  double m_lens = 50.0;
  bool m_perspective = false;
  OdInt32 m_flags = 32864; // the other bits of a file's flags (grid, UCS icon), kept
  OdInt16 m_status = 0;    // the file's display order of an "on" viewport
  // What a file gave that the viewport has no field for.
  std::shared_ptr<oddbdxf::KeptGroups> m_kept;
};

using OdDbViewportPtr = OdSmartPtr<OdDbViewport>;
