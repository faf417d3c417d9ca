#pragma once

#include "corekernel_export.h"
#include "cvystring.h"

class CVyPreferences;
class CVySettings;
class CVySystemFiles;

// One profile: a named set of options with its settings store.
class COREKERNEL_EXPORT CVyProfile
{
public:
  virtual ~CVyProfile();
  virtual CVyString GetName() const = 0;
  virtual CVySettings* GetSettings() = 0;
  virtual CVySystemFiles* GetSystemFiles() = 0;
  // The command aliases of the profile: read again from its alias folder, and a typed name
  // resolved to its command (the name itself when it is no alias). A profile without aliases
  // keeps the defaults.
  virtual void LoadAliases() {}
  virtual CVyString ResolveAlias(const CVyString& name) { return name; }
  // The option pages of the profile; none for a profile without them.
  virtual CVyPreferences* GetPreferences() { return nullptr; }
};
