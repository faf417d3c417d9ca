#pragma once

#include "OdString.h"
#include "RxObject.h"

class OdDbDatabase;
class OdDbObject;

// Reactor of a whole drawing: object life events and header variable changes. Besides the pair
// that names the variable, every SDK header variable has its own pair
// (headerSysVar_TILEMODE_WillChange and so on).
class ODSDK_EXPORT OdDbDatabaseReactor : public OdRxObject
{
  ODRX_DECLARE_MEMBERS(OdDbDatabaseReactor);

public:
  virtual void objectAppended(const OdDbDatabase* pDb, const OdDbObject* pObject);
  virtual void objectUnAppended(const OdDbDatabase* pDb, const OdDbObject* pObject);
  virtual void objectReAppended(const OdDbDatabase* pDb, const OdDbObject* pObject);
  virtual void objectOpenedForModify(const OdDbDatabase* pDb, const OdDbObject* pObject);
  virtual void objectModified(const OdDbDatabase* pDb, const OdDbObject* pObject);
  virtual void objectErased(const OdDbDatabase* pDb, const OdDbObject* pObject, bool erased = true);
  virtual void headerSysVarWillChange(const OdDbDatabase* pDb, const OdString& name);
  virtual void headerSysVarChanged(const OdDbDatabase* pDb, const OdString& name);
  virtual void goodbye(const OdDbDatabase* pDb);

#define ODDB_DB_REACTOR_PAIR_(name)                                         \
  virtual void headerSysVar_##name##_WillChange(const OdDbDatabase* pDb) {} \
  virtual void headerSysVar_##name##_Changed(const OdDbDatabase* pDb) {}
#define ODDB_HEADER_VAR(name, type, imp, met, flags) ODDB_DB_REACTOR_PAIR_(name)
#define ODDB_HEADER_VAR_V(name, type, imp, met, flags) ODDB_DB_REACTOR_PAIR_(name)
#define ODDB_COMPUTED_VAR(name, type, flags) ODDB_DB_REACTOR_PAIR_(name)
#include "DbHeaderVars.def"
#undef ODDB_DB_REACTOR_PAIR_
};

using OdDbDatabaseReactorPtr = OdSmartPtr<OdDbDatabaseReactor>;
