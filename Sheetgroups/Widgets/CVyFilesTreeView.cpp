/*
 * Fills one checkable tree model from three kinds of source and reads the boxes back out: folders
 * on disk with their drawings and layouts, a sheet set to publish, and a sheet set whose sheets go
 * into a table. All of them share m_model, which is null until initTreeView has run; before that
 * the filling and reading methods return without doing anything. Folder and publish items get a
 * handler when they are made (changeTreeItemState or checkBoxClicked), so a click spreads by the
 * rules of its own tree, while table items get none. The save methods change the sheet set objects
 * in memory and write no file.
 */
#include "Sheetgroups/Widgets/CVyFilesTreeView.h"

#include <algorithm>
#include <set>

#include <QCoreApplication>
#include <QDir>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QTreeView>

#include "DbDictionary.h"
#include "DbLayout.h"
#include "Sheetgroups/Publish/CVySheetSetPublishList.h"
#include "Sheetgroups/include/csheetgroupshelper.h"

using namespace dst;

namespace
{
QString qs(const OdString& text) { return QString::fromStdWString(std::wstring(text.c_str())); }
OdString od(const QString& text) { return OdString(text.toStdWString().c_str()); }
QString tr(const char* text) { return QCoreApplication::translate("CVyFilesTreeView", text); }

QIcon fileIcon(const QFileInfo& info)
{
  static QFileIconProvider provider;
  return provider.icon(info);
}

// Palette kinds: 1 sheet set, 2 subset, 4 sheet; 0 anything else.
int kindOf(const OdSmComponent* node)
{
  // The order matters: a sheet set is also a subset (it is passed as one further down), so testing
  // for a subset first would report 2 for it. A null node fails every cast and gives 0, which
  // generateTreeForPublish and saveToSSMDbForPublish count on.
  if (dynamic_cast<const OdSmSheetSet*>(node))
    return 1;
  if (dynamic_cast<const OdSmSubset*>(node))
    return 2;
  if (dynamic_cast<const OdSmSheet*>(node))
    return 4;
  return 0;
}

// The node must not be null: null has kind 0, and that branch calls getName on it.
QString displayText(const OdSmComponent* node)
{
  return kindOf(node) == 4 ? CSheetgroupsHelper::getSheetTitle(node).toQString() : qs(node->getName());
}

// Visits depth first, a parent before its children, and leaves out the item it starts from, so
// passing the root skips the root itself. The visitor is copied at each level; whatever it gathers
// has to be captured by reference, as count is in addXRecordData.
template <class Visit>
void eachItem(CVyUITreeItem* item, Visit visit)
{
  for (CVyUITreeItem* child : item->children()) {
    visit(child);
    eachItem(child, visit);
  }
}
} // namespace

CVyFilesTreeView::CVyFilesTreeView() = default;

CVyFilesTreeView::~CVyFilesTreeView()
{
  // The view lets go of the model before the model is deleted, so it is not left pointing at freed
  // memory.
  if (QTreeView* view = treeView())
    view->setModel(nullptr);
  delete m_model;
  m_model = nullptr;
}

QTreeView* CVyFilesTreeView::treeView() const { return qobject_cast<QTreeView*>(getHandle()); }

void CVyFilesTreeView::initTreeView()
{
  if (m_model)
    return;
  // Made without a parent, so nothing in Qt deletes it; the destructor does. It is also made when
  // there is no view, and the tree can then be filled and read without one.
  m_model = new CVyUITreeModel();
  if (QTreeView* view = treeView()) {
    view->setModel(m_model);
    view->setHeaderHidden(true);
  }
}

// ---- drawings and layouts ------------------------------------------------------------------------

QModelIndex CVyFilesTreeView::addFolders(const CVyString& path, int)
{
  if (!m_model)
    return QModelIndex();
  const QString folder = path.toQString();
  // The last part of the path becomes the item's name, and names are what decides a duplicate:
  // with C:/Jobs/Tower listed as Tower, D:/Old/Tower is turned away too. The item knows its parent
  // from the start but belongs to the tree only once addFileItem accepts it.
  auto* item =
    new CVyUITreeItem(QDir(folder).dirName(), CVyUITreeItem::kFolderOrSheetSet, m_model->getRootLevelItem(),
                      folder, this, &CVyFilesTreeView::changeTreeItemState);
  item->setIcon(fileIcon(QFileInfo(folder)));
  if (!m_model->addFileItem(item, QModelIndex())) {
    delete item; // a folder of that name is listed: nothing goes anywhere else
    return QModelIndex();
  }
  // The index can be asked for only now that the item is in the model, and the files below need it
  // as their parent.
  const QModelIndex index = m_model->indexOf(item);
  addFilesFromFolder(folder, index, 0);
  return index;
}

void CVyFilesTreeView::addFilesFromFolder(const CVyString& folder, const QModelIndex& parent)
{
  addFilesFromFolder(folder.toQString(), parent, 0);
}

// Lists one folder and calls itself for its subfolders. The chosen folder is depth 0; a folder at
// depth 16 still gets its drawings listed, but its subfolders are not looked at.
void CVyFilesTreeView::addFilesFromFolder(const QString& folder, const QModelIndex& parent, int depth)
{
  if (!m_model)
    return;
  CVyUITreeItem* parentItem = m_model->itemOf(parent);
  // Drawings first, by name (letter case aside, as the folder lists them; the patterns too). The
  // program reads its drawings as DXF, so those are offered beside DWG files.
  const QFileInfoList drawings =
    QDir(folder, QString(), QDir::Name | QDir::IgnoreCase, QDir::Files | QDir::NoDotAndDotDot)
      .entryInfoList({tr("*.DWG"), tr("*.DXF")});
  for (const QFileInfo& info : drawings) {
    // Native separators, because this path is handed on to the layouts and from them, unchanged,
    // to the sheets made later. Folder items keep their path as it came and are converted in
    // iterateUpToLayout.
    const QString path = QDir::toNativeSeparators(info.absoluteFilePath());
    if (path.isEmpty() || !info.exists())
      continue;
    // The drawing is loaded before its item is made, so one that cannot be read or imported never
    // shows in the tree. The same database then supplies the layouts.
    OdDbDatabasePtr db = CVySheetSetPublishList::loadDrawing(CVyString(path));
    if (db.isNull() || !CSheetgroupsHelper::IsDrawingCanBeImported(CVyString(path), db))
      continue;
    // The name keeps its suffix, so Plan.dwg and Plan.dxf in one folder are two separate items.
    auto* item = new CVyUITreeItem(info.fileName(), CVyUITreeItem::kDrawingOrSubset, parentItem, path, this,
                                   &CVyFilesTreeView::changeTreeItemState);
    item->setIcon(fileIcon(info));
    if (!m_model->addFileItem(item, parent)) {
      delete item;
      continue;
    }
    const QModelIndex index = m_model->indexOf(item);
    if (QTreeView* view = treeView())
      view->expand(index);
    addLayoutFromDrawings(db, CVyString(path), index);
  }
  // Then subfolders; a link to a folder could loop, and a chain of folders has an end here.
  if (depth >= kMaxFolderDepth)
    return;
  const QFileInfoList folders =
    QDir(folder, QString(), QDir::Name | QDir::IgnoreCase, QDir::Dirs | QDir::NoDotAndDotDot).entryInfoList();
  for (const QFileInfo& info : folders) {
    if (info.isSymLink())
      continue;
    auto* item = new CVyUITreeItem(info.fileName(), CVyUITreeItem::kFolderOrSheetSet, parentItem,
                                   info.absoluteFilePath(), this, &CVyFilesTreeView::changeTreeItemState);
    item->setIcon(fileIcon(info));
    if (!m_model->addFileItem(item, parent)) {
      delete item;
      continue;
    }
    const QModelIndex index = m_model->indexOf(item);
    if (QTreeView* view = treeView())
      view->expand(index);
    addFilesFromFolder(info.absoluteFilePath(), index, depth + 1);
  }
}

void CVyFilesTreeView::addLayoutFromDrawings(OdDbDatabase* db, const CVyString& path,
                                             const QModelIndex& parent)
{
  if (!db || !m_model)
    return;
  const OdDbObjectId dictionaryId = db->getLayoutDictionaryId(true);
  OdDbDictionaryPtr layouts = OdDbDictionary::cast(dictionaryId.openObject(OdDb::kForRead));
  if (dictionaryId.isNull() || layouts.isNull())
    return;
  CVyUITreeItem* parentItem = m_model->itemOf(parent);
  for (OdDbDictionaryIteratorPtr it = layouts->newIterator(); !it->done(); it->next()) {
    OdDbLayoutPtr layout = OdDbLayout::cast(it->getObject(OdDb::kForRead));
    // The dictionary also holds the model space layout. It is recognised by its block table record
    // and not by its name, and is left out because only paper layouts become sheets.
    if (layout.isNull() || layout->getBlockTableRecordId() == db->getModelSpaceId() ||
        !CSheetgroupsHelper::isLayoutInitialized(layout->objectId()))
      continue;
    // A layout item carries the path of its drawing, and the layout's handle as its identifier;
    // iterateUpToLayout passes both on with the layout name.
    auto* item = new CVyUITreeItem(qs(layout->getLayoutName()), CVyUITreeItem::kLayoutOrSheet, parentItem,
                                   path.toQString(), this, &CVyFilesTreeView::changeTreeItemState,
                                   qs(layout->handle().ascii()));
    item->setIcon(CSheetgroupsHelper::getIcon(13, false));
    if (!m_model->addFileItem(item, parent))
      delete item;
  }
}

// Spreads a change that the item itself already shows: its own state is not set here, only those
// of the items above and below.
void CVyFilesTreeView::changeTreeItemState(const QModelIndex& index, bool checked)
{
  if (!m_model || !index.isValid())
    return;
  QTreeView* view = treeView();
  // Nested calls come through here again, so the earlier blocking state is kept and put back at
  // the end; plain unblocking would let an inner call release the outer one's block. This holds
  // back signals the view emits, not those the model sends to it.
  const bool wasBlocked = view && view->blockSignals(true);
  CVyUITreeItem* item = m_model->itemOf(index);
  // The folders above have to be checked as well, because iterateUpToLayout turns back at the
  // first unchecked item and would never reach this one.
  if (checked)
    for (CVyUITreeItem* up = item->parent(); up && up->type() != CVyUITreeItem::kRoot; up = up->parent())
      up->setCheckState(Qt::Checked);
  const int state = checked ? Qt::Checked : Qt::Unchecked;
  for (int row = 0; row < item->childCount(); ++row) {
    CVyUITreeItem* child = item->child(row);
    if (child->checkState() == state)
      continue;
    child->setCheckState(state);
    // The descent runs through the child's own signal, which leads back into this method with the
    // child as the item. Layouts have nothing below them and need no signal.
    if (child->type() != CVyUITreeItem::kLayoutOrSheet)
      child->stateChanged().Emit(m_model->index(row, 0, index), checked);
  }
  if (view)
    view->blockSignals(wasBlocked);
  m_model->notifyAllChanged();
}

void CVyFilesTreeView::removeTreeItems(CVyUITreeItem* item)
{
  if (!item || !m_model)
    return;
  QTreeView* view = treeView();
  // The view's signals are held back only while the item is unlinked; the model reports the change
  // afterwards.
  const bool wasBlocked = view && view->blockSignals(true);
  m_model->removeFileItem(item);
  if (view)
    view->blockSignals(wasBlocked);
  m_model->notifyAllChanged();
}

namespace
{
// Turns one checked branch into sheets under the given subset. An unchecked item ends its branch,
// so a checked layout below an unchecked drawing gives no sheet. The counter is passed by
// reference and runs on through the whole tree: drawings with two layouts and one layout give
// sheets 1, 2 and 3, whatever subsets they land in.
void iterateUpToLayout(OdSmDatabase* db, OdSmSubset* subset, CVyUITreeItem* item,
                       const CVyImportOptionsSettings& options, int& counter)
{
  if (!subset || !item || item->checkState() != Qt::Checked)
    return;
  switch (item->type()) {
  case CVyUITreeItem::kFolderOrSheetSet:
    if (options.createSubsets) {
      OdSmSubsetPtr created = subset->createSubset(od(item->name()), OdString());
      // Without its subset the whole branch is dropped, and its layouts use up no numbers.
      if (created.isNull())
        return;
      // The new subset takes over the sheet template of the one it is made in; where that has
      // none, the reference is created with an empty name and file.
      OdSmDbLayoutReferencePtr templ = subset->getDefDwtLayout();
      CSheetgroupsHelper::createSmDbLayoutReference(
        created, templ.isNull() ? CVyString() : CVyString(qs(templ->getName())),
        templ.isNull() ? CVyString() : CVyString(qs(templ->resolveFileName())));
      // New sheets of the subset go where its drawings were found.
      CSheetgroupsHelper::createSmFileReference(created, CVyString(QDir::toNativeSeparators(item->path())));
      for (CVyUITreeItem* child : item->children())
        iterateUpToLayout(db, created, child, options, counter);
      // The subset is inserted after its branch has been worked through, and also when no sheet
      // came out of it.
      subset->insertComponent(created, nullptr);
    } else {
      // Without create subsets a folder is only passed through, so every sheet ends up directly in
      // the sheet set.
      for (CVyUITreeItem* child : item->children())
        iterateUpToLayout(db, subset, child, options, counter);
    }
    break;
  case CVyUITreeItem::kDrawingOrSubset:
    // A drawing never becomes a subset, whatever the options; its layouts join the subset of the
    // folder around it.
    for (CVyUITreeItem* child : item->children())
      iterateUpToLayout(db, subset, child, options, counter);
    break;
  case CVyUITreeItem::kLayoutOrSheet: {
    // Only the last suffix is dropped from the file name: layout Ground of Plan.A.dwg gets the
    // title "Plan.A - Ground" with the prefix and "Ground" without.
    const QString title = options.prefixTitles
                            ? QFileInfo(item->path()).completeBaseName() + tr(" - ") + item->name()
                            : item->name();
    CSheetgroupsHelper::addSheetToOdSmDatabase(db, subset, CVyString(item->path()), CVyString(item->name()),
                                               CVyString(title), CVyString(QString::number(counter)),
                                               CVyString(item->identifier()));
    ++counter; // a sheet that was not made still takes its number
    break;
  }
  default:
    break;
  }
}
} // namespace

void CVyFilesTreeView::saveToSSMDatabaseObject(OdSmDatabase* db, const CVyImportOptionsSettings& options)
{
  if (!m_model || !db)
    return;
  OdSmSheetSetPtr sheetSet = db->getSheetSet();
  if (sheetSet.isNull())
    return;
  int counter = 1;
  for (CVyUITreeItem* folder : m_model->getRootLevelItem()->children()) {
    // Ignoring the top folder matters only when folders become subsets. The folder itself is then
    // not passed to iterateUpToLayout, so its box has to be tested here, and its children go
    // straight into the sheet set.
    if (options.createSubsets && options.ignoreTopFolder) {
      if (folder->checkState() == Qt::Checked)
        for (CVyUITreeItem* child : folder->children())
          iterateUpToLayout(db, sheetSet, child, options, counter);
    } else {
      iterateUpToLayout(db, sheetSet, folder, options, counter);
    }
  }
}

// ---- publish -------------------------------------------------------------------------------------

void CVyFilesTreeView::showTreeItemsForPublish(OdSmComponent* node)
{
  if (!m_model || !node)
    return;
  // Adds below the root without removing what is there. The items are appended to their parents
  // directly and not through addFileItem, so refreshAll has to follow before the view can expand
  // them.
  generateTreeForPublish(node, m_model->getRootLevelItem());
  m_model->refreshAll();
  if (QTreeView* view = treeView())
    view->expandAll();
}

CVyUITreeItem* CVyFilesTreeView::generateTreeForPublish(OdSmComponent* node, CVyUITreeItem* parent)
{
  const int kind = kindOf(node);
  if (!node || kind == 0)
    return nullptr;
  // The item types are shared with the folder tree: a sheet set takes the folder type, a subset
  // the drawing type and a sheet the layout type. checkBoxClicked and setDescendantsForPublish
  // choose by these types.
  int type = CVyUITreeItem::kFolderOrSheetSet;
  int icon = 5;
  bool excluded = false;
  if (kind == 2) {
    type = CVyUITreeItem::kDrawingOrSubset;
    icon = 6;
    excluded = static_cast<OdSmSubset*>(node)->getOverrideSheetPublish();
  } else if (kind == 4) {
    type = CVyUITreeItem::kLayoutOrSheet;
    icon = 13;
    excluded = static_cast<OdSmSheet*>(node)->getDoNotPlot();
  }
  auto* item = new CVyUITreeItem(displayText(node), type, parent, QString(), this,
                                 &CVyFilesTreeView::checkBoxClicked, QString(), node);
  // New items start out checked, so only excluded ones need setting. The box is the reverse of the
  // stored flag, and saveToSSMDbForPublish turns it round again.
  if (excluded)
    item->setCheckState(Qt::Unchecked);
  item->setIcon(CSheetgroupsHelper::getIcon(icon, true));
  parent->appendChild(item);
  if (kind != 4) {
    // Kinds 1 and 2 both reach this cast, which holds because a sheet set is a subset. Components
    // of any other kind get no item.
    auto components = static_cast<OdSmSubset*>(node)->getSheetEnumerator();
    while (OdSmComponentPtr child = components.next())
      generateTreeForPublish(child, item);
  }
  return item;
}

void CVyFilesTreeView::setDescendantsForPublish(CVyUITreeItem* item, bool checked)
{
  for (CVyUITreeItem* child : item->children()) {
    // Only sheets are set. A subset's box stands for its own publish flag, so it stays as it is
    // and is just walked through to reach the sheets inside.
    if (child->type() == CVyUITreeItem::kLayoutOrSheet && child->component())
      child->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    setDescendantsForPublish(child, checked);
  }
}

void CVyFilesTreeView::checkBoxClicked(const QModelIndex& index, bool checked)
{
  if (!m_model || !index.isValid())
    return;
  QTreeView* view = treeView();
  const bool wasBlocked = view && view->blockSignals(true);
  CVyUITreeItem* item = m_model->itemOf(index);
  // Unlike changeTreeItemState, this sets the clicked item too. Only the sheet set's box spreads;
  // clicking a subset leaves its sheets alone.
  item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
  if (item->type() == CVyUITreeItem::kFolderOrSheetSet)
    setDescendantsForPublish(item, checked);
  if (view)
    view->blockSignals(wasBlocked);
  m_model->notifyAllChanged();
}

void CVyFilesTreeView::saveToSSMDbForPublish()
{
  if (!m_model)
    return;
  eachItem(m_model->getRootLevelItem(), [](CVyUITreeItem* item) {
    OdSmComponent* node = item->component();
    const bool off = item->checkState() == Qt::Unchecked;
    // A sheet set has no flag of its own to store: its box only served to set the sheets, so it
    // falls to the default, as does an item without a component.
    switch (kindOf(node)) {
    case 2:
      static_cast<OdSmSubset*>(node)->setOverrideSheetPublish(off);
      break;
    case 4:
      static_cast<OdSmSheet*>(node)->setDoNotPlot(off);
      break;
    default:
      break;
    }
  });
}

// ---- sheet list table ----------------------------------------------------------------------------

void CVyFilesTreeView::showTreeForSheetListTable(OdSmComponent* node, const std::map<QString, bool>& stored,
                                                 bool descendants)
{
  if (!m_model || !node)
    return;
  generateTreeForSheetListTable(node, m_model->getRootLevelItem(), stored, descendants, false);
  m_model->refreshAll();
  if (QTreeView* view = treeView())
    view->expandAll();
}

void CVyFilesTreeView::generateTreeForSheetListTable(OdSmComponent* node, CVyUITreeItem* parent,
                                                     const std::map<QString, bool>& stored, bool descendants,
                                                     bool parentChecked)
{
  if (!node)
    return;
  const int kind = kindOf(node);
  // A component of unknown kind still gets an item here, with the folder type, where the publish
  // tree leaves it out; nothing below it is listed.
  const int type = kind == 2   ? CVyUITreeItem::kDrawingOrSubset
                   : kind == 4 ? CVyUITreeItem::kLayoutOrSheet
                               : CVyUITreeItem::kFolderOrSheetSet;
  const QString identifier = qs(node->getObjectId());
  auto* item = new CVyUITreeItem(displayText(node), type, parent, QString(), identifier, node);
  bool value = false;
  // The keys of stored are upper case, so the identifier is raised for the lookup while the item
  // keeps it as the sheet set gives it.
  if (auto found = stored.find(identifier.toUpper()); found != stored.end()) {
    value = found->second;
  } else if (!descendants) {
    // Only the immediate owner's stored choice is asked for, not the state its box ended up with.
    // With just the sheet set stored as true, a subset in it is checked, but a sheet inside that
    // subset finds no entry for its owner and stays unchecked.
    if (const OdSmPersist* owner = node->getOwner()) {
      auto ownerFound = stored.find(qs(owner->getObjectId()).toUpper());
      value = ownerFound != stored.end() && ownerFound->second;
    }
  }
  // With descendants set, a checked parent wins over the item's own entry: a sheet stored as false
  // below a checked subset is still checked.
  const bool checked = value || parentChecked;
  item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
  item->setIcon(CSheetgroupsHelper::getSSMTreeItemIcon(
    kind, CSheetgroupsHelper::getDrawingSheetOrSubsetNodeState(node, true), false));
  parent->appendChild(item);
  if (kind == 1 || kind == 2) {
    auto components = static_cast<OdSmSubset*>(node)->getSheetEnumerator();
    while (OdSmComponentPtr child = components.next())
      generateTreeForSheetListTable(child, item, stored, descendants, checked && descendants);
  }
}

void CVyFilesTreeView::populateTreeFromSheetSelections(OdSmDatabase* db, const CVyString& name)
{
  if (!m_model || !db)
    return;
  std::set<QString> members;
  OdSmSheetSetPtr sheetSet = db->getSheetSet();
  OdSmSheetSelSetsPtr selections = sheetSet.isNull() ? OdSmSheetSelSetsPtr() : sheetSet->getSheetSelSets();
  if (!selections.isNull()) {
    auto it = selections->getEnumerator();
    while (OdSmSheetSelSetPtr selection = it.next()) {
      // The name is compared with letter case, and the first selection that matches is the only
      // one used.
      if (qs(selection->getName()) != name.toQString())
        continue;
      auto list = selection->getEnumerator();
      while (OdSmComponentPtr member = list.next())
        members.insert(qs(member->getObjectId()));
      break;
    }
  }
  // Every item is set, not just the members, so earlier choices do not survive. With no matching
  // selection the set is empty and all boxes are cleared.
  eachItem(m_model->getRootLevelItem(), [&](CVyUITreeItem* item) {
    item->setCheckState(members.count(item->identifier()) ? Qt::Checked : Qt::Unchecked);
  });
  m_model->notifyAllChanged();
}

void CVyFilesTreeView::getAllCheckedTreeItemsForSheetTable(std::vector<OdSmComponentPtr>& list,
                                                           bool includeSubsets) const
{
  if (!m_model)
    return;
  eachItem(m_model->getRootLevelItem(), [&](CVyUITreeItem* item) {
    // A subset's own box plays no part: it is listed because a sheet directly inside it is
    // checked.
    if (item->type() != CVyUITreeItem::kLayoutOrSheet || item->checkState() != Qt::Checked)
      return;
    CVyUITreeItem* parent = item->parent();
    if (includeSubsets && parent && parent->type() == CVyUITreeItem::kDrawingOrSubset &&
        parent->component()) {
      OdSmComponent* subset = parent->component();
      // With sheets A and B of one subset checked, the list becomes subset, A, B. The search
      // covers entries the caller already had in the list too, as it is not cleared here.
      if (std::none_of(list.begin(), list.end(),
                       [&](const OdSmComponentPtr& c) { return c.get() == subset; }))
        list.push_back(subset);
    }
    if (item->component())
      list.push_back(item->component());
  });
}

void CVyFilesTreeView::addXRecordData(OdResBuf* anchor) const
{
  if (!m_model || !anchor)
    return;
  int count = 0;
  eachItem(m_model->getRootLevelItem(), [&](CVyUITreeItem* item) {
    // Each goes right after the anchor, so the chain reads the items backwards: string, type, state.
    OdResBufPtr state = OdResBuf::newRb(290);
    state->setBool(item->checkState() == Qt::Checked);
    anchor->insert(state);
    OdResBufPtr type = OdResBuf::newRb(70);
    type->setInt16(static_cast<OdInt16>(item->type()));
    anchor->insert(type);
    OdResBufPtr id = OdResBuf::newRb(1);
    // The first character of the identifier is dropped and the rest put in braces and raised:
    // x1a2b is written as {1A2B}.
    id->setString(od((QStringLiteral("{") + item->identifier().mid(1) + QStringLiteral("}")).toUpper()));
    anchor->insert(id);
    ++count;
  });
  // Inserted last and so first after the anchor: items A and B read back as the count, then B's
  // group, then A's, and a reader knows the number of groups before it meets them.
  OdResBufPtr total = OdResBuf::newRb(95);
  total->setInt32(count);
  anchor->insert(total);
}
