#pragma once

#include <cstddef>
#include <cwchar>

#include "cvysystemserviceshost.h"

// When a row of the start and shutdown tables (cvysystemservicesimpl.def) applies.
enum class CVyHubCondition
{
  Always,
  NotHidden,
  NotActiveX,
  NotActiveXNotHidden,
  NotExiting,
  NotExitingNotHidden,
  // Not in an automated test run, and the kernel's resources want the properties tool module.
  PropertiesTool,
  // The kernel's resources want the cloud modules.
  Cloud
};

// The hub's own steps of SDK start (Start...) and shutdown (Stop...).
enum class CVyHubAction
{
#define VY_START_HUB(step, action) Start##action,
#define VY_STOP_HUB(step, action) Stop##action,
#include "cvysystemservicesimpl.def"
};

// The hub's SDK start and shutdown as rows, in the order of cvysystemservicesimpl.def: the
// hub's own steps, the steps of other areas and the modules loaded and unloaded by name. The
// same table names the modules for which the build makes stubs, so the two cannot drift apart.
class CVyModuleLoadPlan
{
public:
  enum class RowKind
  {
    Hub,
    Area,
    Load,
    Unload
  };

  // A module by application name (App) or by module file name (File).
  enum class How
  {
    App,
    File
  };

  struct StartRow
  {
    int step;
    RowKind kind;
    CVyHubAction action;
    CVyHubStep areaStep;
    const wchar_t* name;
    How how;
    CVyHubCondition when;
    // A failed load ends start-up.
    bool essential;
  };

  struct StopRow
  {
    int step;
    RowKind kind;
    CVyHubAction action;
    CVyHubStep areaStep;
    const wchar_t* name;
    CVyHubCondition when;
    bool onlyWhenLoaded;
  };

  template <class Row>
  struct Rows
  {
    const Row* first;
    std::size_t count;
    const Row* begin() const { return first; }
    const Row* end() const { return first + count; }
  };

  static Rows<StartRow> Start();
  static Rows<StopRow> Stop();

  // A module that needs another one loaded first (cvymoduledependencies.def).
  struct Dependency
  {
    const wchar_t* module;
    const wchar_t* needs;
  };
  static Rows<Dependency> Dependencies();
  // The first module the named one needs that isLoaded denies; null when it has all it needs.
  template <class IsLoaded>
  static const wchar_t* MissingDependency(const wchar_t* module, IsLoaded isLoaded)
  {
    for (const Dependency& d : Dependencies())
      if (std::wcscmp(d.module, module) == 0 && !isLoaded(d.needs))
        return d.needs;
    return nullptr;
  }

  // The underlay modules, loaded right after the SDK started and unloaded before the shutdown
  // rows: k<Id>Underlay (the module name) and k<Id>UnderlayLabel (the same for log lines).
#define VY_UNDERLAY_LOAD(id, name, origin)                    \
  static constexpr const wchar_t* k##id##Underlay = L"" name; \
  static constexpr const char* k##id##UnderlayLabel = name;
#include "cvysystemservicesimpl.def"
};
