#include "docking/cvydlglayoutrename.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QSpacerItem>

#include "DbLayout.h"
#include "actionrecorder/cvyactionrecorderimpl.h"
#include "cvyaccessors.h"
#include "cvylayoutcontrol.h"
#include "cvyplotsettingsbase.h"
#include "cvyplotsettingsmanager.h"
#include "cvyqtdialogbuttonbox.h"
#include "documents/cvydocumentimpl.h"

namespace
{
bool printConfigurationMode()
{
  return CVyPlotSettingsBase::defaultStorageType() == CVyPlotSettingsBase::kStoragePrintConfigurations;
}

CVyDatabase* activeDatabase()
{
  CVyDocument* document = ACTIVE_DOCUMENT();
  return document ? document->GetVyDatabase() : nullptr;
}

// Whether the sheet of the active drawing has a print configuration of its own.
bool hasActiveConfiguration(const CVyString& name)
{
  CVyPlotSettingsManager* manager = CVyPlotSettingsManager::GetManager();
  CVyDatabase* database = activeDatabase();
  if (!manager || !database)
    return false;
  return !manager->GetActiveConfigurationName(database->findLayoutNamed(name.toOdString())).isEmpty();
}

CVyActionRecorderImpl* detailedRecorder()
{
  auto* document = dynamic_cast<CVyDocumentImpl*>(ACTIVE_DOCUMENT());
  CVyActionRecorderImpl* recorder = document ? document->GetActionRecorder() : nullptr;
  return recorder && recorder->IsRecording() && recorder->IsDetailedMode() ? recorder : nullptr;
}
} // namespace

void Ui_CVyDlgLayoutRename::setupUi(CVyDialog* dialog)
{
  if (dialog->objectName().isEmpty())
    dialog->setObjectName(QStringLiteral("CVyDlgLayoutRename"));
  dialog->setModal(true);
  dialog->resize(510, 78);
  dialog->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  gridLayout = new QGridLayout(dialog);
  gridLayout->setObjectName(QStringLiteral("gridLayout"));
  gridLayout->setSpacing(6);
  gridLayout->setContentsMargins(11, 11, 11, 11);
  label = new QLabel(dialog);
  label->setObjectName(QStringLiteral("label"));
  gridLayout->addWidget(label, 0, 0);
  layoutName = new QLineEdit(dialog);
  layoutName->setObjectName(QStringLiteral("layoutName"));
  gridLayout->addWidget(layoutName, 0, 1);
  spacer = new QSpacerItem(5, 20, QSizePolicy::Fixed, QSizePolicy::Minimum);
  gridLayout->addItem(spacer, 0, 2);
  buttonBox = new CVyQtDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Vertical, dialog);
  buttonBox->setObjectName(QStringLiteral("buttonBox"));
  gridLayout->addWidget(buttonBox, 0, 3, 2, 1);
  cbCopyActivePrintCfg = new QCheckBox(dialog);
  cbCopyActivePrintCfg->setObjectName(QStringLiteral("cbCopyActivePrintCfg"));
  cbCopyActivePrintCfg->setChecked(true);
  gridLayout->addWidget(cbCopyActivePrintCfg, 1, 0, 1, 2);
  retranslateUi(dialog);
}

void Ui_CVyDlgLayoutRename::retranslateUi(CVyDialog* dialog)
{
  dialog->setWindowTitle(QCoreApplication::translate("CVyDlgLayoutRename", "Rename Sheet"));
  label->setText(QCoreApplication::translate("CVyDlgLayoutRename", "Name:"));
  cbCopyActivePrintCfg->setText(
    QCoreApplication::translate("CVyDlgLayoutRename", "Copy active print configuration"));
}

CVyDlgLayoutRename::CVyDlgLayoutRename(const CVyString& name, QWidget* parent)
  : CVyDialog(parent, true, Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
  m_ui.setupUi(this);
  connect(m_ui.buttonBox, &QDialogButtonBox::accepted, this, &CVyDlgLayoutRename::on_buttonBox_accepted);
  connect(m_ui.buttonBox, &QDialogButtonBox::rejected, this, &CVyDlgLayoutRename::on_buttonBox_rejected);
  m_ui.cbCopyActivePrintCfg->setVisible(printConfigurationMode() && hasActiveConfiguration(name));
  m_oldName = name;
  SetLayoutName(name);
  setAttribute(Qt::WA_QuitOnClose, false);
}

CVyDlgLayoutRename::~CVyDlgLayoutRename() = default;

void CVyDlgLayoutRename::SetLayoutName(const CVyString& name)
{
  m_ui.layoutName->setText(name.toQString());
  m_ui.layoutName->selectAll();
}

CVyString CVyDlgLayoutRename::GetLayoutName() const { return CVyString(m_ui.layoutName->text()); }

void CVyDlgLayoutRename::on_buttonBox_accepted()
{
  const CVyString oldName = m_oldName;
  const CVyString newName = GetLayoutName();
  std::vector<CVyCustomActionData> recorded;
  if (detailedRecorder())
    recorded = {CVyCustomActionData{oldName.toQString()}, CVyCustomActionData{newName.toQString()}};
  CVyDatabase* database = activeDatabase();
  // The switch holds the box's state for this rename only: whatever way the rename ends, it goes
  // back to carrying the configuration along.
  CVyPlotSettingsManager* manager = CVyPlotSettingsManager::GetManager();
  struct SwitchRestore
  {
    CVyPlotSettingsManager* manager;
    ~SwitchRestore()
    {
      if (manager)
        manager->SetRenameKeepsActiveConfiguration(true);
    }
  } restore{manager};
  if (manager)
    manager->SetRenameKeepsActiveConfiguration(m_ui.cbCopyActivePrintCfg->isChecked());
  if (newName.toQString() == oldName.toQString()) {
    accept();
    return;
  }
  if (!CVyLayoutControl::Rename(database, oldName, newName))
    return;
  if (CVyActionRecorderImpl* recorder = detailedRecorder())
    recorder->OnCustomAction(kRenameAction, recorded);
  accept();
}

void CVyDlgLayoutRename::on_buttonBox_rejected() { reject(); }

CVyLayoutRenameControl::CVyLayoutRenameControl(int tabIndex, QWidget* parent)
  : QLineEdit(parent), m_tabIndex(tabIndex)
{
  setAttribute(Qt::WA_DeleteOnClose, true);
  setObjectName(QStringLiteral("CVyLayoutRenameControl"));
  setMaxLength(255);
  connect(this, &QLineEdit::textChanged, this, &CVyLayoutRenameControl::onTextChanged);
}

CVyLayoutRenameControl::~CVyLayoutRenameControl() = default;

void CVyLayoutRenameControl::setText(const QString& text)
{
  m_currentName = CVyString(text);
  QLineEdit::setText(text);
}

void CVyLayoutRenameControl::close()
{
  m_closing = true;
  QLineEdit::close();
}

bool CVyLayoutRenameControl::renameSheet()
{
  // A message box of the rename takes the focus: that loss must not start a second rename.
  const bool wasClosing = m_closing;
  m_closing = true;
  bool renamed = false;
  const QString typed = text();
  if (typed == m_currentName.toQString()) {
    renamed = true;
  } else if (CVyDatabase* database = activeDatabase()) {
    if (CVyLayoutControl::Rename(database, m_currentName, CVyString(typed))) {
      m_currentName = CVyString(typed);
      QLineEdit::setText(typed);
      renamed = true;
    }
  }
  m_closing = wasClosing;
  return renamed;
}

void CVyLayoutRenameControl::keyPressEvent(QKeyEvent* event)
{
  switch (event->key()) {
  case Qt::Key_Return:
  case Qt::Key_Enter:
    if (renameSheet())
      close();
    return;
  case Qt::Key_Escape:
    close();
    return;
  default:
    QLineEdit::keyPressEvent(event);
  }
}

void CVyLayoutRenameControl::focusOutEvent(QFocusEvent* event)
{
  QLineEdit::focusOutEvent(event);
  if (m_closing)
    return;
  renameSheet();
  close();
}

void CVyLayoutRenameControl::contextMenuEvent(QContextMenuEvent* event)
{
  const bool wasClosing = m_closing;
  m_closing = true;
  QLineEdit::contextMenuEvent(event);
  m_closing = wasClosing;
}

void CVyLayoutRenameControl::onTextChanged(const QString& text) { emit textChanged(text, m_tabIndex); }
