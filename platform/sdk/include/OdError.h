#pragma once

#include <exception>
#include <memory>
#include <string>

#include "OdResult.h"
#include "OdString.h"

// Extra information an error may carry beyond its code.
class ODSDK_EXPORT OdErrorContext
{
public:
  virtual ~OdErrorContext();
};

// Context of eTxError (447): which application's objects raised it and what kind of error it is.
class ODSDK_EXPORT TxErrorContext : public OdErrorContext
{
public:
  TxErrorContext(int kind, const OdString& appName) : m_kind(kind), m_appName(appName) {}
  int kind() const { return m_kind; }
  const OdString& appName() const { return m_appName; }

private:
  int m_kind;
  OdString m_appName;
};

// Errors inside SDK calls travel as OdError and are caught at command and callback boundaries.
class ODSDK_EXPORT OdError : public std::exception
{
public:
  explicit OdError(OdResult code);
  OdError(int code) : OdError(static_cast<OdResult>(code)) {}
  // An error of its own text (eExtendedError unless a code is given).
  explicit OdError(const OdString& text);
  OdError(const OdString& text, OdResult code);
  OdError(const OdError& other) = default;
  OdError& operator=(const OdError& other) = default;
  ~OdError() override;

  OdResult code() const { return m_code; }
  // The error's own text, else the installed system services' formatMessage of the code, else
  // "Error <code>" (no services yet, or a code without a text).
  OdString description() const;
  const char* what() const noexcept override;

  // Null unless the error carries a context (TxErrorContext for eTxError).
  OdErrorContext* context() const { return m_context.get(); }
  int contextKind() const;
  OdString contextAppName() const;
  // Attaches a TxErrorContext.
  OdError& setContext(int kind, const OdString& appName);

protected:
  OdResult m_code;
  OdString m_text;
  std::shared_ptr<OdErrorContext> m_context;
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

// A system variable refused a value; names the variable.
class ODSDK_EXPORT OdError_InvalidSysvarValue : public OdError
{
public:
  explicit OdError_InvalidSysvarValue(const OdString& name);
  const OdString& name() const { return m_name; }

private:
  OdString m_name;
};
