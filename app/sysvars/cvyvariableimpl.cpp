#include "sysvars/cvyvariableimpl.h"

#include "DbExtension.h"
#include "RxSysRegistry.h"
#include "cvyaccessors.h"
#include "cvydocument.h"
#include "cvysystemservices.h"
#include "sysvars/cvyvariable.h"

CVyVariable<-1, OdString>::GetFn CVyVariable<-1, OdString>::s_getFn = nullptr;

void CVyVariable<-1, OdString>::Add(bool readOnly, OdRxDictionaryPtr dict, OdSysVarInfoPtr& holder,
                                    const CVyString& name)
{
  CVyVariableImpl::AddEntry(readOnly, dict, holder, name, &Get, nullptr);
}

OdResBufPtr CVyVariable<-1, OdString>::Get(const OdDbDatabase* db)
{
  if (!db)
    throw OdError(eNoDatabase);
  if (!s_getFn)
    throw OdError(eNotInitializedYet);
  return CVyResBufVariant((db->*s_getFn)()).GetResBuf();
}

OdRxDictionaryPtr CVyVariableImpl::SysVarDictionary()
{
  OdRxObjectPtr found = odrxSysRegistry()->getAt(ODDB_SYSVARDICT);
  if (found.isNull())
    return odDbSysVarDictionary();
  return OdRxDictionaryPtr(found);
}

void CVyVariableImpl::Check()
{
  OdRxDictionaryPtr dict = SysVarDictionary();
  OdSysVarInfoPtr holder;
#define ODDB_HEADER_VAR(name, type, imp, met, flags) \
  if ((flags)&kHvSysVar)                             \
    CheckVaiable(dict, holder, CVyString(L"" #name));
#define ODDB_HEADER_VAR_V ODDB_HEADER_VAR
#define ODDB_COMPUTED_VAR(name, type, flags) ODDB_HEADER_VAR(name, type, 0, 0, flags)
#include "DbHeaderVars.def"
#define CVY_HOST_VAR(NAME, ID, TYPE, DEFAULT, RULE, CONVERTER, FLAGS) \
  CheckVaiable(dict, holder, CVyString(L"" #NAME));
#include "cvyappvariables.def"
}

void CVyVariableImpl::CheckVaiable(OdRxDictionaryPtr dict, OdSysVarInfoPtr& holder, const CVyString& name)
{
  holder.release();
  holder = OdSysVarInfoPtr(dict->getAt(name.toOdString()));
}

void CVyVariableImpl::MapTypeFn_LayoutId(OdDbDatabase* db, OdResBuf* value, int mode)
{
  if (!db)
    return;
  map_type_DICT_ITEM_ID(db, db->getLayoutDictionaryId(true), value, mode, OdString());
}

void CVyVariableImpl::AddEntry(bool readOnly, const OdRxDictionaryPtr& dict, OdSysVarInfoPtr& holder,
                               const CVyString& name, OdSysVarGetFn get, OdSysVarSetFn set)
{
  const OdString key = name.toOdString();
  holder = OdSysVarInfoPtr(dict->getAt(key));
  if (holder.isNull()) {
    holder = OdRxObjectImpl<OdSysVarInfo, OdSysVarInfo>::createObject();
    dict->putAt(key, holder);
  }
  holder->m_mapTypeFn = nullptr;
  holder->m_getFn = get;
  // A read-only entry has no setter, also where the SDK had one: a write by name must not reach
  // storage that the program no longer reads.
  holder->m_setFn = readOnly ? nullptr : set;
}

OdDbDatabase* CVyVariableImpl::ActiveDatabase()
{
  CVyDocument* document = ACTIVE_DOCUMENT();
  return document ? document->GetVyDatabase() : nullptr;
}

OdEditorImplPtr CVyVariableImpl::Editor()
{
  OdEditorPtr editor = odedEditor();
  return editor.isNull() ? OdEditorImplPtr() : OdEditorImplPtr(editor);
}

void CVyVariableImpl::Announce(OdEditorImpl* editor, OdDbDatabase* db, const CVyString& name, bool changed)
{
  if (!editor)
    return;
  const OdString text = name.toOdString();
  CVyDbExtension::StaticExecuteInMainThread([editor, db, &text, changed] {
    if (changed)
      editor->fire_sysVarChanged(db, text);
    else
      editor->fire_sysVarWillChange(db, text);
  });
}

template <class T>
bool CVyVariableImpl::change(T& stored, int id, const T& value, const CVyString& name, bool valid,
                             T* secondDestination)
{
  if (stored == value)
    return true;
  if (!valid)
    return false;
  OdDbDatabase* db = ActiveDatabase();
  OdEditorImplPtr editor = Editor();
  Announce(editor.get(), db, name, false);
  if (db)
    CVyVariableUndo::Record(db, id, ToVariant(stored));
  if (secondDestination)
    *secondDestination = value;
  stored = value;
  Announce(editor.get(), db, name, true);
  return true;
}

// The value types of the application and host variables.
#define CVY_CHANGE_OF(T)                                                                              \
  template bool CVyVariableImpl::change<T>(T & stored, int id, const T& value, const CVyString& name, \
                                           bool valid, T* secondDestination);
CVY_CHANGE_OF(bool)
CVY_CHANGE_OF(short)
CVY_CHANGE_OF(int)
CVY_CHANGE_OF(double)
CVY_CHANGE_OF(OdInt8)
CVY_CHANGE_OF(OdUInt16)
CVY_CHANGE_OF(OdUInt32)
CVY_CHANGE_OF(OdString)
CVY_CHANGE_OF(OdGePoint2d)
CVY_CHANGE_OF(OdDb::LineWeight)
CVY_CHANGE_OF(OdDb::ProxyImage)
#undef CVY_CHANGE_OF
