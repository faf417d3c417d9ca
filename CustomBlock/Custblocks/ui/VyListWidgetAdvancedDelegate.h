#pragma once

#include "Custblocks/Database/custblocks_export.h"

#include <QStyledItemDelegate>

class QListWidget;

// In-place editing of the block editor dialogs' lists: the editor starts with its text selected
// and, in a list widget, covers the row right of the item's icon instead of the text's width only.
class CUSTBLOCKS_EXPORT CVyListWidgetAdvancedDelegate : public QStyledItemDelegate
{
  Q_OBJECT

public:
  explicit CVyListWidgetAdvancedDelegate(QListWidget* parent);

  void setEditorData(QWidget* editor, const QModelIndex& index) const override;
  void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const override;
};
