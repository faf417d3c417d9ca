/*
 * Offers the layouts of one drawing file and hands back a file and layout pair. A path gets into
 * the file field from the constructor, the browse button or the keyboard, and fillListWidget then
 * loads that drawing and lists its usable layouts. m_listFile records which path the list was
 * filled for. OnOk compares it with the field, so a layout is accepted only from a list built for
 * the path now in the field. The results are meant to be read once the dialog has been accepted.
 */
#include "Sheetgroups/Dialogs/CVyDlgSelectSheetCreationTemplate.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "DbDictionary.h"
#include "DbLayout.h"
#include "Sheetgroups/Dialogs/CVySheetGroupDlgUtils.h"
#include "Sheetgroups/Publish/CVySheetSetPublishList.h"
#include "Sheetgroups/include/csheetgroupshelper.h"
#include "cvyaccessors.h"
#include "cvymessagebox.h"
#include "cvyqtdialogbuttonbox.h"
#include "cvysheetgroupinterface.h"

namespace
{
QString qs(const OdString& s) { return QString::fromStdWString(s.str()); }
} // namespace

// The field has to be set before fillListWidget, which reads the path from it and not from
// m_fileName. With an empty file name the list stays empty until the user browses or types a path.
CVyDlgSelectSheetCreationTemplate::CVyDlgSelectSheetCreationTemplate(QWidget* parent, const QString& fileName,
                                                                     const QString& layoutName)
  : CVyDialog(parent, true, Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
    m_fileName(fileName), m_layoutName(layoutName)
{
  setObjectName(QStringLiteral("SSM_CVyDlgSelectSheetCreationTemplate"));
  setWindowTitle(tr("Select Sheet as Drawing Sheet Template"));
  setMinimumSize(490, 310);
  createUi();
  if (!fileName.isEmpty()) {
    m_fileField->setText(fileName);
    fillListWidget();
  }
  if (!layoutName.isEmpty() && m_list->count() > 0) {
    const QList<QListWidgetItem*> found =
      m_list->findItems(layoutName, Qt::MatchExactly | Qt::MatchCaseSensitive);
    // fillListWidget has already chosen the first row; this moves the choice to the caller's
    // layout. A name that is no longer in the file, or differs in case, falls back to row 0.
    m_list->setCurrentItem(found.isEmpty() ? m_list->item(0) : found.first());
  }
}

CVyDlgSelectSheetCreationTemplate::~CVyDlgSelectSheetCreationTemplate() = default;

QString CVyDlgSelectSheetCreationTemplate::fileFilter()
{
  // Each entry is a label, a single ampersand, its pattern and a double ampersand, and the last
  // entry ends with the double one too. Only the labels are translated; the patterns and
  // separators have to stay literal.
  return tr("Drawing Template (*.dwt)") + QStringLiteral("&*.dwt&&") + tr("Drawing (*.dwg)") +
         QStringLiteral("&*.dwg&&") + tr("Drawing Standards (*.dws)") + QStringLiteral("&*.dws&&") +
         tr("Drawing Interchange (*.dxf)") + QStringLiteral("&*.dxf&&");
}

void CVyDlgSelectSheetCreationTemplate::createUi()
{
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(tr("Drawing template file name:"), this));
  auto* row = new QHBoxLayout();
  m_fileField = new QLineEdit(this);
  m_fileField->setObjectName(QStringLiteral("fileNameField"));
  auto* browse = new QToolButton(this);
  browse->setObjectName(QStringLiteral("browseButton"));
  browse->setText(QStringLiteral("..."));
  row->addWidget(m_fileField);
  row->addWidget(browse);
  layout->addLayout(row);
  layout->addWidget(new QLabel(tr("Select a sheet to create new drawing sheets:"), this));
  m_list = new QListWidget(this);
  m_list->setObjectName(QStringLiteral("layoutList"));
  m_list->setSelectionMode(QAbstractItemView::SingleSelection);
  layout->addWidget(m_list, 1);
  auto* box =
    new CVyQtDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
  layout->addWidget(box);
  connect(browse, &QToolButton::clicked, this, &CVyDlgSelectSheetCreationTemplate::OnBrowseFile);
  connect(box->button(QDialogButtonBox::Ok), &QPushButton::clicked, this,
          &CVyDlgSelectSheetCreationTemplate::OnOk);
  connect(box->button(QDialogButtonBox::Cancel), &QPushButton::clicked, this,
          &CVyDlgSelectSheetCreationTemplate::OnCancel);
  connect(box->button(QDialogButtonBox::Help), &QPushButton::clicked, this, &CVyDialog::Help);
}

void CVyDlgSelectSheetCreationTemplate::fillListWidget()
{
  m_list->clear();
  // Recorded before loading, so a file that cannot be read also counts as listed. OnOk then gets
  // past its comparison on the next press and reports the empty list instead of loading the same
  // file again.
  m_listFile = m_fileField->text();
  OdDbDatabasePtr db = CVySheetSetPublishList::loadDrawing(CVyString(m_listFile));
  if (db.isNull())
    return;
  try {
    const OdDbObjectId dictionaryId = db->getLayoutDictionaryId(true);
    OdDbDictionaryPtr layouts = OdDbDictionary::cast(dictionaryId.openObject(OdDb::kForRead));
    if (dictionaryId.isNull() || layouts.isNull())
      return;
    for (OdDbDictionaryIteratorPtr it = layouts->newIterator(); !it->done(); it->next()) {
      OdDbLayoutPtr layout = OdDbLayout::cast(it->getObject(OdDb::kForRead));
      // Model space has an entry in the layout dictionary as well; it is recognised by its block
      // table record and left out. Layouts that were never initialized are left out too.
      if (layout.isNull() || layout->getBlockTableRecordId() == db->getModelSpaceId() ||
          !CSheetgroupsHelper::isLayoutInitialized(layout->objectId()))
        continue;
      m_list->addItem(qs(layout->getLayoutName()));
    }
  } catch (const OdError&) {
    // A damaged layout dictionary offers nothing.
    m_list->clear();
    // The loop can throw after some names were added, hence the clearing above. Returning here
    // also skips the message below, which is meant for files that were read in full.
    return;
  }
  if (m_list->count() == 0)
    CVyMessageBox::critical(
      this, SheetGroupDlg::programName(),
      tr("The selected file does not contain any initialized sheets. Please select a different file."));
  else
    m_list->setCurrentRow(0);
}

void CVyDlgSelectSheetCreationTemplate::OnBrowseFile()
{
  // A bare name such as a.dwt gives the folder ".", which exists, so browsing then starts from the
  // working directory. The configured template location serves only when the field is empty or its
  // folder does not exist.
  const QString folder = QFileInfo(m_fileField->text()).path();
  QString start;
  if (!m_fileField->text().isEmpty() && !folder.isEmpty() && QFileInfo(folder).isDir())
    start = folder;
  else if (CVySheetGroupInterface* service = GetVySheetSetInterface())
    start = service->GetSheetSetTemplateFileLocation().toQString();
  QString chosen;
  // Field and list change together, and only when a file was really chosen; otherwise both stay as
  // they were.
  if (SheetGroupDlg::chooseExistingFile(tr("Select Drawing"), fileFilter(), start, chosen) == 5100 &&
      !chosen.isEmpty()) {
    m_fileField->setText(chosen);
    fillListWidget();
  }
}

void CVyDlgSelectSheetCreationTemplate::OnOk()
{
  // Overwritten before the checks, so after a refused OK it already holds the typed text while
  // m_layoutName still has its earlier value.
  m_fileName = m_fileField->text();
  const QString title = SheetGroupDlg::programName();
  if (m_fileName.isEmpty()) {
    CVyMessageBox::critical(this, title, tr("File cannot be empty. Please enter correct file name."));
    return;
  }
  if (!QFileInfo(m_fileName).isFile()) {
    CVyMessageBox::critical(this, title,
                            tr("File \"%1\" not found. Please enter correct file name.").arg(m_fileName));
    return;
  }
  // A name typed after the list was filled: the list shows that file's layouts before one is taken.
  if (m_fileName != m_listFile) {
    // The dialog stays open and a second OK takes the layout. The comparison is by text, so the
    // same file spelled with other separators is loaded and listed again.
    fillListWidget();
    return;
  }
  if (m_list->count() == 0) {
    CVyMessageBox::critical(
      this, title,
      tr("The selected file does not contain any initialized sheets. Please select a different file."));
    return;
  }
  const QList<QListWidgetItem*> selected = m_list->selectedItems();
  if (selected.isEmpty()) {
    CVyMessageBox::critical(this, title, tr("No sheet selected."));
    return;
  }
  // The list allows a single selection, so the first item is the only one.
  m_layoutName = selected.first()->text();
  accept();
}

void CVyDlgSelectSheetCreationTemplate::OnCancel() { reject(); }
