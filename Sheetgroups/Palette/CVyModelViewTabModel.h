#pragma once

#include <functional>
#include <vector>

#include <QAbstractItemModel>
#include <QString>
#include <QTreeView>

#include "DbDatabase.h"
#include "Sheetgroups/Core/sheetgroups_export.h"
#include "SmSheetSet.h"

// The kind of a row of the "Model Views" tab: one bit each, so that a menu row names the kinds it
// applies to as a mask.
enum ModelViewTabItemType : quint16
{
  Placeholder = 0,
  Root = 1,
  Location = 2,
  Folder = 4,
  Drawing = 8,
  ModelView = 16,
  MissingLocation = 32,
  MissingFolder = 64,
  Invalid = 128,
};

// A row of the model views tab: a location, folder, drawing or named model view. A location,
// folder or drawing not read yet holds one placeholder, so that the view shows an arrow. Owns
// its children.
class SHEETGROUPS_EXPORT CVyUIModelViewTabItem
{
public:
  CVyUIModelViewTabItem(const QString& data, ModelViewTabItemType type, CVyUIModelViewTabItem* parent,
                        bool loaded, const QString& path = QString());
  ~CVyUIModelViewTabItem();
  CVyUIModelViewTabItem(const CVyUIModelViewTabItem&) = delete;
  CVyUIModelViewTabItem& operator=(const CVyUIModelViewTabItem&) = delete;

  int insertChild(CVyUIModelViewTabItem* item, int row);
  void clearChildren();
  const QString& data() const { return m_data; }
  const QString& path() const { return m_path; }
  int childrenCount() const { return static_cast<int>(m_children.size()); }
  int itemIndexInParent() const;
  void moveChildren(CVyUIModelViewTabItem* source);
  void removeChildAt(int row);
  CVyUIModelViewTabItem* childAt(int row) const { return m_children.at(row); }
  const std::vector<CVyUIModelViewTabItem*>& getChildren() const { return m_children; }
  CVyUIModelViewTabItem* parent() const { return m_pParent; }
  ModelViewTabItemType itemType() const;
  void setUnavailable();
  void setItemType(ModelViewTabItemType type) { m_type = type; }
  bool isLoaded() const { return m_bLoaded; }
  void setLoaded(bool loaded) { m_bLoaded = loaded; }
  bool isExpanded() const { return m_bExpanded; }
  void setExpanded(bool expanded) { m_bExpanded = expanded; }
  // A drawing's views by name, ignoring case.
  void sortChildren();

private:
  bool m_bExpanded = false;
  bool m_bLoaded;
  CVyUIModelViewTabItem* m_pParent = nullptr;
  ModelViewTabItemType m_type;
  QString m_data;
  QString m_path;
  std::vector<CVyUIModelViewTabItem*> m_children;
};

// The model of the "Model Views" tab of one sheet set: its model view locations, read from disk
// only as their rows are expanded. Drags carry the value of a drawing or model view row, which
// only this model turns back into a row (`itemOfValue`).
class SHEETGROUPS_EXPORT CVyModelViewTabModel : public QAbstractItemModel
{
public:
  static const char* const kMimeType;

  CVyModelViewTabModel();
  explicit CVyModelViewTabModel(dst::OdSmDatabasePtr db);
  ~CVyModelViewTabModel() override;

  QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
  QModelIndex parent(const QModelIndex& index) const override;
  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  Qt::DropActions supportedDropActions() const override { return Qt::MoveAction; }
  QStringList mimeTypes() const override;
  QMimeData* mimeData(const QModelIndexList& indexes) const override;

  QModelIndex newModelIndex(CVyUIModelViewTabItem* item, int row) const;
  QModelIndex indexOf(CVyUIModelViewTabItem* item) const;
  CVyUIModelViewTabItem* itemOf(const QModelIndex& index) const;
  CVyUIModelViewTabItem* getRootNode() const { return m_pRootNode; }
  dst::OdSmDatabase* database() const { return m_pSmDb.get(); }
  // Reads the row's folder or drawing once.
  void expandItem(const QModelIndex& index);
  // Rebuilds the locations, keeping the expanded rows read; the locations found missing, one a line.
  QString reloadFromDb(dst::OdSmDatabase* db, QTreeView* view);
  void onRefresh(QTreeView* view, bool onlyWhenNotEmpty);
  void removeItem(CVyUIModelViewTabItem* item);
  // Appends a location row (unread).
  CVyUIModelViewTabItem* addLocation(const QString& folder);
  // The drawing or model view row that this drag value names; null for any other value.
  CVyUIModelViewTabItem* itemOfValue(qint64 value) const;
  static qint64 valueOf(const CVyUIModelViewTabItem* item);
  // Whether the data is the one a model views tab made for its drag now running.
  static bool isOwnDrag(const QMimeData* data);

  // A drawing read for a moment, without a document; null when it does not read.
  static OdDbDatabasePtr loadDrawing(const QString& path);

  // How a missing folder is told (a warning over the main window unless a test puts in its own).
  using Warn = std::function<void(const QString& text, bool withParent)>;
  static void SetWarn(const Warn& warn);

private:
  void addModelViewsFromDrawing(const QString& path, CVyUIModelViewTabItem* drawing);
  void listFolder(const QString& folder, CVyUIModelViewTabItem* item,
                  const std::vector<CVyUIModelViewTabItem*>* old, QTreeView* view);
  bool wasExpanded(CVyUIModelViewTabItem* old, QTreeView* view) const;
  void restoreExpandState(QTreeView* view, const QModelIndex& parent, CVyUIModelViewTabItem* item);

  CVyUIModelViewTabItem* m_pRootNode = nullptr;
  dst::OdSmDatabasePtr m_pSmDb;
};

// The location texts of the sheet set's resources, in their order.
SHEETGROUPS_EXPORT QStringList modelViewLocationsOf(dst::OdSmDatabase* db);
