/*
 * Runs the dialog that adds a source folder to the data source settings or edits one already
 * there. setupUi builds the controls, fills them from the settings and only then connects the
 * signals, so filling triggers no handler. Nothing is written to the settings until OnOk has
 * checked the folder; it then stores the folder record, remembers the options and closes the
 * dialog. Cancelling therefore has nothing to undo.
 */
#include "Dataextract/Wizard/cvydlgaddfolderoptions.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QPushButton>
#include <QWidget>

#include "Dataextract/Wizard/cvydatasourcepage.h"
#include "Dataextract/Wizard/cvydlgdataextraction.h"
#include "cvymessagebox.h"
#include "sharedui/cvyuicheckbox.h"
#include "sharedui/cvyuihorizontallayout.h"
#include "sharedui/cvyuilabel.h"
#include "sharedui/cvyuipushbutton.h"
#include "sharedui/cvyuitextedit.h"
#include "sharedui/cvyuiverticallayout.h"

using namespace VyUIKit;

namespace
{
// Free functions have no class context for translation, so the context is named here; it must
// match the one in the translation files or the English text is shown.
QString tr(const char* text) { return QCoreApplication::translate("CVyDlgAddFolderOptions", text); }
} // namespace

// Keeps an object name that was set before. The empty title lasts only until createLayouts sets
// the real one.
void Ui_VyDlgAddFolderOptions::setupUi(CVyDlgAddFolderOptions* dialog)
{
  if (dialog->objectName().isEmpty())
    dialog->setObjectName(QStringLiteral("VyDlgAddFolderOptions"));
  dialog->setWindowTitle(QString());
}

// The page and the settings are borrowed: the dialog writes through the settings pointer but does
// not delete either. The folder is the path of the record to edit and serves as the key to find
// it, so it stays as given even when the user picks another folder.
CVyDlgAddFolderOptions::CVyDlgAddFolderOptions(CVyDataSourcePage* page, CVyDataSourceSettings* settings,
                                               const QString& folder, bool edit)
  : m_pPage(page), m_pSettings(settings), m_folder(folder), m_edit(edit)
{}

CVyDlgAddFolderOptions::~CVyDlgAddFolderOptions() = default;

void CVyDlgAddFolderOptions::setupUi()
{
  // The controls exist only after createLayouts, so the connections below must come after it.
  m_ui.setupUi(this);
  createLayouts();
  m_pOk->clicked().connect([this](bool) { OnOk(); });
  m_pCancel->clicked().connect([this](bool) { OnCancel(); });
  m_pHelp->clicked().connect([this](bool) { OnHelp(); });
  m_pBrowse->clicked().connect([this](bool) { OnBrowse(); });
  m_pUsePattern->stateChanged().connect([this](int) { OnWildCardCBClicked(); });
}

void CVyDlgAddFolderOptions::createLayouts()
{
  setWindowTitle(tr("Add Folder Options"));
  CVyUIVerticalLayout* layout = GetLayout();
  // Equal minimum and maximum sizes keep the layout at 510 by 240.
  layout->setMinimumSize(QSize(510, 240));
  layout->setMaximumSize(QSize(510, 240));
  if (auto* window = qobject_cast<QWidget*>(getHandle()))
    window->setMinimumSize(510, 240);

  auto* column = new CVyUIVerticalLayout;
  column->setObjectName(QStringLiteral("verticalLayout"));
  column->setContentsMargins(10, 10, 10, 10);
  column->setSpacing(6);
  auto* folderLabel = new CVyUILabel;
  folderLabel->setText(tr("Folder:"));
  folderLabel->setTextAlignment(CVyUIBaseView::kAlignLeft);
  column->addView(folderLabel);

  auto* folderRow = new CVyUIHorizontalLayout;
  m_pFolder = new CVyUITextEdit(CVyUIBaseView::kWidthMedium);
  m_pFolder->setObjectName(QStringLiteral("folder"));
  // The path cannot be typed; it comes from the settings or from Browse.
  m_pFolder->setReadOnly(true);
  m_pFolder->setMinimumWidth(250);
  m_pFolder->setMaximumHeight(21);
  folderRow->addView(m_pFolder, 1);
  m_pBrowse = new CVyUIPushButton;
  m_pBrowse->setObjectName(QStringLiteral("browse"));
  m_pBrowse->setText(QStringLiteral("..."));
  m_pBrowse->setMinimumWidth(35);
  m_pBrowse->setMaximumWidth(35);
  m_pBrowse->setMinimumHeight(30);
  m_pBrowse->setMaximumHeight(30);
  folderRow->addView(m_pBrowse);
  column->addView(folderRow);

  auto* heading = new CVyUIVerticalLayout;
  heading->setBorderWidth(0, 0, 0, 1);
  auto* title = new CVyUILabel;
  title->setText(tr("Settings"));
  title->setBoldText(true);
  title->setTextAlignment(CVyUIBaseView::kAlignLeft);
  heading->addView(title);
  column->addView(heading);

  // Appends to the column as it creates, so the order of the calls below is the order on screen.
  const auto box = [column](const char* name, const QString& text) {
    auto* view = new CVyUICheckBox;
    view->setObjectName(QLatin1String(name));
    view->setText(text);
    column->addView(view);
    return view;
  };
  m_pAutoInclude =
    box("autoInclude", tr("&Automatically include new drawings added in this folder to the data extraction"));
  m_pSubfolders = box("subfolders", tr("Include &subfolders"));
  m_pUsePattern = box("usePattern", tr("Utilize &wild-card characters to select drawings"));

  auto* indent = new CVyUIVerticalLayout;
  // The left margin of 20 sets the pattern field in under the check box that enables it.
  indent->setContentsMargins(20, 0, 0, 0);
  m_pPattern = new CVyUITextEdit(CVyUIBaseView::kWidthMedium);
  m_pPattern->setObjectName(QStringLiteral("pattern"));
  m_pPattern->setMaximumWidth(200);
  m_pPattern->setMaximumHeight(21);
  indent->addView(m_pPattern);
  column->addView(indent);

  auto* row = new CVyUIHorizontalLayout;
  // An empty label with stretch takes the spare width and pushes the buttons to the right.
  row->addView(new CVyUILabel, 1);
  m_pOk = new CVyUIPushButton;
  m_pOk->setObjectName(QStringLiteral("ok"));
  m_pOk->setText(QStringLiteral("&OK"));
  m_pCancel = new CVyUIPushButton;
  m_pCancel->setObjectName(QStringLiteral("cancel"));
  m_pCancel->setText(tr("&Cancel"));
  m_pHelp = new CVyUIPushButton;
  m_pHelp->setText(tr("&Help"));
  // The three buttons share one minimum width, taken from the Cancel text in its real font plus
  // 18: a text 40 wide gives 58. Without a QPushButton behind the handle the width stays 0 and
  // sets no minimum.
  int width = 0;
  if (auto* cancel = qobject_cast<QPushButton*>(m_pCancel->getHandle()))
    width = QFontMetrics(cancel->font()).boundingRect(cancel->text()).width() + 18;
  for (CVyUIPushButton* button : {m_pOk, m_pCancel, m_pHelp}) {
    button->setMaximumHeight(25);
    button->setMinimumWidth(width);
    row->addView(button);
  }
  column->addView(row);
  layout->addView(column, 1);
  // Has to come last, since it writes into the controls created above.
  initFolderDialog();
}

// Adding starts from the options remembered at the last OK. Editing starts from the first record
// whose path equals m_folder, case included; if none matches, the controls stay as they were
// created. Without settings, a default record stands in.
void CVyDlgAddFolderOptions::initFolderDialog()
{
  const CVyDataSourceSettings defaults;
  const CVyDataSourceSettings& record = m_pSettings ? *m_pSettings : defaults;
  if (!m_edit) {
    m_pFolder->setText(record.lastFolder.toQString());
    m_pAutoInclude->setChecked(record.lastAutoInclude);
    m_pSubfolders->setChecked(record.lastIncludeSubfolders);
    m_pUsePattern->setChecked(record.lastUseWildcard);
    m_pPattern->setText(record.lastWildcard.toQString());
  } else {
    for (const CVyFolderSettings& folder : record.folders)
      if (folder.folderPath.toQString() == m_folder) {
        m_pFolder->setText(folder.folderPath.toQString());
        m_pAutoInclude->setChecked(folder.autoInclude);
        m_pSubfolders->setChecked(folder.includeSubfolders);
        m_pUsePattern->setChecked(folder.useWildcard);
        m_pPattern->setText(folder.wildcard.toQString());
        break;
      }
  }
  // stateChanged is not connected yet at this point, so the field has to be matched to the check
  // box by hand.
  m_pPattern->setEnabled(m_pUsePattern->isChecked());
}

// Disabling the field keeps its text, so switching the box off and on again does not lose the
// pattern.
void CVyDlgAddFolderOptions::OnWildCardCBClicked() { m_pPattern->setEnabled(m_pUsePattern->isChecked()); }

// Browsing starts in the directory shared by the wizard's runs. The field changes only when the
// page reports that a folder was chosen.
void CVyDlgAddFolderOptions::OnBrowse()
{
  if (!m_pPage)
    return;
  CVyString folder;
  if (m_pPage->getDwgFolderPath(folder, CVyDataSourcePage::m_strInitialDir))
    m_pFolder->setText(folder.toQString());
}

// A refused folder leaves the dialog open with its entries intact. The path is trimmed once at the
// top, so the check, the folder record and the remembered path all use the same text.
void CVyDlgAddFolderOptions::OnOk()
{
  const QString folder = m_pFolder->text().trimmed();
  // A folder that is not there would be scanned as whatever an empty or stale path names.
  if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
    CVyMessageBox::warning(qobject_cast<QWidget*>(getHandle()), tr("Data Extraction - Folder"),
                           folder.isEmpty() ? tr("Specify a folder.")
                                            : tr("The folder %1 does not exist.").arg(folder));
    return;
  }
  setFolderSetting(CVyString(folder));
  // The options are remembered after an edit too, so the next Add Folder starts from whichever
  // folder was confirmed last. The pattern is kept even while its box is off.
  if (m_pSettings) {
    m_pSettings->lastFolder = CVyString(folder);
    m_pSettings->lastAutoInclude = m_pAutoInclude->isChecked();
    m_pSettings->lastIncludeSubfolders = m_pSubfolders->isChecked();
    m_pSettings->lastUseWildcard = m_pUsePattern->isChecked();
    m_pSettings->lastWildcard = CVyString(m_pPattern->text());
  }
  accept();
}

// When editing, the old record is overwritten at its own position, which keeps the list order:
// changing B to X in A, B, C gives A, X, C. When adding, or when the edited path is no longer in
// the list, the record goes to the end.
void CVyDlgAddFolderOptions::setFolderSetting(const CVyString& folder)
{
  if (!m_pSettings)
    return;
  CVyFolderSettings record;
  record.autoInclude = m_pAutoInclude->isChecked();
  record.includeSubfolders = m_pSubfolders->isChecked();
  record.useWildcard = m_pUsePattern->isChecked();
  record.wildcard = CVyString(m_pPattern->text());
  record.folderPath = folder;
  if (m_edit)
    for (CVyFolderSettings& old : m_pSettings->folders)
      if (old.folderPath.toQString() == m_folder) {
        old = record;
        return;
      }
  m_pSettings->folders.push_back(record);
}

void CVyDlgAddFolderOptions::OnCancel() { reject(); }

void CVyDlgAddFolderOptions::OnHelp() { openHelp(); }
