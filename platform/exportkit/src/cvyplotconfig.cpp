/*
 * Keeps a registry of plot devices and the configuration now in use. The single manager is built
 * on first use and starts with the PDF device both registered and current. A stamp is possible
 * only for a configuration whose device is registered and has export settings, and its text is the
 * joined stamp fields of such settings.
 */
#include "cvyplotconfig.h"

CVyPlPlotConfig::~CVyPlPlotConfig() = default;
CVyPlotDevice::~CVyPlotDevice() = default;
CVyPlPlotConfigManager::~CVyPlPlotConfigManager() = default;

namespace
{
// Names that differ only in case or in surrounding blanks share one registry entry.
QString keyOf(const CVyString& name) { return name.toQString().trimmed().toUpper(); }
const char* const kPdfDevice = "DWG To PDF.pc3";
} // namespace

CVyPlPlotConfigManagerImp::CVyPlPlotConfigManagerImp()
{
  AddPlotDevice(CVyString(QString::fromLatin1(kPdfDevice)));
  m_current.reset(new CVyPlPlotConfig(CVyString(QString::fromLatin1(kPdfDevice))));
}

CVyPlPlotConfigManagerImp::~CVyPlPlotConfigManagerImp() = default;

bool CVyPlPlotConfigManagerImp::SetCurrentPlotDevice(const CVyString& deviceName)
{
  CVyPlotDevice* device = GetPlotDevice(deviceName);
  if (!device)
    return false;
  if (!m_current)
    m_current.reset(new CVyPlPlotConfig);
  // The name is taken from the registered device, since the caller's spelling may differ in case
  // or blanks.
  m_current->SetDeviceName(device->GetName());
  return true;
}

CVyPlotDevice* CVyPlPlotConfigManagerImp::GetPlotDevice(const CVyString& deviceName) const
{
  auto it = m_devices.find(keyOf(deviceName));
  return it == m_devices.end() ? nullptr : it->second.get();
}

CVyPlotDevice* CVyPlPlotConfigManagerImp::AddPlotDevice(const CVyString& deviceName)
{
  // A new key gets an empty slot that is filled below; a known device is returned as it stands.
  // The registry keeps ownership.
  std::unique_ptr<CVyPlotDevice>& slot = m_devices[keyOf(deviceName)];
  if (!slot)
    slot.reset(new CVyPlotDevice(deviceName));
  return slot.get();
}

CVyPlPlotConfigManager* GetPlotConfigManager()
{
  static CVyPlPlotConfigManagerImp manager;
  return &manager;
}

bool CVyPlotstampSettings::isPrintStampPossible(const CVyPlPlotConfig* config)
{
  if (!config)
    return false;
  auto* manager = dynamic_cast<CVyPlPlotConfigManagerImp*>(GetPlotConfigManager());
  CVyPlotDevice* device = manager ? manager->GetPlotDevice(config->GetDeviceName()) : nullptr;
  return device && device->GetExportSettings();
}

QString CVyPlotterBase::getPrintStamp(const CVyExportSettings* settings)
{
  return settings ? settings->GetStampFields().join(QStringLiteral(", ")) : QString();
}
