/*
 * Lets the user edit a list of folder paths and hands back the result only after OK. While the
 * dialog is open the list widget holds the working copy; m_locations keeps the list passed in
 * until OnOk rebuilds it from the rows. The Delete button follows the current row through
 * currentRowChanged, except where signals are blocked and the code sets things itself.
 */
#include "Sheetgroups/Palette/CVyDlgAddModelViewLocation.h"

#include <QCoreApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "Sheetgroups/Palette/CVyPaletteViewTabs.h"
#include "cvymessagebox.h"
#include "cvyqtdialogbuttonbox.h"

namespace
{
QString tr(const char* text) { return QCoreApplication::translate("CVyDlgAddModelViewLocation", text); }
} // namespace

CVyDlgAddModelViewLocation::CVyDlgAddModelViewLocation(QWidget* parent)
  : CVyDialog(parent, false, Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{}

CVyDlgAddModelViewLocation::CVyDlgAddModelViewLocation(QWidget* parent, const QStringList& locations)
  : CVyDlgAddModelViewLocation(parent)
{
  // The locations must be in place before createUi, which ends by filling the list from them.
  m_locations = locations;
  setObjectName(QStringLiteral("SSM_CVyDlgAddModelViewLocation"));
  setWindowTitle(tr("Model View"));
  createUi();
}

void CVyDlgAddModelViewLocation::createUi()
{
  auto* layout = new QVBoxLayout(this);
  m_pLabel = new QLabel(this);
  layout->addWidget(m_pLabel);
  auto* row = new QHBoxLayout();
  m_pListWidget = new QListWidget(this);
  row->addWidget(m_pListWidget, 1);
  auto* column = new QVBoxLayout();
  m_pAddBtn = new QPushButton(tr("&Add..."), this);
  m_pDeleteBtn = new QPushButton(tr("&Delete"), this);
  m_pPreview = new QWidget(this);
  m_pPreview->setFixedSize(160, 160);
  column->addWidget(m_pAddBtn);
  column->addWidget(m_pDeleteBtn);
  column->addWidget(m_pPreview);
  column->addStretch(1);
  row->addLayout(column);
  layout->addLayout(row, 1);
  auto* buttons =
    new CVyQtDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
  layout->addWidget(buttons);
  m_pOkBtn = buttons->button(QDialogButtonBox::Ok);
  QPushButton* cancel = buttons->button(QDialogButtonBox::Cancel);
  m_pHelpBtn = buttons->button(QDialogButtonBox::Help);
  connect(cancel, &QPushButton::clicked, this, [this] { OnCancel(); });
  connect(m_pDeleteBtn, &QPushButton::clicked, this, [this] { OnDeleteBtnClick(); });
  connect(m_pListWidget, &QListWidget::currentRowChanged, this,
          [this](int r) { OnListItemSelectionChanged(r); });
  // Delete starts disabled and is enabled by the row change that fillListWidget causes, so the
  // connection to currentRowChanged has to exist before that call. With no locations it stays
  // disabled.
  m_pDeleteBtn->setEnabled(false);
  setMinimumSize(490, 280);
  m_pPreview->hide();
  m_pLabel->setText(tr("Use the following model view locations:"));
  connect(m_pOkBtn, &QPushButton::clicked, this, [this] { OnOk(); });
  connect(m_pHelpBtn, &QPushButton::clicked, this, [this] { Help(); });
  connect(m_pAddBtn, &QPushButton::clicked, this, [this] { OnAddBtnClick(); });
  fillListWidget();
}

void CVyDlgAddModelViewLocation::fillListWidget()
{
  if (m_locations.isEmpty() || !m_pListWidget)
    return;
  m_pListWidget->clear();
  const bool blocked = m_pListWidget->blockSignals(true);
  for (const QString& location : m_locations)
    m_pListWidget->addItem(location);
  m_pListWidget->blockSignals(blocked);
  // Set after signals are restored, so that OnListItemSelectionChanged runs and enables Delete.
  // Three locations make row 2 current.
  m_pListWidget->setCurrentRow(m_pListWidget->count() - 1);
}

void CVyDlgAddModelViewLocation::OnAddBtnClick()
{
  const QString start = m_pListWidget->count() > 0 && m_pListWidget->currentItem()
                          ? m_pListWidget->currentItem()->text()
                          : CVyPaletteViewTabs::lastModelViewLocation();
  const QString folder = CVyPaletteViewTabs::chooseLocationFolder(start);
  if (folder.isEmpty())
    return;
  // Converted before the comparison because rows are compared as plain text, letter case included,
  // and the converted form is also what gets stored.
  const QString text = QDir::toNativeSeparators(folder);
  for (int i = 0; i < m_pListWidget->count(); ++i)
    if (m_pListWidget->item(i)->text() == text) {
      CVyMessageBox::warning(nullptr, QString(), tr("This location already exists."));
      return;
    }
  m_pListWidget->addItem(text);
  m_pListWidget->setCurrentRow(m_pListWidget->count() - 1);
}

void CVyDlgAddModelViewLocation::OnDeleteBtnClick()
{
  const int row = m_pListWidget->currentRow();
  if (row < 0)
    return;
  m_pListWidget->setUpdatesEnabled(false);
  // Taking the current row out moves the current row; blocking the signals keeps the handler from
  // seeing that intermediate state.
  const bool blocked = m_pListWidget->blockSignals(true);
  // takeItem gives up the list's ownership of the item, so it is deleted here.
  delete m_pListWidget->takeItem(row);
  m_pListWidget->setUpdatesEnabled(true);
  m_pListWidget->blockSignals(blocked);
  // The handler did not hear that the last row went, so Delete is disabled by hand.
  if (m_pListWidget->count() == 0) {
    m_pDeleteBtn->setEnabled(false);
    return;
  }
  // The row that moved up takes the place of the deleted one, or the new last row if the end was
  // deleted. Of three rows, deleting row 0 leaves row 0 current, and deleting row 2 leaves row 1.
  m_pListWidget->setCurrentRow(row < m_pListWidget->count() ? row : m_pListWidget->count() - 1);
}

void CVyDlgAddModelViewLocation::OnListItemSelectionChanged(int row) { m_pDeleteBtn->setEnabled(row != -1); }

// The only place that changes the result after construction, so after Cancel
// getModelViewAddedLocations still returns the list passed in.
void CVyDlgAddModelViewLocation::OnOk()
{
  m_locations.clear();
  for (int i = 0; i < m_pListWidget->count(); ++i)
    m_locations << m_pListWidget->item(i)->text();
  accept();
}

void CVyDlgAddModelViewLocation::OnCancel() { reject(); }
