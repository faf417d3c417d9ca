#pragma once

// The customizable-blocks module registered as its load does, over real drawings, host services
// and an active document; and a master block with a few kinds of elements and their grips.
#include "VyCustBlockModuleRegistry.h"
#include "VyCustBlockUtilsImpl.h"
#include "VyDbCustBlockGraph.h"

#include "DbBlockReference.h"
#include "support/documents/drawingtestsupport.h"

namespace noru::test::custblocks
{
class ModuleTest : public documents::DrawingTest
{
protected:
  void SetUp() override;
  void TearDown() override;

  // "Window": a line from (0,0) to (10,0); a linear parameter along it with a linear grip at its
  // end, a point parameter at (5,5) with a base grip, a flip parameter with its grip at (0,5), an
  // alignment parameter with its grip at (0,-5), and a visibility parameter with states "A" and
  // "B" whose state A hides the point parameter's grip. Ids of the elements are kept.
  OdDbObjectId makeMaster(OdDbDatabase* db);
  // A reference of the master at the point, showing an instance block of its own.
  OdDbObjectId makeReference(OdDbDatabase* db, const OdDbObjectId& master, const OdGePoint3d& at);

  CVyCustBlockUtilsImpl* service() const { return VyCustBlockModuleRegistry::Service(); }

  int linear = 0, linearGrip = 0, point = 0, pointGrip = 0, flip = 0, flipGrip = 0, alignment = 0,
      alignmentGrip = 0, visibility = 0;
};
} // namespace noru::test::custblocks
