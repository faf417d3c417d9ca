/*
 * Stands between the gate and the program's window, with neutral answers for the palette, tab and
 * workspace calls. Get() returns the host that a CVyIMBRAQTGateHostScope has put into g_host, or
 * reports the lack of one and returns a plain instance. The main window, the automation state and
 * the note editor are the exceptions to the neutral answers: they are looked up through the system
 * services, the application or the document on each call.
 */
#include "moduleservices/cvyimbraqtgatehost.h"
#include "services/cvynohostinstalled.h"

#include <QMainWindow>

#include "cvyaccessors.h"
#include "cvycommandcontext.h"
#include "cvydocument.h"
#include "cvymainframe.h"
#include "cvysystemservices.h"
#include "startup/cvyapplication.h"
#include "userinput/cvyuserioimpl.h"

namespace
{
// Not owned. It is set only by the scope class below, so an installed host must live at least as
// long as its scope.
CVyIMBRAQTGateHost* g_host = nullptr;
} // namespace

CVyIMBRAQTGateHost::CVyIMBRAQTGateHost() = default;
CVyIMBRAQTGateHost::~CVyIMBRAQTGateHost() = default;

// Yields a usable reference in either case. The report is made on each call without an installed
// host, not just on the first.
CVyIMBRAQTGateHost& CVyIMBRAQTGateHost::Get()
{
  static CVyIMBRAQTGateHost fallback;
  if (!g_host)
    VyNoHostInstalled("CVyIMBRAQTGateHost");
  return g_host ? *g_host : fallback;
}

// Null when the services, the frame or its widget is missing, or when the widget is not a
// QMainWindow; callers must test.
QMainWindow* CVyIMBRAQTGateHost::GetMainWindow()
{
  CVySystemServices* hub = GetVySystemServices();
  CVyMainFrame* frame = hub ? hub->GetMainFrame() : nullptr;
  return frame ? qobject_cast<QMainWindow*>(frame->GetVyWidget()) : nullptr;
}

bool CVyIMBRAQTGateHost::IsAutomation()
{
  CVyApplication* application = GetApp();
  return application && application->IsAutomation();
}

bool CVyIMBRAQTGateHost::IsActiveX()
{
  CVyApplication* application = GetApp();
  return application && application->IsActiveX();
}

// Non-zero, so the gate's tab bar test passes this point and ends at the null from
// GetDocumentTabBar instead.
int CVyIMBRAQTGateHost::GetFILETABSTATE() { return 1; }
// With no bits set, the gate's getUseNewDockWidgets comes out true.
int CVyIMBRAQTGateHost::GetDEBUGMODE2() { return 0; }
// Matches neither the old nor the new kind, so the gate's palette calls stop before they reach the
// auto-hide functions below.
CVyIMBRAQTGateHost::PaletteKind CVyIMBRAQTGateHost::GetPaletteKind(QWidget*) { return kNoPalette; }
void CVyIMBRAQTGateHost::SetAutohideButtonEnabledEx(QWidget*, bool) {}
bool CVyIMBRAQTGateHost::GetAutohideEnabledEx(QWidget*) { return false; }
void CVyIMBRAQTGateHost::SetAutohideEnabledEx(QWidget*, bool) {}
void CVyIMBRAQTGateHost::HideContentWidgetEx(QWidget*) {}
void CVyIMBRAQTGateHost::ShowContentWidgetEx(QWidget*) {}
void CVyIMBRAQTGateHost::SetAutohideButtonEnabled(QWidget*, bool) {}
bool CVyIMBRAQTGateHost::GetAutohideEnabled(QWidget*) { return false; }
void CVyIMBRAQTGateHost::SetAutohideEnabled(QWidget*, bool) {}
void CVyIMBRAQTGateHost::HideNowAutohiddenContent(QWidget*) {}
void CVyIMBRAQTGateHost::ShowNowAutohiddenContent(QWidget*) {}
std::vector<CVyString> CVyIMBRAQTGateHost::GetDockFrameNames() { return {}; }
QTabBar* CVyIMBRAQTGateHost::GetDocumentTabBar() { return nullptr; }
int CVyIMBRAQTGateHost::GetDocumentNumberByTabIndex(int) { return -1; }
int CVyIMBRAQTGateHost::GetTabIndexByDocumentNumber(int) { return -1; }
void CVyIMBRAQTGateHost::UpdateFilename(CVyDocument*, const QString&) {}
void CVyIMBRAQTGateHost::UpdateFilenames() {}
// False also makes the gate's UpdateFilenames stop early.
bool CVyIMBRAQTGateHost::UpdateLayoutTabs(CVyDocument*) { return false; }
void CVyIMBRAQTGateHost::UpdateStatusBarButtons(CVyDocument*) {}
bool CVyIMBRAQTGateHost::HasUIManager() { return false; }
void CVyIMBRAQTGateHost::RestoreCurrentWorkspace() {}
void CVyIMBRAQTGateHost::SaveState() {}
void CVyIMBRAQTGateHost::CreateToolBars() {}
void CVyIMBRAQTGateHost::SetMenuItemEnable(CVyUIMenuItem*, bool) {}
CVyPropertiesWindow* CVyIMBRAQTGateHost::GetPropertiesWindow() { return nullptr; }

// Passes the request to the document's input engine and returns its status. A missing context,
// document, database or engine of the expected class gives kError, with entity left untouched.
int CVyIMBRAQTGateHost::GetNoteEditor(CVyCommandContext* context, OdSmartPtr<OdDbEntity>& entity, int mode,
                                      int option, const CVyString& prompt, std::vector<CVyTracker*>* trackers,
                                      OdGePlane* plane, bool flag)
{
  CVyDocument* document = context ? context->GetVyDocument() : nullptr;
  if (!document || !document->GetVyDatabase())
    return CVyUserIOImpl::kError;
  auto* engine = dynamic_cast<CVyUserIOImpl*>(document->GetVyUserIO());
  if (!engine)
    return CVyUserIOImpl::kError;
  return engine->GetNoteEditor(entity, mode, option, prompt, trackers, plane, flag);
}

QNetworkAccessManager* CVyIMBRAQTGateHost::GetQtNetworkAccessManager(CVyNetworkAccessManager*) { return nullptr; }

// Scopes nest: if B is opened inside A, B's end brings A back. They must therefore end in reverse
// order. A null host is accepted and makes Get() use the fallback.
CVyIMBRAQTGateHostScope::CVyIMBRAQTGateHostScope(CVyIMBRAQTGateHost* host) : m_previous(g_host) { g_host = host; }
CVyIMBRAQTGateHostScope::~CVyIMBRAQTGateHostScope() { g_host = m_previous; }
