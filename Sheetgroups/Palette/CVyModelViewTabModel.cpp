/*
 * Presents the model view locations of a sheet set as a tree of folders, drawings and the model
 * views in them, read from disk only as branches open. An unread branch holds one placeholder
 * child, which lets a view show it as expandable; expandItem swaps that child for the real rows.
 * onRefresh rebuilds the tree through reloadFromDb, reading again the branches that were open, and
 * then reopens them in the view. Rows are owned by their parent item, and model indexes carry raw
 * item pointers, so rows may only be deleted between the matching begin and end calls. Drags carry
 * an item's address as a number that is looked up among the live rows.
 */
#include "Sheetgroups/Palette/CVyModelViewTabModel.h"

#include <algorithm>
#include <functional>
#include <map>

#include <QCoreApplication>
#include <QDataStream>
#include <QDir>
#include <QFileInfo>
#include <QIODevice>
#include <QMimeData>
#include <QPointer>

#include "DbHostAppServices.h"
#include "DbViewTable.h"
#include "OdError.h"
#include "DbViewTableRecord.h"
#include "Sheetgroups/Placement/CSheetgroupsPlacement.h"
#include "Sheetgroups/include/csheetgroupshelper.h"
#include "cvymessagebox.h"
#include "cvysystemservices.h"
#include "cvymainframe.h"
#include "cvyaccessors.h"

namespace
{
QString qs(const OdString& text) { return QString::fromStdWString(std::wstring(text.c_str())); }

QString tr(const char* text) { return QCoreApplication::translate("QAbstractItemModel", text); }

CVyModelViewTabModel::Warn& warnHook()
{
  static CVyModelViewTabModel::Warn s_warn;
  return s_warn;
}

void warn(const QString& text, bool withParent)
{
  // A hook set through SetWarn replaces the message box altogether. It is one static, shared by
  // all models.
  if (warnHook()) {
    warnHook()(text, withParent);
    return;
  }
  QWidget* parent = nullptr;
  if (withParent)
    if (CVySystemServices* services = GetVySystemServices())
      parent = dynamic_cast<QWidget*>(services->GetMainFrame());
  CVyMessageBox::warning(parent, QString(), text);
}

int iconOf(ModelViewTabItemType type)
{
  switch (type) {
  case Location:
    return 23;
  case Folder:
    return 25;
  case Drawing:
    return 26;
  case ModelView:
    return 27;
  case MissingLocation:
    return 28;
  case MissingFolder:
    return 29;
  // The root, placeholders and invalid types have no icon; data turns the -1 into an empty value.
  default:
    return -1;
  }
}

QString locationText(const dst::OdSmFileReference* reference)
{
  // The stored name is the fallback when the reference does not resolve. The resulting text is
  // both what the row shows and the key by which reloadFromDb finds the old row again.
  const OdString resolved = reference->resolveFileName();
  return QDir::toNativeSeparators(qs(resolved.isEmpty() ? reference->getFileName() : resolved));
}

OdDbDatabasePtr readDrawing(const QString& path)
{
  OdDbDatabasePtr db = CSheetgroupsPlacement::loadDrawing(nullptr, path);
  // The second reader is tried only for a path that is an existing file. Without host services, or
  // if that read throws OdError, the result is null, which addModelViewsFromDrawing treats as a
  // drawing without views.
  if (!db.isNull() || !QFileInfo(path).isFile())
    return db;
  CVySystemServices* services = GetVySystemServices();
  OdDbHostAppServices* host = services ? services->GetHostAppServices() : nullptr;
  try {
    return host ? host->readFile(OdString(path.toStdWString().c_str()), false, false, Oda::kShareDenyNo)
                : OdDbDatabasePtr();
  } catch (const OdError&) {
    return OdDbDatabasePtr();
  }
}

// The drag data the tab made last; it goes with the drag.
QPointer<QMimeData>& ownDrag()
{
  // QPointer turns null when the drag data is deleted, so a later QMimeData at the same address is
  // not taken for this one.
  static QPointer<QMimeData> s_data;
  return s_data;
}

void addPlaceholder(CVyUIModelViewTabItem* item)
{
  // The constructor hangs the new item under its parent, which owns it from then on. It is marked
  // loaded, so expandItem leaves it alone.
  new CVyUIModelViewTabItem(QString(), Placeholder, item, true);
}
} // namespace

const char* const CVyModelViewTabModel::kMimeType = "sheetset/modelview";

OdDbDatabasePtr CVyModelViewTabModel::loadDrawing(const QString& path) { return readDrawing(path); }

QStringList modelViewLocationsOf(dst::OdSmDatabase* db)
{
  QStringList locations;
  dst::OdSmSheetSetPtr sheetSet = db ? db->getSheetSet() : dst::OdSmSheetSetPtr();
  dst::OdSmResourcesPtr resources = sheetSet.isNull() ? dst::OdSmResourcesPtr() : sheetSet->getResources();
  if (resources.isNull())
    return locations;
  dst::OdSmEnum<dst::OdSmFileReference> it = resources->getEnumerator();
  for (dst::OdSmFileReferencePtr reference = it.next(); !reference.isNull(); reference = it.next())
    locations << locationText(reference.get());
  return locations;
}

// ---- items ----------------------------------------------------------------------------------------

CVyUIModelViewTabItem::CVyUIModelViewTabItem(const QString& data, ModelViewTabItemType type,
                                             CVyUIModelViewTabItem* parent, bool loaded, const QString& path)
  : m_bLoaded(loaded), m_type(type), m_data(data), m_path(path)
{
  if (parent) {
    parent->m_children.push_back(this);
    m_pParent = parent;
  }
}

CVyUIModelViewTabItem::~CVyUIModelViewTabItem() { clearChildren(); }

// Takes ownership of the item and returns its row; a negative row, or one at or past the end,
// appends. With three children, row 5 gives 3. An item coming from another parent is also struck
// from that parent's list, so it is not deleted twice.
int CVyUIModelViewTabItem::insertChild(CVyUIModelViewTabItem* item, int row)
{
  if (!item)
    return -1;
  int at = row;
  if (row < 0 || row >= childrenCount()) {
    at = childrenCount();
    m_children.push_back(item);
  } else {
    m_children.insert(m_children.begin() + row, item);
  }
  if (item->m_pParent && item->m_pParent != this) {
    auto& siblings = item->m_pParent->m_children;
    auto it = std::find(siblings.begin(), siblings.end(), item);
    if (it != siblings.end())
      siblings.erase(it);
  }
  item->m_pParent = this;
  return at;
}

void CVyUIModelViewTabItem::clearChildren()
{
  std::vector<CVyUIModelViewTabItem*> children;
  // The list is emptied before the deletes, so this item never holds pointers to freed children.
  // Each child's destructor clears its own children, which frees the whole subtree.
  children.swap(m_children);
  for (CVyUIModelViewTabItem* child : children)
    delete child;
}

int CVyUIModelViewTabItem::itemIndexInParent() const
{
  if (!m_pParent)
    return -1;
  const auto& siblings = m_pParent->m_children;
  auto it = std::find(siblings.begin(), siblings.end(), this);
  return it == siblings.end() ? -1 : static_cast<int>(it - siblings.begin());
}

// Deletes the children held so far, takes over those of the source and leaves the source empty.
// This lets callers build rows under a temporary item on the stack, whose destructor then has
// nothing to free. A null source just clears.
void CVyUIModelViewTabItem::moveChildren(CVyUIModelViewTabItem* source)
{
  clearChildren();
  if (!source)
    return;
  m_children.swap(source->m_children);
  for (CVyUIModelViewTabItem* child : m_children)
    child->m_pParent = this;
}

void CVyUIModelViewTabItem::removeChildAt(int row)
{
  if (row < 0 || row >= childrenCount())
    return;
  CVyUIModelViewTabItem* child = m_children[row];
  m_children.erase(m_children.begin() + row);
  delete child;
}

ModelViewTabItemType CVyUIModelViewTabItem::itemType() const
{
  // Valid types are single bits. 4 & 3 is 0, so 4 is returned as it stands; 6 & 5 is 4, so 6
  // combines two bits and is Invalid. Zero has no bit and stands for a placeholder.
  const quint16 value = m_type;
  if (value == 0)
    return Placeholder;
  return (value & (value - 1)) == 0 ? m_type : Invalid;
}

void CVyUIModelViewTabItem::setUnavailable()
{
  // Also correct for an item already marked as missing: a missing folder stays one, and everything
  // else becomes a missing location.
  m_type = (m_type == Folder || m_type == MissingFolder) ? MissingFolder : MissingLocation;
}

void CVyUIModelViewTabItem::sortChildren()
{
  // Folder rows keep the order listFolder gave them, with folders ahead of drawings; sorting them
  // here by name would mix the two.
  if (itemType() != Drawing)
    return;
  std::sort(m_children.begin(), m_children.end(),
            [](const CVyUIModelViewTabItem* a, const CVyUIModelViewTabItem* b) {
              return a->data().compare(b->data(), Qt::CaseInsensitive) < 0;
            });
}

// ---- the model ------------------------------------------------------------------------------------

void CVyModelViewTabModel::SetWarn(const Warn& w) { warnHook() = w; }

CVyModelViewTabModel::CVyModelViewTabModel() = default;

CVyModelViewTabModel::CVyModelViewTabModel(dst::OdSmDatabasePtr db) : m_pSmDb(db)
{
  m_pRootNode = new CVyUIModelViewTabItem(QString(), Root, nullptr, true);
  // Locations are listed without touching the disk; each starts unloaded with a placeholder until
  // expandItem reads it.
  for (const QString& location : modelViewLocationsOf(db.get()))
    addPlaceholder(new CVyUIModelViewTabItem(location, Location, m_pRootNode, false));
  m_pRootNode->setExpanded(true);
}

CVyModelViewTabModel::~CVyModelViewTabModel() { delete m_pRootNode; }

CVyUIModelViewTabItem* CVyModelViewTabModel::itemOf(const QModelIndex& index) const
{
  return index.isValid() ? static_cast<CVyUIModelViewTabItem*>(index.internalPointer()) : nullptr;
}

QModelIndex CVyModelViewTabModel::index(int row, int column, const QModelIndex& parent) const
{
  if (!m_pRootNode || !hasIndex(row, column, parent))
    return QModelIndex();
  CVyUIModelViewTabItem* owner = parent.isValid() ? itemOf(parent) : m_pRootNode;
  if (!owner || row >= owner->childrenCount())
    return QModelIndex();
  CVyUIModelViewTabItem* child = owner->childAt(row);
  // rowCount does count the placeholder, so an unread branch appears to have a child, but no index
  // is ever given out for it.
  if (child->itemType() == Placeholder)
    return QModelIndex();
  return createIndex(row, column, child);
}

QModelIndex CVyModelViewTabModel::parent(const QModelIndex& index) const
{
  CVyUIModelViewTabItem* item = itemOf(index);
  if (!item || item->itemType() == Invalid)
    return QModelIndex();
  CVyUIModelViewTabItem* owner = item->parent();
  // The root is not shown, so locations report no parent, as Qt expects of top-level rows.
  if (!owner || owner == m_pRootNode)
    return QModelIndex();
  return createIndex(owner->itemIndexInParent(), 0, owner);
}

int CVyModelViewTabModel::rowCount(const QModelIndex& parent) const
{
  // Only column 0 has children, following Qt's convention for tree models.
  if (!m_pRootNode || (parent.isValid() && parent.column() > 0))
    return 0;
  CVyUIModelViewTabItem* owner = parent.isValid() ? itemOf(parent) : m_pRootNode;
  return owner ? owner->childrenCount() : 0;
}

int CVyModelViewTabModel::columnCount(const QModelIndex&) const { return m_pRootNode ? 1 : 0; }

QVariant CVyModelViewTabModel::data(const QModelIndex& index, int role) const
{
  CVyUIModelViewTabItem* item = itemOf(index);
  if (!item)
    return QVariant();
  if (role == Qt::DisplayRole)
    return item->data();
  if (role == Qt::DecorationRole) {
    const int icon = iconOf(item->itemType());
    return icon < 0 ? QVariant() : QVariant(CSheetgroupsHelper::getIcon(icon, false));
  }
  return QVariant();
}

Qt::ItemFlags CVyModelViewTabModel::flags(const QModelIndex& index) const
{
  Qt::ItemFlags result = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
  CVyUIModelViewTabItem* item = itemOf(index);
  if (item && (item->itemType() == Drawing || item->itemType() == ModelView))
    result |= Qt::ItemIsDragEnabled;
  return result;
}

QStringList CVyModelViewTabModel::mimeTypes() const { return {QString::fromLatin1(kMimeType)}; }

qint64 CVyModelViewTabModel::valueOf(const CVyUIModelViewTabItem* item)
{
  // The address serves as an identity number for the drag and is only compared, in itemOfValue.
  return static_cast<qint64>(reinterpret_cast<quintptr>(item));
}

QMimeData* CVyModelViewTabModel::mimeData(const QModelIndexList& indexes) const
{
  // A drag carries exactly one row; with several selected, or with a location or folder, there is
  // no drag data.
  if (indexes.size() != 1)
    return nullptr;
  CVyUIModelViewTabItem* item = itemOf(indexes.front());
  if (!item || (item->itemType() != Drawing && item->itemType() != ModelView))
    return nullptr;
  QByteArray bytes;
  QDataStream stream(&bytes, QIODevice::WriteOnly);
  stream << valueOf(item);
  auto* data = new QMimeData();
  data->setData(QString::fromLatin1(kMimeType), bytes);
  // Remembered so that isOwnDrag can tell this drag from one that merely has the same MIME type,
  // such as a drag from another process, whose number would mean nothing here.
  ownDrag() = data;
  return data;
}

bool CVyModelViewTabModel::isOwnDrag(const QMimeData* data) { return data && ownDrag().data() == data; }

CVyUIModelViewTabItem* CVyModelViewTabModel::itemOfValue(qint64 value) const
{
  // Compared with the live rows; the value is never taken as an address.
  if (!m_pRootNode || value == 0)
    return nullptr;
  // Walks the tree depth first and compares only drawings and model views, the types mimeData
  // accepts. A value that matches no such row gives nullptr, which callers must expect after a
  // refresh.
  std::function<CVyUIModelViewTabItem*(CVyUIModelViewTabItem*)> find =
    [&](CVyUIModelViewTabItem* item) -> CVyUIModelViewTabItem* {
    for (CVyUIModelViewTabItem* child : item->getChildren()) {
      if ((child->itemType() == Drawing || child->itemType() == ModelView) && valueOf(child) == value)
        return child;
      if (CVyUIModelViewTabItem* found = find(child))
        return found;
    }
    return nullptr;
  };
  return find(m_pRootNode);
}

QModelIndex CVyModelViewTabModel::newModelIndex(CVyUIModelViewTabItem* item, int row) const
{
  return createIndex(row, 0, item);
}

QModelIndex CVyModelViewTabModel::indexOf(CVyUIModelViewTabItem* item) const
{
  // The root and detached items have no index; the root's invalid index is also what Qt uses for
  // the top level.
  if (!item || item == m_pRootNode || !item->parent())
    return QModelIndex();
  return createIndex(item->itemIndexInParent(), 0, item);
}

// Adds the folder's subfolders and then its drawings under item, without sending model signals, so
// item must not yet be visible in the model. Entries that were open in the old rows are read at
// once, recursively; the others get a placeholder. The old rows must stay alive and attached
// during the call, because wasExpanded asks the view about them.
void CVyModelViewTabModel::listFolder(const QString& folder, CVyUIModelViewTabItem* item,
                                      const std::vector<CVyUIModelViewTabItem*>* old, QTreeView* view)
{
  std::map<QString, CVyUIModelViewTabItem*> oldByPath;
  if (old)
    for (CVyUIModelViewTabItem* each : *old)
      if (each->itemType() == Drawing || each->itemType() == Folder)
        oldByPath.emplace(each->path(), each);
  QDir dir(folder);
  auto add = [&](const QString& name, ModelViewTabItemType type) {
    // Paths are joined with a forward slash, so callers first convert the folder with
    // fromNativeSeparators. Old and new rows then build the same key, such as C:/a/b for the entry
    // b in C:/a.
    const QString path = folder + QLatin1Char('/') + name;
    auto found = oldByPath.find(path);
    // The type must match too: if a name was a drawing and is now a folder, the old row's state
    // and children do not apply.
    if (found != oldByPath.end() && found->second->itemType() == type && wasExpanded(found->second, view)) {
      auto* fresh = new CVyUIModelViewTabItem(name, type, item, true, path);
      fresh->setExpanded(true);
      if (type == Folder)
        listFolder(path, fresh, &found->second->getChildren(), view);
      else
        addModelViewsFromDrawing(path, fresh);
      return;
    }
    addPlaceholder(new CVyUIModelViewTabItem(name, type, item, false, path));
  };
  for (const QString& name : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase))
    add(name, Folder);
  dir.setNameFilters({QStringLiteral("*.dwg"), QStringLiteral("*.dxf")});
  for (const QString& name : dir.entryList(QDir::NoFilter, QDir::Name | QDir::IgnoreCase))
    add(name, Drawing);
}

void CVyModelViewTabModel::expandItem(const QModelIndex& index)
{
  CVyUIModelViewTabItem* item = itemOf(index);
  if (!item || item->isLoaded())
    return;
  const ModelViewTabItemType type = item->itemType();
  if (type != Location && type != Folder && type != Drawing)
    return;
  // A location keeps its folder in the display text, while folders and drawings keep theirs in
  // path.
  const QString target = type == Location ? item->data() : item->path();
  bool missing = false;
  // The placeholder's row goes, the real rows come, under one reset of the branch.
  const int placeholders = item->childrenCount();
  // The view must be told before rows vanish, since its indexes point at the items about to be
  // deleted.
  if (placeholders > 0) {
    beginRemoveRows(index, 0, placeholders - 1);
    item->clearChildren();
    endRemoveRows();
  }
  // The rows are read aside and then inserted at once.
  CVyUIModelViewTabItem read(QString(), type, nullptr, true, item->path());
  // The temporary item needs the real type, because sortChildren acts only on a Drawing.
  if (type == Drawing) {
    addModelViewsFromDrawing(target, &read);
  } else if (QFileInfo(target).isDir()) {
    listFolder(QDir::fromNativeSeparators(target), &read, nullptr, nullptr);
  } else {
    item->setUnavailable();
    missing = true;
  }
  // Set before the insert signals, so a nested expandItem for the same row returns at once. It is
  // also set on failure, so a missing folder is reported once and not tried again until a refresh
  // makes a new row.
  item->setLoaded(true);
  if (read.childrenCount() > 0) {
    beginInsertRows(index, 0, read.childrenCount() - 1);
    item->moveChildren(&read);
    endInsertRows();
  }
  emit layoutChanged();
  // Shown last, when the rows and signals are complete, so that a repaint while the message is
  // open meets a consistent model.
  if (missing)
    warn(tr("Cannot find the specified folder.\nPlease verify that the folder exists."), true);
}

void CVyModelViewTabModel::addModelViewsFromDrawing(const QString& path, CVyUIModelViewTabItem* drawing)
{
  OdDbDatabasePtr db = readDrawing(path);
  if (db.isNull())
    return;
  OdDbViewTablePtr table = OdDbViewTable::cast(db->getViewTableId().openObject().get());
  if (table.isNull())
    return;
  for (OdDbSymbolTableIteratorPtr it = table->newIterator(); !it->done(); it->step()) {
    OdDbViewTableRecordPtr view = OdDbViewTableRecord::cast(it->getRecordId().openObject().get());
    // Erased and paper space views are skipped; only model views can be placed from here.
    if (view.isNull() || view->isErased() || view->isPaperspaceView())
      continue;
    // For a model view, path holds the view's handle as text, not a file name. The database is
    // released when this method returns, while the handle still finds the view when the drawing is
    // loaded again.
    new CVyUIModelViewTabItem(qs(view->getName()), ModelView, drawing, true,
                              qs(view->objectId().getHandle().ascii()));
  }
  drawing->sortChildren();
}

bool CVyModelViewTabModel::wasExpanded(CVyUIModelViewTabItem* old, QTreeView* view) const
{
  if (!old)
    return false;
  // A view showing this model knows the true state; without one, the flag set when the row was
  // last read must do.
  if (view && view->model() == this)
    return view->isExpanded(indexOf(old));
  return old->isExpanded();
}

// Rebuilds the rows and returns the locations that were open but no longer exist, each followed by
// a newline, or an empty string. A null db keeps the present one. Collapsed locations are not
// checked on disk, so they are not reported until they are expanded.
QString CVyModelViewTabModel::reloadFromDb(dst::OdSmDatabase* db, QTreeView* view)
{
  if (db && db != m_pSmDb.get())
    m_pSmDb = dst::OdSmDatabasePtr(db);
  if (!m_pRootNode)
    m_pRootNode = new CVyUIModelViewTabItem(QString(), Root, nullptr, true);
  std::map<QString, CVyUIModelViewTabItem*> oldByText;
  for (CVyUIModelViewTabItem* old : m_pRootNode->getChildren())
    oldByText.emplace(old->data(), old);
  QString missing;
  CVyUIModelViewTabItem fresh(QString(), Root, nullptr, true);
  for (const QString& location : modelViewLocationsOf(m_pSmDb.get())) {
    auto* item = new CVyUIModelViewTabItem(location, Location, &fresh, false);
    auto found = oldByText.find(location);
    // A location marked missing starts over as an unread one, so expanding it looks for the folder
    // again.
    const bool expanded = found != oldByText.end() && found->second->itemType() != MissingLocation &&
                          wasExpanded(found->second, view);
    if (!expanded) {
      addPlaceholder(item);
      continue;
    }
    if (QFileInfo(location).isDir()) {
      listFolder(QDir::fromNativeSeparators(location), item, &found->second->getChildren(), view);
      item->setExpanded(true);
      item->setLoaded(true);
    } else {
      missing += location + QLatin1Char('\n');
      item->setUnavailable();
      item->setLoaded(true);
    }
  }
  // The reset comes only after the new rows are built: until then the view's expansion state and
  // the old items are still needed. moveChildren deletes the old rows, which invalidates every
  // index given out before.
  beginResetModel();
  m_pRootNode->moveChildren(&fresh);
  endResetModel();
  return missing;
}

void CVyModelViewTabModel::restoreExpandState(QTreeView* view, const QModelIndex& parent,
                                              CVyUIModelViewTabItem* item)
{
  // A collapsed item ends the descent, so nothing below it is reopened, and placeholders never
  // reach the index call.
  if (!item->isExpanded())
    return;
  QModelIndex own;
  // The root has no index of its own; its children are looked up under the invalid index, the top
  // level.
  if (item != m_pRootNode) {
    own = index(item->itemIndexInParent(), 0, parent);
    view->setExpanded(own, true);
  }
  for (CVyUIModelViewTabItem* child : item->getChildren())
    restoreExpandState(view, own, child);
}

void CVyModelViewTabModel::onRefresh(QTreeView* view, bool onlyWhenNotEmpty)
{
  if (!m_pRootNode || (onlyWhenNotEmpty && m_pRootNode->childrenCount() == 0))
    return;
  const QString missing = reloadFromDb(nullptr, view);
  if (view && view->model() == this) {
    // Keeps the view's expanded signals from reaching connected slots while branches that are
    // already read are reopened. The previous blocking state is put back, in case a caller had
    // blocked signals itself.
    const bool blocked = view->blockSignals(true);
    restoreExpandState(view, QModelIndex(), m_pRootNode);
    view->blockSignals(blocked);
  }
  emit layoutChanged();
  if (!missing.isEmpty())
    warn(tr("Following added location does not exist:\n\n%1").arg(missing), false);
}

void CVyModelViewTabModel::removeItem(CVyUIModelViewTabItem* item)
{
  // Only top-level rows can be removed. The item and its whole subtree are deleted, so the
  // caller's pointer is invalid afterwards; the sheet set's own resource list is not changed here.
  if (!item || !m_pRootNode || item->parent() != m_pRootNode)
    return;
  const int row = item->itemIndexInParent();
  beginRemoveRows(QModelIndex(), row, row);
  m_pRootNode->removeChildAt(row);
  endRemoveRows();
  emit layoutChanged();
}

CVyUIModelViewTabItem* CVyModelViewTabModel::addLocation(const QString& folder)
{
  if (!m_pRootNode)
    return nullptr;
  const int row = m_pRootNode->childrenCount();
  // The placeholder is added before endInsertRows, so the new row is already expandable when the
  // view learns of it. The folder is neither checked on disk nor compared with existing locations,
  // and the returned item belongs to the model.
  beginInsertRows(QModelIndex(), row, row);
  auto* item = new CVyUIModelViewTabItem(folder, Location, m_pRootNode, false);
  addPlaceholder(item);
  endInsertRows();
  emit layoutChanged();
  return item;
}
