/*
 * Asks for the name under which a workspace is to be saved. The Ui class lays out the widgets; the
 * dialog then offers the existing workspaces, puts the current one in the field and sends each
 * click on Save through a check. The dialog is accepted only for a new, valid name or after the
 * user agrees to replace a workspace. The caller then fetches the name with getNewWSpaceName.
 */
#include "customisation/cvydlgnewworkspace.h"

#include <memory>

#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>

#include "DbHostAppServices.h"
#include "cvyaccessors.h"
#include "cvyqtdialogbuttonbox.h"
#include "cvysystemservices.h"
#include "cvyui.h"

namespace
{
QString tr(const char* text) { return QCoreApplication::translate("CVyDlgNewWorkspace", text); }

constexpr unsigned kOk = 0x00;
constexpr unsigned kOkCancel = 0x01;
constexpr unsigned kWarning = 0x30;
constexpr int kAnswerOk = 1;

int ask(const QString& text, unsigned style)
{
  // Without the hub the answer is 2, which is not kAnswerOk, so a question that cannot be shown
  // counts as refused.
  CVySystemServices* hub = GetVySystemServices();
  if (!hub)
    return 2;
  OdDbHostAppServices* host = hub->GetHostAppServices();
  const CVyString caption = host ? CVyString(host->program()) : CVyString();
  return hub->MessageBox(CVyString(text), caption, style);
}
} // namespace

void Ui_CVyDlgNewWorkspace::setupUi(QDialog* dialog)
{
  if (dialog->objectName().isEmpty())
    dialog->setObjectName(QStringLiteral("CVyDlgNewWorkspace"));
  dialog->resize(382, 70);
  // The height is capped at its starting value, so the dialog can grow only in width.
  dialog->setMaximumSize(QWIDGETSIZE_MAX, 70);
  dialog->setModal(true);
  gridLayout = new QGridLayout(dialog);
  gridLayout->setObjectName(QStringLiteral("gridLayout"));
  gridLayout->setSpacing(6);
  gridLayout->setContentsMargins(11, 11, 11, 11);
  label = new QLabel(dialog);
  label->setObjectName(QStringLiteral("label"));
  gridLayout->addWidget(label, 0, 0);
  newWorkspaceName = new QComboBox(dialog);
  newWorkspaceName->setObjectName(QStringLiteral("newWorkspaceName"));
  newWorkspaceName->setEditable(true);
  newWorkspaceName->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLength);
  gridLayout->addWidget(newWorkspaceName, 0, 1);
  buttonBox = new CVyQtDialogButtonBox(dialog);
  buttonBox->setObjectName(QStringLiteral("buttonBox"));
  buttonBox->setOrientation(Qt::Vertical);
  buttonBox->setStandardButtons(QDialogButtonBox::Save | QDialogButtonBox::Cancel);
  // The buttons take both rows of the third column; the spacer fills the second row under the
  // label and the name.
  gridLayout->addWidget(buttonBox, 0, 2, 2, 1);
  gridLayout->addItem(new QSpacerItem(280, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 1, 0, 1, 2);
  gridLayout->setColumnStretch(1, 1);
  // The label's text is set there, so the label has to exist by now.
  retranslateUi(dialog);
}

void Ui_CVyDlgNewWorkspace::retranslateUi(QDialog* dialog)
{
  dialog->setWindowTitle(tr("Save workspace"));
  label->setText(tr("Name:"));
}

CVyDlgNewWorkspace::CVyDlgNewWorkspace(QWidget* parent)
  : CVyDialog(parent, true, Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
  m_ui.setupUi(this);
  // Closing it never ends the program, even as the last window shown.
  setAttribute(Qt::WA_QuitOnClose, false);
  if (QPushButton* save = saveButton())
    save->setIcon(QIcon(QStringLiteral(":/images/LayerStateManager/save.png")));
  CVySystemServices* hub = GetVySystemServices();
  CVyUI* ui = hub ? hub->GetVyUI() : nullptr;
  if (ui) {
    CVyUIWorkspace* startUp = ui->GetStartUpWorkspace();
    // The iterator belongs to this code and is freed with the unique_ptr; a null one skips the
    // loop.
    std::unique_ptr<CVyUIIterator> workspaces(ui->CreateWorkspaceIterator());
    for (; workspaces && !workspaces->Done(); workspaces->Next()) {
      auto* workspace = static_cast<CVyUIWorkspace*>(workspaces->GetItem());
      // The start-up workspace is not offered as a name to replace.
      if (workspace && workspace != startUp)
        m_ui.newWorkspaceName->addItem(workspace->GetName().toQString());
    }
  }
  // Adding the first item to an empty combo box selects it. Without this reset its name would
  // stand in the field when there is no current workspace.
  m_ui.newWorkspaceName->setCurrentIndex(-1);
  if (CVyUIWorkspace* current = ui ? ui->GetCurrentWorkspace() : nullptr) {
    m_ui.newWorkspaceName->setEditText(current->GetName().toQString());
    if (QLineEdit* edit = m_ui.newWorkspaceName->lineEdit())
      edit->selectAll();
  }
  // Save leads to the check and not straight to accept, so a refused name keeps the dialog open.
  if (QPushButton* save = saveButton())
    connect(save, &QPushButton::clicked, this, &CVyDlgNewWorkspace::on_buttonBox_saved);
  connect(m_ui.buttonBox, &QDialogButtonBox::rejected, this, &CVyDlgNewWorkspace::on_buttonBox_rejected);
}

CVyDlgNewWorkspace::~CVyDlgNewWorkspace() = default;

QPushButton* CVyDlgNewWorkspace::saveButton() const { return m_ui.buttonBox->button(QDialogButtonBox::Save); }

// Trimmed in the same way as in the check on saving, so the caller gets exactly the name that was
// judged.
CVyString CVyDlgNewWorkspace::getNewWSpaceName() const
{
  return CVyString(m_ui.newWorkspaceName->currentText().trimmed());
}

void CVyDlgNewWorkspace::on_buttonBox_rejected() { reject(); }

void CVyDlgNewWorkspace::on_buttonBox_saved()
{
  // The name is judged as it will be saved: without the blanks around it.
  const QString name = m_ui.newWorkspaceName->currentText().trimmed();
  CVySystemServices* hub = GetVySystemServices();
  CVyUI* ui = hub ? hub->GetVyUI() : nullptr;
  // An empty name is not looked up; it goes on to the character test and is refused there.
  CVyUIWorkspace* existing = ui && !name.isEmpty() ? ui->GetWorkspace(CVyString(name)) : nullptr;
  if (existing) {
    // The stored spelling of the workspace found is compared, without regard to case, and shown in
    // the message.
    const QString held = existing->GetName().toQString();
    if (held.compare(tr("Classic Default"), Qt::CaseInsensitive) == 0 ||
        held.compare(tr("Classic"), Qt::CaseInsensitive) == 0) {
      ask(tr("The workspace name \"%1\" is reserved. Please use another name.").arg(held), kOk | kWarning);
      return;
    }
    if (ask(tr("The workspace name \"%1\" is already exists.\nDo you want to replace it?").arg(name),
            kOkCancel | kWarning) == kAnswerOk)
      accept();
    // A declined replacement leaves the dialog open for another name. A name already in use does
    // not reach the character test.
    return;
  }
  static const QString forbidden = QStringLiteral("\\<>/?\":;*|,=`");
  // One forbidden character is enough: A/B is refused, A-B is accepted.
  bool valid = !name.isEmpty();
  for (const QChar c : name)
    valid = valid && !forbidden.contains(c);
  if (valid) {
    accept();
    return;
  }
  ask(tr("The following characters are not valid in workspace names: &lt;&gt;/\\&quot;:;?*|,=`"), kOk);
}
