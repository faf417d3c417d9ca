#include "Dataextract/Wizard/cvywizardpages.h"

#include <QCoreApplication>
#include <QWidget>

#include "Dataextract/Wizard/cvydlgdataextraction.h"

using namespace VyUIKit;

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
