#include "documents/cvydocumentmanagerfactory.h"

#include "cvydocumentmanagerimpl.h"
#include "DbSysVarDict.h"
#include "cvydatabasereactor.h"
#include "documents/cvydatabaseimpl.h"
#include "documents/cvydocumentimpl.h"
#include "documents/cvydrawingvariableimpl.h"
#include "sysvars/cvyvariableimpl.h"

// The kernel's ACTIVE_DOCUMENT answers from the manager the hub hands out.
CVyDocumentManager* VyCreateDocumentManager()
{
  CVyDocumentManagerImpl::InstallActiveDocumentProviders();
  return new CVyDocumentManagerImpl();
}

CVyDocumentPtr VyActiveDocumentReference() { return CVyDocumentManagerImpl::ActiveDocumentReference(); }

void VyDestroyDocumentManager(CVyDocumentManager* manager)
{
  auto* impl = dynamic_cast<CVyDocumentManagerImpl*>(manager);
  if (!impl)
    return;
  impl->Destroy();
  delete impl;
}

namespace
{
bool g_registered = false;
}

void VyRegisterDocumentClasses()
{
  if (g_registered)
    return;
  g_registered = true;
  CVyDatabaseReactor::rxInit();
  CVyDatabaseImpl::rxInit();
  CVyDocumentImpl::rxInit();
  CVyVariableImpl::Initialize();
  // Registering again changes nothing; CTAB gets its layout mapping either way.
  OdSysVarInfoPtr holder;
  CVyDrawingVariableImpl::Register(odDbSysVarDictionary(), holder);
  holder = OdSysVarInfo::cast(odDbSysVarDictionary()->getAt(L"CTAB"));
  if (!holder.isNull())
    holder->m_mapTypeFn = &CVyVariableImpl::MapTypeFn_LayoutId;
}

void VyUnregisterDocumentClasses()
{
  if (!g_registered)
    return;
  g_registered = false;
  CVyDocumentImpl::rxUninit();
  CVyDatabaseImpl::rxUninit();
  CVyDatabaseReactor::rxUninit();
}
