#pragma once

#include "cvystring.h"

class CVyHistoryStack;

// The named history stacks of one drawing ("CCS", "REFEDIT", "FINDFILEDATA", ...), reached
// through the drawing database's GetDatabaseHistory. Its owner deletes the implementation as
// itself, never through this interface.
class CVyDatabaseHistory
{
public:
  // The stack bound to exactly that name, or null.
  virtual CVyHistoryStack* Get(const CVyString& name) = 0;
  // Binds the name to the stack, which the history then owns. A stack bound to the name before is
  // neither deleted nor returned: whoever rebinds a name takes over the old stack.
  virtual void Add(const CVyString& name, CVyHistoryStack* stack) = 0;

protected:
  ~CVyDatabaseHistory() = default;
};
