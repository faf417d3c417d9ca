#pragma once

#include <QAbstractItemView>
#include <QMetaObject>

#include "UI/Impl/cvyuibaseviewimpl.h"
#include "sharedui/cvyuiabstractitemmodel.h"

namespace VyUIKit
{
// What the tree and the table view share: the kit model, the stored current index and the relays.
class CVyUIItemViewImpl : public CVyUIBaseViewImpl
{
public:
  CVyUIItemViewImpl(CVyUIBaseView* pub, bool tree);
  ~CVyUIItemViewImpl() override;
  QString GetFrontendClassName() const override;
  void CreateFrontendControl() override;

  QAbstractItemView* View() const;
  QModelIndex ToQt(const CVyUIModelIndex& index) const;
  CVyUIModelIndex ToKit(const QModelIndex& index) const;
  void SetModel(CVyUIAbstractItemModel* model);
  // One relay from the current selection model.
  void ConnectSelection();
  void OnKeyWentDown(int key);
  // Settings both views share; the kit's enumeration values arrive as they stand.
  void SetCurrentIndex(const CVyUIModelIndex& index);
  void SetSelectionMode(int mode);
  void SetSelectionBehavior(int behavior);
  void SelectRow(int flag, const CVyUIModelIndex& index);
  void SetSortingEnabled(bool enabled);
  void SetColumnWidth(int column, int width);
  void SetColumnHidden(int column, bool hidden);
  void SetHeaderResizeSection(int mode, int section);
  void SetHeaderStretchLastSection(bool stretch);

  bool m_tree;
  CVyUIAbstractItemModel* m_pModel = nullptr;
  CVyUIModelIndex m_current;
  QMetaObject::Connection m_selectionRelay;
  CVyUISignal<void(const CVyUIModelIndex&)> m_itemClicked;
  CVyUISignal<void(const CVyUIModelIndex&)> m_itemDoubleClicked;
  CVyUISignal<void()> m_selectionChanged;
  CVyUISignal<void(int, int)> m_keyWentDown;
  CVyUISignal<void(const CVyUIModelIndex&)> m_collapsed;
  CVyUISignal<void(const CVyUIModelIndex&)> m_expanded;
};
} // namespace VyUIKit
