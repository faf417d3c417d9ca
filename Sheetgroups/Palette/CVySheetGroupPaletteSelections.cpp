// Drawing sheet selections: saved sets of sheet list items selected again with one click.
#include <algorithm>

#include <QCoreApplication>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QMenu>
#include <QTimer>
#include <QTreeView>

#include "Sheetgroups/Core/CVySheetGroupFileWatcher.h"
#include "Sheetgroups/Palette/CVyDlgDrawingSheetSelections.h"
#include "Sheetgroups/Palette/CVySheetGroupPalettePanel.h"
#include "Sheetgroups/include/csheetgroupshelper.h"
#include "Sheetgroups/Palette/CVySheetGroupPalettePanelUi.h"
#include "Sheetgroups/Palette/CVyUISheetGroupTreeModel.h"
#include "cvyaccessors.h"
#include "cvymainframe.h"
#include "cvymessagebox.h"
#include "cvysystemservices.h"
#include "sharedui/cvyuiaction.h"
#include "sharedui/cvyuiobject.h"

namespace
{
QString qs(const OdString& text) { return QString::fromStdWString(std::wstring(text.c_str())); }
OdString od(const QString& text) { return OdString(text.toStdWString().c_str()); }
QString tr(const char* text) { return QCoreApplication::translate("CVyPaletteSheetGroup", text); }

QWidget* mainWindow() { return CSheetgroupsHelper::mainWindow(); }

// A save that failed is said: the change is still in the open sheet set.
void saveOrSay(CVyDWLFileWriteLocker& locker, const dst::OdSmDatabase* db)
{
  if (locker.acceptChanges())
    return;
  CVyMessageBox::warning(
    mainWindow(), QString(),
    tr("The drawing sheet set \"%1\" could not be saved.").arg(QFileInfo(qs(db->getFileName())).fileName()));
}
} // namespace

// The entries of one selection are kit actions: applying one reads its handle from the action
// that sent it.
struct CVySheetGroupPalettePanel::SelectionsMenu
{
  // Stands in as the receiver whose sender is the chosen entry. Being declared before the actions,
  // it is destroyed after them, so their handlers do not outlive the object they point to.
  VyUIKit::CVyUIObject receiver;
  std::vector<std::unique_ptr<VyUIKit::CVyUIAction>> actions;
};

void CVySheetGroupPalettePanel::showSelectionsMenu(QMenu* menu)
{
  // Made once and reused by later showings, so the receiver's address captured by the handlers
  // stays the same.
  if (!m_selectionsMenu)
    m_selectionsMenu = std::make_shared<SelectionsMenu>();
  // The menu has let go of the previous entries; their actions go with them.
  m_selectionsMenu->actions.clear();
  // Pairs of name and object handle. The name is for display and sorting and the handle finds the
  // selection again, so two selections with the same name stay apart.
  std::vector<std::pair<QString, QString>> sets;
  if (m_current && !m_current->getSheetSet().isNull()) {
    dst::OdSmEnum<dst::OdSmSheetSelSet> items = m_current->getSheetSet()->getSheetSelSets()->getEnumerator();
    for (dst::OdSmSheetSelSetPtr set = items.next(); !set.isNull(); set = items.next())
      sets.emplace_back(qs(set->getName()), qs(set->getObjectId()));
  }
  // Ignores case and keeps the enumeration order of equal names: "b", "A", "B" becomes "A", "b",
  // "B".
  std::stable_sort(sets.begin(), sets.end(), [](const auto& a, const auto& b) {
    return a.first.compare(b.first, Qt::CaseInsensitive) < 0;
  });
  VyUIKit::CVyUIObject* receiver = &m_selectionsMenu->receiver;
  for (const auto& set : sets) {
    auto action = std::make_unique<VyUIKit::CVyUIAction>();
    action->setText(set.first);
    action->setData(set.second);
    VyUIKit::CVyUIAction* sender = action.get();
    action->triggered().connect([this, receiver, sender](bool) {
      VyUIKit::CVyUIEmitScope scope(receiver, sender);
      actSetDSSelection();
    });
    if (auto* entry = qobject_cast<QAction*>(action->getHandle())) {
      entry->setData(set.second);
      menu->addAction(entry);
    }
    // Moving the unique_ptr does not move the action, so the raw pointer the handler captured
    // stays valid.
    m_selectionsMenu->actions.push_back(std::move(action));
  }
  if (!sets.empty())
    menu->addSeparator();
  const bool locked =
    m_current && CVySheetGroupFileWatcher::GetWatcher()->isFileLockedForWrite(qs(m_current->getFileName()));
  // The dialogs run after the menu has closed.
  QAction* manage = menu->addAction(tr("Manage..."));
  manage->setEnabled(!locked && !sets.empty());
  // The timer's context is the palette's widget, so if that is destroyed before the timer fires,
  // the dialog is not opened.
  QObject::connect(manage, &QAction::triggered, menu,
                   [this] { QTimer::singleShot(0, widget(), [this] { actManageDSSelection(); }); });
  QAction* create = menu->addAction(tr("Create..."));
  create->setEnabled(!locked);
  QObject::connect(create, &QAction::triggered, menu,
                   [this] { QTimer::singleShot(0, widget(), [this] { actCreateDSSelection(); }); });
}

void CVySheetGroupPalettePanel::actSaveDSSelection()
{
  dst::OdSmDatabasePtr db = getCurrentSmDb();
  if (!db.isNull() && !db->getSheetSet().isNull()) {
    CVyDlgNewDrawingSheetSelection dialog(db.get(), m_selected);
    CVyDWLFileWriteLocker locker(db.get());
    // 1 is QDialog::Accepted; another result leaves without a save.
    if (dialog.exec() == 1)
      saveOrSay(locker, db.get());
  }
  // Done on every path, so neither the pressed item nor the selection is carried over into a later
  // command.
  m_pressed = nullptr;
  m_selected.clear();
}

void CVySheetGroupPalettePanel::actCreateDSSelection()
{
  // The selection is gathered afresh from the view, not taken from what an earlier menu left in
  // m_selected. With nothing selected the dialog gets an empty list.
  m_selected.clear();
  CVyUISheetGroupTreeModel* model = currentSheetListModel();
  QTreeView* view = sheetListView();
  if (model && view && view->selectionModel())
    for (const QModelIndex& index : view->selectionModel()->selectedIndexes())
      if (index.isValid())
        if (CVyUISheetGroupTreeItem* item = model->itemOf(index))
          m_selected.push_back(item);
  actSaveDSSelection();
}

void CVySheetGroupPalettePanel::actSetDSSelection()
{
  if (!m_selectionsMenu)
    return;
  // Has a value only inside the emit scope opened by the entry's handler, so this method does
  // nothing when called from elsewhere.
  auto* action = dynamic_cast<VyUIKit::CVyUIAction*>(m_selectionsMenu->receiver.sender());
  if (!action)
    return;
  applyDSSelection(action->data().toString());
}

void CVySheetGroupPalettePanel::applyDSSelection(const QString& handle)
{
  CVyUISheetGroupTreeModel* model = currentSheetListModel();
  QTreeView* view = sheetListView();
  if (!m_current || !model || !view || !model->getRootNode() || handle.isEmpty())
    return;
  // The handle was stored when the menu was built. If it no longer leads to a selection set, the
  // cast gives null and the tree is left as it is.
  dst::OdSmSheetSelSetPtr set = dst::OdSmSheetSelSet::cast(m_current->findObject(od(handle)).get());
  if (set.isNull())
    return;
  CVyUISheetGroupTreeItem* root = model->getRootNode();
  // The order matters: the view's expand state is saved, the parents of the members are marked as
  // expanded, and only then is the state restored, so that those marks take part in it.
  saveModelIndexExpandCollapseState(view, QModelIndex(), model, root);
  CVyUISheetGroupTreeItem* top = root->childrenCount() > 0 ? root->childAt(0) : nullptr;
  std::vector<CVyUISheetGroupTreeItem*> found;
  dst::OdSmEnum<dst::OdSmComponent> members = set->getEnumerator();
  for (dst::OdSmComponentPtr member = members.next(); !member.isNull(); member = members.next()) {
    CVyUISheetGroupTreeItem* item = nullptr;
    // A member with no item in the tree is skipped, and the rest are still selected.
    if (!getItemWithGuid(top, qs(member->getObjectId()), item) || !item)
      continue;
    found.push_back(item);
    // Climbs from the parent, so the member itself is not expanded, and stops below the root.
    // Example: for root, set, subset, sheet, the subset and the set are marked.
    for (CVyUISheetGroupTreeItem* up = item->parent(); up && up != root; up = up->parent())
      up->setExpanded(true);
  }
  restoreModelIndexExpandCollapseState(view, QModelIndex(), model, root);

  QItemSelectionModel* selection = view->selectionModel();
  if (!selection)
    return;
  QItemSelection chosen;
  for (CVyUISheetGroupTreeItem* item : found) {
    const QModelIndex index = model->indexOf(item);
    if (index.isValid())
      chosen.select(index, index);
  }
  // Signals are held back so that clearing and selecting do not set off the selection handlers.
  // The earlier blocking state is put back, not simply switched off.
  const bool blocked = selection->blockSignals(true);
  selection->clearSelection();
  selection->select(chosen, QItemSelectionModel::Select);
  selection->blockSignals(blocked);
  // The view did not hear of the change either while signals were blocked, so it has to be told to
  // repaint.
  view->viewport()->update();
}

void CVySheetGroupPalettePanel::actManageDSSelection()
{
  dst::OdSmDatabasePtr db = getCurrentSmDb();
  if (db.isNull() || db->getSheetSet().isNull())
    return;
  CVyDlgManageDrawingSheetSelection dialog(db.get());
  CVyDWLFileWriteLocker locker(db.get());
  // The result is not looked at: the sheet set is saved however the dialog was closed.
  dialog.exec();
  saveOrSay(locker, db.get());
}
