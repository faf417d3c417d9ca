#pragma once

#include <map>
#include <vector>

#include <QAbstractItemModel>
#include <QList>
#include <QPointer>
#include <QString>

#include "SmSheetSet.h"
#include "Sheetgroups/Core/sheetgroups_export.h"

#include <QTreeView>

// Kinds of sheet list items; the values are bits so that a menu row can name several kinds.
enum SheetListTabItemType : short
{
  kItemNone = 0,
  kItemSheetSet = 1,
  kItemSubset = 2,
  kItemSheet = 4,
  kItemMultiple = 8
};

// The status that chooses a sheet list item's icon.
enum SheetState : short
{
  kStateUnset = 0,
  kStateAvailable = 1,
  kStateLocked = 2,
  kStateMissing = 8,
  kStateNoPublish = 22
};

enum ItemState : short
{
  kItemDisabled = 0,
  kItemEnabled = 1,
  kItemHidden = 2
};

enum InfoType : short
{
  kInfoNameAndFile = 0,
  kInfoFile = 1,
  kInfoLayoutName = 2
};

// One node of the sheet list: the sheet set, a subset or a sheet of a sheet set database. An
// item owns its children.
class SHEETGROUPS_EXPORT CVyUISheetGroupTreeItem
{
public:
  CVyUISheetGroupTreeItem(dst::OdSmComponent* component, CVyUISheetGroupTreeItem* parent);
  ~CVyUISheetGroupTreeItem();

  CVyUISheetGroupTreeItem* parent() const { return m_parent; }
  dst::OdSmComponent* node() const { return m_node.get(); }
  SheetListTabItemType getItemType() const;
  ItemState getItemState() const { return m_itemState; }
  void setItemState(ItemState state) { m_itemState = state; }
  SheetState getSheetState() const { return m_sheetState; }
  void setSheetState(SheetState state) { m_sheetState = state; }
  bool isExpanded() const { return m_expanded; }
  void setExpanded(bool expanded) { m_expanded = expanded; }

  int childrenCount() const { return m_children.size(); }
  CVyUISheetGroupTreeItem* childAt(int index) const { return m_children.at(index); }
  int itemIndexInParent() const;
  void insertChild(CVyUISheetGroupTreeItem* child, int row);
  void removeChildAt(int index);
  void deleteChildren();
  bool isDecendentOf(const CVyUISheetGroupTreeItem* item) const;
  // Moves this item under newParent at row, and its component in front of the component at
  // position of the new subset; nothing when either parent is no subset.
  void setParent(CVyUISheetGroupTreeItem* newParent, int row, int position);

  QString data() const;
  dst::OdSmSubsetPtr getNearestOdSmSubset() const;
  QString getNewSheetLocation() const;
  QString getTemplateName(InfoType type) const;
  void updateDrawingFileName(const QString& oldPath, const QString& newPath);

private:
  bool m_expanded = false;
  CVyUISheetGroupTreeItem* m_parent;
  short m_itemType = kItemNone;
  ItemState m_itemState = kItemEnabled;
  SheetState m_sheetState = kStateUnset;
  dst::OdSmComponentPtr m_node; // kept while the item lives, also across a reload of its file
  QList<CVyUISheetGroupTreeItem*> m_children;
};

// The item model of the "Drawing Sheet List" tab over one sheet set database. Subsets and sheets
// are moved by dragging them within the tree, in the tree and the database at once.
class SHEETGROUPS_EXPORT CVyUISheetGroupTreeModel : public QAbstractItemModel
{
  Q_OBJECT
public:
  // The drag data of the sheet list: a private type that no other program offers.
  static const char* const kMimeType;

  CVyUISheetGroupTreeModel();
  explicit CVyUISheetGroupTreeModel(dst::OdSmDatabase* db);
  ~CVyUISheetGroupTreeModel() override;

  QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
  QModelIndex parent(const QModelIndex& index) const override;
  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  Qt::DropActions supportedDropActions() const override;
  Qt::DropActions supportedDragActions() const override;
  QStringList mimeTypes() const override;
  QMimeData* mimeData(const QModelIndexList& indexes) const override;
  bool canDropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                       const QModelIndex& parent) const override;
  bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                    const QModelIndex& parent) override;

  QModelIndex newModelIndex(CVyUISheetGroupTreeItem* item, int row) const;
  QModelIndex indexOf(CVyUISheetGroupTreeItem* item) const;
  CVyUISheetGroupTreeItem* getRootNode() const { return m_root; }
  CVyUISheetGroupTreeItem* itemOf(const QModelIndex& index) const;
  dst::OdSmDatabase* database() const { return m_db.get(); }
  CVyUISheetGroupTreeItem* addChild(CVyUISheetGroupTreeItem* parent, dst::OdSmComponent* component, int row);
  void setNodeStatus(CVyUISheetGroupTreeItem* item, SheetState state);
  void removeItems(const std::vector<CVyUISheetGroupTreeItem*>& items);
  void sheetDataUpdated(const QString& oldPath, const QString& newPath);
  void onRefresh(bool checkFiles);
  void reloadFromDb(dst::OdSmDatabase* db);
  // Keeps a selection from holding an item together with one of its ancestors.
  void itemSelectionChanged();
  void clearPreviousSelectionList() { m_previous.clear(); }
  const std::vector<CVyUISheetGroupTreeItem*>& previousSelection() const { return m_previous; }

  // The view showing the model: its expansion is kept over a drop and its selection follows the
  // selection rule.
  void setView(QTreeView* view) { m_view = view; }
  QTreeView* view() const { return m_view; }

  // The items dragged, read from drag data: only values naming live items of this model count.
  std::vector<CVyUISheetGroupTreeItem*> draggedItems(const QMimeData* data) const;

private:
  void generateTree(dst::OdSmSubset* subset, CVyUISheetGroupTreeItem* parent,
                    const std::map<std::wstring, bool>& expansion);
  bool isLiveItem(quint64 value) const;

  CVyUISheetGroupTreeItem* m_root = nullptr;
  dst::OdSmDatabasePtr m_db;
  std::vector<CVyUISheetGroupTreeItem*> m_previous;
  QPointer<QTreeView> m_view;
  quint64 m_token; // names this model in its drag data
};

// Over a tree view showing the model: the items' expansion copied from the view, and back.
SHEETGROUPS_EXPORT void saveModelIndexExpandCollapseState(QTreeView* view, const QModelIndex& parent,
                                                          CVyUISheetGroupTreeModel* model,
                                                          CVyUISheetGroupTreeItem* item);
SHEETGROUPS_EXPORT void restoreModelIndexExpandCollapseState(QTreeView* view, const QModelIndex& parent,
                                                             CVyUISheetGroupTreeModel* model,
                                                             CVyUISheetGroupTreeItem* item);
// Makes the view's selection exactly the items, without telling the selection's listeners.
SHEETGROUPS_EXPORT void setTreeItemsFocus(QTreeView* view, CVyUISheetGroupTreeModel* model,
                                          const std::vector<CVyUISheetGroupTreeItem*>& items);
// The item below item (itself included, pre-order) whose component's object id is the text; false
// and found left as it was when none is.
SHEETGROUPS_EXPORT bool getItemWithGuid(CVyUISheetGroupTreeItem* item, const QString& id,
                                        CVyUISheetGroupTreeItem*& found);
