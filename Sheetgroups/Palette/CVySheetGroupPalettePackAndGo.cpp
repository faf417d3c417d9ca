// What pack-and-go packs of the current sheet set: the sheet list's selection or the active drawing.
#include <QCoreApplication>
#include <QDir>

#include <functional>
#include <map>
#include <memory>
#include <set>

#include "Sheetgroups/Core/CVySheetGroupFileWatcher.h"
#include "Sheetgroups/Palette/CVySheetGroupPalettePanel.h"
#include "Sheetgroups/Palette/CVyUISheetGroupTreeModel.h"
#include "Sheetgroups/include/csheetgroupshelper.h"
#include "cvyaccessors.h"
#include "cvydatabase.h"
#include "cvydocument.h"
#include "cvydocumentmanager.h"
#include "cvyfiledata.h"
#include "cvymainframe.h"
#include "cvymessagebox.h"
#include "cvypackandgossminfo.h"
#include "cvysystemservices.h"

using namespace dst;

namespace
{
QString qs(const OdString& text) { return QString::fromStdWString(std::wstring(text.c_str())); }
QString native(const QString& path) { return QDir::toNativeSeparators(path); }

QWidget* mainWindow()
{
  CVySystemServices* services = GetVySystemServices();
  CVyMainFrame* frame = services ? services->GetMainFrame() : nullptr;
  return frame ? frame->GetVyWidget() : nullptr;
}

QString titleOf(const OdSmComponent* component)
{
  return CSheetgroupsHelper::getSheetTitle(component).toQString();
}

// Stops at the first sheet found at any depth. A sheet passed in gives false, as it is not a
// subset.
bool hasSheetBelow(const OdSmComponent* component)
{
  auto* subset = dynamic_cast<const OdSmSubset*>(component);
  if (!subset)
    return false;
  auto it = subset->getSheetEnumerator();
  while (OdSmComponentPtr child = it.next())
    if (dynamic_cast<OdSmSheet*>(child.get()) || hasSheetBelow(child.get()))
      return true;
  return false;
}

// The sheet list's listing of one component under parent.
void listComponent(OdSmComponent* component, CVyPnGSheetItem* parent, CVyPackAndGoSSMInfo& info)
{
  if (auto* sheet = dynamic_cast<OdSmSheet*>(component)) {
    OdSmDbLayoutReferencePtr layout = sheet->getLayout();
    // A sheet without a layout reference has no drawing to pack and gets no item.
    if (layout.isNull())
      return;
    bool found = false;
    const QString file = CSheetgroupsHelper::referencedFile(layout.get(), &found);
    const QString layoutName = qs(layout->getName());
    // drawingFiles maps a file to the item of the first sheet that uses it. Later sheets of that
    // file become layout items below that item, without a path, even when they belong to another
    // subset. If A1 and A2 both lie in plan.dwg, A1 becomes the drawing item and A2 a layout item
    // under it, so the file is listed once.
    auto listed = info.drawingFiles.find(file);
    if (listed == info.drawingFiles.end())
      info.drawingFiles[file] = new CVyPnGSheetItem(titleOf(sheet), found ? kPnGDrawing : kPnGDrawingNotFound,
                                                    parent, file, layoutName);
    else
      new CVyPnGSheetItem(titleOf(sheet), found ? kPnGLayout : kPnGLayoutNotFound, listed->second, QString(),
                          layoutName);
    return;
  }
  auto* subset = dynamic_cast<OdSmSubset*>(component);
  // Tested before the item is made, so a subset without sheets leaves no container in the tree.
  if (!subset || !hasSheetBelow(subset))
    return;
  auto* item = new CVyPnGSheetItem(qs(subset->getName()), kPnGSubset, parent);
  auto it = subset->getSheetEnumerator();
  while (OdSmComponentPtr child = it.next())
    listComponent(child.get(), item, info);
}

// The tree item made for a sheet list item's component, made with its ancestors' ones as needed;
// null above the sheet set (the invisible root has no component).
CVyPnGSheetItem* containerFor(const CVyUISheetGroupTreeItem* item,
                              std::map<QString, CVyPnGSheetItem*>& containers)
{
  // Climbs until it meets a component already in containers. The caller puts the sheet set there
  // beforehand, which ends the climb. For a sheet in Plans inside Arch, the first call makes Arch
  // and then Plans; for the next sheet in Plans the lookup succeeds at once.
  OdSmComponent* component = item ? item->node() : nullptr;
  if (!component)
    return nullptr;
  const QString handle = qs(component->getObjectId());
  auto known = containers.find(handle);
  if (known != containers.end())
    return known->second;
  CVyPnGSheetItem* parent = containerFor(item->parent(), containers);
  // The top was reached without meeting a known component. Nothing is made, and
  // packAndGoFromSheetList skips the selected item.
  if (!parent)
    return nullptr;
  auto* made = new CVyPnGSheetItem(qs(component->getName()), kPnGSubset, parent);
  containers[handle] = made;
  return made;
}

// Searches the component for the active drawing. first: the drawing item of the first matching
// sheet; found: the chain from this level down to it, once there is one.
void searchActive(OdSmComponent* component, const QString& active, CVyPnGSheetItem*& first,
                  CVyPnGSheetItem*& found)
{
  // first is shared by all levels of the search, while found belongs to the level of the caller,
  // which uses it to build the chain of containers on the way back up.
  if (auto* sheet = dynamic_cast<OdSmSheet*>(component)) {
    OdSmDbLayoutReferencePtr layout = sheet->getLayout();
    if (layout.isNull())
      return;
    const QString file = native(qs(layout->resolveFileName()));
    // active comes in with native separators, so the resolved name is brought to the same form
    // before comparing. Letter case does not count.
    if (file.isEmpty() || file.compare(active, Qt::CaseInsensitive) != 0)
      return;
    const QString layoutName = qs(layout->getName());
    if (!first) {
      // Made without a parent, because the containers above it do not exist yet. They are built as
      // the recursion returns and take it in with insertChild.
      first = new CVyPnGSheetItem(titleOf(sheet), kPnGDrawing, nullptr, active, layoutName);
      found = first;
    } else {
      // A further match hangs below the first one and leaves found alone, so a subset holding
      // nothing but later matches makes no container of its own.
      new CVyPnGSheetItem(titleOf(sheet), kPnGLayout, first, active, layoutName);
    }
    return;
  }
  auto* subset = dynamic_cast<OdSmSubset*>(component);
  if (!subset)
    return;
  CVyPnGSheetItem* below = nullptr;
  auto it = subset->getSheetEnumerator();
  while (OdSmComponentPtr child = it.next())
    searchActive(child.get(), active, first, below);
  if (!below)
    return;
  // A sheet set passes the cast to OdSmSubset as well, so the type name decides which kind of item
  // is made.
  auto* item = new CVyPnGSheetItem(
    qs(subset->getName()), qstrcmp(subset->typeName(), "AcSmSubset") == 0 ? kPnGSubset : kPnGSheetSet);
  item->insertChild(below, -1);
  found = item;
}

// Takes out containers left without a leaf below them; true when the item is such a container.
bool prune(CVyPnGSheetItem* item)
{
  if (!item->isContainer())
    return false;
  // Children are pruned before the item is judged, so emptiness travels upward: a subset whose one
  // child is an empty subset loses that child and then reports itself empty. The item passed in is
  // not deleted here, so the root survives even without children.
  std::vector<CVyPnGSheetItem*>& children = item->getChildren();
  for (auto it = children.begin(); it != children.end();) {
    if (prune(*it)) {
      delete *it;
      // erase gives the position after the removed child, so the loop must not step on here as
      // well.
      it = children.erase(it);
    } else {
      ++it;
    }
  }
  return children.empty();
}

// Starts with the subset passed in, which may be the sheet set itself, and goes on through the
// nested ones. Subsets sharing a template give one entry, as files is a set.
void addTemplates(const OdSmSubset* subset, std::set<QString>& files)
{
  OdSmDbLayoutReferencePtr templ = subset->getDefDwtLayout();
  if (!templ.isNull()) {
    const QString file = CSheetgroupsHelper::referencedFile(templ.get());
    if (!file.isEmpty())
      files.insert(file);
  }
  auto it = subset->getSheetEnumerator();
  while (OdSmComponentPtr child = it.next())
    if (auto* inner = dynamic_cast<OdSmSubset*>(child.get()))
      addTemplates(inner, files);
}

// The templates, the page layout overrides and the block drawings the sheet set refers to.
void gatherFiles(OdSmDatabase* db, CVyPackAndGoSSMInfo& info)
{
  OdSmSheetSetPtr set = db ? db->getSheetSet() : OdSmSheetSetPtr();
  if (set.isNull())
    return;
  addTemplates(set.get(), info.templateFiles);
  if (OdSmFileReferencePtr overrides = set->getAltPageSetups())
    info.templateFiles.insert(CSheetgroupsHelper::referencedFile(overrides.get()));
  if (OdSmDbBlockRecordReferencePtr label = set->getDefLabelBlk())
    info.blockFiles.insert(CSheetgroupsHelper::referencedFile(label.get()));
  if (OdSmCalloutBlocksPtr callouts = set->getCalloutBlocks()) {
    auto it = callouts->getEnumerator();
    while (OdSmDbBlockRecordReferencePtr block = it.next())
      info.blockFiles.insert(CSheetgroupsHelper::referencedFile(block.get()));
  }
}

// The record's write lock: it keeps the database it locks alive as long as it is held.
std::shared_ptr<CVyDWLFileWriteLocker> lockOf(OdSmDatabase* db)
{
  // The deleter holds its own reference to the database, and it is released after the lock has
  // been deleted, so the lock does not outlive what it locks.
  OdSmDatabasePtr keep(db);
  return std::shared_ptr<CVyDWLFileWriteLocker>(new CVyDWLFileWriteLocker(db),
                                                [keep](CVyDWLFileWriteLocker* lock) { delete lock; });
}

// The open drawings with unsaved changes that were saved before (a new drawing has no file to
// pack), with native separators.
std::set<QString> modifiedDrawings()
{
  std::set<QString> modified;
  CVySystemServices* services = GetVySystemServices();
  CVyDocumentManager* manager = services ? services->GetVyDocumentManager() : nullptr;
  if (!manager)
    return modified;
  for (CVyDocumentIteratorPtr it = manager->NewIterator(); !it.isNull() && !it->Done(); it->Step()) {
    CVyDocument* document = it->Document();
    CVyDatabase* db = document ? document->GetVyDatabase() : nullptr;
    CVyFileData* data = db ? db->GetFileData() : nullptr;
    if (data && db->getDBMOD() != 0 && !data->IsNew())
      modified.insert(native(data->GetFileName().toQString()));
  }
  return modified;
}
} // namespace

// Mode 1 packs the sheet list's selection, 0 the active drawing; another value gives null. The
// result has been released from its smart pointer, so the caller owns it and must delete it. Null
// also means there was nothing to pack.
CVyPackAndGoSSMInfo* CVySheetGroupPalettePanel::getSSMInfoForPnG(int mode)
{
  if (mode == 1)
    return packAndGoFromSheetList();
  if (mode == 0)
    return packAndGoForActiveDrawing();
  return nullptr;
}

CVyPackAndGoSSMInfo* CVySheetGroupPalettePanel::packAndGoFromSheetList()
{
  if (m_selected.empty() || !m_current)
    return nullptr;
  auto info = std::make_unique<CVyPackAndGoSSMInfo>();
  info->status = CVyPackAndGoSSMInfo::kFromSheetList;
  // Taken before the set is read and kept in the result, so the lock lasts as long as a copy of
  // this pointer does.
  info->lockHolder = lockOf(m_current);
  info->sheetSetFile = qs(m_current->getFileName());

  // The loop below runs over a copy, so it does not depend on the member staying unchanged.
  const std::vector<CVyUISheetGroupTreeItem*> selected = m_selected;
  auto root = std::make_unique<CVyPnGSheetItem>(QString(), kPnGRoot);
  // The whole sheet set under its item.
  const auto listSet = [&info](OdSmSheetSet* set, CVyPnGSheetItem* item) {
    auto it = set->getSheetEnumerator();
    while (OdSmComponentPtr child = it.next())
      listComponent(child.get(), item, *info);
  };
  OdSmComponent* first = selected.front() ? selected.front()->node() : nullptr;
  // With the sheet set first in the selection, the whole set is listed and the rest of the
  // selection, being part of it, is not looked at.
  if (auto* set = dynamic_cast<OdSmSheetSet*>(first)) {
    listSet(set, new CVyPnGSheetItem(qs(set->getName()), kPnGSheetSet, root.get()));
  } else if (first && first->getDatabase() && !first->getDatabase()->getSheetSet().isNull()) {
    OdSmSheetSetPtr set = first->getDatabase()->getSheetSet();
    auto* setItem = new CVyPnGSheetItem(qs(set->getName()), kPnGSheetSet, root.get());
    // Seeded with the sheet set's own item, which is where containerFor stops climbing.
    std::map<QString, CVyPnGSheetItem*> containers{{qs(set->getObjectId()), setItem}};
    for (CVyUISheetGroupTreeItem* item : selected) {
      OdSmComponent* component = item ? item->node() : nullptr;
      if (!component)
        continue;
      // The sheet set itself further down the selection: all of it goes, as when it comes first.
      if (auto* whole = dynamic_cast<OdSmSheetSet*>(component)) {
        listSet(whole, setItem);
        continue;
      }
      // The container is asked for the parent of the selected item, since listComponent makes the
      // item for the component itself.
      if (CVyPnGSheetItem* container = containerFor(item->parent(), containers))
        listComponent(component, container, *info);
    }
  }
  info->root = std::move(root);
  // The selection is used up: another call before something is selected again returns null at the
  // top.
  m_selected.clear();

  gatherFiles(m_current, *info);

  const std::set<QString> modified = modifiedDrawings();
  // One set for all three groups, so a file found in more than one of them is named once in the
  // message.
  std::set<QString> unsaved;
  const auto check = [&](const QString& file) {
    if (modified.count(file))
      unsaved.insert(file);
  };
  for (const auto& entry : info->drawingFiles)
    check(entry.first);
  for (const QString& file : info->templateFiles)
    check(file);
  for (const QString& file : info->blockFiles)
    check(file);
  if (!unsaved.empty()) {
    QString text = QCoreApplication::translate(
      "CVyPaletteSheetGroup",
      "Pack and Go can not continue because the following drawings require saving:\n\n");
    for (const QString& file : unsaved)
      text += QStringLiteral("%1\n").arg(file);
    CVyMessageBox::warning(mainWindow(), QString(), text, QMessageBox::Ok);
    // The info is still returned, unpruned, so the caller has to look at the status before using
    // the tree.
    info->status = CVyPackAndGoSSMInfo::kMustSaveFirst;
  }
  if (info->status != CVyPackAndGoSSMInfo::kMustSaveFirst)
    prune(info->root.get());
  return info.release();
}

CVyPackAndGoSSMInfo* CVySheetGroupPalettePanel::packAndGoForActiveDrawing()
{
  CVyDocument* document = ACTIVE_DOCUMENT();
  CVyDatabase* db = document ? document->GetVyDatabase() : nullptr;
  CVyFileData* data = db ? db->GetFileData() : nullptr;
  // A new drawing has no file yet, so no sheet could refer to it.
  if (!data || data->IsNew())
    return nullptr;
  const QString active = native(data->GetFileName().toQString());
  if (active.isEmpty())
    return nullptr;

  OdSmDatabasePtr foundDb;
  CVyPnGSheetItem* first = nullptr;
  CVyPnGSheetItem* setItem = nullptr;
  for (const OdSmDatabasePtr& smDb : getOpenedSheetSetDbs()) {
    OdSmSheetSetPtr set = smDb.isNull() ? OdSmSheetSetPtr() : smDb->getSheetSet();
    if (set.isNull())
      continue;
    // The sets are searched in the order they were opened, and the first that refers to the
    // drawing wins. setItem is then the top of a finished chain from the sheet set down to the
    // drawing item.
    searchActive(set.get(), active, first, setItem);
    if (setItem) {
      foundDb = smDb;
      break;
    }
  }
  if (!setItem)
    return nullptr;

  auto info = std::make_unique<CVyPackAndGoSSMInfo>();
  info->root = std::make_unique<CVyPnGSheetItem>(QString(), kPnGRoot);
  info->root->insertChild(setItem, -1);
  info->status = CVyPackAndGoSSMInfo::kForActiveDrawing;
  info->lockHolder = lockOf(foundDb.get());
  info->sheetSetFile = qs(foundDb->getFileName());
  // The active drawing is the single entry here; its other layouts used by the set hang below this
  // item.
  info->drawingFiles[active] = first;
  prune(info->root.get());
  gatherFiles(foundDb.get(), *info);
  return info.release();
}
