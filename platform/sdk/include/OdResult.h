#pragma once

// SDK result codes, one table (OdResult.def). The texts live in the program's message table.
enum OdResult
{
#define OD_RESULT(name, code) name = code,
#include "OdResult.def"
#undef OD_RESULT

  // Names callers already use for codes of the table above.
  eNullPtr = eNullObjectPointer,
  eNotRecoverable = eDwgNotRecoverable,
  eDecryptionError = eDwgFileIsEncrypted,
  eBlockDefHasProxies = eNotAllowedForThisProxy,
  eInvalidDxfCode = eInvalidGroupCode,
  eDxfReadError = eDxfReadAborted,
  // An open without a file name ("No filename").
  eFileOpenFailed = eNoFileName,
  // An open refused by another open's share mode reports "Can't open file".
  eFileSharingViolation = eCantOpenFile,
  // A value or name a system variable refuses.
  eInvalidSysvarValue = eInvalidInput,
  eUnknownSysVar = eKeyNotFound,

  eDummyLastError = 852
};

// COM's generic failure, which some callers pass through as a plain number.
constexpr unsigned int kE_FAIL = 0x80004005u;
