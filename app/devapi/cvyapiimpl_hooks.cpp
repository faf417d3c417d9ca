// Hooks of add-ins: database changes, additions to selection sets and the mouse.
#include <QFileInfo>
#include <dlfcn.h>
#include <link.h>
#include <set>

#include "DbDatabase.h"
#include "DbObject.h"
#include "EdCommandStack.h"
#include "RxObjectImpl.h"
#include "cvyaccessors.h"
#include "cvycommandcontext.h"
#include "cvydatabase.h"
#include "cvydocument.h"
#include "cvydocumentmanager.h"
#include "cvyhostappservices.h"
#include "cvysystemservices.h"
#include "devapi/cvyapiimpl.h"
#include "devapi/cvymousehookcommand.h"
#include "userinput/cvyuserioimpl.h"

const void* VyModuleBaseOf(const void* address)
{
  Dl_info info{};
  if (!address || !dladdr(address, &info))
    return nullptr;
  return info.dli_fbase;
}

const void* VyModuleBaseOfFile(const CVyString& path)
{
  const QString file = QFileInfo(path.toQString()).canonicalFilePath();
  if (file.isEmpty())
    return nullptr;
  void* handle = dlopen(file.toLocal8Bit().constData(), RTLD_NOW | RTLD_NOLOAD);
  if (!handle)
    return nullptr;
  link_map* map = nullptr;
  const void* base = nullptr;
  if (dlinfo(handle, RTLD_DI_LINKMAP, &map) == 0 && map) {
    // The first symbol-bearing address of the module names its base through dladdr.
    Dl_info info{};
    if (map->l_ld && dladdr(map->l_ld, &info))
      base = info.dli_fbase;
  }
  dlclose(handle);
  return base;
}

template <typename Hook>
int CQPXHookReactorT<Hook>::RemoveModuleHooks(const void* moduleBase)
{
  if (!moduleBase)
    return 0;
  const auto before = m_hooks.size();
  m_hooks.erase(std::remove_if(m_hooks.begin(), m_hooks.end(),
                               [moduleBase](const HOOKT& hook) {
                                 return VyModuleBaseOf(reinterpret_cast<const void*>(hook.function)) == moduleBase;
                               }),
                m_hooks.end());
  return static_cast<int>(before - m_hooks.size());
}

template <typename Hook>
int CQPXHookReactorT<Hook>::CallHook(const OdDbObjectId& id)
{
  if (id.isNull())
    return QPX_ERROR;
  // Most drawings have no hooks: a change costs nothing more then.
  if (m_hooks.empty())
    return QPX_OK;
  qpx_name name = {0, 0};
  CVyAPI::GetEntityName(id, name);
  int result = QPX_OK;
  // A hook may register or remove hooks: run over the registrations as they were.
  const std::vector<HOOKT> hooks = m_hooks;
  try {
    for (const HOOKT& hook : hooks) {
      if (!hook.application.isEmpty()) {
        OdDbObjectPtr object = id.openObject(OdDb::kForRead, true);
        if (object.isNull() || object->xData(hook.application.toOdString()).isNull())
          continue;
      }
      if (!hook.function)
        return QPX_ERROR;
      if (hook.function(name) != QPX_OK)
        result = QPX_ERROR;
    }
  } catch (const OdError&) {
    return QPX_ERROR;
  }
  return result;
}

template class CQPXHookReactorT<qpx_hookfunc>;

int CQPXDatabaseReactor::CallHook(int mode, const OdDbObjectId& id)
{
  const int savedMode = m_mode;
  const OdDbObjectId savedObject = m_object;
  m_mode = mode;
  m_object = id;
  int result = QPX_ERROR;
  try {
    result = CQPXHookReactorT<qpx_hookfunc>::CallHook(id);
  } catch (...) {
    m_mode = savedMode;
    m_object = savedObject;
    throw;
  }
  m_mode = savedMode;
  m_object = savedObject;
  return result;
}

int CQPXDatabaseReactor::GetNext(const OdDbObjectId& id, OdDbObjectId& next) const
{
  if (!id.isNull())
    return QPX_ERROR;
  next = m_object;
  return QPX_OK;
}

namespace
{
CVyAPI* apiOfDrawing(const OdDbDatabase* database)
{
  CVySystemServices* hub = GetVySystemServices();
  CVyDocumentManager* documents = hub ? hub->GetVyDocumentManager() : nullptr;
  CVyDocument* document = documents && database ? documents->GetVyDocument(database) : nullptr;
  return document ? document->GetVyAPI() : nullptr;
}
} // namespace

qpx_resbufW* CQPXDatabaseReactor::Get(const OdDbObjectId& id, bool openErased) const
{
  CVyAPI* api = apiOfDrawing(id.database());
  if (!api)
    return nullptr;
  qpx_name name = {0, 0};
  CVyAPI::GetEntityName(id, name);
  return api->qpx_entgetW(name, openErased);
}

int CQPXDatabaseReactor::Modify(const qpx_resbufW* list) const
{
  CVyAPI* api = apiOfDrawing(m_object.database());
  return api ? api->qpx_entmodW(list) : 0;
}

void CQPXDatabaseReactor::clear()
{
  Purge();
  m_mode = kNone;
  m_object = OdDbObjectId();
}

int CQPXSelectReactor::CallHook(const OdDbObjectId& id)
{
  if (m_busy)
    return QPX_OK;
  m_busy = true;
  int result = QPX_ERROR;
  try {
    result = CQPXHookReactorT<qpx_hookfunc>::CallHook(id);
  } catch (...) {
    m_busy = false;
    throw;
  }
  m_busy = false;
  return result;
}

void CQPXSelectReactor::SetExSelectionSet(const qpx_name name)
{
  m_exSet[0] = name ? name[0] : 0;
  m_exSet[1] = name ? name[1] : 0;
}

void CQPXSelectReactor::clear()
{
  Purge();
  m_exHook = nullptr;
  SetExSelectionSet(nullptr);
}

CQPXMouseReactor* CQPXMouseReactor::s_pQPXMouseReactor = nullptr;

void CQPXMouseReactor::Set(qpx_mousehookfunc function, int mask)
{
  if (!s_pQPXMouseReactor)
    return;
  s_pQPXMouseReactor->m_function = function;
  s_pQPXMouseReactor->m_mask = function ? mask : 0;
}

qpx_mousehookfunc CQPXMouseReactor::GetHook() { return s_pQPXMouseReactor ? s_pQPXMouseReactor->m_function : nullptr; }

int CQPXMouseReactor::GetButton() { return s_pQPXMouseReactor ? s_pQPXMouseReactor->m_mask : 0; }

bool CQPXMouseReactor::RemoveModuleHook(const void* moduleBase)
{
  qpx_mousehookfunc hook = GetHook();
  if (!moduleBase || !hook || VyModuleBaseOf(reinterpret_cast<const void*>(hook)) != moduleBase)
    return false;
  Set(nullptr, 0);
  return true;
}

namespace
{
CVyHostAppServices* hostServices()
{
  CVySystemServices* hub = GetVySystemServices();
  return hub ? dynamic_cast<CVyHostAppServices*>(hub->GetHostAppServices()) : nullptr;
}

// SHORTCUTMENU reads 32 while the hook runs, and its value is back afterwards whatever happens.
class ShortcutMenuWhileHooked
{
public:
  ShortcutMenuWhileHooked() : m_host(hostServices())
  {
    if (m_host) {
      m_saved = m_host->getSHORTCUTMENU();
      m_host->setSHORTCUTMENU(32);
    }
  }
  ~ShortcutMenuWhileHooked()
  {
    if (m_host)
      m_host->setSHORTCUTMENU(m_saved);
  }

private:
  CVyHostAppServices* m_host;
  short m_saved = 0;
};
} // namespace

int CQPXMouseReactor::CallMouseHook(int button, const OdGePoint3d& first, const OdGePoint3d& second)
{
  const qpx_mousehookfunc hook = GetHook();
  if (!hook || !(GetButton() & button))
    return QPX_OK;
  const double a[3] = {first.x, first.y, first.z};
  const double b[3] = {second.x, second.y, second.z};
  ShortcutMenuWhileHooked shortcutMenu;
  try {
    return hook(button, a, b);
  } catch (const OdError&) {
    return QPX_ERROR;
  }
}

CVyMouseHookCommand* CVyMouseHookCommand::s_pCommandMouseHook = nullptr;

CVyMouseHookCommand::CVyMouseHookCommand() { AddFlags(kFlags); }

const OdString CVyMouseHookCommand::globalName() const { return OdString(L"_MOUSEHOOK"); }

void CVyMouseHookCommand::Create()
{
  if (s_pCommandMouseHook)
    return;
  CQPXMouseReactor::s_pQPXMouseReactor = new CQPXMouseReactor();
  OdSmartPtr<CVyMouseHookCommand> command = OdRxObjectImpl<CVyMouseHookCommand>::createObject();
  s_pCommandMouseHook = command.get();
  s_pCommandMouseHook->addRef();
  if (OdEdCommandStackPtr stack = odedRegCmds()) {
    try {
      stack->addCommand(s_pCommandMouseHook);
    } catch (const OdError&) {
      // A second program object in one process: the first one's command serves.
    }
  }
}

void CVyMouseHookCommand::Destroy()
{
  if (s_pCommandMouseHook) {
    if (OdEdCommandStackPtr stack = odedRegCmds())
      stack->removeCmd(s_pCommandMouseHook);
    s_pCommandMouseHook->release();
    s_pCommandMouseHook = nullptr;
  }
  delete CQPXMouseReactor::s_pQPXMouseReactor;
  CQPXMouseReactor::s_pQPXMouseReactor = nullptr;
}

int CVyMouseHookCommand::Execute(OdEdCommandContext* context)
{
  auto* commandContext = dynamic_cast<CVyCommandContext*>(context);
  CVyDocument* document = commandContext ? commandContext->GetVyDocument() : ACTIVE_DOCUMENT();
  auto* io = document ? dynamic_cast<CVyUserIOImpl*>(document->GetVyUserIO()) : nullptr;
  if (!io)
    return QPX_ERROR;
  int button = 0;
  int answer = io->GetInt(CVyString(), nullptr, &button);
  if (answer != QPX_OK)
    return answer;
  OdGePoint3d first;
  OdGePoint3d second;
  answer = io->GetPoint(CVyString(), nullptr, nullptr, first);
  if (answer != QPX_OK)
    return answer;
  answer = io->GetPoint(CVyString(), nullptr, nullptr, second);
  if (answer != QPX_OK)
    return answer;
  CQPXMouseReactor::CallMouseHook(button, first, second);
  return QPX_OK;
}

// The interface's hook operations: the entity and the selection-set hooks are kept alike.
namespace
{
using HookList = CQPXHookReactorT<qpx_hookfunc>;

int addHook(CVyAPIImpl& api, HookList& hooks, qpx_hookfunc function, const wchar_t* application)
{
  api.ResetVCERRNO();
  if (!api.GetVyDatabase())
    return QPX_ERROR;
  return hooks.AddHook(function, CVyString(application ? application : L""));
}

int removeHook(CVyAPIImpl& api, HookList& hooks, qpx_hookfunc function)
{
  api.ResetVCERRNO();
  return api.GetVyDatabase() ? hooks.RemoveHook(function) : QPX_ERROR;
}

int purgeHooks(CVyAPIImpl& api, HookList& hooks)
{
  api.ResetVCERRNO();
  if (!api.GetVyDatabase())
    return QPX_ERROR;
  hooks.Purge();
  return QPX_OK;
}

int hasHooks(CVyAPIImpl& api, const HookList& hooks)
{
  api.ResetVCERRNO();
  return api.GetVyDatabase() && !hooks.IsEmpty() ? QPX_OK : QPX_ERROR;
}
} // namespace

int CVyAPIImpl::qpx_setdbmodhookW(qpx_hookfunc function, const wchar_t* application)
{
  return addHook(*this, m_databaseReactor, function, application);
}

int CVyAPIImpl::qpx_setdbmodhookA(qpx_hookfunc function, const char* application)
{
  return qpx_setdbmodhookW(function, VyWideFromNarrow(application).c_str());
}

int CVyAPIImpl::qpx_deldbmodhook(qpx_hookfunc function)
{
  return removeHook(*this, m_databaseReactor, function);
}

int CVyAPIImpl::qpx_purgedbmodhooklist() { return purgeHooks(*this, m_databaseReactor); }

int CVyAPIImpl::qpx_isdbmodhook() { return hasHooks(*this, m_databaseReactor); }

int CVyAPIImpl::qpx_setselecthookW(qpx_hookfunc function, const wchar_t* application)
{
  return addHook(*this, m_selectReactor, function, application);
}

int CVyAPIImpl::qpx_setselecthookA(qpx_hookfunc function, const char* application)
{
  return qpx_setselecthookW(function, VyWideFromNarrow(application).c_str());
}

int CVyAPIImpl::qpx_delselecthook(qpx_hookfunc function)
{
  return removeHook(*this, m_selectReactor, function);
}

int CVyAPIImpl::qpx_purgeselecthooklist() { return purgeHooks(*this, m_selectReactor); }

int CVyAPIImpl::qpx_isselecthook() { return hasHooks(*this, m_selectReactor); }

int CVyAPIImpl::qpx_setselecthookex(qpx_sshookfunc function, qpx_sshookfunc* previous)
{
  ResetVCERRNO();
  if (!GetVyDatabase())
    return QPX_ERROR;
  if (previous)
    *previous = m_selectReactor.GetExHookProc();
  m_selectReactor.SetExHookProc(function);
  m_selectReactor.SetExSelectionSet(nullptr);
  return QPX_OK;
}

int CVyAPIImpl::qpx_delselecthookex()
{
  ResetVCERRNO();
  if (!GetVyDatabase())
    return QPX_ERROR;
  m_selectReactor.SetExHookProc(nullptr);
  m_selectReactor.SetExSelectionSet(nullptr);
  qpxi_notify_short(19, 0);
  return QPX_OK;
}

int CVyAPIImpl::qpx_setmousehook(qpx_mousehookfunc function, std::uint16_t mask)
{
  ResetVCERRNO();
  int buttons = mask;
  if (mask & 0x8000)
    buttons = 0;
  else if (buttons > 7)
    buttons = 7;
  CQPXMouseReactor::Set(function, buttons);
  return QPX_OK;
}

int CVyAPIImpl::qpx_delmousehook()
{
  ResetVCERRNO();
  CQPXMouseReactor::Set(nullptr, 0);
  return QPX_OK;
}

int CVyAPIImpl::qpx_ismousehook()
{
  ResetVCERRNO();
  if (!GetVyDatabase())
    return QPX_ERROR;
  return CQPXMouseReactor::GetHook() ? CQPXMouseReactor::GetButton() : 0;
}

int CVyAPIImpl::qpx_entmod_type()
{
  ResetVCERRNO();
  return GetVyDatabase() ? m_databaseReactor.GetMode() : QPX_ERROR;
}

int CVyAPIImpl::qpx_entnext_dbhook(const qpx_name name, qpx_name next)
{
  ResetVCERRNO();
  OdDbObjectId id;
  if (!GetVyDatabase() || !next || GetObjectId(name, id) != QPX_OK || !id.isNull())
    return QPX_ERROR;
  OdDbObjectId running;
  m_databaseReactor.GetNext(id, running);
  return GetEntityName(running, next);
}

qpx_resbufW* CVyAPIImpl::qpx_entget_dbhookW(const qpx_name name, bool openErased)
{
  ResetVCERRNO();
  OdDbObjectId id;
  if (!GetVyDatabase() || GetObjectId(name, id) != QPX_OK)
    return nullptr;
  return m_databaseReactor.Get(id, openErased);
}

qpx_resbufA* CVyAPIImpl::qpx_entget_dbhookA(const qpx_name name, bool openErased)
{
  qpx_resbufW* wide = qpx_entget_dbhookW(name, openErased);
  qpx_resbufA* narrow = ConvertToA(wide, 0);
  qpx_relrbW(wide);
  return narrow;
}

int CVyAPIImpl::qpx_entmod_dbhookW(const qpx_resbufW* list)
{
  ResetVCERRNO();
  return GetVyDatabase() ? m_databaseReactor.Modify(list) : QPX_ERROR;
}

int CVyAPIImpl::qpx_entmod_dbhookA(const qpx_resbufA* list)
{
  qpx_resbufW* wide = ConvertToW(list, 0);
  const int result = qpx_entmod_dbhookW(wide);
  qpx_relrbW(wide);
  return result;
}

namespace
{
std::set<CVyAPIImpl*>& liveObjects()
{
  static std::set<CVyAPIImpl*> objects;
  return objects;
}
} // namespace

void VyApiObjectMade(CVyAPIImpl* api) { liveObjects().insert(api); }
void VyApiObjectGone(CVyAPIImpl* api) { liveObjects().erase(api); }

void CVyAPIImpl::PurgeModuleHooks(const CVyString& path)
{
  const void* base = VyModuleBaseOfFile(path);
  if (!base)
    return;
  for (CVyAPIImpl* api : liveObjects()) {
    api->m_databaseReactor.RemoveModuleHooks(base);
    api->m_selectReactor.RemoveModuleHooks(base);
  }
  CQPXMouseReactor::RemoveModuleHook(base);
}
