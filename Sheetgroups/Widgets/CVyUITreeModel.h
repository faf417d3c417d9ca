#pragma once

#include <QAbstractItemModel>
#include <QIcon>
#include <QList>
#include <QString>

#include "SmSheetSet.h"
#include "Sheetgroups/Core/sheetgroups_export.h"
#include "sharedui/cvyuiobject.h"
#include "sharedui/cvyuisignal.h"

// A checkable node (named apart from the kernel's menu item CVyUIItem, which shares the process):
// check state (Qt's: 0 unchecked, 2 checked; checked at first) and a signal
// that reports a change of it, silent while the item's signals are blocked.
class SHEETGROUPS_EXPORT CVyUICheckItem : public VyUIKit::CVyUIObject
{
public:
  CVyUICheckItem();
  ~CVyUICheckItem() override;

  int checkState() const { return m_checkState; }
  void setCheckState(int state) { m_checkState = state; }
  bool isCheckable() const { return m_checkable; }
  void setCheckable(bool checkable) { m_checkable = checkable; }

  VyUIKit::CVyUISignal<void(const QModelIndex&, bool)>& stateChanged() { return m_stateChanged; }

private:
  int m_checkState = 2;
  bool m_checkable = true;
  VyUIKit::CVyUISignal<void(const QModelIndex&, bool)> m_stateChanged;
};

// A node of the checkable trees: in the new sheet set's tree a folder (1), drawing (2) or layout
// (3, its handle text as identifier); in the publish and sheet list trees a sheet set (1), subset
// (2) or sheet (3) with the component it shows. The hidden root is type 0. An item owns its
// children; linking is the caller's (appendChild or the model's addFileItem).
class SHEETGROUPS_EXPORT CVyUITreeItem : public CVyUICheckItem
{
public:
  enum ItemType
  {
    kRoot = 0,
    kFolderOrSheetSet = 1,
    kDrawingOrSubset = 2,
    kLayoutOrSheet = 3,
  };

  CVyUITreeItem(const QString& name, int type, CVyUITreeItem* parent, const QString& path = QString(),
                const QString& identifier = QString(), dst::OdSmComponent* component = nullptr);
  // The same, with a handler that runs on every change of the check state.
  template <class T>
  CVyUITreeItem(const QString& name, int type, CVyUITreeItem* parent, const QString& path, T* receiver,
                void (T::*member)(const QModelIndex&, bool), const QString& identifier = QString(),
                dst::OdSmComponent* component = nullptr)
    : CVyUITreeItem(name, type, parent, path, identifier, component)
  {
    stateChanged().connect(receiver, member);
  }
  ~CVyUITreeItem() override;

  // At the end, or at the position when insert is set. The child's parent is not changed.
  void appendChild(CVyUITreeItem* child, bool insert = false, int position = -1);
  // Out of the list, not destroyed; rows out of range do nothing.
  void removeChild(int row);
  CVyUITreeItem* child(int row) const;
  // The first child of that name, letter case aside.
  CVyUITreeItem* child(const QString& name) const;
  int childCount() const { return m_children.size(); }
  QList<CVyUITreeItem*> children() const { return m_children; }
  QVariant data() const { return m_name; }
  CVyUITreeItem* parent() const { return m_parent; }
  // 0 without a parent; -1 when the parent does not list it.
  int row() const;

  const QString& name() const { return m_name; }
  const QString& path() const { return m_path; }
  const QString& identifier() const { return m_identifier; }
  int type() const { return m_type; }
  const QIcon& icon() const { return m_icon; }
  void setIcon(const QIcon& icon) { m_icon = icon; }
  // The sheet set component mirrored (publish and sheet list trees); null in the drawings tree.
  dst::OdSmComponent* component() const { return m_component.get(); }

private:
  QList<CVyUITreeItem*> m_children;
  CVyUITreeItem* m_parent;
  QString m_name;
  QString m_path;
  QIcon m_icon;
  int m_type;
  QString m_identifier;
  dst::OdSmComponentPtr m_component;
};

// A one-column model over a tree of items under a hidden root ("Main"). Setting the check state
// stores it and tells the item's handler, which repaints; nothing else is editable.
class SHEETGROUPS_EXPORT CVyUITreeModel : public QAbstractItemModel
{
  Q_OBJECT

public:
  explicit CVyUITreeModel(QObject* parent = nullptr);
  ~CVyUITreeModel() override;

  CVyUITreeItem* getRootLevelItem() const { return m_root; }
  CVyUITreeItem* itemOf(const QModelIndex& index) const;
  QModelIndex indexOf(CVyUITreeItem* item) const;

  QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
  QModelIndex parent(const QModelIndex& index) const override;
  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  // Links the item as the last child under the parent (the root for an invalid index); an item
  // whose name a child there already bears (exactly) is not linked and false comes
  // back: it stays the caller's.
  bool addFileItem(CVyUITreeItem* item, const QModelIndex& parent, bool insert = false, int position = -1);
  // Unlinks the item with its subtree, which pass to the caller.
  void removeFileItem(CVyUITreeItem* item);
  // Every item changed: the views repaint.
  void notifyAllChanged();
  // Items linked directly (appendChild) are laid out again.
  void refreshAll()
  {
    beginResetModel();
    endResetModel();
  }

private:
  CVyUITreeItem* m_root;
};
