#pragma once

#include "DbEntity.h"
#include "Ge/GePoint3d.h"
#include "Ge/GeVector3d.h"

class OdDbDatabase;

namespace OdDb
{
enum TextHorzMode
{
  kTextLeft = 0,
  kTextCenter = 1,
  kTextRight = 2,
  kTextAlign = 3,
  kTextMid = 4,
  kTextFit = 5
};
enum TextVertMode
{
  kTextBase = 0,
  kTextBottom = 1,
  kTextVertMid = 2,
  kTextTop = 3
};
} // namespace OdDb

// A single line of text. Without a font engine its extents are estimated from the character
// count, the height and the width factor.
class ODSDK_EXPORT OdDbText : public OdDbEntity
{
  ODRX_DECLARE_MEMBERS(OdDbText);

public:
  OdDbText();
  // Its geometry through the graphics system.
  bool subWorldDraw(OdGiWorldDraw* draw) const override;

  OdGePoint3d position() const;
  void setPosition(const OdGePoint3d& position);
  OdGePoint3d alignmentPoint() const;
  void setAlignmentPoint(const OdGePoint3d& point);
  bool isDefaultAlignment() const;
  OdString textString() const;
  void setTextString(const OdString& text);
  double height() const;
  // A height that is not positive raises eInvalidInput.
  void setHeight(double height);
  double widthFactor() const;
  void setWidthFactor(double factor);
  double rotation() const;
  void setRotation(double angle);
  double oblique() const;
  void setOblique(double angle);
  OdDbObjectId textStyle() const;
  void setTextStyle(OdDbObjectId styleId);
  OdDb::TextHorzMode horizontalMode() const;
  void setHorizontalMode(OdDb::TextHorzMode mode);
  OdDb::TextVertMode verticalMode() const;
  void setVerticalMode(OdDb::TextVertMode mode);
  OdGeVector3d normal() const;
  void setNormal(const OdGeVector3d& normal);
  double thickness() const;
  void setThickness(double thickness);
  bool isMirroredInX() const;
  void mirrorInX(bool mirror);
  bool isMirroredInY() const;
  void mirrorInY(bool mirror);

  // Recomputes the position from the alignment point for non-default alignments; the database
  // argument is not needed by this stand-in and may be null.
  void adjustAlignment(OdDbDatabase* pDb = nullptr);

  void subSetDatabaseDefaults(OdDbDatabase* pDb) override;
  OdResult dwgInFields(OdDbDwgFiler* pFiler) override;
  void dwgOutFields(OdDbDwgFiler* pFiler) const override;
  OdResult dxfInFields(OdDbDxfFiler* pFiler) override;
  void dxfOutFields(OdDbDxfFiler* pFiler) const override;
  OdResult subTransformBy(const OdGeMatrix3d& xfm) override;
  OdResult subGetGeomExtents(OdGeExtents3d& extents) const override;
  OdResult subGetOsnapPoints(OdDb::OsnapMode osnapMode, OdGsMarker gsSelectionMark,
                             const OdGePoint3d& pickPoint, const OdGePoint3d& lastPoint,
                             const OdGeMatrix3d& xWorldToEye, OdGePoint3dArray& snapPoints) const override;
  bool isPlanar() const override { return true; }
  OdResult getPlane(OdGePlane& plane, OdDb::Planarity& planarity) const override;

private:
  friend struct OdDbTextAlignment;
  double estimatedWidth() const;
  // Whether adjustAlignment moves the first point: neither left on the baseline, nor aligned, nor
  // fitted.
  bool movesWithAlignment() const;

  OdGePoint3d m_position;
  OdGePoint3d m_alignment;
  OdString m_text;
  double m_height = 0.2;
  double m_widthFactor = 1.0;
  double m_rotation = 0.0;
  double m_oblique = 0.0;
  OdDbObjectId m_styleId;
  OdDb::TextHorzMode m_horzMode = OdDb::kTextLeft;
  OdDb::TextVertMode m_vertMode = OdDb::kTextBase;
  OdGeVector3d m_normal;
  double m_thickness = 0.0;
  bool m_mirrorX = false;
  bool m_mirrorY = false;
};

using OdDbTextPtr = OdSmartPtr<OdDbText>;
