/*
 * Builds the editor's cancel, keyword and empty-input errors, each an OdError with eExtendedError
 * and its own text.
 */
#include "EdExceptions.h"

OdEdCancel::OdEdCancel() : OdError(OdString(L"*Cancel*"), eExtendedError) {}

OdEdKeyword::OdEdKeyword(int keywordIndex, const OdString& keyword)
  : OdError(keyword, eExtendedError), m_index(keywordIndex), m_keyword(keyword)
{}

OdEdEmptyInput::OdEdEmptyInput() : OdError(OdString(L"*Empty input*"), eExtendedError) {}
