#pragma once

#include <vector>

#include "cvystring.h"
#include "corekernel_export.h"

// An object snap mode that a module adds beside the built-in ones; known by a local (shown) and
// a global (typed with a leading "_") name.
class COREKERNEL_EXPORT CVyCustomOsnapMode
{
public:
  CVyCustomOsnapMode(const CVyString& localName, const CVyString& globalName);
  virtual ~CVyCustomOsnapMode();

  virtual CVyString localModeString() const;
  virtual CVyString globalModeString() const;

private:
  CVyString m_localName;
  CVyString m_globalName;
};

// The registry of custom snap modes and which of them are active. Modes are not owned: a module
// removes its modes before it unloads. Main thread only.
class COREKERNEL_EXPORT CVyCustomOsnapManager
{
public:
  // False for null, a mode already held, or a name another mode uses.
  bool addCustomOsnapMode(CVyCustomOsnapMode* mode);
  bool removeCustomOsnapMode(CVyCustomOsnapMode* mode);

  // In the order they were added.
  std::vector<CVyCustomOsnapMode*> getAllModes() const;
  // The mode whose local name, or global name with or without its "_", equals name ignoring
  // case; null when none.
  CVyCustomOsnapMode* getCustomOsnapMode(const CVyString& name) const;

  bool activateOsnapMode(const CVyString& name);
  bool deactivateOsnapMode(const CVyString& name);
  bool isActiveOsnapMode(const CVyString& name) const;
  bool isActiveOsnapMode(const CVyCustomOsnapMode* mode) const;
  // Whether any custom mode is active: every point request asks, without a list of the modes.
  bool anyActive() const;

private:
  struct Entry
  {
    CVyCustomOsnapMode* mode;
    bool active;
  };
  Entry* find(const CVyString& name);
  const Entry* find(const CVyString& name) const;

  std::vector<Entry> m_modes;
};

// The kernel's one manager; both names answer the same object.
COREKERNEL_EXPORT CVyCustomOsnapManager* GetVyCustomOsnapManager();
COREKERNEL_EXPORT CVyCustomOsnapManager* GetVyCustomOsnapManagerImpl();
