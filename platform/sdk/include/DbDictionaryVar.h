#pragma once

#include "DbObject.h"

// A named value of a drawing, held as text, in the drawing's variable dictionary or in an
// application's dictionary.
class ODSDK_EXPORT OdDbDictionaryVar : public OdDbObject
{
  ODRX_DECLARE_MEMBERS(OdDbDictionaryVar);

public:
  OdDbDictionaryVar();

  OdString value() const;
  void setValue(const OdString& value);
  void setValue(bool value);
  void setValue(OdInt16 value);
  void setValue(OdInt32 value);
  void setValue(double value);
  // The text read as a number; text that is not a number reads as 0.
  template <class T>
  T valueAs() const;
  // The text read into the number; false (and the number 0) when the text is not a number. An
  // integer takes the whole part of the number.
  bool valueAs(int& value) const;
  bool valueAs(double& value) const;
  OdInt16 getSchema() const;
  void setSchema(OdInt16 schema);

  OdResult dwgInFields(OdDbDwgFiler* pFiler) override;
  void dwgOutFields(OdDbDwgFiler* pFiler) const override;
  OdResult dxfInFields(OdDbDxfFiler* pFiler) override;
  void dxfOutFields(OdDbDxfFiler* pFiler) const override;

private:
  double numericValue() const;
  bool parse(double& value) const;
  OdString m_value;
  OdInt16 m_schema = 0;
};

template <class T>
T OdDbDictionaryVar::valueAs() const
{
  return static_cast<T>(numericValue());
}
template <>
inline bool OdDbDictionaryVar::valueAs<bool>() const
{
  return numericValue() != 0.0;
}
template <>
inline OdString OdDbDictionaryVar::valueAs<OdString>() const
{
  return value();
}

using OdDbDictionaryVarPtr = OdSmartPtr<OdDbDictionaryVar>;
