#pragma once

#include <map>
#include <memory>

#include <QString>

#include "cvyexportsettings.h"
#include "cvystring.h"
#include "exportkit_export.h"

// A plot configuration: the device it plots to.
class EXPORTKIT_EXPORT CVyPlPlotConfig
{
public:
  explicit CVyPlPlotConfig(const CVyString& deviceName = CVyString()) : m_deviceName(deviceName) {}
  virtual ~CVyPlPlotConfig();
  virtual CVyString GetDeviceName() const { return m_deviceName; }
  void SetDeviceName(const CVyString& name) { m_deviceName = name; }

private:
  CVyString m_deviceName;
};

// A plot device with the paper and resolution it exports with.
class EXPORTKIT_EXPORT CVyPlotDevice
{
public:
  explicit CVyPlotDevice(const CVyString& name) : m_name(name), m_settings(new CVyExportSettings) {}
  virtual ~CVyPlotDevice();
  const CVyString& GetName() const { return m_name; }
  // Null for a device that exports nothing.
  virtual CVyExportSettings* GetExportSettings() { return m_settings.get(); }

private:
  CVyString m_name;
  std::unique_ptr<CVyExportSettings> m_settings;
};

// The plot configurations and devices of the session.
class EXPORTKIT_EXPORT CVyPlPlotConfigManager
{
public:
  virtual ~CVyPlPlotConfigManager();
  // Null while none is current.
  virtual CVyPlPlotConfig* GetCurrentPlotConfig() = 0;
  // Makes the named device the current configuration's; false for a device it does not know.
  virtual bool SetCurrentPlotDevice(const CVyString& deviceName) = 0;
};

class EXPORTKIT_EXPORT CVyPlPlotConfigManagerImp : public CVyPlPlotConfigManager
{
public:
  // Knows the PDF device ("DWG To PDF.pc3", ISO A4 at 150 dots per inch), current.
  CVyPlPlotConfigManagerImp();
  ~CVyPlPlotConfigManagerImp() override;

  CVyPlPlotConfig* GetCurrentPlotConfig() override { return m_current.get(); }
  bool SetCurrentPlotDevice(const CVyString& deviceName) override;
  // The device of that name, letter case aside; null when unknown.
  CVyPlotDevice* GetPlotDevice(const CVyString& deviceName) const;
  CVyPlotDevice* AddPlotDevice(const CVyString& deviceName);
  void ClearCurrentPlotConfig() { m_current.reset(); }

private:
  std::map<QString, std::unique_ptr<CVyPlotDevice>> m_devices; // keyed in upper case
  std::unique_ptr<CVyPlPlotConfig> m_current;
};

// The session's manager.
EXPORTKIT_EXPORT CVyPlPlotConfigManager* GetPlotConfigManager();

class EXPORTKIT_EXPORT CVyPlotstampSettings
{
public:
  // Whether output through the configuration can carry a stamp: it names a device that exports.
  static bool isPrintStampPossible(const CVyPlPlotConfig* config);
};

class EXPORTKIT_EXPORT CVyPlotterBase
{
public:
  // The stamp's text: the settings' stamp fields in order, separated by ", ".
  static QString getPrintStamp(const CVyExportSettings* settings);
};
