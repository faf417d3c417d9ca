#pragma once

#include <map>
#include <tuple>
#include <utility>
#include <vector>

#include <QAbstractItemModel>
#include <QStringList>

#include "OdString.h"
#include "Sheetgroups/Core/sheetgroups_export.h"
#include "SmSheetSet.h"

class OdDbDatabase;
class QTreeView;

// The kind of a row of the "Sheet Views" tab: one bit each. Kinds 1 to 8 belong to the
// arrangement by class, 16 to 256 to the arrangement by drawing sheet.
enum SheetViewsTabItemType : quint32
{
  SVRoot = 0,
  SVClassSheetSet = 1,
  SVClass = 2,
  SVClassView = 4,
  SVClassViewUnavailable = 8,
  SVSheetSet = 16,
  SVSheet = 32,
  SVSheetUnavailable = 64,
  SVSheetView = 128,
  SVSheetViewUnavailable = 256,
  SVUnknown = 512,
};

// The arrangement the tab shows.
enum EVyFilter
{
  ViewByClass = 0,
  ViewByDrawingSheet = 1,
};

// A row of the sheet views tab: the sheet set, a view class, a sheet or a sheet view. Owns its
// children.
class SHEETGROUPS_EXPORT CVyUISheetViewsTabItem
{
public:
  CVyUISheetViewsTabItem(dst::OdSmComponentPtr node, SheetViewsTabItemType type,
                         CVyUISheetViewsTabItem* parent = nullptr);
  ~CVyUISheetViewsTabItem();
  CVyUISheetViewsTabItem(const CVyUISheetViewsTabItem&) = delete;
  CVyUISheetViewsTabItem& operator=(const CVyUISheetViewsTabItem&) = delete;

  // Below the sheet set of the arrangement by class a view goes to the front and a class to the
  // end; the row the item stands at.
  int insertChild(CVyUISheetViewsTabItem* item, int row);
  void removeChild(CVyUISheetViewsTabItem* item);
  void removeChildAt(int row);
  void clearChildren();
  CVyUISheetViewsTabItem* childAt(int row) const { return m_children.at(row); }
  const std::vector<CVyUISheetViewsTabItem*>& getChildren() const { return m_children; }
  int childrenCount() const { return static_cast<int>(m_children.size()); }
  CVyUISheetViewsTabItem* parent() const { return m_pParent; }
  int itemIndexInParent() const;
  SheetViewsTabItemType itemType() const;
  void setUnavailable();
  bool isExpanded() const { return m_bExpanded; }
  void setExpanded(bool expanded) { m_bExpanded = expanded; }
  QString data() const;
  dst::OdSmComponentPtr node() const { return m_node; }
  // By display text, ignoring case, not numeric; the sheet set of the arrangement by class sorts
  // only the views in front of its classes.
  void sortChildren();
  // Moves the view item below this class (or the sheet set: no class) and sets its category.
  void move(CVyUISheetViewsTabItem* item, dst::OdSmViewCategoryPtr noneCategory);
  // (block name, drawing file) of the callout blocks of the view's class.
  std::vector<std::pair<QString, QString>> getCalloutBlocks(dst::OdSmDatabase* db) const;

private:
  bool m_bExpanded = true;
  CVyUISheetViewsTabItem* m_pParent = nullptr;
  SheetViewsTabItemType m_type;
  dst::OdSmComponentPtr m_node;
  std::vector<CVyUISheetViewsTabItem*> m_children;
};

// The model of the "Sheet Views" tab of one sheet set: two trees over the same sheet views, by
// view class and by drawing sheet, of which one is shown. A view dragged onto a class in the
// arrangement by class gets that class in its drawing and in the sheet set.
class SHEETGROUPS_EXPORT CVySheetViewsTabModel : public QAbstractItemModel
{
public:
  using Removals = std::map<CVyUISheetViewsTabItem*, CVyUISheetViewsTabItem*>;
  // A named view of a drawing as the model needs it.
  struct NamedView
  {
    OdString handle;
    OdString name;
    OdString category;
  };
  static const char* const kMimeType;

  CVySheetViewsTabModel();
  CVySheetViewsTabModel(QTreeView* view, dst::OdSmDatabasePtr db);
  ~CVySheetViewsTabModel() override;

  void rebuildTree();
  void reloadFromDb(dst::OdSmDatabase* db);
  void setRootNode(EVyFilter filter, bool keepExpansion);
  CVyUISheetViewsTabItem* getRootNode() const { return m_pRootNode; }
  CVyUISheetViewsTabItem* classRoot() const { return m_pClassRoot; }
  CVyUISheetViewsTabItem* sheetRoot() const { return m_pSheetRoot; }
  QModelIndex newModelIndex(CVyUISheetViewsTabItem* item, int row) const;
  CVyUISheetViewsTabItem* itemOf(const QModelIndex& index) const;
  void setTreeView(QTreeView* view) { m_pTreeView = view; }
  dst::OdSmDatabase* database() const { return m_pSmDb.get(); }

  QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
  QModelIndex parent(const QModelIndex& index) const override;
  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QStringList mimeTypes() const override;
  QMimeData* mimeData(const QModelIndexList& indexes) const override;
  bool canDropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                       const QModelIndex& parent) const override;
  bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                    const QModelIndex& parent) override;
  Qt::DropActions supportedDropActions() const override { return Qt::MoveAction; }
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  // Moves the view item below the class under the sheet set's write lock and saves.
  void move(CVyUISheetViewsTabItem* target, CVyUISheetViewsTabItem* item);
  // The window messages of the model are shown on.
  QWidget* window() const;
  const QStringList& getCaterories() const { return m_categories; }
  void setCaterories(CVyUISheetViewsTabItem* item, const QString& className);
  void addNewClass(dst::OdSmViewCategory* category);
  // The blocks (drawing file, block name, block handle) added to the sheet set's callout blocks
  // and to those of every view class.
  void setCalloutBlocksToAllCategories(const std::vector<std::tuple<QString, QString, QString>>& blocks);
  void removeClassItem(CVyUISheetViewsTabItem* item);
  std::pair<dst::OdSmViewCategory*, CVyUISheetViewsTabItem*> getCategoryByName(const OdString& name) const;
  // The class item a view is listed under: its class's, or the sheet set's for a view of none.
  CVyUISheetViewsTabItem* classItemOf(const dst::OdSmSheetView* view) const;
  dst::OdSmSheetPtr getSmSheetForView(const OdString& handle) const;

  // Sheet views kept in step with the drawings' named views.
  bool addViewsFromSheet(dst::OdSmSheetPtr sheet, OdDbDatabase* drawing);
  void addView(dst::OdSmSheetViews* views, const NamedView& named, CVyUISheetViewsTabItem*& sheetItem,
               dst::OdSmSheetPtr sheet, const OdString& drawingFile);
  void updateSheetViews(dst::OdSmSheetPtr sheet, const std::vector<NamedView>& named);
  void removeItems(const std::vector<dst::OdSmSheetPtr>& sheets);
  void removeItems(const Removals& marks);
  // The named views on the layout of the sheet in the drawing, in the view table's order.
  static std::vector<NamedView> namedViewsOfLayout(OdDbDatabase* drawing, dst::OdSmDbLayoutReference* layout);

  // Whose class-arrangement view item this drag value names; null for any other value.
  CVyUISheetViewsTabItem* classViewOfValue(qint64 value) const;

private:
  CVyUISheetViewsTabItem* sheetItemOf(const dst::OdSmSheet* sheet) const;
  void createTree(dst::OdSmSubset* subset, CVyUISheetViewsTabItem* parent);
  void saveExpansion(const QModelIndex& parent, CVyUISheetViewsTabItem* item);
  void restoreExpansion(const QModelIndex& parent, CVyUISheetViewsTabItem* item);

  CVyUISheetViewsTabItem* m_pRootNode = nullptr;
  CVyUISheetViewsTabItem* m_pClassRoot = nullptr;
  CVyUISheetViewsTabItem* m_pSheetRoot = nullptr;
  QTreeView* m_pTreeView = nullptr;
  dst::OdSmDatabasePtr m_pSmDb;
  std::map<dst::OdSmViewCategory*, CVyUISheetViewsTabItem*> m_categoryItems;
  dst::OdSmViewCategoryPtr m_pNoneCategory;
  QStringList m_categories;
};

// The view item below the item whose named view has this drawing handle; null when none.
SHEETGROUPS_EXPORT CVyUISheetViewsTabItem* GetCurrentItem(CVyUISheetViewsTabItem* item,
                                                          const OdString& handle);
// Whether a view at or below the item is titled so, the excluded item aside.
SHEETGROUPS_EXPORT bool HasNamedSheetView(const CVyUISheetViewsTabItem* item, const OdString& title,
                                          const dst::OdSmComponent* excluded = nullptr);
