#pragma once

#include "DbDatabaseReactor.h"

// The kernel's reactor of a drawing: the SDK's database reactor with a will-change and a changed
// notification for each of the program's own per-drawing variables (the SDK's reactor already
// has them for its header variables, the taken-over ones included). The drawing database tells
// the reactors of this class, in the order they were added, about every change of its variables.
class CVyDatabaseReactor : public OdDbDatabaseReactor
{
  ODRX_DECLARE_MEMBERS(CVyDatabaseReactor);

public:
#define CVY_DB_VAR(NAME, ID, TYPE, METRIC, IMPERIAL, RULE, FLAGS)           \
  virtual void headerSysVar_##NAME##_WillChange(const OdDbDatabase* pDb) {} \
  virtual void headerSysVar_##NAME##_Changed(const OdDbDatabase* pDb) {}
#include "documents/cvydrawingvariables.def"
};

using CVyDatabaseReactorPtr = OdSmartPtr<CVyDatabaseReactor>;
