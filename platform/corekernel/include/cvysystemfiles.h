#pragma once

#include "corekernel_export.h"
#include "cvystring.h"

// The program's folders and files of a profile (support paths, templates, menus, help); the
// preferences implement it.
class COREKERNEL_EXPORT CVySystemFiles
{
public:
  virtual ~CVySystemFiles();
  virtual CVyString GetApplicationPath() = 0;
  virtual CVyString GetUserDataPath() = 0;
  // The profile's temporary folder, with one trailing separator.
  virtual CVyString GetTempPath() const = 0;
  virtual CVyString GetMenuFile() = 0;
  virtual void SetMenuFile(const CVyString& file) = 0;
  virtual CVyString GetHelpFile() = 0;
  virtual void SetHelpFile(const CVyString& file) = 0;
  virtual CVyString GetAliasPath() = 0;
  virtual void SetAliasPath(const CVyString& path) = 0;
  virtual CVyString GetMultilineStylePath() = 0;
  virtual void SetMultilineStylePath(const CVyString& path) = 0;
  virtual CVyString GetLinetypesPath() = 0;
  virtual void SetLinetypesPath(const CVyString& path) = 0;
  virtual CVyString GetPlotStyleTablesPath() = 0;
  virtual void SetPlotStyleTablesPath(const CVyString& path) = 0;
  virtual CVyString GetTemplateDWGPath() = 0;
  virtual void SetTemplateDWGPath(const CVyString& path) = 0;
  // Folders separated by ";".
  virtual void SetAdditioinalSupportPaths(const CVyString& paths) = 0;
};
