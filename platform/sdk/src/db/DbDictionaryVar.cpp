/*
 * Holds a setting as text together with a schema number. The setters for numbers and flags turn
 * their value into text and end in the setter for strings, while the numeric readers go through
 * parse(), which reads the text back.
 */
#include "DbDictionaryVar.h"

#include <cwchar>
#include <limits>

#include "DbFiler.h"
#include "RxInit.h"

ODRX_CONS_DEFINE_MEMBERS(OdDbDictionaryVar, OdDbObject, NEWOBJ_CONSTR)
ODRX_REGISTER_BUILTIN_CLASS(OdDbDictionaryVar, 2);

OdDbDictionaryVar::OdDbDictionaryVar() = default;

OdString OdDbDictionaryVar::value() const
{
  assertReadEnabled();
  return m_value;
}

void OdDbDictionaryVar::setValue(const OdString& value)
{
  assertWriteEnabled();
  m_value = value;
}

void OdDbDictionaryVar::setValue(bool value) { setValue(OdString(value ? L"1" : L"0")); }

void OdDbDictionaryVar::setValue(OdInt16 value) { setValue(static_cast<OdInt32>(value)); }

void OdDbDictionaryVar::setValue(OdInt32 value)
{
  OdString text;
  text.format(L"%d", value);
  setValue(text);
}

void OdDbDictionaryVar::setValue(double value)
{
  OdString text;
  // Seventeen significant digits are enough for a double to come back unchanged from the text.
  text.format(L"%.17g", value);
  setValue(text);
}

double OdDbDictionaryVar::numericValue() const
{
  double v = 0.0;
  // The result of parse is dropped: text that is not a number reads as 0.
  parse(v);
  return v;
}

bool OdDbDictionaryVar::parse(double& value) const
{
  assertReadEnabled();
  const OdChar* text = m_value.c_str();
  OdChar* end = nullptr;
  const double v = std::wcstod(text, &end);
  // A number at the start is enough: "12abc" gives 12 and true. When nothing was read, end stays
  // at the start of the text.
  value = end == text ? 0.0 : v;
  return end != text;
}

bool OdDbDictionaryVar::valueAs(int& value) const
{
  double number = 0.0;
  bool ok = parse(number);
  // Beyond the range of int (or not a number at all) the conversion itself would be undefined.
  if (!(number > std::numeric_limits<int>::min() - 1.0 && number < std::numeric_limits<int>::max() + 1.0)) {
    number = 0.0;
    ok = false;
  }
  // The fraction is cut off, so "2.9" gives 2. The bounds above let 2147483647.5 through, as it
  // still cuts to the largest int.
  value = static_cast<int>(number);
  return ok;
}

bool OdDbDictionaryVar::valueAs(double& value) const { return parse(value); }

OdInt16 OdDbDictionaryVar::getSchema() const { return m_schema; }
void OdDbDictionaryVar::setSchema(OdInt16 schema)
{
  assertWriteEnabled();
  m_schema = schema;
}

OdResult OdDbDictionaryVar::dwgInFields(OdDbDwgFiler* pFiler)
{
  OdDbObject::dwgInFields(pFiler);
  m_schema = pFiler->rdInt16();
  m_value = pFiler->rdString();
  return eOk;
}

void OdDbDictionaryVar::dwgOutFields(OdDbDwgFiler* pFiler) const
{
  OdDbObject::dwgOutFields(pFiler);
  pFiler->wrInt16(m_schema);
  pFiler->wrString(m_value);
}
