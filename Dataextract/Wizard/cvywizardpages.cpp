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
  CVyDlgDataExtractionSettings settings(m_settings.get());
  // Above the wizard, not behind it.
  auto* window = qobject_cast<QWidget*>(settings.getHandle());
  auto* wizard = m_pDialog ? qobject_cast<QWidget*>(m_pDialog->getHandle()) : nullptr;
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

CVyPropertiesPage::CVyPropertiesPage(CVyDlgDataExtraction* dialog)
  : CVyTemplatePages(dialog), m_settings(new CVySelectPropertySettings)
{}
CVyPropertiesPage::~CVyPropertiesPage() = default;
void CVyPropertiesPage::initPage()
{
  if (m_pDialog)
    m_pDialog->setHelpId(1619);
}
CVyString CVyPropertiesPage::getWindowTitle()
{
  return CVyString(QCoreApplication::translate("CVyPropertiesPage", "Select Properties"));
}

CVyDataFilterPage::CVyDataFilterPage(CVyDlgDataExtraction* dialog)
  : CVyTemplatePages(dialog), m_settings(new CVyRefinedDataSettings)
{}
CVyDataFilterPage::~CVyDataFilterPage() = default;
void CVyDataFilterPage::initPage()
{
  if (m_pDialog)
    m_pDialog->setHelpId(1620);
}
CVyString CVyDataFilterPage::getWindowTitle()
{
  return CVyString(QCoreApplication::translate("CVyDataFilterPage", "Refine Data"));
}

CVyOutputTablePage::CVyOutputTablePage(CVyDlgDataExtraction* dialog)
  : CVyTemplatePages(dialog), m_settings(new CVyOutputSettings)
{}
CVyOutputTablePage::~CVyOutputTablePage() = default;
void CVyOutputTablePage::initPage()
{
  if (m_pDialog)
    m_pDialog->setHelpId(1621);
}
CVyString CVyOutputTablePage::getWindowTitle()
{
  return CVyString(QCoreApplication::translate("CVyOutputTablePage", "Choose Output"));
}
bool CVyOutputTablePage::canSkipNext() { return !m_settings->insertTable; }

CVyTableStylePage::CVyTableStylePage(CVyDlgDataExtraction* dialog)
  : CVyTemplatePages(dialog), m_settings(new CVyTableStyleSettings)
{}
CVyTableStylePage::~CVyTableStylePage() = default;
void CVyTableStylePage::initPage()
{
  if (m_pDialog)
    m_pDialog->setHelpId(1622);
}
CVyString CVyTableStylePage::getWindowTitle()
{
  return CVyString(QCoreApplication::translate("CVyTableStylePage", "Table Style"));
}
