#pragma once

#include <QIcon>
#include <QList>
#include <QString>
#include <QVariant>

#include "sharedui/cvyuibaseview.h"

namespace VyUIKit
{
// A list of text rows. The selected marks mirror the widget's selection after every change that
// the widget reports; queries answer from the kit's own rows.
class SHAREDUI_EXPORT CVyUIListBox : public CVyUIBaseView
{
public:
  CVyUIListBox();
  ~CVyUIListBox() override;

  void addItem(const QString& text);
  void removeItem(int row);
  void clear();
  int count() const;
  int row(const QString& text) const;
  // The row must be valid.
  const QString& item(int row) const;
  int currentRow() const;
  void setItemSelected(int row, bool selected);
  bool isItemSelected(int row) const;
  QVariant itemData(int row) const;
  void setItemData(int row, const QVariant& data);
  void setItemText(int row, const QString& text);
  void setIcon(int row, const QIcon& icon);
  QList<int> selectedItems() const;
  void clearSelection();

  // 1 while some row is selected, else 0.
  CVyUISignal<void(int)>& valueChanged();
  CVyUISignal<void()>& selectionChanged();
  CVyUISignal<void(const int&)>& itemDoubleClicked();
};
} // namespace VyUIKit
