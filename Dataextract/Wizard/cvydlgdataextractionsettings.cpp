/*
 * Shows a small dialog that edits four flags of a data source record: three check boxes and a pair
 * of radio buttons that stand for a single flag. setupUi builds the controls from the record and
 * then connects them. The controls hold the user's changes until OnOk copies them back in one go,
 * so leaving by any other way needs no undo.
 */
#include "Dataextract/Wizard/cvydlgdataextractionsettings.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QPushButton>
#include <QWidget>

#include "sharedui/cvyuicheckbox.h"
#include "sharedui/cvyuihorizontallayout.h"
#include "sharedui/cvyuilabel.h"
#include "sharedui/cvyuipushbutton.h"
#include "sharedui/cvyuiverticallayout.h"

using namespace VyUIKit;

namespace
{
QString tr(const char* text) { return QCoreApplication::translate("CVyDlgDataExtractionSettings", text); }

// The box comes back without a parent; the caller has to add it to a layout, as createLayouts does
// for both headings.
CVyUIVerticalLayout* heading(const QString& text)
{
  auto* box = new CVyUIVerticalLayout;
  box->setBorderWidth(0, 0, 0, 1);
  auto* title = new CVyUILabel;
  title->setText(text);
  title->setBoldText(true);
  title->setTextAlignment(CVyUIBaseView::kAlignLeft);
  box->addView(title);
  return box;
}
} // namespace

// The title is only emptied here; createLayouts, which runs next, sets the one the user sees.
void Ui_VyDlgDataExtractionSettings::setupUi(CVyDlgDataExtractionSettings* dialog)
{
  if (dialog->objectName().isEmpty())
    dialog->setObjectName(QStringLiteral("VyDlgDataExtractionSettings"));
  dialog->setWindowTitle(QString());
}

CVyDlgDataExtractionSettings::CVyDlgDataExtractionSettings(CVyDataSourceSettings* settings)
  : m_pSettings(settings)
{}

CVyDlgDataExtractionSettings::~CVyDlgDataExtractionSettings() = default;

// createLayouts has to come before the connections, because it creates the buttons they use. The
// dialog's radio buttons are connected here as well, so that a click on one always updates the
// other.
void CVyDlgDataExtractionSettings::setupUi()
{
  m_ui.setupUi(this);
  createLayouts();
  m_pOk->clicked().connect([this](bool) { OnOk(); });
  m_pCancel->clicked().connect([this](bool) { OnCancel(); });
  m_pHelp->clicked().connect([this](bool) { OnHelp(); });
  m_pModelSpace->clicked().connect([this] { OnRadioBtnClicked(true); });
  m_pAllEntities->clicked().connect([this] { OnRadioBtnClicked(false); });
}

// Fills the controls with the record's present values. It reads the record once, so later changes
// made to it elsewhere do not show in an open dialog.
void CVyDlgDataExtractionSettings::createLayouts()
{
  setWindowTitle(tr("Data Extraction - More Settings"));
  CVyUIVerticalLayout* layout = GetLayout();
  layout->setMinimumSize(QSize(330, 240));
  layout->setMaximumSize(QSize(330, 240));
  if (auto* window = qobject_cast<QWidget*>(getHandle()))
    window->setMinimumSize(330, 240);

  auto* column = new CVyUIVerticalLayout;
  column->setObjectName(QStringLiteral("verticalLayout"));
  column->setContentsMargins(10, 10, 10, 10);
  column->setSpacing(6);
  column->addView(heading(tr("Extraction settings")));

  // Without a record the dialog still opens and shows the values of a default-built one. Both are
  // used by reference, so defaults must live until the last read of record below.
  const CVyDataSourceSettings defaults;
  const CVyDataSourceSettings& record = m_pSettings ? *m_pSettings : defaults;
  auto* boxes = new CVyUIVerticalLayout;
  boxes->setContentsMargins(15, 0, 0, 0);
  // Builds one check box, adds it to the indented column and returns it for the member. The calls
  // therefore fix the order on screen.
  const auto box = [&](const char* name, const QString& text, bool checked) {
    auto* view = new CVyUICheckBox;
    view->setObjectName(QLatin1String(name));
    view->setText(text);
    view->setChecked(checked);
    boxes->addView(view);
    return view;
  };
  m_pBlocks = box("blocks", tr("Extract entities from &blocks"), record.extractFromBlocks);
  m_pXrefs = box("xrefs", tr("Extract entities from &references"), record.extractFromXrefs);
  m_pXrefCounts =
    box("xrefCounts", tr("&Include references in block counts"), record.includeXrefsInBlockCounts);
  column->addView(boxes);

  column->addView(heading(tr("Extraction from")));
  auto* radios = new CVyUIVerticalLayout;
  radios->setContentsMargins(15, 0, 0, 10);
  m_pModelSpace = new CVyUIRadioButton;
  m_pModelSpace->setObjectName(QStringLiteral("modelSpace"));
  m_pModelSpace->setText(tr("Entities in &model space"));
  m_pAllEntities = new CVyUIRadioButton;
  m_pAllEntities->setObjectName(QStringLiteral("allEntities"));
  m_pAllEntities->setText(tr("All entities in &drawing"));
  radios->addView(m_pModelSpace);
  radios->addView(m_pAllEntities);
  // One flag drives both buttons: modelSpaceOnly true checks the first and clears the second,
  // false does the reverse, so exactly one starts out checked.
  m_pModelSpace->setChecked(record.modelSpaceOnly);
  m_pAllEntities->setChecked(!record.modelSpaceOnly);
  column->addView(radios);

  auto* row = new CVyUIHorizontalLayout;
  // The empty label carries the row's weight and keeps the three buttons at the right edge.
  row->addView(new CVyUILabel, 1);
  m_pOk = new CVyUIPushButton;
  m_pOk->setText(QStringLiteral("&OK"));
  m_pCancel = new CVyUIPushButton;
  m_pCancel->setText(tr("&Cancel"));
  m_pHelp = new CVyUIPushButton;
  m_pHelp->setText(tr("&Help"));
  int width = 0;
  // The Cancel text sets the common minimum width, 18 pixels wider than the text itself.
  if (auto* cancel = qobject_cast<QPushButton*>(m_pCancel->getHandle()))
    width = QFontMetrics(cancel->font()).boundingRect(cancel->text()).width() + 18;
  for (CVyUIPushButton* button : {m_pOk, m_pCancel, m_pHelp}) {
    button->setMaximumHeight(25);
    button->setMinimumWidth(width);
    row->addView(button);
  }
  column->addView(row);
  layout->addView(column, 1);
}

// With no record there is nothing to write and the dialog just closes as accepted. modelSpaceOnly
// is read from the first radio button alone, which relies on OnRadioBtnClicked keeping the two
// opposite.
void CVyDlgDataExtractionSettings::OnOk()
{
  if (m_pSettings) {
    m_pSettings->extractFromBlocks = m_pBlocks->isChecked();
    m_pSettings->extractFromXrefs = m_pXrefs->isChecked();
    m_pSettings->includeXrefsInBlockCounts = m_pXrefCounts->isChecked();
    m_pSettings->modelSpaceOnly = m_pModelSpace->isChecked();
  }
  accept();
}

void CVyDlgDataExtractionSettings::OnCancel() { reject(); }

void CVyDlgDataExtractionSettings::OnHelp() { openHelp(); }

// Sets both buttons instead of relying on them to exclude each other. Clicking the one already
// checked leaves the state as it was, so neither can be switched off by itself.
void CVyDlgDataExtractionSettings::OnRadioBtnClicked(bool modelSpace)
{
  m_pModelSpace->setChecked(modelSpace);
  m_pAllEntities->setChecked(!modelSpace);
}
