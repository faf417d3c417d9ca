#include "docking/cvydlglayoutmovecopy.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>

#include "DbLayout.h"
#include "cvyplotsettingsbase.h"
#include "cvyplotsettingsmanager.h"
#include "cvyqtdialogbuttonbox.h"
#include "docking/cvysheettaborder.h"
#include "documents/cvydocumentimpl.h"

namespace
{
bool printConfigurationMode()
{
  return CVyPlotSettingsBase::defaultStorageType() == CVyPlotSettingsBase::kStoragePrintConfigurations;
}

QString layoutName(const OdDbObjectId& id)
{
  OdDbLayoutPtr layout = OdDbLayout::cast(id.openObject());
  return layout ? QString::fromStdWString(layout->getLayoutName().c_str()) : QString();
}
} // namespace

void Ui_CVyDlgLayoutMoveCopyUI::setupUi(CVyDialog* dialog)
{
  if (dialog->objectName().isEmpty())
    dialog->setObjectName(QStringLiteral("CVyDlgLayoutMoveCopyUI"));
  dialog->resize(357, 280);
  dialog->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  gridLayout = new QGridLayout(dialog);
  gridLayout->setObjectName(QStringLiteral("gridLayout"));
  gridLayout->setSpacing(6);
  gridLayout->setContentsMargins(11, 11, 11, 11);
  buttonBox = new CVyQtDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Vertical, dialog);
  buttonBox->setObjectName(QStringLiteral("buttonBox"));
  gridLayout->addWidget(buttonBox, 0, 1, 3, 1);
  label_2 = new QLabel(dialog);
  label_2->setObjectName(QStringLiteral("label_2"));
  gridLayout->addWidget(label_2, 1, 0);
  listWidget = new QListWidget(dialog);
  listWidget->setObjectName(QStringLiteral("listWidget"));
  gridLayout->addWidget(listWidget, 2, 0);
  checkBox = new QCheckBox(dialog);
  checkBox->setObjectName(QStringLiteral("checkBox"));
  gridLayout->addWidget(checkBox, 3, 0);
  cbCopyActiveCfg = new QCheckBox(dialog);
  cbCopyActiveCfg->setObjectName(QStringLiteral("cbCopyActiveCfg"));
  gridLayout->addWidget(cbCopyActiveCfg, 4, 0);
  label = new QLabel(dialog);
  label->setObjectName(QStringLiteral("label"));
  gridLayout->addWidget(label, 5, 0);
  retranslateUi(dialog);
}

void Ui_CVyDlgLayoutMoveCopyUI::retranslateUi(CVyDialog* dialog)
{
  dialog->setWindowTitle(QCoreApplication::translate("CVyDlgLayoutMoveCopyUI", "Move/Copy"));
  label_2->setText(
    QCoreApplication::translate("CVyDlgLayoutMoveCopyUI", "Move or copy sheets before this sheet:"));
  checkBox->setText(QCoreApplication::translate("CVyDlgLayoutMoveCopyUI", "Copy sheet"));
  cbCopyActiveCfg->setText(
    QCoreApplication::translate("CVyDlgLayoutMoveCopyUI", "Copy active print configuration"));
  label->setText(QString());
}

CVyDlgLayoutMoveCopy::CVyDlgLayoutMoveCopy(CVyDocumentImpl* document, const QList<OdDbObjectId>& sheets,
                                           QWidget* parent)
  : CVyDialog(parent, true, Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
    m_document(document), m_sheets(sheets)
{
  m_ui.setupUi(this);
  connect(m_ui.buttonBox, &QDialogButtonBox::accepted, this, &CVyDlgLayoutMoveCopy::on_buttonBox_accepted);
  connect(m_ui.buttonBox, &QDialogButtonBox::rejected, this, &CVyDlgLayoutMoveCopy::on_buttonBox_rejected);

  // The sheets in the order of the tabs, whose own rule settles equal tab orders.
  OdDbDatabase* database = m_document ? m_document->GetVyDatabase() : nullptr;
  for (const auto& tab : VySheetTabOrder(database))
    if (tab.first > 0)
      m_ui.listWidget->addItem(layoutName(tab.second));

  m_ui.cbCopyActiveCfg->hide();
  if (printConfigurationMode()) {
    m_ui.cbCopyActiveCfg->show();
    m_ui.cbCopyActiveCfg->setEnabled(false);
    m_ui.cbCopyActiveCfg->setChecked(false);
    connect(m_ui.checkBox, &QCheckBox::toggled, this, &CVyDlgLayoutMoveCopy::on_CopyCheckbox_clicked);
  }
  m_ui.listWidget->addItem(QCoreApplication::translate("CVyDialog", "(move to end)"));
  m_ui.listWidget->setCurrentRow(0);
  setAttribute(Qt::WA_QuitOnClose, false);
  m_ui.listWidget->setFocus(Qt::OtherFocusReason);
}

CVyDlgLayoutMoveCopy::~CVyDlgLayoutMoveCopy() = default;

bool CVyDlgLayoutMoveCopy::isCreateCopy() const { return m_ui.checkBox->checkState() == Qt::Checked; }

int CVyDlgLayoutMoveCopy::getSelected() const { return m_ui.listWidget->currentRow(); }

QList<bool> CVyDlgLayoutMoveCopy::getIsCopyActiveCfg() const
{
  const bool offered =
    printConfigurationMode() && m_ui.cbCopyActiveCfg->isEnabled() && m_ui.cbCopyActiveCfg->isChecked();
  QList<bool> flags;
  for (const OdDbObjectId& id : m_sheets) {
    const QString name = layoutName(id);
    flags << (offered && !name.isEmpty() && m_configurations.value(name, false));
  }
  return flags;
}

void CVyDlgLayoutMoveCopy::on_buttonBox_accepted() { accept(); }

void CVyDlgLayoutMoveCopy::on_buttonBox_rejected() { reject(); }

void CVyDlgLayoutMoveCopy::on_CopyCheckbox_clicked(bool checked)
{
  if (!printConfigurationMode())
    return;
  m_ui.cbCopyActiveCfg->setEnabled(false);
  m_configurations.clear();
  CVyPlotSettingsManager* manager = CVyPlotSettingsManager::GetManager();
  const OdDbDatabase* database = m_document ? m_document->GetVyDatabase() : nullptr;
  for (const OdDbObjectId& id : m_sheets) {
    OdDbLayoutPtr layout = OdDbLayout::cast(id.openObject());
    if (!layout)
      continue;
    const QString name = QString::fromStdWString(layout->getLayoutName().c_str());
    m_configurations[name] = false;
    const QString assigned = manager ? manager->GetActiveConfigurationName(id) : QString();
    if (!checked || assigned.isEmpty())
      continue;
    for (const CVyPlotSettings& settings : CVyPlotSettingsBase::availablePlotSettings(false, database)) {
      if (!settings.isModel()) {
        m_ui.cbCopyActiveCfg->setEnabled(true);
        m_configurations[name] = true;
        break;
      }
    }
  }
}
