#include "DbFiler.h"

#include <typeinfo>

#include "RxClass.h"
#include "../rx/RxClassImpl.h"
#include "RxDictionary.h"
#include "RxInit.h"
#include "RxObjectImpl.h"
#include "RxSysRegistry.h"

ODRX_NO_CONS_DEFINE_MEMBERS(OdDbFiler, OdRxObject)
ODRX_NO_CONS_DEFINE_MEMBERS(OdDbDwgFiler, OdDbFiler)
ODRX_REGISTER_BUILTIN_CLASS(OdDbFiler, 1);
ODRX_REGISTER_BUILTIN_CLASS(OdDbDwgFiler, 2);

OdDb::DwgVersion OdDbFiler::dwgVersion() const { return OdDb::kDHL_CURRENT; }
OdResult OdDbFiler::filerStatus() const { return m_status; }

void OdDbFiler::setFilerStatus(OdResult status)
{
  if (m_status == eOk)
    m_status = status;
}

void OdDbFiler::resetFilerStatus() { m_status = eOk; }

OdRxClass* OdDbDwgFiler::rdClassTag()
{
  const OdString name = rdClassName();
  if (name.isEmpty())
    return nullptr;
  OdRxDictionaryPtr classes = odrxClassDictionary();
  if (classes.isNull())
    return nullptr;
  // Classes live as long as they are registered; the dictionary's reference keeps this one.
  OdRxObjectPtr cls = classes->getAt(name);
  return dynamic_cast<OdRxClass*>(cls.get());
}

void OdDbDwgFiler::wrClassTag(const OdRxClass* cls)
{
  // Every undo record writes a class tag: the registered classes' names are written where they
  // are kept, without a copy.
  if (cls && typeid(*cls) == typeid(OdRxObjectImpl<OdRxClassImpl>)) {
    wrClassName(static_cast<const OdRxClassImpl*>(cls)->keptName());
    return;
  }
  wrClassName(cls ? cls->name() : OdString());
}
