#pragma once

#include "DbSymbolTable.h"

class ODSDK_EXPORT OdDbTextStyleTableRecord : public OdDbSymbolTableRecord
{
  ODRX_DECLARE_MEMBERS(OdDbTextStyleTableRecord);

public:
  OdDbTextStyleTableRecord();

  double textSize() const;
  void setTextSize(double size);
  double priorSize() const;
  void setPriorSize(double size);
  double xScale() const;
  void setXScale(double factor);
  double obliquingAngle() const;
  void setObliquingAngle(double angle);
  OdString fileName() const;
  void setFileName(const OdString& fileName);
  OdString bigFontFileName() const;
  void setBigFontFileName(const OdString& fileName);
  bool isShapeFile() const;
  void setIsShapeFile(bool shapeFile);
  bool isVertical() const;
  void setIsVertical(bool vertical);
  // Bit 2 backwards, bit 4 upside down.
  OdUInt8 flagBits() const;
  void setFlagBits(OdUInt8 flags);

  OdResult dwgInFields(OdDbDwgFiler* pFiler) override;
  void dwgOutFields(OdDbDwgFiler* pFiler) const override;
  OdResult dxfInFields(OdDbDxfFiler* pFiler) override;
  void dxfOutFields(OdDbDxfFiler* pFiler) const override;

private:
  double m_textSize = 0.0;
  double m_priorSize = 0.2;
  double m_xScale = 1.0;
  double m_oblique = 0.0;
  OdString m_fileName;
  OdString m_bigFontFileName;
  bool m_shapeFile = false;
  bool m_vertical = false;
  OdUInt8 m_flagBits = 0;
};

using OdDbTextStyleTableRecordPtr = OdSmartPtr<OdDbTextStyleTableRecord>;
