#pragma once

#include <cstddef>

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
  Cloud,
  DbConstraintsLoadedNotHidden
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

  // The underlay modules, loaded right after the SDK started and unloaded before the shutdown
  // rows: k<Id>Underlay (the module name) and k<Id>UnderlayLabel (the same for log lines).
#define VY_UNDERLAY_LOAD(id, name, origin)                    \
  static constexpr const wchar_t* k##id##Underlay = L"" name; \
  static constexpr const char* k##id##UnderlayLabel = name;
#include "cvysystemservicesimpl.def"
};
