/*
 * Implements the SDK's exception: a result code with optional text of its own and an optional
 * context. Message text is worked out on demand.
 */
#include "OdError.h"

#include "ErrorText.h"

OdErrorContext::~OdErrorContext() = default;

OdError::OdError(OdResult code) : m_code(code) {}
OdError::OdError(const OdString& text) : m_code(eExtendedError), m_text(text) {}
OdError::OdError(const OdString& text, OdResult code) : m_code(code), m_text(text) {}
OdError::~OdError() = default;

OdString OdError::description() const
{
  if (!m_text.isEmpty())
    return m_text;
  // Without its own text the error asks the system services, and falls back to the number, as in
  // "Error 5" for code 5.
  OdString text = odErrorMessageText(m_code);
  if (text.isEmpty())
    text.format(L"Error %d", static_cast<int>(m_code));
  return text;
}

const char* OdError::what() const noexcept
{
  try {
    // Cached in the object because the returned pointer must outlive this call.
    if (!m_what)
      m_what = std::make_shared<std::string>(description().toUtf8());
    return m_what->c_str();
  } catch (...) {
    // Building the text may throw, which a noexcept function must not let out.
    return "OdError";
  }
}

int OdError::contextKind() const
{
  // A missing context and one of another type both give null here, and so kind 0.
  auto tx = dynamic_cast<const TxErrorContext*>(m_context.get());
  return tx ? tx->kind() : 0;
}

OdString OdError::contextAppName() const
{
  auto tx = dynamic_cast<const TxErrorContext*>(m_context.get());
  return tx ? tx->appName() : OdString();
}

OdError& OdError::setContext(int kind, const OdString& appName)
{
  m_context = std::make_shared<TxErrorContext>(kind, appName);
  m_what.reset();
  return *this;
}

OdError_InvalidSysvarValue::OdError_InvalidSysvarValue(const OdString& name)
  : OdError(eInvalidSysvarValue), m_name(name)
{}
