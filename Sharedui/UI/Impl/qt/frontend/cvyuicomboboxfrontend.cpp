/*
 * Forwards focus changes of a combo box and selection and double-click signals of a list widget to
 * the kit's impl objects. Each handler asks GetImpl() afresh and skips the kit part when it is
 * null, while Qt's own focus handling still runs.
 */
#include "UI/Impl/qt/frontend/cvyuicomboboxfrontend.h"

#include "UI/Impl/cvyuicomboboximpl.h"
#include "sharedui/cvyuibaseview.h"
#include "sharedui/cvyuievents.h"

CVyUIComboBoxFrontend::CVyUIComboBoxFrontend() : QComboBox(nullptr) {}

void CVyUIComboBoxFrontend::focusInEvent(QFocusEvent* event)
{
  if (VyUIKit::CVyUIComboBoxImpl* impl = GetImpl()) {
    // Set before the view is told, so a focus handler that reads it sees the new state.
    impl->m_hasFocus = true;
    VyUIKit::CVyUIFocusEvent kitEvent(VyUIKit::CVyUIFocusEvent::kFocusIn, 7);
    impl->GetPublicView()->focusInEvent(&kitEvent);
  }
  QComboBox::focusInEvent(event);
}

void CVyUIComboBoxFrontend::focusOutEvent(QFocusEvent* event)
{
  if (VyUIKit::CVyUIComboBoxImpl* impl = GetImpl()) {
    impl->m_hasFocus = false;
    VyUIKit::CVyUIFocusEvent kitEvent(VyUIKit::CVyUIFocusEvent::kFocusOut, 7);
    impl->GetPublicView()->focusOutEvent(&kitEvent);
  }
  QComboBox::focusOutEvent(event);
}

CVyUIListBoxFrontend::CVyUIListBoxFrontend() : QListWidget(nullptr)
{
  // currentRow() is -1 when no item is current, and that value is passed on as is.
  connect(this, &QListWidget::itemSelectionChanged, this, [this] {
    if (VyUIKit::CVyUIListBoxImpl* impl = GetImpl())
      impl->OnItemSelected(currentRow(), true);
  });
  connect(this, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
    if (VyUIKit::CVyUIListBoxImpl* impl = GetImpl())
      impl->onItemDoubleClicked(row(item));
  });
}
