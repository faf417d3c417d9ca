#pragma once

#include <QTextStream>

#include "corekernel_export.h"
#include "cvystring.h"

// The run's session (its folder, log and command history); the program implements it and
// registers it with vySetSession.
class COREKERNEL_EXPORT CVySession
{
public:
  virtual ~CVySession();
  virtual CVyString GetCmdHistoryFileName() = 0;
  // Appends one line to the command history.
  virtual void CmdHistory(const CVyString& text) = 0;
  virtual QTextStream& VyLog() = 0;
  virtual CVyString GetSessionFolder() = 0;
};
