/*
 * Joins the kit's combo box and list box to their Qt widgets. CreateFrontendControl makes the
 * widget, hands it to the public object as its handle and gives it a back pointer to the
 * implementation. Changes in the widget come back through the handlers, which store the new state
 * first and emit the kit signals afterwards. Each destructor clears the back pointer, so a widget
 * that lives longer finds no implementation.
 */
#include "UI/Impl/cvyuicomboboximpl.h"

#include <QSignalBlocker>

#include "UI/Impl/qt/frontend/cvyuicomboboxfrontend.h"
#include "sharedui/cvyuibaseview.h"

namespace VyUIKit
{
CVyUIComboBoxImpl::CVyUIComboBoxImpl(CVyUIBaseView* pub)
  : CVyUIBaseViewImpl(pub), m_activated(pub), m_currentIndexChanged(pub), m_currentStringChanged(pub),
    m_editTextChanged(pub), m_editingFinished(pub)
{}

CVyUIComboBoxImpl::~CVyUIComboBoxImpl()
{
  // The cast gives null when there is no handle or the handle is of another class, and then there
  // is nothing to unbind.
  if (auto* frontend = qobject_cast<CVyUIComboBoxFrontend*>(Handle())) {
    frontend->SetImpl(nullptr);
    // Drops every connection from the widget's signals, whoever made it, not just the two made in
    // CreateFrontendControl.
    QObject::disconnect(frontend, nullptr, nullptr, nullptr);
  }
}

QString CVyUIComboBoxImpl::GetFrontendClassName() const { return QStringLiteral("CVyUIComboBoxFrontend"); }

void CVyUIComboBoxImpl::CreateFrontendControl()
{
  auto* frontend = new CVyUIComboBoxFrontend;
  frontend->setStyleSheet(QStringLiteral("QComboBox { }"));
  frontend->SetImpl(this);
  GetPublic()->setHandle(frontend);
  // The lambda captures the widget and asks it for the implementation on each call; capturing this
  // would leave a dangling pointer once the implementation is gone. With the widget as context,
  // the connection ends with it.
  QObject::connect(frontend, QOverload<int>::of(&QComboBox::currentIndexChanged), frontend,
                   [frontend](int index) {
                     if (CVyUIComboBoxImpl* impl = frontend->GetImpl())
                       impl->OnCurrentIndexChanged(index);
                   });
  QObject::connect(frontend, &QComboBox::editTextChanged, frontend, [frontend](const QString& text) {
    if (CVyUIComboBoxImpl* impl = frontend->GetImpl())
      impl->OnEditTextChanged(text);
  });
}

QComboBox* CVyUIComboBoxImpl::Combo() const { return qobject_cast<QComboBox*>(Handle()); }

void CVyUIComboBoxImpl::OnCurrentIndexChanged(int index)
{
  // An index outside m_items, such as -1 for no selection, and a repeat of the stored index are
  // both dropped without a signal. With three items and index 0 stored, a report of 2 passes,
  // while 0, 3 and -1 do not.
  if (!InRange(index) || index == m_currentIndex)
    return;
  m_currentIndex = index;
  m_currentText = m_items[std::size_t(index)].text;
  // A local copy, because handlers of the two index signals may change m_currentText before the
  // string signal is sent.
  const QString text = m_currentText;
  m_activated.Emit(index);
  m_currentIndexChanged.Emit(index);
  m_currentStringChanged.Emit(text);
}

void CVyUIComboBoxImpl::OnEditTextChanged(const QString& text)
{
  // Typed text replaces the stored text but leaves m_currentIndex alone, so the two need not
  // belong to the same item.
  m_currentText = text;
  m_editTextChanged.Emit(text);
}

CVyUIListBoxImpl::CVyUIListBoxImpl(CVyUIBaseView* pub)
  : CVyUIBaseViewImpl(pub), m_valueChanged(pub), m_selectionChanged(pub), m_itemDoubleClicked(pub)
{}

CVyUIListBoxImpl::~CVyUIListBoxImpl()
{
  if (auto* frontend = qobject_cast<CVyUIListBoxFrontend*>(Handle())) {
    frontend->SetImpl(nullptr);
    QObject::disconnect(frontend, nullptr, nullptr, nullptr);
  }
}

QString CVyUIListBoxImpl::GetFrontendClassName() const { return QStringLiteral("QListWidget"); }

void CVyUIListBoxImpl::CreateFrontendControl()
{
  // Unlike the combo box, no Qt signal is connected here; the handlers below run only when called
  // directly.
  auto* frontend = new CVyUIListBoxFrontend;
  GetPublic()->setHandle(frontend);
  frontend->SetImpl(this);
}

QListWidget* CVyUIListBoxImpl::List() const { return qobject_cast<QListWidget*>(Handle()); }

void CVyUIListBoxImpl::OnItemSelected(int row, bool selected)
{
  m_currentRow = row;
  bool any = false;
  QListWidget* list = List();
  // With a widget, each mark is read back from its item; without one, only the reported row takes
  // the given flag. If row 0 was marked and the user picks row 2 of three in single selection, the
  // marks become false, false, true and 1 is emitted.
  for (int i = 0; i < int(m_records.size()); ++i) {
    QListWidgetItem* item = list ? list->item(i) : nullptr;
    if (item)
      m_records[std::size_t(i)].selected = item->isSelected();
    else if (i == row)
      m_records[std::size_t(i)].selected = selected;
    any = any || m_records[std::size_t(i)].selected;
  }
  // The value only says whether some row is selected, 1 or 0; it is not a row number.
  m_valueChanged.Emit(any ? 1 : 0);
  m_selectionChanged.Emit();
}

void CVyUIListBoxImpl::onItemDoubleClicked(int row) { m_itemDoubleClicked.Emit(row); }
} // namespace VyUIKit
