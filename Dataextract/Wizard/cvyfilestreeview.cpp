/*
 * Builds and maintains the tree of source drawings and copies its state back into the folder
 * settings. initTreeView has to run first, since it creates the model and the two groups that the
 * other methods find by position: 0 for folders, 1 for single drawings. addFolder makes a folder
 * node and then scans the disk into it, while addFile adds one drawing without a scan. Changes to
 * the content are announced through the child-updated signal, and clicks through the signal that
 * enables removal.
 */
#include "Dataextract/Wizard/cvyfilestreeview.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QHeaderView>

#include "cvyaccessors.h"
#include "cvydatabase.h"
#include "cvydocument.h"
#include "cvyfiledata.h"

using namespace VyUIKit;

namespace
{
QString tr(const char* text) { return QCoreApplication::translate("CVyFilesTreeView", text); }

// An empty path or a missing file gets the generic file icon instead of a lookup on disk.
QIcon iconOf(const QString& path)
{
  static QFileIconProvider provider;
  const QFileInfo info(path);
  if (path.isEmpty() || !info.exists())
    return provider.icon(QFileIconProvider::File);
  return provider.icon(info);
}

// An empty prefix adds no separator: "" and "a.dxf" give "a.dxf", while "sub" and "a.dxf" give
// "sub/a.dxf" with the platform's separator.
QString joined(const QString& prefix, const QString& name)
{
  return prefix.isEmpty() ? name : prefix + QDir::separator() + name;
}
} // namespace

namespace DataExtract
{

// Returns an empty string when there is no document, database or file data, or when the drawing
// has no name. The constructor takes the result once, so a later switch of the active document
// does not reach this tree.
CVyString CVyFilesTreeView::activeDrawingPath()
{
  CVyDocument* document = ACTIVE_DOCUMENT();
  CVyDatabase* db = document ? document->GetVyDatabase() : nullptr;
  CVyFileData* data = db ? db->GetFileData() : nullptr;
  if (!data)
    return CVyString();
  const QString name = data->GetFileName().toQString();
  if (name.isEmpty())
    return CVyString();
  return CVyString(QDir::toNativeSeparators(QFileInfo(name).absoluteFilePath()));
}

CVyFilesTreeView::CVyFilesTreeView(CVyUIVerticalLayout* parent)
  : m_pParentLayout(parent), m_currentPath(activeDrawingPath()), m_removable(this), m_childUpdated(this)
{}

// The model pointer is still null if initTreeView never ran, and deleting null does nothing.
CVyFilesTreeView::~CVyFilesTreeView()
{
  if (CVyUITreeViewFrontend* view = frontend())
    view->setModel(nullptr);
  delete m_pModel;
}

void CVyFilesTreeView::initTreeView()
{
  CVyUITreeViewFrontend* view = frontend();
  m_pModel = new CVyUITreeModel;
  view->SetModel(m_pModel);
  view->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
  view->header()->setStretchLastSection(false);
  static QFileIconProvider provider;
  // The order of these two calls fixes the group numbers used by getParentLevelItemAt.
  m_pModel->addTopLevelItem(tr("Folders"), provider.icon(QFileIconProvider::Folder));
  m_pModel->addTopLevelItem(tr("Drawings"), iconOf(m_currentPath.toQString()));
  view->expandAll();
  itemClicked().connect([this](QModelIndex index) { onItemClicked(index); });
  m_childUpdated.Emit();
}

void CVyFilesTreeView::onItemClicked(const QModelIndex& index)
{
  // A row without a valid parent is one of the two groups, which cannot be removed. Rows at both
  // deeper levels, folder nodes and the drawings inside them included, report as removable with
  // their index.
  const bool group = !index.parent().isValid();
  if (group)
    m_removable.Emit(false, QModelIndex());
  else
    m_removable.Emit(true, index);
}

void CVyFilesTreeView::addFolder(const CVyString& folder, bool subfolders, bool, bool usePattern,
                                 const CVyString& pattern, bool insert, int row)
{
  // The insert position travels to createFolder through these members. The flag is reset after
  // that call, so a later direct call of createFolder does not insert at an old row.
  m_insert = insert;
  m_insertRow = row;
  m_currentMet = false;
  if (!m_pModel)
    return;
  CVyUITreeItem* node = createFolder(folder, usePattern, pattern);
  m_insert = false;
  if (node) {
    // The row is read from the node after it was added, so the index is right for an inserted
    // folder as well as an appended one.
    const QModelIndex index = m_pModel->index(node->row(), 0, getModelIndex(0, QModelIndex()));
    addFilesFromFolder(folder, CVyString(), subfolders, usePattern ? pattern : CVyString(), index);
  }
  m_childUpdated.Emit();
}

CVyUITreeItem* CVyFilesTreeView::createFolder(const CVyString& folder, bool usePattern,
                                              const CVyString& pattern)
{
  if (!m_pModel)
    return nullptr;
  QModelIndex groupIndex;
  CVyUITreeItem* group = getParentLevelItemAt(0, groupIndex);
  auto* item = new CVyUITreeItem(folder.toQString(), false, false, group);
  item->setPattern(usePattern, usePattern ? pattern : CVyString());
  item->setIcon(iconOf(folder.toQString()));
  // A node that the model refuses is still owned here and has to be deleted; the null result makes
  // addFolder skip the scan.
  if (!m_pModel->addFileItem(item, groupIndex, m_insert, m_insertRow)) {
    delete item;
    return nullptr;
  }
  return item;
}

// Lists the matching files of one folder, then calls itself for the subfolders. All drawings
// become direct children of the same node, and the growing prefix keeps their place: under
// "/plans", the file "/plans/a/b.dxf" appears as "a/b.dxf". The node index must come from this
// tree's model, because its internal pointer is used as the parent item.
void CVyFilesTreeView::addFilesFromFolder(const CVyString& folder, const CVyString& prefix, bool subfolders,
                                          const CVyString& pattern, const QModelIndex& node, int depth)
{
  if (!m_pModel || folder.isEmpty())
    return;
  CVyUITreeItem* owner = node.isValid() ? static_cast<CVyUITreeItem*>(node.internalPointer()) : nullptr;
  if (!owner)
    return;
  // The program reads drawings as DXF.
  const QString filter = pattern.isEmpty() ? QStringLiteral("*.dxf") : pattern.toQString();
  QDir dir(folder.toQString());
  dir.setNameFilters({filter});
  dir.setFilter(QDir::Files | QDir::NoDotAndDotDot);
  dir.setSorting(QDir::Unsorted);
  const QString current = m_currentPath.toQString();
  for (const QFileInfo& info : dir.entryInfoList()) {
    const QString absolute = info.absoluteFilePath();
    if (absolute.isEmpty() || !info.exists())
      continue;
    // Both sides are absolute native paths and are compared without regard to case. An unnamed
    // current drawing matches nothing.
    const bool isCurrent =
      !current.isEmpty() && QDir::toNativeSeparators(absolute).compare(current, Qt::CaseInsensitive) == 0;
    if (isCurrent)
      m_currentMet = true;
    auto* item = new CVyUITreeItem(joined(prefix.toQString(), info.fileName()), true, isCurrent, owner);
    item->setIcon(iconOf(absolute));
    if (!m_pModel->addFileItem(item, node))
      delete item;
  }
  if (!subfolders || depth >= kMaxDepth)
    return;
  // A second QDir is needed because name filters apply to folders too: with "*.dxf" set, a
  // subfolder called "a" would not be listed.
  QDir subs(folder.toQString());
  subs.setFilter(QDir::Dirs | QDir::NoDotAndDotDot);
  subs.setSorting(QDir::Unsorted);
  for (const QFileInfo& info : subs.entryInfoList()) {
    // A link may lead back to an outer folder; linked folders are not followed.
    if (info.isSymLink())
      continue;
    addFilesFromFolder(CVyString(info.absoluteFilePath()),
                       CVyString(joined(prefix.toQString(), info.fileName())), true, pattern, node,
                       depth + 1);
  }
}

// Places the drawing under the given folder node, or in the drawings group when it is not in a
// folder or no node is given. The folder argument serves just to find the icon; the row shows the
// bare name.
void CVyFilesTreeView::addFile(const CVyString& name, bool current, bool inFolder, bool checked,
                               CVyUITreeItem* node, const CVyString& folder)
{
  if (!m_pModel)
    return;
  QModelIndex parentIndex;
  CVyUITreeItem* parent = nullptr;
  if (inFolder && node) {
    parent = node;
    parentIndex = m_pModel->index(node->row(), 0, getModelIndex(0, QModelIndex()));
  } else
    parent = getParentLevelItemAt(1, parentIndex);
  if (!parent)
    return;
  const QString full = folder.isEmpty() ? name.toQString() : joined(folder.toQString(), name.toQString());
  auto* item = new CVyUITreeItem(name.toQString(), true, current, parent);
  item->setIcon(iconOf(full));
  // Single drawings have no check box: being in the list is what counts for them, as
  // isFilesAvailable shows.
  if (inFolder)
    item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
  else
    item->setCheckable(false);
  if (!m_pModel->addFileItem(item, parentIndex))
    delete item;
  m_childUpdated.Emit();
}

void CVyFilesTreeView::removeItem(const CVyString& text, bool drawing)
{
  if (!m_pModel)
    return;
  QModelIndex groupIndex;
  CVyUITreeItem* group = getParentLevelItemAt(drawing ? 1 : 0, groupIndex);
  if (group)
    for (CVyUITreeItem* child : group->children())
      if (child->text().compare(text.toQString(), Qt::CaseInsensitive) == 0) {
        // The model gives up the item before it is deleted. Leaving the loop at once avoids
        // walking a list that has just changed, and means one match is removed per call.
        m_pModel->removeFileItem(child, groupIndex);
        delete child;
        break;
      }
  m_childUpdated.Emit();
}

// Hiding affects the view alone: isFilesAvailable and saveToStorage read the model and still see
// the row.
void CVyFilesTreeView::setTreeItemHidden(int row, bool hide, const QModelIndex& parent)
{
  if (CVyUITreeViewFrontend* view = frontend())
    view->setRowHidden(row, parent, hide);
  m_childUpdated.Emit();
}

// One single drawing is enough, whereas a folder counts when at least one of its drawings is
// checked. A folder with no checked drawings adds nothing.
bool CVyFilesTreeView::isFilesAvailable() const
{
  if (!m_pModel)
    return false;
  QModelIndex index;
  if (CVyUITreeItem* drawings = getParentLevelItemAt(1, index))
    if (drawings->childCount() > 0)
      return true;
  if (CVyUITreeItem* folders = getParentLevelItemAt(0, index))
    for (CVyUITreeItem* node : folders->children())
      for (CVyUITreeItem* child : node->children())
        if (child->checkState() == Qt::Checked)
          return true;
  return false;
}

CVyUITreeItem* CVyFilesTreeView::getParentLevelItemAt(int group, QModelIndex& index) const
{
  if (!m_pModel)
    return nullptr;
  index = m_pModel->index(group, 0);
  return m_pModel->topLevelItem(group);
}

QModelIndex CVyFilesTreeView::getModelIndex(int row, const QModelIndex& parent) const
{
  return m_pModel ? m_pModel->index(row, 0, parent) : QModelIndex();
}

// Nodes and settings are matched by position, not by path, so the caller must keep the vector in
// the order of the folder nodes.
void CVyFilesTreeView::saveToStorage(std::vector<CVyFolderSettings>& folders) const
{
  QModelIndex groupIndex;
  CVyUITreeItem* group = getParentLevelItemAt(0, groupIndex);
  if (!group)
    return;
  const QList<CVyUITreeItem*> nodes = group->children();
  for (int i = 0; i < nodes.size() && i < int(folders.size()); ++i) {
    // A folder out of reach (a drive not mounted) keeps its drawings for when it is back.
    if (!QFileInfo(folders[i].folderPath.toQString()).isDir())
      continue;
    folders[i].drawings.clear();
    for (CVyUITreeItem* child : nodes.at(i)->children())
      folders[i].drawings.push_back({child->checkState() == Qt::Checked, CVyString(child->text())});
  }
  // The next loop indexes the settings by node, so it needs a record for each one. With 3 nodes
  // and 2 records, the drawings of the first two are handled above and no expansion state is
  // written.
  if (nodes.size() > int(folders.size()))
    return;
  CVyUITreeViewFrontend* view = frontend();
  for (int i = 0; i < nodes.size(); ++i)
    folders[i].showExpanded = view && view->isExpanded(m_pModel->index(i, 0, groupIndex));
}
} // namespace DataExtract
