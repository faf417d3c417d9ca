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

// The module each architectural class of a drawing comes from, by the DXF name the class files
// under (its CLASSES entry's group 1 and its objects' 0 group): what the drawing library loads
// by name when a drawing it reads holds such a class. Every class that AECDbEntity.cpp
// registers with a DXF name stands here under its application's module.
struct ClassModule
{
  const char* dxfName;
  const wchar_t* module;
};
inline constexpr ClassModule kClassModules[] = {
  {"AEC_2DSECTION", L"AecBase"},
  {"AEC_ANCHOR_ENT_TO_CURVE", L"AecBase"},
  {"AEC_ANCHOR_TO_REF", L"AecBase"},
  {"AEC_DISPLAYTHEME", L"AecBase"},
  {"AEC_LAYOUT_GRID_3D", L"AecBase"},
  {"AEC_MASS_ELEM", L"AecBase"},
  {"AEC_MVBLOCK_REF", L"AecBase"},
  {"AEC_TEXT_NOTE", L"AecBase"},
  {"AEC_VARS", L"AecBase"},
  {"AEC_BDG_ELEVLINE", L"AecArchBase"},
  {"AEC_BDG_SECTIONLINE", L"AecArchBase"},
  {"AEC_CALCULATION_MODIFIER_STYLE", L"AecArchBase"},
  {"AEC_CEILING_GRID", L"AecArchBase"},
  {"AEC_CURTAIN_WALL_LAYOUT", L"AecArchBase"},
  {"AEC_CURTAIN_WALL_UNIT", L"AecArchBase"},
  {"AEC_DISPPROPS_STAIR_PLAN", L"AecArchBase"},
  {"AEC_DOOR", L"AecArchBase"},
  {"AEC_DOOR_STYLE", L"AecArchBase"},
  {"AEC_GRID_ASSEMBLY", L"AecArchBase"},
  {"AEC_GRID_ASSEMBLY_STYLE", L"AecArchBase"},
  {"AEC_OPENING", L"AecArchBase"},
  {"AEC_RAILING", L"AecArchBase"},
  {"AEC_ROOF", L"AecArchBase"},
  {"AEC_ROOFSLAB", L"AecArchBase"},
  {"AEC_SLAB", L"AecArchBase"},
  {"AEC_SLABEDGE_STYLE", L"AecArchBase"},
  {"AEC_SLAB_STYLE", L"AecArchBase"},
  {"AEC_SPACE", L"AecArchBase"},
  {"AEC_STAIR", L"AecArchBase"},
  {"AEC_STAIR_STYLE", L"AecArchBase"},
  {"AEC_WALL", L"AecArchBase"},
  {"AEC_WINDOW", L"AecArchBase"},
  {"AEC_WINDOW_ASSEMBLY", L"AecArchBase"},
  {"AEC_WINDOW_ASSEMBLY_STYLE", L"AecArchBase"},
  {"AEC_WINDOW_STYLE", L"AecArchBase"},
  {"AEC_ZONE", L"AecArchBase"},
  {"AEC_COLUMN_GRID", L"AecStructureBase"},
  {"AEC_MEMBER", L"AecStructureBase"},
  {"AEC_DIMENSION_GROUP", L"AecArchDACHBase"},
};

// The family modules in the order the library loads them for a drawing: the common base first.
inline constexpr const wchar_t* kLoadOrder[] = {L"AecBase", L"AecArchBase", L"AecStructureBase",
                                                L"AecArchDACHBase"};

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
