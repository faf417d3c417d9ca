#pragma once

#include <vector>

#include "DbSymbolTable.h"

class ODSDK_EXPORT OdDbLinetypeTableRecord : public OdDbSymbolTableRecord
{
  ODRX_DECLARE_MEMBERS(OdDbLinetypeTableRecord);

public:
  OdDbLinetypeTableRecord();

  OdString comments() const;
  void setComments(const OdString& comments);
  double patternLength() const;
  void setPatternLength(double length);
  int numDashes() const;
  void setNumDashes(int count);
  // Index beyond the dashes raises OdError_InvalidIndex.
  double dashLengthAt(int index) const;
  void setDashLengthAt(int index, double length);
  bool isScaledToFit() const;
  void setIsScaledToFit(bool scaledToFit);

  OdResult dwgInFields(OdDbDwgFiler* pFiler) override;
  void dwgOutFields(OdDbDwgFiler* pFiler) const override;
  OdResult dxfInFields(OdDbDxfFiler* pFiler) override;
  void dxfOutFields(OdDbDxfFiler* pFiler) const override;

private:
  OdString m_comments;
  double m_patternLength = 0.0;
  std::vector<double> m_dashes;
  bool m_scaledToFit = false;
};

using OdDbLinetypeTableRecordPtr = OdSmartPtr<OdDbLinetypeTableRecord>;
