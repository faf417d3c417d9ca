// The right-click menu over docks and toolbars and the commands its entries send.
#include "mainwindow/cvymainwindowimpl.h"

#include <algorithm>
#include <map>

#include <QAction>
#include <QVariant>

#include "cvymainwindowhelpers.h"
#include "cvyaccessors.h"
#include "cvydocumentmanager.h"
#include "cvyhostappservices.h"
#include "cvymenu.h"
#include "cvyresources.h"
#include "cvysystemservices.h"
#include "cvyui.h"
#include "docking/cvydockwidgetimpl.h"
#include "mainwindow/cvytoolbarimpl.h"
#include "mainwindow/cvytoolbarsimpl.h"

namespace
{
// The panels a reduced interface still lists; the names are the panels' own.
bool IsReducedInterfacePanel(const CVyString& name)
{
  // A name missing from this list drops out of the reduced menu; case does not matter in the
  // comparison.
  static const wchar_t* const panels[] = {L"PropertyWindow",
                                          L"Legends",
                                          L"globalFeatureHighlighterWidget",
                                          L"globalFeatureSelectorWidget",
                                          L"GISLayerManager",
                                          L"globalLocatorWidget",
                                          L"ArcGIS Portal",
                                          L"globalCommandOutputDeviceWidget"};
  return std::any_of(std::begin(panels), std::end(panels),
                     [&name](const wchar_t* panel) { return name.equalNoCase(CVyString(panel)); });
}
} // namespace

// Flips one bit of LOCKUI and leaves the others, so a second click undoes the first.
void CVyMainWindowImpl::SendLockInterface(int bit)
{
  // sender() is set only while a signal is being delivered, so a direct call of the slots below
  // changes nothing.
  if (!qobject_cast<QAction*>(sender()))
    return;
  CVySystemServices* hub = GetVySystemServices();
  CVyHostAppServices* host = VyMainWindow::HostServices();
  if (!hub || !host)
    return;
  // LOCKUI set by name: the command processor checks and records it as any variable.
  const long value = static_cast<short>(host->getLOCKUI() ^ bit);
  CVySystemServices::CVyExpressionParserData data;
  hub->SendStringToExecute(&data, 5005, L"'_SETVAR", 5005, L"LOCKUI", 5010, value, 5000);
}

// The bits 4 here and 1 below must match the ones createPopupMenu tests for its check marks.
void CVyMainWindowImpl::OnLockFloatingToolbar() { SendLockInterface(4); }

void CVyMainWindowImpl::OnLockDockingToolbar() { SendLockInterface(1); }

void CVyMainWindowImpl::OnSwitchUserInterfaceStyle()
{
  // A theme of 1 becomes 0, and any other value becomes 1.
  if (CVyHostAppServices* host = VyMainWindow::HostServices())
    host->setCOLORTHEME(host->getCOLORTHEME() == 1 ? 0 : 1);
  if (CVySystemServices* hub = GetVySystemServices())
    hub->MessageBox(CVyString(tr("The user interface style will be updated after the program is restarted.")),
                    CVyString(ProgramName()), 0x30);
}

// Overrides the hook through which QMainWindow asks for its context menu. The caller takes over
// the returned menu, and null means that no menu opens.
QMenu* CVyMainWindowImpl::createPopupMenu()
{
  CVySystemServices* hub = GetVySystemServices();
  CVyDocumentManager* manager = hub ? hub->GetVyDocumentManager() : nullptr;
  const int documentCount = manager ? manager->GetDocumentCount() : 0;
  CVyResources* resources = GetVyResources();
  const bool reduced = resources && resources->IsReducedInterface();

  std::vector<CVyDockWidgetImpl*> frames = GetDockWidgetList();
  // Equal titles keep the order of the frame list. QString compares by character code, so "Zoom"
  // comes before "area".
  std::stable_sort(frames.begin(), frames.end(), [](CVyDockWidgetImpl* a, CVyDockWidgetImpl* b) {
    QWidget* left = a->GetVyWidget();
    QWidget* right = b->GetVyWidget();
    return left && right && left->windowTitle() < right->windowTitle();
  });

  auto* menu = new CVyMenu(this);
  bool listed = false;
  for (CVyDockWidgetImpl* frame : frames) {
    QWidget* frameWidget = frame->GetVyWidget();
    // A frame without a widget yields an empty name, matches no listed panel and is left out of
    // the reduced menu.
    if (reduced && !IsReducedInterfacePanel(CVyString(frameWidget ? frameWidget->objectName() : QString())))
      continue;
    if (documentCount == 0 && !frame->GetVisibleOnNoDocument())
      continue;
    QAction* action = frame->GetToggleViewAction();
    if (!action)
      continue;
    // The action is brought in line with what the panel shows now. With its signals on, setChecked
    // would emit toggled and anything connected to that would react to a mere refresh. The earlier
    // blocking state is put back, not simply cleared.
    const bool blocked = action->blockSignals(true);
    action->setChecked(frameWidget && frameWidget->isVisible());
    // A panel that does not set this property leaves the action enabled or disabled as it was.
    const QVariant closable = frameWidget ? frameWidget->property("EnabledCloseButton") : QVariant();
    if (closable.isValid())
      action->setEnabled(closable.toBool());
    action->blockSignals(blocked);
    // QMenu does not take ownership of an action added this way, so deleting the menu leaves the
    // panel's action alive.
    menu->addAction(action);
    listed = true;
  }
  if (listed)
    menu->addSeparator();
  // Without a document there is no menu, even if panels were listed above.
  if (documentCount == 0) {
    delete menu;
    return nullptr;
  }

  if (!reduced) {
    // One submenu per customisation group with the switches of its toolbars, hidden ones too,
    // so that a toolbar put away can be brought back.
    CVyUI* ui = hub ? hub->GetVyUI() : nullptr;
    // No iterator is made unless the toolbar registry exists, which is why the loop can use
    // GetToolBarsImpl() without testing it again.
    CVyUIIterator* groups = ui && GetToolBarsImpl() ? ui->CreateGroupIterator() : nullptr;
    for (; groups && !groups->Done(); groups->Next()) {
      auto* group = static_cast<CVyUIGroup*>(groups->GetItem());
      CVyUIToolbarItemCollection* toolbars = group ? group->GetToolbars() : nullptr;
      // The map sorts the entries by display name. Two toolbars of one group with the same name
      // share a slot, and the later one takes it.
      std::map<QString, QAction*> byName;
      for (int i = 0; toolbars && i < toolbars->GetCount(); ++i) {
        CVyUIToolbarItem* item = toolbars->GetItem(i);
        if (!item || item->IsObsolete() || item->GetObjectName().isEmpty())
          continue;
        // The program has no VSTA manager for that toolbar to reach.
        if (item->GetUID().equalNoCase(CVyString(L"ID_TbVSTA")))
          continue;
        // A toolbar not built yet is asked for here as well, because its action is needed for the
        // entry.
        CVyToolBarImpl* toolBar = GetToolBarsImpl()->FindOrCreate(item);
        QAction* action = toolBar ? toolBar->GetAction() : nullptr;
        if (!action)
          continue;
        const bool blocked = action->blockSignals(true);
        action->setChecked(GetToolBarsImpl()->IsVisible(item));
        action->blockSignals(blocked);
        byName[item->GetName().toQString()] = action;
      }
      // A group left with no usable toolbar gets no empty submenu.
      if (byName.empty())
        continue;
      QMenu* sub = menu->addMenu(group->GetName().toQString());
      for (const auto& entry : byName)
        sub->addAction(entry.second);
    }
    // The iterator belongs to this method; deleting null is harmless when none was made.
    delete groups;
    CVyHostAppServices* host = VyMainWindow::HostServices();
    // Without host services both locks show as off.
    const int lock = host ? host->getLOCKUI() : 0;
    menu->addSeparator();
    QMenu* lockMenu = menu->addMenu(tr("Lock Location"));
    QAction* floating =
      lockMenu->addAction(tr("Floating Toolbars"), this, &CVyMainWindowImpl::OnLockFloatingToolbar);
    floating->setCheckable(true);
    // setChecked emits toggled while addAction connected the slot to triggered, so setting the
    // mark sends no command. LOCKUI 5 marks both entries, 4 only this one.
    floating->setChecked(lock & 4);
    QAction* docking =
      lockMenu->addAction(tr("Docking Toolbars"), this, &CVyMainWindowImpl::OnLockDockingToolbar);
    docking->setCheckable(true);
    docking->setChecked(lock & 1);
    // The toolbars are listed above, each shown or hidden by its own entry; no entry is offered
    // for a customisation editor the program does not have, but a customisation file is loaded.
    menu->addSeparator();
    // The services are fetched again at the click, since the menu may have been open for a while.
    // The leading ^C^C is the menu macro notation for cancelling a running command.
    menu->addAction(tr("Load Customization..."), this, [] {
      if (CVySystemServices* services = GetVySystemServices())
        services->SendStringToExecute(CVyString(L"^C^C_CUILOAD\n"));
    });
  }
  // This stands outside the block above, so a reduced interface can offer it too.
  if (resources && resources->IsOfficeStyle()) {
    menu->addSeparator();
    menu->addAction(tr("Switch UI Style"), this, &CVyMainWindowImpl::OnSwitchUserInterfaceStyle);
  }
  return menu;
}
