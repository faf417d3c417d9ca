/*
 * Builds two wizard pages, one with a button that opens a settings dialog and one that supplies a
 * help id and a title. Each page creates its own settings object, which lives as long as the page.
 * Both accept a null dialog and then leave out the help id.
 */
#include "Dataextract/Wizard/cvywizardpages.h"

#include <QCoreApplication>
#include <QWidget>

#include "Dataextract/Wizard/cvydlgdataextraction.h"
#include "Dataextract/Wizard/cvydlgdataextractionsettings.h"
#include "sharedui/cvyuihorizontallayout.h"
#include "sharedui/cvyuilabel.h"
#include "sharedui/cvyuipushbutton.h"

using namespace VyUIKit;

CVyDataSourcePage::CVyDataSourcePage(CVyDlgDataExtraction* dialog)
  : CVyTemplatePages(dialog), m_settings(new CVyDataSourceSettings)
{
  setContentsMargins(12, 20, 12, 20);
  auto* row = new CVyUIHorizontalLayout;
  auto* space = new CVyUILabel;
  // The empty label takes the stretch, so the button keeps its own size at the end of the row.
  row->addView(space, 1);
  m_pSettings = new CVyUIPushButton;
  m_pSettings->setText(QCoreApplication::translate("CVyDataSourcePage", "&Settings..."));
  m_pSettings->setObjectName(QStringLiteral("settingsButton"));
  row->addView(m_pSettings);
  addView(new CVyUILabel, 1);
  addView(row);
  m_pSettings->clicked().connect([this](bool) { OnSettings(); });
}

CVyDataSourcePage::~CVyDataSourcePage() = default;

void CVyDataSourcePage::onInitialised()
{
  if (m_pDialog)
    m_pDialog->setHelpId(1616);
}

CVyString CVyDataSourcePage::getWindowTitle()
{
  return CVyString(QCoreApplication::translate("CVyDataSourcePage", "Define Data Source"));
}

void CVyDataSourcePage::OnSettings()
{
  // The dialog works on the page's settings object, so that object outlasts each opening of the
  // dialog.
  CVyDlgDataExtractionSettings settings(m_settings.get());
  // Above the wizard, not behind it.
  auto* window = qobject_cast<QWidget*>(settings.getHandle());
  auto* wizard = m_pDialog ? qobject_cast<QWidget*>(m_pDialog->getHandle()) : nullptr;
  // The flags must be passed along: setParent() without them would clear the window flags and
  // embed the dialog in the wizard as a plain child.
  if (window && wizard)
    window->setParent(wizard, Qt::WindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint));
  settings.exec();
}

CVySelectionPage::CVySelectionPage(CVyDlgDataExtraction* dialog)
  : CVyTemplatePages(dialog), m_settings(new CVySelectObjectSettings)
{}
CVySelectionPage::~CVySelectionPage() = default;
void CVySelectionPage::initPage()
{
  if (m_pDialog)
    m_pDialog->setHelpId(1618);
}
CVyString CVySelectionPage::getWindowTitle()
{
  return CVyString(QCoreApplication::translate("CVySelectionPage", "Select Entities"));
}
