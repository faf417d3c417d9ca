#pragma once

#include "OdString.h"
#include "commandbase_export.h"

class OdEdCommandContext;
class OdEdUserIO;

// The asking part of the commands that set a system variable (SETVAR and the commands named
// after a variable): the current value as the prompt shows it, the typed answer as a value of
// the variable's kind, asked again until it is taken or the answer is empty.
class COMMANDBASE_EXPORT CVySetVarBase
{
public:
  // 5100 when set or left as it was (an empty answer, a read-only variable, which is shown),
  // -5001 for an unknown name, a drawing that cannot read it or no user IO. Cancel propagates.
  static int SetVariable(const OdString& name, OdEdCommandContext* context, OdEdUserIO* io);
};
