/*
 * Carries requests about palettes, document tabs, the status bar and the workspace to the live
 * objects of the running program. No pointer is kept between calls: each route starts from the
 * hub, the main window, or the widget or document handed in, and is followed again by casts and
 * null checks. When a link is missing, setters do nothing and most getters answer with a neutral
 * value such as 0, false, -1 or an empty list. The palette methods form two families, one per
 * palette widget class, and a call on a widget of the other class is ignored.
 */
#include "program/cvyprogramgatehost.h"

#include "cvyaccessors.h"
#include "cvydocument.h"
#include "cvydocumentwindow.h"
#include "cvyhostappservices.h"
#include "cvysystemservices.h"
#include "cvyui.h"
#include "customisation/cvyuiimpl.h"
#include "docking/cvydockwidgetimpl.h"
#include "docking/newcvypalettewidget.h"
#include "docking/oldcvypalettewidget.h"
#include "mainwindow/cvydocumenttabbar.h"
#include "mainwindow/cvydocumentwindowmanager.h"
#include "mainwindow/cvymainwindowimpl.h"
#include "mainwindow/cvystatusbarimpl.h"

namespace
{
// Null covers two cases, no hub and host services of another class, so callers need to test only
// one pointer.
CVyHostAppServices* hostServices()
{
  CVySystemServices* hub = GetVySystemServices();
  return hub ? dynamic_cast<CVyHostAppServices*>(hub->GetHostAppServices()) : nullptr;
}

NewCVyPaletteWidget* newPalette(QWidget* widget) { return qobject_cast<NewCVyPaletteWidget*>(widget); }
OldCVyPaletteWidget* oldPalette(QWidget* widget) { return qobject_cast<OldCVyPaletteWidget*>(widget); }

// The tab bar only while the strip exists and FILETABSTATE shows it.
CVyDocumentTabBar* documentTabBar(CVyProgramGateHost& host)
{
  auto* window = dynamic_cast<CVyMainWindowImpl*>(host.GetMainWindow());
  CVyDocumentWindowManager* manager = window ? window->GetDocumentWindowManager() : nullptr;
  CVyDrawingTabCtrl* strip = manager ? manager->GetDrawingTabCtrl() : nullptr;
  // With FILETABSTATE at 0 the bar counts as absent even though the strip exists: index lookups
  // then give -1 and filename updates are dropped.
  if (!strip || host.GetFILETABSTATE() == 0)
    return nullptr;
  return strip->GetTabBar();
}
} // namespace

int CVyProgramGateHost::GetFILETABSTATE()
{
  CVyHostAppServices* host = hostServices();
  // Without the host services the base class supplies the value, whereas DEBUGMODE2 falls back to
  // a plain 0.
  return host ? host->getFILETABSTATE() : CVyIMBRAQTGateHost::GetFILETABSTATE();
}

int CVyProgramGateHost::GetDEBUGMODE2()
{
  CVyHostAppServices* host = hostServices();
  return host ? host->getDEBUGMODE2() : 0;
}

// The kind tells a caller which family of methods acts on the widget: those ending in Ex work on
// kNewPalette, their counterparts on kOldPalette. A null widget gives kNoPalette, because
// qobject_cast passes null through.
CVyIMBRAQTGateHost::PaletteKind CVyProgramGateHost::GetPaletteKind(QWidget* widget)
{
  if (newPalette(widget))
    return kNewPalette;
  if (oldPalette(widget))
    return kOldPalette;
  return kNoPalette;
}

void CVyProgramGateHost::SetAutohideButtonEnabledEx(QWidget* palette, bool enabled)
{
  if (NewCVyPaletteWidget* frame = newPalette(palette))
    frame->setAutohideButtonEnabledEx(enabled);
}

// False means either that autohide is off or that the widget is not a new palette; GetPaletteKind
// tells the two apart.
bool CVyProgramGateHost::GetAutohideEnabledEx(QWidget* palette)
{
  NewCVyPaletteWidget* frame = newPalette(palette);
  return frame && frame->getAutohideEnabledEx();
}

void CVyProgramGateHost::SetAutohideEnabledEx(QWidget* palette, bool enabled)
{
  if (NewCVyPaletteWidget* frame = newPalette(palette))
    frame->setAutohideEnabledEx(enabled);
}

void CVyProgramGateHost::HideContentWidgetEx(QWidget* palette)
{
  if (NewCVyPaletteWidget* frame = newPalette(palette))
    frame->hideContentWidgetEx();
}

void CVyProgramGateHost::ShowContentWidgetEx(QWidget* palette)
{
  if (NewCVyPaletteWidget* frame = newPalette(palette))
    frame->showContentWidgetEx();
}

void CVyProgramGateHost::SetAutohideButtonEnabled(QWidget* palette, bool enabled)
{
  if (OldCVyPaletteWidget* frame = oldPalette(palette))
    frame->setAutohideButtonEnabled(enabled);
}

bool CVyProgramGateHost::GetAutohideEnabled(QWidget* palette)
{
  OldCVyPaletteWidget* frame = oldPalette(palette);
  return frame && frame->getAutohideEnabled();
}

void CVyProgramGateHost::SetAutohideEnabled(QWidget* palette, bool enabled)
{
  if (OldCVyPaletteWidget* frame = oldPalette(palette))
    frame->setAutohideEnabled(enabled);
}

void CVyProgramGateHost::HideNowAutohiddenContent(QWidget* palette)
{
  if (OldCVyPaletteWidget* frame = oldPalette(palette))
    frame->hideNowAutohiddenContent();
}

void CVyProgramGateHost::ShowNowAutohiddenContent(QWidget* palette)
{
  if (OldCVyPaletteWidget* frame = oldPalette(palette))
    frame->showNowAutohiddenContent();
}

// The names keep the order of the main window's dock widget list, and the result is empty when the
// main window is not a CVyMainWindowImpl.
std::vector<CVyString> CVyProgramGateHost::GetDockFrameNames()
{
  std::vector<CVyString> names;
  if (auto* window = dynamic_cast<CVyMainWindowImpl*>(GetMainWindow()))
    for (CVyDockWidgetImpl* frame : window->GetDockWidgetList())
      names.push_back(frame->GetObjectName());
  return names;
}

bool CVyProgramGateHost::HasUIManager()
{
  CVySystemServices* hub = GetVySystemServices();
  return hub && hub->GetVyUI();
}

void CVyProgramGateHost::SaveState()
{
  CVySystemServices* hub = GetVySystemServices();
  if (CVyUI* ui = hub ? hub->GetVyUI() : nullptr)
    ui->SaveInterface();
}

// The call is made on CVyUIImpl, so unlike SaveState it needs the cast and does nothing for
// another kind of CVyUI.
void CVyProgramGateHost::RestoreCurrentWorkspace()
{
  CVySystemServices* hub = GetVySystemServices();
  if (auto* ui = hub ? dynamic_cast<CVyUIImpl*>(hub->GetVyUI()) : nullptr)
    ui->RestoreCurrentWorkspace();
}

QTabBar* CVyProgramGateHost::GetDocumentTabBar() { return documentTabBar(*this); }

// -1 is also the answer while the tab bar is hidden, so it does not prove that the index is out of
// range.
int CVyProgramGateHost::GetDocumentNumberByTabIndex(int tabIndex)
{
  CVyDocumentTabBar* bar = documentTabBar(*this);
  return bar ? bar->GetDocumentNumberByTabIndex(tabIndex) : -1;
}

int CVyProgramGateHost::GetTabIndexByDocumentNumber(int documentNumber)
{
  CVyDocumentTabBar* bar = documentTabBar(*this);
  return bar ? bar->GetTabIndexByDocumentNumber(documentNumber) : -1;
}

void CVyProgramGateHost::UpdateFilename(CVyDocument* document, const QString& name)
{
  if (CVyDocumentTabBar* bar = documentTabBar(*this))
    bar->UpdateFilename(document, name);
}

void CVyProgramGateHost::UpdateFilenames()
{
  if (CVyDocumentTabBar* bar = documentTabBar(*this))
    bar->UpdateFilenames();
}

// The result says whether a document window was found to update, not whether its tabs changed.
bool CVyProgramGateHost::UpdateLayoutTabs(CVyDocument* document)
{
  auto* window = document ? dynamic_cast<CVyDocumentWindow*>(document->GetVyDocumentWindow()) : nullptr;
  if (!window)
    return false;
  window->UpdateLayoutTabs();
  return true;
}

void CVyProgramGateHost::UpdateStatusBarButtons(CVyDocument* document)
{
  auto* window = dynamic_cast<CVyMainWindowImpl*>(GetMainWindow());
  if (auto* bar = window ? dynamic_cast<CVyStatusBarImpl*>(window->GetStatusBar()) : nullptr)
    bar->UpdateButtons(document);
}
