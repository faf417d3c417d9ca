#pragma once

#include <memory>

#include "DbKeptGroups.h"

struct OdDbDimensionLook;

// Dimensions: the block that draws them, their style, text and the points each kind measures.
// The kind is bits 0-2 of group 70 (0 rotated or linear, 1 aligned, 2 angular by two lines,
// 3 diameter, 4 radius, 5 angular by three points, 6 ordinate).
class ODSDK_EXPORT OdDbDimension : public OdDbKeptGroupsEntity
{
  ODRX_DECLARE_MEMBERS(OdDbDimension);

public:
  bool subWorldDraw(OdGiWorldDraw* draw) const override;
  OdResult subTransformBy(const OdGeMatrix3d& xfm) override;
  // A dimension of R12's form (no subclass markers) is read into the parts of the current form.
  OdResult dxfInFields(OdDbDxfFiler* pFiler) override;
  OdDbDimension();
  int dimensionKind() const;
  // The name of the block that holds the dimension's picture ("*D1" ...).
  OdString dimBlockName() const;
  OdString dimensionStyleName() const;
  // The text override ("" the measurement, "<>" the measurement within text).
  OdString dimensionText() const;
  void setDimensionText(const OdString& text);
  OdGePoint3d textPosition() const;
  OdGePoint3d dimLinePoint() const;
  // The measurement the file recorded (group 42).
  double measurement() const;
  OdGeVector3d normal() const;
  void setNormal(const OdGeVector3d& normal);
  // Group 13, 14, 15, 16 of the kinds that have them.
  OdGePoint3d definingPoint(int code) const;
  // Where the text stands: set, it stays there (bit 128 of group 70) until the default is asked
  // for again.
  bool isUsingDefaultTextPosition() const;
  void setTextPosition(const OdGePoint3d& point);
  void useDefaultTextPosition();
  // Draws the dimension anew from its points and its style (with the style's overrides the
  // dimension keeps): its block's lines, arrowheads, text and definition points, the measurement
  // (group 42) and the default text position. Rotated and aligned dimensions; the other kinds
  // answer eNotApplicable and keep their block. A dimension outside a drawing gets its
  // measurement only.
  OdResult recomputeDimBlock();
  // What a moved text does (the style's DIMTMOVE, or the dimension's override): 0 the dimension
  // line follows it.
  int dimtmove() const;
  // A copy outside the drawing keeps the look of its style, so that it draws as the original
  // while it is dragged.
  OdRxObjectPtr clone() const override;
  std::shared_ptr<const OdDbDimensionLook> copiedLook() const { return m_copiedLook; }

protected:
  // A dimension made in code gets the file form's groups of its kind before a first setter.
  void ensureForm(int kind, const char* marker);

private:
  std::shared_ptr<const OdDbDimensionLook> m_copiedLook;
};

class ODSDK_EXPORT OdDbRotatedDimension : public OdDbDimension
{
  ODRX_DECLARE_MEMBERS(OdDbRotatedDimension);

public:
  OdDbRotatedDimension();
  double rotation() const; // radians
  OdGePoint3d xLine1Point() const;
  OdGePoint3d xLine2Point() const;
  void setRotation(double angle);
  void setXLine1Point(const OdGePoint3d& point);
  void setXLine2Point(const OdGePoint3d& point);
  void setDimLinePoint(const OdGePoint3d& point);
};

class ODSDK_EXPORT OdDbAlignedDimension : public OdDbDimension
{
  ODRX_DECLARE_MEMBERS(OdDbAlignedDimension);

public:
  OdDbAlignedDimension();
  OdGePoint3d xLine1Point() const;
  OdGePoint3d xLine2Point() const;
  // A dimension made in code: the points it measures and where its line passes.
  void setXLine1Point(const OdGePoint3d& point);
  void setXLine2Point(const OdGePoint3d& point);
  void setDimLinePoint(const OdGePoint3d& point);
};

class ODSDK_EXPORT OdDb2LineAngularDimension : public OdDbDimension
{
  ODRX_DECLARE_MEMBERS(OdDb2LineAngularDimension);

public:
  OdDb2LineAngularDimension();
};

class ODSDK_EXPORT OdDbDiametricDimension : public OdDbDimension
{
  ODRX_DECLARE_MEMBERS(OdDbDiametricDimension);

public:
  OdDbDiametricDimension();
  OdGePoint3d chordPoint() const;
};

class ODSDK_EXPORT OdDbRadialDimension : public OdDbDimension
{
  ODRX_DECLARE_MEMBERS(OdDbRadialDimension);

public:
  OdDbRadialDimension();
  OdGePoint3d center() const;
  OdGePoint3d chordPoint() const;
};

class ODSDK_EXPORT OdDb3PointAngularDimension : public OdDbDimension
{
  ODRX_DECLARE_MEMBERS(OdDb3PointAngularDimension);

public:
  OdDb3PointAngularDimension();
  OdGePoint3d centerPoint() const;
  OdGePoint3d xLine1Point() const;
  OdGePoint3d xLine2Point() const;
  // Where the dimension's arc passes.
  OdGePoint3d arcPoint() const;
  void setCenterPoint(const OdGePoint3d& point);
  void setXLine1Point(const OdGePoint3d& point);
  void setXLine2Point(const OdGePoint3d& point);
  void setArcPoint(const OdGePoint3d& point);
};

class ODSDK_EXPORT OdDbOrdinateDimension : public OdDbDimension
{
  ODRX_DECLARE_MEMBERS(OdDbOrdinateDimension);

public:
  OdDbOrdinateDimension();
  bool isUsingXAxis() const;
};

// The class of a dimension of that kind (bits 0-2 of group 70).
ODSDK_EXPORT OdRxClass* oddbDimensionClassOfKind(int kind);

using OdDbDimensionPtr = OdSmartPtr<OdDbDimension>;
using OdDbRotatedDimensionPtr = OdSmartPtr<OdDbRotatedDimension>;
using OdDbAlignedDimensionPtr = OdSmartPtr<OdDbAlignedDimension>;
