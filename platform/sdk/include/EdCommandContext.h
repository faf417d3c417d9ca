#pragma once

#include "OdString.h"
#include "RxObject.h"

class OdEdCommandContext;
class OdEdFunctionIO;
class OdEdUserIO;
using OdEdCommandContextPtr = OdSmartPtr<OdEdCommandContext>;

// What a running command receives: its input and output, its drawing and named data that lives
// as long as the context.
class ODSDK_EXPORT OdEdCommandContext : public OdRxObject
{
  ODRX_DECLARE_MEMBERS(OdEdCommandContext);

public:
  virtual OdEdUserIO* userIO() = 0;
  // Arguments of a command called as a function; null when the command was typed.
  virtual OdEdFunctionIO* funcIO();
  // The drawing the command works on (an OdDbDatabase), or null.
  virtual OdRxObject* baseDatabase() = 0;
  // Null data removes the entry.
  virtual void setArbitraryData(const OdString& name, OdRxObject* data) = 0;
  virtual OdRxObjectPtr arbitraryData(const OdString& name) const = 0;
  // Contexts of the stand-in cannot be rebound: raises OdError eNotImplementedYet.
  virtual void reset(OdEdUserIO* io, OdRxObject* database);
  // Null: no separate base input.
  virtual OdEdUserIO* baseIO();
  // Null: contexts are not cloned.
  virtual OdEdCommandContextPtr cloneObject(OdEdUserIO* io = nullptr, OdRxObject* database = nullptr);
};
