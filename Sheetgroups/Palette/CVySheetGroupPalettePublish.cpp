// The sheet set palette's publish menus: the Publish button, the sheet list menu's submenu and the
// menu the service hands to the application. One table of rows, shown by the selection's kind.
#include <functional>
#include <memory>
#include <vector>

#include <QCoreApplication>
#include <QFileInfo>
#include <QMenu>
#include <QPointer>

#include "Sheetgroups/Core/CVySheetGroupFileWatcher.h"
#include "Sheetgroups/Wizard/CVyTemplatePages.h"
#include "Sheetgroups/Palette/CVyDlgEditSheetSubsetPublishSettings.h"
#include "Sheetgroups/Palette/CVySheetGroupPalettePanel.h"
#include "Sheetgroups/Palette/CVySheetGroupPalettePanelUi.h"
#include "Sheetgroups/Palette/CVyUISheetGroupTreeModel.h"
#include "Sheetgroups/Publish/CVySheetSetPublishList.h"
#include "Sheetgroups/include/csheetgroupshelper.h"
#include "cvyaccessors.h"
#include "cvymainframe.h"
#include "cvymessagebox.h"
#include "cvysheetgroupinterface.h"
#include "cvysystemservices.h"
#include "sharedui/cvyuiaction.h"
#include "sharedui/cvyuiverticallayout.h"

using namespace VyUIKit;

namespace
{
QString qs(const OdString& text) { return QString::fromStdWString(std::wstring(text.c_str())); }
QString tr(const char* text) { return QCoreApplication::translate("CVyPaletteSheetGroup", text); }

QWidget* mainWindow() { return CSheetgroupsHelper::mainWindow(); }

// ---- publish options in the profile's settings ----------------------------------------------------

const wchar_t* const kReverseOrderKey = L"PublishReverseOrder";

// Reading and writing the print stamp option both go through this function, so they agree on the
// key whether the service supplies the name or the fallback is used.
CVyString printStampKey()
{
  CVySheetGroupInterface* service = GetVySheetSetInterface();
  const CVyString key = service ? service->GetSSMPrintStampSettingName() : CVyString();
  return key.isEmpty() ? CVyString(L"SSM_PrintStamp") : key;
}

// A missing value, or one of another kind, reads as unchecked.
bool readOption(const CVyString& key)
{
  return SheetGroupWizard::Settings::readInt(CVySheetGroupInterface::PublishOptionsGroup(), key.c_str()) != 0;
}

void writeOption(const CVyString& key, bool checked)
{
  SheetGroupWizard::Settings::writeInt(CVySheetGroupInterface::PublishOptionsGroup(), key.c_str(), checked ? 1 : 0);
}

// ---- what there is to publish ---------------------------------------------------------------------

bool hasDrawingSheetsToPublish(const dst::OdSmSubset* subset)
{
  // The override on a subset shuts off its whole branch: a subset that has it set yields false
  // even if it holds plottable sheets, directly or in nested subsets.
  if (!subset || subset->getOverrideSheetPublish())
    return false;
  auto components = subset->getSheetEnumerator();
  while (dst::OdSmComponentPtr component = components.next()) {
    if (auto* inner = dynamic_cast<dst::OdSmSubset*>(component.get())) {
      if (hasDrawingSheetsToPublish(inner))
        return true;
    } else if (auto* sheet = dynamic_cast<dst::OdSmSheet*>(component.get())) {
      // One sheet that may be plotted settles the answer, so the walk stops at the first it finds.
      // An empty subset falls through to false.
      if (!sheet->getDoNotPlot())
        return true;
    }
  }
  return false;
}

// The same question for a selection of tree items. A selected sheet is judged by its own
// do-not-plot flag and a selected subset by the walk above; the subsets they lie in are not
// consulted.
bool hasDrawingSheetsToPublish(const std::vector<CVyUISheetGroupTreeItem*>& items)
{
  for (const CVyUISheetGroupTreeItem* item : items) {
    dst::OdSmComponent* node = item ? item->node() : nullptr;
    if (!node)
      continue;
    if (auto* subset = dynamic_cast<dst::OdSmSubset*>(node)) {
      if (hasDrawingSheetsToPublish(subset))
        return true;
    } else if (auto* sheet = dynamic_cast<dst::OdSmSheet*>(node)) {
      if (!sheet->getDoNotPlot())
        return true;
    }
  }
  return false;
}

// ---- menus ----------------------------------------------------------------------------------------

// Owns the kit actions of one built menu (a child of the menu, so they go with it).
class PublishActions : public QObject
{
public:
  explicit PublishActions(QMenu* menu) : QObject(menu) { setObjectName(QStringLiteral("publishActions")); }
  ~PublishActions() override
  {
    for (CVyUIAction* action : m_actions)
      delete action;
    // A submenu may already have been deleted by its Qt parent. Its QPointer then reads null and
    // the delete does nothing, where a plain pointer would be deleted twice.
    for (const QPointer<QMenu>& menu : m_menus)
      delete menu.data();
  }
  void keep(CVyUIAction* action) { m_actions.push_back(action); }
  void keep(QMenu* menu) { m_menus.push_back(menu); }

  // The keeper of the menu, made on first use.
  static PublishActions* of(QMenu* menu)
  {
    // The class has no Q_OBJECT macro, so qobject_cast cannot be used to find it; dynamic_cast
    // can. Menus and submenus have a keeper apiece, since the search covers direct children.
    for (QObject* child : menu->children())
      if (auto* keeper = dynamic_cast<PublishActions*>(child))
        return keeper;
    return new PublishActions(menu);
  }

private:
  std::vector<CVyUIAction*> m_actions;
  std::vector<QPointer<QMenu>> m_menus;
};

// A kit action in the menu whose trigger runs the handler with the action as the receiver's
// sender; the action lives as long as the menu's keeper.
CVyUIAction* addAction(const QString& label, CVyUIObject* receiver, const std::function<void()>& handler,
                       QMenu* menu, bool checkable, bool checked)
{
  auto* action = new CVyUIAction();
  action->setText(label);
  action->setCheckable(checkable);
  auto* qtAction = qobject_cast<QAction*>(action->getHandle());
  if (checkable) {
    // The state is set on both the kit action and its Qt action, and before the handler is
    // connected below, so building the menu cannot run the handler.
    action->setChecked(checked);
    if (qtAction)
      qtAction->setChecked(checked);
  }
  // The lambda holds a bare pointer to the receiver, and this token tells whether it still exists.
  // With a null receiver the token is empty and counts as expired, so the handler would not run.
  std::weak_ptr<const void> life = receiver ? receiver->lifeToken() : std::weak_ptr<const void>();
  action->triggered().connect([receiver, action, handler, life](bool) {
    if (life.expired())
      return;
    // While this scope lives, the receiver's sender is the triggered action. That is how handlers
    // without parameters learn through senderOf which entry was chosen.
    CVyUIEmitScope scope(receiver, action);
    handler();
  });
  // The keeper takes ownership even if the handle turned out to be no QAction and nothing is shown
  // in the menu.
  PublishActions::of(menu)->keep(action);
  if (qtAction)
    menu->addAction(qtAction);
  return action;
}

using Handler = void (CVySheetGroupPalettePanel::*)();
using Builder = QMenu* (CVySheetGroupPalettePanel::*)(QWidget*);

// Tells fillPublishMenu how to set a row's state. The two kCurrentIs rules hide the row when they
// fail; the rules after kAlwaysOn that test sheets, locks or operations grey it instead.
enum StateRule
{
  kAlwaysOn,
  kHasSheetsToPublish,
  kCurrentIsSubset,
  kCurrentIsSheet,
  kNotWriteLocked,
  kSheetOperations,
  kSheetOperationsAndPageLayouts,
};

// Names the stored option a checkable row shows. It is read when the menu is filled, so a new menu
// picks up the value last written.
enum CheckedRule
{
  kNoCheck,
  kReverseOrderChecked,
  kPrintStampChecked,
};

// One line of the menu. fillPublishMenu looks at builder first, then at handler; a row with
// neither becomes a separator.
struct PublishRow
{
  // Bits tested against the mode the menu is filled for; one common bit is enough. Example: 10 is
  // 8 + 2, so the row appears for mode 2 or 8 and is skipped for mode 1 or 4.
  short mask;
  const char* label;
  Handler handler;
  Builder builder;
  StateRule state;
  bool checkable;
  CheckedRule checked;
};

// The order here is the order in the menu. A separator that belongs to an optional row repeats
// that row's mask and state rule, so both vanish together and no stray line is left. The labels
// are only marked for translation here, as the table is built once; tr() translates them at each
// filling.
const std::vector<PublishRow>& publishRows()
{
  using P = CVySheetGroupPalettePanel;
  static const std::vector<PublishRow> rows = {
    {15, QT_TRANSLATE_NOOP("CVyPaletteSheetGroup", "Publish to Printer"), &P::subrmbPublishToPrinter, nullptr,
     kHasSheetsToPublish, false, kNoCheck},
    {15, nullptr, nullptr, &P::submenuPublishUsingPageLayoutOverride, kAlwaysOn, false, kNoCheck},
    {15, nullptr, nullptr, nullptr, kAlwaysOn, false, kNoCheck},
    {10, nullptr, nullptr, &P::submenuPublishDrawingSheetsInSubset, kCurrentIsSubset, false, kNoCheck},
    {10, nullptr, nullptr, nullptr, kCurrentIsSubset, false, kNoCheck},
    {12, nullptr, nullptr, &P::submenuIncludeForPrinting, kCurrentIsSheet, false, kNoCheck},
    {12, nullptr, nullptr, nullptr, kCurrentIsSheet, false, kNoCheck},
    {3, QT_TRANSLATE_NOOP("CVyPaletteSheetGroup", "Subset and Drawing Sheet Publish Settings..."),
     &P::publishRmbEditSheetSubsetSettings, nullptr, kNotWriteLocked, false, kNoCheck},
    {15, QT_TRANSLATE_NOOP("CVyPaletteSheetGroup", "Publish in Reverse Order"),
     &P::submenuPublishReverseOrderClicked, nullptr, kSheetOperations, true, kReverseOrderChecked},
    {15, QT_TRANSLATE_NOOP("CVyPaletteSheetGroup", "Add Print Stamp"), &P::submenuAddPrintStampClicked,
     nullptr, kSheetOperations, true, kPrintStampChecked},
    {15, nullptr, nullptr, nullptr, kAlwaysOn, false, kNoCheck},
    {15, QT_TRANSLATE_NOOP("CVyPaletteSheetGroup", "Print Stamp Options..."),
     &P::submenuPrintStampOptionsClicked, nullptr, kSheetOperations, false, kNoCheck},
    {15, QT_TRANSLATE_NOOP("CVyPaletteSheetGroup", "Manage Page Layouts..."), &P::subrmbManagePageLayouts,
     nullptr, kSheetOperationsAndPageLayouts, false, kNoCheck},
    {15, nullptr, nullptr, nullptr, kAlwaysOn, false, kNoCheck},
    {15, QT_TRANSLATE_NOOP("CVyPaletteSheetGroup", "Batch Print..."), &P::subrmbBatchPrint, nullptr,
     kSheetOperations, false, kNoCheck},
  };
  return rows;
}

// The current sheet set's file is locked for writing (by this or another instance; a lock its
// dead owner left behind aside).
bool writeLocked(const dst::OdSmDatabase* db)
{
  // No sheet set counts as locked, so whatever would write to it is greyed out.
  if (!db)
    return true;
  const QString file = qs(db->getFileName());
  // The stale lock has to go before the question is asked, or a file whose lock owner has died
  // would still be reported as locked.
  CVySheetGroupFileWatcher::removeStaleLock(file);
  return CVySheetGroupFileWatcher::GetWatcher()->isFileLockedForWrite(file);
}

// Keeps the order of the selection and drops items that have no component behind them.
std::vector<dst::OdSmComponentPtr> componentsOf(const std::vector<CVyUISheetGroupTreeItem*>& items)
{
  std::vector<dst::OdSmComponentPtr> components;
  for (const CVyUISheetGroupTreeItem* item : items)
    if (item && item->node())
      components.emplace_back(item->node());
  return components;
}

// The kit action whose trigger the palette's view is handling now.
CVyUIAction* senderOf(const CVyUIObject* view)
{
  // Gives a result only while a trigger is being handled inside its emit scope. Callers must cope
  // with null, which also comes back for a null view or a sender of another kind.
  return view ? dynamic_cast<CVyUIAction*>(view->sender()) : nullptr;
}

QString sheetSetName(const dst::OdSmDatabase* db)
{
  dst::OdSmSheetSetPtr set = db ? db->getSheetSet() : dst::OdSmSheetSetPtr();
  return set.isNull() ? QString() : qs(set->getName());
}
} // namespace

// ---- building ---------------------------------------------------------------------------------------

void CVySheetGroupPalettePanel::showPublishMenu(QMenu* menu)
{
  if (!menu)
    return;
  // The entries of the last showing go now (the button's menu was cleared before).
  const QObjectList children = menu->children();
  // Walks a copy of the child list, because deleting a keeper takes it out of the menu's own list
  // during the loop.
  for (QObject* child : children)
    if (auto* keeper = dynamic_cast<PublishActions*>(child))
      delete keeper;
  CVyUISheetGroupTreeModel* model = currentSheetListModel();
  if (!model || !model->getRootNode() || model->getRootNode()->childrenCount() == 0)
    return;
  // The button works on the first item below the root, whatever is selected in the tree, so the
  // selection is replaced before the rows are judged by it.
  m_selected = {model->getRootNode()->childAt(0)};
  fillPublishMenu(menu, ACTIVE_DOCUMENT() == nullptr, kItemSheetSet);
}

std::shared_ptr<QMenu> CVySheetGroupPalettePanel::createPublishSubmenues(bool noDocument, short mode,
                                                                         QWidget* parent)
{
  auto* menu = new QMenu(parent);
  menu->setObjectName(QStringLiteral("publishMenu"));
  menu->setTitle(tr("Publish"));
  fillPublishMenu(menu, noDocument, mode);
  // A parent that goes first takes the menu with it.
  QPointer<QMenu> guard(menu);
  // The deleter ignores the pointer it is handed and goes through the guard, which reads null once
  // Qt has destroyed the menu, so the menu is not deleted a second time.
  return std::shared_ptr<QMenu>(menu, [guard](QMenu*) { delete guard.data(); });
}

void CVySheetGroupPalettePanel::fillPublishMenu(QMenu* menu, bool noDocument, short mask)
{
  // Without a document the menu stays empty as well as disabled, and neither the page layouts nor
  // the lock are looked up.
  menu->setEnabled(!noDocument);
  if (noDocument)
    return;
  // Must be filled before the rows are built: the page layout submenu lists these names, and the
  // Manage Page Layouts row is greyed when there are none.
  m_pageLayouts = CSheetgroupsHelper::getPageLayouts(m_current);
  // Two notions of "current" meet here. The pressed item decides which subset or sheet rows
  // appear, while m_selected decides whether there is something to publish. With no pressed item
  // both kinds of row are hidden.
  const short current = m_pressed ? static_cast<short>(m_pressed->getItemType()) : kItemNone;
  const bool locked = writeLocked(m_current);
  for (const PublishRow& row : publishRows()) {
    if ((row.mask & mask) == 0)
      continue;
    ItemState state = kItemEnabled;
    switch (row.state) {
    case kAlwaysOn:
      break;
    case kHasSheetsToPublish:
      state = hasDrawingSheetsToPublish(m_selected) ? kItemEnabled : kItemDisabled;
      break;
    case kCurrentIsSubset:
      state = current == kItemSubset ? kItemEnabled : kItemHidden;
      break;
    case kCurrentIsSheet:
      state = current == kItemSheet ? kItemEnabled : kItemHidden;
      break;
    case kNotWriteLocked:
      state = locked ? kItemDisabled : kItemEnabled;
      break;
    case kSheetOperations:
      state = m_sheetOperationsEnabled ? kItemEnabled : kItemDisabled;
      break;
    case kSheetOperationsAndPageLayouts:
      state = m_sheetOperationsEnabled && !m_pageLayouts.isEmpty() ? kItemEnabled : kItemDisabled;
      break;
    }
    if (state == kItemHidden)
      continue;
    // For a submenu row only the hidden state counts. Greying is left to the builder, which
    // disables the menu it returns.
    if (row.builder) {
      if (QMenu* sub = (this->*row.builder)(menu)) {
        // The keeper has to know the submenu so that it is deleted with the entries when the menu
        // is filled again.
        PublishActions::of(menu)->keep(sub);
        menu->addMenu(sub);
      }
    } else if (row.handler) {
      bool checked = false;
      if (row.checked == kReverseOrderChecked)
        checked = readOption(CVyString(kReverseOrderKey));
      else if (row.checked == kPrintStampChecked)
        checked = readOption(printStampKey());
      const Handler handler = row.handler;
      // The member pointer is captured by value and the panel as a bare this. The life token that
      // addAction takes from m_view is what stops a trigger once the view is gone.
      CVyUIAction* action = addAction(
        tr(row.label), m_view.get(), [this, handler] { (this->*handler)(); }, menu, row.checkable, checked);
      action->setEnabled(state != kItemDisabled);
    } else {
      menu->addSeparator();
    }
  }
}

QMenu* CVySheetGroupPalettePanel::submenuPublishUsingPageLayoutOverride(QWidget* parent)
{
  auto* menu = new QMenu(tr("Publish Using Page Layout Override"), parent);
  menu->setObjectName(QStringLiteral("publishOverrideMenu"));
  // A disabled menu is returned instead of null, so the row still shows, greyed, when there is no
  // layout or no sheet to publish.
  if (m_pageLayouts.isEmpty() || !hasDrawingSheetsToPublish(m_selected)) {
    menu->setEnabled(false);
    return menu;
  }
  // The entry's text is the layout name itself, untranslated, because the handler reads the name
  // back from the text of the action that sent it.
  for (const QString& name : m_pageLayouts)
    addAction(
      name, m_view.get(), [this] { subrmbPublishUsingPageLayoutOverride(); }, menu, false, false);
  return menu;
}

QMenu* CVySheetGroupPalettePanel::submenuPublishDrawingSheetsInSubset(QWidget* parent)
{
  auto* menu = new QMenu(tr("Publish Drawing Sheets in Subset"), parent);
  menu->setObjectName(QStringLiteral("publishSubsetMenu"));
  if (m_pressed && m_pressed->getItemType() == kItemSubset) {
    dst::OdSmSubsetPtr subset = m_pressed->getNearestOdSmSubset();
    // The override flag picks which of the two entries is checked. Both run the same handler, and
    // their data, 0 or 1, is the value the flag is to take: "Do Not Publish Drawing Sheets"
    // carries 1 and so sets the override to true.
    const bool excluded = !subset.isNull() && subset->getOverrideSheetPublish();
    const auto run = [this] { submenuIncludeSheetsSubsetForPublishClicked(); };
    addAction(tr("Publish By Drawing Sheet \"Include For Publish\" Setting"), m_view.get(), run, menu, true,
              !excluded)
      ->setData(0);
    addAction(tr("Do Not Publish Drawing Sheets"), m_view.get(), run, menu, true, excluded)->setData(1);
  }
  // The lock is asked for again here, since the row itself is of the kAlwaysOn or kCurrentIs kind
  // and does not test it.
  menu->setEnabled(!writeLocked(m_current));
  return menu;
}

QMenu* CVySheetGroupPalettePanel::submenuIncludeForPrinting(QWidget* parent)
{
  auto* menu = new QMenu(tr("Include for Printing"), parent);
  menu->setObjectName(QStringLiteral("includeForPrintingMenu"));
  auto* sheet = m_pressed && m_pressed->getItemType() == kItemSheet
                  ? dynamic_cast<dst::OdSmSheet*>(m_pressed->node())
                  : nullptr;
  if (sheet) {
    const bool excluded = sheet->getDoNotPlot();
    const auto run = [this] { submenuIncludeSheetsSubsetForPublishClicked(); };
    // The data holds the do-not-plot flag, so it runs opposite to the label: "Yes" carries 0 and
    // clears the flag, "No" carries 1 and sets it.
    addAction(tr("Yes"), m_view.get(), run, menu, true, !excluded)->setData(0);
    addAction(tr("No"), m_view.get(), run, menu, true, excluded)->setData(1);
  }
  menu->setEnabled(!writeLocked(m_current));
  return menu;
}

// ---- the entries' operations --------------------------------------------------------------------------

void CVySheetGroupPalettePanel::publishSelected(const QString& pageSetupFile, const QString& pageSetup,
                                                int mode, bool send)
{
  // Leaves before the selection is cleared, so a request made during a running publish changes
  // nothing.
  if (CVySheetGroupInterface::IsPublishAlreadyRunning())
    return;
  if (send)
    CVySheetSetPublishList::publishItems(pageSetupFile, pageSetup, componentsOf(m_selected), mode,
                                         CVyString(sheetSetName(m_current)));
  // Past the check above, the selection is dropped even when send is false and nothing was
  // published.
  m_selected.clear();
}

void CVySheetGroupPalettePanel::subrmbPublishToPrinter()
{
  publishSelected(QString(), QString(), kPublishPrinter, true);
}

void CVySheetGroupPalettePanel::subrmbPublishUsingPageLayoutOverride()
{
  // The chosen layout is known just from the sending action's text. Without a sender the last
  // argument is false, so nothing is published under an empty layout name.
  CVyUIAction* action = senderOf(m_view.get());
  publishSelected(CSheetgroupsHelper::getAltPageSetups(m_current).toQString(),
                  action ? action->text() : QString(), kPublishPageSetupOverride, action != nullptr);
}

void CVySheetGroupPalettePanel::subrmbBatchPrint()
{
  publishSelected(QString(), QString(), kPublishBatchPrint, true);
}

void CVySheetGroupPalettePanel::submenuPublishReverseOrderClicked()
{
  // Stores the state the action reports at the moment of the trigger. No publish is started; the
  // option is read again when a menu is next filled.
  if (CVyUIAction* action = senderOf(m_view.get()))
    writeOption(CVyString(kReverseOrderKey), action->isChecked());
}

void CVySheetGroupPalettePanel::submenuAddPrintStampClicked()
{
  if (CVyUIAction* action = senderOf(m_view.get()))
    writeOption(printStampKey(), action->isChecked());
}

void CVySheetGroupPalettePanel::submenuPrintStampOptionsClicked()
{
  // Any answer but Yes, including closing the box, leaves without sending the command.
  if (CVyMessageBox::information(mainWindow(), QString(),
                                 tr("This command will run on command prompt, do you want to continue?"),
                                 QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
    return;
  CSheetgroupsHelper::sendCommand({{5005, QStringLiteral("_PRINTSTAMP")}});
}

void CVySheetGroupPalettePanel::subrmbManagePageLayouts()
{
  if (!m_current || m_current->getSheetSet().isNull())
    return;
  // The command name, the page setup source and the sheet set name travel as one list, in this
  // order.
  CSheetgroupsHelper::sendCommand({{5005, QStringLiteral("_SSMPAGELAYOUT")},
                                   {5005, CSheetgroupsHelper::getAltPageSetups(m_current).toQString()},
                                   {5005, sheetSetName(m_current)}});
}

void CVySheetGroupPalettePanel::publishRmbEditSheetSubsetSettings()
{
  CVyUISheetGroupTreeModel* model = currentSheetListModel();
  if (!m_current || !model)
    return;
  CVyDWLFileWriteLocker locker(m_current);
  bool accepted = false;
  {
    // The inner block ends the dialog's life before the save, so whatever its destructor does has
    // happened by the time acceptChanges runs. The result is carried out in accepted.
    CVyDlgEditSheetSubsetPublishSettings dialog(mainWindow(), model->getRootNode());
    accepted = dialog.exec() == QDialog::Accepted;
  }
  if (!accepted)
    return;
  if (!locker.acceptChanges())
    CVyMessageBox::warning(mainWindow(), QString(),
                           tr("The drawing sheet set \"%1\" could not be saved.")
                             .arg(QFileInfo(qs(m_current->getFileName())).fileName()));
  refreshSheetList(false);
}

// Shared by the subset submenu and the Include for Printing submenu. The kind of the pressed item
// tells which flag to set, and the sender's data tells its value.
void CVySheetGroupPalettePanel::submenuIncludeSheetsSubsetForPublishClicked()
{
  CVyUIAction* action = senderOf(m_view.get());
  CVyUISheetGroupTreeItem* current = m_pressed;
  // Copied and cleared before the early returns, so the pressed item is not left behind on
  // whichever path the method ends.
  m_pressed = nullptr;
  if (!action || !current || !m_current)
    return;
  CVyDWLFileWriteLocker locker(m_current);
  const bool excluded = action->data().toBool();
  const SheetListTabItemType type = current->getItemType();
  CVyUISheetGroupTreeModel* model = currentSheetListModel();
  for (CVyUISheetGroupTreeItem* item : m_selected) {
    // Only selected items of the pressed item's kind are changed. Example: with a sheet pressed
    // and two sheets and a subset selected, the two sheets get the new flag and the subset is left
    // as it is.
    if (!item || item->getItemType() != type)
      continue;
    if (type == kItemSubset) {
      dst::OdSmSubsetPtr subset = item->getNearestOdSmSubset();
      if (subset.isNull())
        continue;
      subset->setOverrideSheetPublish(excluded);
    } else if (type == kItemSheet) {
      auto* sheet = dynamic_cast<dst::OdSmSheet*>(item->node());
      if (!sheet)
        continue;
      sheet->setDoNotPlot(excluded);
    } else {
      continue;
    }
    // Worked out after the flag was set, so the state shown in the tree reflects the new value.
    // With a model the change goes through it; without one the item is updated directly.
    const auto state = static_cast<SheetState>(
      CSheetgroupsHelper::getDrawingSheetOrSubsetNodeState(item->node(), m_sheetStatusOn));
    if (model)
      model->setNodeStatus(item, state);
    else
      item->setSheetState(state);
  }
  // One save after the loop covers the whole selection, instead of one for each item.
  if (!locker.acceptChanges())
    CVyMessageBox::warning(mainWindow(), QString(),
                           tr("The drawing sheet set \"%1\" could not be saved.")
                             .arg(QFileInfo(qs(m_current->getFileName())).fileName()));
}
