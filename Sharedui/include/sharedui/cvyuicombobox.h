#pragma once

#include <QIcon>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "sharedui/cvyuibaseview.h"

class QValidator;

namespace VyUIKit
{
// A drop-down list. Queries answer from the kit's own item list, never from the widget. A
// programmatic setCurrentIndex emits currentIndexChanged then currentStringChanged; a change the
// widget makes by itself (user choice, first item added, current item removed) emits activated,
// currentIndexChanged and currentStringChanged, in that order.
class SHAREDUI_EXPORT CVyUIComboBox : public CVyUIBaseView
{
public:
  enum InsertPolicy
  {
    NoInsert,
    InsertAtTop,
    InsertAtCurrent,
    InsertAtBottom,
    InsertAfterCurrent,
    InsertBeforeCurrent,
    InsertAlphabetically
  };

  CVyUIComboBox();
  ~CVyUIComboBox() override;

  void addItem(const QString& text, const QVariant& data = QVariant());
  void addItem(const QIcon& icon, const QString& text, const QVariant& data = QVariant());
  void insertItem(int index, const QString& text, const QVariant& data = QVariant());
  void insertItem(int index, const QIcon& icon, const QString& text, const QVariant& data = QVariant());
  void insertItems(int index, const QStringList& texts);
  void removeItem(int index);
  void clear();
  int count() const;
  void setCurrentIndex(int index);
  int currentIndex() const;
  void setCurrentText(const QString& text);
  QString currentText() const;
  void setEditText(const QString& text);
  void clearEditText();
  void setEditable(bool editable);
  bool isEditable() const;
  QString itemText(int index) const;
  void setItemText(int index, const QString& text);
  void setItemIcon(int index, const QIcon& icon);
  QVariant itemData(int index, int role = 256) const;
  void setItemData(int index, const QVariant& value, int role = 256);
  int findData(const QVariant& data, int role = 256, int flags = 0) const;
  int findText(const QString& text, int flags = 0) const;
  void setIconSize(const QSize& size);
  void setMaxVisibleItems(int count);
  void setHideEmptyText(bool hide);            // no effect
  void setInsertPolicy(InsertPolicy policy);   // no effect
  void setValidator(const QValidator* validator); // no effect

  CVyUISignal<void(int)>& activated();
  CVyUISignal<void(int)>& currentIndexChanged();
  CVyUISignal<void(const QString&)>& currentStringChanged();
  CVyUISignal<void(const QString&)>& editTextChanged();
  CVyUISignal<void()>& editingFinished();
};
} // namespace VyUIKit
