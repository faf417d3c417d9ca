#include "OdError.h"

OdError::OdError(OdResult code) : m_code(code) {}
OdError::OdError(const OdString& text) : m_code(eExtendedError), m_text(text) {}
OdError::OdError(const OdString& text, OdResult code) : m_code(code), m_text(text) {}
OdError::~OdError() = default;

OdString OdError::description() const
{
  if (!m_text.isEmpty())
    return m_text;
  OdString s;
  s.format(L"Error %d", static_cast<int>(m_code));
  return s;
}

const char* OdError::what() const noexcept
{
  if (!m_what)
    m_what = std::make_shared<std::string>(description().toUtf8());
  return m_what->c_str();
}

OdError& OdError::setContext(int kind, const OdString& appName)
{
  m_contextKind = kind;
  m_contextApp = appName;
  return *this;
}

OdError_InvalidSysvarValue::OdError_InvalidSysvarValue(const OdString& name)
  : OdError(eInvalidSysvarValue), m_name(name)
{
}
