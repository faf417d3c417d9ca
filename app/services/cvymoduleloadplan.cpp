/*
 * Holds the start, stop and dependency tables as constant arrays built by the preprocessor. Before
 * each include of a .def file, row macros are defined that turn its entries into initialisers, so
 * the row order is the order in that file. The three functions return a pointer and a count over
 * these static arrays, which stay valid for the whole run.
 */
#include "cvymoduleloadplan.h"

namespace
{
using Plan = CVyModuleLoadPlan;

// Look at kind before the other fields: those a kind does not use hold fillers, and an empty
// CVyHubAction equals its first enumerator, not "none".
constexpr Plan::StartRow kStartRows[] = {
#define VY_START_HUB(n, act)                                            \
  {n,       Plan::RowKind::Hub, CVyHubAction::Start##act, CVyHubStep{}, \
   nullptr, Plan::How::App,     CVyHubCondition::Always,  false},
#define VY_START_AREA(n, act)                                              \
  {n,       Plan::RowKind::Area, CVyHubAction{},          CVyHubStep::act, \
   nullptr, Plan::How::App,      CVyHubCondition::Always, false},
#define VY_START_LOAD(n, name, origin, how, when, essential)           \
  {n,        Plan::RowKind::Load, CVyHubAction{},        CVyHubStep{}, \
   L"" name, Plan::How::how,      CVyHubCondition::when, essential},
#include "cvysystemservicesimpl.def"
};

constexpr Plan::StopRow kStopRows[] = {
#define VY_STOP_HUB(n, act) \
  {n, Plan::RowKind::Hub, CVyHubAction::Stop##act, CVyHubStep{}, nullptr, CVyHubCondition::Always, false},
#define VY_STOP_AREA(n, act) \
  {n, Plan::RowKind::Area, CVyHubAction{}, CVyHubStep::act, nullptr, CVyHubCondition::Always, false},
#define VY_STOP_UNLOAD(n, name, when, onlyWhenLoaded) \
  {n, Plan::RowKind::Unload, CVyHubAction{}, CVyHubStep{}, L"" name, CVyHubCondition::when, onlyWhenLoaded},
#include "cvysystemservicesimpl.def"
};
// L"" joined to a narrow literal makes it wide, so the names must be string literals.
constexpr Plan::Dependency kDependencies[] = {
#define VY_MODULE_DEPENDENCY(module, needs) {L"" module, L"" needs},
#include "cvymoduledependencies.def"
};
} // namespace

CVyModuleLoadPlan::Rows<CVyModuleLoadPlan::Dependency> CVyModuleLoadPlan::Dependencies()
{
  return {kDependencies, sizeof(kDependencies) / sizeof(kDependencies[0])};
}

CVyModuleLoadPlan::Rows<CVyModuleLoadPlan::StartRow> CVyModuleLoadPlan::Start()
{
  return {kStartRows, sizeof(kStartRows) / sizeof(kStartRows[0])};
}

CVyModuleLoadPlan::Rows<CVyModuleLoadPlan::StopRow> CVyModuleLoadPlan::Stop()
{
  return {kStopRows, sizeof(kStopRows) / sizeof(kStopRows[0])};
}
