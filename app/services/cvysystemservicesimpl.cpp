// The services hub object: construction, destruction, getters and fixed answers, user break, the
// quit, and the operations still waiting for the areas that own them.
#include "cvysystemservicesimpl.h"
#include "vyquotedtext.h"

#include "cvyexpressionparser.h"
#include "cvyobjectmanager.h"

#include <QTemporaryFile>

#include <cstdlib>

#include "cvypreviewdialogimp.h"
#include "services/cvynohostinstalled.h"
#include "services/cvystartupswitches.h"

#include <QCoreApplication>

#include "DbExtension.h"
#include "EdExceptions.h"
#include "cvyaccessors.h"
#include "cvydocument.h"
#include "cvyeventprocessor.h"
#include "cvyhostappservices.h"
#include "cvymainframe.h"
#include "cvysecurity.h"
#include "cvyrasterimage.h"
#include "cvyresolvedfiledata.h"
#include "RxObjectImpl.h"
#include "cvysystemcodepage.h"
#include "cvytestutils.h"

extern "C" {
void (*g_pRegisterCOM)() = nullptr;
void (*g_pUnRegisterCOM)() = nullptr;
void* (*g_pGetIApplication)() = nullptr;
}

void LogDebugMessage(const QString&) {}

namespace
{
CVySystemServicesHost& defaultHost()
{
  VyNoHostInstalled("CVySystemServicesHost");
  static CVySystemServicesHost host;
  return host;
}
} // namespace

CVySystemServicesImpl::CVySystemServicesImpl(CVySystemServicesHost* host)
  : m_host(host ? host : &defaultHost()), m_systemServices(m_host->CreateSystemServices()),
    m_systemCodepage(vyInitialSystemCodepage()), m_pAutoModuleLoader(m_host->GetAutoModuleLoader())
{
  if (m_systemServices.isNull())
    m_systemServices = CVySystemServicesHost().CreateSystemServices();
  m_pSecurity = m_host->CreateSecurity();
  if (m_pSecurity)
    SetVySecurity(m_pSecurity);
  m_previewDialog = std::make_unique<CVyPreviewDialogImp>(m_host);
  CVyPlPreviewEngine::SetPreviewDialog(m_previewDialog.get());
}

CVySystemServicesImpl::~CVySystemServicesImpl()
{
  if (CVyPlPreviewEngine::GetPreviewDialog() == m_previewDialog.get())
    CVyPlPreviewEngine::SetPreviewDialog(nullptr);
  RemoveTemporaryFiles();
  if (m_pSecurity) {
    SetVySecurity(nullptr);
    delete m_pSecurity;
    m_pSecurity = nullptr;
  }
  // A hub destroyed without its shutdown must not stay the kernel's services object.
  if (GetVySystemServices() == this)
    SetVySystemServices(nullptr);
}

bool CVySystemServicesImpl::GetPassword(const CVyString&, bool, OdString&) const { return false; }

void CVySystemServicesImpl::AuditPrintReport(OdDbAuditInfo*, const CVyString& text) const
{
  // Audit lines quote a file's own text: its control characters are shown escaped.
  const_cast<CVySystemServicesImpl*>(this)->WriteLine(CVyString(VyQuotedText(text.toQString(), 0)), nullptr, false);
}

CVyMainFrame* CVySystemServicesImpl::GetMainFrame() { return m_host->GetMainFrame(); }
CVyDocumentManager* CVySystemServicesImpl::GetVyDocumentManager() { return m_host->GetDocumentManager(); }
OdDbHostAppServices* CVySystemServicesImpl::GetHostAppServices() { return m_pHostAppServices; }
OdRxSystemServices* CVySystemServicesImpl::GetSystemServices() { return m_systemServices.get(); }
CVyActionMacroManager* CVySystemServicesImpl::GetVyActionMacroManager() { return m_host->GetActionMacroManager(); }
const CVyActionMacroManager* CVySystemServicesImpl::GetVyActionMacroManager() const
{
  return m_host->GetActionMacroManager();
}
CVyProfileManager* CVySystemServicesImpl::GetVyProfileManager() { return m_host->GetProfileManager(); }
CVyApplications* CVySystemServicesImpl::GetVyApplications() { return m_host->GetApplications(); }
CVyUI* CVySystemServicesImpl::GetVyUI() { return m_host->GetUI(); }
CVyIO* CVySystemServicesImpl::GetVyIO() { return m_host->GetIO(); }
void CVySystemServicesImpl::StopATFBomb() { m_host->StopATFBomb(); }
bool CVySystemServicesImpl::IsApplicationExiting() const { return m_bExiting; }
CVyNetworkAccessManager* CVySystemServicesImpl::GetVyNetworkAccessManager()
{
  return m_host->GetNetworkAccessManager();
}

void CVySystemServicesImpl::GetInitialDirPath(InitialDir kind, CVyString& dir,
                                              const CVyFileData* fileData) const
{
  m_initialDirectories.GetInitialDirPath(kind, dir, fileData);
}

void CVySystemServicesImpl::SetInitialDirPath(InitialDir kind, const CVyString& path)
{
  m_initialDirectories.SetInitialDirPath(kind, path);
}

bool CVySystemServicesImpl::userBreak()
{
  // A pending request is consumed by the first question.
  if (m_bUserBreak) {
    m_bUserBreak = false;
    return true;
  }
  if (CVyEventProcessor* processor = CVyEventProcessor::Get())
    return processor->UserBreak();
  return false;
}

void CVySystemServicesImpl::SetUserBreak(bool requested) { m_bUserBreak = requested; }
OdCodePageId CVySystemServicesImpl::GetSystemCodepage() const { return m_systemCodepage; }
void CVySystemServicesImpl::SetSystemCodepage(OdCodePageId codePage) { m_systemCodepage = codePage; }

bool CVySystemServicesImpl::GetVersion(int* major, int* minor, int* patch, int* build) const
{
  return GetVersionImpl(major, minor, patch, build);
}

CVyString CVySystemServicesImpl::GetVersion() const { return GetVersionImpl(); }

CVyAPI* CVySystemServicesImpl::GetVyAPI(CVyDocument* document)
{
  return document ? document->GetVyAPI() : m_host->GetApplicationAPI();
}

CVyUIStyle::UIStyle CVySystemServicesImpl::GetRibbonTheme() const { return m_ribbonTheme; }
void CVySystemServicesImpl::SetRibbonTheme(CVyUIStyle::UIStyle style) { m_ribbonTheme = style; }

bool CVySystemServicesImpl::ActivateRibbon(bool) { return CVyTestUtils::IsGUIEnabled(); }
CVyObjectManager* CVySystemServicesImpl::GetObjectManager() { return CVyObjectManager::GetObjectManager(); }
void* CVySystemServicesImpl::GetIApplication() { return g_pGetIApplication ? g_pGetIApplication() : nullptr; }

bool CVySystemServicesImpl::DotNetInstalled() const
{
  // Nothing on this platform provides it; the answer is cached as absent.
  if (m_nDotNetInstalled == 0)
    m_nDotNetInstalled = -1;
  return m_nDotNetInstalled == 1;
}

bool CVySystemServicesImpl::DoVerb(OdDbObjectId) const { return false; }

CVyString CVySystemServicesImpl::GetOpenDefaultExtension()
{
  return GetOpenDefaultExtension(m_pHostAppServices ? m_pHostAppServices->getOPENFILTERINDEX() : 0);
}

void CVySystemServicesImpl::ShowPropertiesWindow(bool show)
{
  if (CVyMainFrame* frame = GetMainFrame())
    frame->ShowPropertiesWindow(show);
}

bool CVySystemServicesImpl::AddOleDataToClipboard(QMimeData*, OdSmartPtr<CVyDatabase>, int, int) const
{
  return false;
}

void CVySystemServicesImpl::ExitApplication(int code)
{
  // Any editor reactor may veto the quit with OdEdCancel; the application then goes on.
  OdEditorPtr editor = odedEditor();
  if (!editor.isNull()) {
    bool vetoed = false;
    CVyDbExtension::StaticExecuteInMainThread([&]() {
      try {
        editor->fire_beginQuit();
      } catch (const OdEdCancel&) {
        vetoed = true;
      }
    });
    if (vetoed) {
      CVyDbExtension::StaticExecuteInMainThread([&]() { editor->fire_quitAborted(); });
      return;
    }
    CVyDbExtension::StaticExecuteInMainThread([&]() { editor->fire_quitWillStart(); });
  }
  // "-crashonexit" lets the crash reporting be tried on a real abnormal end.
  const CVyStartupSwitches* switches = m_host->GetStartupSwitches();
  if (switches && switches->IsCrashOnExit()) {
    std::fflush(stdout);
    std::abort();
  }
  QCoreApplication::exit(code);
  m_bExiting = true;
  // The program has decided to exit: a script's later lines are not run (the queue itself stays,
  // as its parser may be the one running).
  if (CVyExpressionParser* queue = CVyExpressionParser::GetExecutionQueueParser())
    queue->ClearBuffer();
}

// ---- Operations whose work is built with the areas that own it ----

// The kernel's own holder: the texture cache fills it with an image's lines.
CVyRasterImage* CVySystemServicesImpl::CreateRasterImage()
{
  return OdRxObjectImpl<CVyRasterImage>::createObject().detach();
}

void CVySystemServicesImpl::Help(const CVyString&) {}

void CVySystemServicesImpl::OnIdle() {}
