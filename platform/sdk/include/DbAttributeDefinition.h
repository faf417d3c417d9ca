#pragma once

#include "DbText.h"

// A block's attribute template: the tag, the prompt and the default text (the text string).
// References of the block get an OdDbAttribute from each definition that is not constant.
class ODSDK_EXPORT OdDbAttributeDefinition : public OdDbText
{
  ODRX_DECLARE_MEMBERS(OdDbAttributeDefinition);

public:
  OdDbAttributeDefinition();
  // Its geometry through the graphics system.
  bool subWorldDraw(OdGiWorldDraw* draw) const override;

  OdString tag() const;
  // Tags cannot be empty nor hold spaces (eInvalidInput).
  void setTag(const OdString& tag);
  OdString prompt() const;
  void setPrompt(const OdString& prompt);
  bool isInvisible() const;
  void setInvisible(bool invisible);
  bool isConstant() const;
  void setConstant(bool constant);
  bool isVerifiable() const;
  void setVerifiable(bool verifiable);
  bool isPreset() const;
  void setPreset(bool preset);
  bool lockPositionInBlock() const;
  void setLockPositionInBlock(bool locked);
  bool isMTextAttributeDefinition() const { return false; }

  OdResult dwgInFields(OdDbDwgFiler* pFiler) override;
  void dwgOutFields(OdDbDwgFiler* pFiler) const override;
  OdResult dxfInFields(OdDbDxfFiler* pFiler) override;
  void dxfOutFields(OdDbDxfFiler* pFiler) const override;

private:
  OdString m_tag;
  OdString m_prompt;
  OdInt16 m_flags = 0;
  bool m_lockPosition = false;
};

using OdDbAttributeDefinitionPtr = OdSmartPtr<OdDbAttributeDefinition>;
