#pragma once

#include "sharedui/cvyuiabstractitemmodel.h"
#include "sharedui/cvyuibaseview.h"

namespace VyUIKit
{
// Item views over a kit model; each makes its own adapter (tree: with parents, table: flat).
// Index signals fire only while a kit model is set. The selection relay is made once per
// selection model, so one change gives one selectionChanged.
class SHAREDUI_EXPORT CVyUITreeView : public CVyUIBaseView
{
public:
  // Qt's selection mode values; any other value means single.
  enum UISelectionMode
  {
    NoSelection,
    SingleSelection,
    MultiSelection,
    ExtendedSelection,
    ContiguousSelection
  };

  CVyUITreeView();
  ~CVyUITreeView() override;
  void setModel(CVyUIAbstractItemModel* model);
  CVyUIAbstractItemModel* getModel() const;
  void setCurrentIndex(CVyUIModelIndex index);
  CVyUIModelIndex currentIndex() const;
  void setSelectionMode(UISelectionMode mode);
  void setAlternatingRowColors(bool enabled);
  void setRootIsDecorated(bool decorated);
  void setExpand(CVyUIModelIndex index);
  void setCollapse(CVyUIModelIndex index);
  void expandAll();
  void collapseAll();
  void clearSelection();
  // Tab and Backtab move from cell to cell, wrapping at the ends.
  void setMoveCursorMode(bool enabled);

  CVyUISignal<void(const CVyUIModelIndex&)>& itemClicked();
  CVyUISignal<void(const CVyUIModelIndex&)>& itemDoubleClicked();
  CVyUISignal<void()>& selectionChanged();
  CVyUISignal<void(int, int)>& keyWentDown();
  CVyUISignal<void(const CVyUIModelIndex&)>& collapsed();
  CVyUISignal<void(const CVyUIModelIndex&)>& expanded();
};

class SHAREDUI_EXPORT CVyUITableView : public CVyUIBaseView
{
public:
  CVyUITableView();
  ~CVyUITableView() override;
  void setModel(CVyUIAbstractItemModel* model);
  CVyUIAbstractItemModel* getModel() const;
  void setSelectionMode(CVyUITreeView::UISelectionMode mode);
  void setColumnWidth(int column, int width);
  int columnWidth(int column) const;
  void setVerticalHeaderHidden(bool hidden);
  void openPersistentEditor(const CVyUIModelIndex& index);

  CVyUISignal<void(const CVyUIModelIndex&)>& itemClicked();
  CVyUISignal<void()>& selectionChanged();
};
} // namespace VyUIKit
