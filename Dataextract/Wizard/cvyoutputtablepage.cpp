/*
 * Builds the wizard page that decides where extracted data goes and turns a loosely typed file
 * name into a full, confirmed path. initPage loads the controls from the settings, commitPage
 * writes them back, and updateUI decides whether Next is available. A path is confirmed either by
 * the save dialog or by the questions in validatePage; both leave the same string in m_confirmed
 * and in the path field. While those two agree, leaving the page asks nothing more.
 */
#include "Dataextract/Wizard/cvyoutputtablepage.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QWidget>

#include "cvyaccessors.h"
#include "cvydatabase.h"
#include "cvydocument.h"
#include "cvyfiledata.h"
#include "cvyfilenametypes.h"
#include "cvymessagebox.h"
#include "cvysystemservices.h"
#include "sharedui/cvyuicheckbox.h"
#include "sharedui/cvyuihorizontallayout.h"
#include "sharedui/cvyuilabel.h"
#include "sharedui/cvyuipushbutton.h"
#include "sharedui/cvyuitextedit.h"
#include "sharedui/cvyuiverticallayout.h"

#include "Dataextract/Wizard/cvydlgdataextraction.h"

using namespace VyUIKit;

CVyString CVyOutputTablePage::m_strInitialDir;

namespace
{
QString tr(const char* text) { return QCoreApplication::translate("CVyOutputTablePage", text); }

// The active drawing's file, empty when it has none.
QString drawingFile()
{
  // The first null on the way from document to file data ends the search with an empty string,
  // which callers must expect.
  if (CVyDocument* document = ACTIVE_DOCUMENT())
    if (CVyDatabase* db = document->GetVyDatabase())
      if (CVyFileData* data = db->GetFileData())
        return data->GetFileName().toQString();
  return QString();
}
} // namespace

CVyOutputTablePage::CVyOutputTablePage(CVyDlgDataExtraction* dialog)
  : CVyTemplatePages(dialog), m_settings(new CVyOutputSettings)
{
  // The folder is static, so a default is set only while it is empty, and a folder picked later by
  // browsing carries over to the next page built. It must end in a separator because file names
  // are appended to it directly.
  if (m_strInitialDir.isEmpty()) {
    const QStringList documents = QStandardPaths::standardLocations(QStandardPaths::DocumentsLocation);
    m_strInitialDir = CVyString(
      QStringLiteral("%1/My Drawings/").arg(documents.isEmpty() ? QDir::homePath() : documents.first()));
  }
  createUI();
  // Connected only after createUI, because the handlers use the path field and the browse button,
  // which are created there after the boxes.
  m_pInsert->stateChanged().connect([this](int) { onInsertDataCBclicked(); });
  m_pExternal->stateChanged().connect([this](int) { onOutputDataCBclicked(); });
  m_pBrowse->clicked().connect([this](bool) { onBrowsePBclicked(); });
}

CVyOutputTablePage::~CVyOutputTablePage() = default;

void CVyOutputTablePage::createUI()
{
  auto* outer = new CVyUIVerticalLayout;
  outer->setContentsMargins(10, 10, 10, 10);
  addView(outer, 1);
  auto* column = new CVyUIVerticalLayout;
  column->setObjectName(QStringLiteral("verticalLayout"));
  column->setSpacing(7);
  outer->addView(column, 1);

  auto* heading = new CVyUIVerticalLayout;
  heading->setBorderWidth(0, 0, 0, 1);
  auto* title = new CVyUILabel;
  title->setText(tr("Output options"));
  title->setBoldText(true);
  heading->addView(title);
  column->addView(heading);
  auto* intro = new CVyUILabel;
  intro->setText(tr("Select the output types for this extraction:"));
  column->addView(intro);

  auto* boxes = new CVyUIVerticalLayout;
  boxes->setContentsMargins(20, 0, 0, 0);
  m_pInsert = new CVyUICheckBox;
  m_pInsert->setText(tr("&Insert data extraction table into drawing"));
  m_pInsert->setChecked(true);
  m_pExternal = new CVyUICheckBox;
  m_pExternal->setText(tr("Output data to external file (.csv .txt)"));
  m_pExternal->setChecked(false);
  boxes->addView(m_pInsert);
  boxes->addView(m_pExternal);
  column->addView(boxes);

  auto* row = new CVyUIHorizontalLayout;
  row->setContentsMargins(25, 0, 0, 0);
  row->setSpacing(5);
  m_pPath = new CVyUITextEdit(CVyUIBaseView::kWidthMedium);
  m_pPath->setObjectName(QStringLiteral("outputPath"));
  m_pPath->setMinimumWidth(250);
  m_pPath->setMaximumHeight(21);
  m_pPath->setEnabled(false);
  m_pBrowse = new CVyUIPushButton;
  m_pBrowse->setText(QStringLiteral("..."));
  m_pBrowse->setMinimumSize(QSize(35, 30));
  m_pBrowse->setMaximumSize(QSize(35, 30));
  m_pBrowse->setEnabled(false);
  row->addView(m_pPath);
  row->addView(m_pBrowse);
  row->addView(new CVyUILabel, 1);
  column->addView(row);
  column->addView(new CVyUILabel, 1);
}

void CVyOutputTablePage::onInsertDataCBclicked() { updateUI(); }

void CVyOutputTablePage::onOutputDataCBclicked()
{
  const bool external = m_pExternal->isChecked();
  m_pBrowse->setEnabled(external);
  m_pPath->setEnabled(external);
  // Only an empty field gets a default, so a typed or loaded path survives unticking and ticking
  // the box. For a drawing named plan.dwg the default is plan.csv in the shared folder.
  if (external && m_pPath->text().isEmpty())
    m_pPath->setText(QDir::toNativeSeparators(
      m_strInitialDir.toQString() + QFileInfo(drawingFile()).completeBaseName() + QStringLiteral(".csv")));
  updateUI();
}

void CVyOutputTablePage::updateUI()
{
  if (!m_pDialog)
    return;
  const bool insert = m_pInsert->isChecked();
  const bool external = m_pExternal->isChecked();
  // Insert alone is enough for Next. With the external file ticked, an empty path blocks Next even
  // if insert is ticked too. Whether the path is usable is left to validatePage.
  m_pDialog->setNextEnable((insert || external) && (!external || !m_pPath->text().isEmpty()));
}

void CVyOutputTablePage::onBrowsePBclicked()
{
  CVySystemServices* hub = GetVySystemServices();
  if (!hub)
    return;
  const QString defaultName = QFileInfo(m_pPath->text()).completeBaseName();
  CVyUserIOFileNameTypes::_FileNameRetVal kind = CVyUserIOFileNameTypes::kFileNameNone;
  CVyString chosen;
  int filterIndex = -1;
  const QString filter = QCoreApplication::translate("DATAEXTRACTION", "CSV file (*.csv)&*.csv&") +
                         QCoreApplication::translate("DATAEXTRACTION", "TEXT file (*.txt)&*.txt&") +
                         QLatin1Char('&');
  const int code = hub->FileDialog(&kind, &chosen, 1, CVyUserIOFileNameTypes::kFileNameSave,
                                   CVyString(tr("Save file As")), CVyString(defaultName), CVyString(filter),
                                   CVyString(m_strInitialDir.toQString() + defaultName), &filterIndex,
                                   nullptr, CVyUserIOFileNameTypes::kFileNameNoFlags, nullptr);
  // Any other return code, or an empty name, leaves the path, the folder and the earlier
  // confirmation as they were.
  if (code != 5100 || chosen.isEmpty())
    return;
  // The field gets the very string kept in m_confirmed, so validatePage sees them as equal and
  // does not repeat its questions. Editing the text afterwards breaks the match and brings the
  // checks back.
  m_confirmed = chosen;
  m_pPath->setText(chosen.toQString());
  m_strInitialDir = CVyString(QFileInfo(chosen.toQString()).absolutePath() + QDir::separator());
  updateUI();
}

void CVyOutputTablePage::initPage()
{
  m_pInsert->setChecked(m_settings->insertTable);
  m_pExternal->setChecked(m_settings->externalFile);
  m_pPath->setText(m_settings->filePath.toQString());
  // Has to follow the setText above: it enables the path controls to suit the box and fills in a
  // default only if the loaded path is empty.
  onOutputDataCBclicked();
  if (m_pDialog)
    m_pDialog->setHelpId(1621);
}

void CVyOutputTablePage::commitPage()
{
  m_settings->insertTable = m_pInsert->isChecked();
  m_settings->externalFile = m_pExternal->isChecked();
  m_settings->filePath = CVyString(m_pPath->text());
}

CVyString CVyOutputTablePage::getWindowTitle() { return CVyString(tr("Choose Output")); }

// Reads the stored settings and not the check box, so a changed box counts only once commitPage
// has run.
bool CVyOutputTablePage::canSkipNext() { return !m_settings->insertTable; }

bool CVyOutputTablePage::validatePage(NavigateButton)
{
  if (!m_pExternal->isChecked())
    return true;
  QWidget* parent = m_pDialog ? qobject_cast<QWidget*>(m_pDialog->getHandle()) : nullptr;
  const QString caption = tr("Save As");
  const auto refuse = [&](const QString& text) {
    CVyMessageBox::warning(parent, caption, text, QMessageBox::Ok, QMessageBox::Ok);
    return false;
  };
  const auto ask = [&](const QString& text) {
    return CVyMessageBox::warning(parent, caption, text,
                                  QMessageBox::StandardButtons(QMessageBox::Yes | QMessageBox::No),
                                  QMessageBox::Yes) == QMessageBox::Yes;
  };

  QString path = m_pPath->text();
  if (!m_confirmed.isEmpty() && m_confirmed.toQString() == path)
    return true;
  const QFileInfo given(path);
  // The part before the first dot must not be empty, so ".csv" is refused here although it has an
  // accepted ending.
  if (given.fileName().section(QLatin1Char('.'), 0, 0).isEmpty())
    return refuse(tr("A filename must be provided."));
  const QString fileName = given.fileName();
  const int dot = fileName.lastIndexOf(QLatin1Char('.'));
  // Only the text after the last dot counts, in lower case: "plan.CSV" passes, "plan.v2" is
  // refused, and both "plan" and "plan." have an empty suffix and are completed to "plan.csv"
  // below.
  const QString suffix = dot < 0 ? QString() : fileName.mid(dot + 1).toLower();
  bool appended = false;
  if (suffix == QLatin1String("csv") || suffix == QLatin1String("txt")) {
  } else if (!suffix.isEmpty())
    return refuse(tr("The output file extention is not an expected type."));
  else {
    path += path.endsWith(QLatin1Char('.')) ? tr("csv") : tr(".csv");
    appended = true;
  }

  // Set when the path was changed from what the user typed, by an added ending or an added folder;
  // only then must the resulting full path be approved.
  bool question = appended;
  if (QFileInfo(path).fileName() == path) {
    // A bare name goes beside the drawing.
    const QString drawing = drawingFile();
    // An unsaved drawing has no folder to offer, so the current directory takes its place.
    QString folder = drawing.isEmpty() ? QString() : QFileInfo(drawing).absolutePath();
    if (folder.isEmpty())
      folder = QDir::currentPath();
    path = QDir(folder).filePath(path);
    question = true;
  } else if (!QFileInfo(path).absoluteDir().exists())
    return refuse(tr("The directory must already exist."));
  if (question && !ask(tr("Do you want to write to %1?").arg(QDir::toNativeSeparators(path))))
    return false;
  // A separate question from the one above, so a completed name that already exists is asked about
  // twice, first for the location and then for the replacement.
  if (QFileInfo::exists(path) &&
      !ask(tr("%1 already exists. Do you want to replace it?").arg(QDir::toNativeSeparators(path))))
    return false;
  // Stored and shown in the same native form, because the shortcut at the top compares the two
  // strings exactly.
  m_confirmed = CVyString(QDir::toNativeSeparators(path));
  m_pPath->setText(m_confirmed.toQString());
  return true;
}
