/*
 * Drives a combo box from a kit-side item list: queries read the list and the stored current index
 * and text, and edits change those first and then the QComboBox if there is one. Rows must
 * therefore stay in the same order on both sides. The current index and current text are separate
 * state; setCurrentIndex sets both, while the text setters leave the index alone. The text setters
 * also block the widget's signals, so its echo is not taken for a user's edit.
 */
#include "sharedui/cvyuicombobox.h"

#include <algorithm>

#include "UI/Impl/cvyuicomboboximpl.h"
#include "UI/Impl/qt/frontend/cvyuicomboboxfrontend.h"

namespace VyUIKit
{
namespace
{
CVyUIComboBoxImpl* Impl(CVyUIBaseViewImpl* impl) { return static_cast<CVyUIComboBoxImpl*>(impl); }
} // namespace

CVyUIComboBox::CVyUIComboBox()
{
  auto* impl = new CVyUIComboBoxImpl(this);
  SetImpl(impl);
  impl->CreateFrontendControl();
  // Brings m_editable and the new widget to the same starting value.
  setEditable(false);
}

CVyUIComboBox::~CVyUIComboBox() = default;

// Appending is an insert at count(), the highest index the clamp allows.
void CVyUIComboBox::addItem(const QString& text, const QVariant& data) { insertItem(count(), text, data); }

void CVyUIComboBox::addItem(const QIcon& icon, const QString& text, const QVariant& data)
{
  insertItem(count(), icon, text, data);
}

void CVyUIComboBox::insertItem(int index, const QString& text, const QVariant& data)
{
  CVyUIComboBoxImpl* impl = Impl(ViewImpl());
  // With 3 items, index -1 becomes 0 and 10 becomes 3, which keeps begin() + index valid.
  index = std::clamp(index, 0, count());
  // The list gets the row before the widget does, so whatever the widget reports during its insert
  // can be looked up. The data value stays in the list and is not passed to the widget.
  impl->m_items.insert(impl->m_items.begin() + index, CVyUIComboBoxImpl::Item{QIcon(), text, data});
  if (QComboBox* combo = impl->Combo())
    combo->insertItem(index, text);
}

void CVyUIComboBox::insertItem(int index, const QIcon& icon, const QString& text, const QVariant& data)
{
  CVyUIComboBoxImpl* impl = Impl(ViewImpl());
  index = std::clamp(index, 0, count());
  impl->m_items.insert(impl->m_items.begin() + index, CVyUIComboBoxImpl::Item{icon, text, data});
  if (QComboBox* combo = impl->Combo())
    combo->insertItem(index, icon, text);
}

void CVyUIComboBox::insertItems(int index, const QStringList& texts)
{
  // Each insert clamps against the grown list: with 2 items and index 9, the first text lands at 2
  // and the next at 3.
  for (int i = 0; i < texts.size(); ++i)
    insertItem(index + i, texts.at(i), QVariant());
}

void CVyUIComboBox::removeItem(int index)
{
  CVyUIComboBoxImpl* impl = Impl(ViewImpl());
  if (!impl->InRange(index))
    return;
  // The list and index are corrected before the widget loses its row. With row 3 current, removing
  // row 1 makes the index 2, and removing row 3 makes it -1.
  impl->m_items.erase(impl->m_items.begin() + index);
  // The removed row no longer counts as current, so the widget's new current item is reported.
  if (index == impl->m_currentIndex)
    impl->m_currentIndex = -1;
  else if (index < impl->m_currentIndex)
    --impl->m_currentIndex;
  if (QComboBox* combo = impl->Combo())
    combo->removeItem(index);
}

void CVyUIComboBox::clear()
{
  CVyUIComboBoxImpl* impl = Impl(ViewImpl());
  impl->m_items.clear();
  impl->m_currentIndex = -1;
  const QString text = impl->m_currentText;
  if (QComboBox* combo = impl->Combo())
    combo->clear();
  // Clearing the widget may report an empty text; putting the copy back makes currentText()
  // survive a clear.
  impl->m_currentText = text;
}

int CVyUIComboBox::count() const { return int(Impl(ViewImpl())->m_items.size()); }

void CVyUIComboBox::setCurrentIndex(int index)
{
  CVyUIComboBoxImpl* impl = Impl(ViewImpl());
  if (!impl->InRange(index))
    return;
  const bool changed = index != impl->m_currentIndex;
  if (changed) {
    impl->m_currentIndex = index;
    impl->m_currentText = impl->m_items[std::size_t(index)].text;
  }
  // Sent even when the stored index is unchanged, which lines the widget up again if it shows
  // another row.
  if (QComboBox* combo = impl->Combo())
    combo->setCurrentIndex(index);
  if (changed) {
    // Copied before the first signal because a currentIndexChanged handler may edit the items; the
    // second signal still carries the text of this row.
    const QString text = impl->m_items[std::size_t(index)].text;
    impl->m_currentIndexChanged.Emit(index);
    impl->m_currentStringChanged.Emit(text);
  }
}

int CVyUIComboBox::currentIndex() const { return Impl(ViewImpl())->m_currentIndex; }

void CVyUIComboBox::setCurrentText(const QString& text)
{
  CVyUIComboBoxImpl* impl = Impl(ViewImpl());
  if (text == impl->m_currentText)
    return;
  // The index stays as it is, even if the text equals some item's.
  impl->m_currentText = text;
  if (QComboBox* combo = impl->Combo()) {
    // The widget's echo of our own change is not a user edit.
    QSignalBlocker blocker(combo);
    combo->setEditText(text);
  }
  impl->m_currentStringChanged.Emit(text);
}

QString CVyUIComboBox::currentText() const { return Impl(ViewImpl())->m_currentText; }

void CVyUIComboBox::setEditText(const QString& text)
{
  CVyUIComboBoxImpl* impl = Impl(ViewImpl());
  // Silent counterpart of setCurrentText: no kit signal is emitted and the widget's is blocked.
  impl->m_currentText = text;
  if (QComboBox* combo = impl->Combo()) {
    QSignalBlocker blocker(combo);
    combo->setEditText(text);
  }
}

void CVyUIComboBox::clearEditText()
{
  CVyUIComboBoxImpl* impl = Impl(ViewImpl());
  impl->m_currentText.clear();
  if (QComboBox* combo = impl->Combo()) {
    QSignalBlocker blocker(combo);
    combo->clearEditText();
  }
}

void CVyUIComboBox::setEditable(bool editable)
{
  CVyUIComboBoxImpl* impl = Impl(ViewImpl());
  impl->m_editable = editable;
  if (QComboBox* combo = impl->Combo())
    combo->setEditable(editable);
}

bool CVyUIComboBox::isEditable() const { return Impl(ViewImpl())->m_editable; }

QString CVyUIComboBox::itemText(int index) const
{
  CVyUIComboBoxImpl* impl = Impl(ViewImpl());
  return impl->InRange(index) ? impl->m_items[std::size_t(index)].text : QString();
}

void CVyUIComboBox::setItemText(int index, const QString& text)
{
  CVyUIComboBoxImpl* impl = Impl(ViewImpl());
  if (!impl->InRange(index))
    return;
  impl->m_items[std::size_t(index)].text = text;
  // Renaming the current row changes currentText() as well, without emitting currentStringChanged
  // here.
  if (index == impl->m_currentIndex)
    impl->m_currentText = text;
  if (QComboBox* combo = impl->Combo())
    combo->setItemText(index, text);
}

void CVyUIComboBox::setItemIcon(int index, const QIcon& icon)
{
  CVyUIComboBoxImpl* impl = Impl(ViewImpl());
  if (!impl->InRange(index))
    return;
  impl->m_items[std::size_t(index)].icon = icon;
  if (QComboBox* combo = impl->Combo())
    combo->setItemIcon(index, icon);
}

QVariant CVyUIComboBox::itemData(int index, int /*role*/) const
{
  CVyUIComboBoxImpl* impl = Impl(ViewImpl());
  // One value is held per item, so the role plays no part in reading.
  return impl->InRange(index) ? impl->m_items[std::size_t(index)].data : QVariant();
}

void CVyUIComboBox::setItemData(int index, const QVariant& value, int role)
{
  CVyUIComboBoxImpl* impl = Impl(ViewImpl());
  if (!impl->InRange(index))
    return;
  impl->m_items[std::size_t(index)].data = value;
  if (QComboBox* combo = impl->Combo())
    combo->setItemData(index, value, role);
}

int CVyUIComboBox::findData(const QVariant& data, int, int) const
{
  const auto& items = Impl(ViewImpl())->m_items;
  for (std::size_t i = 0; i < items.size(); ++i)
    if (items[i].data == data)
      return int(i);
  return -1;
}

int CVyUIComboBox::findText(const QString& text, int) const
{
  const auto& items = Impl(ViewImpl())->m_items;
  // The first exact, case-sensitive match wins; the second argument has no effect.
  for (std::size_t i = 0; i < items.size(); ++i)
    if (items[i].text == text)
      return int(i);
  return -1;
}

void CVyUIComboBox::setIconSize(const QSize& size)
{
  // Nothing is stored: without a widget the size is dropped.
  if (QComboBox* combo = Impl(ViewImpl())->Combo())
    combo->setIconSize(size);
}

void CVyUIComboBox::setMaxVisibleItems(int count)
{
  if (QComboBox* combo = Impl(ViewImpl())->Combo())
    combo->setMaxVisibleItems(count);
}

void CVyUIComboBox::setHideEmptyText(bool) {}
void CVyUIComboBox::setInsertPolicy(InsertPolicy) {}
void CVyUIComboBox::setValidator(const QValidator*) {}

CVyUISignal<void(int)>& CVyUIComboBox::activated() { return Impl(ViewImpl())->m_activated; }
CVyUISignal<void(int)>& CVyUIComboBox::currentIndexChanged() { return Impl(ViewImpl())->m_currentIndexChanged; }
CVyUISignal<void(const QString&)>& CVyUIComboBox::currentStringChanged()
{
  return Impl(ViewImpl())->m_currentStringChanged;
}
CVyUISignal<void(const QString&)>& CVyUIComboBox::editTextChanged() { return Impl(ViewImpl())->m_editTextChanged; }
CVyUISignal<void()>& CVyUIComboBox::editingFinished() { return Impl(ViewImpl())->m_editingFinished; }
} // namespace VyUIKit
