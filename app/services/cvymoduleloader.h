#pragma once

#include <QString>

#include "OdString.h"
#include "RxModule.h"
#include "cvystring.h"

// The hub's loads and unloads by name through the SDK's dynamic linker. A module that cannot
// load is a failed load, whatever the linker raised (that is logged); the module of the latest
// load is held until the next load or ReleaseLast. Without a dynamic linker nothing loads.
class CVyModuleLoader
{
public:
  // By application name (the linker finds the module file of the name).
  bool LoadApp(const OdString& name);
  // By module file name.
  bool LoadModuleFile(const OdString& name);
  // Unloading a module that is not loaded changes nothing; onlyWhenLoaded asks first.
  void Unload(const OdString& name, bool onlyWhenLoaded);
  static bool IsLoaded(const OdString& name);

  OdRxModule* LastModule() const { return m_lastModule.get(); }
  // Why the latest load failed, in words ("its file ... is not in a trusted folder"); empty after
  // a load that succeeded.
  const QString& LastFailure() const { return m_lastFailure; }
  void ReleaseLast() { m_lastModule.release(); }

  // The file of a module named relative to folder: the name itself when that is a file, else
  // the shared object of its base name (a ".tx" name stands for it), else the name as given.
  static CVyString ModuleFileIn(const QString& folder, const QString& name);

private:
  bool load(const OdString& name, bool byFile);

  OdRxModulePtr m_lastModule;
  QString m_lastFailure;
};
