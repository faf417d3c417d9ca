/*
 * Declares a tree node, the Qt item model over such nodes, and a view split into a Qt widget and a
 * toolkit wrapper. The model owns the root, and nodes own their children, so deleting the model
 * frees what is still attached. The wrapper creates the widget and hands it a back pointer; the
 * widget reports user actions through that pointer. Callers listen to the wrapper's signals rather
 * than to Qt's.
 */
#pragma once

#include "Dataextract/Settings/dataextract_export.h"

#include <QAbstractItemModel>
#include <QIcon>
#include <QList>
#include <QString>
#include <QTreeView>

#include "Dataextract/Wizard/cvyuitablemodel.h"

// The node, model and Qt view of the wizard's trees: drawing files and folders, property
// categories, format lists.

// In a namespace of their own: the kernel, the shared kit and the sheet set module have classes
// of these names in the same process.
namespace DataExtract
{
// A node of the tree. Its drawing and current-drawing flags are fixed at construction, while text,
// icon, pattern and path flag can change later. The setters tell no model, so a change made while
// the node is shown is not announced to the view.
class DATAEXTRACT_EXPORT CVyUITreeItem : public CVyUIItem
{
public:
  CVyUITreeItem(const QString& text, bool isDrawing, bool isCurrentDrawing, CVyUITreeItem* parent);
  ~CVyUITreeItem() override;

  // The position counts only when insert is true.
  void appendChild(CVyUITreeItem* item, bool insert = false, int position = 0);
  void removeChild(int i);
  CVyUITreeItem* child(int i) const;
  CVyUITreeItem* child(const QString& name) const;
  int childCount() const { return m_children.size(); }
  // Returns a copy of the list, so a caller can remove nodes while looping over it; the pointers
  // still refer to the tree's own nodes.
  QList<CVyUITreeItem*> children() const { return m_children; }
  void clearChildItems() { m_children.clear(); }
  QVariant data() const { return m_text; }
  CVyUITreeItem* parent() const { return m_pParent; }
  int row() const;

  const QString& text() const { return m_text; }
  void setText(const QString& text) { m_text = text; }
  const QIcon& icon() const { return m_icon; }
  void setIcon(const QIcon& icon) { m_icon = icon; }
  bool isDrawing() const { return m_isDrawing; }
  bool isCurrentDrawing() const { return m_isCurrentDrawing; }
  bool hasPattern() const { return m_hasPattern; }
  const CVyString& pattern() const { return m_pattern; }
  // The flag decides whether the pattern is displayed; the text is stored either way.
  void setPattern(bool on, const CVyString& pattern)
  {
    m_hasPattern = on;
    m_pattern = pattern;
  }
  bool isFilePath() const { return m_isFilePath; }
  void setFilePath(bool on) { m_isFilePath = on; }

private:
  QString m_text;
  QIcon m_icon;
  // Not owned; null for the root. It is set only by the constructor, so a node cannot be moved
  // under another parent.
  CVyUITreeItem* m_pParent;
  // Owned, in row order: the position in this list is the model's row.
  QList<CVyUITreeItem*> m_children;
  // Also set for category and format items, where it turns on duplicate checks and, with the
  // checkable state, the check box.
  bool m_isDrawing;
  bool m_isCurrentDrawing;
  bool m_hasPattern = false;
  CVyString m_pattern;
  // Makes the model treat the text as a path: file name as label, absolute path as tooltip.
  bool m_isFilePath = false;
};

class DATAEXTRACT_EXPORT CVyUITreeModel : public QAbstractItemModel
{
  Q_OBJECT

public:
  explicit CVyUITreeModel(QObject* parent = nullptr);
  ~CVyUITreeModel() override;

  CVyUITreeItem* root() const { return m_pRoot; }
  CVyUITreeItem* addTopLevelItem(const QString& text, const QIcon& icon);
  CVyUITreeItem* topLevelItem(int i) const { return m_pRoot->child(i); }
  // Returns null when the top level already has the name, as addTopLevelFormatItem() does.
  CVyUITreeItem* addTopLevelCategoryItem(const QString& name, bool checked, bool filePath);
  CVyUITreeItem* addTopLevelFormatItem(const QString& name);
  // False when the parent already holds a drawing of that name (the item is not taken).
  bool addFileItem(CVyUITreeItem* item, const QModelIndex& parent, bool insert = false, int position = 0);
  void removeFileItem(CVyUITreeItem* item, const QModelIndex& parent);
  void removeAllTreeItems();

  QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
  QModelIndex parent(const QModelIndex& index) const override;
  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
  CVyUITreeItem* itemOf(const QModelIndex& index) const;

  // Created in the constructor and kept for the model's lifetime, even when all items are removed;
  // its text is not shown as a row.
  CVyUITreeItem* m_pRoot;
};

class CVyUIDETreeView;

// The Qt half of the view. It holds no state but the back pointer and passes events on only while
// that is set.
class DATAEXTRACT_EXPORT CVyUITreeViewFrontend : public QTreeView
{
  Q_OBJECT

public:
  CVyUITreeViewFrontend();
  void setBackend(CVyUIDETreeView* backend) { m_pBackend = backend; }
  // Use this instead of setModel(), which would leave selection changes unreported.
  void SetModel(QAbstractItemModel* model);

public slots:
  void onItemClicked(const QModelIndex& index);
  void onSelectionChanged(const QItemSelection& selected, const QItemSelection& deselected);

private:
  // Not owned; the backend sets it after creating the widget and clears it before deleting the
  // widget.
  CVyUIDETreeView* m_pBackend = nullptr;
};

// The toolkit half of the view. It owns the frontend, stored as the base class's handle, and
// deletes it in its destructor.
class DATAEXTRACT_EXPORT CVyUIDETreeView : public VyUIKit::CVyUIBaseView
{
public:
  CVyUIDETreeView();
  ~CVyUIDETreeView() override;

  CVyUITreeViewFrontend* frontend() const;
  VyUIKit::CVyUISignal<void()>& selectionChanged() { return m_selectionChanged; }
  VyUIKit::CVyUISignal<void(QModelIndex)>& itemClicked() { return m_itemClicked; }

private:
  VyUIKit::CVyUISignal<void()> m_selectionChanged;
  VyUIKit::CVyUISignal<void(QModelIndex)> m_itemClicked;
};
} // namespace DataExtract
using namespace DataExtract;
