#pragma once

#include <QString>

#include <vector>

#include "exportkit_export.h"

class OdDbDatabase;

// One print configuration (named plot settings) of a drawing.
class EXPORTKIT_EXPORT CVyPlotSettings
{
public:
  CVyPlotSettings() = default;
  CVyPlotSettings(const QString& name, bool model) : m_name(name), m_model(model) {}

  QString getName() const { return m_name; }
  // Made for model space (false: for a sheet).
  bool isModel() const { return m_model; }

  friend bool operator==(const CVyPlotSettings& a, const CVyPlotSettings& b)
  {
    return a.m_name == b.m_name && a.m_model == b.m_model;
  }

private:
  QString m_name;
  bool m_model = false;
};

using CVyPlotSettingsList = std::vector<CVyPlotSettings>;

// Where plot settings are kept, and which a drawing has.
class EXPORTKIT_EXPORT CVyPlotSettingsBase
{
public:
  enum StorageType
  {
    kStorageInDrawing = 0, // page layouts of the drawing
    kStoragePrintConfigurations = 4,
  };

  // 4 (print configurations) unless changed; the program offers print configurations exactly
  // when this is 4.
  static int defaultStorageType();
  static void setDefaultStorageType(int type);

  // The drawing's plot settings in the order they were stored; modelOnly keeps those for model
  // space. Empty for a null or unknown drawing.
  static CVyPlotSettingsList availablePlotSettings(bool modelOnly, const OdDbDatabase* db);
  // Stores settings for a drawing (replacing settings of the same name) and forgets a drawing's
  // settings, for the plot code that reads and writes them.
  static void storePlotSettings(const OdDbDatabase* db, const CVyPlotSettings& settings);
  static void removePlotSettings(const OdDbDatabase* db);
};
