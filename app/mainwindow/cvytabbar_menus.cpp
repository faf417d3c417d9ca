// The sheet tab bar's menus and the sheet operations behind them.
#include <algorithm>

#include <QAction>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QRegExp>

#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbDictionary.h"
#include "DbLayout.h"
#include "ResBuf.h"
#include "RxDynamicLinker.h"
#include "cvyaccessors.h"
#include "cvyfiledata.h"
#include "cvymainframe.h"
#include "cvymenu.h"
#include "cvymessagebox.h"
#include "cvyplotsettingsbase.h"
#include "cvyprofilemanager.h"
#include "cvysheetgroupinterface.h"
#include "cvysystemservices.h"
#include "docking/cvydlglayoutmovecopy.h"
#include "docking/cvydlglayoutrename.h"
#include "documents/cvydocumentimpl.h"
#include "mainwindow/cvysheettabwidget.h"
#include "mainwindow/cvytabbar.h"
#include "preferences/cvyprofileimpl.h"

namespace
{
// Yields null when the services or the main frame do not exist; the dialogs below then open
// without a parent.
QWidget* mainWidget()
{
  CVySystemServices* hub = GetVySystemServices();
  CVyMainFrame* frame = hub ? hub->GetMainFrame() : nullptr;
  return frame ? frame->GetVyWidget() : nullptr;
}

bool printConfigurationMode()
{
  return CVyPlotSettingsBase::defaultStorageType() == CVyPlotSettingsBase::kStoragePrintConfigurations;
}

QString odText(const OdString& text) { return QString::fromStdWString(text.c_str()); }

// A menu macro for the active document: "^P" keeps its echo off, so a menu parser reads it.
void sendMacro(const wchar_t* macro)
{
  // Without the services object the macro is dropped silently, so the menu slots need no check of
  // their own.
  CVySystemServices* hub = GetVySystemServices();
  if (!hub)
    return;
  CVySystemServices::CVyExpressionParserData data;
  data.ignoreMacroSymbols = false;
  hub->SendStringToExecute(&data, 1000, macro, 5000);
}
} // namespace

// The action is a child of the tab bar, not of a menu, so it outlives each popup and is reused by
// the next one. The slot arrives as a SLOT() string that Qt resolves at run time: a misspelt name
// still compiles and merely leaves the action unconnected.
QAction* CVyTabBar::CreateAction(const QString& text, const char* slot)
{
  auto* created = new QAction(text, this);
  created->setToolTip(text);
  connect(created, SIGNAL(triggered()), this, slot);
  return created;
}

// Has to run before a menu is opened. The menu code reads m_actions with operator[], which yields
// a null action for a key not filled in here, and then calls setEnabled on the result.
void CVyTabBar::initContextMenuActions()
{
  m_actions[kNew] = CreateAction(tr("New"), SLOT(OnNewLayout()));
  m_actions[kFromTemplate] = CreateAction(tr("From Template..."), SLOT(OnFromTemplate()));
  m_actions[kDelete] = CreateAction(tr("Delete"), SLOT(OnDelete()));
  m_actions[kRename] = CreateAction(tr("Rename"), SLOT(OnRename()));
  m_actions[kMoveCopy] = CreateAction(tr("Move or Copy..."), SLOT(OnMoveCopy()));
  m_actions[kSelectAll] = CreateAction(tr("Select All Sheets"), SLOT(OnSelectAll()));
  m_actions[kActivatePrevious] = CreateAction(tr("Activate Previous Sheet"), SLOT(OnActivatePrevious()));
  m_actions[kActivateModel] = CreateAction(tr("Activate Model Tab"), SLOT(OnActivateModel()));
  m_actions[kPageSetupManager] = CreateAction(printConfigurationMode() ? tr("Print Configuration Manager...")
                                                                       : tr("Page Layout Manager..."),
                                              SLOT(OnPageSetupManager()));
  m_actions[kPlot] = CreateAction(tr("Print..."), SLOT(OnPlot()));
  m_actions[kImportSheet] = CreateAction(tr("Import Sheet..."), SLOT(OnImportSheet()));
  m_actions[kHide] = CreateAction(tr("Hide Sheet and Model Tabs"), SLOT(OnHide()));
}

// Looks the key up with find, so asking for an action that was not created returns null and adds
// no entry to the map.
QAction* CVyTabBar::action(Action key) const
{
  const auto found = m_actions.find(key);
  return found == m_actions.end() ? nullptr : found->second;
}

// Decides which tabs an operation acts on. A click inside a selection of two or more takes the
// whole selection, while a click elsewhere takes the clicked tab alone and ignores the selection.
// Index 0 is the Model tab and is dropped unless withModel is set. With selection {0, 2, 3}, a
// click on 3, no model and descending order, the result is 3, 2; a click on 5 gives just 5. The
// result can be empty.
QList<int> CVyTabBar::chosenSheets(bool withModel, bool ascending) const
{
  QList<int> chosen;
  if (m_selection.size() >= 2 && m_selection.contains(m_clickedIndex)) {
    for (int index : m_selection)
      if (withModel || index > 0)
        chosen << index;
  } else if (m_clickedIndex >= 0 && (withModel || m_clickedIndex > 0)) {
    chosen << m_clickedIndex;
  }
  // The order matters to the callers: deletion needs the highest index first, moving and copying
  // the lowest first.
  if (ascending)
    std::sort(chosen.begin(), chosen.end());
  else
    std::sort(chosen.begin(), chosen.end(), std::greater<int>());
  return chosen;
}

void CVyTabBar::contextMenuEvent(QContextMenuEvent* event)
{
  // The slots read m_clickedIndex later, when an action is triggered, so it has to be set before
  // the menu pops up. A click beside the tabs leaves it at -1 and opens no menu.
  m_clickedIndex = tabAt(event->pos());
  if (m_clickedIndex < 0)
    return;
  // Both menus of the bar share m_contextMenu, so the former one is deleted before a new one is
  // built. The actions belong to the bar and survive this.
  delete m_contextMenu.data();
  m_contextMenu = new CVyMenu(this);
  m_contextMenu->setObjectName(QStringLiteral("CVyMenu_CVyTabBar_Main"));
  CVyMenu* menu = m_contextMenu;
  const bool onSheet = m_clickedIndex != 0;
  // A click on Model still counts when Model is part of a larger selection, because the other
  // selected tabs are then sheets that can be deleted, moved or copied.
  const bool sheetsChosen = onSheet || (m_selection.size() >= 2 && m_selection.contains(0));
  if (restrictedInterface()) {
    menu->addAction(m_actions[kNew]);
    menu->addAction(m_actions[kDelete]);
    menu->addAction(m_actions[kRename]);
    m_actions[kDelete]->setEnabled(sheetsChosen);
    m_actions[kRename]->setEnabled(sheetsChosen);
  } else {
    menu->addAction(m_actions[kNew]);
    menu->addAction(m_actions[kFromTemplate]);
    menu->addAction(m_actions[kDelete]);
    menu->addAction(m_actions[kRename]);
    menu->addAction(m_actions[kMoveCopy]);
    m_actions[kRename]->setEnabled(onSheet);
    m_actions[kDelete]->setEnabled(sheetsChosen);
    m_actions[kMoveCopy]->setEnabled(sheetsChosen);
    menu->addAction(m_actions[kSelectAll]);
    menu->addSeparator();
    CVyDatabase* database = m_document ? m_document->GetVyDatabase() : nullptr;
    // An erased id is not opened at all. A missing previous sheet gives a null pointer, which
    // disables the entry below.
    OdDbLayoutPtr previous =
      m_previousSheet.isErased() ? OdDbLayoutPtr() : OdDbLayout::cast(m_previousSheet.openObject());
    // A previous sheet that is the Model layout does not count here; Model has its own entry,
    // added when another tab is current.
    m_actions[kActivatePrevious]->setEnabled(
      previous && database && previous->getBlockTableRecordId() != database->getModelSpaceId());
    menu->addAction(m_actions[kActivatePrevious]);
    if (currentIndex() > 0)
      menu->addAction(m_actions[kActivateModel]);
    menu->addSeparator();
    // Page setup and printing send macros that name no sheet, so they are enabled just when the
    // clicked tab is the current one and no group is selected.
    const bool printable = currentIndex() == m_clickedIndex && m_selection.size() < 2;
    m_actions[kPageSetupManager]->setEnabled(printable);
    m_actions[kPlot]->setEnabled(printable);
    menu->addAction(m_actions[kPageSetupManager]);
    menu->addAction(m_actions[kPlot]);
    menu->addSeparator();
    // The import entry appears for sheets, not for Model, and depends on the Sheetgroups module
    // being found. Whether it is enabled is worked out afresh each time the menu opens.
    if (m_clickedIndex > 0 && odrxDynamicLinker() &&
        !odrxDynamicLinker()->getModule(L"Sheetgroups").isNull()) {
      m_actions[kImportSheet]->setEnabled(checkImportSheetRmbEnable());
      menu->addAction(m_actions[kImportSheet]);
      menu->addSeparator();
    }
    menu->addAction(m_actions[kHide]);
  }
  menu->popupAt(QCursor::pos());
}

// Ignores the position it is given and opens at the cursor. It leaves m_clickedIndex alone, which
// is fine because none of its three actions reads it.
void CVyTabBar::onAddButtonConextMenu(const QPoint&)
{
  delete m_contextMenu.data();
  m_contextMenu = new CVyMenu(this);
  m_contextMenu->setObjectName(QStringLiteral("CVyMenu_CVyTabBar_AddButton"));
  m_contextMenu->addAction(m_actions[kNew]);
  m_contextMenu->addAction(m_actions[kFromTemplate]);
  m_contextMenu->addAction(m_actions[kSelectAll]);
  m_contextMenu->popupAt(QCursor::pos());
}

void CVyTabBar::OnNewLayout() { sendSheetCommand({QStringLiteral("_NEW"), getNewSheetName()}); }

void CVyTabBar::OnFromTemplate() { sendSheetCommand({QStringLiteral("_TEMPLATE"), getNewSheetName()}); }

// Proposes the first free numbered name, following whichever prefix the drawing uses more.
// Layout1, Layout2 and Sheet1 count 2 against 1 and give Layout3; Layout1 and Sheet1 tie, and a
// tie goes to the sheet prefix, giving Sheet2 where that prefix is untranslated. With no document
// the list stays empty and the number is 1.
QString CVyTabBar::getNewSheetName() const
{
  QStringList names;
  CVyDatabase* database = m_document ? m_document->GetVyDatabase() : nullptr;
  OdDbDictionaryPtr layouts = database
                                ? OdDbDictionary::cast(database->getLayoutDictionaryId(false).openObject())
                                : OdDbDictionaryPtr();
  if (layouts) {
    for (OdDbDictionaryIteratorPtr it = layouts->newIterator(); !it->done(); it->next()) {
      OdDbLayoutPtr layout = OdDbLayout::cast(it->objectId().openObject());
      if (!layout)
        continue;
      const QString name = odText(layout->getLayoutName());
      // In the restricted interface Model is entered as the first sheet, so that this name counts
      // as taken and is not proposed again.
      names << (name == QLatin1String("Model") && restrictedInterface() ? tr("Sheet1") : name);
    }
  }
  const QString layoutPrefix = QStringLiteral("Layout");
  const QString sheetPrefix = QCoreApplication::translate("CVyCommandStatus", "Sheet");
  // True when the whole rest after the prefix is an unsigned number: "Layout12" passes, "Layout"
  // and "Layout1a" do not.
  auto numbered = [](const QString& name, const QString& prefix) {
    if (!name.startsWith(prefix))
      return false;
    bool number = false;
    name.mid(prefix.size()).toUInt(&number);
    return number;
  };
  int layoutCount = 0;
  int sheetCount = 0;
  for (const QString& name : names) {
    // A name containing the layout prefix anywhere is never tested against the sheet prefix, so no
    // name is counted twice.
    if (name.contains(layoutPrefix)) {
      if (numbered(name, layoutPrefix))
        ++layoutCount;
    } else if (numbered(name, sheetPrefix)) {
      ++sheetCount;
    }
  }
  const QString prefix = layoutCount > sheetCount ? layoutPrefix : sheetPrefix;
  // Ends without a bound because the list of names is finite.
  for (unsigned n = 1;; ++n) {
    const QString candidate = QStringLiteral("%1%2").arg(prefix).arg(n);
    if (!names.contains(candidate, Qt::CaseSensitive))
      return candidate;
  }
}

void CVyTabBar::OnDelete()
{
  // Descending, so that deleteTabs can remove by index: with 3, 2 the removal of tab 3 leaves
  // index 2 valid, whereas the reverse order would shift the later tab.
  const QList<int> chosen = chosenSheets(false, false);
  if (chosen.isEmpty())
    return;
  // The same test as in chosenSheets, so the wording of the question matches the way the tabs were
  // chosen.
  const bool several = m_selection.size() >= 2 && m_selection.contains(m_clickedIndex);
  const QString text =
    several ? QCoreApplication::translate("QTabBar", "The selected layouts will be permanently deleted.\nThe "
                                                     "Model tab cannot be deleted.\nDo you want to continue?")
            : QCoreApplication::translate(
                "QTabBar", "This action will permanently delete sheet: %1. Do you want to continue?")
                .arg(layoutName(layoutOfTab(chosen.front())));
  // Taken before the tabs go, since afterwards the indexes and the current tab have changed.
  const bool currentDeleted = chosen.contains(currentIndex());
  if (CVyMessageBox::warning(mainWidget(), QCoreApplication::applicationName(), text,
                             QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel) != QMessageBox::Ok)
    return;
  const bool rebuild = m_rebuildEnabled;
  m_rebuildEnabled = false;
  deleteTabs(chosen);
  rebuildAfterOperation();
  // The previous sheet is forgotten if the current tab was deleted or if the tab that is now
  // current is that very sheet; otherwise the menu would offer to go back to where the user
  // already is.
  if (currentDeleted || m_previousSheet == layoutOfTab(currentIndex()))
    m_previousSheet = OdDbObjectId();
  m_rebuildEnabled = rebuild;
}

// Expects the indexes in descending order. The names come first because they are found through tab
// indexes, then the tabs go, then the layout of the tab that became current is activated, and the
// delete commands follow last, by name. Signals stay blocked so that removing tabs does not
// announce each change of the current tab.
void CVyTabBar::deleteTabs(const QList<int>& indexes)
{
  const bool wasBlocked = blockSignals(true);
  QStringList names;
  for (int index : indexes) {
    const QString name = layoutName(layoutOfTab(index));
    if (!name.isEmpty())
      names << name;
  }
  for (int index : indexes)
    if (index >= 0 && index < count())
      removeTab(index);
  if (count() > 0 && layoutOfTab(currentIndex()) != activeLayoutId())
    activateLayout(layoutOfTab(currentIndex()));
  for (const QString& name : names)
    sendSheetCommand({QStringLiteral("_DELETE"), name});
  // Puts back the former state instead of plain false, so a caller that had already blocked the
  // signals keeps them blocked.
  blockSignals(wasBlocked);
}

// Works on the clicked tab alone, whatever the selection holds. A tab without a layout name opens
// no dialog.
void CVyTabBar::OnRename()
{
  const QString name = layoutName(layoutOfTab(m_clickedIndex));
  if (name.isEmpty())
    return;
  CVyDlgLayoutRename dialog{CVyString(name), mainWidget()};
  if (dialog.exec() != QDialog::Accepted)
    return;
  // Saved and restored around the rebuild, so the flag ends as it began whatever the rebuild does
  // to it.
  const bool rebuild = m_rebuildEnabled;
  rebuildAfterOperation(false);
  m_rebuildEnabled = rebuild;
}

void CVyTabBar::OnMoveCopy()
{
  // Ascending order keeps the sheets in their relative order at the new place. The ids passed to
  // the dialog follow the same order, and copyLayouts matches the dialog's configuration flags to
  // the sheets by position.
  const QList<int> chosen = chosenSheets(false, true);
  QList<OdDbObjectId> ids;
  for (int index : chosen)
    ids << layoutOfTab(index);
  CVyDlgLayoutMoveCopy dialog{m_document, ids, mainWidget()};
  dialog.setWindowFlags(dialog.windowFlags() | Qt::MSWindowsFixedSizeDialogHint);
  if (dialog.exec() != QDialog::Accepted)
    return;
  const bool rebuild = m_rebuildEnabled;
  m_rebuildEnabled = false;
  // The added 1 steps over the Model tab at index 0: a selected value of 0 gives target 1, the
  // first place a sheet can take.
  const int target = dialog.getSelected() + 1;
  if (!dialog.isCreateCopy())
    moveLayouts(chosen, target);
  else
    copyLayouts(chosen, target, dialog.getIsCopyActiveCfg());
  rebuildAfterOperation();
  m_rebuildEnabled = rebuild;
}

// Places the sheets, given in ascending order, in front of the tab at target. One from the left
// leaves a gap that closes, hence target - 1; those from the right line up behind one another
// through shift. Moving 2 and 4 to target 1 sends positions 1 and 2; moving 1 and 2 to target 4
// sends 3 twice, and the second move pushes the first sheet one place left.
void CVyTabBar::moveLayouts(const QList<int>& indexes, int target)
{
  // A target equal to count() is allowed and means the end: with 5 tabs, target 5 gives position 4
  // to a sheet from the left.
  if (target > count())
    return;
  const bool wasBlocked = blockSignals(true);
  int shift = 0;
  for (int index : indexes) {
    // The sheet already standing at the target stays, but takes up a place, so sheets that follow
    // from the right go behind it.
    if (index == target) {
      ++shift;
      continue;
    }
    const QString name = layoutName(layoutOfTab(index));
    const int position = index < target ? target - 1 : target + shift;
    if (index > target)
      ++shift;
    if (!name.isEmpty())
      sendSheetCommand({QStringLiteral("_TABORDER"), name, QString::asprintf("%i", position)});
  }
  blockSignals(wasBlocked);
}

// Sends one copy command per sheet, each with a new name built from the old one. "Plan" is tried
// as "Plan (2)", and "Plan (2)" as "Plan (3)", counting up until the database knows no layout of
// that name. Without a database the first candidate is taken.
void CVyTabBar::copyLayouts(const QList<int>& indexes, int target, const QList<bool>& withConfiguration)
{
  if (target > count())
    return;
  CVyDatabase* database = m_document ? m_document->GetVyDatabase() : nullptr;
  const bool wasBlocked = blockSignals(true);
  // At most three digits count as a copy number, so "Plan (1234)" keeps its text and becomes "Plan
  // (1234) (2)".
  const QRegExp group(QStringLiteral("\\([0-9]{1,3}\\)"));
  const QRegExp digits(QStringLiteral("[0-9]{1,3}"));
  for (int k = 0; k < indexes.size(); ++k) {
    const QString name = layoutName(layoutOfTab(indexes[k]));
    if (name.isEmpty())
      continue;
    int number = 1;
    const int at = group.indexIn(name);
    if (at >= 0 && digits.indexIn(group.cap(0)) >= 0)
      number = digits.cap(0).toInt();
    QString base = name;
    // Removes all such groups, not just the one the number was read from: "A (1) (5)" yields
    // number 1 and base "A".
    base.remove(group);
    base = base.trimmed();
    QString copy;
    for (int n = number + 1;; ++n) {
      copy = QStringLiteral("%1 (%2)").arg(base).arg(n);
      if (!database || database->findLayoutNamed(OdString(copy.toStdWString())).isNull())
        break;
    }
    // A flag list shorter than the sheet list means a plain copy for the rest.
    const bool configuration = k < withConfiguration.size() && withConfiguration[k];
    sendSheetCommand({configuration ? QStringLiteral("_WITHCFGCOPY") : QStringLiteral("_COPY"), name, copy,
                      QString::asprintf("%i", target + k)});
  }
  blockSignals(wasBlocked);
}

// Starts at 1 to leave Model out. The selection is the bar's own list, so the repaint has to be
// requested here.
void CVyTabBar::OnSelectAll()
{
  m_selection.clear();
  for (int index = 1; index < count(); ++index)
    m_selection << index;
  update();
}

void CVyTabBar::OnActivatePrevious()
{
  OdDbLayoutPtr previous = OdDbLayout::cast(m_previousSheet.openObject());
  if (!previous)
    return;
  // A local copy keeps the id stable should the activation change m_previousSheet while it runs.
  const OdDbObjectId target = m_previousSheet;
  activateLayout(target);
}

// Reaches the Model layout through the model space block record instead of tab 0, and does nothing
// if either of them cannot be opened.
void CVyTabBar::OnActivateModel()
{
  CVyDatabase* database = m_document ? m_document->GetVyDatabase() : nullptr;
  OdDbBlockTableRecordPtr model = database
                                    ? OdDbBlockTableRecord::cast(database->getModelSpaceId().openObject())
                                    : OdDbBlockTableRecordPtr();
  if (!model || !OdDbLayout::cast(model->getLayoutId().openObject()))
    return;
  activateLayout(model->getLayoutId());
}

void CVyTabBar::OnPageSetupManager()
{
  sendMacro(printConfigurationMode() ? L"^P_.PRINTCONFIGURATION" : L"^P_.PAGELAYOUT");
}

void CVyTabBar::OnPlot() { sendMacro(L"^P_.PRINT"); }

void CVyTabBar::OnHide()
{
  CVySystemServices* hub = GetVySystemServices();
  CVyProfileManager* profiles = hub ? hub->GetVyProfileManager() : nullptr;
  // The cast of a null pointer is null, so this one test covers missing services, a missing
  // manager and a missing profile. The setting goes into the current profile, not into the
  // document.
  if (auto* profile = dynamic_cast<CVyProfileImpl*>(profiles ? profiles->ProfileGetCurrent() : nullptr))
    profile->GetPreferences()->Display()->SetDisplayLayoutTabs(false);
}

void CVyTabBar::OnImportSheet()
{
  QStringList names;
  const bool several = m_selection.contains(m_clickedIndex);
  for (int index : several ? m_selection : QList<int>{m_clickedIndex}) {
    const QString name = layoutName(layoutOfTab(index));
    if (!name.isEmpty())
      names << name;
  }
  CVyDatabase* database = m_document ? m_document->GetVyDatabase() : nullptr;
  CVySheetGroupInterface* sheetGroups = GetVySheetSetInterface();
  if (!database || !sheetGroups)
    return;
  // A database without file data passes an empty path to the dialog.
  CVyFileData* data = database->GetFileData();
  sheetGroups->ExecuteImportLayoutDialog(true, data ? data->GetFilePath() : CVyString(), names);
}

// Import needs a document whose file data is not marked as new, and at least one opened sheet set
// file to import into.
bool CVyTabBar::checkImportSheetRmbEnable() const
{
  CVySheetGroupInterface* sheetGroups = GetVySheetSetInterface();
  CVyDatabase* database = m_document ? m_document->GetVyDatabase() : nullptr;
  if (!sheetGroups || !database)
    return false;
  CVyFileData* data = database->GetFileData();
  if (!data || data->IsNew())
    return false;
  return !sheetGroups->GetOpenedSheetSetFileList().isEmpty();
}
