#pragma once

#include "sharedui/cvyuiabstractitemmodel.h"
#include "sharedui/cvyuibaseview.h"

class QIcon;

namespace VyUIKit
{
// Item views over a kit model; each makes its own adapter (tree: with parents, table: flat).
// Index signals fire only while a kit model is set. The selection relay is made once per
// selection model, so one change gives one selectionChanged.
class SHAREDUI_EXPORT CVyUITreeView : public CVyUIBaseView
{
public:
  // Qt's selection mode values; any other value means single.
  enum UISelectionMode : int
  {
    NoSelection,
    SingleSelection,
    MultiSelection,
    ExtendedSelection,
    ContiguousSelection
  };
  // Qt's header resize modes; any other value means stretch.
  enum UIHeaderResizeMode : int
  {
    Interactive,
    Stretch,
    Fixed,
    ResizeToContents
  };
  // Any value but rows or columns selects items.
  enum UISelectionBehavior : int
  {
    SelectItems,
    SelectRows,
    SelectColumns
  };
  // Only these single values act; any other value, combinations included, changes nothing.
  enum UISelectionFlag : int
  {
    NoUpdate = 0,
    Clear = 1,
    Select = 2,
    ClearAndSelect = 3,
    Deselect = 4,
    Rows = 32,
    Columns = 64
  };
  // Only these single values act; any other value centres the header text both ways.
  enum UIHeaderAlignment : int
  {
    AlignLeft = 1,
    AlignRight = 2,
    AlignHCenter = 4,
    AlignTop = 32,
    AlignBottom = 64,
    AlignVCenter = 128,
    AlignCenter = 132
  };

  CVyUITreeView();
  ~CVyUITreeView() override;
  void setModel(CVyUIAbstractItemModel* model);
  CVyUIAbstractItemModel* getModel() const;
  void setCurrentIndex(CVyUIModelIndex index);
  CVyUIModelIndex currentIndex() const;
  void setSelectionMode(UISelectionMode mode);
  void setSelectionBehavior(UISelectionBehavior behavior);
  // Selects among the top-level items at the index's row and column.
  void selectRow(UISelectionFlag flag, CVyUIModelIndex index);
  // The kit model does not sort: only the header's sort indicator follows.
  void setSortingEnabled(bool enabled);
  void setColumnWidth(int column, int width);
  void setColumnHidden(int column, bool hidden);
  // All sections, or one.
  void setHeaderResizeSection(UIHeaderResizeMode mode);
  void setHeaderResizeSection(UIHeaderResizeMode mode, int section);
  void setHeaderStretchLastSection(bool stretch);
  void setHeaderAlignment(UIHeaderAlignment alignment);
  void setAutoScroll(bool enabled);
  void setExpandsOnDoubleClick(bool enabled);
  // The tree draws Qt's own branch indicators; these change nothing.
  void setParentNodeIcon(const QIcon& icon);
  void setChildNodeIcon(const QIcon& icon);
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
  // The same values as the tree view's.
  enum UISelectionMode : int
  {
    NoSelection,
    SingleSelection,
    MultiSelection,
    ExtendedSelection,
    ContiguousSelection
  };
  // Qt's header resize modes; any other value means stretch.
  enum UIHeaderResizeMode : int
  {
    Interactive,
    Stretch,
    Fixed,
    ResizeToContents
  };
  // Any value but rows or columns selects items.
  enum UISelectionBehavior : int
  {
    SelectItems,
    SelectRows,
    SelectColumns
  };
  // Only these single values act; any other value, combinations included, changes nothing.
  enum UISelectionFlag : int
  {
    NoUpdate = 0,
    Clear = 1,
    Select = 2,
    ClearAndSelect = 3,
    Deselect = 4,
    Rows = 32,
    Columns = 64
  };

  CVyUITableView();
  ~CVyUITableView() override;
  void setModel(CVyUIAbstractItemModel* model);
  CVyUIAbstractItemModel* getModel() const;
  void setSelectionMode(UISelectionMode mode);
  void setSelectionBehavior(UISelectionBehavior behavior);
  void setCurrentIndex(CVyUIModelIndex index);
  CVyUIModelIndex currentIndex() const;
  void selectRow(UISelectionFlag flag, CVyUIModelIndex index);
  void setSortingEnabled(bool enabled);
  void setColumnWidth(int column, int width);
  int columnWidth(int column) const;
  void setColumnHidden(int column, bool hidden);
  void setHorizontalHeaderResizeSection(UIHeaderResizeMode mode, int section);
  void setHorizontalHeaderStretchLastSection(bool stretch);
  void setVerticalHeaderHidden(bool hidden);
  // true: never a horizontal scroll bar; false: always one.
  void setHorzScrollBarDisable(bool disable);
  void openPersistentEditor(const CVyUIModelIndex& index);

  CVyUISignal<void(const CVyUIModelIndex&)>& itemClicked();
  CVyUISignal<void()>& selectionChanged();
};
} // namespace VyUIKit
