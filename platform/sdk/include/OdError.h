#pragma once

#include <exception>
#include <memory>
#include <string>

#include "OdResult.h"
#include "OdString.h"

class OdRxObject;

// Errors inside SDK calls travel as OdError and are caught at command and callback boundaries.
class ODSDK_EXPORT OdError : public std::exception
{
public:
  explicit OdError(OdResult code);
  OdError(int code) : OdError(static_cast<OdResult>(code)) {}
  explicit OdError(const OdString& text);
  OdError(const OdString& text, OdResult code);
  OdError(const OdError& other) = default;
  OdError& operator=(const OdError& other) = default;
  ~OdError() override;

  OdResult code() const { return m_code; }
  // The text of the code through the installed system services' formatMessage, or the error's own text.
  OdString description() const;
  const char* what() const noexcept override;

  // Optional context of extended errors (for example 447): an error kind and an application name.
  int contextKind() const { return m_contextKind; }
  const OdString& contextAppName() const { return m_contextApp; }
  OdError& setContext(int kind, const OdString& appName);

protected:
  OdResult m_code;
  OdString m_text;
  int m_contextKind = 0;
  OdString m_contextApp;
  mutable std::shared_ptr<std::string> m_what;
};

class ODSDK_EXPORT OdError_NotThatKindOfClass : public OdError
{
public:
  OdError_NotThatKindOfClass() : OdError(eNotThatKindOfClass) {}
};

class ODSDK_EXPORT OdError_InvalidIndex : public OdError
{
public:
  OdError_InvalidIndex() : OdError(eInvalidIndex) {}
};

class ODSDK_EXPORT OdError_InvalidSysvarValue : public OdError
{
public:
  explicit OdError_InvalidSysvarValue(const OdString& name);
  const OdString& name() const { return m_name; }

private:
  OdString m_name;
};
