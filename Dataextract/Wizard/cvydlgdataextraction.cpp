/*
 * Runs the extraction wizard as a stack of pages with one index, m_currentIndex, which Back and
 * Next move. OnNext settles on the first page which settings file is read and which is written;
 * updateUI then lets the page being left validate and commit before the next one is initialised
 * and shown. The settings records are reached through the pages, so loading, resetting and saving
 * need addPages to have run. m_templatePath is shared by these steps: it names the file to read
 * during a load and the file to write at the end.
 */
#include "Dataextract/Wizard/cvydlgdataextraction.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QPushButton>
#include <QWidget>

#include "Dataextract/Output/cdataextracthelper.h"
#include "Dataextract/Wizard/cvycreationpage.h"
#include "Dataextract/Wizard/cvydatasourcepage.h"
#include "Dataextract/Wizard/cvyfinishpage.h"
#include "Dataextract/Wizard/cvyselectionpage.h"
#include "Dataextract/Wizard/cvytemplatepages.h"
#include "Dataextract/Wizard/cvywizardpages.h"
#include "Dataextract/Wizard/cvydatafilterpage.h"
#include "Dataextract/Wizard/cvyoutputtablepage.h"
#include "Dataextract/Wizard/cvypropertiespage.h"
#include "Dataextract/Wizard/cvytablestylepage.h"
#include "cvyaccessors.h"
#include "cvydatabase.h"
#include "cvydocument.h"
#include "cvyfiledata.h"
#include "cvyfilenametypes.h"
#include "cvymessagebox.h"
#include "cvysystemservices.h"
#include "sharedui/cvyuihorizontallayout.h"
#include "sharedui/cvyuilabel.h"
#include "sharedui/cvyuipushbutton.h"
#include "sharedui/cvyuiverticallayout.h"

using namespace VyUIKit;

namespace
{
QString tr(const char* text) { return QCoreApplication::translate("CVyDlgDataExtraction", text); }

// Gives null when the list is too short, as it is before addPages, or when a createPage override
// put another page type at that index. Only the upper bound is checked, so the index must not be
// negative.
template <class Page>
Page* pageAs(const QList<CVyTemplatePages*>& pages, int index)
{
  return index < pages.size() ? dynamic_cast<Page*>(pages.at(index)) : nullptr;
}
} // namespace

void Ui_VyDlgDataExtraction::setupUi(CVyDlgDataExtraction* dialog)
{
  if (dialog->objectName().isEmpty())
    dialog->setObjectName(QStringLiteral("VyDlgDataExtraction"));
  widget = new CVyStackedWidget;
  widget->setObjectName(QStringLiteral("widget"));
  widget->setProperty("weight", 1);
  if (dialog->GetLayout())
    dialog->GetLayout()->addView(widget, 1);
  dialog->setWindowTitle(QString());
}

// Being a static, the folder outlives the dialog, so the next wizard starts its file request where
// the last save ended. It is empty until something is stored through the returned reference.
CVyString& CVyDlgDataExtraction::initialDir()
{
  static CVyString folder;
  return folder;
}

CVyDlgDataExtraction::CVyDlgDataExtraction() { setIsRejectCallObject(this); }

// Takes back the pointer registered by the constructor, which would otherwise still refer to a
// destroyed wizard.
CVyDlgDataExtraction::~CVyDlgDataExtraction() { setIsRejectCallObject(nullptr); }

// The order matters: the generated part creates the page stack, createUI moves it and makes the
// buttons, addPages fills the stack, and setCurrentPage touches both buttons and pages. The first
// page is only shown here; initPage and onInitialised are called from updateUI.
void CVyDlgDataExtraction::setupUi()
{
  // Set before exec is run again after a pick in the drawing. The widgets, pages and records of
  // the first run are kept, and the flag is cleared so that it holds for one run only.
  if (m_continue) {
    m_continue = false;
    return;
  }
  m_ui.setupUi(this);
  createUI();
  addPages();
  setCurrentPage(m_currentIndex);
  m_pNext->setEnabled(true);
  m_pBack->setEnabled(false);
  m_pBack->clicked().connect([this](bool) { OnBack(); });
  m_pNext->clicked().connect([this](bool) { OnNext(); });
  m_pCancel->clicked().connect([this](bool) { OnCancel(); });
  m_pHelp->clicked().connect([this](bool) { OnHelp(); });
}

// Equal minimum and maximum sizes fix the layout at 650 by 410. Must run after m_ui.setupUi,
// because it takes the page stack out of the dialog's layout.
void CVyDlgDataExtraction::createUI()
{
  CVyUIVerticalLayout* layout = GetLayout();
  layout->setMinimumSize(QSize(650, 410));
  layout->setMaximumSize(QSize(650, 410));
  if (auto* window = qobject_cast<QWidget*>(getHandle()))
    window->setMinimumSize(650, 410);

  // The generated part put the page stack into the dialog's layout; the frame puts it into its
  // own column above the button row.
  auto* column = new CVyUIVerticalLayout;
  column->setContentsMargins(5, 5, 5, 5);
  layout->removeView(m_ui.widget);
  column->addView(m_ui.widget, 1);

  auto* row = new CVyUIHorizontalLayout;
  row->setContentsMargins(10, 0, 10, 10);
  row->setSpacing(5);
  // An empty label with all the row's weight takes up the spare width and pushes the buttons to
  // the right.
  auto* space = new CVyUILabel;
  space->setProperty("weight", 1);
  row->addView(space, 1);
  const auto button = [row](const char* name, const QString& text) {
    auto* view = new CVyUIPushButton;
    view->setObjectName(QLatin1String(name));
    view->setText(text);
    view->setMinimumHeight(28);
    view->setMaximumHeight(28);
    row->addView(view);
    return view;
  };
  m_pBack = button("backButton", tr("&Back"));
  m_pNext = button("nextButton", tr("&Next"));
  m_pCancel = button("cancelButton", tr("&Cancel"));
  m_pHelp = button("helpButton", tr("&Help"));
  // All four buttons share one minimum width, the Cancel text plus 18 pixels. It stays 0 when the
  // button's handle is not a QPushButton.
  int width = 0;
  if (auto* cancel = qobject_cast<QPushButton*>(m_pCancel->getHandle()))
    width = QFontMetrics(cancel->font()).boundingRect(cancel->text()).width() + 18;
  for (CVyUIPushButton* view : {m_pBack, m_pNext, m_pCancel, m_pHelp})
    view->setMinimumWidth(width);
  column->addView(row);
  layout->addView(column, 1);
}

// The case numbers are a contract with the settings getters below, which look for their page type
// at the same index. Moving a page here without changing its getter makes that getter return null.
CVyTemplatePages* CVyDlgDataExtraction::createPage(int index)
{
  switch (index) {
  case 0:
    return new CVyCreationPage(this);
  case 1:
    return new CVyDataSourcePage(this);
  case 2:
    return new CVySelectionPage(this);
  case 3:
    return new CVyPropertiesPage(this);
  case 4:
    return new CVyDataFilterPage(this);
  case 5:
    return new CVyOutputTablePage(this);
  case 6:
    return new CVyTableStylePage(this);
  case 7:
    return new CVyFinishPage(this);
  default:
    return nullptr;
  }
}

void CVyDlgDataExtraction::addPages()
{
  m_pages.clear();
  for (int i = 0; i < kPageCount; ++i) {
    CVyTemplatePages* page = createPage(i);
    m_ui.widget->addPage(page);
    m_pages.append(page);
  }
}

CVyString CVyDlgDataExtraction::getWindowTitle() const { return CVyString(tr("Data Extraction")); }

// An index without a page changes nothing. Index 2 of eight pages gives a title ending in "(Step 3
// of 8)", since the steps shown count from 1.
void CVyDlgDataExtraction::setCurrentPage(int index)
{
  CVyTemplatePages* shown = page(index);
  if (!shown)
    return;
  setWindowTitle(getWindowTitle().toQString() + QStringLiteral(" - ") + shown->getWindowTitle().toQString() +
                 QLatin1Char(' ') + tr("(Step %1 of %2)").arg(index + 1).arg(m_pages.size()));
  // Only the last page, index 7 of 8, turns Next into Finish; the test for 0 keeps a wizard with a
  // single page on Next.
  m_pNext->setText(index != 0 && index == m_pages.size() - 1 ? tr("&Finish") : tr("&Next"));
  m_pBack->setVisible(index != 0);
  m_ui.widget->setCurrentIndex(index);
}

// Moves the index before calling updateUI, which expects the target page and puts the index back
// if the page being left refuses.
void CVyDlgDataExtraction::OnBack()
{
  if (m_currentIndex < 1)
    return;
  --m_currentIndex;
  updateUI(false);
}

// On the first page the file names are settled before anything else, and a cancelled save request
// returns with the index unchanged. In between it only steps forward, and on the last page it
// saves and closes.
void CVyDlgDataExtraction::OnNext()
{
  const int n = m_pages.size();
  const int i = m_currentIndex;
  if (i == 0) {
    auto* begin = pageAs<CVyCreationPage>(m_pages, 0);
    CVyCreationSettings* record = begin ? begin->settings() : nullptr;
    if (!begin || !record)
      return;
    if (begin->isNewTemplate()) {
      if (begin->isUsePreviousTemplate()) {
        // A template stays as it is: the new extraction is saved under a name of its own.
        CVyString target = record->settingsPath;
        if (target.isEmpty() && saveDialog(target) != 5100)
          return;
        // loadSettingOnce reads from m_templatePath, so the template stands in it just for the
        // load. The target goes back in right after; otherwise saveSettings would write over the
        // template.
        m_templatePath = begin->getPreviousTemplatePath();
        loadSettingOnce(QStringLiteral("previous"));
        m_templatePath = target;
      } else {
        if (record->settingsPath.isEmpty() && saveDialog(m_templatePath) != 5100)
          return;
        // A new extraction starts from empty records, also after a file was read for another
        // choice.
        resetRecordsOnce(QStringLiteral("new"));
      }
    } else {
      m_templatePath = begin->getEditingTemplatePath();
      loadSettingOnce(QStringLiteral("edit"));
    }
    m_currentIndex = 1;
    updateUI(true);
  } else if (i > 0 && i < n - 1) {
    m_currentIndex = i + 1;
    updateUI(true);
    // Tested after updateUI, because a refusal or a skipped page may have left the index at
    // another value than i + 1.
    if (m_currentIndex == 2)
      m_pNext->setFocus();
  } else if (i == n - 1) {
    // A file that could not be written keeps the wizard open, so nothing is lost.
    if (saveSettings())
      accept();
  }
}

// Expects m_currentIndex to be the target already, one step from the page still shown. On a
// refusal the index returns to that page, and title, buttons and stack are not switched.
void CVyDlgDataExtraction::updateUI(bool forward)
{
  const int n = m_pages.size();
  // Enabled before any page is called, so a page that turns Next off through setNextEnable while
  // it is initialised has the last word.
  m_pBack->setEnabled(true);
  m_pNext->setEnabled(true);
  int i = m_currentIndex;
  if (forward && i >= 1 && i < n) {
    CVyTemplatePages* left = m_pages.at(i - 1);
    if (!left->validatePage(CVyTemplatePages::Next)) {
      m_currentIndex = i - 1;
      return;
    }
    left->commitPage();
    // Page i is jumped over when the page being left says so: going from 4 to 5, a true answer
    // from page 4 lands on 6. The bound keeps the last page from being passed.
    if (left->canSkipNext() && i + 1 < n)
      i = i + 1;
    m_pages.at(i)->initPage();
  } else if (!forward && i >= 0 && i + 1 < n) {
    CVyTemplatePages* left = m_pages.at(i + 1);
    if (!left->validatePage(CVyTemplatePages::Back)) {
      m_currentIndex = i + 1;
      return;
    }
    // Mirrors the forward jump: going back from 6 the target is 5, and if page 4 still answers
    // true the wizard lands on 4. On the way to page 0 nothing is committed and nothing can be
    // jumped.
    if (i > 0) {
      left->commitPage();
      if (m_pages.at(i - 1)->canSkipNext())
        i = i - 1;
    }
    m_pages.at(i)->initPage();
  }
  m_currentIndex = i;
  if (m_currentIndex == 0)
    m_pBack->setEnabled(false);
  setCurrentPage(m_currentIndex);
  // Runs after setCurrentPage, so the page is already the visible one here, unlike in initPage.
  m_pages.at(m_currentIndex)->onInitialised();
}

void CVyDlgDataExtraction::OnCancel()
{
  if (IsContinueClosingDialog())
    reject();
}

void CVyDlgDataExtraction::OnHelp() { openHelp(); }

// May be called before setupUi, when there is no button yet; the call then has no effect.
void CVyDlgDataExtraction::setNextEnable(bool enable)
{
  if (m_pNext)
    m_pNext->setEnabled(enable);
}

// Replaces the earlier pick instead of adding to it. An empty pick leaves Next disabled.
void CVyDlgDataExtraction::setIds(const OdDbObjectIdArray& ids)
{
  m_ids = ids;
  setNextEnable(!m_ids.isEmpty());
}

// The caller must set m_templatePath first, since it is half of the key. Begin's own record is not
// reset, because it holds the choice being made.
bool CVyDlgDataExtraction::resetRecordsOnce(const QString& choice)
{
  // Choice and path together identify what was read: "edit" with a.det and "previous" with a.det
  // are different keys, so changing only the option also empties the records.
  const QString key = choice + QLatin1Char('\n') + m_templatePath.toQString();
  if (key == m_readChoice)
    return false;
  const bool earlier = !m_readChoice.isEmpty();
  m_readChoice = key;
  // The records as the pages made them, for the first choice.
  if (!earlier)
    return true;
  // Fresh records: reading a file into the ones of an earlier choice would list everything twice.
  if (CVyDataSourceSettings* source = getDataSourceSettings())
    *source = CVyDataSourceSettings();
  if (CVySelectObjectSettings* objects = getObjectSettings())
    *objects = CVySelectObjectSettings();
  if (CVySelectPropertySettings* properties = getPropertySettings())
    *properties = CVySelectPropertySettings();
  if (CVyRefinedDataSettings* refined = getRefinedDataSettings())
    *refined = CVyRefinedDataSettings();
  if (CVyOutputSettings* output = getOutputSettings())
    *output = CVyOutputSettings();
  if (CVyTableStyleSettings* style = getTableStyleSettings())
    *style = CVyTableStyleSettings();
  return true;
}

void CVyDlgDataExtraction::loadSettingOnce(const QString& choice)
{
  // The same choice again (Back to Begin, then Next) keeps the records and what the pages made of
  // them.
  if (resetRecordsOnce(choice))
    loadSetting();
}

// A failed read is reported but not undone: the records keep what was filled in before the error
// and the wizard goes on.
void CVyDlgDataExtraction::loadSetting()
{
  const CVySettingsReadStatus status = CDataextractHelper::loadSetting(
    m_templatePath, getDataSourceSettings(), getObjectSettings(), getPropertySettings(),
    getRefinedDataSettings(), getOutputSettings(), getTableStyleSettings());
  if (!status.ok)
    CVyMessageBox::warning(
      qobject_cast<QWidget*>(getHandle()), getWindowTitle().toQString(),
      tr("The data extraction file %1 could not be read completely:\n%2\n\nOnly the settings "
         "read before the error are used.")
        .arg(QDir::toNativeSeparators(m_templatePath.toQString()), status.message()));
}

// Writes to whatever m_templatePath holds now. Begin's record is not among those written. On
// failure the user has been told by the time false is returned, so the caller needs no message of
// its own.
bool CVyDlgDataExtraction::saveSettings()
{
  QString error;
  if (CVyFileHandling::writeSettingsFile(m_templatePath, getDataSourceSettings(), getObjectSettings(),
                                         getPropertySettings(), getRefinedDataSettings(), getOutputSettings(),
                                         getTableStyleSettings(), &error))
    return true;
  CVyMessageBox::warning(qobject_cast<QWidget*>(getHandle()), getWindowTitle().toQString(),
                         tr("The data extraction file %1 could not be saved:\n%2")
                           .arg(QDir::toNativeSeparators(m_templatePath.toQString()), error));
  return false;
}

// Returns 5100 for an accepted name, -5001 without system services and -5002 for an accepted but
// empty name; other codes come straight from the file request. path and m_templatePath are written
// only on 5100, so a cancelled request leaves both as they were.
int CVyDlgDataExtraction::saveDialog(CVyString& path)
{
  QString drawing;
  if (CVyDocument* document = ACTIVE_DOCUMENT())
    if (CVyDatabase* db = document->GetVyDatabase())
      if (CVyFileData* data = db->GetFileData())
        drawing = QFileInfo(data->GetFileName().toQString()).completeBaseName();
  // A drawing "plan.dwg" proposes "plan.det"; without an open document just ".det" remains.
  const QString defaultName = drawing + QStringLiteral(".det");
  CVySystemServices* hub = GetVySystemServices();
  if (!hub)
    return -5001;
  CVyUserIOFileNameTypes::_FileNameRetVal kind = CVyUserIOFileNameTypes::kFileNameNone;
  CVyString chosen;
  int filterIndex = -1;
  CVyString extension(L".det");
  QString folder = initialDir().toQString();
  const int code = hub->FileDialog(
    &kind, &chosen, 1, CVyUserIOFileNameTypes::kFileNameSave, CVyString(tr("Save Data Extraction As")),
    CVyString(defaultName), CVyString(QCoreApplication::translate("DET", "DET file (*.det)&*.det&&")),
    CVyString(folder), &filterIndex, &extension, CVyUserIOFileNameTypes::kFileNameNoFlags, nullptr);
  if (code != 5100 || chosen.isEmpty())
    return code == 5100 ? -5002 : code;
  QString name = chosen.toQString();
  // Adds the extension only when there is none: "parts" becomes "parts.det", while "parts.v2"
  // stays as typed.
  if (QFileInfo(name).suffix().isEmpty())
    name += QStringLiteral(".det");
  path = CVyString(name);
  m_templatePath = path;
  initialDir() = CVyString(QFileInfo(name).absolutePath() + QDir::separator());
  return code;
}

// Any code but 5100 leaves m_templatePath alone, so a cancelled request does not lose the current
// file.
int CVyDlgDataExtraction::openDialog(CVyString& path, bool existing)
{
  const int code = CDataextractHelper::openDialog(path, existing, getHandle());
  if (code == 5100)
    m_templatePath = path;
  return code;
}

// Closes without a question only on the first page and only while nothing has been chosen there.
// Otherwise the user is asked, with No as the default button, so pressing Enter by habit keeps the
// wizard.
bool CVyDlgDataExtraction::IsContinueClosingDialog()
{
  if (m_currentIndex == 0) {
    CVyCreationSettings* record = getCreationSettings();
    auto* begin = pageAs<CVyCreationPage>(m_pages, 0);
    const bool untouched = !record || (record->templatePath.isEmpty() && record->editedPath.isEmpty() &&
                                       record->settingsPath.isEmpty());
    // A path chosen on the page but not yet committed counts as given too.
    const bool fieldsEmpty =
      !begin || (begin->getPreviousTemplatePath().isEmpty() && begin->getEditingTemplatePath().isEmpty());
    if (untouched && fieldsEmpty)
      return true;
  }
  return CVyMessageBox::warning(qobject_cast<QWidget*>(getHandle()), tr("Data Extraction - Quit Wizard"),
                                tr("Do you want to quit the Data Extraction wizard?"),
                                QMessageBox::StandardButtons(QMessageBox::Yes | QMessageBox::No),
                                QMessageBox::No) == QMessageBox::Yes;
}

// This and the six getters after it give null until the pages exist, so callers have to test the
// result.
CVyCreationSettings* CVyDlgDataExtraction::getCreationSettings() const
{
  auto* p = pageAs<CVyCreationPage>(m_pages, 0);
  return p ? p->settings() : nullptr;
}
CVyDataSourceSettings* CVyDlgDataExtraction::getDataSourceSettings() const
{
  auto* p = pageAs<CVyDataSourcePage>(m_pages, 1);
  return p ? p->settings() : nullptr;
}
CVySelectObjectSettings* CVyDlgDataExtraction::getObjectSettings() const
{
  auto* p = pageAs<CVySelectionPage>(m_pages, 2);
  return p ? p->settings() : nullptr;
}
CVySelectPropertySettings* CVyDlgDataExtraction::getPropertySettings() const
{
  auto* p = pageAs<CVyPropertiesPage>(m_pages, 3);
  return p ? p->settings() : nullptr;
}
CVyRefinedDataSettings* CVyDlgDataExtraction::getRefinedDataSettings() const
{
  auto* p = pageAs<CVyDataFilterPage>(m_pages, 4);
  return p ? p->settings() : nullptr;
}
CVyOutputSettings* CVyDlgDataExtraction::getOutputSettings() const
{
  auto* p = pageAs<CVyOutputTablePage>(m_pages, 5);
  return p ? p->settings() : nullptr;
}
CVyTableStyleSettings* CVyDlgDataExtraction::getTableStyleSettings() const
{
  auto* p = pageAs<CVyTableStylePage>(m_pages, 6);
  return p ? p->settings() : nullptr;
}
