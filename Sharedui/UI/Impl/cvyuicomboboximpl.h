/*
 * Declares the state and handlers behind the kit's combo box and list box. Both keep their own
 * records next to the Qt widget, and the handlers bring these up to date before the signals go
 * out, so listeners can read the fields directly.
 */
#pragma once

#include <QIcon>
#include <QString>
#include <QVariant>
#include <vector>

#include "UI/Impl/cvyuibaseviewimpl.h"

class QComboBox;
class QListWidget;

namespace VyUIKit
{
class CVyUIComboBoxImpl : public CVyUIBaseViewImpl
{
public:
  // One entry of m_items; its position there is the index that the widget reports, so the two must
  // stay in the same order.
  struct Item
  {
    QIcon icon;
    QString text;
    QVariant data;
  };

  explicit CVyUIComboBoxImpl(CVyUIBaseView* pub);
  ~CVyUIComboBoxImpl() override;
  QString GetFrontendClassName() const override;
  void CreateFrontendControl() override;

  // Null while the handle is missing or is no QComboBox, so check the result before use.
  QComboBox* Combo() const;
  bool InRange(int index) const { return index >= 0 && index < int(m_items.size()); }
  void OnCurrentIndexChanged(int index);
  void OnEditTextChanged(const QString& text);

  bool m_editable = false;
  // -1 means that no item has been chosen yet; it never passes InRange.
  int m_currentIndex = -1;
  QString m_currentText;
  std::vector<Item> m_items;
  CVyUISignal<void(int)> m_activated;
  CVyUISignal<void(int)> m_currentIndexChanged;
  CVyUISignal<void(const QString&)> m_currentStringChanged;
  CVyUISignal<void(const QString&)> m_editTextChanged;
  CVyUISignal<void()> m_editingFinished;
};

class CVyUIListBoxImpl : public CVyUIBaseViewImpl
{
public:
  // Holds what belongs to a row apart from its text, which sits at the same position in m_texts. A
  // row added to or removed from one list must be added to or removed from the other.
  struct Record
  {
    QVariant data;
    bool selected = false;
  };

  explicit CVyUIListBoxImpl(CVyUIBaseView* pub);
  ~CVyUIListBoxImpl() override;
  QString GetFrontendClassName() const override;
  void CreateFrontendControl() override;

  QListWidget* List() const;
  bool InRange(int row) const { return row >= 0 && row < m_texts.size(); }
  // The widget's selection changed: the marks are taken from the widget again, so that rows the
  // user deselected lose their mark.
  void OnItemSelected(int row, bool selected);
  void onItemDoubleClicked(int row);

  QList<QString> m_texts;
  std::vector<Record> m_records;
  int m_currentRow = -1;
  CVyUISignal<void(int)> m_valueChanged;
  CVyUISignal<void()> m_selectionChanged;
  CVyUISignal<void(const int&)> m_itemDoubleClicked;
};
} // namespace VyUIKit
