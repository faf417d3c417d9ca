#pragma once

#include <QSettings>

// How the services read a settings XML file (the installed "version.xml") without depending on
// the settings store, which sits above them: the store's reader is installed for as long as a
// CVySettingsXmlReaderScope lives. Without one nothing is read and the map stays empty.
class CVySettingsXmlReader
{
public:
  using Reader = bool (*)(QIODevice& device, QSettings::SettingsMap& map);

  // Reads the device into flat keys with the installed reader; false when none is installed or
  // the document has no root element.
  static bool Read(QIODevice& device, QSettings::SettingsMap& map);
  // The installed reader, or null.
  static Reader Installed();
};

// Installs a reader for its own life time and puts back the one before when it ends.
class CVySettingsXmlReaderScope
{
public:
  explicit CVySettingsXmlReaderScope(CVySettingsXmlReader::Reader reader);
  ~CVySettingsXmlReaderScope();
  CVySettingsXmlReaderScope(const CVySettingsXmlReaderScope&) = delete;
  CVySettingsXmlReaderScope& operator=(const CVySettingsXmlReaderScope&) = delete;

private:
  CVySettingsXmlReader::Reader m_previous;
};
