/*
 * Forwards Read to the one installed reader function. Scope objects install a reader and restore
 * the former one, so nested scopes must end in reverse order. Without a reader Read returns false
 * and leaves the map untouched.
 */
#include "services/cvysettingsxmlreader.h"
#include "services/cvynohostinstalled.h"

namespace
{
CVySettingsXmlReader::Reader installed = nullptr;
} // namespace

bool CVySettingsXmlReader::Read(QIODevice& device, QSettings::SettingsMap& map)
{
  if (!installed) {
    VyNoHostInstalled("CVySettingsXmlReader");
    return false;
  }
  return installed(device, map);
}

CVySettingsXmlReader::Reader CVySettingsXmlReader::Installed() { return installed; }

CVySettingsXmlReaderScope::CVySettingsXmlReaderScope(CVySettingsXmlReader::Reader reader)
  : m_previous(installed)
{
  installed = reader;
}

CVySettingsXmlReaderScope::~CVySettingsXmlReaderScope() { installed = m_previous; }
