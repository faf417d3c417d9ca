// Add-in applications through the application registry, the help of LISP-defined commands, the
// list of what is loaded, and the program's window handles.
#include <QFileInfo>
#include <QWidget>
#include <cstring>

#include "EdCommandStack.h"
#include "RxDynamicLinker.h"
#include "commands/cvylispcommand.h"
#include "cvyaccessors.h"
#include "cvyappinfo.h"
#include "cvyapplications.h"
#include "cvycommand.h"
#include "cvydocument.h"
#include "cvyimages.h"
#include "cvylisp.h"
#include "cvymainframe.h"
#include "cvysystemservices.h"
#include "devapi/cvyapiimpl.h"

namespace
{
// Null while the program's services are not there; each caller checks before use.
CVyApplications* applications()
{
  CVySystemServices* hub = GetVySystemServices();
  return hub ? hub->GetVyApplications() : nullptr;
}
} // namespace

int CVyAPIImpl::qpx_drxloadW(const wchar_t* path)
{
  ResetVCERRNO();
  CVyApplications* registry = applications();
  if (!registry || !path || !*path)
    return QPX_ERROR;
  CVyAppInfo* app = registry->LoadApplication(m_document, CVyString(path));
  if (!app)
    return QPX_ERROR;
  // An entry alone is no success: with status 3 or 4 the call still fails, with any other status
  // it counts as loaded.
  const int status = app->GetStatus();
  return status == 3 || status == 4 ? QPX_ERROR : QPX_OK;
}

// A null path becomes an empty text on the way and is refused by the wide form. The converted text
// is a temporary that lives until the wide call has returned.
int CVyAPIImpl::qpx_drxloadA(const char* path) { return qpx_drxloadW(VyWideFromNarrow(path).c_str()); }

int CVyAPIImpl::qpx_drxunloadW(const wchar_t* path)
{
  ResetVCERRNO();
  CVyApplications* registry = applications();
  if (!registry || !path || !*path)
    return QPX_ERROR;
  return registry->UnloadApplication(m_document, CVyString(path)) ? QPX_OK : QPX_ERROR;
}

int CVyAPIImpl::qpx_drxunloadA(const char* path) { return qpx_drxunloadW(VyWideFromNarrow(path).c_str()); }

// Attaches a help file and topic to a command that LISP defined; other commands are refused. The
// help file may be null and is then passed on as an empty text, but the topic must be given.
int CVyAPIImpl::qpx_setfunhelpW(const wchar_t* command, const wchar_t* helpFile, const wchar_t* topic)
{
  ResetVCERRNO();
  if (!command || !*command || !topic || !*topic || !m_document)
    return QPX_ERROR;
  OdEdCommandStackPtr stack = odedRegCmds();
  if (!stack)
    return QPX_ERROR;
  try {
    const OdString name = OdString(QString::fromWCharArray(command).toUpper().toStdWString().c_str());
    // The lookup is limited to the document's own LISP group, so a bound document is a
    // precondition.
    const OdString group = CVyCommand::GetLISPGroupName(m_document).toOdString();
    OdEdCommandPtr found = stack->lookupCmd(name, OdEdCommandStack::kGlobal | OdEdCommandStack::kLocal, group);
    // The cast of a null pointer is null, so the one test below covers both an unknown name and a
    // command of another class.
    auto* lispCommand = dynamic_cast<CVyLISPCommand*>(found.get());
    if (!lispCommand)
      return QPX_ERROR;
    lispCommand->SetHelpInfo(CVyString(helpFile ? helpFile : L""), CVyString(topic));
    return QPX_OK;
  } catch (const OdError&) {
    return QPX_ERROR;
  }
}

int CVyAPIImpl::qpx_setfunhelpA(const char* command, const char* helpFile, const char* topic)
{
  return qpx_setfunhelpW(VyWideFromNarrow(command).c_str(), VyWideFromNarrow(helpFile).c_str(),
                         VyWideFromNarrow(topic).c_str());
}

// Lists what is loaded as a chain of text nodes: bit 1 asks the LISP engine, bit 2 the dynamic
// linker, bit 4 the application registry, and 0x100 cuts each entry to its file name. For example
// 0x102 gives the linker's modules without their folders. The caller gets the chain and has to
// release it.
int CVyAPIImpl::qpx_loaded_appsW(int flags, qpx_resbufW** names)
{
  ResetVCERRNO();
  if (!names)
    return QPX_ERROR;
  *names = nullptr;
  // Unknown bits go before the test for zero, so 8 is treated like 0 and becomes 7, all three
  // sources.
  flags &= 1 | 2 | 4 | 0x100;
  if (!flags)
    flags = 7;
  std::vector<CVyString> found;
  if (flags & 1)
    if (CVyLISP* lisp = engine())
      lisp->GetLoadedApplications(found);
  if (flags & 2)
    if (OdRxDynamicLinker* linker = odrxDynamicLinker())
      for (const OdString& name : linker->loadedModuleNames())
        found.emplace_back(name);
  if (flags & 4)
    if (CVyApplications* registry = applications()) {
      std::vector<CVyAppInfo*> modules;
      registry->GetExtendedApiModules(modules);
      // Only modules in status 2 or 5 are listed, and their names go in upper case, unlike those
      // of the other two sources.
      for (CVyAppInfo* app : modules)
        if (app && app->GetType() == CVyAppInfo::kAppTypeExtendedApi &&
            (app->GetStatus() == 2 || app->GetStatus() == 5))
          found.emplace_back(app->GetFileName().toQString().toUpper());
    }
  // The tail is kept so that each node is appended in the order found without walking the chain
  // again.
  qpx_resbufW* head = nullptr;
  qpx_resbufW* tail = nullptr;
  for (const CVyString& name : found) {
    const QString text = flags & 0x100 ? QFileInfo(name.toQString()).fileName() : name.toQString();
    qpx_resbufW* node = nullptr;
    if (qpxi_resbuf_addW(node, QPX_T_STRING, text.toStdWString().c_str()) != 0) {
      // The failed node is not linked yet, so it is released apart from the chain; the caller's
      // pointer is still null.
      qpx_relrbW(node);
      qpx_relrbW(head);
      return QPX_NOMEM;
    }
    (tail ? tail->next : head) = node;
    tail = node;
  }
  *names = head;
  return QPX_OK;
}

int CVyAPIImpl::qpx_loaded_appsA(int flags, qpx_resbufA** names)
{
  // The wide chain belongs to this call: it is converted to a narrow one and then released,
  // whatever the result was.
  qpx_resbufW* wide = nullptr;
  const int result = qpx_loaded_appsW(flags, names ? &wide : nullptr);
  if (names)
    *names = ConvertToA(wide, 0);
  qpx_relrbW(wide);
  return result;
}

int CVyAPIImpl::qpx_gethandle(int* mainWindow, int* workspace)
{
  ResetVCERRNO();
  if (!mainWindow || !workspace)
    return QPX_ERROR;
  CVySystemServices* hub = GetVySystemServices();
  CVyMainFrame* frame = hub ? hub->GetMainFrame() : nullptr;
  if (!frame)
    return QPX_ERROR;
  *mainWindow = static_cast<int>(frame->GetWindowHandle());
  // A frame without a workspace is still a success; the caller's second value then stays as it
  // was.
  if (QWidget* area = frame->GetWorkspace())
    *workspace = static_cast<int>(area->winId());
  return QPX_OK;
}

namespace
{
QString fromWide(const wchar_t* text) { return QString::fromWCharArray(text ? text : L""); }
} // namespace

// The three image library calls go to static functions and need no document. Null texts reach them
// as empty ones.
int CVyAPIImpl::qpx_addimage2libW(const wchar_t* library, const wchar_t* name, const wchar_t* file, std::uint16_t type)
{
  ResetVCERRNO();
  return CVyImages::VCLB_AddImageLib(fromWide(library), fromWide(name), fromWide(file), type) ? QPX_OK : QPX_ERROR;
}

int CVyAPIImpl::qpx_addimage2libA(const char* library, const char* name, const char* file, std::uint16_t type)
{
  return qpx_addimage2libW(VyWideFromNarrow(library).c_str(), VyWideFromNarrow(name).c_str(),
                           VyWideFromNarrow(file).c_str(), type);
}

int CVyAPIImpl::qpx_delimagefromlibW(const wchar_t* library, const wchar_t* name)
{
  ResetVCERRNO();
  return CVyImages::VCLB_DelImageLib(fromWide(library), fromWide(name)) ? QPX_OK : QPX_ERROR;
}

int CVyAPIImpl::qpx_delimagefromlibA(const char* library, const char* name)
{
  return qpx_delimagefromlibW(VyWideFromNarrow(library).c_str(), VyWideFromNarrow(name).c_str());
}

// Gives the type itself, not a result code, so QPX_OK and QPX_ERROR have no meaning here.
std::uint16_t CVyAPIImpl::qpx_getimagetypeW(const wchar_t* library, const wchar_t* name)
{
  ResetVCERRNO();
  return CVyImages::VCLB_GetImageType(fromWide(library), fromWide(name));
}

std::uint16_t CVyAPIImpl::qpx_getimagetypeA(const char* library, const char* name)
{
  return qpx_getimagetypeW(VyWideFromNarrow(library).c_str(), VyWideFromNarrow(name).c_str());
}
