/*
 * Edits the number and title of a sheet view and lets the user walk through its siblings without
 * closing the dialog. A step tests both fields, writes them to the current view, moves m_pItem to
 * the neighbour, selects that row in the tree and loads the fields again. Since each step writes
 * at once, OnCancel() only closes the dialog and does not itself take back earlier steps. The
 * changes are also gathered in m_changedViews, with m_bSaveRequired as the sign that something was
 * written.
 */
#include "Sheetgroups/Palette/CVyDlgSheetViewRenameRenumber.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

#include "Sheetgroups/Palette/CVySheetViewsTabModel.h"
#include "Sheetgroups/include/csheetgroupshelper.h"
#include "cvymessagebox.h"
#include "cvyqtdialogbuttonbox.h"

namespace
{
QString tr(const char* text) { return QCoreApplication::translate("CVyDlgSheetViewRenameRenumber", text); }
QString qs(const OdString& s) { return QString::fromStdWString(std::wstring(s.c_str())); }
OdString od(const QString& s) { return OdString(s.toStdWString().c_str()); }

// Null for a missing item or one whose node is not a sheet view; callers then leave out the
// reading or writing of the view.
dst::OdSmSheetView* viewOf(const CVyUISheetViewsTabItem* item)
{
  return item ? dynamic_cast<dst::OdSmSheetView*>(item->node().get()) : nullptr;
}
} // namespace

CVyDlgSheetViewRenameRenumber::CVyDlgSheetViewRenameRenumber(QWidget* parent, CVyUISheetViewsTabItem* item,
                                                             QTreeView* tree, CVySheetViewsTabModel* model)
  : CVyDialog(parent, true, Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
    m_pItem(item), m_pTreeView(tree), m_pModel(model)
{
  setObjectName(QStringLiteral("SSM_CVyDlgSheetViewRenameRenumber"));
  setWindowTitle(tr("Rename & Renumber View"));
  createUi();
  setMinimumSize(480, 140);
  // Fills the widgets and sets the step buttons, so it has to follow createUi().
  initDialog();
}

void CVyDlgSheetViewRenameRenumber::createUi()
{
  auto* layout = new QVBoxLayout(this);
  auto* numberRow = new QHBoxLayout();
  auto* numberLabel = new QLabel(tr("&Number:"), this);
  m_pNumberEdit = new QLineEdit(this);
  m_pNumberEdit->setObjectName(QStringLiteral("numberField"));
  numberLabel->setBuddy(m_pNumberEdit);
  numberRow->addWidget(numberLabel);
  numberRow->addWidget(m_pNumberEdit);
  numberRow->addStretch(1);
  layout->addLayout(numberRow);
  auto* titleRow = new QHBoxLayout();
  auto* titleLabel = new QLabel(tr("View &title:"), this);
  m_pTitleEdit = new QLineEdit(this);
  m_pTitleEdit->setObjectName(QStringLiteral("titleField"));
  titleLabel->setBuddy(m_pTitleEdit);
  titleRow->addWidget(titleLabel);
  titleRow->addWidget(m_pTitleEdit);
  layout->addLayout(titleRow);
  auto* stepRow = new QHBoxLayout();
  stepRow->addStretch(1);
  m_pBackBtn = new QPushButton(tr("&Back"), this);
  m_pNextBtn = new QPushButton(tr("&Next"), this);
  stepRow->addWidget(m_pBackBtn);
  stepRow->addWidget(m_pNextBtn);
  layout->addLayout(stepRow);
  auto* buttons =
    new CVyQtDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
  layout->addWidget(buttons);
  connect(buttons->button(QDialogButtonBox::Ok), &QPushButton::clicked, this, [this] { OnOk(); });
  connect(buttons->button(QDialogButtonBox::Cancel), &QPushButton::clicked, this, [this] { OnCancel(); });
  connect(buttons->button(QDialogButtonBox::Help), &QPushButton::clicked, this, [this] { Help(); });
  connect(m_pBackBtn, &QPushButton::clicked, this, [this] { OnBack(); });
  connect(m_pNextBtn, &QPushButton::clicked, this, [this] { OnNext(); });
}

// Runs at the start and again after each step, always for the present m_pItem, so it must set both
// buttons every time.
void CVyDlgSheetViewRenameRenumber::initDialog()
{
  if (dst::OdSmSheetView* view = viewOf(m_pItem)) {
    m_pNumberEdit->setText(qs(view->getNumber()));
    m_pTitleEdit->setText(qs(view->getTitle()));
  }
  // An item without a parent counts as an only child, which turns both step buttons off. With four
  // siblings, index 0 allows only Next, 1 and 2 allow both, and 3 allows only Back.
  const int count = m_pItem && m_pItem->parent() ? m_pItem->parent()->childrenCount() : 1;
  const int index = m_pItem ? m_pItem->itemIndexInParent() : 0;
  if (count <= 1) {
    m_pBackBtn->setEnabled(false);
    m_pNextBtn->setEnabled(false);
  } else if (index == count - 1) {
    m_pNextBtn->setEnabled(false);
    m_pBackBtn->setEnabled(true);
  } else {
    m_pNextBtn->setEnabled(true);
    m_pBackBtn->setEnabled(index != 0);
  }
  m_pNumberEdit->setFocus();
}

// Returns true when the input is bad, after showing the first problem found; callers must then
// stop before writing. The number may be empty, the title may not.
bool CVyDlgSheetViewRenameRenumber::isNameNumberNotValid()
{
  QString message;
  if (CSheetgroupsHelper::isTextContainsSpecialSymols(CVyString(m_pNumberEdit->text())))
    message = tr("The number contains unsupported characters.");
  else if (m_pTitleEdit->text().isEmpty())
    message = tr("The name must be at least one character long.");
  else if (CSheetgroupsHelper::isTextContainsSpecialSymols(CVyString(m_pTitleEdit->text())))
    message = tr("The name contains unsupported characters.");
  if (message.isEmpty())
    return false;
  CVyMessageBox::warning(this, QString(), message, QMessageBox::Ok);
  return true;
}

// Writes the fields to the current view, then moves one sibling on or back. An item that is no
// sheet view gets nothing written, but the move still happens.
void CVyDlgSheetViewRenameRenumber::updateNameNumber(bool forward)
{
  if (dst::OdSmSheetView* view = viewOf(m_pItem)) {
    m_bSaveRequired = true;
    view->setNumber(od(m_pNumberEdit->text()));
    view->setTitle(od(m_pTitleEdit->text()));
    // Keyed by handle, so a view changed twice in one session keeps one entry with its latest
    // number and title. A view without a named view is written but not recorded here.
    if (dst::OdSmDbViewReferencePtr named = view->getNamedView(); !named.isNull())
      m_changedViews[named->getAcDbHandle()] = std::make_pair(view->getNumber(), view->getTitle());
  }
  CVyUISheetViewsTabItem* parent = m_pItem ? m_pItem->parent() : nullptr;
  if (!parent)
    return;
  const int target = m_pItem->itemIndexInParent() + (forward ? 1 : -1);
  // At either end the item and the tree selection stay put: from index 3 of four siblings, forward
  // gives 4, which is out of range. The fields have been written by then.
  if (target < 0 || target >= parent->childrenCount())
    return;
  m_pItem = parent->childAt(target);
  if (!m_pModel || !m_pTreeView || !m_pTreeView->selectionModel())
    return;
  // This index serves only to find the parent's index, from which the model then supplies the
  // row's index for the selection.
  const QModelIndex own = m_pModel->newModelIndex(m_pItem, m_pItem->itemIndexInParent());
  const QModelIndex index = m_pModel->index(m_pItem->itemIndexInParent(), 0, m_pModel->parent(own));
  QItemSelectionModel* selection = m_pTreeView->selectionModel();
  // Listeners to the tree's selection must not react to a move made by the dialog. The view is
  // among those that hear nothing, so its viewport is repainted by hand at the end.
  const bool blocked = selection->blockSignals(true);
  selection->clearSelection();
  selection->select(index, QItemSelectionModel::Select);
  selection->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
  selection->blockSignals(blocked);
  m_pTreeView->viewport()->update();
}

void CVyDlgSheetViewRenameRenumber::OnNext()
{
  if (isNameNumberNotValid())
    return;
  // The write must come before initDialog(), which replaces the text of both fields with the
  // values of the item moved to.
  updateNameNumber(true);
  initDialog();
}

void CVyDlgSheetViewRenameRenumber::OnBack()
{
  if (isNameNumberNotValid())
    return;
  updateNameNumber(false);
  initDialog();
}

void CVyDlgSheetViewRenameRenumber::OnOk()
{
  if (isNameNumberNotValid())
    return;
  updateNameNumber(true);
  accept();
}

void CVyDlgSheetViewRenameRenumber::OnCancel() { reject(); }
