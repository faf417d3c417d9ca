#pragma once

#include "DbText.h"
#include "Ge/GeMatrix3d.h"

class OdDbAttributeDefinition;

// The value of one attribute of a block reference, owned by the reference.
class ODSDK_EXPORT OdDbAttribute : public OdDbText
{
  ODRX_DECLARE_MEMBERS(OdDbAttribute);

public:
  OdDbAttribute();
  // Its geometry through the graphics system.
  bool subWorldDraw(OdGiWorldDraw* draw) const override;

  OdString tag() const;
  // Tags cannot be empty nor hold spaces (eInvalidInput).
  void setTag(const OdString& tag);
  bool isInvisible() const;
  void setInvisible(bool invisible);
  bool isConstant() const;
  bool isVerifiable() const;
  bool isPreset() const;
  bool lockPositionInBlock() const;
  void setLockPositionInBlock(bool locked);
  bool isMTextAttribute() const { return false; }

  // Takes the definition's text properties, tag, flags and default text, then moves to where the
  // reference (xform, its block transform) shows the definition.
  void setAttributeFromBlock(const OdDbAttributeDefinition* pAttDef, const OdGeMatrix3d& xform);
  // Only the placement part: the attribute follows the transform.
  void setAttributeFromBlock(const OdGeMatrix3d& xform);

  OdResult dwgInFields(OdDbDwgFiler* pFiler) override;
  void dwgOutFields(OdDbDwgFiler* pFiler) const override;
  OdResult dxfInFields(OdDbDxfFiler* pFiler) override;
  void dxfOutFields(OdDbDxfFiler* pFiler) const override;

private:
  OdString m_tag;
  OdInt16 m_flags = 0;
  bool m_lockPosition = false;
};

using OdDbAttributePtr = OdSmartPtr<OdDbAttribute>;
