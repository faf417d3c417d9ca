#pragma once

#include "corekernel_export.h"

class OdDbDatabase;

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
};
