#pragma once

class CVyProfileManager;

// The profile manager of the run as the hub's host reaches it: the preferences own the manager,
// which sits above the hub, and the program installs it for its run with a
// CVyProfileManagerHostScope. Without one the hub has no profiles and its profile steps do
// nothing. Main thread only.
class CVyProfileManagerHost
{
public:
  virtual ~CVyProfileManagerHost() = default;
  virtual CVyProfileManager* GetProfileManager() = 0;
  // The hub's SDK start and shutdown steps of the manager.
  virtual void OnDWGDirectInitialized() = 0;
  virtual void OnDWGDirectUninitialized() = 0;

  // The installed one; null without.
  static CVyProfileManagerHost* Installed();
};

// Installs a profile manager host for its own life time and puts back the one before.
class CVyProfileManagerHostScope
{
public:
  explicit CVyProfileManagerHostScope(CVyProfileManagerHost& host);
  ~CVyProfileManagerHostScope();
  CVyProfileManagerHostScope(const CVyProfileManagerHostScope&) = delete;
  CVyProfileManagerHostScope& operator=(const CVyProfileManagerHostScope&) = delete;

private:
  CVyProfileManagerHost* m_previous;
};
