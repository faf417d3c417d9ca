/*
 * Applies focus, selection, width, buddy and enabled state to widgets that sit behind UI kit
 * wrappers. The kit overloads first turn the wrapper into its Qt widget through qt, and do nothing
 * when that gives null. No state is kept between calls, so the functions can be called in any
 * order.
 */
#include "Sheetgroups/Palette/CSheetgroupsWidgetHelper.h"

#include <QAction>
#include <QFontMetrics>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QTreeView>
#include <QWidget>

#include "Sheetgroups/Palette/CVyUISheetGroupTreeModel.h"
#include "sharedui/cvyuiaction.h"
#include "sharedui/cvyuilabel.h"
#include "sharedui/cvyuimenu.h"
#include "sharedui/cvyuipushbutton.h"
#include "sharedui/cvyuitextedit.h"
#include "sharedui/cvyuitreeview.h"

namespace
{
// Null comes back for a null wrapper, for a null handle and, through qobject_cast, for a handle of
// another widget class, so one check at the caller covers all three.
template <class T>
T* qt(const VyUIKit::CVyUIObject* object)
{
  return object ? qobject_cast<T*>(object->getHandle()) : nullptr;
}

int textWidth(const QPushButton* button)
{
  return button->fontMetrics().boundingRect(button->text()).width();
}
} // namespace

void CSheetgroupsWidgetHelper::setElidedText(VyUIKit::CVyUITextEdit* edit, const QString& text, int width)
{
  auto* widget = qt<QWidget>(edit);
  if (!widget)
    return;
  edit->setToolTip(text);
  edit->setText(widget->fontMetrics().elidedText(text, Qt::ElideRight, width));
}

void CSheetgroupsWidgetHelper::clearSelection(QTreeView* view)
{
  if (!view || !view->selectionModel())
    return;
  // Clearing the selection leaves the current index where it was, so that is reset separately;
  // NoUpdate keeps the reset from selecting anything again.
  view->selectionModel()->clearSelection();
  view->selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
}

void CSheetgroupsWidgetHelper::setTreeItemFocus(VyUIKit::CVyUITreeView* view, CVyUISheetGroupTreeModel* model,
                                                CVyUISheetGroupTreeItem* item)
{
  auto* tree = qt<QTreeView>(view);
  if (!tree || !model || !item || !tree->model())
    return;
  const int row = item->itemIndexInParent();
  if (row < 0)
    return;
  // The parent index comes from the item's own index in the sheet group model, while the index
  // made current is requested from the model the tree actually shows. A third child has row 2 and
  // becomes index(2, 0, parent).
  const QModelIndex parent = model->parent(model->newModelIndex(item, row));
  const QModelIndex index = tree->model()->index(row, 0, parent);
  if (!index.isValid())
    return;
  tree->setCurrentIndex(index);
  tree->setFocus(Qt::OtherFocusReason);
}

void CSheetgroupsWidgetHelper::setBuddy(VyUIKit::CVyUILabel* label, VyUIKit::CVyUIBaseView* view)
{
  auto* qtLabel = qt<QLabel>(label);
  auto* buddy = qt<QWidget>(view);
  if (qtLabel && buddy)
    qtLabel->setBuddy(buddy);
}

void CSheetgroupsWidgetHelper::adjustButton(VyUIKit::CVyUIPushButton* button)
{
  // A text 60 pixels wide gives a button fixed at 96.
  if (auto* qtButton = qt<QPushButton>(button))
    qtButton->setFixedWidth(textWidth(qtButton) + 36);
}

void CSheetgroupsWidgetHelper::setMinimumWidthForButton(QPushButton* button)
{
  if (button)
    button->setMinimumWidth(textWidth(button) + 18);
}

void CSheetgroupsWidgetHelper::setMinimumWidthForButton(VyUIKit::CVyUIPushButton* button)
{
  setMinimumWidthForButton(qt<QPushButton>(button));
}

void CSheetgroupsWidgetHelper::enableActionItem(VyUIKit::CVyUIAction* action, bool enable)
{
  if (auto* qtAction = qt<QAction>(action))
    qtAction->setEnabled(enable);
}

void CSheetgroupsWidgetHelper::enableMenuItem(VyUIKit::CVyUIMenu* menu, bool enable)
{
  if (auto* widget = qt<QWidget>(menu))
    widget->setEnabled(enable);
}

void CSheetgroupsWidgetHelper::enableMenu(VyUIKit::CVyUIMenu* menu, bool enable)
{
  enableMenuItem(menu, enable);
}
