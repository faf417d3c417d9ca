#pragma once

#include "OdError.h"
#include "OdString.h"

// A command or a prompt was cancelled (Esc, "^C", a vetoed quit). It is an OdError, so handlers
// that catch OdError see it too; catch it first where a cancel is not a failure.
class ODSDK_EXPORT OdEdCancel : public OdError
{
public:
  OdEdCancel();
};

// A prompt was answered with one of its keywords: the keyword's index in the prompt's keyword
// list and its text.
class ODSDK_EXPORT OdEdKeyword : public OdError
{
public:
  OdEdKeyword(int keywordIndex, const OdString& keyword);

  int keywordIndex() const { return m_index; }
  const OdString& keyword() const { return m_keyword; }

private:
  int m_index;
  OdString m_keyword;
};

// A prompt asked with OdEd::kInpThrowEmpty was answered with nothing (Enter alone).
class ODSDK_EXPORT OdEdEmptyInput : public OdError
{
public:
  OdEdEmptyInput();
};
