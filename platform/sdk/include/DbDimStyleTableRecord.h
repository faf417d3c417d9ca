#pragma once

#include "DbSymbolTable.h"

// A dimension style with the values that dimensions and their callers read.
class ODSDK_EXPORT OdDbDimStyleTableRecord : public OdDbSymbolTableRecord
{
  ODRX_DECLARE_MEMBERS(OdDbDimStyleTableRecord);

public:
  OdDbDimStyleTableRecord();

  double dimscale() const;
  void setDimscale(double value);
  double dimasz() const;
  void setDimasz(double value);
  double dimtxt() const;
  void setDimtxt(double value);
  double dimexo() const;
  void setDimexo(double value);
  double dimexe() const;
  void setDimexe(double value);
  double dimgap() const;
  void setDimgap(double value);
  int dimdec() const;
  void setDimdec(int value);
  int dimtad() const;
  void setDimtad(int value);
  int dimzin() const;
  void setDimzin(int value);
  int dimlunit() const;
  void setDimlunit(int value);
  int dimatfit() const;
  void setDimatfit(int value);
  int dimtmove() const;
  void setDimtmove(int value);
  OdDbObjectId dimtxsty() const;
  void setDimtxsty(OdDbObjectId styleId);

  OdResult dwgInFields(OdDbDwgFiler* pFiler) override;
  void dwgOutFields(OdDbDwgFiler* pFiler) const override;
  OdResult dxfInFields(OdDbDxfFiler* pFiler) override;
  void dxfOutFields(OdDbDxfFiler* pFiler) const override;

private:
  double m_dimscale = 1.0;
  double m_dimasz = 0.18;
  double m_dimtxt = 0.18;
  double m_dimexo = 0.0625;
  double m_dimexe = 0.18;
  double m_dimgap = 0.09;
  int m_dimdec = 4;
  int m_dimtad = 0;
  int m_dimzin = 0;
  int m_dimlunit = 2;
  int m_dimatfit = 3;
  int m_dimtmove = 0;
  OdDbObjectId m_dimtxsty;
};

using OdDbDimStyleTableRecordPtr = OdSmartPtr<OdDbDimStyleTableRecord>;
