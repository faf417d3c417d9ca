/*
 * Registers one gate object with the command library at load time and answers its calls by passing
 * them to the current host. The gate adds the checks: palette kind, presence of a tab bar, null
 * arguments and whether the program runs as ActiveX. Palettes come in an old and a new kind, each
 * with its own set of host functions, and a call for the wrong kind does nothing. The host is
 * fetched anew for each call, so a newly installed one takes effect at once, except for the dock
 * widget choice, which is remembered.
 */
#include "moduleservices/cvyimbraqtgateimpl.h"

#include <QDockWidget>
#include <QMainWindow>
#include <QTabBar>

#include "commands/cvycommandprocessorhost.h"
#include "cvyaccessors.h"
#include "cvycommandcontext.h"
#include "cvydocument.h"
#include "moduleservices/cvyimbraqtgatehost.h"
#include "startup/cvyapplication.h"

namespace
{
// The value is 0x4000000. When this bit is set in DEBUGMODE2, the old dock widgets are used.
constexpr int kUseOldDockWidgetsBit = 1 << 26;

// Registered while the program is loaded, before main.
CVyIMBRAQTGateImpl g_gate(true);

// Do not keep the returned reference: a host scope may begin or end between two calls.
CVyIMBRAQTGateHost& host() { return CVyIMBRAQTGateHost::Get(); }
} // namespace

// Only a gate built with true takes over the registration; with false the registered gate stays in
// place.
CVyIMBRAQTGateImpl::CVyIMBRAQTGateImpl(bool registerWithCommandBase)
{
  if (registerWithCommandBase)
    SetVyIMBRAQTGate(this);
}

CVyIMBRAQTGateImpl::~CVyIMBRAQTGateImpl()
{
  // Never leave the library a gate that is gone.
  if (GetVyIMBRAQTGate() == this)
    SetVyIMBRAQTGate(nullptr);
}

CVyIMBRAQTGateImpl& CVyIMBRAQTGateImpl::Instance() { return g_gate; }

int CVyIMBRAQTGateImpl::GetNoteEditor(CVyCommandContext* context, OdSmartPtr<OdDbEntity>& entity, int mode,
                                      int option, const CVyString& prompt, std::vector<CVyTracker*>* trackers,
                                      OdGePlane* plane, bool flag)
{
  return host().GetNoteEditor(context, entity, mode, option, prompt, trackers, plane, flag);
}

void CVyIMBRAQTGateImpl::RestoreCurrentWorkspace() { host().RestoreCurrentWorkspace(); }
void CVyIMBRAQTGateImpl::SaveState() { host().SaveState(); }
void CVyIMBRAQTGateImpl::CreateToolBars() { host().CreateToolBars(); }
CVyPropertiesWindow* CVyIMBRAQTGateImpl::GetPropertiesWindow() { return host().GetPropertiesWindow(); }

// A null pointer means not asked yet. The first answer is kept for the gate's lifetime, so a later
// change of DEBUGMODE2 or of the host has no effect. A value of 0 gives true, 0x4000000 gives
// false.
bool CVyIMBRAQTGateImpl::getUseNewDockWidgets()
{
  if (!m_useNewDockWidgets)
    m_useNewDockWidgets = std::make_unique<bool>((host().GetDEBUGMODE2() & kUseOldDockWidgetsBit) == 0);
  return *m_useNewDockWidgets;
}

CVyString CVyIMBRAQTGateImpl::GetCsUrlFromStartupSwitches()
{
  CVyApplication* application = GetApp();
  return application ? application->GetStartupSwitches().GetCloudStorageUrl() : CVyString();
}

// Palettes of another kind are ignored silently. The host functions ending in Ex serve the new
// kind, those without it the old kind.
void CVyIMBRAQTGateImpl::setAutohideButtonEnabledNew(QWidget* palette, bool enabled)
{
  if (palette && host().GetPaletteKind(palette) == CVyIMBRAQTGateHost::kNewPalette)
    host().SetAutohideButtonEnabledEx(palette, enabled);
}

bool CVyIMBRAQTGateImpl::getAutoHidePaletteNew(QWidget* palette)
{
  return palette && host().GetPaletteKind(palette) == CVyIMBRAQTGateHost::kNewPalette &&
         host().GetAutohideEnabledEx(palette);
}

// Sets the flag first and then brings the content into line with it, so the two do not drift
// apart.
void CVyIMBRAQTGateImpl::setAutoHidePaletteNew(QWidget* palette, bool autoHide)
{
  if (!palette || host().GetPaletteKind(palette) != CVyIMBRAQTGateHost::kNewPalette)
    return;
  host().SetAutohideEnabledEx(palette, autoHide);
  if (autoHide)
    host().HideContentWidgetEx(palette);
  else
    host().ShowContentWidgetEx(palette);
}

// Finds the first visible, non-floating palette of the new kind in the area. If several are docked
// there, the order of findChildren decides. Null means no main window or no match.
QWidget* CVyIMBRAQTGateImpl::dockedNewPalette(Qt::DockWidgetArea area)
{
  QMainWindow* window = host().GetMainWindow();
  if (!window)
    return nullptr;
  for (QDockWidget* dock : window->findChildren<QDockWidget*>()) {
    if (window->dockWidgetArea(dock) == area && !dock->isFloating() && dock->isVisible() &&
        host().GetPaletteKind(dock) == CVyIMBRAQTGateHost::kNewPalette)
      return dock;
  }
  return nullptr;
}

void CVyIMBRAQTGateImpl::setAutohideButtonEnabledForDockedNew(Qt::DockWidgetArea area, bool enabled)
{
  if (QWidget* palette = dockedNewPalette(area))
    host().SetAutohideButtonEnabledEx(palette, enabled);
}

// False can mean that auto-hide is off or that the area holds no such palette.
bool CVyIMBRAQTGateImpl::getAutoHidePaletteForDockedNew(Qt::DockWidgetArea area)
{
  QWidget* palette = dockedNewPalette(area);
  return palette && host().GetAutohideEnabledEx(palette);
}

// Goes through setAutoHidePaletteNew rather than straight to the host, so that the content is
// hidden or shown along with the flag.
void CVyIMBRAQTGateImpl::setAutoHidePaletteForDockedNew(Qt::DockWidgetArea area, bool autoHide)
{
  if (QWidget* palette = dockedNewPalette(area))
    setAutoHidePaletteNew(palette, autoHide);
}

void CVyIMBRAQTGateImpl::setAutohideButtonEnabledOld(QWidget* palette, bool enabled)
{
  if (palette && host().GetPaletteKind(palette) == CVyIMBRAQTGateHost::kOldPalette)
    host().SetAutohideButtonEnabled(palette, enabled);
}

bool CVyIMBRAQTGateImpl::getAutoHidePaletteOld(QWidget* palette)
{
  return palette && host().GetPaletteKind(palette) == CVyIMBRAQTGateHost::kOldPalette &&
         host().GetAutohideEnabled(palette);
}

// The palette passed in only names the area: each old-kind dock found there is switched, so
// neighbours change together. Unlike the call for the new kind, a main window is required.
void CVyIMBRAQTGateImpl::setAutoHidePaletteOld(QWidget* palette, bool autoHide)
{
  QMainWindow* window = host().GetMainWindow();
  auto* dock = qobject_cast<QDockWidget*>(palette);
  if (!window || !dock)
    return;
  const Qt::DockWidgetArea area = window->dockWidgetArea(dock);
  for (QDockWidget* other : window->findChildren<QDockWidget*>()) {
    if (window->dockWidgetArea(other) != area || host().GetPaletteKind(other) != CVyIMBRAQTGateHost::kOldPalette)
      continue;
    host().SetAutohideEnabled(other, autoHide);
    if (autoHide)
      host().HideNowAutohiddenContent(other);
    else
      host().ShowNowAutohiddenContent(other);
  }
}

// Common guard of the document tab calls. The result is null under ActiveX, without a main window,
// with FILETABSTATE at 0, or when the host has no tab bar.
QTabBar* CVyIMBRAQTGateImpl::availableTabBar()
{
  if (host().IsActiveX() || !host().GetMainWindow() || host().GetFILETABSTATE() == 0)
    return nullptr;
  return host().GetDocumentTabBar();
}

// The layout tabs are updated first, and only a true result lets the file names follow. Without a
// document tab bar the layout tabs are still updated.
void CVyIMBRAQTGateImpl::UpdateFilenames()
{
  CVyDocument* document = ACTIVE_DOCUMENT();
  if (!document || !host().UpdateLayoutTabs(document))
    return;
  if (availableTabBar())
    host().UpdateFilenames();
}

std::vector<CVyString> CVyIMBRAQTGateImpl::GetRegisteredDockWidgetNames() { return host().GetDockFrameNames(); }

void CVyIMBRAQTGateImpl::UpdateFilenameInDocTab(CVyDocument* document, const QString& name)
{
  if (availableTabBar())
    host().UpdateFilename(document, name);
}

// -1 stands for no tab bar here, the same value the base host gives for no match.
int CVyIMBRAQTGateImpl::GetDocNumberByTabIndex(int tabIndex)
{
  return availableTabBar() ? host().GetDocumentNumberByTabIndex(tabIndex) : -1;
}

int CVyIMBRAQTGateImpl::GetTabIndexByDocNumber(int documentNumber)
{
  return availableTabBar() ? host().GetTabIndexByDocumentNumber(documentNumber) : -1;
}

// Both positions count from zero and must exist: with three tabs, 0 to 2 are accepted and 3 is
// refused. Equal positions pass the test and return true.
bool CVyIMBRAQTGateImpl::MoveDocumentTab(int from, int to)
{
  QTabBar* tabs = availableTabBar();
  if (!tabs || from < 0 || to < 0 || from >= tabs->count() || to >= tabs->count())
    return false;
  tabs->moveTab(from, to);
  return true;
}

// Makes listeners go through a full leave and re-entry of the idle state. End has to come before
// begin so that they finish in the idle state, and nothing is fired while the context is busy.
void CVyIMBRAQTGateImpl::TriggerQuiescentState()
{
  CVyDocument* document = ACTIVE_DOCUMENT();
  CVyCommandContext* context = document ? document->GetCommandContext() : nullptr;
  if (!context || !context->IsQuiescent())
    return;
  CVyCommandProcessorHost::Get().FireEndQuiescentState(document);
  CVyCommandProcessorHost::Get().FireBeginQuiescentState(document);
}

bool CVyIMBRAQTGateImpl::IsAutomation() { return host().IsAutomation(); }
bool CVyIMBRAQTGateImpl::IsActiveX() { return host().IsActiveX(); }

bool CVyIMBRAQTGateImpl::IsApplicationHidden()
{
  CVyApplication* application = GetApp();
  return application && application->GetStartupSwitches().IsHidden();
}

// The layout tabs are updated under ActiveX too; only the status bar is left out there. The host's
// result is not needed here, unlike in UpdateFilenames.
void CVyIMBRAQTGateImpl::UpdateLayoutTabs(CVyDocument* document)
{
  if (!document)
    return;
  host().UpdateLayoutTabs(document);
  if (!host().IsActiveX())
    host().UpdateStatusBarButtons(document);
}

QNetworkAccessManager* CVyIMBRAQTGateImpl::GetQNetworkAccessManager(CVyNetworkAccessManager* manager)
{
  return manager ? host().GetQtNetworkAccessManager(manager) : nullptr;
}

// This platform has no ribbon.
void CVyIMBRAQTGateImpl::DisableUIItem(CVyUIRibbonItem*, bool) {}

// The flag is turned round for the host: disable true becomes enable false. Without a UI manager
// the request is dropped.
void CVyIMBRAQTGateImpl::DisableMenuItem(CVyUIMenuItem* item, bool disable)
{
  if (item && host().HasUIManager())
    host().SetMenuItemEnable(item, !disable);
}
