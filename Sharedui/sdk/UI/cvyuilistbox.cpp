/*
 * Keeps a list of text rows in the impl and mirrors it in a QListWidget. Row n means the same
 * entry in m_texts, in m_records (selection flag and user data) and in the widget, so adding and
 * removing must change all three. Texts, data and selection are read from the impl, which lets the
 * list work while List() returns null.
 */
#include "sharedui/cvyuilistbox.h"

#include <QSignalBlocker>

#include "UI/Impl/cvyuicomboboximpl.h"
#include "UI/Impl/qt/frontend/cvyuicomboboxfrontend.h"

namespace VyUIKit
{
namespace
{
CVyUIListBoxImpl* Impl(CVyUIBaseViewImpl* impl) { return static_cast<CVyUIListBoxImpl*>(impl); }
} // namespace

CVyUIListBox::CVyUIListBox()
{
  auto* impl = new CVyUIListBoxImpl(this);
  SetImpl(impl);
  impl->CreateFrontendControl();
}

CVyUIListBox::~CVyUIListBox() = default;

void CVyUIListBox::addItem(const QString& text)
{
  CVyUIListBoxImpl* impl = Impl(ViewImpl());
  impl->m_texts.append(text);
  // Stored before the widget grows, so a handler run by the widget's addItem() finds the row in
  // range.
  impl->m_records.push_back(CVyUIListBoxImpl::Record());
  if (QListWidget* list = impl->List())
    list->addItem(text);
}

void CVyUIListBox::removeItem(int row)
{
  CVyUIListBoxImpl* impl = Impl(ViewImpl());
  if (!impl->InRange(row))
    return;
  impl->m_texts.removeAt(row);
  impl->m_records.erase(impl->m_records.begin() + row);
  // takeItem() hands the item over to the caller, so it is deleted here. Removing row 1 of 3 moves
  // the old row 2 to row 1 in the texts, the records and the widget alike.
  if (QListWidget* list = impl->List())
    delete list->takeItem(row);
}

void CVyUIListBox::clear()
{
  CVyUIListBoxImpl* impl = Impl(ViewImpl());
  impl->m_texts.clear();
  impl->m_records.clear();
  if (QListWidget* list = impl->List()) {
    const int currentRow = impl->m_currentRow;
    list->clear();
    // Clearing the widget can move its current row and set off handlers, so the stored value is
    // put back: currentRow() answers the same before and after clear().
    impl->m_currentRow = currentRow;
  }
}

int CVyUIListBox::count() const { return Impl(ViewImpl())->m_texts.size(); }

// Gives the first match when texts repeat, and -1 when there is none.
int CVyUIListBox::row(const QString& text) const { return Impl(ViewImpl())->m_texts.indexOf(text); }

// The row must be in range, as at() does no recovery; the reference holds until the list changes.
const QString& CVyUIListBox::item(int row) const { return Impl(ViewImpl())->m_texts.at(row); }

int CVyUIListBox::currentRow() const { return Impl(ViewImpl())->m_currentRow; }

void CVyUIListBox::setItemSelected(int row, bool selected)
{
  CVyUIListBoxImpl* impl = Impl(ViewImpl());
  if (impl->InRange(row)) {
    impl->m_records[std::size_t(row)].selected = selected;
    if (QListWidget* list = impl->List()) {
      list->setCurrentRow(row);
      // setCurrentRow() can select the row by itself, so the wanted state is set after it.
      if (QListWidgetItem* item = list->item(row))
        item->setSelected(selected);
    }
  }
  // Recorded even when out of range: setItemSelected(-1, false) selects nothing and makes
  // currentRow() return -1.
  impl->m_currentRow = row;
}

bool CVyUIListBox::isItemSelected(int row) const
{
  CVyUIListBoxImpl* impl = Impl(ViewImpl());
  return impl->InRange(row) && impl->m_records[std::size_t(row)].selected;
}

QVariant CVyUIListBox::itemData(int row) const
{
  CVyUIListBoxImpl* impl = Impl(ViewImpl());
  return impl->InRange(row) ? impl->m_records[std::size_t(row)].data : QVariant();
}

void CVyUIListBox::setItemData(int row, const QVariant& data)
{
  CVyUIListBoxImpl* impl = Impl(ViewImpl());
  if (impl->InRange(row))
    impl->m_records[std::size_t(row)].data = data;
}

void CVyUIListBox::setItemText(int row, const QString& text)
{
  CVyUIListBoxImpl* impl = Impl(ViewImpl());
  if (!impl->InRange(row))
    return;
  impl->m_texts[row] = text;
  if (QListWidget* list = impl->List())
    if (QListWidgetItem* item = list->item(row))
      item->setText(text);
}

// The icon lives in the widget item alone; item() returns null for a bad row, so no range check is
// needed.
void CVyUIListBox::setIcon(int row, const QIcon& icon)
{
  if (QListWidget* list = Impl(ViewImpl())->List())
    if (QListWidgetItem* item = list->item(row))
      item->setIcon(icon);
}

QList<int> CVyUIListBox::selectedItems() const
{
  CVyUIListBoxImpl* impl = Impl(ViewImpl());
  QList<int> rows;
  for (std::size_t i = 0; i < impl->m_records.size(); ++i)
    if (impl->m_records[i].selected)
      rows.append(int(i));
  return rows;
}

void CVyUIListBox::clearSelection()
{
  CVyUIListBoxImpl* impl = Impl(ViewImpl());
  for (CVyUIListBoxImpl::Record& record : impl->m_records)
    record.selected = false;
  if (QListWidget* list = impl->List()) {
    // Keeps the widget from emitting its own selection signals for a change made by the program.
    QSignalBlocker blocker(list);
    list->clearSelection();
  }
}

CVyUISignal<void(int)>& CVyUIListBox::valueChanged() { return Impl(ViewImpl())->m_valueChanged; }
CVyUISignal<void()>& CVyUIListBox::selectionChanged() { return Impl(ViewImpl())->m_selectionChanged; }
CVyUISignal<void(const int&)>& CVyUIListBox::itemDoubleClicked() { return Impl(ViewImpl())->m_itemDoubleClicked; }
} // namespace VyUIKit
