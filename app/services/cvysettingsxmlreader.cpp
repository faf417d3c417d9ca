#include "services/cvysettingsxmlreader.h"

namespace
{
CVySettingsXmlReader::Reader installed = nullptr;
} // namespace

bool CVySettingsXmlReader::Read(QIODevice& device, QSettings::SettingsMap& map)
{
  return installed && installed(device, map);
}

CVySettingsXmlReaderScope::CVySettingsXmlReaderScope(CVySettingsXmlReader::Reader reader)
  : m_previous(installed)
{
  installed = reader;
}

CVySettingsXmlReaderScope::~CVySettingsXmlReaderScope() { installed = m_previous; }
