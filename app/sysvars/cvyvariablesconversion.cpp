#include "sysvars/cvyvariablesconversion.h"

#include <limits>

#include <QString>

namespace
{
bool switchWord(const CVyString& text)
{
  for (const wchar_t* word : {L"ON", L"1", L"true"}) {
    if (text.equalNoCase(CVyString(word)))
      return true;
  }
  return false;
}

OdInt32 signedValue(const CVyString& text)
{
  bool ok = false;
  const int value = text.toQString().toInt(&ok, 10);
  return ok ? value : 0;
}

template <class T>
T unsignedValue(const CVyString& text)
{
  bool ok = false;
  const qulonglong value = text.toQString().toULongLong(&ok, 10);
  if (!ok || value > std::numeric_limits<T>::max())
    return 0;
  return static_cast<T>(value);
}

double realValue(const CVyString& text)
{
  bool ok = false;
  const double value = text.toQString().toDouble(&ok);
  return ok ? value : 0.0;
}
} // namespace

bool CVyVariablesConversion::ConvertToODTBOOL(const CVyString& text) { return switchWord(text); }

bool CVyVariablesConversion::ConvertTobool(const CVyString& text) { return switchWord(text); }

OdInt8 CVyVariablesConversion::ConvertToOdInt8(const CVyString& text)
{
  return static_cast<OdInt8>(static_cast<OdUInt8>(signedValue(text) & 0xFF));
}

OdInt16 CVyVariablesConversion::ConvertToOdInt16(const CVyString& text)
{
  return static_cast<OdInt16>(static_cast<OdUInt16>(signedValue(text) & 0xFFFF));
}

OdInt32 CVyVariablesConversion::ConvertToOdInt32(const CVyString& text) { return signedValue(text); }

OdUInt8 CVyVariablesConversion::ConvertToOdUInt8(const CVyString& text)
{
  return unsignedValue<OdUInt8>(text);
}

OdUInt16 CVyVariablesConversion::ConvertToOdUInt16(const CVyString& text)
{
  return unsignedValue<OdUInt16>(text);
}

OdUInt32 CVyVariablesConversion::ConvertToOdUInt32(const CVyString& text)
{
  return unsignedValue<OdUInt32>(text);
}

OdDb::LineWeight CVyVariablesConversion::ConvertToODTDB_LINEWEIGHT(const CVyString& text)
{
  return static_cast<OdDb::LineWeight>(signedValue(text));
}

OdDb::ProxyImage CVyVariablesConversion::ConvertToODTDB_PROXYIMAGE(const CVyString& text)
{
  return static_cast<OdDb::ProxyImage>(signedValue(text));
}

double CVyVariablesConversion::ConvertToODTUNITLESS4(const CVyString& text) { return realValue(text); }

double CVyVariablesConversion::ConvertToODTDIST(const CVyString& text) { return realValue(text); }

double CVyVariablesConversion::ConvertTodouble(const CVyString& text) { return realValue(text); }

OdString CVyVariablesConversion::ConvertToOdString(const CVyString& text)
{
  const QString wide = text.toQString();
  return OdString(wide.toStdWString().c_str());
}
