#pragma once

// The architectural base modules of the SDK, by module name, and the class family each one
// brings. A family bit is what AECModule::registerProperties and unregisterProperties take.
namespace AECModules
{
enum Family
{
  kNoFamily = 0,
  kAecBase = 1,
  kAecArchBase = 2,
  kAecStructureBase = 4,
  kAecArchDACHBase = 8
};

struct FamilyModule
{
  const wchar_t* name;
  Family family;
};

// The base module of each family. A module name counts for the first family whose name it
// begins with, case-sensitively and in this order; versioned names ("AecBase90") count as well.
inline constexpr FamilyModule kFamilyModules[] = {
  {L"AecArchBase", kAecArchBase},
  {L"AecBase", kAecBase},
  {L"AecStructureBase", kAecStructureBase},
  {L"AecArchDACHBase", kAecArchDACHBase},
};

// Modules of the SDK that bring no class family of their own.
inline constexpr const wchar_t* kAecAreaCalculationBase = L"AecAreaCalculationBase";
inline constexpr const wchar_t* kAecSchedule = L"AecSchedule";
inline constexpr const wchar_t* kAecScheduleData = L"AecScheduleData";

// The architectural modules in the order in which they are unloaded at shut-down; each name is
// unloaded as it stands and followed by every version number from kFirstVersion to kLastVersion.
inline constexpr const wchar_t* kUnloadOrder[] = {
  kAecAreaCalculationBase, L"AecArchDACHBase", L"AecStructureBase", L"AecArchBase", kAecSchedule,
  kAecScheduleData,        L"AecBase",
};
inline constexpr int kFirstVersion = 10;
inline constexpr int kLastVersion = 120;

// The property provider plug-in.
inline constexpr const wchar_t* kAecprops = L"Aecprops";
} // namespace AECModules
