/*
 * Asks for the name, description and folder of the new sheet set and puts them into the work sheet
 * set that the wizard pages share. The constructor proposes a free name and sets workFilePath,
 * initPage has the work sheet set built if there is none yet, validatePage checks the input, and
 * commitPage writes it and moves the file. The properties button runs the same check and fills the
 * same fields before it opens its dialog. The location box may show a shortened path, so the full
 * one is kept in its tooltip, and code that needs the folder calls getFilePath.
 * newSheetLocationEdited records that the user chose another folder for new sheets, which
 * commitPage then leaves alone.
 */
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

#include "Sheetgroups/Core/CVySheetGroupFileWatcher.h"
#include "Sheetgroups/Dialogs/CVyDlgSheetGroupProperty.h"
#include "Sheetgroups/Dialogs/CVySheetGroupDlgUtils.h"
#include "Sheetgroups/Wizard/CVySSMPageCommonInfo.h"
#include "Sheetgroups/Wizard/CVySSMWizardPages.h"
#include "Sheetgroups/include/csheetgroupshelper.h"
#include "cvyaccessors.h"
#include "cvymainframe.h"
#include "cvymessagebox.h"
#include "cvysystemservices.h"
#include "sharedui/cvyuicheckbox.h"
#include "sharedui/cvyuihorizontallayout.h"
#include "sharedui/cvyuilabel.h"
#include "sharedui/cvyuipushbutton.h"
#include "sharedui/cvyuitextedit.h"
#include "sharedui/cvyuiverticallayout.h"

using namespace VyUIKit;

namespace SheetGroupWizard
{
namespace
{
constexpr int kElideWidth = 520;

QString tr(const char* text) { return QCoreApplication::translate("CVySheetGroupDetailsPage", text); }
OdString od(const QString& s) { return OdString(s.toStdWString().c_str()); }
QString qs(const OdString& s) { return QString::fromStdWString(std::wstring(s.c_str())); }
QWidget* widgetOf(CVyUIObject* view) { return qobject_cast<QWidget*>(view->getHandle()); }

// An empty text gives a label that serves as a gap or spacer in the layout.
CVyUILabel* label(const QString& text = QString())
{
  auto* view = new CVyUILabel;
  view->setText(text);
  if (!text.isEmpty())
    view->setTextAlignment(CVyUIBaseView::kAlignLeft);
  return view;
}

// The button as wide as its text plus 36 pixels.
void adjustButton(CVyUIPushButton* button)
{
  // The width is measured from the present text, so the text has to be set before this is called.
  if (auto* qt = qobject_cast<QPushButton*>(button->getHandle())) {
    const int width = QFontMetrics(qt->font()).boundingRect(qt->text()).width() + 36;
    button->setMinimumWidth(width);
    button->setMaximumWidth(width);
  }
}

// Shortens to the fixed kElideWidth and not to the box's current width. The same path and font
// therefore give the same string at any window size, which onLocationEdited relies on when it
// compares. Without a line edit behind the box the text comes back whole.
QString elided(CVyUITextEdit* box, const QString& text)
{
  auto* edit = qobject_cast<QLineEdit*>(box->getHandle());
  return edit ? QFontMetrics(edit->font()).elidedText(text, Qt::ElideRight, kElideWidth) : text;
}

// Prefers the resolved path and falls back to the stored name when resolving gives nothing; a null
// reference gives an empty string.
QString displayedFile(const dst::OdSmFileReference* reference)
{
  if (!reference)
    return QString();
  const QString resolved = qs(reference->resolveFileName());
  return resolved.isEmpty() ? qs(reference->getFileName()) : resolved;
}

// Null when the services or the main frame are not there; the properties dialog then gets a null
// parent.
QWidget* mainWindow()
{
  CVySystemServices* services = GetVySystemServices();
  CVyMainFrame* frame = services ? services->GetMainFrame() : nullptr;
  return frame ? frame->GetVyWidget() : nullptr;
}
} // namespace

QString CVySheetGroupDetailsPage::firstFreeName(const QString& folder)
{
  // With NewDrawingSheetSet1.dst and NewDrawingSheetSet2.dst in the folder, the third pass returns
  // NewDrawingSheetSet3. A translation has to keep the %1, since the number is what makes each try
  // differ.
  for (int n = 1;; ++n) {
    const QString name = tr("NewDrawingSheetSet%1").arg(n);
    if (!QFileInfo::exists(folder + QDir::separator() + name + QStringLiteral(".dst")))
      return name;
  }
}

CVySheetGroupDetailsPage::CVySheetGroupDetailsPage(CVySSMPageCommonInfo* info, QObject*)
  : CVyTemplatePages(info)
{
  setContentsMargins(25, 20, 25, 0);
  auto* inner = new CVyUIVerticalLayout;
  inner->addView(label(tr("Name of new drawing sheet set:")));
  m_pName = new CVyUITextEdit;
  m_pName->setObjectName(QStringLiteral("sheetSetName"));
  m_pName->setMinimumWidth(400);
  m_pName->setMinimumHeight(25);
  m_pName->setMaximumHeight(25);
  inner->addView(m_pName, 4);
  CVyUILabel* gap = label();
  gap->setMinimumHeight(8);
  gap->setMaximumHeight(8);
  inner->addView(gap);
  inner->addView(label(tr("Description (optional):")));
  m_pDescription = new CVyUITextView;
  m_pDescription->setObjectName(QStringLiteral("sheetSetDescription"));
  m_pDescription->setMinimumWidth(400);
  m_pDescription->setMinimumHeight(90);
  m_pDescription->setMaximumHeight(90);
  inner->addView(m_pDescription, 2);
  inner->addView(label(tr("Location for drawing sheet set data file (*.dst):")));
  auto* row = new CVyUIHorizontalLayout;
  m_pLocation = new CVyUITextEdit;
  m_pLocation->setObjectName(QStringLiteral("sheetSetLocation"));
  m_pLocation->setMinimumWidth(360);
  m_pLocation->setMinimumHeight(25);
  m_pLocation->setMaximumHeight(25);
  m_pBrowse = new CVyUIPushButton;
  m_pBrowse->setObjectName(QStringLiteral("sheetSetLocationBrowse"));
  m_pBrowse->setText(tr("Browse..."));
  m_pBrowse->setMinimumHeight(25);
  m_pBrowse->setMaximumHeight(25);
  row->addView(m_pLocation, 1);
  row->addView(m_pBrowse);
  inner->addView(row);
  m_pSpacer = label();
  inner->addView(m_pSpacer);
  m_pFolders = new CVyUICheckBox;
  m_pFolders->setObjectName(QStringLiteral("folderHierarchy"));
  m_pFolders->setText(tr("Create a folder hierarchy based on subsets"));
  m_pFolders->setChecked(
    Settings::readInt(Settings::kPageGroup, L"CVySheetGroupDetailsPage_CBFolderHierarcy") != 0);
  inner->addView(m_pFolders);
  m_pProperties = new CVyUIPushButton;
  m_pProperties->setObjectName(QStringLiteral("sheetSetProperties"));
  m_pProperties->setText(tr("Drawing Sheet Set Properties..."));
  m_pProperties->setMinimumHeight(25);
  m_pProperties->setMaximumHeight(25);
  inner->addView(m_pProperties);
  inner->addView(label(), 1);
  addView(inner, 1);
  // Both buttons have their texts by now, which the width calculation needs.
  adjustButton(m_pBrowse);
  adjustButton(m_pProperties);

  m_pBrowse->clicked().connect([this](bool) { onBrowse(); });
  m_pProperties->clicked().connect([this](bool) { onProperties(); });
  // Return and Enter neither break the description's line nor reach the wizard.
  m_pDescription->keyPressed().connect([this](int key, int) {
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
      m_pDescription->setEventAccepted(true);
  });
  m_pLocation->editingFinished().connect([this] { onLocationEdited(); });

  // The folder remembered from the last run counts only while it still exists; otherwise the
  // default sheet set location is taken.
  QString folder = Settings::readText(Settings::kFilesGroup, L"sheet_set_wizard_default_path");
  if (folder.isEmpty() || !QFileInfo::exists(folder))
    folder = CSheetgroupsHelper::getDefaultSheetGroupLocation().toQString();
  folder = QDir::toNativeSeparators(folder);
  const QString name = firstFreeName(folder);
  // Set during construction because the work sheet set is built at this path, at the latest by
  // initPage. The folder C:\Sets without any sheet set gives C:\Sets\NewDrawingSheetSet1.dst.
  if (m_pInfo)
    m_pInfo->workFilePath =
      CVyString(QDir::toNativeSeparators(QStringLiteral("%1/%2.dst").arg(folder, name)));
  m_pName->setText(name);
  showLocation(folder);
}

// Folder and check box state are stored however the wizard ends, and the next constructor reads
// them back.
CVySheetGroupDetailsPage::~CVySheetGroupDetailsPage()
{
  Settings::writeText(Settings::kFilesGroup, L"sheet_set_wizard_default_path", getFilePath());
  Settings::writeInt(Settings::kPageGroup, L"CVySheetGroupDetailsPage_CBFolderHierarcy",
                     m_pFolders->isChecked() ? 1 : 0);
}

CVyString CVySheetGroupDetailsPage::getWindowTitle() { return CVyString(tr("Drawing Sheet Set Details")); }

// The tooltip holds the unshortened path; the box's text may end in an ellipsis and must not be
// used as a folder.
QString CVySheetGroupDetailsPage::getFilePath() const { return m_pLocation->toolTip(); }

// Sets tooltip and text together, so that the text is the shortened form of the tooltip until the
// user types.
void CVySheetGroupDetailsPage::showLocation(const QString& path)
{
  m_pLocation->setToolTip(path);
  m_pLocation->setText(elided(m_pLocation, path));
}

void CVySheetGroupDetailsPage::initPage()
{
  // A work sheet set built by an earlier page, or on an earlier visit to this one, is kept. The
  // empty path leaves the place to workFilePath.
  if (m_pInfo && !m_pInfo->workDatabase)
    m_pInfo->setSSFile(CVyString());
  const bool fromExample = m_pInfo && m_pInfo->flowTypeIndex == 0;
  // The check box is offered in the example flow alone, and the spacer stands in for it otherwise.
  m_pFolders->setVisible(fromExample);
  m_pSpacer->setVisible(!fromExample);
  m_pName->setFocus();
}

// Stops at the first problem, tells the user and returns false. The button is ignored, so
// onProperties gets the same checks as leaving the page.
bool CVySheetGroupDetailsPage::validatePage(NavigateButton)
{
  QWidget* parent = widgetOf(this);
  const QString name = m_pName->text().trimmed();
  if (name.isEmpty()) {
    CVyMessageBox::critical(parent, QString(), tr("The name must be at least one character long."));
    return false;
  }
  // The name becomes a file name. As both slashes are refused, it cannot add a folder level to the
  // path.
  static const QString forbidden = QStringLiteral("\\<>/?\":;*|,=`");
  for (const QChar c : name)
    if (forbidden.contains(c)) {
      CVyMessageBox::critical(parent, QString(), tr("The name contains unsupported characters."));
      return false;
    }
  const QString location = getFilePath();
  if (location.isEmpty()) {
    CVyMessageBox::critical(parent, QString(), tr("Enter the root folder for your drawing sheet set."));
    return false;
  }
  if (!QFileInfo(location).isDir()) {
    if (CVyMessageBox::question(
          parent, QString(),
          tr("The location entered is not an existing folder. Do you want to create the folder?"),
          QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
      return false;
    // mkpath also creates missing parent folders. A folder made here stays, even if the name check
    // below then fails.
    if (!QDir().mkpath(location) || !QFileInfo(location).isDir()) {
      CVyMessageBox::critical(parent, QString(), tr("Unable to create folder"));
      return false;
    }
  }
  const QString candidate =
    QDir::toNativeSeparators(location + QDir::separator() + name + QStringLiteral(".dst"));
  // The work file is already on disk under its own name, so that path must not count as taken.
  // Keeping the proposed NewDrawingSheetSet1 passes, while the name of another existing .dst file
  // is refused.
  const QString current = m_pInfo && m_pInfo->workDatabase
                            ? QDir::toNativeSeparators(qs(m_pInfo->workDatabase->getFileName()))
                            : QString();
  if (QFileInfo::exists(candidate) && candidate != current) {
    CVyMessageBox::critical(parent, QString(), tr("The name is already in use."));
    return false;
  }
  return true;
}

void CVySheetGroupDetailsPage::commitPage(NavigateButton)
{
  if (!m_pInfo || !m_pInfo->workDatabase)
    return;
  dst::OdSmDatabase* db = m_pInfo->workDatabase;
  dst::OdSmSheetSetPtr set = db->getSheetSet();
  if (set.isNull())
    return;
  const QString location = getFilePath();
  // Trimmed as in validatePage, so the path built from it below is the one that was checked.
  set->setName(od(m_pName->text().trimmed()));
  set->setDesc(od(m_pDescription->getContent()));
  // New sheets go to the sheet set's own folder until the user picks another one in the properties
  // dialog; from then on a changed location here no longer overwrites that choice.
  if (!m_pInfo->newSheetLocationEdited) {
    if (set->getNewSheetLocation().isNull()) {
      dst::OdSmFileReferencePtr reference = dst::OdSmFileReference::createObject();
      reference->initNew(set.get());
      set->setNewSheetLocation(reference);
    }
    set->getNewSheetLocation()->setFileName(od(location));
  }
  const QString oldPath = QDir::toNativeSeparators(qs(db->getFileName()));
  const QString newPath =
    QDir::toNativeSeparators(location + QDir::separator() + qs(set->getName()) + QStringLiteral(".dst"));
  if (oldPath != newPath) {
    CVySheetGroupFileWatcher* watcher = CVySheetGroupFileWatcher::GetWatcher();
    // Locks go by path, so the old one is released before the database takes its new name. The new
    // file is saved and locked before the old one is deleted, so a failed save still leaves a work
    // file.
    watcher->unlockDwlForWrite(oldPath);
    db->setFileName(od(newPath));
    if (!CSheetgroupsHelper::saveSmDb(db)) {
      // The old file stays the work file: nothing is deleted, and the user is told.
      db->setFileName(od(oldPath));
      watcher->lockDwlForWrite(oldPath);
      CSheetgroupsHelper::saveSmDb(db);
      CVyMessageBox::critical(
        widgetOf(this), QString(),
        tr("The drawing sheet set data file cannot be written as %1. It stays %2.").arg(newPath, oldPath));
    } else {
      watcher->lockDwlForWrite(newPath);
      QFile::remove(oldPath);
      m_pInfo->workFilePath = CVyString(newPath);
      // Runs after the database has its new path; a reference that is not set is skipped. The
      // casts give the braced list the single element type it needs.
      for (dst::OdSmFileReference* reference :
           {static_cast<dst::OdSmFileReference*>(set->getAltPageSetups().get()),
            set->getNewSheetLocation().get(),
            static_cast<dst::OdSmFileReference*>(set->getDefDwtLayout().get())})
        if (reference)
          reference->setFileName(reference->getFileName());
    }
  }
  // Hidden, not merely off screen: the box counts only in the example flow.
  QWidget* box = widgetOf(m_pFolders);
  m_pInfo->createFolders = box && !box->isHidden() && m_pFolders->isChecked();
}

void CVySheetGroupDetailsPage::onBrowse()
{
  const QString chosen =
    SheetGroupDlg::browseForFolder(getFilePath(), tr("Browse for Drawing Sheet Set Folder"));
  // An empty result keeps the present folder.
  if (!chosen.isEmpty())
    showLocation(QDir::toNativeSeparators(chosen));
}

void CVySheetGroupDetailsPage::onLocationEdited()
{
  const QString shown = m_pLocation->text();
  const QString full = m_pLocation->toolTip();
  // Finishing an edit does not mean the text changed. If it still equals the shortened form of the
  // full path, the full path is kept; taking the text would cut a long folder name at the
  // ellipsis. Any other text is the new path.
  if (shown == elided(m_pLocation, QDir::toNativeSeparators(full)))
    showLocation(full);
  else
    showLocation(shown);
}

void CVySheetGroupDetailsPage::onProperties()
{
  // The check may ask to create the folder, so that it exists before the dialog opens.
  if (!validatePage(Next) || !m_pInfo || !m_pInfo->workDatabase)
    return;
  dst::OdSmDatabase* db = m_pInfo->workDatabase;
  dst::OdSmSheetSetPtr set = db->getSheetSet();
  if (set.isNull())
    return;
  set->setName(od(m_pName->text()));
  set->setDesc(od(m_pDescription->getContent()));
  // The yardstick for the comparison at the end: the new-sheet location as it stood before the
  // dialog.
  const QString remembered = QDir::toNativeSeparators(getFilePath());
  const bool wasEdited = m_pInfo->newSheetLocationEdited;
  if (!wasEdited) {
    if (set->getNewSheetLocation().isNull()) {
      dst::OdSmFileReferencePtr reference = dst::OdSmFileReference::createObject();
      reference->initNew(set.get());
      set->setNewSheetLocation(reference);
    }
    set->getNewSheetLocation()->setFileName(od(remembered));
  }
  int result = 0;
  {
    // The inner block ends the cursor object's life together with the dialog's.
    SheetGroupDlg::ArrowCursorOnDocument arrow;
    CVyDlgSheetGroupProperty dialog(mainWindow(), db, true, getFilePath(), false);
    result = dialog.exec();
  }
  if (result != 1)
    return;
  // The dialog may have changed name and description in the sheet set. The boxes must follow,
  // since commitPage writes their contents back.
  m_pName->setText(qs(set->getName()));
  m_pDescription->setText(qs(set->getDesc()));
  // With C:\Sets remembered, a change to C:\Sheets in the dialog sets the flag. Once set it is not
  // compared again, so a later visit to the dialog cannot clear it.
  if (!wasEdited)
    m_pInfo->newSheetLocationEdited =
      QDir::toNativeSeparators(displayedFile(set->getNewSheetLocation().get())) != remembered;
}
} // namespace SheetGroupWizard
