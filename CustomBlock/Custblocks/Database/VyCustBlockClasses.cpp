/*
 * Registers the library's classes with the class system from one ordered table and lets them go
 * again. The init function walks the table forwards and the uninit function walks it backwards,
 * while a shared use count lets only the outermost pair of calls do the work.
 */
#include "VyCustBlockClasses.h"

#include <iterator>

#include "VyCustBlockAction.h"
#include "VyCustBlockAlignmentParameter.h"
#include "VyCustBlockArrayAction.h"
#include "VyCustBlockBasePointParameter.h"
#include "VyCustBlockElement.h"
#include "VyCustBlockFlipParameter.h"
#include "VyCustBlockGrip.h"
#include "VyCustBlockLinearParameter.h"
#include "VyCustBlockLookupAction.h"
#include "VyCustBlockLookupParameter.h"
#include "VyCustBlockMoveAction.h"
#include "VyCustBlockParameter.h"
#include "VyCustBlockPointParameter.h"
#include "VyCustBlockPolarParameter.h"
#include "VyCustBlockRotationParameter.h"
#include "VyCustBlockScaleAction.h"
#include "VyCustBlockSettingsElement.h"
#include "VyCustBlockVisibilityParameter.h"
#include "VyCustBlockXYParameter.h"
#include "VyDbCustBlockGraph.h"
#include "VyDbCustBlockStorage.h"

namespace
{
using Init = void (*)();
struct ClassEntry
{
  Init init;
  Init uninit;
};

// rxInit can have several overloads, and the cast picks the one without arguments; rxUninit is
// taken as it is.
#define CUSTBLOCKS_CLASS(C) ClassEntry{static_cast<Init>(&C::rxInit), &C::rxUninit}
// Order matters: a class is registered after its parent, as CVyCustBlockParameter comes before
// CVyCustBlockBasePointParameter. Add a new class below its parent; the reverse walk then releases
// it first.
const ClassEntry kClasses[] = {
  CUSTBLOCKS_CLASS(CVyCustBlockElement),
  CUSTBLOCKS_CLASS(CVyCustBlockProxyElement),
  CUSTBLOCKS_CLASS(CVyCustBlockParameter),
  CUSTBLOCKS_CLASS(CVyCustBlockSettingsElement),
  CUSTBLOCKS_CLASS(CVyCustBlockGraphReactor),
  CUSTBLOCKS_CLASS(CVyDbCustBlockGraph),
  CUSTBLOCKS_CLASS(CVyCustBlock2PointParameter),
  CUSTBLOCKS_CLASS(CVyCustBlockPointParameter),
  CUSTBLOCKS_CLASS(CVyCustBlockBasePointParameter),
  CUSTBLOCKS_CLASS(CVyCustBlockAlignmentParameter),
  CUSTBLOCKS_CLASS(CVyCustBlockLinearParameter),
  CUSTBLOCKS_CLASS(CVyCustBlockPolarParameter),
  CUSTBLOCKS_CLASS(CVyCustBlockXYParameter),
  CUSTBLOCKS_CLASS(CVyCustBlockRotationParameter),
  CUSTBLOCKS_CLASS(CVyCustBlockFlipParameter),
  CUSTBLOCKS_CLASS(CVyCustBlockVisibilityParameter),
  CUSTBLOCKS_CLASS(CVyCustBlockLookupParameter),
  CUSTBLOCKS_CLASS(CVyCustBlockAction),
  CUSTBLOCKS_CLASS(CVyCustBlockMoveAction),
  CUSTBLOCKS_CLASS(CVyCustBlockStretchAction),
  CUSTBLOCKS_CLASS(CVyCustBlockPolarStretchAction),
  CUSTBLOCKS_CLASS(CVyCustBlockScaleAction),
  CUSTBLOCKS_CLASS(CVyCustBlockRotateAction),
  CUSTBLOCKS_CLASS(CVyCustBlockFlipAction),
  CUSTBLOCKS_CLASS(CVyCustBlockArrayAction),
  CUSTBLOCKS_CLASS(CVyCustBlockLookupAction),
  CUSTBLOCKS_CLASS(CVyDbCustBlockStorage),
  CUSTBLOCKS_CLASS(CVyCustBlockGrip),
  CUSTBLOCKS_CLASS(CVyCustBlockBaseGrip),
  CUSTBLOCKS_CLASS(CVyCustBlockPolarGrip),
  CUSTBLOCKS_CLASS(CVyCustBlockXYGrip),
  CUSTBLOCKS_CLASS(CVyCustBlockLinearGrip),
  CUSTBLOCKS_CLASS(CVyCustBlockRotationGrip),
  CUSTBLOCKS_CLASS(CVyCustBlockFlipGrip),
  CUSTBLOCKS_CLASS(CVyCustBlockVisibilityGrip),
  CUSTBLOCKS_CLASS(CVyCustBlockLookupGrip),
  CUSTBLOCKS_CLASS(CVyCustBlockAlignmentGrip),
};
#undef CUSTBLOCKS_CLASS

// Number of init calls not yet matched by an uninit.
int s_users = 0;
} // namespace

void vyCustBlocksInitClasses()
{
  // Two inits take the count from 0 to 1, which registers, and from 1 to 2, which does not.
  if (s_users++ > 0)
    return;
  for (const ClassEntry& entry : kClasses)
    entry.init();
}

void vyCustBlocksUninitClasses()
{
  // A surplus uninit stops at 0. If the count fell to -1, the next two inits would both see a
  // value not above 0 and register twice.
  if (s_users == 0 || --s_users > 0)
    return;
  for (auto it = std::rbegin(kClasses); it != std::rend(kClasses); ++it)
    it->uninit();
}
