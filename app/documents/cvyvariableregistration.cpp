// Registration of every system variable by name: the application variables bound to the host
// services, the drawing's own and taken-over header variables bound to the drawing database.
#include "sysvars/cvyvariableimpl.h"

#include "documents/cvydrawingvariableimpl.h"
#include "hostservices/cvyhostappservicesimpl.h"
#include "sysvars/cvyvariable.h"

namespace
{
const OdChar kRegisteredReInit[] = L"RE_INIT";
const OdChar kKeyReInit[] = L"RE-INIT";
} // namespace

void CVyVariableImpl::Initialize()
{
  OdRxDictionaryPtr dict = SysVarDictionary();
  OdSysVarInfoPtr holder;

  CVyVariable<-1, OdString>::Add(true, dict, holder, CVyString(L"MENUNAME"));
  CVyVariable<-1, OdString>::s_getFn = &OdDbDatabase::getMENUNAME;

  Check();

  // Each registration binds its statics before the next one starts, so a failure leaves every
  // variable registered so far fully usable.
#define CVY_APP_VAR(NAME, ID, TYPE, DEFAULT, RULE, STORE, FLAGS)                                  \
  CVySysVariable<ID, TYPE>::Add(((FLAGS)&kVarReadOnly) != 0, dict, holder, CVyString(L"" #NAME)); \
  CVySysVariable<ID, TYPE>::s_getFn = &CVyHostAppServicesImpl::get##NAME;                         \
  CVySysVariable<ID, TYPE>::s_setFn = &CVyHostAppServicesImpl::set##NAME;
#include "cvyappvariables.def"

  // The per-drawing variables, then the drawing header variables taken over from the SDK.
  CVyDrawingVariableImpl::Register(dict, holder);

  // The library's own accessors: virtual ones reach the host services' overrides, the three
  // non-virtual ones stay the library's.
#define CVY_HOST_VAR(NAME, ID, TYPE, DEFAULT, RULE, CONVERTER, FLAGS)                             \
  CVySysVariable<ID, TYPE>::Add(((FLAGS)&kVarReadOnly) != 0, dict, holder, CVyString(L"" #NAME)); \
  CVySysVariable<ID, TYPE>::s_getFn = &OdDbHostAppServices::get##NAME;                            \
  CVySysVariable<ID, TYPE>::s_setFn = &OdDbHostAppServices::set##NAME;
#include "cvyappvariables.def"

  // RE_INIT is known by name only as "RE-INIT", with the same entry.
  holder = OdSysVarInfoPtr(dict->remove(kRegisteredReInit));
  if (!holder.isNull())
    holder = OdSysVarInfo::cast(dict->putAt(kKeyReInit, holder));

  holder = OdSysVarInfoPtr(dict->getAt(L"CTAB"));
  if (!holder.isNull())
    holder->m_mapTypeFn = &CVyVariableImpl::MapTypeFn_LayoutId;
}

