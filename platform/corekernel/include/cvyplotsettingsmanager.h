#pragma once

#include <QString>

#include "corekernel_export.h"

class OdDbDatabase;
class OdDbObjectId;

// The print configuration manager: page setups and plotter configurations of the program. The
// program installs its manager once it has one; until then GetManager answers null and callers
// go without print configurations.
class COREKERNEL_EXPORT CVyPlotSettingsManager
{
public:
  virtual ~CVyPlotSettingsManager();

  // The installed manager; null while none is installed.
  static CVyPlotSettingsManager* GetManager();
  // Not owned; null removes it.
  static void SetManager(CVyPlotSettingsManager* manager);

  // The drawing is going away: the manager forgets what it kept for it.
  virtual void DatabaseToBeDestroyed(OdDbDatabase* db) {}
  // The print configuration assigned to a layout; empty when none is.
  virtual QString GetActiveConfigurationName(const OdDbObjectId& layoutId) const;
  // Whether a sheet's active print configuration goes along with a rename of the sheet; true
  // unless switched off for one rename.
  void SetRenameKeepsActiveConfiguration(bool keep) { m_renameKeepsActive = keep; }
  bool GetRenameKeepsActiveConfiguration() const { return m_renameKeepsActive; }

private:
  bool m_renameKeepsActive = true;
};
