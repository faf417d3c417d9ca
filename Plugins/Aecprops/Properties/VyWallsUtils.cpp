/*
 * Finds, adds, removes and edits the cleanup radius override of one wall end. All four public
 * functions go through overrideAt, which searches the wall's list afresh each time, so no position
 * is kept between calls.
 */
#include "Aecprops/Properties/VyWallsUtils.h"

#include "AECDbWall.h"

namespace
{
// Returns the first cleanup radius override at that end; overrides of other kinds cast to null and
// are passed over. The index is written only on a hit, and the pointer refers to the list's own
// entry.
AECWallCleanupRadiusOverride* overrideAt(const AECDbWall* wall, int end, int* index = nullptr)
{
  if (!wall)
    return nullptr;
  const AECImpArray<AECWallStyleOverride>& list = wall->GetStyleOverrides();
  for (int i = 0; i < list.GetSize(); ++i) {
    AECWallCleanupRadiusOverride* o = AECWallCleanupRadiusOverride::cast(list.GetAt(i).get()).get();
    if (o && o->GetPosition() == end) {
      if (index)
        *index = i;
      return o;
    }
  }
  return nullptr;
}
} // namespace

bool VyWallsUtils::IsEnabledWallCleanupOverride(const AECDbWall* wall, int end)
{
  return overrideAt(wall, end) != nullptr;
}

bool VyWallsUtils::EnableWallCleanupOverride(AECDbWall* wall, int end, bool enable)
{
  if (!wall || !wall->isWriteEnabled())
    return false;
  int index = -1;
  AECWallCleanupRadiusOverride* present = overrideAt(wall, end, &index);
  // Asking for the state already present changes nothing and succeeds, so enabling twice keeps the
  // radius that was set.
  if (enable && !present) {
    AECWallCleanupRadiusOverridePtr o = AECWallCleanupRadiusOverride::createObject();
    o->SetPosition(end);
    o->SetRadius(0.0);
    wall->GetStyleOverrides().Insert(o);
  } else if (!enable && present) {
    wall->GetStyleOverrides().RemoveAt(index);
  }
  return true;
}

double VyWallsUtils::GetWallCleanupRadiusOverride(const AECDbWall* wall, int end)
{
  const AECWallCleanupRadiusOverride* o = overrideAt(wall, end);
  return o ? o->GetRadius() : 0.0;
}

bool VyWallsUtils::SetWallCleanupRadiusOverride(AECDbWall* wall, int end, double radius)
{
  if (!wall || !wall->isWriteEnabled())
    return false;
  AECWallCleanupRadiusOverride* o = overrideAt(wall, end);
  if (!o)
    return false;
  wall->GetStyleOverrides();
  o->SetRadius(radius);
  return true;
}
