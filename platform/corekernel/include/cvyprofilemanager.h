#pragma once

#include <vector>

#include "corekernel_export.h"
#include "cvystring.h"

class CVyPreferencesDisplay;
class CVyProfile;
class CVySettings;

// Profile events; every slot does nothing unless overridden.
class COREKERNEL_EXPORT CVyProfileManagerReactor
{
public:
  virtual ~CVyProfileManagerReactor();
  virtual void currentProfileWillChange(const CVyString& name);
  virtual void currentProfileChanged(const CVyString& name);
  virtual void currentProfileWillBeReset(const CVyString& name);
  virtual void currentProfileReset(const CVyString& name);
  virtual void currentProfileWillBeSaved(const CVyString& name, CVySettings* settings);
  virtual void currentProfileWillBeLoaded(const CVyString& name, CVySettings* settings);
  virtual void currentProfileSaved(const CVyString& name);
  virtual void currentProfileLoaded(const CVyString& name);
  virtual void profileWillReset(const CVyString& name);
  virtual void profileReset(const CVyString& name);
  virtual void profileWillBeSaved(const CVyString& name);
  virtual void profileWillBeLoaded(const CVyString& name, CVySettings* settings);
  virtual void profileSaved(const CVyString& name);
  virtual void profileLoaded(const CVyString& name);
};

// The profiles of the user; the preferences implement it.
class COREKERNEL_EXPORT CVyProfileManager
{
public:
  virtual ~CVyProfileManager();
  virtual CVyProfile* ProfileGetCurrent() = 0;
  // The profile that holds the program-wide options.
  virtual CVyProfile* ProfileGetFixed() = 0;
  virtual void addReactor(CVyProfileManagerReactor* reactor) = 0;
  virtual void removeReactor(CVyProfileManagerReactor* reactor) = 0;
  virtual CVyString GetUserVersion() = 0;
  // Moving profiles between files and names; each answers an SDK result code (0 when done). A
  // manager without profiles of its own answers 4 (not applicable).
  virtual int ProfileExport(const CVyString& /*name*/, const CVyString& /*target*/) { return 4; }
  virtual int ProfileImport(const CVyString& /*name*/, const CVyString& /*source*/,
                            const CVyString& /*description*/, bool /*importPathInfo*/)
  {
    return 4;
  }
  virtual int ProfileCopy(const CVyString& /*newName*/, const CVyString& /*sourceName*/,
                          const CVyString& /*description*/)
  {
    return 4;
  }
  virtual int ProfileRename(const CVyString& /*newName*/, const CVyString& /*oldName*/,
                            const CVyString& /*description*/)
  {
    return 4;
  }
  // A profile's description; empty for a name no profile carries.
  virtual CVyString ProfileGetDescription(const CVyString& /*name*/) { return CVyString(); }
  // The user's profiles by name, in their order; their number.
  virtual int ProfileListNames(std::vector<CVyString>& names) const
  {
    names.clear();
    return 0;
  }
  // Making a profile current, deleting one (never the current one) and putting one back to the
  // installed settings; the same result codes as above.
  virtual int ProfileSetCurrent(const CVyString& /*name*/) { return 4; }
  virtual int ProfileDelete(const CVyString& /*name*/) { return 4; }
  virtual int ProfileReset(const CVyString& /*name*/) { return 4; }
  // Reads a file to import before anything is asked about it: 0 when it holds a profile, else a
  // result code with the reason in words.
  virtual int ProfileCheckImport(const CVyString& /*source*/, CVyString& /*why*/) { return 4; }
};

// The display options of the current profile; null before the preferences are installed.
COREKERNEL_EXPORT CVyPreferencesDisplay* GetVyCurrentDisplayPreferences();
