#pragma once
// The cleanup radius overrides of a wall's two ends (0 the start, 1 the end), kept among the
// wall's style overrides.
#include "Aecprops/Properties/aecprops_export.h"

class AECDbWall;

namespace VyWallsUtils
{
AECPROPS_EXPORT bool IsEnabledWallCleanupOverride(const AECDbWall* wall, int end);
// Adds an override of radius 0 or removes the one there is; false for a wall not open for write.
AECPROPS_EXPORT bool EnableWallCleanupOverride(AECDbWall* wall, int end, bool enable);
// 0 when that end has none.
AECPROPS_EXPORT double GetWallCleanupRadiusOverride(const AECDbWall* wall, int end);
// False for a wall not open for write or an end without an override.
AECPROPS_EXPORT bool SetWallCleanupRadiusOverride(AECDbWall* wall, int end, double radius);
} // namespace VyWallsUtils
