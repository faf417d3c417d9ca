/*
 * Keeps a stack of pages with one of them shown, and reads and writes single values in the current
 * profile's settings. Page indexes follow the order of the addPage calls, and the current index
 * stays at -1 until a first page arrives; setCurrentIndex then moves between pages. The settings
 * functions keep no state between calls: each one looks the profile up again through store(), so a
 * change of the current profile counts from the next call on.
 */
#include "Sheetgroups/Wizard/CVyTemplatePages.h"

#include "OdError.h"
#include "ResBuf.h"
#include "cvyaccessors.h"
#include "cvyprofile.h"
#include "cvyprofilemanager.h"
#include "cvysettings.h"
#include "cvysystemservices.h"

namespace SheetGroupWizard
{
void CVyStackedWidget::addPage(VyUIKit::CVyUIVerticalLayout* page)
{
  // Null is kept out here, so the other methods can use the entries of m_pages without a test.
  if (!page)
    return;
  m_pages.append(page);
  addView(page, 1.0f);
  if (m_current < 0) {
    m_current = 0;
    page->setVisible(true);
  } else {
    page->setVisible(false);
  }
}

void CVyStackedWidget::setCurrentIndex(int index)
{
  if (index < 0 || index >= m_pages.size() || index == m_current)
    return;
  m_pages.at(index)->setVisible(true);
  if (m_current >= 0 && m_current < m_pages.size())
    m_pages.at(m_current)->setVisible(false);
  m_current = index;
}

void CVyStackedWidget::forgetPage(VyUIKit::CVyUIVerticalLayout* page)
{
  const int at = m_pages.indexOf(page);
  if (at < 0)
    return;
  m_pages.removeAt(at);
  // Forgetting the last of three pages while it is current moves the index from 2 to 1. Forgetting
  // the only page gives -1, and the next addPage then shows its page.
  if (m_current >= m_pages.size())
    m_current = m_pages.size() - 1;
}

namespace Settings
{
namespace
{
// Any link of this chain may be missing; callers take null to mean that there are no settings.
CVySettings* store()
{
  CVySystemServices* services = GetVySystemServices();
  CVyProfileManager* profiles = services ? services->GetVyProfileManager() : nullptr;
  CVyProfile* profile = profiles ? profiles->ProfileGetCurrent() : nullptr;
  return profile ? profile->GetSettings() : nullptr;
}
} // namespace

int readInt(const wchar_t* group, const wchar_t* key)
{
  CVySettings* settings = store();
  if (!settings)
    return 0;
  try {
    const OdResBufPtr value = settings->Read(CVyString(group), CVyString(key), CVySettings::kInt32);
    return value.isNull() ? 0 : value->getInt32();
  } catch (const OdError&) {
    return 0; // a value of another kind reads as none
  }
}

QString readText(const wchar_t* group, const wchar_t* key)
{
  CVySettings* settings = store();
  if (!settings)
    return QString();
  try {
    const OdResBufPtr value = settings->Read(CVyString(group), CVyString(key), CVySettings::kText);
    return value.isNull() ? QString() : QString::fromStdWString(std::wstring(value->getString().c_str()));
  } catch (const OdError&) {
    return QString();
  }
}

void writeInt(const wchar_t* group, const wchar_t* key, int number)
{
  if (CVySettings* settings = store()) {
    OdResBufPtr value = OdResBuf::newRb(OdResBuf::kRtInt32);
    value->setInt32(number);
    settings->Write(CVyString(group), CVyString(key), value);
  }
}

void writeText(const wchar_t* group, const wchar_t* key, const QString& text)
{
  if (CVySettings* settings = store()) {
    OdResBufPtr value = OdResBuf::newRb(OdResBuf::kRtString);
    value->setString(OdString(text.toStdWString().c_str()));
    settings->Write(CVyString(group), CVyString(key), value);
  }
}
} // namespace Settings
} // namespace SheetGroupWizard
