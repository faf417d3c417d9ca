// The settings file reader (the XML of the program's and each profile's settings) on any bytes:
// it reads or refuses, never crashes, hangs or trips a sanitizer.
#include <QBuffer>
#include <QByteArray>

#include <cstdint>

#include "preferences/cvysettingsimpl.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<int>(size));
  QBuffer device(&bytes);
  device.open(QIODevice::ReadOnly);
  QSettings::SettingsMap map;
  CVySettingsImpl::ReadXmlFile(device, map);
  return 0;
}
