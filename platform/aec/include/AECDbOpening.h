#pragma once

// Openings and their fillers (doors, windows), and the anchor that holds an opening on the wall
// it sits in: offsets along the wall (X), across it (Y) and up (Z), each measured to a side.
#include "AECDbEntity.h"
#include "DbObject.h"

class AECDbAnchorEntToCurve;

// One offset of an anchor, as the anchor hands it out: reading and writing it reads and writes
// the anchor (open for write to write).
class AEC_EXPORT AECAnchorToCurve : public OdRxObject
{
  ODRX_DECLARE_MEMBERS(AECAnchorToCurve);

public:
  double GetOffset() const;
  int GetTo() const;
  void SetOffset(double offset);
  void SetTo(int to);
  void bind(AECDbAnchorEntToCurve* anchor, int axis);

private:
  OdSmartPtr<AECDbAnchorEntToCurve> m_anchor;
  int m_axis = 0;
};
class AEC_EXPORT AECAnchorToCurveX : public AECAnchorToCurve
{
  ODRX_DECLARE_MEMBERS(AECAnchorToCurveX);
};
class AEC_EXPORT AECAnchorToCurveY : public AECAnchorToCurve
{
  ODRX_DECLARE_MEMBERS(AECAnchorToCurveY);
};
class AEC_EXPORT AECAnchorToCurveZ : public AECAnchorToCurve
{
  ODRX_DECLARE_MEMBERS(AECAnchorToCurveZ);
};
typedef OdSmartPtr<AECAnchorToCurveX> AECAnchorToCurveXPtr;
typedef OdSmartPtr<AECAnchorToCurveY> AECAnchorToCurveYPtr;
typedef OdSmartPtr<AECAnchorToCurveZ> AECAnchorToCurveZPtr;

// The anchor of an opening, a drawing object kept in the opening's extension dictionary and
// named by the opening's anchor (AECDbGeo::GetAnchor): the curve (the wall) it is held on and
// the offsets along it.
class AEC_EXPORT AECDbAnchorEntToCurve : public OdDbObject
{
  ODRX_DECLARE_MEMBERS(AECDbAnchorEntToCurve);
  AEC_DECLARE_FILED

  enum Axis
  {
    kAECAnchorToCurveX = 0,
    kAECAnchorToCurveY = 1,
    kAECAnchorToCurveZ = 2
  };
  // "To" of the Y offset that measures from the far side: its offset counts the other way.
  static constexpr int kYToFarSide = 2;
  static const OdChar* key() { return L"AEC_ANCHOR"; }

  OdDbObjectId GetCurve() const { return m_curve; }
  void SetCurve(const OdDbObjectId& curve);
  double GetOffset(int axis) const;
  int GetTo(int axis) const;
  // eInvalidInput for an axis outside X, Y, Z.
  OdResult SetOffset(int axis, double offset, int to = 0);
  // The offset as the opening lies: the Y offset measured to the far side negated.
  double GetSignedOffset(int axis) const;
  AECAnchorToCurveXPtr GetXParams() const;
  AECAnchorToCurveYPtr GetYParams() const;
  AECAnchorToCurveZPtr GetZParams() const;

private:
  OdDbObjectId m_curve;
  double m_offsets[3] = {0.0, 0.0, 0.0};
  int m_to[3] = {0, 0, 0};
};
typedef OdSmartPtr<AECDbAnchorEntToCurve> AECDbAnchorEntToCurvePtr;

class AEC_EXPORT AECDbOpeningBase : public AECDbGeo
{
  ODRX_DECLARE_MEMBERS(AECDbOpeningBase);

public:
  OdResult dwgInFields(OdDbDwgFiler* filer) override;
  void dwgOutFields(OdDbDwgFiler* filer) const override;
  OdResult dxfInFields(OdDbDxfFiler* filer) override;
  void dxfOutFields(OdDbDxfFiler* filer) const override;
  std::vector<OdGePoint3d> GetPlanOutline() const override;

  double GetWidth() const { return m_width; }
  void SetWidth(double width);
  double GetHeight() const { return m_height; }
  void SetHeight(double height);
  double GetRise() const { return m_rise; }
  void SetRise(double rise);
  // The opening's own shape, 0 (rectangle) to 12; others are refused with eInvalidInput.
  virtual int GetShapeType() const { return m_shape; }
  OdResult SetShapeType(int shape);
  // The anchor opened for read; null when the opening stands free.
  AECDbAnchorEntToCurvePtr GetAnchorToCurve() const;
  // Holds the opening on the curve: its anchor is made (or the one there is taken) in its
  // extension dictionary, and answered opened for write. Null for an opening not in a drawing.
  AECDbAnchorEntToCurvePtr AnchorToCurve(const OdDbObjectId& curve);

private:
  double m_width = 0.0;
  double m_height = 0.0;
  double m_rise = 0.0;
  int m_shape = 0;
};

class AEC_EXPORT AECDbOpenFiller : public AECDbOpeningBase
{
  ODRX_DECLARE_MEMBERS(AECDbOpenFiller);

public:
  OdResult dwgInFields(OdDbDwgFiler* filer) override;
  void dwgOutFields(OdDbDwgFiler* filer) const override;
  OdResult dxfInFields(OdDbDxfFiler* filer) override;
  void dxfOutFields(OdDbDxfFiler* filer) const override;

  enum MeasureTo
  {
    kMeasureToOutsideFrame = 0,
    kMeasureToInsideFrame = 1
  };
  double GetLeaf() const { return m_leaf; }
  void SetLeaf(double leaf);
  // 0 to 100; values outside are clamped.
  int GetOpenPercent() const { return m_openPercent; }
  void SetOpenPercent(int percent);
  int GetMeasureTo() const { return m_measureTo; }
  void SetMeasureTo(int measureTo);

private:
  double m_leaf = 0.0;
  int m_openPercent = 0;
  int m_measureTo = kMeasureToOutsideFrame;
};

class AEC_EXPORT AECDbDoor : public AECDbOpenFiller
{
  ODRX_DECLARE_MEMBERS(AECDbDoor);
};
typedef OdSmartPtr<AECDbDoor> AECDbDoorPtr;

class AEC_EXPORT AECDbWindow : public AECDbOpenFiller
{
  ODRX_DECLARE_MEMBERS(AECDbWindow);
};
typedef OdSmartPtr<AECDbWindow> AECDbWindowPtr;

// A bare opening in a wall, of the opening's shape.
class AEC_EXPORT AECDbOpening : public AECDbOpeningBase
{
  ODRX_DECLARE_MEMBERS(AECDbOpening);
};
typedef OdSmartPtr<AECDbOpening> AECDbOpeningPtr;

// What doors of one style share: shape and type, the frame, the stop, the panel thickness, and
// whether the frame follows the wall's thickness.
class AEC_EXPORT AECDbDoorStyle : public OdDbObject
{
  ODRX_DECLARE_MEMBERS(AECDbDoorStyle);
  AEC_DECLARE_FILED

  // Shapes 0 to 12, types 1 to 20; a pair outside them is refused with eInvalidInput.
  int GetDoorShape() const { return m_shape; }
  int GetDoorType() const { return m_type; }
  OdResult SetShapeAndType(int shape, int type);
  double GetFrameWidth() const { return m_frameWidth; }
  void SetFrameWidth(double value);
  double GetFrameDepth() const { return m_frameDepth; }
  void SetFrameDepth(double value);
  double GetStopWidth() const { return m_stopWidth; }
  void SetStopWidth(double value);
  double GetStopDepth() const { return m_stopDepth; }
  void SetStopDepth(double value);
  double GetDoorThickness() const { return m_thickness; }
  void SetDoorThickness(double value);
  bool GetAutoAdjustToWidthOfWall() const { return m_autoAdjust; }
  void SetAutoAdjustToWidthOfWall(bool on);

private:
  int m_shape = 0;
  int m_type = 1;
  double m_frameWidth = 50.0;
  double m_frameDepth = 120.0;
  double m_stopWidth = 20.0;
  double m_stopDepth = 40.0;
  double m_thickness = 40.0;
  bool m_autoAdjust = false;
};
typedef OdSmartPtr<AECDbDoorStyle> AECDbDoorStylePtr;

// What windows of one style share: shape and type, the frame, the sash, the glass and whether
// the frame follows the wall's thickness.
class AEC_EXPORT AECDbWindowStyle : public OdDbObject
{
  ODRX_DECLARE_MEMBERS(AECDbWindowStyle);
  AEC_DECLARE_FILED

  // Shapes 0 to 12, types 1 to 15; others are refused with eInvalidInput.
  int GetWindowShape() const { return m_shape; }
  OdResult SetWindowShape(int shape);
  int GetWindowType() const { return m_type; }
  OdResult SetWindowType(int type);
  double GetFrameWidth() const { return m_frameWidth; }
  void SetFrameWidth(double value);
  double GetFrameDepth() const { return m_frameDepth; }
  void SetFrameDepth(double value);
  double GetSashWidth() const { return m_sashWidth; }
  void SetSashWidth(double value);
  double GetSashDepth() const { return m_sashDepth; }
  void SetSashDepth(double value);
  double GetGlassThickness() const { return m_glass; }
  void SetGlassThickness(double value);
  bool GetAutoAdjustToWidthOfWall() const { return m_autoAdjust; }
  void SetAutoAdjustToWidthOfWall(bool on);

private:
  int m_shape = 0;
  int m_type = 1;
  double m_frameWidth = 50.0;
  double m_frameDepth = 100.0;
  double m_sashWidth = 50.0;
  double m_sashDepth = 50.0;
  double m_glass = 6.0;
  bool m_autoAdjust = false;
};
typedef OdSmartPtr<AECDbWindowStyle> AECDbWindowStylePtr;
