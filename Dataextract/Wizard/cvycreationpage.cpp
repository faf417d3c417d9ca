/*
 * Builds the wizard's starting page, switches its controls on and off to fit the choice made, and
 * moves the choices between the widgets and a CVyCreationSettings record. The constructor creates
 * the widgets first and connects their signals after. From then on a click on a radio button or
 * the box adjusts the enabled state of the path rows, clears settingsPath and ends in
 * checkNextBtnAvailability, which reads that enabled state to decide about the Next button.
 * initPage loads the record into the widgets, and commitPage stores them back.
 */
#include "Dataextract/Wizard/cvycreationpage.h"

#include <QCoreApplication>
#include <QWidget>

#include "Dataextract/Output/cdataextracthelper.h"
#include "Dataextract/Wizard/cvydlgdataextraction.h"
#include "sharedui/cvyuicheckbox.h"
#include "sharedui/cvyuihorizontallayout.h"
#include "sharedui/cvyuilabel.h"
#include "sharedui/cvyuipushbutton.h"
#include "sharedui/cvyuitextedit.h"
#include "sharedui/cvyuiverticallayout.h"

using namespace VyUIKit;

namespace
{
// The context is the same one that stringsForLocalization uses; when no translation is found,
// translate returns the source text itself.
QString tr(const char* text) { return QCoreApplication::translate("CVyCreationPage", text); }

// Called without text it gives an empty label, which createUI adds with factor 1 as filler between
// the blocks.
CVyUILabel* label(const QString& text = QString())
{
  auto* view = new CVyUILabel;
  view->setText(text);
  // Long texts wrap instead of being cut at the page's edge.
  view->setWordWrap(true);
  if (!text.isEmpty())
    view->setTextAlignment(CVyUIBaseView::kAlignLeft);
  return view;
}

// Read-only, so a path gets in through setText from a browse handler or initPage, not by typing.
// It starts disabled like its button; OnChecked and OnRadioBtnClicked enable the pair.
CVyUITextEdit* pathField(const char* name)
{
  auto* field = new CVyUITextEdit;
  field->setObjectName(QLatin1String(name));
  field->setReadOnly(true);
  field->setEnabled(false);
  field->setMinimumWidth(450);
  field->setMaximumHeight(21);
  return field;
}

CVyUIPushButton* browseButton(const char* name)
{
  auto* button = new CVyUIPushButton;
  button->setObjectName(QLatin1String(name));
  button->setText(QStringLiteral("..."));
  button->setEnabled(false);
  button->setMinimumSize(QSize(35, 30));
  button->setMaximumSize(QSize(35, 30));
  return button;
}
} // namespace

CVyCreationPage::CVyCreationPage(CVyDlgDataExtraction* dialog)
  : CVyTemplatePages(dialog), m_settings(new CVyCreationSettings)
{
  // Must come first: the connections below dereference the widgets it makes, and its own
  // setChecked call runs before a handler is attached.
  createUI();
  m_pUseTemplate->stateChanged().connect(this, &CVyCreationPage::OnChecked);
  m_pCreateNew->clicked().connect([this] { onChoice(true); });
  m_pEditExisting->clicked().connect([this] { onChoice(false); });
  m_pBrowseTemplate->clicked().connect([this](bool) { OnBrowseBtn1Clicked(); });
  m_pBrowseExisting->clicked().connect([this](bool) { OnBrowseBtn2Clicked(); });
  // The path fields drive the Next button through textChanged, so the browse handlers need only
  // set the text.
  m_pTemplatePath->textChanged().connect([this](QString) { checkNextBtnAvailability(); });
  m_pExistingPath->textChanged().connect([this](QString) { checkNextBtnAvailability(); });
}

CVyCreationPage::~CVyCreationPage() = default;

void CVyCreationPage::createUI()
{
  setContentsMargins(12, 20, 12, 20);
  auto* column = new CVyUIVerticalLayout;
  column->setObjectName(QStringLiteral("verticalLayout"));
  column->addView(
    label(tr("The wizard extracts entity data from drawings that can be exported to a table or to an "
             "external file.")));
  column->addView(label(), 1);
  column->addView(label(), 1);
  column->addView(
    label(tr("Select whether to create a new data extraction, use previously saved settings from a "
             "template, or edit an existing \nextraction.")));
  column->addView(label(), 1);

  auto* choices = new CVyUIVerticalLayout;
  choices->setContentsMargins(20, 0, 0, 0);
  choices->setProperty("styleclass", QStringLiteral("noTopMargin"));
  m_pCreateNew = new CVyUIRadioButton;
  m_pCreateNew->setObjectName(QStringLiteral("createNew"));
  m_pCreateNew->setText(tr("&Create a new data extraction"));
  m_pCreateNew->setChecked(true);
  choices->addView(m_pCreateNew);

  auto* templateBlock = new CVyUIVerticalLayout;
  templateBlock->setContentsMargins(23, 0, 0, 5);
  auto* boxRow = new CVyUIHorizontalLayout;
  m_pUseTemplate = new CVyUICheckBox;
  m_pUseTemplate->setObjectName(QStringLiteral("useTemplate"));
  m_pUseTemplate->setText(tr("&Use previous extraction as a template (.det)"));
  boxRow->addView(m_pUseTemplate);
  boxRow->addView(label(), 1);
  templateBlock->addView(boxRow);
  auto* templateRow = new CVyUIHorizontalLayout;
  // Block margin 23 plus row margin 0 puts this field 23 from the left, the same as existingRow
  // below with its own 23, so the two path rows line up; both keep 103 free on the right.
  templateRow->setContentsMargins(0, 0, 103, 0);
  templateRow->setSpacing(5);
  m_pTemplatePath = pathField("templatePath");
  m_pBrowseTemplate = browseButton("browseTemplate");
  templateRow->addView(m_pTemplatePath);
  templateRow->addView(m_pBrowseTemplate);
  templateBlock->addView(templateRow);
  choices->addView(templateBlock);

  m_pEditExisting = new CVyUIRadioButton;
  m_pEditExisting->setObjectName(QStringLiteral("editExisting"));
  m_pEditExisting->setText(tr("&Edit an existing data extraction"));
  choices->addView(m_pEditExisting);
  auto* existingRow = new CVyUIHorizontalLayout;
  existingRow->setContentsMargins(23, 0, 103, 0);
  existingRow->setSpacing(5);
  m_pExistingPath = pathField("existingPath");
  m_pBrowseExisting = browseButton("browseExisting");
  existingRow->addView(m_pExistingPath);
  existingRow->addView(m_pBrowseExisting);
  choices->addView(existingRow);

  column->addView(choices);
  column->addView(label(), 1);
  addView(column, 1);
}

CVyString CVyCreationPage::getWindowTitle() { return CVyString(tr("Begin")); }

// Both buttons are asked, so the answer is true only when create is checked and edit is not.
bool CVyCreationPage::isNewTemplate() const
{
  return m_pCreateNew->isChecked() && !m_pEditExisting->isChecked();
}
// The tick survives a switch to editing, where the box is merely disabled, so this can be true
// while isNewTemplate is false. The path getters likewise return the text of a disabled field.
bool CVyCreationPage::isUsePreviousTemplate() const { return m_pUseTemplate->isChecked(); }
CVyString CVyCreationPage::getPreviousTemplatePath() const { return CVyString(m_pTemplatePath->text()); }
CVyString CVyCreationPage::getEditingTemplatePath() const { return CVyString(m_pExistingPath->text()); }

// Sets both buttons outright, so a click on the one already chosen leaves it chosen. Signals stay
// blocked until both are set, and the follow-up work is started by the direct call at the end.
void CVyCreationPage::onChoice(bool createNew)
{
  // The kit's radio buttons are not grouped: the page keeps them exclusive.
  m_pCreateNew->blockSignals(true);
  m_pEditExisting->blockSignals(true);
  m_pCreateNew->setChecked(createNew);
  m_pEditExisting->setChecked(!createNew);
  m_pCreateNew->blockSignals(false);
  m_pEditExisting->blockSignals(false);
  OnRadioBtnClicked();
}

void CVyCreationPage::OnRadioBtnClicked()
{
  // The template row needs two conditions: with create chosen and the box clear, the box is
  // enabled but its field and button are not. With edit chosen, the template side is off and the
  // existing row is on.
  const bool createNew = m_pCreateNew->isChecked();
  m_pUseTemplate->setEnabled(createNew);
  m_pTemplatePath->setEnabled(createNew && m_pUseTemplate->isChecked());
  m_pBrowseTemplate->setEnabled(createNew && m_pUseTemplate->isChecked());
  m_pExistingPath->setEnabled(!createNew);
  m_pBrowseExisting->setEnabled(!createNew);
  // The path went with the previous choice; commitPage fetches it again from the dialog.
  m_settings->settingsPath = CVyString();
  checkNextBtnAvailability();
}

void CVyCreationPage::OnChecked(int)
{
  const bool checked = m_pUseTemplate->isChecked();
  m_pTemplatePath->setEnabled(checked);
  m_pBrowseTemplate->setEnabled(checked);
  m_settings->settingsPath = CVyString();
  checkNextBtnAvailability();
}

void CVyCreationPage::OnBrowseBtn1Clicked()
{
  CVyString path;
  QObject* parent = m_pDialog ? m_pDialog->getHandle() : nullptr;
  // The field is overwritten only when the call returns 5100; with another result the path chosen
  // earlier stays.
  if (CDataextractHelper::openDialog(path, false, parent) == 5100)
    m_pTemplatePath->setText(path.toQString());
}

void CVyCreationPage::OnBrowseBtn2Clicked()
{
  CVyString path;
  QObject* parent = m_pDialog ? m_pDialog->getHandle() : nullptr;
  if (CDataextractHelper::openDialog(path, true, parent) == 5100)
    m_pExistingPath->setText(path.toQString());
}

void CVyCreationPage::checkNextBtnAvailability()
{
  if (!m_pDialog)
    return;
  // The enabled state tells which mode applies, so the handlers must set it before they call this.
  // Creating with the box ticked and no path gives !true || !true, so Next is off; with the box
  // clear, !false turns it on. While editing, an empty existing path turns it off and "a.det"
  // turns it on.
  if (m_pUseTemplate->isEnabled())
    m_pDialog->setNextEnable(!m_pUseTemplate->isChecked() || !m_pTemplatePath->text().isEmpty());
  else
    m_pDialog->setNextEnable(!m_pExistingPath->isEnabled() || !m_pExistingPath->text().isEmpty());
}

void CVyCreationPage::initPage()
{
  m_pCreateNew->setChecked(m_settings->createNew);
  m_pEditExisting->setChecked(!m_settings->createNew);
  // Signals are blocked because OnChecked would otherwise react to the restored tick and clear
  // settingsPath in the record being loaded.
  m_pUseTemplate->blockSignals(true);
  m_pUseTemplate->setChecked(m_settings->useTemplate);
  m_pUseTemplate->blockSignals(false);
  m_pTemplatePath->setText(m_settings->templatePath.toQString());
  m_pExistingPath->setText(m_settings->editedPath.toQString());
  if (m_pDialog)
    m_pDialog->setHelpId(1615);
}

void CVyCreationPage::commitPage()
{
  m_settings->createNew = m_pCreateNew->isChecked();
  m_settings->useTemplate = m_pUseTemplate->isChecked();
  // Both paths are saved whatever the mode, so a later initPage can show the one not in use as
  // well. Without a dialog, settingsPath keeps its old value.
  m_settings->templatePath = CVyString(m_pTemplatePath->text());
  m_settings->editedPath = CVyString(m_pExistingPath->text());
  if (m_pDialog)
    m_settings->settingsPath = m_pDialog->getTemplatePath();
}

// Calling this has no effect at run time: QT_TRANSLATE_NOOP leaves each literal as it is and marks
// it for lupdate, which files it under the context "CVyCreationPage". A lookup must use exactly
// the same text, %1 included, to find the translation.
void CVyCreationPage::stringsForLocalization()
{
  static const char* const texts[] = {
    QT_TRANSLATE_NOOP("CVyCreationPage", "Data Link Has Changed"),
    QT_TRANSLATE_NOOP("CVyCreationPage",
                      "A data link has changed. Any tables using this data link may need to be updated."),
    QT_TRANSLATE_NOOP("CVyCreationPage", "Update tables using the data link"),
    QT_TRANSLATE_NOOP("CVyCreationPage", "Display - Name Already Exists"),
    QT_TRANSLATE_NOOP("CVyCreationPage", "The name, %1, is already in use."),
    QT_TRANSLATE_NOOP("CVyCreationPage", "You will need to enter a different name."),
    QT_TRANSLATE_NOOP("CVyCreationPage", "Table - Overwritten Data-Linked Cells"),
    QT_TRANSLATE_NOOP("CVyCreationPage",
                      "Some of the data-linked cells have been overwritten. What do you want to do?"),
    QT_TRANSLATE_NOOP("CVyCreationPage", "Update the contents of these cells"),
    QT_TRANSLATE_NOOP("CVyCreationPage",
                      "The data in the overwritten cells will be updated from the data link source."),
    QT_TRANSLATE_NOOP("CVyCreationPage", "Retain the overwritten contents"),
    QT_TRANSLATE_NOOP("CVyCreationPage", "The data in the overwritten cells will not be updated."),
    QT_TRANSLATE_NOOP("CVyCreationPage", "Data Extraction - Outdated Table"),
    QT_TRANSLATE_NOOP("CVyCreationPage",
                      "The data extraction table linked to %1 is outdated. What do you want to do?"),
    QT_TRANSLATE_NOOP("CVyCreationPage", "The full path to .det file is : %1"),
    QT_TRANSLATE_NOOP("CVyCreationPage", "Update"),
    QT_TRANSLATE_NOOP("CVyCreationPage", "Update All"),
    QT_TRANSLATE_NOOP("CVyCreationPage", "All out-of-date data extraction tables will be updated."),
    QT_TRANSLATE_NOOP("CVyCreationPage", "Skip Update"),
    QT_TRANSLATE_NOOP("CVyCreationPage", "Skip All Updates"),
    QT_TRANSLATE_NOOP("CVyCreationPage", "None of the out-of-date data extraction tables will be updated."),
    QT_TRANSLATE_NOOP("CVyCreationPage", "Data Extraction - Files Not Found"),
    QT_TRANSLATE_NOOP("CVyCreationPage",
                      "Some of the drawing files referenced by the data extraction could not be "
                      "found. What do you want to do?"),
    QT_TRANSLATE_NOOP("CVyCreationPage", "Continue updating table"),
    QT_TRANSLATE_NOOP("CVyCreationPage", "The information reflected in the table may be inaccurate."),
    QT_TRANSLATE_NOOP("CVyCreationPage", "Do not update table"),
    QT_TRANSLATE_NOOP("CVyCreationPage", "The following files were not found:"),
  };
  (void)texts;
}
