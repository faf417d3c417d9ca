#include "cvyaccessors.h"
#include "cvydocumentmanager.h"
#include "cvydrawingvariableaccess.h"
#include "cvysystemservices.h"

void CVyDrawingVariableImpl::Register(const OdRxDictionaryPtr& dict, OdSysVarInfoPtr& holder)
{
  if (dict.isNull())
    throw OdError(eNullPtr);

    // Each registration binds its statics before the next one starts, so a failure leaves every
    // variable registered so far usable; the bindings are the same for read-only rows.
#define CVY_DB_VAR(NAME, ID, TYPE, METRIC, IMPERIAL, RULE, FLAGS)                              \
  CVyVariable<ID, TYPE>::Add(((FLAGS)&kVarReadOnly) != 0, dict, holder, CVyString(L"" #NAME)); \
  CVyVariable<ID, TYPE>::s_getFn = &CVyDatabaseImpl::get##NAME;                                \
  CVyVariable<ID, TYPE>::s_setFn = &CVyDatabaseImpl::set##NAME;
#include "documents/cvydrawingvariables.def"

#define CVY_DB_QUASI(NAME, ID, TYPE, RULE, FLAGS)                                                   \
  CVyQuasiVariable<ID, TYPE>::Add(((FLAGS)&kVarReadOnly) != 0, dict, holder, CVyString(L"" #NAME)); \
  CVyVariable<ID, TYPE>::s_getFn = &CVyDatabaseImpl::get##NAME;                                     \
  CVyVariable<ID, TYPE>::s_setFn = &CVyDatabaseImpl::set##NAME;
#include "documents/cvydrawingvariables.def"
}

void CVyDrawingVariableImpl::SetVariablesDefault(CVyDatabaseImpl* db)
{
  if (!db)
    return;
  const OdResBufPtr measurement = db->getSysVar(L"MEASUREMENT");
  const OdInt16 system = measurement.isNull() ? -1 : measurement->getInt16();
  if (system != OdDb::kMetric && system != OdDb::kEnglish)
    return;
  const bool metric = system == OdDb::kMetric;
#define CVY_DB_VAR(NAME, ID, TYPE, METRIC, IMPERIAL, RULE, FLAGS) \
  db->m_##NAME.m_value = metric ? TYPE(METRIC) : TYPE(IMPERIAL);
#include "documents/cvydrawingvariables.def"
}

const OdChar* CVyDrawingVariableImpl::NameOf(int id)
{
  switch (id) {
#define CVY_DB_VAR(NAME, ID, TYPE, METRIC, IMPERIAL, RULE, FLAGS) \
  case ID:                                                        \
    return L"" #NAME;
#define CVY_DB_QUASI(NAME, ID, TYPE, RULE, FLAGS) \
  case ID:                                        \
    return L"" #NAME;
#include "documents/cvydrawingvariables.def"
  default:
    return nullptr;
  }
}

bool CVyDrawingVariableImpl::IsValid(const CVyVariableRule&, const OdDbObjectId& value, const OdDbDatabase*)
{
  return !value.openObject(OdDb::kForRead, true).isNull();
}

CVyDatabaseImpl* CVyDrawingVariableImpl::Drawing(OdDbDatabase* db)
{
  if (!db)
    throw OdError(eNoDatabase);
  CVyDatabaseImpl* drawing = dynamic_cast<CVyDatabaseImpl*>(db);
  if (!drawing)
    throw OdError_NotThatKindOfClass();
  return drawing;
}

const CVyDatabaseImpl* CVyDrawingVariableImpl::Drawing(const OdDbDatabase* db)
{
  return Drawing(const_cast<OdDbDatabase*>(db));
}

CVyDocument* CVyDrawingVariableImpl::DocumentOf(const OdDbDatabase* db)
{
  CVySystemServices* hub = GetVySystemServices();
  CVyDocumentManager* documents = hub ? hub->GetVyDocumentManager() : nullptr;
  return db && documents ? documents->GetVyDocument(db) : nullptr;
}
